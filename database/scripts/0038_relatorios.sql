-- Database structure: what the back office's reports read and bring up to
-- date. Their parameters and outputs stay as 0003_procedimentos.sql
-- declares them; CREATE OR ALTER keeps the grants 0006_permissoes.sql gave
-- them.
--
-- PROC_GERAPRECO: the price list, one row per product of the catalogue:
-- * CODIGO; PRODUTO, the name followed by the presentation;
-- * SECAO, the name of the product's class (null without a class),
--   CODIGOSUBSECAO, CODIGOLABORATORIO and LABORATORIO (the laboratory's
--   name), ESTOQUEATUAL (null as 0);
-- * PRECOVISTA and PRECOPRAZO, what the checkout charges today for one unit
--   sold for cash and on credit to a customer without discounts of his own,
--   as PROC_CADASTRAITEMNAVENDA (0018_etiqueta_balanca.sql) prices it:
--   - cash: the cash promotion price PRECOPROMVISTA when it is not zero, or
--     the price a promotion recorded only as its percentage DESCPROMVISTA
--     gives (PRECOVENDA less that percent cut to cents), brought to two
--     decimals; without a promotion, PRECOVENDA less the shop's cash
--     discount PADRAO.DESCONTO percent cut to cents, brought to two
--     decimals;
--   - credit: PRECOPROMPRAZO when it is not zero, or the price of
--     DESCPROMPRAZO likewise, else PRECOVENDA;
--   - a weighed product (a code of 7 characters beginning with "2") counts
--     its promotion only while it is current (today within
--     INICIOPROM..FINALPROM, or both empty); with its promotion sent to the
--     scale (PADRAO.EXIBEDESCONTOPRODUTOPESAGEM not 'Y') both prices are the
--     scale's price per kilo: the current cash promotion, else PRECOVENDA.
--   A product without a sale price lists 0.
-- It writes nothing.
--
-- PROC_CALCULAMULTAGERAL(DATA): the fines of every customer's open
-- instalments brought up to the date (today when null), by the house rule
-- of PROC_CALCULAMULTA, which it calls once for each customer with an open
-- instalment (VALORRESTANTE not 0). The customers are read first, whole,
-- so the instalments each call rewrites are not met again. An instalment
-- without a customer belongs to no one's fines.
--
-- IX_VENDAS_PRODUTO_DATA: a product's sales of a period are found without
-- reading its other sales (the stock report's products moved or not moved
-- in a period, the purchase suggestion's products sold in one).

SET SQL DIALECT 3;
SET NAMES ISO8859_1;

CREATE INDEX IX_VENDAS_PRODUTO_DATA ON VENDAS (CODIGOPRODUTO, DATA);

COMMIT;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PROC_GERAPRECO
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
DECLARE VARIABLE HOJE DATE;
DECLARE VARIABLE DESCONTOEMPRESA NUMERIC(15,4);
DECLARE VARIABLE PROMOCAOBALANCA CHAR(1);
DECLARE VARIABLE PRECOVENDA NUMERIC(15,4);
DECLARE VARIABLE PROMVISTA NUMERIC(15,4);
DECLARE VARIABLE PROMPRAZO NUMERIC(15,4);
DECLARE VARIABLE DESCVISTA NUMERIC(15,4);
DECLARE VARIABLE DESCPRAZO NUMERIC(15,4);
DECLARE VARIABLE INICIOPROM DATE;
DECLARE VARIABLE FINALPROM DATE;
DECLARE VARIABLE PROMOCAO NUMERIC(15,4);
BEGIN
  HOJE = CURRENT_DATE;
  DESCONTOEMPRESA = 0;
  PROMOCAOBALANCA = 'N';
  SELECT FIRST 1 COALESCE(D.DESCONTO, 0), COALESCE(D.EXIBEDESCONTOPRODUTOPESAGEM, 'N')
    FROM PADRAO D
    INTO :DESCONTOEMPRESA, :PROMOCAOBALANCA;

  FOR SELECT P.CODIGO, TRIM(COALESCE(P.PRODUTO, '') || ' ' || COALESCE(P.APRESENTACAO, '')), S.SECAO,
             P.SUBSECAO, P.LABORATORIO, L.NOME, COALESCE(P.ESTOQUEATUAL, 0), COALESCE(P.PRECOVENDA, 0),
             P.PRECOPROMVISTA, P.PRECOPROMPRAZO, P.DESCPROMVISTA, P.DESCPROMPRAZO, P.INICIOPROM, P.FINALPROM
        FROM PRODUTOS P
        LEFT JOIN SECAO S ON S.CODIGO = P.SECAO
        LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO
        INTO :CODIGO, :PRODUTO, :SECAO, :CODIGOSUBSECAO, :CODIGOLABORATORIO, :LABORATORIO, :ESTOQUEATUAL,
             :PRECOVENDA, :PROMVISTA, :PROMPRAZO, :DESCVISTA, :DESCPRAZO, :INICIOPROM, :FINALPROM
  DO
  BEGIN
    IF (CHAR_LENGTH(CODIGO) = 7 AND CODIGO STARTING WITH '2') THEN
    BEGIN
      -- A weighed product: its promotion counts within its period only.
      IF (NOT ((INICIOPROM IS NULL AND FINALPROM IS NULL) OR HOJE BETWEEN INICIOPROM AND FINALPROM)) THEN
      BEGIN
        PROMVISTA = NULL;
        PROMPRAZO = NULL;
        DESCVISTA = NULL;
        DESCPRAZO = NULL;
      END
    END

    IF (CHAR_LENGTH(CODIGO) = 7 AND CODIGO STARTING WITH '2' AND PROMOCAOBALANCA IS DISTINCT FROM 'Y') THEN
    BEGIN
      -- The scale's price per kilo, whatever the sale type.
      PRECOVISTA = IIF(COALESCE(PROMVISTA, 0) > 0, PROMVISTA, PRECOVENDA);
      PRECOPRAZO = PRECOVISTA;
    END
    ELSE
    BEGIN
      PROMOCAO = COALESCE(NULLIF(PROMVISTA, 0),
                          IIF(DESCVISTA > 0, PRECOVENDA - TRUNC(PRECOVENDA * DESCVISTA / 100, 2), NULL));
      IF (PROMOCAO IS NOT NULL) THEN
        PRECOVISTA = CAST(PROMOCAO AS NUMERIC(15,2));
      ELSE
        PRECOVISTA = CAST(PRECOVENDA - TRUNC(PRECOVENDA * DESCONTOEMPRESA / 100, 2) AS NUMERIC(15,2));
      PRECOPRAZO = COALESCE(NULLIF(PROMPRAZO, 0),
                            IIF(DESCPRAZO > 0, PRECOVENDA - TRUNC(PRECOVENDA * DESCPRAZO / 100, 2), NULL),
                            PRECOVENDA);
    END
    SUSPEND;
  END
END^

CREATE OR ALTER PROCEDURE PROC_CALCULAMULTAGERAL (
  DATA  DATE)
AS
DECLARE VARIABLE CLIENTE INTEGER;
DECLARE VARIABLE DIA DATE;
BEGIN
  DIA = COALESCE(DATA, CURRENT_DATE);
  FOR SELECT DISTINCT P.CODIGOCLIENTE
        FROM PARCELADECOMPRA P
       WHERE P.VALORRESTANTE <> 0 AND P.CODIGOCLIENTE IS NOT NULL
        INTO :CLIENTE
  DO
    EXECUTE PROCEDURE PROC_CALCULAMULTA(:CLIENTE, :DIA);
END^

SET TERM ; ^

COMMIT;

GRANT SELECT ON PRODUTOS TO PROCEDURE PROC_GERAPRECO;
GRANT SELECT ON SECAO TO PROCEDURE PROC_GERAPRECO;
GRANT SELECT ON LABORATORIOS TO PROCEDURE PROC_GERAPRECO;
GRANT SELECT ON PADRAO TO PROCEDURE PROC_GERAPRECO;

GRANT SELECT ON PARCELADECOMPRA TO PROCEDURE PROC_CALCULAMULTAGERAL;
GRANT EXECUTE ON PROCEDURE PROC_CALCULAMULTA TO PROCEDURE PROC_CALCULAMULTAGERAL;

COMMIT;
