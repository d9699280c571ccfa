/*
 * Registers the billing forms with the back office module and describes the register of collection
 * letter kinds as data. That register is declared once in a table, which serves both
 * registraFormulariosCobranca and whoever asks for the menu item, while the other forms are
 * registered by their class.
 */
#include "backoffice/cobranca/FormulariosCobranca.h"

#include "backoffice/cobranca/ConsultasCobranca.h"
#include "backoffice/cobranca/TBanco.h"
#include "backoffice/cobranca/TCobranca.h"
#include "backoffice/cobranca/TDesfazCob.h"
#include "backoffice/cobranca/TEnviaemail.h"
#include "backoffice/cobranca/TRelBoletos.h"
#include "backoffice/cobranca/TRetCnab.h"
#include "backoffice/cobranca/TSegundaVia.h"
#include "backoffice/dados/FormularioDoModulo.h"

namespace dolvero::retaguarda {

namespace {
namespace carta = colunas::TBCarta;
} // namespace

std::span<const CadastroDoMenu> cadastrosCobranca()
{
    // Static because the span returned only points at the entries and does not own them. CODIGO is
    // shown in the list but is not among the fields to edit, which hold DESCRICAO alone.
    static const CadastroDoMenu cadastros[] = {
        // "Configuração de Cartas de Cobrança": the kinds of collection letter
        // (CONFIGURACAOCARTACOBRANCA) that the customer-debts report offers.
        {.item = "CartasdeCobranas1",
         .legenda = "Cartas de Cobranças",
         .modo = ModoFormulario::Modal,
         .registro = {.classe = "TConfigCartaCobranca",
                      .objeto = "ConfigCartaCobranca",
                      .titulo = "Configuração de Cartas de Cobrança",
                      .consulta = &consultas::TBCarta,
                      .rotuloPesquisa = "Digite o código ou descrição do tipo de carta de cobrança",
                      .colunas = {{carta::Codigo, u"Código", 70}, {carta::Descricao, u"Descrição"}},
                      .campos = {{carta::Descricao, u"Descrição"}},
                      .tamanho = {520, 420},
                      .bipaAntesDeExcluir = true}},
    };
    return cadastros;
}

void registraFormulariosCobranca()
{
    registraFormularioDoModulo<TCobranca>();
    registraFormularioDoModulo<TBanco>();
    // This register has no form class included here: its entry in the table takes the place of the
    // template argument.
    registraCadastros(cadastrosCobranca());
    registraFormularioDoModulo<TDesfazCob>();
    registraFormularioDoModulo<TSegundaVia>();
    registraFormularioDoModulo<TEnviaemail>();
    registraFormularioDoModulo<TRelBoletos>();
    registraFormularioDoModulo<TRetCnab>();
}

} // namespace dolvero::retaguarda
