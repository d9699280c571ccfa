#pragma once

// Answers the dot-matrix preview of a report as the user who prints from it.

#include "common/relatorio/VisualizacaoMatricial.h"

#include <QDialog>
#include <QPushButton>

namespace dolvero::test {

// When the form is the dot-matrix preview: its "Imprimir", then "Fechar",
// and true. Any other form is left alone (false).
inline bool imprimeDaPreviaMatricial(QDialog &janela)
{
    auto *previa = qobject_cast<VisualizacaoMatricial *>(&janela);
    if (!previa)
        return false;
    previa->BtnImprimir->click();
    previa->BtnFechar->click();
    return true;
}

} // namespace dolvero::test
