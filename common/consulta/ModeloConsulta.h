#pragma once

#include "common/fb/Value.h"

#include <QAbstractTableModel>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <memory>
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
    // Not empty: the column shows a check box, ticked when the field holds
    // this value, instead of the field's text (the form decides what a
    // click on it does).
    QString marcado = {};
};

// The rows of a dataset for a grid (the data-aware grid of the forms). It
// follows the dataset: rows read anew reset it; a row added, written,
// cancelled or deleted is told to the grid as that row alone, so the grid
// keeps its scroll position and selection; a changed field of the current
// row repaints that row. Without columns every column of the query is shown
// under its own name. The columns are found in the rows once for each shape
// of row (the statement that read them), not at every cell. A dataset that
// goes leaves the model empty.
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

    Consulta &consulta() const { return *consulta_; }
    const std::vector<ColunaGrade> &colunas() const { return colunas_; }
    // The column of a field; -1 when the grid does not show it.
    int coluna(const QString &campo) const;

    // Puts the model into the view, sets the column widths, and keeps the
    // view's current row and the dataset's current row together both ways:
    // choosing a row in the grid moves the dataset, moving the dataset
    // selects the row in the grid. The model holds these ties: when the view
    // is given another model, or this one goes, they go with it.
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
    // The position in the row of a column of the grid; -1 when the row has
    // no such field.
    int indiceNaLinha(const fb::Row &linha, int coluna) const;
    void seleciona(QAbstractItemView &grade, int linha);
    // The rows come or go where the columns come from (a grid without
    // columns of its own and no row): the whole model is reset instead.
    bool colunasMudam(int linhasDepois) const;

    QPointer<Consulta> consulta_;
    std::vector<ColunaGrade> colunas_;
    // The columns' positions in rows of the shape `forma_`.
    mutable std::shared_ptr<const fb::Columns> forma_;
    mutable std::vector<int> indices_;
    bool reiniciando_ = false;
    // Between the begin and the end of rows coming or going.
    bool mudandoLinhas_ = false;
};

} // namespace dolvero
