// The back office's datasets, each described once: what it selects, its
// search, the table and key it writes, the generator of new keys and its
// record rules. Every window makes its own from these (ModuloDados::cria);
// they read in the read-only transaction unless they say otherwise. A post
// reads its own row again, with its computed columns and the server's
// changes: no refresh after posting.

#include "backoffice/dados/Consultas.h"

#include "backoffice/dados/RegrasConsulta.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/PesquisaTexto.h"
#include "common/fb/FbError.h"
#include "common/dinheiro/Money.h"
#include "common/janelas/DialogHost.h"

namespace dolvero::retaguarda {

namespace {

using regras::despreparaAoFechar;
using regras::emBranco;
using regras::inserindo;
using regras::retaguarda;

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

const DefinicaoConsulta TBConfigNota{
    .nome = "TBConfigNota",
    .selecao = "SELECT CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, PERMITIRALTERACAOPRECO,"
               " CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO FROM CONFIGURACAONOTASFISCAIS",
    .pesquisa = {.parametro = "DESCRICAO"},
    .where = {QStringLiteral("WHERE %1").arg(codigoIgualAoTexto(QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"))),
              QStringLiteral("OR DESCRICAO STARTING WITH %1").arg(textoPesquisa(QStringLiteral("DESCRICAO")))},
    .ordem = "ORDER BY DESCRICAO", .tabela = "CONFIGURACAONOTASFISCAIS", .chave = {"CODIGO"},
    .gerador = {"CODIGO", "GEN_CONFIGURACAONOTASFISCAIS_ID"}};

const DefinicaoConsulta TBAuxCadNota{
    .nome = "TBAuxCadNota",
    .selecao = "SELECT CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE, FRACIONAMENTO, SALDO, UNIDADE, CHECADO,"
               " VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO, TRIBUTACAO, ALIQUOTA, BASECALCULO, IPI, CST,"
               " NCM, ALTERARPRECO, BC, ICMS, LOTE, LOTE_FAB, LOTE_VAL, SEGURO, FRETE, OUTROS FROM AUXCADASTRANOTA",
    .where = {"WHERE CAIXA = :CAIXA"}, .ordem = "ORDER BY ITEM", .tabela = "AUXCADASTRANOTA",
    .chave = {"CAIXA", "ITEM"}};

const DefinicaoConsulta TBAuxNota{
    .nome = "TBAuxNota",
    .selecao = "SELECT CAIXA, ITEM, DATA, DATAEMISSAO, CPFCNPJ, INSCRICAOESTADUAL, ESTADO, NOME, CONFIGURACAONOTA,"
               " MODELONOTAFISCAL, SERIENOTAFISCAL, SUBSERIENOTAFISCAL, NUMERONOTAFISCAL, TOTALPRODUTOSNOTA,"
               " DESCONTONOTA, VALORIPINOTA, BASECALCULOICMSNOTA, VALORICMSNOTA, BASECALCULOICMSSTNOTA,"
               " VALORICMSSTNOTA, SEGUROSNOTA, FRETENOTA, OUTROSNOTA, TOTALGERALNOTA, RESSARCIMENTO, COMPLEMENTO"
               " FROM AUXDADOSNOTA",
    .where = {"WHERE CAIXA = :CAIXA"}, .tabela = "AUXDADOSNOTA", .chave = {"CAIXA", "ITEM"},
    .gerador = {"ITEM", "GEN_AUXDADOSNOTA_ID"}};

const DefinicaoConsulta TBAltNota{
    .nome = "TBAltNota",
    .selecao = "SELECT SEQUENCIAL, DATA, DATAEMISSAO, CPFCNPJ, INSCRICAOESTADUAL, ESTADO, NOME, CONFIGURACAONOTA,"
               " NATUREZA, EMISSAO, MODELONOTAFISCAL, SERIENOTAFISCAL, SUBSERIENOTAFISCAL, NUMERONOTAFISCAL,"
               " TOTALPRODUTOSNOTA, DESCONTONOTA, VALORIPINOTA, BASECALCULOICMSNOTA, VALORICMSNOTA,"
               " BASECALCULOICMSSTNOTA, VALORICMSSTNOTA, SEGUROSNOTA, FRETENOTA, OUTROSNOTA, TOTALGERALNOTA,"
               " TIPOFRETE, CHAVENFE, CODIGOOPERADOR, CANCELADO FROM NOTASENTRADASESAIDAS",
    .where = {"WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL"}, .ordem = "ORDER BY DATA",
    .tabela = "NOTASENTRADASESAIDAS", .chave = {"SEQUENCIAL"}};

const DefinicaoConsulta TBValidacao{
    .nome = "TBValidacao",
    .selecao = "SELECT SEQUENCIAL, DATA, HORA, INICIOPERIODO, FINALPERIODO, ACEITO, SEQUENCIALENTRADA,"
               " SEQUENCIALSAIDA, SEQUENCIALPERDA, SEQUENCIALTRANSFERENCIA, HASH FROM VALIDACAOANVISA",
    .ordem = "ORDER BY DATA, HORA", .tabela = "VALIDACAOANVISA", .chave = {"SEQUENCIAL"}, .regras = despreparaAoFechar};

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
        &TBFuncionarios, &TBPadrao,        &TBKSAut,           &TBECF,           &TBAuxParc,      &TBSessaoCaixa,   &TBConfigNota,
        &TBAuxCadNota,   &TBAuxNota,      &TBAltNota,       &TBValidacao,       &DataServidor,      &QExec,           &NumRegistro,
        };
    return definicoes;
}

} // namespace consultas

} // namespace dolvero::retaguarda
