/*
 * Reads the dot-matrix setting once and moves the form's pair of radio buttons to match it; a
 * button the form lacks is skipped.
 */
#include "common/relatorio/SelecionaTipoImpressao.h"

#include "common/configuracao/DolveroConfig.h"

#include <QRadioButton>

namespace dolvero {

void SelecionaTipoImpressao(QWidget &formulario, const QString &pastaPrograma)
{
    const bool matricial = DolveroConfig(pastaPrograma).imprimeMatricial();
    auto *laser = formulario.findChild<QRadioButton *>(QStringLiteral("RBLaser"));
    auto *rbMatricial = formulario.findChild<QRadioButton *>(QStringLiteral("RBMatricial"));
    QRadioButton *escolhido = matricial ? rbMatricial : laser;
    QRadioButton *outro = matricial ? laser : rbMatricial;
    // Both are set; in one group, checking one unchecks the other.
    if (outro)
        outro->setChecked(false);
    // Done last: Qt ignores unchecking the checked button of an exclusive group, so there this
    // call is what moves the choice.
    if (escolhido)
        escolhido->setChecked(true);
}

} // namespace dolvero
