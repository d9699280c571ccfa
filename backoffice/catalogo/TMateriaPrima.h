#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Matéria-Prima": the raw materials of the products made in the
// shop (MATERIAPRIMA), with their unit and their own stock. The stock is
// only shown: it grows when products are sent to production.
class TMateriaPrima : public FormularioCadastro
{
    Q_OBJECT

public:
    TMateriaPrima(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *DBEditMateriaPrima;
    QComboBox *DBCBUnidade;
    QLabel *LabelEstoque;

private:
    void mostraEstoque();
};

} // namespace dolvero::retaguarda
