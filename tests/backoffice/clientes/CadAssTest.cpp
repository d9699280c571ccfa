/*
 * Drives the customer window with simulated clicks and keys and checks both what its widgets show
 * and what the database holds afterwards. A test puts in the rows it needs, opens the window,
 * makes one customer current, picks a page and presses the button under test. Modal messages and
 * dialogs would block the test, so a MessageRecorder and a DialogHost::ScopedAnswers are set up
 * before the step that raises them, and must stay in scope while it runs. Grid contents are
 * compared as formatted text, so expectations use the decimal comma. Dates that decide fines are
 * pinned by a fixed clock.
 */
#include "backoffice/clientes/TCadAss.h"
#include "backoffice/clientes/TDetBoleto.h"
#include "backoffice/clientes/TDetalhes.h"
#include "backoffice/cobranca/MontaBoleto.h"
#include "backoffice/servicos/FotosClientes.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "common/cadastro/DetalheCadastro.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/processo/Clock.h"
#include "tests/backoffice/clientes/ClientesDeTeste.h"
#include "tests/backoffice/cobranca/ConfiguracaoEmailTeste.h"
#include "tests/common/janelas/Visibilidade.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/support/ServidorSmtp.h"
#include "tests/support/TestFiles.h"
#include "tests/database/SaleTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TCadAss;

namespace {

// Adds two shortcuts to the shared customer fixture: moving to a customer by name, and reading one
// column of a query as the texts a user would see.
class CadAssTest : public ClientesDeTeste
{
protected:
    // The customer of that name becomes the current one.
    void vaiPara(const QString &nome)
    {
        // ASSERT macros return from the function they stand in, so this helper has to return void.
        // A name that is not found is reported with its text, but it ends the helper and not the
        // test that called it.
        ASSERT_TRUE(cadastro->consulta().localiza(QStringLiteral("NOME"), nome)) << nome.toStdString();
    }

    // Gives one text per row, in row order, so a single comparison with a list checks the number
    // of rows, their order and their values. A query without rows gives an empty list.
    QStringList coluna(const Consulta &consulta, const QString &campo)
    {
        QStringList valores;
        for (const fb::Row &linha : consulta.linhas())
            valores << fb::displayText(linha[campo]);
        return valores;
    }
};

// Each case breaks a single rule while the other inputs are acceptable, so the message recorded
// can only belong to the check under test. The cases share one window and run in sequence, which
// is why every input is set again each time round.
TEST_F(CadAssTest, SubsectionDiscountsAreCheckedInOrderWithTheFocusOnTheEditAtFault)
{
    subsecao(5, QStringLiteral("ANALGÉSICOS"));
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    TCadAss &form = abreClientes();
    form.PageControl1->setCurrentIndex(TCadAss::DescontoPersonalizado);

    // One attempt at launching a discount. The two flags say whether a customer and a subsection
    // are chosen, the texts are typed into the edits, and the message is the one the click must
    // produce.
    struct Caso
    {
        const char *nome;
        bool cliente;
        bool subsecao;
        const char *vista;
        const char *prazo;
        const char *mensagem;
        // A pointer to member lets the table name an edit without tying the rows to one window; it
        // is applied later as form.*caso.foco. It is null where the case makes no claim about the
        // focus.
        QLineEdit *TCadAss::*foco;
    };
    // The refused values sit at the edges of the range: -1 is below zero and 100 is the first
    // value too high, while 99,99 is accepted in the next test. A 0 in both edits is refused as a
    // pair.
    const Caso casos[] = {
        {"no customer", false, true, "1", "1", "Não existe nenhum cliente selecionado!!!", nullptr},
        {"no subsection", true, false, "1", "1", "Não existe nenhuma subseção selecionada!!!", nullptr},
        {"credit -1", true, true, "1", "-1", "Não é permitido desconto negativo!!!", &TCadAss::EditDescontoPrazo},
        {"credit 100", true, true, "1", "100", "O desconto deve ser menor que 100%!!!", &TCadAss::EditDescontoPrazo},
        {"cash -1", true, true, "-1", "1", "Não é permitido desconto negativo!!!", &TCadAss::EditDescontoVista},
        {"cash 100", true, true, "100", "1", "O desconto deve ser menor que 100%!!!", &TCadAss::EditDescontoVista},
        {"both 0", true, true, "0", "0",
         "Quando a subseção não tiver desconto à vista nem a prazo, não é necessário lançá-la!!!", nullptr},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The customer is chosen by typing in the search edit. Selecting its text first makes the
        // new keys replace the previous case's name, and a name that no customer bears leaves none
        // selected.
        form.EditPesquisa->setFocus();
        form.EditPesquisa->selectAll();
        QTest::keyClicks(form.EditPesquisa, caso.cliente ? QStringLiteral("MARIA") : QStringLiteral("NINGUÉM"));
        // The null value takes away the subsection chosen by the case before; without it the "no
        // subsection" case would still have ANALGÉSICOS selected.
        if (caso.subsecao)
            ASSERT_TRUE(form.LookupSubsecao->escolheTexto(QStringLiteral("ANALGÉSICOS")));
        else
            form.LookupSubsecao->mostraValor(fb::Value());
        retype(form.EditDescontoVista, QString::fromUtf8(caso.vista));
        retype(form.EditDescontoPrazo, QString::fromUtf8(caso.prazo));

        // A new recorder per case keeps earlier messages out of the comparison, which expects
        // exactly one text.
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(form.BtnLancarDesconto, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8(caso.mensagem)});
        // Applying a null member pointer to the form is undefined behaviour, so cases without an
        // expected focus must skip this check.
        if (caso.foco) {
            EXPECT_EQ(QApplication::focusWidget(), form.*caso.foco);
        }
        // Nothing is cleared between cases, so a row written by mistake fails the case that wrote
        // it and those that follow.
        EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM DESCONTOCLIENTESUBSECAO")), 0);
    }
}

// Launches the same discount twice for the same customer and subsection. The first goes through
// silently and the second is refused with a message, yet after both the edits and the focus are
// back at their starting point.
TEST_F(CadAssTest, ASubsectionDiscountBelowAHundredIsSavedOnceForACustomer)
{
    subsecao(5, QStringLiteral("ANALGÉSICOS"));
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    form.PageControl1->setCurrentIndex(TCadAss::DescontoPersonalizado);

    // The subsection and both edits are filled in again on the second pass because the first
    // launch resets them.
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(form.LookupSubsecao->escolheTexto(QStringLiteral("ANALGÉSICOS")));
        retype(form.EditDescontoVista, QStringLiteral("99,99"));
        retype(form.EditDescontoPrazo, QStringLiteral("99,99"));
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(form.BtnLancarDesconto, Qt::LeftButton);
        // vez is 0 on the pass that saves, where no message at all is expected, and 1 on the
        // repeated launch.
        EXPECT_EQ(mensagens.texts(),
                  vez == 0 ? QStringList{} : QStringList{QStringLiteral("Esta Subclasse já foi cadastrada para este cliente!!!")});
        // The edits start again from 0 on the subsection.
        EXPECT_EQ(form.EditDescontoVista->text(), QStringLiteral("0"));
        EXPECT_EQ(QApplication::focusWidget(), form.LookupSubsecao);
    }
    // The row count is taken after both passes, so a size of 1 shows that the repeated launch
    // added nothing.
    const auto linhas = db.query(QStringLiteral("SELECT * FROM DESCONTOCLIENTESUBSECAO"));
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].integer(QStringLiteral("CODIGOCLIENTE")), 12);
    // The typed 99,99 comes back with four decimal places, which is how displayText renders this
    // column's value.
    EXPECT_EQ(fb::displayText(linhas[0][QStringLiteral("DESCONTOVISTA")]), QStringLiteral("99,9900"));
    // The list on the page must show the subsection by its name, although the saved row refers to
    // it by the code 5.
    EXPECT_EQ(coluna(*form.TBDescontoClientes, QStringLiteral("NOMESUBSECAO")), QStringList{QStringLiteral("ANALGÉSICOS")});
}

// Instalments of +10 and −10 add up to nothing, yet the customer owes one
// and is owed the other.
TEST_F(CadAssTest, ACustomerWithAnyInstalmentNotSettledIsNotDeleted)
{
    // The last two arguments of parcela are the instalment's value and the amount paid, in cents.
    // 1000 and 0 leave 10,00 to pay, 0 and 1000 leave -10,00, and a check on their sum of 0 would
    // wrongly let the customer go.
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    parcela(12, QDate(2026, 1, 10), 1000, 0);
    parcela(12, QDate(2026, 2, 10), 0, 1000);
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));

    // Answering Yes to the confirmation is what takes the deletion as far as the check on open
    // instalments, so two texts are expected, in that order.
    MessageRecorder mensagens({ModalResult::Yes});
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    QTest::mouseClick(form.BtnExclui, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), (QStringList{QStringLiteral("Confirma a exclusão ?"), TCadAss::MensagemContasEmAberto}));
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1);

    // The database keeps the same rule for any other way of deleting.
    for (const char *restante : {"10", "-10"}) {
        SCOPED_TRACE(restante);
        // All instalments are settled first and then only January's gets a balance. Each pass thus
        // has a single open instalment, once with 10 and once with -10, so both signs are tried on
        // their own.
        db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET VALORRESTANTE = 0"));
        db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET VALORRESTANTE = ? WHERE VENCIMENTO = '2026-01-10'"),
                   {QString::fromLatin1(restante)});
        // The DELETE goes straight to the database, past the window's own check, so a refusal can
        // only come from the database as an exception. Its text must contain the same constant the
        // window shows, which ties the two wordings together.
        try {
            db.execute(QStringLiteral("DELETE FROM CLIENTES WHERE CODIGO = 12"));
            // Reached only if the DELETE raised nothing. The failure is not fatal, so the row
            // count below is still checked.
            ADD_FAILURE() << "deleted";
        } catch (const std::exception &erro) {
            EXPECT_TRUE(QString::fromUtf8(erro.what()).contains(TCadAss::MensagemContasEmAberto)) << erro.what();
        }
        EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1);
    }
}

// Every instalment settled, but a slip still open at the bank: the customer
// stays, with the slip named; once the slip is paid the customer goes.
TEST_F(CadAssTest, ACustomerWithAnOpenSlipIsNotDeleted)
{
    // The instalment is worth 10,00 with 10,00 paid, so it cannot be the reason for a refusal;
    // only the slip with QUITADO at 'N' is left to block the deletion.
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    parcela(12, QDate(2026, 1, 10), 1000, 1000);
    db.execute(QStringLiteral("INSERT INTO COBRANCAS (CODIGO, BOLETO, BANCO, VENCIMENTO, VALORTOTAL, QUITADO) "
                              "VALUES (12, '104B012345', 104, '2026-01-10', 12.50, 'N')"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    const QString recusa = QStringLiteral("Este cliente não pode ser excluído por possuir o boleto 104B012345 em aberto!!!");
    {
        // The braces end this recorder and its answers before the second pair is set up, so the
        // refused attempt and the successful one are recorded apart.
        MessageRecorder mensagens({ModalResult::Yes});
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(form.BtnExclui, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), (QStringList{QStringLiteral("Confirma a exclusão ?"), recusa}));
        EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1);
    }

    // The slip is paid directly in the table while the window stays open on the customer. The
    // second attempt therefore passes only if the deletion looks at the slip's state at the time
    // of the click.
    db.execute(QStringLiteral("UPDATE COBRANCAS SET QUITADO = 'Y'"));
    MessageRecorder mensagens({ModalResult::Yes});
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    QTest::mouseClick(form.BtnExclui, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Confirma a exclusão ?")});
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 0);
}

// Two customers get the same kinds of dependent rows and only one is deleted. This catches both
// rows left behind and a deletion that reaches too far.
TEST_F(CadAssTest, ACustomerWithEverythingSettledGoesWithItsPersonsAndDiscounts)
{
    subsecao(5, QStringLiteral("ANALGÉSICOS"));
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    cliente(13, QStringLiteral("JOSÉ PEREIRA"));
    parcela(12, QDate(2026, 1, 10), 1000, 1000);
    // Each customer gets one authorised person, numbered 120 and 130, and one discount on
    // subsection 5. Both tables therefore hold two rows before the deletion and must hold one
    // after it.
    for (std::int64_t codigo : {12, 13}) {
        db.execute(QStringLiteral("INSERT INTO PESAUTOR (CODIGO, NUMERO, NOME) VALUES (?, ?, 'AUTORIZADO')"),
                   {codigo, codigo * 10});
        db.execute(QStringLiteral("INSERT INTO DESCONTOCLIENTESUBSECAO (CODIGOCLIENTE, SUBSECAO, DESCONTOVISTA,"
                                  " DESCONTOPRAZO) VALUES (?, 5, 1, 1)"),
                   {codigo});
    }
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));

    MessageRecorder mensagens({ModalResult::Yes});
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    QTest::mouseClick(form.BtnExclui, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Confirma a exclusão ?")});
    // These three counts look for leftovers of customer 12, in the main table and in the two that
    // depend on it.
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 12")), 0);
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM PESAUTOR WHERE CODIGO = 12")), 0);
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM DESCONTOCLIENTESUBSECAO WHERE CODIGOCLIENTE = 12")), 0);
    // Another customer's rows stay.
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM PESAUTOR")), 1);
    EXPECT_EQ(quantos(QStringLiteral("SELECT COUNT(*) FROM DESCONTOCLIENTESUBSECAO")), 1);
}

// Checks the three filters of the instalments page with today fixed at 20 March 2026. The same
// figures prove which rows are listed, how the totals are built and that the fine is worked out up
// to that day.
TEST_F(CadAssTest, OpenInstalmentsAreFilteredByTodayWithTheFinesBroughtUpToIt)
{
    const QDate hoje(2026, 3, 20);
    // The clock is fixed before the window opens and stays so while relogio lives. The due dates
    // below are counted from the same day, so the result does not depend on when the test is run.
    Clock::Fixed relogio(hoje);
    // 0,10 % a day after 5 days of tolerance.
    db.execute(QStringLiteral("UPDATE PADRAO SET TIPOMULTA = 'Multa com Juros Mensais', JUROS = 3, MORA = 0.1,"
                              " TOLERANCIA = 5"));
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    // Amounts are in cents: 100,00 twenty days late, 50,00 due today, 30,00 due in ten days, and
    // 20,00 forty days late but paid in full. The paid one must appear under no filter.
    parcela(12, hoje.addDays(-20), 10000, 0, QStringLiteral("VENCIDA"));
    parcela(12, hoje, 5000, 0, QStringLiteral("HOJE"));
    parcela(12, hoje.addDays(10), 3000, 0, QStringLiteral("A VENCER"));
    parcela(12, hoje.addDays(-40), 2000, 2000, QStringLiteral("PAGA"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    form.PageControl1->setCurrentIndex(TCadAss::Prestacoes);

    // A filter's radio button, held as a pointer to member, with the descriptions it must list and
    // the three totals it must show.
    struct Caso
    {
        QRadioButton *TCadAss::*filtro;
        QStringList parcelas;
        const char *compras, *multa, *conta;
    };
    // The overdue filter takes in the instalment due today, which adds to the purchases but
    // carries no fine: 100,00 + 50,00 = 150,00, plus a fine of 2,00, makes 152,00. With the 30,00
    // still to come, the full list gives 180,00 + 2,00 = 182,00.
    const Caso casos[] = {
        {&TCadAss::RBVencidas, {QStringLiteral("VENCIDA"), QStringLiteral("HOJE")}, "R$ 150,00", "R$ 2,00", "R$ 152,00"},
        {&TCadAss::RBAVencer, {QStringLiteral("A VENCER")}, "R$ 30,00", "R$ 0,00", "R$ 30,00"},
        {&TCadAss::RBTodas,
         {QStringLiteral("VENCIDA"), QStringLiteral("HOJE"), QStringLiteral("A VENCER")},
         "R$ 180,00",
         "R$ 2,00",
         "R$ 182,00"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE((form.*caso.filtro)->text().toStdString());
        QTest::mouseClick(form.*caso.filtro, Qt::LeftButton);
        EXPECT_EQ(coluna(*form.QParcelas, QStringLiteral("DESCRICAO")), caso.parcelas);
        EXPECT_EQ(form.LabelTotalCompras->text(), QString::fromUtf8(caso.compras));
        EXPECT_EQ(form.LabelMulta->text(), QString::fromUtf8(caso.multa));
        EXPECT_EQ(form.LabelTotalConta->text(), QString::fromUtf8(caso.conta));
    }
    // 100,00 twenty days overdue: 20 days at 0,10 %.
    EXPECT_EQ(coluna(*form.QParcelas, QStringLiteral("MULTA")).front(), QStringLiteral("2,00"));
    // The fine is also written back to the instalment's row, not just shown. The tolerance days
    // are not taken off the count: 15 days instead of 20 would give 1,50.
    EXPECT_EQ(fb::displayText(db.query(QStringLiteral("SELECT MULTA FROM PARCELADECOMPRA WHERE DESCRICAO = 'VENCIDA'"))
                                  .front()[QStringLiteral("MULTA")]),
              QStringLiteral("2,00"));
}

// The fines shown come from the monthly rate the financial settings keep
// (JUROS, with MORA = JUROS / 30 at four places beside it), rounded once:
// 1.000,00 thirty days overdue.
TEST_F(CadAssTest, OpenInstalmentsShowTheFineOfTheMonthlyRate)
{
    // The instalment of 100000 cents falls due thirty days before the fixed date, so one full
    // month of interest is expected and the figures can be worked out by hand.
    const QDate hoje(2026, 3, 20);
    Clock::Fixed relogio(hoje);
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    parcela(12, hoje.addDays(-30), 100000, 0, QStringLiteral("VENCIDA"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    // The pairs tell the two rates apart. At 2,00 % a month the fine is 20,00, while 0,0667 % a
    // day over 30 days would give 20,01. At 2,50 % it is 25,00, against 24,99 from 0,0833 % a day.
    for (const auto &[juros, mora, multa, conta] : {std::tuple{200, 667, "R$ 20,00", "R$ 1020,00"},
                                                    std::tuple{250, 833, "R$ 25,00", "R$ 1025,00"}}) {
        SCOPED_TRACE(juros);
        // Numeric takes the digits and the number of decimal places: {200, 2} is 2,00 and {667, 4}
        // is 0,0667. The settings change while the window is open.
        db.execute(QStringLiteral("UPDATE PADRAO SET TIPOMULTA = 'Multa com Juros Mensais', JUROS = ?, MORA = ?,"
                                  " TOLERANCIA = 5"),
                   {fb::Numeric{juros, 2}, fb::Numeric{mora, 4}});
        // Going to another page and back makes the instalments page load again with the new rates.
        // On the second pass it is already the current page, and setting the same index on a
        // QTabWidget signals no change.
        form.PageControl1->setCurrentIndex(TCadAss::DadosPessoais);
        form.PageControl1->setCurrentIndex(TCadAss::Prestacoes);
        EXPECT_EQ(form.LabelMulta->text(), QString::fromUtf8(multa));
        EXPECT_EQ(form.LabelTotalConta->text(), QString::fromUtf8(conta));
    }
}

// An instalment with nothing due and 20,00 paid leaves a balance of -20,00 in the customer's
// favour. The minus sign is expected before the currency symbol, and the fine stays at zero
// instead of turning negative.
TEST_F(CadAssTest, ACreditBalanceShowsANegativePurchasesTotalAndLeavesTheFinesAlone)
{
    Clock::Fixed relogio(QDate(2026, 3, 20));
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    // The due date lies after the fixed today, so the instalment is not overdue and the expected
    // total is the balance alone.
    parcela(12, QDate(2026, 4, 10), 0, 2000, QStringLiteral("CRÉDITO"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    form.PageControl1->setCurrentIndex(TCadAss::Prestacoes);
    EXPECT_EQ(form.LabelTotalCompras->text(), QStringLiteral("-R$ 20,00"));
    EXPECT_EQ(form.LabelMulta->text(), QStringLiteral("R$ 0,00"));
    EXPECT_EQ(form.LabelTotalConta->text(), QStringLiteral("-R$ 20,00"));
}

// Follows an authorised person from the new button to the saved row and then to an edit dropped on
// closing, checking that the person's record and the customer's are edited independently.
TEST_F(CadAssTest, AuthorisedPersonsHaveTheirOwnButtonsAndBelongToTheCustomer)
{
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    form.PageControl1->setCurrentIndex(TCadAss::PessoasAutorizadas);
    // The detail has a BtnNovo and a BtnGrava of its own, distinct from the form's buttons of the
    // same names; the expectations below look at both sets.
    DetalheCadastro &pessoas = *form.Pessoas;
    EXPECT_TRUE(pessoas.BtnNovo->isEnabled());
    EXPECT_FALSE(pessoas.BtnGrava->isEnabled());

    // Starting a new person moves the focus to the name and swaps the two buttons: new is disabled
    // while there is something to save.
    QTest::mouseClick(pessoas.BtnNovo, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.DBEditNomePessoa);
    EXPECT_FALSE(pessoas.BtnNovo->isEnabled());
    EXPECT_TRUE(pessoas.BtnGrava->isEnabled());
    // The customer's own buttons stay as they were.
    EXPECT_TRUE(form.BtnNovo->isEnabled());
    QTest::keyClicks(form.DBEditNomePessoa, QStringLiteral("JOÃO DA SILVA"));
    QTest::mouseClick(pessoas.BtnGrava, Qt::LeftButton);

    // Only the name was typed. CODIGO has to come from the current customer, and NUMERO has to be
    // filled in by the program.
    const auto linhas = db.query(QStringLiteral("SELECT CODIGO, NUMERO, NOME FROM PESAUTOR"));
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].integer(QStringLiteral("CODIGO")), 12);
    EXPECT_FALSE(linhas[0].isNull(QStringLiteral("NUMERO")));
    EXPECT_EQ(linhas[0].string(QStringLiteral("NOME")), QStringLiteral("JOÃO DA SILVA"));

    // A pending person is asked about when the window closes, after the customer.
    retype(form.DBEditNomePessoa, QStringLiteral("JOÃO"));
    {
        MessageRecorder mensagens({ModalResult::No});
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        // Closing asks a single question because only the person has a pending edit. The answer No
        // drops it, so the table must still hold the name saved earlier.
        form.close();
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Deseja salvar as alterações ?")});
    }
    EXPECT_EQ(db.query(QStringLiteral("SELECT NOME FROM PESAUTOR")).front().string(QStringLiteral("NOME")),
              QStringLiteral("JOÃO DA SILVA"));
}

// The customer's and the person's dates take the date mask: a date that is
// no date is told once, in the system's words, and the field keeps the
// focus; the person's CPF is typed over its mask.
TEST_F(CadAssTest, DatesAreTypedOverTheirMaskAndOneThatIsNoDateIsToldOnce)
{
    // One recorder serves the whole test, since the same exchange of wrong date, message and
    // corrected date is tried on the customer and then on the person.
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(comoNaTela(mensagens.answerer()));
    // Checks the mask, types over it and leaves the field with Tab, which is the step that brings
    // the date check. The recorded messages are cleared just before the Tab, so the caller sees
    // only what leaving the field produced.
    const auto digitaData = [&](QLineEdit *edit, const QString &texto) {
        EXPECT_EQ(edit->inputMask(), MascaraData);
        retype(edit, texto);
        mensagens.asked.clear();
        QTest::keyClick(edit, Qt::Key_Tab);
    };

    // The digits are typed without separators, which the mask supplies. This is 31 February 1980;
    // the next call types 15 March 1980, which must go through silently and let the focus move on.
    digitaData(form.DBEditNascimento, QStringLiteral("31021980"));
    EXPECT_EQ(mensagens.texts(), QStringList{VinculoCampo::MensagemDataInvalida});
    EXPECT_EQ(QApplication::focusWidget(), form.DBEditNascimento);
    digitaData(form.DBEditNascimento, QStringLiteral("15031980"));
    EXPECT_EQ(mensagens.texts(), QStringList{});
    EXPECT_NE(QApplication::focusWidget(), form.DBEditNascimento);
    QTest::mouseClick(form.BtnGrava, Qt::LeftButton);
    EXPECT_EQ(db.query(QStringLiteral("SELECT NASCIMENTO FROM CLIENTES WHERE CODIGO = 12")).front().date(QStringLiteral("NASCIMENTO")),
              QDate(1980, 3, 15));

    form.PageControl1->setCurrentIndex(TCadAss::PessoasAutorizadas);
    QTest::mouseClick(form.Pessoas->BtnNovo, Qt::LeftButton);
    QTest::keyClicks(form.DBEditNomePessoa, QStringLiteral("JOÃO DA SILVA"));
    // 30 February exists in no year, while the 29 February typed next does exist in 2000, a leap
    // year because it is divisible by 400.
    digitaData(form.DBEditNascimentoPessoa, QStringLiteral("30022000"));
    EXPECT_EQ(mensagens.texts(), QStringList{VinculoCampo::MensagemDataInvalida});
    EXPECT_EQ(QApplication::focusWidget(), form.DBEditNascimentoPessoa);
    digitaData(form.DBEditNascimentoPessoa, QStringLiteral("29022000"));
    EXPECT_EQ(mensagens.texts(), QStringList{});
    // displayText includes the mask's blanks, so an empty CPF shows its punctuation with
    // underscores in place of the digits.
    EXPECT_EQ(form.DBEditCICPessoa->displayText(), QStringLiteral("___.___.___-__"));
    retype(form.DBEditCICPessoa, QStringLiteral("52998224725"));
    QTest::mouseClick(form.Pessoas->BtnGrava, Qt::LeftButton);
    // The list was last cleared before the Tab of the valid date, so this also shows that saving
    // the person raised no message.
    EXPECT_EQ(mensagens.texts(), QStringList{});
    const fb::Row pessoa = db.query(QStringLiteral("SELECT DATANASCIMENTO, CIC FROM PESAUTOR")).front();
    EXPECT_EQ(pessoa.date(QStringLiteral("DATANASCIMENTO")), QDate(2000, 2, 29));
    // Only eleven digits were typed, but the value is stored with its dots and dash.
    EXPECT_EQ(pessoa.string(QStringLiteral("CIC")), QStringLiteral("529.982.247-25"));
}

// Unlike the authorised person's CPF, which is typed over a mask, the customer's is entered as
// plain digits and gets its punctuation when the field loses the focus.
TEST_F(CadAssTest, TheCpfIsFormattedOnLeavingAndXClearsTheAgreement)
{
    // The agreement has 3 and 30 as its numbers and the customer is given 3. Seeing PREFEITURA in
    // the lookup confirms that the customer was linked before the link is cleared.
    convenio(3, 30, QStringLiteral("PREFEITURA"));
    cliente(12, QStringLiteral("MARIA DA SILVA"), std::int64_t(3));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(form.DBLookupConvenio->currentText(), QStringLiteral("PREFEITURA"));

    retype(form.DBEditCIC, QStringLiteral("52998224725"));
    // The Tab takes the focus away, which triggers the formatting; the text is then compared
    // before anything is saved.
    QTest::keyClick(form.DBEditCIC, Qt::Key_Tab);
    EXPECT_EQ(form.DBEditCIC->text(), QStringLiteral("529.982.247-25"));
    QTest::mouseClick(form.BtnLimpaConvenio, Qt::LeftButton);
    EXPECT_TRUE(form.BtnGrava->isEnabled());
    QTest::mouseClick(form.BtnGrava, Qt::LeftButton);

    const fb::Row maria = db.query(QStringLiteral("SELECT CIC, CONVENIOS FROM CLIENTES WHERE CODIGO = 12")).front();
    EXPECT_EQ(maria.string(QStringLiteral("CIC")), QStringLiteral("529.982.247-25"));
    // A cleared agreement has to be stored as null, so that the customer refers to no agreement at
    // all.
    EXPECT_TRUE(maria.isNull(QStringLiteral("CONVENIOS")));
}

// Tries the three answers to the save question in one window: Cancel keeps the page and the edit,
// No moves on and drops the edit, Yes moves on and saves it.
TEST_F(CadAssTest, LeavingAPageWithAPendingEditAsksWhetherToSaveIt)
{
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    // Yes comes last on purpose of the final query: Cancel and No must leave the stored name
    // alone, so MARIA SOUZA in the table can only be the work of the last pass.
    for (ModalResult resposta : {ModalResult::Cancel, ModalResult::No, ModalResult::Yes}) {
        SCOPED_TRACE(int(resposta));
        form.PageControl1->setCurrentIndex(TCadAss::DadosPessoais);
        retype(form.DBEditNome, QStringLiteral("MARIA SOUZA"));
        MessageRecorder mensagens({resposta});
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        form.PageControl1->setCurrentIndex(TCadAss::Endereco);
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Deseja salvar as alterações ?")});
        // Cancelar stays on the page with the edit; the others move on.
        EXPECT_EQ(form.PageControl1->currentIndex(),
                  resposta == ModalResult::Cancel ? TCadAss::DadosPessoais : TCadAss::Endereco);
        // An edit survives only the answer Cancel; after No or Yes the customer is no longer being
        // edited.
        EXPECT_EQ(form.consulta().editando(), resposta == ModalResult::Cancel);
        // The edit that Cancel kept is dropped here, so the next pass starts from the stored name
        // with nothing pending.
        if (resposta == ModalResult::Cancel)
            form.Cancela();
    }
    EXPECT_EQ(db.query(QStringLiteral("SELECT NOME FROM CLIENTES")).front().string(QStringLiteral("NOME")),
              QStringLiteral("MARIA SOUZA"));
}

// A new customer, the page changed from the tabs by keys: after the save
// question the focus is on the new page's first field, so the street typed
// there (its blanks too) goes into the street and starts no second customer.
TEST_F(CadAssTest, AfterThePageChangesQuestionTheFocusIsOnThePagesFirstField)
{
    // No customer is put in beforehand, so the single row expected at the end can only be the one
    // created here.
    TCadAss &form = abreClientes();
    QTest::mouseClick(form.BtnNovo, Qt::LeftButton);
    QTest::keyClicks(form.DBEditNome, QStringLiteral("ANA SOUZA"));
    QTabBar *abas = form.PageControl1->tabBar();
    // Walks the focus backwards until the tab bar has it. The limit of 20 presses keeps the loop
    // from running for ever if the bar cannot be reached, and the assertion after it then stops
    // the test.
    for (int vez = 0; vez < 20 && QApplication::focusWidget() != abas; ++vez)
        pressKey(form, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), abas);

    MessageRecorder mensagens({ModalResult::Yes});
    DialogHost::ScopedAnswers respostas(comoNaTela(mensagens.answerer()));
    // With the focus on the tab bar, the right arrow selects the next tab. That raises the save
    // question just as a click on the tab would, but leaves the mouse out of the focus handling.
    pressKey(form, Qt::Key_Right);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Deseja salvar as alterações ?")});
    EXPECT_EQ(form.PageControl1->currentIndex(), TCadAss::Endereco);
    auto *rua = form.findChild<QLineEdit *>(QStringLiteral("DBEditENDERECORESIDENCIAL"));
    EXPECT_EQ(QApplication::focusWidget(), rua);
    // The text is typed through the window and not into the street's edit directly, so it tests
    // where the focus really is after the question.
    typeText(form, QStringLiteral("RUA DAS FLORES 10"));
    pressKey(form, Qt::Key_Tab);
    QTest::mouseClick(form.BtnGrava, Qt::LeftButton);
    // The recorder was not cleared, so the same single question here means that saving the street
    // asked nothing more.
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Deseja salvar as alterações ?")});
    const auto clientes = db.query(QStringLiteral("SELECT NOME, ENDERECORESIDENCIAL FROM CLIENTES"));
    // One row with both the name and the street shows that the second save changed the customer
    // just created.
    ASSERT_EQ(clientes.size(), 1u);
    EXPECT_EQ(clientes[0].string(QStringLiteral("NOME")), QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(clientes[0].string(QStringLiteral("ENDERECORESIDENCIAL")), QStringLiteral("RUA DAS FLORES 10"));
}

// The window opens wide enough for every column of its lists, "Saldo" of
// the statement and "Boleto" of the open instalments among them.
TEST_F(CadAssTest, EachPageShowsItsListsColumnsWhole)
{
    // The rows below give each list at least one line, with long descriptions and amounts above a
    // thousand, so the columns are judged against content of realistic width.
    cliente(12, QStringLiteral("MARIA APARECIDA DA SILVA"));
    db.execute(QStringLiteral("INSERT INTO FICHA (CODIGO, DATA, HORA, DESCRICAO, DEBITO, CREDITO, MULTA, RECIBO)"
                              " VALUES (12, '2026-03-10', '16:20:11', 'COMPRA A PRAZO N° 801', 1253.50, 0, 0, 801)"));
    db.execute(QStringLiteral("INSERT INTO FICHA (CODIGO, DATA, HORA, DESCRICAO, DEBITO, CREDITO, MULTA, RECIBO)"
                              " VALUES (12, '2026-03-12', '09:05:47', 'RECEBIMENTO N° 95', 0, 84.50, 2.35, 95)"));
    parcela(12, QDate(2026, 4, 10), 125350, 0, QStringLiteral("VENDA 801 - PARCELA 1/2"), 801);
    db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET BOLETO = '104B012345'"));
    db.execute(QStringLiteral("INSERT INTO COBRANCAS (CODIGO, BOLETO, BANCO, VENCIMENTO, VALORPRODUTOS, MULTAPREVISTA,"
                              " TAXABOLETO, VALORTOTAL, QUITADO) VALUES (12, '104B012345', 104, '2026-04-10', 1253.50,"
                              " 12.35, 2.50, 1268.35, 'N')"));
    db.execute(QStringLiteral("INSERT INTO RECIBOS (RECIBO, CODIGO, DATA, PRODUTOS, MULTA, BOLETO, TOTAL, BANCO,"
                              " NUMEROBOLETO, OBSERVACAO) VALUES (95, 12, '2026-03-12', 84.50, 2.35, 2.50, 89.35, 104,"
                              " '104B012300', 'PAGO NA LOJA')"));
    subsecao(5, QStringLiteral("ANALGÉSICOS E ANTITÉRMICOS"));
    db.execute(QStringLiteral("INSERT INTO DESCONTOCLIENTESUBSECAO (CODIGOCLIENTE, SUBSECAO, DESCONTOVISTA,"
                              " DESCONTOPRAZO) VALUES (12, 5, 10, 5)"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA APARECIDA DA SILVA"));
    // Pairs each grid with the page that holds it. The slips page appears twice because it has two
    // grids, the slips and the receipts.
    const std::pair<int, QTableView *> grades[] = {
        {TCadAss::DadosPessoais, form.DBGrid1},          {TCadAss::DescontoPersonalizado, form.GridDescontos},
        {TCadAss::Ficha, form.GridFicha},                {TCadAss::Boletos, form.GridBoletos},
        {TCadAss::Boletos, form.GridRecibos},            {TCadAss::Prestacoes, form.GridParcelas},
    };
    for (const auto &[pagina, grade] : grades) {
        SCOPED_TRACE(grade->objectName().toStdString());
        form.PageControl1->setCurrentIndex(pagina);
        // An empty grid would have no contents to cut off and could pass without proving anything,
        // so rows are required first.
        ASSERT_GT(grade->model()->rowCount(), 0);
        // Collects the columns that are cut off; the failure message lists them, separated by
        // bars.
        const QStringList cortadas = colunasCortadas(*grade);
        EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(u'|').toStdString();
    }
}

// Builds the statement from a sale and a receipt made by the checkout's own helpers and procedure,
// then checks its lines, the balance carried from one to the next and the purchase details behind
// a line.
TEST_F(CadAssTest, TheStatementListsTheCheckoutsSaleAndReceiptWithTheRunningBalance)
{
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    cliente(13, QStringLiteral("JOSÉ PEREIRA"));
    {
        // As the checkout records them: a credit sale of 100,00 in one
        // instalment, then a receipt of 40,00 of it.
        fb::Attachment att = fb::Attachment::connect(db.userParams());
        // This works over a connection of its own, so the window can see the sale and the receipt
        // only once their transactions are committed.
        fb::Transaction tra(att);
        att.execute(tra, QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'"));
        insertSaleProduct(att, tra, QStringLiteral("A"), 10000, 10000);
        openTillSession(att, tra, 1, 1);
        ItemWrite item;
        item.codigo = QStringLiteral("A");
        item.tipoVenda = 2;
        writeItem(att, tra, item);
        CreditSale venda;
        venda.codigoVenda = 801;
        venda.codigoCliente = 12;
        venda.nomeCliente = QStringLiteral("MARIA DA SILVA");
        recordCreditSale(att, tra, venda);
        // The sale is committed before the receipt starts in a second transaction, so the receipt
        // finds the instalment it is to settle.
        tra.commit();
        fb::Transaction recebimento(att);
        att.execute(recebimento,
                    QStringLiteral("EXECUTE PROCEDURE PROC_EXECUTABAIXA(NULL, ?, 1, 12, ?, 0, ?, 'N',"
                                   " NEXT VALUE FOR GEN_NUMEROCOO, 0, 1)"),
                    {utf8("NÃO FISCAL"), cents(4000), cents(4000)});
        recebimento.commit();
    }
    // Another customer's line, and an item of the sale cancelled.
    db.execute(QStringLiteral("INSERT INTO FICHA (CODIGO, DATA, HORA, DESCRICAO, DEBITO, CREDITO, MULTA, RECIBO)"
                              " VALUES (13, CURRENT_DATE, CURRENT_TIME, 'OUTRO CLIENTE', 50, 0, 0, 802)"));
    // A second item under the same sale 801, with a date in CANCELAMENTO. It gives the details
    // window something it must leave out.
    db.execute(QStringLiteral("INSERT INTO VENDAS (VENDA, DATA, HORA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOUNITARIO,"
                              " PRECOTOTAL, CANCELAMENTO) VALUES (801, CURRENT_DATE, CURRENT_TIME, 'B', 'CANCELADO', 1,"
                              " 5, 5, CURRENT_DATE)"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    form.PageControl1->setCurrentIndex(TCadAss::Ficha);

    const QStringList descricoes = coluna(*form.QFicha, QStringLiteral("DESCRICAO"));
    // The line put in for customer 13 must not appear, so exactly two are expected. The check is
    // fatal because the lines are indexed next.
    ASSERT_EQ(descricoes.size(), 2);
    EXPECT_EQ(descricoes[0], QStringLiteral("VENDA A PRAZO 801"));
    EXPECT_TRUE(descricoes[1].startsWith(QStringLiteral("RECEBIMENTO "))) << descricoes[1].toStdString();
    EXPECT_EQ(coluna(*form.QFicha, QStringLiteral("DEBITO")), (QStringList{QStringLiteral("100,00"), QStringLiteral("0,00")}));
    EXPECT_EQ(coluna(*form.QFicha, QStringLiteral("CREDITO")), (QStringList{QStringLiteral("0,00"), QStringLiteral("40,00")}));
    // Each balance is the previous one plus the debit less the credit: 0 + 100,00 = 100,00, then
    // 100,00 - 40,00 = 60,00.
    EXPECT_EQ(coluna(*form.QFicha, QStringLiteral("SALDO")), (QStringList{QStringLiteral("100,00"), QStringLiteral("60,00")}));
    EXPECT_EQ(coluna(*form.QFicha, QStringLiteral("SOLICITACAOFP")), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));

    // A payment line has no purchase.
    form.QFicha->move(1);
    {
        // The inner scope ends this recorder before the one that also handles a dialog is set up
        // for the next click.
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(form.BtnDetalhesFicha, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Não há compras cadastradas neste item !!!")});
    }
    // A sale line shows its items, the cancelled one left out.
    form.QFicha->move(0);
    QStringList itens;
    MessageRecorder mensagens;
    // The second callback receives the window that opens. It reads the items while that window
    // exists and then rejects it, which lets the button's click return.
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &janela) {
        auto *detalhes = qobject_cast<retaguarda::TDetalhes *>(&janela);
        ASSERT_NE(detalhes, nullptr);
        // For an ordinary sale the Farmácia Popular grid must be hidden, which isHidden reports
        // from the widget's own state.
        EXPECT_TRUE(detalhes->GridFarmaciaPopular->isHidden());
        itens = coluna(*detalhes->QItens, QStringLiteral("PRODUTO"));
        janela.reject();
    });
    QTest::mouseClick(form.BtnDetalhesFicha, Qt::LeftButton);
    EXPECT_EQ(itens, QStringList{QStringLiteral("PRODUTO A")});
}

// Covers two ways into purchase details: from a slip to its instalments and their items, and from
// an instalment of a Farmácia Popular request to its medicines.
TEST_F(CadAssTest, ASlipShowsItsInstalmentsAndEachOnesItemsAndAFarmaciaPopularPurchaseItsMedicines)
{
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    db.execute(QStringLiteral("INSERT INTO COBRANCAS (CODIGO, BOLETO, BANCO, VENCIMENTO, VALORTOTAL, QUITADO)"
                              " VALUES (12, '0001234', 1, '2026-04-10', 150, 'N')"));
    // Two instalments of 75 make up the slip of 150. The same text serves as the sale number and
    // as the end of the description.
    for (const char *venda : {"801", "802"})
        db.execute(QStringLiteral("INSERT INTO BOLETODETALHADO (BOLETO, CODIGOVENDA, DESCRICAO, VENCIMENTO, VALOR,"
                                  " VALORPAGO, VALORRESTANTE) VALUES ('0001234', ?, ?, '2026-04-10', 75, 0, 75)"),
                   {QString::fromLatin1(venda).toLongLong(), QStringLiteral("VENDA ") + QLatin1String(venda)});
    // Only sale 802 has an item, so VITAMINA C can be listed only if the items follow the move to
    // the second instalment.
    db.execute(QStringLiteral("INSERT INTO VENDAS (VENDA, DATA, HORA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOUNITARIO,"
                              " PRECOTOTAL) VALUES (802, '2026-03-01', '10:00:00', 'B', 'VITAMINA C', 1, 75, 75)"));
    // A Farmácia Popular request of the open instalment: its medicine and
    // the sale's surcharge.
    parcela(12, QDate(2026, 4, 10), 1000, 0, QStringLiteral("FARMÁCIA POPULAR"), 803);
    // The instalment just added is the only one in the table, so the update needs no condition.
    // The number 55 ties it to the request inserted next.
    db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET SOLICITACAOFP = 55"));
    db.execute(QStringLiteral("INSERT INTO PREAUTORIZACAOFP (SOLICITACAO, CODIGOPRODUTO, DATA, HORA, DESCRICAO,"
                              " QUANTIDADE, QUANTIDADEINTEGRAL, VALORUNITARIOGOVERNO, VALORUNITARIOPACIENTE)"
                              " VALUES (55, 'L', '2026-03-01', '10:00:00', 'LOSARTANA', 30, 30, 0.5, 0.1)"));
    // The surcharge is stored as an item of sale 803, the sale number given to the instalment, and
    // not in the request itself.
    db.execute(QStringLiteral("INSERT INTO VENDAS (VENDA, DATA, HORA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOUNITARIO,"
                              " PRECOTOTAL) VALUES (803, '2026-03-01', '10:00:00', 'XXACRESCIMOXX', 'ACRÉSCIMO', 1, 1, 1)"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));

    form.PageControl1->setCurrentIndex(TCadAss::Boletos);
    // Both lists are filled by whichever details window opens, and overwritten by the next one.
    // The slip's results must therefore be checked before the instalment's button is pressed.
    QStringList prestacoes, itens;
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &janela) {
        if (auto *boleto = qobject_cast<retaguarda::TDetBoleto *>(&janela)) {
            prestacoes = coluna(*boleto->QBoletoDetalhado, QStringLiteral("DESCRICAO"));
            // Moving to the second instalment must reload the item query, which is read straight
            // afterwards.
            boleto->QBoletoDetalhado->move(1);
            itens = coluna(*boleto->QItens, QStringLiteral("PRODUTO"));
        } else if (auto *detalhes = qobject_cast<retaguarda::TDetalhes *>(&janela)) {
            // The counterpart of the ordinary sale: here the plain item grid is the hidden one.
            EXPECT_TRUE(detalhes->GridItens->isHidden());
            itens = coluna(*detalhes->QFarmaciaPopular, QStringLiteral("PRODUTO"));
            // The list is reused for the government's share of each line. The medicine shows 0,50,
            // the unit value and not 30 times it, and the surcharge shows 0,00.
            prestacoes = coluna(*detalhes->QFarmaciaPopular, QStringLiteral("VLGOVERNO"));
        }
        janela.reject();
    });
    QTest::mouseClick(form.BtnDetalheCobranca, Qt::LeftButton);
    EXPECT_EQ(prestacoes, (QStringList{QStringLiteral("VENDA 801"), QStringLiteral("VENDA 802")}));
    EXPECT_EQ(itens, QStringList{QStringLiteral("VITAMINA C")});

    form.PageControl1->setCurrentIndex(TCadAss::Prestacoes);
    QTest::mouseClick(form.BtnDetalhesParcela, Qt::LeftButton);
    EXPECT_EQ(itens, (QStringList{QStringLiteral("LOSARTANA"), QStringLiteral("ACRÉSCIMO")}));
    EXPECT_EQ(prestacoes, (QStringList{QStringLiteral("0,50"), QStringLiteral("0,00")}));
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
}

// Both photos exist at the start, and deleting the authorised person's must remove that one file
// only.
TEST_F(CadAssTest, ThePersonsPhotoIsDeletedByItsOwnNameAndTheCustomersStays)
{
    ScratchDir fotos;
    // The folder is set before the window opens, so the window can find the photos when it moves
    // to the customer.
    db.execute(QStringLiteral("UPDATE PADRAO SET DIRETORIOFOTOS = ?"), {fotos.path()});
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    db.execute(QStringLiteral("INSERT INTO PESAUTOR (CODIGO, NUMERO, NOME) VALUES (12, 3, 'JOÃO')"));
    QImage foto(4, 4, QImage::Format_RGB32);
    foto.fill(Qt::red);
    // Both names begin with 000012, for customer 12. The person's goes on with 3, the NUMERO
    // inserted above, and the customer's with 00, so a deletion by the customer's part alone would
    // hit the wrong file.
    for (const char *nome : {"0000123.bmp", "00001200.bmp"})
        ASSERT_TRUE(foto.save(QDir(fotos.path()).filePath(QString::fromLatin1(nome)), "BMP"));

    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    form.PageControl1->setCurrentIndex(TCadAss::PessoasAutorizadas);
    // Both delete buttons being enabled shows that the two photos were found; otherwise the click
    // below would prove nothing.
    EXPECT_TRUE(form.BtnExcluiFotoAut->isEnabled());
    EXPECT_TRUE(form.BtnExcluiFoto->isEnabled());

    MessageRecorder mensagens({ModalResult::Yes});
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    QTest::mouseClick(form.BtnExcluiFotoAut, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Confirma a exclusão da fotografia ?")});
    EXPECT_FALSE(QFile::exists(QDir(fotos.path()).filePath(QStringLiteral("0000123.bmp"))));
    EXPECT_TRUE(QFile::exists(QDir(fotos.path()).filePath(QStringLiteral("00001200.bmp"))));
    // The buttons swap.
    EXPECT_TRUE(form.BtnBuscaFotoAut->isEnabled());
    EXPECT_FALSE(form.BtnExcluiFotoAut->isEnabled());
}

// A customer and a person are both present, so the lack of a current record cannot be what
// disables the buttons.
TEST_F(CadAssTest, WithoutAPhotoFolderThePhotoButtonsStayDisabled)
{
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    db.execute(QStringLiteral("INSERT INTO PESAUTOR (CODIGO, NUMERO, NOME) VALUES (12, 3, 'JOÃO')"));
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    form.PageControl1->setCurrentIndex(TCadAss::PessoasAutorizadas);
    for (QPushButton *botao : {form.BtnBuscaFoto, form.BtnExcluiFoto, form.BtnBuscaFotoAut, form.BtnExcluiFotoAut})
        EXPECT_FALSE(botao->isEnabled()) << botao->objectName().toStdString();
}

// "Enviar Boleto por E-mail" mails the current slip to the customer: sent,
// refused by the server, or without an address.
TEST_F(CadAssTest, TheSlipMailSendsTheCurrentSlipToTheCustomer)
{
    // Both customers' slips use this same bar code; the slips differ only in their customer and
    // number.
    const QString codigo = QStringLiteral("10496392300000123458200012345000000098765432");
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    cliente(13, QStringLiteral("JOSE SEM EMAIL"));
    db.execute(QStringLiteral("UPDATE CLIENTES SET EMAIL = 'maria@exemplo.com.br' WHERE CODIGO = 12"));
    db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, LAYOUTBANCO, CEDENTE) VALUES"
                              " (1, '55-1', 'CAIXA ECONOMICA', 104, ?, 'DROGARIA BOA SAUDE')"),
               {retaguarda::LayoutCaixaSemRegistro});
    // Adding 33 gives each customer a slip number of their own: 12 becomes 104B012345 and 13
    // becomes 104B012346.
    for (int c : {12, 13})
        db.execute(QStringLiteral("INSERT INTO COBRANCAS (CODIGO, BOLETO, BANCO, VENCIMENTO, VALORTOTAL, QUITADO,"
                                  " CODIGODEBARRA, REPNUMERICA, NOSSONUMERO, CLASSECOBRANCA) VALUES (?, ?, 104,"
                                  " '2008-07-04', 123.45, 'N', ?, '10498.20002 12345.000009 00987.654324 6 "
                                  "39230000012345', '8200012345-1', 0)"),
                   {std::int64_t(c), QStringLiteral("104B0123%1").arg(c + 33), codigo});

    // The customer to send from, the addresses the server is to refuse, the message the user must
    // see and how many mails the server must end up with.
    struct Caso
    {
        const char *cliente;
        QStringList recusados;
        QString mensagem;
        std::size_t recebidas;
    };
    TCadAss &form = abreClientes();
    form.PageControl1->setCurrentIndex(TCadAss::Boletos);
    // An address refused by the server and a customer without one lead to the same message, and in
    // neither case may a mail arrive.
    for (const Caso &c : {Caso{"MARIA DA SILVA", {}, TCadAss::MensagemEmailEnviado, 1},
                          Caso{"MARIA DA SILVA", {QStringLiteral("maria@exemplo.com.br")}, TCadAss::MensagemEmailInvalido, 0},
                          Caso{"JOSE SEM EMAIL", {}, TCadAss::MensagemEmailInvalido, 0}}) {
        // Every case has a server of its own, so the count of received mails starts from nothing.
        ServidorSmtp::Opcoes opcoes;
        opcoes.recusados = c.recusados;
        ServidorSmtp servidor(opcoes);
        ASSERT_GT(servidor.porta, 0) << "python3-aiosmtpd is needed (setup.sh test installs it)";
        // The settings are written again for each server's port while the window is already open,
        // so they must be read when the mail is sent.
        configuraEmail(db, servidor.porta);
        // The page stays on the slips while the customer changes, so the button must act on the
        // slip of the customer who is now current.
        vaiPara(QString::fromLatin1(c.cliente));
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(form.BtnEnviarEmail, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{c.mensagem}) << c.cliente;
        const auto recebidas = servidor.mensagens();
        ASSERT_EQ(recebidas.size(), c.recebidas) << c.cliente;
        // The details are checked only when a mail is expected, since the list is empty in the
        // other cases and must not be indexed.
        if (c.recebidas) {
            EXPECT_EQ(recebidas[0].destinatarios, QStringList{QStringLiteral("maria@exemplo.com.br")});
            ASSERT_EQ(recebidas[0].anexos.size(), 1u);
            // The attachment is written out as a file so that its text can be read back. value(0)
            // gives an empty result for a document without pages, which makes the check fail
            // instead of reading past the end.
            const QString pdf = pasta.path(QStringLiteral("boleto-recebido.pdf"));
            writeBytes(pdf, recebidas[0].anexos[0].dados);
            EXPECT_TRUE(textoDasPaginas(pdf).value(0).contains(QStringLiteral("MARIA DA SILVA")));
        }
    }
}

// The reprint shows the charge's slip, its account found by the bank number
// the charge holds; a paid one is asked about first.
TEST_F(CadAssTest, TheReprintShowsTheChargesSlipAndAsksAboutAPaidOne)
{
    // The charge below is already paid, with QUITADO at 'Y', so each click on the reprint button
    // must raise the question first.
    const QString codigo = QStringLiteral("10496392300000123458200012345000000098765432");
    cliente(12, QStringLiteral("MARIA DA SILVA"));
    // The account's own CODIGO is 1 while its CODIGOBOLETO is 104. The charge's BANCO of 104
    // therefore finds the account only through CODIGOBOLETO.
    db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, LAYOUTBANCO, CEDENTE) VALUES"
                              " (1, '55-1', 'CAIXA ECONOMICA', 104, ?, 'DROGARIA BOA SAUDE')"),
               {retaguarda::LayoutCaixaSemRegistro});
    db.execute(QStringLiteral("INSERT INTO COBRANCAS (CODIGO, BOLETO, BANCO, VENCIMENTO, VALORTOTAL, QUITADO,"
                              " CODIGODEBARRA, REPNUMERICA, NOSSONUMERO, CLASSECOBRANCA) VALUES (12, '104B012345', 104,"
                              " '2008-07-04', 123.45, 'Y', ?, '10498.20002 12345.000009 00987.654324 6 39230000012345',"
                              " '8200012345-1', 0)"),
               {codigo});
    TCadAss &form = abreClientes();
    vaiPara(QStringLiteral("MARIA DA SILVA"));
    form.PageControl1->setCurrentIndex(TCadAss::Boletos);
    // No must end the reprint without a preview and Yes must open exactly one. Asking in both
    // passes shows that the earlier answer is not remembered.
    for (const ModalResult resposta : {ModalResult::No, ModalResult::Yes}) {
        MessageRecorder mensagens({resposta});
        QStringList textos;
        int vistas = 0;
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &janela) {
            // The cast to a reference throws std::bad_cast if some other dialog opens, so an
            // unexpected window cannot pass for the preview.
            auto &previa = dynamic_cast<VisualizacaoRelatorio &>(janela);
            ++vistas;
            ASSERT_EQ(previa.paginas().size(), 1u);
            // The texts are copied while the preview is open, because they are compared only after
            // it has been rejected.
            textos = previa.paginas()[0].textos();
            janela.reject();
        });
        QTest::mouseClick(form.BtnReimprimir, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{TCadAss::PerguntaReimpressaoQuitada});
        EXPECT_EQ(vistas, resposta == ModalResult::Yes ? 1 : 0);
        if (resposta == ModalResult::Yes) {
            // QStringList::contains matches whole entries, so each of these must stand on the page
            // as a text of its own. The amount stored as 123.45 is expected with a decimal comma.
            for (const char *t : {"10498.20002 12345.000009 00987.654324 6 39230000012345", "CAIXA", "104-0",
                                  "DROGARIA BOA SAUDE", "MARIA DA SILVA", "123,45"})
                EXPECT_TRUE(textos.contains(QString::fromLatin1(t))) << t;
        }
    }
}

} // namespace
