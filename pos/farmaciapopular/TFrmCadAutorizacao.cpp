/*
 * Takes a Farmácia Popular order from the prescription to the programme's answer and hands an
 * authorised request to the sale screen. Items typed by bar code are recorded by a stored
 * procedure as work rows of this register, and those rows, not a list in memory, are what the grid
 * shows and what is sent. F12 checks the prescription, asks for the seller's login, sends the
 * request, records the authorised medicines and covers the form with the answer. Text in the memo
 * locks the order: items and a new request are refused until it is cleared. Keys from the form and
 * its fields meet in one handler, which behaves differently while the answer is shown.
 */
#include "pos/farmaciapopular/TFrmCadAutorizacao.h"

#include "common/consulta/ModeloConsulta.h"
#include "common/documentos/ValidaDocumento.h"
#include "common/farmaciapopular/ConfiguracaoServicoFP.h"
#include "common/farmaciapopular/ServicoSolicitacaoWS.h"
#include "common/farmaciapopular/TFrmAutenticaFP.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/texto/SaleScreenText.h"
#include "pos/dados/Consultas.h"
#include "pos/dados/EspelhoXML.h"
#include "pos/dados/TDatacliente.h"
#include "pos/farmaciapopular/EstacaoFP.h"
#include "pos/farmaciapopular/TPesqProdutosFP.h"
#include "pos/farmaciapopular/TQuantidadeDiaria.h"
#include "pos/venda/ItemNaVenda.h"
#include "pos/venda/RegistroItem.h"
#include "pos/venda/TPDV.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

using farmaciapopular::QuantidadeFP;

const QString TFrmCadAutorizacao::NovoPedidoPrimeiro =
    QStringLiteral("Você deve pressionar a tecla F2 para iniciar um novo pedido!!!");
const QString TFrmCadAutorizacao::QuantidadeDiariaInvalida = QStringLiteral("Quantidade diária inválida!!!");
const QString TFrmCadAutorizacao::QuantidadeEmbalagemInvalida =
    QStringLiteral("Quantidade por embalagem inválida!!!");

namespace {

// Must agree with the date field's input mask, because the same format fills the field and parses
// it back.
const QString FormatoDataPedidoFP = QStringLiteral("dd/MM/yyyy");

// A null or non-numeric column becomes zero. The value is an integer with its count of decimals,
// so 1500 with scale 3 is 1.500 before it is rounded to the decimals of QuantidadeFP.
QuantidadeFP quantidadeDaLinhaFP(const fb::Row &linha, const QString &coluna)
{
    const std::optional<fb::Numeric> n = fb::toNumeric(linha[coluna]);
    return n ? QuantidadeFP::fromScaled(n->value, n->scale, Rounding::HalfAwayFromZero) : QuantidadeFP();
}

// The reverse of the reading above: the raw integer goes out with its number of decimals, so
// nothing is rounded.
fb::Value valorQuantidadeFP(const QuantidadeFP &q)
{
    return fb::Numeric{q.raw(), QuantidadeFP::Decimals};
}

// A group box of the prescription with its one field.
QGroupBox *campoDaReceita(QWidget *dono, const QString &titulo, QWidget *campo)
{
    auto *grupo = new QGroupBox(titulo, dono);
    auto *layout = new QVBoxLayout(grupo);
    layout->addWidget(campo);
    return grupo;
}

} // namespace

TFrmCadAutorizacao::TFrmCadAutorizacao(TDatacliente &dm, TPDV &tela, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , dm_(dm)
    , tela_(tela)
    , caixa_(tela.terminal().caixa)
    , IBTCadastraItem(dm.IBDolvero, QStringLiteral("IBTCadastraItemFP"), fb::TransactionOptions::readWrite(), false)
    , ProcCadastraItem(dm.IBDolvero, IBTCadastraItem, QStringLiteral("ProcCadastraItem"), ComandoCadastraItem(), {},
                       {}, this)
    , TBAuxFarmaciaPopular(dm.cria(consultas::TBAuxFarmaciaPopular, *this))
    , itens_(std::make_unique<RegistroItem>(dm, ProcCadastraItem))
{
    // Only the rows of the request being recorded are read: none before its first.
    TBAuxFarmaciaPopular.setWhere({QStringLiteral("WHERE SOLICITACAO = :SOLICITACAO")});
    setObjectName(QStringLiteral("FrmCadAutorizacao"));
    setWindowTitle(QStringLiteral("Cadastro da Pré-Autorização para Farmácia Popular"));
    // The form destroys itself after closing, so it has to be created with new, and the opener
    // must take what it needs from the sale screen and the result.
    setAttribute(Qt::WA_DeleteOnClose);
    // The terminal's work rows are mirrored as the sale screen's are.
    IBTCadastraItem.AfterCommit = [this] { GravaEspelhoAposGravacao(dm_, EspelhoVendas); };

    auto *codigo = new QLabel(QStringLiteral("Código de Barras"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // ENTER there registers the item instead of moving on.
    Edit1->setProperty("Tag", 1);
    codigo->setBuddy(Edit1);

    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    // The grid follows the same query that the form rereads and deletes from, so no copy of the
    // items has to be kept in step.
    auto *modelo = new ModeloConsulta(
        dm_.TBAuxVendas,
        {{QStringLiteral("CODIGOPRODUTO"), QStringLiteral("Código"), {}, 110},
         {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 300},
         {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), QStringLiteral("0.000"), 75},
         {QStringLiteral("QUANTIDADEEMBALAGEM"), QStringLiteral("Qtde.Emb."), QStringLiteral("0.00"), 70},
         {QStringLiteral("QUANTIDADEDIARIA"), QStringLiteral("Qtde.Diária"), QStringLiteral("0.00"), 70},
         {QStringLiteral("VALORUNITARIO"), QStringLiteral("Valor Unit."), QStringLiteral("0.00"), 70},
         {QStringLiteral("VALORTOTAL"), QStringLiteral("Valor Total"), QStringLiteral("0.00"), 75}},
        IB_Grid1);
    modelo->acompanha(*IB_Grid1);

    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    // A 0 in the mask is an optional digit, so the field can be left with gaps. Its text keeps the
    // dots and the dash even when nothing was typed, so emptiness has to be tested on the digits
    // alone.
    MaskEdit1->setInputMask(QStringLiteral("000.000.000-00;_"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaxLength(2);
    // textEdited comes only from the user's typing, so the setText inside does not call this
    // again. setText moves the cursor to the end, hence the saved position: typing "s" before "P"
    // gives "SP" with the cursor still after the S.
    connect(Edit3, &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (texto != texto.toUpper()) {
            const int posicao = Edit3->cursorPosition();
            Edit3->setText(texto.toUpper());
            Edit3->setCursorPosition(posicao);
        }
    });
    MaskEdit2 = new QLineEdit(this);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    MaskEdit2->setInputMask(QStringLiteral("99/99/9999;_"));

    auto *tipo = new QLabel(QStringLiteral("Tipo de Venda"), this);
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    auto *total = new QLabel(QStringLiteral("Total do Pedido"), this);
    Label7 = new QLabel(QStringLiteral("R$ 0,00"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Panel1 = new QLabel(QStringLiteral("F2 - Novo Pedido    F4 - Tipo de Venda    F5 - Cancelar Produto    "
                                       "F7 - Pesquisar Produtos    F12 - Fechar Pedido"),
                        this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);

    auto *layout = new QGridLayout(this);
    layout->addWidget(codigo, 0, 0);
    layout->addWidget(Edit1, 0, 1, 1, 3);
    layout->addWidget(campoDaReceita(this, QStringLiteral("C.P.F. DO PACIENTE"), MaskEdit1), 1, 0);
    layout->addWidget(campoDaReceita(this, QStringLiteral("C.R.M. DO MÉDICO"), Edit2), 1, 1);
    layout->addWidget(campoDaReceita(this, QStringLiteral("ESTADO DO C.R.M."), Edit3), 1, 2);
    layout->addWidget(campoDaReceita(this, QStringLiteral("DATA DA PRESCRIÇÃO"), MaskEdit2), 1, 3);
    layout->addWidget(IB_Grid1, 2, 0, 1, 4);
    layout->addWidget(tipo, 3, 0);
    layout->addWidget(Label8, 3, 1);
    layout->addWidget(total, 3, 2);
    layout->addWidget(Label7, 3, 3);
    layout->addWidget(Panel1, 4, 0, 1, 4);
    layout->setRowStretch(2, 1);

    // The result panel, over the whole form once an answer came.
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setAutoFillBackground(true);
    Label6 = new QLabel(QStringLiteral("Retorno do DATASUS - Pressione ENTER para prosseguir ou ESC para encerrar"),
                        Panel3);
    Label6->setObjectName(QStringLiteral("Label6"));
    Memo1 = new QPlainTextEdit(Panel3);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Unwrapped lines in a fixed-width font keep the columns of the answer aligned.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(fixa);
    auto *resposta = new QVBoxLayout(Panel3);
    resposta->addWidget(Label6);
    resposta->addWidget(Memo1, 1);
    // Being hidden is a state and not only looks: RespostaMostrada reads it to choose which keys
    // apply.
    Panel3->hide();

    move(12, 165);
    resize(780, 374);
    // ENTER moves along this order too: date, CPF, CRM, state and then the bar code, where it
    // registers the item instead.
    setTabOrder(MaskEdit2, MaskEdit1);
    setTabOrder(MaskEdit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit1);
    setTabOrder(Edit1, IB_Grid1);
    // Has to come after every child has been created, since a widget added later would keep its
    // keys from the form.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);

    // FormCreate
    dm_.TBAuxVendas.fecha();
    dm_.TBAuxVendas.parametro(QStringLiteral("CAIXA"), std::int64_t(caixa_));
    dm_.TBAuxVendas.abre();
    // Rows left for this register by an earlier order are removed, so the new one starts empty and
    // agrees with the zero total.
    apagaItens();
    TotalPedido = Money();
    Memo1->clear();
    dm_.TBPadrao.abre();
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    // Without a row in TBPadrao the state stays blank, and the check at F12 then deals with it.
    Edit3->setText(padrao ? padrao->string(QStringLiteral("ESTADO")) : QString());
    MaskEdit2->setText(Clock::today().toString(FormatoDataPedidoFP));
    Label8->setText(tela_.Label8->text());
    mostraTotal();
    MaskEdit2->setFocus(Qt::OtherFocusReason);
    setResult(QDialog::Rejected);
}

TFrmCadAutorizacao::~TFrmCadAutorizacao()
{
    // itens_ works through ProcCadastraItem, a member of this form, so it is released here, before
    // any member is destroyed.
    itens_.reset();
}

void TFrmCadAutorizacao::corDaResposta(const QColor &cor)
{
    QPalette paleta = Memo1->palette();
    paleta.setColor(QPalette::Text, cor);
    Memo1->setPalette(paleta);
}

bool TFrmCadAutorizacao::RespostaMostrada() const
{
    // isHidden tells the panel's own flag, so the result does not depend on the form itself being
    // on screen.
    return !Panel3->isHidden();
}

void TFrmCadAutorizacao::mostraTotal()
{
    Label7->setText(QStringLiteral("R$ ") + TotalPedido.format(2));
}

// Needs the query open: the constructor and done see to that themselves, while NovoPedido relies
// on the constructor.
void TFrmCadAutorizacao::apagaItens()
{
    Consulta &aux = dm_.TBAuxVendas;
    // Items are inserted by the procedure in its own transaction, so the rows are reread before
    // being deleted. The loop takes the first row until none is left.
    aux.atualiza();
    while (!aux.vazia()) {
        aux.primeiro();
        aux.exclui();
    }
}

// The bar code field is left out on purpose of none of the callers' focus moves: a disabled field
// cannot take the focus, so enabling has to come before any setFocus on these four.
void TFrmCadAutorizacao::habilitaReceita(bool habilita)
{
    for (QWidget *campo : std::initializer_list<QWidget *>{MaskEdit1, MaskEdit2, Edit2, Edit3})
        campo->setEnabled(habilita);
}

// Drops the current order and its items. Clearing the memo is what lifts the lock on adding,
// removing and sending.
void TFrmCadAutorizacao::NovoPedido()
{
    habilitaReceita(true);
    MaskEdit1->clear();
    MaskEdit2->setText(Clock::today().toString(FormatoDataPedidoFP));
    Edit1->clear();
    Edit2->clear();
    dm_.TBPadrao.abre();
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    Edit3->setText(padrao ? padrao->string(QStringLiteral("ESTADO")) : QString());
    Memo1->clear();
    corDaResposta(QColor(Qt::darkGreen));
    autorizado_ = false;
    apagaItens();
    MaskEdit2->setFocus(Qt::OtherFocusReason);
    TotalPedido = Money();
    mostraTotal();
}

void TFrmCadAutorizacao::CancelaProduto()
{
    Consulta &aux = dm_.TBAuxVendas;
    // Checked before the lock, so an empty list gets its own notice whether or not an answer has
    // been received.
    if (!aux.aberta() || aux.vazia() || !aux.linhaAtual()) {
        showNotice(QStringLiteral("Não existe nenhum produto a ser excluído!!!"));
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!Memo1->toPlainText().isEmpty()) {
        showNotice(NovoPedidoPrimeiro);
        return;
    }
    if (!askYesNo(QStringLiteral("Confirma a exclusão?")))
        return;
    // The value is read while the row still exists, so this has to come before the deletion. With
    // rows of 20.00 and 15.50 the total is 35.50, and removing the second leaves 20.00. A null
    // value takes nothing off.
    TotalPedido -= aux.linhaAtual()->money(QStringLiteral("VALORTOTAL")).value_or(Money());
    mostraTotal();
    aux.exclui();
}

void TFrmCadAutorizacao::PesquisaProdutos(const QString &texto)
{
    // The search window receives this form as well as the data module, and a given text is
    // searched before the window opens. F7 passes no text and opens it without a search.
    auto *pesquisa = new TPesqProdutosFP(dm_, *this, this);
    if (!texto.isEmpty())
        pesquisa->pesquisa(texto);
    DialogHost::exec(*pesquisa);
}

// Registers the typed item. All checks come before the only write, so a refusal at any of them
// leaves the rows, the total and the item counter as they were.
void TFrmCadAutorizacao::Edit1KeyPress()
{
    if (!Memo1->toPlainText().isEmpty()) {
        showNotice(NovoPedidoPrimeiro);
        return;
    }
    // Splits the typed text into a quantity and a code; no result means the quantity could not be
    // read. The text stays in the field so that it can be corrected.
    const std::optional<RegistroItem::Digitacao> digitacao = RegistroItem::separa(Edit1->text());
    if (!digitacao) {
        showNotice(RegistroItem::QuantidadeInvalida);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // As on the sale screen, before anything is looked up or written.
    if (digitacao->quantidade <= Quantity()) {
        dm_.MensagemErro(RegistroItem::QuantidadeNaoPositiva);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // From here on only the split entry is used. A later refusal therefore leaves the field empty
    // for a fresh code.
    Edit1->clear();

    // A label's code (13 characters, "2" first) by its first seven.
    if (!itens_->VerificaProduto(digitacao->codigo)) {
        PesquisaProdutos(digitacao->codigo);
        return;
    }
    // The current row is used without a test, which relies on the look-up just above having found
    // the product.
    const QString produto = itens_->TBVerificaProduto.linhaAtual()->string(QStringLiteral("CODIGO"));
    // An empty text means the stock allows the quantity; any other text is the refusal to show.
    const QString estoque = itens_->recusaDeEstoque(produto, digitacao->quantidade);
    if (!estoque.isEmpty()) {
        dm_.MensagemErro(estoque);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }

    // Both start at zero, so a dialog that gives nothing back is caught by the two tests below
    // instead of reusing the previous item's quantities.
    QuantidadeDiaria = QuantidadeFP();
    QuantidadeEmbalagem = QuantidadeFP();
    DialogHost::exec(*new TQuantidadeDiaria(QuantidadeDiaria, QuantidadeEmbalagem, this));
    if (QuantidadeDiaria <= QuantidadeFP()) {
        showNotice(QuantidadeDiariaInvalida);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QuantidadeEmbalagem <= QuantidadeFP()) {
        showNotice(QuantidadeEmbalagemInvalida);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }

    ItemNaVenda item;
    item.codigoProduto = digitacao->codigo; // as typed: the procedure finds a label's product as the look-up did
    item.quantidade = digitacao->quantidade;
    item.tipoVenda = 2;
    item.caixa = caixa_;
    item.pesagem = QStringLiteral("N");
    item.item = ContadorItem;
    // The two types may keep different numbers of decimals, so the value passes through an integer
    // at Quantity's scale. If that scale is three decimals, 1.5 becomes 1500 raw.
    item.quantidadeEmbalagem = Quantity::fromRaw(QuantidadeEmbalagem.toScaled(Quantity::Decimals, Rounding::HalfAwayFromZero));
    item.quantidadeDiaria = Quantity::fromRaw(QuantidadeDiaria.toScaled(Quantity::Decimals, Rounding::HalfAwayFromZero));
    item.codigoCliente = 0;
    item.farmaciaPopular = QStringLiteral("Y");
    if (!itens_->grava(item))
        return; // the database's message has been shown

    // Advances only after the record succeeded, so a refused item does not use up a number.
    ++ContadorItem;
    Consulta &aux = dm_.TBAuxVendas;
    // The procedure calculated the row's total, so it is read back from the table. This relies on
    // the query's order putting the new item last. With a total of 20.00 and a new row of 15.50
    // the label shows 35.50.
    aux.atualiza();
    aux.ultimo();
    if (const fb::Row *nova = aux.linhaAtual())
        TotalPedido += nova->money(QStringLiteral("VALORTOTAL")).value_or(Money());
    mostraTotal();
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Rereads the work rows, so the request carries what is stored at that moment, in the order of the
// query. Null quantities and prices go out as zero.
std::vector<ItemPedidoFP> TFrmCadAutorizacao::itensDoPedido()
{
    std::vector<ItemPedidoFP> itens;
    Consulta &aux = dm_.TBAuxVendas;
    aux.atualiza();
    for (const fb::Row &linha : aux.linhas()) {
        ItemPedidoFP item;
        item.codigoProduto = linha.string(QStringLiteral("CODIGOPRODUTO"));
        item.produto = linha.string(QStringLiteral("PRODUTO"));
        item.quantidade = linha.quantity(QStringLiteral("QUANTIDADE")).value_or(Quantity());
        item.quantidadeEmbalagem = quantidadeDaLinhaFP(linha, QStringLiteral("QUANTIDADEEMBALAGEM"));
        item.quantidadeDiaria = quantidadeDaLinhaFP(linha, QStringLiteral("QUANTIDADEDIARIA"));
        item.valorUnitario = linha.money(QStringLiteral("VALORUNITARIO")).value_or(Money());
        itens.push_back(item);
    }
    return itens;
}

void TFrmCadAutorizacao::gravaPreAutorizacao(const std::vector<LinhaPreAutorizacaoFP> &linhas)
{
    // An authorised answer without records opens no transaction.
    if (linhas.empty())
        return;
    Consulta &fp = TBAuxFarmaciaPopular;
    // Closed first, so the new request number applies when the query is next read.
    fp.fecha();
    fp.parametro(QStringLiteral("SOLICITACAO"), std::int64_t(Solicitacao));
    // The request's medicines are recorded together or not at all.
    auto transacao = fp.transacao().inicia();
    for (const LinhaPreAutorizacaoFP &l : linhas) {
        fp.insere();
        fp.setCampo(QStringLiteral("NOMEPACIENTE"), l.nomePaciente);
        fp.setCampo(QStringLiteral("CPFPACIENTE"), l.cpfPaciente);
        fp.setCampo(QStringLiteral("DATAPRESCRICAO"), l.dataPrescricao);
        fp.setCampo(QStringLiteral("CRM"), l.crm);
        fp.setCampo(QStringLiteral("ESTADOCRM"), l.estadoCrm);
        fp.setCampo(QStringLiteral("SOLICITACAO"), std::int64_t(l.solicitacao));
        fp.setCampo(QStringLiteral("AUTORIZACAO"), l.autorizacao);
        fp.setCampo(QStringLiteral("CODIGOPRODUTO"), l.codigoProduto);
        fp.setCampo(QStringLiteral("DESCRICAO"), l.descricao);
        fp.setCampo(QStringLiteral("QUANTIDADE"), valorQuantidadeFP(l.quantidade));
        fp.setCampo(QStringLiteral("VALORUNITARIOPACIENTE"), fb::toValue(l.valorUnitarioPaciente));
        fp.setCampo(QStringLiteral("VALORUNITARIOGOVERNO"), fb::toValue(l.valorUnitarioGoverno));
        fp.setCampo(QStringLiteral("QUANTIDADEDIARIA"), valorQuantidadeFP(l.quantidadeDiaria));
        fp.setCampo(QStringLiteral("QUANTIDADEINTEGRAL"), valorQuantidadeFP(l.quantidadeIntegral));
        fp.setCampo(QStringLiteral("USUARIOVENDEDOR"), l.usuarioVendedor);
        fp.setCampo(QStringLiteral("SENHAVENDEDOR"), l.senhaVendedor);
        fp.grava();
    }
    // Reached only when every row was written. An exception inside the loop skips it, and none of
    // the request's rows is committed.
    fp.transacao().confirma();
    fp.fecha();
}

// Checks run in the order of the fields and stop at the first failure with the focus on the
// culprit. Nothing is sent or numbered until all of them pass and the login is given.
void TFrmCadAutorizacao::PreAutorizacao()
{
    // An answer still in the memo belongs to this order, so it cannot be sent a second time by
    // accident of F12.
    if (!Memo1->toPlainText().isEmpty()) {
        showNotice(NovoPedidoPrimeiro);
        return;
    }
    // The mask accepts digits only by position, so a date such as 31/02 fits it and is refused
    // here, as is an incomplete one.
    const QDate data = QDate::fromString(MaskEdit2->text(), FormatoDataPedidoFP);
    if (!data.isValid()) {
        showNotice(QStringLiteral("Data Inválida!!!"));
        MaskEdit2->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString cpf = text::ExtraiNumero(MaskEdit1->text());
    if (cpf.isEmpty()) {
        showNotice(QStringLiteral("É obrigatório o preenchimento do CPF do paciente!!!"));
        MaskEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const documentos::Validacao v = documentos::validaCPF(cpf); !v.valido()) {
        showNotice(v.mensagem);
        MaskEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Edit2->text().trimmed().isEmpty()) {
        showNotice(QStringLiteral("É obrigatório o preenchimento do CRM do médico!!!"));
        Edit2->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const documentos::Validacao v = documentos::validaUF(Edit3->text()); !v.valido()) {
        showNotice(v.mensagem);
        Edit3->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The items are reread, so the test sees the stored rows and not what the grid last loaded.
    dm_.TBAuxVendas.atualiza();
    if (dm_.TBAuxVendas.vazia()) {
        showNotice(QStringLiteral("Não foi lançado nenhum medicamento!!!"));
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }

    try {
        {
            // The inner block ends the login window before the waiting notice appears; only the
            // user's digits and the password outlive it.
            farmaciapopular::TFrmAutenticaFP autentica(dm_, this);
            DialogHost::exec(autentica);
            UsuarioVendedor = text::ExtraiNumero(autentica.Usuario);
            SenhaVendedor = autentica.Senha;
        }
        // Only both being empty ends the attempt, and it does so silently, before a request number
        // is taken. One of them alone goes on to the service.
        if (UsuarioVendedor.isEmpty() && SenhaVendedor.isEmpty())
            return;

        CpfPaciente = MaskEdit1->text();
        Crm = Edit2->text();
        EstadoCrm = Edit3->text();
        DataPrescricao = data;
        // Each attempt takes a new number. One that fails later has still used its own, since a
        // rollback does not give generator values back.
        Solicitacao = int(dm_.IBDolvero.generatorValue(dm_.IBTPrincipalRW.emUso(),
                                                       QStringLiteral("GEN_SOLICITACAOFARMACIAPOPULAR")));
        dm_.IBTPrincipalRW.depoisDoComando();
        dm_.AguardaImpressao(QStringLiteral("Conectando com o DATASUS..."), 1);
        // The request below holds this thread until it returns, so pending events are handled now
        // to let the notice be painted.
        QCoreApplication::processEvents();

        dm_.TBPadrao.abre();
        // The row is copied because linhaAtual gives a pointer into the query, and the values are
        // still read after other database work.
        std::optional<fb::Row> padrao;
        if (const fb::Row *linha = dm_.TBPadrao.linhaAtual())
            padrao = *linha;
        const auto textoPadrao = [&](const char *coluna) {
            return padrao ? padrao->string(QString::fromLatin1(coluna)) : QString();
        };
        const QString pasta = dm_.pastaPrograma();

        PedidoPreAutorizacaoFP pedido;
        pedido.uf = EstadoCrm;
        pedido.crmDigitos = text::ExtraiNumero(Crm);
        pedido.crmTexto = Crm;
        pedido.cpfDigitos = cpf;
        pedido.cpfTexto = CpfPaciente;
        pedido.cnpjDigitos = text::ExtraiNumero(textoPadrao("CGC"));
        pedido.solicitacao = Solicitacao;
        pedido.dataPrescricao = DataPrescricao;
        pedido.itens = itensDoPedido();
        // Comes last because it is worked out from the same CNPJ, CPF, CRM and state already
        // placed in the request, so both carry identical values.
        pedido.dnaEstacao = ExtraiDNAEstacao(pasta, pedido.cnpjDigitos, pedido.cpfDigitos, pedido.crmDigitos,
                                             pedido.uf, DataPrescricao.toString(FormatoDataPedidoFP),
                                             ExecucaoClienteFP::daPasta(pasta));
        const EmpresaFP empresa{textoPadrao("NOME"),   textoPadrao("ENDERECO"), textoPadrao("TELEFONE"),
                                textoPadrao("BAIRRO"), textoPadrao("CIDADE"),   textoPadrao("ESTADO"),
                                textoPadrao("CEP")};
        const CredenciaisFP credenciais{textoPadrao("LOGINFARMACIAPOPULAR"), textoPadrao("SENHAFARMACIAPOPULAR"),
                                        UsuarioVendedor, SenhaVendedor};
        const farmaciapopular::ServicoSolicitacaoWS servico = farmaciapopular::GetServicoSolicitacaoWS(
            false, false, QString(), farmaciapopular::ConfiguracaoServicoFP::daPasta(pasta));

        // The previous answer is wiped before the call, so an exception cannot leave an old
        // authorisation or old totals standing.
        autorizado_ = false;
        TotalGoverno = Money();
        TotalPaciente = Money();
        Memo1->clear();
        const ResultadoPreAutorizacaoFP resposta = PreAutorizacaoFarmaciaPopular(servico, credenciais, pedido, empresa);
        // Only the exact result "ERRO" is a refusal; any other value counts as authorised.
        const bool autorizada = resposta.resultado != QLatin1String("ERRO");
        if (autorizada)
            gravaPreAutorizacao(resposta.registros);
        // Set after the records are stored. If storing throws, it is still false and the panel
        // stays hidden, so ENTER cannot pass an unrecorded request to the sale.
        autorizado_ = autorizada;
        TotalGoverno = resposta.totalGoverno;
        TotalPaciente = resposta.totalPaciente;
        Memo1->setPlainText(resposta.linhas.join(QLatin1Char('\n')));

        habilitaReceita(false);
        corDaResposta(autorizada ? QColor(Qt::darkGreen) : QColor(Qt::red));
        dm_.FimImpressao();
        // The panel is outside the layout, so it is sized here to the form's current area and then
        // raised above the fields.
        Panel3->setGeometry(rect());
        Panel3->show();
        Panel3->raise();
        Memo1->moveCursor(QTextCursor::Start);
        Memo1->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception &erro) {
        // Also reached when the failure came before the notice was opened. The notice is closed
        // first so that it does not stay behind the error message.
        dm_.FimImpressao();
        showError(exceptionText(erro));
    }
}

// After an authorisation the sale screen gets the request number as if typed, along with tag 0,
// and the form ends with Ok. After a refusal the order comes back with its items and prescription,
// and clearing the memo lets it be corrected and sent again.
void TFrmCadAutorizacao::EnterResposta()
{
    if (autorizado_) {
        tela_.Edit1->setText(QString::number(Solicitacao));
        tela_.AutorizacaoPrograma = true;
        tela_.Image3->setProperty("Tag", 0);
        tela_.Image3->show();
        endModal(*this, ModalResult::Ok);
        return;
    }
    habilitaReceita(true);
    Panel3->hide();
    Memo1->clear();
    MaskEdit2->setFocus(Qt::OtherFocusReason);
}

// Unlike ENTER, this abandons the order even when it was authorised, and the sale screen is told
// nothing.
void TFrmCadAutorizacao::EscResposta()
{
    Panel3->hide();
    Memo1->clear();
    NovoPedido();
    MaskEdit2->setFocus(Qt::OtherFocusReason);
}

// Returns true when the key was used up and must go no further. alvo is the widget the key was
// meant for, which matters to ENTER and the arrows.
bool TFrmCadAutorizacao::trataTecla(QWidget *alvo, int tecla)
{
    if (RespostaMostrada()) {
        switch (tecla) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EnterResposta();
            return true;
        case Qt::Key_Escape:
            EscResposta();
            return true;
        default:
            // The order's keys wait for the answer to be dealt with; the
            // others move through the answer.
            return tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35;
        }
    }
    switch (tecla) {
    case Qt::Key_F2:
        NovoPedido();
        return true;
    case Qt::Key_F4: {
        // The sale screen's handler takes the key by reference, hence the variable. It changes the
        // kind of sale there, and the label is then copied back from it.
        int chave = Qt::Key_F4;
        tela_.FormKeyDown(chave);
        Label8->setText(tela_.Label8->text());
        MaskEdit2->setFocus(Qt::OtherFocusReason);
        return true;
    }
    case Qt::Key_F5:
        CancelaProduto();
        return true;
    case Qt::Key_F7:
        PesquisaProdutos();
        return true;
    case Qt::Key_F12:
        PreAutorizacao();
        return true;
    case Qt::Key_Escape:
        endModal(*this, ModalResult::Cancel);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alvo == IB_Grid1)
            return false; // the grid moves between its rows
        IB_Grid1->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alvo == Edit1) {
            // An empty field still uses up ENTER, so the focus stays on the bar code.
            if (!Edit1->text().isEmpty())
                Edit1KeyPress();
            return true;
        }
        if (qobject_cast<QPushButton *>(alvo))
            return false; // a button takes ENTER as a click
        focusNextChild();
        return true;
    default:
        return false;
    }
}

// For a caller that has a key but no event: a key that was used comes back as 0, any other is left
// unchanged. The widget with the focus stands as the target.
void TFrmCadAutorizacao::FormKeyDown(int &Key)
{
    bool tomou = false;
    guardHandler(this, [&] { tomou = trataTecla(focusWidget(), Key); });
    if (tomou)
        Key = 0;
}

bool TFrmCadAutorizacao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        bool tomou = false;
        auto *alvo = qobject_cast<QWidget *>(watched);
        // A key not taken goes on to the widget, so typing in the fields works as usual. If the
        // widget ignores it, it travels up to the parents and is tried again with another target.
        guardHandler(this, [&] { tomou = trataTecla(alvo, tecla); });
        if (tomou)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmCadAutorizacao::keyPressEvent(QKeyEvent *event)
{
    bool tomou = false;
    // The target is the form itself, so ENTER here moves the focus and the arrows go to the grid.
    // ESC is taken before QDialog can apply its own handling.
    guardHandler(this, [&] { tomou = trataTecla(this, event->key()); });
    if (!tomou)
        QDialog::keyPressEvent(event);
}

void TFrmCadAutorizacao::done(int resultado)
{
    // The order's work rows go however it ends; its PREAUTORIZACAOFP rows stay.
    guardHandler(this, [&] {
        // The query may have been closed since the constructor opened it, and the deletion needs
        // it open for this register.
        if (!dm_.TBAuxVendas.aberta()) {
            dm_.TBAuxVendas.parametro(QStringLiteral("CAIXA"), std::int64_t(caixa_));
            dm_.TBAuxVendas.abre();
        }
        apagaItens();
    });
    // Comes before QDialog::done, which ends the window and, with deletion on close set, starts
    // its destruction.
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::pos
