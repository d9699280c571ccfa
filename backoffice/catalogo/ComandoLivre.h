#pragma once

#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

// Gives a free statement of the data module (QExec) a whole new text: no
// WHERE lines or order of an earlier user stay behind, nor its values.
inline void defineComando(Consulta &comando, const QString &sql)
{
    comando.setSql(sql); // closes it and drops the WHERE lines and the order
    comando.limpaParametros();
}

} // namespace dolvero::retaguarda
