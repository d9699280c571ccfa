#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

namespace dolvero::pos {

class JanelaAguarde;

// The progress window of long loads ("Aguarde... Carga do Non-Stop em
// andamento."): a title, a gauge and a status line over a gradient from black
// (top) to green. It is non-modal and deletes itself when it closes. A message
// window open when it is created gives way to it and comes back (as a wait
// window) when it closes.
class TFrmNonStop : public QDialog
{
    Q_OBJECT

public:
    // janela: the data module's wait window operations.
    explicit TFrmNonStop(JanelaAguarde &janela, QWidget *parent = nullptr);
    ~TFrmNonStop() override;

    QLabel *Label1;        // the title
    QProgressBar *Gauge1;  // the progress
    QLabel *Label2;        // the status line

    // The progress window that is open now; nullptr when there is none.
    static TFrmNonStop *aberta();

    // The height of each of the gradient's 256 bands for a client height.
    static int alturaFaixa(int alturaCliente) { return (alturaCliente + 255) / 256; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void encerra();

    JanelaAguarde &janela_;
    QString mensagemGuardada_;
    bool fechada_ = false;
};

} // namespace dolvero::pos
