/*
 * Drives the price table's window from the file to the product register, over a test database and
 * a scratch folder. A table is built line by line and read from a folder or from a local FTP
 * server; the reading fills the work table TMP_ABCFARMA with the differences, and applying writes
 * the marked rows to PRODUTOS and empties it. The tests compare both tables with prices worked out
 * by hand. They also cover lines without a price, damaged tables, a second window, failed
 * downloads and a sale that competes with the update.
 */
#include "common/compactacao/Compactacao.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/precos/TABCFarma.h"
#include "common/configuracao/IniFile.h"
#include "tests/backoffice/precos/LinhaTabelaTeste.h"
#include "tests/common/janelas/DialogTesting.h"
#include "common/processo/Wait.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <future>

namespace dolvero::test {
namespace {

using retaguarda::OpcaoPreco;
using retaguarda::TABCFarma;
using retaguarda::TDatacliente;

// The result of the parse is dereferenced unchecked, so only well-formed amounts with a decimal
// comma may be passed.
Money reais(const char *texto)
{
    return *Money::parse(QString::fromUtf8(texto));
}

const QString Produto1 = QStringLiteral("7890000000011"); // registered with 10 fractions
const QString Produto2 = QStringLiteral("7890000000028"); // registered whole, fractioned by the table
const QString Produto3 = QStringLiteral("7890000000035"); // new medicine

// The module, the recorder and the answers last for the whole test, so the messages pile up in
// mensagens; a test that checks them in stages clears mensagens.asked in between.
class ABCFarmaTest : public ::testing::Test
{
protected:
    // The server's folder is kept apart from the program's own, where downloads land; with a
    // single folder the published file and the downloaded one would be the same.
    void SetUp() override
    {
        db.connect(dm);
        QDir(pasta.path()).mkpath(QStringLiteral("tabela"));
        QDir(pasta.path()).mkpath(QStringLiteral("ftp"));
    }

    // An argument left out is stored as NULL, so a product without fracionamento is registered as
    // not fractioned.
    void produto(const QString &codigo, const char *custo, const char *venda, std::optional<int> fracionamento = {},
                 fb::Value subsecao = {}, fb::Value descVista = {})
    {
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOCUSTO, PRECOVENDA, FRACIONAMENTO, "
                                  "SUBSECAO, DESCPROMVISTA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {codigo, QStringLiteral("PRODUTO ") + codigo, fb::toValue(reais(custo)), fb::toValue(reais(venda)),
                    fracionamento ? fb::Value(std::int64_t(*fracionamento)) : fb::Value(), subsecao, descVista});
    }

    // The three lines of the worked cases: product 1 without fractions in the
    // table, product 2 with 10, product 3 unknown to the register.
    QByteArray tabelaExemplo()
    {
        // Fields not set here keep the defaults of CamposLinha, which the tests count on: a pack
        // sold at 25,00 that costs 18,00, with 3,00 as the sale price of a fraction.
        CamposLinha l1;
        l1.codBarras = Produto1.toLatin1();
        CamposLinha l2;
        l2.codBarras = Produto2.toLatin1();
        l2.fracoes = "010";
        CamposLinha l3;
        l3.codBarras = Produto3.toLatin1();
        l3.generico = "GEN";
        return tabela({linhaTabela(l1), linhaTabela(l2), linhaTabela(l3)});
    }

    // Chosen so that the example table gives one price up and one down: product 1 goes from 2,20
    // to 2,50 a fraction and product 2 from 25,00 to 3,00.
    void cadastroExemplo()
    {
        produto(Produto1, "1,50", "2,20", 10);
        produto(Produto2, "18,00", "25,00");
    }

    // Reads the table off-line, as the user does: the folder, the file, the
    // option, "LER A TABELA".
    void leOffLine(TABCFarma &f, const QByteArray &conteudo, OpcaoPreco opcao = OpcaoPreco::Aliquota18)
    {
        // The file is written before the folder is set, because the list is filled from the
        // folder's contents. A failed ASSERT in here ends only this helper, not the test that
        // called it.
        const QString folder = QDir(pasta.path()).filePath(QStringLiteral("tabela"));
        writeBytes(QDir(folder).filePath(QStringLiteral("Tabela.txt")), conteudo);
        f.RbOffLine->setChecked(true);
        f.setPasta(folder);
        ASSERT_EQ(f.FileListBox1->count(), 1);
        f.FileListBox1->setCurrentRow(0);
        // The option's enum value is also the index of its radio button.
        f.OpcoesPreco[std::size_t(opcao)]->click();
        ASSERT_TRUE(f.BtnLerTabela->isEnabled());
        f.BtnLerTabela->click();
    }

    // Writes the settings to the ini file in the folder given to the module. The port changes on
    // each run, so it comes from the server already started.
    void configuraFtp(int porta)
    {
        IniFile ini(QDir(pasta.path()).filePath(QStringLiteral("dolvero.ini")));
        ini.writeString(TABCFarma::SecaoIni, QStringLiteral("Servidor"), QStringLiteral("127.0.0.1"));
        ini.writeString(TABCFarma::SecaoIni, QStringLiteral("Porta"), QString::number(porta));
        ini.writeString(TABCFarma::SecaoIni, QStringLiteral("Usuario"), QStringLiteral("abc"));
        ini.writeString(TABCFarma::SecaoIni, QStringLiteral("Senha"), QStringLiteral("senha"));
    }

    // Puts the table, compressed, on the FTP server's folder; `corte` bytes
    // of the end of the stream are dropped.
    QString publica(const QByteArray &conteudo, int corte = 0)
    {
        // The plain text stays outside the server's folder; only the compressed file is published,
        // in place of any earlier one.
        const QString texto = QDir(pasta.path()).filePath(QStringLiteral("plano.txt"));
        const QString compactado = QDir(pasta.path()).filePath(QStringLiteral("ftp/TABELA.TXT_"));
        writeBytes(texto, conteudo);
        compactaArquivo(texto, compactado);
        // Dropping the last bytes leaves a stream that starts well and ends too soon, as a
        // transfer cut short would.
        if (corte > 0) {
            QByteArray bytes = readBytes(compactado);
            bytes.chop(corte);
            writeBytes(compactado, bytes);
        }
        return compactado;
    }

    std::int64_t linhasTmp() { return *db.query(QStringLiteral("SELECT COUNT(*) AS N FROM TMP_ABCFARMA")).front().integer(QStringLiteral("N")); }

    // A code that is not listed gives an empty row, so the tests check size() against 0 to tell
    // that a line was left out.
    fb::Row tmp(const QString &codigo)
    {
        const auto linhas = db.query(QStringLiteral("SELECT * FROM TMP_ABCFARMA WHERE CODIGOPRODUTO = ?"), {codigo});
        return linhas.empty() ? fb::Row() : linhas.front();
    }

    // The left joins keep a product that has no laboratory, section or subsection; an empty row
    // therefore means that the product itself does not exist.
    fb::Row cadastrado(const QString &codigo)
    {
        const auto linhas = db.query(QStringLiteral("SELECT P.*, L.NOME AS NOMELAB, S.SECAO AS NOMESECAO, "
                                                    "SS.NOME AS NOMESUBSECAO FROM PRODUTOS P "
                                                    "LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO "
                                                    "LEFT JOIN SECAO S ON S.CODIGO = P.SECAO "
                                                    "LEFT JOIN SUBSECAO SS ON SS.CODIGO = P.SUBSECAO "
                                                    "WHERE P.CODIGO = ?"),
                                     {codigo});
        return linhas.empty() ? fb::Row() : linhas.front();
    }

    // The prices of every product, to tell that none changed.
    QStringList precos()
    {
        // One text per product, ordered by code, so lists taken before and after can be compared
        // whole or position by position.
        QStringList lista;
        for (const fb::Row &r : db.query(QStringLiteral(
                 "SELECT CODIGO, PRECOCUSTO, PRECOVENDA, LUCRO, FRACIONAMENTO FROM PRODUTOS ORDER BY CODIGO")))
            lista << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(r.string(QStringLiteral("CODIGO")), fb::displayText(r[QStringLiteral("PRECOCUSTO")]),
                              fb::displayText(r[QStringLiteral("PRECOVENDA")]), fb::displayText(r[QStringLiteral("LUCRO")]),
                              fb::displayText(r[QStringLiteral("FRACIONAMENTO")]));
        return lista;
    }

    // The state after a reading that listed nothing, by error or for lack of differences: the
    // options are open for another try and there is nothing to apply.
    void esperaEscolha(TABCFarma &f)
    {
        EXPECT_TRUE(f.RadioGroup1->isEnabled());
        EXPECT_TRUE(f.RadioGroup2->isEnabled());
        EXPECT_FALSE(f.BtnAtualizar->isEnabled());
    }

    ShopDatabase db;
    // Declared before dm, which takes its path: members are initialised in the order of
    // declaration.
    ScratchDir pasta;
    TDatacliente dm{pasta.path()};
    MessageRecorder mensagens;
    // Comes after mensagens, whose answerer it takes, and so is also destroyed before it. The
    // empty function leaves the dialogs opened by the tests alone.
    DialogHost::ScopedAnswers respostas{mensagens.answerer(), [](QDialog &) {}};
};

TEST_F(ABCFarmaTest, ReadingListsTheDifferencesWithTheWorkedPricesAndApplyingWritesThem)
{
    cadastroExemplo();
    TABCFarma f(dm);
    leOffLine(f, tabelaExemplo());
    ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(QLatin1Char('|')).toStdString();

    // Product 1: the pack's 25,00 over its 10 registered fractions.
    const fb::Row p1 = tmp(Produto1);
    EXPECT_EQ(p1.money(QStringLiteral("PRECOVENDAATUAL")), reais("2,50"));
    EXPECT_EQ(p1.money(QStringLiteral("PRECOVENDAANTERIOR")), reais("2,20"));
    EXPECT_EQ(p1.money(QStringLiteral("PRECOCUSTOATUAL")), reais("1,80")); // 18,00 a pack of 10
    // The margin is over the cost: (2,50 - 1,80) / 1,80 gives 38,8889%.
    EXPECT_EQ(p1.money(QStringLiteral("LUCRO")), reais("38,8889"));
    EXPECT_EQ(p1.integer(QStringLiteral("FRACIONAMENTO")), 10);
    EXPECT_EQ(p1.string(QStringLiteral("NOVOMEDICAMENTO")), QStringLiteral("N"));
    // Product 2: the fraction price of the table.
    const fb::Row p2 = tmp(Produto2);
    EXPECT_EQ(p2.money(QStringLiteral("PRECOVENDAATUAL")), reais("3,00"));
    EXPECT_EQ(p2.money(QStringLiteral("PRECOCUSTOATUAL")), reais("1,80"));
    // (3,00 - 1,80) / 1,80 gives 66,6667%.
    EXPECT_EQ(p2.money(QStringLiteral("LUCRO")), reais("66,6667"));
    EXPECT_EQ(p2.integer(QStringLiteral("FRACIONAMENTO")), 10);
    // Product 2 was registered without fractions and the table gives 10, a change beyond the
    // price.
    EXPECT_EQ(p2.string(QStringLiteral("OUTRASMODIFICACOES")), QStringLiteral("Y"));
    EXPECT_EQ(tmp(Produto3).string(QStringLiteral("NOVOMEDICAMENTO")), QStringLiteral("Y"));

    EXPECT_EQ(f.QTmpAbcfarma.quantidade(), 3);
    EXPECT_EQ(f.LblIncluidos->text(), QStringLiteral("Medic. Incluídos: 1"));
    // Product 1 rose from 2,20 to 2,50. Product 2 counts as lowered because its new fraction
    // price, 3,00, is compared with the 25,00 registered for the whole pack.
    EXPECT_EQ(f.LblAumentados->text(), QStringLiteral("Medic. com preços aumentados: 1"));
    EXPECT_EQ(f.LblBaixados->text(), QStringLiteral("Medic. com preços baixados: 1"));
    EXPECT_TRUE(f.BtnAtualizar->isEnabled());
    // While there are differences waiting to be applied, the choice of another table is locked.
    EXPECT_FALSE(f.RadioGroup1->isEnabled());
    EXPECT_FALSE(f.GrpArquivos->isVisible());

    f.BtnAtualizar->click();
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Preços alterados com sucesso!!!")});
    EXPECT_EQ(f.result(), QDialog::Accepted);

    const fb::Row c1 = cadastrado(Produto1);
    EXPECT_EQ(c1.money(QStringLiteral("PRECOVENDA")), reais("2,50"));
    EXPECT_EQ(c1.money(QStringLiteral("PRECOCUSTO")), reais("1,80"));
    EXPECT_EQ(c1.money(QStringLiteral("LUCRO")), reais("38,8889"));
    const fb::Row c2 = cadastrado(Produto2);
    EXPECT_EQ(c2.money(QStringLiteral("PRECOVENDA")), reais("3,00"));
    EXPECT_EQ(c2.integer(QStringLiteral("FRACIONAMENTO")), 10);
    const fb::Row c3 = cadastrado(Produto3);
    ASSERT_GT(c3.size(), 0);
    EXPECT_EQ(c3.string(QStringLiteral("PRODUTO")), QStringLiteral("DIPIRONA"));
    // The table has no fractions for product 3, so it is registered at the full price of the pack.
    EXPECT_EQ(c3.money(QStringLiteral("PRECOVENDA")), reais("25,00"));
    EXPECT_EQ(c3.integer(QStringLiteral("LABORATORIO")), 123);
    EXPECT_EQ(c3.string(QStringLiteral("NOMELAB")), QStringLiteral("LABORATÓRIO TESTE"));
    EXPECT_EQ(c3.string(QStringLiteral("NOMESECAO")), QStringLiteral("Medicamentos"));
    // The subsection comes from the "GEN" set in the generic field of the product's line.
    EXPECT_EQ(c3.string(QStringLiteral("NOMESUBSECAO")), QStringLiteral("Genérico"));
    // Applying also empties the work table, leaving it ready for the next reading.
    EXPECT_EQ(linhasTmp(), 0);
}

// A line without a price for the chosen rate (a zero sale price or a zero
// cost) never replaces a price: a registered product is listed apart,
// counted apart and never marked, and applying leaves its prices; an
// unregistered one is not listed nor created.
TEST_F(ABCFarmaTest, ALineWithoutAPriceNeverReplacesAPrice)
{
    const QString Produto4 = QStringLiteral("7890000000042");
    cadastroExemplo();
    produto(Produto4, "5,00", "8,00");
    CamposLinha semPreco; // every price of the 18% rate zero (the other rates have theirs)
    semPreco.codBarras = Produto1.toLatin1();
    semPreco.icms18 = {"00000000000", "00000000000", "00000000000"};
    CamposLinha semCusto; // a sale price without a cost
    semCusto.codBarras = Produto4.toLatin1();
    // The amounts have two implied decimals, so 00000000900 is 9,00. With the cost at zero, even
    // this valid sale price must not be used.
    semCusto.icms18 = {"00000000900", "00000000000", "00000000000"};
    CamposLinha comPreco; // lowered: 25,00 to 3,00 a fraction
    comPreco.codBarras = Produto2.toLatin1();
    comPreco.fracoes = "010";
    CamposLinha novoSemPreco = semPreco;
    novoSemPreco.codBarras = Produto3.toLatin1();
    const QStringList antes = precos();

    TABCFarma f(dm);
    leOffLine(f, tabela({linhaTabela(semPreco), linhaTabela(semCusto), linhaTabela(comPreco), linhaTabela(novoSemPreco)}));
    ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tmp(Produto1).string(QStringLiteral("ALTERARPRECO")), QStringLiteral("N"));
    EXPECT_EQ(tmp(Produto4).string(QStringLiteral("ALTERARPRECO")), QStringLiteral("N"));
    EXPECT_EQ(tmp(Produto2).string(QStringLiteral("ALTERARPRECO")), QStringLiteral("Y"));
    // Without a price there is nothing to create the product with, so the line does not reach the
    // work table.
    EXPECT_EQ(tmp(Produto3).size(), 0);
    EXPECT_EQ(f.LblIncluidos->text(), QStringLiteral("Medic. Incluídos: 0"));
    EXPECT_EQ(f.LblAumentados->text(), QStringLiteral("Medic. com preços aumentados: 0"));
    EXPECT_EQ(f.LblBaixados->text(), QStringLiteral("Medic. com preços baixados: 1"));
    // Products 1 and 4, the registered ones; the new product without a price is not counted.
    EXPECT_EQ(f.LblSemPreco->text(), QStringLiteral("Medic. sem preço na tabela: 2"));
    // Apart: after the rows that have a price, by name among themselves.
    QStringList ordem;
    for (const fb::Row &linha : f.QTmpAbcfarma.linhas())
        ordem << linha.string(QStringLiteral("CODIGOPRODUTO"));
    EXPECT_EQ(ordem, (QStringList{Produto2, Produto1, Produto4}));

    // Neither "Marcar Todos" nor a click on the box marks them.
    f.BtnMarcarTodos->click();
    EXPECT_EQ(tmp(Produto1).string(QStringLiteral("ALTERARPRECO")), QStringLiteral("N"));
    ASSERT_TRUE(f.QTmpAbcfarma.localiza(QStringLiteral("CODIGOPRODUTO"), Produto1));
    // Column 6 is the "Alterar" box. The click is refused with a message instead of changing the
    // mark.
    f.DBGrid1CellClick(f.QTmpAbcfarma.posicao(), 6);
    EXPECT_EQ(mensagens.texts(), QStringList{TABCFarma::SemPrecoNaTabela});
    EXPECT_EQ(tmp(Produto1).string(QStringLiteral("ALTERARPRECO")), QStringLiteral("N"));

    // Marked by any other way, the procedure still leaves their prices.
    db.execute(QStringLiteral("UPDATE TMP_ABCFARMA SET ALTERARPRECO = 'Y'"));
    mensagens.asked.clear();
    f.BtnAtualizar->click();
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Preços alterados com sucesso!!!")});
    // By order of code the list holds products 1, 2 and 4. Only the middle one changes, to cost
    // 1,80, price 3,00, margin 66,6667 and 10 fractions; the others must match the list taken
    // before the reading.
    EXPECT_EQ(precos(), (QStringList{antes[0], QStringLiteral("%1 1,8000 3,0000 66,6667 10").arg(Produto2), antes[2]}));
    EXPECT_EQ(cadastrado(Produto3).size(), 0);
}

// A checkout's sale holds the stock row of a product the update has still to
// price, and commits once the update has priced the one before it: the
// update's try is lost and run again whole, and the prices land with the
// sale's stock, without a message of the lost try.
TEST_F(ABCFarmaTest, AnUpdateThatLosesAProductToASaleIsRunAgainAndAppliesEveryPrice)
{
    cadastroExemplo();
    TABCFarma f(dm);
    leOffLine(f, tabelaExemplo());
    ASSERT_TRUE(f.BtnAtualizar->isEnabled());

    // The products the update prices, in the order it reads them.
    QStringList ordem;
    // The query has no ORDER BY on purpose of the check: it follows the order in which the rows
    // come by themselves. The new product is skipped, since it has no row in PRODUTOS that a sale
    // could hold.
    for (const fb::Row &linha : db.query(QStringLiteral(
             "SELECT T.CODIGOPRODUTO FROM TMP_ABCFARMA T WHERE T.ALTERARPRECO = 'Y'")))
        if (cadastrado(linha.string(QStringLiteral("CODIGOPRODUTO"))).size() > 0)
            ordem << linha.string(QStringLiteral("CODIGOPRODUTO"));
    ASSERT_EQ(ordem.size(), 2);

    // Two connections besides the module's: one makes the sale and the other is used to watch the
    // update.
    fb::Attachment checkout = fb::Attachment::connect(db.userParams());
    fb::Attachment sonda = fb::Attachment::connect(db.userParams());
    fb::Transaction venda(checkout);
    // Left uncommitted, this change holds the row of the second product, so the update prices the
    // first one and then has to wait here.
    checkout.execute(venda, QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = -1 WHERE CODIGO = ?"), {ordem[1]});
    // Must be started before the click, which keeps this thread busy until the update ends. The
    // statement on the first product changes nothing; it serves to tell that the update already
    // holds that row.
    std::future<bool> liberacao =
        commitWhenWaiting(sonda, attachmentId(dm.IBDolvero), venda,
                          QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL WHERE CODIGO = ?"), {ordem[0]});
    // Makes the pauses between tries immediate and records them, so that they can be counted
    // below.
    Wait::Instant pausas;
    f.BtnAtualizar->click();
    // Waits for the sale's commit to be over before the results are read; false means that the
    // conflict never came about and the test proved nothing.
    ASSERT_TRUE(liberacao.get()) << "the update was never seen waiting with " << ordem[0].toStdString() << " priced";

    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Preços alterados com sucesso!!!")});
    // One pause stands for one lost try followed by a single new run.
    EXPECT_EQ(pausas.pauses().size(), 1u);
    EXPECT_EQ(cadastrado(Produto1).money(QStringLiteral("PRECOVENDA")), reais("2,50"));
    EXPECT_EQ(cadastrado(Produto2).money(QStringLiteral("PRECOVENDA")), reais("3,00"));
    // Quantities have three decimals, so -1000 raw is -1: the sale's stock survived the update's
    // second run.
    EXPECT_EQ(cadastrado(ordem[1]).quantity(QStringLiteral("ESTOQUEATUAL")), Quantity::fromRaw(-1000));
    EXPECT_GT(cadastrado(Produto3).size(), 0);
    EXPECT_EQ(linhasTmp(), 0);
}

TEST_F(ABCFarmaTest, AnUnchangedTableSaysAllPricesAreUpToDate)
{
    // Already at the table's values for 10 fractions: 18,00 / 10 is 1,80 and 25,00 / 10 is 2,50,
    // so the line brings no difference.
    produto(Produto1, "1,80", "2,50", 10);
    CamposLinha l;
    l.codBarras = Produto1.toLatin1();
    TABCFarma f(dm);
    leOffLine(f, tabela({linhaTabela(l)}));
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Todos os preços estão atualizados!!!")});
    EXPECT_EQ(linhasTmp(), 0);
    esperaEscolha(f);
    EXPECT_TRUE(f.BtnLerTabela->isEnabled());
}

TEST_F(ABCFarmaTest, OnlyTheRowsLeftMarkedAreApplied)
{
    cadastroExemplo();
    TABCFarma f(dm);
    leOffLine(f, tabelaExemplo());
    const auto marcado = [this](const QString &codigo) { return tmp(codigo).string(QStringLiteral("ALTERARPRECO")); };

    // Each button clears only its own kind of row: raised is product 1, lowered is product 2 and
    // new is product 3. The checks in between show that the other rows keep their marks.
    f.BtnDesmarcarAumentados->click();
    EXPECT_EQ(marcado(Produto1), QStringLiteral("N"));
    EXPECT_EQ(marcado(Produto2), QStringLiteral("Y"));
    f.BtnDesmarcarBaixados->click();
    EXPECT_EQ(marcado(Produto2), QStringLiteral("N"));
    EXPECT_EQ(marcado(Produto3), QStringLiteral("Y"));
    f.BtnDesmarcarNovos->click();
    EXPECT_EQ(marcado(Produto3), QStringLiteral("N"));
    f.BtnMarcarTodos->click();
    // The three marks are joined in the order of the products, so one comparison checks them all.
    EXPECT_EQ(marcado(Produto1) + marcado(Produto2) + marcado(Produto3), QStringLiteral("YYY"));
    f.BtnDesmarcarTodos->click();
    EXPECT_EQ(marcado(Produto1) + marcado(Produto2) + marcado(Produto3), QStringLiteral("NNN"));

    // The "Alterar" box of product 2's row (the grid is ordered by name).
    ASSERT_TRUE(f.QTmpAbcfarma.localiza(QStringLiteral("CODIGOPRODUTO"), Produto2));
    const int coluna = 6;
    // All marks were cleared just above, so this one click turns only product 2 back on.
    f.DBGrid1CellClick(f.QTmpAbcfarma.posicao(), coluna);
    EXPECT_EQ(marcado(Produto2), QStringLiteral("Y"));

    f.BtnAtualizar->click();
    EXPECT_EQ(cadastrado(Produto1).money(QStringLiteral("PRECOVENDA")), reais("2,20"));
    EXPECT_EQ(cadastrado(Produto2).money(QStringLiteral("PRECOVENDA")), reais("3,00"));
    // A new medicine left unmarked is not registered.
    EXPECT_EQ(cadastrado(Produto3).size(), 0);
}

TEST_F(ABCFarmaTest, HouseRuleOfTheProcedures)
{
    // Section 90 and subsection 91 are the ones passed in every call of the procedure below; here
    // the subsection is marked not to be updated.
    db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (90, 'OUTRA')"));
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO, NAOATUALIZA) VALUES (91, 'FIXA', 90, 'Y')"));
    produto(QStringLiteral("FIXO"), "1,00", "2,00", {}, std::int64_t(91));
    produto(QStringLiteral("PROMO"), "1,00", "2,00", {}, {}, fb::toValue(reais("10")));
    // The four placeholders are the code, the cost, the sale price and the number of fractions;
    // the rest of the line is the same for every call.
    const QString chamada = QStringLiteral(
        "EXECUTE PROCEDURE PROC_ABCFARMA(90, 91, ?, 5, 'LAB', 'NOME', 'APRES', ?, 0, ?, 0, ?, '', '', '')");
    const auto chama = [&](const char *codigo, const char *custo, const char *venda, int fracoes) {
        db.execute(chamada, {QString::fromLatin1(codigo), fb::toValue(reais(custo)), fb::toValue(reais(venda)),
                             std::int64_t(fracoes)});
    };
    chama("FIXO", "5,00", "9,00", 0);
    EXPECT_EQ(tmp(QStringLiteral("FIXO")).size(), 0) << "a subclass marked NAOATUALIZA keeps its prices";
    // A code made only of spaces counts as no code.
    chama("   ", "5,00", "9,00", 0);
    EXPECT_EQ(linhasTmp(), 0) << "a line without bar code is skipped";

    // The cost of one fraction: four decimals, ties to even.
    chama("NOVO1", "0,0005", "1,00", 2);
    EXPECT_EQ(tmp(QStringLiteral("NOVO1")).money(QStringLiteral("PRECOCUSTOATUAL")), reais("0,0002"));
    chama("NOVO1", "0,0015", "1,00", 2);
    EXPECT_EQ(tmp(QStringLiteral("NOVO1")).money(QStringLiteral("PRECOCUSTOATUAL")), reais("0,0008"));
    // The second call for NOVO1 replaced the first, and the two lines refused before it left no
    // row either.
    EXPECT_EQ(linhasTmp(), 1) << "the last line of a code stands";

    // The promotional price follows the new sale price on applying.
    chama("PROMO", "1,00", "2,50", 0);
    EXPECT_EQ(tmp(QStringLiteral("PROMO")).money(QStringLiteral("PRECOPROMVISTA")), reais("2,25"));
    // The UPDATE does nothing if PADRAO is empty, and the INSERT after it adds a row only in that
    // case, so the two options end up on either way.
    db.execute(QStringLiteral("UPDATE PADRAO SET BLOQNOVOSMEDATUALIZAPRECO = 'Y', NAOATUALIZALABORATORIO = 'Y'"));
    db.execute(QStringLiteral("INSERT INTO PADRAO (CODIGO, BLOQNOVOSMEDATUALIZAPRECO, NAOATUALIZALABORATORIO) "
                              "SELECT 1, 'Y', 'Y' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM PADRAO)"));
    chama("NOVO2", "1,00", "2,00", 0);
    EXPECT_EQ(tmp(QStringLiteral("NOVO2")).size(), 0) << "new medicines are left out when the company says so";

    // NOVO1 was listed before new medicines were blocked, so it is still registered here; the
    // block acts on the reading, not on the applying.
    db.execute(QStringLiteral("EXECUTE PROCEDURE PROC_GRAVAPRECOABCFARMA"));
    const fb::Row promo = cadastrado(QStringLiteral("PROMO"));
    EXPECT_EQ(promo.money(QStringLiteral("PRECOVENDA")), reais("2,50"));
    EXPECT_EQ(promo.money(QStringLiteral("PRECOPROMVISTA")), reais("2,25"));
    const fb::Row novo = cadastrado(QStringLiteral("NOVO1"));
    ASSERT_GT(novo.size(), 0);
    EXPECT_TRUE(novo.isNull(QStringLiteral("LABORATORIO"))) << "no laboratory made when the company says so";
    EXPECT_EQ(linhasTmp(), 0);
}

TEST_F(ABCFarmaTest, ASecondWindowDoesNotOpenWhileOneHoldsTheWorkTable)
{
    // A second module with its own connection to the same database, as another computer of the
    // shop would have.
    TDatacliente outro{pasta.path()};
    outro.ParametrosIBDolvero = dm.ParametrosIBDolvero;
    outro.Conecta();

    // Kept in a pointer so that it can be destroyed halfway through the test, which frees the work
    // table.
    auto primeira = std::make_unique<TABCFarma>(dm);
    ASSERT_TRUE(primeira->emUso());
    // A row to give the others away: if one of the refused windows cleared the work table, it
    // would be gone.
    db.execute(QStringLiteral("INSERT INTO TMP_ABCFARMA (CODIGOPRODUTO, ALTERARPRECO, NOVOMEDICAMENTO, "
                              "OUTRASMODIFICACOES) VALUES ('X', 'Y', 'N', 'N')"));

    // Tried from another connection and also from the one already holding the table, because both
    // must be refused.
    for (TDatacliente *modulo : {&outro, &dm}) {
        // Created on the heap because WA_DeleteOnClose makes the window delete itself, which an
        // object on the stack must not do.
        auto *segunda = new TABCFarma(*modulo);
        segunda->setAttribute(Qt::WA_DeleteOnClose);
        EXPECT_FALSE(segunda->emUso());
        EXPECT_EQ(DialogHost::exec(*segunda), ModalResult::Cancel);
    }
    EXPECT_EQ(linhasTmp(), 1) << "the second window emptied the first one's rows";
    EXPECT_EQ(mensagens.texts().size(), 2);
    // value(0) gives an empty text if there was no message, so a failure shows up as a failed
    // check and not as a crash.
    EXPECT_TRUE(mensagens.texts().value(0).contains(QStringLiteral("já está aberta")));

    primeira->reject();
    primeira.reset();
    TABCFarma terceira(outro);
    EXPECT_TRUE(terceira.emUso());
    // Once the table is free, a window from the other connection holds it and the row left by the
    // first is gone.
    EXPECT_EQ(linhasTmp(), 0);
}

TEST_F(ABCFarmaTest, DownloadsInflatesImportsAndAppliesFromTheFtpServer)
{
    cadastroExemplo();
    ServidorFtp servidor(QDir(pasta.path()).filePath(QStringLiteral("ftp")));
    ASSERT_GT(servidor.porta, 0) << "python3-pyftpdlib is needed (setup.sh test installs it)";
    configuraFtp(servidor.porta);
    const QString publicado = publica(tabelaExemplo());

    TABCFarma f(dm);
    // Choosing the price option is enough to enable the download; no folder or file is needed as
    // it is off-line.
    f.OpcoesPreco[0]->click();
    ASSERT_TRUE(f.BtnDownload->isEnabled());
    // One click downloads, inflates and reads the table, so the differences are ready to be
    // checked right after it.
    f.BtnDownload->click();
    ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(QLatin1Char('|')).toStdString();

    const QDir programa(pasta.path());
    // The compressed file must arrive byte for byte; the inflated one, checked next, is the table
    // as it was before compression.
    EXPECT_EQ(readBytes(programa.filePath(QStringLiteral("TABELA.TXT_"))), readBytes(publicado));
    EXPECT_EQ(readBytes(programa.filePath(QStringLiteral("TABELA.TXT"))), tabelaExemplo());
    EXPECT_EQ(f.QTmpAbcfarma.quantidade(), 3);
    EXPECT_EQ(f.Gauge1->value(), 3); // one step a line

    f.BtnAtualizar->click();
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Preços alterados com sucesso!!!")});
    EXPECT_EQ(cadastrado(Produto2).money(QStringLiteral("PRECOVENDA")), reais("3,00"));
    EXPECT_EQ(cadastrado(Produto1).money(QStringLiteral("PRECOVENDA")), reais("2,50"));
}

TEST_F(ABCFarmaTest, BadTablesChangeNoPriceAndSayWhy)
{
    cadastroExemplo();
    ServidorFtp servidor(QDir(pasta.path()).filePath(QStringLiteral("ftp")));
    ASSERT_GT(servidor.porta, 0) << "python3-pyftpdlib is needed (setup.sh test installs it)";
    configuraFtp(servidor.porta);

    CamposLinha boa;
    boa.codBarras = Produto1.toLatin1();
    CamposLinha letras;
    letras.codBarras = Produto2.toLatin1();
    // The letter O stands in place of a zero in the sale price.
    letras.icms18[0] = "000000025O0";
    CamposLinha utf8;
    utf8.codBarras = Produto2.toLatin1();
    utf8.nomeProduto = "ABC";
    QByteArray linhaUtf8 = linhaTabela(utf8);
    // The three letters become five bytes, so the line also grows by two. The O is not a
    // hexadecimal digit, so it ends the escape before it.
    linhaUtf8.replace(46, 3, "\xC3\x87\xC3\x83O"); // "ÇÃO" in UTF-8
    const struct
    {
        const char *caso;
        QByteArray conteudo;
        int corte;
        const char *trecho;
    } casos[] = {
        {"zlib truncado", tabelaExemplo(), 8, "Falha ao descompactar a Tabela de Preços!!!"},
        {"linha curta", tabela({linhaTabela(boa), linhaTabela(boa).left(300)}), 0,
         "Linha 2 da tabela de preços: a linha tem 300 caracteres"},
        {"letras no preço", tabela({linhaTabela(boa), linhaTabela(letras)}), 0,
         "Linha 2 da tabela de preços: o campo Preço de venda (18%) (posições 137 a 147) não é um número"},
        {"outra codificação", tabela({linhaTabela(boa), linhaUtf8}), 0,
         "Linha 2 da tabela de preços: o texto não está na codificação Latin-1"},
    };
    const QStringList antes = precos();
    const QString anterior = QDir(pasta.path()).filePath(QStringLiteral("TABELA.TXT"));
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Written again for each case, because those that inflate well replace the file before
        // their reading fails.
        writeBytes(anterior, "anterior");
        publica(caso.conteudo, caso.corte);
        mensagens.asked.clear();
        TABCFarma f(dm);
        f.OpcoesPreco[0]->click();
        f.BtnDownload->click();
        // Checked with ASSERT because front() below needs at least one message.
        ASSERT_EQ(mensagens.texts().size(), 1) << mensagens.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(mensagens.texts().front().contains(QString::fromUtf8(caso.trecho)))
            << mensagens.texts().front().toStdString();
        EXPECT_EQ(mensagens.asked.front().kind, MessageKind::Error);
        // In the cases of a bad second line the first one is good and would change product 1, so
        // an empty work table shows that a reading is kept whole or not at all.
        EXPECT_EQ(linhasTmp(), 0);
        EXPECT_EQ(precos(), antes);
        esperaEscolha(f);
        EXPECT_TRUE(f.BtnDownload->isEnabled());
        // Only the truncated stream fails during inflation; the other cases have already replaced
        // TABELA.TXT when the bad line is found.
        if (caso.corte) {
            EXPECT_EQ(readBytes(anterior), QByteArray("anterior")) << "a failed inflation kept the previous table";
        }
    }
}

TEST_F(ABCFarmaTest, AFailedDownloadKeepsThePreviousFile)
{
    // The compressed file of an earlier download, which must outlive both failures below.
    const QString compactado = QDir(pasta.path()).filePath(QStringLiteral("TABELA.TXT_"));
    writeBytes(compactado, "anterior");
    {
        // The server lives only inside this block, while the ini file keeps its port for the next
        // one.
        ServidorFtp servidor(QDir(pasta.path()).filePath(QStringLiteral("ftp")));
        ASSERT_GT(servidor.porta, 0);
        configuraFtp(servidor.porta); // the server has no table
        TABCFarma f(dm);
        f.OpcoesPreco[0]->click();
        f.BtnDownload->click();
        esperaEscolha(f);
    }
    {
        TABCFarma f(dm); // the server has gone: nothing listens on its port
        f.OpcoesPreco[0]->click();
        f.BtnDownload->click();
        esperaEscolha(f);
    }
    // A missing file and an absent server give the same message, once for each attempt.
    EXPECT_EQ(mensagens.texts(), QStringList(2, QStringLiteral("Falha ao conectar no servidor da KELMO SYSTEM!!!")));
    EXPECT_EQ(readBytes(compactado), QByteArray("anterior"));
    EXPECT_EQ(linhasTmp(), 0);
}

} // namespace
} // namespace dolvero::test
