/*
 * Passes nine report form classes, one at a time, to registraFormularioDoModulo as template
 * arguments. The function takes no argument and keeps no state of its own. Another form of this
 * group needs its header among the includes and its own line in the function, since the template
 * must see the class.
 */
#include "backoffice/relatorios/FormulariosListagens.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/relatorios/TDebClientes.h"
#include "backoffice/relatorios/TListaProdutos.h"
#include "backoffice/relatorios/TListadeCompras.h"
#include "backoffice/relatorios/TQRFornecedores.h"
#include "backoffice/relatorios/TQRRelatClientes.h"
#include "backoffice/relatorios/TRelAniver.h"
#include "backoffice/relatorios/TRelEntProdutos.h"
#include "backoffice/relatorios/TRelEstoque.h"
#include "backoffice/relatorios/TRelTransf.h"

namespace dolvero::retaguarda {

void registraFormulariosListagens()
{
    registraFormularioDoModulo<TListaProdutos>();
    registraFormularioDoModulo<TQRRelatClientes>();
    registraFormularioDoModulo<TQRFornecedores>();
    registraFormularioDoModulo<TRelAniver>();
    registraFormularioDoModulo<TRelTransf>();
    registraFormularioDoModulo<TRelEntProdutos>();
    registraFormularioDoModulo<TListadeCompras>();
    registraFormularioDoModulo<TDebClientes>();
    registraFormularioDoModulo<TRelEstoque>();
}

} // namespace dolvero::retaguarda
