#pragma once

#include <QString>

#include <stdexcept>

namespace dolvero {

// Raised when an INI file cannot be written as asked: a text the file cannot
// hold, an invalid section or key name, or a file that cannot be read back or
// replaced. The message is meant for the operator.
class IniFileError : public std::runtime_error
{
public:
    explicit IniFileError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }

    const QString &message() const { return message_; }

private:
    QString message_;
};

} // namespace dolvero
