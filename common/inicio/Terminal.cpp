/*
 * Settles which number this terminal runs under and makes sure the database has its row.
 * numeroDoTerminal comes first, as registraTerminal needs a Terminal with its number; each works
 * in its own transaction.
 */
#include "common/inicio/Terminal.h"

#include "common/configuracao/ConfCaixa.h"
#include "common/configuracao/IniFileError.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"

#include <QDir>

namespace dolvero {

Terminal Terminal::deNumero(int caixa)
{
    return Terminal{caixa, QStringLiteral("S") + QString::number(caixa)};
}

Terminal numeroDoTerminal(fb::Attachment &conexao, ConfCaixa &confCaixa, int gravado)
{
    if (gravado != 0)
        return Terminal::deNumero(gravado);

    fb::Transaction transacao(conexao);
    // A generator's step is not undone by a rollback, so a number that then cannot be written to
    // the file is used up, and the next try draws another.
    const int caixa = int(conexao.generatorValue(transacao, QStringLiteral("GEN_KSAUT_ID")));
    transacao.commit();
    try {
        confCaixa.setIdCaixa(caixa);
    } catch (const IniFileError &erro) {
        throw FalhaNumeroTerminal(QStringLiteral("O número deste terminal (%1) não pôde ser gravado no arquivo %2!!!\n%3")
                                      .arg(caixa)
                                      .arg(QDir::toNativeSeparators(confCaixa.file().path()), erro.message()));
    }
    return Terminal::deNumero(caixa);
}

bool registraTerminal(fb::Attachment &conexao, const Terminal &terminal)
{
    fb::Transaction transacao(conexao);
    const bool existe = !conexao
                             .query(transacao, QStringLiteral("SELECT CAIXA FROM KSAUT WHERE CAIXA = ?"),
                                    {std::int64_t(terminal.caixa)})
                             .empty();
    // The insert shares the transaction of the search, so the one commit below ends both cases.
    if (!existe)
        conexao.execute(transacao, QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (?, ?)"),
                        {std::int64_t(terminal.caixa), terminal.registro});
    transacao.commit();
    return !existe;
}

} // namespace dolvero
