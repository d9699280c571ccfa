// The datasets of the billing windows: the bank accounts that issue slips
// and debits, the automatic debits, the run's charges and individual
// selection, the collection letters and the mail settings.

#include "backoffice/cobranca/ConsultasCobranca.h"

#include "backoffice/dados/RegrasConsulta.h"

namespace dolvero::retaguarda::consultas {

namespace {

using regras::despreparaAoFechar;

const QString ColunasBancos = QStringLiteral(
    "SELECT CODIGO, CONTACORRENTE, NOME, AGENCIA, CODIGOBOLETO, LAYOUTRETORNO, LAYOUTBANCO, DIRETORIORECEPCAO,"
    " EXTENSAORECEPCAO, VALORBOLETO, CONVERTEMAIUSCULO, VALORMINIMO, MENSAGEM1, MENSAGEM2, MENSAGEM3, MENSAGEM4,"
    " MENSAGEM5, MENSAGEM6, CODIGOCEDENTE, CEDENTE, CNPJ, DEBAUTNUMEROREMESSA, DEBAUTCONVENIO, DEBAUTLAYOUTEMISSAO,"
    " DEBAUTLAYOUTRETORNO, DEBAUTDIRETORIOEMISSAO, DEBAUTDIRETORIORETORNO, DEBAUTEXTENSAOREMESSA,"
    " DEBAUTEXTENSAORETORNO, DEBAUTNOMEARQUIVO, DEBAUTNUMERODIGITOSCLIENTE FROM BANCOS");

} // namespace

const DefinicaoConsulta TBContaBancaria{
    .nome = "TBContaBancaria", .selecao = ColunasBancos,
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"}, .ordem = "ORDER BY NOME", .tabela = "BANCOS",
    .chave = {"CODIGO", "CONTACORRENTE"}, .regras = despreparaAoFechar};

const DefinicaoConsulta TBBancos{
    .nome = "TBBancos", .selecao = ColunasBancos, .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"},
    .ordem = "ORDER BY NOME", .tabela = "BANCOS", .chave = {"CODIGO", "CONTACORRENTE"}};

const DefinicaoConsulta TBDebitoAutomatico{
    .nome = "TBDebitoAutomatico",
    .selecao = "SELECT SEQUENCIAL, CLIENTE, BANCODEBITO, AGENCIADEBITO, CONTADEBITO, DATAINCLUSAO"
               " FROM DEBITOAUTOMATICO",
    .where = {"WHERE CLIENTE = :CLIENTE"}, .tabela = "DEBITOAUTOMATICO", .chave = {"SEQUENCIAL"}};

const DefinicaoConsulta TBAuxCobranca{
    .nome = "TBAuxCobranca",
    .selecao = "SELECT SEQUENCIAL, CODIGO, NOME, ENDERECO, CIDADE, DOCUMENTO, BOLETO, NOSSONUMERO, NUMERODOCUMENTO,"
               " CARTEIRA, VENCIMENTO, BANCO, VALORPRODUTOS, MULTAPREVISTA, TAXABOLETO, VALORTOTAL, CODIGODEBARRA,"
               " REPNUMERICA, MENSDEBAUT FROM AUXCOBRANCAS",
    .tabela = "AUXCOBRANCAS", .chave = {"SEQUENCIAL"}};

const DefinicaoConsulta TBSelInd{
    .nome = "TBSelInd", .selecao = "SELECT CODIGO, NOME FROM COBRANCAINDIVIDUAL", .ordem = "ORDER BY NOME",
    .tabela = "COBRANCAINDIVIDUAL", .chave = {"CODIGO"}};

const DefinicaoConsulta TBCarta{
    .nome = "TBCarta", .selecao = "SELECT CODIGO, DESCRICAO FROM CONFIGURACAOCARTACOBRANCA",
    .pesquisa = {.parametro = "DESCRICAO", .codigo = "CODIGO", .nome = "DESCRICAO"}, .ordem = "ORDER BY DESCRICAO",
    .tabela = "CONFIGURACAOCARTACOBRANCA", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_CONFIGCARTACOBRANCA_ID"}};

const DefinicaoConsulta TBConfigEMail{
    .nome = "TBConfigEMail",
    .selecao = "SELECT SEQUENCIAL, ASSUNTO, EMAIL, SERVIDOR, USUARIO, SENHA, PORTA, CORPO, ANEXO, CORPONFE,"
               " ASSUNTONFE, REQUERSSL FROM CONFIGURACAOEMAIL",
    .ordem = "ORDER BY SEQUENCIAL", .tabela = "CONFIGURACAOEMAIL", .chave = {"SEQUENCIAL"},
    .gerador = {"SEQUENCIAL", "GEN_CONFIGURACAOEMAIL_ID"}};

// The accounts that issue slips, by name, each as the choice shows it
// ("104 - CAIXA").
const DefinicaoConsulta QBancosBoleto{
    .nome = "QBancos",
    .selecao = "SELECT CODIGOBOLETO, NOME, CODIGOBOLETO || ' - ' || NOME AS DESCRICAO FROM BANCOS",
    .where = {"WHERE CODIGOBOLETO IS NOT NULL"}, .ordem = "ORDER BY NOME"};

// The slips of one account in a period, ordered by day and payer's name:
// those issued (the charges, by due date) or those received (the receipts,
// by the day they were paid).
const DefinicaoConsulta QBoletosEmitidos{
    .nome = "QBoletosEmitidos",
    .selecao = "SELECT C.VENCIMENTO, CLI.NOME, C.VALORPRODUTOS, C.MULTAPREVISTA, C.TAXABOLETO, C.VALORTOTAL, C.BOLETO"
               " FROM COBRANCAS C LEFT JOIN CLIENTES CLI ON (C.CODIGO = CLI.CODIGO)",
    .where = {"WHERE (C.VENCIMENTO BETWEEN :DATAINICIAL AND :DATAFINAL) AND (C.BANCO = :BANCO)"},
    .ordem = "ORDER BY C.VENCIMENTO, CLI.NOME"};

const DefinicaoConsulta QBoletosRecebidos{
    .nome = "QBoletosRecebidos",
    .selecao = "SELECT R.DATA, C.NOME, R.PRODUTOS, R.MULTA, R.BOLETO, R.TOTAL"
               " FROM RECIBOS R LEFT JOIN CLIENTES C ON (R.CODIGO = C.CODIGO)",
    .where = {"WHERE (R.DATA BETWEEN :DATAINICIAL AND :DATAFINAL) AND (R.BANCO = :BANCO)"},
    .ordem = "ORDER BY R.DATA, C.NOME"};

// Undoes the slips of a range of customers' codes, an account, a range of
// due dates and, when given, a collection class; run in the window's own
// transaction.
const DefinicaoConsulta ProcDesfazCobranca{
    .nome = "ProcDesfaz",
    .selecao = "EXECUTE PROCEDURE PROC_DESFAZCOBRANCA(:CODIGOINICIAL, :CODIGOFINAL, :BANCO, :VENCINICIAL, :VENCFINAL,"
               " :CLASSECOBRANCA)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

const std::vector<const DefinicaoConsulta *> &cobranca()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBContaBancaria, &TBBancos, &TBDebitoAutomatico, &TBAuxCobranca, &TBSelInd, &TBCarta, &TBConfigEMail, &QBancosBoleto,
        &QBoletosEmitidos, &QBoletosRecebidos};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
