// The datasets of the deliveries' windows: the deliveries, their couriers
// and sectors, and the products of a delivery's sale.

#include "backoffice/entregas/ConsultasEntregas.h"

namespace dolvero::retaguarda::consultas {

// The deliveries of a name's beginning, dates and situation. One whose sale
// was cancelled (every row of it) is nothing to deliver: it is left out
// unless it was completed, so it is neither pending, nor listed, nor counted
// in what the courier collects.
const DefinicaoConsulta TBEntregas{
    .nome = "TBEntregas",
    .selecao = "SELECT SEQUENCIAL, CODIGOVENDA, DATA, NOME, ENDERECO, BAIRRO, CIDADE, TELEFONE, VALOR, TROCOPARA,"
               " SETORENTREGA, ENTREGADOR, MARCARPARAENTREGA, ENTREGUE, OBSERVACAO FROM ENTREGAS",
    .where = {"WHERE NOME STARTING WITH :NOME AND DATA BETWEEN :DATAINICIAL AND :DATAFINAL"
              " AND COALESCE(ENTREGUE, 'N') <> :ENTREGUE",
              "AND (COALESCE(ENTREGUE, 'N') = 'Y'"
              " OR NOT EXISTS (SELECT 1 FROM VENDAS V WHERE V.VENDA = ENTREGAS.CODIGOVENDA)"
              " OR EXISTS (SELECT 1 FROM VENDAS V WHERE V.VENDA = ENTREGAS.CODIGOVENDA AND V.CANCELAMENTO IS NULL))"},
    .ordem = "ORDER BY NOME", .tabela = "ENTREGAS", .chave = {"SEQUENCIAL"}};

const DefinicaoConsulta TBEntregadores{
    .nome = "TBEntregadores", .selecao = "SELECT CODIGO, NOME FROM ENTREGADORES",
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"}, .ordem = "ORDER BY NOME",
    .tabela = "ENTREGADORES", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_ENTREGADORES_ID"}};

const DefinicaoConsulta TBSetorEntrega{
    .nome = "TBSetorEntrega", .selecao = "SELECT CODIGO, NOME FROM SETORESENTREGA",
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"}, .ordem = "ORDER BY NOME",
    .tabela = "SETORESENTREGA", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_SETORESENTREGA_ID"}};

const DefinicaoConsulta QSetoresLista{
    .nome = "QSetoresLista", .selecao = "SELECT CODIGO, NOME FROM SETORESENTREGA", .ordem = "ORDER BY NOME"};

const DefinicaoConsulta QEntregadoresLista{
    .nome = "QEntregadoresLista", .selecao = "SELECT CODIGO, NOME FROM ENTREGADORES", .ordem = "ORDER BY NOME"};

const DefinicaoConsulta QProdutosEntrega{
    .nome = "QProdutosEntrega",
    .selecao = "SELECT SEQUENCIAL, PRODUTO, QUANTIDADE, PRECOUNITARIO, SUBTOTAL, DESCONTO, PRECOTOTAL FROM VENDAS",
    .where = {"WHERE VENDA = :VENDA"}, .ordem = "ORDER BY SEQUENCIAL"};

const std::vector<const DefinicaoConsulta *> &entregas()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBEntregas, &TBEntregadores, &TBSetorEntrega, &QSetoresLista, &QEntregadoresLista, &QProdutosEntrega};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
