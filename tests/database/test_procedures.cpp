/*
 * Checks the stored procedures of the shop database against a table of contracts, then runs those
 * that move stock, confirm the initial inventory and clear a terminal. The contract table feeds
 * the tests on parameters, on refusals and on rights, so one entry there is checked from several
 * sides. The tests of behaviour commit their seed rows first, call the procedure, and read the
 * outcome back in new transactions, where only committed work shows. Refusals are mostly followed
 * by a commit, to prove that the failed call itself left nothing behind. Each test builds its own
 * database.
 */
#include "common/dados/RepeteTransacao.h"
#include "common/scripts/DatabaseCreator.h"
#include "common/scripts/ScriptRunner.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace dolvero;
using namespace dolvero::fb;
using dolvero::test::countOf;
using dolvero::test::DbMode;
using dolvero::test::decimalText;
using dolvero::test::latin;
using dolvero::test::refusal;
using dolvero::test::runAlone;

namespace {

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// A count of thousandths with three decimal places: 2000 is 2.000. Tests that want another scale
// build the Numeric themselves, as with 75 and 1 for 7.5.
Value quantity(std::int64_t thousandths)
{
    return Numeric{thousandths, 3};
}

// Reads one decimal as text, so a comparison covers its number of decimals too.
std::string singleDecimal(Attachment &att, const QString &sql, const std::vector<Value> &params)
{
    // The transaction is its own, so the value read is the committed one, not what another open
    // transaction has changed.
    Transaction tra(att, TransactionOptions::reading());
    const auto rows = att.query(tra, sql, params);
    // A missing or repeated row comes back as text such as "rows: 0", which makes the caller's
    // comparison fail with the reason in view instead of throwing.
    if (rows.size() != 1)
        return "rows: " + std::to_string(rows.size());
    return decimalText(toNumeric(rows.front().at(0)));
}

std::string productStock(Attachment &att, const char *code)
{
    return singleDecimal(att, QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE CODIGO = ?"), {latin(code)});
}

std::string rawMaterialStock(Attachment &att, std::int64_t code)
{
    return singleDecimal(att, QStringLiteral("SELECT ESTOQUE FROM MATERIAPRIMA WHERE CODIGO = ?"), {code});
}

// Lists are compared as one string, so a failure prints both parameter lists whole.
std::string joined(const QStringList &names)
{
    return names.join(QStringLiteral(", ")).toStdString();
}

/* ------------------------------------------------------------------------ */
/* The procedures the programs call                                         */
/* ------------------------------------------------------------------------ */

enum class Kind { Selectable = 1, Executable = 2 };

// What callers rely on in a procedure: its name, its kind and the order of its parameters. Callers
// bind values by position, so a changed order breaks them even if the names stay the same.
struct ProcedureContract
{
    const char *name;
    // The numbers of Kind are those Firebird keeps in RDB$PROCEDURE_TYPE, and the catalogue test
    // compares them directly.
    Kind kind;
    // The comma and the space together are the separator that names splits on; an empty string
    // stands for no parameters.
    const char *inputs;  // in declaration order, ", "-separated
    const char *outputs; // likewise
};

// A new procedure needs an entry here or among the inner ones, or the catalogue test reports it as
// unknown. An entry here also means that the application user must hold the right to run it, and
// that it must refuse by name until it is listed in kWorkingProcedures.
const ProcedureContract kProcedures[] = {
    // Point of sale.
    {"PROC_CADASTRAITEMNAVENDA", Kind::Executable,
     "SEQUENCIAL, CODIGOPRODUTO, QUANTIDADE, TIPOVENDA, CAIXA, PESAGEM, VALORDESCONTO, ITEM, DESCONTOPERSONALIZADO, "
     "DESCONTOITEM, NUMEROSERIE, NUMEROCOO, QUANTIDADEEMBALAGEM, QUANTIDADEDIARIA, DATAMOVIMENTO, CODIGOCLIENTE, "
     "FARMACIAPOPULAR",
     ""},
    {"PROC_EXECVENDAVISTA", Kind::Executable,
     "CODIGOVENDA, PREVENDA, DATAMOVIMENTO, CAIXA, CODIGOCLIENTE, NOMECLIENTE, DOCUMENTOCLIENTE, CODIGOATENDENTE, "
     "VALORDINHEIRO, FARMACIAPOPULAR, SOLICITACAO, NUMEROCOO, NUMEROSERIE, CONTADOR, IDSESSAO, NOMEENTREGA, "
     "TELEFONEENTREGA, ENDERECOENTREGA, BAIRROENTREGA, CIDADEENTREGA, SETORENTREGA, TROCOPARAENTREGA, PBM",
     ""},
    {"PROC_EXECVENDAPRAZO", Kind::Executable,
     "CODIGOVENDA, PREVENDA, DATAMOVIMENTO, CAIXA, CODIGOCLIENTE, NOMECLIENTE, DOCUMENTOCLIENTE, ENTRADA, "
     "NUMEROPARCELAS, CODIGOATENDENTE, CLASSECOBRANCA, CONVENIO, VALORDINHEIRO, FARMACIAPOPULAR, SOLICITACAO, "
     "NUMEROSERIE, NUMEROCOO, CONTADOR, IDSESSAO, NOMEENTREGA, TELEFONEENTREGA, ENDERECOENTREGA, BAIRROENTREGA, "
     "CIDADEENTREGA, SETORENTREGA, TROCOPARAENTREGA, PBM",
     ""},
    {"PROC_EXECUTABAIXA", Kind::Executable,
     "DATAMOVIMENTO, NUMEROSERIE, CAIXA, CODIGOCLIENTE, VALORPAGO, MULTAMANUAL, VALORDINHEIRO, SELETIVO, NUMEROCOO, "
     "CONTADOR, IDSESSAO",
     ""},
    {"PROC_EXECUTABAIXACONVENIO", Kind::Executable,
     "DATAMOVIMENTO, NUMEROSERIE, REMESSA, VALORDINHEIRO, CAIXA, NUMEROCOO, CONTADOR, IDSESSAO, RECEBIMENTORETAGUARDA",
     ""},
    {"PROC_DELETAAUXILIAR", Kind::Executable, "CAIXA", ""},
    {"PROC_REFORCO_RETIRADA", Kind::Executable,
     "TIPO, DATA, DATAMOVIMENTO, DESCRICAO, VALOR, NUMEROSERIE, NUMEROCOO, CONTADOR, TERMINAL, IDSESSAO", ""},
    {"PROC_CUPONSCANCELADOS", Kind::Executable,
     "CAIXA, TIPO, DOCCLIENTE, NOMECLIENTE, NUMEROSERIE, NUMEROCOO, ITEM, CONTADOR", ""},
    {"PROC_RETORNADEBITOCLIENTE", Kind::Selectable, "CODIGOCLIENTE, DATA", "SOMAVALOR, SOMAMULTA"},
    {"PROC_ITENSDEBITOCLIENTE", Kind::Selectable, "CODIGOCLIENTE",
     "VENDA, DATA, PRODUTO, QUANTIDADE, PRECOUNITARIO, SUBTOTAL, DESCONTO, PRECOTOTAL, SEQUENCIAL"},
    {"PROC_SETCONTEXTO", Kind::Executable, "VALOR", ""},
    {"PROC_PREVENDA", Kind::Executable,
     "CAIXA, TIPO, CODIGOCLIENTE, NOMECLIENTE, DOCUMENTOCLIENTE, ENDERECOCLIENTE, NOMEENTREGA, TELEFONEENTREGA, "
     "ENDERECOENTREGA, BAIRROENTREGA, CIDADEENTREGA, SETORENTREGA, TROCOPARAENTREGA, CONVENIO, CODIGOVENDEDOR, "
     "VALORENTRADA, NUMEROPARCELAS, SOLICITACAOFP, USUARIOVENDEDOR, SENHAVENDEDOR, PBM",
     ""},
    {"PROC_AGRUPAPREVENDA", Kind::Selectable, "CAIXA", ""},
    {"PROC_RATEIADESCONTO", Kind::Executable, "NUMEROSERIE, NUMEROCOO", ""},
    {"PROC_EXTRAIALIQUOTASCUPOM", Kind::Selectable, "NUMEROSERIE, NUMEROCOO", "TIPO, ALIQUOTA"},
    {"PROC_COMPARAHORARIO", Kind::Executable, "DATAHORAECF", ""},

    // Back office.
    {"PROC_ALTERAESTOQUE", Kind::Executable, "CODIGOPRODUTO, ESTOQUENOVO, CODIGOOPERADOR, OPERADOR", ""},
    {"PROC_TRANSFEREESTOQUE", Kind::Executable,
     "CODIGOMATERIAPRIMA, CODIGOPRODUTO, QUANTIDADE, CODIGORESPONSAVEL, RESPONSAVEL", ""},
    {"PROC_CONFIRMAESTOQUEINICIAL", Kind::Executable, "", ""},
    {"PROC_ABCFARMA", Kind::Executable,
     "SECAOMEDICAMENTOS, SUBSECAOGENERICO, CODBARRAS, CODLABOR, NOMELABOR, NOMEPRODUTO, APRESENTACAO, PRCUSTO, LUCRO, "
     "PRVENDA, PRECOVENDAGLOBAL, FRACIONAMENTO, GENERICO, PRATIVO, LISTA",
     ""},
    {"PROC_GRAVAPRECOABCFARMA", Kind::Executable, "", ""},
    {"PROC_GERAPRECO", Kind::Selectable, "",
     "CODIGO, PRODUTO, SECAO, CODIGOSUBSECAO, CODIGOLABORATORIO, LABORATORIO, PRECOPRAZO, PRECOVISTA, ESTOQUEATUAL"},
    {"PROC_CADASTRANOTA", Kind::Executable,
     "CAIXA, CONFIGURACAONOTA, TIPOVENDA, DATANOTA, DATAEMISSAO, CPFCNPJ, INSCRICAOESTADUAL, NOME, ENDERECO, "
     "ENDER_NUMERO, ENDER_COMPLEMENTO, BAIRRO, CIDADE, CODCIDADEIBGE, ESTADO, CEP, TELEFONE, EMAIL, MODELONOTAFISCAL, "
     "SERIENOTAFISCAL, SUBSERIENOTAFISCAL, NUMERONOTAFISCAL, TOTALPRODUTOSNOTA, DESCONTONOTA, VALORIPINOTA, "
     "BASECALCULOICMSNOTA, VALORICMSNOTA, BASECALCULOICMSSTNOTA, VALORICMSSTNOTA, SEGUROSNOTA, FRETENOTA, OUTROSNOTA, "
     "RESSARCIMENTO, COMPLEMENTO, TOTALGERALNOTA, TIPOFRETE, CHAVENFE, INFORMACOESADICIONAIS, NFE, STATUSNFE, "
     "ENQUADRAMENTO, FINALIDADE, CODIGOOPERADOR",
     ""},
    {"PROC_REGISTRO61", Kind::Selectable, "DATAINICIAL, DATAFINAL",
     "DATA, MODELO, SERIE, SUBSERIE, ALIQUOTA, NUMERO, VALORTOTAL, BASECALCULO, VALORICMS, OUTRAS, "
     "ISENTANAOTRIBUTADAS"},
    {"PROC_REGISTRO74", Kind::Selectable, "DATAESTOQUE",
     "CODIGO, PRODUTO, PRECOCUSTO, ESTOQUEATUAL, LABORATORIO, PRECOVENDA, SECAO, SUBSECAO, FORNECEDOR, UNIDADE, "
     "ALIQUOTAICMS, NCM"},
    {"PROC_CALCULAMULTA", Kind::Executable, "CODIGO, DATA", ""},
    {"PROC_CALCULAMULTAGERAL", Kind::Executable, "DATA", ""},
    {"PROC_FICHA", Kind::Selectable, "CODIGOCLIENTE",
     "MOVIMENTO, RECIBO, DATA, HORA, DESCRICAO, DEBITO, CREDITO, MULTA, SALDO, SOLICITACAOFP"},
    {"PROC_GERAREMESSACONVENIO", Kind::Selectable, "CAIXA, CONVENIO, DATALIMITE, GRAVARARQUIVOAUXILIAR", "REMESSA"},
    {"PROC_CALCULAVALORCONVENIO", Kind::Selectable, "CONVENIO, DATALIMITE, REMESSA",
     "CODIGOCLIENTE, CLIENTE, DATA, PRODUTO, QUANTIDADE, PRECOUNITARIO, SUBTOTAL, DESCONTO, VALORTOTAL, VALORCOMPRA, "
     "VALORPAGO, VALORMULTA, VALORDESCONTO, VALORPAGAR"},
    {"PROC_CANCELAREMESSACONVENIO", Kind::Executable, "REMESSA", ""},
    {"PROC_GERACOBRANCA", Kind::Executable,
     "CODIGOCLIENTE, BANCO, CLASSECOBRANCA, DATAINICIAL, DATAFINAL, VENCIMENTO, VALORMINIMO, TAXABOLETO, CARTEIRA, "
     "VENCDIF, DEBITOAUTOMATICO",
     ""},
    {"PROC_RETORNOCOBRANCA", Kind::Selectable,
     "BANCO, CONTA, BOLETO, VALORORIGINAL, VALORPAGAMENTO, VALPAGSTR, DATAPAGAMENTO, VENCIMENTO, CENTROCUSTO, "
     "OPERADOR, DEBITOAUTOMATICO",
     "MENSAGEM"},
    {"PROC_DESFAZCOBRANCA", Kind::Executable,
     "CODIGOINICIAL, CODIGOFINAL, BANCO, VENCINICIAL, VENCFINAL, CLASSECOBRANCA", ""},
    {"PROC_CANCVENDAVISTA", Kind::Selectable, "SEQUENCIAL, CODIGOOPERADOR, OPERADOR", "MENSAGEM"},
    {"PROC_EXTORNAVENDA_ECF", Kind::Selectable, "NUMEROSERIE, NUMEROCOO, CODIGOOPERADOR, OPERADOR", "MENSAGEM"},
    {"PROC_EXTORNAPAGAMENTO_ECF", Kind::Selectable, "NUMEROSERIE, NUMEROCOO, CLIENTE, CODIGOOPERADOR, OPERADOR",
     "MENSAGEM"},
    {"PROC_EXTORNOFP", Kind::Executable,
     "SEQUENCIALVENDA, CODIGOPRODUTO, QUANTIDADESOLICITADA, QUANTIDADEEXTORNADA, AUTORIZACAOEXTORNO, CODIGOOPERADOR, "
     "OPERADOR",
     ""},
};

// The procedures only other procedures call: the application user may not
// run them by itself.
const ProcedureContract kInnerProcedures[] = {
    // The programme sale's checks and rows, shared by the cash and the credit sale.
    {"PROC_CONFEREVENDAPROGRAMA", Kind::Executable, "CAIXA, SOLICITACAO",
     "TOTALGOVERNO, TOTALPACIENTE, DESCONTOACRESCIMO"},
    {"PROC_GRAVAVENDAPROGRAMA", Kind::Executable,
     "CODIGOVENDA, DATA, HORA, NATUREZA, CODIGOCLIENTE, SOLICITACAO, CAIXA, NUMEROCOO, TOTALGOVERNO, TOTALPACIENTE, "
     "DESCONTOACRESCIMO, VALORPAGO, PBM",
     ""},
};

// The procedures whose work is written; every other one only refuses.
const std::set<std::string> kWorkingProcedures = {
    "PROC_SETCONTEXTO", "PROC_ALTERAESTOQUE", "PROC_TRANSFEREESTOQUE", "PROC_CONFIRMAESTOQUEINICIAL",
    "PROC_DELETAAUXILIAR", "PROC_CADASTRAITEMNAVENDA", "PROC_EXECVENDAVISTA", "PROC_EXECVENDAPRAZO", "PROC_REFORCO_RETIRADA",
    "PROC_ABCFARMA",       "PROC_GRAVAPRECOABCFARMA", "PROC_EXTORNOFP", "PROC_CALCULAMULTA",
    "PROC_RETORNADEBITOCLIENTE", "PROC_ITENSDEBITOCLIENTE", "PROC_EXECUTABAIXA", "PROC_EXECUTABAIXACONVENIO", "PROC_FICHA",
    "PROC_EXTORNAVENDA_ECF", "PROC_CANCVENDAVISTA", "PROC_EXTORNAPAGAMENTO_ECF",
    "PROC_GERAREMESSACONVENIO", "PROC_CALCULAVALORCONVENIO", "PROC_CANCELAREMESSACONVENIO",
    "PROC_GERACOBRANCA", "PROC_DESFAZCOBRANCA", "PROC_RETORNOCOBRANCA", "PROC_CADASTRANOTA",
    "PROC_REGISTRO61", "PROC_REGISTRO74", "PROC_PREVENDA",
    "PROC_GERAPRECO", "PROC_CALCULAMULTAGERAL",
    "PROC_CUPONSCANCELADOS", "PROC_EXTRAIALIQUOTASCUPOM", "PROC_RATEIADESCONTO",
};

// Empty parts are skipped because splitting an empty string would otherwise give one empty name,
// and a procedure without parameters would seem to have one.
QStringList names(const char *list)
{
    return latin(list).split(QStringLiteral(", "), Qt::SkipEmptyParts);
}

// Leaves out the inner procedures on purpose of the grants test, which expects the application
// user's rights to match this set exactly.
std::set<std::string> catalogueNames()
{
    std::set<std::string> out;
    for (const ProcedureContract &p : kProcedures)
        out.insert(p.name);
    return out;
}

// A procedure as the database itself describes it, for comparison with a ProcedureContract.
struct DeclaredProcedure
{
    // Stays 0, which is neither value of Kind, if the database gives no type.
    int type = 0;
    QStringList inputs;
    QStringList outputs;
};

// Builds the map from two queries joined by name: the first makes an entry for each procedure,
// even one without parameters, and the second adds the parameters to it. Names are trimmed because
// the system tables may pad them with spaces, and a padded key would not be found.
std::map<std::string, DeclaredProcedure> declaredProcedures(Attachment &att)
{
    Transaction tra(att, TransactionOptions::reading());
    std::map<std::string, DeclaredProcedure> out;
    for (const Row &row : att.query(tra, QStringLiteral(
             "SELECT TRIM(RDB$PROCEDURE_NAME) AS NOME, RDB$PROCEDURE_TYPE AS TIPO FROM RDB$PROCEDURES "
             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        out[row.string(QStringLiteral("NOME")).toStdString()].type = int(row.integer(QStringLiteral("TIPO")).value_or(0));
    // Sorting by parameter number puts the names in declaration order as they are appended.
    // Parameter type 0 is an input; the others go to the outputs.
    for (const Row &row : att.query(tra, QStringLiteral(
             "SELECT TRIM(RDB$PROCEDURE_NAME) AS NOME, TRIM(RDB$PARAMETER_NAME) AS PARAMETRO, "
             "RDB$PARAMETER_TYPE AS TIPO FROM RDB$PROCEDURE_PARAMETERS "
             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
             "ORDER BY RDB$PROCEDURE_NAME, RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER"))) {
        DeclaredProcedure &p = out[row.string(QStringLiteral("NOME")).toStdString()];
        (row.integer(QStringLiteral("TIPO")) == 0 ? p.inputs : p.outputs) << row.string(QStringLiteral("PARAMETRO"));
    }
    return out;
}

TEST(ProcCatalogue, EveryProcedureHasItsKindAndItsParametersInCallingOrder)
{
    test::ShopDatabase db;
    // The catalogue is read as administrator, apart from what the application user may do.
    Attachment att = db.connectAdmin();
    const auto declared = declaredProcedures(att);

    // Inner procedures have the same kind of contract, so both tables are checked in one pass.
    std::vector<ProcedureContract> expectedProcedures(std::begin(kProcedures), std::end(kProcedures));
    expectedProcedures.insert(expectedProcedures.end(), std::begin(kInnerProcedures), std::end(kInnerProcedures));
    for (const ProcedureContract &expected : expectedProcedures) {
        SCOPED_TRACE(expected.name);
        // find is used instead of at() so that a missing procedure is reported by name and the
        // loop goes on to the rest.
        const auto it = declared.find(expected.name);
        if (it == declared.end()) {
            ADD_FAILURE() << expected.name << " does not exist";
            continue;
        }
        EXPECT_EQ(it->second.type, int(expected.kind));
        EXPECT_EQ(joined(it->second.inputs), joined(names(expected.inputs)));
        EXPECT_EQ(joined(it->second.outputs), joined(names(expected.outputs)));
    }
}

// The opposite direction of the test above: there each contract must exist in the database, here
// each procedure of the database must have a contract.
TEST(ProcCatalogue, TheDatabaseHoldsNoOtherProcedure)
{
    test::ShopDatabase db;
    Attachment att = db.connectAdmin();
    std::set<std::string> known = catalogueNames();
    for (const ProcedureContract &p : kInnerProcedures)
        known.insert(p.name);
    // A name listed twice takes one place in the set but two in the arrays, so the sizes would
    // differ.
    EXPECT_EQ(known.size(), std::size(kProcedures) + std::size(kInnerProcedures)) << "a procedure is listed twice";
    for (const auto &[name, procedure] : declaredProcedures(att))
        EXPECT_TRUE(known.count(name)) << name << " is not one the programs call";
}

/* ------------------------------------------------------------------------ */
/* Procedures whose work is not written yet                                 */
/* ------------------------------------------------------------------------ */

// Each is called as its callers do, with every parameter null, and fails with
// its own refusal naming it (not a missing right, a conversion or a silent
// success).
TEST(ProcNotAvailable, EveryProcedureNotYetWrittenRefusesNamingItself)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    // One transaction serves all the calls. A refused statement is undone by itself and leaves the
    // transaction usable for the next.
    Transaction tra(att);

    int called = 0;
    for (const ProcedureContract &p : kProcedures) {
        if (kWorkingProcedures.count(p.name))
            continue;
        SCOPED_TRACE(p.name);
        ++called;
        // The statement gets one mark for each declared input, so a contract with the wrong number
        // of inputs would fail with another error than the refusal expected.
        const int inputCount = int(names(p.inputs).size());
        QStringList marks;
        for (int i = 0; i < inputCount; ++i)
            marks << QStringLiteral("?");
        // A procedure without inputs is called without parentheses.
        const QString arguments = inputCount ? QStringLiteral("(%1)").arg(marks.join(QStringLiteral(", "))) : QString();
        // A selectable procedure that names no outputs cannot be read with
        // SELECT; run to its first row it still refuses.
        const bool hasOutputs = !names(p.outputs).isEmpty();
        // PROC_AGRUPAPREVENDA, selectable but without outputs, becomes EXECUTE PROCEDURE
        // PROC_AGRUPAPREVENDA(?), and so does not take the SELECT form.
        const QString sql = p.kind == Kind::Executable || !hasOutputs
            ? QStringLiteral("EXECUTE PROCEDURE %1%2").arg(latin(p.name), arguments)
            : QStringLiteral("SELECT * FROM %1%2").arg(latin(p.name), arguments);
        // A default Value is null, one for each mark.
        const std::vector<Value> nulls(std::size_t(inputCount), Value{});

        const QString error = refusal([&] {
            // The same condition as for the statement text; the two must change together, since a
            // SELECT goes through query and the other form through execute.
            if (p.kind == Kind::Executable || !hasOutputs)
                att.execute(tra, sql, nulls);
            else
                att.query(tra, sql, nulls);
        });
        // The exception's name and the message are both checked, so that another error which
        // happens to mention the procedure does not pass.
        EXPECT_TRUE(error.contains(QStringLiteral("E_NAO_DISPONIVEL"))) << error.toStdString();
        EXPECT_TRUE(error.contains(latin(p.name) + utf8(" ainda não está disponível nesta versão")))
            << error.toStdString();
    }
    // 38 contracts less 36 working ones leaves 2 calls. A misspelt name in kWorkingProcedures
    // would skip nothing and make the count one too high.
    EXPECT_EQ(called, int(std::size(kProcedures) - kWorkingProcedures.size()));
}

/* ------------------------------------------------------------------------ */
/* Stock correction                                                         */
/* ------------------------------------------------------------------------ */

const QString kAlterStock = QStringLiteral("EXECUTE PROCEDURE PROC_ALTERAESTOQUE(?, ?, ?, ?)");
// The values go in this order: raw material, product, quantity, then the code and the name of the
// person responsible.
const QString kTransfer = QStringLiteral("EXECUTE PROCEDURE PROC_TRANSFEREESTOQUE(?, ?, ?, ?, ?)");

// Without a raw material or a conversion the columns are stored as null, not zero; the transfer
// tests need a product of that kind.
void insertProduct(Attachment &att, Transaction &tra, const char *code, std::int64_t stockThousandths,
                   std::optional<std::int64_t> rawMaterial = std::nullopt,
                   std::optional<std::int64_t> conversionThousandths = std::nullopt)
{
    // The name is built from the code and the presentation is fixed, so product P1 reads "PRODUTO
    // P1 10 ML" in the transfer log.
    att.execute(tra,
                QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, UNIDADE, ESTOQUEATUAL, MATERIAPRIMA, "
                               "QUANTIDADECONVERSAO) VALUES (?, ?, '10 ML', 'UN', ?, ?, ?)"),
                {latin(code), QStringLiteral("PRODUTO ") + latin(code), quantity(stockThousandths),
                 rawMaterial ? Value(*rawMaterial) : Value{},
                 conversionThousandths ? quantity(*conversionThousandths) : Value{}});
}

void insertRawMaterial(Attachment &att, Transaction &tra, std::int64_t code, const char *name,
                       std::int64_t stockThousandths)
{
    att.execute(tra, QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, ESTOQUE, UNIDADE) VALUES (?, ?, ?, 'L')"),
                {code, latin(name), quantity(stockThousandths)});
}

// The procedures run in the database, so the dates they write are compared with the server's date
// and not with that of the test's machine.
QDate serverDate(Attachment &att)
{
    Transaction tra(att, TransactionOptions::reading());
    // RDB$DATABASE has a single row, which makes the query return the date once.
    return *att.query(tra, QStringLiteral("SELECT CURRENT_DATE AS HOJE FROM RDB$DATABASE")).front().date(QStringLiteral("HOJE"));
}

TEST(ProcStockCorrection, SetsTheNewStockAndLogsWhoChangedItFromWhatToWhat)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    {
        Transaction tra(att);
        insertProduct(att, tra, "X1", 2000);
        // X2 is not corrected; it is there to show that the change stays with the product named.
        insertProduct(att, tra, "X2", 9000);
        tra.commit();
    }

    // 7.5 is sent with one decimal and must come back as 7.500, in the scale of the column.
    runAlone(att, kAlterStock, {QStringLiteral("X1"), Numeric{75, 1}, std::int64_t(7), QStringLiteral("MARIA")});

    EXPECT_EQ(productStock(att, "X1"), "7.500");
    EXPECT_EQ(productStock(att, "X2"), "9.000");

    Transaction tra(att, TransactionOptions::reading());
    // The whole table is read without a filter, so a second log row for whatever product would
    // fail the size check.
    const auto log = att.query(tra, QStringLiteral("SELECT * FROM ALTERACOESESTOQUE"));
    ASSERT_EQ(log.size(), 1u);
    const Row &entry = log.front();
    EXPECT_EQ(entry.string(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("X1"));
    EXPECT_EQ(decimalText(entry.numeric(QStringLiteral("ESTOQUEANTERIOR"))), "2.000");
    EXPECT_EQ(decimalText(entry.numeric(QStringLiteral("ESTOQUENOVO"))), "7.500");
    EXPECT_EQ(entry.integer(QStringLiteral("CODIGOOPERADOR")), 7);
    EXPECT_EQ(entry.string(QStringLiteral("OPERADOR")), QStringLiteral("MARIA"));
    EXPECT_EQ(entry.date(QStringLiteral("DATA")), serverDate(att));
    // Time and sequence number cannot be predicted here, so it is enough that they are filled in.
    EXPECT_FALSE(entry.isNull(QStringLiteral("HORA")));
    EXPECT_FALSE(entry.isNull(QStringLiteral("SEQUENCIAL")));
}

TEST(ProcStockCorrection, RefusedCorrectionWritesNothing)
{
    // The quantity is a Value so that a case can send null, which is what an empty Value is.
    struct Case
    {
        const char *what;
        const char *product;
        Value newStock;
        const char *message;
    };
    const Case cases[] = {
        {"unknown product", "NAOEXISTE", Numeric{75, 1}, "O produto NAOEXISTE não está cadastrado"},
        {"no new stock", "X1", Value{}, "Informe o novo estoque do produto"},
    };

    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    {
        Transaction tra(att);
        insertProduct(att, tra, "X1", 2000);
        tra.commit();
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Whatever the procedure did before refusing is undone with the call
        // itself, even when the caller goes on and commits.
        Transaction tra(att);
        // refusal catches the error inside, so the transaction stays open and can still be
        // committed below.
        const QString error = refusal([&] {
            att.execute(tra, kAlterStock, {latin(c.product), c.newStock, std::int64_t(7), QStringLiteral("MARIA")});
        });
        EXPECT_TRUE(error.contains(utf8(c.message))) << error.toStdString();
        // Committing is the point: after a rollback the checks below would pass even if the
        // refused call had left changes.
        tra.commit();

        // The case with an unknown product also looks at X1, so a correction that landed on
        // another product would show.
        EXPECT_EQ(productStock(att, "X1"), "2.000");
        EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM ALTERACOESESTOQUE")), 0);
    }
}

/* ------------------------------------------------------------------------ */
/* Transfer to production                                                   */
/* ------------------------------------------------------------------------ */

// Raw material 1 ("ESSENCIA", 10.000) makes product P1 (stock 3.000, each
// unit worth 0.5 of it); product P2 (stock 8.000) is made of raw material 2.
void seedProduction(Attachment &att)
{
    Transaction tra(att);
    insertRawMaterial(att, tra, 1, "ESSENCIA", 10000);
    insertRawMaterial(att, tra, 2, "BASE", 4000);
    // 500 thousandths is a conversion of 0.5: one unit of P1 gives 0.500 of raw material 1.
    insertProduct(att, tra, "P1", 3000, 1, 500);
    insertProduct(att, tra, "P2", 8000, 2, 250);
    // P3 belongs to raw material 1 but has no conversion, for the refusal that depends on it.
    insertProduct(att, tra, "P3", 5000, 1, std::nullopt);
    tra.commit();
}

TEST(ProcTransfer, MovesTheQuantityOutOfTheProductAndItsConversionIntoTheRawMaterial)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedProduction(att);

    // 2.000 leaves P1, so 3.000 falls to 1.000, and 2.000 x 0.5 = 1.000 arrives, so the raw
    // material rises from 10.000 to 11.000.
    runAlone(att, kTransfer, {std::int64_t(1), QStringLiteral("P1"), quantity(2000), std::int64_t(4), QStringLiteral("JOAO")});

    EXPECT_EQ(productStock(att, "P1"), "1.000");
    EXPECT_EQ(rawMaterialStock(att, 1), "11.000");
    // The other product and its raw material keep their seeded stock.
    EXPECT_EQ(productStock(att, "P2"), "8.000");
    EXPECT_EQ(rawMaterialStock(att, 2), "4.000");

    Transaction tra(att, TransactionOptions::reading());
    const auto moves = att.query(tra, QStringLiteral("SELECT * FROM TRANSFERENCIAESTOQUE"));
    ASSERT_EQ(moves.size(), 1u);
    const Row &move = moves.front();
    EXPECT_EQ(move.string(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("P1"));
    // The log holds the product's name with its presentation as text, not just its code.
    EXPECT_EQ(move.string(QStringLiteral("PRODUTO")), QStringLiteral("PRODUTO P1 10 ML"));
    EXPECT_EQ(move.integer(QStringLiteral("CODIGOMATERIAPRIMA")), 1);
    EXPECT_EQ(move.string(QStringLiteral("ORIGEM")), QStringLiteral("Estoque"));
    // The destination is the name of the raw material, while the origin is a fixed word.
    EXPECT_EQ(move.string(QStringLiteral("DESTINO")), QStringLiteral("ESSENCIA"));
    // The log gives the quantity taken from the product, 2.000, not the 1.000 that reached the raw
    // material.
    EXPECT_EQ(decimalText(move.numeric(QStringLiteral("QUANTIDADE"))), "2.000");
    EXPECT_EQ(move.integer(QStringLiteral("CODIGORESPONSAVEL")), 4);
    EXPECT_EQ(move.string(QStringLiteral("RESPONSAVEL")), QStringLiteral("JOAO"));
    EXPECT_EQ(move.date(QStringLiteral("DATA")), serverDate(att));
}

TEST(ProcTransfer, TheWholeStockMayBeSent)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedProduction(att);

    // The upper limit itself: 3.000 of 3.000 goes through, leaving zero, and 3.000 x 0.5 raises
    // the raw material to 11.500. The refusals below start one thousandth higher.
    runAlone(att, kTransfer, {std::int64_t(1), QStringLiteral("P1"), quantity(3000), std::int64_t(4), QStringLiteral("JOAO")});

    EXPECT_EQ(productStock(att, "P1"), "0.000");
    EXPECT_EQ(rawMaterialStock(att, 1), "11.500");
}

TEST(ProcTransfer, RefusedTransferLeavesBothStocksAndTheLogUntouched)
{
    // Each case names the raw material, product and quantity sent and a part of the refusal
    // expected.
    struct Case
    {
        const char *what;
        std::int64_t rawMaterial;
        const char *product;
        Value quantity;
        const char *message;
    };
    // 3001 is 3.001, just above P1's stock of 3.000. Zero, a negative quantity and null share one
    // refusal, so null must not slip past the comparison with zero.
    const Case cases[] = {
        {"more than the stock", 1, "P1", quantity(3001), "Estoque insuficiente para envio para produção"},
        {"nothing", 1, "P1", quantity(0), "A quantidade a enviar deve ser maior que zero"},
        {"a negative quantity", 1, "P1", quantity(-1000), "A quantidade a enviar deve ser maior que zero"},
        {"no quantity", 1, "P1", Value{}, "A quantidade a enviar deve ser maior que zero"},
        {"another raw material", 2, "P1", quantity(1000), "O produto P1 não é produzido com esta matéria prima"},
        {"a product without conversion", 1, "P3", quantity(1000), "O produto P3 não tem quantidade de conversão"},
        {"an unknown product", 1, "NAOEXISTE", quantity(1000), "O produto NAOEXISTE não está cadastrado"},
    };

    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    // Seeded once for the whole loop: since no case may change anything, the next one starts from
    // the same stocks, and a leftover would also fail the cases after it.
    seedProduction(att);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Transaction tra(att);
        const QString error = refusal([&] {
            att.execute(tra, kTransfer, {c.rawMaterial, latin(c.product), c.quantity, std::int64_t(4), QStringLiteral("JOAO")});
        });
        EXPECT_TRUE(error.contains(utf8(c.message))) << error.toStdString();
        // The product's stock was lowered before the refusal; the call's own
        // undo puts it back even though the caller commits.
        tra.commit();

        // Products and raw materials are checked in full for each case, not just the pair that was
        // named.
        EXPECT_EQ(productStock(att, "P1"), "3.000");
        EXPECT_EQ(productStock(att, "P2"), "8.000");
        EXPECT_EQ(productStock(att, "P3"), "5.000");
        EXPECT_EQ(rawMaterialStock(att, 1), "10.000");
        EXPECT_EQ(rawMaterialStock(att, 2), "4.000");
        EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAESTOQUE")), 0);
    }
}

/* ------------------------------------------------------------------------ */
/* Initial inventory                                                        */
/* ------------------------------------------------------------------------ */

std::optional<QDate> confirmationDate(Attachment &att)
{
    Transaction tra(att, TransactionOptions::reading());
    const auto rows = att.query(tra, QStringLiteral("SELECT DATACONFIRMACAOESTOQUE FROM PADRAO"));
    // The settings must be a single row. Throwing keeps a missing row apart from a null date,
    // which would otherwise both look like an unconfirmed inventory.
    if (rows.size() != 1)
        throw FbError(QStringLiteral("PADRAO holds %1 rows").arg(rows.size()));
    return rows.front().date(QStringLiteral("DATACONFIRMACAOESTOQUE"));
}

TEST(ProcInitialInventory, ConfirmationAppliesTheCountedStocksOnceAndDatesIt)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    // Without this the date found at the end could have been there from the start.
    ASSERT_FALSE(confirmationDate(att).has_value());
    {
        Transaction tra(att);
        insertProduct(att, tra, "A", 10000);
        insertProduct(att, tra, "B", 4000);
        insertProduct(att, tra, "C", 7000); // not counted: keeps its stock
        const QString count = QStringLiteral("INSERT INTO INVENTARIOINICIAL (CODIGOPRODUTO, ESTOQUE, UNIDADE) VALUES (?, ?, 'UN')");
        att.execute(tra, count, {QStringLiteral("A"), quantity(3500)});
        // A count of zero is a count and not a missing one: B must go from 4.000 to 0.000, while
        // C, which has no count, keeps 7.000.
        att.execute(tra, count, {QStringLiteral("B"), quantity(0)});
        tra.commit();
    }

    runAlone(att, QStringLiteral("EXECUTE PROCEDURE PROC_CONFIRMAESTOQUEINICIAL"));

    EXPECT_EQ(productStock(att, "A"), "3.500");
    EXPECT_EQ(productStock(att, "B"), "0.000");
    EXPECT_EQ(productStock(att, "C"), "7.000");
    EXPECT_EQ(confirmationDate(att), serverDate(att));

    // Once confirmed the inventory is closed: a second confirmation is
    // refused and applies nothing.
    runAlone(att, QStringLiteral("UPDATE INVENTARIOINICIAL SET ESTOQUE = 99 WHERE CODIGOPRODUTO = 'A'"));
    // A's count has just become 99, so a second confirmation that did any work would show in A's
    // stock, which must stay at 3.500.
    Transaction tra(att);
    const QString error = refusal([&] { att.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_CONFIRMAESTOQUEINICIAL")); });
    EXPECT_TRUE(error.contains(utf8("O inventário inicial já foi confirmado"))) << error.toStdString();
    // Committed after the refusal, so that whatever the failed call might have left would be kept
    // and seen.
    tra.commit();
    EXPECT_EQ(productStock(att, "A"), "3.500");
    EXPECT_EQ(confirmationDate(att), serverDate(att));
}

// A count belongs to its product: it takes the product's new code and goes
// with a deleted product, so every count left can be applied; a count of no
// product is refused. The update that brings the rule first removes the
// counts an older database had left without their product.
TEST(ProcInitialInventory, ACountFollowsItsProductAndTheUpdateDropsCountsLeftWithoutOne)
{
    test::ShopDatabase db;
    const QString count = QStringLiteral("INSERT INTO INVENTARIOINICIAL (CODIGOPRODUTO, ESTOQUE, UNIDADE) VALUES (?, ?, 'UN')");
    // Gives the counts as one text sorted by code, such as "A2=3.500 C=4.000", so a single
    // comparison covers codes, quantities and missing or extra rows.
    const auto counted = [](Attachment &att) {
        Transaction tra(att, TransactionOptions::reading());
        QStringList list;
        for (const Row &row : att.query(tra, QStringLiteral("SELECT CODIGOPRODUTO, ESTOQUE FROM INVENTARIOINICIAL "
                                                           "ORDER BY CODIGOPRODUTO")))
            list << row.string(QStringLiteral("CODIGOPRODUTO")) + QLatin1Char('=')
                        + QString::fromStdString(decimalText(toNumeric(row.at(1))));
        return list.join(QLatin1Char(' '));
    };
    {
        // The application user's connection ends with this block, before the administrator
        // switches a trigger off.
        Attachment att = Attachment::connect(db.userParams());
        {
            Transaction tra(att);
            for (const char *code : {"A", "B", "C"})
                insertProduct(att, tra, code, 1000);
            // A is to be renamed, B deleted, and C is left without a count.
            att.execute(tra, count, {QStringLiteral("A"), quantity(3500)});
            att.execute(tra, count, {QStringLiteral("B"), quantity(2000)});
            tra.commit();
        }
        runAlone(att, QStringLiteral("UPDATE PRODUTOS SET CODIGO = 'A2' WHERE CODIGO = 'A'"));
        runAlone(att, QStringLiteral("DELETE FROM PRODUTOS WHERE CODIGO = 'B'"));
        // One row left covers both rules: the count of A carries the new code and the count of B
        // is gone.
        EXPECT_EQ(counted(att), QStringLiteral("A2=3.500"));
        // Both ways to a count without a product are tried, an insert and an update; B no longer
        // exists at this point.
        for (const QString &error :
             {refusal([&] { runAlone(att, count, {QStringLiteral("NAOEXISTE"), quantity(1000)}); }),
              refusal([&] { runAlone(att, QStringLiteral("UPDATE INVENTARIOINICIAL SET CODIGOPRODUTO = 'B'")); })})
            EXPECT_TRUE(error.contains(QStringLiteral("não está cadastrado"))) << error.toStdString();

        // The confirmation finds A2 under its new code and gives it 3.500; C has no count and
        // keeps 1.000.
        runAlone(att, QStringLiteral("EXECUTE PROCEDURE PROC_CONFIRMAESTOQUEINICIAL"));
        EXPECT_EQ(productStock(att, "A2"), "3.500");
        EXPECT_EQ(productStock(att, "C"), "1.000");
    }

    // A database as it was before the rule: a count whose product went.
    Attachment admin = db.connectAdmin();
    // With the trigger off the next insert can leave a count without a product, which the rule
    // would refuse. The script applied below must bring the rule back.
    runAlone(admin, QStringLiteral("ALTER TRIGGER TRG_INVENTARIOINICIAL_PRODUTO INACTIVE"));
    runAlone(admin, count, {QStringLiteral("PERDIDO"), quantity(7000)});
    // A count whose product exists, to show that the script removes the lost ones and not the
    // rest.
    runAlone(admin, count, {QStringLiteral("C"), quantity(4000)});
    // Fatal, since the result after the script means nothing unless the lost count was really
    // there before it.
    ASSERT_EQ(counted(admin), QStringLiteral("A2=3.500 C=4.000 PERDIDO=7.000"));
    const auto scripts = listStructureScripts(defaultScriptsFolder());
    // The script is found by its number, so its file name does not matter.
    const auto script = std::find_if(scripts.begin(), scripts.end(), [](const ScriptFile &f) { return f.number == 19; });
    // Guards the iterator, which is dereferenced next.
    ASSERT_NE(script, scripts.end());
    ScriptRunner(admin).apply(script->number, readScriptFile(script->path));
    EXPECT_EQ(counted(admin), QStringLiteral("A2=3.500 C=4.000"));
    // The insert that worked while the trigger was off is refused again, so the script has put the
    // rule back in force.
    EXPECT_FALSE(refusal([&] { runAlone(admin, count, {QStringLiteral("PERDIDO"), quantity(1000)}); }).isEmpty());
}

/* ------------------------------------------------------------------------ */
/* Work tables of a terminal                                                */
/* ------------------------------------------------------------------------ */

TEST(ProcClearTerminal, EmptiesTheTerminalsSaleWorkTablesAndKeepsTheOtherTerminals)
{
    // Keeps the insert beside its table because each table needs different columns filled.
    struct WorkTable
    {
        const char *table;
        const char *insert; // ?1 is the terminal, %1 a row number
    };
    // The row number keeps the two rows of a terminal apart: items 1 and 2, amounts 1 and 2, or
    // due dates 2 and 3 January 2024.
    const WorkTable tables[] = {
        {"AUXVENDAS", "INSERT INTO AUXVENDAS (CAIXA, ITEM, CODIGOPRODUTO) VALUES (?, %1, 'X1')"},
        {"AUXCHEQUES", "INSERT INTO AUXCHEQUES (CAIXA, VALOR) VALUES (?, %1)"},
        {"AUXCARTAO", "INSERT INTO AUXCARTAO (CAIXA, VALORTOTAL) VALUES (?, %1)"},
        {"AUXPARCELAMENTO", "INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES (?, DATE '2024-01-01' + %1, 10)"},
    };

    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    {
        Transaction tra(att);
        // Two terminals with two rows each give four rows in each table; the terminal is bound as
        // a parameter and the row number is written into the text.
        for (const WorkTable &t : tables)
            for (std::int64_t terminal : {1, 2})
                for (int row = 1; row <= 2; ++row)
                    att.execute(tra, latin(t.insert).arg(row), {terminal});
        tra.commit();
    }

    runAlone(att, QStringLiteral("EXECUTE PROCEDURE PROC_DELETAAUXILIAR(?)"), {std::int64_t(1)});

    for (const WorkTable &t : tables) {
        SCOPED_TRACE(t.table);
        // A table name cannot be a bound parameter, so it is put into the text.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CAIXA = ?").arg(latin(t.table));
        EXPECT_EQ(countOf(att, count, {std::int64_t(1)}), 0);
        // The other terminal's rows prove that the procedure deletes by terminal and does not
        // empty the tables.
        EXPECT_EQ(countOf(att, count, {std::int64_t(2)}), 2);
    }
}

/* ------------------------------------------------------------------------ */
/* Concurrent stock movements                                               */
/* ------------------------------------------------------------------------ */

class ProcConcurrency : public ::testing::TestWithParam<DbMode>
{
protected:
    // Done in SetUp, so that a case the macro skips never reaches the test body and creates no
    // database.
    void SetUp() override { DOLVERO_SKIP_WITHOUT_SERVER(GetParam()); }
};

TEST_P(ProcConcurrency, ASecondTransferOfTheSameProductWaitsForTheFirstAndBothLand)
{
    test::ShopDatabase db(GetParam());
    // Two connections make the transfers and a third watches, because the second is busy with its
    // waiting call and is in use by another thread.
    Attachment first = Attachment::connect(db.userParams());
    Attachment second = Attachment::connect(db.userParams());
    Attachment monitor = db.connectAdmin();
    {
        Transaction tra(first);
        insertRawMaterial(first, tra, 1, "ESSENCIA", 10000);
        insertProduct(first, tra, "P1", 5000, 1, 500);
        tra.commit();
    }
    // Taken now, since the second connection belongs to the other thread once that has started.
    const std::int64_t secondId = test::attachmentId(second);

    // These options let a blocked transaction wait for the row, in contrast to the pre-sale test,
    // whose second sale fails at once. The same options go to RepeteTransacao.
    const TransactionOptions writer{false, true, 10};
    Transaction firstTra(first, writer);
    // Not committed yet: from here until the commit below the first transfer holds P1's row.
    first.execute(firstTra, kTransfer, {std::int64_t(1), QStringLiteral("P1"), quantity(1000), std::int64_t(1), QStringLiteral("UM")});

    // As the programs do, the second transfer's transaction runs again when
    // it loses the product's row to the first (RepeteTransacao).
    auto secondTransfer = std::async(std::launch::async, [&] {
        RepeteTransacao(
            [&] {
                // The transaction is opened inside the repeated function, so a new attempt starts
                // with a new one, which sees the stock the first transfer has committed.
                Transaction tra(second, writer);
                second.execute(tra, kTransfer,
                               {std::int64_t(1), QStringLiteral("P1"), quantity(2000), std::int64_t(2), QStringLiteral("DOIS")});
                tra.commit();
            },
            writer);
    });

    // The transfer cannot finish while the product's row is locked: once
    // seen running, it is waiting.
    const bool waiting = test::awaitStatementRunning(monitor, secondId, QStringLiteral("PROC_TRANSFEREESTOQUE"), [&] {
        // Tells the watcher that the task has already ended, so it need not go on looking. A wait
        // of zero seconds asks without blocking.
        return secondTransfer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    EXPECT_TRUE(waiting) << "the second transfer was never seen waiting";
    // Seen running and not finished, taken together, is what counts as waiting for the lock.
    EXPECT_NE(secondTransfer.wait_for(std::chrono::seconds(0)), std::future_status::ready)
        << "the second transfer finished while the first held the product";

    // Frees the row and lets the second transfer go on.
    firstTra.commit();
    // The limit of 30 seconds turns a transfer that never gets the row into a failure before get()
    // could block on it.
    ASSERT_EQ(secondTransfer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    try {
        // get() throws again, in this thread, what the task threw, so an error of the second
        // transfer is reported here with its text.
        secondTransfer.get();
    } catch (const FbError &e) {
        FAIL() << "the second transfer failed: " << e.text().toStdString();
    }

    // 5.000 - 1.000 - 2.000 = 2.000 in the product and 10.000 + 0.500 + 1.000 = 11.500 in the raw
    // material. If one transfer had overwritten the other, these sums would be off.
    EXPECT_EQ(productStock(first, "P1"), "2.000");
    EXPECT_EQ(rawMaterialStock(first, 1), "11.500");
    EXPECT_EQ(countOf(first, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAESTOQUE")), 2);
}

INSTANTIATE_TEST_SUITE_P(ProcModes, ProcConcurrency, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

/* ------------------------------------------------------------------------ */
/* Privileges                                                               */
/* ------------------------------------------------------------------------ */

std::set<std::string> texts(Attachment &att, Transaction &tra, const QString &sql, const std::vector<Value> &params = {})
{
    // A set ignores order and repeats, which suits rights, since the same one may be granted more
    // than once. Null is shown as the word NULL so it is not lost as an empty text.
    std::set<std::string> out;
    for (const Row &row : att.query(tra, sql, params))
        out.insert(toText(row.at(0)).value_or(QStringLiteral("NULL")).trimmed().toStdString());
    return out;
}

TEST(ProcGrants, TheApplicationUserRunsEveryProcedureAndDrawsEveryGenerator)
{
    test::ShopDatabase db;
    Attachment att = db.connectAdmin();
    Transaction tra(att, TransactionOptions::reading());

    // The sets must be equal, so the test fails both for a procedure without its grant and for a
    // grant too many, such as one on an inner procedure.
    EXPECT_EQ(texts(att, tra, QStringLiteral(
                  "SELECT RDB$RELATION_NAME FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'USUARIO' AND RDB$USER_TYPE = 8 "
                  "AND RDB$OBJECT_TYPE = 5 AND RDB$PRIVILEGE = 'X'")),
              catalogueNames());

    const auto generators = texts(att, tra, QStringLiteral(
        "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    // Shows that the query finds generators at all; if there were none, the empty result below
    // would prove nothing.
    EXPECT_TRUE(generators.count("GEN_KSAUT_ID"));
    // Lists the generators for which the application user has no usage right, so an empty set is
    // the good result and a failure names those at fault.
    EXPECT_EQ(texts(att, tra, QStringLiteral(
                  "SELECT G.RDB$GENERATOR_NAME FROM RDB$GENERATORS G WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0 "
                  "AND NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES P WHERE P.RDB$USER = 'USUARIO' "
                  "AND P.RDB$USER_TYPE = 8 AND P.RDB$OBJECT_TYPE = 14 AND P.RDB$PRIVILEGE = 'G' "
                  "AND P.RDB$RELATION_NAME = G.RDB$GENERATOR_NAME)")),
              std::set<std::string>{});
}

TEST(ProcGrants, ReferenceTablesAreReadOnlyForTheApplicationUser)
{
    test::ShopDatabase db;
    Attachment att = db.connectAdmin();
    Transaction tra(att, TransactionOptions::reading());
    for (const char *table : {"CFOP", "MUNICIPIOS"}) {
        SCOPED_TRACE(table);
        // The set must hold S, the right to select, and nothing else; a right to insert, update or
        // delete would add its own letter.
        EXPECT_EQ(texts(att, tra, QStringLiteral(
                      "SELECT RDB$PRIVILEGE FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'USUARIO' AND RDB$USER_TYPE = 8 "
                      "AND RDB$RELATION_NAME = ?"), {latin(table)}),
                  std::set<std::string>{"S"});
    }
}

TEST(ProcGrants, TheApplicationUserOwnsNothing)
{
    test::ShopDatabase db;
    Attachment att = db.connectAdmin();
    Transaction tra(att, TransactionOptions::reading());
    // Every catalogue table that records an owner.
    const auto catalogues = texts(att, tra, QStringLiteral(
        "SELECT RDB$RELATION_NAME FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'RDB$OWNER_NAME' "
        "AND RDB$RELATION_NAME STARTING WITH 'RDB$'"));
    // Known catalogue tables must be among those found, or the loop below could pass by visiting
    // nothing.
    EXPECT_TRUE(catalogues.count("RDB$RELATIONS") && catalogues.count("RDB$PROCEDURES")
                && catalogues.count("RDB$GENERATORS"));
    for (const std::string &catalogue : catalogues) {
        SCOPED_TRACE(catalogue);
        // COUNT gives one row, so the set holds the number as text and "0" means that the user
        // owns nothing there. The owner is trimmed because the column may be padded.
        EXPECT_EQ(texts(att, tra, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRIM(RDB$OWNER_NAME) = 'USUARIO'")
                                      .arg(QString::fromStdString(catalogue))),
                  std::set<std::string>{"0"});
    }
    // The counterpart: the shop's own tables do have an owner, and it is the administrator.
    EXPECT_EQ(texts(att, tra, QStringLiteral("SELECT RDB$OWNER_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PRODUTOS'")),
              std::set<std::string>{"SYSDBA"});
}

// Procedures and triggers run with their own rights: everything a body
// uses (tables, views, procedures, generators, exceptions) must be granted
// to it, or the call fails at run time with a missing right.
TEST(ProcGrants, EveryObjectAProcedureOrTriggerUsesIsGrantedToIt)
{
    test::ShopDatabase db;
    Attachment att = db.connectAdmin();
    Transaction tra(att, TransactionOptions::reading());
    // Takes what procedures and triggers depend on and keeps the uses without a matching grant.
    // Left out are triggers made for check constraints, system triggers, and a trigger's use of
    // the table it belongs to. A view counts as type 1 among the dependencies but as type 0, like
    // a table, among the privileges, so IIF maps one to the other; without it each view used would
    // seem to lack its grant.
    const auto missing = att.query(tra, QStringLiteral(
        "SELECT DISTINCT TRIM(D.RDB$DEPENDENT_NAME) AS QUEM, TRIM(D.RDB$DEPENDED_ON_NAME) AS USA, "
        "D.RDB$DEPENDED_ON_TYPE AS TIPO "
        "FROM RDB$DEPENDENCIES D "
        "WHERE D.RDB$DEPENDENT_TYPE IN (2, 5) "
        "AND D.RDB$DEPENDED_ON_TYPE IN (0, 1, 5, 7, 14, 15, 18) "
        "AND NOT EXISTS (SELECT 1 FROM RDB$CHECK_CONSTRAINTS C WHERE C.RDB$TRIGGER_NAME = D.RDB$DEPENDENT_NAME) "
        "AND NOT EXISTS (SELECT 1 FROM RDB$TRIGGERS T WHERE D.RDB$DEPENDENT_TYPE = 2 "
        "                AND T.RDB$TRIGGER_NAME = D.RDB$DEPENDENT_NAME "
        "                AND (T.RDB$RELATION_NAME = D.RDB$DEPENDED_ON_NAME OR COALESCE(T.RDB$SYSTEM_FLAG, 0) <> 0)) "
        "AND NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES P "
        "                WHERE P.RDB$USER = D.RDB$DEPENDENT_NAME AND P.RDB$USER_TYPE = D.RDB$DEPENDENT_TYPE "
        "                AND P.RDB$RELATION_NAME = D.RDB$DEPENDED_ON_NAME "
        "                AND P.RDB$OBJECT_TYPE = IIF(D.RDB$DEPENDED_ON_TYPE = 1, 0, D.RDB$DEPENDED_ON_TYPE)) "
        "ORDER BY 1, 2"));
    // The missing grants are gathered into lines naming user and object, so one run shows them
    // together.
    QStringList lines;
    for (const Row &row : missing)
        lines << QStringLiteral("%1 uses %2 (type %3)")
                     .arg(row.string(QStringLiteral("QUEM")), row.string(QStringLiteral("USA")),
                          QString::number(row.integer(QStringLiteral("TIPO")).value_or(-1)));
    // An empty list passes, which is why the next check makes sure that the dependencies are
    // recorded in the first place.
    EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();

    // The query does see the uses: the stock transfer's are all there.
    EXPECT_EQ(texts(att, tra, QStringLiteral(
                  "SELECT RDB$DEPENDED_ON_NAME FROM RDB$DEPENDENCIES WHERE RDB$DEPENDENT_NAME = 'PROC_TRANSFEREESTOQUE' "
                  "AND RDB$DEPENDED_ON_TYPE IN (0, 7)")),
              (std::set<std::string>{"E_ESTOQUE", "MATERIAPRIMA", "PRODUTOS", "TRANSFERENCIAESTOQUE"}));
}

} // namespace
