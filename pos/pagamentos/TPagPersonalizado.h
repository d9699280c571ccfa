#pragma once

#include "common/consulta/Consulta.h"
#include "common/dinheiro/Money.h"
#include "pos/pagamentos/Parcelamento.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;

// "Parcelamento Personalizado": a credit sale's own schedule, opened by F12
// of TFormaPagamento with the sale that form was given. The terminal's
// AUXPARCELAMENTO rows are the plan: the form starts with none, each
// "Adicionar Parcela" adds one (a due date from the server's today on, an
// amount above zero and within what is left; the table's key refuses a due
// date twice, and nothing is left pending), and "F12 - Cadastrar o
// Parcelamento" takes the plan when the entry and the rows come to the
// purchase (the total the sale screen shows) to the cent: the entry and the
// number of instalments (the rows, plus the entry) go to the blackboard and
// back (planoGravado). The entry is fixed before the first row. Closing
// without the plan (ESC) deletes the rows, so a half-made plan never
// reaches the sale.
class TPagPersonalizado : public QDialog
{
    Q_OBJECT

public:
    static const QString DataInvalida; // "Data Inválida!!!"

    TPagPersonalizado(TDatacliente &dm, const parcelamento::Venda &venda, QWidget *parent = nullptr);

    // SUM(VALOR) of the terminal's rows (:CAIXA).
    Consulta TBSomaParcelas;
    // The server's date, with which due dates are compared.
    QDate Hoje;

    CurrencyEdit *EdtEntrada;       // "Valor da Entrada:"
    QLineEdit *EdtVencimento;       // the due date, "99/99/9999"
    CurrencyEdit *EdtValorParcela;  // "Valor da Parcela"
    QPushButton *BtnAdicionar;      // "Adicionar Parcela"
    QPushButton *BtnExcluir;        // "Excluir Parcela"
    QTableView *DBGrid1;            // the terminal's rows: "Vencimento", "Valor"
    QLabel *LblValorCompra;         // "Valor da Compra:"
    QLabel *LblCadastradas;         // "Parcelas Cadastradas:" entry + rows
    QLabel *LblACadastrar;          // "Parcelas a Cadastrar:" purchase - entry - rows
    QPushButton *BitBtn1;           // "F12 - Cadastrar o Parcelamento"

    // Refreshes the sum of the rows and the two totals below the purchase.
    void SomaParcelas();
    bool EdtEntradaExit();
    void BtnAdicionarClick();
    void BtnExcluirClick();
    void BitBtn1Click();

    void done(int resultado) override;

signals:
    // The plan taken: the number of instalments (the rows, plus the entry)
    // and the entry.
    void planoGravado(int parcelas, dolvero::Money entrada);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Money somaDasParcelas();
    int linhas();
    void recusa(QWidget &campo, const QString &mensagem);

    TDatacliente &dm_;
    const parcelamento::Venda venda_;
    const Money compra_;
};

} // namespace dolvero::pos
