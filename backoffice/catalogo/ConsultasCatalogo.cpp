// The datasets of the catalogue's windows: the products with their rules,
// their classes and subclasses, laboratories, raw materials, price classes
// and suppliers, the look-ups of the product register and its traces.

#include "backoffice/catalogo/ConsultasCatalogo.h"

#include "backoffice/dados/RegrasConsulta.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/PesquisaTexto.h"
#include "common/dinheiro/Money.h"

namespace dolvero::retaguarda::consultas {

namespace {

using regras::despreparaAoFechar;
using regras::emBranco;
using regras::inserindo;
using regras::retaguarda;
namespace produto = colunas::TBProdutos;

// The product's rules before it is written.
void produtoAntesDeGravar(Consulta &produtos, TDatacliente &dm)
{
    // 1. Untaxed products carry no base and no rate.
    static const QStringList semImposto{QStringLiteral("Isenta"), QStringLiteral("Não Tributada"),
                                        QStringLiteral("Substituição Tributária")};
    const QString tributacao = fb::toText(produtos.campo(produto::Tributacao)).value_or(QString()).trimmed();
    if (semImposto.contains(tributacao)) {
        produtos.setCampo(produto::BaseCalculo, fb::toValue(Money()));
        produtos.setCampo(produto::Aliquota, fb::toValue(Money()));
    }

    // 2. A product sold by weight through the scale's labels: a code of 7
    // characters beginning with "2".
    const QString codigo = fb::toText(produtos.campo(produto::Codigo)).value_or(QString());
    if (codigo.size() == 7 && codigo.startsWith(QLatin1Char('2'))) {
        if (dm.valorPadrao(QStringLiteral("EXIBEDESCONTOPRODUTOPESAGEM")) != QLatin1String("Y")) {
            // The credit-sale promotion follows the cash promotion.
            produtos.setCampo(produto::DescPromPrazo, produtos.campo(produto::DescPromVista));
            produtos.setCampo(produto::PrecoPromPrazo, produtos.campo(produto::PrecoPromVista));
        }
        // No fractional sale of a weighed product.
        for (const Coluna coluna : {produto::PrecoPromFracVista, produto::PrecoPromFracPrazo, produto::PrecoFracionado,
                                    produto::PrecoProporcional, produto::QuantidadeFracionado})
            produtos.setCampo(coluna, fb::Value{});
    }

    // 3. A new product without a code (normally its bar code) gets one.
    if (inserindo(produtos) && codigo.trimmed().isEmpty())
        produtos.setCampo(produto::Codigo,
                          QStringLiteral("CODKS") + QString::number(dm.AutoIncremento(QStringLiteral("GEN_PRODUTOS"))));
}

} // namespace

const DefinicaoConsulta TBSecao{
    .nome = "TBSecao", .selecao = "SELECT CODIGO, SECAO FROM SECAO",
    .pesquisa = {.parametro = "SECAO", .codigo = "CODIGO", .nome = "SECAO"}, .ordem = "ORDER BY SECAO",
    .tabela = "SECAO", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_SECAO_ID"}};

const DefinicaoConsulta TBSubsecao{
    .nome = "TBSubsecao",
    .selecao = "SELECT CODIGO, NOME, SECAO, DESCONTOMAXIMO, SENHALIBERACAO, COMISSAO, NAOATUALIZA,"
               " ALTERAPRECOENTRADA FROM SUBSECAO",
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"}, .ordem = "ORDER BY NOME",
    .tabela = "SUBSECAO", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_SUBSECAO_ID"}, .regras = despreparaAoFechar};

// The product columns, the five fractional ones of the weighed-product rule
// among them, and the laboratory's name; the search by code, auxiliary code
// or the beginning of the name (the filters of the register add their lines:
// FiltroProdutos).
const DefinicaoConsulta TBProdutos{
    .nome = "TBProdutos",
    .selecao = "SELECT P.CODIGO, P.PRODUTO, P.APRESENTACAO, P.PRECOCUSTO, P.PRECOCUSTOGLOBAL, P.LUCRO, P.PRECOVENDA,"
               " P.DESCONTO, P.UNIDADE, P.TRIBUTACAO, P.ALIQUOTA, P.BASECALCULO, P.FORNECEDOR, P.LABORATORIO, P.SECAO,"
               " P.SUBSECAO, P.ESTOQUEATUAL, P.ESTOQUEATUALFRACIONADO, P.ESTOQUEMINIMO, P.ESTOQUEIDEAL, P.INICIOPROM,"
               " P.FINALPROM, P.DESCPROMVISTA, P.DESCPROMPRAZO, P.ATALHOBALANCA, P.COMISSAO, P.IMPRIMIR,"
               " P.FRACIONAMENTO, P.PRECOPROMPRAZO, P.PRECOPROMVISTA, P.PRECOPROMFRACVISTA, P.PRECOPROMFRACPRAZO,"
               " P.PRECOFRACIONADO, P.PRECOPROPORCIONAL, P.QUANTIDADEFRACIONADO, P.PRINCIPIOATIVO, P.REGMS,"
               " P.CODIGOAUXILIAR, P.FABRICACAOPROPRIA, P.MATERIAPRIMA, P.QUANTIDADECONVERSAO, P.NCM, P.LISTA,"
               " P.PRECOFARMACIAPOPULAR, P.FRETE, P.SEGURO, P.OUTROS, P.CLASSEPRECO, L.NOME AS NOMELABORATORIO"
               " FROM PRODUTOS P LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO",
    .pesquisa = {.parametro = "PRODUTO"},
    .where = {"WHERE (" + codigoTextoIgual(QStringLiteral("P.CODIGO"), QStringLiteral("PRODUTO")) + ")",
              "OR (" + codigoTextoIgual(QStringLiteral("P.CODIGOAUXILIAR"), QStringLiteral("PRODUTO")) + ")",
              "OR (P.PRODUTO STARTING WITH :PRODUTO)"},
    .ordem = "ORDER BY P.PRODUTO", .tabela = "PRODUTOS", .chave = {"CODIGO"},
    .regras = [](Consulta &produtos, ModuloDados &modulo) {
        produtos.BeforePost = [&modulo](Consulta &p) { produtoAntesDeGravar(p, retaguarda(modulo)); };
    }};

const DefinicaoConsulta TBMatPrimaProd{
    .nome = "TBMatPrimaProd",
    .selecao = "SELECT MP.PRODUTO, MP.MATERIAPRIMA, M.MATERIAPRIMA AS NOMEMATERIAPRIMA, M.UNIDADE, MP.QUANTIDADE"
               " FROM MATERIAPRIMAPRODUTOS MP JOIN MATERIAPRIMA M ON M.CODIGO = MP.MATERIAPRIMA",
    .where = {"WHERE MP.PRODUTO = :PRODUTO"}, .ordem = "ORDER BY M.MATERIAPRIMA", .tabela = "MATERIAPRIMAPRODUTOS",
    .chave = {"PRODUTO", "MATERIAPRIMA"}, .regras = despreparaAoFechar};

const DefinicaoConsulta TBMateriaPrima{
    .nome = "TBMateriaPrima", .selecao = "SELECT CODIGO, MATERIAPRIMA, ESTOQUE, UNIDADE FROM MATERIAPRIMA",
    .pesquisa = {.parametro = "CODIGO", .codigo = "CODIGO", .nome = "MATERIAPRIMA"}, .ordem = "ORDER BY MATERIAPRIMA",
    .tabela = "MATERIAPRIMA", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_MATERIAPRIMA_ID"}};

// A laboratory typed without a code gets 15000 + the generator; a typed
// code stays.
const DefinicaoConsulta TBLaboratorios{
    .nome = "TBLaboratorios", .selecao = "SELECT CODIGO, NOME FROM LABORATORIOS",
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"}, .ordem = "ORDER BY NOME",
    .tabela = "LABORATORIOS", .chave = {"CODIGO"},
    .regras = [](Consulta &laboratorios, ModuloDados &modulo) {
        despreparaAoFechar(laboratorios, modulo);
        laboratorios.BeforePost = [&modulo](Consulta &laboratorio) {
            if (inserindo(laboratorio) && emBranco(laboratorio.campo(colunas::TBLaboratorios::Codigo)))
                laboratorio.setCampo(colunas::TBLaboratorios::Codigo,
                                     15000 + retaguarda(modulo).AutoIncremento(QStringLiteral("GEN_LABORATORIOS")));
        };
    }};

const DefinicaoConsulta TBClassePreco{
    .nome = "TBClassePreco",
    .selecao = "SELECT CODIGO, NOME, PRECOCUSTO, LUCRO, PRECOVENDA, DATAINICIOPROM, DATAFINALPROM, DESCPROMVISTA,"
               " DESCPROMPRAZO, PRECOPROMVISTA, PRECOPROMPRAZO FROM CLASSEPRECOS",
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"}, .ordem = "ORDER BY NOME",
    .tabela = "CLASSEPRECOS", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_CLASSEPRECOS_ID"}};

const DefinicaoConsulta TBFornecedores{
    .nome = "TBFornecedores",
    .selecao = "SELECT CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, TELEFONE, CELULAR, CGC,"
               " INSCRICAOESTADUAL, EMAIL, EXTERIOR, RAZAOSOCIAL, OBSERVACAO FROM FORNECEDORES",
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"}, .ordem = "ORDER BY NOME",
    .tabela = "FORNECEDORES", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_FORNECEDORES_ID"},
    .regras = despreparaAoFechar};

// The classes by name, a look-up (and the product register's filter).
const DefinicaoConsulta QSecoesLista{
    .nome = "QSecoes", .selecao = "SELECT CODIGO, SECAO FROM SECAO", .ordem = "ORDER BY SECAO"};

// The subclasses of the class :SECAO by name, a look-up.
const DefinicaoConsulta QSubsecoesDaSecao{
    .nome = "QSubsecao", .selecao = "SELECT CODIGO, NOME, SECAO FROM SUBSECAO", .where = {"WHERE SECAO = :SECAO"},
    .ordem = "ORDER BY NOME"};

// Every subclass by name, a look-up.
const DefinicaoConsulta QSubsecoesLista{
    .nome = "QSubsecoes", .selecao = "SELECT CODIGO, NOME FROM SUBSECAO", .ordem = "ORDER BY NOME"};

// The suppliers by company name, a look-up.
const DefinicaoConsulta QFornecedoresRazao{
    .nome = "QFornecedores", .selecao = "SELECT CODIGO, RAZAOSOCIAL FROM FORNECEDORES", .ordem = "ORDER BY RAZAOSOCIAL"};

// The raw materials by name with their unit, a look-up.
const DefinicaoConsulta QMateriasPrimasLista{
    .nome = "QMateriaPrima", .selecao = "SELECT CODIGO, MATERIAPRIMA, UNIDADE FROM MATERIAPRIMA",
    .ordem = "ORDER BY MATERIAPRIMA"};

// The raw materials of a code equal to :CODIGO or a name beginning with it
// (or containing it, in the program's search mode), for the composition's
// picker.
const DefinicaoConsulta QPesquisaMateriaPrima{
    .nome = "QMateriaPrima", .selecao = "SELECT CODIGO, MATERIAPRIMA, UNIDADE FROM MATERIAPRIMA",
    .where = {QStringLiteral("WHERE %1 OR MATERIAPRIMA STARTING WITH %2")
                  .arg(codigoIgualAoTexto(QStringLiteral("CODIGO"), QStringLiteral("CODIGO")),
                       textoPesquisa(QStringLiteral("CODIGO")))},
    .ordem = "ORDER BY MATERIAPRIMA"};

// The laboratories by name, a look-up.
const DefinicaoConsulta QLaboratoriosLista{
    .nome = "QLaboratorios", .selecao = "SELECT CODIGO, NOME FROM LABORATORIOS", .ordem = "ORDER BY NOME"};

// The price classes by name with their prices, a look-up.
const DefinicaoConsulta QClassesPrecoLista{
    .nome = "QClassePrecos",
    .selecao = "SELECT CODIGO, NOME, PRECOCUSTO, LUCRO, PRECOVENDA, DATAINICIOPROM, DATAFINALPROM, DESCPROMVISTA,"
               " DESCPROMPRAZO, PRECOPROMVISTA, PRECOPROMPRAZO FROM CLASSEPRECOS",
    .ordem = "ORDER BY NOME"};

// Whether a weighed product keeps a promotion of its own for credit sales.
const DefinicaoConsulta QPadraoPesagem{
    .nome = "QPadrao", .selecao = "SELECT FIRST 1 EXIBEDESCONTOPRODUTOPESAGEM FROM PADRAO", .ordem = "ORDER BY CODIGO"};

// The movements of the product :CODIGOPRODUTO from :DATAINICIAL to
// :DATAFINAL: its exits (its sales, with the salesperson) and its entries
// (its invoice items, with the supplier and the operator).
const DefinicaoConsulta QRastreamentoSaida{
    .nome = "QSaida",
    .selecao = "SELECT V.DATA, V.HORA, V.QUANTIDADE, V.PRECOUNITARIO, V.SUBTOTAL, V.DESCONTO, V.PRECOTOTAL,"
               " F.NOME AS VENDEDOR, V.NATUREZA AS TIPO, NUMEROSERIE, NUMEROCOO, V.CANCELAMENTO, V.RESPONSAVEL"
               " FROM VENDAS V LEFT JOIN FUNCIONARIOS F ON V.ATENDENTE = F.CODIGO",
    .where = {"WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL AND CODIGOPRODUTO = :CODIGOPRODUTO"}};

const DefinicaoConsulta QRastreamentoEntrada{
    .nome = "QEntrada",
    .selecao = "SELECT N.DATA, N.CPFCNPJ, N.NOME, N.NUMERONOTAFISCAL, I.QUANTIDADE, FRACIONAMENTO, SALDO, I.PRECOCUSTO,"
               " I.SUBTOTAL, I.DESCONTO, I.TOTAL,"
               " CASE COALESCE(I.CANCELADO, 'N') WHEN 'Y' THEN 'SIM' WHEN 'N' THEN 'NÃO' END AS CANCELADO,"
               " F.NOME AS OPERADOR FROM ITENSENTRADASESAIDAS I"
               " INNER JOIN NOTASENTRADASESAIDAS N ON I.SEQNOTAFISCAL = N.SEQUENCIAL"
               " LEFT JOIN FUNCIONARIOS F ON N.CODIGOOPERADOR = F.CODIGO",
    .where = {"WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL AND CODIGOPRODUTO = :CODIGOPRODUTO"}};

const std::vector<const DefinicaoConsulta *> &catalogo()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBSecao, &TBSubsecao, &TBProdutos, &TBMatPrimaProd, &TBMateriaPrima, &TBLaboratorios, &TBClassePreco, &TBFornecedores,
        &QSecoesLista, &QSubsecoesDaSecao, &QSubsecoesLista, &QFornecedoresRazao, &QMateriasPrimasLista,
        &QPesquisaMateriaPrima, &QLaboratoriosLista, &QClassesPrecoLista, &QPadraoPesagem, &QRastreamentoSaida,
        &QRastreamentoEntrada};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
