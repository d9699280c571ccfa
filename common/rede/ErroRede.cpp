/*
 * Builds the network layer's exception; only a Comunicacao failure can leave nadaEnviado false.
 */
#include "common/rede/ErroRede.h"

namespace dolvero {

ErroRede::ErroRede(Tipo tipo, const QString &motivo, bool nadaEnviado)
    : std::runtime_error(motivo.toStdString()), tipo_(tipo), motivo_(motivo),
      nadaEnviado_(nadaEnviado || tipo != Tipo::Comunicacao)
{
}

} // namespace dolvero
