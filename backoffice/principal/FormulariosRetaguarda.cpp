/*
 * Passes through the back-office areas one after another and lets each add its own forms to the
 * registry, from which the main window later opens them by class name. It makes no form and opens
 * no window itself. The only state is a flag that the pass has been made. A new area needs both
 * its include and its call here, or its menu items find no form.
 */
#include "backoffice/principal/FormulariosRetaguarda.h"

#include "backoffice/cancelamentos/FormulariosCancelamentos.h"
#include "backoffice/catalogo/FormulariosCatalogo.h"
#include "backoffice/clientes/FormulariosClientes.h"
#include "backoffice/cobranca/FormulariosCobranca.h"
#include "backoffice/convenios/FormulariosConvenios.h"
#include "backoffice/dialogos/FormulariosDialogos.h"
#include "backoffice/entregas/FormulariosEntregas.h"
#include "backoffice/financeiro/FormulariosFinanceiro.h"
#include "backoffice/fornecedores/FormulariosFornecedores.h"
#include "backoffice/nfe/FormulariosNFe.h"
#include "backoffice/notasfiscais/FormulariosNotasFiscais.h"
#include "backoffice/sintegra/FormulariosSintegra.h"
#include "backoffice/farmaciapopular/FormulariosFarmaciaPopular.h"
#include "backoffice/precos/RegistraFormulariosPrecos.h"
#include "backoffice/relatorios/FormulariosListagens.h"
#include "backoffice/relatorios/FormulariosVendas.h"
#include "backoffice/configuracoes/FormulariosConfiguracao.h"
#include "backoffice/estoque/FormulariosEstoque.h"
#include "backoffice/atualizacao/RegistraFormulariosAtualizacao.h"
#include "backoffice/usuarios/FormulariosFuncionarios.h"

namespace dolvero::retaguarda {

void RegistraFormulariosRetaguarda()
{
    // Belongs to the process, not to a start-up object: a second InicializaOrtiven in the same
    // process finds the forms already registered and adds nothing.
    static bool registrados = false;
    if (registrados)
        return;
    // Set before the areas run, so that a call made again from inside one of them returns at once
    // instead of registering the earlier areas twice.
    registrados = true;
    // One line per area; each area registers its forms through
    // registraFormularioDoModulo (backoffice/dados/FormularioDoModulo.h).
    registraFormulariosDialogos();
    registraFormulariosConfiguracao();
    registraFormulariosFuncionarios();
    registraFormulariosEstoque();
    registraFormulariosCatalogo();
    registraFormulariosPrecos();
    registraFormulariosAtualizacao();
    registraFormulariosFarmaciaPopular();
    registraFormulariosClientes();
    registraFormulariosConvenios();
    registraFormulariosFinanceiro();
    registraFormulariosEntregas();
    registraFormulariosCancelamentos();
    registraFormulariosCobranca();
    registraFormulariosFornecedores();
    registraFormulariosNotasFiscais();
    registraFormulariosNFe();
    registraFormulariosSintegra();
    registraFormulariosListagens();
    registraFormulariosVendas();
}

} // namespace dolvero::retaguarda
