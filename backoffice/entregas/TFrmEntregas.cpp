/*
 * Runs the delivery control dialog, where deliveries are filtered, edited in place and marked
 * completed singly or all at once. The constructor creates the queries and binds the widgets to
 * them, and the first show opens them. From then on AplicarFiltro reloads the deliveries, a change
 * of position reloads the products, and a change of state goes through atualizaControles to enable
 * or disable the buttons. Typing a name or closing the dialog first settles an edit still open.
 */
#include "backoffice/entregas/TFrmEntregas.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/entregas/ConsultasEntregas.h"
#include "backoffice/entregas/ProdutosEntrega.h"
#include "common/cadastro/AlteracoesPendentes.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/EditData.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

// The queries are created in the initializer list because they are reference members and because
// the body binds grids, pickers and edits to them. They are not opened here; showEvent does that.
TFrmEntregas::TFrmEntregas(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBEntregas(dm.cria(consultas::TBEntregas, *this))
    , TBEntregadores(dm.cria(consultas::QEntregadoresLista, *this))
    , TBSetores(dm.cria(consultas::QSetoresLista, *this))
    , TBVendas(dm.cria(consultas::QProdutosEntrega, *this))
{
    setObjectName(QStringLiteral("FrmEntregas"));
    setWindowTitle(QStringLiteral("Controle de Entregas para Clientes"));

    auto *filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    auto *linhaFiltro = new QHBoxLayout(filtro);
    CheckPeriodo = new QCheckBox(QStringLiteral("Filtrar por Período  De"), filtro);
    EditDataInicial = editData(filtro);
    EditDataFinal = editData(filtro);
    CheckSituacao = new QCheckBox(QStringLiteral("Exibir somente as entregas"), filtro);
    // Checked together with the combo's first item, so the dialog starts on the pending
    // deliveries.
    CheckSituacao->setChecked(true);
    ComboSituacao = new QComboBox(filtro);
    // situacao() goes by position: index 0 is pending and the other is completed. Reordering or
    // adding items means changing it too.
    ComboSituacao->addItems({QStringLiteral("PENDENTES"), QStringLiteral("CONCLUÍDAS")});
    BtnFiltrar = new QPushButton(QStringLiteral("Aplicar Filtro"), filtro);
    linhaFiltro->addWidget(CheckPeriodo);
    linhaFiltro->addWidget(EditDataInicial);
    linhaFiltro->addWidget(new QLabel(QStringLiteral("até"), filtro));
    linhaFiltro->addWidget(EditDataFinal);
    linhaFiltro->addWidget(CheckSituacao);
    linhaFiltro->addWidget(ComboSituacao);
    linhaFiltro->addWidget(BtnFiltrar);
    const auto habilita = [this] {
        EditDataInicial->setEnabled(CheckPeriodo->isChecked());
        EditDataFinal->setEnabled(CheckPeriodo->isChecked());
        ComboSituacao->setEnabled(CheckSituacao->isChecked());
    };
    // toggled fires only on a change, so the starting state has to be applied by hand: dates
    // disabled, situation combo enabled.
    habilita();
    connect(CheckPeriodo, &QCheckBox::toggled, this, habilita);
    connect(CheckSituacao, &QCheckBox::toggled, this, habilita);
    connect(BtnFiltrar, &QPushButton::clicked, this, safeSlot(this, [this] { AplicarFiltro(); }));

    EditNome = new QLineEdit(this);
    // textEdited comes only from the user's typing, not from setText. Each keystroke reopens the
    // query, which would pull the row from under an open edit, so that edit is settled first. When
    // resolveAlteracoes returns false the list stays as it was, although EditNome already holds
    // the new text.
    connect(EditNome, &QLineEdit::textEdited, this, safeSlot(this, [this] {
                if (resolveAlteracoes(
                        TBEntregas.editando(), [this] { return TBEntregas.grava(); }, [this] { TBEntregas.cancela(); }))
                    AplicarFiltro();
            }));

    GridEntregas = gradeLeitura(this, QStringLiteral("GridEntregas"));
    (new ModeloConsulta(TBEntregas,
                        {{colunas::TBEntregas::Data, QStringLiteral("Data")},
                         {colunas::TBEntregas::Nome, QStringLiteral("Nome"), {}, 200},
                         {colunas::TBEntregas::Endereco, QStringLiteral("Endereço"), {}, 200},
                         {colunas::TBEntregas::Bairro, QStringLiteral("Bairro"), {}, 110},
                         {colunas::TBEntregas::Telefone, QStringLiteral("Telefone"), {}, 100},
                         {colunas::TBEntregas::Valor, QStringLiteral("Valor"), QStringLiteral("0.00")},
                         {colunas::TBEntregas::Entregue, QStringLiteral("Entregue"), {}, 60, false, QStringLiteral("Y")}},
                        this))
        ->acompanha(*GridEntregas);
    GridProdutos = gradeLeitura(this, QStringLiteral("GridProdutos"));
    (new ModeloConsulta(TBVendas, colunasProdutosEntrega(), this))->acompanha(*GridProdutos);
    // Keeps the lower grid on the sale of the current delivery as the user moves through the upper
    // one.
    connect(&TBEntregas, &Consulta::posicaoMudou, this,
            safeSlot(this, [this] { mostraProdutosDaEntrega(TBEntregas, TBVendas); }));

    GrupoEdicao = new QGroupBox(QStringLiteral("Dados da Entrega"), this);
    auto *campos = new QFormLayout(GrupoEdicao);
    DBLookupEntregador = new ListaConsulta(GrupoEdicao);
    // The source gives the picker its rows, code and name, while liga ties the chosen code to the
    // current delivery's own field. Both lists are opened in showEvent before the deliveries.
    DBLookupEntregador->fonte(TBEntregadores, colunas::QEntregadoresLista::Codigo, colunas::QEntregadoresLista::Nome);
    DBLookupEntregador->liga(TBEntregas, colunas::TBEntregas::Entregador);
    DBLookupSetor = new ListaConsulta(GrupoEdicao);
    DBLookupSetor->fonte(TBSetores, colunas::QSetoresLista::Codigo, colunas::QSetoresLista::Nome);
    DBLookupSetor->liga(TBEntregas, colunas::TBEntregas::SetorEntrega);
    DBEditObservacao = new QLineEdit(GrupoEdicao);
    VinculoCampo::liga(TBEntregas, colunas::TBEntregas::Observacao, *DBEditObservacao);
    DBCheckEntregue = new QCheckBox(QStringLiteral("Entrega Concluída"), GrupoEdicao);
    VinculoCampo::liga(TBEntregas, colunas::TBEntregas::Entregue, *DBCheckEntregue);
    BtnGravar = new QPushButton(QStringLiteral("Gravar Alterações"), GrupoEdicao);
    connect(BtnGravar, &QPushButton::clicked, this, safeSlot(this, [this] {
                TBEntregas.grava();
                atualizaControles();
            }));
    campos->addRow(QStringLiteral("Entregador"), DBLookupEntregador);
    campos->addRow(QStringLiteral("Setor de Entrega"), DBLookupSetor);
    campos->addRow(QStringLiteral("Observações"), DBEditObservacao);
    campos->addRow(DBCheckEntregue);
    campos->addRow(BtnGravar);

    BtnMarcarEntregues = new QPushButton(QStringLiteral("Marcar todas como Entregues"), this);
    BtnDesmarcarEntregues = new QPushButton(QStringLiteral("Desmarcar todas como Entregues"), this);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Both buttons reach just the deliveries the filter has left in the grid, not the whole table.
    // The filter is not applied again afterwards.
    connect(BtnMarcarEntregues, &QPushButton::clicked, this,
            safeSlot(this, [this] { gravaEmTodas(TBEntregas, colunas::TBEntregas::Entregue, QStringLiteral("Y")); }));
    connect(BtnDesmarcarEntregues, &QPushButton::clicked, this,
            safeSlot(this, [this] { gravaEmTodas(TBEntregas, colunas::TBEntregas::Entregue, QStringLiteral("N")); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Starting, saving or cancelling an edit changes the state of the query, and the buttons
    // follow it from here.
    connect(&TBEntregas, &Consulta::estadoMudou, this, [this] { atualizaControles(); });

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnMarcarEntregues);
    botoes->addWidget(BtnDesmarcarEntregues);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    auto *pesquisa = new QFormLayout;
    pesquisa->addRow(QStringLiteral("Digite o Nome do Cliente"), EditNome);
    auto *corpo = new QVBoxLayout(this);
    corpo->addWidget(filtro);
    corpo->addLayout(pesquisa);
    // Stretch 2 against 1 below: of the spare height the deliveries take two thirds and the
    // products one third.
    corpo->addWidget(GridEntregas, 2);
    corpo->addWidget(new QLabel(QStringLiteral("Produtos da Entrega"), this));
    corpo->addWidget(GridProdutos, 1);
    corpo->addWidget(GrupoEdicao);
    corpo->addLayout(botoes);
    resize(900, 680);
}

void TFrmEntregas::showEvent(QShowEvent *event)
{
    // A show event also comes when a minimized window is restored, so the flag keeps the loading
    // to the first one; otherwise the user would lose the current row. The courier and sector
    // lists open first, so the pickers already have their rows when AplicarFiltro brings the first
    // delivery.
    if (!aberta_) {
        aberta_ = true;
        TBEntregadores.abre();
        TBSetores.abre();
        AplicarFiltro();
    }
    QDialog::showEvent(event);
}

SituacaoEntrega TFrmEntregas::situacao() const
{
    // The unchecked box wins over the combo, whose index keeps its last value while disabled.
    if (!CheckSituacao->isChecked())
        return SituacaoEntrega::Todas;
    return ComboSituacao->currentIndex() == 0 ? SituacaoEntrega::Pendentes : SituacaoEntrega::Concluidas;
}

void TFrmEntregas::AplicarFiltro()
{
    // The query takes both dates in any case, so without a period it gets a range wide enough for
    // ordinary dates, 1950-01-01 to 9999-12-31, whatever the disabled date edits hold.
    const bool periodo = CheckPeriodo->isChecked();
    filtraEntregas(TBEntregas, EditNome->text(), periodo ? EditDataInicial->date() : QDate(1950, 1, 1),
                   periodo ? EditDataFinal->date() : QDate(9999, 12, 31), situacao());
    // Called outright instead of relying on posicaoMudou, so the products also match when the
    // filter leaves no delivery at all.
    mostraProdutosDaEntrega(TBEntregas, TBVendas);
    atualizaControles();
}

void TFrmEntregas::atualizaControles()
{
    // Editing needs a current row. The two bulk buttons also wait until no edit is open, because
    // gravaEmTodas moves through the rows and posts each one. BtnGravar lies inside GrupoEdicao,
    // so a disabled group disables it as well.
    const bool comEntregas = TBEntregas.aberta() && !TBEntregas.vazia();
    GrupoEdicao->setEnabled(comEntregas);
    BtnMarcarEntregues->setEnabled(comEntregas && !TBEntregas.editando());
    BtnDesmarcarEntregues->setEnabled(comEntregas && !TBEntregas.editando());
    BtnGravar->setEnabled(TBEntregas.editando());
}

void TFrmEntregas::reject()
{
    // Escape and the window's close button come through here as well as BtnFechar. A false result
    // keeps the dialog open with the edit intact; the query is closed only after the edit has been
    // settled.
    if (!resolveAlteracoes(
            TBEntregas.editando(), [this] { return TBEntregas.grava(); }, [this] { TBEntregas.cancela(); }, true))
        return;
    TBEntregas.fecha();
    QDialog::reject();
}

} // namespace dolvero::retaguarda
