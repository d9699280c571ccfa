-- Database structure: the registration of a paper or electronic invoice
-- typed at a terminal, and what deleting or cancelling an invoice does to
-- its items and the stock.
--
-- PROC_CADASTRANOTA records the invoice held in the terminal's work rows
-- (AUXCADASTRANOTA, the items; AUXDADOSNOTA, the header the invoice form
-- keeps for its resumption), in the caller's transaction:
-- * refused, with nothing written: no terminal, an invoice type that does
--   not exist, no item row at the terminal, an item whose product is not in
--   the catalogue while the type moves the stock;
-- * one NOTASENTRADASESAIDAS row from every parameter; NATUREZA and EMISSAO
--   are the type's NATUREZA and EMISSOR, CANCELADO 'N'; an empty TIPOVENDA,
--   STATUSNFE, ENQUADRAMENTO or FINALIDADE is stored as null;
-- * one ITENSENTRADASESAIDAS row per work row, in the order of the work
--   rows' ITEM, numbered from 1 (ITEM), with the work row's columns,
--   SALDO (quantity x fraction), PRECOCUSTO = VALORUNITARIO, the type's
--   NATUREZA and ALTERARESTOQUE, CANCELADO 'N', and:
--   - CFOP from the type: CFOPMESMOESTADO or CFOPOUTROESTADO as the party's
--     ESTADO is or is not the shop's (PADRAO.ESTADO), the ST columns of
--     both for a product of class 'Substituição Tributária';
--   - TRIBUTACAO coded: 'T' for 'Base de Cálculo Integral' and 'Base de
--     Cálculo Reduzida', 'F' for 'Substituição Tributária', 'I' for
--     'Isenta', 'N' for 'Não Tributada';
--   - VALORITEMAPOSRATEIO = TOTAL less the item's share of DESCONTONOTA, in
--     proportion to TOTAL (each share rounded to the cent); the last item
--     takes what the rounding left, so the items add up to the products'
--     total less the invoice discount;
-- * with the type's ALTERARESTOQUE 'Y', each product's ESTOQUEATUAL moves by
--   the SALDO of its items: an entry (NATUREZA 'E') adds, an exit takes.
--   An entry also sets the product's PRECOCUSTO to the unit value of its
--   last item divided by that item's fraction (to four decimals, ties to
--   even) and, when that item's ALTERARPRECO is 'Y' and the product has a
--   margin (LUCRO), PRECOVENDA to cost + cost x LUCRO / 100 (four decimals,
--   ties to even, as the product register computes it). The product rows
--   are taken last, in the order of their codes, so that two terminals
--   never wait for each other; there is no retry inside (see
--   0017_conflitos_de_escrita.sql): the form runs the whole call again when
--   it loses a product row to another terminal's commit;
-- * the terminal's work rows are deleted.
--
-- Items and stock follow their invoice (the triggers below, which run with
-- their own rights: the programs may only read the items). An item "moved
-- the stock" when its ALTERARESTOQUE is 'Y'; it counts while its CANCELADO
-- is 'N':
-- * deleting an invoice, from any form, deletes its items and gives back
--   the stock of those that moved it and are not cancelled (an entry's
--   SALDO is taken away again, an exit's put back);
-- * CANCELADO turned to 'Y' cancels the items (CANCELADO 'Y') and gives
--   back the same stock; turned back to 'N' applies it again.
-- Costs and sale prices are not given back: nothing keeps what they were.
-- The foreign key ties every item to its invoice.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

CREATE EXCEPTION E_NOTA 'Nota fiscal recusada!!!';

-- Items written before this script whose invoice is gone belong to nothing.
DELETE FROM ITENSENTRADASESAIDAS I
 WHERE NOT EXISTS (SELECT 1 FROM NOTASENTRADASESAIDAS N WHERE N.SEQUENCIAL = I.SEQNOTAFISCAL);

ALTER TABLE ITENSENTRADASESAIDAS
  ADD CONSTRAINT FK_ITENS_NOTAFISCAL FOREIGN KEY (SEQNOTAFISCAL)
      REFERENCES NOTASENTRADASESAIDAS (SEQUENCIAL) ON DELETE CASCADE;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PROC_CADASTRANOTA (
  CAIXA                  INTEGER,
  CONFIGURACAONOTA       INTEGER,
  TIPOVENDA              CHAR(1),
  DATANOTA               DATE,
  DATAEMISSAO            DATE,
  CPFCNPJ                VARCHAR(18),
  INSCRICAOESTADUAL      VARCHAR(25),
  NOME                   VARCHAR(60),
  ENDERECO               VARCHAR(70),
  ENDER_NUMERO           INTEGER,
  ENDER_COMPLEMENTO      VARCHAR(60),
  BAIRRO                 VARCHAR(60),
  CIDADE                 VARCHAR(60),
  CODCIDADEIBGE          INTEGER,
  ESTADO                 VARCHAR(2),
  CEP                    VARCHAR(10),
  TELEFONE               VARCHAR(20),
  EMAIL                  VARCHAR(100),
  MODELONOTAFISCAL       VARCHAR(2),
  SERIENOTAFISCAL        VARCHAR(3),
  SUBSERIENOTAFISCAL     VARCHAR(2),
  NUMERONOTAFISCAL       INTEGER,
  TOTALPRODUTOSNOTA      NUMERIC(15,2),
  DESCONTONOTA           NUMERIC(15,2),
  VALORIPINOTA           NUMERIC(15,2),
  BASECALCULOICMSNOTA    NUMERIC(15,2),
  VALORICMSNOTA          NUMERIC(15,2),
  BASECALCULOICMSSTNOTA  NUMERIC(15,2),
  VALORICMSSTNOTA        NUMERIC(15,2),
  SEGUROSNOTA            NUMERIC(15,2),
  FRETENOTA              NUMERIC(15,2),
  OUTROSNOTA             NUMERIC(15,2),
  RESSARCIMENTO          NUMERIC(15,2),
  COMPLEMENTO            NUMERIC(15,2),
  TOTALGERALNOTA         NUMERIC(15,2),
  TIPOFRETE              SMALLINT,
  CHAVENFE               VARCHAR(50),
  INFORMACOESADICIONAIS  VARCHAR(5000),
  NFE                    CHAR(1),
  STATUSNFE              CHAR(1),
  ENQUADRAMENTO          CHAR(1),
  FINALIDADE             CHAR(1),
  CODIGOOPERADOR         INTEGER)
AS
DECLARE VARIABLE NATUREZA CHAR(1);
DECLARE VARIABLE EMISSOR CHAR(1);
DECLARE VARIABLE ALTERARESTOQUE CHAR(1);
DECLARE VARIABLE CFOP INTEGER;
DECLARE VARIABLE CFOPST INTEGER;
DECLARE VARIABLE CFOPOUTRO INTEGER;
DECLARE VARIABLE CFOPSTOUTRO INTEGER;
DECLARE VARIABLE ESTADOLOJA VARCHAR(2);
DECLARE VARIABLE SEQNOTA INTEGER;
DECLARE VARIABLE DESCONTO NUMERIC(15,2);
DECLARE VARIABLE SOMATOTAIS NUMERIC(15,2);
DECLARE VARIABLE ITENS INTEGER;
DECLARE VARIABLE NUMERO INTEGER;
DECLARE VARIABLE RATEADO NUMERIC(15,2);
DECLARE VARIABLE PARTE NUMERIC(15,2);
DECLARE VARIABLE ITEMAUX INTEGER;
DECLARE VARIABLE TOTALITEM NUMERIC(15,2);
DECLARE VARIABLE CLASSE VARCHAR(30);
DECLARE VARIABLE PRODUTO VARCHAR(20);
DECLARE VARIABLE MOVIMENTO NUMERIC(15,3);
DECLARE VARIABLE UNITARIO NUMERIC(15,4);
DECLARE VARIABLE FRACAO INTEGER;
DECLARE VARIABLE ALTERARPRECO CHAR(1);
DECLARE VARIABLE DEZMILESIMOS BIGINT;
DECLARE VARIABLE QUOCIENTE BIGINT;
DECLARE VARIABLE RESTO BIGINT;
DECLARE VARIABLE CUSTO NUMERIC(15,4);
DECLARE VARIABLE LUCRO NUMERIC(15,4);
DECLARE VARIABLE PRODUTOCUSTO BIGINT;
BEGIN
  IF (CAIXA IS NULL) THEN
    EXCEPTION E_NOTA 'Informe o número do caixa!!!';

  SELECT C.NATUREZA, C.EMISSOR, COALESCE(C.ALTERARESTOQUE, 'N'), C.CFOPMESMOESTADO,
         C.CFOPSTMESMOESTADO, C.CFOPOUTROESTADO, C.CFOPSTOUTROESTADO
    FROM CONFIGURACAONOTASFISCAIS C
   WHERE C.CODIGO = :CONFIGURACAONOTA
    INTO :NATUREZA, :EMISSOR, :ALTERARESTOQUE, :CFOP, :CFOPST, :CFOPOUTRO, :CFOPSTOUTRO;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_NOTA 'O tipo de nota fiscal ' || COALESCE(CAST(CONFIGURACAONOTA AS VARCHAR(11)), '') || ' não está cadastrado!!!';

  -- The CFOP pair of the party's state: the shop's own state or another.
  SELECT FIRST 1 P.ESTADO FROM PADRAO P INTO :ESTADOLOJA;
  IF (UPPER(TRIM(COALESCE(ESTADO, ''))) IS DISTINCT FROM UPPER(TRIM(COALESCE(ESTADOLOJA, '')))) THEN
  BEGIN
    CFOP = CFOPOUTRO;
    CFOPST = CFOPSTOUTRO;
  END

  SELECT COUNT(*), COALESCE(SUM(A.TOTAL), 0)
    FROM AUXCADASTRANOTA A
   WHERE A.CAIXA = :CAIXA
    INTO :ITENS, :SOMATOTAIS;
  IF (ITENS = 0) THEN
    EXCEPTION E_NOTA 'Nenhum produto foi lançado!!!';

  IF (ALTERARESTOQUE = 'Y') THEN
  BEGIN
    SELECT FIRST 1 A.CODIGOPRODUTO
      FROM AUXCADASTRANOTA A
     WHERE A.CAIXA = :CAIXA
       AND NOT EXISTS (SELECT 1 FROM PRODUTOS P WHERE P.CODIGO = A.CODIGOPRODUTO)
     ORDER BY A.ITEM
      INTO :PRODUTO;
    IF (ROW_COUNT > 0) THEN
      EXCEPTION E_NOTA 'O produto ' || COALESCE(PRODUTO, '') || ' não está cadastrado!!!';
  END

  INSERT INTO NOTASENTRADASESAIDAS (DATA, DATAEMISSAO, CPFCNPJ, INSCRICAOESTADUAL, ESTADO, NOME,
                                    ENDERECO, ENDER_NUMERO, ENDER_COMPLEMENTO, BAIRRO, CIDADE,
                                    CODCIDADEIBGE, CEP, TELEFONE, EMAIL, CONFIGURACAONOTA, NATUREZA,
                                    EMISSAO, TIPOVENDA, MODELONOTAFISCAL, SERIENOTAFISCAL,
                                    SUBSERIENOTAFISCAL, NUMERONOTAFISCAL, TOTALPRODUTOSNOTA,
                                    DESCONTONOTA, VALORIPINOTA, BASECALCULOICMSNOTA, VALORICMSNOTA,
                                    BASECALCULOICMSSTNOTA, VALORICMSSTNOTA, SEGUROSNOTA, FRETENOTA,
                                    OUTROSNOTA, TOTALGERALNOTA, RESSARCIMENTO, COMPLEMENTO, TIPOFRETE,
                                    INFORMACOESADICIONAIS, CODIGOOPERADOR, CANCELADO, NFE, CHAVENFE,
                                    STATUSNFE, ENQUADRAMENTONFE, FINALIDADENFE)
  VALUES (:DATANOTA, :DATAEMISSAO, :CPFCNPJ, :INSCRICAOESTADUAL, :ESTADO, :NOME,
          :ENDERECO, :ENDER_NUMERO, :ENDER_COMPLEMENTO, :BAIRRO, :CIDADE,
          :CODCIDADEIBGE, :CEP, :TELEFONE, :EMAIL, :CONFIGURACAONOTA, :NATUREZA,
          :EMISSOR, NULLIF(TRIM(:TIPOVENDA), ''), :MODELONOTAFISCAL, :SERIENOTAFISCAL,
          :SUBSERIENOTAFISCAL, :NUMERONOTAFISCAL, :TOTALPRODUTOSNOTA,
          :DESCONTONOTA, :VALORIPINOTA, :BASECALCULOICMSNOTA, :VALORICMSNOTA,
          :BASECALCULOICMSSTNOTA, :VALORICMSSTNOTA, :SEGUROSNOTA, :FRETENOTA,
          :OUTROSNOTA, :TOTALGERALNOTA, :RESSARCIMENTO, :COMPLEMENTO, :TIPOFRETE,
          :INFORMACOESADICIONAIS, :CODIGOOPERADOR, 'N', COALESCE(NULLIF(TRIM(:NFE), ''), 'N'), :CHAVENFE,
          NULLIF(TRIM(:STATUSNFE), ''), NULLIF(TRIM(:ENQUADRAMENTO), ''), NULLIF(TRIM(:FINALIDADE), ''))
  RETURNING SEQUENCIAL INTO :SEQNOTA;

  -- The items, the invoice discount shared out by their totals.
  DESCONTO = COALESCE(DESCONTONOTA, 0);
  NUMERO = 0;
  RATEADO = 0;
  FOR SELECT A.ITEM, COALESCE(A.TOTAL, 0), A.TRIBUTACAO
        FROM AUXCADASTRANOTA A
       WHERE A.CAIXA = :CAIXA
       ORDER BY A.ITEM
        INTO :ITEMAUX, :TOTALITEM, :CLASSE
  DO
  BEGIN
    NUMERO = NUMERO + 1;
    IF (NUMERO = ITENS) THEN
      PARTE = DESCONTO - RATEADO;
    ELSE IF (SOMATOTAIS = 0) THEN
      PARTE = 0;
    ELSE
      PARTE = CAST(DESCONTO * TOTALITEM / SOMATOTAIS AS NUMERIC(15,2));
    RATEADO = RATEADO + PARTE;

    INSERT INTO ITENSENTRADASESAIDAS (SEQNOTAFISCAL, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE,
                                      FRACIONAMENTO, SALDO, UNIDADE, PRECOCUSTO, SUBTOTAL, DESCONTO,
                                      TOTAL, TRIBUTACAO, ALIQUOTA, BASECALCULO, BC, ICMS, IPI, CST,
                                      CFOP, NCM, NATUREZA, ALTERARESTOQUE, ALTERARPRECO, LOTE,
                                      LOTE_FAB, LOTE_VAL, SEGURO, FRETE, OUTROS, VALORITEMAPOSRATEIO,
                                      CANCELADO)
    SELECT :SEQNOTA, :NUMERO, A.CODIGOPRODUTO, A.PRODUTO, A.QUANTIDADE,
           A.FRACIONAMENTO, A.SALDO, A.UNIDADE, A.VALORUNITARIO, A.SUBTOTAL, A.DESCONTO,
           A.TOTAL,
           CASE A.TRIBUTACAO
             WHEN 'Base de Cálculo Integral' THEN 'T'
             WHEN 'Base de Cálculo Reduzida' THEN 'T'
             WHEN 'Substituição Tributária' THEN 'F'
             WHEN 'Isenta' THEN 'I'
             WHEN 'Não Tributada' THEN 'N'
           END,
           A.ALIQUOTA, A.BASECALCULO, A.BC, A.ICMS, A.IPI, A.CST,
           IIF(A.TRIBUTACAO = 'Substituição Tributária', :CFOPST, :CFOP), A.NCM, :NATUREZA,
           :ALTERARESTOQUE, COALESCE(A.ALTERARPRECO, 'N'), A.LOTE,
           A.LOTE_FAB, A.LOTE_VAL, A.SEGURO, A.FRETE, A.OUTROS, :TOTALITEM - :PARTE,
           'N'
      FROM AUXCADASTRANOTA A
     WHERE A.CAIXA = :CAIXA AND A.ITEM = :ITEMAUX;
  END

  -- Stock and cost, each product once, in the order of the codes.
  IF (ALTERARESTOQUE = 'Y') THEN
    FOR SELECT A.CODIGOPRODUTO, SUM(A.SALDO)
          FROM AUXCADASTRANOTA A
         WHERE A.CAIXA = :CAIXA
         GROUP BY A.CODIGOPRODUTO
         ORDER BY A.CODIGOPRODUTO
          INTO :PRODUTO, :MOVIMENTO
    DO
    BEGIN
      IF (NATUREZA = 'E') THEN
      BEGIN
        -- The product's last item gives its cost and whether its price follows.
        SELECT FIRST 1 A.VALORUNITARIO, IIF(A.FRACIONAMENTO > 0, A.FRACIONAMENTO, 1), COALESCE(A.ALTERARPRECO, 'N')
          FROM AUXCADASTRANOTA A
         WHERE A.CAIXA = :CAIXA AND A.CODIGOPRODUTO = :PRODUTO
         ORDER BY A.ITEM DESC
          INTO :UNITARIO, :FRACAO, :ALTERARPRECO;

        -- Unit value / fraction to four decimals, ties to even, worked out
        -- in ten-thousandths.
        DEZMILESIMOS = CAST(COALESCE(UNITARIO, 0) * 10000 AS BIGINT);
        QUOCIENTE = DEZMILESIMOS / FRACAO;
        RESTO = DEZMILESIMOS - QUOCIENTE * FRACAO;
        IF (ABS(2 * RESTO) > FRACAO OR (ABS(2 * RESTO) = FRACAO AND MOD(QUOCIENTE, 2) <> 0)) THEN
          QUOCIENTE = QUOCIENTE + SIGN(RESTO);
        CUSTO = QUOCIENTE * 0.0001;

        UPDATE PRODUTOS
           SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) + :MOVIMENTO,
               PRECOCUSTO = :CUSTO
         WHERE CODIGO = :PRODUTO
        RETURNING LUCRO INTO :LUCRO;

        IF (ALTERARPRECO = 'Y' AND LUCRO IS NOT NULL) THEN
        BEGIN
          -- Cost + cost x margin / 100, the margin's part to four decimals,
          -- ties to even: in ten-thousandths, cost x margin / 1 000 000.
          PRODUTOCUSTO = QUOCIENTE * CAST(LUCRO * 10000 AS BIGINT);
          DEZMILESIMOS = PRODUTOCUSTO / 1000000;
          RESTO = PRODUTOCUSTO - DEZMILESIMOS * 1000000;
          IF (ABS(2 * RESTO) > 1000000 OR (ABS(2 * RESTO) = 1000000 AND MOD(DEZMILESIMOS, 2) <> 0)) THEN
            DEZMILESIMOS = DEZMILESIMOS + SIGN(RESTO);
          UPDATE PRODUTOS
             SET PRECOVENDA = (:QUOCIENTE + :DEZMILESIMOS) * 0.0001
           WHERE CODIGO = :PRODUTO;
        END
      END
      ELSE
        UPDATE PRODUTOS
           SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) - :MOVIMENTO
         WHERE CODIGO = :PRODUTO;
    END

  DELETE FROM AUXCADASTRANOTA WHERE CAIXA = :CAIXA;
  DELETE FROM AUXDADOSNOTA WHERE CAIXA = :CAIXA;
END^

/* ===================================================================== */
/* Items and stock follow their invoice                                  */
/* ===================================================================== */

-- Deleting an invoice: the stock its items moved goes back (the products in
-- the order of their codes), then the items go.
CREATE TRIGGER TRG_NOTASENTRADASESAIDAS_BD FOR NOTASENTRADASESAIDAS
ACTIVE BEFORE DELETE POSITION 0
AS
DECLARE VARIABLE PRODUTO VARCHAR(20);
DECLARE VARIABLE MOVIMENTO NUMERIC(15,3);
BEGIN
  FOR SELECT I.CODIGOPRODUTO,
             SUM(IIF(I.NATUREZA = 'E', -1, 1) * COALESCE(I.SALDO, I.QUANTIDADE, 0))
        FROM ITENSENTRADASESAIDAS I
       WHERE I.SEQNOTAFISCAL = OLD.SEQUENCIAL
         AND I.ALTERARESTOQUE = 'Y'
         AND COALESCE(I.CANCELADO, 'N') = 'N'
       GROUP BY I.CODIGOPRODUTO
       ORDER BY I.CODIGOPRODUTO
        INTO :PRODUTO, :MOVIMENTO
  DO
    UPDATE PRODUTOS
       SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) + :MOVIMENTO
     WHERE CODIGO = :PRODUTO;

  DELETE FROM ITENSENTRADASESAIDAS WHERE SEQNOTAFISCAL = OLD.SEQUENCIAL;
END^

-- Cancelling an invoice (CANCELADO to 'Y') cancels its items and gives back
-- the stock they moved; cancelling it no more (to 'N') applies it again.
CREATE TRIGGER TRG_NOTASENTRADASESAIDAS_AU FOR NOTASENTRADASESAIDAS
ACTIVE AFTER UPDATE POSITION 0
AS
DECLARE VARIABLE ANTES CHAR(1);
DECLARE VARIABLE DEPOIS CHAR(1);
DECLARE VARIABLE SINAL INTEGER;
DECLARE VARIABLE PRODUTO VARCHAR(20);
DECLARE VARIABLE MOVIMENTO NUMERIC(15,3);
BEGIN
  ANTES = COALESCE(OLD.CANCELADO, 'N');
  DEPOIS = COALESCE(NEW.CANCELADO, 'N');
  IF (ANTES = DEPOIS) THEN
    EXIT;
  -- Cancelling gives back (-1 for an entry), applying again moves as the
  -- registration did.
  SINAL = IIF(DEPOIS = 'Y', -1, 1);

  FOR SELECT I.CODIGOPRODUTO,
             SUM(IIF(I.NATUREZA = 'E', 1, -1) * COALESCE(I.SALDO, I.QUANTIDADE, 0))
        FROM ITENSENTRADASESAIDAS I
       WHERE I.SEQNOTAFISCAL = NEW.SEQUENCIAL
         AND I.ALTERARESTOQUE = 'Y'
         AND COALESCE(I.CANCELADO, 'N') = :ANTES
       GROUP BY I.CODIGOPRODUTO
       ORDER BY I.CODIGOPRODUTO
        INTO :PRODUTO, :MOVIMENTO
  DO
    UPDATE PRODUTOS
       SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) + :SINAL * :MOVIMENTO
     WHERE CODIGO = :PRODUTO;

  UPDATE ITENSENTRADASESAIDAS
     SET CANCELADO = :DEPOIS
   WHERE SEQNOTAFISCAL = NEW.SEQUENCIAL
     AND COALESCE(CANCELADO, 'N') = :ANTES;
END^

SET TERM ; ^

/* ===================================================================== */
/* Rights                                                                */
/* ===================================================================== */

GRANT USAGE ON EXCEPTION E_NOTA TO PROCEDURE PROC_CADASTRANOTA;
GRANT SELECT ON CONFIGURACAONOTASFISCAIS TO PROCEDURE PROC_CADASTRANOTA;
GRANT SELECT ON PADRAO TO PROCEDURE PROC_CADASTRANOTA;
GRANT SELECT, DELETE ON AUXCADASTRANOTA TO PROCEDURE PROC_CADASTRANOTA;
GRANT DELETE ON AUXDADOSNOTA TO PROCEDURE PROC_CADASTRANOTA;
GRANT INSERT ON NOTASENTRADASESAIDAS TO PROCEDURE PROC_CADASTRANOTA;
GRANT INSERT ON ITENSENTRADASESAIDAS TO PROCEDURE PROC_CADASTRANOTA;
GRANT SELECT, UPDATE ON PRODUTOS TO PROCEDURE PROC_CADASTRANOTA;

GRANT SELECT, DELETE ON ITENSENTRADASESAIDAS TO TRIGGER TRG_NOTASENTRADASESAIDAS_BD;
GRANT SELECT, UPDATE ON PRODUTOS TO TRIGGER TRG_NOTASENTRADASESAIDAS_BD;
GRANT SELECT, UPDATE ON ITENSENTRADASESAIDAS TO TRIGGER TRG_NOTASENTRADASESAIDAS_AU;
GRANT SELECT, UPDATE ON PRODUTOS TO TRIGGER TRG_NOTASENTRADASESAIDAS_AU;

COMMIT;
