#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Setores de Entregas": the delivery sectors (SETORESENTREGA) of the town.
class TFrmSetoresEntrega : public FormularioCadastro
{
    Q_OBJECT

public:
    TFrmSetoresEntrega(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *DBEditNome;
};

} // namespace dolvero::retaguarda
