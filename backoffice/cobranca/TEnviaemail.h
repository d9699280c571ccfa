#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Envio de E-Mails": mails to their customers the slips of a due-date range
// or of a range of slip identities (compared as typed, case and all), of one
// charge class when the box is checked; only customers with an address are
// chosen. "Enviar E-mail" runs the slip mail and closes the window.
class TEnviaemail : public QDialog
{
    Q_OBJECT

public:
    explicit TEnviaemail(TDatacliente &dm, QWidget *parent = nullptr);
    ~TEnviaemail() override;

    QRadioButton *RadioButton1;   // "Envio por período de vencimento: De"
    QDateEdit *DateTimePicker1;
    QDateEdit *DateTimePicker2;   // "até"
    QRadioButton *RadioButton2;   // "Envio pelo número do boleto: De"
    QLineEdit *Edit1;
    QLineEdit *Edit2;             // "até"
    QCheckBox *CheckBox1;         // "Somente para a classe de cobrança"
    QComboBox *IB_LookupCombo1;   // the class
    QPushButton *BitBtn1;         // "Enviar E-mail"

private:
    void FormCreate();
    void habilita();
    void BitBtn1Click();

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
