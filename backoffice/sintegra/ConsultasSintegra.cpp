// The datasets of the Sintegra file: the company, then one per record type.

#include "backoffice/sintegra/ConsultasSintegra.h"

namespace dolvero::retaguarda::consultas {

namespace {

// The invoices of the period (N), without the NF-e never sent.
const QString NotasDoPeriodo = QStringLiteral("N.DATA BETWEEN :DATAINICIAL AND :DATAFINAL"
                                              " AND COALESCE(N.STATUSNFE, '') <> 'G'");
// Those of types 50 and 54: all models but the consumer invoice "02".
const QString NotasComItens = NotasDoPeriodo + QStringLiteral(" AND COALESCE(N.MODELONOTAFISCAL, '') <> '02'");

// The ICMS base of a taxed item (I): its BC when it has one, else its value
// after the invoice discount less its base reduction, rounded to the cent
// (worked out whole: the engine would cut BASECALCULO / 100 to four
// decimals first), as PROC_REGISTRO61 counts it.
const QString BaseDoItem =
    QStringLiteral("IIF(COALESCE(I.BC, 0) <> 0, I.BC, CAST(COALESCE(I.VALORITEMAPOSRATEIO, 0)"
                   " * (100 - COALESCE(I.BASECALCULO, 0)) * 0.01 AS NUMERIC(15,2)))");

// The rows of the query, on every row, for the gauge: the rows are sorted
// (or grouped) before the first one comes, so counting them reads nothing
// again.
const QString Linhas = QStringLiteral("COUNT(*) OVER () AS LINHAS");

// The tax of an item sold at a checkout (P, PAFMOVIMENTACAOECFR5) and its
// rate: 'T' taxed at a rate, 'F' tax substitution or taxed at rate 0, 'I'
// exempt, 'N' not taxed.
const QString TributadoR5 =
    QStringLiteral("TRIM(P.TRIBUTACAO) IN ('Base de Cálculo Integral', 'Base de Cálculo Reduzida')");
// There is no ELSE, so any other TRIBUTACAO text gives NULL. A reduced base with rate 18 gives
// 'T'; with rate 0 or null it gives 'F'. These constants are initialised from top to bottom, so a
// fragment must stay above the ones built from it.
const QString TributacaoR5 =
    QStringLiteral("CASE WHEN %1 THEN IIF(COALESCE(P.ALIQUOTAICMS, 0) = 0, 'F', 'T')"
                   " WHEN TRIM(P.TRIBUTACAO) = 'Substituição Tributária' THEN 'F'"
                   " WHEN TRIM(P.TRIBUTACAO) = 'Isenta' THEN 'I'"
                   " WHEN TRIM(P.TRIBUTACAO) = 'Não Tributada' THEN 'N' END AS TRIBUTACAO")
        .arg(TributadoR5);
// Untaxed items show rate 0 whatever ALIQUOTAICMS holds, so the queries that group by rate keep
// them in one group.
const QString AliquotaR5 = QStringLiteral("IIF(%1, COALESCE(P.ALIQUOTAICMS, 0), 0) AS ALIQUOTA").arg(TributadoR5);
const QString IcmsR5 = QStringLiteral("P.VALORAPOSRATEIO * COALESCE(P.ALIQUOTAICMS, 0) * 0.01");

// A unit, trimmed, 'UN' when none.
QString unidade(const char *coluna)
{
    // NULLIF turns a blank unit into NULL, so one COALESCE covers both cases. Inside a DISTINCT,
    // the trimming also makes "CX" and "CX " one row.
    return QStringLiteral("COALESCE(NULLIF(TRIM(%1), ''), 'UN') AS UNIDADE").arg(QLatin1String(coluna));
}

// The products of type 75: the invoice items (C) and the items sold (V),
// each made distinct before the product's NCM is looked up (by its key: one
// NCM a product).
QString registro75(bool inventario)
{
    // ORDEM tells the source: 1 invoices, 2 checkout sales, 3 inventory. UNION ALL keeps a product
    // once per source and once per differing description, unit or rate. The IPI rate is worked
    // back from the amount: 5.00 on a total of 50.00 gives 10.00, and a zero total gives 0.00
    // instead of a division by zero. The LEFT JOINs keep products missing from PRODUTOS, with a
    // null NCM. NotasDoPeriodo is used, so model "02" items count here.
    QString sql =
        QStringLiteral("SELECT U.*, %4 FROM ("
                       "SELECT 1 AS ORDEM, C.CODIGOPRODUTO, C.PRODUTO, C.UNIDADE, C.ALIQUOTAICMS, C.ALIQUOTAIPI,"
                       " PR.NCM FROM (SELECT DISTINCT I.CODIGOPRODUTO, I.PRODUTO, %1, I.ALIQUOTA AS ALIQUOTAICMS,"
                       " IIF(COALESCE(I.TOTAL, 0) = 0, 0.00,"
                       " CAST(COALESCE(I.IPI, 0) / I.TOTAL * 100.00 AS NUMERIC(15,2))) AS ALIQUOTAIPI"
                       " FROM ITENSENTRADASESAIDAS I JOIN NOTASENTRADASESAIDAS N ON I.SEQNOTAFISCAL = N.SEQUENCIAL"
                       " WHERE %2) C LEFT JOIN PRODUTOS PR ON C.CODIGOPRODUTO = PR.CODIGO"
                       " UNION ALL"
                       " SELECT 2 AS ORDEM, V.CODIGOPRODUTO, V.PRODUTO, V.UNIDADE, V.ALIQUOTAICMS,"
                       " 0.00 AS ALIQUOTAIPI, PR.NCM"
                       " FROM (SELECT DISTINCT P.CODIGOPRODUTO, P.DESCRICAO AS PRODUTO, %3,"
                       " COALESCE(P.ALIQUOTAICMS, 0.00) AS ALIQUOTAICMS FROM PAFMOVIMENTACAOECFR5 P"
                       " WHERE P.DATAMOVIMENTO BETWEEN :DATAINICIAL AND :DATAFINAL AND P.VALORAPOSRATEIO > 0.00) V"
                       " LEFT JOIN PRODUTOS PR ON V.CODIGOPRODUTO = PR.CODIGO")
            .arg(unidade("I.UNIDADE"), NotasDoPeriodo, unidade("P.UNIDADE"), Linhas);
    // Same filter as TBRegistro74, so each product listed there also has a row here. The seven
    // columns must match the branches above in order, and this branch adds the parameter
    // :DATAESTOQUE.
    if (inventario)
        sql += QStringLiteral(" UNION ALL"
                              " SELECT 3 AS ORDEM, CODIGO AS CODIGOPRODUTO, PRODUTO, %1, ALIQUOTAICMS,"
                              " 0.00 AS ALIQUOTAIPI, NCM"
                              " FROM PROC_REGISTRO74(:DATAESTOQUE) WHERE ESTOQUEATUAL > 0 AND PRECOCUSTO <> 0")
                   .arg(unidade("UNIDADE"));
    return sql + QStringLiteral(") U");
}

} // namespace

const DefinicaoConsulta TBEmpresaSintegra{
    .nome = "TBEmpresaSintegra",
    .selecao = "SELECT FIRST 1 CGC, INSCRICAOESTADUAL, RAZAOSOCIAL, CIDADE, ESTADO, FAX, ENDERECO, NUMERO, COMPLEMENTO,"
               " BAIRRO, CEP, CONTATO, TELEFONE FROM PADRAO"};

// GRUPOS sums items by invoice, kind (1 taxed, 2 exempt or not taxed, 3 substitution), CFOP and
// rate. CONTADOS drops untaxed groups worth zero and numbers the rest from the end; VALORES puts
// what the groups leave of the invoice's total into OUTRAS of its last row (DOFIM = 1). Total
// 110.00, taxed base 60.00 at 18% and exempt 40.00: the taxed row has ICMS 10.80 and totals 60.00,
// the exempt row takes the remaining 10.00 and totals 50.00. Thus an invoice's rows add up to its
// total, with base reductions and charges falling into OUTRAS.
const DefinicaoConsulta TBRegistro50{
    .nome = "TBRegistro50",
    .selecao =
        QStringLiteral(
            "WITH NOTAS AS (SELECT N.SEQUENCIAL FROM NOTASENTRADASESAIDAS N WHERE %1),"
            " GRUPOS AS ("
            "SELECT I.SEQNOTAFISCAL, CASE I.TRIBUTACAO WHEN 'T' THEN 1 WHEN 'F' THEN 3 ELSE 2 END AS ESPECIE, I.CFOP,"
            " COALESCE(I.ALIQUOTA, 0) AS ALIQUOTAITEM,"
            " SUM(IIF(I.TRIBUTACAO = 'T', %2, 0)) AS BASE,"
            " SUM(IIF(I.TRIBUTACAO = 'T', 0, COALESCE(I.VALORITEMAPOSRATEIO, 0))) AS VALOR"
            " FROM NOTAS N JOIN ITENSENTRADASESAIDAS I ON I.SEQNOTAFISCAL = N.SEQUENCIAL"
            " WHERE I.TRIBUTACAO IN ('T', 'I', 'N', 'F') GROUP BY 1, 2, 3, 4),"
            // Each row with what its invoice's rows count together and its
            // place from the invoice's last row (1).
            " CONTADOS AS ("
            "SELECT G.SEQNOTAFISCAL, G.ESPECIE, G.CFOP, G.ALIQUOTAITEM, G.BASE, G.VALOR,"
            " SUM(IIF(G.ESPECIE = 1, G.BASE, G.VALOR)) OVER (PARTITION BY G.SEQNOTAFISCAL) AS CONTADO,"
            " ROW_NUMBER() OVER (PARTITION BY G.SEQNOTAFISCAL ORDER BY G.ESPECIE DESC, G.CFOP DESC,"
            " G.ALIQUOTAITEM DESC) AS DOFIM"
            " FROM GRUPOS G WHERE G.ESPECIE = 1 OR G.VALOR <> 0),"
            " VALORES AS ("
            "SELECT L.SEQNOTAFISCAL, L.ESPECIE, L.CFOP, L.ALIQUOTAITEM,"
            " IIF(L.ESPECIE = 1, L.ALIQUOTAITEM, 0) AS ALIQUOTA,"
            " IIF(L.ESPECIE = 1, L.BASE, 0) AS BASECALCULO,"
            " IIF(L.ESPECIE = 1, CAST(L.BASE * L.ALIQUOTAITEM * 0.01 AS NUMERIC(15,2)), 0) AS VALORICMS,"
            " IIF(L.ESPECIE = 2, L.VALOR, 0) AS ISENTANAOTRIBUTADAS,"
            " IIF(L.ESPECIE = 3, L.VALOR, 0)"
            " + IIF(L.DOFIM = 1, COALESCE(N.TOTALGERALNOTA, 0) - L.CONTADO, 0) AS OUTRAS"
            " FROM CONTADOS L JOIN NOTASENTRADASESAIDAS N ON N.SEQUENCIAL = L.SEQNOTAFISCAL)"
            " SELECT N.DATA, N.NATUREZA, N.CPFCNPJ, N.NOME, N.INSCRICAOESTADUAL, N.ESTADO,"
            " N.MODELONOTAFISCAL AS MODELO, N.SERIENOTAFISCAL AS SERIE, N.NUMERONOTAFISCAL AS NUMERO, V.CFOP,"
            " N.EMISSAO, V.BASECALCULO + V.ISENTANAOTRIBUTADAS + V.OUTRAS AS TOTALIZACAO, V.BASECALCULO,"
            " V.VALORICMS, V.ISENTANAOTRIBUTADAS, V.OUTRAS, V.ALIQUOTA,"
            " IIF(COALESCE(N.CANCELADO, 'N') = 'Y', 'S', 'N') AS CANCELADA, %3"
            " FROM VALORES V JOIN NOTASENTRADASESAIDAS N ON N.SEQUENCIAL = V.SEQNOTAFISCAL")
            .arg(NotasComItens, BaseDoItem, Linhas),
    .ordem = "ORDER BY N.DATA, N.SEQUENCIAL, V.ESPECIE, V.CFOP, V.ALIQUOTAITEM"};

// One row per invoice with substitution tax. The EXISTS repeats the condition of the CFOP
// subquery, so that subquery has an item to read; the lowest ITEM wins. A null VALORICMSSTNOTA
// fails the "<> 0" test and leaves the invoice out.
const DefinicaoConsulta TBRegistro53{
    .nome = "TBRegistro53",
    .selecao = QStringLiteral(
                   "SELECT N.DATA, N.CPFCNPJ, N.NOME, N.INSCRICAOESTADUAL, N.ESTADO, N.MODELONOTAFISCAL,"
                   " N.SERIENOTAFISCAL, N.NUMERONOTAFISCAL,"
                   " (SELECT FIRST 1 I.CFOP FROM ITENSENTRADASESAIDAS I WHERE I.SEQNOTAFISCAL = N.SEQUENCIAL"
                   " AND I.TRIBUTACAO = 'F' ORDER BY I.ITEM) AS CFOP,"
                   " N.EMISSAO, N.BASECALCULOICMSSTNOTA, N.VALORICMSSTNOTA,"
                   " COALESCE(N.SEGUROSNOTA, 0) + COALESCE(N.FRETENOTA, 0) + COALESCE(N.OUTROSNOTA, 0)"
                   " AS DESPESASACESSORIAS,"
                   " IIF(COALESCE(N.CANCELADO, 'N') = 'Y', 'S', 'N') AS SITUACAO, %2"
                   " FROM NOTASENTRADASESAIDAS N"
                   " WHERE %1 AND N.VALORICMSSTNOTA <> 0"
                   " AND EXISTS (SELECT 1 FROM ITENSENTRADASESAIDAS I WHERE I.SEQNOTAFISCAL = N.SEQUENCIAL"
                   " AND I.TRIBUTACAO = 'F')")
                   .arg(NotasDoPeriodo, Linhas),
    .ordem = "ORDER BY N.DATA, N.SEQUENCIAL"};

namespace {

// A charge of the invoice as an item without product of type 54.
QString despesa54(int item, const char *valor, const char *condicao)
{
    // The columns are matched by position with the first SELECT of TBRegistro54, so the charge's
    // value lands in DESCONTO. The CFOP is that of the invoice's last item. The first arg fills %1
    // and the second call fills %2 to %4. The parentheses around %4 keep a condition with OR from
    // escaping the period filter.
    return QStringLiteral(" UNION ALL"
                          " SELECT N.DATA, N.SEQUENCIAL, N.CPFCNPJ, N.NOME, N.MODELONOTAFISCAL, N.SERIENOTAFISCAL,"
                          " N.NUMERONOTAFISCAL,"
                          " (SELECT FIRST 1 U.CFOP FROM ITENSENTRADASESAIDAS U WHERE U.SEQNOTAFISCAL = N.SEQUENCIAL"
                          " ORDER BY U.ITEM DESC),"
                          " NULL, %1, NULL, NULL, NULL, %2, NULL, NULL, NULL, NULL"
                          " FROM NOTASENTRADASESAIDAS N WHERE %3 AND (%4)")
        .arg(item)
        .arg(QLatin1String(valor), NotasComItens, QLatin1String(condicao));
}

} // namespace

// DESCONTO adds the item's own discount to its share of the invoice's: 5.00, a TOTAL of 95.00 and
// 90.00 after the apportioning give 10.00. BC counts as the substitution base only for 'F'. The
// charges take the item numbers 991, 992 and 999, which sorts them after items with lower numbers.
// The arg call applies to the first literal alone; LINHAS counts items and charges together, as it
// stands outside the union.
const DefinicaoConsulta TBRegistro54{
    .nome = "TBRegistro54",
    .selecao = QStringLiteral("SELECT R.*, %3 FROM (SELECT N.DATA, N.SEQUENCIAL, N.CPFCNPJ, N.NOME, N.MODELONOTAFISCAL AS MODELO,"
                              " N.SERIENOTAFISCAL AS SERIE, N.NUMERONOTAFISCAL AS NUMERO, I.CFOP, I.CST, I.ITEM,"
                              " I.CODIGOPRODUTO, I.QUANTIDADE, I.SUBTOTAL AS VALORTOTAL,"
                              " COALESCE(I.DESCONTO, 0) + COALESCE(I.TOTAL, 0) - COALESCE(I.VALORITEMAPOSRATEIO, 0)"
                              " AS DESCONTO,"
                              " IIF(I.TRIBUTACAO = 'T', CAST(%1 AS NUMERIC(15,2)), 0) AS BASECALCULOICMS,"
                              " IIF(I.TRIBUTACAO = 'F', I.BC, 0) AS BASECALCULOICMSST, I.IPI,"
                              " IIF(I.TRIBUTACAO = 'T', I.ALIQUOTA, 0) AS ALIQUOTA"
                              " FROM NOTASENTRADASESAIDAS N JOIN ITENSENTRADASESAIDAS I ON I.SEQNOTAFISCAL = N.SEQUENCIAL"
                              " WHERE %2")
                   .arg(BaseDoItem, NotasComItens, Linhas)
        + despesa54(991, "N.FRETENOTA", "N.FRETENOTA <> 0")
        + despesa54(992, "N.SEGUROSNOTA", "N.SEGUROSNOTA <> 0")
        + despesa54(999, "COALESCE(N.OUTROSNOTA, 0) + COALESCE(N.VALORICMSSTNOTA, 0)",
                    "N.OUTROSNOTA <> 0 OR N.VALORICMSSTNOTA <> 0 OR N.RESSARCIMENTO <> 0 OR N.COMPLEMENTO <> 0")
        + QStringLiteral(") R"),
    .ordem = "ORDER BY R.DATA, R.SEQUENCIAL, R.ITEM"};

const DefinicaoConsulta TBRegistro60M{
    .nome = "TBRegistro60M",
    .selecao = "SELECT R2.DATAMOVIMENTO, R2.NUMEROSERIEECF, R1.NUMEROCAIXA, R2.COOINICIAL, R2.COO, R2.CRZ, R2.CRO,"
               " (SELECT COALESCE(SUM(R3.VALORACUMULADO), 0) FROM PAFMOVIMENTACAOECFR3 R3"
               " WHERE R3.NUMEROSERIEECF = R2.NUMEROSERIEECF AND R3.CRZ = R2.CRZ"
               " AND R3.TOTALIZADORPARCIAL <> 'AT' AND R3.TOTALIZADORPARCIAL <> 'OPNF') AS VENDABRUTA,"
               " R2.TOTALIZADORGERAL, COUNT(*) OVER () AS LINHAS"
               " FROM PAFMOVIMENTACAOECFR2 R2 JOIN PAFMOVIMENTACAOECFR1 R1 ON R1.NUMEROSERIEECF = R2.NUMEROSERIEECF",
    .where = {"WHERE R2.DATAMOVIMENTO BETWEEN :DATAINICIAL AND :DATAFINAL",
              "AND EXISTS (SELECT 1 FROM PAFMOVIMENTACAOECFR3 R3 WHERE R3.NUMEROSERIEECF = R2.NUMEROSERIEECF"
              " AND R3.CRZ = R2.CRZ)"},
    .ordem = "ORDER BY R2.DATAMOVIMENTO, R2.NUMEROSERIEECF, R2.CRZ"};

// Runs for one day and one machine, the values a TBRegistro60M row carries. It has no LINHAS
// column.
const DefinicaoConsulta TBRegistro60A{
    .nome = "TBRegistro60A",
    .selecao = "SELECT R3.DATAMOVIMENTO, R3.NUMEROSERIEECF, R3.TIPOTOTALIZADOR, R3.ALIQUOTA, R3.VALORACUMULADO"
               " FROM PAFMOVIMENTACAOECFR3 R3",
    .where = {"WHERE R3.DATAMOVIMENTO = :DATAMOVIMENTO AND R3.NUMEROSERIEECF = :NUMEROSERIEECF",
              "AND R3.TIPOTOTALIZADOR IN ('F', 'I', 'N', 'T', 'C', 'D') AND R3.VALORACUMULADO <> 0"},
    .ordem = "ORDER BY R3.TOTALIZADORPARCIAL"};

// The GROUP BY numbers are the first five columns, so moving a column changes the grouping. HAVING
// tests the sums, not the single rows: quantities 3 and -3 cancel out and the product drops out.
const DefinicaoConsulta TBRegistro60D{
    .nome = "TBRegistro60D",
    .selecao = QStringLiteral("SELECT P.DATAMOVIMENTO, P.NUMEROSERIEECF, P.CODIGOPRODUTO, %1, %2,"
                              " SUM(P.QUANTIDADE) AS QUANTIDADE, SUM(P.VALORAPOSRATEIO) AS VALORTOTAL,"
                              " SUM(P.VALORAPOSRATEIO) AS BASECALCULOICMS,"
                              " CAST(SUM(%3) AS NUMERIC(15,2)) AS VALORICMS"
                              " FROM PAFMOVIMENTACAOECFR5 P")
                   .arg(TributacaoR5, AliquotaR5, IcmsR5),
    .where = {"WHERE P.DATAMOVIMENTO = :DATAMOVIMENTO AND P.NUMEROSERIEECF = :NUMEROSERIEECF",
              "GROUP BY 1, 2, 3, 4, 5 HAVING SUM(P.QUANTIDADE) > 0 AND SUM(P.VALORAPOSRATEIO) > 0"},
    .ordem = "ORDER BY 3, 4, 5"};

// Here each item is tested by itself, with no netting between rows. INDICE settles the order of
// items with equal COO and NUMEROITEM.
const DefinicaoConsulta TBRegistro60I{
    .nome = "TBRegistro60I",
    .selecao = QStringLiteral("SELECT P.DATAMOVIMENTO, P.NUMEROSERIEECF, P.COO, P.NUMEROITEM, P.CODIGOPRODUTO,"
                              " P.QUANTIDADE, P.VALORAPOSRATEIO AS VALORTOTAL, P.VALORAPOSRATEIO AS BASECALCULOICMS,"
                              " %1, %2, CAST(%3 AS NUMERIC(15,2)) AS VALORICMS"
                              " FROM PAFMOVIMENTACAOECFR5 P")
                   .arg(TributacaoR5, AliquotaR5, IcmsR5),
    .where = {"WHERE P.DATAMOVIMENTO = :DATAMOVIMENTO AND P.NUMEROSERIEECF = :NUMEROSERIEECF",
              "AND P.QUANTIDADE > 0 AND P.VALORAPOSRATEIO > 0"},
    .ordem = "ORDER BY P.COO, P.NUMEROITEM, P.INDICE"};

// Like 60D, but over the whole period and all machines. The window count runs after HAVING, so
// LINHAS is the number of groups returned, not of items sold.
const DefinicaoConsulta TBRegistro60R{
    .nome = "TBRegistro60R",
    .selecao = QStringLiteral("SELECT P.CODIGOPRODUTO, %1, %2, SUM(P.QUANTIDADE) AS QUANTIDADE,"
                              " SUM(P.VALORAPOSRATEIO) AS VALORTOTAL, SUM(P.VALORAPOSRATEIO) AS BASECALCULOICMS, %3"
                              " FROM PAFMOVIMENTACAOECFR5 P")
                   .arg(TributacaoR5, AliquotaR5, Linhas),
    .where = {"WHERE P.DATAMOVIMENTO BETWEEN :DATAINICIAL AND :DATAFINAL",
              "GROUP BY 1, 2, 3 HAVING SUM(P.QUANTIDADE) > 0 AND SUM(P.VALORAPOSRATEIO) > 0"},
    .ordem = "ORDER BY 1, 2, 3"};

// Folds the procedure's rows into one per day, model, series, subseries and rate. Numbers 101, 102
// and 105 become the range 101 to 105, gaps included.
const DefinicaoConsulta TBRegistro61{
    .nome = "TBRegistro61",
    .selecao = "SELECT DATA, MODELO, SERIE, SUBSERIE, ALIQUOTA, MIN(NUMERO) AS NUMEROINICIAL,"
               " MAX(NUMERO) AS NUMEROFINAL, COALESCE(SUM(VALORTOTAL), 0.00) AS VALORTOTAL,"
               " COALESCE(SUM(BASECALCULO), 0.00) AS BASECALCULO, COALESCE(SUM(VALORICMS), 0.00) AS VALORICMS,"
               " COALESCE(SUM(OUTRAS), 0.00) AS OUTRAS,"
               " COALESCE(SUM(ISENTANAOTRIBUTADAS), 0.00) AS ISENTANAOTRIBUTADAS, COUNT(*) OVER () AS LINHAS"
               " FROM PROC_REGISTRO61(:DATAINICIAL, :DATAFINAL)",
    .where = {"GROUP BY DATA, MODELO, SERIE, SUBSERIE, ALIQUOTA"},
    .ordem = "ORDER BY DATA, MODELO, SERIE, SUBSERIE, ALIQUOTA"};

// Takes only model "02", the one NotasComItens leaves out. The base is rounded after summing: a
// TOTAL of 200.00 with a reduction of 25 counts 150.00. A null CANCELADO counts as not cancelled.
const DefinicaoConsulta TBRegistro61R{
    .nome = "TBRegistro61R",
    .selecao = "SELECT I.CODIGOPRODUTO, I.ALIQUOTA, SUM(I.QUANTIDADE) AS QUANTIDADE, SUM(I.SUBTOTAL) AS VALORTOTAL,"
               " CAST(SUM(I.TOTAL * (100 - COALESCE(I.BASECALCULO, 0)) * 0.01) AS NUMERIC(15,2)) AS BASECALCULO,"
               " COUNT(*) OVER () AS LINHAS"
               " FROM NOTASENTRADASESAIDAS N JOIN ITENSENTRADASESAIDAS I ON I.SEQNOTAFISCAL = N.SEQUENCIAL",
    .where = {"WHERE N.DATA BETWEEN :DATAINICIAL AND :DATAFINAL AND N.MODELONOTAFISCAL = '02'",
              "AND COALESCE(N.CANCELADO, 'N') <> 'Y'", "GROUP BY I.CODIGOPRODUTO, I.ALIQUOTA"},
    .ordem = "ORDER BY 1, 2"};

// Stock 12 at cost 2.50 gives 30.00. Products with no stock, negative stock or no cost are left
// out, nulls included.
const DefinicaoConsulta TBRegistro74{
    .nome = "TBRegistro74",
    .selecao = "SELECT CODIGO, PRODUTO, CAST(ESTOQUEATUAL * PRECOCUSTO AS NUMERIC(15,2)) AS VALOR,"
               " ESTOQUEATUAL AS ESTOQUE, COUNT(*) OVER () AS LINHAS FROM PROC_REGISTRO74(:DATAESTOQUE)",
    .where = {"WHERE ESTOQUEATUAL > 0 AND PRECOCUSTO <> 0"},
    .ordem = "ORDER BY CODIGO"};

// Every column in the order, so that the first row of a product is the same
// on every run.
const DefinicaoConsulta TBRegistro75{
    .nome = "TBRegistro75", .selecao = registro75(false), .ordem = "ORDER BY 2, 1, 3, 4, 5, 6, 7"};

// Carries the same name and columns as TBRegistro75, so a reader can take either one, but needs
// :DATAESTOQUE as well.
const DefinicaoConsulta TBRegistro75Inventario{
    .nome = "TBRegistro75", .selecao = registro75(true), .ordem = "ORDER BY 2, 1, 3, 4, 5, 6, 7"};

// The list holds addresses of constants that live as long as the program, so the pointers need no
// owner. Names in it are not unique: both forms of type 75 are called "TBRegistro75". A new
// definition is listed only once it is added here.
const std::vector<const DefinicaoConsulta *> &sintegra()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBEmpresaSintegra, &TBRegistro50, &TBRegistro53, &TBRegistro54, &TBRegistro60M,
        &TBRegistro60A,     &TBRegistro60D, &TBRegistro60I, &TBRegistro60R, &TBRegistro61,
        &TBRegistro61R,     &TBRegistro74, &TBRegistro75,  &TBRegistro75Inventario};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
