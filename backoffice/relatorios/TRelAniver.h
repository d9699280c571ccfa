#pragma once

#include "common/relatorio/FormularioRelatorio.h"

class QComboBox;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Relatório de Aniversariantes": the customers and employees born in the
// month chosen ("Selecione o mês desejado", the current month at first),
// together, by the day of the month.
class TRelAniver : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TRelAniver(TDatacliente &dm, QWidget *parent = nullptr);

    QComboBox *ComboMes; // "01 - Janeiro" ... "12 - Dezembro"

protected:
    Listagem listagem() override;

private:
    Consulta &Q;
};

} // namespace dolvero::retaguarda
