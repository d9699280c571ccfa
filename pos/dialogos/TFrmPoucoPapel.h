#pragma once

#include "pos/dialogos/PainelAviso.h"

class QKeyEvent;

namespace dolvero::pos {

// The printer's low-paper warning, kept above the other windows: ENTER closes
// it (Ok).
// Label1: "Atenção!!! Pouco Papel!!!"; Label2: "Pressione ENTER para continuar".
class TFrmPoucoPapel : public PainelAviso
{
    Q_OBJECT

public:
    explicit TFrmPoucoPapel(QWidget *parent = nullptr);

private:
    void FormKeyDown(QKeyEvent *event) override;
};

} // namespace dolvero::pos
