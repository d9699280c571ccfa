#pragma once

#include "common/compactacao/Compactacao.h"

#include <QString>
#include <QStringList>

namespace dolvero {

// A size or name length above these is no file of a package but a damaged
// header.
inline constexpr qint64 TamanhoMaximoArquivoPacote = qint64(1) << 30;
inline constexpr int TamanhoMaximoNomePacote = 255;
// The most all the files of a package may come to. The packages fetched are
// the NF-e schemas and a library, a few MiB each; 256 MiB leaves them room
// to grow many times over.
inline constexpr qint64 TamanhoMaximoPacote = qint64(256) << 20;
inline constexpr LimitesDescompactacao LimitesPacote{TamanhoMaximoPacote, RazaoMaximaDescompactacao};

// Unpacks a ".PC" package into the folder, made (with its parents) when
// missing. The package, little-endian: an int32 count, then per file an
// int32 name length, the name's bytes (Latin-1, no path), an int32 size and
// a zlib stream that inflates to exactly that size; the next file starts
// right after the end of the stream, and nothing follows the last one.
//
// The files are inflated into a staging folder inside the folder first and
// moved into place, replacing files of the same names, only once the whole
// package checked out. A package that is not sound is refused with
// ErroCompactacao saying what is wrong, and the folder is left as it was (a
// folder made for it is removed again): a count, length or size that is
// negative, a length or size past the end of the package or above the
// bounds above, sizes that together pass LimitesPacote (checked as each size
// is read, before its stream is inflated), an empty name, ".", "..", a name with a separator ("/" or
// "\") or a control character, a stream that is damaged, ends early or
// inflates to other than its size, bytes after the last file.
//
// Returns the names of the files written, in the package's order.
QStringList descompactaPacote(const QString &pacote, const QString &pasta);

} // namespace dolvero
