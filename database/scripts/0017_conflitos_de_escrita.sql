-- Database structure: a procedure that writes runs its work once; the
-- program runs the whole transaction again when it loses to another writer.
--
-- The cash sale (PROC_EXECVENDAVISTA of 0007), the stock correction
-- (PROC_ALTERAESTOQUE), the transfer to production (PROC_TRANSFEREESTOQUE)
-- and the confirmation of the initial inventory (PROC_CONFIRMAESTOQUEINICIAL
-- of 0003 and 0016) waited for a row another transaction held and, when that
-- transaction committed, repeated their whole work inside the same call,
-- counting on the failed try being undone by the WHEN handler of its block.
-- It was not: what the try had written before the conflict stayed, and the
-- repeat wrote it again. A sale of A and B that took A and then waited for B,
-- which another terminal's sale held, lowered A's stock twice once that sale
-- committed; B, the sale's rows and the till were right, so nothing showed.
-- Undoing the try by hand inside the open transaction is no cure either:
-- the transaction keeps the locks of the rows it undid until it ends, the
-- other terminals go on waiting for it, and sales waiting on each other
-- fail after the whole lock wait.
--
-- The rule since this script: a procedure that writes has no retry. A
-- conflict over a row (update conflict, deadlock) ends the call with the
-- database's error, and nothing of the try stays once the caller rolls its
-- transaction back. The caller then runs the whole transaction again from a
-- new one, after a short random pause, a bounded number of times (the
-- programs' RepeteTransacao, in common/dados); a conflict that outlasted the
-- lock wait is not run again and reaches the operator at once.
--
-- Scripts applied to a database are never run again, so this one
-- re-creates the four procedures with the same parameters, refusals and
-- rights (CREATE OR ALTER keeps the grants), without their loop. Rows are
-- still taken in the order of their product codes, so that two writers
-- never wait for each other.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

SET TERM ^ ;

/* ===================================================================== */
/* Recording of the cash sale                                            */
/* ===================================================================== */

-- The cash sale as 0007_venda.sql describes it, without the repeat: a
-- stock row another terminal's sale holds is waited for, and the call ends
-- with the database's error when that sale commits or the wait runs out.
-- The stock rows are taken last, after the sale's own rows are written, so
-- that a sale holds them, and makes the other terminals wait and lose their
-- try, for as short a time as it can. Products are updated in the order of
-- their codes, so two sales never wait for each other.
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

/* ===================================================================== */
/* Stock                                                                 */
/* ===================================================================== */

-- The stock correction as 0003_procedimentos.sql describes it, without the
-- repeat.
CREATE OR ALTER PROCEDURE PROC_ALTERAESTOQUE (
  CODIGOPRODUTO   VARCHAR(20),
  ESTOQUENOVO     NUMERIC(15,3),
  CODIGOOPERADOR  INTEGER,
  OPERADOR        VARCHAR(60))
AS
DECLARE VARIABLE ANTERIOR NUMERIC(15,3);
BEGIN
  IF (ESTOQUENOVO IS NULL) THEN
    EXCEPTION E_ESTOQUE 'Informe o novo estoque do produto!!!';

  UPDATE PRODUTOS
     SET ESTOQUEATUAL = :ESTOQUENOVO
   WHERE CODIGO = :CODIGOPRODUTO
  RETURNING OLD.ESTOQUEATUAL INTO :ANTERIOR;

  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_ESTOQUE 'O produto ' || COALESCE(:CODIGOPRODUTO, '') || ' não está cadastrado!!!';

  INSERT INTO ALTERACOESESTOQUE (DATA, HORA, CODIGOPRODUTO, ESTOQUEANTERIOR, ESTOQUENOVO,
                                 CODIGOOPERADOR, OPERADOR)
  VALUES (CURRENT_DATE, CURRENT_TIME, :CODIGOPRODUTO, :ANTERIOR, :ESTOQUENOVO,
          :CODIGOOPERADOR, :OPERADOR);
END^

-- The transfer to production as 0003_procedimentos.sql describes it,
-- without the repeat.
CREATE OR ALTER PROCEDURE PROC_TRANSFEREESTOQUE (
  CODIGOMATERIAPRIMA  INTEGER,
  CODIGOPRODUTO       VARCHAR(20),
  QUANTIDADE          NUMERIC(15,3),
  CODIGORESPONSAVEL   INTEGER,
  RESPONSAVEL         VARCHAR(60))
AS
DECLARE VARIABLE ESTOQUEPRODUTO NUMERIC(15,3);
DECLARE VARIABLE MATERIAPRIMAPRODUTO INTEGER;
DECLARE VARIABLE CONVERSAO NUMERIC(15,3);
DECLARE VARIABLE DESCRICAOPRODUTO VARCHAR(200);
DECLARE VARIABLE NOMEMATERIAPRIMA VARCHAR(60);
BEGIN
  IF (QUANTIDADE IS NULL OR QUANTIDADE <= 0) THEN
    EXCEPTION E_ESTOQUE 'A quantidade a enviar deve ser maior que zero!!!';

  UPDATE PRODUTOS
     SET ESTOQUEATUAL = COALESCE(ESTOQUEATUAL, 0) - :QUANTIDADE
   WHERE CODIGO = :CODIGOPRODUTO
  RETURNING NEW.ESTOQUEATUAL, MATERIAPRIMA, QUANTIDADECONVERSAO,
            TRIM(PRODUTO || ' ' || COALESCE(APRESENTACAO, ''))
       INTO :ESTOQUEPRODUTO, :MATERIAPRIMAPRODUTO, :CONVERSAO, :DESCRICAOPRODUTO;

  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_ESTOQUE 'O produto ' || COALESCE(:CODIGOPRODUTO, '') || ' não está cadastrado!!!';
  IF (MATERIAPRIMAPRODUTO IS DISTINCT FROM CODIGOMATERIAPRIMA) THEN
    EXCEPTION E_ESTOQUE 'O produto ' || :CODIGOPRODUTO || ' não é produzido com esta matéria prima!!!';
  IF (CONVERSAO IS NULL OR CONVERSAO = 0) THEN
    EXCEPTION E_ESTOQUE 'O produto ' || :CODIGOPRODUTO || ' não tem quantidade de conversão em matéria prima!!!';
  IF (ESTOQUEPRODUTO < 0) THEN
    EXCEPTION E_ESTOQUE 'Estoque insuficiente para envio para produção!!!';

  UPDATE MATERIAPRIMA
     SET ESTOQUE = COALESCE(ESTOQUE, 0) + :QUANTIDADE * :CONVERSAO
   WHERE CODIGO = :CODIGOMATERIAPRIMA
  RETURNING MATERIAPRIMA INTO :NOMEMATERIAPRIMA;

  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_ESTOQUE 'A matéria prima ' || COALESCE(CAST(:CODIGOMATERIAPRIMA AS VARCHAR(11)), '') || ' não está cadastrada!!!';

  INSERT INTO TRANSFERENCIAESTOQUE (DATA, HORA, ORIGEM, DESTINO, CODIGOPRODUTO, PRODUTO,
                                    CODIGOMATERIAPRIMA, QUANTIDADE, CODIGORESPONSAVEL, RESPONSAVEL)
  VALUES (CURRENT_DATE, CURRENT_TIME, 'Estoque', :NOMEMATERIAPRIMA, :CODIGOPRODUTO, :DESCRICAOPRODUTO,
          :CODIGOMATERIAPRIMA, :QUANTIDADE, :CODIGORESPONSAVEL, :RESPONSAVEL);
END^

-- The confirmation of the initial inventory as 0016_inventario_inicial.sql
-- left it (the zero date counts as no date), without the repeat. A repeat
-- inside the call found the date its own failed try had set and refused the
-- inventory as confirmed already.
CREATE OR ALTER PROCEDURE PROC_CONFIRMAESTOQUEINICIAL
AS
DECLARE VARIABLE CODIGOPRODUTO VARCHAR(20);
DECLARE VARIABLE ESTOQUE NUMERIC(15,3);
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
END^

SET TERM ; ^

COMMIT;
