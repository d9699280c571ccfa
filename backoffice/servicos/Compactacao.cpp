/*
 * Turns one file into another through zlib, block by block, so memory use does not grow with the
 * file. Both directions open the source, open the target, start a zlib stream, then alternate
 * reading a block with draining the output zlib makes of it. Each failure is thrown as
 * ErroCompactacao, and the target is committed only as the last step, so an exception on the way
 * leaves the commit undone.
 */
#include "backoffice/servicos/Compactacao.h"

#include "backoffice/servicos/FluxoZlib.h"

#include <QFile>
#include <QSaveFile>

#include <zlib.h>

#include <array>

namespace dolvero::retaguarda {

namespace {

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

void escreve(QSaveFile &destino, const char *dados, qint64 tamanho)
{
    // A short write counts as a failure too; a size of 0, when zlib produced nothing yet, passes.
    if (destino.write(dados, tamanho) != tamanho)
        throw ErroCompactacao(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino.fileName(), destino.errorString()));
}

void confirma(QSaveFile &destino)
{
    // An earlier write error also makes the commit fail, so this result must be checked.
    if (!destino.commit())
        throw ErroCompactacao(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino.fileName(), destino.errorString()));
}

} // namespace

void compactaArquivo(const QString &origem, const QString &destino)
{
    QFile entrada(origem);
    // Opened before the target, so a missing source fails before the target is touched.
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
        // The last block must go in with Z_FINISH, or the stream gets no end mark. A file of 2500
        // bytes is read as 1024, 1024 and 452, the last with Z_FINISH; an empty file reads 0 and
        // still yields a valid, empty stream.
        fim = entrada.atEnd() || tamanho == 0 ? Z_FINISH : Z_NO_FLUSH;
        fluxo.z.next_in = reinterpret_cast<Bytef *>(lido.data());
        fluxo.z.avail_in = uInt(tamanho);
        do {
            fluxo.z.next_out = reinterpret_cast<Bytef *>(compactado.data());
            fluxo.z.avail_out = uInt(compactado.size());
            // Z_BUF_ERROR is not fatal: it comes when the previous call filled the buffer exactly
            // and nothing was left to give.
            if (deflate(&fluxo.z, fim) == Z_STREAM_ERROR)
                throw ErroCompactacao(QStringLiteral("Não foi possível compactar o arquivo %1.").arg(origem));
            // avail_out is what stayed free: 1000 left of 1024 means 24 bytes to write. A full
            // buffer means more may be waiting, hence another round.
            escreve(saida, compactado.data(), qint64(compactado.size() - fluxo.z.avail_out));
        } while (fluxo.z.avail_out == 0);
    } while (fim != Z_FINISH);
    confirma(saida);
}

void descompactaArquivo(const QString &origem, const QString &destino)
{
    QFile entrada(origem);
    abreOrigem(entrada);
    QSaveFile saida(destino);
    abreDestino(saida);

    FluxoInflate fluxo;
    if (inflateInit(&fluxo.z) != Z_OK)
        throw ErroCompactacao(QStringLiteral("Não foi possível descompactar o arquivo %1.").arg(origem));
    fluxo.iniciado = true;

    const QString corrompido =
        QStringLiteral("O arquivo %1 está corrompido ou não é um arquivo compactado.").arg(origem);
    std::array<char, Bloco> lido{};
    std::array<char, Bloco> descompactado{};
    int estado = Z_OK;
    while (estado != Z_STREAM_END) {
        const qint64 tamanho = entrada.read(lido.data(), lido.size());
        if (tamanho < 0)
            throw ErroCompactacao(
                QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(origem, entrada.errorString()));
        if (tamanho == 0)
            throw ErroCompactacao(corrompido); // the stream ended before its end mark
        // Set once per block: inflate moves next_in and avail_in forward itself through the rounds
        // below.
        fluxo.z.next_in = reinterpret_cast<Bytef *>(lido.data());
        fluxo.z.avail_in = uInt(tamanho);
        do {
            fluxo.z.next_out = reinterpret_cast<Bytef *>(descompactado.data());
            fluxo.z.avail_out = uInt(descompactado.size());
            estado = inflate(&fluxo.z, Z_NO_FLUSH);
            if (estado == Z_NEED_DICT || estado == Z_DATA_ERROR || estado == Z_MEM_ERROR || estado == Z_STREAM_ERROR)
                throw ErroCompactacao(corrompido);
            escreve(saida, descompactado.data(), qint64(descompactado.size() - fluxo.z.avail_out));
        } while (fluxo.z.avail_out == 0 && estado != Z_STREAM_END);
        if (estado == Z_BUF_ERROR)
            estado = Z_OK; // no progress possible with this block: read the next one
    }
    confirma(saida);
}

} // namespace dolvero::retaguarda
