#pragma once

#include <QDialog>

#include <cstdint>

class QPushButton;
class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Detalhamento do Extorno": the reversals recorded for one item of a
// Farmácia Popular sale (EXTORNOFP), by date and time. Shown modally; closing
// it closes its query.
class TDetExtornoFP : public QDialog
{
    Q_OBJECT

public:
    // The reversals of the item whose SEQUENCIAL is given.
    TDetExtornoFP(TDatacliente &dm, std::int64_t sequencialVenda, QWidget *parent = nullptr);

    // DATA, HORA, QUANTIDADEEXTORNADA, AUTORIZACAOEXTORNO, OPERADOR of
    // EXTORNOFP WHERE SEQUENCIALVENDA = :SEQUENCIALVENDA.
    Consulta &TBExtornos;

    QTableView *IB_Grid1;
    QPushButton *BitBtn1; // "Fechar"

    void done(int resultado) override;
};

} // namespace dolvero::retaguarda
