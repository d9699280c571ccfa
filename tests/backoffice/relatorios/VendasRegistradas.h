#pragma once

// Sales of March 2009 (and a few of February) recorded by the checkout's own
// procedures and then dated by the test, with the classes, subclasses,
// products, salespeople and customers they need: the fixture of the sales
// and commission reports.

#include "backoffice/dados/TDatacliente.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <QDate>
#include <QString>

#include <initializer_list>
#include <ostream>
#include <utility>

QT_BEGIN_NAMESPACE
// Readable texts in the failure messages.
inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}
QT_END_NAMESPACE

namespace dolvero::test {

class VendasRegistradas
{
public:
    explicit VendasRegistradas(const ShopDatabase &db) : db_(db), att_((prepara(db), db.connectAdmin()))
    {
        fb::Transaction tra(att_);
        const auto executa = [&](const char *sql, const std::vector<fb::Value> &valores = {}) {
            att_.execute(tra, QString::fromUtf8(sql), valores);
        };
        executa("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'");
        executa("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, OPERADOR) "
                "VALUES (1, 1, CURRENT_TIMESTAMP, 0, 1)");
        // Salespeople and their rates: the administrator has none.
        executa("UPDATE FUNCIONARIOS SET NOME = 'ZULMIRA' WHERE CODIGO = 1");
        for (const auto &[codigo, nome, taxa] : {std::tuple{2, "BRUNO", "2.5"}, std::tuple{3, "ANA", "0"},
                                                 std::tuple{4, "CARLA", "10"}, std::tuple{5, "DIEGO", "5"}})
            executa("INSERT INTO FUNCIONARIOS (CODIGO, NOME, COMISSAO) VALUES (?, ?, CAST(? AS NUMERIC(15,4)))",
                    {std::int64_t(codigo), QString::fromLatin1(nome), QString::fromLatin1(taxa)});
        executa("INSERT INTO SECAO (CODIGO, SECAO) VALUES (1, 'MEDICAMENTOS')");
        executa("INSERT INTO SECAO (CODIGO, SECAO) VALUES (2, 'PERFUMARIA')");
        executa("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO, COMISSAO) VALUES (1, 'ANALGESICOS', 1, 5)");
        executa("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO, COMISSAO) VALUES (2, 'HIGIENE', 2, NULL)");
        executa("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO, COMISSAO) VALUES (3, 'XAROPES', 1, 5)");
        // A: 10,00 (cost 6,00, 2,5 % of commission); B: 4,00 (cost 1,50, no
        // rate, no NCM); C: 20,00 (rate 0); D: 6,00; F: 10,00, sold under
        // the Farmácia Popular programme.
        produto(tra, "A", "DIPIRONA 500MG", 1000, 600, 1, 1, "2.5", "30049099");
        produto(tra, "B", "SABONETE NEUTRO", 400, 150, 2, 2, nullptr, nullptr);
        produto(tra, "C", "XAROPE INFANTIL", 2000, 900, 1, 3, "0", "30049099");
        produto(tra, "D", "ALGODAO 50G", 600, 200, 2, 2, "2.5", nullptr);
        produto(tra, "F", "LOSARTANA 50MG", 1000, 500, 1, 1, "2.5", "30049069");
        for (int cliente : {12, 13, 14, 15, 16})
            executa("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)",
                    {std::int64_t(cliente), QStringLiteral("CLIENTE %1").arg(cliente)});
        tra.commit();
    }

    fb::Attachment &conexao() { return att_; }

    // A cash sale of the items (code, units) by the salesperson, dated.
    void vista(std::int64_t venda, std::int64_t vendedor, QDate dia,
               std::initializer_list<std::pair<const char *, int>> itens)
    {
        const std::int64_t total = registraItens(itens, 1);
        CashSale s;
        s.codigoVenda = venda;
        s.atendente = vendedor;
        s.valorDinheiro = cents(total);
        fb::Transaction tra(att_);
        recordSale(att_, tra, s);
        tra.commit();
        data(dia);
    }

    // A credit sale to the customer in instalments, with a down payment
    // paid in cash, dated.
    void prazo(std::int64_t venda, std::int64_t vendedor, std::int64_t cliente, QDate dia,
               std::initializer_list<std::pair<const char *, int>> itens, std::int64_t parcelas,
               std::int64_t entradaCentavos = 0)
    {
        registraItens(itens, 2);
        CreditSale s;
        s.codigoVenda = venda;
        s.atendente = vendedor;
        s.codigoCliente = cliente;
        s.nomeCliente = QStringLiteral("CLIENTE %1").arg(cliente);
        s.numeroParcelas = parcelas;
        s.entrada = cents(entradaCentavos);
        s.valorDinheiro = cents(entradaCentavos);
        fb::Transaction tra(att_);
        recordCreditSale(att_, tra, s);
        tra.commit();
        data(dia);
    }

    // A payment of the customer's oldest instalments at the checkout, dated.
    void recebimento(std::int64_t cliente, std::int64_t centavos, QDate dia)
    {
        fb::Transaction tra(att_);
        att_.execute(tra,
                     QStringLiteral("EXECUTE PROCEDURE PROC_EXECUTABAIXA(NULL, 'NAOFISCAL', 1, ?, ?, 0, ?, 'N', "
                                    "NEXT VALUE FOR GEN_NUMEROCOO, 0, 1)"),
                     {cliente, cents(centavos), cents(centavos)});
        tra.commit();
        data(dia);
    }

    // Any statement of the test over what was recorded.
    void altera(const char *sql, const std::vector<fb::Value> &valores = {})
    {
        fb::Transaction tra(att_);
        att_.execute(tra, QString::fromUtf8(sql), valores);
        tra.commit();
    }

    // The sales, receipts and down payments of March 2009 (and February)
    // that both reports read; see the tests for what each one shows.
    void registraMarco2009()
    {
        const auto dia = [](int d, int m = 3) { return QDate(2009, m, d); };
        // Commission fixture.
        vista(101, 2, dia(1), {{"A", 1}});                 // S1 BRUNO 10,00
        vista(102, 4, dia(15), {{"A", 1}, {"B", 1}});      // S2 CARLA 14,00
        vista(103, 3, dia(20), {{"A", 1}});                // S3 ANA 10,00
        vista(104, 2, dia(28, 2), {{"A", 1}});             // S4 BRUNO, February
        prazo(105, 2, 12, dia(5, 2), {{"A", 2}}, 2);       // S5 BRUNO 20,00 in 2 x 10,00
        recebimento(12, 1000, dia(20, 2));                 //    first paid in February
        recebimento(12, 1000, dia(10));                    //    the last in March
        prazo(106, 4, 13, dia(10), {{"C", 1}}, 2);         // S6 CARLA 20,00, half paid
        recebimento(13, 1000, dia(15));
        vista(107, 2, dia(10), {{"A", 1}});                // S7 BRUNO, cancelled
        altera("UPDATE VENDAS SET CANCELAMENTO = CURRENT_TIMESTAMP WHERE VENDA = 107");
        vista(108, 2, dia(12), {{"D", 1}});                // S8 BRUNO 6,00 of a product gone
        altera("UPDATE VENDAS SET CODIGOPRODUTO = 'NAOEXISTE' WHERE VENDA = 108");
        prazo(109, 2, 14, dia(11), {{"A", 1}}, 1);         // S9 BRUNO, term sale without instalments
        altera("DELETE FROM PARCELADECOMPRA WHERE CODIGOVENDA = 109");
        vista(110, 4, dia(13), {{"B", 1}});                // S10 CARLA 4,00 of a voucher
        altera("UPDATE VENDAS SET NATUREZA = 'Vale' WHERE VENDA = 110");
        vista(111, 5, dia(12), {{"A", 1}, {"A", 1}});      // S11 DIEGO: 10,00 and a return of it
        altera("UPDATE VENDAS SET QUANTIDADE = -1, PRECOTOTAL = -10.00, SUBTOTAL = -10.00 WHERE VENDA = 111 AND "
               "SEQUENCIAL = (SELECT MAX(SEQUENCIAL) FROM VENDAS WHERE VENDA = 111)");
        vista(112, 2, dia(20), {{"B", 1}});                // S12 BRUNO 4,00, after CARLA's
    }

    // The sales of 2 and 3 March 2010 that the sales, profit and daily
    // takings reports read; see their tests for what each one shows.
    void registraVendasDeProdutos()
    {
        const auto dia = [](int d) { return QDate(2010, 3, d); };
        vista(201, 1, dia(2), {{"A", 2}, {"B", 1}});           // V1 24,00
        vista(202, 1, dia(2), {{"F", 1}});                     // V2 10,00, 9,00 of it paid by the programme
        altera("UPDATE VENDAS SET FARMACIAPOPULAR = 'Y', DESCONTO = 9.00, PRECOTOTAL = 1.00 WHERE VENDA = 202");
        prazo(203, 1, 15, dia(2), {{"A", 10}}, 2, 3000);       // V3 100,00, 30,00 paid down
        prazo(204, 1, 16, dia(3), {{"A", 5}}, 1);              // V4 50,00, nothing down
        vista(205, 1, dia(3), {{"B", 1}});                     // V5 cancelled
        altera("UPDATE VENDAS SET CANCELAMENTO = CURRENT_TIMESTAMP WHERE VENDA = 205");
        vista(206, 1, dia(3), {{"B", 1}});                     // V6 a voucher
        altera("UPDATE VENDAS SET NATUREZA = 'Vale' WHERE VENDA = 206");
        vista(207, 1, dia(3), {{"A", 1}});                     // V7 a return
        altera("UPDATE VENDAS SET QUANTIDADE = -1, PRECOTOTAL = -10.00, SUBTOTAL = -10.00 WHERE VENDA = 207");
        recebimento(15, 2000, dia(3));                         // 20,00 of V3's instalments
    }

private:
    // Vouchers ('Vale') came from older databases, which had no check of
    // the kind of a sale row.
    static void prepara(const ShopDatabase &db)
    {
        db.executeImmediate(QStringLiteral("ALTER TABLE VENDAS DROP CONSTRAINT CK_VENDAS_NATUREZA"));
    }

    // The items of a sale written as the sale screen writes them; the total
    // in cents.
    std::int64_t registraItens(std::initializer_list<std::pair<const char *, int>> itens, std::int64_t tipoVenda)
    {
        std::int64_t total = 0;
        std::int64_t item = 1;
        for (const auto &[codigo, unidades] : itens) {
            ItemWrite w;
            w.codigo = QString::fromLatin1(codigo);
            w.quantidade = thousandths(std::int64_t(unidades) * 1000);
            w.tipoVenda = tipoVenda;
            w.item = item++;
            writeItemAlone(att_, w);
            fb::Transaction tra(att_);
            total += std::int64_t(unidades)
                     * *fb::toInteger(att_.query(tra, QStringLiteral("SELECT CAST(PRECOVENDA * 100 AS INTEGER) FROM PRODUTOS "
                                                                     "WHERE CODIGO = ?"),
                                                 {QString::fromLatin1(codigo)})
                                          .front()
                                          .at(0));
            tra.commit();
        }
        return total;
    }

    // What the procedures dated today (sale rows, receipts and down
    // payments, last payments) moves to the day given.
    void data(QDate dia)
    {
        fb::Transaction tra(att_);
        for (const char *sql : {"UPDATE VENDAS SET DATA = ? WHERE DATA = CURRENT_DATE",
                                "UPDATE RECEBIMENTOS SET DATA = ? WHERE DATA = CURRENT_DATE",
                                "UPDATE PARCELADECOMPRA SET DATAULTIMOPAGAMENTO = ? WHERE DATAULTIMOPAGAMENTO = CURRENT_DATE"})
            att_.execute(tra, QString::fromLatin1(sql), {dia});
        tra.commit();
    }

    void produto(fb::Transaction &tra, const char *codigo, const char *nome, std::int64_t preco, std::int64_t custo,
                 std::int64_t secao, std::int64_t subsecao, const char *comissao, const char *ncm)
    {
        att_.execute(tra,
                     QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA, PRECOCUSTO, ESTOQUEATUAL, "
                                    "SECAO, SUBSECAO, COMISSAO, NCM) VALUES (?, ?, 'UN', ?, ?, 100, ?, ?, "
                                    "CAST(? AS NUMERIC(15,4)), ?)"),
                     {QString::fromLatin1(codigo), QString::fromLatin1(nome), cents(preco), cents(custo), secao, subsecao,
                      comissao ? fb::Value{QString::fromLatin1(comissao)} : fb::Value{},
                      ncm ? fb::Value{QString::fromLatin1(ncm)} : fb::Value{}});
    }

    const ShopDatabase &db_;
    fb::Attachment att_;
};

} // namespace dolvero::test
