// The PAF movement file: the integrity column the database fills on the
// movement tables, the day's collect from the fake printer, and the file
// against one made by hand from the record layouts.

#include "common/fb/Transaction.h"
#include "common/login/CredenciaisBanco.h"
#include "pos/dialogos/TFrmNonStop.h"
#include "pos/fiscal/CriptografiaKelmo.h"
#include "pos/fiscal/MovimentacaoPAF.h"
#include "tests/pos/fiscal/PastaFiscal.h"
#include "tests/pos/venda/TelaDeVenda.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/ImpressoraFiscalFalsa.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>

using namespace dolvero;
using namespace dolvero::pos;
using dolvero::test::DbMode;

namespace {

// --- The integrity column ---

struct TabelaIntegridade
{
    // Picks both the table, PAFMOVIMENTACAOECFR followed by this number, and the export's select
    // for that record. The statements below carry a %1 that the test fills with the table's name.
    int registro;
    const char *completa; // an INSERT with every hash column given
    const char *nulos;    // an INSERT with only what the table requires
    const char *mudanca;  // an UPDATE SET of one column
    DbMode modo;
};

// googletest finds this by argument-dependent lookup and uses it to name the case in its messages,
// as in "R4 server". Without it the struct would be printed as raw bytes, pointers included.
void PrintTo(const TabelaIntegridade &t, std::ostream *out)
{
    *out << "R" << t.registro << (t.modo == DbMode::Server ? " server" : " embedded");
}

// A connection that set the context as the programs do, and one that never did.
fb::Attachment conexaoPAF(const test::ShopDatabase &db, bool comContexto)
{
    // Each call opens a separate attachment, so two connections with different contexts can be
    // held on the same database in one test.
    fb::Attachment att = fb::Attachment::connect(db.userParams());
    if (comContexto) {
        fb::Transaction ctx(att);
        // The context has to outlast this transaction, because executaPAF and integridadePAF each
        // start their own on the same attachment.
        att.execute(ctx, QStringLiteral("EXECUTE PROCEDURE PROC_SETCONTEXTO(?)"), {TokenContexto});
        ctx.commit();
    }
    return att;
}

// Runs one statement in a transaction of its own and commits it before returning, so that the
// other connection sees the change and is not held up by a row still locked here.
void executaPAF(fb::Attachment &att, const QString &sql)
{
    fb::Transaction tra(att);
    att.execute(tra, sql);
    tra.commit();
}

// INDICE -> intact, read as the export reads it on this connection.
std::map<std::int64_t, bool> integridadePAF(fb::Attachment &att, int registro)
{
    // A new transaction for each call, so that it sees what either connection has committed since
    // the last read.
    fb::Transaction tra(att, fb::TransactionOptions::reading());
    // Ordered by INDICE: begin() is the row with the lowest one, and the test relies on that to
    // pick the same row before and after a change.
    std::map<std::int64_t, bool> out;
    // The export's own select, with INDICE added to tell the rows apart.
    const QString selecao = SelecaoMovimentacaoPAF(registro).replace(QStringLiteral("SELECT "), QStringLiteral("SELECT INDICE, "));
    // The check is made on the row as this connection reads it, so att must be one that set the
    // context if the answer is to be the program's own.
    for (const fb::Row &linha : att.query(tra, selecao))
        out[*linha.integer(QStringLiteral("INDICE"))] = LinhaPAFIntegra(linha);
    return out;
}

// Holds no state: the database mode comes with the parameter, so each test opens its database
// itself.
class IntegridadePAF : public ::testing::TestWithParam<TabelaIntegridade>
{
};

// Follows two rows of one table through three states: both intact after the program writes them,
// one marked after a foreign update, and intact again once the program writes it. The reads all go
// through the program's connection, so the only thing that varies is who wrote the row last.
TEST_P(IntegridadePAF, ARowWrittenWithTheContextPassesAndOneChangedWithoutItIsMarked)
{
    const TabelaIntegridade &t = GetParam();
    test::ShopDatabase db(t.modo);
    fb::Attachment programa = conexaoPAF(db, true);
    fb::Attachment estranha = conexaoPAF(db, false);
    const QString tabela = QStringLiteral("PAFMOVIMENTACAOECFR%1").arg(t.registro);

    // A made-up AUTENTIC is replaced by the trigger.
    executaPAF(programa, QString::fromLatin1(t.completa).arg(tabela));
    // The row with almost every column null must pass as well: a null may not spoil the value the
    // integrity column is computed from.
    executaPAF(programa, QString::fromLatin1(t.nulos).arg(tabela));
    const std::map<std::int64_t, bool> antes = integridadePAF(programa, t.registro);
    // An assertion that stops the test, since the steps below take the first and the second entry
    // of this map.
    ASSERT_EQ(antes.size(), 2u);
    for (const auto &[indice, integra] : antes)
        EXPECT_TRUE(integra) << "INDICE " << indice;

    // Changed by a connection without the token: marked for the program.
    executaPAF(estranha, QStringLiteral("UPDATE %1 SET %2 WHERE INDICE = %3")
                             .arg(tabela, QString::fromLatin1(t.mudanca))
                             .arg(antes.begin()->first));
    const std::map<std::int64_t, bool> depois = integridadePAF(programa, t.registro);
    EXPECT_FALSE(depois.at(antes.begin()->first));
    // The mark belongs to the row, not to the table: the neighbour that was not updated still
    // passes.
    EXPECT_TRUE(depois.at(std::next(antes.begin())->first));

    // Written back by the program, it passes again.
    executaPAF(programa, QStringLiteral("UPDATE %1 SET %2 WHERE INDICE = %3")
                             .arg(tabela, QString::fromLatin1(t.mudanca))
                             .arg(antes.begin()->first));
    // The program repeats the same UPDATE, so the data column already holds that value. The row
    // passes because it was written with the context, not because the old value came back.
    EXPECT_TRUE(integridadePAF(programa, t.registro).at(antes.begin()->first));
}

// Only this INSERT and the one for R2 give AUTENTIC a value, which is the made-up 'x' the trigger
// has to replace. Those for R3 to R7 leave the column out, so both ways of inserting are covered.
const char *const InsereR1 =
    "INSERT INTO %1 (NUMEROSERIEECF, CNPJ, IE, MARCA, MODELO, MFADICIONAL, NUMEROUSUARIO, NUMEROCAIXA, "
    "DATASOFTWAREBASICO, HORASOFTWAREBASICO, VERSAOSOFTWAREBASICO, NUMEROCADNACIONALECF, AUTENTIC) VALUES "
    "('BE01', '12.345.678/0001-90', '123', 'MARCA', 'MP 4000', 'A', 3, 7, DATE '2020-03-15', TIME '10:20:30', "
    "'01.00', 'BE0907', 'x')";
const char *const InsereR2 =
    "INSERT INTO %1 (DATAMOVIMENTO, NUMEROSERIEECF, DATAEMISSAO, HORAEMISSAO, CRZ, COO, CRO, COOINICIAL, "
    "VENDABRUTA, TOTALIZADORGERAL, AUTENTIC) VALUES (DATE '2026-12-13', 'BE01', DATE '2026-12-13', "
    "TIME '22:10:05', 41, 1500, 2, 1, 1234.56, 987654.32, 'x')";
const char *const InsereR3 =
    "INSERT INTO %1 (DATAMOVIMENTO, NUMEROSERIEECF, TOTALIZADORPARCIAL, CRZ, TIPOTOTALIZADOR, ALIQUOTA, "
    "VALORACUMULADO) VALUES (DATE '2026-12-13', 'BE01', '01T1800', 41, 'T', 18, 50.5)";
// The amounts agree with each other: 100 less 5 plus 2.5 is 97.5.
const char *const InsereR4 =
    "INSERT INTO %1 (DATAMOVIMENTO, NUMEROSERIEECF, NUMEROCONTADOR, COO, DATAEMISSAO, SUBTOTAL, DESCONTO, "
    "ACRESCIMO, VALORTOTAL, CUPOMCANCELADO, CLIENTE, DOCUMENTOCLIENTE) VALUES (DATE '2026-12-14', 'BE01', 80, "
    "1601, DATE '2026-12-14', 100, 5, 2.5, 97.5, 'N', 'MARIA', '123.456.789-09')";
const char *const InsereR5 =
    "INSERT INTO %1 (DATAMOVIMENTO, NUMEROSERIEECF, COO, NUMEROCONTADOR, NUMEROITEM, CODIGOPRODUTO, DESCRICAO, "
    "QUANTIDADE, UNIDADE, VALORUNITARIO, DESCONTOUNITARIO, VALORTOTALUNITARIO, DESCONTO, VALORTOTAL, "
    "VALORAPOSRATEIO, TOTALIZADORPARCIAL, TRIBUTACAO, ALIQUOTAICMS, CUPOMTOTALIZADO, CANCELADO, CUPOMCANCELADO, "
    "FABRICACAOPROPRIA, FRACIONADO) VALUES (DATE '2026-12-14', 'BE01', 1601, 80, 1, 'P1', 'POMADA', 1.5, 'FR', "
    "12.345, 0.5, 18.02, 0.75, 18.02, 17.9, 'S1,5', 'Base de Calculo Integral', 18, 'Y', 'N', 'N', 'Y', 'N')";
const char *const InsereR6 =
    "INSERT INTO %1 (DATAMOVIMENTO, NUMEROSERIEECF, COO, GNF, CRG, CDC, DENOMINACAO, DATAEMISSAO, HORAEMISSAO) "
    "VALUES (DATE '2026-12-14', 'BE01', 1610, 12, 0, 3, 'RG', DATE '2026-12-14', TIME '15:00:01')";
const char *const InsereR7 =
    "INSERT INTO %1 (DATAMOVIMENTO, NUMEROSERIEECF, COO, CCF, GNF, MEIOPAGAMENTO, VALORPAGO, CANCELADO) "
    "VALUES (DATE '2026-12-14', 'BE01', 1601, 80, 0, 'DINHEIRO', 50, 'N')";

// Crosses the seven tables with the two database modes, which gives fourteen cases.
std::vector<TabelaIntegridade> tabelasIntegridade()
{
    // An INSERT has to name at least one column, hence the single NULL for R1 and R4 to R7, while
    // R2 and R3 give their key columns. Each change sets a value other than the one in the full
    // INSERT, such as 1234.56 to 1234.57, and between them they touch text, amounts, a rate, a
    // date, a time and a flag.
    const TabelaIntegridade base[] = {
        {1, InsereR1, "INSERT INTO %1 (NUMEROSERIEECF) VALUES (NULL)", "MODELO = 'MP 4001'", DbMode::Embedded},
        {2, InsereR2, "INSERT INTO %1 (DATAMOVIMENTO, NUMEROSERIEECF) VALUES (DATE '2026-12-14', 'BE01')",
         "VENDABRUTA = 1234.57", DbMode::Embedded},
        {3, InsereR3,
         "INSERT INTO %1 (DATAMOVIMENTO, NUMEROSERIEECF, TOTALIZADORPARCIAL) VALUES (DATE '2026-12-13', 'BE01', 'Can-T')",
         "ALIQUOTA = 17", DbMode::Embedded},
        {4, InsereR4, "INSERT INTO %1 (COO) VALUES (NULL)", "DATAEMISSAO = DATE '2026-12-15'", DbMode::Embedded},
        {5, InsereR5, "INSERT INTO %1 (COO) VALUES (NULL)", "TRIBUTACAO = 'Isenta'", DbMode::Embedded},
        {6, InsereR6, "INSERT INTO %1 (COO) VALUES (NULL)", "HORAEMISSAO = TIME '15:00:02'", DbMode::Embedded},
        {7, InsereR7, "INSERT INTO %1 (COO) VALUES (NULL)", "CANCELADO = 'Y'", DbMode::Embedded},
    };
    std::vector<TabelaIntegridade> casos;
    for (const DbMode modo : {DbMode::Embedded, DbMode::Server})
        for (TabelaIntegridade t : base) {
            // The loop variable is a copy, so the mode written in base is only a placeholder and
            // base stays as it is for the second pass.
            t.modo = modo;
            casos.push_back(t);
        }
    return casos;
}

INSTANTIATE_TEST_SUITE_P(CadaTabela, IntegridadePAF, ::testing::ValuesIn(tabelasIntegridade()));

// --- The file ---

const QString SeriePAF = QStringLiteral("BE0123456789012345");
// With Dia14 this bounds the period that gera asks for. The movement also has a row dated the
// 15th, which falls outside it.
const QDate Dia13(2026, 12, 13);
const QDate Dia14(2026, 12, 14);

// The checkout of terminal 7 with the fake printer, DADOSKELMO.CRY with the
// developer's seven lines, and the movement of two days of its printer (and
// a row of another printer) written through the program's connection.
class ArquivoPAF : public test::TelaDeVenda
{
protected:
    // Runs before each test of the fixture, so every one starts with a valid DADOSKELMO.CRY; a
    // test that needs a faulty one replaces it.
    ArquivoPAF()
    {
        auto falsa = std::make_unique<test::ImpressoraFiscalFalsa>();
        // Taken before the move below, which leaves falsa empty. From then on dm owns the printer
        // and this pointer only lets the tests set it up and look at it.
        ecf = falsa.get();
        ecf->serie = SeriePAF;
        dm.DefineECF(std::move(falsa));
        dm.NumeroSerieECF = SeriePAF;
        // Answers a dialog by pressing Return, so that a test does not wait for a user.
        outroFormulario = [](QDialog &form) { QTest::keyClick(&form, Qt::Key_Return); };
        dadosKelmo({QStringLiteral("47.385.162/0001-59"), QStringLiteral("638.140.278.053"),
                    QStringLiteral("2051837"), QStringLiteral("KELMO SYSTEM INFORMATICA LTDA"),
                    QStringLiteral("KELMOPDV"), QStringLiteral("1.0"),
                    QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), QStringLiteral("LP-0042/24")});
    }

    // Each line is encrypted on its own and the CR LF after it is left plain, so the reader can
    // split the file before decrypting. The number of lines is not checked here, which lets a test
    // write a file with too few.
    void dadosKelmo(const QStringList &linhas)
    {
        // Built as Latin-1 bytes, one per character, so that no text encoding alters the encrypted
        // characters on the way to disk.
        QByteArray bytes;
        for (const QString &linha : linhas)
            bytes += CriptografiaKelmo(linha, true).toLatin1() + "\r\n";
        test::writeBytes(pasta.path(QStringLiteral("DADOSKELMO.CRY")), bytes);
    }

    // A statement on the program's own connection (its context set).
    void grava(const QString &sql)
    {
        // QEXEC belongs to dm and is used again for each statement, so it is closed first and its
        // WHERE and ORDER are emptied; clauses left from an earlier use must not join this one.
        dm.QEXEC.fecha();
        dm.QEXEC.setSql(sql);
        dm.QEXEC.setWhere({});
        dm.QEXEC.setOrdem({});
        dm.QEXEC.executa();
    }

    // Fills all seven tables. The rows go in out of order, the 14th before the 13th and coupon 82
    // before 80 and 81, so a comparison of the whole file also covers the order the export gives
    // them. The last statement sets DENOMINACAO to the value it already has: no data changes, only
    // who wrote the row.
    void movimento()
    {
        // The single R1 row supplies two things the tests look for elsewhere: the BE0907 that
        // begins the file's name and the model "MP 4000" that the other records repeat.
        grava(QStringLiteral(
            "INSERT INTO PAFMOVIMENTACAOECFR1 (NUMEROSERIEECF, CNPJ, IE, MARCA, MODELO, MFADICIONAL, NUMEROUSUARIO, "
            "NUMEROCAIXA, DATASOFTWAREBASICO, HORASOFTWAREBASICO, VERSAOSOFTWAREBASICO, NUMEROCADNACIONALECF) VALUES "
            "('BE0123456789012345', '12.345.678/0001-90', '123.456.789.110', 'Marca ECF Um', 'MP 4000', 'A', 3, 7, "
            "DATE '2020-03-15', TIME '10:20:30', '01.00.01', 'BE0907')"));
        // Two R2 rows must stay out of the file: the one of printer OUTRA and the one of 15
        // December. One R5 row has blanks around its code and before its description. Three rows
        // go to R3, a count the test of the developer's file relies on.
        const char *const linhas[] = {
            "INSERT INTO PAFMOVIMENTACAOECFR2 (DATAMOVIMENTO, NUMEROSERIEECF, DATAEMISSAO, HORAEMISSAO, CRZ, COO, CRO, "
            "VENDABRUTA, TOTALIZADORGERAL) VALUES (DATE '2026-12-14', 'BE0123456789012345', DATE '2026-12-14', "
            "TIME '22:00:00', 42, 1620, 2, 99.9, 1000)",
            "INSERT INTO PAFMOVIMENTACAOECFR2 (DATAMOVIMENTO, NUMEROSERIEECF, DATAEMISSAO, HORAEMISSAO, CRZ, COO, CRO, "
            "VENDABRUTA, TOTALIZADORGERAL) VALUES (DATE '2026-12-13', 'BE0123456789012345', DATE '2026-12-13', "
            "TIME '22:10:05', 41, 1500, 2, 1234.56, 900)",
            "INSERT INTO PAFMOVIMENTACAOECFR2 (DATAMOVIMENTO, NUMEROSERIEECF, CRZ) VALUES (DATE '2026-12-13', 'OUTRA', 7)",
            "INSERT INTO PAFMOVIMENTACAOECFR2 (DATAMOVIMENTO, NUMEROSERIEECF, CRZ) VALUES (DATE '2026-12-15', "
            "'BE0123456789012345', 43)",
            "INSERT INTO PAFMOVIMENTACAOECFR3 (DATAMOVIMENTO, NUMEROSERIEECF, TOTALIZADORPARCIAL, CRZ, TIPOTOTALIZADOR, "
            "ALIQUOTA, VALORACUMULADO) VALUES (DATE '2026-12-14', 'BE0123456789012345', 'Can-T', 42, 'C', 0, 3.5)",
            "INSERT INTO PAFMOVIMENTACAOECFR3 (DATAMOVIMENTO, NUMEROSERIEECF, TOTALIZADORPARCIAL, CRZ, TIPOTOTALIZADOR, "
            "ALIQUOTA, VALORACUMULADO) VALUES (DATE '2026-12-14', 'BE0123456789012345', 'S1,5', 42, 'S', 1.5, 10)",
            "INSERT INTO PAFMOVIMENTACAOECFR3 (DATAMOVIMENTO, NUMEROSERIEECF, TOTALIZADORPARCIAL, CRZ, TIPOTOTALIZADOR, "
            "ALIQUOTA, VALORACUMULADO) VALUES (DATE '2026-12-13', 'BE0123456789012345', '01T1800', 41, 'T', 18, 50)",
            "INSERT INTO PAFMOVIMENTACAOECFR4 (DATAMOVIMENTO, NUMEROSERIEECF, NUMEROCONTADOR, COO, DATAEMISSAO, SUBTOTAL, "
            "DESCONTO, ACRESCIMO, VALORTOTAL, CUPOMCANCELADO, CLIENTE, DOCUMENTOCLIENTE) VALUES (DATE '2026-12-14', "
            "'BE0123456789012345', 82, 1603, DATE '2026-12-14', 10, 0, 1, 11, 'N', 'JOSE', '12.345.678/0001-90')",
            "INSERT INTO PAFMOVIMENTACAOECFR4 (DATAMOVIMENTO, NUMEROSERIEECF, NUMEROCONTADOR, COO, DATAEMISSAO, SUBTOTAL, "
            "DESCONTO, ACRESCIMO, VALORTOTAL, CUPOMCANCELADO, CLIENTE, DOCUMENTOCLIENTE) VALUES (DATE '2026-12-14', "
            "'BE0123456789012345', 80, 1601, DATE '2026-12-14', 100, 5, 2.5, 97.5, 'N', 'MARIA DA SILVA', "
            "'123.456.789-09')",
            "INSERT INTO PAFMOVIMENTACAOECFR4 (DATAMOVIMENTO, NUMEROSERIEECF, NUMEROCONTADOR, COO, DATAEMISSAO, SUBTOTAL, "
            "DESCONTO, ACRESCIMO, VALORTOTAL, CUPOMCANCELADO) VALUES (DATE '2026-12-14', 'BE0123456789012345', 81, "
            "1602, DATE '2026-12-14', 20, 0, 0, 20, 'Y')",
            "INSERT INTO PAFMOVIMENTACAOECFR5 (DATAMOVIMENTO, NUMEROSERIEECF, COO, NUMEROCONTADOR, NUMEROITEM, "
            "CODIGOPRODUTO, DESCRICAO, QUANTIDADE, UNIDADE, VALORUNITARIO, DESCONTOUNITARIO, VALORTOTALUNITARIO, "
            "TOTALIZADORPARCIAL, CANCELADO, CUPOMCANCELADO, FABRICACAOPROPRIA) VALUES (DATE '2026-12-14', "
            "'BE0123456789012345', 1602, 81, 1, '7891000100103', 'DIPIRONA 500MG', 2, 'UN', 10, 0, 20, '01T1800', "
            "'N', 'Y', 'N')",
            "INSERT INTO PAFMOVIMENTACAOECFR5 (DATAMOVIMENTO, NUMEROSERIEECF, COO, NUMEROCONTADOR, NUMEROITEM, "
            "CODIGOPRODUTO, DESCRICAO, QUANTIDADE, UNIDADE, VALORUNITARIO, DESCONTOUNITARIO, VALORTOTALUNITARIO, "
            "TOTALIZADORPARCIAL, CANCELADO, CUPOMCANCELADO, FABRICACAOPROPRIA) VALUES (DATE '2026-12-14', "
            "'BE0123456789012345', 1601, 80, 1, ' P1 ', ' POMADA', 1.5, 'FR', 12.345, 0.5, 18.02, 'S1,5', 'N', 'N', "
            "'Y')",
            "INSERT INTO PAFMOVIMENTACAOECFR6 (DATAMOVIMENTO, NUMEROSERIEECF, COO, GNF, CRG, CDC, DENOMINACAO, "
            "DATAEMISSAO, HORAEMISSAO) VALUES (DATE '2026-12-14', 'BE0123456789012345', 1610, 12, 0, 3, 'RG', "
            "DATE '2026-12-14', TIME '15:00:01')",
            "INSERT INTO PAFMOVIMENTACAOECFR6 (DATAMOVIMENTO, NUMEROSERIEECF, COO, GNF, CRG, CDC, DENOMINACAO, "
            "DATAEMISSAO, HORAEMISSAO) VALUES (DATE '2026-12-14', 'BE0123456789012345', 1611, 13, 4, 0, 'CN', "
            "DATE '2026-12-14', TIME '16:00:00')",
            "INSERT INTO PAFMOVIMENTACAOECFR7 (DATAMOVIMENTO, NUMEROSERIEECF, COO, CCF, GNF, MEIOPAGAMENTO, VALORPAGO, "
            "CANCELADO) VALUES (DATE '2026-12-14', 'BE0123456789012345', 1601, 80, 0, 'DINHEIRO', 50, 'N')",
            "INSERT INTO PAFMOVIMENTACAOECFR7 (DATAMOVIMENTO, NUMEROSERIEECF, COO, CCF, GNF, MEIOPAGAMENTO, VALORPAGO, "
            "CANCELADO) VALUES (DATE '2026-12-14', 'BE0123456789012345', 1601, 80, 0, 'CARTAO CREDITO', 47.5, 'N')",
        };
        for (const char *sql : linhas)
            grava(QString::fromLatin1(sql));
        // The second R6 row changed by a connection that never set the context.
        db.execute(QStringLiteral("UPDATE PAFMOVIMENTACAOECFR6 SET DENOMINACAO = 'CN' WHERE COO = 1611"));
    }

    // Generates the file of 13 and 14 December into the folder PAF; its name.
    QString gera(const QString &serie = SeriePAF, bool coleta = false, bool imprimeZ = false)
    {
        // A value the routine would not produce, so that a name left untouched can be told from
        // one that was set or cleared.
        QString nome = QStringLiteral("nada");
        // The true after the date asks for the file itself; the collect test passes false there
        // and gets an empty name. The first Dia14 is the day in the file's name and the last two
        // arguments are the period.
        dm.GeraMovimentacaoPAF(serie, coleta, nome, imprimeZ, pasta.path(QStringLiteral("PAF")), Dia14, true, Dia13,
                               Dia14);
        return nome;
    }

    // A file that cannot be opened reads as empty, the same as an empty one. Tests that compare
    // two reads therefore first assert that the reference is not empty, or two missing files would
    // count as equal.
    static QByteArray le(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The statement must return at least one row and call its column N, as in SELECT COUNT(*) AS
    // N; the first row and its value are used unchecked.
    std::int64_t contaPAF(const QString &sql) { return *db.query(sql).front().integer(QStringLiteral("N")); }

    // Not owned: valid while dm keeps the printer given to it in the constructor.
    test::ImpressoraFiscalFalsa *ecf = nullptr;
};

TEST_F(ArquivoPAF, TheFileIsTheHandMadeOneWithTheSignatureLineLast)
{
    movimento();
    const QString nome = gera();
    // BE0907 from the R1 row, then the last 14 of the 18 characters of the serial, 23456789012345,
    // then the day as 14122026.
    EXPECT_EQ(nome, pasta.path(QStringLiteral("PAF/BE09072345678901234514122026.TXT")));
    const QByteArray bytes = le(nome);
    // The 2 skips the CR LF, so ead points at the E and the last record keeps its line end. With
    // no signature line lastIndexOf gives -1 and ead is 1, which the next assertion stops.
    const qsizetype ead = bytes.lastIndexOf("\r\nEAD") + 2;
    ASSERT_GT(ead, 2);
    const QByteArray registros = bytes.left(ead);
    const QByteArray esperado = le(test::caminhoFonte("tests/pos/ecf/dados/MOVIMENTACAOPAF.TXT"));
    ASSERT_FALSE(esperado.isEmpty());
    // Splitting at LF alone leaves the CR on each piece, so the comparison covers the line ends as
    // well.
    const QList<QByteArray> linhas = registros.split('\n');
    const QList<QByteArray> linhasEsperadas = esperado.split('\n');
    // Must stop the test when the counts differ, because the loop indexes both lists with the same
    // i.
    ASSERT_EQ(linhas.size(), linhasEsperadas.size());
    for (qsizetype i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(linhas[i].toStdString(), linhasEsperadas[i].toStdString()) << "line " << i + 1;

    // Each record at its length, ended by CR LF.
    const std::map<QByteArray, int> comprimentos{{"R01", 310}, {"R02", 101}, {"R03", 72}, {"R04", 191},
                                                 {"R05", 268}, {"R06", 84},  {"R07", 106}};
    for (const QByteArray &linha : registros.split('\n')) {
        // The text ends in LF, so the split leaves one empty piece at the end.
        if (linha.isEmpty())
            continue;
        ASSERT_TRUE(linha.endsWith('\r'));
        // One is taken off for the CR. A record type that is not in the map makes at() throw,
        // which fails the test too.
        EXPECT_EQ(linha.size() - 1, comprimentos.at(linha.left(3))) << linha.left(3).toStdString();
    }

    // The signature line: "EAD", 256 hexadecimal digits, CR LF, last; openssl
    // verifies it over the bytes before it with the maker's public key.
    const QByteArray linhaEAD = bytes.mid(ead);
    // 261 bytes in all; the 256 digits stand for a signature of 128 bytes.
    ASSERT_EQ(linhaEAD.size(), 3 + 256 + 2);
    ASSERT_TRUE(linhaEAD.endsWith("\r\n"));
    EXPECT_TRUE(test::assinaturaConfere(registros, linhaEAD.mid(3, 256), pasta.path()));
    // A single blank added to the signed bytes must break the signature, which shows that the
    // check above can fail.
    EXPECT_FALSE(test::assinaturaConfere(registros + " ", linhaEAD.mid(3, 256), pasta.path()));

    // RFDCalcEAD signs with the same key.
    const QString texto = QStringLiteral("R01 QUALQUER TEXTO");
    EXPECT_TRUE(test::assinaturaConfere(texto.toLatin1(), RFDCalcEAD(texto).toLatin1(), pasta.path()));

    // The progress window went with the file.
    EXPECT_EQ(TFrmNonStop::aberta(), nullptr);
}

TEST_F(ArquivoPAF, TheSerialGivesItsLastFourteenCharactersOrIsPaddedWithZeros)
{
    // One serial for each case of the rule. 20 characters lose the first six, 9 characters get
    // five zeros in front, 15 lose only the first, and 14 are used as they are.
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("AB345678901234567890"), QStringLiteral("X/CN78901234567890") + QStringLiteral("14122026.TXT")},
        {QStringLiteral("ABC456789"), QStringLiteral("X/CN00000ABC456789") + QStringLiteral("14122026.TXT")},
        {QStringLiteral("AB3456789012345"), QStringLiteral("X/CNB345678901234514122026.TXT")},
        {QStringLiteral("AB345678901234"), QStringLiteral("X/CNAB345678901234") + QStringLiteral("14122026.TXT")},
    };
    for (const auto &[serie, nome] : casos)
        EXPECT_EQ(NomeArquivoPAF(QStringLiteral("X"), QStringLiteral("CN"), serie, Dia14), nome) << serie.toStdString();

    // Through the routine, for a printer of 20 characters without an R1 row.
    const QString serie20 = QStringLiteral("AB345678901234567890");
    // With no R1 row there is no national number to put first, so the name begins with the serial
    // itself.
    EXPECT_EQ(gera(serie20), pasta.path(QStringLiteral("PAF/78901234567890") + QStringLiteral("14122026.TXT")));
}

TEST_F(ArquivoPAF, ATamperedRowMarksItsModelAndTheOthersStayClean)
{
    movimento();
    // The marked form of "MP 4000" in the R06 of the tampered row only.
    const QByteArray bytes = le(gera());
    const QList<QByteArray> linhas = bytes.split('\n');
    int marcadas = 0;
    for (const QByteArray &linha : linhas) {
        // The model takes 20 characters from position 24 in R02 to R07. The marked form has a
        // question mark for each blank, both the one inside "MP 4000" and the 13 that pad it to
        // 20.
        if (linha.startsWith("R06") && linha.mid(24, 20) == "MP?4000?????????????") {
            ++marcadas;
            // Position 46 holds the COO in six digits with zeros in front, so 1611 reads 001611.
            EXPECT_EQ(linha.mid(46, 6), "001611");
        } else if (linha.startsWith('R') && !linha.startsWith("R01")) {
            // Also reached by the other R06 record, that of COO 1610, so a mark spread over the
            // whole record type would be caught. R01 is left out because its model sits elsewhere.
            EXPECT_EQ(linha.mid(24, 20), "MP 4000             ") << linha.left(3).toStdString();
        }
    }
    // Without this count the test would pass even if no record were marked.
    EXPECT_EQ(marcadas, 1);

    // The R1 row itself tampered: R01 carries the marked model too.
    db.execute(QStringLiteral("UPDATE PAFMOVIMENTACAOECFR1 SET MODELO = MODELO"));
    // The update before this keeps the model's value and still costs the row its integrity, as it
    // goes through db and not the program. R01 is the first record, so position 51 of the file is
    // also position 51 of the record.
    EXPECT_EQ(le(gera()).mid(51, 20), "MP?4000?????????????");
}

TEST_F(ArquivoPAF, EachFaultOfTheDevelopersFileGivesItsMessageAndNothingIsDone)
{
    movimento();
    // The calls below ask for the collect and the Z reduction as well as the file, with the
    // printer on the day requested, so any of the three would leave a trace if it went ahead.
    ecf->movimento = Dia14;
    struct Caso
    {
        std::optional<QStringList> linhas; // nullopt: no file
        // Takes precedence over linhas when it is not empty.
        QByteArray bruto;                  // raw bytes instead of the lines
        QString mensagem;
    };
    const QString invalida = QStringLiteral("Arquivo Auxiliar com criptografia inválida!!!");
    const QStringList completas{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
    // Seven lines, of which the fourth holds only blanks: the count is right, and a blank line
    // still has to be refused.
    QStringList comVazia = completas;
    comVazia[3] = QStringLiteral("   ");
    const Caso casos[] = {
        {std::nullopt, {},
         QStringLiteral("Falha ao gerar o arquivo de movimentação!!!\r\nArquivo Auxiliar não encontrado!!!")},
        {comVazia, {}, invalida},
        {completas.mid(0, 6), {}, invalida},
        {QStringList(), "ZZ\r\nZZ\r\nZZ\r\nZZ\r\nZZ\r\nZZ\r\nZZ\r\n", invalida}, // no codes
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // Removes the good file of the constructor or the one of the previous case; the case
        // without a file writes nothing in its place.
        QFile::remove(pasta.path(QStringLiteral("DADOSKELMO.CRY")));
        if (!c.bruto.isEmpty())
            test::writeBytes(pasta.path(QStringLiteral("DADOSKELMO.CRY")), c.bruto);
        else if (c.linhas)
            dadosKelmo(*c.linhas);
        // Cleared for each case, so that the messages and printer commands checked below come from
        // this call alone.
        paineis.clear();
        ecf->comandos.clear();
        QString nome = QStringLiteral("antes");
        dm.GeraMovimentacaoPAF(SeriePAF, true, nome, true, pasta.path(QStringLiteral("PAF")), Dia14, true, Dia13,
                               Dia14);
        EXPECT_EQ(paineis, QStringList{c.mensagem});
        // The name is emptied on failure, so a caller cannot go on with the "antes" it passed in.
        EXPECT_TRUE(nome.isEmpty());
        // Not even the folder may be made. This holds as a check because the test never generates
        // a good file first.
        EXPECT_FALSE(QDir(pasta.path(QStringLiteral("PAF"))).exists());
        EXPECT_FALSE(ecf->comandos.contains(QStringLiteral("ReducaoZ")));
        // The three R3 rows of movimento: the collect that was asked for added none.
        EXPECT_EQ(contaPAF(QStringLiteral("SELECT COUNT(*) AS N FROM PAFMOVIMENTACAOECFR3")), 3);
    }
}

TEST_F(ArquivoPAF, AnOverlongNumberOrAFailingWriteKeepsTheLastGoodFile)
{
    movimento();
    const QString nome = gera();
    const QByteArray bom = le(nome);
    ASSERT_FALSE(bom.isEmpty());

    // A coupon number of seven digits: the record is refused, naming it.
    grava(QStringLiteral("UPDATE PAFMOVIMENTACAOECFR4 SET COO = 1234567 WHERE COO = 1603"));
    // Caught by hand rather than with EXPECT_THROW so that the text can be compared: it names the
    // record, the field and its width.
    try {
        gera();
        ADD_FAILURE() << "no refusal";
    } catch (const RegistroPAFRecusado &e) {
        EXPECT_STREQ(e.what(), "Registro R04: o campo COO não cabe em 6 posições!!!");
    }
    // The refusal comes while the records are being made, and the file of the earlier run must
    // still be there byte for byte.
    EXPECT_EQ(le(nome), bom);
    EXPECT_EQ(TFrmNonStop::aberta(), nullptr);
    // Put back, so that the next refusal can only come from the amount. It goes through grava,
    // which keeps the row intact for the export.
    grava(QStringLiteral("UPDATE PAFMOVIMENTACAOECFR4 SET COO = 1603 WHERE COO = 1234567"));

    // An amount wider than its field.
    grava(QStringLiteral("UPDATE PAFMOVIMENTACAOECFR7 SET VALORPAGO = 123456789012.34 WHERE MEIOPAGAMENTO = 'DINHEIRO'"));
    EXPECT_THROW(gera(), RegistroPAFRecusado);
    EXPECT_EQ(le(nome), bom);
    // Undone as well, so that the failure below is due to the folder and not to this amount.
    grava(QStringLiteral("UPDATE PAFMOVIMENTACAOECFR7 SET VALORPAGO = 50 WHERE MEIOPAGAMENTO = 'DINHEIRO'"));

    // The file cannot be replaced (a folder in its place's way): the old one stays.
    QFile::remove(nome);
    // A folder with the very name of the file, so that the finished file cannot be put in its
    // place.
    ASSERT_TRUE(QDir().mkpath(nome));
    EXPECT_THROW(gera(), std::runtime_error);
    EXPECT_TRUE(QFileInfo(nome).isDir());
    // The progress window has to be closed on the way out of an exception too.
    EXPECT_EQ(TFrmNonStop::aberta(), nullptr);
}

TEST_F(ArquivoPAF, TheCollectWritesTheDaysRowsOnceAndTheZReductionIsPrinted)
{
    ecf->movimento = Dia14;
    ecf->relogio = QDateTime(Dia14, QTime(23, 10, 5));
    // The counters as the printer has them before the reduction. The rows are expected to carry
    // the next ones, those of the reduction itself: CRZ 42 and COO 1620.
    ecf->crz = 41;
    ecf->coo = 1619;
    ecf->bruta = reais(u"99,90");
    ecf->gt = reais(u"1000");
    // The totalizer's name is built from its position, its letter and the rate in hundredths on
    // four digits: the first rate, T at 18, gives 01T1800, and the second, S at 1,5, gives
    // 02S0150.
    ecf->adicionaAliquota(QLatin1Char('T'), reais(u"18"), reais(u"50"));
    ecf->adicionaAliquota(QLatin1Char('S'), reais(u"1,5"), reais(u"10"));
    ecf->totalF = reais(u"1");
    ecf->totalCanc = reais(u"3,5");
    ecf->totalNF = reais(u"7");

    QString nome;
    dm.GeraMovimentacaoPAF(SeriePAF, true, nome, true, pasta.path(QStringLiteral("PAF")), Dia14, false, Dia14, Dia14);
    // No file was asked for, so there is no name, although the collect and the reduction were both
    // done.
    EXPECT_TRUE(nome.isEmpty());
    EXPECT_TRUE(ecf->comandos.contains(QStringLiteral("ReducaoZ")));
    EXPECT_TRUE(ecf->retentar());

    // INDICE gives the order in which the rows were written: the two rates first, then the seven
    // fixed totalizers. Those with a zero total, such as I01 and DT, get a row as well.
    const auto r3 = db.query(QStringLiteral("SELECT TOTALIZADORPARCIAL, CRZ, TIPOTOTALIZADOR, ALIQUOTA, VALORACUMULADO "
                                            "FROM PAFMOVIMENTACAOECFR3 ORDER BY INDICE"));
    QStringList vistos;
    for (const fb::Row &l : r3)
        vistos << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(l.string(QStringLiteral("TOTALIZADORPARCIAL")))
                      .arg(*l.integer(QStringLiteral("CRZ")))
                      .arg(l.string(QStringLiteral("TIPOTOTALIZADOR")), l.money(QStringLiteral("ALIQUOTA"))->format(2),
                           l.money(QStringLiteral("VALORACUMULADO"))->format(2));
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("01T1800 42 T 18,00 50,00"), QStringLiteral("02S0150 42 S 1,50 10,00"),
                                   QStringLiteral("F01 42 F 0,00 1,00"), QStringLiteral("I01 42 I 0,00 0,00"),
                                   QStringLiteral("N01 42 N 0,00 0,00"), QStringLiteral("DT 42 D 0,00 0,00"),
                                   QStringLiteral("AT 42 A 0,00 0,00"), QStringLiteral("Can-T 42 C 0,00 3,50"),
                                   QStringLiteral("OPNF 42 X 0,00 7,00")}));
    const auto r2 = db.query(QStringLiteral("SELECT DATAMOVIMENTO, NUMEROSERIEECF, DATAEMISSAO, HORAEMISSAO, CRZ, COO, "
                                            "VENDABRUTA, TOTALIZADORGERAL, CRO, COOINICIAL FROM PAFMOVIMENTACAOECFR2"));
    // Stops the test before r2[0] is read from an empty result.
    ASSERT_EQ(r2.size(), 1u);
    EXPECT_EQ(*r2[0].date(QStringLiteral("DATAMOVIMENTO")), Dia14);
    EXPECT_EQ(r2[0].string(QStringLiteral("NUMEROSERIEECF")), SeriePAF);
    EXPECT_EQ(*r2[0].date(QStringLiteral("DATAEMISSAO")), Dia14);
    EXPECT_EQ(*r2[0].integer(QStringLiteral("CRZ")), 42);
    EXPECT_EQ(*r2[0].integer(QStringLiteral("COO")), 1620);
    EXPECT_EQ(r2[0].money(QStringLiteral("VENDABRUTA"))->format(2), QStringLiteral("99,90"));
    EXPECT_EQ(r2[0].money(QStringLiteral("TOTALIZADORGERAL"))->format(2), QStringLiteral("1000,00"));
    // The collect leaves CRO and COOINICIAL null, so the export has to cope with nulls in a row
    // the program itself wrote.
    EXPECT_TRUE(r2[0].isNull(QStringLiteral("CRO")));
    EXPECT_TRUE(r2[0].isNull(QStringLiteral("COOINICIAL")));

    // A second collect the same day, with other totals, inserts nothing and changes nothing.
    ecf->bruta = reais(u"150");
    // The printer is now past the reduction and its totals differ, so a row wrongly written or
    // updated would show: 80 in R3, 150 in R2, or more rows than the 9 and 1 counted below.
    ecf->crz = 42;
    ecf->taxas.front().total = reais(u"80");
    dm.GeraMovimentacaoPAF(SeriePAF, true, nome, false, QString(), Dia14, false, Dia14, Dia14);
    EXPECT_EQ(contaPAF(QStringLiteral("SELECT COUNT(*) AS N FROM PAFMOVIMENTACAOECFR3")), 9);
    EXPECT_EQ(contaPAF(QStringLiteral("SELECT COUNT(*) AS N FROM PAFMOVIMENTACAOECFR2")), 1);
    EXPECT_EQ(db.query(QStringLiteral("SELECT VENDABRUTA FROM PAFMOVIMENTACAOECFR2")).front().money(
                  QStringLiteral("VENDABRUTA"))->format(2),
              QStringLiteral("99,90"));
    EXPECT_EQ(contaPAF(QStringLiteral("SELECT COUNT(*) AS N FROM PAFMOVIMENTACAOECFR3 WHERE VALORACUMULADO = 80")), 0);

    // The rows the collect wrote pass the export's check: their model is the
    // clean one (no R1 row: blanks).
    int lidas = 0;
    for (const QByteArray &linha : le(gera(SeriePAF)).split('\n'))
        if (linha.startsWith("R02") || linha.startsWith("R03")) {
            ++lidas;
            // Twenty plain blanks mean no model and an intact row; a marked row would have
            // question marks here.
            EXPECT_EQ(linha.mid(24, 20), QByteArray(20, ' '));
        }
    // The nine R03 records and one R02, which also shows that the loop did find them.
    EXPECT_EQ(lidas, 10);
}

TEST_F(ArquivoPAF, APrinterAskingForItsZReductionBeforeACouponHasTheDaysFileMade)
{
    // Supplies the R1 row whose BE0907 begins the name of the file expected at the end.
    movimento();
    ecf->movimento = Dia14;
    ecf->relogio = QDateTime(Dia14, QTime(23, 10, 5));
    ecf->estadoAtual = EstadoECF::RequerZ;
    // Takes no arguments: the day and the serial have to come from the printer and from dm, and
    // the reduction and the file both follow from the printer's state alone.
    dm.ECFAntesAbreCupom();
    EXPECT_TRUE(ecf->comandos.contains(QStringLiteral("ReducaoZ")));
    EXPECT_TRUE(QFile::exists(pasta.path(QStringLiteral("PAF/BE09072345678901234514122026.TXT"))));
}

} // namespace
