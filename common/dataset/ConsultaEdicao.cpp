// Editing of a Consulta: insert, edit, post, cancel and delete of the current
// row, written to the dataset's table.

#include "common/dataset/Consulta.h"

#include "common/fb/FbError.h"

#include <QRegularExpression>

#include <stdexcept>

namespace dolvero {

namespace {

// Table and column names go into the statements as they are: accept plain
// identifiers only.
QString identificador(const QString &nome)
{
    // Names cannot be bound as parameters, which is why they are checked here before they are
    // joined into the SQL.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!valido.match(nome).hasMatch())
        throw fb::FbError(QStringLiteral("Nome inválido: %1").arg(nome));
    return nome.toUpper();
}

} // namespace

// Sets where changes are written and which columns find the row in UPDATE and DELETE. The key
// columns must also be in the selection, since their values are taken from the row read.
void Consulta::defineTabela(const QString &tabela, const QStringList &chave)
{
    tabela_ = identificador(tabela);
    chave_.clear();
    for (const QString &coluna : chave)
        chave_ << identificador(coluna);
}

// One generator for each column; setting another for the same column replaces it. The value is
// drawn in insere, so the new row shows its number before it is posted.
void Consulta::defineGerador(const QString &coluna, const QString &gerador)
{
    geradores_[identificador(coluna)] = identificador(gerador);
}

// Returns with the change posted or cancelled by a handler. A failure to post goes through to the
// caller, which therefore stops before it moves or replaces the rows.
void Consulta::gravaPendente()
{
    if (editando())
        grava();
}

fb::Row Consulta::linhaVazia()
{
    prepara();
    auto nomes = std::make_shared<std::vector<QString>>(comando_.columnNames());
    // Read before the move below: the order in which arguments are evaluated is not fixed, and
    // `nomes` could already be empty.
    const std::size_t colunas = nomes->size();
    return fb::Row(std::move(nomes), std::vector<fb::Value>(colunas));
}

void Consulta::insere()
{
    if (tabela_.isEmpty())
        throw std::logic_error("Consulta::insere sem tabela: " + nome_.toStdString());
    abre();
    gravaPendente();
    // The new row goes after every row of the query.
    leTudo();
    // The row is built aside and joins linhas_ only when every generator has answered, so a
    // failure leaves the rows and the state as they were.
    fb::Row nova = linhaVazia();
    std::set<int> modificadas;
    for (const auto &[coluna, gerador] : geradores_) {
        const int indice = nova.indexOf(coluna);
        try {
            nova.set(indice, conexao_.generatorValue(transacao_.emUso(), gerador));
            transacao_.depoisDoComando();
        } catch (...) {
            transacao_.depoisDaFalha();
            throw;
        }
        // Marked as modified, since gravaInsercao writes only marked columns and would otherwise
        // leave the generated key out.
        modificadas.insert(indice);
    }
    linhas_.push_back(std::move(nova));
    atual_ = int(linhas_.size()) - 1;
    // A new row has no earlier version to go back to; cancela removes it instead.
    original_.reset();
    modificadas_ = std::move(modificadas);
    mudaEstado(Estado::Insercao);
    avisaLinhas();
}

void Consulta::edita()
{
    if (editando())
        return;
    if (tabela_.isEmpty())
        throw std::logic_error("Consulta::edita sem tabela: " + nome_.toStdString());
    const fb::Row *linha = linhaAtual();
    if (!linha)
        throw fb::FbError(QStringLiteral("Não há registro para alterar."));
    // The copy serves twice: cancela puts it back, and the WHERE of an UPDATE or DELETE takes the
    // key from it, so that a row whose key was edited is still found by its old key.
    original_ = *linha;
    modificadas_.clear();
    mudaEstado(Estado::Edicao);
    emit dadosMudaram();
}

const fb::Value &Consulta::campo(const QString &coluna) const
{
    // Static, because the method returns a reference and needs a lasting value to refer to when
    // there is no current row.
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
    // An equal value marks nothing. A field taken from 1 to 2 and back to 1 stays marked, however,
    // and the UPDATE writes the 1.
    if (linha[indice] == valor)
        return;
    linha.set(indice, std::move(valor));
    modificadas_.insert(indice);
    emit dadosMudaram();
}

// Posts the row in steps: registered deliveries bring in their values, BeforePost checks or
// cancels, the write runs, then the state is cleared and AfterPost called. True also when there
// was nothing to post; false when a delivery or handler ended the edit. If the write raises, the
// dataset is still editing with its values, so the caller can correct or cancel them.
bool Consulta::grava()
{
    if (!editando())
        return true;
    // Entries whose owner was destroyed are dropped here. The loop runs over a copy, so a delivery
    // may register another, and tests the owner again, as an earlier delivery may have destroyed
    // it.
    std::erase_if(entregas_, [](const auto &entrega) { return entrega.first.isNull(); });
    for (const auto &entrega : std::vector(entregas_))
        if (entrega.first)
            entrega.second();
    if (!editando())
        return false;
    if (BeforePost) {
        BeforePost(*this);
        // The handler cancelled the change: nothing is written.
        if (!editando())
            return false;
    }
    // The rest of the cursor is read before the write, which it could see.
    leTudo();
    // Taken only now: rows added to or removed from linhas_ before this point would leave an
    // earlier reference invalid.
    fb::Row &linha = linhas_[std::size_t(atual_)];
    if (estado_ == Estado::Insercao)
        gravaInsercao(linha);
    else
        gravaEdicao(linha);
    original_.reset();
    modificadas_.clear();
    // AfterPost finds the dataset already out of editing, so it can move or begin another change.
    mudaEstado(Estado::Navegacao);
    avisaLinhas();
    if (AfterPost)
        AfterPost(*this);
    return true;
}

void Consulta::registraEntrega(QObject *dono, std::function<void()> entrega)
{
    entregas_.emplace_back(dono, std::move(entrega));
}

void Consulta::cancela()
{
    if (!editando())
        return;
    if (estado_ == Estado::Insercao) {
        linhas_.erase(linhas_.begin() + atual_);
        // The new row was the last, so the position falls on the one before it: with 5 rows and
        // the new one at index 5, min(5, 4) gives 4. With no other row it gives -1.
        atual_ = std::min(atual_, int(linhas_.size()) - 1);
    } else if (original_) {
        linhas_[std::size_t(atual_)] = *original_;
    }
    original_.reset();
    modificadas_.clear();
    mudaEstado(Estado::Navegacao);
    avisaLinhas();
}

void Consulta::exclui()
{
    // A row not yet posted does not exist in the table: it is only dropped from memory, with no
    // DELETE and no AfterDelete.
    if (estado_ == Estado::Insercao) {
        cancela();
        return;
    }
    if (tabela_.isEmpty())
        throw std::logic_error("Consulta::exclui sem tabela: " + nome_.toStdString());
    leTudo();
    const fb::Row *linha = linhaAtual();
    if (!linha)
        throw fb::FbError(QStringLiteral("Não há registro para excluir."));
    // A pending change of the row dies with it; the key as it was read finds it.
    const fb::Row lida = original_.value_or(*linha);
    QStringList condicoes;
    for (const QString &coluna : chave_)
        condicoes << coluna + QStringLiteral(" = ?");
    // Passes false, so a row that someone else has already deleted is no failure: it leaves the
    // list all the same.
    executaGravacao(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela_, condicoes.join(QStringLiteral(" AND "))),
                    valoresDaChave(lida), false);
    linhas_.erase(linhas_.begin() + atual_);
    atual_ = std::min(atual_, int(linhas_.size()) - 1);
    original_.reset();
    modificadas_.clear();
    mudaEstado(Estado::Navegacao);
    avisaLinhas();
    if (AfterDelete)
        AfterDelete(*this);
}

// Pairs each selected column that comes straight from the table with its position in the row.
// Columns of joined tables and computed ones are left out, so a change to them is never written.
std::vector<Consulta::Origem> Consulta::colunasDaTabela()
{
    prepara();
    std::vector<Origem> colunas;
    const std::vector<fb::ColumnInfo> origens = comando_.columns();
    for (std::size_t i = 0; i < origens.size(); ++i) {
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
        // In SQL a comparison with null is never true, so a null key would match no row; it is
        // refused before the statement runs.
        if (fb::isNull(valor))
            throw fb::FbError(QStringLiteral("O registro não tem o valor da chave %1.").arg(coluna));
        valores.push_back(valor);
    }
    return valores;
}

void Consulta::gravaInsercao(fb::Row &linha)
{
    // Only the columns given a value: the table's defaults fill the others.
    QStringList colunas;
    QStringList marcas;
    std::vector<fb::Value> valores;
    for (const Origem &origem : colunasDaTabela()) {
        // A field set to null is left out as well: with A = 5, B set to null and C untouched, only
        // A is listed.
        if (!modificadas_.count(origem.indice) || fb::isNull(linha[origem.indice]))
            continue;
        colunas << origem.campo;
        marcas << QStringLiteral("?");
        valores.push_back(linha[origem.indice]);
    }
    if (colunas.isEmpty())
        throw fb::FbError(QStringLiteral("Nenhum campo foi preenchido."));
    executaGravacao(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(tabela_, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                    valores, true);
}

void Consulta::gravaEdicao(fb::Row &linha)
{
    QStringList atribuicoes;
    std::vector<fb::Value> valores;
    for (const Origem &origem : colunasDaTabela()) {
        // Unlike in an insertion, null is written here, since it is how a field is emptied.
        if (!modificadas_.count(origem.indice))
            continue;
        atribuicoes << origem.campo + QStringLiteral(" = ?");
        valores.push_back(linha[origem.indice]);
    }
    // An edit that changed nothing of the table runs no SQL, yet grava still ends it as posted.
    if (atribuicoes.isEmpty())
        return;
    QStringList condicoes;
    for (const QString &coluna : chave_)
        condicoes << coluna + QStringLiteral(" = ?");
    // The key values go after the assigned ones because the marks are bound by position: SET comes
    // before WHERE.
    for (fb::Value &valor : valoresDaChave(original_.value_or(linha)))
        valores.push_back(std::move(valor));
    executaGravacao(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(tabela_, atribuicoes.join(QStringLiteral(", ")), condicoes.join(QStringLiteral(" AND "))),
                    valores, true);
}

// Writes run on the main transaction, never on leitura(). With exigeLinha, a statement that
// touched no row is raised inside the try, so the transaction gets depoisDaFalha as for a failure
// of the server.
void Consulta::executaGravacao(const QString &sql, const std::vector<fb::Value> &valores, bool exigeLinha)
{
    try {
        fb::Transaction &transacao = transacao_.emUso();
        fb::Statement comando = conexao_.prepare(transacao, sql);
        comando.bind(valores);
        comando.execute(transacao);
        if (exigeLinha && comando.affectedRows() == 0)
            throw fb::FbError(QStringLiteral("O registro foi excluído por outro usuário!!!"));
        transacao_.depoisDoComando();
    } catch (...) {
        transacao_.depoisDaFalha();
        throw;
    }
}

} // namespace dolvero
