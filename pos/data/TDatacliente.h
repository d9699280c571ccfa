#pragma once

#include "common/fb/Attachment.h"
#include "common/login/DadosLogin.h"
#include "common/login/UsuarioSessao.h"
#include "common/money/Money.h"
#include "common/printing/RelatorioTexto.h"
#include "common/dataset/Consulta.h"
#include "pos/data/Dispositivos.h"
#include "pos/data/TFrmMensagem.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QMetaObject>

#include <memory>
#include <optional>
#include <vector>

class QStandardItemModel;

namespace dolvero::pos {

class IPinger;
class BloqueioEntrada;

// The point of sale's data module: the database connection IBDolvero, its
// transactions and the checkout's shared queries, the common way of writing
// through a statement (IniciarTransacao / FinalizarTransacao), the message,
// wait and password windows, raw printing, the reachability test and the
// devices. One instance, reachable through Datacliente, lives from the start
// of the program to its end.
class TDatacliente : public QObject, public DadosLogin
{
    Q_OBJECT

public:
    // pastaPrograma: the folder of dolvero.ini (TimeoutPing, the
    // administrator password).
    explicit TDatacliente(const QString &pastaPrograma, QObject *parent = nullptr);
    ~TDatacliente() override;

    const QString &pastaPrograma() const { return pastaPrograma_; }

    // The connection and where it goes: server ("host" or "host/port"; empty
    // for the local engine), path, user and password, set by the start-up.
    fb::Attachment IBDolvero;
    fb::ConnectParams ParametrosIBDolvero;

    // Connects with ParametrosIBDolvero and sets the session context
    // (IBDolveroAfterConnect). A failure to connect raises.
    void Conecta();
    // Closes every query and transaction, then the connection.
    void Desconecta() noexcept;
    bool Conectado() const { return IBDolvero.isConnected(); }

    // Transactions (read-committed).
    // Read-only, kept open: being read committed, each statement sees what
    // is committed, and a read-only read-committed transaction holds nothing
    // back on the server, so readings pay no start and commit. The item
    // rows are read in it, and the sale screen's look-ups.
    Transacao IB_TransPrincipal;
    Transacao IBTPrincipalRW;    // read-write, auto-commit: the shared queries and QEXEC
    Transacao IBTSetContexto;    // read-write: ProcSetContexto
    Transacao IBTRateiaDesconto; // read-write: the discount spreading

    // Shared queries.
    Consulta TBAuxVendas;
    Consulta TBAuxCartao;
    Consulta TBAuxCheques;
    Consulta TBAuxParc;
    Consulta TBAuxProd;
    Consulta TBSessaoCaixa;
    Consulta TBPadrao;
    Consulta TBFuncionarios;
    Consulta TBConvenios;
    // Customers with their agreement, searched by :PROCURA (code, part of the
    // name or the agreement's name).
    Consulta TBClientes;
    // A customer's open instalments (:CODIGO); only PAGAMENTOSELETIVO is
    // changed, through PostaPagamentoSeletivo.
    Consulta TBParcelas;
    Consulta TBAuxFarmaciaPopular;
    Consulta TBKS_Aut;
    Consulta TBCadKSAut;
    Consulta DataServidor;
    // Statements filled at run time by their users.
    Consulta QEXEC;
    Consulta TBTemp;
    Consulta TBOnLine;
    // EXECUTE PROCEDURE PROC_SETCONTEXTO(:VALOR)
    Consulta ProcSetContexto;

    // Devices, all inactive in this build.
    std::unique_ptr<ImpressoraFiscal> ECF;
    std::unique_ptr<GavetaDinheiro> ACBRGaveta;
    std::unique_ptr<ClienteTef> TEF;

    // Run-time state.
    bool ModoOffline = false;
    bool RecarregandoEspelho = false;
    bool AvisoPoucoPapel = false;

    // Closes the statement, prepares it, sets every parameter to NULL and
    // starts its transaction, which stays open until FinalizarTransacao. The
    // owner object returned rolls the transaction back if it goes out of
    // scope before FinalizarTransacao finished it (an early return, an
    // exception), so nothing half-done lingers on the shared transaction:
    //     auto transacao = Datacliente->IniciarTransacao(ProcX);
    //     ProcX.parametro(...);
    //     if (!Datacliente->FinalizarTransacao(ProcX, true, true)) ...
    TransacaoExplicita IniciarTransacao(Consulta &consulta);
    // Runs the statement (a query is reopened) and commits. A failure while
    // running shows the database's own text; a failure while committing shows
    // the support message with the text on the next line. Either failure
    // rolls the transaction back, so nothing of it is written, and gives false.
    bool FinalizarTransacao(Consulta &consulta, bool commit, bool executa);

    // Whether the host answers an ICMP echo (TimeoutPing of dolvero.ini, when
    // not 0, replaces the time-out). Never raises.
    bool PingIP(const QString &host, int timeoutMs);
    // The pinger used by PingIP; nullptr: the program's current one.
    void setPinger(IPinger *pinger) { pinger_ = pinger; }

    // Creates the application user through the service manager as SYSDBA
    // (application password first, then the administrator password) and
    // connects as that user. False when SYSDBA cannot connect, the service
    // cannot be reached or the user still cannot connect; a user that exists
    // already is not an error. On success the connection is open as USUARIO.
    bool AdicionaUsuarioFirebird();

    // Prints the lines raw on a dot-matrix port (PortaMatricial of
    // dolvero.ini). Errors of the port reach the caller.
    void ImprimeMatricial(const QStringList &memo, const QString &porta);

    // The password prompt: the session user's own password in operator mode,
    // the manager's password otherwise. A wrong password shows "Senha
    // Incorreta!!!"; ESC gives false without a message.
    bool ExibeTeladeSenha(bool modoOperador, const QString &mensagem = {});

    // The wait window and the message panel.
    JanelaAguarde janelaAguarde;
    void AguardaImpressao(const QString &mensagem, int atrasoMs) { janelaAguarde.AguardaImpressao(mensagem, atrasoMs); }
    void FimImpressao() { janelaAguarde.FimImpressao(); }
    void MensagemErro(const QString &mensagem);

    // Closes and unprepares every statement the form owns (its Consulta
    // children); forms call it when they close.
    static void FechaQuery(QObject &formulario);

    // The text report (its rows are ClientDataSet1's Linha) and ImprimeMemo,
    // which prints the lines, each after the margin's count of spaces, on the
    // default printer without a dialog. A printer that fails shows "Erro na
    // impressão do texto.".
    RelatorioTexto frxReport1;
    void ImprimeMemo(const QStringList &linhas, int margem);

    // Appends a row (DESCRICAO := caption, VALOR := key name) to a grid menu.
    static void ItemMenu(QStandardItemModel &menu, const QString &descricao, const QString &valor);

    // Whether a window of the class exists among the program's windows.
    static bool EncontraFormulario(const QMetaObject &classe);
    template <class Formulario>
    static bool EncontraFormulario() { return EncontraFormulario(Formulario::staticMetaObject); }

    // With PADRAO.ENTERPARAPESQUISAR 'Y' the query is closed and every
    // "STARTING WITH" of its WHERE lines becomes "CONTAINING"; with any other
    // value it is left as it is.
    void ConfiguraPesquisa(Consulta &consulta);

    // The lines of a text file (Latin-1). A file that cannot be read raises.
    static QStringList ExtraiTextoArquivo(const QString &arquivo);

    // Blocks (true) or releases (false) mouse and keyboard input to the
    // program's windows.
    void BloqueiaMouseTeclado(bool bloqueia);
    bool EntradaBloqueada() const { return bloqueio_ != nullptr; }

    // TBKS_Aut moved: TBCadKSAut is opened (or read again) on the row with the
    // same SERIALHD. Failures are ignored.
    void DSKsAutDataChange();

    // Progress of an FTP transfer: the open progress window's gauge shows the
    // share of the total moved so far, in its own range (nothing happens when
    // no such window is open).
    void FTPWork(qint64 transferidos, qint64 total);
    // The e-Pharma exchange's status: 0 ends the wait window, 1 and 2 show
    // "AGUARDANDO ARQUIVO DE RESPOSTA" and "VALIDANDO ARQUIVO DE RESPOSTA".
    void PBMStatusChange(int status);

    // TBParcelasBeforePost: an amount to pay above the amount due shows "O
    // valor a pagar não pode ser maior que o valor devido!!!" and gives false
    // (the edit is cancelled).
    bool TBParcelasBeforePost(const Money &aPagar, const Money &devido);
    // Sets PAGAMENTOSELETIVO of TBParcelas' current row (after
    // TBParcelasBeforePost) and reads the rows again. False when refused,
    // when there is no current row, or when the write failed (its message
    // shown).
    bool PostaPagamentoSeletivo(const Money &aPagar);

    // Record events of the work datasets. TBAuxVendasAfterPost (post and
    // delete of TBAuxVendas) tells the sale screen to read its items again;
    // the others have nothing to do until the terminal keeps a copy of its
    // work beside the program. TBAuxProdAfterPost reads TBAuxProd again.
    void TBAuxVendasAfterPost();
    void TBAuxChequesAfterPost();
    void TBAuxCartaoAfterPost();
    void TBAuxParcAfterPost();
    void TBSessaoCaixaAfterPost();
    void TBAuxProdAfterPost();

    // The session user, captured at login or from the open till session.
    const std::optional<UsuarioSessao> &usuarioSessao() const { return usuarioSessao_; }

    // DadosLogin
    std::vector<fb::Row> abreFuncionariosLogin(const QStringList &where) override;
    void iniciaSessao(const UsuarioSessao &usuario) override;

signals:
    // The terminal's item rows changed (TBAuxVendasAfterPost).
    void itensDaVendaMudaram();

private:
    void IBDolveroAfterConnect();
    void ligaEventos();
    QString senhaGuardada(bool operador);
    QString administradorSenha() const;

    QString pastaPrograma_;
    IPinger *pinger_ = nullptr;
    std::unique_ptr<BloqueioEntrada> bloqueio_;
    std::optional<UsuarioSessao> usuarioSessao_;
    std::vector<Consulta *> consultas_;
    std::vector<Transacao *> transacoes_;
};

// The program's data module; nullptr before it is created and after it goes.
extern TDatacliente *Datacliente;

} // namespace dolvero::pos
