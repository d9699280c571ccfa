#pragma once

#include "pos/menus/MenuDeTeclas.h"

namespace dolvero::pos {

// The cashier menu, F2 on the sale screen's idle panel: the manager menu,
// quick queries, withdrawal and supply of the till, the fiscal readings, the
// till closing report, the closing of the session and the repair of the
// fiscal printer. The menu stays open after every key but ESC. It ends with
// Ok only when the session was closed from the session-closing menu: the
// program then ends, and the sale screen closes once the menu is gone.
class TFrmMenu : public MenuDeTeclas
{
    Q_OBJECT

public:
    explicit TFrmMenu(TDatacliente &dm, QWidget *parent = nullptr);

    // F11: gets the fiscal printer out of a document left open. An active
    // printer is first repaired by its state: a coupon in sale or payment is
    // cancelled and recorded (PROC_CUPONSCANCELADOS, its COO the printer's
    // less one; the sale blackboard cleared, and nothing more when the record
    // fails), a report closed, a blocked printer told, an X reading printed,
    // a non-fiscal receipt cancelled. Then, while the printer is not free:
    // a non-fiscal receipt closed, cancelled, a report closed, each refusal
    // ignored. Nothing is shown unless it takes longer than a second (the
    // wait window).
    void CorrigeEstadoECF();

protected:
    void executa(const QString &valor) override;

private:
    // The repair by the printer's state; false when the cancelled coupon
    // could not be recorded.
    bool CorrigePeloEstado();
    bool CancelaCupomAberto();
    void F8ApuracaoCaixa();
    void F9FechaSessao();
    // The refusal of the routines that need the server, in offline mode;
    // true when refused.
    bool recusaOffline();
};

} // namespace dolvero::pos
