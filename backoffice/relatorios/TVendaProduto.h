#pragma once

#include "common/consulta/Consulta.h"
#include "common/relatorio/FormularioRelatorio.h"

class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Relatório de Lucratividade": per product, what the valid sales of a
// period took against what they cost at the product's current cost price,
// and the profit, with the sums of the three. 'Vale' rows and rows of no
// quantity (or less: pseudo-items, returns) are left out. Laser only.
class TVendaProduto : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TVendaProduto(TDatacliente &dm, QWidget *parent = nullptr);
    ~TVendaProduto() override;

    QLineEdit *MaskEdit1; // "De"
    QLineEdit *MaskEdit2; // "até"

    Consulta &Q;

protected:
    Listagem listagem() override;
};

} // namespace dolvero::retaguarda
