-- Database structure: the credit sale of the point of sale.
-- The body of PROC_EXECVENDAPRAZO, with the rights it needs. Its parameters
-- stay as 0003_procedimentos.sql declares them, in the order the programs
-- pass them; CREATE OR ALTER keeps the grants 0006_permissoes.sql gave it.
--
-- It records the terminal's open credit sale from its work rows as
-- PROC_EXECVENDAVISTA (0007_venda.sql, its body as 0017_conflitos_de_escrita.sql
-- left it) records a cash sale: all of it or nothing, the work rows
-- (AUXVENDAS, AUXCHEQUES, AUXCARTAO, AUXPARCELAMENTO of CAIXA) emptied in
-- the same change, every row it writes dated by the server (DATA, and HORA
-- taken once) and carrying the one NUMEROCOO (the one passed, or a new value
-- of GEN_NUMEROCOO), NUMEROSERIE, TERMINAL = CAIXA and IDSESSAO; VENDAS rows
-- in the order the items were registered, with NATUREZA 'Prazo'; cheques
-- ("EM CAIXA") and cards; the delivery row when any delivery text is given;
-- the stock of each product lowered once, the stock rows taken last and in
-- the order of their codes. There is no retry inside the call: a row lost
-- to another terminal ends the call with the database's error, and the
-- caller runs its whole transaction again (RepeteTransacao, common/dados).
--
-- What a credit sale adds:
-- * The customer: CODIGOCLIENTE must be a registered customer (0 is
--   refused: a credit sale is always someone's). CONVENIO is the customer's
--   agreement as the checkout passes it (0 when none): any other agreement
--   is refused. The instalments of an agreement customer are gathered by
--   the agreement's remittances through the customer's agreement.
-- * The entry (ENTRADA), the part paid at the checkout: from 0 to less than
--   the sale's total. What was handed over (VALORDINHEIRO in cash, the
--   cheques and the cards) must cover it; the change is what was handed
--   over less the entry.
-- * CAIXA, the till's cash book, when anything was handed over: one row
--   "Venda a Prazo" with DINHEIRO = the cash handed over, CHEQUE and CARTAO
--   the cheques' and cards' totals, TOTAL = the entry and TROCO = the
--   change. The till closing counts DINHEIRO - TROCO, so the book keeps the
--   entry's cash part.
-- * RECEBIMENTOS: one row of TIPO 'E' (an entry of a purchase) with the
--   entry, when there is one: the till closing lists it under "Entradas".
-- * The instalments (PARCELADECOMPRA, open: VALORRESTANTE = VALOR, VALORPAGO
--   and MULTA 0) come to the sale's total less the entry, to the cent:
--   - when the terminal has AUXPARCELAMENTO rows (a custom plan), one
--     instalment per row with its due date and amount; every amount must
--     be above zero, and their sum must be the total less the entry;
--   - otherwise by the house rule: NUMEROPARCELAS counts the entry as one
--     of the instalments, so the amount left is split into NUMEROPARCELAS
--     parts, less one when there is an entry. The parts are equal, cut to
--     the cent, and the last one takes what is left (100,00 in three:
--     33,33, 33,33 and 33,34). The first falls due one month after the
--     sale's date and each next one a month later (a day the month lacks
--     becomes its last day: 31/01 gives 28/02 or 29/02). With no part left
--     to pay (NUMEROPARCELAS 0, or 1 with an entry), or a part below one
--     cent, the sale is refused.
--   Each instalment carries the salesperson (ATENDENTE), CLASSECOBRANCA as
--   passed, its place in the plan in DESCRICAO ("VENDA 123 - PARCELA 1/3")
--   and the sale's identity.
-- * FICHA, the customer's statement: one debit of what the sale puts on the
--   account (the total less the entry) with the sale's number as RECIBO,
--   so that the statement's balance is the customer's open debt.
-- * ENTREGAS: VALOR is what the courier collects, the entry's cash part.
-- Refused, with nothing written: the refusals of the cash sale (no product
-- row, a sale number already recorded, no open till session, a Farmácia
-- Popular sale, a stock below zero while PADRAO.BLOQUEIAESTOQUENEGATIVO is
-- 'Y'), a sale without customer or with an unknown one, another customer's
-- agreement, an entry below zero or not below the total, a payment short
-- of the entry, and instalments that do not come to the total less the
-- entry.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PROC_EXECVENDAPRAZO (
  CODIGOVENDA       INTEGER,
  PREVENDA          INTEGER,
  DATAMOVIMENTO     DATE,
  CAIXA             INTEGER,
  CODIGOCLIENTE     INTEGER,
  NOMECLIENTE       VARCHAR(60),
  DOCUMENTOCLIENTE  VARCHAR(18),
  ENTRADA           NUMERIC(15,2),
  NUMEROPARCELAS    INTEGER,
  CODIGOATENDENTE   INTEGER,
  CLASSECOBRANCA    INTEGER,
  CONVENIO          INTEGER,
  VALORDINHEIRO     NUMERIC(15,2),
  FARMACIAPOPULAR   CHAR(1),
  SOLICITACAO       INTEGER,
  NUMEROSERIE       VARCHAR(20),
  NUMEROCOO         INTEGER,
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
DECLARE VARIABLE CONVENIOCLIENTE INTEGER;
DECLARE VARIABLE CLIENTEEXISTE SMALLINT;
DECLARE VARIABLE DINHEIRO NUMERIC(15,2);
DECLARE VARIABLE VALORENTRADA NUMERIC(15,2);
DECLARE VARIABLE TOTALVENDA NUMERIC(15,2);
DECLARE VARIABLE TOTALCHEQUES NUMERIC(15,2);
DECLARE VARIABLE TOTALCARTOES NUMERIC(15,2);
DECLARE VARIABLE TROCO NUMERIC(15,2);
DECLARE VARIABLE APRAZO NUMERIC(15,2);
DECLARE VARIABLE LINHASPLANO INTEGER;
DECLARE VARIABLE SOMAPLANO NUMERIC(15,2);
DECLARE VARIABLE MENORPARCELA NUMERIC(15,2);
DECLARE VARIABLE QUANTIDADEPARCELAS INTEGER;
DECLARE VARIABLE PARCELA INTEGER;
DECLARE VARIABLE PARTE NUMERIC(15,2);
DECLARE VARIABLE VENCIMENTO DATE;
DECLARE VARIABLE VALOR NUMERIC(15,2);
DECLARE VARIABLE BLOQUEIAESTOQUE CHAR(1);
DECLARE VARIABLE PRODUTOVENDIDO VARCHAR(20);
DECLARE VARIABLE QUANTIDADEVENDIDA NUMERIC(15,3);
DECLARE VARIABLE ESTOQUE NUMERIC(15,3);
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

  -- The customer and the agreement.
  IF (COALESCE(CODIGOCLIENTE, 0) = 0) THEN
    EXCEPTION E_VENDA 'Selecione o cliente da venda a prazo!!!';
  CLIENTEEXISTE = 0;
  SELECT 1, COALESCE(C.CONVENIOS, 0) FROM CLIENTES C WHERE C.CODIGO = :CODIGOCLIENTE
    INTO :CLIENTEEXISTE, :CONVENIOCLIENTE;
  IF (CLIENTEEXISTE = 0) THEN
    EXCEPTION E_VENDA 'O cliente ' || CODIGOCLIENTE || ' não está cadastrado!!!';
  IF (COALESCE(CONVENIO, 0) <> 0 AND CONVENIO <> CONVENIOCLIENTE) THEN
    EXCEPTION E_VENDA 'O convênio ' || CONVENIO || ' não é o convênio do cliente ' || CODIGOCLIENTE || '!!!';

  -- What the sale comes to, its entry and how the entry is paid.
  SELECT COALESCE(SUM(A.VALORTOTAL), 0) FROM AUXVENDAS A WHERE A.CAIXA = :CAIXA INTO :TOTALVENDA;
  SELECT COALESCE(SUM(C.VALOR), 0) FROM AUXCHEQUES C WHERE C.CAIXA = :CAIXA INTO :TOTALCHEQUES;
  SELECT COALESCE(SUM(C.VALORTOTAL), 0) FROM AUXCARTAO C WHERE C.CAIXA = :CAIXA INTO :TOTALCARTOES;
  VALORENTRADA = COALESCE(ENTRADA, 0);
  IF (VALORENTRADA < 0) THEN
    EXCEPTION E_VENDA 'O valor da entrada não pode ser negativo!!!';
  IF (VALORENTRADA >= TOTALVENDA) THEN
    EXCEPTION E_VENDA 'O valor da entrada não pode ser maior ou igual ao valor da venda !!!';
  DINHEIRO = COALESCE(VALORDINHEIRO, 0);
  IF (DINHEIRO < 0) THEN
    EXCEPTION E_VENDA 'O valor a pagar em dinheiro não pode ser negativo!!!';
  TROCO = DINHEIRO + TOTALCHEQUES + TOTALCARTOES - VALORENTRADA;
  IF (TROCO < 0) THEN
    EXCEPTION E_VENDA 'O valor registrado não pode ser menor que o valor da entrada !!!';

  -- The plan: the terminal's rows, or the house rule.
  APRAZO = TOTALVENDA - VALORENTRADA;
  SELECT COUNT(*), COALESCE(SUM(P.VALOR), 0), MIN(P.VALOR)
    FROM AUXPARCELAMENTO P
   WHERE P.CAIXA = :CAIXA
    INTO :LINHASPLANO, :SOMAPLANO, :MENORPARCELA;
  IF (LINHASPLANO > 0) THEN
  BEGIN
    IF (MENORPARCELA IS NULL OR MENORPARCELA <= 0) THEN
      EXCEPTION E_VENDA 'O Valor da parcela não pode ser menor ou igual a zero!!!';
    IF (SOMAPLANO <> APRAZO) THEN
      EXCEPTION E_VENDA 'O valor total das parcelas deve ser igual ao valor da venda menos a entrada!!!';
    QUANTIDADEPARCELAS = LINHASPLANO;
  END
  ELSE
  BEGIN
    QUANTIDADEPARCELAS = COALESCE(NUMEROPARCELAS, 0) - IIF(VALORENTRADA > 0, 1, 0);
    IF (QUANTIDADEPARCELAS < 1) THEN
      EXCEPTION E_VENDA 'O valor total das parcelas deve ser igual ao valor da venda menos a entrada!!!';
    PARTE = TRUNC(CAST(APRAZO AS NUMERIC(18,4)) / QUANTIDADEPARCELAS, 2);
    IF (PARTE < 0.01) THEN
      EXCEPTION E_VENDA 'O Valor da parcela não pode ser menor ou igual a zero!!!';
  END

  SELECT FIRST 1 COALESCE(P.BLOQUEIAESTOQUENEGATIVO, 'N') FROM PADRAO P INTO :BLOQUEIAESTOQUE;

  COO = NULLIF(NUMEROCOO, 0);
  IF (COO IS NULL) THEN
    COO = NEXT VALUE FOR GEN_NUMEROCOO;

  INSERT INTO VENDAS (VENDA, DATA, HORA, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE,
                      PRECOUNITARIO, SUBTOTAL, DESCONTO, PRECOTOTAL, CODIGOCLIENTE, NOMECLIENTE,
                      DOCUMENTOCLIENTE, ATENDENTE, NATUREZA, PREVENDA, FARMACIAPOPULAR,
                      NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
  SELECT :CODIGOVENDA, :HOJE, :AGORA, A.CODIGOPRODUTO, A.PRODUTO, A.UNIDADE, A.QUANTIDADE,
         A.VALORUNITARIO, A.SUBTOTAL, A.DESCONTO, A.VALORTOTAL, :CODIGOCLIENTE, :NOMECLIENTE,
         :DOCUMENTOCLIENTE, :CODIGOATENDENTE, 'Prazo', COALESCE(:PREVENDA, 0), 'N',
         :NUMEROSERIE, :COO, :CAIXA, :IDSESSAO
    FROM AUXVENDAS A
   WHERE A.CAIXA = :CAIXA
   ORDER BY A.ITEM, A.SEQUENCIAL;

  -- The instalments.
  IF (LINHASPLANO > 0) THEN
  BEGIN
    PARCELA = 0;
    FOR SELECT P.VENCIMENTO, P.VALOR
          FROM AUXPARCELAMENTO P
         WHERE P.CAIXA = :CAIXA
         ORDER BY P.VENCIMENTO
          INTO :VENCIMENTO, :VALOR
    DO
    BEGIN
      PARCELA = PARCELA + 1;
      INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, VALOR, VALORPAGO,
                                   VALORRESTANTE, MULTA, ATENDENTE, CLASSECOBRANCA, FARMACIAPOPULAR,
                                   NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
      VALUES (:CODIGOCLIENTE, :CODIGOVENDA,
              'VENDA ' || :CODIGOVENDA || ' - PARCELA ' || :PARCELA || '/' || :QUANTIDADEPARCELAS,
              :VENCIMENTO, :VALOR, 0, :VALOR, 0, :CODIGOATENDENTE, :CLASSECOBRANCA, 'N',
              :NUMEROSERIE, :COO, :CAIXA, :IDSESSAO);
    END
  END
  ELSE
  BEGIN
    PARCELA = 1;
    WHILE (PARCELA <= QUANTIDADEPARCELAS) DO
    BEGIN
      VALOR = IIF(PARCELA < QUANTIDADEPARCELAS, PARTE, APRAZO - PARTE * (QUANTIDADEPARCELAS - 1));
      INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, VALOR, VALORPAGO,
                                   VALORRESTANTE, MULTA, ATENDENTE, CLASSECOBRANCA, FARMACIAPOPULAR,
                                   NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
      VALUES (:CODIGOCLIENTE, :CODIGOVENDA,
              'VENDA ' || :CODIGOVENDA || ' - PARCELA ' || :PARCELA || '/' || :QUANTIDADEPARCELAS,
              DATEADD(:PARCELA MONTH TO :HOJE), :VALOR, 0, :VALOR, 0, :CODIGOATENDENTE, :CLASSECOBRANCA, 'N',
              :NUMEROSERIE, :COO, :CAIXA, :IDSESSAO);
      PARCELA = PARCELA + 1;
    END
  END

  -- The customer's statement: what the sale puts on the account.
  INSERT INTO FICHA (CODIGO, DATA, HORA, DESCRICAO, DEBITO, CREDITO, MULTA, RECIBO)
  VALUES (:CODIGOCLIENTE, :HOJE, :AGORA, 'VENDA A PRAZO ' || :CODIGOVENDA, :APRAZO, 0, 0, :CODIGOVENDA);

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
            TRIM(:CIDADEENTREGA), TRIM(:TELEFONEENTREGA),
            MAXVALUE(:VALORENTRADA - :TOTALCHEQUES - :TOTALCARTOES, 0),
            COALESCE(:TROCOPARAENTREGA, 0), NULLIF(:SETORENTREGA, 0), 'N', 'N');

  -- The entry in the till.
  IF (DINHEIRO + TOTALCHEQUES + TOTALCARTOES > 0) THEN
    INSERT INTO CAIXA (DATA, HORA, CODIGOVENDA, NATUREZADAOPERACAO, DINHEIRO, CHEQUE, CARTAO,
                       TOTAL, TROCO, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
    VALUES (:HOJE, :AGORA, :CODIGOVENDA, 'Venda a Prazo', :DINHEIRO, :TOTALCHEQUES, :TOTALCARTOES,
            :VALORENTRADA, :TROCO, :NUMEROSERIE, :COO, :CAIXA, :IDSESSAO);
  IF (VALORENTRADA > 0) THEN
    INSERT INTO RECEBIMENTOS (DATA, HORA, CLIENTE, TIPO, VALOR, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
    VALUES (:HOJE, :AGORA, :CODIGOCLIENTE, 'E', :VALORENTRADA, :NUMEROSERIE, :COO, :CAIXA, :IDSESSAO);

  -- The stock, last.
  FOR SELECT A.CODIGOPRODUTO, SUM(A.QUANTIDADE)
        FROM AUXVENDAS A
       WHERE A.CAIXA = :CAIXA
         AND EXISTS (SELECT 1 FROM PRODUTOS P WHERE P.CODIGO = A.CODIGOPRODUTO)
       GROUP BY A.CODIGOPRODUTO
       ORDER BY A.CODIGOPRODUTO
        INTO :PRODUTOVENDIDO, :QUANTIDADEVENDIDA
  DO
  BEGIN
    UPDATE PRODUTOS
       SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) - :QUANTIDADEVENDIDA
     WHERE CODIGO = :PRODUTOVENDIDO
    RETURNING NEW.ESTOQUEATUAL INTO :ESTOQUE;
    IF (BLOQUEIAESTOQUE = 'Y' AND ESTOQUE < 0) THEN
      EXCEPTION E_VENDA 'Quantidade ultrapassa o estoque do produto ' || PRODUTOVENDIDO
                        || '. Estoque: ' || (ESTOQUE + QUANTIDADEVENDIDA) || '!!!';
  END

  DELETE FROM AUXVENDAS WHERE CAIXA = :CAIXA;
  DELETE FROM AUXCHEQUES WHERE CAIXA = :CAIXA;
  DELETE FROM AUXCARTAO WHERE CAIXA = :CAIXA;
  DELETE FROM AUXPARCELAMENTO WHERE CAIXA = :CAIXA;
END^

SET TERM ; ^

COMMIT;

/* ===================================================================== */
/* Rights of the procedure                                               */
/* ===================================================================== */

GRANT SELECT, DELETE ON AUXVENDAS TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT SELECT, DELETE ON AUXCHEQUES TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT SELECT, DELETE ON AUXCARTAO TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT SELECT, DELETE ON AUXPARCELAMENTO TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT SELECT, UPDATE ON PRODUTOS TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT SELECT ON PADRAO TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT SELECT ON SESSAOCAIXA TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT SELECT ON CLIENTES TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT SELECT, INSERT ON VENDAS TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT INSERT ON PARCELADECOMPRA TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT INSERT ON FICHA TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT INSERT ON CHEQUES TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT INSERT ON VENDACARTAO TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT INSERT ON ENTREGAS TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT INSERT ON CAIXA TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT INSERT ON RECEBIMENTOS TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT USAGE ON SEQUENCE GEN_NUMEROCOO TO PROCEDURE PROC_EXECVENDAPRAZO;
GRANT USAGE ON EXCEPTION E_VENDA TO PROCEDURE PROC_EXECVENDAPRAZO;

COMMIT;
