/*
 * Appends timestamped entries to a log file, one line each, without letting an exception reach the
 * caller. An entry goes to the path that was set, or to a file named after the application in the
 * program folder.
 */
#include "common/processo/LogPrograma.h"

#include "common/configuracao/ProgramPaths.h"
#include "common/processo/Clock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

namespace dolvero {

namespace {

QString &arquivoDefinido()
{
    static QString caminho;
    return caminho;
}

} // namespace

QString LogPrograma::arquivo()
{
    // An empty path means none was set, so defineArquivo with an empty string brings the default
    // back.
    if (!arquivoDefinido().isEmpty())
        return arquivoDefinido();
    return programFolder() + QCoreApplication::applicationName() + QStringLiteral(".log");
}

QString LogPrograma::defineArquivo(const QString &caminho)
{
    QString anterior = arquivoDefinido();
    arquivoDefinido() = caminho;
    return anterior;
}

void LogPrograma::registra(const QString &texto) noexcept
{
    // Building the path may throw, and an exception leaving a noexcept function would end the
    // program.
    try {
        registraEm(arquivo(), texto);
    } catch (...) {
        // Without its path there is nowhere to write the entry.
    }
}

bool LogPrograma::registraEm(const QString &caminho, const QString &texto) noexcept
{
    try {
        QString linha = texto;
        // CR LF goes first so that the pair becomes one space; replacing the single characters
        // first would leave two.
        linha.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        linha.replace(QLatin1Char('\n'), QLatin1Char(' '));
        linha.replace(QLatin1Char('\r'), QLatin1Char(' '));
        linha = Clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(' ') + linha
              + QStringLiteral("\r\n");
        QFile log(caminho);
        const QByteArray bytes = linha.toUtf8();
        // The count is compared in UTF-8 bytes, not characters, and the flush brings out errors
        // that buffering would hide.
        if (log.open(QIODevice::WriteOnly | QIODevice::Append) && log.write(bytes) == bytes.size() && log.flush())
            return true;
        qCritical().noquote() << "the log" << caminho << "cannot be written (" << log.errorString()
                              << "):" << texto;
    } catch (...) {
        // Nothing more can be done for an entry that could not even be made.
    }
    return false;
}

} // namespace dolvero
