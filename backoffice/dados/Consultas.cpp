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

// A reversal of more than what is left of the item is refused.
void itemAntesDeGravar(Consulta &itens)
{
    const auto quantidade = [&](const char *coluna) {
        return fb::toMoney(itens.campo(QLatin1String(coluna))).value_or(Money());
    };
    const Money saldo = quantidade("QUANTIDADE") - quantidade("QUANTIDADEEXTORNADA");
    if (saldo < quantidade("QUANTIDADEAEXTORNAR")) {
        // Nothing is written: the row returns to its stored values and the
        // post reports the refusal to its caller (grava gives false).
        itens.cancela();
        showNotice(QStringLiteral("Quantidade a extornar excede a quantidade vendida!!!"));
    }
}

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

// The initial inventory's rows with their product and laboratory.
// Every count, a count without its product (first, with no name) included.
const DefinicaoConsulta TBInvInicial{
    .nome = "TBInvInicial",
    .selecao = "SELECT I.CODIGOPRODUTO, TRIM(P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '')) AS PRODUTO,"
               " L.NOME AS LABORATORIO, I.ESTOQUE, I.UNIDADE FROM INVENTARIOINICIAL I"
               " LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGOPRODUTO LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO",
    .ordem = "ORDER BY P.PRODUTO", .tabela = "INVENTARIOINICIAL", .chave = {"CODIGOPRODUTO"}};

const DefinicaoConsulta TBAuxEtiq{
    .nome = "TBAuxEtiq", .selecao = "SELECT CAIXA, ITEM, CODIGO, PRODUTO, VALOR FROM AUXETIQUETAPRODUTOS",
    .where = {"WHERE CAIXA = :CAIXA"}, .ordem = "ORDER BY ITEM", .tabela = "AUXETIQUETAPRODUTOS",
    .chave = {"CAIXA", "ITEM"}};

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

const DefinicaoConsulta TBFPVendas{
    .nome = "TBFPVendas",
    .selecao = "SELECT CODIGOVENDA, DATA, AUTORIZACAO, CPFPACIENTE, NUMEROCUPOMFISCAL, TOTALGOVERNO, TOTALPACIENTE"
               " FROM VENDASFARMACIAPOPULAR",
    .where = {"WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL"}, .ordem = "ORDER BY DATA",
    .tabela = "VENDASFARMACIAPOPULAR", .chave = {"CODIGOVENDA"}};

// The items of a sale with what is left of each (SALDO); the reversal rule.
const DefinicaoConsulta TBFPIVendas{
    .nome = "TBFPIVendas",
    .selecao = "SELECT SEQUENCIAL, CODIGOVENDA, CODIGOPRODUTO, PRODUTO, VALORUNITARIOGOVERNO, VALORUNITARIOPACIENTE,"
               " QUANTIDADE, QUANTIDADEEXTORNADA, QUANTIDADEEMBALAGEM, QUANTIDADEAEXTORNAR,"
               " COALESCE(QUANTIDADE, 0) - COALESCE(QUANTIDADEEXTORNADA, 0) AS SALDO FROM ITENSVENDAFARMACIAPOPULAR",
    .where = {"WHERE CODIGOVENDA = :CODIGOVENDA"}, .ordem = "ORDER BY SEQUENCIAL",
    .tabela = "ITENSVENDAFARMACIAPOPULAR", .chave = {"SEQUENCIAL"},
    .regras = [](Consulta &itens, ModuloDados &) { itens.BeforePost = itemAntesDeGravar; }};

namespace {

// The purchases of the product P: invoice items of entry (NATUREZA 'E').
const QString ComprasDoProduto =
    QStringLiteral(" FROM NOTASENTRADASESAIDAS N JOIN ITENSENTRADASESAIDAS I ON N.SEQUENCIAL = I.SEQNOTAFISCAL"
                   " WHERE I.CODIGOPRODUTO = P.CODIGO AND I.NATUREZA = 'E'");
// The sales of the product P that stand (not cancelled).
const QString VendasDoProduto =
    QStringLiteral(" FROM VENDAS V WHERE V.CODIGOPRODUTO = P.CODIGO AND V.CANCELAMENTO IS NULL");
// A count of units of the purchases since `dias` days ago.
QString compradoDesde(int dias)
{
    return QStringLiteral("(SELECT COALESCE(SUM(I.QUANTIDADE * COALESCE(NULLIF(I.FRACIONAMENTO, 0), 1)), 0.000)%1"
                          " AND N.DATAEMISSAO >= CURRENT_DATE - %2)")
        .arg(ComprasDoProduto)
        .arg(dias);
}
QString vendidoDesde(int dias)
{
    return QStringLiteral("(SELECT COALESCE(SUM(V.QUANTIDADE), 0.000)%1 AND V.DATA >= CURRENT_DATE - %2)")
        .arg(VendasDoProduto)
        .arg(dias);
}

// What a label shows of a product: its code, the auxiliary code (its code
// when it has none), the name with the presentation and the three prices
// (the credit and cash prices are the promotion's, when there is one).
const QString ColunasEtiqueta = QStringLiteral(
    "P.CODIGO, COALESCE(NULLIF(P.CODIGOAUXILIAR, ''), P.CODIGO) AS CODIGOAUXILIAR,"
    " P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '') AS PRODUTO, P.PRECOVENDA,"
    " CASE COALESCE(P.PRECOPROMPRAZO, 0.00) WHEN 0.00 THEN P.PRECOVENDA ELSE P.PRECOPROMPRAZO END AS PRECOPRAZO,"
    " CASE COALESCE(P.PRECOPROMVISTA, 0.00) WHEN 0.00 THEN P.PRECOVENDA ELSE P.PRECOPROMVISTA END AS PRECOVISTA");

// The rows changed since a date: a row never dated counts as changed on
// 1/1/1950 (the date is compared as a date, without its time).
const QStringList AlteradosDesde{
    QStringLiteral("WHERE COALESCE(CAST(DATAULTIMAALTERACAO AS DATE), DATE '1950-01-01') >= :DATAULTIMAALTERACAO")};

} // namespace

// The product analysis: each product with its laboratory and subclass
// ("NÃO DEFINIDO" without), prices and stock, its last purchase (supplier,
// date, unit cost) and sale (date, unit price) and what it bought and sold
// in the last 7 and 30 days. A purchase or sale of no quantity has no unit
// value. The window gives the WHERE of its search and the order.
const DefinicaoConsulta QAuxCompras{
    .nome = "Q",
    .selecao =
        "SELECT P.CODIGO, TRIM(P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '')) AS PRODUTO,"
        " COALESCE(L.NOME, 'NÃO DEFINIDO') AS LABORATORIO, COALESCE(S.NOME, 'NÃO DEFINIDO') AS SUBCLASSE,"
        " P.PRECOCUSTO, P.PRECOVENDA, P.ESTOQUEATUAL, P.ESTOQUEIDEAL, P.PRINCIPIOATIVO,"
        " (SELECT FIRST 1 N.NOME" + ComprasDoProduto + " ORDER BY N.DATAEMISSAO DESC, N.SEQUENCIAL DESC)"
        " AS ULTIMOFORNECEDOR,"
        " (SELECT MAX(N.DATAEMISSAO)" + ComprasDoProduto + ") AS ULTIMACOMPRA,"
        " (SELECT FIRST 1 (I.TOTAL / NULLIF(I.QUANTIDADE, 0)) / COALESCE(NULLIF(I.FRACIONAMENTO, 0), 1)"
        + ComprasDoProduto + " ORDER BY N.DATAEMISSAO DESC, N.SEQUENCIAL DESC, I.SEQUENCIAL DESC)"
        " AS ULTIMOVALORCOMPRA, " + compradoDesde(7) + " AS COMPRAULTSEMANA, " + compradoDesde(30) + " AS COMPRAULTMES,"
        " (SELECT MAX(V.DATA)" + VendasDoProduto + ") AS ULTIMAVENDA,"
        " (SELECT FIRST 1 CAST(V.PRECOTOTAL / NULLIF(V.QUANTIDADE, 0) AS NUMERIC(15,2))" + VendasDoProduto
        + " ORDER BY V.DATA DESC, V.HORA DESC, V.SEQUENCIAL DESC) AS ULTIMOVALORVENDA, " + vendidoDesde(7)
        + " AS VENDAULTSEMANA, " + vendidoDesde(30) + " AS VENDAULTMES"
        " FROM PRODUTOS P LEFT JOIN LABORATORIOS L ON P.LABORATORIO = L.CODIGO"
        " LEFT JOIN SUBSECAO S ON P.SUBSECAO = S.CODIGO",
    .ordem = "ORDER BY 2"};

// Products for labels: the code or auxiliary code as typed, or the
// beginning of the name in any letter case.
const DefinicaoConsulta QPesqEtiqueta{
    .nome = "QPesqEtiqueta", .selecao = "SELECT " + ColunasEtiqueta + " FROM PRODUTOS P",
    .where = {"WHERE (" + codigoTextoIgual(QStringLiteral("P.CODIGO"), QStringLiteral("PRODUTO")) + ")",
              "OR (" + codigoTextoIgual(QStringLiteral("P.CODIGOAUXILIAR"), QStringLiteral("PRODUTO")) + ")",
              "OR (" + textoMaiusculo(QStringLiteral("P.PRODUTO"), QStringLiteral("STARTING WITH"),
                                      QStringLiteral("PRODUTO")) + ")"},
    .ordem = "ORDER BY 3"};

// Invoices for labels, of a period (or, with the window's WHERE, of a number).
const DefinicaoConsulta QNotasEtiqueta{
    .nome = "QNotasEtiqueta",
    .selecao = "SELECT SEQUENCIAL, DATA, CPFCNPJ, NOME, NUMERONOTAFISCAL, TOTALGERALNOTA FROM NOTASENTRADASESAIDAS",
    .where = {"WHERE DATA BETWEEN :DATAINICIAL", "AND :DATAFINAL"}, .ordem = "ORDER BY DATA, NUMERONOTAFISCAL"};

// The products of an invoice with what is left of each (its quantity when
// no balance was kept).
const DefinicaoConsulta QItensNotaEtiqueta{
    .nome = "QItensNotaEtiqueta",
    .selecao = "SELECT " + ColunasEtiqueta + ", COALESCE(I.SALDO, I.QUANTIDADE) AS QUANTIDADE"
               " FROM PRODUTOS P JOIN ITENSENTRADASESAIDAS I ON I.CODIGOPRODUTO = P.CODIGO",
    .where = {"WHERE I.SEQNOTAFISCAL = :SEQUENCIAL"}, .ordem = "ORDER BY I.ITEM, I.SEQUENCIAL"};

// The labels of a terminal in their order: the code, a blank and the name,
// 37 characters at most, and the price.
const DefinicaoConsulta QImpEtiquetas{
    .nome = "QImpEtiquetas",
    .selecao = "SELECT TRIM(SUBSTRING(CODIGO || ' ' || PRODUTO FROM 1 FOR 37)) AS DESCRICAO, VALOR"
               " FROM AUXETIQUETAPRODUTOS",
    .where = {"WHERE CAIXA = :CAIXA"}, .ordem = "ORDER BY ITEM"};

// What the price export writes, in the columns' order of its statements.
const DefinicaoConsulta QExpProdutos{
    .nome = "QExpProdutos",
    .selecao = "SELECT CODIGO, PRODUTO, PRECOCUSTO, LUCRO, PRECOVENDA, PRECOCUSTOGLOBAL, DESCONTO, UNIDADE, TRIBUTACAO,"
               " ALIQUOTA, BASECALCULO, FORNECEDOR, LABORATORIO, SECAO, SUBSECAO, ESTOQUEMINIMO, ESTOQUEIDEAL,"
               " INICIOPROM, FINALPROM, DESCPROMVISTA, DESCPROMPRAZO, COMISSAO, FRACIONAMENTO, PRECOPROMPRAZO,"
               " PRECOPROMVISTA, PRINCIPIOATIVO, REGMS, CODIGOAUXILIAR, APRESENTACAO, FABRICACAOPROPRIA,"
               " MATERIAPRIMA, QUANTIDADECONVERSAO FROM PRODUTOS",
    .where = AlteradosDesde, .ordem = "ORDER BY CODIGO"};
const DefinicaoConsulta QExpLaboratorios{
    .nome = "QExpLaboratorios", .selecao = "SELECT CODIGO, NOME FROM LABORATORIOS", .where = AlteradosDesde,
    .ordem = "ORDER BY CODIGO"};
const DefinicaoConsulta QExpSecao{
    .nome = "QExpSecao", .selecao = "SELECT CODIGO, SECAO FROM SECAO", .where = AlteradosDesde,
    .ordem = "ORDER BY CODIGO"};
const DefinicaoConsulta QExpSubsecao{
    .nome = "QExpSubsecao",
    .selecao = "SELECT CODIGO, NOME, SECAO, DESCONTOMAXIMO, SENHALIBERACAO, COMISSAO, NAOATUALIZA,"
               " ALTERAPRECOENTRADA FROM SUBSECAO",
    .where = AlteradosDesde, .ordem = "ORDER BY CODIGO"};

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
        &TBFuncionarios, &TBPadrao,        &TBKSAut,           &TBECF,           &TBAuxParc,      &TBSessaoCaixa,   &TBInvInicial,      &TBAuxEtiq,       &TBConfigNota,
        &TBAuxCadNota,   &TBAuxNota,      &TBAltNota,       &TBValidacao,       &TBFPVendas,      &TBFPIVendas,
        &DataServidor,      &QExec,           &NumRegistro,
        &QAuxCompras,    &QPesqEtiqueta,  &QNotasEtiqueta,  &QItensNotaEtiqueta, &QImpEtiquetas,  &QExpProdutos,
        &QExpLaboratorios, &QExpSecao,    &QExpSubsecao,
    };
    return definicoes;
}

} // namespace consultas

} // namespace dolvero::retaguarda
