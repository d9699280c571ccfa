-- Database structure: the two reading procedures of the Sintegra file and
-- of the stock report. Their parameters and outputs stay as
-- 0003_procedimentos.sql declares them; CREATE OR ALTER keeps the grants
-- 0006_permissoes.sql gave them. Neither writes anything.
--
-- PROC_REGISTRO61(DATAINICIAL, DATAFINAL): the consumer invoices (model
-- "02") of NOTASENTRADASESAIDAS dated in the period and not cancelled
-- (CANCELADO 'Y' leaves an invoice out; 'N' or null keeps it), in the order
-- of DATA and SEQUENCIAL, one row per invoice and rate, with the invoice's
-- DATA, MODELO, SERIE, SUBSERIE and NUMERO. The items are split as the
-- type-50 record splits an invoice's items:
-- * the items are put in (CFOP, rate) groups of their kind: taxed ('T'),
--   exempt or not taxed ('I', 'N'), tax substitution ('F'), in this order,
--   each kind's groups by CFOP and rate; a 'T' group always counts, an
--   'I'/'N' or 'F' group only when its value (the sum of the items'
--   VALORITEMAPOSRATEIO) is not 0;
-- * a 'T' group counts its base: the sum over its items of BC when BC is
--   not null and not 0, else VALORITEMAPOSRATEIO x (1 - BASECALCULO / 100),
--   each item's rounded to the cent (a missing value or reduction counts
--   as 0), and its ICMS: the group's base x rate / 100, rounded to the
--   cent. Both are worked out whole and rounded once: the engine would cut
--   BASECALCULO / 100 to four decimals first (a reduction of 33,3333 %
--   of 50,00 would give 33,34 instead of 33,33);
-- * an 'I'/'N' group counts its value as exempt (ISENTANAOTRIBUTADAS), an
--   'F' group its value as other (OUTRAS); both at rate 0, with no base and
--   no ICMS;
-- * the invoice's last group also adds to its "other" the invoice's total
--   (TOTALGERALNOTA) less everything the groups counted: freight,
--   insurance, other costs and items of no kind.
-- Each rate's row sums the groups of that rate (a 'T' group at its rate,
-- the others at 0); VALORTOTAL = BASECALCULO + ISENTANAOTRIBUTADAS +
-- OUTRAS, so that an invoice's rows add up to its total. An invoice with no
-- group that counts gives one row at rate 0 whose "other" is its total.
--
-- PROC_REGISTRO74(DATAESTOQUE): every product of the catalogue, in the order
-- of CODIGO, with its stock at the end of DATAESTOQUE (ESTOQUEATUAL):
-- today's ESTOQUEATUAL (null as 0) with every movement dated after that
-- day undone, as the procedures and triggers that made it moved it:
-- * a sale (VENDAS, from the checkout's cash and credit sales) took its
--   QUANTIDADE on its DATA; a cancelled sale row gave it back on its
--   CANCELAMENTO (the cancellations of 0027_cancelamentos.sql);
-- * an invoice item (ITENSENTRADASESAIDAS) whose ALTERARESTOQUE is 'Y' and
--   that is not cancelled moved its SALDO (QUANTIDADE when SALDO is null)
--   on its invoice's DATA: an entry (NATUREZA 'E') added, an exit took. A
--   cancelled item counts for nothing: cancelling gave back what it moved,
--   and nothing keeps the day it was cancelled (0034_cadastra_nota.sql);
-- * a stock correction (ALTERACOESESTOQUE) moved the stock from
--   ESTOQUEANTERIOR to ESTOQUENOVO on its DATA;
-- * a transfer to production (TRANSFERENCIAESTOQUE) took its QUANTIDADE
--   on its DATA.
-- The confirmation of the initial inventory is not undone: it replaced the
-- stock without keeping what it was, so a day before it is answered as if
-- the counts had been there already.
-- Movements are read through the indexes of their dates (those missing
-- are made below) and summed per product once; the products are then read
-- in the order of their codes, beside those sums, so the procedure reads
-- each table once however many products there are. The other outputs are
-- the product's own today: PRODUTO, PRECOCUSTO, LABORATORIO, PRECOVENDA,
-- SECAO, SUBSECAO, FORNECEDOR, UNIDADE, ALIQUOTAICMS (ALIQUOTA) and NCM.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

-- The dates the stock at a past day is read by.
CREATE INDEX IX_VENDAS_CANCELAMENTO ON VENDAS (CANCELAMENTO);
CREATE INDEX IX_ALTERACOESESTOQUE_DATA ON ALTERACOESESTOQUE (DATA);

COMMIT;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PROC_REGISTRO61 (
  DATAINICIAL  DATE,
  DATAFINAL    DATE)
RETURNS (
  DATA                 DATE,
  MODELO               VARCHAR(2),
  SERIE                VARCHAR(3),
  SUBSERIE             VARCHAR(2),
  ALIQUOTA             NUMERIC(15,4),
  NUMERO               INTEGER,
  VALORTOTAL           NUMERIC(15,2),
  BASECALCULO          NUMERIC(15,2),
  VALORICMS            NUMERIC(15,2),
  OUTRAS               NUMERIC(15,2),
  ISENTANAOTRIBUTADAS  NUMERIC(15,2))
AS
DECLARE VARIABLE SEQNOTA INTEGER;
DECLARE VARIABLE TOTALNOTA NUMERIC(15,2);
DECLARE VARIABLE CONTADO NUMERIC(18,2);
DECLARE VARIABLE ALIQUOTARESTO NUMERIC(15,4);
DECLARE VARIABLE TEMGRUPO SMALLINT;
BEGIN
  FOR SELECT N.SEQUENCIAL, N.DATA, N.MODELONOTAFISCAL, N.SERIENOTAFISCAL, N.SUBSERIENOTAFISCAL,
             N.NUMERONOTAFISCAL, COALESCE(N.TOTALGERALNOTA, 0)
        FROM NOTASENTRADASESAIDAS N
       WHERE N.DATA BETWEEN :DATAINICIAL AND :DATAFINAL
         AND N.MODELONOTAFISCAL = '02'
         AND COALESCE(N.CANCELADO, 'N') <> 'Y'
       ORDER BY N.DATA, N.SEQUENCIAL
        INTO :SEQNOTA, :DATA, :MODELO, :SERIE, :SUBSERIE, :NUMERO, :TOTALNOTA
  DO
  BEGIN
    -- Everything the groups count: the bases of the 'T' items, the values
    -- of the others (a group whose value is 0 counts 0 either way).
    SELECT COALESCE(SUM(IIF(I.TRIBUTACAO = 'T',
                            IIF(I.BC IS NOT NULL AND I.BC <> 0, I.BC,
                                CAST(COALESCE(I.VALORITEMAPOSRATEIO, 0) * (100 - COALESCE(I.BASECALCULO, 0)) * 0.01
                                     AS NUMERIC(15,2))),
                            COALESCE(I.VALORITEMAPOSRATEIO, 0))), 0)
      FROM ITENSENTRADASESAIDAS I
     WHERE I.SEQNOTAFISCAL = :SEQNOTA
       AND I.TRIBUTACAO IN ('T', 'I', 'N', 'F')
      INTO :CONTADO;

    -- The rate of the invoice's last group, which takes the rest.
    TEMGRUPO = 0;
    ALIQUOTARESTO = 0;
    SELECT FIRST 1 1, IIF(G.TIPO = 0, G.ALIQUOTA, 0)
      FROM (SELECT D.TIPO, D.CFOP, D.ALIQUOTA, SUM(D.VALOR) AS VALOR
              FROM (SELECT CASE I.TRIBUTACAO WHEN 'T' THEN 0 WHEN 'F' THEN 2 ELSE 1 END AS TIPO,
                           I.CFOP, COALESCE(I.ALIQUOTA, 0) AS ALIQUOTA,
                           COALESCE(I.VALORITEMAPOSRATEIO, 0) AS VALOR
                      FROM ITENSENTRADASESAIDAS I
                     WHERE I.SEQNOTAFISCAL = :SEQNOTA
                       AND I.TRIBUTACAO IN ('T', 'I', 'N', 'F')) D
             GROUP BY D.TIPO, D.CFOP, D.ALIQUOTA) G
     WHERE G.TIPO = 0 OR G.VALOR <> 0
     ORDER BY G.TIPO DESC, G.CFOP DESC NULLS LAST, G.ALIQUOTA DESC
      INTO :TEMGRUPO, :ALIQUOTARESTO;

    IF (TEMGRUPO = 0) THEN
    BEGIN
      IF (TOTALNOTA <> 0) THEN
      BEGIN
        ALIQUOTA = 0;
        BASECALCULO = 0;
        VALORICMS = 0;
        ISENTANAOTRIBUTADAS = 0;
        OUTRAS = TOTALNOTA;
        VALORTOTAL = TOTALNOTA;
        SUSPEND;
      END
    END
    ELSE
      FOR SELECT G.SAIDA, SUM(G.BASE), SUM(G.ICMS), SUM(G.ISENTO), SUM(G.OUTRO)
            FROM (SELECT IIF(G2.TIPO = 0, G2.ALIQUOTA, 0) AS SAIDA,
                         IIF(G2.TIPO = 0, G2.BASE, 0) AS BASE,
                         IIF(G2.TIPO = 0, CAST(G2.BASE * G2.ALIQUOTA * 0.01 AS NUMERIC(15,2)), 0) AS ICMS,
                         IIF(G2.TIPO = 1, G2.VALOR, 0) AS ISENTO,
                         IIF(G2.TIPO = 2, G2.VALOR, 0) AS OUTRO
                    FROM (SELECT D.TIPO, D.CFOP, D.ALIQUOTA, SUM(D.BASE) AS BASE, SUM(D.VALOR) AS VALOR
                            FROM (SELECT CASE I.TRIBUTACAO WHEN 'T' THEN 0 WHEN 'F' THEN 2 ELSE 1 END AS TIPO,
                                         I.CFOP, COALESCE(I.ALIQUOTA, 0) AS ALIQUOTA,
                                         IIF(I.BC IS NOT NULL AND I.BC <> 0, I.BC,
                                             CAST(COALESCE(I.VALORITEMAPOSRATEIO, 0) *
                                                  (100 - COALESCE(I.BASECALCULO, 0)) * 0.01 AS NUMERIC(15,2))) AS BASE,
                                         COALESCE(I.VALORITEMAPOSRATEIO, 0) AS VALOR
                                    FROM ITENSENTRADASESAIDAS I
                                   WHERE I.SEQNOTAFISCAL = :SEQNOTA
                                     AND I.TRIBUTACAO IN ('T', 'I', 'N', 'F')) D
                           GROUP BY D.TIPO, D.CFOP, D.ALIQUOTA) G2
                   WHERE G2.TIPO = 0 OR G2.VALOR <> 0) G
           GROUP BY G.SAIDA
           ORDER BY G.SAIDA
            INTO :ALIQUOTA, :BASECALCULO, :VALORICMS, :ISENTANAOTRIBUTADAS, :OUTRAS
      DO
      BEGIN
        IF (ALIQUOTA = ALIQUOTARESTO) THEN
          OUTRAS = OUTRAS + TOTALNOTA - CONTADO;
        VALORTOTAL = BASECALCULO + ISENTANAOTRIBUTADAS + OUTRAS;
        SUSPEND;
      END
  END
END^

CREATE OR ALTER PROCEDURE PROC_REGISTRO74 (
  DATAESTOQUE  DATE)
RETURNS (
  CODIGO        VARCHAR(20),
  PRODUTO       VARCHAR(120),
  PRECOCUSTO    NUMERIC(15,4),
  ESTOQUEATUAL  NUMERIC(15,3),
  LABORATORIO   INTEGER,
  PRECOVENDA    NUMERIC(15,4),
  SECAO         INTEGER,
  SUBSECAO      INTEGER,
  FORNECEDOR    INTEGER,
  UNIDADE       VARCHAR(6),
  ALIQUOTAICMS  NUMERIC(15,4),
  NCM           VARCHAR(10))
AS
DECLARE VARIABLE ESTOQUE NUMERIC(15,3);
DECLARE VARIABLE MOVIDO VARCHAR(20);
DECLARE VARIABLE DESFAZER NUMERIC(18,3);
DECLARE VARIABLE TEMMOVIMENTO SMALLINT;
-- What undoes each product's movements after the day, in the order of the
-- codes: what a sale took comes back, what its cancellation gave back goes,
-- and so on. An item's invoice is found by its date, never the other way.
DECLARE MOVIMENTOS CURSOR FOR (
  SELECT M.CODIGOPRODUTO, SUM(M.QUANTIDADE) AS QUANTIDADE
    FROM (SELECT V.CODIGOPRODUTO, V.QUANTIDADE
            FROM VENDAS V
           WHERE V.DATA > :DATAESTOQUE
          UNION ALL
          SELECT V.CODIGOPRODUTO, -V.QUANTIDADE
            FROM VENDAS V
           WHERE V.CANCELAMENTO > :DATAESTOQUE
          UNION ALL
          SELECT I.CODIGOPRODUTO, IIF(I.NATUREZA = 'E', -1, 1) * COALESCE(I.SALDO, I.QUANTIDADE, 0)
            FROM NOTASENTRADASESAIDAS N
            JOIN ITENSENTRADASESAIDAS I ON I.SEQNOTAFISCAL = N.SEQUENCIAL + 0
           WHERE N.DATA > :DATAESTOQUE
             AND I.ALTERARESTOQUE = 'Y'
             AND COALESCE(I.CANCELADO, 'N') = 'N'
          UNION ALL
          SELECT A.CODIGOPRODUTO, COALESCE(A.ESTOQUEANTERIOR, 0) - COALESCE(A.ESTOQUENOVO, 0)
            FROM ALTERACOESESTOQUE A
           WHERE A.DATA > :DATAESTOQUE
          UNION ALL
          SELECT T.CODIGOPRODUTO, T.QUANTIDADE
            FROM TRANSFERENCIAESTOQUE T
           WHERE T.DATA > :DATAESTOQUE) M
   WHERE M.CODIGOPRODUTO IS NOT NULL
   GROUP BY M.CODIGOPRODUTO
   ORDER BY M.CODIGOPRODUTO);
BEGIN
  OPEN MOVIMENTOS;
  FETCH MOVIMENTOS INTO :MOVIDO, :DESFAZER;
  TEMMOVIMENTO = IIF(ROW_COUNT > 0, 1, 0);

  FOR SELECT P.CODIGO, P.PRODUTO, P.PRECOCUSTO, COALESCE(P.ESTOQUEATUAL, 0), P.LABORATORIO, P.PRECOVENDA,
             P.SECAO, P.SUBSECAO, P.FORNECEDOR, P.UNIDADE, P.ALIQUOTA, P.NCM
        FROM PRODUTOS P
       ORDER BY P.CODIGO
        INTO :CODIGO, :PRODUTO, :PRECOCUSTO, :ESTOQUE, :LABORATORIO, :PRECOVENDA,
             :SECAO, :SUBSECAO, :FORNECEDOR, :UNIDADE, :ALIQUOTAICMS, :NCM
  DO
  BEGIN
    -- Movements of codes no product has any longer move nothing.
    WHILE (TEMMOVIMENTO = 1 AND MOVIDO < CODIGO) DO
    BEGIN
      FETCH MOVIMENTOS INTO :MOVIDO, :DESFAZER;
      TEMMOVIMENTO = IIF(ROW_COUNT > 0, 1, 0);
    END

    ESTOQUEATUAL = ESTOQUE;
    IF (TEMMOVIMENTO = 1 AND MOVIDO = CODIGO) THEN
    BEGIN
      ESTOQUEATUAL = ESTOQUE + DESFAZER;
      FETCH MOVIMENTOS INTO :MOVIDO, :DESFAZER;
      TEMMOVIMENTO = IIF(ROW_COUNT > 0, 1, 0);
    END
    SUSPEND;
  END

  CLOSE MOVIMENTOS;
END^

SET TERM ; ^

COMMIT;

GRANT SELECT ON NOTASENTRADASESAIDAS TO PROCEDURE PROC_REGISTRO61;
GRANT SELECT ON ITENSENTRADASESAIDAS TO PROCEDURE PROC_REGISTRO61;

GRANT SELECT ON PRODUTOS TO PROCEDURE PROC_REGISTRO74;
GRANT SELECT ON VENDAS TO PROCEDURE PROC_REGISTRO74;
GRANT SELECT ON NOTASENTRADASESAIDAS TO PROCEDURE PROC_REGISTRO74;
GRANT SELECT ON ITENSENTRADASESAIDAS TO PROCEDURE PROC_REGISTRO74;
GRANT SELECT ON ALTERACOESESTOQUE TO PROCEDURE PROC_REGISTRO74;
GRANT SELECT ON TRANSFERENCIAESTOQUE TO PROCEDURE PROC_REGISTRO74;

COMMIT;
