#pragma once

#include "common/fb/Attachment.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "common/fb/Value.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace dolvero::pos {

// A transaction of the data module on its connection. It starts by itself
// when a statement needs it. In auto-commit mode each statement run outside
// an explicit transaction (IniciarTransacao) is committed at once; an explicit
// one lasts until it is committed or rolled back.
class Transacao
{
public:
    Transacao(fb::Attachment &conexao, QString nome, fb::TransactionOptions opcoes, bool autoCommit);

    const QString &nome() const { return nome_; }
    bool ativa() const { return transacao_.isActive(); }
    bool explicita() const { return explicita_; }

    // The running transaction, started when there is none.
    fb::Transaction &emUso();
    // Starts it (when not started) and keeps it until confirma or desfaz.
    void inicia();
    void confirma();
    // Rolls back; never raises (a transaction that cannot be rolled back,
    // with its connection gone, is dropped).
    void desfaz() noexcept;
    // Called after each statement: commits in auto-commit mode unless the
    // transaction is explicit.
    void depoisDoComando();
    // Called when a statement failed: rolls back in auto-commit mode unless
    // the transaction is explicit (its owner decides then).
    void depoisDaFalha() noexcept;

private:
    fb::Attachment &conexao_;
    QString nome_;
    fb::TransactionOptions opcoes_;
    bool autoCommit_;
    bool explicita_ = false;
    fb::Transaction transacao_;
};

// One statement of the data module: a query whose rows are read when it
// opens, with a current row, or a statement or procedure call that is
// executed. The text is the selection part, the WHERE lines and the ORDER BY
// part, so that the WHERE lines can be replaced. Values are bound by the
// ":NAME" of the text. A form owns its statements as children, so that
// FechaQuery can close them all when it closes.
class Consulta : public QObject
{
    Q_OBJECT

public:
    Consulta(fb::Attachment &conexao, Transacao &transacao, QString nome, QString selecao,
             QStringList where = {}, QString ordem = {}, QObject *parent = nullptr);

    const QString &nome() const { return nome_; }
    Transacao &transacao() { return transacao_; }

    QString sql() const;
    // Replacing a part closes and unprepares the statement.
    void setSql(const QString &selecao);
    const QStringList &where() const { return where_; }
    void setWhere(const QStringList &where);
    // A query (as the server tells when the statement is prepared) is opened;
    // any other statement is executed. Prepares the statement when needed.
    bool ehSelecao();

    void prepara();
    void desprepara() noexcept;
    // Prepared on the connection as it is now (a reconnect needs a new prepare).
    bool preparada() const { return comando_.isPrepared() && conexaoPreparada_ == conexao_.serial(); }

    // Prepares the statement when needed and binds the value.
    void parametro(const QString &nome, fb::Value valor);
    // Every parameter back to NULL.
    void limpaParametros();

    // Reads every row; the first becomes current. Does nothing when open.
    void abre();
    void fecha() noexcept;
    // Reads the rows again, keeping the current row number when it still exists.
    void atualiza();
    bool aberta() const { return aberta_; }

    // Runs a statement that is not a query; returns the output row of a
    // procedure call or RETURNING clause.
    std::optional<fb::Row> executa();

    const std::vector<fb::Row> &linhas() const { return linhas_; }
    bool vazia() const { return linhas_.empty(); }
    int posicao() const { return atual_; }
    // The current row; nullptr when there is none.
    const fb::Row *linhaAtual() const;
    // Moves to the first row whose column holds the value; false (and the
    // position unchanged) when there is none.
    bool localiza(const QString &coluna, std::int64_t valor);
    bool localiza(const QString &coluna, const QString &valor, Qt::CaseSensitivity caso = Qt::CaseSensitive);

signals:
    // The rows or the current row changed: opened, closed, read again or
    // moved (what a grid or a linked query follows).
    void dadosMudaram();

private:
    template <class Igual>
    bool localizaSe(const QString &coluna, Igual igual);

    fb::Attachment &conexao_;
    Transacao &transacao_;
    QString nome_;
    QString selecao_;
    QStringList where_;
    QString ordem_;
    fb::Statement comando_;
    std::uint64_t conexaoPreparada_ = 0;
    std::vector<fb::Row> linhas_;
    int atual_ = -1;
    bool aberta_ = false;
};

} // namespace dolvero::pos
