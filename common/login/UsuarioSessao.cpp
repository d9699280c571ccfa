/*
 * Turns an employee row into the session user and answers questions about that user's rights. One
 * fixed list of upper-case column names drives the reading and also gives the keys that the lookup
 * searches.
 */
#include "common/login/UsuarioSessao.h"

#include <algorithm>

namespace dolvero {

const QStringList &UsuarioSessao::colunasDireitos()
{
    static const QStringList colunas{
        QStringLiteral("ADMINISTRADOR"), QStringLiteral("CADASTRO"),  QStringLiteral("FINANCEIROS"),
        QStringLiteral("RELATORIOS"),    QStringLiteral("ESTOQUE"),   QStringLiteral("FISCAL"),
        QStringLiteral("PDV"),           QStringLiteral("CANCELAMENTOS"), QStringLiteral("BACKUP"),
        QStringLiteral("EXCLUSAO"),      QStringLiteral("XML"),       QStringLiteral("ABCFARMA"),
        QStringLiteral("MOVIMENTACAO"),
    };
    return colunas;
}

UsuarioSessao UsuarioSessao::deLinha(const fb::Row &linha)
{
    UsuarioSessao usuario;
    usuario.codigo = linha.integer(QStringLiteral("CODIGO")).value_or(0);
    usuario.nome = linha.string(QStringLiteral("NOME"));
    for (const QString &coluna : colunasDireitos()) {
        bool valor = false;
        // The row's own names are searched first, ignoring case, so a right that the query left
        // out ends up false without the row being asked for it.
        const auto &nomes = linha.names();
        const bool existe = std::any_of(nomes.begin(), nomes.end(), [&](const QString &nome) {
            return nome.compare(coluna, Qt::CaseInsensitive) == 0;
        });
        if (existe)
            valor = linha.string(coluna, QStringLiteral("N")).trimmed().compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
        usuario.direitos[coluna] = valor;
    }
    return usuario;
}

bool UsuarioSessao::direito(const QString &coluna) const
{
    // The map compares keys by case, so "pdv" is raised to "PDV" before the search.
    const auto it = direitos.find(coluna.toUpper());
    return it != direitos.end() && it->second;
}

} // namespace dolvero
