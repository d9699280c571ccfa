#pragma once

#include "tests/backoffice/data/ModuloRetaguarda.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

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

    // The data module's rules refuse every post of the company row from now
    // on: the change is dropped and the message shown (as a BeforePost that
    // cancels does).
    void recusaGravacao(const QString &mensagem)
    {
        dm.TBPadrao.BeforePost = [mensagem](Consulta &padrao) {
            padrao.cancela();
            showNotice(mensagem);
        };
    }

    void responde(std::vector<ModalResult> respostas)
    {
        mensagens = MessageRecorder(std::move(respostas));
    }

    DialogHost::ScopedAnswers respostas_{[this](const MessageRequest &pedido) { return mensagens.answerer()(pedido); }};
    QPointer<Formulario> form;
};

} // namespace dolvero::test
