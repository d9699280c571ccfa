#pragma once

#include <QObject>

class QWidget;

namespace dolvero::retaguarda {

// ENTER moves the focus to the next control of a form, as TAB does, except
// on buttons, on controls whose property "Tag" is 1 and on a list that is
// dropped down: those take ENTER themselves. Installed on every control
// the form has when it is called.
class EnterProximoControle : public QObject
{
    Q_OBJECT

public:
    static void instala(QWidget &formulario);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterProximoControle(QWidget &formulario);
    QWidget &formulario_;
};

} // namespace dolvero::retaguarda
