/*
 * Feeds a grid from one SQL query whose result is held entirely in memory. setQuery stores the
 * attachment, text and parameters and hands over to refresh, which runs them and swaps in the new
 * columns and rows. The view functions then answer from those two vectors without touching the
 * database. The attachment is kept as a plain pointer, so it must outlive every later refresh.
 */
#include "common/fb/QueryModel.h"
#include "common/fb/Attachment.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"

namespace dolvero::fb {

QueryModel::QueryModel(QObject *parent) : QAbstractTableModel(parent) {}

void QueryModel::setQuery(Attachment &att, const QString &sql, std::vector<Value> params)
{
    m_att = &att;
    m_sql = sql;
    m_params = std::move(params);
    refresh();
}

void QueryModel::refresh()
{
    // Nothing can be run until setQuery has supplied an attachment.
    if (!m_att)
        return;
    Transaction tra(*m_att, TransactionOptions::reading());
    Statement stmt = m_att->prepare(tra, m_sql);
    stmt.bind(m_params);
    std::vector<Row> rows = stmt.fetchAll(tra);
    tra.commit();

    // The reset begins after the query has succeeded, so an error above leaves the old rows on
    // display and no reset half open.
    beginResetModel();
    m_columns = stmt.columnNames();
    m_rows = std::move(rows);
    endResetModel();
}

void QueryModel::clear()
{
    // The query and its parameters are kept, so a later refresh brings rows back.
    beginResetModel();
    m_rows.clear();
    m_columns.clear();
    endResetModel();
}

int QueryModel::columnIndex(const QString &name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Value &v = m_rows[std::size_t(index.row())].at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(v);
    case Qt::TextAlignmentRole:
        if (std::holds_alternative<Numeric>(v) || std::holds_alternative<std::int64_t>(v)
            || std::holds_alternative<double>(v))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[std::size_t(section)];
}

} // namespace dolvero::fb
