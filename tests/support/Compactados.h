#pragma once

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

namespace dolvero::test {

// One zlib stream of the bytes, at the highest level, as the maker's files
// and the streams of a package are written.
inline QByteArray zlibDe(const QByteArray &dados)
{
    uLongf tamanho = compressBound(uLong(dados.size()));
    QByteArray saida(qsizetype(tamanho), '\0');
    compress2(reinterpret_cast<Bytef *>(saida.data()), &tamanho, reinterpret_cast<const Bytef *>(dados.constData()),
              uLong(dados.size()), Z_BEST_COMPRESSION);
    saida.resize(qsizetype(tamanho));
    return saida;
}

// A 32-bit integer as a package writes it (little-endian).
inline QByteArray int32(qint32 valor)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(valor, bytes.data());
    return bytes;
}

// Bytes of a program file: of the given size, others for each seed, and
// not compressible.
inline QByteArray programaFalso(int tamanho, int semente)
{
    QByteArray bytes(tamanho, '\0');
    quint32 x = quint32(semente) * 2654435761u + 1;
    for (char &c : bytes) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return bytes;
}

} // namespace dolvero::test
