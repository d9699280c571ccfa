#pragma once

#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"
#include "common/fb/Value.h"
#include "pos/pagamentos/CalculoDesconto.h"

#include <QDialog>

#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;

// "Descontos ou Acréscimos": one discount or surcharge, typed in reais, as a
// percentage (F5 to F8) or as the final value the customer pays (F9), over
// the amount of its mode, which its opener sets before showing it:
//
//     tela.ChamaFormulario("TDescontos", ModoFormulario::Modal,
//                          [](QWidget &form) { form.setProperty("Modo", 1); });
//
// The sale screen that opens it gives it its sale when it is made (Venda)
// and receives its result (ajusteGravado, descontoItemGravado).
// - 1, the whole sale: the base is the sale total; "Cadastrar " hands the
//   adjustment back (ajusteGravado, negative for a discount), which becomes
//   the sale screen's ValorAcrescimoDesconto and the blackboard's
//   ValorDesconto.
// - 2, a receipt: the base is the receipt's (defineRecebimento); the same
//   result, which the receipts form reads (ajuste()).
// - 4, one item (discounts only): the sale's product is the item's, and the
//   opener sets the properties QuantidadeItem (a Quantity) and the row's
//   texts Produto, Quantidade, ValorUnitario, SubTotal, Desconto and
//   ValorTotal. The base is the list value (PRECOVENDA x quantity); the
//   value at the sale's prices is the credit or cash price of the sale type
//   times the quantity; both are taken to the cent, as the row keeps them.
//   "Cadastrar " hands the discount back (descontoItemGravado, the sale
//   screen's DescontoItem), after the manager's password when the discount
//   goes beyond the subclass's maximum (or the sale is on credit) and
//   beyond what the price list gives.
// ESC leaves without a result.
class TDescontos : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int Modo READ modo WRITE setModo)

public:
    using Tipo = CalculoDesconto::Tipo;

    // What the sale screen gives the form: its total (mode 1), whether it is
    // a credit sale, and the product row of the item (mode 4).
    struct Venda
    {
        Money total;
        bool aPrazo = false;
        std::optional<fb::Row> produto;
    };

    // Without a sale (a receipt's adjustment, mode 2).
    explicit TDescontos(TDatacliente &dm, QWidget *parent = nullptr);
    TDescontos(TDatacliente &dm, Venda venda, QWidget *parent = nullptr);

    int modo() const { return modo_; }
    void setModo(int modo) { modo_ = modo; }
    // Mode 2: the amount the receipt's adjustment applies to, and whether
    // it is a selective payment (the caption reads "Pag.Seletivo:").
    void defineRecebimento(Money base, bool seletivo);

    // The final value.
    QWidget *PnValorFinal;
    QLabel *Label1;          // "Digite o valor a ser pago pelo cliente"
    CurrencyEdit *ValorPagar;
    // The keys of modes 1 and 2, with the note.
    QWidget *PnTeclas;
    // Mode 4: its keys and the automatic discounts of the product.
    QWidget *PnAutomaticos;
    QLabel *LblDescMaximo;
    QLabel *LblDescVista;
    QLabel *LblDescPrazo;
    // Mode 4: the item row.
    QWidget *PnProduto;
    QLabel *LblProduto;
    QLabel *LblQuantidade;
    QLabel *LblValorUnitario;
    QLabel *LblSubtotal;
    QLabel *LblDescontoAtual;
    QLabel *LblValorTotal;
    // The adjustment typed.
    QWidget *PnDesconto;
    QLabel *LblTituloBase;   // "Valor da Venda:", "Pag.Seletivo:" or "Valor Produto:"
    QLabel *LblBase;
    QLabel *LblTipo;         // "Desconto(R$):", "Desconto(%):", "Acréscimo(R$):", "Acréscimo(%):"
    CurrencyEdit *Desconto;
    QLabel *LblValorPagar;   // "Valor a Pagar:"
    QPushButton *BitBtn1;    // "Cadastrar "

    Tipo tipo() const { return tipo_; }
    // The adjustment worked out: negative for a discount in modes 1 and 2;
    // the discount in mode 4.
    Money ajuste() const { return ajuste_; }
    // Mode 4: the list value and the value at the sale's prices, to the cent.
    Money valorLista() const { return base_; }
    Money valorDeVenda() const { return valorVenda_; }

    // F5 to F8 (a kind) and F9 (the final value).
    void EscolheTipo(Tipo tipo);
    void ValorFinal();
    void DescontoExit();
    void ValorPagarExit();
    void BitBtn1Click();

signals:
    // "Cadastrar " in modes 1 and 2: the adjustment (negative for a discount).
    void ajusteGravado(dolvero::Money ajuste);
    // "Cadastrar " in mode 4: the item's discount.
    void descontoItemGravado(dolvero::Money desconto);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    bool FormKeyDown(int tecla);
    CalculoDesconto::Modo modoCalculo() const;
    // Works out the adjustment of a value of the current kind (DescontoExit).
    void calcula(Money valor);
    void recusa(const QString &mensagem);
    void recusaValorFinal(const QString &mensagem);
    void mostraAPagar(Money valor);
    void mostraBase();
    bool aPrazo() const;

    TDatacliente &dm_;
    Venda venda_;
    int modo_ = 1;
    Tipo tipo_ = Tipo::Nenhum;
    Money ajuste_;
    Money base_;              // sale total, receipt base or list value
    Money baseRecebimento_;
    bool seletivo_ = false;
    Money valorVenda_;        // mode 4, to the cent
    Money valorVendaExato_;   // mode 4, as the price times the quantity gives it
    Money maximo_;            // mode 4: the subclass's maximum discount in reais
    bool mostrado_ = false;
    bool trocando_ = false; // the form switches its groups: no exit of the operator's
};

} // namespace dolvero::pos
