#pragma once

#include <QString>
#include <QStringList>

namespace dolvero {

// Prints the lines raw on a dot-matrix printer port (see RawPort for port names):
// printer reset (ESC "@"), 12 characters per inch (ESC "M"), DC4, every line as Latin-1
// followed by CR LF, then a form feed. A line holding a character Latin-1 cannot hold is
// refused before the port is opened; the first failure throws PrintingError.
void ImprimeMatricial(const QStringList &lines, const QString &portName);

// The same on continuous labels, which have no pages: printer reset (ESC "@"), condensed
// print (SI), every line followed by CR LF, and no form feed, so that the paper stops under
// the last line and the next printout goes on from there.
void ImprimeMatricialContinuo(const QStringList &lines, const QString &portName);

} // namespace dolvero
