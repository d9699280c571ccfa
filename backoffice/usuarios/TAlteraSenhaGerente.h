#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// "Senha-Gerente": the change of the company's manager password
// (PADRAO.SENHAGERENTE, kept as its hash). While none is set, the current
// password is the empty text; the new one is never empty.
class TAlteraSenhaGerente : public QDialog
{
    Q_OBJECT

public:
    // padrao: the company dataset (TBPadrao).
    TAlteraSenhaGerente(Consulta &padrao, QWidget *parent = nullptr);

    static const QString SenhaEmBranco; // "A nova Senha-Gerente não pode ficar em branco!!!"

    QLineEdit *Edit1;   // "Senha-Gerente Atual"
    QLineEdit *Edit2;   // "Nova Senha-Gerente"
    QLineEdit *Edit3;   // "Confirmação"
    QPushButton *BtnAltera; // "Alterar a senha"

private:
    void BtnAlteraClick();

    Consulta &padrao_;
};

} // namespace dolvero::retaguarda
