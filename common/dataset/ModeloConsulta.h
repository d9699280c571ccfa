#pragma once

#include "common/fb/Value.h"

#include <QAbstractTableModel>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <vector>

class QAbstractItemView;

namespace dolvero {

class Consulta;

// One column of a grid over a dataset: the field, its title, the display
// format (see FormatoCampo.h), its width in pixels (0: the view's own) and
// whether the grid may change it.
struct ColunaGrade
{
    QString campo;
    QString titulo = {};
    QString formato = {};
    int largura = 0;
    bool editavel = false;
};

// The rows of a dataset for a grid (the data-aware grid of the forms). It
// follows the dataset: rows read again, written or deleted reset it, and a
// changed field of the current row repaints that row. Without columns every
// column of the query is shown under its own name.
//
// The grid has the rows the dataset has read: a view asks for more
// (canFetchMore / fetchMore) as it scrolls down to the last of them, and rows
// the dataset reads for any other reason are appended to the grid as well.
//
// An editable column changes the row through the dataset: the row becomes
// current, is edited, takes the value and is posted at once; when the post is
// refused (BeforePost) or fails, the change is cancelled and the failure goes
// to the program's error handler.
class ModeloConsulta : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModeloConsulta(Consulta &consulta, std::vector<ColunaGrade> colunas = {}, QObject *parent = nullptr);

    Consulta &consulta() const { return consulta_; }
    const std::vector<ColunaGrade> &colunas() const { return colunas_; }
    // The column of a field; -1 when the grid does not show it.
    int coluna(const QString &campo) const;

    // Puts the model into the view, sets the column widths, and keeps the
    // view's current row and the dataset's current row together both ways:
    // choosing a row in the grid moves the dataset, moving the dataset
    // selects the row in the grid.
    void acompanha(QAbstractItemView &grade);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    const fb::Value *valor(const QModelIndex &index) const;
    QString campoDaColuna(int coluna) const;
    void seleciona(QAbstractItemView &grade, int linha);

    Consulta &consulta_;
    std::vector<ColunaGrade> colunas_;
};

} // namespace dolvero
