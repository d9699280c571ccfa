/*
 * Presents the rows of a Consulta to a Qt view and takes the user's edits and row changes back to
 * it. The model keeps no rows: it reads those of the dataset on demand and turns the dataset's
 * signals into resets, insertions and repaints. acompanha ties the current row of a view to the
 * dataset's position in both directions; neither side answers when the rows already agree, which
 * ends the exchange. Fetching, editing and moving run inside guardHandler, since they start from
 * calls made by Qt.
 */
#include "common/dataset/ModeloConsulta.h"

#include "common/dataset/Consulta.h"
#include "common/dataset/FormatoCampo.h"
#include "common/fb/FbError.h"
#include "common/ui/HandlerGuard.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace dolvero {

// Without a parent the model belongs to the dataset and is destroyed with it.
ModeloConsulta::ModeloConsulta(Consulta &consulta, std::vector<ColunaGrade> colunas, QObject *parent)
    : QAbstractTableModel(parent ? parent : &consulta)
    , consulta_(consulta)
    , colunas_(std::move(colunas))
{
    connect(&consulta_, &Consulta::linhasMudaram, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // Two signals are needed because Qt wants beginInsertRows called before the rows are there and
    // endInsertRows after.
    connect(&consulta_, &Consulta::linhasPorAcrescentar, this,
            [this](int primeira, int ultima) { beginInsertRows({}, primeira, ultima); });
    connect(&consulta_, &Consulta::linhasAcrescentadas, this, [this] { endInsertRows(); });
    // A field of the current row changed while it is edited: repaint the row.
    connect(&consulta_, &Consulta::dadosMudaram, this, [this] {
        const int linha = consulta_.posicao();
        if (linha >= 0 && linha < rowCount() && columnCount() > 0)
            emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    });
}

int ModeloConsulta::coluna(const QString &campo) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (campoDaColuna(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// With a column list the names come from it; without one, from the first row read, so a query that
// returned no rows then has no columns either.
QString ModeloConsulta::campoDaColuna(int coluna) const
{
    if (!colunas_.empty())
        return coluna >= 0 && coluna < int(colunas_.size()) ? colunas_[std::size_t(coluna)].campo : QString();
    const std::vector<fb::Row> &linhas = consulta_.linhasLidas();
    if (linhas.empty() || coluna < 0 || coluna >= linhas.front().size())
        return {};
    return linhas.front().names()[std::size_t(coluna)];
}

int ModeloConsulta::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : consulta_.lidas();
}

int ModeloConsulta::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (!colunas_.empty())
        return int(colunas_.size());
    return consulta_.linhasLidas().empty() ? 0 : consulta_.linhasLidas().front().size();
}

const fb::Value *ModeloConsulta::valor(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return nullptr;
    const fb::Row &linha = consulta_.linhasLidas()[std::size_t(index.row())];
    // The row raises FbError for an unknown column. A grid may list a column the query lacks: its
    // cells then stay blank.
    try {
        return &linha[campoDaColuna(index.column())];
    } catch (const fb::FbError &) {
        return nullptr; // a column the query does not have
    }
}

QVariant ModeloConsulta::data(const QModelIndex &index, int role) const
{
    const fb::Value *v = valor(index);
    if (!v)
        return {};
    // The index is within colunas_ here, because valor has already refused columns past
    // columnCount().
    const QString formato = colunas_.empty() ? QString() : colunas_[std::size_t(index.column())].formato;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The editor starts from the same text the cell shows, and setData reads the typed text
        // back with valorDigitado.
        return formataCampo(*v, formato);
    case Qt::TextAlignmentRole:
        if (std::holds_alternative<fb::Numeric>(*v) || std::holds_alternative<std::int64_t>(*v)
            || std::holds_alternative<double>(*v))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class answers for the rest, such as the row numbers of the vertical header.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (!colunas_.empty() && !colunas_[std::size_t(section)].titulo.isEmpty())
        return colunas_[std::size_t(section)].titulo;
    return campoDaColuna(section);
}

Qt::ItemFlags ModeloConsulta::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without a column list no cell is editable.
    if (index.isValid() && !colunas_.empty() && colunas_[std::size_t(index.column())].editavel)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloConsulta::canFetchMore(const QModelIndex &parent) const
{
    // Views ask this as they near the end of the rows, so a long query is read in parts as the
    // user scrolls.
    return !parent.isValid() && consulta_.aberta() && !consulta_.completa();
}

void ModeloConsulta::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    guardHandler(&consulta_, [this] { consulta_.leMais(); });
}

bool ModeloConsulta::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString campo = campoDaColuna(index.column());
    // Stays false unless grava returns true, so a failed or cancelled change is reported to the
    // view as refused.
    bool gravou = false;
    guardHandler(&consulta_, [&] {
        consulta_.move(index.row());
        // The text is converted before edita, so an invalid value is refused without putting the
        // dataset into editing.
        const std::optional<fb::Value> novo = valorDigitado(value.toString(), consulta_.descricaoCampo(campo));
        if (!novo)
            throw fb::FbError(QStringLiteral("Valor inválido para o campo %1!!!").arg(campo));
        consulta_.edita();
        try {
            consulta_.setCampo(campo, *novo);
            gravou = consulta_.grava();
        } catch (...) {
            // Without this the dataset would stay in editing with the refused value, and the next
            // move would try to post it again. The failure then goes on to guardHandler.
            consulta_.cancela();
            throw;
        }
    });
    return gravou;
}

void ModeloConsulta::acompanha(QAbstractItemView &grade)
{
    // Must come first: setModel gives the view a new selection model, the one connected below. It
    // also makes the view's own connection to modelReset, which therefore runs before the one made
    // here.
    grade.setModel(this);
    if (auto *tabela = qobject_cast<QTableView *>(&grade)) {
        for (std::size_t i = 0; i < colunas_.size(); ++i) {
            // A width of zero or less leaves the column at the view's default.
            if (colunas_[i].largura > 0)
                tabela->setColumnWidth(int(i), colunas_[i].largura);
        }
    }
    // Becomes null when the view is destroyed, which the handlers test before using it.
    QPointer<QAbstractItemView> vista(&grade);
    connect(&consulta_, &Consulta::posicaoMudou, &grade, [this, vista](int linha) {
        if (vista)
            seleciona(*vista, linha);
    });
    connect(grade.selectionModel(), &QItemSelectionModel::currentRowChanged, &grade,
            [this, vista](const QModelIndex &atual) {
                // An invalid index comes when a reset clears the current row and must not move the
                // dataset. An equal row means that the dataset moved first and seleciona only
                // followed it.
                if (!atual.isValid() || atual.row() == consulta_.posicao())
                    return;
                guardHandler(vista, [&] { consulta_.move(atual.row()); });
                // The dataset stayed (a pending change could not be posted):
                // the grid goes back to its row once this change is over.
                if (consulta_.posicao() != atual.row())
                    QMetaObject::invokeMethod(
                        vista, [this, vista] { seleciona(*vista, consulta_.posicao()); }, Qt::QueuedConnection);
            });
    // The reset that follows new rows drops the view's current row.
    connect(this, &QAbstractItemModel::modelReset, &grade, [this, vista] {
        if (vista)
            seleciona(*vista, consulta_.posicao());
    });
    // The signals tell only of later moves; this selects the row the dataset is on already.
    seleciona(grade, consulta_.posicao());
}

void ModeloConsulta::seleciona(QAbstractItemView &grade, int linha)
{
    QItemSelectionModel *selecao = grade.selectionModel();
    // A position of -1, a dataset without a current row, leaves the selection as it is.
    if (!selecao || linha < 0 || linha >= rowCount())
        return;
    // Selecting again would send the user back to the first column after each move along the same
    // row.
    if (selecao->currentIndex().row() == linha)
        return;
    // The grid's handler sees the dataset already on that row and does not move it.
    selecao->setCurrentIndex(index(linha, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grade.scrollTo(index(linha, 0));
}

} // namespace dolvero
