#pragma once

#include "backoffice/estoque/ProcedimentoEstoque.h"
#include "common/consulta/Consulta.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Inventário Inicial de Estoque de Produtos": the shop's one-time initial
// inventory. While it is open (PADRAO.DATACONFIRMACAOESTOQUE empty) products
// searched by code, auxiliary code or name are counted into INVENTARIOINICIAL
// (the window's TBInvInicial) and removed from it; the confirmation
// (PROC_CONFIRMAESTOQUEINICIAL) applies the counts to the products' stock
// and dates it, after which the window is read-only and the checkouts may
// start selling.
//
// By keys alone: the code or name, ENTER, ENTER on the product found, the
// quantity, ENTER, ENTER on "Lançar Item"; the search then has the focus,
// its text selected, for the next product.
class TFrmInventarioInicial : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmInventarioInicial(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString Cabecalho;          // "INVENTÁRIO INICIAL CONFIRMADO EM: "
    static const QString NaoConfirmado;      // "NÃO CONFIRMADO"
    static const QString NenhumProduto;      // "Nenhum produto foi selecionado para ser lançado!!!"
    static const QString QuantidadeInvalida; // "A quantidade deve ser maior que zero!!!"
    static const QString JaLancado;          // "Este lançamento já foi feito!!!"
    static const QString ListaVazia;         // "Não há nenhum item cadastrado!!!"
    static const QString ConfirmaExclusao;   // "Confirma a exclusão?"
    static const QString InventarioVazio;    // "Seu inventário está vazio. Mesmo assim você deseja confirmá-lo ?"
    static const QString ConfirmaDefinitivo; // "Após a confirmação do inventário inicial, ..."
    static const QString Confirmado;         // "Inventário confirmado com sucesso!!!"

    // The items counted.
    Consulta &TBInvInicial;
    // The product search: CODIGO, PRODUTO (name and presentation),
    // LABORATORIO, UNIDADE; parameter PRODUTO, the text searched.
    Consulta &QProdutos;
    // EXECUTE PROCEDURE PROC_CONFIRMAESTOQUEINICIAL in the window's own transaction.
    ProcedimentoEstoque ProcConfirmaEstoque;

    QLabel *LblConfirmacao;      // the heading
    QLabel *Label1;              // "Digite o código ou nome do produto"
    QLineEdit *Edit1;            // the search
    QTableView *IB_Grid1;        // the products found
    QLabel *Label2;              // "Quantidade"
    CurrencyEdit *CurrencyEdit1; // "0.000", 1.000 at first
    QLabel *Label3;              // "Para produtos fracionados" / "lançar o estoque fracionado"
    QPushButton *BtnLancar;      // "Lançar Item"
    QTableView *IB_Grid2;        // the items counted (TBInvInicial)
    QPushButton *BtnExcluir;     // "Excluir Item"
    QPushButton *BtnConfirmar;   // "Confirmar Inventário Inicial"

    void BtnLancarClick();
    void BtnExcluirClick();
    void BtnConfirmarClick();

    // Closes and unprepares the window's statements and TBInvInicial, then
    // the window.
    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Edit1Change();
    // The search takes the focus with its text selected, for the next product.
    void focaPesquisa();
    // The heading and the buttons by the company's confirmation date.
    void mostraConfirmacao();

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
