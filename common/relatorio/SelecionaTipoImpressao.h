#pragma once

#include <QString>

class QWidget;

namespace dolvero {

// Presets a report form's choice of layout from ImprimeMatricial of the
// dolvero.ini in the program's folder (false unless set): its radio button
// named RBMatricial is checked when the key is set, the one named RBLaser
// when it is not. Report forms call it when they are made, so that the
// computer's own printer is chosen.
void SelecionaTipoImpressao(QWidget &formulario, const QString &pastaPrograma);

} // namespace dolvero
