#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QComboBox;
class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Lançamentos Financeiros": the ledger items
// (LANCAMENTOSFINANCEIROS), kinds of income ('R', "RECEITA") and expense
// ('D', "DESPESA") that classify the entries of "Receitas e Despesas". The
// search finds codes beginning with the text and names containing it.
class TLancamentosFinanceiros : public FormularioCadastro
{
    Q_OBJECT

public:
    TLancamentosFinanceiros(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *DBEditNome;
    QComboBox *DBComboTipo;
};

} // namespace dolvero::retaguarda
