#pragma once

#include "pos/dialogos/PainelAviso.h"

class QKeyEvent;

namespace dolvero::pos {

// The printer's retry question, kept above the other windows: ENTER ends it
// with Yes, ESC with No, other keys clear the result. It closes only after
// ENTER or ESC and takes the focus back whenever it loses it.
// Label1: "A impressora não responde !!! " / "Tentar novamente ?";
// Label2: "ENTER PARA SIM ... ESC PARA NÃO".
class TFrmTentarNovamente : public PainelAviso
{
    Q_OBJECT

public:
    explicit TFrmTentarNovamente(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void FormKeyDown(QKeyEvent *event) override;
    void FormDeactivate();
};

} // namespace dolvero::pos
