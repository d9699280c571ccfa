#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace dolvero::retaguarda {

// "Aguarde o Processamento...": the progress window of long runs and
// downloads. The caller sets Label1 and the gauge's maximum, shows it,
// advances the gauge while pumping window messages and closes it; it frees
// itself when closed. The data module's FTPWork finds it by its object name
// "Progresso" and moves its gauge.
class TProgresso : public QDialog
{
    Q_OBJECT

public:
    explicit TProgresso(QWidget *parent = nullptr);
    ~TProgresso() override;

    QLabel *Label1;       // "Processando dados..." until the caller sets it
    QProgressBar *Gauge1; // navy
};

// The open progress window; nullptr when none.
extern TProgresso *Progresso;

} // namespace dolvero::retaguarda
