// The datasets the back office's data module reads itself, each described
// once: what it selects, the table and key it writes, the generator of new
// keys and its record rules. They read in the read-only transaction unless
// they say otherwise. A post reads its own row again, with its computed
// columns and the server's changes: no refresh after posting.

#include "backoffice/dados/Consultas.h"

#include "backoffice/dados/RegrasConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/dados/ModuloDados.h"

namespace dolvero::retaguarda {

namespace {

using regras::despreparaAoFechar;

// What one window writes in the table shows in the others' rows (the
// module's own among them: the settings it reads, the session user's row).
void seguidaPelasOutras(Consulta &consulta, ModuloDados &modulo)
{
    despreparaAoFechar(consulta, modulo);
    const auto avisa = [&modulo](Consulta &gravada) { modulo.atualizaConsultas(gravada.tabela(), &gravada); };
    consulta.AfterPost = avisa;
    consulta.AfterDelete = avisa;
}

} // namespace

namespace consultas {

// The employees; the module's own is on the session user.
const DefinicaoConsulta TBFuncionarios{
    .nome = "TBFuncionarios",
    .selecao = "SELECT CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, ADMISSAO, DEMISSAO, HORAENTRADA,"
               " INTERVALOENTRADA, INTERVALOSAIDA, HORASAIDA, COMISSAO, RG, CPF, CARTEIRA, SERIE, TELEFONE, CELULAR,"
               " EMAIL, FUNCAO, SENHA, EXPIRACAO, ADMINISTRADOR, CADASTRO, FINANCEIROS, RELATORIOS, ESTOQUE, FISCAL,"
               " PDV, CANCELAMENTOS, BACKUP, EXCLUSAO, XML, ABCFARMA, MOVIMENTACAO, NASCIMENTO, SENHAFARMACIAPOPULAR"
               " FROM FUNCIONARIOS",
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"}, .ordem = "ORDER BY NOME",
    .tabela = "FUNCIONARIOS", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_FUNCIONARIOS_ID"},
    .regras = seguidaPelasOutras};

// The company; the module's own is read by the forms for the settings.
const DefinicaoConsulta TBPadrao{
    .nome = "TBPadrao",
    .selecao =
        "SELECT CODIGO, RAZAOSOCIAL, NOME, ENDERECO, NUMERO, BAIRRO, COMPLEMENTO, CIDADE, ESTADO, CEP, CODIGOMUNICIPIO,"
        " CGC, INSCRICAOESTADUAL, INSCRICAOMUNICIPAL, TELEFONE, FAX, EMAIL, CONTATO, NOMECONTABILISTA, CPFCONTABILISTA,"
        " CRCCONTABILISTA, DIRETORIOFOTOS, TIPOMULTA, JUROS, MORA, TOLERANCIA, DESCONTO, DESCONTORECEBIMENTO, CCUSTOPDV,"
        " ISENTAMULTA, PRECODODIA, BLOQUEIACLIENTE, DIASPARABLOQUEIO, LIMITEDECOMPRA, PRECODODIATODOSPROD, SENHAGERENTE,"
        " DATAULTIMOARQUIVOANVISA, CPFRESPONSAVELANVISA, EMAILEMPRESA, SENHAANVISA, ITENSPORNOTA, NUMEROLICENCA,"
        " NUMEROCRF, BMPOREGIAO, NOMERESPONSAVEL, SECRETARIASAUDE, VIGILANCIASANITARIA, PORTARIABSPO,"
        " NUMERORECEITABRANCA, ENTERPARAPESQUISAR, MODULO, LOGINFARMACIAPOPULAR, SENHAFARMACIAPOPULAR,"
        " ATIVARNOTAFISCALPAULISTA, LOGINNOTAFISCALPAULISTA, SENHANOTAFISCALPAULISTA, EXIBEDESCONTOPRODUTO,"
        " EXIBEDESCONTOPRODUTOPESAGEM, DATACONFIRMACAOESTOQUE, NUMEROCOMPROVANTESECF, REPOSITORIO, SELECIONAVENDEDOR,"
        " BLOQUEIAESTOQUENEGATIVO, BLOQNOVOSMEDATUALIZAPRECO, NAOATUALIZALABORATORIO, EXCLUICLIENTESCONVENIO,"
        " PEDIRSENHACAIXA, PEDIRSENHACANCPREVENDA, NUMEROSERIECERTIFICADO, ULTIMANFEGERADA, BLOQUEIAPREVENDACAIXA"
        " FROM PADRAO",
    .ordem = "ORDER BY CODIGO", .tabela = "PADRAO", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_PADRAO_ID"},
    .regras = seguidaPelasOutras};

// The terminals; the module's own is on this computer's.
const DefinicaoConsulta TBKSAut{
    .nome = "TBKSAut", .selecao = "SELECT CAIXA, SERIALHD, TEFTIPO, TEFIPSERVIDOR, TEFIDLOJA FROM KSAUT",
    .tabela = "KSAUT", .chave = {"CAIXA"}, .regras = despreparaAoFechar};

// The fiscal printer, its first row.
const DefinicaoConsulta TBECF{
    .nome = "TBECF",
    .selecao = "SELECT FIRST 1 CODIGO, NUMEROSERIE, MARCA, MODELO, TIPO, MFADICIONAL, NUMEROUSUARIO, NUMEROCAIXA,"
               " NUMEROCADNACIONALECF, VERSAOSOFTWAREBASICO, DATASOFTWAREBASICO, HORASOFTWAREBASICO, CNPJ, IE,"
               " COOINICIAL FROM ECF",
    .tabela = "ECF", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_ECF_ID"}, .regras = despreparaAoFechar};

const DefinicaoConsulta TBAuxParc{
    .nome = "TBAuxParc", .selecao = "SELECT CAIXA, VENCIMENTO, VALOR FROM AUXPARCELAMENTO",
    .where = {"WHERE CAIXA = :CAIXA"}, .ordem = "ORDER BY VENCIMENTO", .tabela = "AUXPARCELAMENTO",
    .chave = {"CAIXA", "VENCIMENTO"}};

const DefinicaoConsulta TBSessaoCaixa{
    .nome = "TBSessaoCaixa",
    .selecao = "SELECT TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO, TROCOINICIAL, OPERADOR FROM SESSAOCAIXA",
    .tabela = "SESSAOCAIXA", .chave = {"TERMINAL", "IDSESSAO"}};

const DefinicaoConsulta DataServidor{
    .nome = "DataServidor", .selecao = "SELECT CURRENT_DATE DATA FROM RDB$DATABASE",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// Statements filled at run time by their users.
const DefinicaoConsulta QExec{
    .nome = "QExec", .selecao = {}, .leitura = DefinicaoConsulta::Leitura::Gravacao};
const DefinicaoConsulta NumRegistro{
    .nome = "NumRegistro", .selecao = {}, .leitura = DefinicaoConsulta::Leitura::Gravacao};

const std::vector<const DefinicaoConsulta *> &doModulo()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBFuncionarios, &TBPadrao, &TBKSAut, &TBECF, &TBAuxParc, &TBSessaoCaixa, &DataServidor, &QExec, &NumRegistro};
    return definicoes;
}

} // namespace consultas

} // namespace dolvero::retaguarda
