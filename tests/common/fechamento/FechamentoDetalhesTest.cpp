/*
 * Checks the detail pages of the cash closing form against a test database. Each test writes a
 * session with its sales, receipts and cheques, opens the form, calls AbreDetalhes and compares
 * the rows its queries then hold. Ordinary sales, cancellations and Farmácia Popular sales must
 * each reach their own page, and rows of other sessions must stay out. Programme pages repeat a
 * sale's totals on each medicine row, so those columns are added with somaPorVenda, which counts a
 * sale once. The rows have to be written before AbreDetalhes is called, and a later change shows
 * only after another call.
 */
#include "common/fechamento/SomaPorVenda.h"
#include "tests/common/fechamento/FechamentoDeTeste.h"
#include "tests/support/VendaPrograma.h"

using namespace dolvero;

namespace {

using Fechamento = test::FechamentoDeTeste;

// Takes one column of a query as display text, top to bottom. Comparing the whole list checks the
// values, the row count and the row order at once, and amounts are compared as formatted, such as
// "25,00".
QStringList coluna(const Consulta &consulta, const QString &nome)
{
    QStringList valores;
    for (const fb::Row &linha : consulta.linhas())
        valores << fb::displayText(linha[nome]);
    return valores;
}

// Every kind of row is written once or twice with values that tell it apart, so a row landing on
// the wrong page, or missing from its own, changes one of the lists compared below.
TEST_F(Fechamento, DetailQueriesListTheSessionsRowsByKind)
{
    casoResolvido();
    const QDate cancelada(2024, 5, 10);
    // Customer 31 exists, so this credit sale is expected as "31 - MARIA DA SILVA". It is written
    // before the sale of customer 99 but expected after it, so the page does not follow the order
    // of writing.
    item(Terminal, Sessao, {.venda = 10, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("ALCOOL"),
                            .total = u"12", .cliente = 31});
    // The sale must stay on the credit page even though its customer cannot be found. It is
    // expected as "0 - NÃO CONSTA", with 0 in place of the 99 stored here.
    item(Terminal, Sessao, {.venda = 11, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("GAZE"),
                            .total = u"4", .cliente = 99}); // a customer that is gone
    // Being cancelled takes this sale off the cash page, which lists only the worked case's two
    // products, and puts it on the cancelled sales page. No customer is given, hence the name
    // "Consumidor" there.
    item(Terminal, Sessao, {.venda = 12, .produto = QStringLiteral("SORO"), .total = u"6", .cancelamento = cancelada});
    cheque(Terminal, Sessao, 13, QStringLiteral("000321"), u"60");
    // The one receipt that is not cancelled, so the receipts page must have exactly one row. The
    // two below carry a cancellation date and must appear only among the cancelled receipts, each
    // described by its kind.
    recebimento(Terminal, Sessao, 31, "R", u"15");
    recebimento(Terminal, Sessao, 31, "C", u"3", cancelada);
    recebimento(Terminal, Sessao, 32, "E", u"2", cancelada);
    // The same kinds of row in another session.
    casoResolvido(Terminal, Sessao + 1);
    // Cheque 000999 differs from the 000321 of the chosen session, so a cheque query that ignored
    // the session number would show it.
    cheque(Terminal, Sessao + 1, 14, QStringLiteral("000999"), u"70");

    auto form = abreFormulario();
    form->AbreDetalhes();
    EXPECT_EQ(coluna(form->QResumoVista, QStringLiteral("PRODUTO")),
              (QStringList{QStringLiteral("DIPIRONA 500 MG"), QStringLiteral("PROTETOR SOLAR")}));
    EXPECT_EQ(coluna(form->QResumoVista, QStringLiteral("OPERADOR")),
              (QStringList{QStringLiteral("BRUNO CAIXA"), QStringLiteral("BRUNO CAIXA")}));
    EXPECT_EQ(coluna(form->QResumoPrazo, QStringLiteral("NOME")),
              (QStringList{QStringLiteral("0 - NÃO CONSTA"), QStringLiteral("31 - MARIA DA SILVA")}));
    EXPECT_EQ(coluna(form->QResumoPrazo, QStringLiteral("RESPONSAVEL")),
              (QStringList{QStringLiteral("BRUNO CAIXA"), QStringLiteral("BRUNO CAIXA")}));
    const std::vector<fb::Row> &recebimentos = form->QResumoRecebimentos.linhas();
    // Stops the test here when the count is wrong, because the next lines index the first row.
    ASSERT_EQ(recebimentos.size(), 1u);
    EXPECT_EQ(recebimentos[0].string(QStringLiteral("NOME")), QStringLiteral("31 - MARIA DA SILVA"));
    // Only the start is compared, since the receipt number that follows is not known to this test.
    EXPECT_TRUE(recebimentos[0].string(QStringLiteral("DESCRICAO")).startsWith(QStringLiteral("PAGAMENTO N° ")));
    EXPECT_EQ(coluna(form->QResumoCartao, QStringLiteral("VALORTOTAL")), QStringList{QStringLiteral("25,00")});
    EXPECT_EQ(coluna(form->QResumoCheques, QStringLiteral("CHEQUENUM")), QStringList{QStringLiteral("000321")});
    EXPECT_EQ(coluna(form->QResumoReforco, QStringLiteral("VALOR")), QStringList{QStringLiteral("10,00")});
    EXPECT_EQ(coluna(form->QResumoRetiradas, QStringLiteral("DESCRICAO")), QStringList{QStringLiteral("SANGRIA")});
    EXPECT_EQ(coluna(form->QResumoCancVendas, QStringLiteral("PRODUTO")), QStringList{QStringLiteral("SORO")});
    EXPECT_EQ(coluna(form->QResumoCancVendas, QStringLiteral("NOMECLIENTE")), QStringList{QStringLiteral("Consumidor")});
    // The kind letter decides the text: "C" gives "Recebimento de Convênio" and "E" gives "Entrada
    // de Compra".
    EXPECT_EQ(coluna(form->QResumoCancRec, QStringLiteral("DESCRICAO")),
              (QStringList{QStringLiteral("Recebimento de Convênio"), QStringLiteral("Entrada de Compra")}));
    EXPECT_EQ(coluna(form->QResumoCancRec, QStringLiteral("OPERADOR")),
              (QStringList{QStringLiteral("BRUNO CAIXA"), QStringLiteral("BRUNO CAIXA")}));

    // A deleted operator is named as such on the cancellation pages.
    db.execute(QStringLiteral("UPDATE SESSAOCAIXA SET OPERADOR = 777 WHERE IDSESSAO = ?"), {std::int64_t(Sessao)});
    // The form keeps the session it chose when it opened. This second call has to run the queries
    // again, or the cancelled sale would still show BRUNO CAIXA.
    form->AbreDetalhes();
    EXPECT_EQ(coluna(form->QResumoCancVendas, QStringLiteral("OPERADOR")),
              QStringList{QStringLiteral("Operador excluído")});
}

// Sale 3 is cash and sales 4 and 5 are credit. Sales 3 and 5 have two medicines each, so their
// pages hold two rows for one sale, and a plain sum of a per-sale column would count those sales
// twice.
TEST_F(Fechamento, FarmaciaPopularRowsRepeatTheirSaleAndItsTotalsCountOnce)
{
    sessao(Terminal, Sessao, dia(10, 8), dia(10, 18), u"0", Bruno);
    const QDate cancelada(2024, 5, 10);
    // The sales' own rows tie them to the session; the third is cancelled.
    item(Terminal, Sessao, {.venda = 3, .produto = QStringLiteral("FP"), .total = u"4,5", .farmaciaPopular = true});
    item(Terminal, Sessao, {.venda = 4, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("FP"),
                            .total = u"3", .cliente = 31, .farmaciaPopular = true});
    item(Terminal, Sessao, {.venda = 5, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("FP"),
                            .total = u"7", .cliente = 32, .farmaciaPopular = true});
    // Cancelled, so sale 6 must be missing from the cash programme page although its medicine is
    // recorded below like the others.
    item(Terminal, Sessao, {.venda = 6, .produto = QStringLiteral("FP"), .total = u"2", .farmaciaPopular = true,
                            .cancelamento = cancelada});
    // Each medicine gives the government's part, the patient's part and the quantity. Both parts
    // are for the whole line, not for one unit.
    vendaFarmaciaPopular(3, QStringLiteral("Vista"), 0, u"-0,5", u"4,5",
                         {{QStringLiteral("LOSARTANA 50 MG"), u"20", u"4", 2}, {QStringLiteral("METFORMINA"), u"9", u"1", 1}});
    vendaFarmaciaPopular(4, QStringLiteral("Prazo"), 31, u"0", u"0", {{QStringLiteral("ATENOLOL"), u"15", u"3", 1}});
    vendaFarmaciaPopular(5, QStringLiteral("Prazo"), 32, u"1", u"0",
                         {{QStringLiteral("SINVASTATINA"), u"10", u"2", 1}, {QStringLiteral("CAPTOPRIL"), u"8", u"4", 2}});
    vendaFarmaciaPopular(6, QStringLiteral("Vista"), 0, u"0", u"2", {{QStringLiteral("ATENOLOL"), u"10", u"2", 1}});
    // Sale 8 has no item row above, so nothing ties it to the session and the page must leave it
    // out.
    vendaFarmaciaPopular(8, QStringLiteral("Vista"), 0, u"0", u"9", {{QStringLiteral("ATENOLOL"), u"10", u"9", 1}});

    auto form = abreFormulario();
    form->AbreDetalhes();
    const Consulta &vista = form->QResumoFarmaPopVista;
    EXPECT_EQ(coluna(vista, QStringLiteral("PRODUTO")),
              (QStringList{QStringLiteral("LOSARTANA 50 MG"), QStringLiteral("METFORMINA")}));
    // The unit value is derived from both parts: (20,00 + 4,00) / 2 = 12,00 for the first medicine
    // and (9,00 + 1,00) / 1 = 10,00 for the second.
    EXPECT_EQ(coluna(vista, QStringLiteral("VALORUNITARIO")), (QStringList{QStringLiteral("12,00"), QStringLiteral("10,00")}));
    EXPECT_EQ(coluna(vista, QStringLiteral("VALORTOTAL")), (QStringList{QStringLiteral("24,00"), QStringLiteral("10,00")}));
    // The sale's total is 24,00 + 10,00 - 0,50 = 33,50, repeated on both of its rows.
    EXPECT_EQ(coluna(vista, QStringLiteral("TOTALGERAL")), (QStringList{QStringLiteral("33,50"), QStringLiteral("33,50")}));
    EXPECT_EQ(coluna(vista, QStringLiteral("CLIENTE")), (QStringList{QStringLiteral("Não Consta"), QStringLiteral("Não Consta")}));
    // Both rows carry the 4,50 paid. Counted once per sale the result is 4,50, where a plain sum
    // would give 9,00.
    EXPECT_EQ(somaPorVenda(vista.linhas(), QStringLiteral("VALORPAGO")), reais(u"4,5"));

    const Consulta &prazo = form->QResumoFarmaPopPrazo;
    EXPECT_EQ(coluna(prazo, QStringLiteral("CODIGOVENDA")),
              (QStringList{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("5")}));
    // Sale 5 comes to 2,00 + 4,00 + 1,00 of adjustment = 7,00 for the patient, shown on both of
    // its rows.
    EXPECT_EQ(coluna(prazo, QStringLiteral("SUBTOTALPACIENTE")),
              (QStringList{QStringLiteral("3,00"), QStringLiteral("7,00"), QStringLiteral("7,00")}));
    EXPECT_EQ(coluna(prazo, QStringLiteral("CLIENTE")),
              (QStringList{QStringLiteral("MARIA DA SILVA"), QStringLiteral("JOSE PEREIRA"), QStringLiteral("JOSE PEREIRA")}));
    // 3,00 for sale 4 and 7,00 once for sale 5, not the 17,00 of the three rows.
    EXPECT_EQ(somaPorVenda(prazo.linhas(), QStringLiteral("SUBTOTALPACIENTE")), reais(u"10"));
    // Sale 4 totals 15,00 + 3,00 = 18,00 and sale 5 totals 12,00 + 12,00 + 1,00 = 25,00, which
    // makes 43,00.
    EXPECT_EQ(somaPorVenda(prazo.linhas(), QStringLiteral("TOTALGERAL")), reais(u"43"));
}

// Two programme sales recorded by the checkout's procedures in an open
// session, one cash and one credit: the session's total counts their whole
// items, the till only what the patients paid, and the programme pages show
// each sale with its request, its medicines and its two parts.
TEST_F(Fechamento, ProgrammeSalesRecordedByTheSaleProceduresAreShownOnTheProgrammePages)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET MODULO = 'BREVATINA'"));
    sessao(Terminal, Sessao, dia(10, 8), std::nullopt, u"0", Bruno);
    fb::Attachment att = fb::Attachment::connect(db.userParams());
    const QString losartana = QStringLiteral("7896004703398");
    const QString sinvastatina = QStringLiteral("7891058017392");
    // These prices are in cents and differ on purpose from the programme's values in the requests
    // below: 5,00 a unit here against 4,50 there. That shows which source each figure on the form
    // comes from.
    test::cadastraMedicamentoPrograma(att, losartana, QStringLiteral("LOSARTANA 50MG"), 500);
    test::cadastraMedicamentoPrograma(att, sinvastatina, QStringLiteral("SINVASTATINA 20MG"), 1234);
    // The last two amounts are the government's and the patient's parts of the line in cents: 8,10
    // + 0,90 = 9,00 for two units.
    const test::SolicitacaoPrograma vista{.numero = 700, .autorizacao = QStringLiteral("AUT700"),
                                          .medicamentos = {{losartana, QStringLiteral("LOSARTANA 50MG"), 2, 30, 810, 90}}};
    const test::SolicitacaoPrograma prazo{.numero = 701, .autorizacao = QStringLiteral("AUT701"),
                                          .paciente = QStringLiteral("ANA LIMA"),
                                          .medicamentos = {{sinvastatina, QStringLiteral("SINVASTATINA 20MG"), 1, 14,
                                                            990, 210}}};
    // The request is recorded first, since the sale refers to it by number, and its items are
    // entered at the terminal before the sale is recorded.
    for (const test::SolicitacaoPrograma *s : {&vista, &prazo}) {
        test::gravaSolicitacaoPrograma(att, *s);
        test::lancaItensPrograma(att, Terminal, s->medicamentos);
        // The list holds the addresses of the two requests, so comparing pointers is enough to
        // tell the credit sale from the cash one.
        const bool aPrazo = s == &prazo;
        test::gravaVendaProgramaSozinha(att, {.prazo = aPrazo, .codigoVenda = aPrazo ? 901 : 900, .caixa = Terminal,
                                              .idSessao = Sessao, .solicitacao = s->numero,
                                              .codigoCliente = aPrazo ? 31 : 0, .atendente = Bruno,
                                              .dinheiroCentavos = aPrazo ? 0 : 500});
    }

    auto form = abreFormulario();
    // 10,00 and 12,34 of items; 0,90 of cash kept (5,00 less 4,10 change).
    EXPECT_EQ(form->LblFarmPopular->text(), QStringLiteral("22,34"));
    // Programme sales have a total of their own and must not be counted again among the ordinary
    // cash and credit sales.
    EXPECT_EQ(form->LblVendasVista->text(), QStringLiteral("0,00"));
    EXPECT_EQ(form->LblVendasPrazo->text(), QStringLiteral("0,00"));
    EXPECT_EQ(form->LblTotalVendas->text(), QStringLiteral("22,34"));
    EXPECT_EQ(form->LblDinheiro->text(), QStringLiteral("0,90"));

    form->AbreDetalhes();
    EXPECT_EQ(form->QResumoVista.quantidade(), 0);
    EXPECT_EQ(form->QResumoPrazo.quantidade(), 0);
    const Consulta &paginaVista = form->QResumoFarmaPopVista;
    const QStringList colunasVista{QStringLiteral("CODIGOVENDA"), QStringLiteral("AUTORIZACAO"),
                                   QStringLiteral("NOMEPACIENTE"), QStringLiteral("PRODUTO"),
                                   QStringLiteral("QUANTIDADE"), QStringLiteral("VALORUNITARIO"),
                                   QStringLiteral("VALORGOVERNO"), QStringLiteral("VALORPACIENTE"),
                                   QStringLiteral("VALORTOTAL"), QStringLiteral("TOTALGERAL"),
                                   QStringLiteral("VALORPAGO"), QStringLiteral("OPERADOR")};
    // Gathers one text per column. Rows are joined with a slash, so a second row would turn "900"
    // into "900/900" and fail the comparison.
    QStringList linhaVista;
    for (const QString &c : colunasVista)
        linhaVista << coluna(paginaVista, c).join(u'/');
    // The values are the request's: 9,00 / 2 = 4,50 a unit, and 0,90 paid, not the 5,00 handed
    // over.
    EXPECT_EQ(linhaVista, (QStringList{QStringLiteral("900"), QStringLiteral("AUT700"), QStringLiteral("CARLOS SOUZA"),
                                       QStringLiteral("LOSARTANA 50MG"), QStringLiteral("2,0000"),
                                       QStringLiteral("4,50"), QStringLiteral("8,10"), QStringLiteral("0,90"),
                                       QStringLiteral("9,00"), QStringLiteral("9,00"), QStringLiteral("0,90"),
                                       QStringLiteral("BRUNO CAIXA")}));
    EXPECT_EQ(somaPorVenda(paginaVista.linhas(), QStringLiteral("VALORPAGO")), reais(u"0,9"));

    const Consulta &paginaPrazo = form->QResumoFarmaPopPrazo;
    EXPECT_EQ(coluna(paginaPrazo, QStringLiteral("CODIGOVENDA")), QStringList{QStringLiteral("901")});
    // The customer who owes the sale and the patient named in the request are different people
    // here, so a query that mixed up the two columns would be noticed.
    EXPECT_EQ(coluna(paginaPrazo, QStringLiteral("CLIENTE")), QStringList{QStringLiteral("MARIA DA SILVA")});
    EXPECT_EQ(coluna(paginaPrazo, QStringLiteral("NOMEPACIENTE")), QStringList{QStringLiteral("ANA LIMA")});
    EXPECT_EQ(coluna(paginaPrazo, QStringLiteral("SOLICITACAO")), QStringList{QStringLiteral("701")});
    EXPECT_EQ(coluna(paginaPrazo, QStringLiteral("VALORUNITARIO")), QStringList{QStringLiteral("12,00")});
    // The patient's 2,10 is what the sale leaves on credit, while the total adds the government's
    // 9,90 and makes 12,00.
    EXPECT_EQ(somaPorVenda(paginaPrazo.linhas(), QStringLiteral("SUBTOTALPACIENTE")), reais(u"2,1"));
    EXPECT_EQ(somaPorVenda(paginaPrazo.linhas(), QStringLiteral("TOTALGERAL")), reais(u"12"));
}

} // namespace
