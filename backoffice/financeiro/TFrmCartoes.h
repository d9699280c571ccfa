#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Cartões": the credit and debit card brands (CARTOES) that
// the checkout's card payment offers.
class TFrmCartoes : public FormularioCadastro
{
    Q_OBJECT

public:
    TFrmCartoes(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *DBEditDescricao;
};

} // namespace dolvero::retaguarda
