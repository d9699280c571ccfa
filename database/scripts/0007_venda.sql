-- Database structure: the cash sale of the point of sale.
-- The bodies of the two procedures that register the items of a sale in the
-- terminal's work rows and record the cash sale from them, with the rights
-- their bodies need. Their parameters stay as 0003_procedimentos.sql
-- declares them, in the order the programs pass them.
--
-- Dates: the programs pass DATAMOVIMENTO as the zero date (30/12/1899) or a
-- date of the terminal's clock; both procedures date what they write with
-- the server's date, whatever is passed, so that every terminal's rows fall
-- on the same day as the server's.
-- Money keeps two decimals in every column that has two: unit prices keep
-- four, and each amount is brought to cents with an explicit ROUND (half
-- away from zero) or TRUNC (cut, where the price list cuts) before it is
-- stored.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

-- Refusal of an item or a sale, with the reason as its text.
CREATE EXCEPTION E_VENDA 'Operação de venda recusada!!!';

COMMIT;

SET TERM ^ ;

/* ===================================================================== */
/* Items of the sale                                                     */
/* ===================================================================== */

-- Creates (SEQUENCIAL 0) or rewrites (SEQUENCIAL of one of the terminal's
-- rows) one row of the terminal's sale in AUXVENDAS.
--
-- Product rows (PESAGEM 'N' or 'Y'). The product is found by its code or
-- its auxiliary code, as the sale screen's look-up finds it.
-- * The row keeps the list price: VALORUNITARIO = PRECOVENDA and SUBTOTAL =
--   PRECOVENDA x QUANTIDADE; VALORTOTAL is what the customer pays and
--   DESCONTO = SUBTOTAL - VALORTOTAL, so that the receipt and the savings
--   banner show what the customer saves on the list price.
-- * Unit price of the sale type, as the look-up computes it:
--   TIPOVENDA 1 (cash): the cash promotion price PRECOPROMVISTA when it is
--   not zero, else PRECOVENDA less PADRAO.DESCONTO percent of it cut to
--   cents, brought to two decimals; any other TIPOVENDA (credit): the credit
--   promotion price PRECOPROMPRAZO when it is not zero, else PRECOVENDA.
--   A promotion recorded only as its percentage (DESCPROMVISTA or
--   DESCPROMPRAZO with no promotion price) gives the price the product
--   register would store for it: PRECOVENDA less that percent cut to cents.
--   The promotion period is not checked, as the look-up does not check it:
--   a promotion lasts while its price is recorded.
-- * Automatic discounts of the customer (CODIGOCLIENTE): the customer's
--   discount for the product's subclass (DESCONTOCLIENTESUBSECAO) and the
--   discount of the customer's agreement for that subclass
--   (DESCONTOCONVENIOSUBSECAO), cash or credit column by TIPOVENDA; and the
--   discount of a custom payment plan (DESCONTOPERSONALIZADO, a percentage,
--   when not -1). Each gives PRECOVENDA less its percent cut to cents. The
--   discounts do not add up: the lowest of these prices and the price of the
--   sale type is the unit price. The customer's and the agreement's global
--   discounts are not applied here: the sale screen grants the customer's as
--   a sale-level row when the item list is closed, and the agreement's is
--   given on the agreement's remittance.
-- * VALORTOTAL = unit price x QUANTIDADE rounded to cents.
-- * DESCONTOITEM greater than zero (the operator's discount on the item, an
--   amount off the list value) replaces the automatic discounts: DESCONTO =
--   DESCONTOITEM and VALORTOTAL = SUBTOTAL - DESCONTOITEM, so the customer
--   pays the value the operator gave. -1 (and 0, which the sale screen sends
--   as -1) means none. It must be less than SUBTOTAL.
-- * Weighed-product label (PESAGEM 'Y'): 13 characters, characters 1 to 7
--   the product's code, characters 8 to 12 the price of the package in
--   cents as the scale printed it, character 13 the check digit (not used).
--   The scale prices by the kilo with the price the scale export sends it:
--   the cash promotion price when PADRAO.EXIBEDESCONTOPRODUTOPESAGEM is 'N'
--   and the promotion is current (today within INICIOPROM..FINALPROM, or
--   both empty), else PRECOVENDA. The weight is the label's price over that
--   price per kilo, rounded to grams, times QUANTIDADE (1 for one package);
--   the row keeps the product's own 7-character code and the weight as its
--   QUANTIDADE, and is priced as any other row of that quantity. A later
--   rewrite or re-pricing of the row then needs no label.
-- * Unit columns: VALORTOTALUNITARIO = VALORTOTAL / QUANTIDADE (four
--   decimals); DESCONTOUNITARIO and ACRESCIMOUNITARIO its difference from
--   the list price, whichever way it goes. VALORITEMAPOSRATEIO and
--   VALORTOTALPACIENTE = VALORTOTAL (no sale discount spread yet, and the
--   customer pays the whole item). TRIBUTACAO is the product's, ALIQUOTA
--   its rate over the reduced base as the look-up shows it.
-- * A rewrite keeps the row's ITEM when ITEM is 0 (re-pricing); a rewrite of
--   a row that names no product (a sale-level row or a manual entry) leaves
--   the row as it is, since there is no price list to apply.
--
-- Sale-level row (PESAGEM 'X'): the sale's discount (VALORDESCONTO
-- negative) or surcharge (positive) as a pseudo-item of quantity 1:
-- CODIGOPRODUTO "XXDESCONTOXX", PRODUTO "Desconto Adicional", SUBTOTAL 0,
-- DESCONTO = the discount, VALORTOTAL = -the discount; or CODIGOPRODUTO
-- "XXACRESCIMOXX", PRODUTO "Acréscimo Adicional", SUBTOTAL = VALORTOTAL =
-- the surcharge, DESCONTO 0. A discount must be less than the total of the
-- terminal's rows.
--
-- Farmácia Popular items (FARMACIAPOPULAR 'Y') are refused: the
-- programme's prices are not available in this version.
CREATE OR ALTER PROCEDURE PROC_CADASTRAITEMNAVENDA (
  SEQUENCIAL             INTEGER,
  CODIGOPRODUTO          VARCHAR(20),
  QUANTIDADE             NUMERIC(15,3),
  TIPOVENDA              INTEGER,
  CAIXA                  INTEGER,
  PESAGEM                CHAR(1),
  VALORDESCONTO          NUMERIC(15,2),
  ITEM                   INTEGER,
  DESCONTOPERSONALIZADO  NUMERIC(15,4),
  DESCONTOITEM           NUMERIC(15,2),
  NUMEROSERIE            VARCHAR(20),
  NUMEROCOO              INTEGER,
  QUANTIDADEEMBALAGEM    NUMERIC(15,4),
  QUANTIDADEDIARIA       NUMERIC(15,4),
  DATAMOVIMENTO          DATE,
  CODIGOCLIENTE          INTEGER,
  FARMACIAPOPULAR        CHAR(1))
AS
DECLARE VARIABLE HOJE DATE;
DECLARE VARIABLE AVISTA SMALLINT;
DECLARE VARIABLE LINHA INTEGER;
DECLARE VARIABLE ITEMLINHA INTEGER;
DECLARE VARIABLE CODIGOBUSCA VARCHAR(20);
DECLARE VARIABLE VALORETIQUETA NUMERIC(15,2);
DECLARE VARIABLE CODIGO VARCHAR(20);
DECLARE VARIABLE DESCRICAO VARCHAR(200);
DECLARE VARIABLE UNIDADE VARCHAR(6);
DECLARE VARIABLE TRIBUTACAO VARCHAR(30);
DECLARE VARIABLE ALIQUOTA NUMERIC(15,4);
DECLARE VARIABLE FABRICACAOPROPRIA CHAR(1);
DECLARE VARIABLE SUBSECAO INTEGER;
DECLARE VARIABLE PRECOVENDA NUMERIC(15,4);
DECLARE VARIABLE PRECOPROMVISTA NUMERIC(15,4);
DECLARE VARIABLE PRECOPROMPRAZO NUMERIC(15,4);
DECLARE VARIABLE DESCPROMVISTA NUMERIC(15,4);
DECLARE VARIABLE DESCPROMPRAZO NUMERIC(15,4);
DECLARE VARIABLE INICIOPROM DATE;
DECLARE VARIABLE FINALPROM DATE;
DECLARE VARIABLE DESCONTOEMPRESA NUMERIC(15,4);
DECLARE VARIABLE PROMOCAOBALANCA CHAR(1);
DECLARE VARIABLE PRECOBALANCA NUMERIC(15,4);
DECLARE VARIABLE PROMOCAO NUMERIC(15,4);
DECLARE VARIABLE PERCENTUAL NUMERIC(15,4);
DECLARE VARIABLE CONVENIO INTEGER;
DECLARE VARIABLE PRECO NUMERIC(15,4);
DECLARE VARIABLE PRECOCANDIDATO NUMERIC(15,4);
DECLARE VARIABLE QTD NUMERIC(15,3);
DECLARE VARIABLE TOTALVENDA NUMERIC(15,2);
DECLARE VARIABLE VALORUNITARIO NUMERIC(15,4);
DECLARE VARIABLE SUBTOTAL NUMERIC(15,2);
DECLARE VARIABLE DESCONTO NUMERIC(15,2);
DECLARE VARIABLE VALORTOTAL NUMERIC(15,2);
DECLARE VARIABLE VALORTOTALUNITARIO NUMERIC(15,4);
DECLARE VARIABLE DESCONTOUNITARIO NUMERIC(15,4);
DECLARE VARIABLE ACRESCIMOUNITARIO NUMERIC(15,4);
BEGIN
  HOJE = CURRENT_DATE;

  IF (CAIXA IS NULL) THEN
    EXCEPTION E_VENDA 'Informe o número do caixa!!!';
  IF (COALESCE(FARMACIAPOPULAR, 'N') = 'Y') THEN
    EXCEPTION E_NAO_DISPONIVEL 'A venda pelo Farmácia Popular ainda não está disponível nesta versão.';

  -- The row rewritten must be one of this terminal's.
  IF (COALESCE(SEQUENCIAL, 0) <> 0) THEN
  BEGIN
    SELECT A.SEQUENCIAL, A.ITEM
      FROM AUXVENDAS A
     WHERE A.SEQUENCIAL = :SEQUENCIAL AND A.CAIXA = :CAIXA
      INTO :LINHA, :ITEMLINHA;
    IF (LINHA IS NULL) THEN
      EXCEPTION E_VENDA 'O item não foi encontrado na venda deste caixa!!!';
  END

  IF (PESAGEM = 'X') THEN
  BEGIN
    -- The sale's discount or surcharge.
    IF (COALESCE(VALORDESCONTO, 0) = 0) THEN
      EXCEPTION E_VENDA 'Informe o valor do desconto ou acréscimo da venda!!!';
    QTD = 1;
    IF (VALORDESCONTO < 0) THEN
    BEGIN
      SELECT COALESCE(SUM(A.VALORTOTAL), 0)
        FROM AUXVENDAS A
       WHERE A.CAIXA = :CAIXA AND A.SEQUENCIAL IS DISTINCT FROM :LINHA
        INTO :TOTALVENDA;
      IF (-VALORDESCONTO >= TOTALVENDA) THEN
        EXCEPTION E_VENDA 'O valor do desconto deve ser menor que o valor da venda!!!';
      CODIGO = 'XXDESCONTOXX';
      DESCRICAO = 'Desconto Adicional';
      SUBTOTAL = 0;
      DESCONTO = -VALORDESCONTO;
    END
    ELSE
    BEGIN
      CODIGO = 'XXACRESCIMOXX';
      DESCRICAO = 'Acréscimo Adicional';
      SUBTOTAL = VALORDESCONTO;
      DESCONTO = 0;
    END
    VALORTOTAL = VALORDESCONTO;
    VALORUNITARIO = SUBTOTAL;
    VALORTOTALUNITARIO = VALORTOTAL;
    DESCONTOUNITARIO = DESCONTO;
    ACRESCIMOUNITARIO = 0;
    UNIDADE = 'UN';
    ALIQUOTA = 0;
    FABRICACAOPROPRIA = 'N';
  END
  ELSE
  BEGIN
    -- A product. A weighed-product label names the product in its first
    -- seven characters and carries the package's price.
    IF (PESAGEM = 'Y') THEN
    BEGIN
      IF (CHAR_LENGTH(COALESCE(CODIGOPRODUTO, '')) <> 13
          OR SUBSTRING(CODIGOPRODUTO FROM 8 FOR 6) NOT SIMILAR TO '[0-9]{6}') THEN
        EXCEPTION E_VENDA 'Etiqueta de balança inválida: ' || COALESCE(CODIGOPRODUTO, '') || '!!!';
      CODIGOBUSCA = SUBSTRING(CODIGOPRODUTO FROM 1 FOR 7);
      VALORETIQUETA = CAST(CAST(SUBSTRING(CODIGOPRODUTO FROM 8 FOR 5) AS INTEGER) AS NUMERIC(15,2)) / 100;
    END
    ELSE
      CODIGOBUSCA = CODIGOPRODUTO;

    SELECT FIRST 1 P.CODIGO, TRIM(P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '')),
           COALESCE(P.UNIDADE, 'UN'), P.TRIBUTACAO,
           CAST(COALESCE(NULLIF(1 - (P.BASECALCULO / 100), 0), 1.00) * P.ALIQUOTA AS NUMERIC(15,2)),
           COALESCE(P.FABRICACAOPROPRIA, 'N'), P.SUBSECAO, COALESCE(P.PRECOVENDA, 0),
           P.PRECOPROMVISTA, P.PRECOPROMPRAZO, P.DESCPROMVISTA, P.DESCPROMPRAZO,
           P.INICIOPROM, P.FINALPROM
      FROM PRODUTOS P
     WHERE UPPER(P.CODIGO) = UPPER(:CODIGOBUSCA) OR UPPER(P.CODIGOAUXILIAR) = UPPER(:CODIGOBUSCA)
     ORDER BY IIF(UPPER(P.CODIGO) = UPPER(:CODIGOBUSCA), 0, 1)
      INTO :CODIGO, :DESCRICAO, :UNIDADE, :TRIBUTACAO, :ALIQUOTA, :FABRICACAOPROPRIA, :SUBSECAO,
           :PRECOVENDA, :PRECOPROMVISTA, :PRECOPROMPRAZO, :DESCPROMVISTA, :DESCPROMPRAZO,
           :INICIOPROM, :FINALPROM;

    IF (CODIGO IS NULL) THEN
    BEGIN
      -- A sale-level row or a manual entry keeps what it holds.
      IF (LINHA IS NOT NULL) THEN
        EXIT;
      EXCEPTION E_VENDA 'O produto ' || COALESCE(CODIGOBUSCA, '') || ' não está cadastrado!!!';
    END
    IF (PRECOVENDA <= 0) THEN
      EXCEPTION E_VENDA 'Produto com Preço de venda zerado!!!';
    IF (QUANTIDADE IS NULL OR QUANTIDADE <= 0) THEN
      EXCEPTION E_VENDA 'Quantidade não pode ser menor ou igual a zero!!!';

    SELECT FIRST 1 COALESCE(D.DESCONTO, 0), COALESCE(D.EXIBEDESCONTOPRODUTOPESAGEM, 'N')
      FROM PADRAO D
      INTO :DESCONTOEMPRESA, :PROMOCAOBALANCA;
    DESCONTOEMPRESA = COALESCE(DESCONTOEMPRESA, 0);

    QTD = QUANTIDADE;
    IF (PESAGEM = 'Y') THEN
    BEGIN
      PRECOBALANCA = PRECOVENDA;
      IF (PROMOCAOBALANCA IS DISTINCT FROM 'Y' AND COALESCE(PRECOPROMVISTA, 0) > 0
          AND ((INICIOPROM IS NULL AND FINALPROM IS NULL) OR HOJE BETWEEN INICIOPROM AND FINALPROM)) THEN
        PRECOBALANCA = PRECOPROMVISTA;
      QTD = ROUND(VALORETIQUETA / PRECOBALANCA, 3) * QUANTIDADE;
      IF (QTD <= 0) THEN
        EXCEPTION E_VENDA 'Etiqueta de balança sem valor: ' || CODIGOPRODUTO || '!!!';
    END

    -- The price of the sale type.
    AVISTA = IIF(TIPOVENDA = 1, 1, 0);
    IF (AVISTA = 1) THEN
    BEGIN
      PROMOCAO = COALESCE(NULLIF(PRECOPROMVISTA, 0),
                          IIF(DESCPROMVISTA > 0, PRECOVENDA - TRUNC(PRECOVENDA * DESCPROMVISTA / 100, 2), NULL));
      IF (PROMOCAO IS NOT NULL) THEN
        PRECO = CAST(PROMOCAO AS NUMERIC(15,2));
      ELSE
        PRECO = CAST(PRECOVENDA - TRUNC(PRECOVENDA * DESCONTOEMPRESA / 100, 2) AS NUMERIC(15,2));
    END
    ELSE
      PRECO = COALESCE(NULLIF(PRECOPROMPRAZO, 0),
                       IIF(DESCPROMPRAZO > 0, PRECOVENDA - TRUNC(PRECOVENDA * DESCPROMPRAZO / 100, 2), NULL),
                       PRECOVENDA);

    -- The customer's and the agreement's discounts for the subclass.
    IF (COALESCE(CODIGOCLIENTE, 0) <> 0 AND SUBSECAO IS NOT NULL) THEN
    BEGIN
      PERCENTUAL = NULL;
      SELECT IIF(:AVISTA = 1, D.DESCONTOVISTA, D.DESCONTOPRAZO)
        FROM DESCONTOCLIENTESUBSECAO D
       WHERE D.CODIGOCLIENTE = :CODIGOCLIENTE AND D.SUBSECAO = :SUBSECAO
        INTO :PERCENTUAL;
      IF (PERCENTUAL > 0) THEN
      BEGIN
        PRECOCANDIDATO = MAXVALUE(PRECOVENDA - TRUNC(PRECOVENDA * PERCENTUAL / 100, 2), 0);
        IF (PRECOCANDIDATO < PRECO) THEN
          PRECO = PRECOCANDIDATO;
      END

      PERCENTUAL = NULL;
      SELECT C.CONVENIOS FROM CLIENTES C WHERE C.CODIGO = :CODIGOCLIENTE INTO :CONVENIO;
      SELECT IIF(:AVISTA = 1, D.DESCONTOVISTA, D.DESCONTOPRAZO)
        FROM DESCONTOCONVENIOSUBSECAO D
       WHERE D.CONVENIO = :CONVENIO AND D.SUBSECAO = :SUBSECAO
        INTO :PERCENTUAL;
      IF (PERCENTUAL > 0) THEN
      BEGIN
        PRECOCANDIDATO = MAXVALUE(PRECOVENDA - TRUNC(PRECOVENDA * PERCENTUAL / 100, 2), 0);
        IF (PRECOCANDIDATO < PRECO) THEN
          PRECO = PRECOCANDIDATO;
      END
    END

    -- The custom payment plan's discount.
    IF (DESCONTOPERSONALIZADO IS NOT NULL AND DESCONTOPERSONALIZADO <> -1) THEN
    BEGIN
      IF (DESCONTOPERSONALIZADO < 0 OR DESCONTOPERSONALIZADO > 100) THEN
        EXCEPTION E_VENDA 'Desconto da forma de pagamento inválido!!!';
      PRECOCANDIDATO = PRECOVENDA - TRUNC(PRECOVENDA * DESCONTOPERSONALIZADO / 100, 2);
      IF (PRECOCANDIDATO < PRECO) THEN
        PRECO = PRECOCANDIDATO;
    END

    VALORUNITARIO = PRECOVENDA;
    SUBTOTAL = CAST(ROUND(PRECOVENDA * QTD, 2) AS NUMERIC(15,2));
    VALORTOTAL = CAST(ROUND(PRECO * QTD, 2) AS NUMERIC(15,2));

    -- The operator's discount on the item.
    IF (DESCONTOITEM > 0) THEN
    BEGIN
      IF (DESCONTOITEM >= SUBTOTAL) THEN
        EXCEPTION E_VENDA 'O valor do desconto deve ser menor que o valor do produto!!!';
      VALORTOTAL = SUBTOTAL - DESCONTOITEM;
    END
    ELSE IF (DESCONTOITEM < 0 AND DESCONTOITEM <> -1) THEN
      EXCEPTION E_VENDA 'O valor do desconto ou acréscimo não pode ser negativo!!!';

    DESCONTO = SUBTOTAL - VALORTOTAL;
    VALORTOTALUNITARIO = CAST(VALORTOTAL / QTD AS NUMERIC(15,4));
    DESCONTOUNITARIO = MAXVALUE(VALORUNITARIO - VALORTOTALUNITARIO, 0);
    ACRESCIMOUNITARIO = MAXVALUE(VALORTOTALUNITARIO - VALORUNITARIO, 0);
  END

  IF (LINHA IS NULL) THEN
    INSERT INTO AUXVENDAS (CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE,
                           QUANTIDADEEMBALAGEM, QUANTIDADEDIARIA, VALORUNITARIO, SUBTOTAL, DESCONTO,
                           DESCONTOUNITARIO, ACRESCIMOUNITARIO, VALORTOTALUNITARIO, VALORTOTAL,
                           VALORTOTALPACIENTE, VALORITEMAPOSRATEIO, TRIBUTACAO, ALIQUOTA, FRACIONADO,
                           FABRICACAOPROPRIA, PORCENTAGEMVENDA, PREVENDA, CANCELADO, DATA, DATAMOVIMENTO,
                           NUMEROSERIE, NUMEROCOO)
    VALUES (:CAIXA, :ITEM, :CODIGO, :DESCRICAO, :UNIDADE, :QTD,
            COALESCE(:QUANTIDADEEMBALAGEM, 0), COALESCE(:QUANTIDADEDIARIA, 0), :VALORUNITARIO, :SUBTOTAL, :DESCONTO,
            :DESCONTOUNITARIO, :ACRESCIMOUNITARIO, :VALORTOTALUNITARIO, :VALORTOTAL,
            :VALORTOTAL, :VALORTOTAL, :TRIBUTACAO, :ALIQUOTA, 'N',
            :FABRICACAOPROPRIA, 0, 0, 'N', :HOJE, :HOJE,
            :NUMEROSERIE, :NUMEROCOO);
  ELSE
    UPDATE AUXVENDAS A
       SET A.ITEM = COALESCE(NULLIF(:ITEM, 0), :ITEMLINHA),
           A.CODIGOPRODUTO = :CODIGO,
           A.PRODUTO = :DESCRICAO,
           A.UNIDADE = :UNIDADE,
           A.QUANTIDADE = :QTD,
           A.QUANTIDADEEMBALAGEM = COALESCE(:QUANTIDADEEMBALAGEM, 0),
           A.QUANTIDADEDIARIA = COALESCE(:QUANTIDADEDIARIA, 0),
           A.VALORUNITARIO = :VALORUNITARIO,
           A.SUBTOTAL = :SUBTOTAL,
           A.DESCONTO = :DESCONTO,
           A.DESCONTOUNITARIO = :DESCONTOUNITARIO,
           A.ACRESCIMOUNITARIO = :ACRESCIMOUNITARIO,
           A.VALORTOTALUNITARIO = :VALORTOTALUNITARIO,
           A.VALORTOTAL = :VALORTOTAL,
           A.VALORTOTALPACIENTE = :VALORTOTAL,
           A.VALORITEMAPOSRATEIO = :VALORTOTAL,
           A.TRIBUTACAO = :TRIBUTACAO,
           A.ALIQUOTA = :ALIQUOTA,
           A.FABRICACAOPROPRIA = :FABRICACAOPROPRIA,
           A.DATA = :HOJE,
           A.DATAMOVIMENTO = :HOJE,
           A.NUMEROSERIE = :NUMEROSERIE,
           A.NUMEROCOO = :NUMEROCOO
     WHERE A.SEQUENCIAL = :LINHA;
END^

/* ===================================================================== */
/* Recording of the cash sale                                            */
/* ===================================================================== */

-- Records the terminal's open cash sale from its work rows, all of it or
-- nothing, and empties the work rows (AUXVENDAS, AUXCHEQUES, AUXCARTAO,
-- AUXPARCELAMENTO of CAIXA) in the same change.
-- * Refused, with nothing written: a sale with no product row (sale-level
--   rows alone are no sale), a sale number already recorded, no open till
--   session IDSESSAO at the terminal, a payment short of the sale's total,
--   a Farmácia Popular sale (not available in this version), and a sale
--   that would take a product's stock below zero while
--   PADRAO.BLOQUEIAESTOQUENEGATIVO is 'Y'.
-- * Identity: every row the sale writes carries the same DATA (the server's
--   date), HORA (the server's time, taken once), NUMEROSERIE and NUMEROCOO
--   (the one passed; a new value of GEN_NUMEROCOO when none is passed), and
--   TERMINAL = CAIXA and IDSESSAO, so that the sale is found and cancelled
--   by its document identity.
-- * VENDAS: one row per work row, in the order the items were registered,
--   with VENDA = CODIGOVENDA, NATUREZA 'Vista', the customer and the
--   salesperson (ATENDENTE = CODIGOATENDENTE).
-- * Stock: each product's ESTOQUEATUAL goes down by the quantity sold in
--   one UPDATE SET ESTOQUEATUAL = ESTOQUEATUAL - quantity under the row's
--   lock, as the stock procedures of 0003 do. Rows that name no product
--   (sale-level rows, manual entries) move no stock.
-- * CHEQUES ("EM CAIXA") and VENDACARTAO from the cheque and card rows;
--   ENTREGAS when any delivery text is given, with VALOR the sale's cash
--   part (what the courier collects).
-- * CAIXA, the till's cash book: one row "Venda à Vista" with DINHEIRO =
--   VALORDINHEIRO, the cash handed over, change included; CHEQUE and CARTAO
--   the cheques' and cards' totals; TOTAL the sale's total; TROCO = cash +
--   cheques + cards - total, the change given back. The till-closing report
--   counts the cash of a sale as DINHEIRO - TROCO, so the cash the book
--   keeps for the sale is its cash part (total - cheques - cards), not the
--   amount handed over.
-- Another terminal selling the same product holds its row until it commits:
-- the update waits for it. The body below is the one this script first
-- applied: on an update conflict it repeated the sale inside the same call,
-- counting on each failed try being undone. Measured, it was not: the stock
-- the try had lowered before the conflict stayed lowered, and the repeat
-- lowered it again. Undoing the try by hand inside the open transaction is
-- no cure either: the transaction keeps the locks of the rows it undid, and
-- the other terminals' sales go on waiting for it. The rule now is that a
-- procedure that writes never repeats its work: a conflict ends the call with the database's error, the
-- caller rolls its transaction back, so nothing of the try stays, and runs
-- the whole transaction again from a new one (RepeteTransacao, in the
-- programs' common/dados). A script is never run twice on a database, so
-- 0017_conflitos_de_escrita.sql re-creates this procedure without the loop,
-- on new databases and on those this one was applied to. Products are
-- updated in the order of their codes, so two sales never wait for each
-- other.
CREATE OR ALTER PROCEDURE PROC_EXECVENDAVISTA (
  CODIGOVENDA       INTEGER,
  PREVENDA          INTEGER,
  DATAMOVIMENTO     DATE,
  CAIXA             INTEGER,
  CODIGOCLIENTE     INTEGER,
  NOMECLIENTE       VARCHAR(60),
  DOCUMENTOCLIENTE  VARCHAR(18),
  CODIGOATENDENTE   INTEGER,
  VALORDINHEIRO     NUMERIC(15,2),
  FARMACIAPOPULAR   CHAR(1),
  SOLICITACAO       INTEGER,
  NUMEROCOO         INTEGER,
  NUMEROSERIE       VARCHAR(20),
  CONTADOR          INTEGER,
  IDSESSAO          INTEGER,
  NOMEENTREGA       VARCHAR(60),
  TELEFONEENTREGA   VARCHAR(20),
  ENDERECOENTREGA   VARCHAR(70),
  BAIRROENTREGA     VARCHAR(40),
  CIDADEENTREGA     VARCHAR(60),
  SETORENTREGA      INTEGER,
  TROCOPARAENTREGA  NUMERIC(15,2),
  PBM               VARCHAR(20))
AS
DECLARE VARIABLE HOJE DATE;
DECLARE VARIABLE AGORA TIME;
DECLARE VARIABLE COO INTEGER;
DECLARE VARIABLE DINHEIRO NUMERIC(15,2);
DECLARE VARIABLE TOTALVENDA NUMERIC(15,2);
DECLARE VARIABLE TOTALCHEQUES NUMERIC(15,2);
DECLARE VARIABLE TOTALCARTOES NUMERIC(15,2);
DECLARE VARIABLE TROCO NUMERIC(15,2);
DECLARE VARIABLE BLOQUEIAESTOQUE CHAR(1);
DECLARE VARIABLE PRODUTOVENDIDO VARCHAR(20);
DECLARE VARIABLE QUANTIDADEVENDIDA NUMERIC(15,3);
DECLARE VARIABLE ESTOQUE NUMERIC(15,3);
DECLARE VARIABLE VERSAO BIGINT;
DECLARE VARIABLE VERSAOATUAL BIGINT;
DECLARE VARIABLE TENTATIVAS INTEGER = 0;
BEGIN
  HOJE = CURRENT_DATE;
  AGORA = CURRENT_TIME;

  IF (CAIXA IS NULL) THEN
    EXCEPTION E_VENDA 'Informe o número do caixa!!!';
  IF (COALESCE(CODIGOVENDA, 0) = 0) THEN
    EXCEPTION E_VENDA 'Informe o número da venda!!!';
  IF (COALESCE(FARMACIAPOPULAR, 'N') = 'Y') THEN
    EXCEPTION E_NAO_DISPONIVEL 'A venda pelo Farmácia Popular ainda não está disponível nesta versão.';
  IF (NOT EXISTS (SELECT 1 FROM AUXVENDAS A
                   WHERE A.CAIXA = :CAIXA
                     AND A.CODIGOPRODUTO NOT IN ('XXDESCONTOXX', 'XXACRESCIMOXX'))) THEN
    EXCEPTION E_VENDA 'Não há nenhum item cadastrado nesta venda!!!';
  IF (EXISTS (SELECT 1 FROM VENDAS V WHERE V.VENDA = :CODIGOVENDA)) THEN
    EXCEPTION E_VENDA 'A venda ' || CODIGOVENDA || ' já foi gravada!!!';
  IF (NOT EXISTS (SELECT 1 FROM SESSAOCAIXA S
                   WHERE S.TERMINAL = :CAIXA AND S.IDSESSAO = :IDSESSAO AND S.FECHAMENTO IS NULL)) THEN
    EXCEPTION E_VENDA 'Não existe sessão de caixa aberta neste terminal!!!';

  -- What the sale comes to and how it is paid.
  SELECT COALESCE(SUM(A.VALORTOTAL), 0) FROM AUXVENDAS A WHERE A.CAIXA = :CAIXA INTO :TOTALVENDA;
  SELECT COALESCE(SUM(C.VALOR), 0) FROM AUXCHEQUES C WHERE C.CAIXA = :CAIXA INTO :TOTALCHEQUES;
  SELECT COALESCE(SUM(C.VALORTOTAL), 0) FROM AUXCARTAO C WHERE C.CAIXA = :CAIXA INTO :TOTALCARTOES;
  DINHEIRO = COALESCE(VALORDINHEIRO, 0);
  IF (DINHEIRO < 0) THEN
    EXCEPTION E_VENDA 'O valor a pagar em dinheiro não pode ser negativo!!!';
  TROCO = DINHEIRO + TOTALCHEQUES + TOTALCARTOES - TOTALVENDA;
  IF (TROCO < 0) THEN
    EXCEPTION E_VENDA 'O valor pago não pode ser menor que o valor da venda na venda à vista !!!';

  SELECT FIRST 1 COALESCE(P.BLOQUEIAESTOQUENEGATIVO, 'N') FROM PADRAO P INTO :BLOQUEIAESTOQUE;

  COO = NULLIF(NUMEROCOO, 0);
  IF (COO IS NULL) THEN
    COO = NEXT VALUE FOR GEN_NUMEROCOO;

  WHILE (1 = 1) DO
  BEGIN
    PRODUTOVENDIDO = NULL;
    BEGIN
        FOR SELECT A.CODIGOPRODUTO, SUM(A.QUANTIDADE)
              FROM AUXVENDAS A
             WHERE A.CAIXA = :CAIXA
               AND EXISTS (SELECT 1 FROM PRODUTOS P WHERE P.CODIGO = A.CODIGOPRODUTO)
             GROUP BY A.CODIGOPRODUTO
             ORDER BY A.CODIGOPRODUTO
              INTO :PRODUTOVENDIDO, :QUANTIDADEVENDIDA
        DO
        BEGIN
          SELECT P.RDB$RECORD_VERSION FROM PRODUTOS P WHERE P.CODIGO = :PRODUTOVENDIDO INTO :VERSAO;
          UPDATE PRODUTOS
             SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) - :QUANTIDADEVENDIDA
           WHERE CODIGO = :PRODUTOVENDIDO
          RETURNING NEW.ESTOQUEATUAL INTO :ESTOQUE;
          IF (BLOQUEIAESTOQUE = 'Y' AND ESTOQUE < 0) THEN
            EXCEPTION E_VENDA 'Quantidade ultrapassa o estoque do produto ' || PRODUTOVENDIDO
                              || '. Estoque: ' || (ESTOQUE + QUANTIDADEVENDIDA) || '!!!';
        END

        INSERT INTO VENDAS (VENDA, DATA, HORA, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE,
                            PRECOUNITARIO, SUBTOTAL, DESCONTO, PRECOTOTAL, CODIGOCLIENTE, NOMECLIENTE,
                            DOCUMENTOCLIENTE, ATENDENTE, NATUREZA, PREVENDA, FARMACIAPOPULAR,
                            NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
        SELECT :CODIGOVENDA, :HOJE, :AGORA, A.CODIGOPRODUTO, A.PRODUTO, A.UNIDADE, A.QUANTIDADE,
               A.VALORUNITARIO, A.SUBTOTAL, A.DESCONTO, A.VALORTOTAL, :CODIGOCLIENTE, :NOMECLIENTE,
               :DOCUMENTOCLIENTE, :CODIGOATENDENTE, 'Vista', COALESCE(:PREVENDA, 0), 'N',
               :NUMEROSERIE, :COO, :CAIXA, :IDSESSAO
          FROM AUXVENDAS A
         WHERE A.CAIXA = :CAIXA
         ORDER BY A.ITEM, A.SEQUENCIAL;

        INSERT INTO CHEQUES (VENDA, DATAENTRADA, BANCO, AGENCIA, CONTA, CHEQUENUM, VALOR, CPF,
                             CHEQUEPARA, STATUS, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
        SELECT :CODIGOVENDA, :HOJE, C.BANCO, C.AGENCIA, C.CONTA, C.CHEQUENUM, C.VALOR, C.CPF,
               C.CHEQUEPARA, 'EM CAIXA', :NUMEROSERIE, :COO, :CAIXA, :IDSESSAO
          FROM AUXCHEQUES C
         WHERE C.CAIXA = :CAIXA
         ORDER BY C.SEQUENCIAL;

        INSERT INTO VENDACARTAO (CODIGOVENDA, DATA, HORA, BANDEIRA, NSU, VALORTOTAL,
                                 NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
        SELECT :CODIGOVENDA, :HOJE, :AGORA, C.BANDEIRA, C.NSU, C.VALORTOTAL,
               :NUMEROSERIE, :COO, :CAIXA, :IDSESSAO
          FROM AUXCARTAO C
         WHERE C.CAIXA = :CAIXA
         ORDER BY C.SEQUENCIAL;

        IF (TRIM(COALESCE(NOMEENTREGA, '') || COALESCE(TELEFONEENTREGA, '') || COALESCE(ENDERECOENTREGA, '')
                 || COALESCE(BAIRROENTREGA, '') || COALESCE(CIDADEENTREGA, '')) <> '') THEN
          INSERT INTO ENTREGAS (CODIGOVENDA, DATA, NOME, ENDERECO, BAIRRO, CIDADE, TELEFONE, VALOR,
                                TROCOPARA, SETORENTREGA, MARCARPARAENTREGA, ENTREGUE)
          VALUES (:CODIGOVENDA, :HOJE, TRIM(:NOMEENTREGA), TRIM(:ENDERECOENTREGA), TRIM(:BAIRROENTREGA),
                  TRIM(:CIDADEENTREGA), TRIM(:TELEFONEENTREGA), :TOTALVENDA - :TOTALCHEQUES - :TOTALCARTOES,
                  COALESCE(:TROCOPARAENTREGA, 0), NULLIF(:SETORENTREGA, 0), 'N', 'N');

        INSERT INTO CAIXA (DATA, HORA, CODIGOVENDA, NATUREZADAOPERACAO, DINHEIRO, CHEQUE, CARTAO,
                           TOTAL, TROCO, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
        VALUES (:HOJE, :AGORA, :CODIGOVENDA, 'Venda à Vista', :DINHEIRO, :TOTALCHEQUES, :TOTALCARTOES,
                :TOTALVENDA, :TROCO, :NUMEROSERIE, :COO, :CAIXA, :IDSESSAO);

        DELETE FROM AUXVENDAS WHERE CAIXA = :CAIXA;
        DELETE FROM AUXCHEQUES WHERE CAIXA = :CAIXA;
        DELETE FROM AUXCARTAO WHERE CAIXA = :CAIXA;
        DELETE FROM AUXPARCELAMENTO WHERE CAIXA = :CAIXA;
      LEAVE;
    WHEN GDSCODE update_conflict, GDSCODE deadlock DO
      BEGIN
        -- Only a stock row can be in conflict. When the sale that held it
        -- has committed, the row has a newer version than the one this try
        -- found: the sale is tried again. When it has not (the wait ran out,
        -- or two writers wait for each other), the conflict reaches the
        -- caller.
        VERSAOATUAL = NULL;
        SELECT P.RDB$RECORD_VERSION FROM PRODUTOS P WHERE P.CODIGO = :PRODUTOVENDIDO INTO :VERSAOATUAL;
        TENTATIVAS = TENTATIVAS + 1;
        IF (PRODUTOVENDIDO IS NULL OR VERSAOATUAL IS NOT DISTINCT FROM VERSAO OR TENTATIVAS >= 100) THEN
          EXCEPTION;
      END
    END
  END
END^

SET TERM ; ^

COMMIT;

/* ===================================================================== */
/* Rights of the procedures                                              */
/* ===================================================================== */

GRANT SELECT, INSERT, UPDATE ON AUXVENDAS TO PROCEDURE PROC_CADASTRAITEMNAVENDA;
GRANT SELECT ON PRODUTOS TO PROCEDURE PROC_CADASTRAITEMNAVENDA;
GRANT SELECT ON PADRAO TO PROCEDURE PROC_CADASTRAITEMNAVENDA;
GRANT SELECT ON CLIENTES TO PROCEDURE PROC_CADASTRAITEMNAVENDA;
GRANT SELECT ON DESCONTOCLIENTESUBSECAO TO PROCEDURE PROC_CADASTRAITEMNAVENDA;
GRANT SELECT ON DESCONTOCONVENIOSUBSECAO TO PROCEDURE PROC_CADASTRAITEMNAVENDA;
GRANT USAGE ON EXCEPTION E_VENDA TO PROCEDURE PROC_CADASTRAITEMNAVENDA;

GRANT SELECT, DELETE ON AUXVENDAS TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT SELECT, DELETE ON AUXCHEQUES TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT SELECT, DELETE ON AUXCARTAO TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT SELECT, DELETE ON AUXPARCELAMENTO TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT SELECT, UPDATE ON PRODUTOS TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT SELECT ON PADRAO TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT SELECT ON SESSAOCAIXA TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT SELECT, INSERT ON VENDAS TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT INSERT ON CHEQUES TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT INSERT ON VENDACARTAO TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT INSERT ON ENTREGAS TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT INSERT ON CAIXA TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT USAGE ON SEQUENCE GEN_NUMEROCOO TO PROCEDURE PROC_EXECVENDAVISTA;
GRANT USAGE ON EXCEPTION E_VENDA TO PROCEDURE PROC_EXECVENDAVISTA;

COMMIT;
