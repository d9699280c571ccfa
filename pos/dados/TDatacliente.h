#pragma once

#include "common/dados/ModuloDados.h"
#include "common/dinheiro/Money.h"
#include "common/inicio/Terminal.h"
#include "pos/pbm/TPbm.h"
#include "pos/servicos/Dispositivos.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QMetaObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QStandardItemModel;

namespace dolvero::pos {

class IPinger;
class BloqueioEntrada;
class JanelaAguarde;
struct DesenvolvedorPAF;

// The point of sale's data module: the database connection IBDolvero, its
// transactions and the checkout's shared queries, the common way of writing
// through a statement (IniciarTransacao / FinalizarTransacao), the message,
// wait and password windows, raw printing, the reachability test and the
// devices. One instance, reachable through Datacliente, lives from the start
// of the program to its end. The connection, its context, the transaction
// routines, the application user, FechaQuery and ImprimeMemo are those of
// ModuloDados; a failure while running a statement shows the database's own
// text, a failure while committing the support message.
class TDatacliente : public ModuloDados
{
    Q_OBJECT

public:
    // pastaPrograma: the folder of dolvero.ini (TimeoutPing, the
    // administrator password).
    explicit TDatacliente(const QString &pastaPrograma, QObject *parent = nullptr);
    ~TDatacliente() override;

    // Closes every query and transaction, then the connection.
    void Desconecta() noexcept override;

    // Transactions (read-committed).
    // Read-only, kept open: being read committed, each statement sees what
    // is committed, and a read-only read-committed transaction holds nothing
    // back on the server, so readings pay no start and commit. Every query
    // reads in it (but the free statements).
    Transacao IB_TransPrincipal;
    Transacao IBTPrincipalRW;    // read-write, auto-commit: every post and statement, QEXEC
    // IBTSetContexto (read-write: ProcSetContexto) is the base's.
    Transacao IBTRateiaDesconto; // read-write: the discount spreading

    // The queries the sale screen and its forms share, made from their
    // definitions (pos/dados/Consultas.cpp).
    Consulta &TBAuxVendas;
    Consulta &TBAuxCartao;
    Consulta &TBAuxCheques;
    Consulta &TBAuxParc;
    Consulta &TBAuxProd;
    Consulta &TBSessaoCaixa;
    Consulta &TBPadrao;
    Consulta &TBFuncionarios;
    Consulta &TBConvenios;
    // Customers with their agreement, searched by :PROCURA (code, part of the
    // name or the agreement's name).
    Consulta &TBClientes;
    // A customer's open instalments (:CODIGO); only PAGAMENTOSELETIVO is
    // changed, through PostaPagamentoSeletivo.
    Consulta &TBParcelas;
    Consulta &TBAuxFarmaciaPopular;
    Consulta &TBKS_Aut;
    Consulta &TBCadKSAut;
    Consulta &DataServidor;
    // Statements filled at run time by their users.
    Consulta &QEXEC;
    Consulta &TBTemp;
    Consulta &TBOnLine;

    // The fiscal printer's datasets (pos/dados/TDataclienteECF.cpp).
    Consulta &TBECF;
    Consulta &TBCadECF;
    Consulta &TBAuxTotalizadores;
    Consulta &TBExtraiAliquotaCupom;
    Consulta &PAFMOV6;
    Consulta &PAFMOV2; // the day's Z reduction row of the PAF movement
    Consulta &PAFMOV3; // a totaliser's row of the day's Z reduction
    Consulta &ProcRateiaDesconto; // in IBTRateiaDesconto
    Consulta &ProcCuponsCancelados;

    // Devices, all inactive in this build.
    std::unique_ptr<ImpressoraFiscal> ECF;
    std::unique_ptr<GavetaDinheiro> ACBRGaveta;
    std::unique_ptr<ClienteTef> TEF;

    // The terminal the program works for, as its start-up read it
    // (InicializaPDV). The sale screen takes it from here, and so does the
    // mirror of the terminal's work; none before the start-up has read it,
    // and then nothing is written for a terminal.
    const std::optional<Terminal> &terminal() const { return terminal_; }
    void defineTerminal(const Terminal &terminal) { terminal_ = terminal; }

    // Run-time state.
    bool ModoOffline = false;
    bool RecarregandoEspelho = false;
    bool AvisoPoucoPapel = false;

    // Whether the host answers an ICMP echo (TimeoutPing of dolvero.ini, when
    // not 0, replaces the time-out). Never raises.
    bool PingIP(const QString &host, int timeoutMs);
    // The pinger used by PingIP; nullptr: the program's current one.
    void setPinger(IPinger *pinger) { pinger_ = pinger; }

    // Whether the connection to the server is lost: the failure is of the
    // connection itself (conexaoPerdida), or the connection no longer
    // answers. Never raises.
    bool ConexaoPerdida(const std::exception &falha);
    // A new connection to the server in place of a lost one (Reconecta),
    // made within the time-out (TimeoutPing of dolvero.ini, when not 0,
    // replaces it): when the server's port takes no TCP connection within it
    // (the server's service stopped, the network cut) none is attempted, and
    // the connection itself may take no longer. False when none could be
    // made, with the connection closed. Never raises.
    bool ReconectaServidor(int timeoutMs);

    // Prints the lines raw on a dot-matrix port (PortaMatricial of
    // dolvero.ini). Errors of the port reach the caller.
    void ImprimeMatricial(const QStringList &memo, const QString &porta);

    // The password prompt: the session user's own password in operator mode,
    // the manager's password otherwise. A wrong password shows "Senha
    // Incorreta!!!"; ESC gives false without a message.
    bool ExibeTeladeSenha(bool modoOperador, const QString &mensagem = {});

    // The wait window and the message panel (pos/dialogos/TFrmMensagem.h).
    JanelaAguarde &janelaAguarde() { return *janelaAguarde_; }
    void AguardaImpressao(const QString &mensagem, int atrasoMs);
    void FimImpressao();
    void MensagemErro(const QString &mensagem);

    // Appends a row (DESCRICAO := caption, VALOR := key name) to a grid menu.
    static void ItemMenu(QStandardItemModel &menu, const QString &descricao, const QString &valor);

    // Whether a window of the class exists among the program's windows.
    static bool EncontraFormulario(const QMetaObject &classe);
    template <class Formulario>
    static bool EncontraFormulario() { return EncontraFormulario(Formulario::staticMetaObject); }

    // With PADRAO.ENTERPARAPESQUISAR 'Y' the query is closed and every
    // "STARTING WITH" of its WHERE lines becomes "CONTAINING"; with any other
    // value it is left as it is.
    void ConfiguraPesquisa(Consulta &consulta) override;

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
    // The e-Pharma exchange (its folders are set by whoever uses it), waiting
    // 60 polls for an answer, its status shown by PBMStatusChange.
    TPbm *PBM;

    // What an open instalment of TBParcelas owes: VALORRESTANTE with its
    // MULTA (the fine as the receipt window worked it out for the day it
    // shows). An amount to pay chosen for the instalment may reach it and no
    // more, and that amount settles it, fine included; a smaller one pays its
    // fine first. PROC_EXECUTABAIXA applies the same rule.
    static Money DevidoComMulta(const fb::Value &restante, const fb::Value &multa);
    // TBParcelasBeforePost: an amount to pay above what is owed (with the
    // fine) shows "O valor a pagar não pode ser maior que o valor devido!!!"
    // and gives false (the edit is cancelled).
    bool TBParcelasBeforePost(const Money &aPagar, const Money &devido);
    // Sets PAGAMENTOSELETIVO of TBParcelas' current row (after
    // TBParcelasBeforePost) and reads the rows again. False when refused,
    // when there is no current row, or when the write failed (its message
    // shown).
    bool PostaPagamentoSeletivo(const Money &aPagar);

    // Record events of the work datasets. TBAuxVendasAfterPost (post and
    // delete of TBAuxVendas) tells the sale screen to read its items again;
    // each writes the XML mirror of its table (pos/dados/EspelhoXML.h), the
    // session's once its transaction is committed when it was posted inside
    // an explicit one.
    void TBAuxVendasAfterPost();
    void TBAuxChequesAfterPost();
    void TBAuxCartaoAfterPost();
    void TBAuxParcAfterPost();
    void TBSessaoCaixaAfterPost();
    void TBAuxProdAfterPost();

    // --- The fiscal printer's layer (pos/dados/TDataclienteECF.cpp) ---
    // Nothing in the program connects the printer: ECF stays inactive, and
    // these are reached only from the fiscal module's paths.

    // The printer component's Tag: 1 ends the printing state, 2 asks for the
    // printing wait message (the sale screen's VerificaMensagemTimer).
    int TagECF = 0;

    // The printer's serial of ECF.CRY, kept by ConectarECF; empty otherwise.
    QString NumeroSerieECF;

    // Puts the printer in ECF, with the module's handlers of its events.
    void DefineECF(std::unique_ptr<ImpressoraFiscal> impressora);

    // Connects the printer ECF.CRY names (its model; PortaECF, VelocidadePortaECF
    // and TimeoutECF of dolvero.ini; when it does not answer there, where the
    // driver finds it, which is written back) and registers it in table ECF
    // when it is new. Codes: 0 the printer is not active, 1 connected and
    // authorised, 2 connected but of another serial, 3 no ECF.CRY, 4 ECF.CRY
    // incomplete (a line empty, the grand total unreadable), 5 registered but
    // no longer active.
    int ConectarECF();
    // The check before a sale, each failure shown with MensagemErro: ECF.CRY
    // beside the program, the printer's serial, the grand total (a zero in
    // the file is taken from the printer), and unless `ignoraEstado` the
    // printer not blocked and its clock within 60 minutes of the terminal's.
    bool VerificaECF(bool ignoraEstado);
    // The printer's totals of the coupon's rates (PROC_EXTRAIALIQUOTASCUPOM of
    // the printer's serial and COO) into AUXTOTALIZADORES: before the coupon
    // the printer's rows are replaced with VALORANTERIOR; after it VALORATUAL
    // is set and the coupon's discount spread over its items
    // (PROC_RATEIADESCONTO).
    void AtualizaTotalizadores(bool depois);
    // Inserts the printer's row into ECF under the wait window.
    void CadastraNovoECF(const QString &marca, const QString &numeroSerie, int numeroUsuario,
                         const IdentificacaoECF &dados);
    // The printer's MF flag (MemoriaFiscalAdicionalDe).
    QString MemoriaFiscalAdicional();

    // The printer's events. A wait message shows in the wait window (unless
    // the retry question is up); low paper shows TFrmPoucoPapel while
    // AvisoPoucoPapel and MostrarMensagemPoucoPapel allow it; a printer that
    // does not answer asks TFrmTentarNovamente (only while its retry option
    // is on): Yes tries again; No writes CancelaCupom into dolvero.ini and,
    // with the printer active, turns its retry option off and raises
    // "FECHAR", which ends the program quietly; before a coupon opens, a
    // printer that asks for its Z reduction has the day's PAF movement file
    // made with it (GeraMovimentacaoPAFReducaoZ).
    void ECFMsgAguarde(const QString &mensagem);
    void ECFMsgPoucoPapel();
    bool ECFMsgRetentar();
    void ECFAntesAbreCupom();

    // Runs the statement once (pos/dados/ExecutarProcedure.cpp): a select is
    // opened, or read again when open; any other statement executed. True
    // when it ran. When it failed, its transaction (when started) is rolled
    // back, the program pauses a random time below five seconds (Wait::sleep)
    // and the result is false; the failure is not shown.
    bool ExecutarProcedure(Consulta &comando);

    // --- The card-payment client's handlers (pos/dados/TDataclienteTEF.cpp) ---
    // Nothing in the program initialises the client: TEF stays inactive and
    // raises none of these; a TEF build (and the tests) put theirs in.

    // Puts the client in TEF, with the module's handlers of its events.
    void DefineTEF(std::unique_ptr<ClienteTef> cliente);

    // Makes the PAF movement file of the printer's movement date, with the
    // Z reduction, for a transaction cancelled while the printer demands
    // one: GeraMovimentacaoPAFReducaoZ unless a test puts another in.
    std::function<void(const QDate &dataMovimento)> MovimentoPAFDoCancelamentoTEF;

    // Waiting for the manager. CliSiTef and the local service: on file "23"
    // the host window's interruption request (its tag 1, set by ESC) stops
    // the wait. The dial-up managers: "Aguardando: " file and the seconds
    // left on the sale screen's TEF panel (the idle panel's while it is up),
    // both hidden once no second is left.
    void TEFAguardaResp(const QString &arquivo, int segundos, bool &interromper);
    // The client's notices, questions and panels (ClienteTef::Mensagem).
    // After a question, TEFCancelado records whether the operator said No to
    // one about a printer that does not answer.
    void TEFExibeMsg(int operacao, const QString &mensagem, int &resultado);
    void TEFBloqueiaMouseTeclado(bool bloqueia, bool &tratado);
    void TEFRestauraFocoAplicacao(bool &tratado);
    void TEFLimpaTeclado(bool &tratado);
    // The printer commands the client asks for (ClienteTef::ComandoECF);
    // retorno 1 done (or an unknown command, ignored), 0 failed.
    void TEFComandaECF(int operacao, const QString &resposta, int &retorno);
    void TEFComandaECFPagamento(const QString &indiceForma, Money valor, int &retorno);
    void TEFComandaECFAbreVinculado(const QString &coo, const QString &indiceForma, Money valor, int &retorno);
    void TEFComandaECFImprimeVia(int relatorio, int via, const QStringList &imagem, int &retorno);
    // ineSubTotal: what is still payable by TEF ("0,00"); ineEstadoECF: "L"
    // free, "V" sale, "P" payment, "R" report, "O" any other.
    void TEFInfoECF(int informacao, QString &resposta);
    void TEFAntesFinalizarRequisicao(const QString &requisicao);
    // Before a pending transaction is cancelled, the printer is put back as
    // its state asks: a coupon taking payments is cancelled (on page 0, with
    // the sale's work; on the other pages by ESC on the sale screen), a
    // report closed, the movement file made when the printer demands its Z
    // reduction, a non-fiscal receipt cancelled.
    void TEFAntesCancelarTransacao(const RespostaTef &pendente);
    void TEFDepoisConfirmarTransacoes(const std::vector<RespostaTef> &pendentes);
    void TEFDepoisCancelarTransacoes(const std::vector<RespostaTef> &pendentes);
    // CliSiTef's menu and fields, answered by the dialogs of the open host
    // window's set (pos/tef/DialogosTef.h); with no host open nothing is
    // asked and the answers stay as they were.
    void TEFCliSiTefExibeMenu(const QString &titulo, const QStringList &opcoes, int &item, bool &voltar);
    void TEFCliSiTefObtemCampo(const QString &titulo, int minimo, int maximo, int tipoCampo, int operacao,
                               QString &resposta, bool &digitado, bool &voltar);
    // The PAF movement file (pos/dados/TDataclientePAF.cpp), as the flags
    // say: collect the day's totals of the printer (the movement date's Z
    // reduction row and one row per totaliser, each only when its key is not
    // yet there: the printer's rates as "01T1800", then F01, I01, N01, DT,
    // AT, Can-T and OPNF), print the Z reduction, and write the file of the
    // movement from dataInicial to dataFinal into the folder (empty: "PAF"
    // in the program folder), its name in nomeArquivo. DADOSKELMO.CRY is
    // checked first: missing, unreadable or a line of its first seven empty,
    // its message is shown and nothing is done. Errors of the printer, the
    // database and the file (a record refused: RegistroPAFRecusado) reach
    // the caller; the file is replaced whole or not at all, and the wait and
    // progress windows close on every path.
    void GeraMovimentacaoPAF(const QString &numeroSerie, bool coleta, QString &nomeArquivo, bool imprimeZ,
                             const QString &pasta, const QDate &dataArquivo, bool gera, const QDate &dataInicial,
                             const QDate &dataFinal);
    // The printer asks for its Z reduction: the file of the movement date
    // (file date, first and last date), collected, with the Z reduction, into
    // "PAF" beside the program, for the printer's serial. What the event
    // before a coupon calls with the printer's movement date, and what the
    // card module's printer-state handler calls.
    void GeraMovimentacaoPAFReducaoZ(const QDate &movimento);

signals:
    // The terminal's item rows changed (TBAuxVendasAfterPost).
    void itensDaVendaMudaram();

protected:
    Consulta &consultaFuncionarios() override { return TBFuncionarios; }
    Transacao &transacaoLeitura() override { return IB_TransPrincipal; }
    Transacao &transacaoGravacao() override { return IBTPrincipalRW; }

private:
    void LigaEventosECF();
    void LigaEventosTEF();
    void ColetaMovimentacaoPAF(const QString &numeroSerie);
    QString GravaArquivoPAF(const QString &numeroSerie, const QString &pasta, const QDate &dataArquivo,
                            const QDate &dataInicial, const QDate &dataFinal, const DesenvolvedorPAF &desenvolvedor);
    QString senhaGuardada(bool operador);
    // After a commit of IBTPrincipalRW: the mirror of the session row posted
    // inside it, as the commit left it.
    void EspelhoDaSessaoConfirmada();

    // The key (TERMINAL, IDSESSAO) of a session row posted in an explicit
    // transaction, whose mirror waits for the commit.
    std::optional<std::pair<std::int64_t, std::int64_t>> sessaoPendente_;

    std::optional<Terminal> terminal_;
    std::unique_ptr<JanelaAguarde> janelaAguarde_;
    IPinger *pinger_ = nullptr;
    std::unique_ptr<BloqueioEntrada> bloqueio_;
};

// The program's data module; nullptr before it is created and after it goes.
extern TDatacliente *Datacliente;

} // namespace dolvero::pos
