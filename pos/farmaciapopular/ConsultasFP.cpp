#include "pos/farmaciapopular/ConsultasFP.h"

#include "common/consulta/PesquisaTexto.h"

namespace dolvero::pos::consultas {

// The code and the auxiliary code are compared by the indexes computed by
// UPPER of each column; the company's search mode (ConfiguraPesquisa) turns
// the name's STARTING WITH into CONTAINING.
const DefinicaoConsulta PesqProdutosFP{
    .nome = "Q",
    .selecao = "SELECT P.CODIGO, TRIM(P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '')) AS PRODUTO,"
               " COALESCE(L.NOME, 'NÃO DEFINIDO') AS LABORATORIO, COALESCE(S.NOME, 'NÃO DEFINIDA') AS SUBCLASSE,"
               " CASE WHEN COALESCE(P.FRACIONAMENTO, 0) = 0 THEN 'NENHUM'"
               " ELSE '1/' || CAST(P.FRACIONAMENTO AS VARCHAR(11)) END AS FRACAO,"
               " COALESCE(NULLIF(P.PRECOFARMACIAPOPULAR, 0), P.PRECOVENDA) AS VALOR,"
               " COALESCE(P.ESTOQUEATUAL, 0.000) AS ESTOQUE"
               " FROM PRODUTOS P LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO"
               " LEFT JOIN SUBSECAO S ON S.CODIGO = P.SUBSECAO",
    .where = {QStringLiteral("WHERE ((%1)").arg(codigoTextoIgualMaiusculo(QStringLiteral("P.CODIGO"),
                                                                          QStringLiteral("PRODUTO"))),
              QStringLiteral("OR (%1)").arg(codigoTextoIgualMaiusculo(QStringLiteral("P.CODIGOAUXILIAR"),
                                                                      QStringLiteral("PRODUTO"))),
              QStringLiteral("OR (UPPER(P.PRODUTO) STARTING WITH UPPER(:PRODUTO)))")},
    .ordem = "ORDER BY P.PRODUTO, P.APRESENTACAO, P.CODIGO"};

const QString OrdemCodigoProdutosFP = QStringLiteral("ORDER BY P.CODIGO");

} // namespace dolvero::pos::consultas
