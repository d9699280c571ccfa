/*
 * Describes the SQL of the order's datasets as constant data, from which the form creates its live
 * queries.
 */
#include "pos/pbm/ConsultasPbm.h"

#include "pos/venda/ItemNaVenda.h"

namespace dolvero::pos::consultas {

// The left join keeps a work row whose product is not found; its prices are then null and the
// reader needs a fallback.
const DefinicaoConsulta TBProdPBM{
    .nome = "TBProdPBM",
    .selecao = "SELECT A.SEQUENCIAL, A.CODIGOPRODUTO, A.PRODUTO, A.QUANTIDADE,"
               " COALESCE(P.PRECOCUSTO, P.PRECOVENDA) AS PRECOCUSTO, P.PRECOVENDA, A.VALORUNITARIO, A.SUBTOTAL,"
               " A.DESCONTO, A.VALORTOTAL FROM AUXVENDAS A LEFT JOIN PRODUTOS P ON P.CODIGO = A.CODIGOPRODUTO",
    .where = {"WHERE A.CAIXA = :CAIXA"},
    .ordem = "ORDER BY A.SEQUENCIAL"};

const DefinicaoConsulta ProcCadastraItemEpharma{
    .nome = "ProcCadastraItemEpharma", .selecao = ComandoCadastraItem(),
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

const DefinicaoConsulta QExcluiItemEpharma{
    .nome = "QExcluiItemEpharma",
    .selecao = "DELETE FROM AUXVENDAS WHERE SEQUENCIAL = :SEQUENCIAL AND CAIXA = :CAIXA",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// Each run uses up a generator value, which Firebird does not give back on rollback. RDB$DATABASE
// has one row, so one number comes out.
const DefinicaoConsulta QSolicitacaoEpharma{
    .nome = "QSolicitacaoEpharma",
    .selecao = "SELECT NEXT VALUE FOR GEN_SOLICITACAOFARMACIAPOPULAR AS SOLICITACAO FROM RDB$DATABASE",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

} // namespace dolvero::pos::consultas
