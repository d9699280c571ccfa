#pragma once

#include "tests/support/ShopDatabase.h"

#include <QDate>
#include <QString>

namespace dolvero::test {

// Fills the company row with everything the checkout's start-up requires
// (the mandatory fields and the date of the initial stock count).
inline void completaDadosDaEmpresa(const ShopDatabase &db)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET RAZAOSOCIAL = ?, NOME = ?, ENDERECO = ?, NUMERO = ?, BAIRRO = ?, "
                              "CIDADE = ?, ESTADO = ?, CEP = ?, CONTATO = ?, DATACONFIRMACAOESTOQUE = ?"),
               {QStringLiteral("Drogaria Paineira Ltda"), QStringLiteral("Drogaria Paineira"),
                QStringLiteral("Rua das Acácias"), QStringLiteral("120"), QStringLiteral("Centro"),
                QStringLiteral("Campinas"), QStringLiteral("SP"), QStringLiteral("13010-000"),
                QStringLiteral("Marta"), QDate(2024, 1, 2)});
}

} // namespace dolvero::test
