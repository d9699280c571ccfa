// PROC_EXECVENDAVISTA and PROC_EXECVENDAPRAZO with FARMACIAPOPULAR 'Y': the
// sale of a programme request's authorised medicines, recorded as the
// closing report and the programme's reversal read it, or refused whole.

#include "common/fb/Transaction.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/VendaPrograma.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <string>
#include <tuple>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace {

// The first two medicines make up request 700. All three are registered in the shop, so a refusal
// of one of them cannot come from a product that does not exist.
const QString LosartanaFP = QStringLiteral("7896004703398");
const QString SinvastatinaFP = QStringLiteral("7891058017392");
// Registered but not part of request 700; the refusal test uses it as the product the request does
// not hold.
const QString DipironaFP = QStringLiteral("7891000100103");

// Request 700: 2 packages of 30 of LOSARTANA (5,00 each at the programme's
// price; the programme pays 8,10 of the line, the patient 0,90) and 1 of 14
// of SINVASTATINA (12,34; 9,90 and 2,10).
SolicitacaoPrograma solicitacao700()
{
    SolicitacaoPrograma s;
    s.numero = 700;
    s.autorizacao = QStringLiteral("2300417000123");
    // After the code and name come packages, units per package, and the programme's and the
    // patient's parts in cents. The parts belong to the whole line, not to one package. Summed
    // over both lines they give 810 + 990 = 18.00 for the programme and 90 + 210 = 3.00 for the
    // patient, the totals the tests expect.
    s.medicamentos = {{LosartanaFP, QStringLiteral("LOSARTANA 50MG"), 2, 30, 810, 90},
                      {SinvastatinaFP, QStringLiteral("SINVASTATINA 20MG"), 1, 14, 990, 210}};
    return s;
}

// The catalogue, an open session 1 at terminal 1, customer 12, request 700
// and its medicines registered at terminal 1 with a discount of 0,50.
void lojaDoPrograma(Attachment &att)
{
    {
        // The block commits and closes this transaction before the helpers below, which take just
        // the connection, do their own writing.
        Transaction tra(att);
        att.execute(tra, QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'"));
        openTillSession(att, tra, 1, 1);
        att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, 'MARIA DA SILVA')"));
        tra.commit();
    }
    cadastraMedicamentoPrograma(att, LosartanaFP, QStringLiteral("LOSARTANA 50MG"), 500);
    cadastraMedicamentoPrograma(att, SinvastatinaFP, QStringLiteral("SINVASTATINA 20MG"), 1234);
    cadastraMedicamentoPrograma(att, DipironaFP, QStringLiteral("DIPIRONA"), 300);
    // The same list is stored as the request and entered as the terminal's items, so the sale
    // matches its request exactly. The refusal cases start from this match and break it in one
    // point each.
    const SolicitacaoPrograma s = solicitacao700();
    gravaSolicitacaoPrograma(att, s);
    lancaItensPrograma(att, 1, s.medicamentos);
    // The discount is a work row marked X with a negative value and no product code. The sale
    // records it under XXDESCONTOXX with -0.50, and it lowers the patient's part from 3.00 to
    // 2.50.
    ItemWrite desconto;
    desconto.pesagem = QStringLiteral("X");
    desconto.valorDesconto = cents(-50);
    desconto.item = 2;
    writeItemAlone(att, desconto);
}

// Cash: 5,00 handed over for what the patient owes; credit: 1,00 down and
// two instalments, to customer 12.
VendaPrograma vendaDoPrograma(bool prazo, std::int64_t numero = 500)
{
    // The patient owes 2.50. In cash, 5.00 is handed over and 2.50 goes back. On credit, three
    // instalments include the entry of 1.00, so the remaining 1.50 becomes two of 0.75. The
    // customer is set for credit alone, because a cash sale is expected to be stored without one.
    VendaPrograma v;
    v.prazo = prazo;
    v.codigoVenda = numero;
    v.solicitacao = 700;
    v.numeroCoo = 4512;
    if (prazo) {
        v.codigoCliente = 12;
        v.entradaCentavos = 100;
        v.dinheiroCentavos = 100;
        v.parcelas = 3;
    } else {
        v.dinheiroCentavos = 500;
    }
    return v;
}

// Turns each row into one text with the fields joined by a bar, so a whole result can be compared
// with a list of strings. Just the columns named in colunas are compared; others in the query are
// ignored. An empty field leaves nothing between its bars, which is why an expected row may end in
// one.
QStringList linhasPrograma(Attachment &att, const QString &sql, const std::vector<const char *> &colunas,
                   const std::vector<Value> &params = {})
{
    Transaction tra(att, TransactionOptions::reading());
    QStringList out;
    for (const Row &r : att.query(tra, sql, params)) {
        QStringList campos;
        for (const char *c : colunas) {
            const Value &v = r[QLatin1String(c)];
            // Numerics go through dec, which shows the decimals of the column, such as 2.000 or
            // 8.1000. The expected texts therefore check the scale along with the value.
            if (std::holds_alternative<Numeric>(v))
                campos << QString::fromStdString(dec(r, c));
            else
                campos << displayText(v);
        }
        out << campos.join(u'|');
    }
    return out;
}

// The parameter pairs the kind of sale, true for credit, with the database mode, so one test body
// covers both procedures in both modes.
class VendaProgramaTest : public ::testing::TestWithParam<std::tuple<bool, DbMode>>
{
};

TEST_P(VendaProgramaTest, TheSaleIsMarkedAndRecordsTheRequestsMedicinesAndThePatientPaysItsPart)
{
    const auto [prazo, modo] = GetParam();
    // Has to stand before the database is created, so that a mode that cannot run here is left
    // before anything needs its server.
    DOLVERO_SKIP_WITHOUT_SERVER(modo);
    ShopDatabase db(modo);
    Attachment att = Attachment::connect(db.userParams());
    lojaDoPrograma(att);

    gravaVendaProgramaSozinha(att, vendaDoPrograma(prazo));

    // Every row of the sale, the discount's too, is the programme's; the
    // stock goes down as for any sale.
    EXPECT_EQ(linhasPrograma(att, QStringLiteral("SELECT CODIGOPRODUTO, QUANTIDADE, PRECOTOTAL, FARMACIAPOPULAR, NATUREZA, "
                                         "NUMEROCOO FROM VENDAS WHERE VENDA = 500 ORDER BY SEQUENCIAL"),
                     {"CODIGOPRODUTO", "QUANTIDADE", "PRECOTOTAL", "FARMACIAPOPULAR", "NUMEROCOO"}),
              (QStringList{LosartanaFP + QStringLiteral("|2.000|10.00|Y|4512"),
                           SinvastatinaFP + QStringLiteral("|1.000|12.34|Y|4512"),
                           QStringLiteral("XXDESCONTOXX|1.000|-0.50|Y|4512")}));
    // Stock is counted in packages: it falls by 2 and by 1, not by the 60 and 14 units inside
    // them.
    EXPECT_EQ(stockOf(att, LosartanaFP), "98.000");
    EXPECT_EQ(stockOf(att, SinvastatinaFP), "99.000");
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS WHERE CAIXA = 1")), 0);

    // The sale for the closing report and the reversal: the request's
    // patient and authorisation, the document number, the programme's and
    // the patient's parts (0,90 + 2,10 less the discount: 2,50 owed).
    const QString natureza = prazo ? QStringLiteral("Prazo") : QStringLiteral("Vista");
    // The placeholders are what differs between the two kinds. %1 is the kind itself. %2 is the
    // customer, empty for cash. %3 is the amount the patient paid at the till: the entry of 1.00
    // on credit, or the 2.50 owed in cash, not the 5.00 handed over.
    EXPECT_EQ(linhasPrograma(att, QStringLiteral("SELECT * FROM VENDASFARMACIAPOPULAR"),
                     {"CODIGOVENDA", "NATUREZA", "CODIGOCLIENTE", "SOLICITACAO", "AUTORIZACAO", "NOMEPACIENTE",
                      "CPFPACIENTE", "CRM", "ESTADOCRM", "DATAPRESCRICAO", "NUMEROCUPOMFISCAL", "TOTALGOVERNO",
                      "TOTALPACIENTE", "DESCONTO_ACRESCIMO", "VALORPAGO", "PBM"}),
              QStringList{QStringLiteral("500|%1|%2|700|2300417000123|CARLOS SOUZA|987.654.321-00|12345|SP|"
                                         "02/05/2024|4512|18.00|3.00|-0.50|%3|FARM.POPULAR")
                              .arg(natureza, prazo ? QStringLiteral("12") : QString(),
                                   prazo ? QStringLiteral("1.00") : QStringLiteral("2.50"))});
    // The join also requires the same HORA in both tables, so a sale stamped with two different
    // times would return no row and fail. ROWS 1 is needed because the sale has three rows in
    // VENDAS, which would repeat the date.
    EXPECT_EQ(linhasPrograma(att, QStringLiteral("SELECT F.DATA, V.DATA AS DATAVENDA FROM VENDASFARMACIAPOPULAR F "
                                         "JOIN VENDAS V ON V.VENDA = F.CODIGOVENDA AND V.HORA = F.HORA ROWS 1"),
                     {"DATA"}),
              QStringList{serverToday(att).toString(QStringLiteral("dd/MM/yyyy"))});
    // One row per medicine: the line's values, packages, units per package.
    EXPECT_EQ(linhasPrograma(att, QStringLiteral("SELECT * FROM ITENSVENDAFARMACIAPOPULAR ORDER BY SEQUENCIAL"),
                     {"CODIGOVENDA", "CODIGOPRODUTO", "PRODUTO", "VALORUNITARIOGOVERNO", "VALORUNITARIOPACIENTE",
                      "QUANTIDADE", "QUANTIDADEEXTORNADA", "QUANTIDADEEMBALAGEM", "QUANTIDADEAEXTORNAR"}),
              (QStringList{QStringLiteral("500|") + LosartanaFP
                               + QStringLiteral("|LOSARTANA 50MG|8.1000|0.9000|2.0000|0.0000|30.0000|"),
                           QStringLiteral("500|") + SinvastatinaFP
                               + QStringLiteral("|SINVASTATINA 20MG|9.9000|2.1000|1.0000|0.0000|14.0000|")}));

    // The till takes what the patient owes: 2,50 of 5,00 (2,50 change), or
    // the entry of 1,00 and 1,50 in two instalments on the account.
    EXPECT_EQ(linhasPrograma(att, QStringLiteral("SELECT DINHEIRO, TOTAL, TROCO FROM CAIXA WHERE CODIGOVENDA = 500"),
                     {"DINHEIRO", "TOTAL", "TROCO"}),
              QStringList{prazo ? QStringLiteral("1.00|1.00|0.00") : QStringLiteral("5.00|2.50|2.50")});
    // On credit the 2.50 owed less the entry of 1.00 leaves 1.50: two instalments of 0.75 and one
    // debit of 1.50. The instalments and the statement both carry the request number, which ties
    // the debt to the request.
    if (prazo) {
        EXPECT_EQ(linhasPrograma(att, QStringLiteral("SELECT VALOR, FARMACIAPOPULAR, SOLICITACAOFP FROM PARCELADECOMPRA "
                                             "WHERE CODIGOVENDA = 500 ORDER BY VENCIMENTO"),
                         {"VALOR", "FARMACIAPOPULAR", "SOLICITACAOFP"}),
                  (QStringList{QStringLiteral("0.75|Y|700"), QStringLiteral("0.75|Y|700")}));
        EXPECT_EQ(linhasPrograma(att, QStringLiteral("SELECT DEBITO, RECIBO, SOLICITACAOFP FROM FICHA WHERE CODIGO = 12"),
                         {"DEBITO", "RECIBO", "SOLICITACAOFP"}),
                  QStringList{QStringLiteral("1.50|500|700")});
        EXPECT_EQ(linhasPrograma(att, QStringLiteral("SELECT TIPO, VALOR FROM RECEBIMENTOS"), {"TIPO", "VALOR"}),
                  QStringList{QStringLiteral("E|1.00")});
    }
}

// Both kinds of sale in both modes give four runs.
INSTANTIATE_TEST_SUITE_P(Modes, VendaProgramaTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(DbMode::Embedded, DbMode::Server)),
                         [](const auto &info) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and needs each to be unique, hence the kind and the mode joined by
                             // an underscore.
                             return std::string(std::get<0>(info.param) ? "Prazo" : "Vista") + "_"
                                 + modeName(std::get<1>(info.param));
                         });

// A programme sale that is not its request's authorised medicines, each of
// them, is refused: nothing of it is written and the terminal keeps its work.
class VendaProgramaRecusadaTest : public ::testing::TestWithParam<DbMode>
{
};

TEST_P(VendaProgramaRecusadaTest, ASaleOutsideItsRequestIsRefusedAndWritesNothing)
{
    struct Caso
    {
        const char *oque;
        bool prazo;
        std::function<void(Attachment &, VendaPrograma &)> prepara;
        const char *mensagem;
    };
    // The order matters, because what a case does to the work rows stays for the next one. The
    // first three change the sale alone. The fourth adds DIPIRONA, the fifth removes it again
    // together with SINVASTATINA, and the last puts SINVASTATINA back before it sells the request.
    const Caso casos[] = {
        {"a cash sale of a request without rows", false, [](Attachment &, VendaPrograma &v) { v.solicitacao = 701; },
         "Não há medicamentos autorizados para a solicitação 701 do Farmácia Popular!!!"},
        {"a credit sale of a request without rows", true, [](Attachment &, VendaPrograma &v) { v.solicitacao = 701; },
         "Não há medicamentos autorizados para a solicitação 701 do Farmácia Popular!!!"},
        {"no request number", false, [](Attachment &, VendaPrograma &v) { v.solicitacao = 0; },
         "Informe o número da solicitação do Farmácia Popular!!!"},
        {"a product the request does not hold", false,
         [](Attachment &att, VendaPrograma &) { lancaItensPrograma(att, 1, {{DipironaFP, {}, 1, 1, 0, 0}}); },
         "O produto 7891000100103 não foi autorizado na solicitação 700 do Farmácia Popular!!!"},
        {"a medicine of the request not sold", true,
         [](Attachment &att, VendaPrograma &) {
             Transaction tra(att);
             // DIPIRONA is deleted too, since the refusal before this case kept its row. With it
             // still there, the sale would have two faults and not just the missing SINVASTATINA.
             att.execute(tra, QStringLiteral("DELETE FROM AUXVENDAS WHERE CODIGOPRODUTO IN (?, ?)"),
                         {SinvastatinaFP, DipironaFP});
             tra.commit();
         },
         "O medicamento 7891058017392 da solicitação 700 do Farmácia Popular não foi lançado na venda!!!"},
        {"a request already sold", false,
         [](Attachment &att, VendaPrograma &) {
             // Completes the items again, because the previous case left LOSARTANA as the only
             // medicine at the terminal.
             lancaItensPrograma(att, 1, {solicitacao700().medicamentos[1]});
             // This sale must succeed: it is the earlier sale, number 499, that the refusal has to
             // name.
             gravaVendaProgramaSozinha(att, vendaDoPrograma(false, 499));
             // Sale 499 used up the terminal's rows, so the medicines are entered once more. The
             // second sale then matches the request, and the earlier sale is the one reason left
             // to refuse it.
             lancaItensPrograma(att, 1, solicitacao700().medicamentos);
         },
         "A solicitação 700 do Farmácia Popular já foi vendida na venda 499!!!"},
    };

    // The cases in order on one shop: each refusal leaves it as it was, and
    // each case changes only what it names.
    const DbMode modo = GetParam();
    DOLVERO_SKIP_WITHOUT_SERVER(modo);
    ShopDatabase db(modo);
    Attachment att = Attachment::connect(db.userParams());
    lojaDoPrograma(att);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.oque);
        // A new sale for each case, since prepara may change its fields, and a request number of
        // 701 or 0 must not reach the next case.
        VendaPrograma venda = vendaDoPrograma(c.prazo);
        c.prepara(att, venda);
        // These counts are taken after prepara, so they include what the case itself did. In the
        // last case sale 499 is already recorded: one programme sale exists and the stock of
        // LOSARTANA is down by its two packages. Fixed expected values would not fit all the
        // cases.
        const std::int64_t trabalho = countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS WHERE CAIXA = 1"));
        const std::int64_t programa = countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDASFARMACIAPOPULAR"));
        const std::string estoque = stockOf(att, LosartanaFP);

        const QString erro = refusal([&] { gravaVendaProgramaSozinha(att, venda); });
        EXPECT_TRUE(erro.contains(utf8(c.mensagem))) << erro.toStdString();
        // The checks look for number 500, the refused sale, because the rows of sale 499 are
        // rightly there in the last case.
        EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE VENDA = 500")), 0);
        EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDASFARMACIAPOPULAR")), programa);
        EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM ITENSVENDAFARMACIAPOPULAR WHERE CODIGOVENDA = 500")),
                  0);
        EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CODIGOVENDA = 500")), 0);
        EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE CODIGOVENDA = 500")), 0);
        EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS WHERE CAIXA = 1")), trabalho);
        EXPECT_EQ(stockOf(att, LosartanaFP), estoque);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, VendaProgramaRecusadaTest, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return modeName(info.param); });

// Two terminals selling one request at the same moment: the second meets the
// first's hold on the medicines' stock and, once the first committed, the
// refusal of a request already sold.
class VendaProgramaConcorrenteTest : public ::testing::TestWithParam<DbMode>
{
};

TEST_P(VendaProgramaConcorrenteTest, ARequestSoldAtAnotherTerminalWaitsForItAndIsThenRefused)
{
    const DbMode modo = GetParam();
    DOLVERO_SKIP_WITHOUT_SERVER(modo);
    ShopDatabase db(modo);
    Attachment att = Attachment::connect(db.userParams());
    // A second connection stands for the other terminal, so that its sale runs against the first
    // one while that is still open.
    Attachment outro = Attachment::connect(db.userParams());
    lojaDoPrograma(att);
    {
        // Terminal 2 gets an open till session of its own, committed here so that the other
        // connection can see it.
        Transaction tra(att);
        openTillSession(att, tra, 2, 1);
        tra.commit();
    }
    // Terminal 2 holds the same medicines but no discount row, so it has two work rows, the number
    // checked at the end.
    lancaItensPrograma(att, 2, solicitacao700().medicamentos);
    VendaPrograma segunda = vendaDoPrograma(false, 501);
    segunda.caixa = 2;

    // Left open on purpose until the second sale has been tried: its changes to the stock are made
    // but not committed, and that is what the second sale runs into.
    Transaction primeira(att);
    gravaVendaPrograma(att, primeira, vendaDoPrograma(false, 500));
    const QString conflito = refusal([&] {
        // This attempt has to fail at once and not wait. The first sale is committed further down
        // by this same thread, so a transaction waiting for it here would never be released.
        Transaction t(outro, TransactionOptions{false, false, 0});
        gravaVendaPrograma(outro, t, segunda);
        t.commit();
    });
    // Firebird may word the clash either way, as a lock conflict or as conflicting updates; both
    // mean that the other transaction holds the row.
    EXPECT_TRUE(conflito.contains(QStringLiteral("lock conflict")) || conflito.contains(QStringLiteral("update conflicts")))
        << conflito.toStdString();
    primeira.commit();

    // The same sale again, now in a new transaction that sees sale 500 committed. The lock is
    // gone, so the refusal must come from the rule that a request is sold once, and it names the
    // sale that took it.
    const QString vendida = refusal([&] { gravaVendaProgramaSozinha(outro, segunda); });
    EXPECT_TRUE(vendida.contains(utf8("A solicitação 700 do Farmácia Popular já foi vendida na venda 500!!!")))
        << vendida.toStdString();
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE VENDA = 501")), 0);
    // The one programme sale is number 500; neither attempt of the second terminal left a row.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDASFARMACIAPOPULAR")), 1);
    // Both medicines are still entered at terminal 2, so the failed attempts cost the operator
    // none of the work.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS WHERE CAIXA = 2")), 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, VendaProgramaConcorrenteTest, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return modeName(info.param); });

} // namespace
