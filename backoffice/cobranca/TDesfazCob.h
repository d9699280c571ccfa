#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Desfaz Cobrança de Boletos": undoes the open charges of a slip run for a
// range of customers, one bank account, a due-date range and, when the box
// is checked, one charge class, through PROC_DESFAZCOBRANCA on a transaction
// of its own. "Desfaz" closes the window whatever came of it.
class TDesfazCob : public QDialog
{
    Q_OBJECT

public:
    explicit TDesfazCob(TDatacliente &dm, QWidget *parent = nullptr);
    ~TDesfazCob() override;

    static const QString MensagemSucesso;       // "Cobrança desfeita com sucesso !!!"
    static const QString MensagemCodigoInvalido; // a code that is not a number
    static const QString MensagemDataInvalida;   // a due date that is not a date

    QLineEdit *Edit1;            // "Faixa de códigos: De"
    QLineEdit *Edit2;            // "até"
    QComboBox *IB_LookupCombo1;  // "Banco"
    QLineEdit *MaskEdit1;        // "Vencimento: De"
    QLineEdit *MaskEdit2;        // "até"
    QCheckBox *CheckBox1;        // "Classe de Cobrança"
    QComboBox *IB_LookupCombo2;  // the class
    QPushButton *BitBtn1;        // "Desfaz"

    Transacao IBTDesfaz;
    Consulta &ProcDesfaz;

private:
    void FormCreate();
    void BitBtn1Click();
    void desfaz();

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
