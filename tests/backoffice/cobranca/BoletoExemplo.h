/*
 * Supplies ready-made slip rows to tests that lay out or draw a slip, without a database. One
 * function fills a fixed set of values for each code it is given and pairs them with the column
 * names through tabela.
 */
#pragma once

// A slip row as the run makes it, for the slip layout's test and picture.

#include "common/fb/Value.h"
#include "tests/common/relatorio/DadosRelatorio.h"

#include <QDate>

namespace dolvero::test {

// Returns one row per entry of codigos, in the same order. The rows differ just in CODIGODEBARRA,
// which takes the entry as it comes, and an empty list adds no values. The function is inline so
// that several test sources can include this header.
inline std::vector<fb::Row> boletosExemplo(const std::vector<QString> &codigos)
{
    // Values are matched to columns by position: each row has 28 entries, and the 28 names below
    // must keep the same order. A column without content still needs its empty fb::Value, or
    // everything after it would shift.
    std::vector<std::vector<fb::Value>> valores;
    for (const QString &codigo : codigos)
        valores.push_back(
            {QStringLiteral("MARIA APARECIDA DA SILVA"), QStringLiteral("RUA DAS PAINEIRAS, 120 - CENTRO"),
             QStringLiteral("CAMPINAS - SP - 13010-000"), QStringLiteral("529.982.247-25"), QStringLiteral("000012"),
             QStringLiteral("8200012345-1"), QStringLiteral("SR"), QDate(2008, 7, 4), reais("123,45"),
             QStringLiteral("10498.20002 12345.000009 00987.654324 6 39230000012345"), codigo, fb::Value{},
             QStringLiteral("DROGARIA BOA SAÚDE LTDA"), QStringLiteral("12.345.678/0001-95"),
             QStringLiteral("098765432-1"), QStringLiteral("Não receber após 30 dias do vencimento."),
             QStringLiteral("Após o vencimento cobrar multa de 2%."), fb::Value{}, fb::Value{}, fb::Value{},
             fb::Value{}, QStringLiteral("Compras de março"), fb::Value{}, fb::Value{}, fb::Value{}, fb::Value{},
             QStringLiteral("CAIXA"), QStringLiteral("104-0")});
    // To add a column, insert its name here and its value at the same place in the row above.
    return tabela({QStringLiteral("NOME"), QStringLiteral("ENDERECO"), QStringLiteral("CIDADE"),
                   QStringLiteral("DOCUMENTO"), QStringLiteral("NUMERODOCUMENTO"), QStringLiteral("NOSSONUMERO"),
                   QStringLiteral("CARTEIRA"), QStringLiteral("VENCIMENTO"), QStringLiteral("VALORTOTAL"),
                   QStringLiteral("REPNUMERICA"), QStringLiteral("CODIGODEBARRA"), QStringLiteral("MENSDEBAUT"),
                   QStringLiteral("CEDENTE"), QStringLiteral("CNPJ"), QStringLiteral("CODIGOCEDENTE"),
                   QStringLiteral("MENSAGEM1"), QStringLiteral("MENSAGEM2"), QStringLiteral("MENSAGEM3"),
                   QStringLiteral("MENSAGEM4"), QStringLiteral("MENSAGEM5"), QStringLiteral("MENSAGEM6"),
                   QStringLiteral("CCMENSAGEM1"), QStringLiteral("CCMENSAGEM2"), QStringLiteral("CCMENSAGEM3"),
                   QStringLiteral("CCMENSAGEM4"), QStringLiteral("CCMENSAGEM5"), QStringLiteral("NOMEBANCO"),
                   QStringLiteral("NUMEROBANCO")},
                  valores);
}

} // namespace dolvero::test
