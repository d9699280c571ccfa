#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;

namespace dolvero::pos {

// The printer's retry question, kept above the other windows: ENTER ends it
// with Yes, ESC with No, other keys clear the result. It closes only after
// ENTER or ESC and takes the focus back whenever it loses it.
class TFrmTentarNovamente : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmTentarNovamente(QWidget *parent = nullptr);

    QLabel *Label1;  // "A impressora não responde !!! " / "Tentar novamente ?"
    QLabel *Label2;  // "ENTER PARA SIM ... ESC PARA NÃO"

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormKeyDown(QKeyEvent *event);
    void FormDeactivate();
};

} // namespace dolvero::pos
