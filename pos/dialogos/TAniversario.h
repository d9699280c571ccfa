#pragma once

#include <QDialog>
#include <QTimer>

class QKeyEvent;
class QLabel;

namespace dolvero::pos {

// The birthday greeting shown when a customer chosen for a credit sale has a
// birthday today. "FELIZ ANIVERSÁRIO !!!" blinks; any key closes the greeting.
class TAniversario : public QDialog
{
    Q_OBJECT

public:
    // nomeEmpresa: the shop's name (PADRAO.NOME).
    explicit TAniversario(const QString &nomeEmpresa, QWidget *parent = nullptr);

    QLabel *Label1;  // "FELIZ ANIVERSÁRIO !!!", blinking
    QLabel *Label2;  // "São os mais sinceros votos de "
    QLabel *Label3;  // the shop's name
    QLabel *Label4;  // "para o amigo de hoje e sempre"
    QLabel *Label5;  // the customer's name, set by the caller

    // Toggles the visibility of Label1 every 500 ms.
    QTimer Timer1;

    void Timer1Timer();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormKeyDown(QKeyEvent *event);
};

} // namespace dolvero::pos
