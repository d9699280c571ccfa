/*
 * Compresses and expands files as zlib streams, piece by piece, so memory use does not grow with
 * the file. Output goes to a QSaveFile, and the destination is replaced only by confirma() at the
 * very end; an exception before that leaves an existing file as it was. Expansion runs through
 * Descompactador::infla(), which pulls compressed pieces from one callback and pushes expanded
 * ones to another, checking the limits before each push. Failures met here are thrown as
 * ErroCompactacao.
 */
#include "common/compactacao/Compactacao.h"

#include "common/compactacao/FluxoZlib.h"

#include <QFile>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace dolvero {

namespace {

// Size in bytes of the file read buffers and of the deflate output buffer; infla() has its own
// larger output buffer.
constexpr int Bloco = 1024;

void abreOrigem(QFile &arquivo)
{
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroCompactacao(
            QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(arquivo.fileName(), arquivo.errorString()));
}

void abreDestino(QSaveFile &destino)
{
    if (!destino.open(QIODevice::WriteOnly))
        throw ErroCompactacao(
            QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(destino.fileName(), destino.errorString()));
}

// A short write counts as a failure, just like the -1 that write() returns on error.
void escreve(QSaveFile &destino, const char *dados, qint64 tamanho)
{
    if (destino.write(dados, tamanho) != tamanho)
        throw ErroCompactacao(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino.fileName(), destino.errorString()));
}

void confirma(QSaveFile &destino)
{
    if (!destino.commit())
        throw ErroCompactacao(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino.fileName(), destino.errorString()));
}

// A limit as it reads best: in MiB or KiB when it is a whole number of them.
QString tamanhoLegivel(qint64 bytes)
{
    // Zero is kept out of both tests because it divides evenly and would read "0 MiB". For
    // example, 1048576 gives "1 MiB", 2048 gives "2 KiB" and 1536 gives "1536 bytes".
    if (bytes > 0 && bytes % (qint64(1) << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    if (bytes > 0 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

Descompactador::Descompactador(QString arquivo, LimitesDescompactacao limites)
    : arquivo_(std::move(arquivo))
    , limites_(limites)
{
}

// Both totals must already include the piece about to be delivered. The ratio counts only once the
// output exceeds DescompactadoSemRazao; past that, with razaoMaxima at 100 and 5000 compressed
// bytes, 500000 passes and 500001 is refused. The floor of 1 keeps the product from being zero
// when no input has been counted.
void Descompactador::confereLimites(qint64 compactados, qint64 descompactados) const
{
    if (descompactados > limites_.tamanhoMaximo)
        throw ErroCompactacao(QStringLiteral("O arquivo %1 foi recusado: descompactado, ele passaria de %2.")
                                  .arg(arquivo_, tamanhoLegivel(limites_.tamanhoMaximo)));
    if (descompactados > DescompactadoSemRazao && descompactados > limites_.razaoMaxima * std::max<qint64>(compactados, 1))
        throw ErroCompactacao(
            QStringLiteral("O arquivo %1 foi recusado: descompactado, ele passaria de %2 vezes o seu tamanho.")
                .arg(arquivo_)
                .arg(limites_.razaoMaxima));
}

// Expands one stream up to its end mark and returns the compressed bytes that stream took, leaving
// out input zlib did not consume. The members compactados_ and descompactados_ are not reset here,
// so the limits apply to the sum of the calls on one object. The view given by fonte must stay
// valid until fonte is called again, because zlib reads straight from it.
qint64 Descompactador::infla(const Fonte &fonte, const Destino &destino, const QString &corrompido)
{
    FluxoInflate fluxo;
    if (inflateInit(&fluxo.z) != Z_OK)
        throw ErroCompactacao(corrompido);
    fluxo.iniciado = true;

    std::vector<char> bloco(std::size_t(64) << 10);
    QByteArrayView resto; // of the last piece, beyond what zlib may take at once
    qint64 tomados = 0;
    int estado = Z_OK;
    while (estado != Z_STREAM_END) {
        // New input is fetched only when the last is used up, as one small piece may expand into
        // many output blocks.
        if (fluxo.z.avail_in == 0) {
            if (resto.isEmpty())
                resto = fonte();
            if (resto.isEmpty())
                throw ErroCompactacao(corrompido); // the file ends before the stream's end mark
            // avail_in is an unsigned int, so a larger view is handed over in parts, with the
            // remainder kept in resto.
            const qsizetype parte = std::min<qsizetype>(resto.size(), UINT_MAX);
            fluxo.z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(resto.data()));
            fluxo.z.avail_in = uInt(parte);
            resto = resto.sliced(parte);
        }
        const uInt entrada = fluxo.z.avail_in;
        fluxo.z.next_out = reinterpret_cast<Bytef *>(bloco.data());
        fluxo.z.avail_out = uInt(bloco.size());
        estado = inflate(&fluxo.z, Z_NO_FLUSH);
        tomados += qint64(entrada - fluxo.z.avail_in);
        compactados_ += qint64(entrada - fluxo.z.avail_in);
        // Z_BUF_ERROR: this piece is used up; the next one is read.
        if (estado != Z_OK && estado != Z_STREAM_END && estado != Z_BUF_ERROR)
            throw ErroCompactacao(corrompido);
        const qint64 produzidos = qint64(bloco.size() - fluxo.z.avail_out);
        if (produzidos == 0)
            continue;
        // Checked before delivery, so a refused piece never reaches destino. With a maximum of
        // 100000, a first piece of 65536 is delivered, and a second of the same size makes 131072
        // and throws.
        confereLimites(compactados_, descompactados_ + produzidos);
        destino(QByteArrayView(bloco.data(), produzidos));
        descompactados_ += produzidos;
    }
    return tomados;
}

void compactaArquivo(const QString &origem, const QString &destino)
{
    QFile entrada(origem);
    abreOrigem(entrada);
    QSaveFile saida(destino);
    abreDestino(saida);

    FluxoDeflate fluxo;
    if (deflateInit(&fluxo.z, Z_BEST_COMPRESSION) != Z_OK)
        throw ErroCompactacao(QStringLiteral("Não foi possível compactar o arquivo %1.").arg(origem));
    fluxo.iniciado = true;

    std::array<char, Bloco> lido{};
    std::array<char, Bloco> compactado{};
    int fim = Z_NO_FLUSH;
    do {
        const qint64 tamanho = entrada.read(lido.data(), lido.size());
        if (tamanho < 0)
            throw ErroCompactacao(
                QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(origem, entrada.errorString()));
        // Z_FINISH goes along with the last bytes read. An empty file gets it on the first pass,
        // with no input, and still yields a complete stream.
        fim = entrada.atEnd() || tamanho == 0 ? Z_FINISH : Z_NO_FLUSH;
        fluxo.z.next_in = reinterpret_cast<Bytef *>(lido.data());
        fluxo.z.avail_in = uInt(tamanho);
        // A full output block may mean that deflate holds more, so it is called again until it
        // leaves room. If the data ended exactly at the block's edge, the extra call may produce
        // nothing and return Z_BUF_ERROR, which is harmless; hence only Z_STREAM_ERROR is tested.
        do {
            fluxo.z.next_out = reinterpret_cast<Bytef *>(compactado.data());
            fluxo.z.avail_out = uInt(compactado.size());
            if (deflate(&fluxo.z, fim) == Z_STREAM_ERROR)
                throw ErroCompactacao(QStringLiteral("Não foi possível compactar o arquivo %1.").arg(origem));
            escreve(saida, compactado.data(), qint64(compactado.size() - fluxo.z.avail_out));
        } while (fluxo.z.avail_out == 0);
    } while (fim != Z_FINISH);
    confirma(saida);
}

void descompactaArquivo(const QString &origem, const QString &destino, const LimitesDescompactacao &limites,
                        const std::function<void(QByteArrayView)> &confere)
{
    QFile entrada(origem);
    abreOrigem(entrada);
    QSaveFile saida(destino);
    abreDestino(saida);

    std::array<char, Bloco> lido{};
    Descompactador(origem, limites)
        .infla(
            [&] {
                // At the end of the file this gives an empty view, which infla() treats as a
                // truncated stream if the end mark has not come.
                const qint64 tamanho = entrada.read(lido.data(), lido.size());
                if (tamanho < 0)
                    throw ErroCompactacao(
                        QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(origem, entrada.errorString()));
                return QByteArrayView(lido.data(), tamanho);
            },
            [&](QByteArrayView pedaco) {
                // Sees each piece before it is written; by throwing, it abandons the whole
                // expansion and leaves the destination unchanged.
                if (confere)
                    confere(pedaco);
                escreve(saida, pedaco.data(), pedaco.size());
            },
            QStringLiteral("O arquivo %1 está corrompido ou não é um arquivo compactado.").arg(origem));
    // Reached only after infla() has met the end mark, so a partial expansion is never committed.
    confirma(saida);
}

} // namespace dolvero
