/*
 * Runs one SQL statement built from a selection, where lines and an order, and holds its rows in
 * memory for moving, searching and reading again. The statement is prepared when first needed;
 * opening reads a first batch through a cursor, and moving, searching or counting fetches more.
 * While rows remain, the query is registered as a reader of the transaction the cursor runs in,
 * and the end of the cursor lets that transaction end. Changing the text closes the query and
 * drops the statement, while changing a parameter only raises lerDeNovo_, which makes the next
 * abre() read again. Signals tell of changes to rows, position and state.
 */
#include "common/consulta/Consulta.h"

#include "common/fb/FbError.h"
#include "common/janelas/HandlerGuard.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

namespace dolvero {

namespace {

// A reading that ended ends as any statement does: committed in
// auto-commit mode; a commit that fails rolls back.
void encerraLeitura(Transacao &transacao)
{
    try {
        transacao.depoisDoComando();
    } catch (...) {
        transacao.depoisDaFalha();
        throw;
    }
}

} // namespace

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

Consulta::~Consulta()
{
    // The cursor is dropped without reading the rest, and both registrations are taken back so
    // that the transaction does not keep an object that is gone.
    abandonaCursor();
    if (participante_)
        transacao_.removeParticipante(*this);
}

QString Consulta::sql() const
{
    // The parts are joined as they stand, one per line, so the where lines must bring their own
    // "where" and "and".
    QStringList partes{selecao_};
    partes += where_;
    if (!ordem_.isEmpty())
        partes << ordem_;
    return partes.join(QLatin1Char('\n'));
}

void Consulta::setSql(const QString &selecao)
{
    // Closing comes first: desprepara() on an open query would read all the remaining rows, only
    // for them to be thrown away. Parameter values stay, and ligaParametros() later uses those the
    // new text names.
    fecha();
    desprepara();
    selecao_ = selecao;
    where_.clear();
    ordem_.clear();
    semReleitura_ = false;
}

void Consulta::setWhere(const QStringList &where)
{
    // The same lines leave the open rows and the prepared statement as they are.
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

Transacao &Consulta::leitura()
{
    // Inside an explicit transaction reads go through it as well, so that they see its changes
    // before the commit. The answer may change between calls, so methods keep the reference for
    // the whole operation.
    return leitura_ && !transacao_.explicita() ? *leitura_ : transacao_;
}

void Consulta::prepara()
{
    if (preparada())
        return;
    // A statement of a connection that was replaced is of no use.
    soltaCursor();
    comando_ = fb::Statement();
    // Preparing needs a transaction; one started here ends here in auto-commit
    // mode, as a statement run outside an explicit transaction does.
    Transacao &transacao = leitura();
    const bool jaAtiva = transacao.ativa();
    try {
        comando_ = conexao_.prepare(transacao.emUso(), sql());
    } catch (...) {
        // A transaction that was already active is left to whoever started it, on failure as on
        // success.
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
    // Rows already shown stay: soltaCursor() first tries to bring in the rest, since no more can
    // be fetched once the statement is gone.
    soltaCursor();
    comando_ = fb::Statement();
    gravacoes_.clear();
    releitura_ = fb::Statement();
    textoReleitura_.clear();
    // Rows read by another statement are not those of the next one.
    lerDeNovo_ = true;
}

void Consulta::parametro(const QString &nome, fb::Value valor)
{
    // The names come from the prepared statement, so setting a parameter may prepare it and raise
    // its errors.
    prepara();
    const std::vector<QString> &nomes = comando_.parameterNames();
    if (std::none_of(nomes.begin(), nomes.end(), [&](const QString &n) { return n.compare(nome, Qt::CaseInsensitive) == 0; }))
        throw fb::FbError(QStringLiteral("Parâmetro %1 inexistente em %2.").arg(nome, nome_));
    const QString chave = nome.toUpper();
    const auto antes = parametros_.find(chave);
    // An unset parameter counts as null: setting null on it, or the same value again, does not
    // cause a new reading. The rows shown do not change here; abre() reads them again.
    const bool mudou = antes == parametros_.end() ? !fb::isNull(valor) : antes->second != valor;
    parametros_[chave] = std::move(valor);
    if (mudou)
        lerDeNovo_ = true;
}

void Consulta::limpaParametros()
{
    const bool algumValor = std::any_of(parametros_.begin(), parametros_.end(),
                                        [](const auto &p) { return !fb::isNull(p.second); });
    parametros_.clear();
    if (algumValor)
        lerDeNovo_ = true;
}

fb::Value Consulta::valorParametro(const QString &nome) const
{
    const auto valor = parametros_.find(nome.toUpper());
    return valor == parametros_.end() ? fb::Value{} : valor->second;
}

void Consulta::ligaParametros()
{
    prepara();
    // Clearing first keeps a value dropped by limpaParametros() from staying bound from the last
    // run.
    comando_.clearParameters();
    for (const QString &nome : comando_.parameterNames()) {
        const auto valor = parametros_.find(nome.toUpper());
        if (valor != parametros_.end())
            comando_.set(nome, valor->second);
    }
}

void Consulta::leLinhas()
{
    // The cursor of the last reading ends before the statement runs again.
    // Its commit carries no work: one that fails (the connection was lost
    // and replaced) rolled the transaction back and the reading goes on.
    try {
        terminaCursor();
    } catch (const fb::FbError &) {
    }
    // Rows gather in a local list, so a reading that fails leaves the old ones in linhas_.
    std::vector<fb::Row> linhas;
    Transacao &transacao = leitura();
    // The new cursor reads the posted rows itself, so the keys to skip start over.
    tocadas_.clear();
    try {
        ligaParametros();
        cursor_ = comando_.openCursor(transacao.emUso());
        if (transacao.explicita() && &transacao == &transacao_)
            transacao_.registraParticipante(*this);
        leDoCursor(linhas, LinhasPorLote);
        // A cursor still open holds the transaction; when the first batch took in all the rows,
        // the reading ends at once.
        if (cursor_.isOpen()) {
            // Rows left: the transaction goes on while they are read.
            transacaoCursor_ = &transacao;
            transacao.registraLeitor(*this);
        } else {
            transacao.depoisDoComando();
        }
    } catch (...) {
        abandonaCursor();
        transacao.depoisDaFalha();
        throw;
    }
    linhas_ = std::move(linhas);
    lerDeNovo_ = false;
}

void Consulta::leDoCursor(std::vector<fb::Row> &linhas, int maximo) const
{
    // Skipped rows do not count towards the maximum, so a batch is full unless the cursor ends.
    while (int(linhas.size()) < maximo) {
        std::optional<fb::Row> linha = cursor_.fetch();
        if (!linha)
            break;
        // A row posted since the cursor opened is shown already.
        if (!tocadas_.empty()) {
            const std::optional<QString> chave = textoDaChave(*linha);
            if (chave && tocadas_.count(*chave))
                continue;
        }
        linhas.push_back(std::move(*linha));
    }
}

int Consulta::leLote(int maximo, bool avisa) const
{
    if (!cursor_.isOpen())
        return 0;
    // The pointer is copied because abandonaCursor() clears transacaoCursor_ before the
    // transaction is told how the reading ended.
    Transacao *transacao = transacaoCursor_;
    // This also covers a cursor opened before the transaction became explicit, which leLinhas()
    // did not register.
    if (transacao == &transacao_ && transacao_.explicita())
        transacao_.registraParticipante(*const_cast<Consulta *>(this));
    std::vector<fb::Row> novas;
    try {
        leDoCursor(novas, maximo);
    } catch (...) {
        abandonaCursor();
        if (transacao)
            transacao->depoisDaFalha();
        throw;
    }
    const bool fim = !cursor_.isOpen();
    if (fim)
        abandonaCursor();
    const int quantas = int(novas.size());
    // The rows are handed over before the transaction ends, so they stay in linhas_ even when that
    // commit fails and raises.
    acrescenta(novas, avisa);
    if (fim && transacao)
        encerraLeitura(*transacao);
    return quantas;
}

void Consulta::acrescenta(std::vector<fb::Row> &novas, bool avisa) const
{
    if (novas.empty())
        return;
    auto *consulta = const_cast<Consulta *>(this);
    const int primeira = int(linhas_.size());
    // Both positions count from 0 and are included: 200 rows held and 50 new ones give 200 to 249.
    const int ultima = primeira + int(novas.size()) - 1;
    if (avisa)
        emit consulta->linhasPorAcrescentar(primeira, ultima);
    linhas_.insert(linhas_.end(), std::make_move_iterator(novas.begin()), std::make_move_iterator(novas.end()));
    if (avisa)
        emit consulta->linhasAcrescentadas(primeira, ultima);
}

void Consulta::leAte(int posicao, bool avisa) const
{
    // At least a whole batch is asked for, and more when the position lies further: with 100 rows
    // held, position 349 needs 250. The rows may end earlier, so callers check the size
    // afterwards.
    while (posicao >= int(linhas_.size()) && !completa())
        leLote(std::max(LinhasPorLote, posicao + 1 - int(linhas_.size())), avisa);
}

int Consulta::leMais(int maximo)
{
    return leLote(maximo, true);
}

void Consulta::leTudo() const
{
    while (!completa())
        leLote(std::numeric_limits<int>::max(), true);
}

int Consulta::percorre(const std::function<void(const fb::Row &)> &linha)
{
    // The rows go to the function one by one and are not kept, so the query is closed before and
    // stays closed after.
    fecha();
    Transacao &transacao = leitura();
    int lidas = 0;
    try {
        ligaParametros();
        cursor_ = comando_.openCursor(transacao.emUso());
        if (transacao.explicita() && &transacao == &transacao_)
            transacao_.registraParticipante(*this);
        // Read in the transaction like a dataset's rows: a commit of another
        // statement meanwhile keeps it going.
        transacaoCursor_ = &transacao;
        transacao.registraLeitor(*this);
        while (std::optional<fb::Row> lida = cursor_.fetch()) {
            linha(*lida);
            ++lidas;
        }
    } catch (...) {
        // A null pointer means that a rollback has already released the reading, so the failure is
        // not reported to the transaction a second time.
        const bool cortada = transacaoCursor_ == nullptr;
        abandonaCursor();
        if (!cortada)
            transacao.depoisDaFalha();
        throw;
    }
    // A rollback meanwhile closed the cursor and let go of the transaction.
    if (!transacaoCursor_)
        throw fb::FbError(QStringLiteral("A leitura de %1 foi interrompida.").arg(nome_));
    abandonaCursor();
    encerraLeitura(transacao);
    return lidas;
}

const std::vector<fb::Row> &Consulta::linhas() const
{
    leTudo();
    return linhas_;
}

int Consulta::quantidade() const
{
    leTudo();
    return int(linhas_.size());
}

bool Consulta::vazia() const
{
    leAte(0, true);
    return linhas_.empty();
}

void Consulta::terminaCursor() const
{
    // Ends the cursor without fetching the rest and then ends the reading in the transaction.
    // soltaCursor() fetches the rest first, and abandonaCursor() leaves the transaction as it is.
    Transacao *transacao = transacaoCursor_;
    abandonaCursor();
    if (transacao)
        encerraLeitura(*transacao);
}

void Consulta::soltaCursor() const noexcept
{
    try {
        leTudo();
    } catch (...) {
        // When the rest cannot be read, the rows already in linhas_ stay and only the cursor goes.
        abandonaCursor();
    }
}

void Consulta::abandonaCursor() const noexcept
{
    cursor_.close();
    // The pointer is emptied before the call, so a second call finds nothing to remove.
    if (Transacao *transacao = std::exchange(transacaoCursor_, nullptr))
        transacao->removeLeitor(*this);
}

void Consulta::releAposDesfazer() noexcept
{
    if (!aberta())
        return;
    // The pending change stays; the rows are read again once it ends.
    if (editando()) {
        obsoleta_ = true;
        return;
    }
    guardHandler(this, [this] { releNaMesmaLinha(true); });
}

void Consulta::releSeObsoleta()
{
    if (std::exchange(obsoleta_, false) && aberta() && !editando())
        guardHandler(this, [this] { releNaMesmaLinha(false); });
}

void Consulta::abre()
{
    if (aberta() && !lerDeNovo_)
        return;
    if (aberta()) {
        // Read with other parameters: the rows are read again from the first.
        gravaPendente();
        leLinhas();
        atual_ = linhas_.empty() ? -1 : 0;
        emit linhasRelidas();
        avisaLinhas();
        return;
    }
    // Reading comes before the change of state, so a failure leaves the query closed.
    leLinhas();
    atual_ = linhas_.empty() ? -1 : 0;
    obsoleta_ = false;
    mudaEstado(Estado::Navegacao);
    emit linhasRelidas();
    avisaLinhas();
}

void Consulta::fecha() noexcept
{
    if (!aberta())
        return;
    try {
        terminaCursor();
    } catch (...) {
        // Closing goes on; the transaction was rolled back.
    }
    // A pending change is dropped here, not posted. The prepared statement and the parameter
    // values stay for the next opening.
    original_.reset();
    modificadas_.clear();
    linhas_.clear();
    tocadas_.clear();
    obsoleta_ = false;
    atual_ = -1;
    mudaEstado(Estado::Inativa);
    emit linhasRelidas();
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
    releNaMesmaLinha(false);
}

void Consulta::releNaMesmaLinha(bool todas)
{
    const int posicao = atual_;
    const fb::Row *linha = linhaAtual();
    // The key is taken now because linha points into linhas_, which leLinhas() replaces.
    const std::optional<QString> chave = linha ? textoDaChave(*linha) : std::nullopt;
    obsoleta_ = false;
    leLinhas();
    // One below the largest int, since leAte() adds 1 to the position.
    if (todas)
        leAte(std::numeric_limits<int>::max() - 1, false);
    atual_ = reencontra(posicao, chave);
    emit linhasRelidas();
    avisaLinhas();
}

int Consulta::reencontra(int posicao, const std::optional<QString> &chave)
{
    if (chave) {
        for (std::size_t i = 0;; ++i) {
            // No signals for these batches: the caller announces the whole new set with
            // linhasRelidas() once the position is known.
            leAte(int(i), false);
            if (i >= linhas_.size())
                break;
            if (textoDaChave(linhas_[i]) == chave)
                return int(i);
        }
    }
    // Without a key, or the row is gone: the same row number.
    leAte(posicao, false);
    // The number is kept within the rows: position 7 with 5 rows left gives 4, and no rows give
    // -1.
    return linhas_.empty() ? -1 : std::clamp(posicao, 0, int(linhas_.size()) - 1);
}

std::optional<fb::Row> Consulta::executa()
{
    // The statement has one cursor at a time.
    leTudo();
    try {
        ligaParametros();
        // Runs in the main transaction, never in the separate one leitura() may choose.
        std::optional<fb::Row> saida = comando_.execute(transacao_.emUso());
        transacao_.depoisDoComando();
        return saida;
    } catch (...) {
        transacao_.depoisDaFalha();
        throw;
    }
}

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

const fb::Row *Consulta::linhaAtual() const
{
    if (atual_ < 0 || atual_ >= int(linhas_.size()))
        return nullptr;
    // The pointer holds only until linhas_ changes; even a batch added at the end may move the
    // rows.
    return &linhas_[std::size_t(atual_)];
}

bool Consulta::move(int posicao)
{
    if (posicao < 0)
        return false;
    leAte(posicao, true);
    if (posicao >= int(linhas_.size()))
        return false;
    // Moving to the current row neither posts its pending change nor sends signals.
    if (posicao == atual_)
        return true;
    // Counted after leAte(), so that the batches it reads do not hide a row that goes. With 10
    // rows, a new row pending at 4 and a target of 7, cancelling leaves 9 rows and the target
    // becomes 6.
    const int linhasAntes = int(linhas_.size());
    const int pendente = atual_;
    gravaPendente();
    // Posting a new row may have changed the rows: a cancelled one goes, and
    // the rows after it move up one.
    if (int(linhas_.size()) < linhasAntes && pendente < posicao)
        --posicao;
    if (posicao >= int(linhas_.size()))
        return false;
    atual_ = posicao;
    avisaPosicao();
    return true;
}

template <class Condicao>
bool Consulta::localizaSe(Condicao condicao)
{
    // The search starts at the first row and fetches batches as it goes. A match goes through
    // move(), which posts a pending change; without one, the current row stays and all rows have
    // been read.
    for (std::size_t i = 0;; ++i) {
        leAte(int(i), true);
        if (i >= linhas_.size())
            return false;
        if (condicao(linhas_[i]))
            return move(int(i));
    }
}

bool Consulta::localiza(const QString &coluna, std::int64_t valor)
{
    return localizaSe([&](const fb::Row &linha) { return fb::toInteger(linha[coluna]) == valor; });
}

bool Consulta::localiza(const QString &coluna, const QString &valor, Qt::CaseSensitivity caso)
{
    return localizaSe([&](const fb::Row &linha) {
        const std::optional<QString> texto = fb::toText(linha[coluna]);
        // A null column does not match, not even an empty search text.
        return texto && texto->compare(valor, caso) == 0;
    });
}

bool Consulta::localizaInicio(const QString &coluna, const QString &inicio)
{
    return localizaSe([&](const fb::Row &linha) {
        const std::optional<QString> texto = fb::toText(linha[coluna]);
        return texto && texto->startsWith(inicio, Qt::CaseInsensitive);
    });
}

bool Consulta::localiza(const fb::Row &procurada)
{
    return localizaSe([&](const fb::Row &linha) { return linha.values() == procurada.values(); });
}

void Consulta::mudaEstado(Estado estado)
{
    if (estado_ == estado)
        return;
    // The state is set before the signal, so a slot that asks for it gets the new one.
    estado_ = estado;
    emit estadoMudou(estado);
}

void Consulta::avisaLinhas()
{
    emit linhasMudaram();
    emit posicaoMudou(atual_);
    emit dadosMudaram();
}

void Consulta::avisaPosicao()
{
    emit posicaoMudou(atual_);
    emit dadosMudaram();
}

void fechaConsultas(QObject &dono, bool desprepara)
{
    // Queries nested deeper under the owner are found too. Closing first ends the cursor, which
    // leaves desprepara() no rows to fetch.
    for (Consulta *consulta : dono.findChildren<Consulta *>()) {
        consulta->fecha();
        if (desprepara)
            consulta->desprepara();
    }
}

} // namespace dolvero
