#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;

namespace dolvero::pos {

// A yes/no question of the card-payment messages, kept above the other
// windows: ENTER ends it with Yes, ESC with No; it cannot be closed otherwise.
class TAguarde : public QDialog
{
    Q_OBJECT

public:
    explicit TAguarde(QWidget *parent = nullptr);

    QLabel *Label1;  // the question, set by the caller
    QLabel *Label2;  // "ENTER = SIM ... ESC = NÃO"

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormKeyDown(QKeyEvent *event);
};

} // namespace dolvero::pos
