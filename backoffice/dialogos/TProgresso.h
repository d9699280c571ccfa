#pragma once

#include <QDialog>
#include <QPointer>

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

// A progress window for the length of a run: shown with its text at
// position 0, moved with window messages pumped so that it repaints (user
// input waits),
// and closed when the object ends however the run ends (or before, by
// fecha(), ahead of the run's messages).
class ProgressoAberto
{
public:
    ProgressoAberto(QWidget *parent, const QString &texto, int maximo = 100);
    ~ProgressoAberto();
    ProgressoAberto(const ProgressoAberto &) = delete;
    ProgressoAberto &operator=(const ProgressoAberto &) = delete;

    void texto(const QString &texto);
    // `feitos` of `total` steps.
    void posicao(int feitos, int total);
    // One step more.
    void avanca();
    void fecha();

private:
    QPointer<TProgresso> janela_;
};

// The open progress window; nullptr when none.
extern TProgresso *Progresso;

} // namespace dolvero::retaguarda
