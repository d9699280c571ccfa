#pragma once

#include "common/consulta/Consulta.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero::pos {

class TDatacliente;

// "Pesquisa de Clientes": the customer of a credit sale, or the consumer a
// cash sale's receipt names. It works on the data module's customer query
// (TBClientes), whose current row stays on the customer chosen: the credit
// sale is recorded for that row, its items see its agreement.
//
// In credit mode (as created) the choice passes the customer's checks, each
// asking the manager's password when it does not pass: blocked customer,
// blocked agreement, an instalment overdue beyond the company's tolerance
// (customers without agreement, when the company blocks them), an open debt
// that reached the customer's limit (when the company checks it) or the
// agreement's. A refused password leaves the form open on the customer and
// writes nothing. Then the birthday greeting, and the sale becomes a credit
// sale of the customer: the blackboard's StatusVenda, NumeroCliente,
// NomeCliente, EnderecoCliente and DocCliente; the sale screen's type and
// customer are handed back to it (clienteEscolhido). In identification mode (the property ModoIdentificacao, set by
// the sale screen's F3) nothing is checked and the sale stays a cash sale:
// the four customer keys and the customer shown. The form ends with Ok
// when a customer was chosen; ESC writes nothing.
class TSelClientes : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool ModoIdentificacao READ modoIdentificacao WRITE setModoIdentificacao)

public:
    static const QString NenhumSelecionado; // "Nenhum cliente foi selecionado!!!"

    explicit TSelClientes(TDatacliente &dm, QWidget *parent = nullptr);

    bool modoIdentificacao() const { return identificacao_; }
    void setModoIdentificacao(bool identificacao) { identificacao_ = identificacao; }

    // The oldest due date of the customer's open instalments, and the open
    // debt (:CODIGOCLIENTE); the persons the customer authorises (:CODIGO).
    Consulta QLimite;
    Consulta QDebito;
    Consulta TBPesAutor;

    QLabel *Label1;          // "Digite o código, nome ou convênio do cliente"
    QLineEdit *Edit1;        // the search
    QTableView *DBGrid1;     // CODIGO, NOME, CONVENIO
    QLabel *LblEndereco;
    QLabel *LblBairro;
    QLabel *LblCidade;
    QLabel *LblEstado;
    QLabel *LblTelefone;
    QLabel *LblLimite;       // "Limite de Compra:" (LIMITECLIENTE)
    QLabel *LblDebito;       // "Valor Devido:"
    QLabel *LblVencimento;   // "Primeiro Venc.:", or "Não tem"
    QTableView *DBGrid2;     // the authorised persons
    QLabel *LblObservacoes;
    QPushButton *BitBtn1;    // "&Selecionar Cliente"

    // The search typed: the customers whose code is the text, whose name
    // contains it or whose agreement is named so.
    void Edit1Change();
    // The current customer changed: its debt, its first due date and its
    // authorised persons.
    void DSClientesDataChange();
    void BitBtn1Click();

    void done(int resultado) override;

signals:
    // A customer chosen: "code - name" as the sale screen shows it, and
    // whether the sale became a credit sale (not in identification mode).
    void clienteEscolhido(const QString &cliente, bool aPrazo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool FormKeyDown(QWidget *alvo, int tecla);
    // The checks of a credit sale; false when a password was refused.
    bool verificaCredito(const fb::Row &cliente);
    bool pedeSenha(const QString &motivo);
    void aniversario(const fb::Row &cliente);
    void escolhe(const fb::Row &cliente);

    TDatacliente &dm_;
    bool identificacao_ = false;
};

} // namespace dolvero::pos
