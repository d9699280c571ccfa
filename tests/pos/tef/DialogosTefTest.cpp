// The CliSiTef dialogs, asked for by the fake card-payment client through
// the data module's handlers while the administrative window is open (the
// ADM set), and the Ded set's own members.

#include "common/janelas/CurrencyEdit.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/tef/DialogosTef.h"
#include "pos/tef/JanelasTef.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/pos/tef/VendaComTef.h"
#include "tests/pos/venda/CaixaDeTeste.h"
#include "tests/support/ClienteTefFalso.h"

#include <QStandardItemModel>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// Terminal 7 with the fake client under CliSiTef and the administrative
// window open; the dialogs go to `responde`, the message panel's texts to
// `paineis`, the message boxes to `mensagens`.
class DialogosTef : public ::testing::Test, public test::CaixaDeTeste
{
protected:
    DialogosTef()
    {
        auto cliente = std::make_unique<test::ClienteTefFalso>();
        // The plain pointer is taken before the client moves into the data module, which owns it
        // from then on. The tests use it to play the client's side and must not delete it.
        tef = cliente.get();
        dm.DefineTEF(std::move(cliente));
        tef->setTipo(int(TipoTef::CliSiTef));
    }

    void SetUp() override
    {
        // The client's dialogs are asked for while this window is open, so it has to be shown
        // before a test calls tef.
        host = new TFrmTefADM(dm);
        host->show();
    }

    void TearDown() override
    {
        host->done(0);
        delete host;
        test::deletePendingWindows();
    }

    // The order of these members matters. The initializer of respostas uses mensagens, and its
    // handler refers to paineis, dialogos and responde, so those come first; being destroyed in
    // reverse order, respostas goes before what it refers to.
    test::MessageRecorder mensagens;
    QStringList paineis;
    QStringList dialogos;
    // Plays the operator for the dialog on screen. It may be empty, in which case the dialog is
    // noted in dialogos and gets no keys from here.
    std::function<void(QDialog &)> responde;
    DialogHost::ScopedAnswers respostas{mensagens.answerer(), [this](QDialog &form) {
                                            // A message panel is closed with ENTER at once and
                                            // returns early, so it reaches neither dialogos nor
                                            // responde. A panel that comes up while responde is
                                            // typing is therefore dealt with on its own.
                                            if (auto *painel = qobject_cast<TFrmMensagem *>(&form)) {
                                                paineis << painel->mensagem();
                                                QTest::keyClick(painel, Qt::Key_Return);
                                                return;
                                            }
                                            // Keeps what follows the last "::" of the class name,
                                            // so the expected names need no namespace.
                                            dialogos << QString::fromLatin1(form.metaObject()->className())
                                                            .section(QStringLiteral("::"), -1);
                                            if (responde)
                                                responde(form);
                                        }};
    test::ClienteTefFalso *tef = nullptr;
    TFrmTefADM *host = nullptr;
};

// One string per row, the text shown and the row's key with a slash between them: "1 - Crédito/1".
// A row without a key ends in the slash.
QStringList linhasDoMenu(const TefMenu &menu)
{
    QStringList linhas;
    for (int i = 0; i < menu.TBMenu->rowCount(); ++i)
        linhas << menu.TBMenu->item(i, 0)->text() + QLatin1Char('/') + menu.TBMenu->item(i, 1)->text();
    return linhas;
}

TEST_F(DialogosTef, TheMenuSkipsBlankOptionsAndHandsBackTheChosenOptionsOwnPosition)
{
    QStringList listadas;
    responde = [&](QDialog &form) {
        auto &menu = dynamic_cast<TFrmTefADMMenu &>(form);
        // The rows are copied out while the dialog is up, so they can be checked after exibeMenu
        // has returned.
        listadas = linhasDoMenu(menu);
        EXPECT_EQ(menu.PnMenuOpcoesCabecalho->text(), QStringLiteral("Forma de pagamento"));
        test::pressKey(menu, Qt::Key_2);
    };
    // Gives the notice line a text beforehand; otherwise finding it empty after the menu would
    // prove nothing.
    host->PnExibeAvisoLinha1->setText(QStringLiteral("aviso"));
    // Positions count from 0 over the list as sent: "1:Crédito" is 0, the blank 1 and "2:Débito"
    // 2. On screen "2:Débito" is the second row, so the row index would give 1.
    const auto [item, voltar] =
        tef->exibeMenu(QStringLiteral("Forma de pagamento"),
                       {QStringLiteral("1:Crédito"), QString(), QStringLiteral("2:Débito")});
    EXPECT_EQ(listadas, (QStringList{QStringLiteral("1 - Crédito/1"), QStringLiteral("2 - Débito/2")}));
    // "2:Débito" is option 2 of the list sent, the blank one counted.
    EXPECT_EQ(item, 2);
    EXPECT_FALSE(voltar);
    EXPECT_TRUE(host->PnExibeAvisoLinha1->text().isEmpty());

    // Two colons: the value before the first; an option without one is
    // chosen by moving to it and ENTER; a digit with no row does nothing.
    responde = [&](QDialog &form) {
        auto &menu = dynamic_cast<TFrmTefADMMenu &>(form);
        listadas = linhasDoMenu(menu);
        test::pressKey(menu, Qt::Key_7);
        EXPECT_TRUE(menu.isVisible());
        // Row 1 is "Sem valor", which has no key of its own. No blank was skipped in this list, so
        // row and position agree and the answer is 1.
        menu.PnMenuOpcoesOpcoes->selectRow(1);
        test::pressKey(menu, Qt::Key_Return);
    };
    const auto [outro, voltou] = tef->exibeMenu(QStringLiteral("Menu"), {QStringLiteral("3:A:B"), QStringLiteral("Sem valor")});
    EXPECT_EQ(listadas, (QStringList{QStringLiteral("3 - A:B/3"), QStringLiteral("Sem valor/")}));
    EXPECT_EQ(outro, 1);
    EXPECT_FALSE(voltou);

    // ESC goes back and leaves the item as it was.
    responde = [](QDialog &form) { test::pressKey(form, Qt::Key_Escape); };
    const auto [nenhum, atras] = tef->exibeMenu(QStringLiteral("Menu"), {QStringLiteral("1:Um")});
    // 0 is the position of the first option, so -1 cannot be mistaken for a choice.
    EXPECT_EQ(nenhum, -1);
    EXPECT_TRUE(atras);
}

TEST_F(DialogosTef, TextEntryChecksTheMinimumLengthAndTheManagersPasswordBeforeItEnds)
{
    responde = [&](QDialog &form) {
        auto &entrada = dynamic_cast<TFrmTefADMEntraValor &>(form);
        EXPECT_EQ(entrada.PnEntraValorEdit->echoMode(), QLineEdit::Normal);
        // Three characters against a minimum of four: ENTER is refused with a panel and the text
        // stays, so one more "d" is enough to make "abcd".
        test::typeText(entrada, QStringLiteral("abc"));
        test::pressKey(entrada, Qt::Key_Return);
        EXPECT_TRUE(entrada.isVisible());
        EXPECT_EQ(entrada.PnEntraValorEdit->text(), QStringLiteral("abc"));
        test::typeText(entrada, QStringLiteral("d"));
        test::pressKey(entrada, Qt::Key_Return);
    };
    const auto campo = tef->obtemCampo(QStringLiteral("Código"), 4, 10, 0, ClienteTef::tcString);
    // Comparing the whole list also shows that the second ENTER raised no further panel.
    EXPECT_EQ(paineis, QStringList{QStringLiteral("O tamanho mínimo deste campo é de 4 caracter(es)!!!")});
    EXPECT_EQ(campo.resposta, QStringLiteral("abcd"));
    EXPECT_TRUE(campo.digitado);
    EXPECT_FALSE(campo.voltar);

    // Type 500: masked, and the manager's password it must be.
    paineis.clear();
    responde = [&](QDialog &form) {
        auto &entrada = dynamic_cast<TFrmTefADMEntraValor &>(form);
        EXPECT_EQ(entrada.PnEntraValorEdit->echoMode(), QLineEdit::Password);
        test::typeText(entrada, QStringLiteral("errada"));
        test::pressKey(entrada, Qt::Key_Return);
        EXPECT_TRUE(entrada.isVisible());
        // Unlike a text that is too short, a wrong password is erased. If it stayed, the next one
        // would be typed behind it and be refused as well.
        EXPECT_TRUE(entrada.PnEntraValorEdit->text().isEmpty());
        test::typeText(entrada, QStringLiteral("Gerente1"));
        test::pressKey(entrada, Qt::Key_Return);
    };
    const auto senha = tef->obtemCampo(QStringLiteral("Senha"), 0, 10, 500, ClienteTef::tcString);
    EXPECT_EQ(paineis, QStringList{TefEntraValor::SenhaIncorreta});
    EXPECT_EQ(senha.resposta, QStringLiteral("Gerente1"));

    // ESC: back, nothing typed, the answer as it was.
    responde = [](QDialog &form) { test::pressKey(form, Qt::Key_Escape); };
    // The last argument is the answer the field holds beforehand. Given a text of its own, it
    // shows that ESC leaves the answer alone and does not empty it.
    const auto volta = tef->obtemCampo(QStringLiteral("Código"), 0, 10, 0, ClienteTef::tcString,
                                       QStringLiteral("antes"));
    EXPECT_EQ(volta.resposta, QStringLiteral("antes"));
    EXPECT_FALSE(volta.digitado);
    EXPECT_TRUE(volta.voltar);
}

TEST_F(DialogosTef, MoneyEntryAnswersTwoDecimalsWithACommaAndABarCodeAsksNothing)
{
    responde = [](QDialog &form) {
        auto &valor = dynamic_cast<TFrmTefADMValorMonetario &>(form);
        // One decimal is typed on purpose: "12,5" has to come back as "12,50".
        test::typeText(valor, QStringLiteral("12,5"));
        test::pressKey(valor, Qt::Key_Return);
    };
    EXPECT_EQ(tef->obtemCampo(QStringLiteral("Valor"), 0, 0, 0, ClienteTef::tcDouble).resposta,
              QStringLiteral("12,50"));
    const auto barras = tef->obtemCampo(QStringLiteral("Barras"), 0, 0, 0, ClienteTef::tcBarCode,
                                        QStringLiteral("antes"));
    EXPECT_EQ(barras.resposta, QStringLiteral("antes"));
    EXPECT_FALSE(barras.digitado);
    // Nothing was typed, yet this is not a step back either; that sets it apart from ESC, where
    // voltar is true.
    EXPECT_FALSE(barras.voltar);
    // One entry for two requests: the money field opened its dialog and the bar code opened none.
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("TFrmTefADMValorMonetario")});
}

// A typed cheque: C3 left builds the answer, so ENTER there ends the dialog
// with it.
TEST_F(DialogosTef, ATypedChequeAnswersItsFieldsPaddedAndAnEmptyFieldKeepsTheDialog)
{
    const auto digitaCheque = [](TefCheque &cheque, const QString &c3) {
        // Listed in the order in which ENTER moves the focus. The loop checks the focus before it
        // types, so a changed tab order fails at the field concerned.
        const std::pair<QLineEdit *, QString> campos[] = {
            {cheque.PnChequeComp, QStringLiteral("18")},   {cheque.PnChequeBanco, QStringLiteral("1")},
            {cheque.PnChequeAgencia, QStringLiteral("234")}, {cheque.PnChequeC1, QStringLiteral("5")},
            {cheque.PnChequeConta, QStringLiteral("6789")}, {cheque.PnChequeC2, QStringLiteral("0")},
            {cheque.PnChequeChqNum, QStringLiteral("12345")}, {cheque.PnChequeC3, c3}};
        test::pressKey(cheque, Qt::Key_Return); // leaves the empty CMC-7 field
        for (const auto &[campo, texto] : campos) {
            EXPECT_EQ(QApplication::focusWidget(), campo);
            test::typeText(cheque, texto);
            test::pressKey(cheque, Qt::Key_Return);
        }
    };
    responde = [&](QDialog &form) {
        auto &cheque = dynamic_cast<TFrmTefADMCheque &>(form);
        // With an empty C3 the last round of the loop types nothing, and its ENTER is the one that
        // must be refused.
        digitaCheque(cheque, QString());
        // C3 is empty: the dialog stays, the focus on it.
        EXPECT_TRUE(cheque.isVisible());
        EXPECT_TRUE(cheque.resposta().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), cheque.PnChequeC3);
        test::typeText(cheque, QStringLiteral("9"));
        test::pressKey(cheque, Qt::Key_Return);
    };
    const auto campo = tef->obtemCampo(QStringLiteral("Cheque"), 0, 0, 0, ClienteTef::tcCMC7);
    EXPECT_EQ(mensagens.texts(), QStringList{TefCheque::CampoObrigatorio});
    // After "0:", the mark of a typed cheque, come the fields padded with zeros on the left: 018,
    // 001, 0234, 5, 0000006789, 0, 012345 and 9, that is 29 digits.
    EXPECT_EQ(campo.resposta, QStringLiteral("0:01800102345000000678900123459"));
    EXPECT_TRUE(campo.digitado);
}

TEST_F(DialogosTef, AReadCmc7LineAnswersTheLineAndARejectedOneBuildsNothing)
{
    // Both lines carry the same 30 digits, once with the separators and once without.
    const QString comSeparadores = QStringLiteral("<23712341<0180001235>200012345674:");
    const QString soDigitos = QStringLiteral("237123410180001235200012345674");
    for (const QString &linha : {comSeparadores, soDigitos}) {
        SCOPED_TRACE(linha.toStdString());
        responde = [&](QDialog &form) {
            auto &cheque = dynamic_cast<TFrmTefADMCheque &>(form);
            test::typeText(cheque, linha);
            // A line empties and disables the typed fields.
            EXPECT_FALSE(cheque.PnChequeComp->isEnabled());
            test::pressKey(cheque, Qt::Key_Return);
        };
        const auto campo = tef->obtemCampo(QStringLiteral("Cheque"), 0, 0, 0, ClienteTef::tcCMC7);
        // "1:" marks a line that was read. The line follows just as it was entered, separators
        // included.
        EXPECT_EQ(campo.resposta, QStringLiteral("1:") + linha);
        EXPECT_TRUE(mensagens.asked.empty());
    }

    // A check digit that does not match: the parser's message, no answer,
    // the dialog stays; erasing the line enables the typed fields again.
    responde = [&](QDialog &form) {
        auto &cheque = dynamic_cast<TFrmTefADMCheque &>(form);
        // The valid line with its last digit changed from 4 to 5. That digit checks the third
        // field, the one the message names.
        test::typeText(cheque, QStringLiteral("237123410180001235200012345675"));
        test::pressKey(cheque, Qt::Key_Return);
        EXPECT_TRUE(cheque.isVisible());
        EXPECT_TRUE(cheque.resposta().isEmpty());
        // Erasing the line does more than allow another try: while a line is present the typed
        // fields are disabled, and the cheque could not be entered by hand.
        cheque.PnChequeCMC7->clear();
        EXPECT_TRUE(cheque.PnChequeComp->isEnabled());
        test::pressKey(cheque, Qt::Key_Escape);
    };
    const auto recusada = tef->obtemCampo(QStringLiteral("Cheque"), 0, 0, 0, ClienteTef::tcCMC7);
    EXPECT_EQ(mensagens.texts(),
              QStringList{QStringLiteral("CMC-7 inválido: dígito verificador do campo 3 não confere!!!")});
    EXPECT_TRUE(recusada.resposta.isEmpty());
    EXPECT_TRUE(recusada.voltar);
}

TEST(LinhaCMC7, TheParserFillsItsFieldsAndRefusesWhatIsNotALine)
{
    // The digits split as 237 1234 1, 018 000123 5 and 2 0001234567 4, which gives the values
    // below. The second line has a blank at either end, which the parser must ignore.
    for (const QString &linha : {QStringLiteral("<23712341<0180001235>200012345674:"),
                                 QStringLiteral(" 237123410180001235200012345674 ")}) {
        const LinhaCMC7 lida = LinhaCMC7::le(linha);
        EXPECT_EQ(lida.banco, QStringLiteral("237"));
        EXPECT_EQ(lida.agencia, QStringLiteral("1234"));
        EXPECT_EQ(lida.compensacao, QStringLiteral("018"));
        EXPECT_EQ(lida.cheque, QStringLiteral("000123"));
        EXPECT_EQ(lida.conta, QStringLiteral("0001234567"));
    }
    // The first three are a line of 29 digits, one with a letter among its 30 characters and one
    // with a wrong opening separator; they share a message. In the last two a check digit is
    // changed. The digit for field 2 closes the first block (1 becomes 2), and the one for field 1
    // opens the third block (2 becomes 3).
    const std::pair<QString, QString> recusadas[] = {
        {QStringLiteral("23712341018000123520001234567"), QStringLiteral("o código deve ter 30 dígitos!!!")},
        {QStringLiteral("2371234101800012352000123456A4"), QStringLiteral("o código deve ter 30 dígitos!!!")},
        {QStringLiteral("[23712341<0180001235>200012345674:"), QStringLiteral("o código deve ter 30 dígitos!!!")},
        {QStringLiteral("237123420180001235200012345674"),
         QStringLiteral("dígito verificador do campo 2 não confere!!!")},
        {QStringLiteral("237123410180001235300012345674"),
         QStringLiteral("dígito verificador do campo 1 não confere!!!")},
    };
    for (const auto &[linha, motivo] : recusadas) {
        SCOPED_TRACE(linha.toStdString());
        // Returning without an exception is a failure in itself. An exception of another type is
        // not caught here and fails the test too.
        try {
            LinhaCMC7::le(linha);
            ADD_FAILURE() << "accepted";
        } catch (const CMC7Invalido &erro) {
            EXPECT_EQ(QString::fromUtf8(erro.what()), QStringLiteral("CMC-7 inválido: ") + motivo);
        }
    }
}

// The Ded set, as the CliSiTef payment window and the submenu open it.
TEST(DialogosTefDed, TheDedChequeLetsOnlyDigitsIntoItsFieldsButC3AndItsConfirmationSaysSo)
{
    test::MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas{mensagens.answerer()};
    TFrmTefDedCheque cheque;
    cheque.show();
    // A widget gets the keyboard focus only in the active window, so this has to come before the
    // setFocus calls.
    QApplication::setActiveWindow(&cheque);
    EXPECT_EQ(cheque.size(), QSize(390, 150));
    EXPECT_EQ(cheque.pos(), QPoint(25, 168));
    cheque.PnChequeCMC7->setFocus();
    // The "<" is dropped along with the letter, so this field takes a line as bare digits, whereas
    // the ADM dialog accepts one with separators.
    QTest::keyClicks(cheque.PnChequeCMC7, QStringLiteral("<2a7"));
    EXPECT_EQ(cheque.PnChequeCMC7->text(), QStringLiteral("27"));
    cheque.PnChequeCMC7->clear();
    cheque.PnChequeC3->setFocus();
    QTest::keyClicks(cheque.PnChequeC3, QStringLiteral("x"));
    EXPECT_EQ(cheque.PnChequeC3->text(), QStringLiteral("x"));
    // The window system's close does nothing while there is no result.
    cheque.close();
    EXPECT_TRUE(cheque.isVisible());
    // With a result set the dialog can end, which the plain close above could not bring about.
    cheque.termina(ModalResult::Cancel);

    TFrmTefDedConfirmacao ded;
    TFrmTefADMConfirmacao adm;
    // The two footers differ only in the run of spaces between their halves, so the spaces are
    // part of what is checked.
    EXPECT_EQ(ded.PnConfirmacaoRodape->text(), QStringLiteral("ENTER = SIM                 ESC = NÃO"));
    EXPECT_EQ(adm.PnConfirmacaoRodape->text(), QStringLiteral("ENTER = SIM                    ESC = NÃO"));
    EXPECT_EQ(ded.PnConfirmacaoMensagem->text(), QStringLiteral("CONFIRMA ???"));
    EXPECT_EQ(adm.PnConfirmacaoMensagem->text(), QStringLiteral("Exibe mensagem para ser confirmada ou não"));
}

} // namespace
