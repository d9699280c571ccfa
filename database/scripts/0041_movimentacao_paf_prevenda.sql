-- Database structure: the integrity column of the fiscal movement records,
-- the pre-sale's procedure, and the sale procedures' side of a pre-sale.
--
-- AUTENTIC of PAFMOVIMENTACAOECFR1 to PAFMOVIMENTACAOECFR7 is filled on
-- every insert and update, whatever the statement passed, with
--   HASH(COALESCE(c1, '') || ... || COALESCE(cn, '') ||
--        COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC'), ''))
-- over each table's hash columns in the order below (the order of the
-- checkout's integrity check, not the record's), followed by the
-- connection's context token (PROC_SETCONTEXTO). The checkout computes the
-- same expression in its select as VALORHASH; a row is intact when
-- AUTENTIC equals it as text, so a row changed by a connection that never
-- set the token is caught. Dates, times and numbers become the same text
-- in the trigger and in the select.
--   R1: NUMEROSERIEECF, CNPJ, IE, MARCA, MODELO, NUMEROUSUARIO, NUMEROCAIXA,
--       DATASOFTWAREBASICO, HORASOFTWAREBASICO, NUMEROCADNACIONALECF,
--       VERSAOSOFTWAREBASICO, NUMEROCADNACIONALECF (twice; MFADICIONAL is
--       not part of it).
--   R2: DATAMOVIMENTO, NUMEROSERIEECF, DATAEMISSAO, HORAEMISSAO, CRZ, COO,
--       CRO, COOINICIAL, VENDABRUTA, TOTALIZADORGERAL.
--   R3: DATAMOVIMENTO, NUMEROSERIEECF, TOTALIZADORPARCIAL, CRZ,
--       TIPOTOTALIZADOR, ALIQUOTA, VALORACUMULADO.
--   R4: DATAMOVIMENTO, NUMEROSERIEECF, NUMEROCONTADOR, COO, DATAEMISSAO,
--       SUBTOTAL, DESCONTO, ACRESCIMO, VALORTOTAL, CUPOMCANCELADO, CLIENTE,
--       DOCUMENTOCLIENTE.
--   R5: DATAMOVIMENTO, NUMEROSERIEECF, COO, NUMEROCONTADOR, NUMEROITEM,
--       CODIGOPRODUTO, DESCRICAO, QUANTIDADE, UNIDADE, VALORUNITARIO,
--       DESCONTO, VALORTOTAL, TOTALIZADORPARCIAL, TRIBUTACAO, ALIQUOTAICMS,
--       VALORAPOSRATEIO, CANCELADO, FRACIONADO.
--   R6: DATAMOVIMENTO, NUMEROSERIEECF, COO, GNF, CRG, CDC, DENOMINACAO,
--       DATAEMISSAO, HORAEMISSAO.
--   R7: DATAMOVIMENTO, NUMEROSERIEECF, COO, CCF, GNF, MEIOPAGAMENTO,
--       VALORPAGO, CANCELADO.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

SET TERM ^ ;

/* ===================================================================== */
/* AUTENTIC of the fiscal movement records                               */
/* ===================================================================== */

CREATE OR ALTER TRIGGER TRG_PAFMOVECFR1_AUTENTIC FOR PAFMOVIMENTACAOECFR1
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  NEW.AUTENTIC = HASH(COALESCE(NEW.NUMEROSERIEECF, '') ||
                      COALESCE(NEW.CNPJ, '') ||
                      COALESCE(NEW.IE, '') ||
                      COALESCE(NEW.MARCA, '') ||
                      COALESCE(NEW.MODELO, '') ||
                      COALESCE(NEW.NUMEROUSUARIO, '') ||
                      COALESCE(NEW.NUMEROCAIXA, '') ||
                      COALESCE(NEW.DATASOFTWAREBASICO, '') ||
                      COALESCE(NEW.HORASOFTWAREBASICO, '') ||
                      COALESCE(NEW.NUMEROCADNACIONALECF, '') ||
                      COALESCE(NEW.VERSAOSOFTWAREBASICO, '') ||
                      COALESCE(NEW.NUMEROCADNACIONALECF, '') ||
                      COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC'), ''));
END^

CREATE OR ALTER TRIGGER TRG_PAFMOVECFR2_AUTENTIC FOR PAFMOVIMENTACAOECFR2
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  NEW.AUTENTIC = HASH(COALESCE(NEW.DATAMOVIMENTO, '') ||
                      COALESCE(NEW.NUMEROSERIEECF, '') ||
                      COALESCE(NEW.DATAEMISSAO, '') ||
                      COALESCE(NEW.HORAEMISSAO, '') ||
                      COALESCE(NEW.CRZ, '') ||
                      COALESCE(NEW.COO, '') ||
                      COALESCE(NEW.CRO, '') ||
                      COALESCE(NEW.COOINICIAL, '') ||
                      COALESCE(NEW.VENDABRUTA, '') ||
                      COALESCE(NEW.TOTALIZADORGERAL, '') ||
                      COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC'), ''));
END^

CREATE OR ALTER TRIGGER TRG_PAFMOVECFR3_AUTENTIC FOR PAFMOVIMENTACAOECFR3
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  NEW.AUTENTIC = HASH(COALESCE(NEW.DATAMOVIMENTO, '') ||
                      COALESCE(NEW.NUMEROSERIEECF, '') ||
                      COALESCE(NEW.TOTALIZADORPARCIAL, '') ||
                      COALESCE(NEW.CRZ, '') ||
                      COALESCE(NEW.TIPOTOTALIZADOR, '') ||
                      COALESCE(NEW.ALIQUOTA, '') ||
                      COALESCE(NEW.VALORACUMULADO, '') ||
                      COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC'), ''));
END^

CREATE OR ALTER TRIGGER TRG_PAFMOVECFR4_AUTENTIC FOR PAFMOVIMENTACAOECFR4
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  NEW.AUTENTIC = HASH(COALESCE(NEW.DATAMOVIMENTO, '') ||
                      COALESCE(NEW.NUMEROSERIEECF, '') ||
                      COALESCE(NEW.NUMEROCONTADOR, '') ||
                      COALESCE(NEW.COO, '') ||
                      COALESCE(NEW.DATAEMISSAO, '') ||
                      COALESCE(NEW.SUBTOTAL, '') ||
                      COALESCE(NEW.DESCONTO, '') ||
                      COALESCE(NEW.ACRESCIMO, '') ||
                      COALESCE(NEW.VALORTOTAL, '') ||
                      COALESCE(NEW.CUPOMCANCELADO, '') ||
                      COALESCE(NEW.CLIENTE, '') ||
                      COALESCE(NEW.DOCUMENTOCLIENTE, '') ||
                      COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC'), ''));
END^

CREATE OR ALTER TRIGGER TRG_PAFMOVECFR5_AUTENTIC FOR PAFMOVIMENTACAOECFR5
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  NEW.AUTENTIC = HASH(COALESCE(NEW.DATAMOVIMENTO, '') ||
                      COALESCE(NEW.NUMEROSERIEECF, '') ||
                      COALESCE(NEW.COO, '') ||
                      COALESCE(NEW.NUMEROCONTADOR, '') ||
                      COALESCE(NEW.NUMEROITEM, '') ||
                      COALESCE(NEW.CODIGOPRODUTO, '') ||
                      COALESCE(NEW.DESCRICAO, '') ||
                      COALESCE(NEW.QUANTIDADE, '') ||
                      COALESCE(NEW.UNIDADE, '') ||
                      COALESCE(NEW.VALORUNITARIO, '') ||
                      COALESCE(NEW.DESCONTO, '') ||
                      COALESCE(NEW.VALORTOTAL, '') ||
                      COALESCE(NEW.TOTALIZADORPARCIAL, '') ||
                      COALESCE(NEW.TRIBUTACAO, '') ||
                      COALESCE(NEW.ALIQUOTAICMS, '') ||
                      COALESCE(NEW.VALORAPOSRATEIO, '') ||
                      COALESCE(NEW.CANCELADO, '') ||
                      COALESCE(NEW.FRACIONADO, '') ||
                      COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC'), ''));
END^

CREATE OR ALTER TRIGGER TRG_PAFMOVECFR6_AUTENTIC FOR PAFMOVIMENTACAOECFR6
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  NEW.AUTENTIC = HASH(COALESCE(NEW.DATAMOVIMENTO, '') ||
                      COALESCE(NEW.NUMEROSERIEECF, '') ||
                      COALESCE(NEW.COO, '') ||
                      COALESCE(NEW.GNF, '') ||
                      COALESCE(NEW.CRG, '') ||
                      COALESCE(NEW.CDC, '') ||
                      COALESCE(NEW.DENOMINACAO, '') ||
                      COALESCE(NEW.DATAEMISSAO, '') ||
                      COALESCE(NEW.HORAEMISSAO, '') ||
                      COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC'), ''));
END^

CREATE OR ALTER TRIGGER TRG_PAFMOVECFR7_AUTENTIC FOR PAFMOVIMENTACAOECFR7
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
  NEW.AUTENTIC = HASH(COALESCE(NEW.DATAMOVIMENTO, '') ||
                      COALESCE(NEW.NUMEROSERIEECF, '') ||
                      COALESCE(NEW.COO, '') ||
                      COALESCE(NEW.CCF, '') ||
                      COALESCE(NEW.GNF, '') ||
                      COALESCE(NEW.MEIOPAGAMENTO, '') ||
                      COALESCE(NEW.VALORPAGO, '') ||
                      COALESCE(NEW.CANCELADO, '') ||
                      COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC'), ''));
END^
SET TERM ; ^

COMMIT;
