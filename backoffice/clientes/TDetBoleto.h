#pragma once

#include <QDialog>
#include <QString>

class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Detalhamento da Cobrança de Boletos": the instalments charged in one slip
// ("Prestações cobradas no Boleto") and, under them, the items of the sale
// of the instalment selected ("Itens referentes a cada prestação").
class TDetBoleto : public QDialog
{
    Q_OBJECT

public:
    TDetBoleto(TDatacliente &dm, const QString &boleto, QWidget *parent = nullptr);

    QTableView *GridPrestacoes;
    QTableView *GridItens;
    Consulta *QBoletoDetalhado;
    Consulta *QItens;

private:
    void mostraItens();
};

} // namespace dolvero::retaguarda
