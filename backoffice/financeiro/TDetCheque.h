#pragma once

#include <QDialog>

#include <cstdint>

class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Detalhamento de Cheques": the items of the sale a cheque paid, with the
// operator of the till session that sold them ("EXCLUÍDO" when that employee
// no longer exists).
class TDetCheque : public QDialog
{
    Q_OBJECT

public:
    TDetCheque(TDatacliente &dm, std::int64_t venda, QWidget *parent = nullptr);

    Consulta *QVendas;
    QTableView *GridVendas;
};

} // namespace dolvero::retaguarda
