#pragma once

#include "common/cadastro/AlteracoesPendentes.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <vector>

namespace dolvero::test {

// A settings form over the back office's data module on a fresh shop: the
// message boxes are answered (Sim to a question unless the test says
// otherwise) and kept in `mensagens`.
template <class Formulario>
class FormularioDeTeste : public ModuloRetaguarda
{
protected:
    void TearDown() override
    {
        if (form)
            delete form.data();
        deletePendingWindows();
    }

    // The form created and shown, as the main window opens it.
    Formulario &abre()
    {
        form = new Formulario(dm);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.data()));
        return *form;
    }

    // Replaces what a line edit holds by typing, as the user would.
    static void digita(QLineEdit *edit, const QString &texto) { retype(edit, texto); }

    // Presses a button, ticks a box or picks a choice with the space bar.
    static void clica(QAbstractButton *botao)
    {
        botao->setFocus(Qt::TabFocusReason);
        QTest::keyClick(botao, Qt::Key_Space);
    }

    // Closes the form as its window's close button does; true when it went.
    bool fecha()
    {
        form->close();
        deletePendingWindows();
        return form.isNull();
    }

    // One column of the company row as stored.
    QString padrao(const char *coluna) const
    {
        return db.query(QStringLiteral("SELECT %1 FROM PADRAO").arg(QLatin1String(coluna)))
            .front()
            .string(QLatin1String(coluna), QStringLiteral("<null>"));
    }

    // The form opened and changed by `altera`, then closed with Sim while the
    // form's rules refuse every post of the company row (a BeforePost
    // that drops the change and says why): that is no save, so the form
    // stays, and it goes at the next closing without a question.
    void fechaComGravacaoRecusada(const std::function<void(Formulario &)> &altera)
    {
        const QString recusa = QStringLiteral("Gravação recusada!!!");
        Formulario &f = abre();
        f.TBPadrao.BeforePost = [recusa](Consulta &padrao) {
            padrao.cancela();
            showNotice(recusa);
        };
        responde({ModalResult::Yes});
        altera(f);
        EXPECT_FALSE(fecha());
        EXPECT_EQ(mensagens.texts(), (QStringList{SalvarAlteracoes, recusa}));
        EXPECT_TRUE(fecha());
        EXPECT_EQ(mensagens.texts().size(), 2);
    }

    void responde(std::vector<ModalResult> respostas)
    {
        mensagens = MessageRecorder(std::move(respostas));
    }

    DialogHost::ScopedAnswers respostas_{[this](const MessageRequest &pedido) { return mensagens.answerer()(pedido); }};
    QPointer<Formulario> form;
};

} // namespace dolvero::test
