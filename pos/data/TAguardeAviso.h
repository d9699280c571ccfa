#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;

namespace dolvero::pos {

// A notice of the card-payment messages, kept above the other windows: ENTER
// ends it with Ok; it cannot be closed otherwise.
class TAguardeAviso : public QDialog
{
    Q_OBJECT

public:
    explicit TAguardeAviso(QWidget *parent = nullptr);

    QLabel *Label1;  // the notice, set by the caller
    QLabel *Label2;  // "TECLE ENTER PARA CONTINUAR"

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormKeyDown(QKeyEvent *event);
};

} // namespace dolvero::pos
