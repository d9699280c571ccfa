/*
 * Turns exceptions that escape a handler into a message or a log line. reportException passes them
 * to the one handler held by installedHandler(), or to showException when that is empty, and
 * exceptionText chooses the words for the default box. The handler is shared by the whole process
 * and has no lock.
 */
#include "common/janelas/HandlerGuard.h"

#include "common/fb/FbError.h"
#include "common/janelas/DialogHost.h"
#include "common/processo/LogPrograma.h"

#include <QDebug>
#include <QObject>

namespace dolvero {

namespace {

void showException(QObject *, const std::exception &error)
{
    showError(exceptionText(error));
}

ErrorHandler &installedHandler()
{
    // Built at the first call, so a handler can be installed from any point of the start-up.
    static ErrorHandler handler;
    return handler;
}

QString senderName(QObject *sender)
{
    if (!sender)
        return QStringLiteral("(none)");
    return QString::fromLatin1(sender->metaObject()->className()) + QLatin1Char(' ') + sender->objectName();
}

} // namespace

ErrorHandler setErrorHandler(ErrorHandler handler)
{
    ErrorHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

QString exceptionText(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const fb::FbError *>(&error)) {
        // Logged only when the operator sees a different text from the full one; equal texts would
        // add nothing.
        if (dbError->operatorText() != dbError->text())
            LogPrograma::registra(QStringLiteral("Mensagem do banco de dados: ") + dbError->text());
        return dbError->operatorText();
    }
    return QString::fromUtf8(error.what());
}

void reportException(QObject *sender, const std::exception &error) noexcept
{
    // Tested before the handler is looked up, so an installed handler doesn't receive this type
    // either.
    if (dynamic_cast<const OperacaoRecusada *>(&error))
        return;
    // The function is noexcept: an exception leaving it would end the program, so a failing
    // handler is caught and only logged.
    try {
        // Copied: the handler may install another one while it runs.
        const ErrorHandler handler = installedHandler();
        if (handler)
            handler(sender, error);
        else
            showException(sender, error);
    } catch (const std::exception &failure) {
        qCritical().noquote() << "error handler failed on" << senderName(sender) << ":" << failure.what()
                              << "while reporting:" << error.what();
    } catch (...) {
        qCritical().noquote() << "error handler failed on" << senderName(sender) << "while reporting:"
                              << error.what();
    }
}

void reportUnknownException(QObject *sender) noexcept
{
    try {
        qCritical().noquote() << "unknown exception in a handler of" << senderName(sender);
    } catch (...) {
    }
}

} // namespace dolvero
