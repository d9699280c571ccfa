#pragma once

// Calls of the two sale procedures as the sale screen makes them, and the
// rows a sale needs around it (products, a till session).

#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace dolvero::test {

// A text written in the source as UTF-8 (names with accents).
inline QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Money in cents and quantities in thousandths, passed as exact numerics.
fb::Value cents(std::int64_t value);
fb::Value thousandths(std::int64_t value);

// The date the programs pass as DATAMOVIMENTO: day zero of the old calendar.
inline QDate zeroDate() { return QDate(1899, 12, 30); }

// One call of PROC_CADASTRAITEMNAVENDA; the defaults are those the sale
// screen passes for a new item of a cash sale at terminal 1. NUMEROSERIE is
// "NAOFISCAL", NUMEROCOO a new value of GEN_NUMEROCOO and DATAMOVIMENTO the
// zero date, as for every item write.
struct ItemWrite
{
    std::int64_t sequencial = 0;
    QString codigo;
    fb::Value quantidade = thousandths(1000);
    std::int64_t tipoVenda = 1;
    std::int64_t caixa = 1;
    QString pesagem = QStringLiteral("N");
    fb::Value valorDesconto = cents(0);
    std::int64_t item = 1;
    fb::Value descontoPersonalizado = std::int64_t(-1);
    fb::Value descontoItem = std::int64_t(-1);
    fb::Value codigoCliente = std::int64_t(0);
    QString farmaciaPopular = QStringLiteral("N");
    fb::Value quantidadeEmbalagem = cents(0);
    fb::Value quantidadeDiaria = cents(0);
};

void writeItem(fb::Attachment &att, fb::Transaction &tra, const ItemWrite &write);
// In a transaction of its own, committed.
void writeItemAlone(fb::Attachment &att, const ItemWrite &write);

// The values of PROC_EXECVENDAVISTA for a cash sale, as the sale screen
// passes them when it records one; delivery texts empty unless set.
struct CashSale
{
    std::int64_t codigoVenda = 0;
    std::int64_t caixa = 1;
    std::int64_t idSessao = 1;
    std::int64_t codigoCliente = 0;
    QString nomeCliente;
    QString documentoCliente;
    std::int64_t atendente = 1;
    fb::Value valorDinheiro = cents(0);
    std::int64_t numeroCoo = 0;
    std::int64_t preVenda = 0;
    QString nomeEntrega;
    QString telefoneEntrega;
    QString enderecoEntrega;
    QString bairroEntrega;
    QString cidadeEntrega;
    std::int64_t setorEntrega = 0;
    fb::Value trocoParaEntrega = cents(0);
};

void recordSale(fb::Attachment &att, fb::Transaction &tra, const CashSale &sale);

// The values of PROC_EXECVENDAPRAZO for a credit sale, as the sale screen
// passes them; no delivery.
struct CreditSale
{
    std::int64_t codigoVenda = 0;
    std::int64_t caixa = 1;
    std::int64_t idSessao = 1;
    std::int64_t codigoCliente = 0;
    QString nomeCliente;
    fb::Value entrada = cents(0);
    std::int64_t numeroParcelas = 1;
    std::int64_t atendente = 1;
    std::int64_t classeCobranca = 0;
    std::int64_t convenio = 0;
    fb::Value valorDinheiro = cents(0);
    std::int64_t numeroCoo = 0;
    std::int64_t preVenda = 0;
};

void recordCreditSale(fb::Attachment &att, fb::Transaction &tra, const CreditSale &sale);

// A product with its sale price in cents and its stock in thousandths.
void insertSaleProduct(fb::Attachment &att, fb::Transaction &tra, const QString &code, std::int64_t priceCents,
                       std::int64_t stockThousandths = 0);

// An open till session of a terminal.
void openTillSession(fb::Attachment &att, fb::Transaction &tra, std::int64_t terminal, std::int64_t session);

// The product's ESTOQUEATUAL as "7.500".
std::string stockOf(fb::Attachment &att, const QString &code);

// A column of a row as "12.50".
std::string dec(const fb::Row &row, const char *column);
// The one value of a one-row query as "12.50"; "rows: N" otherwise.
std::string decimalOf(fb::Attachment &att, const QString &sql, const std::vector<fb::Value> &params = {});
// The server's date.
QDate serverToday(fb::Attachment &att);

} // namespace dolvero::test
