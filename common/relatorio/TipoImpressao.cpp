/*
 * Builds a group box with two radio buttons, lets SelecionaTipoImpressao preset the choice from
 * the program's folder, and answers which one is checked.
 */
#include "common/relatorio/TipoImpressao.h"

#include "common/relatorio/SelecionaTipoImpressao.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace dolvero {

TipoImpressao::TipoImpressao(const QString &pastaPrograma, QWidget *parent)
    : QGroupBox(QStringLiteral("Tipo de Impressão"), parent)
{
    setObjectName(QStringLiteral("GBTipoImpressao"));
    RBLaser = new QRadioButton(QStringLiteral("Laser ou Tinta"), this);
    RBLaser->setObjectName(QStringLiteral("RBLaser"));
    RBMatricial = new QRadioButton(QStringLiteral("Matricial"), this);
    RBMatricial->setObjectName(QStringLiteral("RBMatricial"));
    auto *linha = new QHBoxLayout(this);
    linha->addWidget(RBLaser);
    linha->addWidget(RBMatricial);
    // Side by side at the left, however wide the form makes the box.
    linha->setAlignment(Qt::AlignLeft);
    // Laser is the choice in force until the preset, which runs last and so finds both buttons
    // made.
    RBLaser->setChecked(true);
    SelecionaTipoImpressao(*this, pastaPrograma);
}

bool TipoImpressao::matricial() const
{
    return RBMatricial->isChecked();
}

} // namespace dolvero
