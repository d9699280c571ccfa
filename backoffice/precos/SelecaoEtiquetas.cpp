/*
 * Holds the chosen products in a vector and offers them to a grid as an editable table. Rows come
 * and go through acrescenta, remove and limpa, which announce each change to the views, while
 * edits come from the grid through setData. The enum Coluna ties the parts together: data,
 * headerData, flags and setData go by its values, so a new column has to be handled in each of
 * them.
 */
#include "backoffice/precos/SelecaoEtiquetas.h"

namespace dolvero::retaguarda {

SelecaoEtiquetas::SelecaoEtiquetas(QObject *parent) : QAbstractTableModel(parent) {}

// The size before the insertion is the index of the new row. A product added twice gets two rows,
// as nothing is merged.
void SelecaoEtiquetas::acrescenta(ProdutoEtiqueta produto)
{
    const int linha = int(produtos_.size());
    beginInsertRows({}, linha, linha);
    produtos_.push_back(std::move(produto));
    endInsertRows();
}

// An index outside the list is ignored, such as the -1 a view gives when it has no current row.
void SelecaoEtiquetas::remove(int linha)
{
    if (linha < 0 || linha >= int(produtos_.size()))
        return;
    beginRemoveRows({}, linha, linha);
    produtos_.erase(produtos_.begin() + linha);
    endRemoveRows();
}

void SelecaoEtiquetas::limpa()
{
    beginResetModel();
    produtos_.clear();
    endResetModel();
}

// A table has no child rows: Qt asks this for cells as well, and a valid parent must give 0.
int SelecaoEtiquetas::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(produtos_.size());
}

int SelecaoEtiquetas::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Colunas;
}

QVariant SelecaoEtiquetas::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(produtos_.size()))
        return {};
    const ProdutoEtiqueta &p = produtos_[std::size_t(index.row())];
    // Relies on Quantidade and Valor being the last columns of the enum; a text column placed
    // after them would be right-aligned too.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Quantidade ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // Display and editing share one text, so the editor opens with what the cell shows.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case CodigoDeBarras:
        return p.codigoDeBarras;
    case CodigoAuxiliar:
        return p.codigoAuxiliar;
    case Produto:
        return p.produto;
    case Quantidade:
        return QString::number(p.quantidade);
    case Valor:
        return p.valor.format(2);
    }
    return {};
}

QVariant SelecaoEtiquetas::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class answers for the rest, among it the row numbers of the vertical header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Stands in the order of Coluna, and Colunas sets its size.
    static const QString titulos[Colunas] = {QStringLiteral("Código de Barras"), QStringLiteral("Código Auxiliar"),
                                             QStringLiteral("Produto"), QStringLiteral("Quant.Etiq."),
                                             QStringLiteral("Preço")};
    return section >= 0 && section < Colunas ? QVariant(titulos[section]) : QVariant();
}

Qt::ItemFlags SelecaoEtiquetas::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && (index.column() == Quantidade || index.column() == Valor))
        f |= Qt::ItemIsEditable;
    return f;
}

// The new value is parsed and checked in full before it is stored, so false means that the row is
// unchanged. A count of 0 is taken, while -1, 1000000 and abc are refused; a price may be zero but
// not negative.
bool SelecaoEtiquetas::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= int(produtos_.size()))
        return false;
    ProdutoEtiqueta &p = produtos_[std::size_t(index.row())];
    const QString texto = value.toString().trimmed();
    if (index.column() == Quantidade) {
        bool ok = false;
        const int quantidade = texto.toInt(&ok);
        if (!ok || quantidade < 0 || quantidade > QuantidadeMaxima)
            return false;
        p.quantidade = quantidade;
    } else if (index.column() == Valor) {
        const std::optional<Money> valor = Money::parse(texto);
        if (!valor || *valor < Money())
            return false;
        p.valor = *valor;
    } else {
        return false;
    }
    // Sent after the value is stored, because the views answer by reading data() again.
    emit dataChanged(index, index);
    return true;
}

} // namespace dolvero::retaguarda
