/*
 * Checks the analytic till closing report from the rows of a session through to the finished page.
 * Each test fills the shop through the fixture's helpers, opens the form and takes the report from
 * it, either as a PDF whose text is extracted, as laid-out pages, or in the preview dialog. The
 * PDF shows what lands on which page, while the laid-out texts keep a caption next to its value,
 * which is how the totals are compared. The expected amounts follow from the inserted rows.
 */
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/common/fechamento/FechamentoDeTeste.h"
#include "tests/common/relatorio/LeitorPdf.h"

#include <QPushButton>

using namespace dolvero;

namespace {

using Fechamento = test::FechamentoDeTeste;

// The text that follows a caption on a laid-out page (its value).
QString depoisDe(const QStringList &textos, const QString &legenda)
{
    // Looks at the first occurrence only, so for a repeated caption the value is that of the first
    // block. A caption that is absent or ends the list gives a marker naming it, which no amount
    // can equal.
    const qsizetype i = textos.indexOf(legenda);
    return i >= 0 && i + 1 < textos.size() ? textos[i + 1] : QStringLiteral("<%1 ausente>").arg(legenda);
}

// Joins the texts in page order, so a caption at the foot of one page is still followed by a value
// printed at the top of the next.
QStringList todosOsTextos(const Paginas &paginas)
{
    QStringList textos;
    for (const PaginaRelatorio &p : paginas)
        textos += p.textos();
    return textos;
}

TEST_F(Fechamento, AnalyticReportOfTheWorkedCaseThroughItsPdf)
{
    casoResolvido();
    auto form = abreFormulario();
    const QString arquivo = pasta.path(QStringLiteral("fechamento.pdf"));
    form->frxReport1().salvaPdf(arquivo);

    const QStringList paginas = test::textoDasPaginas(arquivo);
    // An ASSERT, because paginas[0] is read below.
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(test::informacaoPdf(arquivo, QStringLiteral("Title")), QStringLiteral("Fechamento do Caixa"));
    // The date and time are those of the fixture's fixed clock, and 000123 is the NSU of the card
    // sale.
    for (const QString &esperado :
         {QStringLiteral("RESUMO DAS MOVIMENTAÇÕES DO CAIXA"), QStringLiteral("10/05/2024"), QStringLiteral("19:00:00"),
          QStringLiteral("1 de 1"), QStringLiteral("Todos os operadores"), QStringLiteral("RESUMO DAS VENDAS À VISTA"),
          QStringLiteral("DIPIRONA 500 MG"), QStringLiteral("RESUMO DAS VENDAS COM CARTÃO"), QStringLiteral("000123"),
          QStringLiteral("RESUMO DAS RETIRADAS"), QStringLiteral("SANGRIA"), QStringLiteral("RESUMO DOS REFORÇOS"),
          QStringLiteral("REFORÇO DE TROCO"), QStringLiteral("RESUMOS DOS RECEBIMENTOS CANCELADOS")})
        EXPECT_TRUE(paginas[0].contains(esperado)) << esperado.toStdString();

    // Every part closes with its total, a zero one when it has no rows.
    const QStringList textos = todosOsTextos(form->frxReport1().prepara());
    struct Total
    {
        const char16_t *legenda;
        const char16_t *valor;
    };
    // Both sales have the nature Vista, so 30,00 + 25,00 makes 55,00. The card sale is counted
    // again under the cards, which means these totals overlap and must not be added up.
    const Total totais[] = {
        {u"Total de Vendas à Vista:", u"55,00"},
        {u"Total de Vendas de Farmácia Popular à Vista:", u"0,00"},
        {u"Total de Vendas a Prazo:", u"0,00"},
        {u"Total de Vendas de Farmácia Popular a Prazo:", u"0,00"},
        {u"Total de Recebimentos / Entradas:", u"0,00"},
        {u"Total de Vendas com Cartões:", u"25,00"},
        {u"Total de Vendas com Cheques:", u"0,00"},
        {u"Total de Retiradas:", u"40,00"},
        {u"Total de Reforços:", u"10,00"},
        {u"Total das Vendas Canceladas:", u"0,00"},
        {u"Total dos Recebimentos Cancelados:", u"0,00"},
    };
    // The trace names the caption, which tells a failing total from the other ten.
    for (const Total &t : totais) {
        const QString legenda = QString::fromUtf16(t.legenda);
        SCOPED_TRACE(legenda.toStdString());
        EXPECT_EQ(depoisDe(textos, legenda), QString::fromUtf16(t.valor));
    }
}

TEST_F(Fechamento, AnalyticReportGroupsItsPartsAndRunsOverPages)
{
    sessao(Terminal, Sessao, dia(10, 8), dia(10, 18), u"0", Bruno);
    const QDate cancelada(2024, 5, 10);
    // Seventy cash sales of 1,00 each, one a minute from 08:01 to 09:10, are there to push the
    // report past its first page.
    for (int i = 1; i <= 70; ++i)
        item(Terminal, Sessao, {.venda = i, .produto = QStringLiteral("ITEM %1").arg(i), .total = u"1",
                                .hora = QTime(8, 0).addSecs(60 * i)});
    // Sale 101 has two item rows for customer 31, 12,00 + 4,00 = 16,00, so the report has to group
    // rows and not just list them.
    item(Terminal, Sessao, {.venda = 101, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("ALCOOL"),
                            .total = u"12", .cliente = 31});
    item(Terminal, Sessao, {.venda = 101, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("GAZE"),
                            .total = u"4", .cliente = 31});
    item(Terminal, Sessao, {.venda = 102, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("SORO"),
                            .total = u"9", .cliente = 32});
    // Sale 103 is a cash sale like the seventy, but cancelled: its 18,00 + 2,00 must appear among
    // the cancellations and stay out of the 70,00.
    item(Terminal, Sessao, {.venda = 103, .produto = QStringLiteral("XAROPE"), .total = u"18", .cancelamento = cancelada});
    item(Terminal, Sessao, {.venda = 103, .produto = QStringLiteral("PASTILHA"), .total = u"2", .cancelamento = cancelada});
    recebimento(Terminal, Sessao, 32, "R", u"7", cancelada);
    // Farmácia Popular sales of two medicines each: a sale counts once in its part's total.
    for (int venda : {104, 105, 106})
        item(Terminal, Sessao, {.venda = venda, .natureza = venda == 104 ? QStringLiteral("Vista") : QStringLiteral("Prazo"),
                                .produto = QStringLiteral("FP"), .total = u"1", .cliente = 31,
                                .farmaciaPopular = true});
    // The patient's shares of 4,00 and 1,00 less 0,50 make the 4,50 paid. Adding the government's
    // 29,00 gives the 33,50 expected below as the sale's total.
    vendaFarmaciaPopular(104, QStringLiteral("Vista"), 0, u"-0,5", u"4,5",
                         {{QStringLiteral("LOSARTANA"), u"20", u"4", 2}, {QStringLiteral("METFORMINA"), u"9", u"1", 1}});
    // Nothing is paid at the till here: the patient's 3,00 + 1,00 = 4,00 goes to the account of
    // customer 31.
    vendaFarmaciaPopular(105, QStringLiteral("Prazo"), 31, u"0", u"0",
                         {{QStringLiteral("ATENOLOL"), u"15", u"3", 1}, {QStringLiteral("CAPTOPRIL"), u"6", u"1", 1}});
    // Here the adjustment is a surcharge: 2,00 + 4,00 + 1,00 = 7,00 on the account of customer 32.
    vendaFarmaciaPopular(106, QStringLiteral("Prazo"), 32, u"1", u"0",
                         {{QStringLiteral("SINVASTATINA"), u"10", u"2", 1}, {QStringLiteral("GLIBENCLAMIDA"), u"8", u"4", 2}});

    auto form = abreFormulario();
    const QString arquivo = pasta.path(QStringLiteral("fechamento.pdf"));
    form->frxReport1().salvaPdf(arquivo);
    const QStringList paginas = test::textoDasPaginas(arquivo);
    ASSERT_GE(paginas.size(), 2);
    // The title and the page number, with the final page count, must be repeated on every page,
    // not just the first.
    for (int p = 0; p < paginas.size(); ++p) {
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("RESUMO DAS MOVIMENTAÇÕES DO CAIXA"))) << p;
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("%1 de %2").arg(p + 1).arg(paginas.size()))) << p;
    }

    const QStringList textos = todosOsTextos(form->frxReport1().prepara());
    EXPECT_EQ(depoisDe(textos, QStringLiteral("Total de Vendas à Vista:")), QStringLiteral("70,00"));
    // Credit sales by customer, each with its total.
    EXPECT_EQ(textos.count(QStringLiteral("31 - MARIA DA SILVA")), 1);
    EXPECT_EQ(textos.count(QStringLiteral("Operador: BRUNO CAIXA")), 2);
    // Customers 31 and 32 have one ordinary credit sale each; the Farmácia Popular ones do not add
    // to this count.
    EXPECT_EQ(textos.count(QStringLiteral("Total da Compra:")), 2);
    EXPECT_TRUE(textos.contains(QStringLiteral("16,00")));
    // 16,00 + 9,00. The item rows of sales 105 and 106 are also on credit, but being Farmácia
    // Popular they would wrongly bring it to 27,00.
    EXPECT_EQ(depoisDe(textos, QStringLiteral("Total de Vendas a Prazo:")), QStringLiteral("25,00"));
    // Farmácia Popular: what the patients paid at the till and what went to
    // their accounts, one value per sale however many medicines it had.
    EXPECT_EQ(depoisDe(textos, QStringLiteral("Total de Vendas de Farmácia Popular à Vista:")), QStringLiteral("4,50"));
    // 4,00 + 7,00. Counting a sale once for each of its two medicines would give 22,00.
    EXPECT_EQ(depoisDe(textos, QStringLiteral("Total de Vendas de Farmácia Popular a Prazo:")), QStringLiteral("11,00"));
    // The patient's name appears once for each of the three sales, although they have six
    // medicines between them.
    EXPECT_EQ(textos.count(QStringLiteral("CARLOS SOUZA")), 3);
    EXPECT_EQ(depoisDe(textos, QStringLiteral("Vl.Total da Venda:")), QStringLiteral("33,50"));
    // The cancelled sale as one block with its items, and the cancelled receipt.
    EXPECT_EQ(textos.count(QStringLiteral("Total da Venda:")), 1 + 2); // the cancelled sale, then the two credit FP sales
    // 18,00 + 2,00, the two items of sale 103.
    EXPECT_EQ(depoisDe(textos, QStringLiteral("Total das Vendas Canceladas:")), QStringLiteral("20,00"));
    // This is the wording for the type R given to recebimento above.
    EXPECT_EQ(depoisDe(textos, QStringLiteral("Natureza:")), QStringLiteral("Recebimento de Prestação"));
    EXPECT_EQ(depoisDe(textos, QStringLiteral("Total dos Recebimentos Cancelados:")), QStringLiteral("7,00"));
}

TEST_F(Fechamento, AnaliticoShowsTheReportInThePreview)
{
    casoResolvido();
    auto form = abreFormulario();
    // Declared before the handler that fills them, since the lambda holds references and the
    // values are read after the dialog has closed.
    int paginas = 0;
    QString titulo;
    DialogHost::ScopedAnswers previa(mensagens.answerer(), [&](QDialog &dialogo) {
        auto *visualizacao = qobject_cast<VisualizacaoRelatorio *>(&dialogo);
        // An ASSERT inside the lambda leaves only the lambda; the test itself goes on and then
        // fails on the values that were not filled.
        ASSERT_NE(visualizacao, nullptr);
        paginas = int(visualizacao->paginas().size());
        titulo = visualizacao->windowTitle();
        // The preview is closed from inside the handler, so that the click on BtnAnalitico below
        // can return.
        visualizacao->BtnFechar->click();
    });
    form->BtnAnalitico->click();
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(titulo.contains(QStringLiteral("Fechamento do Caixa"))) << titulo.toStdString();
    // No message box came up on the way to the preview.
    EXPECT_TRUE(textos().isEmpty());
}

} // namespace
