-- Database structure: till sessions of the point of sale.
-- The body of the procedure that records the cash movements of a till
-- session (the opening float, cash supplies and withdrawals), with the
-- rights its body needs. Its parameters stay as 0003_procedimentos.sql
-- declares them, in the order the programs pass them.
--
-- What each TIPO writes, under the session's TERMINAL and IDSESSAO and with
-- the document identity passed (NUMEROSERIE, and NUMEROCOO or, when it is 0
-- or null, a new value of GEN_NUMEROCOO):
-- * 0, withdrawal: one RETIRADAS row: DATA, DATAMOVIMENTO (DATA when null),
--   DESCRICAO and VALOR as passed.
-- * 1, supply: one REFORCO row with the same columns.
-- * 2, opening float: one CAIXA row "Troco Inicial" dated DATA at the
--   server's time, with the float in TOTAL and DINHEIRO, CHEQUE, CARTAO and
--   TROCO at 0; no REFORCO row. The float itself is TROCOINICIAL of the
--   session row, written by the opening in the same transaction: the
--   till-closing report counts it once from there ("Troco"), beside the sum
--   of REFORCO ("Reforço"), and its cash of the session, the sum of DINHEIRO
--   - TROCO over CAIXA, takes nothing from this row. The row only keeps the
--   opening in the session's cash book, where the report's list of
--   movements shows it first. VALOR must be the session's TROCOINICIAL, and
--   a session has one float row at most.
-- Every TIPO needs an open session (FECHAMENTO null) of the terminal and an
-- amount greater than zero: an opening with no float writes the session
-- row alone and does not call the procedure. CONTADOR, the fiscal
-- printer's counter, has no column to go to and is not kept.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

-- Refusal of a cash movement of the till, with the reason as its text.
CREATE EXCEPTION E_CAIXA 'Movimento de caixa recusado!!!';

COMMIT;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PROC_REFORCO_RETIRADA (
  TIPO           INTEGER,
  DATA           DATE,
  DATAMOVIMENTO  DATE,
  DESCRICAO      VARCHAR(60),
  VALOR          NUMERIC(15,2),
  NUMEROSERIE    VARCHAR(20),
  NUMEROCOO      INTEGER,
  CONTADOR       INTEGER,
  TERMINAL       INTEGER,
  IDSESSAO       INTEGER)
AS
DECLARE VARIABLE COO INTEGER;
DECLARE VARIABLE TROCOINICIAL NUMERIC(15,2);
BEGIN
  IF (TIPO IS NULL OR TIPO NOT IN (0, 1, 2)) THEN
    EXCEPTION E_CAIXA 'Tipo de movimento de caixa inválido!!!';
  IF (VALOR IS NULL OR VALOR <= 0) THEN
    EXCEPTION E_CAIXA 'O valor do movimento de caixa não pode ser nulo ou negativo!!!';
  IF (DATA IS NULL) THEN
    EXCEPTION E_CAIXA 'Informe a data do movimento de caixa!!!';
  IF (NOT EXISTS (SELECT 1 FROM SESSAOCAIXA S
                   WHERE S.TERMINAL = :TERMINAL AND S.IDSESSAO = :IDSESSAO AND S.FECHAMENTO IS NULL)) THEN
    EXCEPTION E_CAIXA 'Não existe sessão de caixa aberta neste terminal!!!';

  COO = NULLIF(NUMEROCOO, 0);
  IF (COO IS NULL) THEN
    COO = NEXT VALUE FOR GEN_NUMEROCOO;

  IF (TIPO = 2) THEN
  BEGIN
    SELECT S.TROCOINICIAL FROM SESSAOCAIXA S
     WHERE S.TERMINAL = :TERMINAL AND S.IDSESSAO = :IDSESSAO
      INTO :TROCOINICIAL;
    IF (TROCOINICIAL IS DISTINCT FROM VALOR) THEN
      EXCEPTION E_CAIXA 'O troco inicial não confere com o da abertura da sessão de caixa!!!';
    IF (EXISTS (SELECT 1 FROM CAIXA C
                 WHERE C.TERMINAL = :TERMINAL AND C.IDSESSAO = :IDSESSAO
                   AND C.CODIGOVENDA IS NULL AND C.NATUREZADAOPERACAO = 'Troco Inicial')) THEN
      EXCEPTION E_CAIXA 'O troco inicial desta sessão de caixa já foi registrado!!!';
    INSERT INTO CAIXA (DATA, HORA, CODIGOVENDA, NATUREZADAOPERACAO, DINHEIRO, CHEQUE, CARTAO,
                       TOTAL, TROCO, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
    VALUES (:DATA, CURRENT_TIME, NULL, 'Troco Inicial', 0, 0, 0,
            :VALOR, 0, :NUMEROSERIE, :COO, :TERMINAL, :IDSESSAO);
  END
  ELSE IF (TIPO = 1) THEN
    INSERT INTO REFORCO (DATA, DATAMOVIMENTO, DESCRICAO, VALOR, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
    VALUES (:DATA, COALESCE(:DATAMOVIMENTO, :DATA), :DESCRICAO, :VALOR, :NUMEROSERIE, :COO, :TERMINAL, :IDSESSAO);
  ELSE
    INSERT INTO RETIRADAS (DATA, DATAMOVIMENTO, DESCRICAO, VALOR, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
    VALUES (:DATA, COALESCE(:DATAMOVIMENTO, :DATA), :DESCRICAO, :VALOR, :NUMEROSERIE, :COO, :TERMINAL, :IDSESSAO);
END^

SET TERM ; ^

COMMIT;

/* ===================================================================== */
/* Rights of the procedure                                               */
/* ===================================================================== */

GRANT SELECT ON SESSAOCAIXA TO PROCEDURE PROC_REFORCO_RETIRADA;
GRANT SELECT, INSERT ON CAIXA TO PROCEDURE PROC_REFORCO_RETIRADA;
GRANT INSERT ON REFORCO TO PROCEDURE PROC_REFORCO_RETIRADA;
GRANT INSERT ON RETIRADAS TO PROCEDURE PROC_REFORCO_RETIRADA;
GRANT USAGE ON SEQUENCE GEN_NUMEROCOO TO PROCEDURE PROC_REFORCO_RETIRADA;
GRANT USAGE ON EXCEPTION E_CAIXA TO PROCEDURE PROC_REFORCO_RETIRADA;

COMMIT;
