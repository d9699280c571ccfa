// Editing of a Consulta: insert, edit, post, cancel and delete of the current
// row, written to the dataset's table.

#include "common/consulta/Consulta.h"

#include "common/fb/FbError.h"
#include "common/janelas/HandlerGuard.h"

#include <QRegularExpression>

#include <stdexcept>

namespace dolvero {

namespace {

// Table and column names go into the statements as they are: accept plain
// identifiers only.
QString identificador(const QString &nome)
{
    // The first character must be a letter and the rest letters, digits, "_" or "$": "SECAO_2"
    // passes, while "2SECAO", "A B", a quoted name and an empty one raise.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!valido.match(nome).hasMatch())
        throw fb::FbError(QStringLiteral("Nome inválido: %1").arg(nome));
    // SQL folds unquoted names to upper case, so "Secao" and "SECAO" end up as one entry in chave_
    // and geradores_.
    return nome.toUpper();
}

// Prepared statements of posts a dataset keeps; beyond it they are let go
// and prepared again as they come.
constexpr std::size_t MaximoDeGravacoes = 16;

} // namespace

void Consulta::defineTabela(const QString &tabela, const QStringList &chave)
{
    tabela_ = identificador(tabela);
    chave_.clear();
    for (const QString &coluna : chave)
        chave_ << identificador(coluna);
}

void Consulta::defineGerador(const QString &coluna, const QString &gerador)
{
    // One generator per column: a second call for the same column replaces the first.
    geradores_[identificador(coluna)] = identificador(gerador);
}

void Consulta::gravaPendente()
{
    // The result of grava is not needed: false means the change was cancelled, so nothing is
    // pending either way. A failed write raises from here and stops the caller's move or reading.
    if (editando())
        grava();
}

fb::Row Consulta::linhaVazia()
{
    // The column index exists only once the statement is prepared, and the new row must have the
    // same columns as the rows read.
    prepara();
    const std::shared_ptr<const fb::Columns> colunas = comando_.columnIndex();
    return fb::Row(colunas, std::vector<fb::Value>(std::size_t(colunas->size())));
}

bool Consulta::temChaveNaSelecao()
{
    // Tested first because all_of over an empty list is true, which would report a key where there
    // is none.
    if (chave_.isEmpty())
        return false;
    prepara();
    const std::shared_ptr<const fb::Columns> colunas = comando_.columnIndex();
    return std::all_of(chave_.begin(), chave_.end(), [&](const QString &coluna) { return colunas->find(coluna) >= 0; });
}

std::optional<QString> Consulta::textoDaChave(const fb::Row &linha) const
{
    // Rows without a full key give no text, so callers put nothing in tocadas_ for them.
    if (chave_.isEmpty())
        return std::nullopt;
    QString texto;
    for (const QString &coluna : chave_) {
        const int indice = linha.columns()->find(coluna);
        if (indice < 0 || fb::isNull(linha[indice]))
            return std::nullopt;
        texto += fb::displayText(linha[indice]);
        // The separator keeps composite keys apart: without it, the keys (1, 23) and (12, 3) would
        // both read "123".
        texto += QChar(0x1F);
    }
    return texto;
}

void Consulta::insere()
{
    if (tabela_.isEmpty())
        throw std::logic_error("Consulta::insere sem tabela: " + nome_.toStdString());
    abre();
    gravaPendente();
    // Without the key the new row could not be told apart when the cursor
    // reaches it: the rest is read first, and the row goes after every row.
    if (!temChaveNaSelecao())
        leTudo();
    // The row is built apart from linhas_ until the generators have answered, so a failure there
    // leaves the rows, the position and the state as they were.
    fb::Row nova = linhaVazia();
    std::set<int> modificadas;
    for (const auto &[coluna, gerador] : geradores_) {
        const int indice = nova.indexOf(coluna);
        try {
            // Drawing a value is a statement like the others: it uses the writing transaction and
            // is closed by depoisDoComando, or by depoisDaFalha when it raises.
            nova.set(indice, conexao_.generatorValue(transacao_.emUso(), gerador));
            transacao_.depoisDoComando();
        } catch (...) {
            transacao_.depoisDaFalha();
            throw;
        }
        // Marked as changed so that gravaInsercao, which writes only the marked columns, includes
        // the generated key.
        modificadas.insert(indice);
    }
    // With 100 rows read the new row gets number 100, even if the cursor still has rows to give;
    // those go after it.
    const int posicao = int(linhas_.size());
    // The two signals must enclose the push_back, with nothing between them changing linhas_,
    // because listeners take the row numbers from them.
    emit linhasPorAcrescentar(posicao, posicao);
    linhas_.push_back(std::move(nova));
    emit linhasAcrescentadas(posicao, posicao);
    atual_ = posicao;
    original_.reset();
    modificadas_ = std::move(modificadas);
    mudaEstado(Estado::Insercao);
    avisaLinhas();
}

void Consulta::edita()
{
    // A new row not yet written also counts as editing: it stays in Insercao, so grava will still
    // INSERT it.
    if (editando())
        return;
    if (tabela_.isEmpty())
        throw std::logic_error("Consulta::edita sem tabela: " + nome_.toStdString());
    const fb::Row *linha = linhaAtual();
    if (!linha)
        throw fb::FbError(QStringLiteral("Não há registro para alterar."));
    // This copy serves three uses: cancela restores it, gravaEdicao takes from it the key for the
    // WHERE, and exclui finds the row by it even if the key was edited.
    original_ = *linha;
    modificadas_.clear();
    mudaEstado(Estado::Edicao);
    emit dadosMudaram();
}

const fb::Value &Consulta::campo(const QString &coluna) const
{
    // Static because the method returns a reference, which must outlive the call when there is no
    // row.
    static const fb::Value nulo;
    const fb::Row *linha = linhaAtual();
    return linha ? (*linha)[coluna] : nulo;
}

void Consulta::setCampo(const QString &coluna, fb::Value valor)
{
    if (!editando())
        throw std::logic_error("Consulta::setCampo fora de edição: " + nome_.toStdString());
    fb::Row &linha = linhas_[std::size_t(atual_)];
    const int indice = linha.indexOf(coluna);
    // Setting an equal value marks nothing, so it adds no column to the UPDATE. The comparison is
    // with the present value, not the one read: changing "A" to "B" and back to "A" leaves the
    // column marked and written.
    if (linha[indice] == valor)
        return;
    linha.set(indice, std::move(valor));
    modificadas_.insert(indice);
    emit dadosMudaram();
}

bool Consulta::grava()
{
    if (!editando())
        return true;
    // Entries whose owner has gone are dropped here, at the next post, not at the moment the owner
    // is destroyed.
    std::erase_if(entregas_, [](const auto &entrega) { return entrega.first.isNull(); });
    // The loop runs over a copy, since a callback may register another and so reallocate
    // entregas_. The owner is tested again on each turn because an earlier callback may have
    // destroyed it.
    for (const auto &entrega : std::vector(entregas_))
        if (entrega.first)
            entrega.second();
    // A callback may have called cancela or even posted the row; then there is nothing left to
    // write here.
    if (!editando())
        return false;
    if (BeforePost) {
        BeforePost(*this);
        // The handler cancelled the change: nothing is written.
        if (!editando())
            return false;
    }
    // Without the key the row written could not be told apart when the
    // cursor reaches it: the rest is read first.
    if (!temChaveNaSelecao())
        leTudo();
    // Kept in a local so that the write and the signals below speak of the same row.
    const int posicao = atual_;
    {
        // A commit's AfterCommit is heard once the row shows as written.
        Transacao::AvisoAdiado depoisDoCommit(transacao_);
        // The reference is taken only after leTudo, which appends to linhas_ and may move its
        // elements in memory.
        fb::Row &linha = linhas_[std::size_t(posicao)];
        // A failure raises out of here before original_, modificadas_ and the state are reset, so
        // the user can correct the row and post again.
        std::optional<fb::Row> relida = estado_ == Estado::Insercao ? gravaInsercao(linha) : gravaEdicao(linha);
        if (relida)
            linhas_[std::size_t(posicao)] = std::move(*relida);
        // The cursor, reading on, skips the row (under its old key too).
        if (cursor_.isOpen()) {
            // If an edit changes the key from 5 to 7, both go into tocadas_: the open cursor may
            // still deliver the old version under 5 or the new one under 7. An inserted row has no
            // original_, so only its stored key is noted.
            for (const fb::Row *versao : {original_ ? &*original_ : nullptr, &linhas_[std::size_t(posicao)]}) {
                if (const std::optional<QString> chave = versao ? textoDaChave(*versao) : std::nullopt)
                    tocadas_.insert(*chave);
            }
        }
        // The pending change is cleared before the signals, so listeners that look at the dataset
        // find it browsing.
        original_.reset();
        modificadas_.clear();
        mudaEstado(Estado::Navegacao);
        emit linhaAlterada(posicao);
        avisaLinhas();
    }
    // Runs after the block above has ended, thus after the deferred commit notice, with the row
    // already shown as written.
    if (AfterPost)
        guardHandler(this, [this] { AfterPost(*this); });
    releSeObsoleta();
    return true;
}

void Consulta::registraEntrega(QObject *dono, std::function<void()> entrega)
{
    // Callbacks run in the order they were registered, and an owner registered twice is called
    // twice.
    entregas_.emplace_back(dono, std::move(entrega));
}

void Consulta::cancela()
{
    if (!editando())
        return;
    const int posicao = atual_;
    if (estado_ == Estado::Insercao) {
        emit linhaPorRemover(posicao);
        linhas_.erase(linhas_.begin() + posicao);
        emit linhaRemovida(posicao);
        // A new row is the last one, so the position falls back to the last row left, not to the
        // row that was current before insere: cancelling row 100 gives 99, and cancelling the only
        // row gives -1.
        atual_ = std::min(atual_, int(linhas_.size()) - 1);
    } else if (original_) {
        // The row is restored from memory, without asking the server.
        linhas_[std::size_t(posicao)] = *original_;
        emit linhaAlterada(posicao);
    }
    original_.reset();
    modificadas_.clear();
    mudaEstado(Estado::Navegacao);
    avisaLinhas();
    releSeObsoleta();
}

void Consulta::exclui()
{
    // A row never written has nothing to delete on the server, so AfterDelete does not run for it.
    if (estado_ == Estado::Insercao) {
        cancela();
        return;
    }
    if (tabela_.isEmpty())
        throw std::logic_error("Consulta::exclui sem tabela: " + nome_.toStdString());
    const fb::Row *linha = linhaAtual();
    if (!linha)
        throw fb::FbError(QStringLiteral("Não há registro para excluir."));
    // A pending change of the row dies with it; the key as it was read finds it.
    const fb::Row lida = original_.value_or(*linha);
    QStringList condicoes;
    for (const QString &coluna : chave_)
        condicoes << coluna + QStringLiteral(" = ?");
    const int posicao = atual_;
    {
        Transacao::AvisoAdiado depoisDoCommit(transacao_);
        // Without a key, valoresDaChave raises while the arguments are built, so a DELETE with an
        // empty condition never runs. The false accepts zero rows affected: a row someone else
        // already deleted simply leaves the list.
        executaGravacao(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela_, condicoes.join(QStringLiteral(" AND "))),
                        valoresDaChave(lida), false);
        // A cursor reading in another transaction may still see it.
        if (cursor_.isOpen())
            if (const std::optional<QString> chave = textoDaChave(lida))
                tocadas_.insert(*chave);
        emit linhaPorRemover(posicao);
        linhas_.erase(linhas_.begin() + posicao);
        emit linhaRemovida(posicao);
        // The following row takes the place of the deleted one: deleting row 3 of 10 stays on 3,
        // deleting row 9 moves to 8, and deleting the only row gives -1.
        atual_ = std::min(atual_, int(linhas_.size()) - 1);
        original_.reset();
        modificadas_.clear();
        mudaEstado(Estado::Navegacao);
        avisaLinhas();
    }
    if (AfterDelete)
        guardHandler(this, [this] { AfterDelete(*this); });
    releSeObsoleta();
}

std::vector<Consulta::Origem> Consulta::colunasDaTabela()
{
    prepara();
    std::vector<Origem> colunas;
    const std::vector<fb::ColumnInfo> origens = comando_.columns();
    for (std::size_t i = 0; i < origens.size(); ++i) {
        // Joined columns name another table and expressions have no field, so both are left out of
        // the writes. The index finds the value in the row, while the field gives the table's own
        // name even when the query uses an alias.
        if (origens[i].relation.compare(tabela_, Qt::CaseInsensitive) == 0 && !origens[i].field.isEmpty())
            colunas.push_back({int(i), origens[i].field});
    }
    return colunas;
}

std::vector<fb::Value> Consulta::valoresDaChave(const fb::Row &linha) const
{
    if (chave_.isEmpty())
        throw std::logic_error("Consulta sem chave: " + nome_.toStdString());
    std::vector<fb::Value> valores;
    for (const QString &coluna : chave_) {
        const fb::Value &valor = linha[coluna];
        // A comparison "= ?" with NULL matches no row, so a missing key value is refused before
        // the statement runs.
        if (fb::isNull(valor))
            throw fb::FbError(QStringLiteral("O registro não tem o valor da chave %1.").arg(coluna));
        valores.push_back(valor);
    }
    return valores;
}

std::optional<fb::Row> Consulta::gravaInsercao(fb::Row &linha)
{
    // Only the columns given a value: the table's defaults fill the others.
    QStringList colunas;
    QStringList marcas;
    std::vector<fb::Value> valores;
    for (const Origem &origem : colunasDaTabela()) {
        // A field set to NULL on a new row is left out as well, so the table's default applies to
        // it.
        if (!modificadas_.count(origem.indice) || fb::isNull(linha[origem.indice]))
            continue;
        colunas << origem.campo;
        marcas << QStringLiteral("?");
        valores.push_back(linha[origem.indice]);
    }
    if (colunas.isEmpty())
        throw fb::FbError(QStringLiteral("Nenhum campo foi preenchido."));
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tabela_, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    // Without the key in the selection there is nothing to read the row by, so it stays as
    // written.
    if (!temChaveNaSelecao())
        return executaGravacao(sql, valores, true);
    // The key as stored (a trigger may give it) comes back with the insert.
    sql += QStringLiteral(" RETURNING ") + chave_.join(QStringLiteral(", "));
    // Called by executaGravacao after the INSERT and before the transaction step ends. RETURNING
    // lists the columns in the order of chave_, so output i is key column i. If the row held 57
    // and a trigger stored 60, the row is set to 60 and read again by 60.
    return executaGravacao(sql, valores, true, [&](const std::optional<fb::Row> &saida) {
        std::vector<fb::Value> chave;
        for (int i = 0; i < chave_.size(); ++i) {
            const int indice = linha.indexOf(chave_[i]);
            if (saida && i < saida->size())
                linha.set(indice, saida->at(i));
            chave.push_back(linha[indice]);
        }
        return chave;
    });
}

std::optional<fb::Row> Consulta::gravaEdicao(fb::Row &linha)
{
    QStringList atribuicoes;
    std::vector<fb::Value> valores;
    for (const Origem &origem : colunasDaTabela()) {
        if (!modificadas_.count(origem.indice))
            continue;
        atribuicoes << origem.campo + QStringLiteral(" = ?");
        valores.push_back(linha[origem.indice]);
    }
    // Only columns of other tables, or none, were changed: no statement runs, yet grava finishes
    // the post, AfterPost included.
    if (atribuicoes.isEmpty())
        return std::nullopt;
    QStringList condicoes;
    for (const QString &coluna : chave_)
        condicoes << coluna + QStringLiteral(" = ?");
    // Key values go after the assigned ones, in the order of the "?" marks: "SET SECAO = ? WHERE
    // CODIGO = ?" takes the new name, then the key as read.
    for (fb::Value &valor : valoresDaChave(original_.value_or(linha)))
        valores.push_back(std::move(valor));
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(tabela_, atribuicoes.join(QStringLiteral(", ")), condicoes.join(QStringLiteral(" AND ")));
    if (!temChaveNaSelecao())
        return executaGravacao(sql, valores, true);
    // The UPDATE finds the row by the old key, but the reading after it needs the key the row has
    // now, which the edit may have changed.
    return executaGravacao(sql, valores, true,
                           [&](const std::optional<fb::Row> &) { return valoresDaChave(linha); });
}

fb::Statement &Consulta::comandoDeGravacao(fb::Transaction &transacao, const QString &sql)
{
    // Statements of a connection that was replaced are of no use.
    if (conexaoGravacoes_ != conexao_.serial()) {
        // The serial tells one connection from the next. executaGravacao comes through here before
        // releLinha, so the reading statement is renewed in time too.
        gravacoes_.clear();
        releitura_ = fb::Statement();
        textoReleitura_.clear();
        conexaoGravacoes_ = conexao_.serial();
    }
    auto comando = gravacoes_.find(sql);
    if (comando == gravacoes_.end()) {
        // Prepared before the others are dropped, so a text the server refuses leaves the kept
        // statements alone. The 17th text clears the 16 kept; a reference returned earlier is then
        // no longer valid.
        fb::Statement preparado = conexao_.prepare(transacao, sql);
        if (gravacoes_.size() >= MaximoDeGravacoes)
            gravacoes_.clear();
        comando = gravacoes_.emplace(sql, std::move(preparado)).first;
    }
    return comando->second;
}

std::optional<fb::Row> Consulta::releLinha(fb::Transaction &transacao, const std::vector<fb::Value> &chave)
{
    if (semReleitura_)
        return std::nullopt;
    const std::shared_ptr<const fb::Columns> colunas = comando_.columnIndex();
    // The selection as a derived table, filtered by the key's columns as the
    // query names them.
    QStringList condicoes;
    for (const QString &coluna : chave_) {
        // find cannot fail here: callers ask for a new reading only after temChaveNaSelecao. The
        // name is quoted, with inner quotes doubled, since an alias may be in mixed case or hold
        // spaces.
        const QString nome = colunas->names()[std::size_t(colunas->find(coluna))];
        condicoes << QStringLiteral("RELIDA.\"%1\" = ?").arg(QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\"")));
    }
    // Only selecao_ is used, not the WHERE lines: a row that no longer meets the filter after the
    // post is still found and shown.
    const QString texto = QStringLiteral("SELECT * FROM (\n%1\n) RELIDA WHERE %2")
                              .arg(selecao_, condicoes.join(QStringLiteral(" AND ")));
    if (texto != textoReleitura_ || !releitura_.isPrepared()) {
        releitura_ = fb::Statement();
        textoReleitura_.clear();
        try {
            releitura_ = conexao_.prepare(transacao, texto);
        } catch (const fb::FbError &) {
            // A selection that cannot be a derived table (columns of one
            // name, an expression without a name): the row stays as written.
            semReleitura_ = true;
            return std::nullopt;
        }
        textoReleitura_ = texto;
    }
    // The selection's own parameters have names and the key's "?" marks have none. For the names
    // LOJA, "", "" the values are the dataset's LOJA, then the first and second key columns.
    std::size_t proximaChave = 0;
    const std::vector<QString> &nomes = releitura_.parameterNames();
    for (std::size_t i = 0; i < nomes.size(); ++i) {
        if (nomes[i].isEmpty())
            releitura_.set(int(i), proximaChave < chave.size() ? chave[proximaChave++] : fb::Value{});
        else
            releitura_.set(int(i), valorParametro(nomes[i]));
    }
    std::optional<fb::Row> lida = releitura_.fetchOne(transacao);
    // With no row, or a different number of columns, grava keeps the row as written.
    if (!lida || lida->size() != colunas->size())
        return std::nullopt;
    // In the shape of the query's own rows.
    return fb::Row(colunas, lida->values());
}

std::optional<fb::Row> Consulta::executaGravacao(const QString &sql, const std::vector<fb::Value> &valores,
                                                 bool exigeLinha, const ChaveDaLinha &chaveParaReler)
{
    try {
        // Inside the try so that a failure in obtaining the transaction or preparing also reaches
        // depoisDaFalha.
        fb::Transaction &transacao = transacao_.emUso();
        fb::Statement &comando = comandoDeGravacao(transacao, sql);
        comando.bind(valores);
        const std::optional<fb::Row> saida = comando.execute(transacao);
        // For an UPDATE, zero rows means the key as read is no longer in the table. The raise
        // lands in the catch below, like a server error.
        if (exigeLinha && comando.affectedRows() == 0)
            throw fb::FbError(QStringLiteral("O registro foi excluído por outro usuário!!!"));
        std::optional<fb::Row> relida;
        // Read before depoisDoComando, in the same transaction, so it sees the row just written
        // even though nothing is committed yet.
        if (chaveParaReler)
            relida = releLinha(transacao, chaveParaReler(saida));
        // The explicit transaction must know this dataset, whose rows now show uncommitted data
        // that a rollback would undo.
        if (transacao_.explicita())
            transacao_.registraParticipante(*this);
        transacao_.depoisDoComando();
        return relida;
    } catch (...) {
        // The transaction is dealt with first, then the error goes on to the caller of grava or
        // exclui.
        transacao_.depoisDaFalha();
        throw;
    }
}

} // namespace dolvero
