/*
 * Runs SQL statements and keeps their transactions in step with them. A statement is joined from
 * its text parts, prepared once per connection, then either read whole into memory or executed.
 * Both paths take the transaction from emUso and report to depoisDoComando or depoisDaFalha, which
 * end it only in auto-commit mode with no explicit transaction. Statements can share one
 * transaction, so an explicit one covers them all. The rows are copies in memory, so they stay
 * readable after the commit.
 */
#include "pos/data/Consulta.h"

#include <QSignalBlocker>

namespace dolvero::pos {

Transacao::Transacao(fb::Attachment &conexao, QString nome, fb::TransactionOptions opcoes, bool autoCommit)
    : conexao_(conexao)
    , nome_(std::move(nome))
    , opcoes_(opcoes)
    , autoCommit_(autoCommit)
{
}

fb::Transaction &Transacao::emUso()
{
    if (!transacao_.isActive())
        transacao_.start(conexao_, opcoes_);
    return transacao_;
}

void Transacao::inicia()
{
    emUso();
    explicita_ = true;
}

void Transacao::confirma()
{
    // Cleared before the commit, so a commit that throws still leaves the transaction no longer
    // explicit.
    explicita_ = false;
    if (transacao_.isActive())
        transacao_.commit();
}

void Transacao::desfaz() noexcept
{
    explicita_ = false;
    try {
        transacao_.rollback();
    } catch (...) {
        // The transaction let go of its handle all the same.
    }
}

void Transacao::depoisDoComando()
{
    if (autoCommit_ && !explicita_ && transacao_.isActive())
        transacao_.commit();
}

void Transacao::depoisDaFalha() noexcept
{
    if (autoCommit_ && !explicita_)
        desfaz();
}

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

QString Consulta::sql() const
{
    QStringList partes{selecao_};
    partes += where_;
    if (!ordem_.isEmpty())
        partes << ordem_;
    return partes.join(QLatin1Char('\n'));
}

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
    // Equal lines return early and keep the open rows, the prepared statement and its bound
    // values.
    if (where == where_)
        return;
    fecha();
    desprepara();
    where_ = where;
}

bool Consulta::ehSelecao()
{
    prepara();
    return comando_.isQuery();
}

void Consulta::prepara()
{
    if (preparada())
        return;
    // A statement of a connection that was replaced is of no use.
    comando_ = fb::Statement();
    // Preparing needs a transaction; one started here ends here in auto-commit
    // mode, as a statement run outside an explicit transaction does.
    const bool jaAtiva = transacao_.ativa();
    try {
        comando_ = conexao_.prepare(transacao_.emUso(), sql());
    } catch (...) {
        // Only a transaction started by this prepare is ended here; one that was already running
        // belongs to the caller.
        if (!jaAtiva)
            transacao_.depoisDaFalha();
        throw;
    }
    conexaoPreparada_ = conexao_.serial();
    if (!jaAtiva)
        transacao_.depoisDoComando();
}

void Consulta::desprepara() noexcept
{
    comando_ = fb::Statement();
}

void Consulta::parametro(const QString &nome, fb::Value valor)
{
    prepara();
    comando_.set(nome, std::move(valor));
}

void Consulta::limpaParametros()
{
    prepara();
    comando_.clearParameters();
}

void Consulta::abre()
{
    if (aberta_)
        return;
    // The rows go into a local first: when reading or committing throws, the statement stays
    // closed with its old state untouched.
    std::vector<fb::Row> linhas;
    try {
        prepara();
        linhas = comando_.fetchAll(transacao_.emUso());
        transacao_.depoisDoComando();
    } catch (...) {
        transacao_.depoisDaFalha();
        throw;
    }
    linhas_ = std::move(linhas);
    atual_ = linhas_.empty() ? -1 : 0;
    aberta_ = true;
    emit dadosMudaram();
}

void Consulta::fecha() noexcept
{
    const bool mudou = aberta_;
    aberta_ = false;
    linhas_.clear();
    atual_ = -1;
    if (mudou)
        emit dadosMudaram();
}

void Consulta::atualiza()
{
    const int posicao = atual_;
    try {
        // Closing and opening would each emit; blocked, they give listeners one signal. The
        // blocker is gone before either emit below, also when an exception unwinds.
        const QSignalBlocker bloqueio(this);
        fecha();
        abre();
        // With row 5 current and 3 rows read back, the position stays at 0, where abre put it;
        // with 8 rows it returns to 5. No rows leave -1.
        if (posicao >= 0 && posicao < int(linhas_.size()))
            atual_ = posicao;
    } catch (...) {
        emit dadosMudaram();
        throw;
    }
    emit dadosMudaram();
}

std::optional<fb::Row> Consulta::executa()
{
    try {
        prepara();
        std::optional<fb::Row> saida = comando_.execute(transacao_.emUso());
        transacao_.depoisDoComando();
        return saida;
    } catch (...) {
        transacao_.depoisDaFalha();
        throw;
    }
}

const fb::Row *Consulta::linhaAtual() const
{
    if (atual_ < 0 || atual_ >= int(linhas_.size()))
        return nullptr;
    return &linhas_[std::size_t(atual_)];
}

template <class Igual>
bool Consulta::localizaSe(const QString &coluna, Igual igual)
{
    for (std::size_t i = 0; i < linhas_.size(); ++i) {
        if (igual(linhas_[i][coluna])) {
            // Finding the row that is already current counts as found but emits nothing, which
            // spares listeners a needless refresh.
            if (atual_ != int(i)) {
                atual_ = int(i);
                emit dadosMudaram();
            }
            return true;
        }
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
        const std::optional<QString> texto = fb::toText(v);
        // A value with no text, such as NULL, matches nothing, not even an empty search text.
        return texto && texto->compare(valor, caso) == 0;
    });
}

} // namespace dolvero::pos
