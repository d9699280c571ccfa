#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// "Cadastro de Senha": the first password of an employee, asked when a row
// is saved without one. OK with two equal texts puts the password's hash
// into SENHA of the row being saved and ends with Ok; closed any other way
// the row keeps no password (and the register does not save it).
class TCadSenha : public QDialog
{
    Q_OBJECT

public:
    // funcionarios: the employee dataset, with the row being saved.
    TCadSenha(Consulta &funcionarios, QWidget *parent = nullptr);

    QLabel *Label1;     // the instruction
    QLineEdit *Edit1;   // "Senha"
    QLineEdit *Edit2;   // "Confirmação"
    QPushButton *BtnOK; // "OK"

private:
    void BtnOKClick();

    Consulta &funcionarios_;
};

} // namespace dolvero::retaguarda
