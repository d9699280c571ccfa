/*
 * Works out what to buy by one of three methods: ideal stock, sales demand or replacement of what
 * was sold. Each method has a plain query and one grouped by laboratory, all six created in the
 * constructor. habilitaOpcoes keeps the widgets in line with the method and filters chosen, and
 * ClasseEscolhida reloads the subclasses when the class changes. listagem checks the dates, picks
 * the query, completes its text with the filters, sets the matching parameters, opens it and lays
 * out the report.
 */
#include "backoffice/relatorios/TListadeCompras.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/ConsultasListagens.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TListadeCompras::TListadeCompras(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , QIdeal(dm.cria(consultas::QCompraIdeal, *this))
    , QIdealGrupo(dm.cria(consultas::QCompraIdealGrupo, *this))
    , QDemanda(dm.cria(consultas::QCompraDemanda, *this))
    , QDemandaGrupo(dm.cria(consultas::QCompraDemandaGrupo, *this))
    , QReposicao(dm.cria(consultas::QCompraReposicao, *this))
    , QReposicaoGrupo(dm.cria(consultas::QCompraReposicaoGrupo, *this))
    , TBSecao(dm.cria(consultas::QSecoesRelatorio, *this))
    , TBSubSecao(dm.cria(consultas::QSubsecoesRelatorio, *this))
    , TBFornecedor(dm.cria(consultas::QLaboratoriosRelatorio, *this))
{
    setObjectName(QStringLiteral("TListadeCompras"));
    setWindowTitle(QStringLiteral("Lista de Compras"));
    // The clock is read once, so the three date pairs start out alike: on the 10th, each reads
    // from the 7th to the 10th.
    const QDate hoje = Clock::today();
    const QDate antes = hoje.addDays(-3);

    auto *selecao = new QGroupBox(QStringLiteral("Seleção de Produtos"), this);
    auto *coluna = new QVBoxLayout(selecao);
    RadioButton3 = opcaoListagem(selecao, "RadioButton3", QStringLiteral("Cálculo com base no estoque ideal"));
    RadioButton3->setChecked(true);
    ComboBox1 = new QComboBox(selecao);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The order of these items matters: listagem tests for index 1, the minimum stock, which is
    // also the one preselected below.
    ComboBox1->addItems({QStringLiteral("Incluir produtos com estoque abaixo do estoque ideal"),
                         QStringLiteral("Incluir produtos com estoque abaixo do estoque mínimo")});
    ComboBox1->setCurrentIndex(1);
    CheckBox4 = caixaListagem(selecao, "CheckBox4", QStringLiteral("Incluir somente produtos vendidos entre"));
    MaskEdit1 = dataListagem(selecao, "MaskEdit1", antes);
    MaskEdit2 = dataListagem(selecao, "MaskEdit2", hoje);
    RadioButton1 = opcaoListagem(selecao, "RadioButton1",
                                 QStringLiteral("Cálculo com base na demanda de venda no período de "));
    MaskEdit3 = dataListagem(selecao, "MaskEdit3", antes);
    MaskEdit4 = dataListagem(selecao, "MaskEdit4", hoje);
    RadioButton2 = opcaoListagem(selecao, "RadioButton2", QStringLiteral("Reposição de estoque com base nas vendas de"));
    MaskEdit5 = dataListagem(selecao, "MaskEdit5", antes);
    MaskEdit6 = dataListagem(selecao, "MaskEdit6", hoje);
    CheckBox5 = caixaListagem(selecao, "CheckBox5", QStringLiteral("Somente a classe"));
    ComboClasse = listaListagem(selecao, "ComboClasse", TBSecao, QStringLiteral("CODIGO"), QStringLiteral("SECAO"));
    CheckBox3 = caixaListagem(selecao, "CheckBox3", QStringLiteral("Somente a SubClasse"));
    // The subclass query needs the code of a class, so ClasseEscolhida is what sets its parameter
    // and opens it.
    ComboSubclasse =
        listaListagem(selecao, "ComboSubclasse", TBSubSecao, QStringLiteral("CODIGO"), QStringLiteral("NOME"), false);
    linhaListagem(coluna, {RadioButton3, ComboBox1});
    linhaListagem(coluna, {CheckBox4, MaskEdit1, new QLabel(QStringLiteral("e"), selecao), MaskEdit2});
    linhaListagem(coluna, {RadioButton1, MaskEdit3, new QLabel(QStringLiteral("até"), selecao), MaskEdit4});
    linhaListagem(coluna, {RadioButton2, MaskEdit5, new QLabel(QStringLiteral("até"), selecao), MaskEdit6});
    linhaListagem(coluna, {CheckBox5, ComboClasse});
    linhaListagem(coluna, {CheckBox3, ComboSubclasse});
    Opcoes->addWidget(selecao);

    auto *agrupamento = new QGroupBox(QStringLiteral("Agrupamento por fornecedor"), this);
    auto *colunaGrupo = new QVBoxLayout(agrupamento);
    CheckBox1 = caixaListagem(agrupamento, "CheckBox1", QStringLiteral("Agrupar por laboratório"));
    CheckBox2 = caixaListagem(agrupamento, "CheckBox2", QStringLiteral("Relacionar somente o laboratório"));
    ComboLaboratorio = listaListagem(agrupamento, "ComboLaboratorio", TBFornecedor, QStringLiteral("CODIGO"),
                                     QStringLiteral("NOME"));
    colunaGrupo->addWidget(CheckBox1);
    linhaListagem(colunaGrupo, {CheckBox2, ComboLaboratorio});
    Opcoes->addWidget(agrupamento);

    // Connected only now that every widget exists, because habilitaOpcoes touches nearly all of
    // them.
    for (QRadioButton *opcao : {RadioButton3, RadioButton1, RadioButton2})
        connect(opcao, &QRadioButton::toggled, this, safeSlot(this, [this] { habilitaOpcoes(); }));
    for (QCheckBox *caixa : {CheckBox4, CheckBox5, CheckBox3, CheckBox1, CheckBox2})
        connect(caixa, &QCheckBox::toggled, this, safeSlot(this, [this] { habilitaOpcoes(); }));
    connect(ComboClasse, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { ClasseEscolhida(); }));
    // Loads the subclasses of the class shown at the start; later changes arrive through the
    // signal above.
    ClasseEscolhida();
    habilitaOpcoes();
}

// Works out every enabled state from the current choices, so it can be called at any time and in
// any order of clicks.
void TListadeCompras::habilitaOpcoes()
{
    const bool ideal = RadioButton3->isChecked();
    ComboBox1->setEnabled(ideal);
    CheckBox4->setEnabled(ideal);
    MaskEdit1->setEnabled(ideal && CheckBox4->isChecked());
    MaskEdit2->setEnabled(ideal && CheckBox4->isChecked());
    MaskEdit3->setEnabled(RadioButton1->isChecked());
    MaskEdit4->setEnabled(RadioButton1->isChecked());
    MaskEdit5->setEnabled(RadioButton2->isChecked());
    MaskEdit6->setEnabled(RadioButton2->isChecked());
    // Clearing a ticked CheckBox3 fires its toggled signal and runs this method again from within.
    // The inner call finds the box already clear, so it goes no deeper.
    if (!CheckBox5->isChecked())
        CheckBox3->setChecked(false);
    CheckBox3->setEnabled(CheckBox5->isChecked());
    ComboClasse->setEnabled(CheckBox5->isChecked());
    ComboSubclasse->setEnabled(CheckBox5->isChecked() && CheckBox3->isChecked());
    // Unlike the subclass box, CheckBox2 keeps its tick while disabled, so listagem tests it
    // together with CheckBox1.
    CheckBox2->setEnabled(CheckBox1->isChecked());
    ComboLaboratorio->setEnabled(CheckBox1->isChecked() && CheckBox2->isChecked());
}

// Runs on every change of class, and once from the constructor, so the subclass list matches the
// class shown.
void TListadeCompras::ClasseEscolhida()
{
    TBSubSecao.fecha();
    TBSubSecao.parametro(QStringLiteral("SECAO"), ComboClasse->valor());
    TBSubSecao.abre();
}

// The choices are read into flags first, and the same flags decide both which conditions are added
// and which parameters are set. A new filter needs its line in both places.
Listagem TListadeCompras::listagem()
{
    const bool grupo = CheckBox1->isChecked();
    // There is no flag for RadioButton2: replacement is what remains when neither ideal nor
    // demanda is set.
    const bool ideal = RadioButton3->isChecked();
    const bool demanda = RadioButton1->isChecked();
    // The dates of the option chosen, each checked before anything runs.
    QDate de, ate;
    // Stays empty for the ideal stock without a sales period, and then no subtitle is added.
    QString periodo;
    // With the ideal stock and CheckBox4 clear, none of the three branches runs, so the disabled
    // date fields are not read and cannot stop the report.
    if (ideal && CheckBox4->isChecked()) {
        de = dataDoCampo(MaskEdit1);
        ate = dataDoCampo(MaskEdit2);
        periodo = QStringLiteral("Vendidos de ") + MaskEdit1->text() + QStringLiteral(" até ") + MaskEdit2->text();
    } else if (demanda) {
        de = dataDoCampo(MaskEdit3);
        ate = dataDoCampo(MaskEdit4);
        periodo = QStringLiteral("Período: De ") + MaskEdit3->text() + QStringLiteral(" até ") + MaskEdit4->text();
    } else if (!ideal) {
        de = dataDoCampo(MaskEdit5);
        ate = dataDoCampo(MaskEdit6);
        periodo = QStringLiteral("Período: De ") + MaskEdit5->text() + QStringLiteral(" até ") + MaskEdit6->text();
    }

    // The definition supplies the base conditions and closing text, while Q below is the query
    // created from it. The two choices must run in parallel: demand grouped by laboratory takes
    // QCompraDemandaGrupo here and QDemandaGrupo there.
    const DefinicaoConsulta &definicao =
        ideal ? (grupo ? consultas::QCompraIdealGrupo : consultas::QCompraIdeal)
              : demanda ? (grupo ? consultas::QCompraDemandaGrupo : consultas::QCompraDemanda)
                        : (grupo ? consultas::QCompraReposicaoGrupo : consultas::QCompraReposicao);
    Consulta &Q = ideal ? (grupo ? QIdealGrupo : QIdeal)
                        : demanda ? (grupo ? QDemandaGrupo : QDemanda) : (grupo ? QReposicaoGrupo : QReposicao);
    // A laboratory counts only when grouping is on, and a subclass only when a class is chosen.
    const bool laboratorio = grupo && CheckBox2->isChecked();
    const bool classe = CheckBox5->isChecked();
    const bool subclasse = classe && CheckBox3->isChecked();
    // Copied from the definition each time, so the conditions of the last report are not carried
    // over.
    QStringList where = definicao.where;
    if (laboratorio)
        where << linhas::CompraDoLaboratorio;
    if (classe)
        where << linhas::CompraDaClasse;
    if (subclasse)
        where << linhas::CompraDaSubclasse;
    if (ideal && CheckBox4->isChecked())
        where << linhas::CompraVendidos;
    // More than a sort order: it holds the definition's own closing text, then the line for the
    // minimum stock if asked, then ORDER BY. That sequence matters, since SQL takes ORDER BY after
    // the conditions and grouping.
    QString ordem = definicao.ordem;
    if (ideal && ComboBox1->currentIndex() == 1)
        ordem += QLatin1Char('\n') + linhas::CompraAbaixoDoMinimo;
    // Grouped rows must come sorted by NOME first, because the report breaks on that field; sorted
    // by product alone, a laboratory would be split over several groups.
    ordem += grupo ? QStringLiteral("\nORDER BY NOME, PRODUTO") : QStringLiteral("\nORDER BY PRODUTO");

    // The query is closed before its text changes, and the parameters are set after it, since the
    // conditions just added bring parameters of their own.
    Q.fecha();
    Q.setWhere(where);
    Q.setOrdem(ordem);
    // The sales-based methods take their dates as DATAINICIAL and DATAFINAL. The ideal stock takes
    // dates only with CheckBox4 ticked, under the names VENDIDOSDE and VENDIDOSATE that go with
    // the CompraVendidos condition.
    if (!ideal) {
        Q.parametro(QStringLiteral("DATAINICIAL"), de);
        Q.parametro(QStringLiteral("DATAFINAL"), ate);
    } else if (CheckBox4->isChecked()) {
        Q.parametro(QStringLiteral("VENDIDOSDE"), de);
        Q.parametro(QStringLiteral("VENDIDOSATE"), ate);
    }
    if (laboratorio)
        Q.parametro(QStringLiteral("LABORATORIO"), ComboLaboratorio->valor());
    if (classe)
        Q.parametro(QStringLiteral("SECAO"), ComboClasse->valor());
    if (subclasse)
        Q.parametro(QStringLiteral("SUBSECAO"), ComboSubclasse->valor());
    Q.abre();

    // The layout is the same for all three methods, so each of the six queries must return these
    // seven fields. VALOR is summed at the end and the products are counted.
    Listagem lista{.nome = windowTitle(),
                   .titulo = QStringLiteral("Lista de Compras"),
                   .colunas = {{u"Produto", u"PRODUTO", 62, {}, ColunaRelatorio::Estica},
                               {u"Qtde", u"QUANTIDADE", 18, u"0.000"},
                               {u"Pr.Custo", u"PRECOCUSTO", 18, u"0.00"},
                               {u"Est.Ideal", u"ESTOQUEIDEAL", 18, u"0.000"},
                               {u"Est.Atual", u"ESTOQUEATUAL", 18, u"0.000"},
                               {u"Valor", u"VALOR", 20, u"0.00"},
                               {u"Laboratório", u"NOME", 36}},
                   .totais = {QStringLiteral("Total da compra:"), {QStringLiteral("VALOR")},
                              QStringLiteral("Total de produtos:")},
                   .semLinhas = QStringLiteral("Nenhum produto a comprar."),
                   .linhas = Q.linhas()};
    if (!periodo.isEmpty())
        lista.subtitulos << periodo;
    // Adds a heading, a sum of VALOR and a product count for each laboratory; the totals of the
    // whole list still follow at the end.
    if (grupo)
        lista.grupos = {{.campo = QStringLiteral("NOME"),
                         .legenda = QStringLiteral("LABORATÓRIO:"),
                         .totais = {QStringLiteral("Total do laboratório:"), {QStringLiteral("VALOR")},
                                    QStringLiteral("Produtos do laboratório:")}}};
    return lista;
}

} // namespace dolvero::retaguarda
