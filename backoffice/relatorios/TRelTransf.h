#pragma once

#include "common/relatorio/FormularioRelatorio.h"

class QLineEdit;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Relatório de Transferências": the stock sent to production in a period
// ("De" ... "até", today at first), by date and time.
class TRelTransf : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TRelTransf(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *MaskEdit1; // "De"
    QLineEdit *MaskEdit2; // "até"

protected:
    Listagem listagem() override;

private:
    Consulta &Q;
};

} // namespace dolvero::retaguarda
