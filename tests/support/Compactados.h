#pragma once

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <functional>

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

// One zlib stream of `tamanho` bytes that `pedaco` makes a piece at a time
// (given where the piece starts; any size but empty), never held whole: a
// file that is small compressed and large inflated.
inline QByteArray zlibGerado(qint64 tamanho, const std::function<QByteArray(qint64 inicio)> &pedaco,
                             int nivel = Z_BEST_COMPRESSION)
{
    z_stream z{};
    deflateInit(&z, nivel);
    QByteArray saida;
    char bloco[65536];
    qint64 feitos = 0;
    int fim = Z_NO_FLUSH;
    do {
        QByteArray entrada;
        if (feitos < tamanho) {
            entrada = pedaco(feitos);
            entrada.truncate(qsizetype(std::min<qint64>(entrada.size(), tamanho - feitos)));
            feitos += entrada.size();
        }
        fim = feitos >= tamanho ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef *>(entrada.data());
        z.avail_in = uInt(entrada.size());
        do {
            z.next_out = reinterpret_cast<Bytef *>(bloco);
            z.avail_out = sizeof bloco;
            deflate(&z, fim);
            saida.append(bloco, qsizetype(sizeof bloco - z.avail_out));
        } while (z.avail_out == 0);
    } while (fim != Z_FINISH);
    deflateEnd(&z);
    return saida;
}

// `tamanho` zero bytes as one zlib stream, about a thousandth of their size:
// what a file made to fill a disk holds.
inline QByteArray zlibDeZeros(qint64 tamanho)
{
    const QByteArray zeros(65536, '\0');
    return zlibGerado(tamanho, [&](qint64) { return zeros; });
}

// Lines of 0 to 399 blanks, each ending in CR LF, the same for the same
// start: a text that compresses 80 to 1 at the default level, 110 at the
// highest.
inline QByteArray linhasEmBranco(qint64 inicio)
{
    QByteArray linhas;
    quint32 x = quint32(inicio) * 2654435761u + 7;
    while (linhas.size() < 65536) {
        x = x * 1103515245u + 12345u;
        linhas.append(qsizetype((x >> 16) % 400), ' ').append("\r\n");
    }
    return linhas;
}

} // namespace dolvero::test
