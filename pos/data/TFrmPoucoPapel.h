#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;

namespace dolvero::pos {

// The printer's low-paper warning, kept above the other windows: ENTER closes
// it (Ok).
class TFrmPoucoPapel : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPoucoPapel(QWidget *parent = nullptr);

    QLabel *Label1;  // "Atenção!!! Pouco Papel!!!"
    QLabel *Label2;  // "Pressione ENTER para continuar"

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormKeyDown(QKeyEvent *event);
};

} // namespace dolvero::pos
