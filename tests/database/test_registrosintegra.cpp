// The two reading procedures of the Sintegra file and the stock report:
// PROC_REGISTRO61 (the period's consumer invoices, per invoice and rate)
// and PROC_REGISTRO74 (each product's stock at the end of a past day), over
// invoices, sales, corrections and transfers recorded by their own
// procedures, on both engines.

#include "common/fb/Transaction.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace registrosintegra_banco {

// Invoice types: 1 an entry that moves the stock, 2 an exit that moves it,
// 3 a consumer sale issued by the shop that does not (CFOP 5102, ST 5405
// in the shop's state).
void seedTypes(Attachment &att, Transaction &tra)
{
    att.execute(tra, QStringLiteral("UPDATE PADRAO SET ESTADO = 'SP', DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'"));
    const QString tipo = QStringLiteral(
        "INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
        "PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO) "
        "VALUES (?, ?, ?, ?, ?, 'C', 'Y', ?, ?, ?, ?)");
    att.execute(tra, tipo, {std::int64_t(1), QStringLiteral("COMPRA"), QStringLiteral("E"), QStringLiteral("T"),
                            QStringLiteral("Y"), std::int64_t(1102), std::int64_t(2102), std::int64_t(1403),
                            std::int64_t(2403)});
    att.execute(tra, tipo, {std::int64_t(2), QStringLiteral("DEVOLUCAO"), QStringLiteral("S"), QStringLiteral("P"),
                            QStringLiteral("Y"), std::int64_t(5202), std::int64_t(6202), std::int64_t(5411),
                            std::int64_t(6411)});
    att.execute(tra, tipo, {std::int64_t(3), QStringLiteral("VENDA CONSUMIDOR"), QStringLiteral("S"),
                            QStringLiteral("P"), QStringLiteral("N"), std::int64_t(5102), std::int64_t(6102),
                            std::int64_t(5405), std::int64_t(6404)});
}

// One work row of the invoice form: its product, quantity and fraction,
// value, tax class, rate, base reduction (%) and base typed (BC).
struct Item
{
    QString codigo = QStringLiteral("A");
    std::int64_t quantidadeMilesimos = 1000;
    std::int64_t fracionamento = 1;
    std::int64_t totalCentavos = 100;
    QString tributacao = utf8("Base de Cálculo Integral");
    Value aliquota = Numeric{0, 4};
    Value reducao = Numeric{0, 4};
    std::int64_t bcCentavos = 0;
};

void addItem(Attachment &att, const Item &i)
{
    runAlone(att, QStringLiteral(
        "INSERT INTO AUXCADASTRANOTA (CAIXA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, FRACIONAMENTO, UNIDADE, CHECADO, "
        "VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO, TRIBUTACAO, ALIQUOTA, BASECALCULO, IPI, CST, "
        "ALTERARPRECO, BC, ICMS) VALUES (1, ?, ?, ?, ?, 'UN', 'OK', ?, ?, 0, ?, 'SIM', ?, ?, ?, 0, '000', 'N', ?, 0)"),
        {i.codigo, QStringLiteral("PRODUTO ") + i.codigo, thousandths(i.quantidadeMilesimos), i.fracionamento,
         Numeric{i.totalCentavos * 100, 4}, cents(i.totalCentavos), cents(i.totalCentavos),
         i.tributacao.isNull() ? Value{} : Value{i.tributacao}, i.aliquota, i.reducao, cents(i.bcCentavos)});
}

// The header of one registration; the products' total is the items'.
struct Nota
{
    std::int64_t tipo = 3;
    QDate data;
    QString modelo = QStringLiteral("02");
    QString serie = QStringLiteral("D");
    QString subserie = QStringLiteral("1");
    std::int64_t numero = 0;
    std::int64_t produtosCentavos = 0;
    std::int64_t freteCentavos = 0;
};

// Registers the terminal's work rows as the invoice form does; its
// SEQUENCIAL.
std::int64_t registra(Attachment &att, const Nota &n)
{
    Transaction tra(att);
    att.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_CADASTRANOTA(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {std::int64_t(1), n.tipo, QString(), n.data, n.data, QStringLiteral("11.222.333/0001-81"),
                 QStringLiteral("1234567890"), QStringLiteral("CLIENTE"), QString(), std::int64_t(0), QString(),
                 QString(), QString(), std::int64_t(0), QStringLiteral("SP"), QString(), QString(), QString(), n.modelo,
                 n.serie, n.subserie, n.numero, cents(n.produtosCentavos), cents(0), cents(0), cents(0), cents(0),
                 cents(0), cents(0), cents(0), cents(n.freteCentavos), cents(0), cents(0), cents(0),
                 cents(n.produtosCentavos + n.freteCentavos), std::int64_t(9), QString(), QString(),
                 QStringLiteral("N"), QString(), QString(), QString(), std::int64_t(1)});
    tra.commit();
    return countOf(att, QStringLiteral("SELECT MAX(SEQUENCIAL) FROM NOTASENTRADASESAIDAS"));
}

void cancela(Attachment &att, std::int64_t sequencial)
{
    runAlone(att, QStringLiteral("UPDATE NOTASENTRADASESAIDAS SET CANCELADO = 'Y' WHERE SEQUENCIAL = ?"),
             {sequencial});
}

Value aliquota(std::int64_t percent)
{
    return Numeric{percent * 10000, 4};
}

/* ------------------------------------------------------------------------ */
/* PROC_REGISTRO61                                                          */
/* ------------------------------------------------------------------------ */

class Registro61 : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        db.emplace(GetParam());
        att = Attachment::connect(db->userParams());
        Transaction tra(att);
        seedTypes(att, tra);
        tra.commit();
    }

    // Each row as "NUMERO dd/MM ALIQUOTA VALORTOTAL BASECALCULO VALORICMS OUTRAS ISENTANAOTRIBUTADAS".
    std::vector<std::string> linhas(const QDate &inicio, const QDate &fim)
    {
        std::vector<std::string> out;
        for (const Row &r : queryAlone(att, QStringLiteral("SELECT * FROM PROC_REGISTRO61(?, ?)"), {inicio, fim})) {
            EXPECT_EQ(r.string(QStringLiteral("MODELO")), QStringLiteral("02"));
            EXPECT_EQ(r.string(QStringLiteral("SERIE")), QStringLiteral("D"));
            EXPECT_EQ(r.string(QStringLiteral("SUBSERIE")), QStringLiteral("1"));
            out.push_back(std::to_string(r.integer(QStringLiteral("NUMERO")).value_or(-1)) + " "
                          + r.date(QStringLiteral("DATA"))->toString(QStringLiteral("dd/MM")).toStdString() + " "
                          + dec(r, "ALIQUOTA") + " " + dec(r, "VALORTOTAL") + " " + dec(r, "BASECALCULO") + " "
                          + dec(r, "VALORICMS") + " " + dec(r, "OUTRAS") + " " + dec(r, "ISENTANAOTRIBUTADAS"));
        }
        return out;
    }

    std::optional<ShopDatabase> db;
    Attachment att;
};

// February 2024: invoice 101 with two taxed rates (18 %, one item with its
// base typed; 12 % with a third of the base reduced), an exempt item, a
// tax-substitution item and freight; invoice 102 with two taxed rates, an
// untaxed item of no value and freight; invoice 106 on the period's last
// day. Left out: 103 (cancelled), 104 (model 55), 105 (March).
//
// 101: 18 % base 100,00 + 10,01 = 110,01, ICMS 19,80; 12 % base
// 50,00 x 0,666667 = 33,33, ICMS 4,00 (3,9996 rounded); at rate 0 the
// exempt 7,00 and, its last group being the tax substitution, other 30,00
// + the rest 212,05 - 110,01 - 33,33 - 7,00 - 30,00 = 61,71. 102: its last
// group counting is the 18 % one (the untaxed one is worth nothing), which
// takes the freight.
TEST_P(Registro61, ThePeriodsConsumerInvoicesPerRateSplitAsTheirItemsAndAddUpToTheirTotals)
{
    const QDate dia10(2024, 2, 10);
    addItem(att, {.totalCentavos = 10000, .aliquota = aliquota(18)});
    addItem(att, {.totalCentavos = 5000, .tributacao = utf8("Base de Cálculo Reduzida"), .aliquota = aliquota(12),
                  .reducao = Numeric{333333, 4}});
    addItem(att, {.totalCentavos = 2005, .aliquota = aliquota(18), .bcCentavos = 1001});
    addItem(att, {.totalCentavos = 700, .tributacao = utf8("Isenta")});
    addItem(att, {.totalCentavos = 3000, .tributacao = utf8("Substituição Tributária")});
    registra(att, {.data = dia10, .numero = 101, .produtosCentavos = 20705, .freteCentavos = 500});

    addItem(att, {.totalCentavos = 10000, .aliquota = aliquota(18)});
    addItem(att, {.totalCentavos = 0, .tributacao = utf8("Não Tributada")});
    addItem(att, {.totalCentavos = 4000, .aliquota = aliquota(7)});
    registra(att, {.data = dia10, .numero = 102, .produtosCentavos = 14000, .freteCentavos = 1000});

    addItem(att, {.totalCentavos = 9900, .aliquota = aliquota(18)});
    cancela(att, registra(att, {.data = QDate(2024, 2, 12), .numero = 103, .produtosCentavos = 9900}));
    addItem(att, {.totalCentavos = 9900, .aliquota = aliquota(18)});
    registra(att, {.data = dia10, .modelo = QStringLiteral("55"), .numero = 104, .produtosCentavos = 9900});
    addItem(att, {.totalCentavos = 9900, .aliquota = aliquota(18)});
    registra(att, {.data = QDate(2024, 3, 1), .numero = 105, .produtosCentavos = 9900});
    addItem(att, {.totalCentavos = 300, .tributacao = utf8("Isenta")});
    registra(att, {.data = QDate(2024, 2, 29), .numero = 106, .produtosCentavos = 300});

    const std::vector<std::string> esperadas = {
        "101 10/02 0.0000 68.71 0.00 0.00 61.71 7.00",    "101 10/02 12.0000 33.33 33.33 4.00 0.00 0.00",
        "101 10/02 18.0000 110.01 110.01 19.80 0.00 0.00", "102 10/02 7.0000 40.00 40.00 2.80 0.00 0.00",
        "102 10/02 18.0000 110.00 100.00 18.00 10.00 0.00", "106 29/02 0.0000 3.00 0.00 0.00 0.00 3.00",
    };
    EXPECT_EQ(linhas(QDate(2024, 2, 1), QDate(2024, 2, 29)), esperadas);

    // Each invoice's rows add up to its total.
    const auto porNota = queryAlone(att, QStringLiteral(
        "SELECT R.NUMERO, SUM(R.VALORTOTAL) AS SOMA, MAX(N.TOTALGERALNOTA) AS TOTAL "
        "FROM PROC_REGISTRO61(?, ?) R JOIN NOTASENTRADASESAIDAS N ON N.NUMERONOTAFISCAL = R.NUMERO "
        "GROUP BY R.NUMERO ORDER BY R.NUMERO"), {QDate(2024, 2, 1), QDate(2024, 2, 29)});
    ASSERT_EQ(porNota.size(), 3u);
    for (const Row &r : porNota)
        EXPECT_EQ(dec(r, "SOMA"), dec(r, "TOTAL")) << "invoice " << r.integer(QStringLiteral("NUMERO")).value_or(0);
    EXPECT_EQ(dec(porNota[0], "SOMA"), "212.05");

    // The record's own grouping: one line per day and rate with the range of
    // numbers and the sums.
    std::vector<std::string> registros;
    for (const Row &r : queryAlone(att, QStringLiteral(
             "SELECT DATA, MODELO, SERIE, SUBSERIE, ALIQUOTA, MIN(NUMERO) AS NUMEROINICIAL, "
             "MAX(NUMERO) AS NUMEROFINAL, SUM(COALESCE(VALORTOTAL, 0.00)) AS VALORTOTAL, "
             "SUM(COALESCE(BASECALCULO, 0.00)) AS BASECALCULO, SUM(COALESCE(VALORICMS, 0.00)) AS VALORICMS, "
             "SUM(COALESCE(OUTRAS, 0.00)) AS OUTRAS, SUM(COALESCE(ISENTANAOTRIBUTADAS, 0.00)) AS ISENTANAOTRIBUTADAS "
             "FROM PROC_REGISTRO61(?, ?) GROUP BY DATA, MODELO, SERIE, SUBSERIE, ALIQUOTA "
             "ORDER BY DATA, ALIQUOTA"), {QDate(2024, 2, 1), QDate(2024, 2, 29)}))
        registros.push_back(dec(r, "ALIQUOTA") + " " + std::to_string(*r.integer(QStringLiteral("NUMEROINICIAL")))
                            + "-" + std::to_string(*r.integer(QStringLiteral("NUMEROFINAL"))) + " "
                            + dec(r, "VALORTOTAL") + " " + dec(r, "BASECALCULO") + " " + dec(r, "VALORICMS") + " "
                            + dec(r, "OUTRAS") + " " + dec(r, "ISENTANAOTRIBUTADAS"));
    const std::vector<std::string> registrosEsperados = {
        "0.0000 101-101 68.71 0.00 0.00 61.71 7.00",    "7.0000 102-102 40.00 40.00 2.80 0.00 0.00",
        "12.0000 101-101 33.33 33.33 4.00 0.00 0.00",   "18.0000 101-102 220.01 210.01 37.80 10.00 0.00",
        "0.0000 106-106 3.00 0.00 0.00 0.00 3.00",
    };
    EXPECT_EQ(registros, registrosEsperados);

    // March holds only invoice 105; January nothing.
    EXPECT_EQ(linhas(QDate(2024, 3, 1), QDate(2024, 3, 31)),
              std::vector<std::string>{"105 01/03 18.0000 99.00 99.00 17.82 0.00 0.00"});
    EXPECT_TRUE(linhas(QDate(2024, 1, 1), QDate(2024, 1, 31)).empty());
}

// An invoice none of whose items has a tax class still gives its total,
// as "other" at rate 0, so that no invoice of the period goes missing.
TEST_P(Registro61, AnInvoiceWithoutTaxedItemsGivesItsTotalAsOther)
{
    addItem(att, {.totalCentavos = 1250, .tributacao = QString()});
    registra(att, {.data = QDate(2024, 2, 5), .numero = 7, .produtosCentavos = 1250, .freteCentavos = 100});
    EXPECT_EQ(linhas(QDate(2024, 2, 1), QDate(2024, 2, 29)),
              std::vector<std::string>{"7 05/02 0.0000 13.50 0.00 0.00 13.50 0.00"});
}

INSTANTIATE_TEST_SUITE_P(Modes, Registro61, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return modeName(info.param); });

/* ------------------------------------------------------------------------ */
/* PROC_REGISTRO74                                                          */
/* ------------------------------------------------------------------------ */

class Registro74 : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        db.emplace(GetParam());
        att = Attachment::connect(db->userParams());
        Attachment admin = db->connectAdmin();
        Transaction tra(admin);
        seedTypes(admin, tra);
        admin.execute(tra, QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (15001, 'LAB')"));
        admin.execute(tra, QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (3, 'MEDICAMENTOS')"));
        admin.execute(tra, QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (4, 'GENERICOS', 3)"));
        admin.execute(tra, QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, ESTOQUE) VALUES (1, 'BASE', 0)"));
        insertSaleProduct(admin, tra, QStringLiteral("0OLD"), 100, 5000);
        insertSaleProduct(admin, tra, QStringLiteral("A"), 500, 10000);
        insertSaleProduct(admin, tra, QStringLiteral("B"), 200, 20000);
        insertSaleProduct(admin, tra, QStringLiteral("C"), 1000, 7000);
        admin.execute(tra, QStringLiteral(
            "UPDATE PRODUTOS SET LABORATORIO = 15001, SECAO = 3, SUBSECAO = 4, FORNECEDOR = 9, UNIDADE = 'CX', "
            "ALIQUOTA = 18, NCM = '30049099', PRECOCUSTO = 2.5 WHERE CODIGO = 'C'"));
        admin.execute(tra, QStringLiteral("UPDATE PRODUTOS SET MATERIAPRIMA = 1, QUANTIDADECONVERSAO = 2 "
                                          "WHERE CODIGO = 'B'"));
        openTillSession(admin, tra, 1, 1);
        tra.commit();
        hoje = serverToday(att);
        dia = hoje.addDays(-10);
    }

    void vende(std::int64_t venda, const char *codigo, std::int64_t milesimos)
    {
        ItemWrite w;
        w.codigo = QString::fromLatin1(codigo);
        w.quantidade = thousandths(milesimos);
        writeItemAlone(att, w);
        CashSale sale;
        sale.codigoVenda = venda;
        sale.valorDinheiro = cents(100000);
        Transaction tra(att);
        recordSale(att, tra, sale);
        tra.commit();
    }

    void executa(const QString &sql, const std::vector<Value> &params)
    {
        Transaction tra(att);
        att.execute(tra, sql, params);
        tra.commit();
    }

    // Each product's stock at the end of the day, as "A 12.000 B 20.000 ...".
    std::string estoquesEm(const QDate &data)
    {
        std::string s;
        for (const Row &r : queryAlone(att, QStringLiteral("SELECT CODIGO, ESTOQUEATUAL FROM PROC_REGISTRO74(?)"),
                                       {data}))
            s += (s.empty() ? "" : " ") + r.string(QStringLiteral("CODIGO")).toStdString() + " "
                 + dec(r, "ESTOQUEATUAL");
        return s;
    }

    std::optional<ShopDatabase> db;
    Attachment att;
    QDate hoje;
    QDate dia;
};

// Product A: 10 units, an entry of 3 dated five days before the day, a sale
// of 1 made the day before it and cancelled after it; after the day an
// entry of 2 packages of 6 units, an entry of 5 that was cancelled, a sale
// of 4 and a correction from 21 to 18. B: 20 units, an entry of 4 before
// the day that was cancelled, an exit of 1 after it and a transfer of 2 to
// production. C: 7 units, a sale of a quarter after the day. 0OLD, whose
// correction is left when the product goes, is no product.
TEST_P(Registro74, TheStockAtTheEndOfAPastDayUndoesEveryLaterMovement)
{
    addItem(att, {.codigo = QStringLiteral("A"), .quantidadeMilesimos = 3000});
    registra(att, {.tipo = 1, .data = dia.addDays(-5), .modelo = QStringLiteral("55"), .numero = 1,
                   .produtosCentavos = 100});
    addItem(att, {.codigo = QStringLiteral("A"), .quantidadeMilesimos = 2000, .fracionamento = 6});
    registra(att, {.tipo = 1, .data = dia.addDays(2), .modelo = QStringLiteral("55"), .numero = 2,
                   .produtosCentavos = 100});
    addItem(att, {.codigo = QStringLiteral("A"), .quantidadeMilesimos = 5000});
    cancela(att, registra(att, {.tipo = 1, .data = dia.addDays(1), .modelo = QStringLiteral("55"), .numero = 3,
                                .produtosCentavos = 100}));
    addItem(att, {.codigo = QStringLiteral("B"), .quantidadeMilesimos = 4000});
    cancela(att, registra(att, {.tipo = 1, .data = dia.addDays(-2), .modelo = QStringLiteral("55"), .numero = 4,
                                .produtosCentavos = 100}));
    addItem(att, {.codigo = QStringLiteral("B"), .quantidadeMilesimos = 1000});
    registra(att, {.tipo = 2, .data = dia.addDays(3), .modelo = QStringLiteral("55"), .numero = 5,
                   .produtosCentavos = 100});

    vende(601, "A", 4000);
    vende(602, "A", 1000);
    vende(603, "C", 250);
    // Sale 602 was made the day before the day, and is cancelled now.
    Attachment admin = db->connectAdmin();
    runAlone(admin, QStringLiteral("UPDATE VENDAS SET DATA = ? WHERE VENDA = 602"), {dia.addDays(-1)});
    const auto coo = countOf(att, QStringLiteral("SELECT MAX(NUMEROCOO) FROM VENDAS WHERE VENDA = 602"));
    {
        Transaction tra(att);
        const auto resposta = att.query(
            tra, QStringLiteral("SELECT MENSAGEM FROM PROC_EXTORNAVENDA_ECF('NAOFISCAL', ?, 7, 'JOAO')"), {coo});
        tra.commit();
        ASSERT_EQ(resposta.size(), 1u);
        ASSERT_EQ(resposta[0].string(QStringLiteral("MENSAGEM")), QStringLiteral("Venda cancelada com sucesso!!!"));
    }

    executa(QStringLiteral("EXECUTE PROCEDURE PROC_ALTERAESTOQUE(?, ?, 7, 'JOAO')"),
            {QStringLiteral("A"), thousandths(18000)});
    executa(QStringLiteral("EXECUTE PROCEDURE PROC_TRANSFEREESTOQUE(1, ?, ?, 7, 'JOAO')"),
            {QStringLiteral("B"), thousandths(2000)});
    executa(QStringLiteral("EXECUTE PROCEDURE PROC_ALTERAESTOQUE(?, ?, 7, 'JOAO')"),
            {QStringLiteral("0OLD"), thousandths(9000)});
    runAlone(admin, QStringLiteral("DELETE FROM PRODUTOS WHERE CODIGO = '0OLD'"));

    ASSERT_EQ(stockOf(att, QStringLiteral("A")) + " " + stockOf(att, QStringLiteral("B")) + " "
                  + stockOf(att, QStringLiteral("C")),
              "18.000 17.000 6.750");

    // A: 10 + 3 - 1 (the sale of the day before) = 12.
    EXPECT_EQ(estoquesEm(dia), "A 12.000 B 20.000 C 7.000");
    // Before the first entry the sale of the day before is undone too.
    EXPECT_EQ(estoquesEm(dia.addDays(-6)), "A 10.000 B 20.000 C 7.000");
    // The entry of the second day after stays; B's exit of the third goes.
    EXPECT_EQ(estoquesEm(dia.addDays(2)), "A 24.000 B 20.000 C 7.000");
    // Nothing after a day to come: today's stock.
    EXPECT_EQ(estoquesEm(hoje.addDays(365)), "A 18.000 B 17.000 C 6.750");
}

// Besides the stock, each product's own columns as they are today, for
// the stock report's filters and the product records.
TEST_P(Registro74, EachProductComesWithItsOwnColumns)
{
    const auto rows = queryAlone(att, QStringLiteral("SELECT * FROM PROC_REGISTRO74(?) WHERE CODIGO = 'C'"), {dia});
    ASSERT_EQ(rows.size(), 1u);
    const Row &c = rows.front();
    EXPECT_EQ(c.string(QStringLiteral("PRODUTO")), QStringLiteral("PRODUTO C"));
    EXPECT_EQ(dec(c, "PRECOCUSTO"), "2.5000");
    EXPECT_EQ(dec(c, "PRECOVENDA"), "10.0000");
    EXPECT_EQ(dec(c, "ESTOQUEATUAL"), "7.000");
    EXPECT_EQ(c.integer(QStringLiteral("LABORATORIO")), 15001);
    EXPECT_EQ(c.integer(QStringLiteral("SECAO")), 3);
    EXPECT_EQ(c.integer(QStringLiteral("SUBSECAO")), 4);
    EXPECT_EQ(c.integer(QStringLiteral("FORNECEDOR")), 9);
    EXPECT_EQ(c.string(QStringLiteral("UNIDADE")), QStringLiteral("CX"));
    EXPECT_EQ(dec(c, "ALIQUOTAICMS"), "18.0000");
    EXPECT_EQ(c.string(QStringLiteral("NCM")), QStringLiteral("30049099"));
}

INSTANTIATE_TEST_SUITE_P(Modes, Registro74, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return modeName(info.param); });

} // namespace registrosintegra_banco
