#pragma once

#include "common/consulta/Consulta.h"
#include "common/dinheiro/Money.h"
#include "common/inicio/Terminal.h"

#include <QDialog>
#include <QStringList>

class QComboBox;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;

// "Cartao": a card payment typed in on the payment page (F4): the brand
// ("Administradora", the fixed brands and those of table CARTOES), the
// operation (credit or debit, asked but not kept) and the amount. Leaving
// the amount checks them and records one AUXCARTAO row of the terminal it
// is given (TEF 'N'), hands the amount back to the sale screen
// (cartaoGravado) and ends the form with Ok. ESC leaves without a card.
class TCartao : public QDialog
{
    Q_OBJECT

public:
    TCartao(TDatacliente &dm, const Terminal &terminal, QWidget *parent = nullptr);

    // The brands of the shop's own register (DESCRICAO of CARTOES).
    Consulta TBCartoes;

    QComboBox *CbAdministradora;
    QComboBox *CbOperacao;          // "CRÉDITO", "DÉBITO"
    CurrencyEdit *hhfCurrencyEdit3; // "Valor"

    // The brands offered: the fixed ones and the register's, in capitals,
    // sorted; a brand of the register that is one of the fixed ones is
    // listed twice.
    static QStringList administradoras(const QStringList &doCadastro);

    void hhfCurrencyEdit3Exit();
    void done(int resultado) override;

signals:
    void cartaoGravado(dolvero::Money valor);

private:
    TDatacliente &dm_;
    const Terminal terminal_;
    bool gravado_ = false;
};

} // namespace dolvero::pos
