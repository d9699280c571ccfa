/*
 * Leads from a customer to that person's credit sales and on to the items of one sale, and cancels
 * the sale as a whole. The three lists form a chain: the search panel's clienteMudou reopens
 * QVendas, and the signals of QVendas reopen QItens through vendaMudou. A cancellation runs
 * ExtornoVenda on the current sale and then rereads the chain from the sales down, leaving the
 * customer list alone. Items are for viewing here, with no button to cancel one.
 */
#include "backoffice/cancelamentos/TCancelaVendaPrazo.h"

#include "backoffice/cancelamentos/ConsultasCancelamento.h"
#include "backoffice/cancelamentos/ListasCancelamento.h"
#include "backoffice/cancelamentos/PesquisaCliente.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TCancelaVendaPrazo::ConfirmaVenda = QStringLiteral("Confirma o cancelamento da venda ?");

TCancelaVendaPrazo::TCancelaVendaPrazo(TDatacliente &dm, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Pesquisa(new PesquisaCliente(dm, this))
    , QVendas(dm.cria(consultas::QVendasPrazo, *this))
    , QItens(dm.cria(consultas::QItensVendaPrazo, *this))
    , ProcExtornaVenda(dm, this)
{
    setObjectName(QStringLiteral("TCancelaVendaPrazo"));
    setWindowTitle(QStringLiteral("Cancelamento de Venda a Prazo"));

    GridVendas = gradeLeitura(this, QStringLiteral("GridVendas"));
    // Without the till operator column, which the cash-sale window asks for with true.
    auto *vendas = new ModeloConsulta(QVendas, colunasVendas(false), GridVendas);
    vendas->acompanha(*GridVendas);

    GridItens = gradeLeitura(this, QStringLiteral("GridItens"));
    auto *itens = new ModeloConsulta(QItens, colunasItens(false), GridItens);
    itens->acompanha(*GridItens);

    BtnCancelarVenda = botao(this, QStringLiteral("BtnCancelarVenda"), QStringLiteral("Cancelar a Venda"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnCancelarVenda);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pesquisa, 1);
    layout->addWidget(new QLabel(QStringLiteral("Compras do Cliente"), this));
    layout->addWidget(GridVendas, 1);
    layout->addWidget(new QLabel(QStringLiteral("Itens da Compra"), this));
    layout->addWidget(GridItens, 1);
    layout->addLayout(botoes);
    // The window opens as wide as its lists need.
    for (QTableView *grade : {Pesquisa->GridClientes, GridVendas, GridItens})
        mostraTodasAsColunas(*grade);
    resize(860, 640);
    fechaComEsc(*this);

    connect(BtnCancelarVenda, &QPushButton::clicked, this, safeSlot(this, [this] { BtnCancelarVendaClick(); }));
    connect(Pesquisa, &PesquisaCliente::clienteMudou, this, safeSlot(this, [this] { clienteMudou(); }));
    connect(&QVendas, &Consulta::posicaoMudou, this, safeSlot(this, [this] { vendaMudou(); }));
    connect(&QVendas, &Consulta::linhasMudaram, this, safeSlot(this, [this] { vendaMudou(); }));
    // Run once the connections exist, so the first customer found already brings up sales and
    // items.
    Pesquisa->pesquisa();
}

void TCancelaVendaPrazo::clienteMudou()
{
    const std::optional<std::int64_t> cliente = Pesquisa->codigo();
    // Closing first drops the previous customer's sales; without a current customer the list is
    // not opened again.
    QVendas.fecha();
    if (cliente) {
        QVendas.parametro(QStringLiteral("CODIGOCLIENTE"), *cliente);
        QVendas.abre();
    }
    // With QVendas closed there is no current sale, and this call then closes the items too.
    // Without it they would depend on a signal being sent.
    vendaMudou();
}

void TCancelaVendaPrazo::vendaMudou()
{
    abreItens(QItens, QVendas);
}

void TCancelaVendaPrazo::BtnCancelarVendaClick()
{
    const fb::Row *venda = QVendas.linhaAtual();
    // The row is tested before the question, so an empty list asks nothing. A nullopt from the
    // procedure returns before the lists are touched and shows no message here.
    if (!venda || !askYesNo(ConfirmaVenda))
        return;
    const std::optional<QString> mensagem = ProcExtornaVenda.executa(*venda);
    if (!mensagem)
        return;
    // Reopens with the CODIGOCLIENTE set by clienteMudou. If the sale was on row 3 and 3 rows come
    // back, the current row becomes 2, and the items opened next are those of that sale.
    releNaPosicao(QVendas);
    vendaMudou();
    showInformation(*mensagem);
}

// Covers the sales, the items and the procedure's statement, which were all created with this
// window as owner.
void TCancelaVendaPrazo::closeEvent(QCloseEvent *event)
{
    ModuloDados::FechaQuery(*this);
    QWidget::closeEvent(event);
}

} // namespace dolvero::retaguarda
