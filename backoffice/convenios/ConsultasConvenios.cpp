// The datasets of the agreements' windows: the agreements with their
// members and subclass discounts, and the remittances: their making, file,
// statement, settling and cancelling.

#include "backoffice/convenios/ConsultasConvenios.h"

#include "backoffice/dados/RegrasConsulta.h"

namespace dolvero::retaguarda::consultas {

namespace {

using regras::despreparaAoFechar;

} // namespace

// Searched by the internal code or the name.
const DefinicaoConsulta TBConvenios{
    .nome = "TBConvenios",
    .selecao = "SELECT CODIGO, CODIGOINTERNO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, TELEFONE, CELULAR,"
               " DESCONTO, CGC, INSCRICAOESTADUAL, EMAIL, LIMITE, BLOQUEIACONVENIO FROM CONVENIOS",
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGOINTERNO", .nome = "NOME"}, .ordem = "ORDER BY NOME",
    .tabela = "CONVENIOS", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_CONVENIOS_ID"},
    .regras = despreparaAoFechar};

const DefinicaoConsulta TBConvSecao{
    .nome = "TBConvSecao",
    .selecao = "SELECT D.CONVENIO, D.SUBSECAO, S.NOME, D.DESCONTOVISTA, D.DESCONTOPRAZO, D.BLOQUEADA"
               " FROM DESCONTOCONVENIOSUBSECAO D LEFT JOIN SUBSECAO S ON D.SUBSECAO = S.CODIGO",
    .where = {"WHERE D.CONVENIO = :CONVENIO"}, .ordem = "ORDER BY S.NOME", .tabela = "DESCONTOCONVENIOSUBSECAO",
    .chave = {"CONVENIO", "SUBSECAO"}};

const DefinicaoConsulta TBAuxConvenio{
    .nome = "TBAuxConvenio",
    .selecao = "SELECT CAIXA, CONVENIO, CODIGOCLIENTE, CLIENTE, VALOR FROM AUXCALCULAVALORCONVENIO",
    .where = {"WHERE CAIXA = :CAIXA"}, .ordem = "ORDER BY CLIENTE", .tabela = "AUXCALCULAVALORCONVENIO",
    .chave = {"CAIXA", "CONVENIO", "CODIGOCLIENTE"}};

// The members of the agreement :CONVENIO, by name.
const DefinicaoConsulta QConveniados{
    .nome = "QConveniados", .selecao = "SELECT CODIGO, NOME, CIC, RG, CONVENIOS FROM CLIENTES",
    .where = {"WHERE CONVENIOS = :CONVENIO"}, .ordem = "ORDER BY NOME"};

// Another agreement than :CODIGO with the internal code :CODIGOINTERNO.
const DefinicaoConsulta QCodigoInterno{
    .nome = "QCodigoInterno", .selecao = "SELECT FIRST 1 CODIGO, NOME FROM CONVENIOS",
    .where = {"WHERE CODIGOINTERNO = :CODIGOINTERNO AND CODIGO IS DISTINCT FROM :CODIGO"}};

// The agreements of the internal code typed (:NOME) or a name beginning with
// it.
const DefinicaoConsulta QConveniosPesquisa{
    .nome = "QConvenios", .selecao = "SELECT CODIGO, CODIGOINTERNO, NOME FROM CONVENIOS",
    .where = {"WHERE CAST(CODIGOINTERNO AS VARCHAR(50)) = :NOME", "OR NOME STARTING WITH :NOME"},
    .ordem = "ORDER BY NOME"};

// How many remittances of the agreement :CONVENIO are open.
const DefinicaoConsulta QRemessaAberta{
    .nome = "QRemessaAberta", .selecao = "SELECT COALESCE(COUNT(*), 0) AS REMESSA FROM REMESSACONVENIO",
    .where = {"WHERE CONVENIO = :CONVENIO AND STATUS = 'Em aberto'"}};

// Makes the remittance of an agreement up to a date and gives its number;
// run in the window's own transaction, with the file's reading below.
const DefinicaoConsulta ProcGeraRemessa{
    .nome = "ProcGeraRemessa",
    .selecao = "SELECT REMESSA FROM PROC_GERAREMESSACONVENIO(:CAIXA, :CONVENIO, :DATALIMITE, :GRAVARARQUIVOAUXILIAR)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// The sales of the remittance :REMESSA, as its file lists them, each once
// whatever the number of its instalments in it.
const DefinicaoConsulta QArquivoRemessa{
    .nome = "QArquivoRemessa",
    .selecao = "SELECT COALESCE(V.NUMEROCOO, 0) AS NUMEROCOO, V.DATA, V.ATENDENTE, C.NOME, C.MATRICULA,"
               " SUM(V.PRECOTOTAL) AS PRECOTOTAL"
               " FROM VENDAS V INNER JOIN CLIENTES C ON V.CODIGOCLIENTE = C.CODIGO"
               " WHERE V.CANCELAMENTO IS NULL"
               " AND EXISTS (SELECT 1 FROM PARCELADECOMPRA P WHERE P.CODIGOVENDA = V.VENDA AND P.REMESSACONVENIO = :REMESSA)"
               " GROUP BY V.VENDA, 1, 2, 3, 4, 5"
               " ORDER BY C.NOME, COALESCE(V.NUMEROCOO, 0), V.VENDA",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// The remittances of the number typed (:REMESSA) or of an agreement whose
// name begins with it, the newest first, and the customers of one.
const DefinicaoConsulta QRemessas{
    .nome = "QRemessas",
    .selecao = "SELECT R.REMESSA, C.NOME, R.CONVENIO, R.DATALIMITE, R.VALORTOTAL, R.STATUS, C.CODIGOINTERNO"
               " FROM REMESSACONVENIO R LEFT JOIN CONVENIOS C ON (R.CONVENIO = C.CODIGO)",
    .where = {"WHERE CAST(R.REMESSA AS VARCHAR(60)) = :REMESSA", "OR C.NOME STARTING WITH :REMESSA"},
    .ordem = "ORDER BY R.REMESSA DESC"};

// The remittance's customers, the code as six digits; :REMESSA.
const DefinicaoConsulta QClientesRemessa{
    .nome = "QClientesRemessa",
    .selecao = "SELECT CAST(LPAD(CODIGOCLIENTE, 6, '0') AS VARCHAR(6)) AS CODIGOCLIENTE, CLIENTE, VALOR"
               " FROM ITENSREMESSACONVENIO WHERE REMESSA = :REMESSA ORDER BY CLIENTE"};

// Cancels the remittance :REMESSA, and settles it as a receipt of the till;
// run in the window's own transaction.
const DefinicaoConsulta ProcCancelaRemessa{
    .nome = "ProcCancelaRemessa", .selecao = "EXECUTE PROCEDURE PROC_CANCELAREMESSACONVENIO(:REMESSA)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

const DefinicaoConsulta ProcQuitaRemessa{
    .nome = "ProcQuitaRemessa",
    .selecao = "EXECUTE PROCEDURE PROC_EXECUTABAIXACONVENIO(:DATAMOVIMENTO, :NUMEROSERIE, :REMESSA, :VALORDINHEIRO,"
               " :CAIXA, NEXT VALUE FOR GEN_NUMEROCOO, :CONTADOR, :IDSESSAO, :RECEBIMENTORETAGUARDA)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// The statement's rows: PROC_CALCULAVALORCONVENIO(:CONVENIO, :DATALIMITE,
// :REMESSA) with the customer's code as six digits.
const DefinicaoConsulta QExtratoRemessa{
    .nome = "QExtratoRemessa",
    .selecao = "SELECT CAST(LPAD(CODIGOCLIENTE, 6, '0') AS VARCHAR(6)) AS CODIGOCLIENTE, CLIENTE,"
               " CAST(LPAD(CODIGOCLIENTE, 6, '0') AS VARCHAR(6)) || ' - ' || COALESCE(CLIENTE, '') AS NOMECLIENTE,"
               " DATA, PRODUTO, QUANTIDADE, PRECOUNITARIO, SUBTOTAL, DESCONTO, VALORTOTAL, VALORCOMPRA, VALORPAGO,"
               " VALORMULTA, VALORDESCONTO, VALORPAGAR FROM PROC_CALCULAVALORCONVENIO(:CONVENIO, :DATALIMITE, :REMESSA)"};

// The company's name and phone, and its address, under the statement's
// titles.
const DefinicaoConsulta QEmpresaRemessa{
    .nome = "QEmpresa",
    .selecao = "SELECT FIRST 1 NOME || '     -:-     ' || COALESCE(TRIM(TELEFONE), '') AS EMPRESA,"
               " TRIM(ENDERECO) || ' N° ' || COALESCE(TRIM(NUMERO), '') || ' -:- '"
               " || COALESCE(TRIM(BAIRRO), '') || ' -:- ' || COALESCE(TRIM(CIDADE), '') || ' -:- '"
               " || COALESCE(TRIM(ESTADO), '') || ' -:- ' || COALESCE(TRIM(CEP), '') AS ENDERECO FROM PADRAO",
    .ordem = "ORDER BY CODIGO"};

const std::vector<const DefinicaoConsulta *> &convenios()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBConvenios,      &TBConvSecao, &TBAuxConvenio,     &QConveniados,   &QCodigoInterno, &QConveniosPesquisa,
        &QRemessaAberta,   &QArquivoRemessa, &QRemessas,   &QClientesRemessa,  &QExtratoRemessa, &QEmpresaRemessa};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
