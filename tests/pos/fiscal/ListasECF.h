#pragma once

#include "pos/fiscal/ArquivosIdentificacao.h"

#include <vector>

namespace dolvero::test {

// The printers of the lists that the interrupted writes write: `qual` 0 one
// printer, 1 eight.
inline std::vector<pos::ECFAutorizado> listaECFs(int qual)
{
    std::vector<pos::ECFAutorizado> ecfs;
    for (int i = 0; i < (qual == 0 ? 1 : 8); ++i)
        ecfs.push_back({QStringLiteral("MARCA %1").arg(qual), QStringLiteral("SERIE %1 %2").arg(qual).arg(i)});
    return ecfs;
}

} // namespace dolvero::test
