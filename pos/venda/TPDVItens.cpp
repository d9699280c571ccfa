// The sale screen's items: ENTER in Edit1, the item discount (F10), the
// re-pricing when the sale type changes, the product search and the serial
// bar-code reader. The rules and the writes are RegistroItem's.

#include "pos/venda/TPDV.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/CurrencyEdit.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/LeitorCodigoBarras.h"
#include "pos/venda/TPesqProdutos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace dolvero::pos {

namespace {

void deixaPintar()
{
    // What the window system has to show; keys typed meanwhile wait their turn.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The input the bar-code reader types into, as it tells them apart.
enum class TipoEntrada { Nenhuma, Pesquisa, Edicao, Mascarada };

TipoEntrada tipoEntrada(QWidget *foco)
{
    auto *edit = qobject_cast<QLineEdit *>(foco);
    if (!edit)
        return TipoEntrada::Nenhuma;
    if (edit->property("CaixaPesquisa").toBool())
        return TipoEntrada::Pesquisa;
    // A masked, currency or data-bound edit.
    if (!edit->inputMask().isEmpty() || qobject_cast<CurrencyEdit *>(edit) || edit->findChild<VinculoCampo *>())
        return TipoEntrada::Mascarada;
    return TipoEntrada::Edicao;
}

} // namespace

VendaAtual TPDV::vendaAtual() const
{
    VendaAtual venda;
    venda.caixa = terminal_.caixa;
    venda.tipoVenda = Label8->text() == VendaAVista ? 1 : 2;
    venda.vendaAPrazo = Label8->text() == VendaAPrazo;
    venda.item = ContadorItem;
    if (!Panel14->isHidden() && Image3->isHidden()) {
        // A custom payment plan: the discount of the plan chosen.
        const fb::Row *plano = TBFormasPag.linhaAtual();
        venda.descontoPersonalizado = plano ? plano->money(QStringLiteral("DESCONTO")).value_or(Money()) : Money();
    }
    venda.codigoCliente = quadro().le(QuadroVenda::NumeroCliente, 0);
    if (const fb::Row *cliente = dm_.TBClientes.aberta() ? dm_.TBClientes.linhaAtual() : nullptr)
        venda.clienteConvenio = cliente->integer(QStringLiteral("CODIGO"));
    venda.farmaciaPopular = !Image3->isHidden();
    return venda;
}

void TPDV::Edit1KeyPress(int Key)
{
    if (painelLivre() || (Key != Qt::Key_Return && Key != Qt::Key_Enter))
        return;
    if (Edit1->text().isEmpty() && Image3->isHidden())
        return;

    const std::optional<RegistroItem::Digitacao> digitacao = RegistroItem::separa(Edit1->text());
    if (!digitacao) {
        showNotice(RegistroItem::QuantidadeInvalida);
        focaEdit1();
        return;
    }
    if (digitacao->quantidade <= Quantity()) {
        dm_.MensagemErro(RegistroItem::QuantidadeNaoPositiva);
        focaEdit1();
        return;
    }
    Edit1->clear();
    deixaPintar();

    const RegistroItem::Resultado resultado = Itens.registra(*digitacao, vendaAtual(), DescontoItem);
    switch (resultado.situacao) {
    case RegistroItem::Situacao::NaoEncontrado:
        if (paginaMostrada(PaginaItens))
            abrePesquisaProdutos(digitacao->codigo);
        return;
    case RegistroItem::Situacao::PrecoZerado:
        showNotice(resultado.mensagem);
        focaEdit1();
        return;
    case RegistroItem::Situacao::SubclasseBloqueada:
    case RegistroItem::Situacao::SemEstoque:
        dm_.MensagemErro(resultado.mensagem);
        Edit1->clear();
        focaEdit1();
        return;
    case RegistroItem::Situacao::FalhaGravacao:
        return; // the database's message has been shown; nothing changed
    case RegistroItem::Situacao::FalhaLeitura:
        // The item is written but the screen no longer knows its sale.
        dm_.FimImpressao();
        dm_.MensagemErro(resultado.mensagem);
        Panel13->show();
        close();
        return;
    case RegistroItem::Situacao::Registrado:
        break;
    }
    ++ContadorItem;
    TotalVenda += resultado.valorTotal;
    mostraTotal();
    dm_.FimImpressao();
    AvisoDesconto();
    focaEdit1();
}

void TPDV::abrePesquisaProdutos(const QString &texto)
{
    dolvero::ChamaFormulario(QStringLiteral("TPesqProdutos"), ModoFormulario::Modal, this, [&](QWidget &form) {
        if (auto *pesquisa = qobject_cast<TPesqProdutos *>(&form))
            pesquisa->pesquisa(texto);
    });
}

void TPDV::F10DescontoItem()
{
    if (!dm_.TBAuxVendas.aberta() || dm_.TBAuxVendas.vazia()) {
        showNotice(QStringLiteral("Não há nenhum item cadastrado!!!"));
        focaEdit1();
        return;
    }
    // Without the discount form nothing of the row changes.
    if (recusaIndisponivel(QStringLiteral("TDescontos")))
        return;
    const fb::Row *atual = dm_.TBAuxVendas.linhaAtual();
    if (!atual)
        return;
    const fb::Row linha = *atual;
    Itens.VerificaProduto(linha.string(QStringLiteral("CODIGOPRODUTO")));

    const auto dinheiro = [&](const char *coluna) {
        return linha.money(QLatin1String(coluna)).value_or(Money()).format(2);
    };
    const Quantity quantidade = linha.quantity(QStringLiteral("QUANTIDADE")).value_or(Quantity());
    const ModalResult fim =
        ChamaFormulario(QStringLiteral("TDescontos"), ModoFormulario::Modal, [&](QWidget &form) {
            form.setProperty("Modo", 4);
            form.setProperty("QuantidadeItem", QVariant::fromValue(quantidade));
            form.setProperty("Produto", linha.string(QStringLiteral("PRODUTO")));
            form.setProperty("Quantidade", quantidade.format(3));
            form.setProperty("ValorUnitario", dinheiro("VALORUNITARIO"));
            form.setProperty("SubTotal", dinheiro("SUBTOTAL"));
            form.setProperty("Desconto", dinheiro("DESCONTO"));
            form.setProperty("ValorTotal", dinheiro("VALORTOTAL"));
        });
    if (fim != ModalResult::Ok) {
        focaEdit1();
        // Cancelled: the row is written again without a discount only when
        // the terminal has products chosen for a quote.
        if (!dm_.TBAuxProd.aberta() || dm_.TBAuxProd.vazia())
            return;
        DescontoItem = Money();
    }
    GravaDescontoItem();
}

bool TPDV::GravaDescontoItem()
{
    const fb::Row *atual = dm_.TBAuxVendas.aberta() ? dm_.TBAuxVendas.linhaAtual() : nullptr;
    if (!atual)
        return false;
    const fb::Row linha = *atual;
    const Money desconto = DescontoItem;
    DescontoItem = ItemNaVenda::Nenhum;
    if (!Itens.gravaDescontoItem(linha, vendaAtual(), desconto))
        return false;
    refrescaItens();
    TotalVenda = Itens.totalDaVenda(terminal_.caixa);
    mostraTotal();
    AvisoDesconto();
    focaEdit1();
    return true;
}

void TPDV::RecompoeVendaPrazo()
{
    Consulta &itens = dm_.TBAuxVendas;
    IB_Grid1->setUpdatesEnabled(false);
    const int posicao = itens.posicao();
    const std::vector<fb::Row> linhas = itens.aberta() ? itens.linhas() : std::vector<fb::Row>{};
    const auto conclui = [&] {
        TotalVenda = Itens.totalDaVenda(terminal_.caixa);
        mostraTotal();
        IB_Grid1->setUpdatesEnabled(true);
        refrescaItens();
        itens.move(posicao);
        deixaPintar();
        focaEdit1();
    };
    try {
        Itens.recompoe(linhas, vendaAtual(), DescontoItem);
    } catch (...) {
        conclui();
        throw;
    }
    conclui();
    AvisoDesconto();
}

void TPDV::configuraLeitor(const DolveroConfig &config)
{
    if (!config.leitorSerial())
        return;
    LCB->setPorta(config.portaLeitorSerial(DolveroConfig::Program::PointOfSale));
    try {
        LCB->ativa();
    } catch (const std::exception &) {
        // A reader that does not answer leaves the keyboard.
        LCB->desativa();
    }
}

void TPDV::LCBLeCodigo(const QString &codigo)
{
    QWidget *foco = QApplication::focusWidget();
    auto *edit = qobject_cast<QLineEdit *>(foco);
    switch (tipoEntrada(foco)) {
    case TipoEntrada::Nenhuma:
        return;
    case TipoEntrada::Pesquisa:
        edit->clear();
        edit->setText(codigo);
        edit->setFocus(Qt::OtherFocusReason);
        break;
    case TipoEntrada::Edicao:
        // A quantity and "*" typed before scanning stay in front of the code.
        if (!edit->hasFocus() || painelLivre())
            return;
        edit->setText(edit->text() + codigo);
        break;
    case TipoEntrada::Mascarada:
        if (edit->hasFocus() && !painelLivre())
            edit->setText(edit->text() + codigo);
        break;
    }
    // As a key pressed after the code, from the event loop.
    QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
}

} // namespace dolvero::pos
