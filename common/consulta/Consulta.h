#pragma once

#include "common/consulta/Transacao.h"
#include "common/fb/Attachment.h"
#include "common/fb/Statement.h"
#include "common/fb/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace dolvero {

// One dataset of a data module or a form: a query whose rows are read as they
// are needed, with a current row, or a statement or procedure call that is
// executed. The text is the selection part, the WHERE lines and the ORDER BY
// part, so that the WHERE lines can be replaced. Values are bound by the
// ":NAME" of the text; they are kept by the dataset and bound again whenever
// the statement is prepared anew. A form owns its datasets as children, so
// that fechaConsultas can close them all when it closes; a program's datasets
// are described once and made for each window by its data module
// (common/dados/DefinicaoConsulta.h). A dataset may be made
// for one window and go with it: whatever holds on to it (grids, bound
// controls, look-up lists, register forms, transactions) lets go when it
// goes. It holds its connection and transactions by reference, so it goes
// before them. (A dataset held as a value member and also a QObject child is
// destroyed as a member, before its parent deletes children: never
// deleteLater() such a one.)
//
// A query given its table and key (defineTabela) can also be edited, one row
// at a time, as the registers and the sale screen do:
//
//     TBSecao.insere();                       // a new row, its key drawn from the generator
//     TBSecao.setCampo("SECAO", nome);
//     TBSecao.grava();                        // BeforePost, INSERT, the row read again, AfterPost
//
//     TBSecao.edita();                        // the current row
//     TBSecao.setCampo("SECAO", outroNome);
//     TBSecao.cancela();                      // the row as it was read
//
//     TBSecao.exclui();                       // DELETE of the current row, AfterDelete
//
// Posts and deletions run on the dataset's transaction: committed at once in
// auto-commit mode, kept in an explicit transaction until its owner finishes
// it. Only the columns of the table itself are written (the server tells
// which columns of the query come from it); an UPDATE writes the columns
// changed and finds the row by the key as it was read. After an INSERT or
// UPDATE the row is read again by its key (an INSERT gives back the key the
// table stored) with the query's own selection, so that defaults, columns
// filled by triggers and joined columns show; the row stays where it is
// among the rows (a new one after the rows read so far), and stays the
// current one. (The selection is read as a derived table: one whose columns
// repeat a name or have none cannot be, and its row stays as written.) Each
// INSERT, UPDATE and DELETE shape is prepared once and kept until the
// dataset is unprepared or the connection replaced.
//
// Opening reads the first LinhasPorLote rows and leaves the cursor open for
// the rest, which are read in batches as a grid scrolls down (leMais), and
// all at once by whatever needs every row: linhas(), quantidade(), ultimo(),
// a move or localiza beyond the rows read. Insert, post and delete read
// nothing more: a row posted or deleted while the cursor is open is skipped
// when the cursor reaches it, so every row shows once. (A table without a
// key, or a query without the key's columns, reads the rest first, as the
// new row could not be told apart.) Reading again (atualiza) finds the row
// that was current by its key. See Transacao for what a commit or rollback
// does to an open cursor.
class Consulta : public QObject
{
    Q_OBJECT

public:
    enum class Estado {
        Inativa,   // closed
        Navegacao, // open, no change pending
        Edicao,    // the current row is being changed (edita)
        Insercao,  // a new row, not yet written, is the current one (insere)
    };

    // Handlers of the dataset's events; each receives the dataset.
    //  BeforePost: before a row is written. It may change fields; it may
    //    refuse by raising (the row stays in edit and the error reaches the
    //    caller of grava) or by calling cancela() (the row goes back to its
    //    stored values, nothing is written and grava returns false).
    //  AfterPost: after a row was written, the dataset browsing on it.
    //  AfterDelete: after the current row was deleted.
    //  AfterClose: after the dataset closed.
    // The write stands whatever AfterPost and AfterDelete do: a failure of
    // theirs goes to the program's error handler (guardHandler), never to
    // the caller of grava or exclui.
    using Evento = std::function<void(Consulta &)>;
    Evento BeforePost;
    Evento AfterPost;
    Evento AfterDelete;
    Evento AfterClose;

    // A change the user makes in a bound control while the dataset has no
    // row adds one for it (insere), as for a settings row that may not exist
    // yet; without this such a change does nothing (VinculoCampo).
    bool insereAoAlterarVazia = false;

    // Rows read when the query opens, and by each leMais.
    static constexpr int LinhasPorLote = 100;

    Consulta(fb::Attachment &conexao, Transacao &transacao, QString nome, QString selecao,
             QStringList where = {}, QString ordem = {}, QObject *parent = nullptr);
    ~Consulta() override;

    const QString &nome() const { return nome_; }
    Transacao &transacao() { return transacao_; }
    // Rows are read (and the statement prepared) in another transaction than
    // the one posts, deletes and executed statements run in: a query read
    // often and written seldom reads in a read-only transaction kept open and
    // writes in its auto-commit one, so that a reading commits nothing. While
    // the writing transaction is explicit, the rows are read in it, so that
    // they show what it wrote.
    void defineTransacaoLeitura(Transacao &leitura) { leitura_ = &leitura; }
    fb::Attachment &conexao() { return conexao_; }

    QString sql() const;
    // Replacing a part closes and unprepares the statement.
    void setSql(const QString &selecao);
    const QStringList &where() const { return where_; }
    void setWhere(const QStringList &where);
    const QString &ordem() const { return ordem_; }
    void setOrdem(const QString &ordem);
    // A query (as the server tells when the statement is prepared) is opened;
    // any other statement is executed. Prepares the statement when needed.
    bool ehSelecao();

    void prepara();
    void desprepara() noexcept;
    // Prepared on the connection as it is now (a reconnect needs a new prepare).
    bool preparada() const { return comando_.isPrepared() && conexaoPreparada_ == conexao_.serial(); }

    // Sets the value of a parameter (every place its name stands in). The
    // statement is prepared when needed, and a name it does not have raises.
    // When the query is open and the value differs from the one its rows
    // were read with, the next abre() reads them again.
    void parametro(const QString &nome, fb::Value valor);
    // Every parameter back to NULL.
    void limpaParametros();
    // The value a parameter was given; NULL when none.
    fb::Value valorParametro(const QString &nome) const;

    // Runs the query and reads its first rows; the first becomes current.
    // Does nothing when open and read with the parameters and statement as
    // they are now.
    void abre();
    // Closes (a pending change is cancelled); AfterClose when it was open.
    void fecha() noexcept;
    // Reads the rows again, on the row that was current: found by its key
    // (reading on as far as it), or, without a key or when it is gone, the
    // same row number when it still exists (a closed dataset is opened). A
    // pending change is posted first.
    void atualiza();
    bool aberta() const { return estado_ != Estado::Inativa; }

    // Runs a statement that is not a query; returns the output row of a
    // procedure call or RETURNING clause.
    std::optional<fb::Row> executa();

    // Every row of the query (the rest is read first).
    const std::vector<fb::Row> &linhas() const;
    int quantidade() const;
    bool vazia() const;
    // The rows read so far, and whether they are all the query has.
    const std::vector<fb::Row> &linhasLidas() const { return linhas_; }
    int lidas() const { return int(linhas_.size()); }
    bool completa() const { return !cursor_.isOpen(); }
    // Reads up to `maximo` more rows (linhasPorAcrescentar, then
    // linhasAcrescentadas); returns how many came.
    int leMais(int maximo = LinhasPorLote);
    // Reads every row not yet read.
    void leTudo() const;
    // Runs the query and hands each row to `linha` as it is read, keeping
    // none: a query read once from its first row to its last, however many
    // rows it has (a file written from it). The dataset is closed first and
    // stays closed. Returns the number of rows handed. A failure of the
    // reading or of `linha` ends the reading (rolled back in auto-commit
    // mode) and raises; so does a rollback of the transaction that cuts the
    // reading short.
    int percorre(const std::function<void(const fb::Row &)> &linha);
    int posicao() const { return atual_; }
    // The current row (with the changes of an edit or insert); nullptr when
    // there is none.
    const fb::Row *linhaAtual() const;
    // Moves to a row (a pending change is posted first), reading on up to
    // it; false when there is no such row.
    bool move(int posicao);
    bool primeiro() { return move(0); }
    bool ultimo() { return move(quantidade() - 1); }
    // Moves to the first row whose column holds the value; false (and the
    // position unchanged) when there is none.
    bool localiza(const QString &coluna, std::int64_t valor);
    bool localiza(const QString &coluna, const QString &valor, Qt::CaseSensitivity caso = Qt::CaseSensitive);
    // Moves to the first row whose column starts with the text, in any
    // letter case (a search box's incremental search); false (and the
    // position unchanged) when there is none.
    bool localizaInicio(const QString &coluna, const QString &inicio);
    // Moves to the first row whose values are all those of `linha`.
    bool localiza(const fb::Row &linha);

    // What the server says of a column of the query: its kind, decimals and
    // the table it comes from. Prepares the statement when needed.
    fb::ColumnInfo descricaoCampo(const QString &coluna);

    // --- Editing ---

    // The table posts write and the columns that find its rows.
    void defineTabela(const QString &tabela, const QStringList &chave);
    // A column filled, at insere(), with the next value of the generator.
    void defineGerador(const QString &coluna, const QString &gerador);
    const QString &tabela() const { return tabela_; }

    Estado estado() const { return estado_; }
    bool editando() const { return estado_ == Estado::Edicao || estado_ == Estado::Insercao; }
    // A field of the current row was changed and not yet posted.
    bool modificada() const { return editando() && !modificadas_.empty(); }

    // Adds a new row after the rows read so far (every column NULL but the
    // generated key) and makes it current. Opens the query when closed; a
    // pending change is posted first.
    void insere();
    // Starts changing the current row; raises when there is none.
    void edita();
    // The value of a column of the current row (NULL when there is no row).
    const fb::Value &campo(const QString &coluna) const;
    // Changes a column of the current row; only in edit or insert.
    void setCampo(const QString &coluna, fb::Value valor);
    // Writes the row being edited or inserted (BeforePost, then INSERT or
    // UPDATE, the row read again, then AfterPost). Returns false when
    // BeforePost cancelled it; does nothing and returns true when nothing
    // is pending. A failure of the write raises and leaves the row in edit.
    bool grava();
    // Registers what a bound control does at the start of every grava(),
    // before BeforePost: it hands over what it holds. Forgotten when `dono`
    // goes. A callback that raises stops the post.
    void registraEntrega(QObject *dono, std::function<void()> entrega);
    // Drops the pending change: an edited row gets its stored values back, a
    // new row goes.
    void cancela();
    // Deletes the current row from the table (a new, unwritten row is only
    // dropped), then AfterDelete. Raises when there is no row.
    void exclui();

signals:
    // The set of rows changed: opened, closed, read again, a row written,
    // added or deleted (after the finer signals below).
    void linhasMudaram();
    // The rows were read anew, or the dataset opened or closed: a grid reads
    // every row again.
    void linhasRelidas();
    // Rows added after the rows read (read from the cursor, or a new row of
    // insere): about to be appended, and appended (the row numbers of the
    // first and last).
    void linhasPorAcrescentar(int primeira, int ultima);
    void linhasAcrescentadas(int primeira, int ultima);
    // The values of one row changed (written and read again, or an edit
    // cancelled).
    void linhaAlterada(int linha);
    // A row is about to go, and went (deleted, or a new row cancelled).
    void linhaPorRemover(int linha);
    void linhaRemovida(int linha);
    // The current row moved.
    void posicaoMudou(int posicao);
    // The state changed (browse, edit, insert, closed).
    void estadoMudou(Estado estado);
    // Anything a bound control shows may have changed: after each of the
    // above and when a field of the current row changed.
    void dadosMudaram();

private:
    friend class Transacao;

    struct Origem
    {
        int indice = 0;
        QString campo; // the column's name in the table
    };

    // Moves to the first row that meets the condition, reading on only as
    // far as it.
    template <class Condicao>
    bool localizaSe(Condicao condicao);
    void ligaParametros();
    // Runs the query again and reads its first batch (no signal).
    void leLinhas();
    // Appends to `linhas` the cursor's next rows, until `linhas` holds
    // `maximo` or the cursor has no more (it closes then); rows posted or
    // deleted since it opened are skipped.
    void leDoCursor(std::vector<fb::Row> &linhas, int maximo) const;
    // Reads up to `maximo` rows more; `avisa`: the rows are appended to rows
    // already shown (the append signals).
    int leLote(int maximo, bool avisa) const;
    // Appends rows read (with the append signals when `avisa`).
    void acrescenta(std::vector<fb::Row> &novas, bool avisa) const;
    // Reads on until the row exists or there are no more rows.
    void leAte(int posicao, bool avisa) const;
    // Closes a cursor with rows not read; the reading is over (committed in
    // auto-commit mode, as after the last row).
    void terminaCursor() const;
    // The same, and the rows not read are read first; never raises (a cursor
    // that cannot be read is dropped with what it read).
    void soltaCursor() const noexcept;
    // Drops the cursor without a commit (its transaction is going).
    void abandonaCursor() const noexcept;
    // The transaction the rows came from was rolled back: every row is read
    // again (after a pending change ends).
    void releAposDesfazer() noexcept;
    // Reads the rows again on the row that was current (atualiza); `todas`:
    // every row.
    void releNaMesmaLinha(bool todas);
    // The row found again after a new reading: by its key, else by its number.
    int reencontra(int posicao, const std::optional<QString> &chave);
    // After a change ended (posted or cancelled): a reading a rollback made
    // stale is done now.
    void releSeObsoleta();
    void mudaEstado(Estado estado);
    void avisaLinhas();
    void avisaPosicao();
    // Posts a pending change before the dataset moves or reads again.
    void gravaPendente();
    // The columns of the query that belong to the table.
    std::vector<Origem> colunasDaTabela();
    std::vector<fb::Value> valoresDaChave(const fb::Row &linha) const;
    // Rows can be told apart by the key: the table has one and the query
    // shows its columns.
    bool temChaveNaSelecao();
    // The key of a row as one text; nothing when a key column is missing or NULL.
    std::optional<QString> textoDaChave(const fb::Row &linha) const;
    // The row written, read again with the selection; nothing when it
    // cannot be (a selection that does not take a key filter) or is not found.
    std::optional<fb::Row> releLinha(fb::Transaction &transacao, const std::vector<fb::Value> &chave);
    // Writes the row; the row as read again after the write, or nothing.
    std::optional<fb::Row> gravaInsercao(fb::Row &linha);
    std::optional<fb::Row> gravaEdicao(fb::Row &linha);
    // The key of the row written, given the statement's output row.
    using ChaveDaLinha = std::function<std::vector<fb::Value>(const std::optional<fb::Row> &saida)>;
    // Runs one statement of a post on the dataset's transaction and, given
    // `chaveParaReler`, reads the row written again in the same transaction;
    // then ends it as a statement ends. Returns the row read again.
    std::optional<fb::Row> executaGravacao(const QString &sql, const std::vector<fb::Value> &valores, bool exigeLinha,
                                           const ChaveDaLinha &chaveParaReler = {});
    // A statement of a post, prepared once for its text.
    fb::Statement &comandoDeGravacao(fb::Transaction &transacao, const QString &sql);
    fb::Row linhaVazia();

    // The transaction rows are read in.
    Transacao &leitura();

    fb::Attachment &conexao_;
    Transacao &transacao_;
    Transacao *leitura_ = nullptr;
    QString nome_;
    QString selecao_;
    QStringList where_;
    QString ordem_;
    fb::Statement comando_;
    std::uint64_t conexaoPreparada_ = 0;
    std::map<QString, fb::Value> parametros_;
    // The rows were read with other parameters or another statement.
    bool lerDeNovo_ = false;
    // The rows read so far; the rest stays in the open cursor, which reads in
    // transacaoCursor_ (written by the const readers that read on).
    mutable std::vector<fb::Row> linhas_;
    mutable fb::Statement::Cursor cursor_;
    mutable Transacao *transacaoCursor_ = nullptr;
    int atual_ = -1;
    Estado estado_ = Estado::Inativa;

    QString tabela_;
    QStringList chave_;
    std::map<QString, QString> geradores_;
    std::optional<fb::Row> original_; // the row as read, while it is edited
    std::set<int> modificadas_;       // columns changed since edita/insere
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> entregas_;
    // Keys of the rows posted or deleted since the cursor opened.
    mutable std::set<QString> tocadas_;
    // The statements of posts, by their text, for the connection they were
    // prepared on; the reading of a row by its key.
    std::map<QString, fb::Statement> gravacoes_;
    std::uint64_t conexaoGravacoes_ = 0;
    fb::Statement releitura_;
    QString textoReleitura_;
    bool semReleitura_ = false; // the selection does not take a key filter
    // A rollback undid what the rows came from while a change was pending.
    bool obsoleta_ = false;
    // In the explicit transaction's list of datasets that read or wrote in it.
    bool participante_ = false;
};

// Closes every dataset the object owns (its Consulta children) and, when
// `desprepara` is set, unprepares them: what a form does when it closes.
void fechaConsultas(QObject &dono, bool desprepara = true);

} // namespace dolvero
