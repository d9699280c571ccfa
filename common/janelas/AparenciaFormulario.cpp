#include "common/janelas/AparenciaFormulario.h"

#include <QDialog>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace dolvero {

const QString MascaraData = QStringLiteral("99/99/9999;_");

void makeBorderless(QDialog &form, bool stayOnTop)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    form.setWindowFlags(flags);
}

void paintPanel(QWidget &widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget.setPalette(palette);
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

} // namespace dolvero
