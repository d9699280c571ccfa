#pragma once

#include <QByteArray>
#include <QString>

namespace dolvero {

// Replaces the file with the bytes all at once: they go to a temporary file in
// the same folder, which is flushed to disk and then renamed over the old one.
// The program stopped at any moment, or a write that fails, leaves the old
// file whole (or no file, when there was none), never a part of the new one.
// The folder must exist. False, with the reason as the system words it in
// *erro when given, when the file could not be written.
bool gravaArquivoInteiro(const QString &caminho, const QByteArray &conteudo, QString *erro = nullptr);

} // namespace dolvero
