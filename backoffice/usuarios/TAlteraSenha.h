#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// "Alteração de Senha": the change of the current employee's password. OK
// saves the new password's hash when the current password is right and the
// new one, not empty, equals its confirmation; otherwise "Erro na alteração
// da Senha !!!", the three edits cleared, and another attempt.
class TAlteraSenha : public QDialog
{
    Q_OBJECT

public:
    // funcionarios: the employee dataset on the employee whose password changes.
    TAlteraSenha(Consulta &funcionarios, QWidget *parent = nullptr);

    QLineEdit *Edit1;   // "Senha atual"
    QLineEdit *Edit2;   // "Nova senha"
    QLineEdit *Edit3;   // "Confirmação"
    QPushButton *BtnOK; // "OK"

private:
    void BtnOKClick();

    Consulta &funcionarios_;
};

} // namespace dolvero::retaguarda
