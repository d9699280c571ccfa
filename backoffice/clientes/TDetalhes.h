#pragma once

#include "common/consulta/ModeloConsulta.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// The columns of a sale's items in the windows of an account's details.
std::vector<ColunaGrade> colunasItensVenda();

// "Lançamento Detalhado das Compras": the items of one purchase of a
// customer's account. A purchase of a Farmácia Popular request (solicitacao
// not 0) shows the request's medicines with what the government and the
// patient paid, and the sale's surcharge and discount (GridFarmaciaPopular);
// any other shows the sale's items that were not cancelled (GridItens).
class TDetalhes : public QDialog
{
    Q_OBJECT

public:
    TDetalhes(TDatacliente &dm, std::int64_t venda, std::int64_t solicitacao, QWidget *parent = nullptr);

    QTableView *GridItens;
    QTableView *GridFarmaciaPopular;
    Consulta *QItens;
    Consulta *QFarmaciaPopular;
};

} // namespace dolvero::retaguarda
