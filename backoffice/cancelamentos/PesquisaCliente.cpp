/*
 * Turns typed text into a customer query and reports changes of the current row to the window that
 * hosts it. An edit reruns the query, the grid shows its rows through the model, and the query's
 * signals are passed on as clienteMudou, after which the host asks for codigo(). The constructor
 * runs no search, so a host connects first and then calls pesquisa() for the opening list.
 */
#include "backoffice/cancelamentos/PesquisaCliente.h"

#include "backoffice/cancelamentos/ConsultasCancelamento.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

PesquisaCliente::PesquisaCliente(TDatacliente &dm, QWidget *parent)
    : QWidget(parent)
    , QClientes(dm.cria(consultas::QClientesCanc, *this))
{
    setObjectName(QStringLiteral("PesquisaCliente"));
    auto *rotulo = new QLabel(QStringLiteral("Digite o código ou nome do cliente"), this);
    EditPesquisa = new QLineEdit(this);
    EditPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    EditPesquisa->setMaxLength(40);
    rotulo->setBuddy(EditPesquisa);
    GridClientes = gradeLeitura(this, QStringLiteral("GridClientes"));
    auto *modelo = new ModeloConsulta(QClientes,
                                      {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 70},
                                       {QStringLiteral("NOME"), QStringLiteral("Nome"), {}, 300},
                                       {QStringLiteral("CIC"), QStringLiteral("Documento"), {}, 130}},
                                      GridClientes);
    modelo->acompanha(*GridClientes);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rotulo);
    layout->addWidget(EditPesquisa);
    layout->addWidget(GridClientes, 1);

    connect(EditPesquisa, &QLineEdit::textChanged, this, safeSlot(this, [this] { pesquisa(); }));
    // A move within the rows and a new set of rows can both change the current customer, so both
    // signals are passed on.
    connect(&QClientes, &Consulta::posicaoMudou, this, [this] { emit clienteMudou(); });
    connect(&QClientes, &Consulta::linhasMudaram, this, [this] { emit clienteMudou(); });
}

// Empty when no row is current, which the hosts take as no customer chosen.
std::optional<std::int64_t> PesquisaCliente::codigo() const
{
    const fb::Row *linha = QClientes.linhaAtual();
    return linha ? linha->integer(QStringLiteral("CODIGO")) : std::nullopt;
}

void PesquisaCliente::pesquisa()
{
    QClientes.fecha();
    // Trimmed, so a code typed with spaces around it still matches as written; empty text is
    // searched as well.
    QClientes.parametro(QStringLiteral("NOME"), EditPesquisa->text().trimmed());
    QClientes.abre();
}

} // namespace dolvero::retaguarda
