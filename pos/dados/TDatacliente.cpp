/*
 * Builds the checkout's shared data module and ties its parts together: transactions, datasets,
 * devices, the waiting window and the XML mirror. Posts to the work tables lead to their mirror
 * file being rewritten. A session row posted inside an explicit transaction waits in
 * sessaoPendente_ until the commit hook reads it back. The rest serves the screens: reconnecting
 * to the server, asking for passwords, showing progress and recording selective payments.
 */
#include "pos/dados/TDatacliente.h"

#include "pos/dados/Consultas.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/fb/FbError.h"
#include "common/login/CredenciaisBanco.h"
#include "common/impressora/ImprimeMatricial.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/texto/Latin1.h"
#include "pos/dialogos/BloqueioEntrada.h"
#include "pos/servicos/PingIP.h"
#include "pos/dialogos/TFrmNonStop.h"
#include "pos/dialogos/TSenhaGerente.h"
#include "pos/dados/EspelhoXML.h"
#include "pos/dialogos/TFrmMensagem.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace dolvero::pos {

// Set at the end of the constructor and cleared by the destructor, so it is null while no module
// exists and users have to test it. A module created later takes the place of an earlier one.
TDatacliente *Datacliente = nullptr;

// The members are initialised in the order the class declares them, not in the order written here,
// so the transactions must be declared before the datasets that work in them. ProcRateiaDesconto
// gets a transaction of its own, which lets that transaction's commit hook stand for the discount
// spread alone. Printer, drawer and TEF start as inactive objects, so their pointers are not null
// before a device is configured.
TDatacliente::TDatacliente(const QString &pastaPrograma, QObject *parent)
    : ModuloDados(pastaPrograma, MensagensFalha::TextoDoBancoAoExecutar, parent)
    , IB_TransPrincipal(IBDolvero, QStringLiteral("IB_TransPrincipal"), fb::TransactionOptions::reading(), false)
    , IBTPrincipalRW(IBDolvero, QStringLiteral("IBTPrincipalRW"), fb::TransactionOptions::readWrite(), true)
    , IBTRateiaDesconto(IBDolvero, QStringLiteral("IBTRateiaDesconto"), fb::TransactionOptions::readWrite(), false)
    , TBAuxVendas(cria(consultas::TBAuxVendas, *this))
    , TBAuxCartao(cria(consultas::TBAuxCartao, *this))
    , TBAuxCheques(cria(consultas::TBAuxCheques, *this))
    , TBAuxParc(cria(consultas::TBAuxParc, *this))
    , TBAuxProd(cria(consultas::TBAuxProd, *this))
    , TBSessaoCaixa(cria(consultas::TBSessaoCaixa, *this))
    , TBPadrao(cria(consultas::TBPadrao, *this))
    , TBFuncionarios(cria(consultas::TBFuncionarios, *this))
    , TBConvenios(cria(consultas::TBConvenios, *this))
    , TBClientes(cria(consultas::TBClientes, *this))
    , TBParcelas(cria(consultas::TBParcelas, *this))
    , TBAuxFarmaciaPopular(cria(consultas::TBAuxFarmaciaPopular, *this))
    , TBKS_Aut(cria(consultas::TBKS_Aut, *this))
    , TBCadKSAut(cria(consultas::TBCadKSAut, *this))
    , DataServidor(cria(consultas::DataServidor, *this))
    , QEXEC(cria(consultas::QEXEC, *this))
    , TBTemp(cria(consultas::TBTemp, *this))
    , TBOnLine(cria(consultas::TBOnLine, *this))
    , TBECF(cria(consultas::TBECF, *this))
    , TBCadECF(cria(consultas::TBCadECF, *this))
    , TBAuxTotalizadores(cria(consultas::TBAuxTotalizadores, *this))
    , TBExtraiAliquotaCupom(cria(consultas::TBExtraiAliquotaCupom, *this))
    , PAFMOV6(cria(consultas::PAFMOV6, *this))
    , PAFMOV2(cria(consultas::PAFMOV2, *this))
    , PAFMOV3(cria(consultas::PAFMOV3, *this))
    , ProcRateiaDesconto(cria(consultas::ProcRateiaDesconto, *this, IBTRateiaDesconto))
    , ProcCuponsCancelados(cria(consultas::ProcCuponsCancelados, *this))
    , ECF(std::make_unique<ImpressoraFiscalInativa>())
    , ACBRGaveta(std::make_unique<GavetaDinheiroInativa>())
    , TEF(std::make_unique<ClienteTefInativo>())
    , janelaAguarde_(std::make_unique<JanelaAguarde>())
{
    registra({}, {&IB_TransPrincipal, &IBTPrincipalRW, &IBTRateiaDesconto});
    LigaEventosECF();
    LigaEventosTEF();
    connect(&TBKS_Aut, &Consulta::dadosMudaram, this, &TDatacliente::DSKsAutDataChange);
    PBM = new TPbm(this);
    PBM->Aguarde = 60;
    PBM->TipoConvenio = TConvenio::Epharma;
    connect(PBM, &TPbm::OnStatusChange, this, &TDatacliente::PBMStatusChange);
    // The discount spread over the items rewrites them: their mirror follows.
    IBTRateiaDesconto.AfterCommit = [this] { GravaEspelhoAposGravacao(*this, EspelhoVendas); };
    // A session row posted inside an explicit transaction (the till opening)
    // has its mirror written once that transaction is committed, so a mirror
    // never holds a row that was rolled back.
    IBTPrincipalRW.AfterCommit = [this] { EspelhoDaSessaoConfirmada(); };
    setObjectName(QStringLiteral("Datacliente"));
    // DataModuleCreate
    ModoOffline = false;
    RecarregandoEspelho = false;
    Datacliente = this;
}

// The input lock goes first, giving mouse and keyboard back. The signal of TBKS_Aut is cut before
// the disconnection and the end of the members, so that DSKsAutDataChange does not run on a module
// half destroyed.
TDatacliente::~TDatacliente()
{
    bloqueio_.reset();
    TBKS_Aut.disconnect(this);
    Desconecta();
    if (Datacliente == this)
        Datacliente = nullptr;
}

void TDatacliente::Desconecta() noexcept
{
    // Closing the datasets would announce a change of TBKS_Aut, and the handler would refresh
    // TBCadKSAut over the connection being closed. The blocker lasts until the base class has
    // finished.
    const QSignalBlocker semLigacoes(TBKS_Aut);
    ModuloDados::Desconecta();
}

void TDatacliente::TBAuxVendasAfterPost()
{
    // The screens hear of the item before the file is written. A file that fails is reported later
    // from the event queue, so it does not interrupt the post.
    emit itensDaVendaMudaram();
    GravaEspelhoAposGravacao(*this, EspelhoVendas);
}

void TDatacliente::TBAuxChequesAfterPost()
{
    GravaEspelhoAposGravacao(*this, EspelhoCheques);
}

void TDatacliente::TBAuxCartaoAfterPost()
{
    GravaEspelhoAposGravacao(*this, EspelhoCartao);
}

void TDatacliente::TBAuxParcAfterPost()
{
    GravaEspelhoAposGravacao(*this, EspelhoParcelamento);
}

void TDatacliente::TBSessaoCaixaAfterPost()
{
    const fb::Row *linha = TBSessaoCaixa.linhaAtual();
    // Inside an explicit transaction the row may still be rolled back, so only its key is kept,
    // and EspelhoDaSessaoConfirmada reads the row again after the commit. Both key columns must
    // hold a value. A second post before the commit replaces the key remembered.
    if (linha && TBSessaoCaixa.transacao().explicita()) {
        sessaoPendente_ = {*linha->integer(QStringLiteral("TERMINAL")), *linha->integer(QStringLiteral("IDSESSAO"))};
        return;
    }
    GravaEspelhoAposGravacao(*this, EspelhoSessao);
}

void TDatacliente::EspelhoDaSessaoConfirmada()
{
    // The hook runs after every commit of IBTPrincipalRW, also when no session was posted.
    if (!sessaoPendente_)
        return;
    // The key is copied and then cleared before the reading, so a failure below is reported once
    // and not repeated at the next commit.
    const auto [terminal, idSessao] = *sessaoPendente_;
    sessaoPendente_.reset();
    std::optional<fb::Row> linha;
    try {
        // What the commit left: nothing, when the row was rolled back meanwhile.
        fb::Transaction leitura(IBDolvero, fb::TransactionOptions::reading());
        // The columns are those of the session's mirror file; one left out here would be missing
        // from the file as well.
        std::vector<fb::Row> linhas = IBDolvero.query(
            leitura,
            QStringLiteral("SELECT TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO, TROCOINICIAL, OPERADOR FROM SESSAOCAIXA "
                           "WHERE TERMINAL = ? AND IDSESSAO = ?"),
            {terminal, idSessao});
        leitura.commit();
        if (!linhas.empty())
            linha = std::move(linhas.front());
    } catch (const std::exception &falha) {
        reportException(this, falha);
        return;
    }
    if (linha)
        GravaEspelhoAposGravacao(*this, EspelhoSessao, &*linha);
}

void TDatacliente::TBAuxProdAfterPost() {}

bool TDatacliente::PingIP(const QString &host, int timeoutMs)
{
    // Any failure, a configuration that cannot be read included, counts as no answer.
    try {
        const DolveroConfig config(pastaPrograma());
        return pos::PingIP(host, timeoutMs, config, pinger_ ? *pinger_ : icmpPinger());
    } catch (...) {
        return false;
    }
}

// The error itself is examined first. When it does not tell, a ping separates a statement that
// failed on a live connection from a server that is gone.
bool TDatacliente::ConexaoPerdida(const std::exception &falha)
{
    if (conexaoPerdida(falha))
        return true;
    try {
        IBDolvero.ping();
        return false;
    } catch (...) {
        return true;
    }
}

bool TDatacliente::ReconectaServidor(int timeoutMs)
{
    // Kept to be put back on success and on failure alike, since the timeout is changed for this
    // one attempt.
    const fb::ConnectParams parametros = ParametrosIBDolvero;
    try {
        // A positive timeout in the configuration takes precedence over the caller's.
        const int configurado = DolveroConfig(pastaPrograma()).timeoutPing();
        if (configurado > 0)
            timeoutMs = configurado;
        // "host" or "host/port".
        const QString servidor = parametros.server.trimmed();
        const qsizetype barra = servidor.indexOf(u'/');
        bool numero = false;
        // Without a port, or with one that is not a number, Firebird's usual 3050 is used:
        // "servidor/3051" gives 3051, "servidor" and "servidor/abc" give 3050.
        const int porta = barra < 0 ? 3050 : servidor.mid(barra + 1).toInt(&numero);
        // A plain TCP connection is tried first, so that an unreachable server is noticed within
        // timeoutMs, without starting the slower database login.
        if (!ConexaoTCP(barra < 0 ? servidor : servidor.left(barra), barra < 0 || numero ? porta : 3050, timeoutMs)) {
            Desconecta();
            return false;
        }
        // Milliseconds are rounded up to whole seconds, at least one: 2500 gives 3 and 300 gives
        // 1. Rounding down would turn 300 into 0.
        ParametrosIBDolvero.connectTimeoutSeconds = std::max(1, (timeoutMs + 999) / 1000);
        Reconecta();
        ParametrosIBDolvero = parametros;
        return true;
    } catch (...) {
        ParametrosIBDolvero = parametros;
        Desconecta();
        return false;
    }
}

void TDatacliente::ImprimeMatricial(const QStringList &memo, const QString &porta)
{
    dolvero::ImprimeMatricial(memo, porta);
}

QString TDatacliente::senhaGuardada(bool operador)
{
    // A transaction of its own for each request, so the password is read as it stands at that
    // moment.
    fb::Transaction leitura(IBDolvero, fb::TransactionOptions::reading());
    std::vector<fb::Row> linhas;
    if (operador) {
        if (!usuarioSessao())
            return {};
        linhas = IBDolvero.query(leitura, QStringLiteral("SELECT SENHA FROM FUNCIONARIOS WHERE CODIGO = ?"),
                                 {usuarioSessao()->codigo});
    } else {
        linhas = IBDolvero.query(leitura, QStringLiteral("SELECT SENHAGERENTE FROM PADRAO ORDER BY CODIGO"));
    }
    leitura.commit();
    return linhas.empty() ? QString() : fb::toText(linhas.front().at(0)).value_or(QString());
}

bool TDatacliente::ExibeTeladeSenha(bool modoOperador, const QString &mensagem)
{
    // The window receives a function instead of a password and passes the mode in force, so
    // setModo below also decides which password is read.
    TSenhaGerente tela([this](TSenhaGerente::Modo modo) { return senhaGuardada(modo == TSenhaGerente::Modo::Operador); });
    if (!mensagem.isEmpty())
        tela.Label3->setText(mensagem);
    if (modoOperador) {
        tela.Label1->setText(QStringLiteral("Digite a senha do operador"));
        tela.setModo(TSenhaGerente::Modo::Operador);
        if (usuarioSessao())
            tela.Label2->setText(QString::number(usuarioSessao()->codigo) + QStringLiteral(" - ") + usuarioSessao()->nome);
    } else {
        tela.setModo(TSenhaGerente::Modo::Gerente);
    }
    const ModalResult resultado = DialogHost::exec(tela);
    // No is the answer for a wrong password and the only one with a message; leaving the window in
    // another way just returns false.
    if (resultado == ModalResult::No)
        MensagemErro(QStringLiteral("Senha Incorreta!!!"));
    return resultado == ModalResult::Ok;
}

void TDatacliente::AguardaImpressao(const QString &mensagem, int atrasoMs)
{
    janelaAguarde_->AguardaImpressao(mensagem, atrasoMs);
}

void TDatacliente::FimImpressao()
{
    janelaAguarde_->FimImpressao();
}

void TDatacliente::MensagemErro(const QString &mensagem)
{
    AvisoPoucoPapel = true;
    janelaAguarde_->MensagemErro(mensagem);
}

void TDatacliente::ItemMenu(QStandardItemModel &menu, const QString &descricao, const QString &valor)
{
    // The headings are set by the first item only, so a menu is filled by repeated calls on the
    // same model. The model takes ownership of the items.
    if (menu.columnCount() == 0)
        menu.setHorizontalHeaderLabels({QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});
    menu.appendRow({new QStandardItem(descricao), new QStandardItem(valor)});
}

// Hidden windows count too, since Qt lists every top-level widget that exists, and so do classes
// derived from the one asked for.
bool TDatacliente::EncontraFormulario(const QMetaObject &classe)
{
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (auto it = janelas.crbegin(); it != janelas.crend(); ++it) {
        if ((*it)->metaObject()->inherits(&classe))
            return true;
    }
    return false;
}

void TDatacliente::ConfiguraPesquisa(Consulta &consulta)
{
    TBPadrao.abre();
    const fb::Row *padrao = TBPadrao.linhaAtual();
    // The search operator changes only when the company's row says "Y"; without a row or with
    // another value the dataset stays as it was.
    if (!padrao || padrao->string(QStringLiteral("ENTERPARAPESQUISAR")) != QLatin1String("Y"))
        return;
    trocaOperadorPesquisa(consulta, true);
}

QStringList TDatacliente::ExtraiTextoArquivo(const QString &arquivo)
{
    QString erro;
    const std::optional<QString> texto = readLatin1File(arquivo, &erro);
    if (!texto)
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, erro).toStdString());
    return splitLines(*texto);
}

// The lock lasts as long as the object exists. Calls are not counted: blocking twice keeps the one
// lock, and a single release ends it.
void TDatacliente::BloqueiaMouseTeclado(bool bloqueia)
{
    if (bloqueia && !bloqueio_)
        bloqueio_ = std::make_unique<BloqueioEntrada>();
    else if (!bloqueia)
        bloqueio_.reset();
}

void TDatacliente::DSKsAutDataChange()
{
    if (!TBKS_Aut.aberta())
        return;
    try {
        // Refreshed before the search, so that a terminal just added is found as well.
        TBCadKSAut.atualiza();
        if (const fb::Row *terminal = TBKS_Aut.linhaAtual())
            TBCadKSAut.localiza(QStringLiteral("SERIALHD"), terminal->string(QStringLiteral("SERIALHD")));
    } catch (...) {
        // Following the terminal's row is a convenience of the screens.
    }
}

void TDatacliente::FTPWork(qint64 transferidos, qint64 total)
{
    try {
        if (TFrmNonStop *progresso = TFrmNonStop::aberta()) {
            // The gauge has its own range (0 to 100): the bytes are a share of the total.
            avancaGauge(*progresso->Gauge1, transferidos, total);
            // The transfer occupies this thread, so pending events are handled here to let the
            // gauge repaint. Other handlers may run during this call.
            QCoreApplication::processEvents();
        }
    } catch (...) {
        // The progress shown is no reason to stop a transfer.
    }
}

void TDatacliente::PBMStatusChange(int status)
{
    // Events are handled before and after the change, so that the waiting window is drawn although
    // the operation reporting the status still holds the thread. A status other than 0, 1 or 2
    // leaves the window as it is.
    QCoreApplication::processEvents();
    switch (status) {
    case 0:
        FimImpressao();
        break;
    case 1:
        AguardaImpressao(QStringLiteral("AGUARDANDO ARQUIVO DE RESPOSTA"), 1);
        break;
    case 2:
        AguardaImpressao(QStringLiteral("VALIDANDO ARQUIVO DE RESPOSTA"), 1);
        break;
    default:
        break;
    }
    QCoreApplication::processEvents();
}

// NULL counts as zero: 100.00 with a fine of 2.50 gives 102.50, and without a fine 100.00.
Money TDatacliente::DevidoComMulta(const fb::Value &restante, const fb::Value &multa)
{
    return fb::toMoney(restante).value_or(Money()) + fb::toMoney(multa).value_or(Money());
}

bool TDatacliente::TBParcelasBeforePost(const Money &aPagar, const Money &devido)
{
    // Paying the exact amount is allowed: of 102.50 due, 102.50 passes and 102.51 is refused.
    // PostaPagamentoSeletivo does not repeat this test, so it has to come before that call.
    if (aPagar > devido) {
        showError(QStringLiteral("O valor a pagar não pode ser maior que o valor devido!!!"));
        return false;
    }
    return true;
}

bool TDatacliente::PostaPagamentoSeletivo(const Money &aPagar)
{
    // Without a current instalment there is nothing to pay; the answer is false, with no message.
    if (!TBParcelas.linhaAtual())
        return false;
    try {
        TBParcelas.edita();
        TBParcelas.setCampo(QStringLiteral("PAGAMENTOSELETIVO"), fb::toValue(aPagar));
        if (!TBParcelas.grava())
            return false;
    } catch (const std::exception &erro) {
        // The edit is dropped before the message appears, so the dataset is not left in edit state
        // while the operator reads it.
        TBParcelas.cancela();
        showError(exceptionText(erro));
        return false;
    }
    // Outside the try on purpose of order: the payment is already posted here, so a failure to
    // refresh reaches the caller as an exception and not as a refused payment.
    TBParcelas.atualiza();
    return true;
}

} // namespace dolvero::pos
