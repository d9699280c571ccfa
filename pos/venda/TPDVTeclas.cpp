// The sale screen's keys: the form sees every key first (FormKeyDown), ENTER
// moves between controls (FormKeyPress), then the control gets the key.

#include "pos/venda/TPDV.h"

#include "common/dados/RepeteTransacao.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/offline/ModoOffline.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

namespace dolvero::pos {

namespace {

// Turns keys into the steps of a sale: free panel, item list, payment, final page. Handlers take
// the key by reference and set it to 0 once used, which keeps it from the focused control. The
// state they share is on the screen: Label8 holds the sale type, Image3 shown means a programme
// order, and Label31 shown means the sale awaits its final ENTER. Several steps go on by calling
// FormKeyDown with a key of their own, so the page and focus must be right before such a call.
bool mudaAba(const QEvent &evento)
{
    switch (evento.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Used both to open the customer form and to ask the registry whether it exists, so the two must
// stay the same name.
const QString Cliente = QStringLiteral("TSelClientes");

} // namespace

bool TPDV::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PageControl1->tabBar() && mudaAba(*event)) {
        // A click on a tab never changes the page.
        bool permite = true;
        PageControl1Changing(permite);
        return !permite;
    }
    // The resend below passes through this filter again; repassando_ lets it by, and without it
    // the key would circle here without end.
    if (event->type() != QEvent::KeyPress || repassando_)
        return false;
    // Until the screen is ready, keys are swallowed so that none reaches a control.
    if (!TelaPronta)
        return true;

    auto *tecla = static_cast<QKeyEvent *>(event);
    int Key = tecla->key();
    // Handling the key may close forms or destroy the control it was meant for; the pointer then
    // turns null and nothing is sent to it.
    const QPointer<QObject> alvo(watched);
    guardHandler(this, [&] { FormKeyDown(Key, tecla->modifiers()); });
    if (Key == 0 || !alvo)
        return true;
    // ENTER is not resent to the control. FormKeyPress looks at the page showing after FormKeyDown
    // has run, and the item entry gets ENTER only if the focus move did not take it.
    if (ehEnter(Key)) {
        bool tomou = false;
        guardHandler(this, [&] { tomou = FormKeyPress(Key); });
        if (!tomou && alvo == Edit1)
            guardHandler(this, [&] { Edit1KeyPress(Key); });
        return true;
    }
    // The control gets the key; what it does not want goes no further, so
    // that the form never sees one key twice.
    repassando_ = true;
    QCoreApplication::sendEvent(alvo, event);
    repassando_ = false;
    return true;
}

// Also called directly with a made-up key. Such a call skips eventFilter, so neither the focus
// move nor Edit1KeyPress follows it: an ENTER sent here does just the page's own action.
void TPDV::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Shift);
    if (!TelaPronta)
        return;
    // The free panel comes first, so F9 and the page keys do nothing while it shows.
    if (painelLivre()) {
        teclaPainelLivre(Key);
        return;
    }
    // F9 works on every page, except on the final one after Label31 is hidden; that same label
    // decides whether ENTER may record the sale.
    if (Key == Qt::Key_F9 && !(paginaMostrada(PaginaFinal) && Label31->isHidden())) {
        F9Entrega();
        Key = 0;
        return;
    }
    switch (PageControl1->currentIndex()) {
    case PaginaItens:
        teclaPaginaItens(Key);
        break;
    case PaginaPagamento:
        teclaPaginaPagamento(Key);
        break;
    case PaginaFinal:
        teclaPaginaFinal(Key);
        break;
    default:
        break;
    }
}

// Takes ENTER on the free panel and the payment page; elsewhere false lets eventFilter offer it to
// the item entry. On the payment page this is what moves the focus out of the amount field.
bool TPDV::FormKeyPress(int Key)
{
    if (!ehEnter(Key) || !(painelLivre() || paginaMostrada(PaginaPagamento)))
        return false;
    // In a grid ENTER acts as TAB, elsewhere it moves to the next control:
    // both come to the same here.
    focusNextChild();
    return true;
}

void TPDV::teclaPainelLivre(int &Key)
{
    switch (Key) {
    case Qt::Key_Escape:
        Key = 0;
        close();
        break;
    case Qt::Key_F2:
        Key = 0;
        // The cashier menu ends with Ok when the till session was closed from
        // it: the program ends. The screen closes here, once the menus are
        // gone, so that it is not freed under their handlers.
        if (ChamaFormulario(QStringLiteral("TFrmMenu"), ModoFormulario::Modal) == ModalResult::Ok) {
            Panel13->show();
            close();
        }
        break;
    case Qt::Key_F3:
        Key = 0;
        showNotice(NaoDisponivel);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The settings are refreshed before the items page opens, as the programme gate and
        // credentials are read from their current row.
        dm_.TBPadrao.atualiza();
        Panel13->hide();
        mostraPagina(PaginaItens);
        focaEdit1();
        break;
    default:
        break;
    }
}

void TPDV::teclaPaginaItens(int &Key)
{
    // While the programme panel is open it gets every key of this page, so F12 or F5 cannot act on
    // the sale behind it.
    if (!PnPBM->isHidden()) {
        teclaPainelPrograma(Key);
        return;
    }
    switch (Key) {
    case Qt::Key_Escape:
        Key = 0;
        EscPaginaItens();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Key is kept, and eventFilter still sends it to the control that had the focus. This
        // press therefore just brings the focus to the grid, and the next arrow moves in it.
        IB_Grid1->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_F2:
        Key = 0;
        // One key, two uses: the programme panel where the gate is open, otherwise manual entry if
        // the configuration allows it, otherwise nothing.
        if (ProgramaLiberado())
            MostraPainelPrograma();
        else if (DolveroConfig(pastaPrograma()).lancManual())
            ChamaFormulario(QStringLiteral("TLancManual"), ModoFormulario::Modal);
        break;
    case Qt::Key_F3:
        Key = 0;
        if (Label8->text() != VendaAVista) {
            showNotice(QStringLiteral("Esta opção é somente para vendas à vista. Para vendas a prazo ou recebimento "
                                      "pressione as teclas correspondentes e o menu de clientes irá aparecer!!!"));
            break;
        }
        ChamaFormulario(Cliente, ModoFormulario::Modal,
                        [](QWidget &form) { form.setProperty("ModoIdentificacao", true); });
        focaEdit1();
        break;
    case Qt::Key_F4:
        Key = 0;
        F4TipoDeVenda();
        break;
    case Qt::Key_F5:
        Key = 0;
        F5PreVenda();
        break;
    case Qt::Key_F6:
        Key = 0;
        F6CancelaProduto();
        break;
    case Qt::Key_F7:
        Key = 0;
        ChamaFormulario(QStringLiteral("TPesqProdutos"), ModoFormulario::Modal);
        break;
    case Qt::Key_F8:
        Key = 0;
        F8Recebimentos();
        break;
    case Qt::Key_F10:
        Key = 0;
        if (Modulo() == 2 && BloqueioPreVenda) {
            showNotice(QStringLiteral("Módulo não habilitado quando a Pré-Venda está desabilitada no Caixa!!!"));
            break;
        }
        F10DescontoItem();
        break;
    case Qt::Key_F11:
        Key = 0;
        F11AcrescimoDesconto();
        break;
    case Qt::Key_F12:
        Key = 0;
        F12ConcluiItens();
        break;
    default:
        break;
    }
}

void TPDV::F5PreVenda()
{
    // The pre-sale loader belongs to the fiscal module.
    if (Modulo() != 2) {
        showNotice(QStringLiteral("Rotina disponível apenas para módulo fiscal!!!"));
        focaEdit1();
        return;
    }
    if (VerificaModoOffline(dm_))
        return;
    // Reads this till's work rows afresh: a pre-sale may be loaded only into an empty item list.
    dm_.TBAuxVendas.fecha();
    dm_.TBAuxVendas.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
    dm_.TBAuxVendas.abre();
    if (!dm_.TBAuxVendas.vazia()) {
        showNotice(QStringLiteral("Você já iniciou uma venda!!!"));
        return;
    }
    if (ChamaFormulario(QStringLiteral("TFrmPreVenda"), ModoFormulario::Modal) != ModalResult::Ok) {
        focaEdit1();
        return;
    }
    // The loaded pre-sale goes on as if typed: a programme order's request
    // number into the item entry, any other to the end of the item list.
    if (!Image3->isHidden()) {
        Edit1KeyPress(Qt::Key_Return);
    } else {
        int f12 = Qt::Key_F12;
        FormKeyDown(f12);
    }
}

void TPDV::F9Entrega()
{
    if (Label8->text() == VendaAVista || Label8->text() == VendaAPrazo)
        ChamaFormulario(QStringLiteral("TFrmLocalEntrega"), ModoFormulario::Modal);
    else
        showNotice(QStringLiteral("Função disponível apenas para vendas!!!"));
}

void TPDV::EscPaginaItens()
{
    // The free panel returns only if the cancellation went through; otherwise the items stay on
    // screen.
    if (CancelaVenda())
        mostraPainelLivre();
}

bool TPDV::CancelaVenda()
{
    // The work rows go first; the screen and the blackboard are reset only
    // when they went, so a failure leaves the sale as it was.
    if (!ZeraArquivoIni())
        return false;
    Edit1->clear();
    // This reset wipes what EscPaginaPagamento needs to know about selected instalments, so that
    // method must read it before calling here.
    SeletivoRecebimento = QStringLiteral("N");
    TotalVenda = Money();
    PreVendaCarregada = 0;
    ContadorItem = 1;
    Label6->setText(QStringLiteral("Nenhum"));
    Label8->setText(VendaAVista);
    Label11->setText(QStringLiteral("R$ 0,00"));
    // Back at zero, the adjustment no longer keeps DescontoDoCliente from granting the next
    // customer's discount.
    ValorAcrescimoDesconto = Money();
    Panel14->setText(QStringLiteral("Venda Personalizada"));
    Panel14->hide();
    Image3->hide();
    refrescaItens();
    return true;
}

void TPDV::F4TipoDeVenda()
{
    TBFormasPag.atualiza();
    // Without payment plans, or with a programme order running, F4 switches directly between a
    // cash sale and a customer. Otherwise the plan form decides.
    if (TBFormasPag.vazia() || !Image3->isHidden()) {
        if (Label8->text() == VendaAVista) {
            focaFormulario();
            const ModalResult fim = ChamaFormulario(Cliente, ModoFormulario::Modal);
            // The items of a programme order are not repriced, here or in the other branches.
            if (fim == ModalResult::Ok && Image3->isHidden())
                RecompoeVendaPrazo();
        } else if (!RegistroFormularios::existente(Cliente)) {
            // The label goes back to cash before the items are recomposed, so that they are
            // repriced for the new sale type.
            Label8->setText(VendaAVista);
            Label6->setText(QStringLiteral("Nenhum"));
            if (Image3->isHidden())
                RecompoeVendaPrazo();
            VoltaParaAVista();
        }
        focaEdit1();
    } else {
        // The plan form ends with OK when a sale type took effect.
        const QString tipoAntes = Label8->text();
        const ModalResult fim = ChamaFormulario(QStringLiteral("TFormasPag"), ModoFormulario::Modal);
        focaEdit1();
        if (fim != ModalResult::Ok) {
            // Back to a cash sale without customer, on the blackboard as well,
            // so that no item or sale is written for the customer the screen
            // no longer shows.
            Label6->setText(QStringLiteral("Nenhum"));
            Label8->setText(VendaAVista);
            Panel14->hide();
            Image3->hide();
            VoltaParaAVista();
        }
        // The items take the prices of the sale type they are now sold in.
        if (Label8->text() != tipoAntes && Image3->isHidden())
            RecompoeVendaPrazo();
    }
    LimpaBuffer();
}

// Clears the customer on the blackboard only; the callers set the labels themselves. The number is
// written as 0, not removed.
void TPDV::VoltaParaAVista()
{
    QuadroVenda q = quadro();
    q.grava(QuadroVenda::StatusVenda, QStringLiteral("Vista"));
    q.grava(QuadroVenda::NumeroCliente, 0);
    q.grava(QuadroVenda::NomeCliente, QString());
    q.grava(QuadroVenda::EnderecoCliente, QString());
    q.grava(QuadroVenda::DocCliente, QString());
}

void TPDV::F6CancelaProduto()
{
    const fb::Row *linha = dm_.TBAuxVendas.aberta() ? dm_.TBAuxVendas.linhaAtual() : nullptr;
    if (!linha) {
        showNotice(QStringLiteral("Não há itens a serem excluídos !!!"));
        return;
    }
    // The row's total is read before the row is deleted, then taken off the running total: 50.00
    // less an item of 12.50 leaves 37.50. A null total counts as zero.
    const Money valor = linha->money(QStringLiteral("VALORTOTAL")).value_or(Money());
    dm_.TBAuxVendas.exclui();
    TotalVenda -= valor;
    mostraTotal();
    focaEdit1();
    AvisoDesconto();
}

// Receipts share the payment page and its fields with sales, so they are refused while a programme
// order, a credit sale or any item is open.
void TPDV::F8Recebimentos()
{
    if (VerificaModoOffline(dm_))
        return;
    if (!Image3->isHidden()) {
        showNotice(QStringLiteral("Não é possível realizar recebimentos com o FARMÁCIA POPULAR ativado!!!"));
        return;
    }
    if (Label8->text() == VendaAPrazo) {
        showNotice(QStringLiteral("Rotina não disponível enquanto a VENDA A PRAZO estiver ativada!!!"));
        focaEdit1();
        return;
    }
    if (dm_.TBAuxVendas.aberta() && !dm_.TBAuxVendas.vazia()) {
        showNotice(QStringLiteral("Já existe uma venda aberta!!! Para consultar RECEBIMENTOS você deve concluí-la ou "
                                  "cancelá-la!!!"));
        return;
    }
    ChamaFormulario(QStringLiteral("TRecebimentos"), ModoFormulario::Modal);
}

// Prepares the display for a receipt and goes straight to payment. It does not set Label8 or
// ValorRecebimento, by which EnterPaginaPagamento checks the amount; these must be set besides
// this call.
void TPDV::MostraPagamentoRecebimento(const QString &legenda, Money valor)
{
    Label15->setText(legenda);
    Label13->setText(valor.formatCurrency());
    hhfCurrencyEdit1->setValue(valor);
    Panel13->hide();
    mostraPagina(PaginaPagamento);
    hhfCurrencyEdit1->setFocus(Qt::OtherFocusReason);
    hhfCurrencyEdit1->selectAll();
}

void TPDV::F11AcrescimoDesconto()
{
    if (!Image3->isHidden()) {
        showNotice(QStringLiteral("Em vendas com farmácia popular o desconto só pode ser concedido após a aprovação "
                                  "da venda!!!"));
        return;
    }
    if (TotalVenda == Money()) {
        showNotice(QStringLiteral("Você deve cadastrar itens na venda para depois cadastrar o acréscimo ou "
                                  "desconto!!!"));
        focaEdit1();
        return;
    }
    if (recusaIndisponivel(QStringLiteral("TDescontos")))
        return;
    if (dm_.ExibeTeladeSenha(false)) {
        const ModalResult fim = ChamaFormulario(QStringLiteral("TDescontos"), ModoFormulario::Modal,
                                                [](QWidget &form) { form.setProperty("Modo", 1); });
        if (fim == ModalResult::Ok) {
            // The value is signed, so adding it works both ways: 100.00 with -5.00 gives 95.00.
            // Being other than zero, it also stops F12 from adding the customer's own discount on
            // top.
            if (ValorAcrescimoDesconto != Money()) {
                ++ContadorItem;
                if (CadastraAcrescimoDesconto(ContadorItem)) {
                    TotalVenda += ValorAcrescimoDesconto;
                    mostraTotal();
                }
            }
            // Ok leads on to payment even when the adjustment was left at zero.
            int f12 = Qt::Key_F12;
            FormKeyDown(f12);
        }
    }
    focaFormulario();
}

// Grants the customer's standing discount at the end of the item list, and only where nothing else
// has set the price: no adjustment, no personalised or programme sale, no loaded pre-sale.
void TPDV::DescontoDoCliente()
{
    QuadroVenda q = quadro();
    const int cliente = q.le(QuadroVenda::NumeroCliente, -1);
    // The default -1 means the blackboard has no customer number. After VoltaParaAVista the number
    // is 0 instead, and the "Nenhum" in Label6 is what stops the discount.
    if (Label6->text().toUpper() == QLatin1String("NENHUM") || ValorAcrescimoDesconto != Money()
        || !Panel14->isHidden() || !Image3->isHidden() || PreVendaCarregada != 0 || cliente == -1)
        return;
    TBDescontoCliente.fecha();
    TBDescontoCliente.parametro(QStringLiteral("CODIGO"), std::int64_t(cliente));
    TBDescontoCliente.abre();
    const fb::Row *linha = TBDescontoCliente.linhaAtual();
    // Cash and credit have separate percentages, chosen by the sale type showing now. A missing
    // customer or a null percentage ends without a discount.
    const QString coluna = Label8->text() == VendaAVista ? QStringLiteral("DESCONTOVISTA")
                                                         : QStringLiteral("DESCONTOPRAZO");
    const Money percentual = linha ? linha->money(coluna).value_or(Money()) : Money();
    TBDescontoCliente.fecha();
    if (percentual == Money())
        return;

    // percentage x total / 100, to the cent, halves away from zero: the
    // procedures keep two decimals.
    const Money desconto =
        TotalVenda.mulDiv(percentual.raw(), std::int64_t(100) * 10000 * 100, Rounding::HalfAwayFromZero).multiplied(100);
    // Set before the call, which is given just the item counter, and put back to zero if the
    // discount could not be written.
    ValorAcrescimoDesconto = -desconto;
    if (!CadastraAcrescimoDesconto(ContadorItem)) {
        ValorAcrescimoDesconto = Money();
        return;
    }
    TotalVenda += ValorAcrescimoDesconto;
    q.grava(QuadroVenda::ValorDesconto, ValorAcrescimoDesconto);
    mostraTotal();
    dm_.MensagemErro(QStringLiteral("Foi concedido um desconto adicional de ") + percentual.toPlainText()
                     + QStringLiteral("% no valor de ") + desconto.formatCurrency() + QStringLiteral("!!!"));
}

void TPDV::F12ConcluiItens()
{
    if (TotalVenda == Money()) {
        showNotice(QStringLiteral("Não há venda cadastrada !!!"));
        return;
    }
    // A programme sale is paid by its share first; when the patient has
    // nothing to pay, the payment is confirmed and the sale recorded at once.
    if (!Image3->isHidden()) {
        if (!ConcluiItensPrograma())
            return;
        if (TotalVenda == Money()) {
            Label13->setText(TotalVenda.formatCurrency());
            hhfCurrencyEdit1->setValue(TotalVenda);
            mostraPagina(PaginaPagamento);
            // With the focus on the amount field, ENTER would only leave that field. From here the
            // first ENTER passes the payment page with nothing due, and the second, with Label31
            // shown, records the sale.
            PageControl1->setFocus(Qt::OtherFocusReason);
            for (int vez = 0; vez < 2; ++vez) {
                int enter = Qt::Key_Return;
                FormKeyDown(enter);
            }
            return;
        }
    }
    // Runs before the labels are filled so that they show the discounted total. For a programme
    // order it returns at once, as Image3 is shown.
    DescontoDoCliente();
    Label13->setText(TotalVenda.formatCurrency());
    if (Label8->text() == VendaAVista) {
        hhfCurrencyEdit1->setValue(TotalVenda);
        mostraPagina(PaginaPagamento);
        hhfCurrencyEdit1->setFocus(Qt::OtherFocusReason);
    } else {
        mostraPagina(PaginaPagamento);
        if (PreVendaCarregada == 0) {
            const ModalResult fim = ChamaFormulario(QStringLiteral("TFormaPagamento"), ModoFormulario::Modal);
            // Leaving the plan form without Ok is accepted if this till already has instalments
            // written; with none, ESC is replayed on the payment page, which cancels the sale.
            if (fim != ModalResult::Ok) {
                dm_.TBAuxParc.fecha();
                dm_.TBAuxParc.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
                dm_.TBAuxParc.abre();
                if (dm_.TBAuxParc.vazia()) {
                    int esc = Qt::Key_Escape;
                    FormKeyDown(esc);
                    return;
                }
            }
        }
        // In a credit sale only the down payment is due now, so the page shows ValorEntrada in
        // place of the total.
        Label15->setText(QStringLiteral("Valor a Pagar"));
        Label13->setText(ValorEntrada.formatCurrency());
        Label17->setText(ValorEntrada.formatCurrency());
        hhfCurrencyEdit1->setValue(ValorEntrada);
        Label18->setText(QStringLiteral("R$ 0,00"));
        Troco = Money();
        Label20->setText(Troco.formatCurrency());
        if (ValorEntrada != Money()) {
            hhfCurrencyEdit1->setFocus(Qt::OtherFocusReason);
            hhfCurrencyEdit1->selectAll();
        } else {
            // With no down payment there is no amount to type. The focus leaves the field so that
            // the ENTER below reaches the final page, where an ordinary credit sale waits for the
            // cashier.
            PageControl1->setFocus(Qt::OtherFocusReason);
            int enter = Qt::Key_Return;
            FormKeyDown(enter);
            // A loaded pre-sale has nothing to ask: the second ENTER records it.
            if (PreVendaCarregada != 0 && paginaMostrada(PaginaFinal)) {
                int confirma = Qt::Key_Return;
                FormKeyDown(confirma);
                return;
            }
        }
    }
    refrescaItens();
    dm_.TBAuxVendas.ultimo();
}

void TPDV::teclaPaginaPagamento(int &Key)
{
    // The submenu takes its digits and ESC; ENTER acts on its row below.
    if (!PNMenuCC->isHidden() && ((Key >= Qt::Key_0 && Key <= Qt::Key_9) || Key == Qt::Key_Escape)) {
        // The digit is copied because Key is cleared before the submenu gets it. ESC is taken here
        // too, so it does not reach EscPaginaPagamento and cancel the sale.
        const int teclaMenu = Key;
        Key = 0;
        DBGMenuKeyPress(teclaMenu);
        return;
    }
    switch (Key) {
    case Qt::Key_F2:
        Key = 0;
        Label10->setText(QStringLiteral("Dinheiro"));
        hhfCurrencyEdit1->setFocus(Qt::OtherFocusReason);
        break;
    case Qt::Key_F3:
        Key = 0;
        // The paid amount adds the cash typed: it must be an amount first.
        if (!hhfCurrencyEdit1->confere())
            break;
        Label10->setText(QStringLiteral("Cheque"));
        ChamaFormulario(QStringLiteral("TCheque"), ModoFormulario::Modal);
        MostraValorRecebido();
        break;
    case Qt::Key_F4:
        Key = 0;
        if (!hhfCurrencyEdit1->confere())
            break;
        ChamaFormulario(QStringLiteral("TCartao"), ModoFormulario::Modal);
        MostraValorRecebido();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Key is kept on purpose: when the focus is in the amount field, FormKeyPress needs the
        // ENTER to move it on.
        EnterPaginaPagamento();
        break;
    case Qt::Key_Escape:
        Key = 0;
        EscPaginaPagamento();
        break;
    default:
        break;
    }
}

void TPDV::EnterPaginaPagamento()
{
    if (focusWidget() == hhfCurrencyEdit1)
        return; // the first ENTER only leaves the field
    if (!PNMenuCC->isHidden()) {
        Menu_Cheque_Cartao_TEF(Label10->text());
        return;
    }
    const Money dinheiro = hhfCurrencyEdit1->value();
    // Everything received counts together: 20.00 in cash and 20.00 by card against 37.50 gives
    // 2.50 in change below.
    const Money pago = dinheiro + TotalCheques + TotalCartoes;
    // Raw 100 is 0.01, as Money has four decimals. Cash sales and receipts accept a shortfall
    // under one cent: 10.0049 due with 10.00 paid passes, 10.01 does not.
    const Money centavo = Money::fromRaw(100);
    const auto recusa = [&](const QString &mensagem) {
        showNotice(mensagem);
        PageControl1->setFocus(Qt::OtherFocusReason);
        Label10->setText(QStringLiteral("Dinheiro"));
    };
    const QString tipo = Label8->text();
    Money devido;
    if (tipo == VendaAVista) {
        if (TotalVenda - pago >= centavo)
            return recusa(QStringLiteral("O valor pago não pode ser menor que o valor da venda na venda à vista !!!"));
        devido = TotalVenda;
    } else if (tipo == VendaAPrazo) {
        // The down payment has no such tolerance: any shortfall is refused.
        if (ValorEntrada > pago)
            return recusa(QStringLiteral("O valor registrado não pode ser menor que o valor da entrada !!!"));
        devido = ValorEntrada;
    } else if (tipo == Recebimento || tipo == Convenio) {
        if (ValorRecebimento - pago >= centavo)
            return recusa(QStringLiteral("O valor registrado não pode ser menor que o valor a receber !!! "));
        devido = ValorRecebimento;
    }
    Label17->setText(devido.formatCurrency());
    Label18->setText(pago.formatCurrency());
    Troco = pago - devido;
    Label20->setText(Troco.formatCurrency());
    Label27->setText(dinheiro.formatCurrency());
    Label28->setText(TotalCheques.formatCurrency());
    Label29->setText(TotalCartoes.formatCurrency());
    mostraPagina(PaginaFinal);
    // Arms the final page: teclaPaginaFinal records the sale only while this label shows.
    Label31->show();
    focaFormulario();
}

void TPDV::EscPaginaPagamento()
{
    if (!PNMenuCC->isHidden())
        return;
    Label10->setText(QStringLiteral("Dinheiro"));
    const QString tipo = Label8->text();
    if (tipo == VendaAVista || tipo == VendaAPrazo) {
        // The payment work rows need deleting only if a received value is showing; a failed
        // deletion leaves the page as it is.
        if (Label12->text() != QLatin1String("R$ 0,00") && !DeletaAuxiliar())
            return;
    } else if (tipo == Recebimento || tipo == Convenio) {
        // Instalments picked one by one were marked in the database, so leaving the receipt must
        // remove this customer's marks. The flag is still readable because CancelaVenda comes
        // later.
        if (SeletivoRecebimento == QLatin1String("S")) {
            dm_.QEXEC.setSql(QStringLiteral("UPDATE PARCELADECOMPRA SET PAGAMENTOSELETIVO = 0"));
            dm_.QEXEC.setWhere({QStringLiteral("WHERE CODIGOCLIENTE = :CODIGOCLIENTE"),
                                QStringLiteral("AND PAGAMENTOSELETIVO IS NOT NULL")});
            // Run again when it loses an instalment's row to another terminal.
            if (!RepeteTransacao([&] {
                    // The transaction and its parameter are set up inside the retried block, so
                    // that each attempt starts with its own.
                    auto transacao = dm_.IniciarTransacao(dm_.QEXEC);
                    dm_.QEXEC.parametro(QStringLiteral("CODIGOCLIENTE"), std::int64_t(ClienteRecebimento));
                    return dm_.FinalizarTransacao(dm_.QEXEC, true, true);
                }))
                return;
        }
        if (!DeletaAuxiliar())
            return;
        Label6->setText(QStringLiteral("Nenhum"));
        Label8->setText(VendaAVista);
    }
    // The sale is cancelled before the payment is reset: when the database
    // keeps the sale, page 1 stays as it was, with the sale's discount it
    // holds, so that nothing (F12's customer discount) is written twice.
    if (!CancelaVenda())
        return;
    SeletivoRecebimento = QStringLiteral("N");
    hhfCurrencyEdit1->setValue(Money());
    // These totals count towards the paid amount in EnterPaginaPagamento, so any left over would
    // pay part of the next sale.
    TotalCheques = Money();
    TotalCartoes = Money();
    ValorEntrada = Money();
    ValorRecebimento = Money();
    ValorAcrescimoDesconto = Money();
    Label15->setText(QStringLiteral("Valor da Compra"));
    Label12->setText(QStringLiteral("R$ 0,00"));
    mostraPagina(PaginaItens);
    dm_.TBAuxCheques.fecha();
    dm_.TBAuxCartao.fecha();
    mostraPainelLivre();
}

void TPDV::teclaPaginaFinal(int &Key)
{
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Once Label31 is hidden, ENTER does nothing here, so a repeated key does not record
        // again.
        if (!Label31->isHidden())
            GravaVenda();
        break;
    case Qt::Key_Escape:
        Key = 0;
        // Returns to the payment page with the amounts kept, so the payment can be changed. A
        // second ESC, pressed there, is the one that cancels the sale.
        mostraPagina(PaginaPagamento);
        break;
    default:
        break;
    }
}

} // namespace dolvero::pos
