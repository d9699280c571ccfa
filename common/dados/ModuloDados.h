#pragma once

#include "common/configuracao/ConnectionSettings.h"
#include "common/dados/DefinicaoConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/fb/Attachment.h"
#include "common/login/DadosLogin.h"
#include "common/login/UsuarioSessao.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QProgressBar;

namespace dolvero {

class RelatorioTexto;

// How a program reports a write that failed in FinalizarTransacao.
enum class MensagensFalha {
    // The checkout: a failure while running the statement shows the
    // database's own text alone; a failure while committing shows the
    // support message with the text on the next line. A lost connection
    // (conexaoPerdida) is not shown: it is raised again, once rolled back,
    // for the program's error handler to tell whether the server is gone.
    TextoDoBancoAoExecutar,
    // The back office: every failure shows the support message with the
    // text on the next line.
    SuporteSempre,
};

// Whether the failure is of the connection itself (fb::FbError::
// isConnectionLost): whatever was under way on it is lost with it, and the
// connection is of no further use.
bool conexaoPerdida(const std::exception &falha);

// What both programs' data modules have in common: the one connection
// IBDolvero with where it goes, the session context set after every
// connection, the way of writing through a statement in a transaction of its
// own (IniciarTransacao / FinalizarTransacao), the creation of the
// application user, the closing of a form's statements, the plain-text
// report and the session user of the login dialog.
//
// A program derives its TDatacliente from it, declares its transactions
// (the one its datasets read in and the one they write in) and describes its
// datasets once each (DefinicaoConsulta). A window makes its own dataset
// from a definition (cria) and owns it: no two windows edit one row, and
// closing the window ends its reading. The module makes one dataset of a
// definition for what it reads itself (the session user's row, the
// settings). Desconecta closes every dataset it made, whoever owns it, and
// rolls back the registered transactions. A dataset holds its connection and
// transactions by reference: it must go before the module.
class ModuloDados : public QObject, public DadosLogin
{
    Q_OBJECT

public:
    // The first line of the support message; the database's text follows
    // on the next line.
    static const QString MensagemFalhaOperacao;

    // pastaPrograma: the folder of dolvero.ini (the administrator password).
    ModuloDados(QString pastaPrograma, MensagensFalha mensagens, QObject *parent = nullptr);
    ~ModuloDados() override;

    const QString &pastaPrograma() const { return pastaPrograma_; }
    MensagensFalha mensagensFalha() const { return mensagens_; }

    // The connection and where it goes: server ("host" or "host/port"; empty
    // for the local engine), path, user and password, set by the start-up.
    fb::Attachment IBDolvero;
    fb::ConnectParams ParametrosIBDolvero;

    // The session context's own transaction and call:
    // EXECUTE PROCEDURE PROC_SETCONTEXTO(:VALOR).
    Transacao IBTSetContexto;
    Consulta ProcSetContexto;

    // Connects with ParametrosIBDolvero and stores the context token in the
    // connection's context, which the triggers read back. A connection
    // without its context is no use to the programs: when the context cannot
    // be set the connection is closed again and the failure raised, as when
    // the connection itself fails.
    void Conecta();
    // A new connection in place of a lost one: Conecta, then every dataset
    // the module made or registered that was open is opened again, with its
    // parameters. Raises as Conecta does, with the connection closed.
    void Reconecta();
    // Points ParametrosIBDolvero at the database of the settings: the local
    // engine's file, or the file on the server.
    void usaConexao(const ConnectionSettings &conexao);
    // Conecta; when the server refuses the application user's login, the
    // user is created (AdicionaUsuarioFirebird) and the connection made with
    // it. Any other failure, or a user that cannot be created, is raised as
    // Conecta raised it, with the connection closed.
    void ConectaCriandoUsuario();
    // A new dataset of the definition, owned by `dono` (a child: it goes with
    // the window), reading and writing in the module's transactions, with
    // its table, key, generator and record rules.
    Consulta &cria(const DefinicaoConsulta &definicao, QObject &dono);
    // The same over a transaction of the window's own, which it reads and
    // writes in whatever the definition's Leitura (a procedure whose work
    // the window commits apart from the module's writes). The dataset must
    // go before the transaction.
    Consulta &cria(const DefinicaoConsulta &definicao, QObject &dono, Transacao &propria);

    // Every open dataset the module made over the table, not being edited,
    // reads its rows again (on the row it was on), but `exceto`: what a
    // window wrote shows in the others' rows.
    void atualizaConsultas(const QString &tabela, const Consulta *exceto = nullptr);

    // The search mode of a register's query (the program's rule); the base
    // leaves it as it is.
    virtual void ConfiguraPesquisa(Consulta &consulta);

    // Closes and unprepares every dataset the module made or registered,
    // rolls every registered transaction back, then closes the connection.
    virtual void Desconecta() noexcept;
    bool Conectado() const { return IBDolvero.isConnected(); }

    // Closes the statement, prepares it, sets every parameter to NULL and
    // starts its transaction, which stays open until FinalizarTransacao. The
    // owner object returned rolls the transaction back if it goes out of
    // scope before FinalizarTransacao finished it (an early return, an
    // exception), so nothing half-done lingers on the shared transaction:
    //     auto transacao = Datacliente->IniciarTransacao(ProcX);
    //     ProcX.parametro(...);
    //     if (!Datacliente->FinalizarTransacao(ProcX, true, true)) ...
    TransacaoExplicita IniciarTransacao(Consulta &consulta);
    // Runs the statement when `executa` is set (a query is reopened, any
    // other statement executed), then commits when `commit` is set. Any
    // failure rolls the transaction back, so nothing of it is written, shows
    // the program's message (MensagensFalha: the checkout raises a lost
    // connection instead) and gives false; inside
    // RepeteTransacao a try lost to another writer, with another try left,
    // raises TentativaPerdida instead of showing it (common/dados/RepeteTransacao.h).
    bool FinalizarTransacao(Consulta &consulta, bool commit, bool executa);
    // The message FinalizarTransacao shows for a failure with the database's
    // text, while running the statement or while committing.
    static QString mensagemFalha(MensagensFalha mensagens, bool aoConfirmar, const QString &textoDoBanco);

    // Creates the application user through the service manager as SYSDBA
    // (application password first, then the administrator password) and
    // connects as that user. False when SYSDBA cannot connect, the service
    // cannot be reached or the user still cannot connect; a user that exists
    // already is not an error (the back office shows the refusal's text).
    // On success the connection is open as USUARIO.
    bool AdicionaUsuarioFirebird();

    // SYSDBA's passwords, in the order they are tried: the application's,
    // then the administrator's (SenhaAdministrador of dolvero.ini).
    QStringList senhasAdministrador() const;

    // Closes every statement the form owns (its Consulta children) and, when
    // `desprepara` is set, unprepares them; forms call it when they close.
    static void FechaQuery(QObject &formulario, bool desprepara = true);

    // The text report and ImprimeMemo, which prints the lines, each after the
    // margin's count of spaces, on the default printer without a dialog. A
    // printer that fails shows "Erro na impressão do texto."; other failures
    // reach the caller. Held by pointer, so that a file including a data
    // module does not compile the text printer's header.
    const std::unique_ptr<RelatorioTexto> frxReport1;
    void ImprimeMemo(const QStringList &linhas, int margem);

    // Turns the search operator of the query's WHERE lines: with `contendo`
    // every "STARTING WITH" becomes "CONTAINING", without it every
    // "CONTAINING" becomes "STARTING WITH" (any letter case). The query is
    // closed first. Returns whether a line changed.
    static bool trocaOperadorPesquisa(Consulta &consulta, bool contendo);

    // Sets a progress gauge to the share of the total moved so far, in the
    // gauge's own range.
    static void avancaGauge(QProgressBar &gauge, qint64 transferidos, qint64 total);

    // The session user, captured at login (or, in the checkout, from the
    // open till session).
    const std::optional<UsuarioSessao> &usuarioSessao() const { return usuarioSessao_; }

    // DadosLogin
    std::vector<fb::Row> abreFuncionariosLogin(const QStringList &where) override;
    void iniciaSessao(const UsuarioSessao &usuario) override;

protected:
    // The transaction datasets read in (DefinicaoConsulta::Leitura) and the
    // one they write in.
    virtual Transacao &transacaoLeitura() = 0;
    virtual Transacao &transacaoGravacao() = 0;
    // The datasets and transactions that Desconecta closes and rolls back.
    // The datasets become children of the module.
    void registra(std::initializer_list<Consulta *> consultas, std::initializer_list<Transacao *> transacoes = {});
    // The program's employee query (TBFuncionarios).
    virtual Consulta &consultaFuncionarios() = 0;
    // Gives the employee query its program's own WHERE (and parameters)
    // back after the login; by default no WHERE: every employee.
    virtual void restauraFuncionarios(Consulta &funcionarios);
    void defineUsuarioSessao(const UsuarioSessao &usuario) { usuarioSessao_ = usuario; }

private:
    Consulta &cria(const DefinicaoConsulta &definicao, QObject &dono, Transacao &gravacao, Transacao *leitura);
    // Sets the session context on the new connection; raises when it fails.
    void IBDolveroAfterConnect();

    QString pastaPrograma_;
    MensagensFalha mensagens_;
    std::optional<UsuarioSessao> usuarioSessao_;
    std::vector<Consulta *> consultas_;
    std::vector<Transacao *> transacoes_;
    // The datasets made from definitions, while they live.
    std::vector<QPointer<Consulta>> feitas_;
};

} // namespace dolvero
