#pragma once

#include "pos/dialogos/PainelAviso.h"

class QKeyEvent;

namespace dolvero::pos {

// A notice of the card-payment messages, kept above the other windows: ENTER
// ends it with Ok; it cannot be closed otherwise.
// Label1: the notice, set by the caller; Label2: "TECLE ENTER PARA CONTINUAR".
class TAguardeAviso : public PainelAviso
{
    Q_OBJECT

public:
    explicit TAguardeAviso(QWidget *parent = nullptr);

private:
    void FormKeyDown(QKeyEvent *event) override;
};

} // namespace dolvero::pos
