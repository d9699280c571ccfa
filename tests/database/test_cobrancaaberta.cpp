// What a charge holds is billed once and not lost, on both engines: an
// instalment on an open slip keeps its sale from being cancelled and its
// customer from being deleted, and stays out of agreement remittances; one
// on an open agreement remittance stays out of slips; a paid slip whose
// instalments are gone settles nothing; a cash sale paid over by card
// collects nothing on delivery.

#include "common/fb/Transaction.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <string>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace cobranca_aberta {

const QString Serie = QStringLiteral("NAOFISCAL");
const QString Boleto = QStringLiteral("104B012345");

class CobrancaAberta : public ::testing::TestWithParam<DbMode>
{
protected:
    // Product A (10,00, 10 in stock), till session 1 at terminal 1, the
    // slip account 104 (fee 2,50), customers 12 MARIA and 13 JOSE, and
    // customer 40 ANA of agreement 3 PREFEITURA; the next slip is 012345.
    void SetUp() override
    {
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        banco.emplace(GetParam());
        att = Attachment::connect(banco->userParams());
        adm = banco->connectAdmin();
        Transaction tra(adm);
        adm.execute(tra, QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'"));
        insertSaleProduct(adm, tra, QStringLiteral("A"), 1000, 10000);
        openTillSession(adm, tra, 1, 1);
        adm.execute(tra, QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, VALORBOLETO, "
                                        "VALORMINIMO) VALUES (104, '1234-5', 'CAIXA', 104, 2.50, 0)"));
        adm.execute(tra, QStringLiteral("INSERT INTO CONVENIOS (CODIGO, CODIGOINTERNO, NOME, DESCONTO) "
                                        "VALUES (3, 7, 'PREFEITURA', 0)"));
        adm.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, 'MARIA DA SILVA')"));
        adm.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (13, 'JOSE PEREIRA')"));
        adm.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS) VALUES (40, 'ANA LIMA', 3)"));
        adm.execute(tra, QStringLiteral("ALTER SEQUENCE GEN_COBRANCAS_BOLETO RESTART WITH 12344"));
        tra.commit();
        hoje = serverToday(att);
    }

    // Credit sale 601 of 2 x A = 20,00 to customer 12 in two instalments of
    // 10,00, due in one and two months. Its COO.
    std::int64_t vendaPrazo()
    {
        ItemWrite item;
        item.codigo = QStringLiteral("A");
        item.quantidade = thousandths(2000);
        item.tipoVenda = 2;
        writeItemAlone(att, item);
        CreditSale venda;
        venda.codigoVenda = 601;
        venda.codigoCliente = 12;
        venda.nomeCliente = QStringLiteral("MARIA DA SILVA");
        venda.numeroParcelas = 2;
        Transaction tra(att);
        recordCreditSale(att, tra, venda);
        tra.commit();
        return countOf(att, QStringLiteral("SELECT MAX(NUMEROCOO) FROM VENDAS WHERE VENDA = 601"));
    }

    // An open instalment of a customer, due in `meses` months.
    void parcela(std::int64_t cliente, std::int64_t centavos, int meses)
    {
        runAlone(adm, QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, "
                                     "VALOR, VALORPAGO, VALORRESTANTE, MULTA) VALUES (?, 0, 'VENDA', ?, ?, 0, ?, 0)"),
                 {cliente, hoje.addMonths(meses), cents(centavos), cents(centavos)});
    }

    // The slip run for one customer: instalments due within three months.
    void cobra(std::int64_t cliente)
    {
        runAlone(att, QStringLiteral("EXECUTE PROCEDURE PROC_GERACOBRANCA(?, 104, 0, ?, ?, ?, 0, 2.50, 'SR', 'N', 'N')"),
                 {cliente, hoje, hoje.addMonths(3), hoje.addMonths(4)});
    }

    void desfaz(std::int64_t cliente)
    {
        runAlone(att, QStringLiteral("EXECUTE PROCEDURE PROC_DESFAZCOBRANCA(?, ?, 104, ?, ?, NULL)"),
                 {cliente, cliente, hoje, hoje.addMonths(12)});
    }

    // The agreement's preview at terminal 1, "CLIENTE VALOR" each.
    QStringList previaRemessa()
    {
        runAlone(att, QStringLiteral("SELECT REMESSA FROM PROC_GERAREMESSACONVENIO(1, 3, ?, 'Y')"), {hoje.addMonths(3)});
        QStringList linhas;
        for (const Row &r : queryAlone(att, QStringLiteral("SELECT CODIGOCLIENTE, VALOR FROM AUXCALCULAVALORCONVENIO "
                                                           "WHERE CAIXA = 1 ORDER BY CODIGOCLIENTE")))
            linhas << QString::number(*r.integer(QStringLiteral("CODIGOCLIENTE"))) + QLatin1Char(' ') +
                          QString::fromStdString(dec(r, "VALOR"));
        return linhas;
    }

    // The remittance made from the preview; its number.
    std::int64_t geraRemessa()
    {
        previaRemessa();
        Transaction tra(att);
        const auto linhas = att.query(tra, QStringLiteral("SELECT REMESSA FROM PROC_GERAREMESSACONVENIO(1, 3, ?, 'N')"),
                                      {hoje.addMonths(3)});
        tra.commit();
        return *linhas.front().integer(QStringLiteral("REMESSA"));
    }

    // The sale's cancellation as the window runs it; its MENSAGEM.
    QString cancela(std::int64_t coo)
    {
        Transaction tra(att);
        const auto linhas = att.query(tra, QStringLiteral("SELECT MENSAGEM FROM PROC_EXTORNAVENDA_ECF(?, ?, 7, 'JOAO')"),
                                      {Serie, coo});
        tra.commit();
        return linhas.front().string(QStringLiteral("MENSAGEM"));
    }

    // A slip line of a bank return paid on 10/07/2030; its MENSAGEM.
    QString retorno(const QString &boleto, std::int64_t pagoCentavos, const QString &pagoTexto)
    {
        Transaction tra(att);
        const auto linhas = att.query(
            tra, QStringLiteral("SELECT MENSAGEM FROM PROC_RETORNOCOBRANCA(104, '1234-5', ?, ?, ?, ?, ?, "
                                "'04/07/2030', 3, 'ANA', 'N')"),
            {boleto, cents(pagoCentavos), cents(pagoCentavos), pagoTexto, QDate(2030, 7, 10)});
        tra.commit();
        return linhas.front().string(QStringLiteral("MENSAGEM"));
    }

    // The customer's statement balance after its last line.
    std::string saldo(std::int64_t cliente)
    {
        const auto linhas = queryAlone(att, QStringLiteral("SELECT SALDO FROM PROC_FICHA(?)"), {cliente});
        return linhas.empty() ? "none" : dec(linhas.back(), "SALDO");
    }

    QString lista(const QString &sql, const std::vector<Value> &parametros = {})
    {
        const auto linhas = queryAlone(adm, QStringLiteral("SELECT LIST(X, ' ') FROM (%1)").arg(sql), parametros);
        return linhas.empty() || isNull(linhas.front()[0]) ? QString() : *toText(linhas.front()[0]);
    }

    // Every instalment ("SEQUENCIAL:paid/left:slip:remittance"), charge and
    // receipt, to see that a refusal changed nothing.
    QString estado()
    {
        return lista(QStringLiteral("SELECT SEQUENCIAL || ':' || VALORPAGO || '/' || VALORRESTANTE || ':' || "
                                    "COALESCE(BOLETO, '-') || ':' || COALESCE(REMESSACONVENIO, 0) AS X "
                                    "FROM PARCELADECOMPRA ORDER BY SEQUENCIAL")) +
               QStringLiteral(" | ") +
               lista(QStringLiteral("SELECT CODIGO || ':' || BOLETO || ':' || QUITADO || ':' || VALORTOTAL AS X "
                                    "FROM COBRANCAS ORDER BY BOLETO")) +
               QStringLiteral(" | ") +
               lista(QStringLiteral("SELECT COUNT(*) || ' recibos ' || (SELECT COUNT(*) FROM FICHA) || ' ficha ' || "
                                    "(SELECT COUNT(*) FROM VENDAS WHERE CANCELAMENTO IS NOT NULL) || ' canceladas' "
                                    "AS X FROM RECIBOS"));
    }

    std::optional<ShopDatabase> banco;
    Attachment att;
    Attachment adm;
    QDate hoje;
};

// A credit sale whose instalments are on an open slip is refused, naming the
// slip, with nothing written; once the slip is undone the sale is cancelled
// and the statement is square.
TEST_P(CobrancaAberta, ACreditSaleOnAnOpenSlipIsCancelledOnlyOnceTheSlipIsUndone)
{
    const std::int64_t coo = vendaPrazo();
    cobra(12);
    ASSERT_EQ(lista(QStringLiteral("SELECT BOLETO || ' ' || VALORTOTAL AS X FROM COBRANCAS")),
              QStringLiteral("104B012345 22.50"));
    ASSERT_EQ(saldo(12), "20.00");
    const QString antes = estado();

    EXPECT_EQ(cancela(coo), utf8("Esta venda possui parcelas no boleto 104B012345, em aberto!!! "
                                 "Desfaça antes a cobrança deste boleto!!!"));
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(saldo(12), "20.00");
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "8.000");

    desfaz(12);
    EXPECT_EQ(cancela(coo), utf8("Venda cancelada com sucesso!!!"));
    EXPECT_EQ(saldo(12), "0.00");
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA")), 0);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM COBRANCAS")), 0);
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
}

// A customer whose only open business is a slip is kept while the slip is
// open, and goes once it is paid; the message names the slip.
TEST_P(CobrancaAberta, ACustomerWithAnOpenSlipIsNotDeleted)
{
    const struct
    {
        std::int64_t cliente;
        const char *quitado;
        const char *recusa; // none: deleted
    } casos[] = {
        {12, "N", "Este cliente não pode ser excluído por possuir o boleto 104B000001 em aberto!!!"},
        {13, nullptr, "Este cliente não pode ser excluído por possuir o boleto 104B000002 em aberto!!!"},
        {40, "Y", nullptr},
    };
    int numero = 0;
    for (const auto &c : casos)
        runAlone(adm, QStringLiteral("INSERT INTO COBRANCAS (CODIGO, BOLETO, BANCO, VENCIMENTO, VALORTOTAL, QUITADO) "
                                     "VALUES (?, ?, 104, ?, 22.50, ?)"),
                 {c.cliente, QStringLiteral("104B%1").arg(++numero, 6, 10, QLatin1Char('0')), hoje,
                  c.quitado ? Value(QString::fromLatin1(c.quitado)) : Value()});
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cliente);
        const auto exclui = [&] {
            runAlone(att, QStringLiteral("DELETE FROM CLIENTES WHERE CODIGO = ?"), {c.cliente});
        };
        if (c.recusa) {
            const QString texto = refusal(exclui);
            EXPECT_TRUE(texto.contains(utf8(c.recusa))) << texto.toStdString();
        } else {
            exclui();
        }
        EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = ?"), {c.cliente}),
                  c.recusa ? 1 : 0);
    }
}

// A paid slip whose charge has no open instalment left (the sale was
// cancelled, or the instalments paid at the checkout) settles nothing: no
// receipt, no statement credit, the charge still open, and the line says so
// with the payment. A charge with its instalments open is settled as ever.
TEST_P(CobrancaAberta, APaidSlipWithoutOpenInstalmentsSettlesNothingAndSaysSo)
{
    parcela(12, 1000, 1);
    parcela(12, 1000, 2);
    parcela(13, 2000, 1);
    parcela(40, 2000, 1);
    cobra(12); // 104B012345
    cobra(13); // 104B012346
    cobra(40); // 104B012347
    // Gone as an old cancellation left them, and paid at the checkout.
    runAlone(adm, QStringLiteral("DELETE FROM PARCELADECOMPRA WHERE CODIGOCLIENTE = 12"));
    runAlone(adm, QStringLiteral("UPDATE PARCELADECOMPRA SET VALORPAGO = VALOR, VALORRESTANTE = 0 WHERE CODIGOCLIENTE = 13"));
    const QString antes = estado();

    EXPECT_EQ(retorno(QStringLiteral("104B012345"), 2250, QStringLiteral("22,50")),
              utf8("Boleto 104B012345 - 12 - MARIA DA SILVA - Vencimento: 04/07/2030 - Valor: 22,50 - "
                   "Pago: 22,50 em 10/07/2030 - cobrança sem parcelas em aberto, nada baixado!!!"));
    EXPECT_EQ(retorno(QStringLiteral("104B012346"), 2250, QStringLiteral("22,50")),
              utf8("Boleto 104B012346 - 13 - JOSE PEREIRA - Vencimento: 04/07/2030 - Valor: 22,50 - "
                   "Pago: 22,50 em 10/07/2030 - cobrança sem parcelas em aberto, nada baixado!!!"));
    EXPECT_EQ(estado(), antes);

    EXPECT_EQ(retorno(QStringLiteral("104B012347"), 2250, QStringLiteral("22,50")),
              utf8("Boleto 104B012347 - 40 - ANA LIMA - Vencimento: 04/07/2030 - Valor: 22,50 - "
                   "Pago: 22,50 em 10/07/2030 - Baixado"));
    EXPECT_EQ(lista(QStringLiteral("SELECT CODIGO || ' ' || PRODUTOS || ' ' || BOLETO || ' ' || TOTAL AS X FROM RECIBOS")),
              QStringLiteral("40 20.00 2.50 22.50"));
    EXPECT_EQ(lista(QStringLiteral("SELECT CODIGO || ' ' || CREDITO AS X FROM FICHA")), QStringLiteral("40 20.00"));
    EXPECT_EQ(lista(QStringLiteral("SELECT BOLETO || ':' || QUITADO AS X FROM COBRANCAS ORDER BY BOLETO")),
              QStringLiteral("104B012345:N 104B012346:N 104B012347:Y"));
}

// An instalment on an open agreement remittance is billed to the company
// only: the slip run leaves it out until the remittance is cancelled.
TEST_P(CobrancaAberta, AnInstalmentOnAnOpenRemittanceIsNotChargedBySlip)
{
    parcela(40, 1500, 1);
    parcela(40, 2500, 2);
    const std::int64_t remessa = geraRemessa();
    ASSERT_EQ(lista(QStringLiteral("SELECT VALORTOTAL AS X FROM REMESSACONVENIO")), QStringLiteral("40.00"));

    cobra(40);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM COBRANCAS")), 0);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXCOBRANCAS")), 0);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE BOLETO IS NOT NULL")), 0);

    runAlone(att, QStringLiteral("EXECUTE PROCEDURE PROC_CANCELAREMESSACONVENIO(?)"), {remessa});
    cobra(40);
    EXPECT_EQ(lista(QStringLiteral("SELECT BOLETO || ' ' || VALORPRODUTOS || ' ' || TAXABOLETO || ' ' || VALORTOTAL AS X "
                                   "FROM COBRANCAS")),
              QStringLiteral("104B012345 40.00 2.50 42.50"));
}

// An instalment on an open slip is billed to the customer only: the
// agreement's preview and remittance leave it out until the slip is undone.
TEST_P(CobrancaAberta, AnInstalmentOnAnOpenSlipIsNotPutInARemittance)
{
    parcela(40, 1500, 1);
    cobra(40);                // 15,00 on slip 104B012345
    parcela(40, 2500, 2);     // after the run
    ASSERT_EQ(lista(QStringLiteral("SELECT BOLETO AS X FROM COBRANCAS")), Boleto);

    EXPECT_EQ(previaRemessa(), QStringList{QStringLiteral("40 25.00")});
    const std::int64_t remessa = geraRemessa();
    EXPECT_EQ(lista(QStringLiteral("SELECT CODIGOCLIENTE || ' ' || VALOR AS X FROM ITENSREMESSACONVENIO")),
              QStringLiteral("40 25.00"));
    EXPECT_EQ(lista(QStringLiteral("SELECT VALOR || ':' || COALESCE(BOLETO, '-') || ':' || COALESCE(REMESSACONVENIO, 0) "
                                   "AS X FROM PARCELADECOMPRA ORDER BY VENCIMENTO")),
              QStringLiteral("15.00:104B012345:0 25.00:-:%1").arg(remessa));

    // A customer whose instalments are all on the slip is no one to bill.
    runAlone(att, QStringLiteral("EXECUTE PROCEDURE PROC_CANCELAREMESSACONVENIO(?)"), {remessa});
    runAlone(adm, QStringLiteral("DELETE FROM PARCELADECOMPRA WHERE BOLETO IS NULL"));
    EXPECT_EQ(previaRemessa(), QStringList{});
    desfaz(40);
    EXPECT_EQ(previaRemessa(), QStringList{QStringLiteral("40 15.00")});
}

// What the courier collects is the sale's cash part, never below 0,00.
TEST_P(CobrancaAberta, ACashSalePaidOverByCardCollectsNothingOnDelivery)
{
    const struct
    {
        const char *nome;
        std::int64_t cartao;   // centavos
        std::int64_t dinheiro; // centavos
        const char *valor;
    } casos[] = {
        {"card of 20,00 for 10,00", 2000, 0, "0.00"},
        {"card of 10,00 for 10,00", 1000, 0, "0.00"},
        {"card of 4,00 and cash", 400, 1000, "6.00"},
        {"cash of 50,00", 0, 5000, "10.00"},
    };
    std::int64_t venda = 700;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ItemWrite item;
        item.codigo = QStringLiteral("A");
        writeItemAlone(att, item);
        if (c.cartao)
            runAlone(att, QStringLiteral("INSERT INTO AUXCARTAO (CAIXA, BANDEIRA, NSU, VALORTOTAL) VALUES (1, 'VISA', '1', ?)"),
                     {cents(c.cartao)});
        CashSale sale;
        sale.codigoVenda = ++venda;
        sale.valorDinheiro = cents(c.dinheiro);
        sale.nomeEntrega = QStringLiteral("ANA");
        sale.enderecoEntrega = QStringLiteral("RUA A, 10");
        {
            Transaction tra(att);
            recordSale(att, tra, sale);
            tra.commit();
        }
        EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT VALOR FROM ENTREGAS WHERE CODIGOVENDA = ?"), {venda}), c.valor);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CobrancaAberta, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

} // namespace cobranca_aberta
