#pragma once

#include "common/fb/Value.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace dolvero::fb {
class Attachment;
}

namespace dolvero::retaguarda {

// The version record (table VERSOES, one row) of a database: the shop's,
// with what is installed, or the maker's version database, with what is
// published.
struct VersoesSistema
{
    bool existe = false; // false: the table has no row
    std::optional<std::int64_t> bancoDeDados;                // BANCODEDADOS: the last structure script
    std::array<std::optional<std::int64_t>, 4> retaguarda{}; // RETAGUARDA1 to RETAGUARDA4
    std::array<std::optional<std::int64_t>, 4> pdv{};        // PDV1 to PDV4
    fb::Value md5;                                           // of the point of sale, kept as it is
    fb::Value laudo;

    // Reads the first row, in a read-only transaction of its own.
    static VersoesSistema le(fb::Attachment &banco);

    // "1.2.3.4" of the four numbers.
    QString versaoRetaguarda() const;
    QString versaoPdv() const;
};

enum class ProgramaAtualizado { Retaguarda, Pdv };

// Writes into the shop's VERSOES row (a new row when the table is empty) the
// published numbers of one program: RETAGUARDA1 to RETAGUARDA4, or PDV1 to
// PDV4 with MD5 and LAUDO; in a transaction of its own.
void gravaVersoesPrograma(fb::Attachment &banco, const VersoesSistema &publicadas, ProgramaAtualizado programa);

} // namespace dolvero::retaguarda
