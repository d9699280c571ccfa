-- Database structure: undoing a slip run.
--
-- PROC_DESFAZCOBRANCA removes, in the caller's transaction, the open charges
-- of COBRANCAS (QUITADO not 'Y') of the customers CODIGOINICIAL to
-- CODIGOFINAL, of the account whose CODIGOBOLETO is BANCO, due from
-- VENCINICIAL to VENCFINAL and, when CLASSECOBRANCA is not null, of the
-- runs made for that class (the class the charge keeps, 0 for a run of
-- every class); for each one it also removes its rows of BOLETODETALHADO and frees
-- its instalments (BOLETO back to null), so that the next slip run charges
-- them again.
--
-- House rules:
-- - A settled charge (QUITADO 'Y') is never undone: its row, its detail
--   rows and the identity in its instalments stay as they are.
-- - The detail rows taken are those of the charge's identity and of the
--   customer's own sales, so that another customer's charge that came to
--   carry the same identity (the slip numbers go round) keeps its rows.
-- - The range, the account and both dates are required; a missing one
--   refuses the whole undo and nothing is removed.
-- - The slip numbers already used are not given back: the next run goes on
--   from where the counter stands.
-- - The run's work table (AUXCOBRANCAS) is the terminal's and is left alone.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

-- Refusal of an undo.
CREATE EXCEPTION E_DESFAZCOBRANCA 'Cobrança não desfeita!!!';

COMMIT;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PROC_DESFAZCOBRANCA (
  CODIGOINICIAL   INTEGER,
  CODIGOFINAL     INTEGER,
  BANCO           INTEGER,
  VENCINICIAL     DATE,
  VENCFINAL       DATE,
  CLASSECOBRANCA  INTEGER)
AS
DECLARE VARIABLE CLIENTE INTEGER;
DECLARE VARIABLE IDENTIDADE VARCHAR(20);
BEGIN
  IF (CODIGOINICIAL IS NULL OR CODIGOFINAL IS NULL OR BANCO IS NULL OR
      VENCINICIAL IS NULL OR VENCFINAL IS NULL) THEN
    EXCEPTION E_DESFAZCOBRANCA 'Informe a faixa de códigos, o banco e o período de vencimento!!!';

  FOR SELECT COB.CODIGO, COB.BOLETO
        FROM COBRANCAS COB
       WHERE COB.CODIGO BETWEEN :CODIGOINICIAL AND :CODIGOFINAL
         AND COB.BANCO = :BANCO
         AND COB.VENCIMENTO BETWEEN :VENCINICIAL AND :VENCFINAL
         AND (:CLASSECOBRANCA IS NULL OR COB.CLASSECOBRANCA = :CLASSECOBRANCA)
         AND COALESCE(COB.QUITADO, 'N') <> 'Y'
        INTO :CLIENTE, :IDENTIDADE
  DO
  BEGIN
    DELETE FROM BOLETODETALHADO D
     WHERE D.BOLETO = :IDENTIDADE
       AND D.CODIGOVENDA IN (SELECT P.CODIGOVENDA FROM PARCELADECOMPRA P
                              WHERE P.CODIGOCLIENTE = :CLIENTE AND P.BOLETO = :IDENTIDADE);
    UPDATE PARCELADECOMPRA SET BOLETO = NULL
     WHERE CODIGOCLIENTE = :CLIENTE AND BOLETO = :IDENTIDADE;
    DELETE FROM COBRANCAS WHERE CODIGO = :CLIENTE AND BOLETO = :IDENTIDADE;
  END
END^

SET TERM ; ^

COMMIT;

GRANT SELECT, DELETE ON COBRANCAS TO PROCEDURE PROC_DESFAZCOBRANCA;
GRANT SELECT, DELETE ON BOLETODETALHADO TO PROCEDURE PROC_DESFAZCOBRANCA;
GRANT SELECT, UPDATE ON PARCELADECOMPRA TO PROCEDURE PROC_DESFAZCOBRANCA;
GRANT USAGE ON EXCEPTION E_DESFAZCOBRANCA TO PROCEDURE PROC_DESFAZCOBRANCA;

COMMIT;
