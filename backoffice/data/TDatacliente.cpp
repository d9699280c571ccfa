/*
 * Builds the back office's datasets and carries the services its forms share. The constructor
 * gives each dataset its SELECT, its WHERE and ORDER BY lines where it has them, and the
 * transaction it works in, registers them with the base, has ligaEventos attach tables, keys and
 * post rules, and only then publishes the module through Datacliente. From there a form's post
 * runs through those rules, which come back here for generator values and company settings.
 * Generators are drawn in the read-write transaction, while settings are read in the read-only one
 * by short-lived queries, so the shared datasets keep their current rows. The destructor cuts the
 * photo signals before it disconnects.
 */
#include "backoffice/data/TDatacliente.h"

#include "backoffice/data/Compactacao.h"
#include "backoffice/data/PacoteArquivos.h"
#include "common/dataset/PesquisaTexto.h"
#include "common/fb/FbError.h"
#include "common/fb/Services.h"
#include "common/login/CredenciaisBanco.h"
#include "common/printing/RelatorioTexto.h"
#include "common/ui/DialogHost.h"
#include "common/ui/HandlerGuard.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QWidget>

#include <stdexcept>

namespace dolvero::retaguarda {

TDatacliente *Datacliente = nullptr;

namespace {

// The search of a register: the code as typed or the beginning of the name;
// a text longer than the name finds nothing.
QStringList pesquisa(const QString &codigo, const QString &nome, const QString &parametro)
{
    // Both lines use the same parameter, so one typed text is tried as a code and as a name. With
    // CODIGO, NOME and NOME the second line reads "OR (NOME STARTING WITH ...)". The operator must
    // keep exactly this spelling: ConfiguraPesquisa finds it in the WHERE lines in order to swap
    // it.
    return {QStringLiteral("WHERE (%1)").arg(codigoIgualAoTexto(codigo, parametro)),
            QStringLiteral("OR (%1 STARTING WITH %2)").arg(nome, textoPesquisa(parametro))};
}

// Parameter name for the two code tests of TBProdutos, on CODIGO and CODIGOAUXILIAR. The third
// test of that WHERE spells :PRODUTO out in its literal, so a rename has to change both places, or
// the name search would wait for a parameter that no one fills.
const QString Produto = QStringLiteral("PRODUTO");

// The literals are joined with nothing between them, so each continuation begins with its own
// space; without it the last column of one piece and the first word of the next would run
// together. TBPadrao's row holds just these columns, whereas valorPadrao builds its own SELECT and
// can read a column of PADRAO that is not listed here.
const QString ColunasPadrao = QStringLiteral(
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
    " FROM PADRAO");

// Ends at the table name, as the WHERE and ORDER BY lines are handed over separately. That
// separation lets restauraFuncionarios put back the search alone, without touching the columns or
// the order.
const QString ColunasFuncionarios = QStringLiteral(
    "SELECT CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, ADMISSAO, DEMISSAO, HORAENTRADA, INTERVALOENTRADA,"
    " INTERVALOSAIDA, HORASAIDA, COMISSAO, RG, CPF, CARTEIRA, SERIE, TELEFONE, CELULAR, EMAIL, FUNCAO, SENHA,"
    " EXPIRACAO, ADMINISTRADOR, CADASTRO, FINANCEIROS, RELATORIOS, ESTOQUE, FISCAL, PDV, CANCELAMENTOS, BACKUP,"
    " EXCLUSAO, XML, ABCFARMA, MOVIMENTACAO, NASCIMENTO, SENHAFARMACIAPOPULAR FROM FUNCIONARIOS");

// The product columns, the five fractional ones of the weighed-product rule
// among them, and the laboratory's name.
const QString ColunasProdutos = QStringLiteral(
    "SELECT P.CODIGO, P.PRODUTO, P.APRESENTACAO, P.PRECOCUSTO, P.PRECOCUSTOGLOBAL, P.LUCRO, P.PRECOVENDA,"
    " P.DESCONTO, P.UNIDADE, P.TRIBUTACAO, P.ALIQUOTA, P.BASECALCULO, P.FORNECEDOR, P.LABORATORIO, P.SECAO,"
    " P.SUBSECAO, P.ESTOQUEATUAL, P.ESTOQUEATUALFRACIONADO, P.ESTOQUEMINIMO, P.ESTOQUEIDEAL, P.INICIOPROM,"
    " P.FINALPROM, P.DESCPROMVISTA, P.DESCPROMPRAZO, P.ATALHOBALANCA, P.COMISSAO, P.IMPRIMIR, P.FRACIONAMENTO,"
    " P.PRECOPROMPRAZO, P.PRECOPROMVISTA, P.PRECOPROMFRACVISTA, P.PRECOPROMFRACPRAZO, P.PRECOFRACIONADO,"
    " P.PRECOPROPORCIONAL, P.QUANTIDADEFRACIONADO, P.PRINCIPIOATIVO, P.REGMS, P.CODIGOAUXILIAR,"
    " P.FABRICACAOPROPRIA, P.MATERIAPRIMA, P.QUANTIDADECONVERSAO, P.NCM, P.LISTA, P.PRECOFARMACIAPOPULAR,"
    " P.FRETE, P.SEGURO, P.OUTROS, P.CLASSEPRECO, L.NOME AS NOMELABORATORIO"
    " FROM PRODUTOS P LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO");

// CODIGO has to stay in the list: CarregaFotoClientes finds the customer's photo by it, and the
// post rule of TBPesAutor copies it into a new authorised person as the link to the customer.
const QString ColunasClientes = QStringLiteral(
    "SELECT CODIGO, NOME, NASCIMENTO, DATAABERTURA, INDICACAO, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL,"
    " CIDADERESIDENCIAL, ESTADORESIDENCIAL, CEPRESIDENCIAL, TELEFONERESIDENCIAL, CELULAR, EMPRESA, ENDERECOEMPRESA,"
    " BAIRROEMPRESA, CIDADEEMPRESA, ESTADOEMPRESA, CEPEMPRESA, TELEFONEEMPRESA, RAMALEMPRESA, CIC, RG, EMAIL,"
    " OBSEVACOES, CONVENIOS, DIAVENCIMENTO, LIMITEDECOMPRA, DESCONTOVISTA, DESCONTOPRAZO, TIPODOCUMENTO,"
    " ORGAOEXPEDIDOR, UFDOCUMENTO, NUMERODOCUMENTO, BLOQUEIACLIENTE, MATRICULA, SETORENTREGA FROM CLIENTES");

// Shared by TBContaBancaria and TBBancos, two separate datasets over the same table with the same
// two-column key, so a column added here reaches both. Each keeps its own current row and search.
// They differ in closing: TBContaBancaria is unprepared by ligaEventos, TBBancos is not.
const QString ColunasBancos = QStringLiteral(
    "SELECT CODIGO, CONTACORRENTE, NOME, AGENCIA, CODIGOBOLETO, LAYOUTRETORNO, LAYOUTBANCO, DIRETORIORECEPCAO,"
    " EXTENSAORECEPCAO, VALORBOLETO, CONVERTEMAIUSCULO, VALORMINIMO, MENSAGEM1, MENSAGEM2, MENSAGEM3, MENSAGEM4,"
    " MENSAGEM5, MENSAGEM6, CODIGOCEDENTE, CEDENTE, CNPJ, DEBAUTNUMEROREMESSA, DEBAUTCONVENIO, DEBAUTLAYOUTEMISSAO,"
    " DEBAUTLAYOUTRETORNO, DEBAUTDIRETORIOEMISSAO, DEBAUTDIRETORIORETORNO, DEBAUTEXTENSAOREMESSA,"
    " DEBAUTEXTENSAORETORNO, DEBAUTNOMEARQUIVO, DEBAUTNUMERODIGITOSCLIENTE FROM BANCOS");

// TBAuxCobranca gets neither a WHERE nor an ORDER BY with this text: as built it reads the whole
// table, in whatever order the server returns it.
const QString ColunasCobrancas = QStringLiteral(
    "SELECT SEQUENCIAL, CODIGO, NOME, ENDERECO, CIDADE, DOCUMENTO, BOLETO, NOSSONUMERO, NUMERODOCUMENTO, CARTEIRA,"
    " VENCIMENTO, BANCO, VALORPRODUTOS, MULTAPREVISTA, TAXABOLETO, VALORTOTAL, CODIGODEBARRA, REPNUMERICA,"
    " MENSDEBAUT FROM AUXCOBRANCAS");

// The left joins keep a movement whose account, supplier or entry is not filled in: with
// FORNECEDOR null the row still comes, and NOMEFORNECEDOR is null. An inner join would drop it
// from the list. DESCRICAO and NOME occur in more than one of the tables, hence the prefixes and
// the aliases. The names and TIPO belong to the joined tables, not to DESPESASERECEITAS, which is
// the table that posts write to.
const QString ColunasDespesasReceitas = QStringLiteral(
    "SELECT D.MOVIMENTO, D.CONTADESTINO, D.DESCRICAO, D.VALOR, D.PREVISTO, D.REALIZADO, D.DOCUMENTO, D.FORNECEDOR,"
    " D.LANCAMENTOFINANCEIRO, D.OBSERVACAO, C.DESCRICAO AS DESCCONTADESTINO, F.NOME AS NOMEFORNECEDOR,"
    " L.NOME AS NOMELANCAMENTO, L.TIPO FROM DESPESASERECEITAS D"
    " LEFT JOIN CONTASFINANCEIRAS C ON C.CODIGO = D.CONTADESTINO"
    " LEFT JOIN FORNECEDORES F ON F.CODIGO = D.FORNECEDOR"
    " LEFT JOIN LANCAMENTOSFINANCEIROS L ON L.CODIGO = D.LANCAMENTOFINANCEIRO");

// CAIXA and ITEM form the key, and TBAuxCadNota reads the rows of one CAIXA in ITEM order. No
// generator rule is attached to this dataset, so whoever inserts a row must fill in both values.
const QString ColunasCadastraNota = QStringLiteral(
    "SELECT CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE, FRACIONAMENTO, SALDO, UNIDADE, CHECADO, VALORUNITARIO,"
    " SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO, TRIBUTACAO, ALIQUOTA, BASECALCULO, IPI, CST, NCM, ALTERARPRECO, BC,"
    " ICMS, LOTE, LOTE_FAB, LOTE_VAL, SEGURO, FRETE, OUTROS FROM AUXCADASTRANOTA");

// Here ITEM comes from GEN_AUXDADOSNOTA_ID when a new row is posted, unlike in AUXCADASTRANOTA.
// CAIXA is not filled by that rule: the inserting code must set it, or the row will not be found
// by the WHERE on CAIXA.
const QString ColunasDadosNota = QStringLiteral(
    "SELECT CAIXA, ITEM, DATA, DATAEMISSAO, CPFCNPJ, INSCRICAOESTADUAL, ESTADO, NOME, CONFIGURACAONOTA,"
    " MODELONOTAFISCAL, SERIENOTAFISCAL, SUBSERIENOTAFISCAL, NUMERONOTAFISCAL, TOTALPRODUTOSNOTA, DESCONTONOTA,"
    " VALORIPINOTA, BASECALCULOICMSNOTA, VALORICMSNOTA, BASECALCULOICMSSTNOTA, VALORICMSSTNOTA, SEGUROSNOTA,"
    " FRETENOTA, OUTROSNOTA, TOTALGERALNOTA, RESSARCIMENTO, COMPLEMENTO FROM AUXDADOSNOTA");

// TBAltNota reads these by DATA BETWEEN two parameters, and both ends belong to the range. The two
// must be given in ascending order, since BETWEEN finds nothing when the first is greater than the
// second.
const QString ColunasAltNota = QStringLiteral(
    "SELECT SEQUENCIAL, DATA, DATAEMISSAO, CPFCNPJ, INSCRICAOESTADUAL, ESTADO, NOME, CONFIGURACAONOTA, NATUREZA,"
    " EMISSAO, MODELONOTAFISCAL, SERIENOTAFISCAL, SUBSERIENOTAFISCAL, NUMERONOTAFISCAL, TOTALPRODUTOSNOTA,"
    " DESCONTONOTA, VALORIPINOTA, BASECALCULOICMSNOTA, VALORICMSNOTA, BASECALCULOICMSSTNOTA, VALORICMSSTNOTA,"
    " SEGUROSNOTA, FRETENOTA, OUTROSNOTA, TOTALGERALNOTA, TIPOFRETE, CHAVENFE, CODIGOOPERADOR, CANCELADO"
    " FROM NOTASENTRADASESAIDAS");

// FIRST 1 holds the result to a single row, and an empty table gives none, so a reader of TBECF
// has to allow for having no current row.
const QString ColunasEcf = QStringLiteral(
    "SELECT FIRST 1 CODIGO, NUMEROSERIE, MARCA, MODELO, TIPO, MFADICIONAL, NUMEROUSUARIO, NUMEROCAIXA,"
    " NUMEROCADNACIONALECF, VERSAOSOFTWAREBASICO, DATASOFTWAREBASICO, HORASOFTWAREBASICO, CNPJ, IE, COOINICIAL"
    " FROM ECF");

} // namespace

// Members are built in the order the class declares them, not in the order written here. The
// transactions must therefore stay declared before the datasets, which take them as arguments;
// IBDolvero comes from the base and is ready before either. A dataset's arguments are connection,
// transaction, name, SELECT, WHERE lines and ORDER BY, the last two being optional. A parameter
// such as :CAIXA must be filled in by the user of the dataset before opening it. QExec and
// NumRegistro start without a statement.
TDatacliente::TDatacliente(const QString &pastaPrograma, QObject *parent)
    : ModuloDados(pastaPrograma, MensagensFalha::SuporteSempre, parent)
    , IBTReadWrite(IBDolvero, QStringLiteral("IBTReadWrite"), fb::TransactionOptions::readWrite(), true)
    , IBTReadOnly(IBDolvero, QStringLiteral("IBTReadOnly"), fb::TransactionOptions::reading(), true)
    , TBSecao(IBDolvero, IBTReadWrite, QStringLiteral("TBSecao"), QStringLiteral("SELECT CODIGO, SECAO FROM SECAO"),
              pesquisa(QStringLiteral("CODIGO"), QStringLiteral("SECAO"), QStringLiteral("SECAO")),
              QStringLiteral("ORDER BY SECAO"))
    , TBSubsecao(IBDolvero, IBTReadWrite, QStringLiteral("TBSubsecao"),
                 QStringLiteral("SELECT CODIGO, NOME, SECAO, DESCONTOMAXIMO, SENHALIBERACAO, COMISSAO, NAOATUALIZA,"
                                " ALTERAPRECOENTRADA FROM SUBSECAO"),
                 pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
                 QStringLiteral("ORDER BY NOME"))
    , TBProdutos(IBDolvero, IBTReadWrite, QStringLiteral("TBProdutos"), ColunasProdutos,
                 {QStringLiteral("WHERE (%1)").arg(codigoTextoIgual(QStringLiteral("P.CODIGO"), Produto)),
                  QStringLiteral("OR (%1)").arg(codigoTextoIgual(QStringLiteral("P.CODIGOAUXILIAR"), Produto)),
                  QStringLiteral("OR (P.PRODUTO STARTING WITH :PRODUTO)")},
                 QStringLiteral("ORDER BY P.PRODUTO"))
    , TBMatPrimaProd(IBDolvero, IBTReadWrite, QStringLiteral("TBMatPrimaProd"),
                     QStringLiteral("SELECT MP.PRODUTO, MP.MATERIAPRIMA, M.MATERIAPRIMA AS NOMEMATERIAPRIMA,"
                                    " M.UNIDADE, MP.QUANTIDADE FROM MATERIAPRIMAPRODUTOS MP"
                                    " JOIN MATERIAPRIMA M ON M.CODIGO = MP.MATERIAPRIMA"),
                     {QStringLiteral("WHERE MP.PRODUTO = :PRODUTO")}, QStringLiteral("ORDER BY M.MATERIAPRIMA"))
    , TBMateriaPrima(IBDolvero, IBTReadWrite, QStringLiteral("TBMateriaPrima"),
                     QStringLiteral("SELECT CODIGO, MATERIAPRIMA, ESTOQUE, UNIDADE FROM MATERIAPRIMA"),
                     pesquisa(QStringLiteral("CODIGO"), QStringLiteral("MATERIAPRIMA"), QStringLiteral("CODIGO")),
                     QStringLiteral("ORDER BY MATERIAPRIMA"))
    , TBLaboratorios(IBDolvero, IBTReadWrite, QStringLiteral("TBLaboratorios"),
                     QStringLiteral("SELECT CODIGO, NOME FROM LABORATORIOS"),
                     pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
                     QStringLiteral("ORDER BY NOME"))
    , TBClassePreco(IBDolvero, IBTReadWrite, QStringLiteral("TBClassePreco"),
                    QStringLiteral("SELECT CODIGO, NOME, PRECOCUSTO, LUCRO, PRECOVENDA, DATAINICIOPROM, DATAFINALPROM,"
                                   " DESCPROMVISTA, DESCPROMPRAZO, PRECOPROMVISTA, PRECOPROMPRAZO FROM CLASSEPRECOS"),
                    pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
                    QStringLiteral("ORDER BY NOME"))
    , TBClientes(IBDolvero, IBTReadWrite, QStringLiteral("TBClientes"), ColunasClientes,
                 pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
                 QStringLiteral("ORDER BY NOME"))
    , TBPesAutor(IBDolvero, IBTReadWrite, QStringLiteral("TBPesAutor"),
                 QStringLiteral("SELECT CODIGO, NUMERO, NOME, DATANASCIMENTO, CIC, RG FROM PESAUTOR"),
                 {QStringLiteral("WHERE CODIGO = :CODIGO")}, QStringLiteral("ORDER BY NUMERO"))
    , TBDescontoClientes(IBDolvero, IBTReadWrite, QStringLiteral("TBDescontoClientes"),
                         QStringLiteral("SELECT D.CODIGOCLIENTE, D.SUBSECAO, S.NOME AS NOMESUBSECAO, D.DESCONTOVISTA,"
                                        " D.DESCONTOPRAZO FROM DESCONTOCLIENTESUBSECAO D"
                                        " INNER JOIN SUBSECAO S ON D.SUBSECAO = S.CODIGO"),
                         {QStringLiteral("WHERE D.CODIGOCLIENTE = :CODIGOCLIENTE")}, QStringLiteral("ORDER BY S.NOME"))
    , TBConvenios(IBDolvero, IBTReadWrite, QStringLiteral("TBConvenios"),
                  QStringLiteral("SELECT CODIGO, CODIGOINTERNO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, TELEFONE,"
                                 " CELULAR, DESCONTO, CGC, INSCRICAOESTADUAL, EMAIL, LIMITE, BLOQUEIACONVENIO"
                                 " FROM CONVENIOS"),
                  pesquisa(QStringLiteral("CODIGOINTERNO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
                  QStringLiteral("ORDER BY NOME"))
    , TBConvSecao(IBDolvero, IBTReadWrite, QStringLiteral("TBConvSecao"),
                  QStringLiteral("SELECT D.CONVENIO, D.SUBSECAO, S.NOME, D.DESCONTOVISTA, D.DESCONTOPRAZO, D.BLOQUEADA"
                                 " FROM DESCONTOCONVENIOSUBSECAO D LEFT JOIN SUBSECAO S ON D.SUBSECAO = S.CODIGO"),
                  {QStringLiteral("WHERE D.CONVENIO = :CONVENIO")}, QStringLiteral("ORDER BY S.NOME"))
    , TBFornecedores(IBDolvero, IBTReadWrite, QStringLiteral("TBFornecedores"),
                     QStringLiteral("SELECT CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, TELEFONE, CELULAR, CGC,"
                                    " INSCRICAOESTADUAL, EMAIL, EXTERIOR, RAZAOSOCIAL, OBSERVACAO FROM FORNECEDORES"),
                     pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
                     QStringLiteral("ORDER BY NOME"))
    , TBFuncionarios(IBDolvero, IBTReadWrite, QStringLiteral("TBFuncionarios"), ColunasFuncionarios,
                     pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
                     QStringLiteral("ORDER BY NOME"))
    , TBPadrao(IBDolvero, IBTReadWrite, QStringLiteral("TBPadrao"), ColunasPadrao, {}, QStringLiteral("ORDER BY CODIGO"))
    , TBKSAut(IBDolvero, IBTReadWrite, QStringLiteral("TBKSAut"),
              QStringLiteral("SELECT CAIXA, SERIALHD, TEFTIPO, TEFIPSERVIDOR, TEFIDLOJA FROM KSAUT"))
    , TBECF(IBDolvero, IBTReadWrite, QStringLiteral("TBECF"), ColunasEcf)
    , TBFormasPag(IBDolvero, IBTReadWrite, QStringLiteral("TBFormasPag"),
                  QStringLiteral("SELECT CODIGO, NOME, DESCONTO, TIPO FROM FORMASPAGAMENTO"),
                  pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
                  QStringLiteral("ORDER BY NOME"))
    , TBCartoes(IBDolvero, IBTReadWrite, QStringLiteral("TBCartoes"),
                QStringLiteral("SELECT CODIGO, DESCRICAO FROM CARTOES"),
                pesquisa(QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")),
                QStringLiteral("ORDER BY DESCRICAO"))
    , TBContaBancaria(IBDolvero, IBTReadWrite, QStringLiteral("TBContaBancaria"), ColunasBancos,
                      pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
                      QStringLiteral("ORDER BY NOME"))
    , TBBancos(IBDolvero, IBTReadWrite, QStringLiteral("TBBancos"), ColunasBancos,
               pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
               QStringLiteral("ORDER BY NOME"))
    , TBDebitoAutomatico(IBDolvero, IBTReadWrite, QStringLiteral("TBDebitoAutomatico"),
                         QStringLiteral("SELECT SEQUENCIAL, CLIENTE, BANCODEBITO, AGENCIADEBITO, CONTADEBITO,"
                                        " DATAINCLUSAO FROM DEBITOAUTOMATICO"),
                         {QStringLiteral("WHERE CLIENTE = :CLIENTE")})
    , TBAuxCobranca(IBDolvero, IBTReadWrite, QStringLiteral("TBAuxCobranca"), ColunasCobrancas)
    , TBSelInd(IBDolvero, IBTReadWrite, QStringLiteral("TBSelInd"),
               QStringLiteral("SELECT CODIGO, NOME FROM COBRANCAINDIVIDUAL"), {}, QStringLiteral("ORDER BY NOME"))
    , TBCarta(IBDolvero, IBTReadWrite, QStringLiteral("TBCarta"),
              QStringLiteral("SELECT CODIGO, DESCRICAO FROM CONFIGURACAOCARTACOBRANCA"),
              pesquisa(QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")),
              QStringLiteral("ORDER BY DESCRICAO"))
    , TBConfigEMail(IBDolvero, IBTReadWrite, QStringLiteral("TBConfigEMail"),
                    QStringLiteral("SELECT SEQUENCIAL, ASSUNTO, EMAIL, SERVIDOR, USUARIO, SENHA, PORTA, CORPO, ANEXO,"
                                   " CORPONFE, ASSUNTONFE, REQUERSSL FROM CONFIGURACAOEMAIL"),
                    {}, QStringLiteral("ORDER BY SEQUENCIAL"))
    , TBLancFin(IBDolvero, IBTReadWrite, QStringLiteral("TBLancFin"),
                QStringLiteral("SELECT CODIGO, NOME, TIPO, CASE TIPO WHEN 'R' THEN 'RECEITA' WHEN 'D' THEN 'DESPESA'"
                               " END AS DESCTIPO FROM LANCAMENTOSFINANCEIROS"),
                {QStringLiteral("WHERE (CAST(CODIGO AS VARCHAR(40)) STARTING WITH %1)")
                     .arg(textoPesquisa(QStringLiteral("NOME"))),
                 QStringLiteral("OR (NOME CONTAINING %1)").arg(textoPesquisa(QStringLiteral("NOME")))},
                QStringLiteral("ORDER BY NOME"))
    , TBContas(IBDolvero, IBTReadWrite, QStringLiteral("TBContas"),
               QStringLiteral("SELECT CODIGO, DESCRICAO, TIPO FROM CONTASFINANCEIRAS"),
               pesquisa(QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("NOME")),
               QStringLiteral("ORDER BY DESCRICAO"))
    , TBDespesasReceitas(IBDolvero, IBTReadWrite, QStringLiteral("TBDespesasReceitas"), ColunasDespesasReceitas)
    , TBCheques(IBDolvero, IBTReadWrite, QStringLiteral("TBCheques"),
                QStringLiteral("SELECT MOVIMENTO, VENDA, DATAENTRADA, BANCO, AGENCIA, CONTA, CHEQUENUM, VALOR, CPF,"
                               " CHEQUEPARA, DATADASAIDA, STATUS, OBSERVACAO FROM CHEQUES"),
                {}, QStringLiteral("ORDER BY DATAENTRADA DESC"))
    , TBAuxParc(IBDolvero, IBTReadWrite, QStringLiteral("TBAuxParc"),
                QStringLiteral("SELECT CAIXA, VENCIMENTO, VALOR FROM AUXPARCELAMENTO"),
                {QStringLiteral("WHERE CAIXA = :CAIXA")}, QStringLiteral("ORDER BY VENCIMENTO"))
    , TBAuxConvenio(IBDolvero, IBTReadWrite, QStringLiteral("TBAuxConvenio"),
                    QStringLiteral("SELECT CAIXA, CONVENIO, CODIGOCLIENTE, CLIENTE, VALOR FROM AUXCALCULAVALORCONVENIO"),
                    {QStringLiteral("WHERE CAIXA = :CAIXA")}, QStringLiteral("ORDER BY CLIENTE"))
    , TBSessaoCaixa(IBDolvero, IBTReadWrite, QStringLiteral("TBSessaoCaixa"),
                    QStringLiteral("SELECT TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO, TROCOINICIAL, OPERADOR"
                                   " FROM SESSAOCAIXA"))
    , TBInvInicial(IBDolvero, IBTReadWrite, QStringLiteral("TBInvInicial"),
                   QStringLiteral("SELECT I.CODIGOPRODUTO, TRIM(P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, ''))"
                                  " AS PRODUTO, L.NOME AS LABORATORIO, I.ESTOQUE, I.UNIDADE FROM INVENTARIOINICIAL I"
                                  " LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGOPRODUTO"
                                  " LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO"),
                   {}, QStringLiteral("ORDER BY P.PRODUTO"))
    , TBAuxEtiq(IBDolvero, IBTReadWrite, QStringLiteral("TBAuxEtiq"),
                QStringLiteral("SELECT CAIXA, ITEM, CODIGO, PRODUTO, VALOR FROM AUXETIQUETAPRODUTOS"),
                {QStringLiteral("WHERE CAIXA = :CAIXA")}, QStringLiteral("ORDER BY ITEM"))
    , TBConfigNota(IBDolvero, IBTReadWrite, QStringLiteral("TBConfigNota"),
                   QStringLiteral("SELECT CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO,"
                                  " PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO,"
                                  " CFOPSTOUTROESTADO FROM CONFIGURACAONOTASFISCAIS"),
                   {QStringLiteral("WHERE %1")
                        .arg(codigoIgualAoTexto(QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"))),
                    QStringLiteral("OR DESCRICAO STARTING WITH %1").arg(textoPesquisa(QStringLiteral("DESCRICAO")))},
                   QStringLiteral("ORDER BY DESCRICAO"))
    , TBAuxCadNota(IBDolvero, IBTReadWrite, QStringLiteral("TBAuxCadNota"), ColunasCadastraNota,
                   {QStringLiteral("WHERE CAIXA = :CAIXA")}, QStringLiteral("ORDER BY ITEM"))
    , TBAuxNota(IBDolvero, IBTReadWrite, QStringLiteral("TBAuxNota"), ColunasDadosNota,
                {QStringLiteral("WHERE CAIXA = :CAIXA")})
    , TBAltNota(IBDolvero, IBTReadWrite, QStringLiteral("TBAltNota"), ColunasAltNota,
                {QStringLiteral("WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL")}, QStringLiteral("ORDER BY DATA"))
    , TBValidacao(IBDolvero, IBTReadWrite, QStringLiteral("TBValidacao"),
                  QStringLiteral("SELECT SEQUENCIAL, DATA, HORA, INICIOPERIODO, FINALPERIODO, ACEITO,"
                                 " SEQUENCIALENTRADA, SEQUENCIALSAIDA, SEQUENCIALPERDA, SEQUENCIALTRANSFERENCIA, HASH"
                                 " FROM VALIDACAOANVISA"),
                  {}, QStringLiteral("ORDER BY DATA, HORA"))
    , TBFPVendas(IBDolvero, IBTReadWrite, QStringLiteral("TBFPVendas"),
                 QStringLiteral("SELECT CODIGOVENDA, DATA, AUTORIZACAO, CPFPACIENTE, NUMEROCUPOMFISCAL, TOTALGOVERNO,"
                                " TOTALPACIENTE FROM VENDASFARMACIAPOPULAR"),
                 {QStringLiteral("WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL")}, QStringLiteral("ORDER BY DATA"))
    , TBFPIVendas(IBDolvero, IBTReadWrite, QStringLiteral("TBFPIVendas"),
                  QStringLiteral("SELECT SEQUENCIAL, CODIGOVENDA, CODIGOPRODUTO, PRODUTO, VALORUNITARIOGOVERNO,"
                                 " VALORUNITARIOPACIENTE, QUANTIDADE, QUANTIDADEEXTORNADA, QUANTIDADEEMBALAGEM,"
                                 " QUANTIDADEAEXTORNAR, COALESCE(QUANTIDADE, 0) - COALESCE(QUANTIDADEEXTORNADA, 0)"
                                 " AS SALDO FROM ITENSVENDAFARMACIAPOPULAR"),
                  {QStringLiteral("WHERE CODIGOVENDA = :CODIGOVENDA")}, QStringLiteral("ORDER BY SEQUENCIAL"))
    , TBEntregas(IBDolvero, IBTReadWrite, QStringLiteral("TBEntregas"),
                 QStringLiteral("SELECT SEQUENCIAL, CODIGOVENDA, DATA, NOME, ENDERECO, BAIRRO, CIDADE, TELEFONE, VALOR,"
                                " TROCOPARA, SETORENTREGA, ENTREGADOR, MARCARPARAENTREGA, ENTREGUE, OBSERVACAO"
                                " FROM ENTREGAS"),
                 {QStringLiteral("WHERE NOME STARTING WITH :NOME AND DATA BETWEEN :DATAINICIAL AND :DATAFINAL"
                                 " AND COALESCE(ENTREGUE, 'N') <> :ENTREGUE")},
                 QStringLiteral("ORDER BY NOME"))
    , TBEntregadores(IBDolvero, IBTReadWrite, QStringLiteral("TBEntregadores"),
                     QStringLiteral("SELECT CODIGO, NOME FROM ENTREGADORES"),
                     pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
                     QStringLiteral("ORDER BY NOME"))
    , TBSetorEntrega(IBDolvero, IBTReadWrite, QStringLiteral("TBSetorEntrega"),
                     QStringLiteral("SELECT CODIGO, NOME FROM SETORESENTREGA"),
                     pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")),
                     QStringLiteral("ORDER BY NOME"))
    , DataServidor(IBDolvero, IBTReadWrite, QStringLiteral("DataServidor"),
                   QStringLiteral("SELECT CURRENT_DATE DATA FROM RDB$DATABASE"))
    , QExec(IBDolvero, IBTReadWrite, QStringLiteral("QExec"), QString())
    , NumRegistro(IBDolvero, IBTReadWrite, QStringLiteral("NumRegistro"), QString())
    , lancadorEmail_(lancaProcesso)
{
    // The base receives the addresses of these members, not copies, so they must not be used once
    // the members are gone; the destructor disconnects while they still exist. A dataset added to
    // the class has to be entered here as well, since being constructed does not put it in this
    // list.
    registra({&TBSecao,        &TBSubsecao,     &TBProdutos,       &TBMatPrimaProd,     &TBMateriaPrima,
              &TBLaboratorios, &TBClassePreco,  &TBClientes,       &TBPesAutor,         &TBDescontoClientes,
              &TBConvenios,    &TBConvSecao,    &TBFornecedores,   &TBFuncionarios,     &TBPadrao,
              &TBKSAut,        &TBECF,          &TBFormasPag,      &TBCartoes,          &TBContaBancaria,
              &TBBancos,       &TBDebitoAutomatico, &TBAuxCobranca, &TBSelInd,          &TBCarta,
              &TBConfigEMail,  &TBLancFin,      &TBContas,         &TBDespesasReceitas, &TBCheques,
              &TBAuxParc,      &TBAuxConvenio,  &TBSessaoCaixa,    &TBInvInicial,       &TBAuxEtiq,
              &TBConfigNota,   &TBAuxCadNota,   &TBAuxNota,        &TBAltNota,          &TBValidacao,
              &TBFPVendas,     &TBFPIVendas,    &TBEntregas,       &TBEntregadores,     &TBSetorEntrega,
              &DataServidor,   &QExec,          &NumRegistro},
             {&IBTReadWrite, &IBTReadOnly});
    // ECF names no transaction of its own: it is read in the read-only one
    // and written, like every other, in the read-write one.
    TBECF.defineTransacaoLeitura(IBTReadOnly);
    // Needs all the datasets built, as it sets their tables, keys and event handlers and connects
    // the photo signals. It must also come before the module is published: a row posted without
    // its BeforePost handler would go out without its generated key.
    ligaEventos();
    setObjectName(QStringLiteral("Datacliente"));
    // The text report's page: 10 mm above and below.
    frxReport1->setMargensVerticais(10.0);
    // Assigned last, so code that finds the pointer set finds a complete module. If a step above
    // raises, the pointer is left as it was and does not point to a half-built object.
    Datacliente = this;
}

TDatacliente::~TDatacliente()
{
    // The photo handlers are cut off before anything closes. A dataset that reported a change
    // during the disconnection would otherwise call CarregaFotoClientes, which opens a new query
    // for the photo folder on a connection that is going down.
    TBClientes.disconnect(this);
    TBPesAutor.disconnect(this);
    // Called in the destructor's body because the datasets and transactions are still alive here.
    // They are destroyed right after it, and the base with its connection only after them.
    Desconecta();
    // Clears the pointer only when it is this module's own. Had another instance been created in
    // the meantime, the pointer would belong to that one and must stay.
    if (Datacliente == this)
        Datacliente = nullptr;
}

void TDatacliente::restauraFuncionarios(Consulta &funcionarios)
{
    // The same three arguments as for TBFuncionarios in the constructor; a change to the
    // register's search has to be made in both places. The WHERE is set first because the
    // parameter NOME filled below belongs to it. The dataset is not opened here: that is left to
    // the caller.
    funcionarios.setWhere(pesquisa(QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NOME")));
    // An empty name lists every employee.
    funcionarios.parametro(QStringLiteral("NOME"), QString());
}

// Asks the server for GEN_ID with step 1: a generator standing at 41 gives 42 and stays at 42. The
// rules in ligaEventos build on that number, so a laboratory without a code would get 15000 + 42 =
// 15042 and a product "CODKS42". Generators stand outside transaction control: a value drawn for a
// post that then fails is not given back, so gaps in the keys are normal and no code may count on
// consecutive numbers.
std::int64_t TDatacliente::AutoIncremento(const QString &gerador)
{
    // A generator's name cannot be a parameter: only a plain identifier
    // goes into the statement.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // "GEN_SECAO_ID" passes; an empty name, "1GEN" and "GEN SECAO" are refused, as the first
    // character must be a letter and blanks are not allowed. The check comes before the statement
    // is put together, so a refused name costs no access to the database and uses up no value.
    if (!identificador.match(gerador).hasMatch())
        throw fb::FbError(QStringLiteral("Nome de gerador inválido: %1").arg(gerador));
    // A query of its own, gone at the end of the method, so drawing a key in the middle of a post
    // does not disturb the dataset being posted. Firebird folds unquoted names to upper case
    // itself, and toUpper merely writes the name the way the server will read it.
    Consulta numero(IBDolvero, IBTReadWrite, QStringLiteral("AutoIncremento"),
                    QStringLiteral("SELECT GEN_ID(%1, 1) NUMERO FROM RDB$DATABASE").arg(gerador.toUpper()));
    numero.abre();
    const fb::Row *linha = numero.linhaAtual();
    // A missing row raises, which stops the post that asked for the key. The value_or(0) below
    // covers a different case, a row that came back with NUMERO null.
    if (!linha)
        throw fb::FbError(QStringLiteral("O gerador %1 não devolveu valor.").arg(gerador));
    return linha->integer(QStringLiteral("NUMERO")).value_or(0);
}

// Draws the same kind of value as AutoIncremento, but through the connection's own call and
// without a Consulta. For that reason the transaction has to be told by hand how the command
// ended.
std::int64_t TDatacliente::geradorConexao(const QString &gerador)
{
    try {
        // emUso supplies the transaction the call runs in, and the step of 1 matches
        // AutoIncremento, so a key may be drawn by either way from the same generator without
        // repeating a number.
        const std::int64_t valor = IBDolvero.generatorValue(IBTReadWrite.emUso(), gerador, 1);
        IBTReadWrite.depoisDoComando();
        return valor;
    } catch (...) {
        // Reached when the drawing fails and also when depoisDoComando itself raises. The
        // exception is passed on after the transaction has been told, so the BeforePost handler
        // ends there and does not set a key.
        IBTReadWrite.depoisDaFalha();
        throw;
    }
}

// Reads the setting with a new query each time, so a value just saved by another terminal is seen,
// and TBPadrao need not be open nor lose a row being edited. An empty table gives an empty text. A
// test against "Y" then fails, and the setting counts as switched off.
QString TDatacliente::valorPadrao(const QString &coluna)
{
    // A column name cannot be a parameter and goes into the text as it stands, so callers should
    // pass fixed names, as those in this module do. FIRST 1 with ORDER BY CODIGO settles on the
    // row with the lowest code, which is also the row TBPadrao's order puts first.
    Consulta padrao(IBDolvero, IBTReadOnly, QStringLiteral("Padrao"),
                    QStringLiteral("SELECT FIRST 1 %1 FROM PADRAO ORDER BY CODIGO").arg(coluna));
    padrao.abre();
    const fb::Row *linha = padrao.linhaAtual();
    return linha ? linha->string(coluna) : QString();
}

void TDatacliente::ConfiguraPesquisa(Consulta &consulta)
{
    // Only a capital "Y" switches to searching anywhere in the text; "N", "y" or a blank mean the
    // beginning. The setting is read at each call, so a change applies from the next time a
    // register sets up its search.
    const bool contendo = valorPadrao(QStringLiteral("ENTERPARAPESQUISAR")) == QLatin1String("Y");
    // The swap has to work both ways, because the query keeps the operator left by the previous
    // call. With contendo set, "NOME STARTING WITH" becomes "NOME CONTAINING", and "SILVA" also
    // finds "MARIA SILVA". TBLancFin starts out with CONTAINING on its name and loses it when the
    // setting is not "Y".
    trocaOperadorPesquisa(consulta, contendo);
}

void TDatacliente::CompactarArquivo(const QString &origem, const QString &destino)
{
    compactaArquivo(origem, destino);
}

void TDatacliente::DescompactarArquivo(const QString &origem, const QString &destino)
{
    descompactaArquivo(origem, destino);
}

// Looks the window up by name at each call, so the transfer needs no pointer to it and the dialog
// may be opened or closed meanwhile. It touches widgets and must therefore run on the interface's
// thread.
void TDatacliente::FTPWork(qint64 transferidos, qint64 total)
{
    try {
        const QWidgetList janelas = QApplication::topLevelWidgets();
        // Goes through the list from its end, so if two visible windows bear the name, the one
        // listed last gets the progress.
        for (auto it = janelas.crbegin(); it != janelas.crend(); ++it) {
            QWidget *janela = *it;
            if (janela->objectName() != QLatin1String("Progresso") || !janela->isVisible())
                continue;
            if (auto *gauge = janela->findChild<QProgressBar *>(QStringLiteral("Gauge1"))) {
                avancaGauge(*gauge, transferidos, total);
                // The transfer keeps the thread busy, so pending events are handled here to let
                // the gauge repaint. Those events include clicks and timers: other code of the
                // program may run before this call returns, and the window may even be closed, so
                // neither janela nor gauge is used after it.
                QCoreApplication::processEvents();
            }
            // Ends at the first visible window of that name, even if it has no gauge; further
            // windows are not tried.
            return;
        }
    } catch (...) {
        // The progress shown is no reason to stop a transfer.
    }
}

void TDatacliente::CarregaFotoClientes()
{
    try {
        // With no active window, or with one that does not implement FotosClientes, the cast gives
        // null and nothing is read. Thus a change of row made while a dialog is in front of the
        // customer form loads no photo.
        auto *formulario = dynamic_cast<FotosClientes *>(QApplication::activeWindow());
        if (!formulario)
            return;
        // Read after the check of the form, so that moving through customers elsewhere in the
        // program costs no query. One reading of the folder serves both photos.
        const QString pasta = valorPadrao(QStringLiteral("DIRETORIOFOTOS"));
        const auto carrega = [](const QString &base) {
            std::optional<QImage> foto;
            if (const std::optional<QString> arquivo = arquivoFoto(base)) {
                QImage imagem(*arquivo);
                // A file that exists but cannot be decoded gives a null QImage and is treated like
                // a missing photo.
                if (!imagem.isNull())
                    foto = std::move(imagem);
            }
            return foto;
        };

        std::optional<QImage> fotoCliente;
        // The open state is tested before the current row is asked for. A closed dataset, an empty
        // one and a row whose CODIGO is still null, as for a customer not yet posted, all end the
        // same way: no photo.
        const fb::Row *cliente = TBClientes.aberta() ? TBClientes.linhaAtual() : nullptr;
        const std::optional<std::int64_t> codigo = cliente ? cliente->integer(QStringLiteral("CODIGO")) : std::nullopt;
        if (codigo)
            fotoCliente = carrega(baseFotoCliente(pasta, *codigo));
        // Called with nullptr too, so the form learns that the current customer has no photo. The
        // image belongs to this method and is gone when it returns; the form has to copy what it
        // wants to keep.
        formulario->mostraFotoCliente(fotoCliente ? &*fotoCliente : nullptr);

        std::optional<QImage> fotoAutorizado;
        const fb::Row *pessoa = TBPesAutor.aberta() ? TBPesAutor.linhaAtual() : nullptr;
        if (pessoa) {
            const auto codigoPessoa = pessoa->integer(QStringLiteral("CODIGO"));
            const auto numero = pessoa->integer(QStringLiteral("NUMERO"));
            // Both halves of PESAUTOR's key are needed, since the person's number alone does not
            // say whose authorised person it is. The customer's photo has already been handed over
            // by now, so a failure in this part does not undo it.
            if (codigoPessoa && numero)
                fotoAutorizado = carrega(baseFotoAutorizado(pasta, *codigoPessoa, *numero));
        }
        formulario->mostraFotoAutorizado(fotoAutorizado ? &*fotoAutorizado : nullptr);
    } catch (...) {
        // The photos are a convenience of the customer form.
    }
}

bool TDatacliente::ShutDownDataBase(bool desliga)
{
    // Works on a copy: the user and password are changed below, while ParametrosIBDolvero must
    // keep the values of the program's own connection.
    fb::ConnectParams administrador = ParametrosIBDolvero;
    administrador.user = UsuarioAdministrador;
    // The connection's password goes first and the administrator's follow in their order, without
    // repeats. With P1 for the connection and P1 and P2 in the list, the attempts are P1, then P2.
    QStringList senhas{ParametrosIBDolvero.password};
    for (const QString &senha : senhasAdministrador()) {
        if (!senhas.contains(senha))
            senhas << senha;
    }
    for (const QString &senha : senhas) {
        administrador.password = senha;
        try {
            // Created anew for each password and inside the try, so that a refused login counts as
            // a failed attempt just like a refused command. The first success ends the loop.
            fb::Services servico(administrador);
            if (desliga)
                servico.shutdownMulti(ParametrosIBDolvero.path, 0);
            else
                servico.bringOnline(ParametrosIBDolvero.path);
            return true;
        } catch (const std::exception &) {
            // Not this password, or the server would not: the next one.
        }
    }
    // Reached once the whole list has failed. A server that cannot be reached also ends here,
    // after one attempt for each password; the caller learns only that it did not work, not why.
    return false;
}

QStringList TDatacliente::DescompactaPacote(const QString &pacote, const QString &pasta)
{
    return descompactaPacote(pacote, pasta);
}

int TDatacliente::EnviaEmail(const QStringList &valores)
{
    bool enviado = false;
    try {
        // A launcher that is not set counts as a failure without being called. The arguments are
        // put together inside the try as well, so an exception raised while reading the lines
        // leads to the same message as a client that does not start.
        enviado = lancadorEmail_ && lancadorEmail_(ProgramaEmail, argumentosEmail(valores));
    } catch (const std::exception &) {
        enviado = false;
    }
    if (enviado)
        return 0;
    MessageRequest pedido;
    pedido.kind = MessageKind::Error;
    pedido.caption = QStringLiteral("Error");
    pedido.text = QStringLiteral("Erro tentando mandar E-Mail...");
    pedido.buttons = {ModalResult::Ok};
    DialogHost::message(pedido);
    return 1;
}

QString TDatacliente::LoadXML(const QString &texto)
{
    // The name is fixed, so each call replaces the text of the one before. A returned path shows
    // the latest XML, and a caller that needs to keep a document must copy the file.
    const QString arquivo = QDir(pastaPrograma()).filePath(QStringLiteral("temp.xml"));
    QSaveFile saida(arquivo);
    // The three steps run in this order and stop at the first that fails. An empty text writes 0
    // bytes, which is not below 0, and passes. QSaveFile puts the new content in place only at
    // commit, so a failure leaves the previous temp.xml intact.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(texto.toUtf8()) < 0 || !saida.commit())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, saida.errorString()).toStdString());
    // Comes after the commit, as the viewer would otherwise open the old content. The path is
    // returned whether or not a viewer could be started.
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
    return arquivo;
}

} // namespace dolvero::retaguarda
