#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace dolvero {

// ENTER moves the focus to the next control of a form, as TAB does, except
// on a button (a press), on a list that is open (a choice), on a
// multi-line text (a new line) and on a control whose property "Tag" is
// 1; in a grid it leaves the grid. Made with the
// form as its parent, it watches every control the form holds when it shows:
//     new AvancaComEnter(*this);
class AvancaComEnter : public QObject
{
    Q_OBJECT

public:
    explicit AvancaComEnter(QWidget &formulario);

    // What the filter does with a key that reached a control of the form;
    // true when it moved the focus (the key is used up). Forms with a
    // filter of their own call it for the keys they leave alone.
    static bool trata(QWidget &formulario, QObject *alvo, const QKeyEvent &tecla);
    // The focus to the next control of the form that takes TAB.
    static void proximoControle(QWidget &formulario);

protected:
    bool eventFilter(QObject *alvo, QEvent *event) override;

private:
    QWidget &formulario_;
};

} // namespace dolvero
