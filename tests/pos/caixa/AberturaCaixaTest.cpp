// The till opening shown by the sale screen when the terminal has no open
// session, driven by keys.

#include "common/processo/Clock.h"
#include "pos/caixa/TFrmAberturaCaixa.h"
#include "tests/pos/caixa/TelaDoCaixa.h"
#include "tests/support/DbTestHelpers.h"

#include <QLabel>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

using TelaDoCaixa = test::TelaDoCaixa;

// The moment the clock is fixed at, down to the second, so that the opening time stored in the
// session can be compared exactly.
const QDateTime Agora(QDate(2024, 5, 20), QTime(9, 15, 30));

// The float typed and confirmed: ENTER leaves the amount for the button,
// ENTER on the button opens the till.
void digitaTroco(TFrmAberturaCaixa &abertura, const QString &valor)
{
    // Needs the focus to be where the form puts it, on the amount. The check between the two
    // ENTERs makes sure that the second one reaches the button.
    test::TelaDoCaixa::digitaValor(*abertura.CurrencyEdit1, valor);
    test::pressKey(abertura, Qt::Key_Return);
    EXPECT_EQ(abertura.focusWidget(), abertura.BitBtn1);
    test::pressKey(abertura, Qt::Key_Return);
}

std::int64_t geradorSessao(test::ShopDatabase &db)
{
    // A step of 0 reads the generator without advancing it, so asking does not disturb the next
    // session number. RDB$DATABASE has a single row, which gives one value.
    return *db.query(QStringLiteral("SELECT GEN_ID(GEN_SESSAOCAIXA_ID, 0) AS N FROM RDB$DATABASE"))
                .front()
                .integer(QStringLiteral("N"));
}

TEST_F(TelaDoCaixa, TheFloatOpensOneSessionWithOneMovementAndNoFloatTheSessionAlone)
{
    const Clock::Fixed relogio(Agora);
    struct Caso
    {
        const char *troco;
        const char *trocoGravado;
        int movimentos;
    };
    // The float is typed with a decimal comma and compared in the stored form with a point. A
    // float of zero still opens the session but writes no movement.
    const Caso casos[] = {{"50,00", "50.00", 1}, {"0", "0.00", 0}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.troco);
        // Called by hand so that the second case does not start with the screen of the first. The
        // test framework calls it once more at the end, so the fixture must bear repeated calls.
        TearDown();
        semSessao();
        db.execute(QStringLiteral("DELETE FROM CAIXA"));
        // The list of opened forms grows over the test, and the check below expects this case's
        // form alone.
        abertos.clear();
        // Set from inside the handler, where the form can be reached. It stays false if the form
        // never appeared, so the test cannot pass by skipping the handler.
        bool fechou = false;
        // Must be registered before abreTela, which brings up the form and runs this handler while
        // it is open. The cast relies on the key naming the form's class.
        formularios[QStringLiteral("TFrmAberturaCaixa")] = [&](QDialog &form) {
            auto &abertura = static_cast<TFrmAberturaCaixa &>(form);
            EXPECT_EQ(abertura.windowTitle(), QStringLiteral("Abertura de Caixa"));
            EXPECT_EQ(abertura.DBText1->text(), QStringLiteral("BRUNO CAIXA"));
            EXPECT_EQ(abertura.focusWidget(), abertura.CurrencyEdit1);
            digitaTroco(abertura, QString::fromLatin1(c.troco));
            fechou = !abertura.isVisible() && abertura.result() == int(ModalResult::Ok);
            EXPECT_EQ(abertura.TrocoInicial, Money::parse(QString::fromLatin1(c.troco)).value());
        };
        abreTela();
        EXPECT_TRUE(fechou);
        EXPECT_EQ(abertos, QStringList{QStringLiteral("TFrmAberturaCaixa")});
        EXPECT_TRUE(senhas.empty()); // no session to take over: no password
        EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();

        const std::vector<fb::Row> sessoes = db.query(QStringLiteral(
            "SELECT TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO, TROCOINICIAL, OPERADOR FROM SESSAOCAIXA"));
        ASSERT_EQ(sessoes.size(), 1u);
        const fb::Row &sessao = sessoes.front();
        // The stored session number is the generator's value plus 10000. It is read after the
        // opening, when the generator has already moved on for this session; a value of 7 would
        // mean session 10007.
        const std::int64_t idSessao = geradorSessao(db) + 10000;
        EXPECT_EQ(sessao.integer(QStringLiteral("TERMINAL")), Caixa);
        EXPECT_EQ(sessao.integer(QStringLiteral("IDSESSAO")), idSessao);
        EXPECT_EQ(fb::toDateTime(sessao[QStringLiteral("ABERTURA")]), Agora);
        EXPECT_TRUE(sessao.isNull(QStringLiteral("FECHAMENTO")));
        EXPECT_EQ(test::decimalText(sessao.numeric(QStringLiteral("TROCOINICIAL"))), c.trocoGravado);
        EXPECT_EQ(sessao.integer(QStringLiteral("OPERADOR")), 501);
        // The data module holds the new session.
        ASSERT_NE(dm.TBSessaoCaixa.linhaAtual(), nullptr);
        EXPECT_EQ(dm.TBSessaoCaixa.linhaAtual()->integer(QStringLiteral("IDSESSAO")), idSessao);

        const std::vector<fb::Row> movimentos = db.query(QStringLiteral(
            "SELECT DATA, NATUREZADAOPERACAO, DINHEIRO, TOTAL, NUMEROSERIE, TERMINAL, IDSESSAO FROM CAIXA"));
        // Checked before front() is used, and it also proves that the zero float left the till
        // book empty.
        ASSERT_EQ(int(movimentos.size()), c.movimentos);
        if (c.movimentos == 1) {
            const fb::Row &troco = movimentos.front();
            EXPECT_EQ(troco.date(QStringLiteral("DATA")), Agora.date());
            EXPECT_EQ(troco.string(QStringLiteral("NATUREZADAOPERACAO")), QStringLiteral("Troco Inicial"));
            // The float stands in TOTAL only. With DINHEIRO at zero, a sum of the cash column does
            // not take it for money received from a sale.
            EXPECT_EQ(test::decimalText(troco.numeric(QStringLiteral("DINHEIRO"))), "0.00");
            EXPECT_EQ(test::decimalText(troco.numeric(QStringLiteral("TOTAL"))), "50.00");
            EXPECT_EQ(troco.string(QStringLiteral("NUMEROSERIE")), QStringLiteral("NAOFISCAL"));
            EXPECT_EQ(troco.integer(QStringLiteral("TERMINAL")), Caixa);
            EXPECT_EQ(troco.integer(QStringLiteral("IDSESSAO")), idSessao);
        }
        EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM REFORCO")), 0); // the float is no supply
    }
}

TEST_F(TelaDoCaixa, ANegativeFloatIsRefusedAndTheFormStaysUntilTheSessionIsOpen)
{
    semSessao();
    formularios[QStringLiteral("TFrmAberturaCaixa")] = [&](QDialog &form) {
        auto &abertura = static_cast<TFrmAberturaCaixa &>(form);
        // The refusal writes nothing and returns the focus to the amount, which is what lets
        // digitaTroco be called again further down without moving the focus first.
        digitaTroco(abertura, QStringLiteral("-5"));
        EXPECT_EQ(textos(), QStringList{TFrmAberturaCaixa::TrocoNegativo});
        EXPECT_TRUE(abertura.isVisible());
        EXPECT_TRUE(abertura.BitBtn1->isEnabled());
        EXPECT_EQ(abertura.focusWidget(), abertura.CurrencyEdit1);
        EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM SESSAOCAIXA")), 0);

        // Neither ESC nor the window's close button takes it away.
        test::pressKey(abertura, Qt::Key_Escape);
        EXPECT_FALSE(abertura.close());
        EXPECT_TRUE(abertura.isVisible());

        digitaTroco(abertura, QStringLiteral("10"));
        EXPECT_FALSE(abertura.isVisible());
    };
    abreTela();
    // The one message is the refusal of -5; neither the attempts to close the form nor the
    // accepted 10 added another.
    EXPECT_EQ(textos().size(), 1);
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM SESSAOCAIXA WHERE TROCOINICIAL = 10")), 1);
}

// A float movement that fails after the session row was posted undoes the
// row with it: the operator presses again and gets one session.
TEST_F(TelaDoCaixa, AFailingFloatLeavesNoSessionAndTheNextPressOpensExactlyOne)
{
    semSessao();
    // Makes writing to the till book fail until the rows of FALHA_CAIXA are deleted, which the
    // handler does halfway through.
    falhaNoLivroCaixa();

    formularios[QStringLiteral("TFrmAberturaCaixa")] = [&](QDialog &form) {
        auto &abertura = static_cast<TFrmAberturaCaixa &>(form);
        digitaTroco(abertura, QStringLiteral("50"));
        // Guards the front() below. Inside a lambda a failed ASSERT leaves only the handler, so
        // the checks after abreTela still run.
        ASSERT_EQ(textos().size(), 1);
        EXPECT_TRUE(textos().front().contains(QStringLiteral("Falha de teste no livro caixa!!!")))
            << textos().front().toStdString();
        EXPECT_TRUE(abertura.isVisible());
        EXPECT_TRUE(abertura.BitBtn1->isEnabled());
        EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM SESSAOCAIXA")), 0);
        EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM CAIXA")), 0);
        // The data module must drop the session too; if it kept the undone row, the screen would
        // go on with a session the database does not have.
        EXPECT_TRUE(dm.TBSessaoCaixa.vazia());

        // Takes away the cause of the failure, so that the next press can succeed with the amount
        // still typed in the form.
        db.execute(QStringLiteral("DELETE FROM FALHA_CAIXA"));
        // The focus is put on the button outright, since nothing above checks where the failure
        // left it.
        abertura.BitBtn1->setFocus(Qt::OtherFocusReason);
        test::pressKey(abertura, Qt::Key_Return);
        EXPECT_FALSE(abertura.isVisible());
    };
    abreTela();
    EXPECT_EQ(textos().size(), 1);
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM SESSAOCAIXA WHERE FECHAMENTO IS NULL")), 1);
    // The join finds one pair only if the single session has exactly one movement under its own
    // number, so the failed try left no stray row.
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM SESSAOCAIXA S JOIN CAIXA C ON C.TERMINAL = "
                                      "S.TERMINAL AND C.IDSESSAO = S.IDSESSAO")),
              1);
}

} // namespace
