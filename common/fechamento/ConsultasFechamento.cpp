/*
 * Builds the SQL text of the queries behind the closing of a cash session: the list of sessions,
 * the movement of one session and its summaries by kind of entry. Nothing is run here; a caller
 * prepares the text and binds the named parameters. All the queries but the list of sessions pick
 * their session by :TERMINAL and :IDSESSAO. The summaries also splice in SessaoDoCaixa, which must
 * stand between the FROM part and the WHERE, takes the aliases S and F, and yields no rows when
 * the session does not exist. Since a parameter may stand in several places, binding by name is
 * what fills them all.
 */
#include "common/fechamento/ConsultasFechamento.h"

namespace dolvero::fechamento {

namespace {

// The session of the parameters and its operator.
const QString SessaoDoCaixa = QStringLiteral(
    "  JOIN SESSAOCAIXA S ON S.TERMINAL = :TERMINAL AND S.IDSESSAO = :IDSESSAO\n"
    "  LEFT JOIN FUNCIONARIOS F ON F.CODIGO = S.OPERADOR\n");

// The Farmácia Popular sales of one nature recorded in the session (a sale of
// the session not cancelled) with their medicines.
QString farmaciaPopular(const QString &natureza, const QString &colunasProprias)
{
    // Gives one row per medicine, so the totals of the sale repeat on each of its rows and must be
    // counted once per sale. The item columns named VALORUNITARIO... are used as amounts of the
    // whole line: 9.00 from the government and 3.00 from the patient for 3 units give VALORTOTAL
    // 12.00 and VALORUNITARIO 4.00, and a zero or NULL quantity gives 0 instead of a division
    // error. EXISTS keeps several VENDAS rows of one sale from multiplying the items.
    // colunasProprias must end with a comma, and arg() acts on the last literal alone.
    return QStringLiteral(
               "SELECT FP.CODIGOVENDA, FP.DATA, FP.HORA, FP.CODIGOCLIENTE,\n"
               "       COALESCE(C.NOME, 'Não Consta') AS CLIENTE, FP.SOLICITACAO, FP.AUTORIZACAO,\n"
               "       FP.NOMEPACIENTE, FP.CPFPACIENTE, FP.CRM, FP.ESTADOCRM, FP.DATAPRESCRICAO,\n"
               "       COALESCE(FP.TOTALGOVERNO, 0) AS TOTALGOVERNO, COALESCE(FP.TOTALPACIENTE, 0) AS TOTALPACIENTE,\n"
               "       COALESCE(FP.DESCONTO_ACRESCIMO, 0) AS DESCONTO_ACRESCIMO,\n")
           + colunasProprias
           + QStringLiteral(
               "       COALESCE(FP.TOTALGOVERNO, 0) + COALESCE(FP.TOTALPACIENTE, 0)\n"
               "         + COALESCE(FP.DESCONTO_ACRESCIMO, 0) AS TOTALGERAL,\n"
               "       I.CODIGOPRODUTO, I.PRODUTO, I.QUANTIDADE,\n"
               "       CAST(CASE WHEN COALESCE(I.QUANTIDADE, 0) = 0 THEN 0\n"
               "            ELSE (COALESCE(I.VALORUNITARIOGOVERNO, 0) + COALESCE(I.VALORUNITARIOPACIENTE, 0))\n"
               "                 / I.QUANTIDADE END AS NUMERIC(15,2)) AS VALORUNITARIO,\n"
               "       CAST(COALESCE(I.VALORUNITARIOGOVERNO, 0) + COALESCE(I.VALORUNITARIOPACIENTE, 0)\n"
               "            AS NUMERIC(15,2)) AS VALORTOTAL,\n"
               "       CAST(COALESCE(I.VALORUNITARIOGOVERNO, 0) AS NUMERIC(15,2)) AS VALORGOVERNO,\n"
               "       CAST(COALESCE(I.VALORUNITARIOPACIENTE, 0) AS NUMERIC(15,2)) AS VALORPACIENTE,\n"
               "       F.NOME AS OPERADOR\n"
               "  FROM VENDASFARMACIAPOPULAR FP\n"
               "  JOIN ITENSVENDAFARMACIAPOPULAR I ON I.CODIGOVENDA = FP.CODIGOVENDA\n"
               "  LEFT JOIN CLIENTES C ON C.CODIGO = FP.CODIGOCLIENTE\n")
           + SessaoDoCaixa
           + QStringLiteral(
               " WHERE FP.NATUREZA = '%1'\n"
               "   AND EXISTS (SELECT 1 FROM VENDAS V WHERE V.VENDA = FP.CODIGOVENDA\n"
               "                 AND V.TERMINAL = :TERMINAL AND V.IDSESSAO = :IDSESSAO AND V.CANCELAMENTO IS NULL)\n"
               " ORDER BY FP.DATA, FP.CODIGOVENDA, I.SEQUENCIAL")
                 .arg(natureza);
}

} // namespace

QString sqlSessoes()
{
    // A session is listed when it was opened or closed within the dates, or is still open whatever
    // its date. One opened on 31/03 at 22:00 and closed on 01/04 at 06:00 appears for either day.
    // The casts drop the time, so that the whole of the last day counts. For a single operator,
    // both code bounds take the same value.
    return QStringLiteral(
        "SELECT S.TERMINAL, S.IDSESSAO, S.ABERTURA, S.FECHAMENTO, S.TROCOINICIAL, S.OPERADOR, F.NOME\n"
        "  FROM SESSAOCAIXA S INNER JOIN FUNCIONARIOS F ON S.OPERADOR = F.CODIGO\n"
        " WHERE S.OPERADOR BETWEEN :CODIGOINICIAL AND :CODIGOFINAL\n"
        "   AND (CAST(S.ABERTURA AS DATE) BETWEEN :DATAINICIAL AND :DATAFINAL\n"
        "        OR CAST(S.FECHAMENTO AS DATE) BETWEEN :DATAINICIAL AND :DATAFINAL\n"
        "        OR S.FECHAMENTO IS NULL)\n"
        " ORDER BY S.ABERTURA DESC, S.TERMINAL, S.IDSESSAO");
}

QString sqlMovimento()
{
    // Reads CAIXA alone, without the join to the session, so no operator name comes with the rows.
    return QStringLiteral(
        "SELECT OPERACAO, DATA, HORA, NATUREZADAOPERACAO, DINHEIRO, CHEQUE, CARTAO, TROCO, TOTAL\n"
        "  FROM CAIXA WHERE TERMINAL = :TERMINAL AND IDSESSAO = :IDSESSAO\n"
        " ORDER BY DATA, OPERACAO");
}

QString sqlResumoVista()
{
    // One row per VENDAS row, that is, per product sold. A NULL in FARMACIAPOPULAR counts as 'N';
    // rows flagged otherwise stay out, as those sales have summaries of their own.
    return QStringLiteral(
               "SELECT V.DATA, V.HORA, V.QUANTIDADE, V.PRODUTO, V.PRECOUNITARIO, V.SUBTOTAL, V.DESCONTO,\n"
               "       V.PRECOTOTAL, F.NOME AS OPERADOR\n"
               "  FROM VENDAS V\n")
           + SessaoDoCaixa
           + QStringLiteral(
               " WHERE V.TERMINAL = :TERMINAL AND V.IDSESSAO = :IDSESSAO AND V.CANCELAMENTO IS NULL\n"
               "   AND V.NATUREZA = 'Vista' AND COALESCE(V.FARMACIAPOPULAR, 'N') = 'N'\n"
               " ORDER BY V.DATA, V.HORA, V.SEQUENCIAL");
}

QString sqlResumoPrazo()
{
    // The 9 in ORDER BY is the position of NOME in the select list, so a column added before it
    // means changing that number. The order is that of text, which puts "10 - " before "2 - ". A
    // sale without a registered client reads "0 - NÃO CONSTA", and a NULL SUBTOTAL takes the final
    // price.
    return QStringLiteral(
               "SELECT V.DATA, V.HORA, V.QUANTIDADE, V.PRODUTO, V.PRECOUNITARIO,\n"
               "       COALESCE(V.SUBTOTAL, V.PRECOTOTAL) AS SUBTOTAL, COALESCE(V.DESCONTO, 0) AS DESCONTO,\n"
               "       V.PRECOTOTAL, COALESCE(C.CODIGO, 0) || ' - ' || COALESCE(C.NOME, 'NÃO CONSTA') AS NOME,\n"
               "       F.NOME AS RESPONSAVEL\n"
               "  FROM VENDAS V\n"
               "  LEFT JOIN CLIENTES C ON C.CODIGO = V.CODIGOCLIENTE\n")
           + SessaoDoCaixa
           + QStringLiteral(
               " WHERE V.TERMINAL = :TERMINAL AND V.IDSESSAO = :IDSESSAO AND V.CANCELAMENTO IS NULL\n"
               "   AND V.NATUREZA = 'Prazo' AND COALESCE(V.FARMACIAPOPULAR, 'N') = 'N'\n"
               " ORDER BY V.DATA, 9, V.HORA, V.SEQUENCIAL");
}

QString sqlResumoRecebimentos()
{
    // CLIENTE comes from the receipt but the number inside NOME from the client's record: if
    // client 57 has no record, CLIENTE is 57 and NOME is "0 - NÃO CONSTA". The 2 in ORDER BY is
    // the position of NOME, which keeps a client's receipts of one date together.
    return QStringLiteral(
               "SELECT COALESCE(R.CLIENTE, 0) AS CLIENTE,\n"
               "       COALESCE(C.CODIGO, 0) || ' - ' || COALESCE(C.NOME, 'NÃO CONSTA') AS NOME,\n"
               "       R.DATA, 'PAGAMENTO N° ' || R.MOVIMENTO AS DESCRICAO, R.VALOR, F.NOME AS OPERADOR, R.TIPO\n"
               "  FROM RECEBIMENTOS R\n"
               "  LEFT JOIN CLIENTES C ON C.CODIGO = R.CLIENTE\n")
           + SessaoDoCaixa
           + QStringLiteral(
               " WHERE R.TERMINAL = :TERMINAL AND R.IDSESSAO = :IDSESSAO AND R.CANCELAMENTO IS NULL\n"
               " ORDER BY R.DATA, 2, R.MOVIMENTO");
}

QString sqlResumoCartao()
{
    // The operator's name comes out as RESPONSAVEL here, not OPERADOR; a row read by name throws
    // if the alias asked for is missing.
    return QStringLiteral(
               "SELECT K.MOVIMENTO, K.DATA, K.HORA, K.BANDEIRA, K.NSU, K.VALORTOTAL, F.NOME AS RESPONSAVEL\n"
               "  FROM VENDACARTAO K\n")
           + SessaoDoCaixa
           + QStringLiteral(
               " WHERE K.TERMINAL = :TERMINAL AND K.IDSESSAO = :IDSESSAO\n"
               " ORDER BY K.DATA, K.HORA, K.MOVIMENTO");
}

QString sqlResumoCheques()
{
    // MOVIMENTO serves only to order the cheques of one date and is not among the columns
    // returned.
    return QStringLiteral(
               "SELECT Q.DATAENTRADA, Q.CHEQUEPARA, Q.CPF, Q.VENDA, Q.BANCO, Q.AGENCIA, Q.CONTA, Q.CHEQUENUM,\n"
               "       Q.VALOR, F.NOME AS OPERADOR\n"
               "  FROM CHEQUES Q\n")
           + SessaoDoCaixa
           + QStringLiteral(
               " WHERE Q.TERMINAL = :TERMINAL AND Q.IDSESSAO = :IDSESSAO\n"
               " ORDER BY Q.DATAENTRADA, Q.MOVIMENTO");
}

QString sqlResumoReforco()
{
    return QStringLiteral(
               "SELECT M.DATA, M.DESCRICAO, M.VALOR, F.NOME AS OPERADOR\n"
               "  FROM REFORCO M\n")
           + SessaoDoCaixa
           + QStringLiteral(
               " WHERE M.TERMINAL = :TERMINAL AND M.IDSESSAO = :IDSESSAO\n"
               " ORDER BY M.DATA, M.OPERACAO");
}

QString sqlResumoRetiradas()
{
    // Same columns in the same order as sqlResumoReforco(), so one reader can serve both; VALOR
    // comes as stored, and the table tells which way the money went.
    return QStringLiteral(
               "SELECT M.DATA, M.DESCRICAO, M.VALOR, F.NOME AS OPERADOR\n"
               "  FROM RETIRADAS M\n")
           + SessaoDoCaixa
           + QStringLiteral(
               " WHERE M.TERMINAL = :TERMINAL AND M.IDSESSAO = :IDSESSAO\n"
               " ORDER BY M.DATA, M.OPERACAO");
}

QString sqlResumoFarmaPopVista()
{
    // The extra column lands between DESCONTO_ACRESCIMO and TOTALGERAL, so positions after it
    // depend on how many columns each caller adds.
    return farmaciaPopular(QStringLiteral("Vista"),
                           QStringLiteral("       COALESCE(FP.VALORPAGO, 0) AS VALORPAGO,\n"));
}

QString sqlResumoFarmaPopPrazo()
{
    // What falls to the patient after the adjustment, which is added with its own sign: 20.00 with
    // an adjustment of -2.00 gives 18.00. With 30.00 from the government, TOTALGERAL is 48.00.
    return farmaciaPopular(QStringLiteral("Prazo"),
                           QStringLiteral("       COALESCE(FP.TOTALPACIENTE, 0) + COALESCE(FP.DESCONTO_ACRESCIMO, 0)\n"
                                          "         AS SUBTOTALPACIENTE,\n"));
}

QString sqlResumoCancVendas()
{
    // Takes the rows the sale summaries leave out by their CANCELAMENTO test, with no filter on
    // NATUREZA or FARMACIAPOPULAR. The client's name falls back from the register to the name kept
    // in the sale and then to 'Consumidor'. RESPONSAVEL is the sale's own column, apart from the
    // operator of the session.
    return QStringLiteral(
               "SELECT V.VENDA, V.NATUREZA, V.DATA, V.HORA, V.CODIGOCLIENTE,\n"
               "       COALESCE(C.NOME, V.NOMECLIENTE, 'Consumidor') AS NOMECLIENTE,\n"
               "       COALESCE(F.NOME, 'Operador excluído') AS OPERADOR,\n"
               "       V.CODIGOPRODUTO, V.PRODUTO, V.QUANTIDADE, V.PRECOUNITARIO, V.SUBTOTAL, V.DESCONTO, V.PRECOTOTAL,\n"
               "       V.CANCELAMENTO, V.RESPONSAVEL\n"
               "  FROM VENDAS V\n"
               "  LEFT JOIN CLIENTES C ON C.CODIGO = V.CODIGOCLIENTE\n")
           + SessaoDoCaixa
           + QStringLiteral(
               " WHERE V.TERMINAL = :TERMINAL AND V.IDSESSAO = :IDSESSAO AND V.CANCELAMENTO IS NOT NULL\n"
               " ORDER BY V.DATA, V.HORA, V.VENDA, V.SEQUENCIAL");
}

QString sqlResumoCancRec()
{
    // A TIPO other than R, C or E gives a NULL DESCRICAO. The longest label has 24 characters; one
    // beyond the 30 of the cast would make the query fail. NOMECLIENTE has no fallback and is NULL
    // when the client has no record.
    return QStringLiteral(
               "SELECT R.MOVIMENTO, R.DATA, R.HORA, R.CLIENTE AS CODIGOCLIENTE,\n"
               "       C.NOME AS NOMECLIENTE,\n"
               "       CAST(CASE R.TIPO WHEN 'R' THEN 'Recebimento de Prestação'\n"
               "                        WHEN 'C' THEN 'Recebimento de Convênio'\n"
               "                        WHEN 'E' THEN 'Entrada de Compra' END AS VARCHAR(30)) AS DESCRICAO,\n"
               "       R.VALOR, COALESCE(F.NOME, 'Operador excluído') AS OPERADOR, R.CANCELAMENTO, R.RESPONSAVEL\n"
               "  FROM RECEBIMENTOS R\n"
               "  LEFT JOIN CLIENTES C ON C.CODIGO = R.CLIENTE\n")
           + SessaoDoCaixa
           + QStringLiteral(
               " WHERE R.TERMINAL = :TERMINAL AND R.IDSESSAO = :IDSESSAO AND R.CANCELAMENTO IS NOT NULL\n"
               " ORDER BY R.DATA, R.HORA, R.MOVIMENTO");
}

} // namespace dolvero::fechamento
