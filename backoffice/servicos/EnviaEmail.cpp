/*
 * Builds the mail composer's command line from "name=value" lines and runs a program as a child
 * process, blocking the caller until it ends. The two steps are independent: the argument list of
 * the first fits the second, or any other LancadorEmail.
 */
#include "backoffice/servicos/EnviaEmail.h"

#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

#include <optional>

namespace dolvero::retaguarda {

namespace {

// Splits at the first "=", so "subject=a=b" gives "a=b". The first matching line wins, and a key
// with an empty value gives an empty string, not nullopt.
std::optional<QString> valor(const QStringList &valores, const QString &chave)
{
    for (const QString &linha : valores) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual > 0 && linha.left(igual).compare(chave, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1);
    }
    return std::nullopt;
}

} // namespace

QStringList argumentosEmail(const QStringList &valores)
{
    QStringList argumentos{QStringLiteral("--utf8")};
    if (const auto assunto = valor(valores, QStringLiteral("subject")))
        argumentos << QStringLiteral("--subject") << *assunto;
    if (const auto corpo = valor(valores, QStringLiteral("body")))
        argumentos << QStringLiteral("--body") << *corpo;
    for (int i = 0;; ++i) {
        const auto anexo = valor(valores, QStringLiteral("attachment") + QString::number(i));
        if (!anexo)
            break;
        // A whole path: never taken for an option.
        argumentos << QStringLiteral("--attach") << QFileInfo(*anexo).absoluteFilePath();
    }
    // An empty recipient ("to=") leaves the address to the person who sends.
    if (const auto para = valor(valores, QStringLiteral("to")); para && !para->trimmed().isEmpty()) {
        // Tested after trimming, so " -x" is refused as well.
        if (para->trimmed().startsWith(QLatin1Char('-')))
            throw std::invalid_argument("destinatário inválido");
        argumentos << para->trimmed();
    }
    return argumentos;
}

bool lancaProcesso(const QString &programa, const QStringList &argumentos)
{
    QProcess processo;
    processo.setProgram(programa);
    processo.setArguments(argumentos);
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
    processo.start();
    if (!processo.waitForStarted())
        return false;
    // The composer hands the message to the mail client and ends.
    processo.waitForFinished(-1);
    // Both tests are needed: after a crash the exit code means nothing.
    return processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
}

} // namespace dolvero::retaguarda
