/*
 * Builds a sales report whose grouping, order and filter are chosen on the form. The constructor
 * lays out the options, connects the two handlers that keep them consistent and ends with
 * FormCreate, which sets the starting choices and fills both combos. listagem turns the choices
 * into SQL: its local helpers filtro and abre give the variants the same conditions and
 * parameters, and one branch picks the statement and the columns. The field names in a branch's
 * columns have to match the names its SELECT gives.
 */
#include "backoffice/relatorios/TRelVendaProduto.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/consulta/FormatoCampo.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/texto/FormatoData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

namespace {

// What a sale row counts: a Farmácia Popular item its gross subtotal (the
// programme's part included), any other its net total.
const QString ValorVendaProduto =
    QStringLiteral("CASE COALESCE(V.FARMACIAPOPULAR, 'N') WHEN 'Y' THEN V.SUBTOTAL WHEN 'N' THEN V.PRECOTOTAL END");

// preencheCombo reads CODIGO and the name column of these rows by name, and the order set here is
// the order the combo shows.
const DefinicaoConsulta RelVendaSecoes{.nome = "TBSecao",
                                       .selecao = "SELECT CODIGO, SECAO FROM SECAO",
                                       .ordem = "ORDER BY SECAO"};
const DefinicaoConsulta RelVendaSubSecoes{.nome = "TBSubSecao",
                                          .selecao = "SELECT CODIGO, NOME FROM SUBSECAO",
                                          .ordem = "ORDER BY NOME"};
// The statements are put together by the options when the report prints.
const DefinicaoConsulta RelVendaQ1{.nome = "Q1", .selecao = "SELECT V.CODIGOPRODUTO FROM VENDAS V"};
const DefinicaoConsulta RelVendaQ2{.nome = "Q2", .selecao = "SELECT V.DATA FROM VENDAS V"};
const DefinicaoConsulta RelVendaQ3{.nome = "Q3", .selecao = "SELECT V.DATA FROM VENDAS V"};
const DefinicaoConsulta RelVendaQ4{.nome = "Q4", .selecao = "SELECT V.DATA FROM VENDAS V"};
const DefinicaoConsulta RelVendaQ5{.nome = "Q5", .selecao = "SELECT V.DATA FROM VENDAS V"};

// nome is the column shown; the code travels as the item's data, which codigoEscolhido reads back.
// A row with a NULL code gets an empty QVariant, so choosing it gives a NULL parameter instead of
// code 0.
void preencheCombo(QComboBox &combo, Consulta &consulta, const QString &nome)
{
    consulta.abre();
    consulta.leTudo();
    for (const fb::Row &linha : consulta.linhas()) {
        const std::optional<std::int64_t> codigo = linha.integer(QStringLiteral("CODIGO"));
        combo.addItem(linha.string(nome), codigo ? QVariant::fromValue(*codigo) : QVariant());
    }
}

// The code of the row chosen in a combo; NULL, which matches nothing, when
// none is.
fb::Value codigoEscolhido(const QComboBox &combo)
{
    // An empty table leaves the combo at index -1, and that case takes the same path as an item
    // without a code: an invalid QVariant, then an empty Value. A chosen code such as 12 goes on
    // as the integer 12.
    const QVariant codigo = combo.currentIndex() >= 0 ? combo.currentData() : QVariant();
    return codigo.isValid() ? fb::Value{std::int64_t(codigo.toLongLong())} : fb::Value{};
}

} // namespace

TRelVendaProduto::TRelVendaProduto(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , TBSecao(dm.cria(RelVendaSecoes, *this))
    , TBSubSecao(dm.cria(RelVendaSubSecoes, *this))
    , Q1(dm.cria(RelVendaQ1, *this))
    , Q2(dm.cria(RelVendaQ2, *this))
    , Q3(dm.cria(RelVendaQ3, *this))
    , Q4(dm.cria(RelVendaQ4, *this))
    , Q5(dm.cria(RelVendaQ5, *this))
    , dm_(dm)
{
    setObjectName(QStringLiteral("TRelVendaProduto"));
    setWindowTitle(QStringLiteral("Relatório de Venda de Produtos"));

    // periodoListagem fills in the two field pointers it is given, so it has to run before
    // FormCreate writes the dates.
    Opcoes->addWidget(periodoListagem(this, QStringLiteral("Período"), MaskEdit1, MaskEdit2));

    // Qt makes radio buttons exclusive among siblings, and each group box is the parent of its
    // own. The type and the order are therefore two separate choices, tied only by
    // RadioButton3Click.
    GBTipo = new QGroupBox(QStringLiteral("Tipo de Relatório"), this);
    RadioButton3 = opcaoListagem(GBTipo, "RadioButton3", QStringLiteral("Agrupado por produto"));
    RadioButton4 = opcaoListagem(GBTipo, "RadioButton4", QStringLiteral("Sem agrupamento"));
    RadioButton5 = opcaoListagem(GBTipo, "RadioButton5", QStringLiteral("Agrupado por Subclasse"));
    RadioButton7 = opcaoListagem(GBTipo, "RadioButton7", QStringLiteral("Agrupado por Classe"));
    RadioButton6 = opcaoListagem(GBTipo, "RadioButton6", QStringLiteral("Agrupado por N.C.M."));
    auto *colunaTipo = new QVBoxLayout(GBTipo);
    for (QRadioButton *opcao : {RadioButton3, RadioButton4, RadioButton5, RadioButton7, RadioButton6})
        colunaTipo->addWidget(opcao);

    GBOrdem = new QGroupBox(QStringLiteral("Ordem do Relatório"), this);
    RadioButton1 = opcaoListagem(GBOrdem, "RadioButton1", QStringLiteral("Data da Venda"));
    RadioButton2 = opcaoListagem(GBOrdem, "RadioButton2", QStringLiteral("Nome do Produto"));
    auto *colunaOrdem = new QVBoxLayout(GBOrdem);
    colunaOrdem->addWidget(RadioButton1);
    colunaOrdem->addWidget(RadioButton2);
    colunaOrdem->addStretch();

    auto *tipoEOrdem = new QHBoxLayout;
    tipoEOrdem->addWidget(GBTipo);
    tipoEOrdem->addWidget(GBOrdem);
    Opcoes->addLayout(tipoEOrdem);

    auto *filtro = new QGroupBox(QStringLiteral("Filtro por Classe/Subclasse"), this);
    // The numbers cross here: CheckBox2 goes with DBLookupComboBox1 (the class) and CheckBox1 with
    // DBLookupComboBox2 (the subclass). The grid shows each pair on one row; pairing them by
    // number would filter by the wrong column.
    CheckBox2 = new QCheckBox(QStringLiteral("Somente a Classe"), filtro);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    DBLookupComboBox1 = new QComboBox(filtro);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    CheckBox1 = new QCheckBox(QStringLiteral("Somente a subclasse"), filtro);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DBLookupComboBox2 = new QComboBox(filtro);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    for (QComboBox *combo : {DBLookupComboBox1, DBLookupComboBox2})
        combo->setMinimumWidth(260);
    auto *grade = new QGridLayout(filtro);
    grade->addWidget(CheckBox2, 0, 0);
    grade->addWidget(DBLookupComboBox1, 0, 1);
    grade->addWidget(CheckBox1, 1, 0);
    grade->addWidget(DBLookupComboBox2, 1, 1);
    Opcoes->addWidget(filtro);

    // toggled fires when the button is left as well as when it is chosen, so this one connection
    // also frees the order group when another type is picked.
    connect(RadioButton3, &QRadioButton::toggled, this, safeSlot(this, [this] { RadioButton3Click(); }));
    connect(CheckBox2, &QCheckBox::toggled, this, safeSlot(this, [this] { CheckBox2Click(); }));
    // Comes last, since it writes to the fields and buttons created above.
    FormCreate();
}

TRelVendaProduto::~TRelVendaProduto() = default;

void TRelVendaProduto::FormCreate()
{
    const QString hoje = Clock::today().toString(FormatoData);
    MaskEdit1->setText(hoje);
    MaskEdit2->setText(hoje);
    RadioButton3->setChecked(true);
    // The handlers are called by hand so that the enabled states match the starting choices.
    // CheckBox2 starts unchecked and sends no signal, and without its call CheckBox1 would stay
    // enabled.
    RadioButton3Click();
    CheckBox2Click();
    // The first item added to an empty combo becomes the current one, so the first class and the
    // first subclass by name are already chosen when a filter box is ticked.
    preencheCombo(*DBLookupComboBox1, TBSecao, QStringLiteral("SECAO"));
    preencheCombo(*DBLookupComboBox2, TBSubSecao, QStringLiteral("NOME"));
}

void TRelVendaProduto::RadioButton3Click()
{
    // By product the rows come by the product's name.
    if (RadioButton3->isChecked())
        RadioButton2->setChecked(true);
    // The order is locked in this mode because its statement has a fixed ORDER BY. RadioButton2
    // stays checked when another type is picked, until the user changes it.
    GBOrdem->setEnabled(!RadioButton3->isChecked());
}

void TRelVendaProduto::CheckBox2Click()
{
    // A disabled box keeps its tick, so it is cleared first; otherwise ticking the class again
    // would bring back an old subclass filter.
    if (!CheckBox2->isChecked())
        CheckBox1->setChecked(false);
    CheckBox1->setEnabled(CheckBox2->isChecked());
}

Listagem TRelVendaProduto::listagem()
{
    const QDate de = dataDoCampo(MaskEdit1);
    const QDate ate = dataDoCampo(MaskEdit2);
    const bool soClasse = CheckBox2->isChecked();
    // A subclass counts only together with a class, so the filter has three forms: none, class, or
    // class and subclass.
    const bool soSubclasse = soClasse && CheckBox1->isChecked();
    const bool porSubclasse = RadioButton5->isChecked();
    const bool porClasse = RadioButton7->isChecked();

    // The period, the valid rows and the class and subclass chosen.
    const QString juntaProdutos = QStringLiteral("INNER JOIN PRODUTOS P ON V.CODIGOPRODUTO = P.CODIGO");
    // primeira opens the WHERE clause, with anything the caller wants ahead of the period. Class
    // and subclass are columns of P, so with soClasse on the statement must already join PRODUTOS.
    // With both filters on it gives four lines: period, not cancelled, SECAO, SUBSECAO.
    const auto filtro = [&](const QString &primeira) {
        QStringList linhas{primeira + QStringLiteral("(V.DATA BETWEEN :DATAINICIAL AND :DATAFINAL)"),
                           QStringLiteral("AND (V.CANCELAMENTO IS NULL)")};
        if (soClasse)
            linhas << QStringLiteral("AND P.SECAO = :SECAO");
        if (soSubclasse)
            linhas << QStringLiteral("AND P.SUBSECAO = :SUBSECAO");
        return linhas;
    };
    // The parameters are set under the same two conditions that put :SECAO and :SUBSECAO in the
    // text, so the statement and its values stay in step; a new condition in filtro needs its
    // value here. The text goes in first because it is what names them.
    const auto abre = [&](Consulta &q, const QStringList &linhas) {
        q.setSql(linhas.join(QLatin1Char('\n')));
        q.parametro(QStringLiteral("DATAINICIAL"), de);
        q.parametro(QStringLiteral("DATAFINAL"), ate);
        if (soClasse)
            q.parametro(QStringLiteral("SECAO"), codigoEscolhido(*DBLookupComboBox1));
        if (soSubclasse)
            q.parametro(QStringLiteral("SUBSECAO"), codigoEscolhido(*DBLookupComboBox2));
        q.abre();
        q.leTudo();
        return q.linhas();
    };

    // Holds what the variants share; each branch puts its own option's caption ahead of the period
    // and adds its columns and rows.
    Listagem l{.nome = windowTitle(),
               .titulo = QStringLiteral("RELATÓRIO DE VENDA DE PRODUTOS"),
               .subtitulos = {linhaPeriodo(*MaskEdit1, *MaskEdit2)},
               .semLinhas = QStringLiteral("Nenhuma venda no período.")};
    if (RadioButton3->isChecked()) {
        // Grouped by name and code (columns 2 and 1), both taken from the sale row, so a product
        // sold under two names gives two rows. Undiscounted sales of 2 and 3 units at 10.00 become
        // one row of 5 units and 50.00.
        QStringList sql{QStringLiteral("SELECT V.CODIGOPRODUTO, V.PRODUTO, SUM(V.QUANTIDADE) QUANTIDADE, SUM(")
                            + ValorVendaProduto + QStringLiteral(") VALORTOTAL FROM VENDAS V")};
        // Joined only when the filter needs it: the inner join drops sales whose product has no
        // row in PRODUTOS.
        if (soClasse)
            sql << juntaProdutos;
        sql << filtro(QStringLiteral("WHERE ")) << QStringLiteral(" GROUP BY 2, 1 ORDER BY V.PRODUTO");
        l.subtitulos.prepend(RadioButton3->text());
        l.colunas = {{u"Código", u"CODIGOPRODUTO", 32},
                     {u"Produto", u"PRODUTO", 100, {}, ColunaRelatorio::Estica},
                     {u"Quantidade", u"QUANTIDADE", 26, u"0.000"},
                     {u"Total", u"VALORTOTAL", 30, Dinheiro}};
        l.totais = {QStringLiteral("Total Geral:"), {QStringLiteral("VALORTOTAL")}};
        l.linhas = abre(Q1, sql);
    } else if (RadioButton4->isChecked()) {
        // For a Farmácia Popular row the discount shows as zero and the total is the subtotal, so
        // the columns still add up: with SUBTOTAL 30.00 and PRECOTOTAL 12.00 the row prints 30.00,
        // 0.00 and 30.00.
        QStringList sql{QStringLiteral(
            "SELECT V.DATA, V.PRODUTO, V.QUANTIDADE, V.PRECOUNITARIO, V.SUBTOTAL, CASE COALESCE(FARMACIAPOPULAR, 'N') "
            "WHEN 'Y' THEN 0.00 WHEN 'N' THEN V.DESCONTO END AS DESCONTO, CASE COALESCE(FARMACIAPOPULAR, 'N') "
            "WHEN 'Y' THEN V.SUBTOTAL WHEN 'N' THEN V.PRECOTOTAL END AS PRECOTOTAL FROM VENDAS V")};
        if (soClasse)
            sql << juntaProdutos;
        sql << filtro(QStringLiteral("WHERE "))
            << (RadioButton1->isChecked() ? QStringLiteral(" ORDER BY V.DATA") : QStringLiteral(" ORDER BY V.PRODUTO"));
        l.subtitulos.prepend(RadioButton4->text());
        l.colunas = {{u"Data", u"DATA", 20},
                     {u"Produto", u"PRODUTO", 62, {}, ColunaRelatorio::Estica},
                     {u"Quantidade", u"QUANTIDADE", 20, u"0.000"},
                     {u"Valor Unit.", u"PRECOUNITARIO", 20, Dinheiro},
                     {u"Subtotal", u"SUBTOTAL", 22, Dinheiro},
                     {u"Desconto", u"DESCONTO", 20, Dinheiro},
                     {u"Total", u"PRECOTOTAL", 22, Dinheiro}};
        l.totais = {QStringLiteral("Total Geral:"), {QStringLiteral("PRECOTOTAL")}};
        l.linhas = abre(Q2, sql);
    } else if (porSubclasse || porClasse) {
        // Class and subclass share one layout: whichever table is joined goes by the alias S and
        // its name comes out as NOME, so the columns below serve both. The inner join leaves out
        // products with no matching class or subclass.
        const QString nome = porClasse ? QStringLiteral("S.SECAO") : QStringLiteral("S.NOME");
        const QString junta = porClasse ? QStringLiteral("INNER JOIN SECAO S ON P.SECAO = S.CODIGO")
                                        : QStringLiteral("INNER JOIN SUBSECAO S ON P.SUBSECAO = S.CODIGO");
        const QString valor = QStringLiteral(" SUM(") + ValorVendaProduto + QStringLiteral(") AS VALORTOTAL FROM VENDAS V");
        QStringList porDia{QStringLiteral("SELECT V.DATA, ") + nome + QStringLiteral(" AS NOME,") + valor, juntaProdutos,
                           junta};
        // DATA leads the order because the listing breaks into groups on that field; a day's rows
        // have to stand together for "Total do Dia" to cover the whole day.
        porDia << filtro(QStringLiteral("WHERE "))
               << QStringLiteral("GROUP BY V.DATA, ") + nome << QStringLiteral("ORDER BY V.DATA, ") + nome;
        // The same sales added up without the date: a class with 100.00 on one day and 50.00 on
        // the next gets one line of 150.00 in the second part.
        QStringList doPeriodo{QStringLiteral("SELECT S.CODIGO, ") + nome + QStringLiteral(" AS NOME,") + valor,
                              juntaProdutos, junta};
        doPeriodo << filtro(QStringLiteral("WHERE ")) << QStringLiteral("GROUP BY S.CODIGO, ") + nome
                  << QStringLiteral("ORDER BY ") + nome;
        const QString titulo = porClasse ? QStringLiteral("Classe") : QStringLiteral("Subclasse");
        const std::vector<ColunaRelatorio> colunas{{titulo, u"NOME", 150, {}, ColunaRelatorio::Estica},
                                                  {u"Valor", u"VALORTOTAL", 40, Dinheiro}};
        l.subtitulos.prepend(porClasse ? RadioButton7->text() : RadioButton5->text());
        l.colunas = colunas;
        l.grupos = {{.campo = QStringLiteral("DATA"),
                     .legenda = QStringLiteral("Data:"),
                     .totais = {QStringLiteral("Total do Dia:"), {QStringLiteral("VALORTOTAL")}}}};
        l.linhas = abre(Q3, porDia);
        l.partes = {{.titulo = QStringLiteral("Total do Período por ") + titulo,
                     .colunas = colunas,
                     .totais = {QStringLiteral("Total do Período:"), {QStringLiteral("VALORTOTAL")}},
                     .linhas = abre(Q4, doPeriodo)}};
    } else {
        // By NCM every row counts its net total, and a product without NCM
        // is left out.
        QStringList sql{QStringLiteral("SELECT P.NCM, SUM(V.PRECOTOTAL) AS VALORTOTAL FROM VENDAS V"), juntaProdutos};
        // The NCM test ends in AND because filtro puts the period straight after it. COALESCE
        // turns a NULL NCM into an empty text, so one comparison rules out both.
        sql << filtro(QStringLiteral("WHERE (COALESCE(P.NCM, '') <> '') AND ")) << QStringLiteral("GROUP BY P.NCM ORDER BY P.NCM");
        l.subtitulos.prepend(RadioButton6->text());
        l.colunas = {{u"N.C.M.", u"NCM", 40}, {u"Valor", u"VALORTOTAL", 40, Dinheiro}};
        l.linhas = abre(Q5, sql);
    }
    return l;
}

} // namespace dolvero::retaguarda
