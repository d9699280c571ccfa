#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dolvero::pos {

class TDatacliente;

// The salesperson choice ("Seleção de Vendedor"), opened modally when the sale
// is recorded and the company asks for the salesperson:
//
//     if (ChamaFormulario("TSelVendedor", ModoFormulario::Modal) == ModalResult::Ok)
//         ... CodigoAtendente is the chosen employee's code
//
// The code typed is checked against the employees (the data module's
// FUNCIONARIOS query) when the field is left. The form ends with Ok only
// through "Selecionar Vendedor" with an employee shown, which sets the
// form's CodigoAtendente and hands it back to the sale screen that opened it
// (vendedorEscolhido); it cannot be closed
// while no employee is shown. On closing the FUNCIONARIOS query goes back to
// the session user.
class TSelVendedor : public QDialog
{
    Q_OBJECT

public:
    explicit TSelVendedor(TDatacliente &dm, QWidget *parent = nullptr);

    QLabel *Label1;        // "Código do Vendedor:"
    QLineEdit *Edit1;      // the code
    QLabel *Label2;        // the employee's name, shown when the code is known
    QPushButton *BitBtn1;  // "Selecionar Vendedor"

    // The employee chosen with "Selecionar Vendedor"; nothing before.
    std::optional<int> CodigoAtendente;

    // Leaving the code field: shows the employee's name, or refuses.
    void Edit1Exit();
    void BitBtn1Click();

    void reject() override;
    void done(int resultado) override;

signals:
    // "Selecionar Vendedor": the chosen employee's code.
    void vendedorEscolhido(int codigo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void recusa(const QString &mensagem);

    TDatacliente &dm_;
    std::optional<std::int64_t> usuario_; // the session user at creation
    int codigoMostrado_ = 0;
};

} // namespace dolvero::pos
