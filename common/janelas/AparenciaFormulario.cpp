/*
 * Gives windows and fields a common look and behaviour through small helpers that each set up one
 * widget. The shortcuts, validators, buttons and fields they create are owned by the widget passed
 * in.
 */
#include "common/janelas/AparenciaFormulario.h"

#include <QDialog>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QValidator>
#include <QWidget>

namespace dolvero {

// Each 9 demands a digit and "_" shows where one is missing. The slashes are fixed, so an empty
// field reads as "//" through text().
const QString MascaraData = QStringLiteral("99/99/9999;_");

namespace {

// Takes every text, turned to one letter case as it is typed.
class ValidadorCaixa : public QValidator
{
public:
    ValidadorCaixa(bool maiusculas, QObject *dono) : QValidator(dono), maiusculas_(maiusculas) {}

    State validate(QString &texto, int &) const override
    {
        // QLineEdit takes back the changed text, so rewriting it here is what turns "sp" into
        // "SP"; the validator refuses nothing.
        texto = maiusculas_ ? texto.toUpper() : texto.toLower();
        return Acceptable;
    }

private:
    bool maiusculas_;
};

} // namespace

void makeBorderless(QDialog &form, bool stayOnTop)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // This replaces all earlier flags and hides a window already shown, so it belongs before
    // show().
    form.setWindowFlags(flags);
}

void paintPanel(QWidget &widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget.setPalette(palette);
    // Without this a child widget would not paint the Window colour.
    widget.setAutoFillBackground(true);
}

void fechaComEsc(QWidget &janela)
{
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), &janela);
    esc->setContext(Qt::WindowShortcut);
    QObject::connect(esc, &QShortcut::activated, &janela, &QWidget::close);
}

QPushButton *botao(QWidget *dono, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *campoData(QWidget *dono, const QString &nome)
{
    auto *edit = new QLineEdit(dono);
    edit->setObjectName(nome);
    edit->setInputMask(MascaraData);
    edit->setMaximumWidth(100);
    return edit;
}

void emMaiusculas(QLineEdit &edit)
{
    // An edit has one validator at a time, so this takes the place of any set before.
    edit.setValidator(new ValidadorCaixa(true, &edit));
}

void emMinusculas(QLineEdit &edit)
{
    edit.setValidator(new ValidadorCaixa(false, &edit));
}

} // namespace dolvero
