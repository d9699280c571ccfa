#include "common/rede/ErroRede.h"

namespace dolvero {

ErroRede::ErroRede(Tipo tipo, const QString &motivo)
    : std::runtime_error(motivo.toStdString()), tipo_(tipo), motivo_(motivo)
{
}

} // namespace dolvero
