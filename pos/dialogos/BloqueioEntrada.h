#pragma once

#include <QObject>

namespace dolvero::pos {

// While it exists, mouse and keyboard input to every window of the program is
// swallowed (the program goes on painting and running its timers).
class BloqueioEntrada : public QObject
{
    Q_OBJECT

public:
    BloqueioEntrada();
    ~BloqueioEntrada() override;

    static bool ehEntrada(const QEvent &evento);

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;
};

} // namespace dolvero::pos
