#pragma once

#include "common/consulta/Consulta.h"

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;

// "Local de Entrega": where a sale is delivered, kept on the sale
// blackboard (NomeEntrega, EnderecoEntrega, BairroEntrega, CidadeEntrega,
// TelefoneEntrega, SetorEntrega, TrocoEntrega) until the sale is recorded.
// The sale screen opens it with F9:
//
//     PDV->ChamaFormulario("TFrmLocalEntrega", ModoFormulario::Modal);
//
// It shows what was last confirmed in this sale; a credit sale's customer
// fills an empty form. A phone of ten digits, when the field is left, is
// looked up (every time, for the phone as it is then): the latest delivery
// to it fills name, address, district, city and sector, or else the
// customer with that phone; a phone of other than ten digits changes
// nothing. F3 picks a customer (TFrmSelClientes). "Cadastrar entrega"
// writes the keys; ESC leaves without writing.
class TFrmLocalEntrega : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLocalEntrega(TDatacliente &dm, QWidget *parent = nullptr);

    Consulta TBSetorEntrega; // the sectors, by name
    Consulta Q;              // the phone's latest delivery, or its customer (:TELEFONE)

    QLineEdit *Edit1;        // "Nome"
    QLineEdit *Edit2;        // "Endereço"
    QLineEdit *Edit3;        // "Bairro"
    QLineEdit *Edit4;        // "Cidade"
    QLineEdit *MaskEdit1;    // "Telefone": (99)9999-9999
    QComboBox *DBLookupComboBox1; // "Setor"
    CurrencyEdit *hhfCurrencyEdit1; // "Troco p/"
    QPushButton *BitBtn1;    // "Cadastrar entrega"

    // The phone with its punctuation, as it is stored.
    QString telefone() const;
    void setTelefone(const QString &telefone);
    // The sector shown (0: none).
    int setor() const;

    void MaskEdit1Exit();
    void BitBtn1Click();
    void F3SelecionaCliente();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void posicionaSetor(int codigo);
    QString cidadeDaEmpresa();

    TDatacliente &dm_;
    bool mostrado_ = false;
};

} // namespace dolvero::pos
