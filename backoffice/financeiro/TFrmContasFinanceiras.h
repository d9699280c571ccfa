#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Contas Financeiras": the accounts (CONTASFINANCEIRAS) that
// income and expense entries go to. An account in use by an entry cannot be
// deleted (the database refuses it).
class TFrmContasFinanceiras : public FormularioCadastro
{
    Q_OBJECT

public:
    TFrmContasFinanceiras(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *DBEditDescricao;
};

} // namespace dolvero::retaguarda
