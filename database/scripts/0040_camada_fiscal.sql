-- Database structure: the procedures of the fiscal printer's layer of the
-- checkout. The bodies of PROC_CUPONSCANCELADOS, PROC_EXTRAIALIQUOTASCUPOM
-- and PROC_RATEIADESCONTO, with the rights they need. Their parameters stay
-- as 0003_procedimentos.sql declares them; CREATE OR ALTER keeps the grants
-- 0006_permissoes.sql gave them. PROC_COMPARAHORARIO stays as declared: no
-- routine calls it.
--
-- PROC_CUPONSCANCELADOS records a cancelled receipt: one CUPONSCANCELADOS
-- row of the parameters as given (CAIXA, TIPO, DOCCLIENTE, NOMECLIENTE,
-- NUMEROSERIE, NUMEROCOO, ITEM, CONTADOR), dated with the server's date and
-- time (DATA, HORA). SEQUENCIAL is the trigger's.
--
-- PROC_EXTRAIALIQUOTASCUPOM answers the tax types and rates of a fiscal
-- coupon, TIPO and ALIQUOTA ordered by both, each pair once. It reads the
-- work rows (AUXVENDAS) of that NUMEROSERIE and NUMEROCOO, leaving out the
-- cancelled rows (CANCELADO 'Y') and the pseudo-items of the sale's
-- discount and surcharge (XXDESCONTOXX, XXACRESCIMOXX). TRIBUTACAO maps as
-- the sale screen maps an item's tax text to the printer's tax code:
--   'Base de Cálculo Integral', 'Base de Cálculo Reduzida' -> 'T' with the
--     row's ALIQUOTA (0 when it has none);
--   'Isenta' -> 'I', 'Não Tributada' -> 'N', with rate 0;
--   'Substituição Tributária', and any other text (which the sale sends
--     to the printer as tax substitution) -> 'F', with rate 0.
-- The texts compare with their blanks around them trimmed.
--
-- PROC_RATEIADESCONTO spreads the coupon's discount (or surcharge) over
-- its items: the rows of that NUMEROSERIE and NUMEROCOO not cancelled, but
-- the pseudo-items. The discount is the sum of VALORTOTAL of the coupon's
-- pseudo-items not cancelled (negative for a discount); the coupon's total
-- is the items' VALORTOTAL plus it. Each item's VALORITEMAPOSRATEIO is its
-- VALORTOTAL plus its share of the discount, in proportion to its
-- VALORTOTAL, rounded to the cent; the cents the rounding leaves over go
-- to the item of the largest VALORTOTAL (of equal ones, the lowest
-- SEQUENCIAL), so that the items' VALORITEMAPOSRATEIO sum to the coupon's
-- total exactly. When the items total 0 the whole discount goes to that
-- item. A coupon without discount gets VALORITEMAPOSRATEIO = VALORTOTAL.
-- Cancelled rows and the pseudo-items are left as they are. Running it
-- twice gives the same rows.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PROC_CUPONSCANCELADOS (
  CAIXA        INTEGER,
  TIPO         INTEGER,
  DOCCLIENTE   VARCHAR(18),
  NOMECLIENTE  VARCHAR(60),
  NUMEROSERIE  VARCHAR(20),
  NUMEROCOO    INTEGER,
  ITEM         INTEGER,
  CONTADOR     INTEGER)
AS
BEGIN
  INSERT INTO CUPONSCANCELADOS (DATA, HORA, CAIXA, TIPO, DOCCLIENTE, NOMECLIENTE, NUMEROSERIE, NUMEROCOO,
                                ITEM, CONTADOR)
  VALUES (CURRENT_DATE, CURRENT_TIME, :CAIXA, :TIPO, :DOCCLIENTE, :NOMECLIENTE, :NUMEROSERIE, :NUMEROCOO,
          :ITEM, :CONTADOR);
END^

CREATE OR ALTER PROCEDURE PROC_EXTRAIALIQUOTASCUPOM (
  NUMEROSERIE  VARCHAR(20),
  NUMEROCOO    INTEGER)
RETURNS (
  TIPO      CHAR(1),
  ALIQUOTA  NUMERIC(15,4))
AS
BEGIN
  FOR SELECT DISTINCT X.TIPO, X.ALIQUOTA
      FROM (SELECT CASE TRIM(COALESCE(A.TRIBUTACAO, ''))
                     WHEN 'Base de Cálculo Integral' THEN 'T'
                     WHEN 'Base de Cálculo Reduzida' THEN 'T'
                     WHEN 'Isenta' THEN 'I'
                     WHEN 'Não Tributada' THEN 'N'
                     ELSE 'F'
                   END AS TIPO,
                   CASE WHEN TRIM(COALESCE(A.TRIBUTACAO, '')) IN ('Base de Cálculo Integral',
                                                                 'Base de Cálculo Reduzida')
                        THEN CAST(COALESCE(A.ALIQUOTA, 0) AS NUMERIC(15,4))
                        ELSE CAST(0 AS NUMERIC(15,4))
                   END AS ALIQUOTA
            FROM AUXVENDAS A
            WHERE A.NUMEROSERIE = :NUMEROSERIE
              AND A.NUMEROCOO = :NUMEROCOO
              AND COALESCE(A.CANCELADO, 'N') <> 'Y'
              AND COALESCE(A.CODIGOPRODUTO, '') NOT IN ('XXDESCONTOXX', 'XXACRESCIMOXX')) X
      ORDER BY X.TIPO, X.ALIQUOTA
      INTO :TIPO, :ALIQUOTA
  DO
    SUSPEND;
END^

CREATE OR ALTER PROCEDURE PROC_RATEIADESCONTO (
  NUMEROSERIE  VARCHAR(20),
  NUMEROCOO    INTEGER)
AS
DECLARE VARIABLE DESCONTO NUMERIC(18,2);
DECLARE VARIABLE TOTALITENS NUMERIC(18,2);
DECLARE VARIABLE DISTRIBUIDO NUMERIC(18,2);
DECLARE VARIABLE PARTE NUMERIC(18,2);
DECLARE VARIABLE VALOR NUMERIC(18,2);
DECLARE VARIABLE SEQUENCIAL INTEGER;
DECLARE VARIABLE MAIOR INTEGER;
BEGIN
  SELECT COALESCE(SUM(A.VALORTOTAL), 0)
  FROM AUXVENDAS A
  WHERE A.NUMEROSERIE = :NUMEROSERIE
    AND A.NUMEROCOO = :NUMEROCOO
    AND COALESCE(A.CANCELADO, 'N') <> 'Y'
    AND A.CODIGOPRODUTO IN ('XXDESCONTOXX', 'XXACRESCIMOXX')
  INTO :DESCONTO;

  SELECT COALESCE(SUM(A.VALORTOTAL), 0)
  FROM AUXVENDAS A
  WHERE A.NUMEROSERIE = :NUMEROSERIE
    AND A.NUMEROCOO = :NUMEROCOO
    AND COALESCE(A.CANCELADO, 'N') <> 'Y'
    AND COALESCE(A.CODIGOPRODUTO, '') NOT IN ('XXDESCONTOXX', 'XXACRESCIMOXX')
  INTO :TOTALITENS;

  -- The item that takes the cents left over.
  MAIOR = NULL;
  SELECT FIRST 1 A.SEQUENCIAL
  FROM AUXVENDAS A
  WHERE A.NUMEROSERIE = :NUMEROSERIE
    AND A.NUMEROCOO = :NUMEROCOO
    AND COALESCE(A.CANCELADO, 'N') <> 'Y'
    AND COALESCE(A.CODIGOPRODUTO, '') NOT IN ('XXDESCONTOXX', 'XXACRESCIMOXX')
  ORDER BY A.VALORTOTAL DESC NULLS LAST, A.SEQUENCIAL
  INTO :MAIOR;
  IF (MAIOR IS NULL) THEN
    EXIT;

  DISTRIBUIDO = 0;
  FOR SELECT A.SEQUENCIAL, COALESCE(A.VALORTOTAL, 0)
      FROM AUXVENDAS A
      WHERE A.NUMEROSERIE = :NUMEROSERIE
        AND A.NUMEROCOO = :NUMEROCOO
        AND COALESCE(A.CANCELADO, 'N') <> 'Y'
        AND COALESCE(A.CODIGOPRODUTO, '') NOT IN ('XXDESCONTOXX', 'XXACRESCIMOXX')
      ORDER BY A.SEQUENCIAL
      INTO :SEQUENCIAL, :VALOR
  DO
  BEGIN
    IF (TOTALITENS = 0) THEN
      PARTE = 0;
    ELSE
      PARTE = CAST(DESCONTO * VALOR / TOTALITENS AS NUMERIC(18,2));
    DISTRIBUIDO = DISTRIBUIDO + PARTE;
    UPDATE AUXVENDAS SET VALORITEMAPOSRATEIO = :VALOR + :PARTE WHERE SEQUENCIAL = :SEQUENCIAL;
  END

  UPDATE AUXVENDAS
  SET VALORITEMAPOSRATEIO = VALORITEMAPOSRATEIO + (:DESCONTO - :DISTRIBUIDO)
  WHERE SEQUENCIAL = :MAIOR;
END^

SET TERM ; ^

COMMIT;

GRANT INSERT ON CUPONSCANCELADOS TO PROCEDURE PROC_CUPONSCANCELADOS;
GRANT SELECT ON AUXVENDAS TO PROCEDURE PROC_EXTRAIALIQUOTASCUPOM;
GRANT SELECT, UPDATE ON AUXVENDAS TO PROCEDURE PROC_RATEIADESCONTO;

COMMIT;
