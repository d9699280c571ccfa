#pragma once

#include "pos/dialogos/TFrmMensagem.h"
#include "pos/configuracoes/TParametrosGerais.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace dolvero::test {

// What a test does to the terminal settings, by keys and clicks, as the
// operator would.
class OperadorDosParametros
{
public:
    explicit OperadorDosParametros(pos::TParametrosGerais &form) : form_(form) {}

    // A key pressed: it goes to the control that has the focus.
    void tecla(Qt::Key key, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
    {
        pressKey(form_, key, modificadores);
    }

    // The page brought up, as a click on its tab would (the hidden ones are
    // shown and enabled first, as a build that offers them would).
    void pagina(int indice)
    {
        form_.PageControl1->setTabVisible(indice, true);
        form_.PageControl1->setTabEnabled(indice, true);
        form_.PageControl1->setCurrentIndex(indice);
        QCoreApplication::processEvents();
    }

    // A click on a button (on a box's square), once the screen shows what
    // the last change laid out.
    void clica(QAbstractButton *botao)
    {
        QCoreApplication::processEvents();
        QPoint ponto = botao->rect().center();
        if (auto *caixa = qobject_cast<QCheckBox *>(botao)) {
            QStyleOptionButton opcao;
            opcao.initFrom(caixa);
            ponto = caixa->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcao, caixa).center();
        }
        QTest::mouseClick(botao, Qt::LeftButton, Qt::NoModifier, ponto);
    }

    void foca(QWidget *controle)
    {
        controle->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    // Replaces the text of a field or of an editable list by typing.
    void escreve(QWidget *controle, const QString &texto)
    {
        QWidget *alvo = controle;
        if (auto *lista = qobject_cast<QComboBox *>(controle))
            alvo = lista->lineEdit();
        foca(alvo);
        QTest::keyClick(alvo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(alvo, Qt::Key_Delete);
        for (const QChar c : texto) {
            // QTest types Latin-1 only; any character arrives as its text.
            QKeyEvent aperta(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(alvo, &aperta);
            QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(alvo, &solta);
        }
    }

    // Moves a list by the arrow keys, as many items down (or up when negative).
    void desce(QComboBox *lista, int itens)
    {
        foca(lista);
        for (int i = 0; i < std::abs(itens); ++i)
            QTest::keyClick(lista, itens > 0 ? Qt::Key_Down : Qt::Key_Up);
    }

private:
    pos::TParametrosGerais &form_;
};

// The message panel's messages are kept and each is closed with ENTER; any
// other form fails the test.
inline DialogHost::FormDriver paineisDeMensagem(QStringList &paineis)
{
    return [&paineis](QDialog &form) {
        if (auto *painel = qobject_cast<pos::TFrmMensagem *>(&form)) {
            paineis << painel->mensagem();
            QTest::keyClick(painel, Qt::Key_Return);
        } else {
            ADD_FAILURE() << "unexpected form " << form.metaObject()->className();
        }
    };
}

} // namespace dolvero::test
