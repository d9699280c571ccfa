#pragma once

#include <QString>

#include <stdexcept>

namespace dolvero {

// A printout that could not be sent: a port that cannot be opened or written,
// or text that the printer's character set cannot hold.
class PrintingError : public std::runtime_error {
public:
    explicit PrintingError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace dolvero
