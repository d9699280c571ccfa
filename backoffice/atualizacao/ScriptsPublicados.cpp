/*
 * Fetches from the version database the structure scripts a shop still lacks and builds the text
 * to run for each one.
 */
#include "backoffice/atualizacao/ScriptsPublicados.h"

#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"

namespace dolvero::retaguarda {

QString ScriptPublicado::textoExecutado() const
{
    return QStringLiteral("SET NAMES ISO8859_1;\nSET SQL DIALECT 3;\n\n") + script;
}

std::vector<ScriptPublicado> leScriptsPublicados(fb::Attachment &versoes, std::int64_t instalado)
{
    fb::Transaction leitura(versoes, fb::TransactionOptions::reading());
    // Strictly greater: with 41 installed, 42 and 43 come back, in that order. The order matters
    // because the caller applies them as listed.
    const auto linhas = versoes.query(leitura,
                                      QStringLiteral("SELECT NUMEROSCRIPT, SCRIPT FROM SCRIPTS_BREVATINA"
                                                     " WHERE NUMEROSCRIPT > ? ORDER BY NUMEROSCRIPT"),
                                      {instalado});
    // The rows are already held in linhas, so the transaction can end before they are converted.
    leitura.commit();
    std::vector<ScriptPublicado> scripts;
    for (const fb::Row &linha : linhas)
        scripts.push_back({int(linha.integer(QStringLiteral("NUMEROSCRIPT")).value_or(0)),
                           linha.string(QStringLiteral("SCRIPT"))});
    return scripts;
}

} // namespace dolvero::retaguarda
