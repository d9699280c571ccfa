#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Entregadores": the couriers (ENTREGADORES) who take the deliveries.
class TFrmEntregadores : public FormularioCadastro
{
    Q_OBJECT

public:
    TFrmEntregadores(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *DBEditNome;
};

} // namespace dolvero::retaguarda
