-- Database structure: the confirmation of the initial inventory.
-- A company row may hold the zero date 30/12/1899 where no date was ever
-- set, and the checkout's start takes that date for an inventory still to
-- be confirmed. The confirmation takes it the same way, so that such an
-- inventory can be confirmed instead of being refused as confirmed already
-- while the checkouts refuse to start. Otherwise the procedure stays as
-- 0003_procedimentos.sql made it: the date is set first and only while the
-- inventory is open, so two computers confirming at the same time apply it
-- once and the second is refused.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PROC_CONFIRMAESTOQUEINICIAL
AS
DECLARE VARIABLE CODIGOPRODUTO VARCHAR(20);
DECLARE VARIABLE ESTOQUE NUMERIC(15,3);
DECLARE VARIABLE TENTATIVAS INTEGER = 0;
BEGIN
  -- Another terminal may hold a stock row: the statement waits for it and,
  -- when that transaction commits, the change is tried again on the new
  -- stock. What a failed try wrote before the conflict was kept, though:
  -- 0017_conflitos_de_escrita.sql replaces this repeat by the caller's.
  WHILE (1 = 1) DO
  BEGIN
    BEGIN
        UPDATE PADRAO
           SET DATACONFIRMACAOESTOQUE = CURRENT_DATE
         WHERE DATACONFIRMACAOESTOQUE IS NULL
            OR DATACONFIRMACAOESTOQUE = DATE '1899-12-30';

        IF (ROW_COUNT = 0) THEN
        BEGIN
          IF (EXISTS (SELECT 1 FROM PADRAO)) THEN
            EXCEPTION E_ESTOQUE 'O inventário inicial já foi confirmado!!!';
          EXCEPTION E_ESTOQUE 'Os dados da empresa não estão cadastrados!!!';
        END

        FOR SELECT CODIGOPRODUTO, COALESCE(ESTOQUE, 0)
              FROM INVENTARIOINICIAL
             ORDER BY CODIGOPRODUTO
              INTO :CODIGOPRODUTO, :ESTOQUE
        DO
        BEGIN
          UPDATE PRODUTOS
             SET ESTOQUEATUAL = :ESTOQUE
           WHERE CODIGO = :CODIGOPRODUTO;
          IF (ROW_COUNT = 0) THEN
            EXCEPTION E_ESTOQUE 'O produto ' || :CODIGOPRODUTO || ' do inventário não está cadastrado!!!';
        END
      LEAVE;
    WHEN GDSCODE update_conflict, GDSCODE deadlock DO
      BEGIN
        TENTATIVAS = TENTATIVAS + 1;
        IF (TENTATIVAS >= 10) THEN EXCEPTION;
      END
    END
  END
END^

SET TERM ; ^

COMMIT;
