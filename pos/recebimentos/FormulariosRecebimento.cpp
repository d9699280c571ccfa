/*
 * Hands the receipt window's class to the module's form registry, and nothing more.
 */
#include "pos/recebimentos/FormulariosRecebimento.h"

#include "pos/dados/FormularioDoModulo.h"
#include "pos/recebimentos/TRecebimentos.h"

namespace dolvero::pos {

void RegistraFormulariosRecebimento()
{
    registraFormularioDoModulo<TRecebimentos>();
}

} // namespace dolvero::pos
