#pragma once

#include "common/consulta/Consulta.h"
#include "common/relatorio/FormularioRelatorio.h"

class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Venda Diária": what the shop took each day of a period, by kind (cash
// sales, term sales less the day's down payments, receipts, agreement
// payments, down payments, Farmácia Popular sales) with the day's total,
// then on a page of its own the same kinds over the whole period and their
// total. Laser or dot-matrix, as chosen.
class TFeriaDiaria : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TFeriaDiaria(TDatacliente &dm, QWidget *parent = nullptr);
    ~TFeriaDiaria() override;

    // The kinds of takings, by their number (TIPO of the rows).
    static QString descricaoTipo(std::int64_t tipo);

    QLineEdit *MaskEdit1; // "De"
    QLineEdit *MaskEdit2; // "até"

    Consulta &Q;  // per day: DATA, TIPO, VALOR
    Consulta &Q2; // over the period: TIPO, VALOR

protected:
    Listagem listagem() override;
};

} // namespace dolvero::retaguarda
