/*
 * Joins the query definitions of the back office's areas into one flat list of pointers. The list
 * is built on the first call of todas, in the order the areas are written there, and later calls
 * return the same vector.
 */
#include "backoffice/principal/ConsultasRetaguarda.h"

#include "backoffice/cancelamentos/ConsultasCancelamento.h"
#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/clientes/ConsultasClientes.h"
#include "backoffice/cobranca/ConsultasCobranca.h"
#include "backoffice/configuracoes/ConsultasConfiguracao.h"
#include "backoffice/convenios/ConsultasConvenios.h"
#include "backoffice/dados/Consultas.h"
#include "backoffice/entregas/ConsultasEntregas.h"
#include "backoffice/estoque/ConsultasEstoque.h"
#include "backoffice/farmaciapopular/ConsultasFarmaciaPopular.h"
#include "backoffice/financeiro/ConsultasFinanceiro.h"
#include "backoffice/nfe/ConsultasNFe.h"
#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"
#include "backoffice/precos/ConsultasPrecos.h"
#include "backoffice/relatorios/ConsultasListagens.h"
#include "backoffice/sintegra/ConsultasSintegra.h"

namespace dolvero::retaguarda::consultas {

const std::vector<const DefinicaoConsulta *> &todas()
{
    // A local static is initialised once, even with several threads calling, and the returned
    // reference stays valid until the program ends.
    static const std::vector<const DefinicaoConsulta *> definicoes = [] {
        std::vector<const DefinicaoConsulta *> todas;
        // An area missing here is missing from the list. The pointers own nothing, so each area's
        // definitions must outlive this vector.
        for (const auto *area : {&doModulo(), &cancelamentos(), &catalogo(), &clientes(), &cobranca(), &configuracao(),
                                 &convenios(), &entregas(), &estoque(), &farmaciaPopular(), &financeiro(), &nfe(), &notasFiscais(),
                                 &precos(), &sintegra(), &listagens()})
            todas.insert(todas.end(), area->begin(), area->end());
        return todas;
    }();
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
