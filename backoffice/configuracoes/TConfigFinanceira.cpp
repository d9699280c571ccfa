/*
 * Edits the fine, interest, discount and customer-blocking columns of the company row. Most
 * widgets are tied to their column by a VinculoCampo; the two price-of-the-day radios have none,
 * so a click writes the column by hand and mostraPrecoDoDia paints them back from the row. The
 * constructor builds the widgets, connects the row's signals, then shows the present state once.
 * From there the row drives the window: its state enables the buttons and its data repaints the
 * radios, while leaving the interest field computes the daily one.
 */
#include "backoffice/configuracoes/TConfigFinanceira.h"

#include "backoffice/dados/TDatacliente.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TConfigFinanceira::EscolhaPrecoDoDia = QStringLiteral(
    "Ao Marcar a opção \"Aplicar preço do dia\" você deve marcar \"em todos os produtos\" ou \"somente em produtos "
    "com preços aumentados e vencidos\".");

namespace {

// Monthly interest to daily: thirty days a month, four decimals.
constexpr int DiasDoMes = 30;
// 2,75 ÷ 30 is 0,091666..., kept as 0,0917. A rate with two decimals never meets a tie, since its
// thirtieth is a whole number of thirds of 0,0001; a finer rate can, as 0,0015, which gives
// 0,00005 and goes to 0,0001.
constexpr Rounding ArredondamentoMora = Rounding::HalfAwayFromZero;

QLineEdit *campo(QWidget &pai, Consulta &padrao, const char *nome, const char *coluna, const QString &formato = {})
{
    auto *edit = new QLineEdit(&pai);
    edit->setObjectName(QLatin1String(nome));
    // The link is found again among the children of the field by DBEJurosExit and BtnGravaClick,
    // so no pointer to it is kept.
    VinculoCampo::liga(padrao, QLatin1String(coluna), *edit, formato);
    return edit;
}

QCheckBox *opcao(QWidget &pai, Consulta &padrao, const char *nome, const char *coluna, const QString &texto)
{
    auto *box = new QCheckBox(texto, &pai);
    box->setObjectName(QLatin1String(nome));
    VinculoCampo::liga(padrao, QLatin1String(coluna), *box);
    return box;
}

} // namespace

Money moraDiaria(Money jurosMensal)
{
    return jurosMensal.divided(DiasDoMes, ArredondamentoMora);
}

TConfigFinanceira::TConfigFinanceira(TDatacliente &dm, QWidget *parent)
    : FormularioPadrao(dm, QStringLiteral("ConfigFinanceira"), QStringLiteral("Configurações Financeiras"), parent)
{
    montaTela();
    ligaEventos();
    // The base constructor opened the row before ligaEventos connected anything, so the first data
    // and the first button state are set by hand.
    mostraPrecoDoDia();
    habilitaBotoes(false);
    new AvancaComEnter(*this);
}

TConfigFinanceira::~TConfigFinanceira() = default;

void TConfigFinanceira::montaTela()
{
    Consulta &padrao = TBPadrao;

    DBCBTipoMulta = new QComboBox(this);
    DBCBTipoMulta->setObjectName(QStringLiteral("DBCBTipoMulta"));
    // The first, empty item stands for a row without a kind of fine.
    DBCBTipoMulta->addItems({QString(), QStringLiteral("Multa Manual"), QStringLiteral("Multa com Juros Mensais")});
    VinculoCampo::liga(padrao, QStringLiteral("TIPOMULTA"), *DBCBTipoMulta);
    DBETolerancia = campo(*this, padrao, "DBETolerancia", "TOLERANCIA");
    DBEJuros = campo(*this, padrao, "DBEJuros", "JUROS", QStringLiteral("0.00"));
    DBEMora = campo(*this, padrao, "DBEMora", "MORA", QStringLiteral("0.0000"));
    DBEDesconto = campo(*this, padrao, "DBEDesconto", "DESCONTO", QStringLiteral("0.00"));

    DBCBPrecoDoDia = opcao(*this, padrao, "DBCBPrecoDoDia", "PRECODODIA", QStringLiteral("Aplicar preço do dia"));
    GBPrecoDoDia = new QGroupBox(this);
    GBPrecoDoDia->setObjectName(QStringLiteral("GBPrecoDoDia"));
    DBRGPrecoDoDia = new QButtonGroup(GBPrecoDoDia);
    auto *layoutPreco = new QVBoxLayout(GBPrecoDoDia);
    const QString escolhas[] = {QStringLiteral("Em todos os produtos"),
                                QStringLiteral("Somente em produtos com preços aumentados e vencidos")};
    // The index becomes the button id: ligaEventos stores 0 as 'Y' and 1 as 'N', and
    // mostraPrecoDoDia reads them back the same way. Swapping the two texts would swap the meaning
    // of rows already saved.
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(escolhas[i], GBPrecoDoDia);
        radio->setObjectName(QStringLiteral("DBRGPrecoDoDia_%1").arg(i));
        DBRGPrecoDoDia->addButton(radio, i);
        layoutPreco->addWidget(radio);
    }

    DBCBBloqueiaCliente = opcao(*this, padrao, "DBCBBloqueiaCliente", "BLOQUEIACLIENTE",
                                QStringLiteral("Bloquear clientes com contas em atraso com mais de"));
    DBEDiasParaBloqueio = campo(*this, padrao, "DBEDiasParaBloqueio", "DIASPARABLOQUEIO");
    DBEDiasParaBloqueio->setMaximumWidth(60);
    DBCBLimiteDeCompra = opcao(*this, padrao, "DBCBLimiteDeCompra", "LIMITEDECOMPRA",
                               QStringLiteral("Bloquear clientes ao exceder o limite de compras"));
    DBEDescontoRecebimento = campo(*this, padrao, "DBEDescontoRecebimento", "DESCONTORECEBIMENTO",
                                   QStringLiteral("0.00"));

    auto *multa = new QFormLayout;
    multa->addRow(QStringLiteral("Tipo de Multa"), DBCBTipoMulta);
    multa->addRow(QStringLiteral("Tolerância"), DBETolerancia);
    multa->addRow(QStringLiteral("Juro Mensal"), DBEJuros);
    multa->addRow(QStringLiteral("Mora Diária"), DBEMora);
    multa->addRow(QStringLiteral("Desconto Geral à Vista (%)"), DBEDesconto);
    auto *bloqueio = new QHBoxLayout;
    bloqueio->addWidget(DBCBBloqueiaCliente);
    bloqueio->addWidget(DBEDiasParaBloqueio);
    bloqueio->addWidget(new QLabel(QStringLiteral("dias"), this));
    bloqueio->addStretch(1);
    auto *recebimento = new QGroupBox(QStringLiteral("Desconto para quitação total"), this);
    auto *layoutRecebimento = new QHBoxLayout(recebimento);
    layoutRecebimento->addWidget(DBEDescontoRecebimento);
    layoutRecebimento->addWidget(new QLabel(QStringLiteral("Incide somente em contas não atrasadas"), recebimento));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(multa);
    layout->addWidget(DBCBPrecoDoDia);
    layout->addWidget(GBPrecoDoDia);
    layout->addLayout(bloqueio);
    layout->addWidget(DBCBLimiteDeCompra);
    layout->addWidget(recebimento);
    layout->addLayout(linhaDosBotoes());
}

void TConfigFinanceira::ligaEventos()
{
    Consulta &padrao = TBPadrao;
    connect(&padrao, &Consulta::estadoMudou, this, safeSlot(this, [this] { DataSourceStateChange(); }));
    connect(&padrao, &Consulta::dadosMudaram, this, safeSlot(this, [this] { mostraPrecoDoDia(); }));
    connect(DBEJuros, &QLineEdit::editingFinished, this, safeSlot(this, [this] { DBEJurosExit(); }));
    // idClicked answers a click only; the setChecked calls of mostraPrecoDoDia do not raise it, so
    // painting the radios never writes to the row. Picking the second radio gives id 1 and stores
    // 'N'.
    connect(DBRGPrecoDoDia, &QButtonGroup::idClicked, this, safeSlot(this, [this](int id) {
                Consulta &linha = TBPadrao;
                if (!linha.editando())
                    linha.edita();
                linha.setCampo(QStringLiteral("PRECODODIATODOSPROD"), id == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
            }));
}

void TConfigFinanceira::DataSourceStateChange()
{
    habilitaBotoes(TBPadrao.editando());
}

void TConfigFinanceira::mostraPrecoDoDia()
{
    GBPrecoDoDia->setVisible(texto("PRECODODIA") == QLatin1String("Y"));
    const QString todos = texto("PRECODODIATODOSPROD");
    // A NULL column comes from texto as an empty text, so the choice is -1, an id neither button
    // has, and both radios stay clear.
    const int escolha = todos == QLatin1String("Y") ? 0 : todos == QLatin1String("N") ? 1 : -1;
    DBRGPrecoDoDia->setExclusive(false);
    for (QAbstractButton *botao : DBRGPrecoDoDia->buttons())
        botao->setChecked(DBRGPrecoDoDia->id(botao) == escolha);
    DBRGPrecoDoDia->setExclusive(true);
}

void TConfigFinanceira::DBEJurosExit()
{
    Consulta &padrao = TBPadrao;
    if (!padrao.editando())
        return;
    // The typed text must reach the row before JUROS is read, or the old rate would be used: with
    // 2,50 stored and 3,00 typed, MORA has to become 0,1000 and not 0,0833.
    if (VinculoCampo *juros = DBEJuros->findChild<VinculoCampo *>())
        juros->entrega();
    // A NULL rate sets MORA to NULL too, instead of leaving the daily value of the former rate.
    const std::optional<Money> mensal = fb::toMoney(padrao.campo(QStringLiteral("JUROS")));
    padrao.setCampo(QStringLiteral("MORA"), mensal ? fb::toValue(moraDiaria(*mensal)) : fb::Value{});
}

bool TConfigFinanceira::BtnGravaClick()
{
    Consulta &padrao = TBPadrao;
    // The check below reads the row and not the widgets, so the links hand over their texts first,
    // even from a field that still has the focus.
    for (VinculoCampo *vinculo : findChildren<VinculoCampo *>())
        vinculo->entrega();
    const QString todos = texto("PRECODODIATODOSPROD");
    // Only a ticked PRECODODIA needs the choice: 'Y' with a NULL choice stops here, while 'N' with
    // a NULL choice goes on to the post. The false result also keeps the window open when reject
    // asked for the save.
    if (texto("PRECODODIA") == QLatin1String("Y") && todos != QLatin1String("Y") && todos != QLatin1String("N")) {
        DialogHost::message(MessageRequest{MessageKind::Information, messageCaption(), EscolhaPrecoDoDia,
                                           {ModalResult::Ok}});
        return false;
    }
    if (!padrao.editando())
        padrao.edita();
    // A post the row's rules refused (they have said why) is no save.
    const bool gravou = padrao.grava();
    DataSourceStateChange();
    return gravou;
}

void TConfigFinanceira::BtnCancelaClick()
{
    TBPadrao.cancela();
    DataSourceStateChange();
}

} // namespace dolvero::retaguarda
