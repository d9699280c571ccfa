/*
 * Shows the receipts of the customer found in the search panel and cancels the chosen one. A
 * change of customer reopens QPagamentos through clienteMudou, and a change of receipt reaches
 * pagamentoMudou, which decides whether the button is enabled. The button's handler checks the
 * same condition again, asks, runs the procedure and, on success, rereads the list in place before
 * the message appears. Closing the window closes its statements.
 */
#include "backoffice/cancelamentos/TCancelaPagamento.h"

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

const QString TCancelaPagamento::ConfirmaRecebimento = QStringLiteral("Confirma o cancelamento do recebimento?");

// Qt::Window makes this a separate top-level window even when it has a parent; a plain QWidget
// would be drawn inside it.
TCancelaPagamento::TCancelaPagamento(TDatacliente &dm, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Pesquisa(new PesquisaCliente(dm, this))
    , QPagamentos(dm.cria(consultas::QPagamentosCliente, *this))
    , ProcExtornaPagamento(dm, QStringLiteral("ProcExtornaPagamento"),
                           QStringLiteral("SELECT MENSAGEM FROM PROC_EXTORNAPAGAMENTO_ECF(:NUMEROSERIE, :NUMEROCOO,"
                                          " :CLIENTE, :CODIGOOPERADOR, :OPERADOR)"),
                           this)
{
    setObjectName(QStringLiteral("TCancelaPagamento"));
    setWindowTitle(QStringLiteral("Cancelamento de Pagamentos"));

    GridPagamentos = gradeLeitura(this, QStringLiteral("GridPagamentos"));
    auto *pagamentos = new ModeloConsulta(
        QPagamentos,
        {{QStringLiteral("DATA"), QStringLiteral("Data"), QStringLiteral("DD/MM/YYYY"), 80},
         {QStringLiteral("HORA"), QStringLiteral("Hora"), {}, 70},
         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}, 200},
         {QStringLiteral("NUMEROCOO"), QStringLiteral("Cupom Fiscal"), {}, 90},
         {QStringLiteral("VALOR"), QStringLiteral("Valor"), QStringLiteral("R$ 0.00"), 90},
         {QStringLiteral("CANCELAMENTO"), QStringLiteral("Cancelado em:"), QStringLiteral("DD/MM/YYYY"), 90}},
        GridPagamentos);
    pagamentos->acompanha(*GridPagamentos);

    BtnCancelarRecebimento =
        botao(this, QStringLiteral("BtnCancelarRecebimento"), QStringLiteral("Cancelar o Recebimento"));
    // Starts disabled, as no receipt is current yet; from here on pagamentoMudou sets the state.
    BtnCancelarRecebimento->setEnabled(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnCancelarRecebimento);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pesquisa, 1);
    layout->addWidget(new QLabel(QStringLiteral("Pagamentos do Cliente"), this));
    layout->addWidget(GridPagamentos, 1);
    layout->addLayout(botoes);
    resize(760, 560);
    // A plain QWidget has no Esc handling of its own, unlike a QDialog, so it is added here.
    fechaComEsc(*this);

    connect(BtnCancelarRecebimento, &QPushButton::clicked, this,
            safeSlot(this, [this] { BtnCancelarRecebimentoClick(); }));
    connect(Pesquisa, &PesquisaCliente::clienteMudou, this, safeSlot(this, [this] { clienteMudou(); }));
    connect(&QPagamentos, &Consulta::posicaoMudou, this, safeSlot(this, [this] { pagamentoMudou(); }));
    connect(&QPagamentos, &Consulta::linhasMudaram, this, safeSlot(this, [this] { pagamentoMudou(); }));
    // Last in the constructor: the search's signals must find the connections in place, and the
    // slots use the grid and the button created above.
    Pesquisa->pesquisa();
}

void TCancelaPagamento::clienteMudou()
{
    const std::optional<std::int64_t> cliente = Pesquisa->codigo();
    // Closed before the new CLIENTE is set. With no customer the list stays closed, so the
    // receipts of the previous one cannot be cancelled by mistake.
    QPagamentos.fecha();
    if (cliente) {
        QPagamentos.parametro(QStringLiteral("CLIENTE"), *cliente);
        QPagamentos.abre();
    }
    // Called outright so that the button also follows when the list was only closed.
    pagamentoMudou();
}

void TCancelaPagamento::pagamentoMudou()
{
    const fb::Row *pagamento = QPagamentos.linhaAtual();
    // The null pointer test comes first, so an empty list disables the button without reading a
    // row.
    BtnCancelarRecebimento->setEnabled(pagamento && pagamento->isNull(QStringLiteral("CANCELAMENTO")));
}

void TCancelaPagamento::BtnCancelarRecebimentoClick()
{
    const fb::Row *pagamento = QPagamentos.linhaAtual();
    const std::optional<std::int64_t> cliente = Pesquisa->codigo();
    // Repeats the button's condition because the method is public and can be called without a
    // click. The question comes last, so nothing is asked when there is nothing to cancel.
    if (!pagamento || !cliente || !pagamento->isNull(QStringLiteral("CANCELAMENTO"))
        || !askYesNo(ConfirmaRecebimento))
        return;
    // Copies, since the callback may run for more than one try and should not depend on the row
    // staying current.
    const fb::Value serie = (*pagamento)[QStringLiteral("NUMEROSERIE")];
    const fb::Value coo = (*pagamento)[QStringLiteral("NUMEROCOO")];
    const std::optional<QString> mensagem = ProcExtornaPagamento.executa([&] {
        ProcExtornaPagamento.comando.parametro(QStringLiteral("NUMEROSERIE"), serie);
        ProcExtornaPagamento.comando.parametro(QStringLiteral("NUMEROCOO"), coo);
        ProcExtornaPagamento.comando.parametro(QStringLiteral("CLIENTE"), *cliente);
    });
    if (!mensagem)
        return;
    releNaPosicao(QPagamentos);
    // The row number may be unchanged while CANCELAMENTO is now filled, so the button is set again
    // from the row just read.
    pagamentoMudou();
    showInformation(*mensagem);
}

// A QWidget has no done() to override, so the statements are closed on the close event, before the
// base class handles it.
void TCancelaPagamento::closeEvent(QCloseEvent *event)
{
    ModuloDados::FechaQuery(*this);
    QWidget::closeEvent(event);
}

} // namespace dolvero::retaguarda
