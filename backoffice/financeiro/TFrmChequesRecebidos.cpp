/*
 * Lists the received cheques under a filter and lets the user change the status and exit details
 * of the current one. The filter controls lead to Filtra, which gathers them into a FiltroCheques
 * and reopens the query; the query's signals lead to atualizaControles, which sets what is
 * enabled. The edit fields are bound to the query, so a change is held there until Gravar keeps it
 * or Cancelar drops it. While a row is being edited the filter is locked, because filtering closes
 * the query under it.
 */
#include "backoffice/financeiro/TFrmChequesRecebidos.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/financeiro/ConsultasFinanceiro.h"
#include "common/cadastro/AlteracoesPendentes.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/EditData.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"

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

namespace {

constexpr Coluna Status = colunas::TBCheques::Status;
constexpr Coluna Saida = colunas::TBCheques::DataDaSaida;

// A cheque deposited or passed on has left the till.
bool saiuDoCaixa(const QString &status)
{
    // Upper case first, so that a status stored in another case still matches, as it does in the
    // filter's UPPER(STATUS).
    const QString s = status.toUpper();
    return s == QLatin1String("DEPOSITADO") || s == QLatin1String("REPASSADO");
}


} // namespace

TFrmChequesRecebidos::TFrmChequesRecebidos(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBCheques(dm.cria(consultas::TBCheques, *this))
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmChequesRecebidos"));
    setWindowTitle(QStringLiteral("Cheques Recebidos"));

    GrupoStatus = new QGroupBox(QStringLiteral("Status do Cheque"), this);
    auto *caixas = new QHBoxLayout(GrupoStatus);
    CheckEmCaixa = new QCheckBox(QStringLiteral("Em Caixa"), GrupoStatus);
    CheckDepositado = new QCheckBox(QStringLiteral("Depositado"), GrupoStatus);
    CheckDevolvido = new QCheckBox(QStringLiteral("Devolvido"), GrupoStatus);
    CheckRepassado = new QCheckBox(QStringLiteral("Repassado"), GrupoStatus);
    for (QCheckBox *caixa : {CheckEmCaixa, CheckDepositado, CheckDevolvido, CheckRepassado}) {
        caixa->setChecked(true);
        caixas->addWidget(caixa);
        // clicked is not emitted by setChecked, so code can set a box without reopening the query.
        connect(caixa, &QCheckBox::clicked, this, safeSlot(this, [this] { Filtra(); }));
    }
    GrupoPeriodo = new QGroupBox(QStringLiteral("Período de Entrada"), this);
    auto *periodo = new QHBoxLayout(GrupoPeriodo);
    ComboPeriodo = new QComboBox(GrupoPeriodo);
    // The order must match FiltroCheques::Periodo, since filtro() casts the index to it: the third
    // item, index 2, is PreDatados. The signal is connected further down because filling the list
    // selects item 0, which would call Filtra before the buttons exist.
    ComboPeriodo->addItems({QStringLiteral("Todos os Cheques"), QStringLiteral("Cheques recebidos entre"),
                            QStringLiteral("Cheques Pré-Datados a vencer entre"),
                            QStringLiteral("Cheques repassados ou depositados entre")});
    EditDataInicial = editData(GrupoPeriodo);
    EditDataFinal = editData(GrupoPeriodo);
    auto *e = new QLabel(QStringLiteral("E"), GrupoPeriodo);
    periodo->addWidget(ComboPeriodo, 1);
    periodo->addWidget(EditDataInicial);
    periodo->addWidget(e);
    periodo->addWidget(EditDataFinal);
    // The dates have no use when every cheque is listed, so index 0 hides them. It is also called
    // once directly, as no signal comes for the index already selected.
    const auto mostraDatas = [this, e] {
        const bool comDatas = ComboPeriodo->currentIndex() != FiltroCheques::TodosOsCheques;
        for (QWidget *w : std::initializer_list<QWidget *>{EditDataInicial, e, EditDataFinal})
            w->setVisible(comDatas);
    };
    mostraDatas();
    connect(ComboPeriodo, &QComboBox::currentIndexChanged, this, safeSlot(this, [this, mostraDatas] {
                mostraDatas();
                Filtra();
            }));
    connect(EditDataInicial, &QDateEdit::dateChanged, this, safeSlot(this, [this] { Filtra(); }));
    connect(EditDataFinal, &QDateEdit::dateChanged, this, safeSlot(this, [this] { Filtra(); }));

    GridCheques = gradeLeitura(this, QStringLiteral("GridCheques"));
    (new ModeloConsulta(TBCheques,
                        {{colunas::TBCheques::Banco, QStringLiteral("Banco")},
                         {colunas::TBCheques::Agencia, QStringLiteral("Agência")},
                         {colunas::TBCheques::Conta, QStringLiteral("Conta")},
                         {colunas::TBCheques::ChequeNum, QStringLiteral("Cheque n°")},
                         {colunas::TBCheques::Valor, QStringLiteral("Valor"), QStringLiteral("0.00")},
                         {colunas::TBCheques::DataEntrada, QStringLiteral("Data Entrada")},
                         {colunas::TBCheques::CPF, QStringLiteral("Documento"), {}, 130},
                         {Status, QStringLiteral("Status"), {}, 100}},
                        this))
        ->acompanha(*GridCheques);
    // A double click follows the rule of the details button: nothing opens on an empty list or
    // while a row is being edited.
    connect(GridCheques, &QTableView::doubleClicked, this, safeSlot(this, [this] {
                if (BtnDetalhes->isEnabled())
                    Detalhes();
            }));

    auto *edicao = new QGroupBox(QStringLiteral("Status do Cheque"), this);
    auto *campos = new QFormLayout(edicao);
    DBComboStatus = new QComboBox(edicao);
    // The same four texts that WhereCheques compares with; a status worded differently would be
    // filtered out whenever a box is checked.
    DBComboStatus->addItems({QStringLiteral("EM CAIXA"), QStringLiteral("DEPOSITADO"), QStringLiteral("REPASSADO"),
                             QStringLiteral("DEVOLVIDO")});
    DBEditChequePara = new QLineEdit(edicao);
    DBEditObservacao = new QLineEdit(edicao);
    DBEditSaida = new QLineEdit(edicao);
    campos->addRow(QStringLiteral("Status do Cheque"), DBComboStatus);
    campos->addRow(QStringLiteral("Cheque para:"), DBEditChequePara);
    campos->addRow(QStringLiteral("Observação"), DBEditObservacao);
    campos->addRow(QStringLiteral("Saída do Caixa"), DBEditSaida);
    VinculoCampo::liga(TBCheques, Status, *DBComboStatus);
    VinculoCampo::liga(TBCheques, colunas::TBCheques::ChequePara, *DBEditChequePara);
    VinculoCampo::liga(TBCheques, colunas::TBCheques::Observacao, *DBEditObservacao);
    VinculoCampo::liga(TBCheques, Saida, *DBEditSaida);
    // Only a change of status moves the exit date: a remark alone keeps it.
    connect(DBComboStatus, &QComboBox::activated, this, safeSlot(this, [this] { statusEscolhido(); }));

    BtnGravar = new QPushButton(QStringLiteral("Gravar Alterações"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar Alterações"), this);
    BtnDetalhes = new QPushButton(QStringLiteral("Detalhes do Cheque"), this);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    connect(BtnGravar, &QPushButton::clicked, this, safeSlot(this, [this] { Gravar(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, safeSlot(this, [this] { Cancelar(); }));
    connect(BtnDetalhes, &QPushButton::clicked, this, safeSlot(this, [this] { Detalhes(); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BtnGravar, BtnCancelar, BtnDetalhes})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(GrupoStatus);
    filtros->addWidget(GrupoPeriodo, 1);
    auto *corpo = new QVBoxLayout(this);
    corpo->addLayout(filtros);
    corpo->addWidget(GridCheques, 1);
    corpo->addWidget(edicao);
    corpo->addLayout(botoes);

    // All three signals matter: the save buttons depend on the editing state, the exit date on the
    // status of the current row, and the details button on there being a row.
    connect(&TBCheques, &Consulta::estadoMudou, this, [this] { atualizaControles(); });
    connect(&TBCheques, &Consulta::posicaoMudou, this, [this] { atualizaControles(); });
    connect(&TBCheques, &Consulta::linhasMudaram, this, [this] { atualizaControles(); });
    // Comes last because Filtra reads the filter controls and ends in atualizaControles, which
    // touches the buttons and fields made above.
    Filtra();
    resize(900, 620);
}

FiltroCheques TFrmChequesRecebidos::filtro() const
{
    FiltroCheques f;
    f.emCaixa = CheckEmCaixa->isChecked();
    f.depositado = CheckDepositado->isChecked();
    f.devolvido = CheckDevolvido->isChecked();
    f.repassado = CheckRepassado->isChecked();
    f.periodo = FiltroCheques::Periodo(ComboPeriodo->currentIndex());
    f.de = EditDataInicial->date();
    f.ate = EditDataFinal->date();
    return f;
}

void TFrmChequesRecebidos::Filtra()
{
    // The disabled groups already keep the user out during an edit; this also covers a control
    // changed by code.
    if (TBCheques.editando())
        return;
    FiltraCheques(TBCheques, filtro());
    atualizaControles();
}

// Runs on a pick in the list, not when code sets the box, as activated is emitted for user choices
// only. Moving through the rows therefore does not rewrite their status.
void TFrmChequesRecebidos::statusEscolhido()
{
    if (TBCheques.vazia())
        return;
    // The row may already be in editing from an earlier change, which is then carried on.
    if (!TBCheques.editando())
        TBCheques.edita();
    const QString status = DBComboStatus->currentText();
    TBCheques.setCampo(Status, status);
    // DEPOSITADO or REPASSADO puts in today's date, over one already there; EM CAIXA or DEVOLVIDO
    // clears it. The date can still be corrected by hand, as atualizaControles enables its field
    // for the first two.
    TBCheques.setCampo(Saida, saiuDoCaixa(status) ? fb::Value(Clock::today()) : fb::Value{});
    atualizaControles();
}

void TFrmChequesRecebidos::atualizaControles()
{
    const bool editando = TBCheques.editando();
    // A closed query counts as empty, and vazia() is asked only of an open one.
    const bool vazia = !TBCheques.aberta() || TBCheques.vazia();
    BtnGravar->setEnabled(editando);
    BtnCancelar->setEnabled(editando);
    BtnDetalhes->setEnabled(!editando && !vazia);
    GrupoStatus->setEnabled(!editando);
    GrupoPeriodo->setEnabled(!editando);
    // No row or a null status gives an empty text, which leaves the exit date disabled.
    const QString status = vazia ? QString() : fb::toText(TBCheques.campo(Status)).value_or(QString());
    DBEditSaida->setEnabled(saiuDoCaixa(status));
}

void TFrmChequesRecebidos::Gravar()
{
    TBCheques.grava();
    // Set from the query's state after the attempt, so the save and cancel buttons stay enabled if
    // the row is still in editing.
    atualizaControles();
}

void TFrmChequesRecebidos::Cancelar()
{
    TBCheques.cancela();
    atualizaControles();
}

void TFrmChequesRecebidos::Detalhes()
{
    if (TBCheques.vazia())
        return;
    // Opened by its registered name. The factory for TDetCheque reads the sale from the current
    // row of this window, so the row must not change before it runs.
    ChamaFormulario(QStringLiteral("TDetCheque"), ModoFormulario::Modal, this);
}

// Esc, the close button of the window frame and BtnFechar all come through here. When
// resolveAlteracoes returns false the window stays open and the query is not closed.
void TFrmChequesRecebidos::reject()
{
    if (!resolveAlteracoes(
            TBCheques.editando(), [this] { return TBCheques.grava(); }, [this] { TBCheques.cancela(); }, true))
        return;
    // Closed only once a pending edit has been settled, since saving needs the open query.
    TBCheques.fecha();
    QDialog::reject();
}

} // namespace dolvero::retaguarda
