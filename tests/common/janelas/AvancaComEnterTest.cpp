/*
 * Checks what ENTER does in a window governed by AvancaComEnter: pass the focus to the next
 * control, or stay with the control that has it. Each row of a table names the starting control,
 * the scope and the control expected to hold the focus afterwards. Every row gets a fresh
 * Formulario, so clicks and focus do not carry over to the next one. The object names tie the
 * strings in the table to the widgets.
 */
#include "common/janelas/AvancaComEnter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <utility>

using namespace dolvero;

namespace {

// A form with a control of every kind, in focus order.
struct Formulario
{
    explicit Formulario(AvancaComEnter::Alcance alcance)
    {
        auto *layout = new QVBoxLayout(&janela);
        // The controls are created without a parent. Adding them to the layout gives them to
        // janela, which then deletes them, and this order is the one the expected focus moves
        // follow: edit, marcada, texto, botao, comTag, ultimo.
        for (QWidget *controle : {static_cast<QWidget *>(edit), static_cast<QWidget *>(marcada),
                                  static_cast<QWidget *>(texto), static_cast<QWidget *>(botao),
                                  static_cast<QWidget *>(comTag), static_cast<QWidget *>(ultimo)})
            layout->addWidget(controle);
        for (auto [controle, nome] : {std::pair<QWidget *, const char *>{edit, "edit"}, {marcada, "marcada"},
                                      {texto, "texto"}, {botao, "botao"}, {comTag, "comTag"}, {ultimo, "ultimo"}})
            controle->setObjectName(QLatin1String(nome));
        comTag->setProperty("Tag", 1);
        // A push button in a dialog is auto-default unless told otherwise, and Qt then presses it
        // on ENTER by itself. Switched off, so the one click expected under Padrao does not depend
        // on that.
        botao->setAutoDefault(false);
        QObject::connect(botao, &QPushButton::clicked, [this] { ++cliques; });
        new AvancaComEnter(janela, alcance);
        janela.show();
        // A widget has the focus only inside the active window; without this the hasFocus() check
        // in the test could fail.
        QApplication::setActiveWindow(&janela);
    }

    QDialog janela;
    QLineEdit *edit = new QLineEdit;
    QCheckBox *marcada = new QCheckBox(QStringLiteral("Marca"));
    QPlainTextEdit *texto = new QPlainTextEdit;
    QPushButton *botao = new QPushButton(QStringLiteral("Grava"));
    QLineEdit *comTag = new QLineEdit;
    QLineEdit *ultimo = new QLineEdit;
    int cliques = 0;
};

TEST(AvancaComEnter, EnterMovesOnOrIsLeftToTheControlByItsKind)
{
    using A = AvancaComEnter::Alcance;
    const struct
    {
        const char *caso;
        const char *controle;
        A alcance;
        const char *depois; // where the focus is after ENTER
        int cliques;
    } casos[] = {
        {"a line edit moves on", "edit", A::Padrao, "marcada", 0},
        {"a check box keeps ENTER", "marcada", A::Padrao, "marcada", 0},
        {"a multi-line text takes a new line", "texto", A::Padrao, "texto", 0},
        {"a push button is pressed, default or not", "botao", A::Padrao, "botao", 1},
        {"tag 1 keeps ENTER", "comTag", A::Padrao, "comTag", 0},
        {"every control: a check box moves on", "marcada", A::TodoControle, "texto", 0},
        {"every control: a button moves on unpressed", "botao", A::TodoControle, "comTag", 0},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Formulario f(caso.alcance);
        auto *controle = f.janela.findChild<QWidget *>(QLatin1String(caso.controle));
        ASSERT_NE(controle, nullptr);
        controle->setFocus();
        ASSERT_TRUE(controle->hasFocus());
        QTest::keyClick(controle, Qt::Key_Return);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(caso.depois));
        EXPECT_EQ(f.cliques, caso.cliques);
        // Holds in every row, since ENTER must not toggle the box even where the box keeps the
        // key.
        EXPECT_FALSE(f.marcada->isChecked());
    }
}

} // namespace
