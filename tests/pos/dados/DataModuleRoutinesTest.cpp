/*
 * Exercises routines of the data module: customer and instalment queries, the search setting,
 * statement clean-up, text printing, menu rows, form lookup, input blocking and the wait and
 * progress windows. The database tests insert rows, run a routine and then check the open queries
 * or read the tables again. The printing tests replace the report's destination with one that
 * records what it is sent, and the last group builds the module over a scratch folder where it
 * needs one. Messages to the user go to a recorder, whose list grows until a test clears it.
 */
#include "common/fb/Transaction.h"
#include "common/relatorio/RelatorioTexto.h"
#include "common/impressora/PrintingError.h"
#include "pos/dialogos/TAguarde.h"
#include "pos/dados/TDatacliente.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/dialogos/TFrmNonStop.h"
#include "pos/dialogos/TFrmPoucoPapel.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/pos/dados/ModuloConectado.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace dolvero;
using namespace dolvero::pos;
using dolvero::test::MessageRecorder;

namespace {

// The parameter is in centavos, despite the function's name. Money's raw value counts
// ten-thousandths, hence the factor: reais(2540) gives raw 254000, which equals a column holding
// 25.40.
Money reais(std::int64_t centavos) { return Money::fromRaw(centavos * 100); }

using RotinasDoModulo = test::ModuloConectado;

// One parameter is matched against part of the customer's name, the whole code and the whole
// agreement name, ignoring letter case. LIMITECLIENTE is the customer's own LIMITEDECOMPRA when
// there is no agreement and the agreement's LIMITE when there is one, so JOSE SOUZA gets 500 and
// not 100.
TEST_F(RotinasDoModulo, CustomerSearchMatchesCodeNamePartOrAgreementAndFillsTheAgreementColumns)
{
    db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME, LIMITE, BLOQUEIACONVENIO) "
                              "VALUES (10, 'Prefeitura Municipal', 500, 'Y')"));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS, LIMITEDECOMPRA) VALUES (1, 'MARIA DA SILVA', NULL, 300)"));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS, LIMITEDECOMPRA) VALUES (2, 'JOSE SOUZA', 10, 100)"));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS, LIMITEDECOMPRA) VALUES (12, 'ANA MARIA', NULL, 50)"));
    // Closes first so that the query runs again with the new text. Names keep the order of the
    // rows, so the comparisons check the sorting by name too.
    const auto procura = [&](const QString &texto) {
        dm.TBClientes.fecha();
        dm.TBClientes.parametro(QStringLiteral("PROCURA"), texto);
        dm.TBClientes.abre();
        QStringList nomes;
        for (const fb::Row &linha : dm.TBClientes.linhas())
            nomes << linha.string(QStringLiteral("NOME"));
        return nomes;
    };
    EXPECT_EQ(procura(QStringLiteral("MARIA")), (QStringList{QStringLiteral("ANA MARIA"), QStringLiteral("MARIA DA SILVA")}));
    EXPECT_EQ(procura(QStringLiteral("maria")), (QStringList{QStringLiteral("ANA MARIA"), QStringLiteral("MARIA DA SILVA")}));
    EXPECT_EQ(procura(QStringLiteral("2")), QStringList{QStringLiteral("JOSE SOUZA")}); // the whole code, not a part
    EXPECT_EQ(procura(QStringLiteral("prefeitura MUNICIPAL")), QStringList{QStringLiteral("JOSE SOUZA")});
    EXPECT_EQ(procura(QStringLiteral("Prefeitura")), QStringList{}); // the agreement's whole name only

    // The returned names are ignored: the call is made for the row it leaves open in TBClientes,
    // read on the next line.
    procura(QStringLiteral("SILVA"));
    const fb::Row avulso = dm.TBClientes.linhas().at(0);
    EXPECT_EQ(avulso.money(QStringLiteral("LIMITECLIENTE")), reais(30000));
    EXPECT_EQ(avulso.string(QStringLiteral("CONVENIO")), QStringLiteral("Nenhum"));
    EXPECT_EQ(avulso.money(QStringLiteral("LIMITECONVENIO")), Money());
    EXPECT_EQ(avulso.string(QStringLiteral("BLOQUEIACONVENIO")), QStringLiteral("N"));

    procura(QStringLiteral("2"));
    const fb::Row conveniado = dm.TBClientes.linhas().at(0);
    EXPECT_EQ(conveniado.money(QStringLiteral("LIMITECLIENTE")), reais(50000)); // the agreement's limit
    EXPECT_EQ(conveniado.money(QStringLiteral("LIMITEDECOMPRA")), reais(10000));
    EXPECT_EQ(conveniado.string(QStringLiteral("CONVENIO")), QStringLiteral("Prefeitura Municipal"));
    EXPECT_EQ(conveniado.money(QStringLiteral("LIMITECONVENIO")), reais(50000));
    EXPECT_EQ(conveniado.string(QStringLiteral("BLOQUEIACONVENIO")), QStringLiteral("Y"));
}

// The customer's integer code is found by the text as the code is written;
// a name longer than the code made text once was (30 characters), or longer
// than any name, is a search like any other.
TEST_F(RotinasDoModulo, CustomerSearchTakesTheCodeAsWrittenAndANameLongerThanACode)
{
    const QString nomeLongo = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA"); // 35
    const QString convenioLongo = QStringLiteral("PREFEITURA MUNICIPAL DA ESTANCIA TURISTICA DE SAO JOSE"); // 54
    db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME) VALUES (10, ?)"), {convenioLongo});
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS) VALUES (2, 'JOSE SOUZA', 10)"));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, ?)"), {nomeLongo});
    // The 2 in this name makes the search for 2 find one customer by name and another by code.
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (-7, 'CLIENTE 2')"));
    struct Caso
    {
        QString texto;
        QStringList nomes;
    };
    // A code matches in its plain decimal form, so 012 and +12 find nothing, while a trailing
    // blank is accepted. Twenty nines exceed a 64-bit integer, yet must give no rows instead of a
    // conversion error. The extended agreement name has 54 + 9 = 63 characters and must also end
    // in an empty result.
    const Caso casos[] = {
        {QStringLiteral("2"), {QStringLiteral("CLIENTE 2"), QStringLiteral("JOSE SOUZA")}}, // code, part of a name
        {QStringLiteral("12"), {nomeLongo}},
        {QStringLiteral("12 "), {nomeLongo}},
        {QStringLiteral("-7"), {QStringLiteral("CLIENTE 2")}},
        {QStringLiteral("012"), {}},
        {QStringLiteral("+12"), {}},
        {QStringLiteral("12A"), {}},
        {QStringLiteral("99999999999999999999"), {}},
        {nomeLongo, {nomeLongo}},
        {QStringLiteral("aparecida dos santos oliveira"), {nomeLongo}},
        {convenioLongo.toLower(), {QStringLiteral("JOSE SOUZA")}},
        {convenioLongo + QStringLiteral(" E REGIAO"), {}}, // longer than any name
        {QStringLiteral("' OR 1=1 --"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        dm.TBClientes.fecha();
        dm.TBClientes.parametro(QStringLiteral("PROCURA"), c.texto);
        dm.TBClientes.abre();
        QStringList nomes;
        for (const fb::Row &linha : dm.TBClientes.linhas())
            nomes << linha.string(QStringLiteral("NOME"));
        EXPECT_EQ(nomes, c.nomes);
    }
}

// PostaPagamentoSeletivo works on the current row of TBParcelas, so that query has to be open
// first. With 25.40 still due, 25.41 is refused with a message and the column stays null, while
// 25.40 is written silently.
TEST_F(RotinasDoModulo, AnAmountToPayAboveTheAmountDueIsRefusedAndAnEqualOneIsWritten)
{
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (7, 'CLIENTE')"));
    db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (SEQUENCIAL, CODIGOCLIENTE, VALORRESTANTE) VALUES (1, 7, 25.40)"));
    db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (SEQUENCIAL, CODIGOCLIENTE, VALORRESTANTE) VALUES (2, 7, 0)"));
    db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (SEQUENCIAL, CODIGOCLIENTE, VALORRESTANTE) VALUES (3, 8, 10)"));
    dm.TBParcelas.parametro(QStringLiteral("CODIGO"), std::int64_t(7));
    dm.TBParcelas.abre();
    ASSERT_EQ(dm.TBParcelas.linhas().size(), 1u); // paid and other customers' instalments are not listed
    const auto gravado = [&] {
        return db.query(QStringLiteral("SELECT PAGAMENTOSELETIVO FROM PARCELADECOMPRA WHERE SEQUENCIAL = 1"))
            .at(0)
            .money(QStringLiteral("PAGAMENTOSELETIVO"));
    };

    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    EXPECT_FALSE(dm.PostaPagamentoSeletivo(reais(2541)));
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_EQ(mensagens.asked[0].text, QStringLiteral("O valor a pagar não pode ser maior que o valor devido!!!"));
    EXPECT_EQ(gravado(), std::nullopt);

    mensagens.asked.clear();
    EXPECT_TRUE(dm.PostaPagamentoSeletivo(reais(2540)));
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_EQ(gravado(), reais(2540));
    // The open dataset must show the new value too, without being reopened.
    EXPECT_EQ(dm.TBParcelas.linhaAtual()->money(QStringLiteral("PAGAMENTOSELETIVO")), reais(2540));
}

// With Y in ENTERPARAPESQUISAR, ConfiguraPesquisa turns STARTING WITH into CONTAINING; with N it
// leaves the conditions as they are.
TEST_F(RotinasDoModulo, SearchByContainingFollowsTheShopsSetting)
{
    // The second condition uses lower case and two spaces, so the operator must be recognised
    // whatever its case and spacing.
    const QStringList where{QStringLiteral("WHERE (NOME STARTING WITH :PROCURA)"),
                            QStringLiteral("OR (CIC starting  with :PROCURA)")};
    struct Caso
    {
        const char *valor;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"N", where},
        {"Y", {QStringLiteral("WHERE (NOME CONTAINING :PROCURA)"), QStringLiteral("OR (CIC CONTAINING :PROCURA)")}},
    };
    for (const Caso &c : casos) {
        db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = '%1'").arg(QLatin1String(c.valor)));
        // Closed so that the updated setting is read again instead of the row kept from the
        // previous case.
        dm.TBPadrao.fecha();
        Consulta pesquisa(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("pesquisa"),
                          QStringLiteral("SELECT NOME FROM CLIENTES C"), where);
        pesquisa.parametro(QStringLiteral("PROCURA"), QStringLiteral("A"));
        pesquisa.abre();
        dm.ConfiguraPesquisa(pesquisa);
        EXPECT_EQ(pesquisa.where(), c.esperado) << c.valor;
        dm.ConfiguraPesquisa(pesquisa); // a second call changes nothing more
        EXPECT_EQ(pesquisa.where(), c.esperado) << c.valor;
        // Rewriting the conditions closes the query, whose rows came from the old text; with N it
        // stays open.
        EXPECT_EQ(pesquisa.aberta(), c.valor[0] != 'Y') << c.valor;
        pesquisa.parametro(QStringLiteral("PROCURA"), QStringLiteral("A"));
        EXPECT_NO_THROW(pesquisa.abre()) << c.valor;
    }
}

// FechaQuery closes and unprepares the queries owned by the given form. One is open and the other
// merely prepared, to cover both states; TBPadrao belongs to the module and must stay open.
TEST_F(RotinasDoModulo, ClosingAFormClosesOnlyTheStatementsItOwns)
{
    QDialog formulario;
    auto *daTela = new Consulta(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("daTela"),
                                QStringLiteral("SELECT CODIGO FROM PADRAO"), {}, {}, &formulario);
    auto *outra = new Consulta(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("outra"),
                               QStringLiteral("SELECT CODIGO FROM FUNCIONARIOS"), {}, {}, &formulario);
    daTela->abre();
    outra->prepara();
    dm.TBPadrao.abre();

    TDatacliente::FechaQuery(formulario);
    EXPECT_FALSE(daTela->aberta());
    EXPECT_FALSE(daTela->preparada());
    EXPECT_FALSE(outra->preparada());
    EXPECT_TRUE(dm.TBPadrao.aberta());
}

// Preparing needs a transaction, which must be ended again or IBTPrincipalRW would stay active
// with no work in it. After Conecta the query object is still usable: it is unprepared, and abre
// prepares it on the new connection.
TEST_F(RotinasDoModulo, PreparingGivesBackTheAutoCommitTransactionAndAReconnectPreparesAgain)
{
    QDialog formulario;
    auto *daTela = new Consulta(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("daTela"),
                                QStringLiteral("SELECT CODIGO FROM PADRAO"), {}, {}, &formulario);
    daTela->prepara();
    dm.TBAuxVendas.parametro(QStringLiteral("CAIXA"), fb::Value{}); // prepares too
    EXPECT_TRUE(daTela->preparada());
    EXPECT_FALSE(dm.IBTPrincipalRW.ativa());

    dm.Conecta(); // a new connection: the form's statement belongs to the old one
    EXPECT_FALSE(daTela->preparada());
    daTela->abre();
    EXPECT_EQ(daTela->linhas().size(), 1u);
    EXPECT_FALSE(dm.IBTPrincipalRW.ativa());
}

// The test does not open TBCadKSAut itself: opening TBKS_Aut does. Moving to S2 and then to S1
// shows that the register row follows the current terminal row and does not just stay on the first
// one found.
TEST_F(RotinasDoModulo, TheCashRegisterFormFollowsTheTerminalRow)
{
    db.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (1, 'S1')"));
    db.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (2, 'S2')"));
    dm.TBKS_Aut.abre();
    ASSERT_TRUE(dm.TBCadKSAut.aberta());
    ASSERT_TRUE(dm.TBKS_Aut.localiza(QStringLiteral("SERIALHD"), QStringLiteral("S2")));
    EXPECT_EQ(dm.TBCadKSAut.linhaAtual()->integer(QStringLiteral("CAIXA")), 2);
    ASSERT_TRUE(dm.TBKS_Aut.localiza(QStringLiteral("SERIALHD"), QStringLiteral("S1")));
    EXPECT_EQ(dm.TBCadKSAut.linhaAtual()->integer(QStringLiteral("CAIXA")), 1);
}

TEST_F(RotinasDoModulo, SharedQueriesOfCustomersInstalmentsAndPreAuthorisationsPrepare)
{
    for (Consulta *consulta : {&dm.TBClientes, &dm.TBParcelas, &dm.TBAuxFarmaciaPopular})
        EXPECT_NO_THROW(consulta->prepara()) << consulta->nome().toStdString();
    dm.TBAuxFarmaciaPopular.abre();
    EXPECT_EQ(dm.TBAuxFarmaciaPopular.linhas().size(), 0u);
}

// The report's destination replaced by one that keeps what it was sent.
class ImpressaoDeTexto : public ::testing::Test
{
protected:
    // Count and lines are recorded before falha runs, so a print made to fail still counts as
    // sent.
    ImpressaoDeTexto()
    {
        RelatorioTexto::setDestino([this](const RelatorioTexto &r) {
            ++impressoes;
            impressas = r.linhas();
            if (falha)
                falha();
        });
    }
    // The destination set above points to this fixture, so it must be cleared before the fixture
    // is gone and another test prints.
    ~ImpressaoDeTexto() override { RelatorioTexto::setDestino({}); }

    // Declared before the module built from its path: members are initialised in this order and
    // destroyed in reverse, so the folder outlives the module.
    test::ScratchDir pasta;
    TDatacliente dm{pasta.path()};
    MessageRecorder mensagens;
    int impressoes = 0;
    QStringList impressas;
    std::function<void()> falha;
};

// The margin is added to the indent a line already has: with 6, a line starting with 2 blanks
// comes out with 8, and an empty line becomes 6 blanks.
TEST_F(ImpressaoDeTexto, EveryLineGetsTheMarginAndAnEmptyListStillPrints)
{
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    dm.ImprimeMemo({QStringLiteral("Total"), QString(), QStringLiteral("  R$ 5,00")}, 6);
    EXPECT_EQ(impressas, (QStringList{QStringLiteral("      Total"), QStringLiteral("      "),
                                      QStringLiteral("        R$ 5,00")}));
    dm.ImprimeMemo({}, 6);
    // The count tells an empty list that was sent to the destination from a call that sent
    // nothing.
    EXPECT_EQ(impressoes, 2);
    EXPECT_TRUE(impressas.isEmpty());
    EXPECT_TRUE(mensagens.asked.empty());
}

// ImprimeMemo turns a PrintingError into a fixed message without the error's own text, and lets
// other exceptions such as logic_error pass.
TEST_F(ImpressaoDeTexto, APrinterFailureIsReportedAndOtherFailuresReachTheCaller)
{
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    falha = [] { throw PrintingError(QStringLiteral("sem papel")); };
    EXPECT_NO_THROW(dm.ImprimeMemo({QStringLiteral("x")}, 0));
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_EQ(mensagens.asked[0].text, QStringLiteral("Erro na impressão do texto."));

    falha = [] { throw std::logic_error("outra"); };
    EXPECT_THROW(dm.ImprimeMemo({QStringLiteral("x")}, 0), std::logic_error);
}

// The model starts without columns, so the headings must come from ItemMenu itself, which adds one
// row per call.
TEST(RotinasSemBanco, GridMenuRowsKeepCaptionAndKey)
{
    QStandardItemModel menu;
    TDatacliente::ItemMenu(menu, QStringLiteral("Abertura de Caixa"), QStringLiteral("F2"));
    TDatacliente::ItemMenu(menu, QStringLiteral("Sangria"), QStringLiteral("F3"));
    ASSERT_EQ(menu.rowCount(), 2);
    EXPECT_EQ(menu.headerData(0, Qt::Horizontal).toString(), QStringLiteral("DESCRICAO"));
    EXPECT_EQ(menu.headerData(1, Qt::Horizontal).toString(), QStringLiteral("VALOR"));
    EXPECT_EQ(menu.item(1, 0)->text(), QStringLiteral("Sangria"));
    EXPECT_EQ(menu.item(1, 1)->text(), QStringLiteral("F3"));
}

// The window is created but not shown, so existing is enough to be found. The first check needs
// earlier tests to have left none behind.
TEST(RotinasSemBanco, AFormIsFoundWhileOneOfItsClassExists)
{
    EXPECT_FALSE(TDatacliente::EncontraFormulario<TFrmPoucoPapel>());
    auto aviso = std::make_unique<TFrmPoucoPapel>();
    EXPECT_TRUE(TDatacliente::EncontraFormulario<TFrmPoucoPapel>());
    EXPECT_TRUE(TDatacliente::EncontraFormulario<QDialog>()); // a form of a derived class counts
    EXPECT_FALSE(TDatacliente::EncontraFormulario<TAguarde>());
    aviso.reset();
    EXPECT_FALSE(TDatacliente::EncontraFormulario<TFrmPoucoPapel>());
}

// Bytes are read as Latin-1. A blank line in the middle is kept, but a line end at the close of
// the file adds no empty line. An empty file gives an empty list, whereas a missing one throws.
TEST(RotinasSemBanco, TextFileLinesLoseTheirLineEndsAndKeepLatin1)
{
    test::ScratchDir pasta;
    struct Caso
    {
        QByteArray conteudo;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"Opera\xe7\xe3o\r\nlinha 2\r\n", {QStringLiteral("Operação"), QStringLiteral("linha 2")}},
        {"a\nb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\r\n\r\nb\r\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"", {}},
    };
    const QString arquivo = pasta.path(QStringLiteral("texto.txt"));
    for (const Caso &c : casos) {
        test::writeBytes(arquivo, c.conteudo);
        EXPECT_EQ(TDatacliente::ExtraiTextoArquivo(arquivo), c.linhas) << c.conteudo.toStdString();
    }
    EXPECT_THROW(TDatacliente::ExtraiTextoArquivo(pasta.path(QStringLiteral("nao-existe.txt"))), std::runtime_error);
}

// Blocked input is dropped, not kept for later: after the release the field goes from ab to abe,
// without cd.
TEST(RotinasSemBanco, BlockedInputReachesNoWindowUntilReleased)
{
    test::ScratchDir pasta;
    TDatacliente dm(pasta.path());
    QLineEdit campo;
    campo.show();
    QTest::keyClicks(&campo, QStringLiteral("ab"));
    dm.BloqueiaMouseTeclado(true);
    EXPECT_TRUE(dm.EntradaBloqueada());
    QTest::keyClicks(&campo, QStringLiteral("cd"));
    // A double click that got through would select the word in the field.
    QTest::mouseDClick(&campo, Qt::LeftButton);
    EXPECT_EQ(campo.text(), QStringLiteral("ab"));
    EXPECT_FALSE(campo.hasSelectedText());
    dm.BloqueiaMouseTeclado(false);
    QTest::keyClicks(&campo, QStringLiteral("e"));
    EXPECT_EQ(campo.text(), QStringLiteral("abe"));
}

// Status 1 opens the message window and sets the wait interval, 2 replaces the text, and 0 closes
// the window and leaves the timer stopped.
TEST(RotinasSemBanco, EPharmaStatusDrivesTheWaitWindow)
{
    test::ScratchDir pasta;
    TDatacliente dm(pasta.path());
    dm.PBMStatusChange(1);
    ASSERT_NE(TFrmMensagem::aberta(), nullptr);
    EXPECT_EQ(TFrmMensagem::aberta()->texto(), QStringLiteral("\n\nAGUARDANDO ARQUIVO DE RESPOSTA"));
    EXPECT_EQ(dm.janelaAguarde().Aguarda.interval(), 1);
    dm.PBMStatusChange(2); // the same window, its text replaced
    EXPECT_EQ(TFrmMensagem::aberta()->texto(), QStringLiteral("\n\nVALIDANDO ARQUIVO DE RESPOSTA"));
    dm.PBMStatusChange(0);
    // Deletion of the closed window is deferred, so it is carried out here before checking that
    // none is open.
    test::deletePendingWindows();
    EXPECT_EQ(TFrmMensagem::aberta(), nullptr);
    EXPECT_FALSE(dm.janelaAguarde().Aguarda.isActive());
}

// The gauge goes to minimum + range * transferred / total: 50 of 100 on a gauge from 10 to 20
// gives 10 + 10 * 50 / 100 = 15. A total of 0 gives the minimum, and a count above the total stops
// at the maximum.
TEST(RotinasSemBanco, TransferProgressMovesTheOpenGaugeByTheShareOfTheTotal)
{
    test::ScratchDir pasta;
    TDatacliente dm(pasta.path());
    EXPECT_NO_THROW(dm.FTPWork(10, 100)); // no progress window: nothing to move
    auto *progresso = new TFrmNonStop(dm.janelaAguarde());
    progresso->show();
    struct Caso
    {
        int minimo, maximo;
        qint64 transferidos, total;
        int esperado;
    };
    // Byte counts far above the gauge's range still move it.
    for (const Caso &caso : {Caso{0, 100, 640'000, 1'000'000, 64}, Caso{0, 100, 1'000'000, 1'000'000, 100},
                             Caso{0, 100, 5'000'000'000, 10'000'000'000, 50}, Caso{0, 1000, 640, 1000, 640},
                             Caso{10, 20, 50, 100, 15}, Caso{0, 100, 700, 0, 0}, Caso{0, 100, 2000, 1000, 100}}) {
        progresso->Gauge1->setRange(caso.minimo, caso.maximo);
        // Starts at 1 or 20, values that no case expects, so a call that fails to move the gauge
        // is noticed.
        progresso->Gauge1->setValue(caso.minimo == 0 ? 1 : caso.maximo);
        dm.FTPWork(caso.transferidos, caso.total);
        EXPECT_EQ(progresso->Gauge1->value(), caso.esperado) << caso.transferidos << " de " << caso.total;
    }
    progresso->close();
    test::deletePendingWindows();
}

} // namespace
