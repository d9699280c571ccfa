/*
 * Counts the foreign attachments of a database by logging in as administrator and querying the
 * engine's monitoring tables. The passwords are tried in the order given, and the first that
 * connects yields both the count and the password handed back. The attachment lives only for that
 * one query.
 */
#include "backoffice/atualizacao/ConexoesAbertas.h"

#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "common/login/CredenciaisBanco.h"

namespace dolvero::retaguarda {

// A server gives a client's address with the port of its connection
// ("127.0.0.1/52114"): the computer is the part before the "/".
#define COMPUTADOR(A)                                                                                                 \
    "IIF(POSITION('/' IN " A ".MON$REMOTE_ADDRESS) > 0, LEFT(" A ".MON$REMOTE_ADDRESS, POSITION('/' IN " A             \
    ".MON$REMOTE_ADDRESS) - 1), " A ".MON$REMOTE_ADDRESS)"

// IS NOT DISTINCT FROM treats two nulls as equal, which "=" would not; embedded attachments, whose
// remote columns are empty, depend on it.
const QString SelecaoConexoesAbertas = QStringLiteral(
    "SELECT COUNT(M.MON$ATTACHMENT_ID) NUMERODECONEXOES FROM MON$ATTACHMENTS M"
    " WHERE COALESCE(M.MON$SYSTEM_FLAG, 0) = 0"
    " AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS MA"
    " WHERE MA.MON$ATTACHMENT_ID = CURRENT_CONNECTION"
    " AND " COMPUTADOR("MA") " IS NOT DISTINCT FROM " COMPUTADOR("M")
    " AND MA.MON$REMOTE_PID IS NOT DISTINCT FROM M.MON$REMOTE_PID"
    " AND (MA.MON$REMOTE_PROTOCOL IS NOT NULL OR MA.MON$SERVER_PID IS NOT DISTINCT FROM M.MON$SERVER_PID))");

#undef COMPUTADOR

ConexoesAbertas contaConexoesAbertas(const fb::ConnectParams &banco, const QStringList &senhas)
{
    fb::ConnectParams administrador = banco;
    administrador.user = UsuarioAdministrador;
    administrador.role.clear();
    for (const QString &senha : senhas) {
        administrador.password = senha;
        fb::Attachment conexao;
        try {
            conexao = fb::Attachment::connect(administrador);
        } catch (const fb::FbError &) {
            // Any FbError leads here, so an unreachable server also runs through the whole list
            // and ends in -1. Errors of the query itself are not caught.
            continue; // not this password
        }
        fb::Transaction leitura(conexao, fb::TransactionOptions::reading());
        const auto linhas = conexao.query(leitura, SelecaoConexoesAbertas);
        leitura.commit();
        conexao.disconnect();
        // COUNT without GROUP BY gives one row even when nothing matches.
        return {linhas.front().integer(QStringLiteral("NUMERODECONEXOES")).value_or(0), senha};
    }
    return {};
}

} // namespace dolvero::retaguarda
