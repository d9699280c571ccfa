-- Database structure: the reversal of Farmácia Popular sales.
--
-- PROC_EXTORNOFP records one medicine of a sale that the programme's web
-- service reversed, as the back office's reversal window calls it once for
-- each medicine of the service's answer with a quantity reversed: the
-- item's QUANTIDADEEXTORNADA grows by the packages reversed, its
-- QUANTIDADEAEXTORNAR (what was typed to be reversed, now answered) is
-- cleared, and an EXTORNOFP row dated now records the packages, the sale's
-- authorisation and the operator. Nothing is recorded, and the caller gets
-- the reason as the procedure's own text, when:
-- * the quantity reversed is not above zero;
-- * the item does not exist, or is not of the medicine named;
-- * the packages reversed, with those reversed before, exceed the packages
--   sold ("Quantidade a extornar excede a quantidade vendida!!!", as the
--   window's own check says it).
-- The item's row is changed first and checked after, in one statement: two
-- reversals of one item at the same time wait for each other, and the
-- second sees what the first recorded. QUANTIDADESOLICITADA (the packages
-- asked for) is not kept: the service's answer is what counts.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

-- Refusal of a reversal that cannot be recorded.
CREATE EXCEPTION E_EXTORNOFP 'Extorno da Farmácia Popular recusado!!!';

COMMIT;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PROC_EXTORNOFP (
  SEQUENCIALVENDA       INTEGER,
  CODIGOPRODUTO         VARCHAR(20),
  QUANTIDADESOLICITADA  NUMERIC(15,4),
  QUANTIDADEEXTORNADA   NUMERIC(15,4),
  AUTORIZACAOEXTORNO    VARCHAR(30),
  CODIGOOPERADOR        INTEGER,
  OPERADOR              VARCHAR(60))
AS
DECLARE VARIABLE PRODUTODOITEM VARCHAR(20);
DECLARE VARIABLE SALDO NUMERIC(15,4);
BEGIN
  IF (QUANTIDADEEXTORNADA IS NULL OR QUANTIDADEEXTORNADA <= 0) THEN
    EXCEPTION E_EXTORNOFP 'A quantidade extornada deve ser maior que zero!!!';

  UPDATE ITENSVENDAFARMACIAPOPULAR
     SET QUANTIDADEEXTORNADA = COALESCE(QUANTIDADEEXTORNADA, 0) + :QUANTIDADEEXTORNADA,
         QUANTIDADEAEXTORNAR = NULL
   WHERE SEQUENCIAL = :SEQUENCIALVENDA
  RETURNING CODIGOPRODUTO, COALESCE(QUANTIDADE, 0) - QUANTIDADEEXTORNADA
    INTO :PRODUTODOITEM, :SALDO;

  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_EXTORNOFP 'O item ' || COALESCE(CAST(SEQUENCIALVENDA AS VARCHAR(11)), '') || ' da venda não está cadastrado!!!';
  IF (PRODUTODOITEM IS DISTINCT FROM CODIGOPRODUTO) THEN
    EXCEPTION E_EXTORNOFP 'O item ' || SEQUENCIALVENDA || ' da venda não é do medicamento '
                          || COALESCE(CODIGOPRODUTO, '') || '!!!';
  IF (SALDO < 0) THEN
    EXCEPTION E_EXTORNOFP 'Quantidade a extornar excede a quantidade vendida!!!';

  INSERT INTO EXTORNOFP (SEQUENCIALVENDA, DATA, HORA, QUANTIDADEEXTORNADA, AUTORIZACAOEXTORNO,
                         CODIGOOPERADOR, OPERADOR)
  VALUES (:SEQUENCIALVENDA, CURRENT_DATE, CURRENT_TIME, :QUANTIDADEEXTORNADA, :AUTORIZACAOEXTORNO,
          :CODIGOOPERADOR, :OPERADOR);
END^

SET TERM ; ^

COMMIT;

GRANT SELECT, UPDATE ON ITENSVENDAFARMACIAPOPULAR TO PROCEDURE PROC_EXTORNOFP;
GRANT INSERT ON EXTORNOFP TO PROCEDURE PROC_EXTORNOFP;
GRANT USAGE ON EXCEPTION E_EXTORNOFP TO PROCEDURE PROC_EXTORNOFP;

COMMIT;
