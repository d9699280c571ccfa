#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

class QObject;

namespace dolvero {

// Raised to stop a handler after the user has been told why (a message shown,
// the focus put back where the correction goes): the handlers' guard drops
// it without a word and the program goes on where it was.
class OperacaoRecusada : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Receives every exception that an event handler let escape: the object whose
// handler raised it and the exception. The default shows the exception's text
// in an error box (showError); a program installs its own handler at start.
using ErrorHandler = std::function<void(QObject *sender, const std::exception &error)>;

// Installs the handler (an empty function restores the default) and returns the
// previous one.
ErrorHandler setErrorHandler(ErrorHandler handler);

// The text an exception shows: the database's message for a database error
// (fb::FbError::operatorText: the text of an exception that a procedure or
// trigger raised, else the whole status), what() read as UTF-8 otherwise.
// When that text is less than the whole status, the status (the exception's
// name and number, where it was raised) is written to the program's log
// (LogPrograma), so that support can still read it.
QString exceptionText(const std::exception &error);

// Hands an escaped exception to the installed handler, except an
// OperacaoRecusada, which was told already. Never raises: a failure of the
// handler itself is written to the log.
void reportException(QObject *sender, const std::exception &error) noexcept;
// The same for something thrown that is not a std::exception: only logged.
void reportUnknownException(QObject *sender) noexcept;

// Runs one event handler so that no exception leaves it: a std::exception
// (database errors included) goes to the error handler, anything else is
// written to the log. Returns false when the handler raised.
template <class Handler>
bool guardHandler(QObject *sender, Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception &error) {
        reportException(sender, error);
    } catch (...) {
        reportUnknownException(sender);
    }
    return false;
}

// A slot that runs the callable through guardHandler. Use it wherever a signal
// is connected to a handler:
//     connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
// It takes as many of the signal's arguments as the callable accepts.
template <class F>
class GuardedSlot
{
public:
    GuardedSlot(QObject *sender, F f) : sender_(sender), f_(std::move(f)) {}

    template <class... Args>
    auto operator()(Args &&...args) -> decltype(std::declval<F &>()(std::forward<Args>(args)...), void())
    {
        guardHandler(sender_, [&] { f_(std::forward<Args>(args)...); });
    }

private:
    QObject *sender_;
    F f_;
};

template <class F>
GuardedSlot<std::decay_t<F>> safeSlot(QObject *sender, F &&f)
{
    return GuardedSlot<std::decay_t<F>>(sender, std::forward<F>(f));
}

} // namespace dolvero
