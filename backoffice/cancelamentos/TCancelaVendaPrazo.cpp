#include "backoffice/cancelamentos/TCancelaVendaPrazo.h"

#include "backoffice/cancelamentos/ConsultasCancelamento.h"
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

namespace {

const QString Dinheiro = QStringLiteral("R$ 0.00");

} // namespace

TCancelaVendaPrazo::TCancelaVendaPrazo(TDatacliente &dm, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Pesquisa(new PesquisaCliente(dm, this))
    , QVendas(dm.cria(consultas::QVendasPrazo, *this))
    , QItens(dm.cria(consultas::QItensVendaPrazo, *this))
    , ProcExtornaVenda(dm, QStringLiteral("ProcExtornaVenda"),
                       QStringLiteral("SELECT MENSAGEM FROM PROC_EXTORNAVENDA_ECF(:NUMEROSERIE, :NUMEROCOO,"
                                      " :CODIGOOPERADOR, :OPERADOR)"),
                       this)
{
    setObjectName(QStringLiteral("TCancelaVendaPrazo"));
    setWindowTitle(QStringLiteral("Cancelamento de Venda a Prazo"));

    GridVendas = gradeLeitura(this, QStringLiteral("GridVendas"));
    auto *vendas = new ModeloConsulta(
        QVendas,
        {{QStringLiteral("DATA"), QStringLiteral("Data"), QStringLiteral("DD/MM/YYYY"), 80},
         {QStringLiteral("HORA"), QStringLiteral("Hora"), {}, 70},
         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}, 180},
         {QStringLiteral("NUMEROCOO"), QStringLiteral("Cp.Fiscal"), {}, 70},
         {QStringLiteral("VENDEDOR"), QStringLiteral("Vendedor"), {}, 140},
         {QStringLiteral("SUBTOTAL"), QStringLiteral("Subtotal"), Dinheiro, 90},
         {QStringLiteral("DESCONTO_ACRESCIMO"), QStringLiteral("Desc/Acr."), Dinheiro, 80},
         {QStringLiteral("VALOR"), QStringLiteral("Valor Total"), Dinheiro, 90}},
        GridVendas);
    vendas->acompanha(*GridVendas);

    GridItens = gradeLeitura(this, QStringLiteral("GridItens"));
    auto *itens = new ModeloConsulta(
        QItens,
        {{QStringLiteral("CODIGOPRODUTO"), QStringLiteral("Código"), {}, 110},
         {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 220},
         {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), QStringLiteral("0.000"), 70},
         {QStringLiteral("PRECOUNITARIO"), QStringLiteral("Vl.Unit."), Dinheiro, 80},
         {QStringLiteral("SUBTOTAL"), QStringLiteral("Subtotal"), Dinheiro, 80},
         {QStringLiteral("DESCONTO"), QStringLiteral("Desconto"), Dinheiro, 80},
         {QStringLiteral("PRECOTOTAL"), QStringLiteral("Vl.Total"), Dinheiro, 80},
         {QStringLiteral("CANCELAMENTO"), QStringLiteral("Cancelada em:"), QStringLiteral("DD/MM/YYYY"), 90}},
        GridItens);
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
    resize(860, 640);

    connect(BtnCancelarVenda, &QPushButton::clicked, this, safeSlot(this, [this] { BtnCancelarVendaClick(); }));
    connect(Pesquisa, &PesquisaCliente::clienteMudou, this, safeSlot(this, [this] { clienteMudou(); }));
    connect(&QVendas, &Consulta::posicaoMudou, this, safeSlot(this, [this] { vendaMudou(); }));
    connect(&QVendas, &Consulta::linhasMudaram, this, safeSlot(this, [this] { vendaMudou(); }));
    Pesquisa->pesquisa();
}

void TCancelaVendaPrazo::clienteMudou()
{
    const std::optional<std::int64_t> cliente = Pesquisa->codigo();
    QVendas.fecha();
    if (cliente) {
        QVendas.parametro(QStringLiteral("CODIGOCLIENTE"), *cliente);
        QVendas.abre();
    }
    vendaMudou();
}

void TCancelaVendaPrazo::vendaMudou()
{
    const fb::Row *venda = QVendas.linhaAtual();
    QItens.fecha();
    if (!venda)
        return;
    QItens.parametro(QStringLiteral("VENDA"), (*venda)[QStringLiteral("VENDA")]);
    QItens.abre();
}

void TCancelaVendaPrazo::BtnCancelarVendaClick()
{
    const fb::Row *venda = QVendas.linhaAtual();
    if (!venda || !askYesNo(ConfirmaVenda))
        return;
    const fb::Value serie = (*venda)[QStringLiteral("NUMEROSERIE")];
    const fb::Value coo = (*venda)[QStringLiteral("NUMEROCOO")];
    const std::optional<QString> mensagem = ProcExtornaVenda.executa([&] {
        ProcExtornaVenda.comando.parametro(QStringLiteral("NUMEROSERIE"), serie);
        ProcExtornaVenda.comando.parametro(QStringLiteral("NUMEROCOO"), coo);
    });
    if (!mensagem)
        return;
    const int posicao = QVendas.posicao();
    QVendas.fecha();
    QVendas.abre();
    if (posicao > 0)
        QVendas.move(std::min(posicao, QVendas.quantidade() - 1));
    vendaMudou();
    showInformation(*mensagem);
}

void TCancelaVendaPrazo::closeEvent(QCloseEvent *event)
{
    ModuloDados::FechaQuery(*this);
    QWidget::closeEvent(event);
}

} // namespace dolvero::retaguarda
