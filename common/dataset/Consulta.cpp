/*
 * Runs one SQL statement and, for a query, keeps the rows it read in memory with a current
 * position. The text is built from a selection, conditions and an order; parameter values are
 * stored by name apart from the prepared statement and bound just before each run. A changed value
 * or a dropped statement only marks the rows as stale, and the next abre reads them again. Each
 * run reports to its transaction through depoisDoComando or depoisDaFalha, and listeners are
 * signalled once rows and position agree.
 */
#include "common/dataset/Consulta.h"

#include "common/fb/FbError.h"

#include <QSignalBlocker>

#include <algorithm>
#include <stdexcept>

namespace dolvero {

Consulta::Consulta(fb::Attachment &conexao, Transacao &transacao, QString nome, QString selecao, QStringList where,
                   QString ordem, QObject *parent)
    : QObject(parent)
    , conexao_(conexao)
    , transacao_(transacao)
    , nome_(std::move(nome))
    , selecao_(std::move(selecao))
    , where_(std::move(where))
    , ordem_(std::move(ordem))
{
    setObjectName(nome_);
}

// The pieces are joined by line breaks exactly as given, with no WHERE or AND added, so each
// condition carries its own keyword: "SELECT * FROM T", "WHERE A = :A" and "ORDER BY A" become
// three lines.
QString Consulta::sql() const
{
    QStringList partes{selecao_};
    partes += where_;
    if (!ordem_.isEmpty())
        partes << ordem_;
    return partes.join(QLatin1Char('\n'));
}

// Parameter values survive the change of text; ligaParametros later passes over those whose names
// the new statement does not have.
void Consulta::setSql(const QString &selecao)
{
    fecha();
    desprepara();
    selecao_ = selecao;
    where_.clear();
    ordem_.clear();
}

void Consulta::setWhere(const QStringList &where)
{
    // The same conditions leave an open dataset open with its rows; different ones close it, and
    // the caller has to open it again.
    if (where == where_)
        return;
    fecha();
    desprepara();
    where_ = where;
}

void Consulta::setOrdem(const QString &ordem)
{
    if (ordem == ordem_)
        return;
    fecha();
    desprepara();
    ordem_ = ordem;
}

bool Consulta::ehSelecao()
{
    prepara();
    return comando_.isQuery();
}

// Inside an explicit transaction reads go through that transaction too, so that they see what it
// wrote and has not committed.
Transacao &Consulta::leitura()
{
    return leitura_ && !transacao_.explicita() ? *leitura_ : transacao_;
}

void Consulta::prepara()
{
    if (preparada())
        return;
    // A statement of a connection that was replaced is of no use.
    comando_ = fb::Statement();
    // Preparing needs a transaction; one started here ends here in auto-commit
    // mode, as a statement run outside an explicit transaction does.
    Transacao &transacao = leitura();
    // Asked before emUso(), which may start the transaction; asked afterwards, it could not tell
    // whether it was started here.
    const bool jaAtiva = transacao.ativa();
    try {
        comando_ = conexao_.prepare(transacao.emUso(), sql());
    } catch (...) {
        // A transaction that was already active is left to whoever began it.
        if (!jaAtiva)
            transacao.depoisDaFalha();
        throw;
    }
    conexaoPreparada_ = conexao_.serial();
    if (!jaAtiva)
        transacao.depoisDoComando();
}

void Consulta::desprepara() noexcept
{
    comando_ = fb::Statement();
    // Rows read by another statement are not those of the next one.
    releitura_ = true;
}

// Checks the name against the prepared statement, so a misspelt parameter fails here and not as a
// silent null when the query runs. It may have to prepare the statement first, and so can raise a
// failure of the SQL itself.
void Consulta::parametro(const QString &nome, fb::Value valor)
{
    prepara();
    const std::vector<QString> &nomes = comando_.parameterNames();
    if (std::none_of(nomes.begin(), nomes.end(), [&](const QString &n) { return n.compare(nome, Qt::CaseInsensitive) == 0; }))
        throw fb::FbError(QStringLiteral("Parâmetro %1 inexistente em %2.").arg(nome, nome_));
    const QString chave = nome.toUpper();
    const auto antes = parametros_.find(chave);
    // A parameter never set counts as null: unset to null is no change, unset to 5 is one, 5 to 5
    // is none, 5 to null is one. The comparison comes before the store below, which overwrites the
    // value `antes` points to.
    const bool mudou = antes == parametros_.end() ? !fb::isNull(valor) : antes->second != valor;
    parametros_[chave] = std::move(valor);
    if (mudou)
        releitura_ = true;
}

void Consulta::limpaParametros()
{
    // Unset and null are the same to the query, so clearing nulls alone does not make the rows
    // stale.
    const bool algumValor = std::any_of(parametros_.begin(), parametros_.end(),
                                        [](const auto &p) { return !fb::isNull(p.second); });
    parametros_.clear();
    if (algumValor)
        releitura_ = true;
}

fb::Value Consulta::valorParametro(const QString &nome) const
{
    const auto valor = parametros_.find(nome.toUpper());
    return valor == parametros_.end() ? fb::Value{} : valor->second;
}

void Consulta::ligaParametros()
{
    prepara();
    // Without this, a value bound for an earlier run would stay in the statement after
    // limpaParametros had removed it from the map.
    comando_.clearParameters();
    for (const QString &nome : comando_.parameterNames()) {
        const auto valor = parametros_.find(nome.toUpper());
        if (valor != parametros_.end())
            comando_.set(nome, valor->second);
    }
}

void Consulta::leLinhas()
{
    // The rows are read into a local vector, so a failed read leaves the old rows, and the mark
    // that they are stale, as they were.
    std::vector<fb::Row> linhas;
    Transacao &transacao = leitura();
    try {
        ligaParametros();
        linhas = comando_.fetchAll(transacao.emUso());
        transacao.depoisDoComando();
    } catch (...) {
        transacao.depoisDaFalha();
        throw;
    }
    linhas_ = std::move(linhas);
    releitura_ = false;
}

void Consulta::abre()
{
    // Opening again with nothing changed costs no query and keeps the position.
    if (aberta() && !releitura_)
        return;
    if (aberta()) {
        // Read with other parameters: the rows are read again from the first.
        gravaPendente();
        leLinhas();
        atual_ = linhas_.empty() ? -1 : 0;
        avisaLinhas();
        return;
    }
    leLinhas();
    atual_ = linhas_.empty() ? -1 : 0;
    // The state changes before the rows are announced, so that listeners of avisaLinhas find the
    // dataset open.
    mudaEstado(Estado::Navegacao);
    avisaLinhas();
}

// A change being edited is dropped, not posted: callers that want it kept must post it first.
// AfterClose runs last, on a dataset already empty, and not at all when it was closed before the
// call.
void Consulta::fecha() noexcept
{
    if (!aberta())
        return;
    original_.reset();
    modificadas_.clear();
    linhas_.clear();
    atual_ = -1;
    mudaEstado(Estado::Inativa);
    avisaLinhas();
    if (AfterClose) {
        try {
            AfterClose(*this);
        } catch (...) {
            // Closing goes on whatever its handler does.
        }
    }
}

void Consulta::atualiza()
{
    if (!aberta()) {
        abre();
        return;
    }
    gravaPendente();
    // Taken after the post, which may itself have moved the position.
    const int posicao = atual_;
    leLinhas();
    // The position is kept by index, not by key: at index 7, if only 5 rows come back, clamp(7, 0,
    // 4) gives 4, the last. The empty case is split off because clamp needs its upper bound not
    // below the lower.
    atual_ = linhas_.empty() ? -1 : std::clamp(posicao, 0, int(linhas_.size()) - 1);
    avisaLinhas();
}

// Runs on the main transaction and not on leitura(), and leaves the rows, position and state of
// the dataset alone.
std::optional<fb::Row> Consulta::executa()
{
    try {
        ligaParametros();
        std::optional<fb::Row> saida = comando_.execute(transacao_.emUso());
        transacao_.depoisDoComando();
        return saida;
    } catch (...) {
        transacao_.depoisDaFalha();
        throw;
    }
}

// Comes from the prepared statement, so it works on a closed dataset or one without rows. Of
// columns with the same name, the first is described.
fb::ColumnInfo Consulta::descricaoCampo(const QString &coluna)
{
    prepara();
    const std::vector<QString> nomes = comando_.columnNames();
    for (std::size_t i = 0; i < nomes.size(); ++i) {
        if (nomes[i].compare(coluna, Qt::CaseInsensitive) == 0)
            return comando_.columns()[i];
    }
    throw fb::FbError(QStringLiteral("Coluna %1 inexistente em %2.").arg(coluna, nome_));
}

// The pointer goes into linhas_ and is good only until the rows change.
const fb::Row *Consulta::linhaAtual() const
{
    if (atual_ < 0 || atual_ >= int(linhas_.size()))
        return nullptr;
    return &linhas_[std::size_t(atual_)];
}

bool Consulta::move(int posicao)
{
    if (posicao < 0 || posicao >= int(linhas_.size()))
        return false;
    // Staying on the row does not post it, so an edit in progress goes on.
    if (posicao == atual_)
        return true;
    gravaPendente();
    // Posting a new row may have changed the rows (a cancelled one goes).
    if (posicao >= int(linhas_.size()))
        return false;
    atual_ = posicao;
    avisaPosicao();
    return true;
}

// Searches the rows held in memory from the first one and goes there through move, which posts a
// pending change. When nothing matches, position and pending change stay untouched.
template <class Igual>
bool Consulta::localizaSe(const QString &coluna, Igual igual)
{
    for (std::size_t i = 0; i < linhas_.size(); ++i) {
        if (igual(linhas_[i][coluna]))
            return move(int(i));
    }
    return false;
}

bool Consulta::localiza(const QString &coluna, std::int64_t valor)
{
    return localizaSe(coluna, [&](const fb::Value &v) { return fb::toInteger(v) == valor; });
}

bool Consulta::localiza(const QString &coluna, const QString &valor, Qt::CaseSensitivity caso)
{
    return localizaSe(coluna, [&](const fb::Value &v) {
        // A value without text never matches, not even a search for an empty string.
        const std::optional<QString> texto = fb::toText(v);
        return texto && texto->compare(valor, caso) == 0;
    });
}

void Consulta::mudaEstado(Estado estado)
{
    if (estado_ == estado)
        return;
    estado_ = estado;
    emit estadoMudou(estado);
}

void Consulta::avisaLinhas()
{
    // The order matters: a model resets itself on the first signal, which drops the view's current
    // row, and the position signal then selects it in the new rows.
    emit linhasMudaram();
    emit posicaoMudou(atual_);
    emit dadosMudaram();
}

void Consulta::avisaPosicao()
{
    emit posicaoMudou(atual_);
    emit dadosMudaram();
}

} // namespace dolvero
