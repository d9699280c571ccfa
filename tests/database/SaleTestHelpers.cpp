/*
 * Turns plain structs and integers into the parameter lists of the sale procedures, and reads
 * stock and decimals back as text that tests compare exactly. The functions that take a
 * Transaction leave the commit to their caller, so several writes can share one; writeItemAlone
 * commits its own, and the reading helpers go through queryAlone. Parameters are bound by
 * position, so the order inside each braced list is what ties a field to its procedure parameter.
 */
#include "tests/database/SaleTestHelpers.h"

#include "tests/support/DbTestHelpers.h"

namespace dolvero::test {

using namespace dolvero::fb;

// The second member is the number of decimals: cents(1250) is 12.50, and thousandths(1250) below
// is 1.250.
Value cents(std::int64_t value)
{
    return Numeric{value, 2};
}

Value thousandths(std::int64_t value)
{
    return Numeric{value, 3};
}

void writeItem(Attachment &att, Transaction &tra, const ItemWrite &w)
{
    // A Firebird generator stands outside transactions: the number taken here is not given back if
    // tra is rolled back, so failed writes leave gaps.
    const std::int64_t coo = att.generatorValue(tra, QStringLiteral("GEN_NUMEROCOO"));
    att.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_CADASTRAITEMNAVENDA(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {w.sequencial, w.codigo, w.quantidade, w.tipoVenda, w.caixa, w.pesagem, w.valorDesconto, w.item,
                 w.descontoPersonalizado, w.descontoItem, QStringLiteral("NAOFISCAL"), coo, w.quantidadeEmbalagem,
                 w.quantidadeDiaria, zeroDate(), w.codigoCliente, w.farmaciaPopular});
}

void writeItemAlone(Attachment &att, const ItemWrite &write)
{
    Transaction tra(att);
    writeItem(att, tra, write);
    tra.commit();
}

void recordSale(Attachment &att, Transaction &tra, const CashSale &s)
{
    att.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_EXECVENDAVISTA(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?)"),
                {s.codigoVenda, s.preVenda, zeroDate(), s.caixa, s.codigoCliente, s.nomeCliente,
                 s.documentoCliente, s.atendente, s.valorDinheiro, QStringLiteral("N"), std::int64_t(0), s.numeroCoo,
                 QStringLiteral("NAOFISCAL"), std::int64_t(0), s.idSessao, s.nomeEntrega, s.telefoneEntrega,
                 s.enderecoEntrega, s.bairroEntrega, s.cidadeEntrega, s.setorEntrega, s.trocoParaEntrega, QString()});
}

void recordCreditSale(Attachment &att, Transaction &tra, const CreditSale &s)
{
    // The order is not that of recordSale: here NAOFISCAL comes before numeroCoo, there after it.
    // CreditSale has no delivery fields, so their places are filled with empty texts and zeros.
    att.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_EXECVENDAPRAZO(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {s.codigoVenda, s.preVenda, zeroDate(), s.caixa, s.codigoCliente, s.nomeCliente, QString(),
                 s.entrada, s.numeroParcelas, s.atendente, s.classeCobranca, s.convenio, s.valorDinheiro,
                 QStringLiteral("N"), std::int64_t(0), QStringLiteral("NAOFISCAL"), s.numeroCoo, std::int64_t(0),
                 s.idSessao, QString(), QString(), QString(), QString(), QString(), std::int64_t(0), cents(0),
                 QString()});
}

void insertSaleProduct(Attachment &att, Transaction &tra, const QString &code, std::int64_t priceCents,
                       std::int64_t stockThousandths)
{
    att.execute(tra, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA, ESTOQUEATUAL) "
                                    "VALUES (?, ?, 'UN', ?, ?)"),
                {code, QStringLiteral("PRODUTO ") + code, cents(priceCents), thousandths(stockThousandths)});
}

void openTillSession(Attachment &att, Transaction &tra, std::int64_t terminal, std::int64_t session)
{
    // The opening change is fixed at 0 and the operator at 1; the opening time is the server's.
    att.execute(tra, QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, OPERADOR) "
                                    "VALUES (?, ?, CURRENT_TIMESTAMP, 0, 1)"),
                {terminal, session});
}

std::string stockOf(Attachment &att, const QString &code)
{
    const auto rows = queryAlone(att, QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE CODIGO = ?"), {code});
    // CODIGO should match one row; otherwise the text is one that no expected stock can equal, so
    // the comparison fails readably instead of reading a missing row.
    return rows.size() == 1 ? decimalText(toNumeric(rows.front().at(0))) : "no product";
}

std::string dec(const Row &row, const char *column)
{
    return decimalText(row.numeric(QString::fromLatin1(column)));
}

std::string decimalOf(Attachment &att, const QString &sql, const std::vector<Value> &params)
{
    const auto rows = queryAlone(att, sql, params);
    return rows.size() == 1 ? decimalText(toNumeric(rows.front().at(0))) : "rows: " + std::to_string(rows.size());
}

QDate serverToday(Attachment &att)
{
    // RDB$DATABASE has exactly one row and CURRENT_DATE is never null, so front() and the
    // dereference always find a value.
    return *queryAlone(att, QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE")).front().date(QStringLiteral("CURRENT_DATE"));
}

} // namespace dolvero::test
