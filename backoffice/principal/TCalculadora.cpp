/*
 * Puts a display and twenty keys over a Calculadora object, which does all the arithmetic. A mouse
 * click and a key press are both turned into one key character and meet in tecla(), which feeds
 * the calculator and copies its display text back. The dialog holds no number of its own, so the
 * display is right only as long as each change goes through tecla().
 */
#include "backoffice/principal/TCalculadora.h"

#include "common/janelas/HandlerGuard.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

namespace {

// tecla is the character Calculadora understands and legenda the face of the button, which may
// differ: 'B' shows an arrow and '*' shows the multiplication sign.
struct Botao
{
    QChar tecla;
    const char16_t *legenda;
};

// The keys, row by row.
const Botao Botoes[5][4] = {
    {{u'C', u"C"}, {u'B', u"←"}, {u'N', u"±"}, {u'/', u"÷"}},
    {{u'7', u"7"}, {u'8', u"8"}, {u'9', u"9"}, {u'*', u"×"}},
    {{u'4', u"4"}, {u'5', u"5"}, {u'6', u"6"}, {u'-', u"−"}},
    {{u'1', u"1"}, {u'2', u"2"}, {u'3', u"3"}, {u'+', u"+"}},
    {{u'0', u"0"}, {u',', u","}, {u'%', u"%"}, {u'=', u"="}},
};

} // namespace

TCalculadora::TCalculadora(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Calculadora"));
    setWindowTitle(QStringLiteral("ACBr Calculadora"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    Visor = new QLineEdit(this);
    Visor->setObjectName(QStringLiteral("Visor"));
    Visor->setReadOnly(true);
    // Neither the display nor the buttons take the focus, so the keys reach keyPressEvent of the
    // dialog and the space bar never presses the last clicked button.
    Visor->setFocusPolicy(Qt::NoFocus);
    Visor->setAlignment(Qt::AlignRight);
    QFont fonte = Visor->font();
    fonte.setPointSize(fonte.pointSize() + 6);
    Visor->setFont(fonte);

    auto *grade = new QGridLayout;
    for (int linha = 0; linha < 5; ++linha) {
        for (int coluna = 0; coluna < 4; ++coluna) {
            const Botao &b = Botoes[linha][coluna];
            auto *botao = new QPushButton(QString::fromUtf16(b.legenda), this);
            // Named by the character's code, so that botao() can find it again: '7' is 55 and
            // gives "Tecla55".
            botao->setObjectName(QStringLiteral("Tecla") + QString::number(b.tecla.unicode()));
            botao->setFocusPolicy(Qt::NoFocus);
            // Buttons in a dialog are auto-default unless told otherwise; here ENTER means '=',
            // not a press of some button.
            botao->setAutoDefault(false);
            botao->setMinimumSize(48, 36);
            const QChar tecla = b.tecla;
            connect(botao, &QPushButton::clicked, this, safeSlot(this, [this, tecla] { this->tecla(tecla); }));
            grade->addWidget(botao, linha, coluna);
        }
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Visor);
    layout->addLayout(grade);
    // Holds the dialog at the size its layout asks for, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Visor->setText(calculadora_.visor());
}

QPushButton *TCalculadora::botao(QChar tecla) const
{
    // Null for a character that has no button, such as '.', which only the keyboard accepts.
    return findChild<QPushButton *>(QStringLiteral("Tecla") + QString::number(tecla.unicode()));
}

void TCalculadora::tecla(QChar tecla)
{
    calculadora_.tecla(tecla);
    Visor->setText(calculadora_.visor());
}

void TCalculadora::keyPressEvent(QKeyEvent *event)
{
    // Stays null for a key that is not the calculator's, which is tested after the switch.
    QChar tecla;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tecla = u'=';
        break;
    case Qt::Key_Backspace:
        tecla = u'B';
        break;
    case Qt::Key_Delete:
        tecla = u'C';
        break;
    default: {
        // Goes by the typed text, not the key code, so the main keys and the numeric pad work
        // alike. The point is turned into the comma: '.' enters 3.5 as 3,5.
        const QString texto = event->text();
        if (texto.size() == 1) {
            const QChar c = texto.front();
            if (c.isDigit() || QStringLiteral("+-*/=%,").contains(c))
                tecla = c;
            else if (c == u'.')
                tecla = u',';
        }
    }
    }
    if (tecla.isNull()) {
        QDialog::keyPressEvent(event); // ESC closes
        return;
    }
    guardHandler(this, [&] { this->tecla(tecla); });
}

} // namespace dolvero::retaguarda
