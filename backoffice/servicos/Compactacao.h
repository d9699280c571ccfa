#pragma once

#include <QString>

#include <stdexcept>

namespace dolvero::retaguarda {

// A file that could not be compressed or inflated: the text says which file
// and why.
class ErroCompactacao : public std::runtime_error
{
public:
    explicit ErroCompactacao(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

// Writes the whole source file into the target as one zlib stream at the
// highest compression level.
void compactaArquivo(const QString &origem, const QString &destino);

// Inflates a file holding one zlib stream into the target, 1024 bytes at a
// time, up to the end of the stream. A stream that is damaged or ends early
// raises.
void descompactaArquivo(const QString &origem, const QString &destino);

// Both write the target through a temporary file that replaces it only when
// everything was written: a failure leaves no half-written target, and an
// existing target stays as it was.

} // namespace dolvero::retaguarda
