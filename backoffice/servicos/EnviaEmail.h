#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace dolvero::retaguarda {

// Starts a program with its arguments (never through a shell) and tells
// whether it ran and ended well.
using LancadorEmail = std::function<bool(const QString &programa, const QStringList &argumentos)>;

// The desktop's mail composer.
inline const QString ProgramaEmail = QStringLiteral("xdg-email");

// The arguments of the mail composer for one message described by
// "name=value" lines: "subject", "body", the attachments "attachment0",
// "attachment1"... up to the first missing index, and the recipient "to"
// last. Keys that are missing are left out, and so is an empty recipient
// (the composer would refuse it); attachments are given as whole
// paths. A recipient that the composer would read as an option (it begins
// with "-") raises std::invalid_argument.
QStringList argumentosEmail(const QStringList &valores);

// Runs the program and waits for it: true when it started and ended with
// exit code 0.
bool lancaProcesso(const QString &programa, const QStringList &argumentos);

} // namespace dolvero::retaguarda
