-- Database structure: stored procedures called by the programs.
-- Every procedure exists here with its parameters in the order the programs
-- pass them and with the outputs they read. A procedure whose work is not
-- written yet fails with E_NAO_DISPONIVEL, naming itself, so that a caller
-- gets a clear refusal instead of a silent success; its body comes with the
-- window that calls it.
-- Stock rows are changed by single UPDATE statements (SET ESTOQUE = ESTOQUE
-- + ...), never read first and written back, so that movements made at the
-- same time by several computers wait for each other and none is lost.

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

-- Refusal of a procedure whose work is not available in this version.
CREATE EXCEPTION E_NAO_DISPONIVEL 'Rotina ainda não disponível nesta versão!!!';

-- Refusal of a stock correction, transfer or initial inventory.
CREATE EXCEPTION E_ESTOQUE 'Operação de estoque recusada!!!';

COMMIT;

SET TERM ^ ;

/* ===================================================================== */
/* Point of sale                                                         */
/* ===================================================================== */

-- Registers or rewrites one item of the terminal's sale in AUXVENDAS.
CREATE PROCEDURE PROC_CADASTRAITEMNAVENDA (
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
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_CADASTRAITEMNAVENDA ainda não está disponível nesta versão.';
END^

-- Records the cash sale held in the terminal's work tables.
CREATE PROCEDURE PROC_EXECVENDAVISTA (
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
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_EXECVENDAVISTA ainda não está disponível nesta versão.';
END^

-- Records the credit sale held in the terminal's work tables and its instalments.
CREATE PROCEDURE PROC_EXECVENDAPRAZO (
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
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_EXECVENDAPRAZO ainda não está disponível nesta versão.';
END^

-- Records the receipt of a customer's instalments.
CREATE PROCEDURE PROC_EXECUTABAIXA (
  DATAMOVIMENTO  DATE,
  NUMEROSERIE    VARCHAR(20),
  CAIXA          INTEGER,
  CODIGOCLIENTE  INTEGER,
  VALORPAGO      NUMERIC(15,2),
  MULTAMANUAL    NUMERIC(15,2),
  VALORDINHEIRO  NUMERIC(15,2),
  SELETIVO       CHAR(1),
  NUMEROCOO      INTEGER,
  CONTADOR       INTEGER,
  IDSESSAO       INTEGER)
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_EXECUTABAIXA ainda não está disponível nesta versão.';
END^

-- Records the payment of an agreement remittance.
CREATE PROCEDURE PROC_EXECUTABAIXACONVENIO (
  DATAMOVIMENTO          DATE,
  NUMEROSERIE            VARCHAR(20),
  REMESSA                INTEGER,
  VALORDINHEIRO          NUMERIC(15,2),
  CAIXA                  INTEGER,
  NUMEROCOO              INTEGER,
  CONTADOR               INTEGER,
  IDSESSAO               INTEGER,
  RECEBIMENTORETAGUARDA  CHAR(1))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_EXECUTABAIXACONVENIO ainda não está disponível nesta versão.';
END^

-- Empties the sale work tables of one terminal: items, cheques, cards and
-- instalments. Rows of the other terminals are never touched.
CREATE PROCEDURE PROC_DELETAAUXILIAR (
  CAIXA  INTEGER)
AS
BEGIN
  DELETE FROM AUXVENDAS WHERE CAIXA = :CAIXA;
  DELETE FROM AUXCHEQUES WHERE CAIXA = :CAIXA;
  DELETE FROM AUXCARTAO WHERE CAIXA = :CAIXA;
  DELETE FROM AUXPARCELAMENTO WHERE CAIXA = :CAIXA;
END^

-- Records a cash supply or withdrawal of the till (TIPO 2 opening float, 1 supply, 0 withdrawal).
CREATE PROCEDURE PROC_REFORCO_RETIRADA (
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
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_REFORCO_RETIRADA ainda não está disponível nesta versão.';
END^

-- Records a cancelled receipt.
CREATE PROCEDURE PROC_CUPONSCANCELADOS (
  CAIXA        INTEGER,
  TIPO         INTEGER,
  DOCCLIENTE   VARCHAR(18),
  NOMECLIENTE  VARCHAR(60),
  NUMEROSERIE  VARCHAR(20),
  NUMEROCOO    INTEGER,
  ITEM         INTEGER,
  CONTADOR     INTEGER)
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_CUPONSCANCELADOS ainda não está disponível nesta versão.';
END^

-- The customer's open debt and fines up to the date.
CREATE PROCEDURE PROC_RETORNADEBITOCLIENTE (
  CODIGOCLIENTE  INTEGER,
  DATA           DATE)
RETURNS (
  SOMAVALOR  NUMERIC(15,2),
  SOMAMULTA  NUMERIC(15,2))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_RETORNADEBITOCLIENTE ainda não está disponível nesta versão.';
END^

-- The items of the customer's sales that still have debt. SEQUENCIAL is the
-- sold item's key: the receipt window orders the rows by DATA, SEQUENCIAL.
CREATE PROCEDURE PROC_ITENSDEBITOCLIENTE (
  CODIGOCLIENTE  INTEGER)
RETURNS (
  VENDA          INTEGER,
  DATA           DATE,
  PRODUTO        VARCHAR(200),
  QUANTIDADE     NUMERIC(15,3),
  PRECOUNITARIO  NUMERIC(15,4),
  SUBTOTAL       NUMERIC(15,2),
  DESCONTO       NUMERIC(15,2),
  PRECOTOTAL     NUMERIC(15,2),
  SEQUENCIAL     INTEGER)
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_ITENSDEBITOCLIENTE ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Stores the connection's context value, read back by the triggers and the
-- point of sale with RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC').
CREATE PROCEDURE PROC_SETCONTEXTO (
  VALOR  VARCHAR(255))
AS
DECLARE VARIABLE EXISTIA INTEGER;
BEGIN
  EXISTIA = RDB$SET_CONTEXT('USER_SESSION', 'AUTENTIC', :VALOR);
END^

-- Saves the terminal's items as a pre-sale.
CREATE PROCEDURE PROC_PREVENDA (
  CAIXA             INTEGER,
  TIPO              VARCHAR(20),
  CODIGOCLIENTE     INTEGER,
  NOMECLIENTE       VARCHAR(60),
  DOCUMENTOCLIENTE  VARCHAR(18),
  ENDERECOCLIENTE   VARCHAR(120),
  NOMEENTREGA       VARCHAR(60),
  TELEFONEENTREGA   VARCHAR(20),
  ENDERECOENTREGA   VARCHAR(70),
  BAIRROENTREGA     VARCHAR(40),
  CIDADEENTREGA     VARCHAR(60),
  SETORENTREGA      INTEGER,
  TROCOPARAENTREGA  NUMERIC(15,2),
  CONVENIO          INTEGER,
  CODIGOVENDEDOR    INTEGER,
  VALORENTRADA      NUMERIC(15,2),
  NUMEROPARCELAS    INTEGER,
  SOLICITACAOFP     INTEGER,
  USUARIOVENDEDOR   VARCHAR(20),
  SENHAVENDEDOR     VARCHAR(60),
  PBM               VARCHAR(20))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_PREVENDA ainda não está disponível nesta versão.';
END^

-- Groups the pre-sales of a terminal.
CREATE PROCEDURE PROC_AGRUPAPREVENDA (
  CAIXA  INTEGER)
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_AGRUPAPREVENDA ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Spreads a fiscal coupon's discount over its items.
CREATE PROCEDURE PROC_RATEIADESCONTO (
  NUMEROSERIE  VARCHAR(20),
  NUMEROCOO    INTEGER)
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_RATEIADESCONTO ainda não está disponível nesta versão.';
END^

-- The tax types and rates of a fiscal coupon.
CREATE PROCEDURE PROC_EXTRAIALIQUOTASCUPOM (
  NUMEROSERIE  VARCHAR(20),
  NUMEROCOO    INTEGER)
RETURNS (
  TIPO      CHAR(1),
  ALIQUOTA  NUMERIC(15,4))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_EXTRAIALIQUOTASCUPOM ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Compares the fiscal printer's clock with the server's.
CREATE PROCEDURE PROC_COMPARAHORARIO (
  DATAHORAECF  TIMESTAMP)
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_COMPARAHORARIO ainda não está disponível nesta versão.';
END^

/* ===================================================================== */
/* Back office                                                           */
/* ===================================================================== */

-- Sets a product's current stock to ESTOQUENOVO and records the correction
-- (the stock before and after, when and by whom) in ALTERACOESESTOQUE.
-- The update locks the product's row, so the stock recorded as the one
-- before is the one that was replaced.
CREATE PROCEDURE PROC_ALTERAESTOQUE (
  CODIGOPRODUTO   VARCHAR(20),
  ESTOQUENOVO     NUMERIC(15,3),
  CODIGOOPERADOR  INTEGER,
  OPERADOR        VARCHAR(60))
AS
DECLARE VARIABLE ANTERIOR NUMERIC(15,3);
DECLARE VARIABLE TENTATIVAS INTEGER = 0;
BEGIN
  -- Another terminal may hold a stock row: the statement waits for it and,
  -- when that transaction commits, the change is tried again on the new
  -- stock. What a failed try wrote before the conflict was kept, though:
  -- 0017_conflitos_de_escrita.sql replaces this repeat by the caller's.
  WHILE (1 = 1) DO
  BEGIN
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
      LEAVE;
    WHEN GDSCODE update_conflict, GDSCODE deadlock DO
      BEGIN
        TENTATIVAS = TENTATIVAS + 1;
        IF (TENTATIVAS >= 10) THEN EXCEPTION;
      END
    END
  END
END^

-- Sends product stock to production: QUANTIDADE leaves the product's stock
-- and QUANTIDADE x QUANTIDADECONVERSAO of the product enters the stock of
-- its raw material; the move is recorded in TRANSFERENCIAESTOQUE.
-- Both stocks change by plain increments under the rows' locks, so
-- concurrent movements are never lost, and the product's stock is checked
-- after its own update: a transfer larger than the stock is refused even
-- when the stock fell after the window read it.
CREATE PROCEDURE PROC_TRANSFEREESTOQUE (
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
DECLARE VARIABLE TENTATIVAS INTEGER = 0;
BEGIN
  -- Another terminal may hold a stock row: the statement waits for it and,
  -- when that transaction commits, the change is tried again on the new
  -- stock. What a failed try wrote before the conflict was kept, though:
  -- 0017_conflitos_de_escrita.sql replaces this repeat by the caller's.
  WHILE (1 = 1) DO
  BEGIN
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
      LEAVE;
    WHEN GDSCODE update_conflict, GDSCODE deadlock DO
      BEGIN
        TENTATIVAS = TENTATIVAS + 1;
        IF (TENTATIVAS >= 10) THEN EXCEPTION;
      END
    END
  END
END^

-- Confirms the initial inventory: each product listed in INVENTARIOINICIAL
-- takes the counted quantity as its current stock, and the company's
-- DATACONFIRMACAOESTOQUE gets today's date. The date is set first and only
-- while it is still empty, so the inventory is applied once even when two
-- computers confirm it at the same time.
CREATE PROCEDURE PROC_CONFIRMAESTOQUEINICIAL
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
         WHERE DATACONFIRMACAOESTOQUE IS NULL;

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

-- Takes one line of the price table into TMP_ABCFARMA.
CREATE PROCEDURE PROC_ABCFARMA (
  SECAOMEDICAMENTOS  INTEGER,
  SUBSECAOGENERICO   INTEGER,
  CODBARRAS          VARCHAR(20),
  CODLABOR           INTEGER,
  NOMELABOR          VARCHAR(60),
  NOMEPRODUTO        VARCHAR(120),
  APRESENTACAO       VARCHAR(60),
  PRCUSTO            NUMERIC(15,4),
  LUCRO              NUMERIC(15,4),
  PRVENDA            NUMERIC(15,4),
  PRECOVENDAGLOBAL   NUMERIC(15,4),
  FRACIONAMENTO      INTEGER,
  GENERICO           VARCHAR(3),
  PRATIVO            VARCHAR(150),
  LISTA              VARCHAR(1))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_ABCFARMA ainda não está disponível nesta versão.';
END^

-- Applies the TMP_ABCFARMA rows marked ALTERARPRECO = 'Y' to the products.
CREATE PROCEDURE PROC_GRAVAPRECOABCFARMA
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_GRAVAPRECOABCFARMA ainda não está disponível nesta versão.';
END^

-- The price list: one row per product.
CREATE PROCEDURE PROC_GERAPRECO
RETURNS (
  CODIGO             VARCHAR(20),
  PRODUTO            VARCHAR(200),
  SECAO              VARCHAR(60),
  CODIGOSUBSECAO     INTEGER,
  CODIGOLABORATORIO  INTEGER,
  LABORATORIO        VARCHAR(60),
  PRECOPRAZO         NUMERIC(15,4),
  PRECOVISTA         NUMERIC(15,4),
  ESTOQUEATUAL       NUMERIC(15,3))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_GERAPRECO ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Records the invoice held in the terminal's AUXDADOSNOTA and AUXCADASTRANOTA
-- rows, with its stock and cost effects.
CREATE PROCEDURE PROC_CADASTRANOTA (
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
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_CADASTRANOTA ainda não está disponível nesta versão.';
END^

-- Documents of the period for the Sintegra record 61.
CREATE PROCEDURE PROC_REGISTRO61 (
  DATAINICIAL  DATE,
  DATAFINAL    DATE)
RETURNS (
  DATA                 DATE,
  MODELO               VARCHAR(2),
  SERIE                VARCHAR(3),
  SUBSERIE             VARCHAR(2),
  ALIQUOTA             NUMERIC(15,4),
  NUMERO               INTEGER,
  VALORTOTAL           NUMERIC(15,2),
  BASECALCULO          NUMERIC(15,2),
  VALORICMS            NUMERIC(15,2),
  OUTRAS               NUMERIC(15,2),
  ISENTANAOTRIBUTADAS  NUMERIC(15,2))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_REGISTRO61 ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Each product's stock at a date (Sintegra record 74 and the stock report).
-- UNIDADE, ALIQUOTAICMS and NCM are also read, by the Sintegra record 75.
CREATE PROCEDURE PROC_REGISTRO74 (
  DATAESTOQUE  DATE)
RETURNS (
  CODIGO        VARCHAR(20),
  PRODUTO       VARCHAR(120),
  PRECOCUSTO    NUMERIC(15,4),
  ESTOQUEATUAL  NUMERIC(15,3),
  LABORATORIO   INTEGER,
  PRECOVENDA    NUMERIC(15,4),
  SECAO         INTEGER,
  SUBSECAO      INTEGER,
  FORNECEDOR    INTEGER,
  UNIDADE       VARCHAR(6),
  ALIQUOTAICMS  NUMERIC(15,4),
  NCM           VARCHAR(10))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_REGISTRO74 ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Computes the fines of one customer's overdue instalments at the date.
CREATE PROCEDURE PROC_CALCULAMULTA (
  CODIGO  INTEGER,
  DATA    DATE)
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_CALCULAMULTA ainda não está disponível nesta versão.';
END^

-- Computes the fines of every customer's overdue instalments at the date.
CREATE PROCEDURE PROC_CALCULAMULTAGERAL (
  DATA  DATE)
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_CALCULAMULTAGERAL ainda não está disponível nesta versão.';
END^

-- The customer's statement with its running balance.
CREATE PROCEDURE PROC_FICHA (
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
  EXCEPTION E_NAO_DISPONIVEL 'PROC_FICHA ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Computes the preview of an agreement remittance ('Y') or creates it ('N').
CREATE PROCEDURE PROC_GERAREMESSACONVENIO (
  CAIXA                  INTEGER,
  CONVENIO               INTEGER,
  DATALIMITE             DATE,
  GRAVARARQUIVOAUXILIAR  CHAR(1))
RETURNS (
  REMESSA  INTEGER)
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_GERAREMESSACONVENIO ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- The detailed statement of an agreement remittance.
CREATE PROCEDURE PROC_CALCULAVALORCONVENIO (
  CONVENIO    INTEGER,
  DATALIMITE  DATE,
  REMESSA     INTEGER)
RETURNS (
  CODIGOCLIENTE  INTEGER,
  CLIENTE        VARCHAR(60),
  DATA           DATE,
  PRODUTO        VARCHAR(200),
  QUANTIDADE     NUMERIC(15,3),
  PRECOUNITARIO  NUMERIC(15,4),
  SUBTOTAL       NUMERIC(15,2),
  DESCONTO       NUMERIC(15,2),
  VALORTOTAL     NUMERIC(15,2),
  VALORCOMPRA    NUMERIC(15,2),
  VALORPAGO      NUMERIC(15,2),
  VALORMULTA     NUMERIC(15,2),
  VALORDESCONTO  NUMERIC(15,2),
  VALORPAGAR     NUMERIC(15,2))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_CALCULAVALORCONVENIO ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Cancels an agreement remittance.
CREATE PROCEDURE PROC_CANCELAREMESSACONVENIO (
  REMESSA  INTEGER)
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_CANCELAREMESSACONVENIO ainda não está disponível nesta versão.';
END^

-- Generates the bank slips or automatic debits of a customer.
CREATE PROCEDURE PROC_GERACOBRANCA (
  CODIGOCLIENTE     INTEGER,
  BANCO             INTEGER,
  CLASSECOBRANCA    INTEGER,
  DATAINICIAL       DATE,
  DATAFINAL         DATE,
  VENCIMENTO        DATE,
  VALORMINIMO       NUMERIC(15,2),
  TAXABOLETO        NUMERIC(15,2),
  CARTEIRA          VARCHAR(5),
  VENCDIF           CHAR(1),
  DEBITOAUTOMATICO  CHAR(1))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_GERACOBRANCA ainda não está disponível nesta versão.';
END^

-- Settles one charge from a line of a bank return file. BOLETO is wider than
-- the charge identity: a return line may carry a longer identity, which then
-- finds no charge instead of failing the call.
CREATE PROCEDURE PROC_RETORNOCOBRANCA (
  BANCO             INTEGER,
  CONTA             VARCHAR(20),
  BOLETO            VARCHAR(30),
  VALORORIGINAL     NUMERIC(15,2),
  VALORPAGAMENTO    NUMERIC(15,2),
  VALPAGSTR         VARCHAR(20),
  DATAPAGAMENTO     DATE,
  VENCIMENTO        VARCHAR(20),
  CENTROCUSTO       INTEGER,
  OPERADOR          VARCHAR(60),
  DEBITOAUTOMATICO  CHAR(1))
RETURNS (
  MENSAGEM  VARCHAR(255))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_RETORNOCOBRANCA ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Undoes the charges of a range of customers and due dates.
CREATE PROCEDURE PROC_DESFAZCOBRANCA (
  CODIGOINICIAL   INTEGER,
  CODIGOFINAL     INTEGER,
  BANCO           INTEGER,
  VENCINICIAL     DATE,
  VENCFINAL       DATE,
  CLASSECOBRANCA  INTEGER)
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_DESFAZCOBRANCA ainda não está disponível nesta versão.';
END^

-- Cancels one item of a cash sale.
CREATE PROCEDURE PROC_CANCVENDAVISTA (
  SEQUENCIAL      INTEGER,
  CODIGOOPERADOR  INTEGER,
  OPERADOR        VARCHAR(60))
RETURNS (
  MENSAGEM  VARCHAR(255))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_CANCVENDAVISTA ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Reverses a whole sale by its document identity.
CREATE PROCEDURE PROC_EXTORNAVENDA_ECF (
  NUMEROSERIE     VARCHAR(20),
  NUMEROCOO       INTEGER,
  CODIGOOPERADOR  INTEGER,
  OPERADOR        VARCHAR(60))
RETURNS (
  MENSAGEM  VARCHAR(255))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_EXTORNAVENDA_ECF ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Reverses a receipt of instalments.
CREATE PROCEDURE PROC_EXTORNAPAGAMENTO_ECF (
  NUMEROSERIE     VARCHAR(20),
  NUMEROCOO       INTEGER,
  CLIENTE         INTEGER,
  CODIGOOPERADOR  INTEGER,
  OPERADOR        VARCHAR(60))
RETURNS (
  MENSAGEM  VARCHAR(255))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_EXTORNAPAGAMENTO_ECF ainda não está disponível nesta versão.';
  SUSPEND;
END^

-- Records a Farmácia Popular reversal of one item.
CREATE PROCEDURE PROC_EXTORNOFP (
  SEQUENCIALVENDA       INTEGER,
  CODIGOPRODUTO         VARCHAR(20),
  QUANTIDADESOLICITADA  NUMERIC(15,4),
  QUANTIDADEEXTORNADA   NUMERIC(15,4),
  AUTORIZACAOEXTORNO    VARCHAR(30),
  CODIGOOPERADOR        INTEGER,
  OPERADOR              VARCHAR(60))
AS
BEGIN
  EXCEPTION E_NAO_DISPONIVEL 'PROC_EXTORNOFP ainda não está disponível nesta versão.';
END^

SET TERM ; ^

COMMIT;
