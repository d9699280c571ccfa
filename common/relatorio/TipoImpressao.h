#pragma once

#include <QGroupBox>
#include <QString>

class QRadioButton;

namespace dolvero {

// "Tipo de Impressão": the layout a report prints in, "Laser ou Tinta"
// (RBLaser) or "Matricial" (RBMatricial), preset from ImprimeMatricial of
// the dolvero.ini in the program's folder (SelecionaTipoImpressao), so that
// the computer's own printer is chosen. A form that prints puts it beside
// its "Imprimir" and hands matricial() to imprime (Impressao.h).
class TipoImpressao : public QGroupBox
{
    Q_OBJECT

public:
    explicit TipoImpressao(const QString &pastaPrograma, QWidget *parent = nullptr);

    QRadioButton *RBLaser;     // "Laser ou Tinta"
    QRadioButton *RBMatricial; // "Matricial"

    bool matricial() const;
};

} // namespace dolvero
