#pragma once

#include "common/fb/Value.h"

#include <QAbstractTableModel>

namespace dolvero::fb {

class Attachment;

// Rows of a query for a grid. The rows are read at once in a read-only
// transaction of their own; refresh() reads them again.
class QueryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueryModel(QObject *parent = nullptr);

    void setQuery(Attachment &att, const QString &sql, std::vector<Value> params = {});
    void refresh();
    void clear();

    const Row &row(int r) const { return m_rows.at(std::size_t(r)); }
    int columnIndex(const QString &name) const; // -1 when missing

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Attachment *m_att = nullptr;
    QString m_sql;
    std::vector<Value> m_params;
    std::vector<QString> m_columns;
    std::vector<Row> m_rows;
};

} // namespace dolvero::fb
