#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Laboratórios e Fabricantes": the makers of the products
// (LABORATORIOS). A laboratory made here has no code of its own: its record
// rule gives it 15000 plus the generator. ENTER moves to the next control
// wherever it is pressed, on a button too.
class TLaboratorios : public FormularioCadastro
{
    Q_OBJECT

public:
    TLaboratorios(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *DBEditNome;

protected:
    bool eventFilter(QObject *alvo, QEvent *event) override;
};

} // namespace dolvero::retaguarda
