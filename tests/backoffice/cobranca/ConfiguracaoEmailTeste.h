#pragma once

#include "tests/support/ShopDatabase.h"

#include <QString>

namespace dolvero::test {

// The shop's mail account: the one CONFIGURACAOEMAIL row, pointing at a
// server on 127.0.0.1, the slip attached in `anexo`'s format.
inline void configuraEmail(ShopDatabase &db, int porta, const QString &anexo = QStringLiteral("Formato PDF"),
                           const QString &requerSsl = QStringLiteral("N"))
{
    db.execute(QStringLiteral("DELETE FROM CONFIGURACAOEMAIL"));
    db.execute(QStringLiteral("INSERT INTO CONFIGURACAOEMAIL (SEQUENCIAL, ASSUNTO, EMAIL, SERVIDOR, PORTA, CORPO, "
                              "ANEXO, REQUERSSL) VALUES (1, 'Boleto de cobrança', 'loja@exemplo.com.br', "
                              "'127.0.0.1', ?, ?, ?, ?)"),
               {std::int64_t(porta), QStringLiteral("Prezado cliente,\nsegue o boleto do mês."), anexo, requerSsl});
}

} // namespace dolvero::test
