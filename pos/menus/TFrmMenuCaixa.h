#pragma once

#include "pos/menus/MenuDeTeclas.h"

namespace dolvero::pos {

// The session-closing menu (F9 of the cashier menu). F2 closes the till
// session after a confirmation: FECHAMENTO is set, and the menu ends with Ok
// and SessaoFechada set, which ends the program. F5 (with the Z reduction)
// is not available in this module. The fiscal printer's low-paper warning
// is off while it is open.
class TFrmMenuCaixa : public MenuDeTeclas
{
    Q_OBJECT

public:
    explicit TFrmMenuCaixa(TDatacliente &dm, QWidget *parent = nullptr);

    // The session was closed here.
    bool SessaoFechada = false;

    void done(int resultado) override;

protected:
    void executa(const QString &valor) override;

private:
    void F2FechaSessao();
};

} // namespace dolvero::pos
