#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Configuração de Cartas de Cobrança": the kinds of collection letter that
// the customer-debts report offers.
class TConfigCartaCobranca : public FormularioCadastro
{
    Q_OBJECT

public:
    TConfigCartaCobranca(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *IB_Edit1; // DESCRICAO
};

} // namespace dolvero::retaguarda
