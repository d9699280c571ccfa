#include "backoffice/catalogo/AbreRastreamento.h"

#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

QString SqlRastreamento(Movimentacao tipo)
{
    if (tipo == Movimentacao::Saida)
        return QStringLiteral(
            "SELECT V.DATA, V.HORA, V.QUANTIDADE, V.PRECOUNITARIO, V.SUBTOTAL, V.DESCONTO, V.PRECOTOTAL,"
            " F.NOME AS VENDEDOR, V.NATUREZA AS TIPO, NUMEROSERIE, NUMEROCOO, V.CANCELAMENTO, V.RESPONSAVEL"
            " FROM VENDAS V LEFT JOIN FUNCIONARIOS F ON V.ATENDENTE = F.CODIGO"
            " WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL AND CODIGOPRODUTO = :CODIGOPRODUTO");
    return QStringLiteral(
        "SELECT N.DATA, N.CPFCNPJ, N.NOME, N.NUMERONOTAFISCAL, I.QUANTIDADE, FRACIONAMENTO, SALDO, I.PRECOCUSTO,"
        " I.SUBTOTAL, I.DESCONTO, I.TOTAL,"
        " CASE COALESCE(I.CANCELADO, 'N') WHEN 'Y' THEN 'SIM' WHEN 'N' THEN 'NÃO' END AS CANCELADO,"
        " F.NOME AS OPERADOR FROM ITENSENTRADASESAIDAS I"
        " INNER JOIN NOTASENTRADASESAIDAS N ON I.SEQNOTAFISCAL = N.SEQUENCIAL"
        " LEFT JOIN FUNCIONARIOS F ON N.CODIGOOPERADOR = F.CODIGO"
        " WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL AND CODIGOPRODUTO = :CODIGOPRODUTO");
}

void AbreRastreamento(Consulta &consulta, Movimentacao tipo, const QDate &de, const QDate &ate, const QString &produto)
{
    // Read afresh every time; the statement stays prepared from one product
    // to the next.
    consulta.fecha();
    const QString sql = SqlRastreamento(tipo);
    if (consulta.sql() != sql)
        consulta.setSql(sql);
    consulta.parametro(QStringLiteral("DATAINICIAL"), de);
    consulta.parametro(QStringLiteral("DATAFINAL"), ate);
    consulta.parametro(QStringLiteral("CODIGOPRODUTO"), produto);
    consulta.abre();
}

} // namespace dolvero::retaguarda
