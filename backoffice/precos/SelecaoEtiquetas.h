#pragma once

#include "common/dinheiro/Money.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace dolvero::retaguarda {

// A product chosen for labels: its codes, its name, how many labels and the
// price they show.
struct ProdutoEtiqueta
{
    QString codigoDeBarras;
    QString codigoAuxiliar;
    QString produto;
    int quantidade = 1;
    Money valor;
};

// The products chosen for labels, kept in memory while the label window is
// open, as its grid shows them: "Código de Barras", "Código Auxiliar",
// "Produto", "Quant.Etiq." and "Preço" ("0.00"). The count and the price
// can be changed in the grid: a count from 0 to 999999, a price typed as
// an amount ("12,50"); anything else is refused and the row keeps its
// value.
class SelecaoEtiquetas : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Coluna { CodigoDeBarras, CodigoAuxiliar, Produto, Quantidade, Valor, Colunas };

    static constexpr int QuantidadeMaxima = 999999;

    explicit SelecaoEtiquetas(QObject *parent = nullptr);

    const std::vector<ProdutoEtiqueta> &produtos() const { return produtos_; }
    bool vazia() const { return produtos_.empty(); }

    void acrescenta(ProdutoEtiqueta produto);
    void remove(int linha);
    void limpa();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    std::vector<ProdutoEtiqueta> produtos_;
};

} // namespace dolvero::retaguarda
