#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/dinheiro/Money.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;

// "Recebimentos": the checkout's receipt of a customer's instalments or of
// an agreement remittance. The sale screen opens it with F8 over page 0:
//
//     PDV->ChamaFormulario("TRecebimentos", ModoFormulario::Modal);
//
// ENTER on a customer loads the debt with its fines as of the server's date
// (PROC_RETORNADEBITOCLIENTE), the day the recording works the debt out for
// again; the amount to pay may be all of it or part, the instalments chosen
// with F5, each up to what it owes with its fine (their amounts kept in the
// shared PARCELADECOMPRA.PAGAMENTOSELETIVO), the whole debt less the settlement
// discount on the balance not yet due (F10), with a discount or surcharge
// under the manager's password (F11). F9 picks an open remittance instead.
// Confirming hands the amount over to the sale screen's payment page, where
// the receipt is recorded; the form records nothing. F6 and F7 show the
// customer's statements, SPACE prints them. ESC steps back: from a panel or
// statement, then from the loaded customer, then out of the form.
class TRecebimentos : public QDialog
{
    Q_OBJECT

public:
    static const QString Nenhum; // Label11 with no customer loaded

    explicit TRecebimentos(TDatacliente &dm, QWidget *parent = nullptr);

    // The form's statements.
    Transacao IBTRetornaDebito;   // read-committed, read-write
    Consulta ProcRetornaDebito;   // PROC_RETORNADEBITOCLIENTE(:CODIGOCLIENTE, the server's date)
    Consulta QDemo;               // PROC_ITENSDEBITOCLIENTE(:CODIGOCLIENTE)
    Consulta QDemoParc;           // every instalment of a customer with one open
    Consulta QExec;               // clears the customer's selective marks
    Consulta TBQuitacaoTotal;     // the open balance not yet due
    Consulta TBItensParcelas;     // the products of the current instalment's sale
    Consulta TBRemessa;           // remittances by number or agreement name (:REMESSA)
    Consulta TBItensRemessa;      // the customers of the current remittance

    // Components.
    QLineEdit *IB_SearchEdit1;    // the customer search
    QTableView *IB_Grid1;         // TBClientes: CODIGO, NOME, CONVENIO, MATRICULA
    QLabel *Label11;              // "Nenhum", the customer's name, or "Convênio " + name
    QLabel *Label6;               // owed
    QLabel *Label7;               // fines
    QLabel *Label15;              // "Desc./Acrésc.:", "Desconto:" or "Acréscimo:"
    QLabel *Label16;              // the adjustment
    QLabel *Label8;               // total
    CurrencyEdit *hhfCurrencyEdit2; // "Valor a pagar:"
    QPushButton *Button1;         // confirms
    QPlainTextEdit *Richedit1;    // the statements
    QFrame *PnSeletivo;           // the selective payment
    QTableView *DBGParcelas;      // TBParcelas with each fine, "Valor a Pagar" editable
    QTableView *DBGItensParcelas;
    QPushButton *BitBtn1;         // "F12 - Concluir Seleção"
    QFrame *PnRemessa;            // the remittances
    QLineEdit *EdRemessa;         // "Digite o número da remessa ou nome do convênio"
    QTableView *DBGRemessa;
    QTableView *DBGItensRemessa;
    QPushButton *Button2;         // "F12 - RECEBER CONVÊNIO"

    // The receipt's state.
    Money devido() const { return devido_; }
    Money multa() const { return multa_; }
    // The server's date the debt was loaded for (invalid before a load).
    QDate diaDebito() const { return diaDebito_; }
    Money ajuste() const { return ajuste_; }
    Money totalSeletivo() const { return totalSeletivo_; }
    bool convenio() const { return convenio_; }
    QString seletivo() const { return seletivo_; }
    bool clienteCarregado() const;

    // The handlers, by the steps of the form.
    void IB_SearchEdit1KeyPress();   // ENTER: the current customer's debt
    void Button1Click();             // confirmation
    void F11DescontoAcrescimo();
    void F5PagamentoSeletivo();
    void BitBtn1Click();             // end of the selection
    void F10QuitacaoTotal();
    void F6DemonstrativoDetalhado();
    void F7DemonstrativoSimplificado();
    void F9Remessas();
    void Button2Click();             // receive the remittance
    void Esc();
    void ImprimeDemonstrativo();     // SPACE on the statement
    void IB_Grid1DblClick();

    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool FormKeyDown(QObject *alvo, int tecla);
    void montaTela();
    // Step 1.4: no customer loaded, every amount at zero.
    void zeraCliente();
    void mostraAjuste(const QString &legenda, Money valor, bool vermelho);
    void mostraTotal();
    // Refusals of the confirmation: the controls back as they were.
    void liberaControles(bool editavel);
    bool temDebito() const;
    // The checks of F6 and F7, then the statement's rows read for the
    // current customer (QDemo in `ordem`, or in the order it has when
    // empty); the customer, or none when refused.
    std::optional<fb::Row> leDemonstrativo(const QString &ordem);
    void mostraDemonstrativo(const QStringList &linhas);
    void fechaPaineis();
    bool painelAberto() const;
    void Edit1Change();
    void EdRemessaChange();

    TDatacliente &dm_;
    Money devido_;
    Money multa_;
    QDate diaDebito_;
    Money ajuste_;
    Money totalSeletivo_;
    bool convenio_ = false;
    QString seletivo_ = QStringLiteral("N");
    bool carregando_ = false; // the form moves the customer list itself
};

} // namespace dolvero::pos
