/*
 * Keeps a program's single database connection and hands out the datasets that windows work with
 * over it. The two public forms of cria feed one private form, which turns a definition into a
 * Consulta and keeps a weak pointer to it, so that Desconecta, Reconecta and atualizaConsultas can
 * reach datasets owned by windows. Conecta drops what is open, attaches and then stores the
 * context token. A write starts with IniciarTransacao and ends in FinalizarTransacao, which runs,
 * commits or rolls back. At login, abreFuncionariosLogin narrows the employee query; iniciaSessao
 * restores it and records the user.
 */
#include "common/dados/ModuloDados.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/dados/RepeteTransacao.h"
#include "common/fb/FbError.h"
#include "common/fb/Services.h"
#include "common/login/CredenciaisBanco.h"
#include "common/dinheiro/FixedPoint.h"
#include "common/relatorio/RelatorioTexto.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"

#include <QProgressBar>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <utility>

namespace dolvero {

bool conexaoPerdida(const std::exception &falha)
{
    // The pointer form of the cast gives null for a failure that is not an FbError, which then
    // counts as not lost.
    const auto *erro = dynamic_cast<const fb::FbError *>(&falha);
    return erro && erro->isConnectionLost();
}

const QString ModuloDados::MensagemFalhaOperacao =
    QStringLiteral("Falha na operação!!! Anote a mensagem abaixo e envie para a Kelmo System: ");

ModuloDados::ModuloDados(QString pastaPrograma, MensagensFalha mensagens, QObject *parent)
    : QObject(parent)
    , IBTSetContexto(IBDolvero, QStringLiteral("IBTSetContexto"), fb::TransactionOptions::readWrite(), false)
    , ProcSetContexto(IBDolvero, IBTSetContexto, QStringLiteral("ProcSetContexto"),
                      QStringLiteral("EXECUTE PROCEDURE PROC_SETCONTEXTO(:VALOR)"))
    , frxReport1(std::make_unique<RelatorioTexto>())
    , pastaPrograma_(std::move(pastaPrograma))
    , mensagens_(mensagens)
{
    ParametrosIBDolvero.user = UsuarioAplicacao;
    ParametrosIBDolvero.password = SenhaAplicacao;
    // Registered like a program's own datasets, so Desconecta also closes the context call before
    // it drops the connection.
    registra({&ProcSetContexto}, {&IBTSetContexto});
}

ModuloDados::~ModuloDados()
{
    // The program's own datasets and transactions went with the derived
    // module (which disconnects first); only the connection is left.
    consultas_.clear();
    // These are plain pointers to objects of the derived module, already destroyed here, so they
    // are dropped without being followed.
    transacoes_.clear();
    feitas_.clear();
    ProcSetContexto.fecha();
    ProcSetContexto.desprepara();
    IBTSetContexto.desfaz();
    try {
        IBDolvero.disconnect();
    } catch (...) {
        // The connection let go of its handle all the same.
    }
}

void ModuloDados::registra(std::initializer_list<Consulta *> consultas, std::initializer_list<Transacao *> transacoes)
{
    for (Consulta *consulta : consultas) {
        // The parent is the module even when the dataset is one of its members: a member is
        // destroyed before the QObject base, and leaves the child list by itself.
        consulta->setParent(this);
        consultas_.push_back(consulta);
    }
    transacoes_.insert(transacoes_.end(), transacoes.begin(), transacoes.end());
}

Consulta &ModuloDados::cria(const DefinicaoConsulta &definicao, QObject &dono)
{
    const bool somenteLeitura = definicao.leitura == DefinicaoConsulta::Leitura::SomenteLeitura;
    // A null reading transaction means the dataset reads in the one it writes in.
    return cria(definicao, dono, transacaoGravacao(), somenteLeitura ? &transacaoLeitura() : nullptr);
}

Consulta &ModuloDados::cria(const DefinicaoConsulta &definicao, QObject &dono, Transacao &propria)
{
    return cria(definicao, dono, propria, nullptr);
}

Consulta &ModuloDados::cria(const DefinicaoConsulta &definicao, QObject &dono, Transacao &gravacao,
                            Transacao *leitura)
{
    auto *consulta = new Consulta(IBDolvero, gravacao, definicao.nome, definicao.selecao, definicao.linhasWhere(),
                                  definicao.ordem, &dono);
    if (leitura)
        consulta->defineTransacaoLeitura(*leitura);
    if (!definicao.tabela.isEmpty())
        consulta->defineTabela(definicao.tabela, definicao.chave);
    // The rules run before the generator is wired, because the handler below takes over whatever
    // BeforePost they set and calls it afterwards.
    if (definicao.regras)
        definicao.regras(*consulta, *this);
    const DefinicaoConsulta::Gerador &gerador = definicao.gerador;
    if (!gerador.coluna.isEmpty() && gerador.aoInserir) {
        consulta->defineGerador(gerador.coluna, gerador.nome);
    } else if (!gerador.coluna.isEmpty()) {
        // Drawn when the new row is posted, before the definition's own rule.
        consulta->BeforePost = [this, &transacao = gravacao, gerador,
                                regra = std::move(consulta->BeforePost)](Consulta &registro) {
            // Only a new row draws a number; posting an edited row keeps its key.
            if (registro.estado() == Consulta::Estado::Insercao) {
                std::int64_t valor = 0;
                try {
                    // The lambda holds the writing transaction by reference, so that transaction
                    // must outlive the dataset.
                    valor = IBDolvero.generatorValue(transacao.emUso(), gerador.nome, 1);
                    transacao.depoisDoComando();
                } catch (...) {
                    transacao.depoisDaFalha();
                    throw;
                }
                // The key is set before the definition's rule runs, so the rule can already read
                // it.
                registro.setCampo(gerador.coluna, valor);
            }
            if (regra)
                regra(registro);
        };
    }
    // Pointers to datasets that went with their windows are removed at each creation, which keeps
    // the list from growing as windows open and close.
    std::erase_if(feitas_, [](const QPointer<Consulta> &feita) { return feita.isNull(); });
    feitas_.emplace_back(consulta);
    return *consulta;
}

void ModuloDados::atualizaConsultas(const QString &tabela, const Consulta *exceto)
{
    // Goes over a copy: a dataset created during a refresh would change feitas_ and invalidate the
    // loop. The weak pointers also skip one destroyed meanwhile.
    for (const QPointer<Consulta> &consulta : std::vector(feitas_)) {
        if (consulta && consulta != exceto && consulta->aberta() && !consulta->editando()
            && consulta->tabela().compare(tabela, Qt::CaseInsensitive) == 0)
            consulta->atualiza();
    }
}

void ModuloDados::ConfiguraPesquisa(Consulta &)
{
}

void ModuloDados::usaConexao(const ConnectionSettings &conexao)
{
    ParametrosIBDolvero.server = conexao.isLocal() ? QString() : conexao.serverName();
    ParametrosIBDolvero.path = conexao.caminho;
}

void ModuloDados::ConectaCriandoUsuario()
{
    try {
        Conecta();
    } catch (const fb::FbError &falha) {
        // A missing application user is created; a database or server that
        // cannot be reached would not be mended by that.
        if (falha.isLoginFailure() && AdicionaUsuarioFirebird())
            return;
        // Leaves the connection closed whatever the attempt above reached; the bare throw then
        // raises Conecta's first failure, not one from creating the user.
        Desconecta();
        throw;
    }
}

void ModuloDados::Conecta()
{
    Desconecta();
    IBDolvero = fb::Attachment::connect(ParametrosIBDolvero);
    try {
        IBDolveroAfterConnect();
    } catch (...) {
        Desconecta();
        throw;
    }
}

void ModuloDados::Reconecta()
{
    // The open datasets are noted first, since Conecta begins by closing them all. Weak pointers
    // allow for one that is destroyed before its turn to reopen.
    std::vector<QPointer<Consulta>> abertas;
    for (Consulta *consulta : consultas_) {
        if (consulta->aberta())
            abertas.emplace_back(consulta);
    }
    for (const QPointer<Consulta> &consulta : feitas_) {
        if (consulta && consulta->aberta())
            abertas.push_back(consulta);
    }
    Conecta();
    try {
        for (const QPointer<Consulta> &consulta : abertas) {
            if (consulta)
                consulta->abre();
        }
    } catch (...) {
        Desconecta();
        throw;
    }
}

void ModuloDados::Desconecta() noexcept
{
    // Statements are closed first, then transactions rolled back, then the connection dropped, as
    // each depends on the next.
    for (Consulta *consulta : consultas_) {
        consulta->fecha();
        consulta->desprepara();
    }
    for (const QPointer<Consulta> &consulta : feitas_) {
        if (consulta) {
            consulta->fecha();
            consulta->desprepara();
        }
    }
    for (Transacao *transacao : transacoes_)
        transacao->desfaz();
    try {
        IBDolvero.disconnect();
    } catch (...) {
        // The connection let go of its handle all the same.
    }
}

void ModuloDados::IBDolveroAfterConnect()
{
    // The triggers read the token back from the connection's context: a
    // connection without it would write rows they refuse or mark.
    try {
        // If the call fails, leaving this block destroys the transaction's owner, which rolls it
        // back before the handler builds the new error.
        TransacaoExplicita transacao = IniciarTransacao(ProcSetContexto);
        ProcSetContexto.parametro(QStringLiteral("VALOR"), TokenContexto);
        ProcSetContexto.executa();
        transacao.confirma();
    } catch (const std::exception &erro) {
        throw fb::FbError(QStringLiteral("Não foi possível definir o contexto da conexão: ") + exceptionText(erro));
    }
}

TransacaoExplicita ModuloDados::IniciarTransacao(Consulta &consulta)
{
    consulta.fecha();
    consulta.prepara();
    // NULL in every parameter keeps a value from an earlier run out of this one when the caller
    // leaves a parameter unset.
    consulta.limpaParametros();
    return consulta.transacao().inicia();
}

QString ModuloDados::mensagemFalha(MensagensFalha mensagens, bool aoConfirmar, const QString &textoDoBanco)
{
    // With TextoDoBancoAoExecutar, a text "X" gives just "X" while running, but the support
    // message, a line break and "X" while committing.
    if (!aoConfirmar && mensagens == MensagensFalha::TextoDoBancoAoExecutar)
        return textoDoBanco;
    return MensagemFalhaOperacao + QLatin1Char('\n') + textoDoBanco;
}

bool ModuloDados::FinalizarTransacao(Consulta &consulta, bool commit, bool executa)
{
    // A lost try (RepeteTransacao) is rolled back and raised, not shown,
    // when another try follows.
    const auto falha = [&](const std::exception &erro, std::chrono::steady_clock::time_point inicio, bool aoConfirmar) {
        // Rolled back before anything is raised or shown, so the transaction is not held open
        // while a message is on screen.
        consulta.transacao().desfaz();
        if (repeticao::outraTentativa()
            && repeticao::tentativaPerdida(erro, Clock::steady() - inicio, consulta.transacao().opcoes()))
            throw TentativaPerdida();
        // The bare throw works because this lambda is called only from inside the catch blocks
        // below, where the failure is still being handled.
        if (mensagens_ == MensagensFalha::TextoDoBancoAoExecutar && conexaoPerdida(erro))
            throw;
        showError(mensagemFalha(mensagens_, aoConfirmar, exceptionText(erro)));
        return false;
    };
    if (executa) {
        const auto inicio = Clock::steady();
        try {
            if (consulta.ehSelecao()) {
                consulta.fecha();
                consulta.abre();
            } else {
                consulta.executa();
            }
        } catch (const std::exception &erro) {
            return falha(erro, inicio, false);
        }
    }
    // Without `commit`, the work stays pending in the open transaction for a later call; without
    // `executa`, this commits what was run before.
    if (commit) {
        // The clock starts again, so a lost commit is judged by its own duration, without the time
        // the statement took.
        const auto inicio = Clock::steady();
        try {
            consulta.transacao().confirma();
        } catch (const std::exception &erro) {
            return falha(erro, inicio, true);
        }
    }
    return true;
}

QStringList ModuloDados::senhasAdministrador() const
{
    return {SenhaAplicacao, DolveroConfig(pastaPrograma_).readString(ChaveSenhaAdministrador, SenhaAdministradorPadrao)};
}

bool ModuloDados::AdicionaUsuarioFirebird()
{
    fb::ConnectParams aplicacao = ParametrosIBDolvero;
    aplicacao.user = UsuarioAplicacao;
    aplicacao.password = SenhaAplicacao;

    // SYSDBA's password is the application's or, failing that, the
    // administrator's; the service manager itself tells which one holds.
    Desconecta();
    // The module keeps the application's login, which Conecta uses below; SYSDBA's goes only into
    // the separate copy.
    ParametrosIBDolvero = aplicacao;
    fb::ConnectParams administrador = aplicacao;
    administrador.user = UsuarioAdministrador;
    bool criado = false;
    for (const QString &senha : senhasAdministrador()) {
        administrador.password = senha;
        try {
            fb::Services servico(administrador);
            try {
                servico.addUser(UsuarioAplicacao, SenhaAplicacao);
            } catch (const std::exception &erro) {
                // The user exists already: the connection below tells.
                if (mensagens_ == MensagensFalha::SuporteSempre)
                    showError(exceptionText(erro));
            }
            // Reached once the service accepted the password, even if addUser failed, so it does
            // not prove the user is new.
            criado = true;
            break;
        } catch (const std::exception &) {
            // Not this password (or no service): try the next one.
        }
    }
    if (!criado)
        return false;
    try {
        Conecta();
        return true;
    } catch (const std::exception &) {
        Desconecta();
        return false;
    }
}

void ModuloDados::FechaQuery(QObject &formulario, bool desprepara)
{
    fechaConsultas(formulario, desprepara);
}

void ModuloDados::ImprimeMemo(const QStringList &linhas, int margem)
{
    frxReport1->imprimeLinhas(linhas, margem);
}

bool ModuloDados::trocaOperadorPesquisa(Consulta &consulta, bool contendo)
{
    // Any run of blanks between the two words matches: "NOME starting  with :X" becomes "NOME
    // CONTAINING :X".
    static const QRegularExpression iniciaCom(QStringLiteral("\\bSTARTING\\s+WITH\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression contem(QStringLiteral("\\bCONTAINING\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression &de = contendo ? iniciaCom : contem;
    const QString para = contendo ? QStringLiteral("CONTAINING") : QStringLiteral("STARTING WITH");

    consulta.fecha();
    QStringList where = consulta.where();
    bool mudou = false;
    for (QString &linha : where) {
        if (linha.contains(de)) {
            linha.replace(de, para);
            mudou = true;
        }
    }
    if (mudou)
        consulta.setWhere(where);
    return mudou;
}

void ModuloDados::avancaGauge(QProgressBar &gauge, qint64 transferidos, qint64 total)
{
    // Widened before subtracting, so a range wider than an int does not overflow.
    const qint64 faixa = qint64(gauge.maximum()) - gauge.minimum();
    // A count outside 0 to total is brought to the nearer end, and a total of zero or less leaves
    // the gauge at its minimum.
    const qint64 parte = total > 0 ? std::clamp<qint64>(transferidos, 0, total) : 0;
    // In a gauge from 10 to 110, 50 moved of 200 gives 50 * 100 / 200 = 25, shown as 35. Rounding
    // toward zero means the maximum appears only when everything has moved.
    const qint64 passo = total > 0 ? qint64(fixedpoint::mulDiv(parte, faixa, total, Rounding::TowardZero)) : 0;
    gauge.setValue(int(gauge.minimum() + passo));
}

std::vector<fb::Row> ModuloDados::abreFuncionariosLogin(const QStringList &where)
{
    Consulta &funcionarios = consultaFuncionarios();
    // This filter stays on the shared employee query after the rows are returned, until
    // iniciaSessao puts the program's own back.
    funcionarios.setWhere(where);
    funcionarios.abre();
    return funcionarios.linhas();
}

void ModuloDados::restauraFuncionarios(Consulta &funcionarios)
{
    funcionarios.setWhere({});
}

void ModuloDados::iniciaSessao(const UsuarioSessao &usuario)
{
    Consulta &funcionarios = consultaFuncionarios();
    funcionarios.fecha();
    restauraFuncionarios(funcionarios);
    funcionarios.abre();
    // The reopened query is placed on the user's row by code, since the login's filter no longer
    // singles it out. The session user is recorded last, so a reopening that raises leaves the
    // earlier one in place.
    funcionarios.localiza(QStringLiteral("CODIGO"), usuario.codigo);
    usuarioSessao_ = usuario;
}

} // namespace dolvero
