// The datasets of the customer register: the customers, their authorised
// persons and discounts, their account views (statement, slips, receipts,
// open instalments) with the details of a purchase and of a slip.

#include "backoffice/clientes/ConsultasClientes.h"

#include "backoffice/clientes/ParcelasEmAberto.h"
#include "backoffice/dados/RegrasConsulta.h"
#include "backoffice/dados/TDatacliente.h"

namespace dolvero::retaguarda::consultas {

namespace {

using regras::despreparaAoFechar;
using regras::inserindo;
using regras::retaguarda;

} // namespace

const DefinicaoConsulta TBClientes{
    .nome = "TBClientes",
    .selecao = "SELECT CODIGO, NOME, NASCIMENTO, DATAABERTURA, INDICACAO, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL,"
               " CIDADERESIDENCIAL, ESTADORESIDENCIAL, CEPRESIDENCIAL, TELEFONERESIDENCIAL, CELULAR, EMPRESA,"
               " ENDERECOEMPRESA, BAIRROEMPRESA, CIDADEEMPRESA, ESTADOEMPRESA, CEPEMPRESA, TELEFONEEMPRESA,"
               " RAMALEMPRESA, CIC, RG, EMAIL, OBSEVACOES, CONVENIOS, DIAVENCIMENTO, LIMITEDECOMPRA, DESCONTOVISTA,"
               " DESCONTOPRAZO, TIPODOCUMENTO, ORGAOEXPEDIDOR, UFDOCUMENTO, NUMERODOCUMENTO, BLOQUEIACLIENTE,"
               " MATRICULA, SETORENTREGA FROM CLIENTES",
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"}, .ordem = "ORDER BY NOME",
    .tabela = "CLIENTES", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_CLIENTES_ID"}, .regras = despreparaAoFechar};

// The authorised persons of the customer :CODIGO; a new one belongs to that
// customer and takes the next NUMERO.
const DefinicaoConsulta TBPesAutor{
    .nome = "TBPesAutor", .selecao = "SELECT CODIGO, NUMERO, NOME, DATANASCIMENTO, CIC, RG FROM PESAUTOR",
    .where = {"WHERE CODIGO = :CODIGO"}, .ordem = "ORDER BY NUMERO", .tabela = "PESAUTOR",
    .chave = {"CODIGO", "NUMERO"},
    .regras = [](Consulta &pessoas, ModuloDados &modulo) {
        despreparaAoFechar(pessoas, modulo);
        pessoas.BeforePost = [&modulo](Consulta &pessoa) {
            if (!inserindo(pessoa))
                return;
            pessoa.setCampo(colunas::TBPesAutor::Codigo, pessoa.valorParametro(QStringLiteral("CODIGO")));
            pessoa.setCampo(colunas::TBPesAutor::Numero,
                            retaguarda(modulo).AutoIncremento(QStringLiteral("GEN_PESAUTOR_ID")));
        };
    }};

const DefinicaoConsulta TBDescontoClientes{
    .nome = "TBDescontoClientes",
    .selecao = "SELECT D.CODIGOCLIENTE, D.SUBSECAO, S.NOME AS NOMESUBSECAO, D.DESCONTOVISTA, D.DESCONTOPRAZO"
               " FROM DESCONTOCLIENTESUBSECAO D INNER JOIN SUBSECAO S ON D.SUBSECAO = S.CODIGO",
    .where = {"WHERE D.CODIGOCLIENTE = :CODIGOCLIENTE"}, .ordem = "ORDER BY S.NOME",
    .tabela = "DESCONTOCLIENTESUBSECAO", .chave = {"CODIGOCLIENTE", "SUBSECAO"}};

// The agreements by internal code, a look-up.
const DefinicaoConsulta QConveniosLista{
    .nome = "QConvenios", .selecao = "SELECT CODIGO, CODIGOINTERNO, NOME FROM CONVENIOS",
    .ordem = "ORDER BY CODIGOINTERNO"};

// The statement of the customer :CODIGOCLIENTE, as the procedure gives it.
const DefinicaoConsulta QFicha{
    .nome = "QFicha",
    .selecao = "SELECT MOVIMENTO, RECIBO, DATA, HORA, DESCRICAO, DEBITO, CREDITO, MULTA, SALDO, SOLICITACAOFP"
               " FROM PROC_FICHA(:CODIGOCLIENTE)"};

// The slips of the customer :CODIGOCLIENTE, the latest due first.
const DefinicaoConsulta QBoletosCliente{
    .nome = "QBoletos",
    .selecao = "SELECT CODIGO, BOLETO, VENCIMENTO, BANCO, VALORPRODUTOS, MULTAPREVISTA, TAXABOLETO, VALORTOTAL, QUITADO,"
               " VALORREALPRODUTOS, CODIGODEBARRA, REPNUMERICA, NOSSONUMERO, NUMERODOCUMENTO, CLASSECOBRANCA, CARTEIRA,"
               " EMISSAO FROM COBRANCAS",
    .where = {"WHERE CODIGO = :CODIGOCLIENTE"}, .ordem = "ORDER BY VENCIMENTO DESC"};

// The receipts of the customer :CODIGOCLIENTE, the latest first.
const DefinicaoConsulta QRecibosCliente{
    .nome = "QRecibos",
    .selecao = "SELECT RECIBO, CODIGO, DATA, PRODUTOS, MULTA, BOLETO, TOTAL, BANCO, NUMEROBOLETO, OBSERVACAO FROM RECIBOS",
    .where = {"WHERE CODIGO = :CODIGOCLIENTE"}, .ordem = "ORDER BY DATA DESC, RECIBO DESC"};

// The open instalments of the customer :CODIGOCLIENTE by due date; the
// register narrows them to those due or not yet due (whereParcelas).
const DefinicaoConsulta QParcelasCliente{
    .nome = "QParcelas",
    .selecao = "SELECT SEQUENCIAL, VENCIMENTO, DESCRICAO, VALOR, MULTA, VALORPAGO, VALORRESTANTE, BOLETO, CODIGOVENDA,"
               " SOLICITACAOFP FROM PARCELADECOMPRA",
    .where = whereParcelas(FiltroParcelas::Todas), .ordem = "ORDER BY VENCIMENTO"};

// The fines of the customer :CODIGOCLIENTE brought up to :DATA, in the
// register's own transaction.
const DefinicaoConsulta ProcRetornaDebito{
    .nome = "ProcRetornaDebito", .selecao = "EXECUTE PROCEDURE PROC_RETORNADEBITOCLIENTE(:CODIGOCLIENTE, :DATA)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// An instalment of the customer :CODIGO not settled, owed or a credit, and
// a slip of the customer still open: either keeps the customer.
const DefinicaoConsulta QContasEmAberto{
    .nome = "QContasEmAberto", .selecao = "SELECT FIRST 1 SEQUENCIAL FROM PARCELADECOMPRA",
    .where = {"WHERE CODIGOCLIENTE = :CODIGO AND VALORRESTANTE <> 0"}};

const DefinicaoConsulta QBoletoEmAberto{
    .nome = "QBoletoEmAberto", .selecao = "SELECT FIRST 1 BOLETO FROM COBRANCAS",
    .where = {"WHERE CODIGO = :CODIGO AND COALESCE(QUITADO, 'N') <> 'Y'"}, .ordem = "ORDER BY VENCIMENTO, BOLETO"};

// The items of the sale :VENDA that stand (not cancelled), for the
// statement's detail.
const DefinicaoConsulta QItensDaVenda{
    .nome = "QItens",
    .selecao = "SELECT SEQUENCIAL, VENDA, DATA, HORA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOUNITARIO,"
               " COALESCE(SUBTOTAL, PRECOTOTAL) SUBTOTAL, COALESCE(DESCONTO, 0) DESCONTO, PRECOTOTAL FROM VENDAS",
    .where = {"WHERE VENDA = :VENDA AND CANCELAMENTO IS NULL"}, .ordem = "ORDER BY DATA, HORA"};

// A Farmácia Popular purchase: the items authorised in the request
// :SOLICITACAO with their shares, then the sale :VENDA's discount and
// surcharge rows.
const DefinicaoConsulta QItensFarmaciaPopular{
    .nome = "QFarmaciaPopular",
    .selecao = "SELECT 0 AS TIPO, DATA, HORA, DESCRICAO AS PRODUTO, QUANTIDADEINTEGRAL AS QUANTIDADE,"
               " CAST((QUANTIDADE / QUANTIDADEINTEGRAL) * VALORUNITARIOGOVERNO AS NUMERIC(15,2)) AS VLGOVERNO,"
               " CAST((QUANTIDADE / QUANTIDADEINTEGRAL) * VALORUNITARIOPACIENTE AS NUMERIC(15,2)) AS VLPACIENTE"
               " FROM PREAUTORIZACAOFP WHERE SOLICITACAO = :SOLICITACAO"
               " UNION ALL SELECT 1 AS TIPO, NULL AS DATA, NULL AS HORA, PRODUTO, NULL AS QUANTIDADE,"
               " 0.00 AS VLGOVERNO, PRECOTOTAL AS VLPACIENTE FROM VENDAS"
               " WHERE VENDA = :VENDA AND CODIGOPRODUTO IN ('XXACRESCIMOXX', 'XXDESCONTOXX')",
    .ordem = "ORDER BY 1, 2, 3"};

// The instalments a slip :BOLETO charged, and the items of the sale :VENDA
// of one of them.
const DefinicaoConsulta QBoletoDetalhado{
    .nome = "QBoletoDetalhado",
    .selecao = "SELECT CODIGOVENDA, VENCIMENTO, DESCRICAO, VALOR, VALORPAGO, VALORRESTANTE FROM BOLETODETALHADO",
    .where = {"WHERE BOLETO = :BOLETO"}, .ordem = "ORDER BY VENCIMENTO"};

const DefinicaoConsulta QItensDaPrestacao{
    .nome = "QItens",
    .selecao = "SELECT DATA, HORA, PRODUTO, QUANTIDADE, PRECOUNITARIO, SUBTOTAL, DESCONTO, PRECOTOTAL, VENDA FROM VENDAS",
    .where = {"WHERE VENDA = :VENDA"}, .ordem = "ORDER BY DATA, HORA"};

const std::vector<const DefinicaoConsulta *> &clientes()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBClientes, &TBPesAutor, &TBDescontoClientes, &QConveniosLista, &QFicha, &QBoletosCliente, &QRecibosCliente,
        &QParcelasCliente, &QContasEmAberto, &QBoletoEmAberto, &QItensDaVenda, &QItensFarmaciaPopular, &QBoletoDetalhado,
        &QItensDaPrestacao};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
