/*
 * Builds the two menu registers of the delivery module, couriers and sectors, as plain data and
 * registers them beside the two dialogs that have classes of their own. Each table entry ties a
 * menu item to a modal form description: query, search label, grid columns and edit fields.
 * registraFormulariosEntregas hands that table to registraCadastros and then adds TFrmEntregas and
 * TFrmListaEntregas by type.
 */
#include "backoffice/entregas/FormulariosEntregas.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/entregas/ConsultasEntregas.h"
#include "backoffice/entregas/TFrmEntregas.h"
#include "backoffice/entregas/TFrmListaEntregas.h"

namespace dolvero::retaguarda {

namespace {
namespace entregador = colunas::TBEntregadores;
namespace setor = colunas::TBSetorEntrega;
} // namespace

std::span<const CadastroDoMenu> cadastrosEntregas()
{
    // Static because the span returned below only points at the array: with a local one the caller
    // would be left with a dangling view. It is filled on the first call and shared by later ones.
    static const CadastroDoMenu cadastros[] = {
        // "Cadastro de Entregadores": the couriers (ENTREGADORES) who take the deliveries.
        {.item = "Entregadores1",
         .legenda = "Entregadores",
         .modo = ModoFormulario::Modal,
         .registro = {.classe = "TFrmEntregadores",
                      .objeto = "FrmEntregadores",
                      .titulo = "Cadastro de Entregadores",
                      .consulta = &consultas::TBEntregadores,
                      .rotuloPesquisa = "Digite o código ou nome do Entregador",
                      .colunas = {{entregador::Codigo, u"Código", 70}, {entregador::Nome, u"Nome"}},
                      .campos = {{entregador::Nome, u"Nome do Entregador"}},
                      .tamanho = {520, 440},
                      .bipaAntesDeExcluir = true}},
        // "Cadastro de Setores de Entregas": the delivery sectors (SETORESENTREGA) of the town.
        {.item = "SetoresdeEntrega1",
         .legenda = "Setores de Entrega",
         .modo = ModoFormulario::Modal,
         .registro = {.classe = "TFrmSetoresEntrega",
                      .objeto = "FrmSetoresEntrega",
                      .titulo = "Cadastro de Setores de Entregas",
                      .consulta = &consultas::TBSetorEntrega,
                      .rotuloPesquisa = "Digite o código ou nome do setor de entrega",
                      .colunas = {{setor::Codigo, u"Código", 70}, {setor::Nome, u"Nome"}},
                      .campos = {{setor::Nome, u"Setor de Entrega"}},
                      .tamanho = {520, 440},
                      .bipaAntesDeExcluir = true}},
    };
    return cadastros;
}

void registraFormulariosEntregas()
{
    registraCadastros(cadastrosEntregas());
    // These two have no entry in the table above: they need their own classes for the filters,
    // marks and linked product grid.
    registraFormularioDoModulo<TFrmEntregas>();
    registraFormularioDoModulo<TFrmListaEntregas>();
}

} // namespace dolvero::retaguarda
