// The datasets of the invoice forms: the invoice types and the CFOP codes,
// the invoice being typed and its items (the terminal's work tables), the
// invoices of a period and the ANVISA validations.

#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"

#include "backoffice/dados/RegrasConsulta.h"
#include "common/consulta/PesquisaTexto.h"

namespace dolvero::retaguarda::consultas {

namespace {

using regras::despreparaAoFechar;

} // namespace

const DefinicaoConsulta TBConfigNota{
    .nome = "TBConfigNota",
    .selecao = "SELECT CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, PERMITIRALTERACAOPRECO,"
               " CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO FROM CONFIGURACAONOTASFISCAIS",
    .pesquisa = {.parametro = "DESCRICAO"},
    .where = {QStringLiteral("WHERE %1").arg(codigoIgualAoTexto(QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"))),
              QStringLiteral("OR DESCRICAO STARTING WITH %1").arg(textoPesquisa(QStringLiteral("DESCRICAO")))},
    .ordem = "ORDER BY DESCRICAO", .tabela = "CONFIGURACAONOTASFISCAIS", .chave = {"CODIGO"},
    .gerador = {"CODIGO", "GEN_CONFIGURACAONOTASFISCAIS_ID"}};

// The CFOP codes, read only, by description: the code starting with the
// search text or the description containing it (any case).
const DefinicaoConsulta QCFOP{
    .nome = "QCFOP",
    .selecao = "SELECT CFCOD, CFNOME, CFNOTA FROM CFOP",
    .pesquisa = {.parametro = "NOME"},
    .where = {QStringLiteral("WHERE (CAST(CFCOD AS VARCHAR(11)) STARTING WITH %1) OR (%2)")
                  .arg(textoPesquisa(QStringLiteral("NOME")),
                       textoMaiusculo(QStringLiteral("CFNOME"), QStringLiteral("CONTAINING"), QStringLiteral("NOME")))},
    .ordem = "ORDER BY CFNOME"};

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

const std::vector<const DefinicaoConsulta *> &notasFiscais()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBConfigNota, &QCFOP, &TBAuxCadNota, &TBAuxNota, &TBAltNota, &TBValidacao};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
