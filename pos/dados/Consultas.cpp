// The checkout's datasets, each described once with its record rules. They
// read in the read-only transaction kept open (IB_TransPrincipal), which
// holds nothing back on the server, and write in the read-write one.

#include "pos/dados/Consultas.h"

#include "common/consulta/PesquisaTexto.h"
#include "common/login/UsuarioSessao.h"
#include "pos/dados/TDatacliente.h"

namespace dolvero::pos {

namespace {

// Every rule in a definition receives the module as a plain ModuloDados and comes through here to
// reach the checkout's handlers. The cast is unchecked, so these definitions may only be opened on
// a TDatacliente; any other module would give undefined behaviour rather than an error.
TDatacliente &pdv(ModuloDados &modulo)
{
    return static_cast<TDatacliente &>(modulo);
}

// The data module's handler hears every post and delete of the dataset.
template <void (TDatacliente::*Avisa)()>
void avisaGravacoes(Consulta &consulta, ModuloDados &modulo)
{
    // The handler is a template argument, so each instantiation is an ordinary function with
    // nothing captured and can be assigned straight to regras. The lambda keeps the module by
    // reference and is copied into both events, so the module must outlive the dataset. The
    // dataset passed to it is ignored because the handlers take no arguments.
    const auto avisa = [&modulo](Consulta &) { (pdv(modulo).*Avisa)(); };
    consulta.AfterPost = avisa;
    consulta.AfterDelete = avisa;
}

// For datasets whose handler must run after a post but not after a delete; removing a row from one
// of these leaves the data module unnotified.
template <void (TDatacliente::*Avisa)()>
void avisaPosts(Consulta &consulta, ModuloDados &modulo)
{
    consulta.AfterPost = [&modulo](Consulta &) { (pdv(modulo).*Avisa)(); };
}

// One text for both KSAUT datasets, so that the row found in one can be located in the other by
// SERIALHD. The settings form reads and sets these columns by name, so dropping one here breaks
// it. It must stay above the definitions that copy it, since constants of one source file are
// initialised in the order they are written.
const QString ColunasKSAut =
    QStringLiteral("SELECT CAIXA, SERIALHD, TEFTIPO, TEFIPSERVIDOR, TEFIDLOJA, TEFIDTERMINAL FROM KSAUT");

} // namespace

namespace consultas {

// The sale's items for one terminal: with :CAIXA = 2 only the rows of CAIXA 2 are loaded, though
// the table is shared by all terminals. SEQUENCIAL is the key, the generated number and the sort
// order at once, so items are listed in numbering order. Deletes notify the data module as posts
// do.
const DefinicaoConsulta TBAuxVendas{
    .nome = "TBAuxVendas",
    .selecao = "SELECT SEQUENCIAL, CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE, QUANTIDADEEMBALAGEM,"
               " QUANTIDADEDIARIA, VALORUNITARIO, SUBTOTAL, DESCONTO, DESCONTOUNITARIO, ACRESCIMOUNITARIO,"
               " VALORTOTALUNITARIO, VALORTOTAL, VALORTOTALPACIENTE, VALORITEMAPOSRATEIO, TRIBUTACAO, ALIQUOTA,"
               " FRACIONADO, FABRICACAOPROPRIA, PORCENTAGEMVENDA, ATENDENTE, PREVENDA, CANCELADO, DATA,"
               " DATAMOVIMENTO, NUMEROSERIE, NUMEROCOO FROM AUXVENDAS",
    .where = {"WHERE CAIXA = :CAIXA"}, .ordem = "ORDER BY SEQUENCIAL", .tabela = "AUXVENDAS", .chave = {"SEQUENCIAL"},
    .gerador = {"SEQUENCIAL", "GEN_AUXVENDAS_SEQUENCIAL", true},
    .regras = avisaGravacoes<&TDatacliente::TBAuxVendasAfterPost>};

// Unlike the sale's items, this definition names no generator for its key SEQUENCIAL, and without
// an ORDER BY the server may return the rows in any order.
const DefinicaoConsulta TBAuxCartao{
    .nome = "TBAuxCartao", .selecao = "SELECT SEQUENCIAL, CAIXA, BANDEIRA, NSU, VALORTOTAL, TEF FROM AUXCARTAO",
    .where = {"WHERE CAIXA = :CAIXA"}, .tabela = "AUXCARTAO", .chave = {"SEQUENCIAL"},
    .regras = avisaGravacoes<&TDatacliente::TBAuxCartaoAfterPost>};

const DefinicaoConsulta TBAuxCheques{
    .nome = "TBAuxCheques",
    .selecao = "SELECT SEQUENCIAL, CAIXA, BANCO, AGENCIA, CONTA, CHEQUENUM, VALOR, CPF, DATAENTRADA, CHEQUEPARA, TEF"
               " FROM AUXCHEQUES",
    .where = {"WHERE CAIXA = :CAIXA"}, .tabela = "AUXCHEQUES", .chave = {"SEQUENCIAL"},
    .regras = avisaGravacoes<&TDatacliente::TBAuxChequesAfterPost>};

// The key is the terminal and the due date, so two instalments of one terminal on the same date
// cannot be told apart when a row is changed or deleted; each needs its own date. As the filter
// fixes CAIXA, the order is in effect by due date.
const DefinicaoConsulta TBAuxParc{
    .nome = "TBAuxParc", .selecao = "SELECT CAIXA, VENCIMENTO, VALOR FROM AUXPARCELAMENTO",
    .where = {"WHERE CAIXA = :CAIXA"}, .ordem = "ORDER BY CAIXA, VENCIMENTO", .tabela = "AUXPARCELAMENTO",
    .chave = {"CAIXA", "VENCIMENTO"}, .regras = avisaGravacoes<&TDatacliente::TBAuxParcAfterPost>};

// Each row carries the cash and the instalment prices side by side, so both totals must be kept in
// step when the quantity changes.
const DefinicaoConsulta TBAuxProd{
    .nome = "TBAuxProd",
    .selecao = "SELECT SEQUENCIAL, CAIXA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, VALORUNITARIOVISTA, VALORTOTALVISTA,"
               " VALORUNITARIOPRAZO, VALORTOTALPRAZO FROM AUXSELECIONAPRODUTO",
    .where = {"WHERE CAIXA = :CAIXA"}, .tabela = "AUXSELECIONAPRODUTO", .chave = {"SEQUENCIAL"},
    .regras = avisaPosts<&TDatacliente::TBAuxProdAfterPost>};

// Only sessions not yet closed are read, so an empty result means the terminal has no open
// session. Once FECHAMENTO is filled and posted, the row no longer matches and is gone the next
// time the dataset is read.
const DefinicaoConsulta TBSessaoCaixa{
    .nome = "TBSessaoCaixa",
    .selecao = "SELECT TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO, TROCOINICIAL, OPERADOR FROM SESSAOCAIXA",
    .where = {"WHERE FECHAMENTO IS NULL AND TERMINAL = :TERMINAL"}, .tabela = "SESSAOCAIXA",
    .chave = {"TERMINAL", "IDSESSAO"}, .regras = avisaPosts<&TDatacliente::TBSessaoCaixaAfterPost>};

const DefinicaoConsulta TBPadrao{
    .nome = "TBPadrao", .selecao = "SELECT * FROM PADRAO", .ordem = "ORDER BY CODIGO", .tabela = "PADRAO",
    .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_PADRAO_ID", true}};

// The rights columns come from the session class, so a right added there is read here without
// touching this text. Columns A and B, for example, give "EXPIRACAO, A, B, NASCIMENTO"; an empty
// list would leave two commas together and an invalid statement. The text is built at program
// start, before main runs. With no table or key named, the dataset is for reading.
const DefinicaoConsulta TBFuncionarios{
    .nome = "TBFuncionarios",
    .selecao = QStringLiteral("SELECT CODIGO, NOME, SENHA, EXPIRACAO, %1, NASCIMENTO FROM FUNCIONARIOS")
                   .arg(UsuarioSessao::colunasDireitos().join(QStringLiteral(", "))),
    .ordem = "ORDER BY NOME"};

const DefinicaoConsulta TBConvenios{
    .nome = "TBConvenios",
    .selecao = "SELECT CODIGO, CODIGOINTERNO, NOME, DESCONTO, LIMITE, BLOQUEIACONVENIO FROM CONVENIOS"};

// Customers with their agreement, searched by :PROCURA: the code, part of the
// name or the agreement's name.
const DefinicaoConsulta TBClientes{
    .nome = "TBClientes",
    .selecao = "SELECT C.CODIGO, C.NOME, C.NASCIMENTO, C.ENDERECORESIDENCIAL, C.BAIRRORESIDENCIAL,"
               " C.CIDADERESIDENCIAL, C.ESTADORESIDENCIAL, C.CEPRESIDENCIAL, C.TELEFONERESIDENCIAL, C.CONVENIOS, C.CIC,"
               " CASE WHEN CV.CODIGO IS NULL THEN C.LIMITEDECOMPRA ELSE CV.LIMITE END AS LIMITECLIENTE,"
               " C.LIMITEDECOMPRA, C.DESCONTOVISTA, C.DESCONTOPRAZO, C.BLOQUEIACLIENTE, C.OBSEVACOES, C.MATRICULA,"
               " COALESCE(CV.NOME, 'Nenhum') AS CONVENIO, COALESCE(CV.LIMITE, 0.00) AS LIMITECONVENIO,"
               " COALESCE(CV.BLOQUEIACONVENIO, 'N') AS BLOQUEIACONVENIO"
               " FROM CLIENTES C LEFT JOIN CONVENIOS CV ON CV.CODIGO = C.CONVENIOS",
    .pesquisa = {.parametro = "PROCURA"},
    .where = {QStringLiteral("WHERE (%1) OR (C.NOME CONTAINING %2) OR (LOWER(CV.NOME) = LOWER(%2))")
                  .arg(codigoIgualAoTexto(QStringLiteral("C.CODIGO"), QStringLiteral("PROCURA")),
                       textoPesquisa(QStringLiteral("PROCURA")))},
    .ordem = "ORDER BY C.NOME"};

// A customer's open instalments with their fines; only PAGAMENTOSELETIVO is
// changed (PostaPagamentoSeletivo), never above what the instalment owes
// with its fine (TDatacliente::DevidoComMulta).
const DefinicaoConsulta TBParcelas{
    .nome = "TBParcelas",
    .selecao = "SELECT SEQUENCIAL, CODIGOVENDA, VENCIMENTO, DESCRICAO, VALORRESTANTE, MULTA, PAGAMENTOSELETIVO"
               " FROM PARCELADECOMPRA",
    .where = {"WHERE (CODIGOCLIENTE = :CODIGO) AND (VALORRESTANTE <> 0)"}, .tabela = "PARCELADECOMPRA",
    .chave = {"SEQUENCIAL"},
    .regras = [](Consulta &parcelas, ModuloDados &modulo) {
        // The handler returns nothing, so cancelling the edit is how it refuses a payment: when
        // TBParcelasBeforePost answers false, the pending change is dropped. An empty
        // PAGAMENTOSELETIVO is passed on as a default Money instead of being left out of the
        // check.
        parcelas.BeforePost = [&modulo](Consulta &p) {
            if (!pdv(modulo).TBParcelasBeforePost(
                    fb::toMoney(p.campo(QStringLiteral("PAGAMENTOSELETIVO"))).value_or(Money()),
                    TDatacliente::DevidoComMulta(p.campo(QStringLiteral("VALORRESTANTE")),
                                                 p.campo(QStringLiteral("MULTA")))))
                p.cancela();
        };
    }};

// No filter, so the rows of every request are read. The key is the request and the product, which
// allows one row per medicine in a request.
const DefinicaoConsulta TBAuxFarmaciaPopular{
    .nome = "TBAuxFarmaciaPopular",
    .selecao = "SELECT SOLICITACAO, AUTORIZACAO, CODIGOPRODUTO, DESCRICAO, CPFPACIENTE, NOMEPACIENTE, CRM, ESTADOCRM,"
               " DATAPRESCRICAO, DAV, QUANTIDADE, QUANTIDADEDIARIA, QUANTIDADEINTEGRAL, VALORUNITARIOGOVERNO,"
               " VALORUNITARIOPACIENTE, USUARIOVENDEDOR, SENHAVENDEDOR FROM PREAUTORIZACAOFP",
    .tabela = "PREAUTORIZACAOFP", .chave = {"SOLICITACAO", "CODIGOPRODUTO"}};

// Names no table or key, so it serves for reading. The settings form takes SERIALHD from its
// current row to know which terminal it is running on.
const DefinicaoConsulta TBKS_Aut{.nome = "TBKS_Aut", .selecao = ColunasKSAut};

// The editable counterpart of TBKS_Aut. It loads the rows of all terminals, so it must be
// positioned by SERIALHD before an edit, as the settings form does; otherwise another terminal's
// TEF settings would be changed.
const DefinicaoConsulta TBCadKSAut{
    .nome = "TBCadKSAut", .selecao = ColunasKSAut, .tabela = "KSAUT", .chave = {"CAIXA"}};

// RDB$DATABASE holds exactly one row, so this yields one date and time from the server's clock,
// not the terminal's. Taking both in one statement keeps them consistent around midnight, when two
// separate queries could pair the old date with the new hour.
const DefinicaoConsulta DataServidor{
    .nome = "DataServidor", .selecao = "SELECT CURRENT_DATE DATA, CURRENT_TIME HORA FROM RDB$DATABASE",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// Statements filled at run time by their users.
const DefinicaoConsulta QEXEC{.nome = "QEXEC", .selecao = {}, .leitura = DefinicaoConsulta::Leitura::Gravacao};
// The text given at run time may change data, which a read-only transaction would reject.
const DefinicaoConsulta TBTemp{.nome = "TBTemp", .selecao = {}, .leitura = DefinicaoConsulta::Leitura::Gravacao};
const DefinicaoConsulta TBOnLine{.nome = "TBOnLine", .selecao = {}, .leitura = DefinicaoConsulta::Leitura::Gravacao};

// The fiscal printer's layer (pos/dados/TDataclienteECF.cpp).
const DefinicaoConsulta TBECF{
    .nome = "TBECF", .selecao = "SELECT CODIGO, NUMEROSERIE FROM ECF", .where = {"WHERE NUMEROSERIE = :NUMEROSERIE"}};

// The printer's row; its CODIGO is drawn from GEN_ECF_ID when a new row is
// posted (TBCadECFBeforePost).
const DefinicaoConsulta TBCadECF{
    .nome = "TBCadECF",
    .selecao = "SELECT CODIGO, CNPJ, IE, MARCA, MODELO, NUMEROSERIE, MFADICIONAL, NUMEROUSUARIO, NUMEROCAIXA,"
               " DATASOFTWAREBASICO, HORASOFTWAREBASICO, VERSAOSOFTWAREBASICO, NUMEROCADNACIONALECF, CHAVE,"
               " COOINICIAL FROM ECF",
    .where = {"WHERE NUMEROSERIE = :NUMEROSERIE"}, .tabela = "ECF", .chave = {"CODIGO"},
    .gerador = {"CODIGO", "GEN_ECF_ID"}};

// One row per printer, totaliser type and rate, holding the previous and the current value
// together.
const DefinicaoConsulta TBAuxTotalizadores{
    .nome = "TBAuxTotalizadores",
    .selecao = "SELECT NUMEROSERIE, TIPO, ALIQUOTA, VALORANTERIOR, VALORATUAL FROM AUXTOTALIZADORES",
    .where = {"WHERE NUMEROSERIE = :NUMEROSERIE"}, .ordem = "ORDER BY TIPO, ALIQUOTA", .tabela = "AUXTOTALIZADORES",
    .chave = {"NUMEROSERIE", "TIPO", "ALIQUOTA"}};

// The procedure is selected from like a table, so the receipt goes in as arguments instead of a
// WHERE. It is read in the read-only transaction, so the procedure must not write.
const DefinicaoConsulta TBExtraiAliquotaCupom{
    .nome = "TBExtraiAliquotaCupom",
    .selecao = "SELECT TIPO, ALIQUOTA FROM PROC_EXTRAIALIQUOTASCUPOM(:NUMEROSERIE, :NUMEROCOO)",
    .ordem = "ORDER BY TIPO, ALIQUOTA"};

// An insert, not a query: it returns no rows and needs the read-write transaction. All nine
// parameters must be given for each execution, or values of an earlier one could be recorded
// again.
const DefinicaoConsulta PAFMOV6{
    .nome = "PAFMOV6",
    .selecao = "INSERT INTO PAFMOVIMENTACAOECFR6 (DATAMOVIMENTO, NUMEROSERIEECF, COO, GNF, CRG, CDC, DENOMINACAO,"
               " DATAEMISSAO, HORAEMISSAO) VALUES (:DATAMOVIMENTO, :NUMEROSERIEECF, :COO, :GNF, :CRG, :CDC,"
               " :DENOMINACAO, :DATAEMISSAO, :HORAEMISSAO)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// The two conditions cover the whole key, so one day and printer select at most one row, to be
// changed if found or added if not. Reading in the read-write transaction also shows rows written
// there but not yet committed. The parameter is NUMEROSERIE although the column is NUMEROSERIEECF.
const DefinicaoConsulta PAFMOV2{
    .nome = "PAFMOV2",
    .selecao = "SELECT DATAMOVIMENTO, NUMEROSERIEECF, DATAEMISSAO, HORAEMISSAO, CRZ, COO, VENDABRUTA,"
               " TOTALIZADORGERAL FROM PAFMOVIMENTACAOECFR2",
    .where = {"WHERE DATAMOVIMENTO = :DATAMOVIMENTO", "AND NUMEROSERIEECF = :NUMEROSERIE"},
    .tabela = "PAFMOVIMENTACAOECFR2", .chave = {"DATAMOVIMENTO", "NUMEROSERIEECF"},
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// Finer than PAFMOV2 by one key column: a day with three partial totalisers has three rows here,
// each reached by giving its name in :TOTALIZADOR.
const DefinicaoConsulta PAFMOV3{
    .nome = "PAFMOV3",
    .selecao = "SELECT DATAMOVIMENTO, NUMEROSERIEECF, TOTALIZADORPARCIAL, CRZ, TIPOTOTALIZADOR, ALIQUOTA,"
               " VALORACUMULADO FROM PAFMOVIMENTACAOECFR3",
    .where = {"WHERE DATAMOVIMENTO = :DATAMOVIMENTO", "AND NUMEROSERIEECF = :NUMEROSERIE",
              "AND TOTALIZADORPARCIAL = :TOTALIZADOR"},
    .tabela = "PAFMOVIMENTACAOECFR3", .chave = {"DATAMOVIMENTO", "NUMEROSERIEECF", "TOTALIZADORPARCIAL"},
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// The receipt is given by printer serial and COO together, since two printers can issue the same
// number.
const DefinicaoConsulta ProcRateiaDesconto{
    .nome = "ProcRateiaDesconto", .selecao = "EXECUTE PROCEDURE PROC_RATEIADESCONTO(:NUMEROSERIE, :NUMEROCOO)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// The arguments are matched to the procedure's by position, not by name, so the order of these
// eight must follow its declaration.
const DefinicaoConsulta ProcCuponsCancelados{
    .nome = "ProcCuponsCancelados",
    .selecao = "EXECUTE PROCEDURE PROC_CUPONSCANCELADOS(:CAIXA, :TIPO, :DOCCLIENTE, :NOMECLIENTE, :NUMEROSERIE,"
               " :NUMEROCOO, :ITEM, :CONTADOR)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// The benefit-programme sale of the sale screen (pos/venda/TPDVPrograma.cpp):
// the medicines of a request, found by its number or by its authorisation,
// and a product's name from the terminal's work rows.
const DefinicaoConsulta TBFPPesqSolicitacao{
    .nome = "TBFPPesqSolicitacao",
    .selecao = "SELECT NOMEPACIENTE, CPFPACIENTE, DATAPRESCRICAO, CRM, ESTADOCRM, DAV, SOLICITACAO, AUTORIZACAO,"
               " CODIGOPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIOPACIENTE, VALORUNITARIOGOVERNO,"
               " QUANTIDADEINTEGRAL, QUANTIDADEDIARIA, USUARIOVENDEDOR, SENHAVENDEDOR,"
               " COALESCE(TIPOPBM, 'FARM.POPULAR') AS PBM FROM PREAUTORIZACAOFP",
    .where = {"WHERE CAST(SOLICITACAO AS VARCHAR(25)) = :SOLICITACAO OR AUTORIZACAO = :SOLICITACAO"}};

// AUXVENDAS is keyed by SEQUENCIAL, so a product entered twice on the terminal gives two rows
// here.
const DefinicaoConsulta TBFPAuxVendas{
    .nome = "TBFPAuxVendas", .selecao = "SELECT QUANTIDADE, PRODUTO, CODIGOPRODUTO FROM AUXVENDAS",
    .where = {"WHERE CAIXA = :CAIXA AND CODIGOPRODUTO = :CODIGOPRODUTO"}};

} // namespace consultas

} // namespace dolvero::pos
