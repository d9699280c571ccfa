#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <stdexcept>

namespace dolvero {

// A file that could not be compressed or inflated: the text says which file
// and why.
class ErroCompactacao : public std::runtime_error
{
public:
    explicit ErroCompactacao(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

// What a compressed file may inflate to, so that a small file cannot fill the
// disk or the memory: its bytes in all, and its bytes per byte of the file.
//
// The files inflated are the maker's programs (some tens of MiB), the price
// table (some 15 MiB) and the schema packages (a few MiB), and the price
// exports of other shops (below). Half a GiB leaves them room to grow many
// times over.
inline constexpr qint64 TamanhoMaximoDescompactado = qint64(512) << 20;
// Deflate cannot do better than about 1030 to 1, which only a run of one
// byte reaches: what a file made to fill a disk holds. Real files stay far
// below 200: programs about 3, the price table about 10, a price export
// about 20, and one of a catalogue of near-identical products about 130.
inline constexpr qint64 RazaoMaximaDescompactacao = 200;
// Below this, whatever the ratio, a file does no harm: a short text of
// blanks may well inflate to more than 200 times its bytes.
inline constexpr qint64 DescompactadoSemRazao = qint64(1) << 20;

struct LimitesDescompactacao
{
    qint64 tamanhoMaximo = TamanhoMaximoDescompactado;
    qint64 razaoMaxima = RazaoMaximaDescompactacao;
};

// Inflates the zlib streams of one file, one after the other, holding them
// together to the file's limits: every stream counts towards the same bytes
// in and out. What is inflated goes to the caller piece by piece and is never
// held whole. A file that passes a limit is refused with ErroCompactacao
// naming it and the limit before any byte past the limit is handed over.
class Descompactador
{
public:
    // The next piece of the file's bytes; an empty piece: the file ends.
    using Fonte = std::function<QByteArrayView()>;
    // A piece inflated, at most 64 KiB; raising here ends the inflation.
    using Destino = std::function<void(QByteArrayView)>;

    // `arquivo` names the file in the messages.
    explicit Descompactador(QString arquivo, LimitesDescompactacao limites = {});

    // Inflates the stream that starts at the first byte `fonte` hands over, up
    // to its end mark, and returns how many of the bytes handed over the
    // stream took (the rest of the last piece is what follows it). A stream
    // that is damaged or ends before its end mark raises ErroCompactacao with
    // `corrompido`.
    qint64 infla(const Fonte &fonte, const Destino &destino, const QString &corrompido);

    // Refuses the file with the limit when `descompactados` bytes from
    // `compactados` pass one. Done by `infla` as it goes; a caller that knows
    // the sizes beforehand (a package's header) checks them first.
    void confereLimites(qint64 compactados, qint64 descompactados) const;

private:
    QString arquivo_;
    LimitesDescompactacao limites_;
    qint64 compactados_ = 0;
    qint64 descompactados_ = 0;
};

// Writes the whole source file into the target as one zlib stream at the
// highest compression level.
void compactaArquivo(const QString &origem, const QString &destino);

// Inflates a file holding one zlib stream into the target, up to the end of
// the stream, held to `limites`. A stream that is damaged or ends early, or
// passes a limit, raises. `confere`, when given, sees every piece before it
// is written and may refuse the file by raising.
void descompactaArquivo(const QString &origem, const QString &destino, const LimitesDescompactacao &limites = {},
                        const std::function<void(QByteArrayView)> &confere = {});

// Both write the target through a temporary file that replaces it only when
// everything was written: a failure leaves no half-written target, and an
// existing target stays as it was.

} // namespace dolvero
