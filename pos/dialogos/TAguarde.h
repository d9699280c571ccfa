#pragma once

#include "pos/dialogos/PainelAviso.h"

class QKeyEvent;

namespace dolvero::pos {

// A yes/no question of the card-payment messages, kept above the other
// windows: ENTER ends it with Yes, ESC with No; it cannot be closed otherwise.
// Label1: the question, set by the caller; Label2: "ENTER = SIM ... ESC = NÃO".
class TAguarde : public PainelAviso
{
    Q_OBJECT

public:
    explicit TAguarde(QWidget *parent = nullptr);

private:
    void FormKeyDown(QKeyEvent *event) override;
};

} // namespace dolvero::pos
