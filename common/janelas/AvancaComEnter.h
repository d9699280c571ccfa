#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace dolvero {

// Whether a key is ENTER: Return or the keypad's Enter.
bool ehEnter(int tecla);

// ENTER in a search dialog (a search edit over a grid of what it finds): in
// the edit, nothing found selects the text for another try and anything
// found moves the focus to the grid; anywhere else it chooses the current
// row. True when the event was ENTER, which it used up. From the dialog's
// event filter:
//     if (enterNaPesquisa(alvo, evento, *Edit1, *IB_Grid1, [this] { return consulta.vazia(); },
//                         [this] { BitBtn1Click(); }))
//         return true;
bool enterNaPesquisa(QObject *alvo, QEvent *evento, QLineEdit &busca, QWidget &grade,
                     const std::function<bool()> &nadaAchado, const std::function<void()> &escolhe);

// ENTER moves the focus to the next control of a form, as TAB does, except
// on a push button (pressed), a check box or option (left alone), on a list that is open (a choice), on a
// multi-line text (a new line) and on a control whose property "Tag" is
// 1; in a grid it leaves the grid. Some forms move on from every control
// they watch, buttons included (Alcance::TodoControle). Made with the
// form as its parent, it watches every control the form holds when it shows:
//     new AvancaComEnter(*this);
class AvancaComEnter : public QObject
{
    Q_OBJECT

public:
    enum class Alcance {
        Padrao,       // not on the controls named above
        TodoControle, // from whatever control has the focus
    };

    explicit AvancaComEnter(QWidget &formulario, Alcance alcance = Alcance::Padrao);

    // What the filter does with a key that reached a control of the form;
    // true when it moved the focus (the key is used up). Forms with a
    // filter of their own call it for the keys they leave alone.
    static bool trata(QWidget &formulario, QObject *alvo, const QKeyEvent &tecla, Alcance alcance = Alcance::Padrao);
    // The focus to the next control of the form that takes TAB.
    static void proximoControle(QWidget &formulario);

protected:
    bool eventFilter(QObject *alvo, QEvent *event) override;

private:
    QWidget &formulario_;
    Alcance alcance_;
};

} // namespace dolvero
