#include "pos/pagamentos/FormulariosPagamento.h"

#include "pos/dados/FormularioDoModulo.h"
#include "pos/pagamentos/TCartao.h"
#include "pos/pagamentos/TCheque.h"
#include "pos/pagamentos/TDescontos.h"
#include "pos/pagamentos/TFormaPagamento.h"
#include "pos/pagamentos/TFormasPag.h"
#include "pos/pagamentos/TPagPersonalizado.h"
#include "pos/pagamentos/TSelClientes.h"

namespace dolvero::pos {

void RegistraFormulariosPagamento()
{
    registraFormularioDoModulo<TSelClientes>();
    registraFormularioDoModulo<TFormasPag>();
    registraFormularioDoModulo<TFormaPagamento>();
    registraFormularioDoModulo<TPagPersonalizado>();
    registraFormularioDoModulo<TDescontos>();
    registraFormularioDoModulo<TCheque>();
    registraFormularioDoModulo<TCartao>();
}

} // namespace dolvero::pos
