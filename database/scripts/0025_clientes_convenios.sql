-- Database structure: customers and agreement companies.
--
-- PROC_FICHA lists the customer's statement: the FICHA rows of the customer
-- in the order they happened (date, time, then the order they were
-- written), each with SALDO, the balance after it: what the account owes,
-- the sum of the debits (credit sales) less the sum of the credits (the
-- instalments' part of each receipt). MULTA is the fine a receipt paid on
-- top of its credit: it was charged and paid in that line, so it leaves the
-- balance as it is. A line of no Farmácia Popular request has SOLICITACAOFP
-- 0. Whatever moves an account writes its FICHA row (the credit sale, the
-- receipts, the bank settlement, the cancellations).
--
-- Deleting a customer: one with any instalment whose VALORRESTANTE is not
-- zero (owed, or a credit) is refused with E_CLIENTE; otherwise its
-- authorised persons and its subsection discounts go with it.
--
-- CLIENTES.CONVENIOS names an agreement of CONVENIOS (or none): codes that
-- name no agreement, and 0, are cleared first. Deleting an agreement takes
-- its subsection discounts with it; one that still has customers is refused
-- by the key unless PADRAO.EXCLUICLIENTESCONVENIO is 'Y', in which case its
-- customers are deleted in the same statement by the customer rule above:
-- one that cannot be deleted refuses the whole deletion.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

-- The key checks every version of the rows corrected here: the correction
-- is committed first (and may run again).
UPDATE CLIENTES C SET C.CONVENIOS = NULL
 WHERE C.CONVENIOS = 0
    OR (C.CONVENIOS IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CONVENIOS V WHERE V.CODIGO = C.CONVENIOS));

COMMIT; -- em separado

-- Refusal of a customer's deletion.
CREATE EXCEPTION E_CLIENTE 'Este cliente não pode ser excluído por possuir contas em aberto!!!';

COMMIT;

ALTER TABLE CLIENTES ADD CONSTRAINT FK_CLIENTES_CONVENIOS FOREIGN KEY (CONVENIOS) REFERENCES CONVENIOS (CODIGO);

COMMIT;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PROC_FICHA (
  CODIGOCLIENTE  INTEGER)
RETURNS (
  MOVIMENTO      INTEGER,
  RECIBO         INTEGER,
  DATA           DATE,
  HORA           TIME,
  DESCRICAO      VARCHAR(100),
  DEBITO         NUMERIC(15,2),
  CREDITO        NUMERIC(15,2),
  MULTA          NUMERIC(15,2),
  SALDO          NUMERIC(15,2),
  SOLICITACAOFP  INTEGER)
AS
BEGIN
  SALDO = 0;
  FOR SELECT F.MOVIMENTO, F.RECIBO, F.DATA, F.HORA, F.DESCRICAO, COALESCE(F.DEBITO, 0),
             COALESCE(F.CREDITO, 0), COALESCE(F.MULTA, 0), COALESCE(F.SOLICITACAOFP, 0)
        FROM FICHA F
       WHERE F.CODIGO = :CODIGOCLIENTE
       ORDER BY F.DATA, F.HORA, F.MOVIMENTO
        INTO :MOVIMENTO, :RECIBO, :DATA, :HORA, :DESCRICAO, :DEBITO, :CREDITO, :MULTA, :SOLICITACAOFP
  DO
  BEGIN
    SALDO = SALDO + DEBITO - CREDITO;
    SUSPEND;
  END
END^

CREATE OR ALTER TRIGGER TRG_CLIENTES_BD FOR CLIENTES
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
  IF (EXISTS (SELECT 1 FROM PARCELADECOMPRA P
               WHERE P.CODIGOCLIENTE = OLD.CODIGO AND P.VALORRESTANTE <> 0)) THEN
    EXCEPTION E_CLIENTE;
  DELETE FROM PESAUTOR WHERE CODIGO = OLD.CODIGO;
  DELETE FROM DESCONTOCLIENTESUBSECAO WHERE CODIGOCLIENTE = OLD.CODIGO;
END^

CREATE OR ALTER TRIGGER TRG_CONVENIOS_BD FOR CONVENIOS
ACTIVE BEFORE DELETE POSITION 0
AS
DECLARE VARIABLE EXCLUICLIENTES CHAR(1);
BEGIN
  EXCLUICLIENTES = NULL;
  SELECT FIRST 1 P.EXCLUICLIENTESCONVENIO FROM PADRAO P ORDER BY P.CODIGO INTO :EXCLUICLIENTES;
  IF (EXCLUICLIENTES = 'Y') THEN
    DELETE FROM CLIENTES WHERE CONVENIOS = OLD.CODIGO;
  DELETE FROM DESCONTOCONVENIOSUBSECAO WHERE CONVENIO = OLD.CODIGO;
END^

SET TERM ; ^

COMMIT;

GRANT SELECT ON FICHA TO PROCEDURE PROC_FICHA;
GRANT SELECT ON PARCELADECOMPRA TO TRIGGER TRG_CLIENTES_BD;
GRANT SELECT, DELETE ON PESAUTOR TO TRIGGER TRG_CLIENTES_BD;
GRANT SELECT, DELETE ON DESCONTOCLIENTESUBSECAO TO TRIGGER TRG_CLIENTES_BD;
GRANT USAGE ON EXCEPTION E_CLIENTE TO TRIGGER TRG_CLIENTES_BD;
GRANT SELECT ON PADRAO TO TRIGGER TRG_CONVENIOS_BD;
GRANT SELECT, DELETE ON CLIENTES TO TRIGGER TRG_CONVENIOS_BD;
GRANT SELECT, DELETE ON DESCONTOCONVENIOSUBSECAO TO TRIGGER TRG_CONVENIOS_BD;

COMMIT;
