#pragma once

#include "pos/menus/MenuDeTeclas.h"

namespace dolvero::pos {

// The manager menu (after the manager's password, F2 of the cashier menu):
// the terminal settings; the card-terminal transactions and the cancellation
// of the last fiscal receipt are not available in this module. The fiscal
// printer's low-paper warning is off while it is open.
class TFrmMenuGerencia : public MenuDeTeclas
{
    Q_OBJECT

public:
    explicit TFrmMenuGerencia(TDatacliente &dm, QWidget *parent = nullptr);

    void done(int resultado) override;

protected:
    void executa(const QString &valor) override;
};

} // namespace dolvero::pos
