/*
 * Builds and prints the commission report from the options on the form. relatorioLaser asks
 * comando for the SQL that fits those options, binds the dates and perhaps one employee, reads the
 * rows and lays them out as one of three listings. The fragment functions at the top supply rate,
 * commission and joins and share the aliases V, F, P and S, so they must change together.
 * Statement and layout are both chosen from the same radio buttons, so a new option has to be
 * handled in comando and in relatorioLaser.
 */
#include "backoffice/relatorios/TComissao.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/consulta/FormatoCampo.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/relatorio/Listagem.h"
#include "common/texto/FormatoData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

namespace {

const DefinicaoConsulta ComissaoFuncionarios{.nome = "TBFuncionarios",
                                             .selecao = "SELECT CODIGO, NOME FROM FUNCIONARIOS",
                                             .ordem = "ORDER BY NOME"};
// The statements are put together by the options when the report prints.
const DefinicaoConsulta ComissaoAnalitico{.nome = "QAnalitico", .selecao = "SELECT F.CODIGO FROM FUNCIONARIOS F"};
const DefinicaoConsulta ComissaoSintetico{.nome = "QSintetico", .selecao = "SELECT F.CODIGO FROM FUNCIONARIOS F"};

// Where the rate comes from.
enum class BaseComissao { Vendedor, Subclasse, Produto };

// The prefixes are table aliases: S comes with the subclass join and P with the product join, so
// the same base has to be given here and to juntasTodos or juntasRecebidos.
QString taxaComissao(BaseComissao base)
{
    switch (base) {
    case BaseComissao::Subclasse:
        return QStringLiteral("S.COMISSAO");
    case BaseComissao::Produto:
        return QStringLiteral("P.COMISSAO");
    case BaseComissao::Vendedor:
        break;
    }
    return QStringLiteral("F.COMISSAO");
}

// A row's commission: its total at the rate (a percentage, to four
// decimals of the fraction); NULL without a rate.
QString comissaoDaLinha(BaseComissao base)
{
    // A rate of 5 becomes 0.0500, so a row of 200.00 earns 10.00. The cast is applied to the
    // fraction and not to the product, so the total is multiplied by a rate already held to four
    // decimals.
    return QStringLiteral("V.PRECOTOTAL * CAST((") + taxaComissao(base) + QStringLiteral(" / 100.00) AS NUMERIC(15, 4))");
}

// The joins that the rate needs (the salesperson's own needs none), and
// those of the "recebidos" statements, which always reach the product.
QStringList juntasTodos(BaseComissao base)
{
    QStringList juntas{QStringLiteral("INNER JOIN FUNCIONARIOS F ON (V.ATENDENTE = F.CODIGO)")};
    if (base != BaseComissao::Vendedor)
        juntas << QStringLiteral("INNER JOIN PRODUTOS P ON (V.CODIGOPRODUTO = P.CODIGO)");
    // S is reached through P.SUBSECAO, so the product join must already be in the list. As these
    // are inner joins, a row without a matching employee, product or subclass drops out.
    if (base == BaseComissao::Subclasse)
        juntas << QStringLiteral("INNER JOIN SUBSECAO S ON (P.SUBSECAO = S.CODIGO)");
    return juntas;
}

QStringList juntasRecebidos(BaseComissao base)
{
    QStringList juntas{QStringLiteral("INNER JOIN PRODUTOS P ON P.CODIGO = V.CODIGOPRODUTO")};
    if (base == BaseComissao::Subclasse)
        juntas << QStringLiteral("INNER JOIN SUBSECAO S ON P.SUBSECAO = S.CODIGO");
    juntas << QStringLiteral("INNER JOIN FUNCIONARIOS F ON V.ATENDENTE = F.CODIGO");
    return juntas;
}

// A term sale fully paid whose latest last payment, of all its instalments,
// falls in the period: it counts in that period only. A sale without
// instalments, or with one still open, does not.
const QString SaldoDaVenda =
    QStringLiteral("(SELECT SUM(PA.VALORRESTANTE) FROM PARCELADECOMPRA PA WHERE PA.CODIGOVENDA = V.VENDA) = 0.00");
// A sale whose instalments were last paid on 10 March and 5 April has 5 April as its latest date,
// so it enters the April report and not the March one.
const QString UltimoPagamentoDaVenda =
    QStringLiteral("(SELECT MAX(PC.DATAULTIMOPAGAMENTO) FROM PARCELADECOMPRA PC WHERE PC.CODIGOVENDA = V.VENDA)"
                   " BETWEEN :DATAINICIAL AND :DATAFINAL");

} // namespace

TComissao::TComissao(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , TBFuncionarios(dm.cria(ComissaoFuncionarios, *this))
    , QAnalitico(dm.cria(ComissaoAnalitico, *this))
    , QSintetico(dm.cria(ComissaoSintetico, *this))
{
    setObjectName(QStringLiteral("TComissao"));
    setWindowTitle(QStringLiteral("Comissão de Vendedores"));

    Opcoes->addWidget(periodoListagem(this, QStringLiteral("Período de Apuração"), MaskEdit1, MaskEdit2));

    auto *tipo = new QGroupBox(QStringLiteral("Tipo de Relatório"), this);
    // Radio buttons exclude one another within the same parent, so each group box holds an
    // independent choice: type, rate and method.
    RadioButton1 = opcaoListagem(tipo, "RadioButton1", QStringLiteral("Sintético"));
    RadioButton2 = opcaoListagem(tipo, "RadioButton2", QStringLiteral("Analítico"));
    auto *linhaTipo = new QHBoxLayout(tipo);
    linhaTipo->addWidget(RadioButton1);
    linhaTipo->addWidget(RadioButton2);
    linhaTipo->addStretch();
    Opcoes->addWidget(tipo);

    auto *parametros = new QGroupBox(QStringLiteral("Parâmetros"), this);
    RadioButton3 = opcaoListagem(parametros, "RadioButton3",
                                 QStringLiteral("Comissão com base na porcentagem da subclasse do produto"));
    RadioButton4 = opcaoListagem(parametros, "RadioButton4", QStringLiteral("Comissão com base na porcentagem do vendedor"));
    RadioButton5 = opcaoListagem(parametros, "RadioButton5", QStringLiteral("Comissão com base na porcentagem do produto"));
    CheckBox2 = new QCheckBox(QStringLiteral("Agrupar Funcionários / SubClasse"), parametros);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto *colunaParametros = new QVBoxLayout(parametros);
    for (QWidget *w : std::initializer_list<QWidget *>{RadioButton3, RadioButton4, RadioButton5, CheckBox2})
        colunaParametros->addWidget(w);
    Opcoes->addWidget(parametros);

    auto *metodo = new QGroupBox(QStringLiteral("Método de Apuração"), this);
    RadioButton6 = opcaoListagem(metodo, "RadioButton6", QStringLiteral("Comissionar todos os produtos vendidos"));
    RadioButton7 = opcaoListagem(metodo, "RadioButton7", QStringLiteral("Comissionar somente produtos vendidos e recebidos"));
    auto *colunaMetodo = new QVBoxLayout(metodo);
    colunaMetodo->addWidget(RadioButton6);
    colunaMetodo->addWidget(RadioButton7);
    Opcoes->addWidget(metodo);

    auto *funcionario = new QGroupBox(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Somente o Funcionário"), funcionario);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    IB_LookupCombo1 = new QComboBox(funcionario);
    IB_LookupCombo1->setObjectName(QStringLiteral("IB_LookupCombo1"));
    IB_LookupCombo1->setMinimumWidth(260);
    auto *linhaFuncionario = new QHBoxLayout(funcionario);
    linhaFuncionario->addWidget(CheckBox1);
    linhaFuncionario->addWidget(IB_LookupCombo1, 1);
    Opcoes->addWidget(funcionario);

    // No choice of layout: the report prints on laser printers.
    RBLaser->setChecked(true);
    GBTipoImpressao->hide();
    // The window follows the layout's size hint, so it shrinks or grows when CheckBox2 is hidden
    // or shown, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The clicked signal comes from the user and not from setChecked, so code that sets these
    // buttons has to call AjustaAgrupamento itself, as FormCreate does.
    for (QRadioButton *opcao : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5})
        connect(opcao, &QRadioButton::clicked, this, safeSlot(this, [this] { AjustaAgrupamento(); }));
    connect(CheckBox2, &QCheckBox::clicked, this, safeSlot(this, [this] { AjustaAgrupamento(); }));
    connect(CheckBox1, &QCheckBox::toggled, this,
            safeSlot(this, [this](bool marcado) { IB_LookupCombo1->setEnabled(marcado); }));
    FormCreate();
}

TComissao::~TComissao() = default;

void TComissao::FormCreate()
{
    setWindowState(Qt::WindowNoState);
    const QDate hoje = Clock::today();
    // On 17 May the period runs from 1 May to 17 May; on the first of a month both fields show the
    // same day.
    MaskEdit1->setText(QDate(hoje.year(), hoje.month(), 1).toString(FormatoData));
    MaskEdit2->setText(hoje.toString(FormatoData));
    RadioButton1->setChecked(true);
    RadioButton4->setChecked(true);
    RadioButton6->setChecked(true);
    CheckBox2->setChecked(false);
    CheckBox1->setChecked(false);
    // CheckBox1 is already clear when the form is built, so setChecked emits no toggled and the
    // list must be disabled directly.
    IB_LookupCombo1->setEnabled(false);
    AjustaAgrupamento();

    TBFuncionarios.abre();
    TBFuncionarios.leTudo();
    // Each name carries its CODIGO as item data, because the report filters by code and names can
    // repeat. A NULL code is stored as an invalid QVariant, which relatorioLaser turns into a NULL
    // parameter.
    for (const fb::Row &f : TBFuncionarios.linhas()) {
        const std::optional<std::int64_t> codigo = f.integer(QStringLiteral("CODIGO"));
        IB_LookupCombo1->addItem(f.string(QStringLiteral("NOME")), codigo ? QVariant::fromValue(*codigo) : QVariant());
    }
    // The first by name until another is picked.
    IB_LookupCombo1->setCurrentIndex(IB_LookupCombo1->count() > 0 ? 0 : -1);
}

void TComissao::AjustaAgrupamento()
{
    // Only the visibility changes; the tick stays. After a switch to Analítico and back, the box
    // returns as the user left it.
    CheckBox2->setVisible(RadioButton1->isChecked() && RadioButton3->isChecked());
}

bool TComissao::agrupaSubclasse() const
{
    // The tick alone is not enough, as it survives while the box is hidden. The radio buttons are
    // tested instead of isVisible, which is also false while the form itself is not on screen.
    return CheckBox2->isChecked() && RadioButton1->isChecked() && RadioButton3->isChecked();
}

// Builds the text in one of three ways: the analytic rows, the sums over the period's sales, or a
// union of paid term sales and cash sales. The first two return early. Each item streamed into the
// list becomes one line of the result, since + binds tighter than <<.
QString TComissao::comando() const
{
    const BaseComissao base = RadioButton3->isChecked()   ? BaseComissao::Subclasse
                              : RadioButton5->isChecked() ? BaseComissao::Produto
                                                          : BaseComissao::Vendedor;
    const bool recebidos = RadioButton7->isChecked();
    const QString taxa = taxaComissao(base);
    const QString comissao = comissaoDaLinha(base);
    const QString periodo = QStringLiteral("BETWEEN :DATAINICIAL AND :DATAFINAL");
    QStringList funcionario;
    // The list stays empty when no single employee is wanted, so it adds no line and the statement
    // has no FUNCIONARIO parameter. relatorioLaser sets that parameter under the same condition.
    if (CheckBox1->isChecked())
        funcionario << QStringLiteral("AND F.CODIGO = :FUNCIONARIO");

    QStringList sql;
    if (RadioButton2->isChecked()) {
        // One row per sale line, by salesperson (his rows together even
        // when a colleague has his name) and then by date and time.
        const QString colunas = QStringLiteral(
            "SELECT F.CODIGO, F.NOME, F.COMISSAO, V.DATA, V.HORA, V.PRODUTO, V.QUANTIDADE, V.PRECOUNITARIO, "
            "COALESCE(V.SUBTOTAL, V.PRECOTOTAL) AS SUBTOTAL, COALESCE(V.DESCONTO, 0) AS DESCONTO, V.PRECOTOTAL, ");
        sql << colunas + QStringLiteral("COALESCE(") + comissao
                   + QStringLiteral(", 0) AS VALORCOMISSAO FROM VENDAS_CONVERTIDA_FP V");
        if (!recebidos) {
            sql << juntasTodos(base) << QStringLiteral("WHERE (V.CANCELAMENTO IS NULL)")
                << QStringLiteral("AND (V.DATA ") + periodo + QStringLiteral(")")
                << QStringLiteral("AND (COALESCE(") + comissao + QStringLiteral(", 0.00) <> 0.00)") << funcionario;
        } else {
            // The outer brackets around the OR are needed because AND binds tighter in SQL:
            // without them a paid term sale would pass without the cancellation, employee and rate
            // tests.
            sql << juntasRecebidos(base) << QStringLiteral("WHERE (V.CANCELAMENTO IS NULL)") << funcionario
                << QStringLiteral("AND COALESCE(") + taxa + QStringLiteral(", 0.00) <> 0.00")
                << QStringLiteral("AND (((V.NATUREZA = 'Vista') AND (V.DATA ") + periodo + QStringLiteral(")) OR")
                << QStringLiteral("(") + SaldoDaVenda << QStringLiteral("AND ") + UltimoPagamentoDaVenda + QStringLiteral("))");
        }
        sql << QStringLiteral("ORDER BY F.NOME, F.CODIGO, V.DATA, V.HORA");
        return sql.join(QLatin1Char('\n'));
    }

    // One line per salesperson, or per salesperson and subclass.
    const bool agrupa = base == BaseComissao::Subclasse && agrupaSubclasse();
    // Without grouping, SUBSECAO repeats F.NOME, the same expression as column 2, so GROUP BY 1, 2
    // still covers it and the outer statement of the received sales can name SUBSECAO in both
    // cases.
    const QString subsecao = base == BaseComissao::Vendedor ? QString()
                             : agrupa                       ? QStringLiteral("S.NOME AS SUBSECAO, ")
                                                            : QStringLiteral("F.NOME AS SUBSECAO, ");
    const QString grupo = agrupa ? QStringLiteral("GROUP BY 1, 2, 3") : QStringLiteral("GROUP BY 1, 2");
    const QString somaComissao = QStringLiteral("COALESCE(SUM(") + comissao + QStringLiteral("), 0)");
    QStringList testeTaxa;
    // Rows without a rate must not swell VENDAS: with 100.00 at a rate of 5 and 50.00 at none, the
    // sums are 100.00 and 5.00. At the salesperson's own rate all rows of a group share one rate,
    // so the received statement leaves the test to its outer WHERE on COMISSAO.
    if (base != BaseComissao::Vendedor || !recebidos)
        testeTaxa << QStringLiteral("AND COALESCE(") + taxa + QStringLiteral(", 0.00) <> 0.00");
    if (!recebidos) {
        sql << QStringLiteral("SELECT F.CODIGO, F.NOME, ") + subsecao + QStringLiteral("SUM(V.PRECOTOTAL) VENDAS, ")
                   + somaComissao + QStringLiteral(" COMISSAO FROM VENDAS_CONVERTIDA_FP V")
            << juntasTodos(base) << QStringLiteral("WHERE (V.CANCELAMENTO IS NULL)") << testeTaxa
            << QStringLiteral("AND (V.DATA ") + periodo + QStringLiteral(")") << funcionario << grupo
            << QStringLiteral("HAVING ") + somaComissao + QStringLiteral(" <> 0")
            << (agrupa ? QStringLiteral("ORDER BY F.NOME, F.CODIGO, S.NOME") : QStringLiteral("ORDER BY F.NOME, F.CODIGO"));
        return sql.join(QLatin1Char('\n'));
    }
    // The term sales paid off in the period and the cash sales of the
    // period, summed apart and then together.
    const QString externas = base == BaseComissao::Vendedor ? QStringLiteral("CODIGO, NOME")
                                                            : QStringLiteral("CODIGO, NOME, SUBSECAO");
    const QString parte = QStringLiteral("SELECT F.CODIGO, F.NOME, ") + subsecao
                          + QStringLiteral("SUM(V.PRECOTOTAL) AS VENDAS, ") + somaComissao
                          + QStringLiteral(" AS COMISSAO FROM VENDAS_CONVERTIDA_FP V");
    // UNION ALL is needed, as a plain UNION would merge equal halves: cash sales of 100.00 with
    // 5.00 commission and term sales of the same amounts must give 200.00 and 10.00. Each half
    // fixes its own NATUREZA, so no sale row falls in both, and the outer query adds the halves
    // up.
    sql << QStringLiteral("SELECT ") + externas
               + QStringLiteral(", SUM(VENDAS) AS VENDAS, SUM(COMISSAO) AS COMISSAO FROM (")
        << parte << juntasRecebidos(base) << QStringLiteral("WHERE V.NATUREZA = 'Prazo'")
        << QStringLiteral("AND V.CANCELAMENTO IS NULL") << funcionario
        << QStringLiteral("AND ") + SaldoDaVenda << QStringLiteral("AND ") + UltimoPagamentoDaVenda << testeTaxa << grupo
        << QStringLiteral("UNION ALL") << parte << juntasRecebidos(base) << QStringLiteral("WHERE V.NATUREZA = 'Vista'")
        << QStringLiteral("AND V.DATA ") + periodo << QStringLiteral("AND V.CANCELAMENTO IS NULL") << funcionario
        << testeTaxa << grupo + QStringLiteral(") RECEBIDAS")
        << QStringLiteral("WHERE COALESCE(COMISSAO, 0.00) <> 0.00")
        << (base == BaseComissao::Vendedor ? QStringLiteral("GROUP BY 1, 2") : QStringLiteral("GROUP BY 1, 2, 3"))
        << QStringLiteral("HAVING SUM(COMISSAO) <> 0")
        << (agrupa ? QStringLiteral("ORDER BY 2, 1, 3") : QStringLiteral("ORDER BY 2, 1"));
    return sql.join(QLatin1Char('\n'));
}

Relatorio TComissao::relatorioLaser()
{
    const QDate de = dataDoCampo(MaskEdit1);
    const QDate ate = dataDoCampo(MaskEdit2);
    const bool analitico = RadioButton2->isChecked();
    Consulta &q = analitico ? QAnalitico : QSintetico;
    q.setSql(comando());
    q.parametro(QStringLiteral("DATAINICIAL"), de);
    q.parametro(QStringLiteral("DATAFINAL"), ate);
    if (CheckBox1->isChecked()) {
        const QVariant codigo = IB_LookupCombo1->currentIndex() >= 0 ? IB_LookupCombo1->currentData() : QVariant();
        // With nobody picked, or an employee without a code, the parameter is NULL. F.CODIGO =
        // NULL is true for no row, so the report comes out empty instead of covering everyone.
        q.parametro(QStringLiteral("FUNCIONARIO"),
                    codigo.isValid() ? fb::Value{std::int64_t(codigo.toLongLong())} : fb::Value{});
    }
    q.abre();
    q.leTudo();

    const QString linhaDoPeriodo = linhaPeriodo(*MaskEdit1, *MaskEdit2);
    const auto vendedor = [](const fb::Row &l) -> fb::Value {
        return formataCampo(l[QStringLiteral("CODIGO")]) + QStringLiteral(" - ") + l.string(QStringLiteral("NOME"));
    };
    Listagem l{.nome = windowTitle(), .subtitulos = {linhaDoPeriodo}, .linhas = q.linhas()};
    if (analitico) {
        l.titulo = QStringLiteral("Relatório Analítico de Comissões");
        // The columns name fields of the statement from comando. The commission is VALORCOMISSAO
        // here because COMISSAO in the analytic rows is the salesperson's own rate. The widths add
        // up to 190, as in the other two layouts: 130 + 30 + 30 and 24 + 106 + 30 + 30.
        l.colunas = {{u"Data", u"DATA", 20},
                     {u"Descrição", u"PRODUTO", 52, {}, ColunaRelatorio::Estica},
                     {u"Quantidade", u"QUANTIDADE", 20, u"0.000"},
                     {u"Valor Unit.", u"PRECOUNITARIO", 20, Dinheiro},
                     {u"Subtotal", u"SUBTOTAL", 20, Dinheiro},
                     {u"Desconto", u"DESCONTO", 18, Dinheiro},
                     {u"Valor Total", u"PRECOTOTAL", 20, Dinheiro},
                     {u"Comissão", u"VALORCOMISSAO", 20, Dinheiro}};
        const TotaisListagem somas{.campos = {QStringLiteral("PRECOTOTAL"), QStringLiteral("VALORCOMISSAO")}};
        // Grouping by CODIGO relies on the statement's order by name and then code, which keeps
        // one salesperson's rows next to each other.
        l.grupos = {{.campo = QStringLiteral("CODIGO"),
                     .legenda = QStringLiteral("Vendedor:"),
                     .rotulo = vendedor,
                     .totais = {QStringLiteral("Totalizações:"), somas.campos}}};
        l.totais = {QStringLiteral("Totalização Geral:"), somas.campos};
    } else if (agrupaSubclasse()) {
        l.titulo = QStringLiteral("Relatório de Comissões de Funcionários / Subclasse");
        l.colunas = {{u"Subclasse", u"SUBSECAO", 130, {}, ColunaRelatorio::Estica},
                     {u"Vendas", u"VENDAS", 30, Dinheiro},
                     {u"Comissão", u"COMISSAO", 30, Dinheiro}};
        const QStringList somas{QStringLiteral("VENDAS"), QStringLiteral("COMISSAO")};
        l.grupos = {{.campo = QStringLiteral("CODIGO"),
                     .legenda = QStringLiteral("Vendedor:"),
                     .rotulo = vendedor,
                     .totais = {QStringLiteral("Totalizações:"), somas}}};
        l.totais = {QStringLiteral("Totalização Geral:"), somas};
    } else {
        // Each salesperson has a single row, so there are no groups. SUBSECAO, present at the
        // subclass and product rates, only repeats the name here and is not printed.
        l.titulo = QStringLiteral("Relatório Sintético de Comissões");
        l.colunas = {{u"Código", u"CODIGO", 24},
                     {u"Vendedor", u"NOME", 106, {}, ColunaRelatorio::Estica},
                     {u"Vendas", u"VENDAS", 30, Dinheiro},
                     {u"Comissão", u"COMISSAO", 30, Dinheiro}};
        l.totais = {QStringLiteral("Totalizações:"), {QStringLiteral("VENDAS"), QStringLiteral("COMISSAO")}};
    }
    return l.relatorio();
}

} // namespace dolvero::retaguarda
