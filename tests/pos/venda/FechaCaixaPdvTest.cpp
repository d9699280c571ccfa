/*
 * Opens the closing report through the form registry and checks that a cashier sees only their own
 * till session. The answerer runs while the form is modal, copies what the form shows into locals
 * and sends Escape; the expectations run after ChamaFormulario has returned.
 */
#include "common/fechamento/TFechaCaixa.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Clock.h"
#include "pos/principal/FormulariosPDV.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/pos/venda/CaixaDeTeste.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace dolvero;

namespace {

class FechaCaixaPdv : public ::testing::Test, public test::CaixaDeTeste
{
};

TEST_F(FechaCaixaPdv, TheCashierMenuOpensTheClosingReportOfTheSessionUserOnly)
{
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, PDV) VALUES (502, 'ANA CAIXA', 'Y')"));
    // A session with no closing time on the other terminal, under operator 502, gives the form
    // something to leave out. Without it the one-entry list expected below would prove nothing.
    db.execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, OPERADOR) "
                              "VALUES (?, 2, ?, 30, 502)"),
               {std::int64_t(OutroCaixa), QDateTime(QDate(2024, 5, 10), QTime(9, 0))});
    const Clock::Fixed hoje(QDate(2024, 5, 10));
    pos::RegistraFormulariosPDV();

    QStringList sessoes;
    QString operador;
    bool limitado = false;
    test::MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
        auto *fechamento = qobject_cast<TFechaCaixa *>(&form);
        ASSERT_NE(fechamento, nullptr);
        limitado = fechamento->flag;
        operador = fechamento->LblOperador->text();
        for (int i = 0; i < fechamento->CBSessao->count(); ++i)
            sessoes << fechamento->CBSessao->itemText(i);
        // Escape ends the modal loop, so ChamaFormulario can return, and it is why Cancel is
        // expected.
        test::pressKey(form, Qt::Key_Escape);
    });
    EXPECT_EQ(ChamaFormulario(QStringLiteral("TFechaCaixa"), ModoFormulario::Modal), ModalResult::Cancel);

    EXPECT_TRUE(limitado);
    EXPECT_EQ(operador, QStringLiteral("BRUNO CAIXA"));
    EXPECT_EQ(sessoes, QStringList{QStringLiteral("BRUNO CAIXA - CAIXA ATUAL ABERTO")});
    EXPECT_TRUE(mensagens.asked.empty());
}

} // namespace
