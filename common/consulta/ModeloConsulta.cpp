/*
 * Shows a dataset's rows in a Qt view without copying them: each cell is read from the dataset's
 * own rows when the view asks. Signals that the dataset sends before and after its rows change
 * become the model's begin and end calls, and edits go back through the dataset, whose signals
 * then repaint the grid. acompanha ties the view's current row to the dataset's position in both
 * directions. The ties do not loop because each side does nothing when the other is already on the
 * row.
 */
#include "common/consulta/ModeloConsulta.h"

#include "common/consulta/Consulta.h"
#include "common/consulta/FormatoCampo.h"
#include "common/fb/FbError.h"
#include "common/janelas/HandlerGuard.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace dolvero {

// Without a parent the model belongs to the dataset and is deleted with it.
ModeloConsulta::ModeloConsulta(Consulta &consulta, std::vector<ColunaGrade> colunas, QObject *parent)
    : QAbstractTableModel(parent ? parent : &consulta)
    , consulta_(&consulta)
    , colunas_(std::move(colunas))
{
    // Used when the rows have already changed, so begin and end come together. When the dataset is
    // destroyed, the QPointer is already null here and rowCount() gives 0.
    const auto reinicia = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(&consulta, &Consulta::linhasRelidas, this, safeSlot(this, reinicia));
    // A dataset that goes leaves no rows.
    connect(&consulta, &QObject::destroyed, this, reinicia);
    connect(&consulta, &Consulta::linhasPorAcrescentar, this, safeSlot(this, [this](int primeira, int ultima) {
                // Set before the begin call, because that call can already make the view move its
                // current row, which must not move the dataset.
                mudandoLinhas_ = true;
                // The choice is kept in reiniciando_ so that the closing signal ends what was
                // begun; Qt needs the begin and end calls to match. The count after the change is
                // ultima + 1: rows 0 to 49 make 50.
                reiniciando_ = colunasMudam(ultima + 1);
                if (reiniciando_)
                    beginResetModel();
                else
                    beginInsertRows({}, primeira, ultima);
            }));
    connect(&consulta, &Consulta::linhasAcrescentadas, this, safeSlot(this, [this] {
                mudandoLinhas_ = false;
                if (std::exchange(reiniciando_, false))
                    endResetModel();
                else
                    endInsertRows();
            }));
    connect(&consulta, &Consulta::linhaPorRemover, this, safeSlot(this, [this](int linha) {
                mudandoLinhas_ = true;
                // Asked before the row goes, so the count left is one less than rowCount().
                reiniciando_ = colunasMudam(rowCount() - 1);
                if (reiniciando_)
                    beginResetModel();
                else
                    beginRemoveRows({}, linha, linha);
            }));
    connect(&consulta, &Consulta::linhaRemovida, this, safeSlot(this, [this] {
                mudandoLinhas_ = false;
                if (std::exchange(reiniciando_, false))
                    endResetModel();
                else
                    endRemoveRows();
            }));
    // The position can lie outside the rows, such as the -1 passed when there is no dataset, and
    // dataChanged needs valid corners.
    const auto repinta = [this](int linha) {
        if (linha >= 0 && linha < rowCount() && columnCount() > 0)
            emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    };
    connect(&consulta, &Consulta::linhaAlterada, this, safeSlot(this, repinta));
    // A field of the current row changed while it is edited: repaint the row.
    connect(&consulta, &Consulta::dadosMudaram, this,
            safeSlot(this, [this, repinta] { repinta(consulta_ ? consulta_->posicao() : -1); }));
}

bool ModeloConsulta::colunasMudam(int linhasDepois) const
{
    // True only when a grid without its own columns goes from no rows to some, or back: 0 to 50
    // rows, or 1 to 0. Its column count changes then, which row inserts and removals cannot tell
    // the view.
    return colunas_.empty() && (rowCount() == 0) != (linhasDepois <= 0);
}

int ModeloConsulta::coluna(const QString &campo) const
{
    // With repeated names the first column wins.
    for (int i = 0; i < columnCount(); ++i) {
        if (campoDaColuna(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ModeloConsulta::campoDaColuna(int coluna) const
{
    if (!colunas_.empty())
        return coluna >= 0 && coluna < int(colunas_.size()) ? colunas_[std::size_t(coluna)].campo : QString();
    if (!consulta_)
        return {};
    // The names come from the first row read, so with no rows there are no names.
    const std::vector<fb::Row> &linhas = consulta_->linhasLidas();
    if (linhas.empty() || coluna < 0 || coluna >= linhas.front().size())
        return {};
    return linhas.front().names()[std::size_t(coluna)];
}

int ModeloConsulta::rowCount(const QModelIndex &parent) const
{
    // valor() indexes linhasLidas() with any row below this count, so lidas() must not exceed the
    // size of that list.
    return parent.isValid() || !consulta_ ? 0 : consulta_->lidas();
}

int ModeloConsulta::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (!colunas_.empty())
        return int(colunas_.size());
    if (!consulta_)
        return 0;
    return consulta_->linhasLidas().empty() ? 0 : consulta_->linhasLidas().front().size();
}

int ModeloConsulta::indiceNaLinha(const fb::Row &linha, int coluna) const
{
    if (colunas_.empty())
        return coluna < linha.size() ? coluna : -1;
    // Shapes are compared by pointer. Holding forma_ keeps the old shape alive, so a new one
    // cannot appear at the same address and pass for it.
    if (linha.columns() != forma_) {
        forma_ = linha.columns();
        indices_.clear();
        for (const ColunaGrade &c : colunas_)
            indices_.push_back(forma_->find(c.campo)); // -1: a column the query does not have
    }
    return indices_[std::size_t(coluna)];
}

const fb::Value *ModeloConsulta::valor(const QModelIndex &index) const
{
    // With the dataset gone rowCount() is 0, so this test also guards the use of consulta_ below.
    // The pointer returned points into the dataset's row and must not be kept past a change of
    // rows. A NULL field still gives a pointer; nullptr means there is no such cell or field.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return nullptr;
    const fb::Row &linha = consulta_->linhasLidas()[std::size_t(index.row())];
    const int indice = indiceNaLinha(linha, index.column());
    return indice < 0 ? nullptr : &linha.at(indice);
}

QVariant ModeloConsulta::data(const QModelIndex &index, int role) const
{
    const fb::Value *v = valor(index);
    if (!v)
        return {};
    const QString formato = colunas_.empty() ? QString() : colunas_[std::size_t(index.column())].formato;
    const QString marcado = colunas_.empty() ? QString() : colunas_[std::size_t(index.column())].marcado;
    // A check box column answers no text role, so only the box appears. The comparison uses the
    // plain display text and ignores the column's format.
    if (!marcado.isEmpty()) {
        if (role == Qt::CheckStateRole)
            return fb::displayText(*v) == marcado ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }
    switch (role) {
    // The editor starts from the same formatted text the cell shows, and setData reads it back
    // with valorDigitado.
    case Qt::DisplayRole:
    case Qt::EditRole:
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
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    // A column without a title shows its field name.
    if (!colunas_.empty() && !colunas_[std::size_t(section)].titulo.isEmpty())
        return colunas_[std::size_t(section)].titulo;
    return campoDaColuna(section);
}

Qt::ItemFlags ModeloConsulta::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !colunas_.empty() && colunas_[std::size_t(index.column())].editavel)
        f |= Qt::ItemIsEditable;
    // This flag only makes the box active: setData accepts no role but EditRole, so a click
    // changes nothing through the model.
    if (index.isValid() && !colunas_.empty() && !colunas_[std::size_t(index.column())].marcado.isEmpty())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ModeloConsulta::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && consulta_ && consulta_->aberta() && !consulta_->completa();
}

void ModeloConsulta::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Nothing is inserted here. The rows reach the view through the signals the dataset sends
    // while it reads, connected in the constructor.
    guardHandler(consulta_, [this] { consulta_->leMais(); });
}

bool ModeloConsulta::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !consulta_)
        return false;
    const QString campo = campoDaColuna(index.column());
    Consulta &consulta = *consulta_;
    bool gravou = false;
    guardHandler(&consulta, [&] {
        consulta.move(index.row());
        // The text is converted before edita(), so an invalid one throws while the row is not yet
        // being edited and there is nothing to cancel.
        const std::optional<fb::Value> novo = valorDigitado(value.toString(), consulta.descricaoCampo(campo));
        if (!novo)
            throw fb::FbError(QStringLiteral("Valor inválido para o campo %1!!!").arg(campo));
        consulta.edita();
        try {
            consulta.setCampo(campo, *novo);
            gravou = consulta.grava();
        } catch (...) {
            // Leaves edit mode before the error goes on to guardHandler; gravou is still false, so
            // the view is told that nothing was written.
            consulta.cancela();
            throw;
        }
    });
    return gravou;
}

void ModeloConsulta::acompanha(QAbstractItemView &grade)
{
    // Must come first: setModel gives the view a new selection model, the one connected below. It
    // also connects the view's own reset handling, which therefore runs before the modelReset
    // handler below selects the row again.
    grade.setModel(this);
    if (auto *tabela = qobject_cast<QTableView *>(&grade)) {
        for (std::size_t i = 0; i < colunas_.size(); ++i) {
            if (colunas_[i].largura > 0)
                tabela->setColumnWidth(int(i), colunas_[i].largura);
        }
    }
    // Every tie below has the model as its context: it goes with the model,
    // and does nothing once the view shows another model.
    QPointer<QAbstractItemView> vista(&grade);
    const auto mostrando = [this, vista] { return vista && vista->model() == this; };
    // From the dataset to the grid.
    if (consulta_)
        connect(consulta_.data(), &Consulta::posicaoMudou, this, safeSlot(this, [this, vista, mostrando](int linha) {
                    if (mostrando())
                        seleciona(*vista, linha);
                }));
    // From the grid to the dataset. A click on row 7 while the dataset is on 3 calls move(7); the
    // posicaoMudou that follows finds row 7 already current and stops there.
    connect(grade.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            safeSlot(this, [this, vista, mostrando](const QModelIndex &atual) {
                // A view that moves its current row because rows come or go
                // does not move the dataset: the dataset tells its row after.
                if (!mostrando() || !consulta_ || mudandoLinhas_ || !atual.isValid()
                    || atual.row() == consulta_->posicao())
                    return;
                guardHandler(vista, [&] { consulta_->move(atual.row()); });
                // The dataset stayed (a pending change could not be posted):
                // the grid goes back to its row once this change is over.
                if (consulta_ && consulta_->posicao() != atual.row())
                    QMetaObject::invokeMethod(
                        this,
                        [this, vista, mostrando] {
                            // The position is read when the queued call runs, so a move made in
                            // the meantime is respected.
                            if (mostrando() && consulta_)
                                seleciona(*vista, consulta_->posicao());
                        },
                        Qt::QueuedConnection);
            }));
    // The reset that follows new rows drops the view's current row.
    connect(this, &QAbstractItemModel::modelReset, this, safeSlot(this, [this, vista, mostrando] {
                if (mostrando() && consulta_)
                    seleciona(*vista, consulta_->posicao());
            }));
    // No signal tells the position the dataset already has, so the view is set to it here.
    if (consulta_)
        seleciona(grade, consulta_->posicao());
}

void ModeloConsulta::seleciona(QAbstractItemView &grade, int linha)
{
    QItemSelectionModel *selecao = grade.selectionModel();
    if (!selecao || linha < 0 || linha >= rowCount())
        return;
    // Staying on the row keeps the current column; going on would throw the user back to column 0.
    if (selecao->currentIndex().row() == linha)
        return;
    // The grid's handler sees the dataset already on that row and does not move it.
    selecao->setCurrentIndex(index(linha, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grade.scrollTo(index(linha, 0));
}

} // namespace dolvero
