#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QComboBox;
class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Formas de Pagamento": the payment methods (FORMASPAGAMENTO)
// that the checkout offers, with their discount and the kind of sale they
// belong to (the caption itself is stored). ENTER moves to the next control
// wherever it is pressed, on a button too.
class TFormasPag : public FormularioCadastro
{
    Q_OBJECT

public:
    TFormasPag(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *DBEditNome;
    QLineEdit *DBEditDesconto;
    QComboBox *DBComboTipo;

protected:
    bool eventFilter(QObject *alvo, QEvent *event) override;
};

} // namespace dolvero::retaguarda
