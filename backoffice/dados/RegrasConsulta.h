#pragma once

#include "common/fb/Value.h"

namespace dolvero {
class Consulta;
class ModuloDados;
namespace retaguarda {
class TDatacliente;
}
} // namespace dolvero

// What the record rules of the back office's datasets share, whatever their
// area (DefinicaoConsulta::regras).
namespace dolvero::retaguarda::regras {

// The back office's data module, which made the dataset.
TDatacliente &retaguarda(ModuloDados &modulo);
// The row being posted is a new one.
bool inserindo(const Consulta &consulta);
// A value that is null or only blanks.
bool emBranco(const fb::Value &valor);
// A statement prepared with one WHERE is of no use for the next: closing
// unprepares it.
void despreparaAoFechar(Consulta &consulta, ModuloDados &modulo);

} // namespace dolvero::retaguarda::regras
