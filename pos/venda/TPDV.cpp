/*
 * Runs the terminal's sale screen: an idle panel (Panel13) laid over a header and three pages for
 * items, payment and the end of the sale. The state of a sale lives in three places that have to
 * agree: the work rows in the database, the blackboard that quadro() opens, and members such as
 * TotalVenda. The constructor builds the controls, wires the events and calls FormCreate; the
 * first show then queues FormShow, which clears old work, opens the rows and prepares the backup
 * thread. From there the "Gravado" and "Escolhido" methods take results in and bring members,
 * labels and blackboard up to date. The window closes only while the idle panel is up.
 */
#include "pos/venda/TPDV.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/fb/FbError.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/Consultas.h"
#include "pos/dados/TDatacliente.h"
#include "pos/fiscal/TThreadBackup.h"
#include "pos/offline/ModoOffline.h"
#include "pos/venda/GravacaoVenda.h"
#include "pos/venda/ItemNaVenda.h"
#include "pos/venda/LeitorCodigoBarras.h"
#include "pos/venda/RotinasTelaVenda.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace dolvero::pos {

// Set by the constructor before FormCreate runs and cleared by the destructor; null while there is
// no sale screen.
TPDV *PDV = nullptr;

const QString TPDV::VendaAVista = QStringLiteral("Venda à Vista");
const QString TPDV::VendaAPrazo = QStringLiteral("Venda a Prazo");
const QString TPDV::Recebimento = QStringLiteral("Recebimento");
const QString TPDV::Convenio = QStringLiteral("Convênio");
const QString TPDV::NaoDisponivel = QStringLiteral("Operação não disponível para este módulo!!!");
const QString TPDV::TerminalNaoIdentificado = QStringLiteral("Terminal de venda não identificado!!!");

namespace {

const QString FalhaConexao = QStringLiteral("Falha na Conexão com o servidor!!! O sistema será fechado!!!");
constexpr int TempoPingMs = 5000;

// A picture beside the program, whatever the case of its name.
QPixmap figuraDaPasta(const QString &pasta, const QStringList &nomes)
{
    // The order of the names is the order of preference: with both LOGOMARCA.JPG and LOGOMARCA.BMP
    // in the folder the JPG is taken. A file that does not load as a picture is passed over for
    // the next match, and with none left the result is a null pixmap, which the caller has to
    // test.
    const QDir dir(pasta);
    const QStringList arquivos = dir.entryList(QDir::Files);
    for (const QString &nome : nomes) {
        for (const QString &arquivo : arquivos) {
            if (arquivo.compare(nome, Qt::CaseInsensitive) == 0) {
                QPixmap figura(dir.filePath(arquivo));
                if (!figura.isNull())
                    return figura;
            }
        }
    }
    return {};
}

// The program's terminal, which the data module holds from the start-up on.
Terminal terminalDoModulo(const TDatacliente &dm)
{
    // terminal_ is initialised from this, so without a terminal the constructor fails here rather
    // than leave a screen whose CAIXA parameters would have no number.
    if (!dm.terminal())
        throw std::logic_error("the sale screen is made once the start-up has read the terminal");
    return *dm.terminal();
}

// Y/N columns read as COALESCE(..., 'N').
bool sim(const fb::Row *linha, const QString &coluna)
{
    // No row at all counts as "N", so an empty settings table switches the option off. Spaces and
    // case do not matter: "y " is yes.
    return linha && linha->string(coluna, QStringLiteral("N")).trimmed().toUpper() == QLatin1String("Y");
}

} // namespace

// Clearing the work rows and writing items each have a read-write transaction of their own. They
// can so commit apart from each other, and each has its own AfterCommit work, set in ligaEventos.
TPDV::TPDV(TDatacliente &dm, QWidget *parent)
    : QMainWindow(parent)
    , IBTDeletaAuxiliar(dm.IBDolvero, QStringLiteral("IBTDeletaAuxiliar"), fb::TransactionOptions::readWrite(), false)
    , IBTCadastraItem(dm.IBDolvero, QStringLiteral("IBTCadastraItem"), fb::TransactionOptions::readWrite(), false)
    , ProcDeletaAuxiliar(dm.IBDolvero, IBTDeletaAuxiliar, QStringLiteral("ProcDeletaAuxiliar"),
                         QStringLiteral("EXECUTE PROCEDURE PROC_DELETAAUXILIAR(:CAIXA)"), {}, {}, this)
    , ProcCadastraItem(dm.IBDolvero, IBTCadastraItem, QStringLiteral("ProcCadastraItem"), ComandoCadastraItem(), {},
                       {}, this)
    , TBFormasPag(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("TBFormasPag"),
                  QStringLiteral("SELECT CODIGO, NOME, DESCONTO, TIPO FROM FORMASPAGAMENTO"), {},
                  QStringLiteral("ORDER BY NOME"), this)
    , TBDescontoCliente(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("TBDescontoCliente"),
                        QStringLiteral("SELECT DESCONTOVISTA, DESCONTOPRAZO FROM CLIENTES"),
                        {QStringLiteral("WHERE CODIGO = :CODIGO")}, {}, this)
    , TBAvisoDesconto(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("TBAvisoDesconto"),
                      QStringLiteral("SELECT COALESCE(SUM(SUBTOTAL), 0.000) AS SUBTOTAL,"
                                     " COALESCE(SUM(DESCONTO), 0.000) AS DESCONTO,"
                                     " COALESCE(SUM(VALORTOTAL), 0.000) AS VALORTOTAL FROM AUXVENDAS"),
                      {QStringLiteral("WHERE CAIXA = :CAIXA")}, {}, this)
    , Itens(dm, ProcCadastraItem, this)
    , TBFPPesqSolicitacao(dm.cria(consultas::TBFPPesqSolicitacao, *this))
    , TBFPAuxVendas(dm.cria(consultas::TBFPAuxVendas, *this))
    , dm_(dm)
    , terminal_(terminalDoModulo(dm))
    , gravacao_(new GravacaoVenda(dm, this))
{
    setObjectName(QStringLiteral("PDV"));
    setWindowTitle(QStringLiteral("KELMOPDV"));
    setFocusPolicy(Qt::StrongFocus);
    resize(1024, 768);
    // The look-ups read in the read-only transaction, which holds nothing back.
    for (Consulta *consulta : {&TBFormasPag, &TBDescontoCliente, &TBAvisoDesconto})
        consulta->defineTransacaoLeitura(dm.IB_TransPrincipal);

    auto *centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centro"));
    setCentralWidget(centro);
    auto *cabecalho = new QWidget(centro);
    montaCabecalho(*cabecalho);
    PageControl1 = new QTabWidget(centro);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The order of these titles gives the tabs their indexes, and PaginaItens, PaginaPagamento and
    // PaginaFinal are used as those indexes below. A page moved here must move in the enumeration
    // too.
    const QString titulos[] = {QStringLiteral("Início da Venda"), QStringLiteral("Pagamento"),
                               QStringLiteral("Final da Venda")};
    for (const QString &titulo : titulos)
        PageControl1->addTab(new QWidget, titulo);
    montaPaginaItens(*PageControl1->widget(PaginaItens));
    montaPaginaPagamento(*PageControl1->widget(PaginaPagamento));
    montaPaginaFinal(*PageControl1->widget(PaginaFinal));
    auto *livre = new QWidget(centro);
    montaPainelLivre(*livre);
    LCB = new LeitorCodigoBarras(this);

    // The idle panel covers the header and the pages.
    auto *layout = new QGridLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cabecalho, 0, 0);
    layout->addWidget(PageControl1, 1, 0);
    layout->addWidget(Panel13, 0, 0, 2, 1);
    layout->setRowStretch(1, 1);
    Panel13->raise();

    // Order matters: ligaEventos puts its filter on the children that exist at that moment, so the
    // pages must be built before it, and FormCreate uses the finished controls.
    aplicaEstilo();
    ligaEventos();
    PDV = this;
    FormCreate();
}

TPDV *TPDV::TelaQueAbre(QWidget *dono)
{
    // A null owner or one of another class gives the notice and a null result, so the caller must
    // test the pointer before it goes on.
    if (auto *tela = qobject_cast<TPDV *>(dono))
        return tela;
    showNotice(TerminalNaoIdentificado);
    return nullptr;
}

TPDV::~TPDV()
{
    // The thread goes first, while the rest of the screen still exists. The error handler put in
    // by FormCreate captures this object, so the one before it is put back. PDV is cleared only if
    // it still points here, so that another screen's pointer is left alone.
    ThreadBackup.reset();
    if (tratadorInstalado_)
        setErrorHandler(std::move(tratadorAnterior_));
    if (PDV == this)
        PDV = nullptr;
}

void TPDV::ligaEventos()
{
    // The form sees every key before its controls do.
    installEventFilter(this);
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);

    // textEdited comes from the user's typing and not from setText, so the replacement does not
    // call this again. setText moves the cursor to the end, hence the saved position: an "a" typed
    // between B and C gives "BAC" with the cursor still after the A.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const QString maiusculas = texto.toUpper();
        if (maiusculas != texto) {
            const int cursor = Edit1->cursorPosition();
            Edit1->setText(maiusculas);
            Edit1->setCursorPosition(cursor);
        }
    });
    connect(hhfCurrencyEdit1, &CurrencyEdit::exited, this, safeSlot(this, [this] { hhfCurrencyEdit1Exit(); }));
    hhfCurrencyEdit1->setAviso([this](const QString &texto) { dm_.MensagemErro(texto); });
    // Qt reports the change once the page has already switched, so a refusal means switching back.
    // paginaAtual_ keeps the last page allowed, and the signals are blocked during the return so
    // that it is not handled as one more change.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == paginaAtual_)
            return;
        bool permite = true;
        PageControl1Changing(permite);
        if (!permite) {
            const QSignalBlocker semAviso(PageControl1);
            PageControl1->setCurrentIndex(paginaAtual_);
            return;
        }
        paginaAtual_ = pagina;
    });
    connect(&dm_, &TDatacliente::itensDaVendaMudaram, this, safeSlot(this, [this] { ItensDaVendaMudaram(); }));

    // After the work rows changed in the database, the data module's queries
    // read them again and the XML mirror of the work tables is written.
    const auto atualizaTrabalho = [this] {
        // Closed queries are left closed: FormShow clears the work rows before it opens
        // TBAuxVendas, and this runs on that commit as well.
        guardHandler(this, [this] {
            for (Consulta *consulta : {&dm_.TBAuxVendas, &dm_.TBAuxCheques, &dm_.TBAuxCartao}) {
                if (consulta->aberta())
                    consulta->atualiza();
            }
        });
        GravaEspelhoAposGravacao(dm_, EspelhoTrabalho);
    };
    IBTDeletaAuxiliar.AfterCommit = atualizaTrabalho;
    // The item writes read the rows again themselves (once per write, and
    // once after a whole re-pricing); the item transaction's commit writes
    // the mirror of the item rows.
    IBTCadastraItem.AfterCommit = [this] { GravaEspelhoAposGravacao(dm_, EspelhoVendas); };
    connect(LCB, &LeitorCodigoBarras::leCodigo, this,
            safeSlot(this, [this](const QString &codigo) { LCBLeCodigo(codigo); }));
}

QString TPDV::pastaPrograma() const
{
    return withTrailingSlash(dm_.pastaPrograma());
}

QuadroVenda TPDV::quadro() const
{
    return QuadroVenda(pastaPrograma());
}

// Last step of the constructor. The settings are read once into a snapshot, so all the options
// taken from it below belong to the same reading of the file.
void TPDV::FormCreate()
{
    dm_.ConfiguraPesquisa(dm_.TBClientes);

    const DolveroConfig config = DolveroConfig(pastaPrograma()).snapshot();
    QPixmap logo = figuraDaPasta(pastaPrograma(), {QStringLiteral("LOGOMARCA.JPG"), QStringLiteral("LOGOMARCA.BMP")});
    if (!logo.isNull())
        Image2->setPixmap(logo.scaled(420, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    for (QLabel *oculto : {Label1, Label38, Label39, Label40})
        oculto->hide();
    LBLModulo->setProperty("Tag", 0);
    LBLModulo->setText(QStringLiteral("Módulo não fiscal"));

    // The handler replaced is kept, since the destructor has to put it back; the flag tells it
    // that there is one to restore.
    tratadorAnterior_ = setErrorHandler([this](QObject *sender, const std::exception &erro) { TrataErros(sender, erro); });
    tratadorInstalado_ = true;

    if (config.lancManual())
        Panel3->setText(QStringLiteral("F2 - Lanç.Manual    F3 - Identificar Consumidor    F4 - Alterar Tipo de Venda    "
                                       "F5 - Pré-Venda   F6 - Cancelar Produto "));

    TelaPronta = false;
    // The speech of the data module takes its sound files from the folder "fala" here, once it exists.
    TBFormasPag.abre();

    ImprimirComprovante = config.imprimeComprovante();
    PortaImpressora = config.portaMatricial();
    dm_.TBPadrao.abre();
    // May be null when the table has no row; sim() then answers no, and neither a seller is
    // demanded nor the pre-sale block applied.
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    ExigeVendedor = sim(padrao, QStringLiteral("SELECIONAVENDEDOR"));
    OcultarSubtotal = config.ocultaSubtotal();

    configuraLeitor(config);
    ConfiguraGaveta(*dm_.ACBRGaveta, config.tipoGaveta(), config.portaGaveta(), config.gavetaSinalInvertido(),
                    dm_.ECF.get());

    ContadorItem = 1;
    PreVendaCarregada = 0;
    TotalVenda = Money();
    ValorAcrescimoDesconto = Money();
    DescontoItem = Money::fromRaw(-10000);
    TEFCancelado = false;
    BloqueioPreVenda = sim(padrao, QStringLiteral("BLOQUEIAPREVENDACAIXA"));

    montaPaineisTEF();
    PNMenuCC->setGeometry(25, 170, 390, 150);
    PNMenuCC->hide();
    // Goes through mostraPagina, because a bare setCurrentIndex to another page would be undone by
    // the currentChanged handler.
    mostraPagina(PaginaItens);
    MostraStatusConexao();
}

void TPDV::MostraStatusConexao()
{
    // Copies the mode as it is now. Nothing here watches ModoOffline, so whoever changes it has to
    // call this again.
    ImgOnLine->setVisible(!dm_.ModoOffline);
    ImgOffLine->setVisible(dm_.ModoOffline);
    LblOnLine->setText(dm_.ModoOffline ? QStringLiteral("Off-Line") : QStringLiteral("On-Line"));
}

void TPDV::showEvent(QShowEvent *event)
{
    // A spontaneous event comes from the window system, as when a minimised window is restored,
    // and is no first show. The flag is set before the timer is queued, so a second show in
    // between cannot queue FormShow twice.
    QMainWindow::showEvent(event);
    if (formShowFeito_ || event->spontaneous())
        return;
    formShowFeito_ = true;
    // After the window is on the screen, so that the forms it opens show over it.
    QTimer::singleShot(0, this, [this] { guardHandler(this, [this] { FormShow(); }); });
}

// Start of work, run once. The order carries it: the password for a cash session left open, then
// the clearing of the terminal's work, then the opening of its rows, and only after that the
// opening form, the identification files and the backup thread.
void TPDV::FormShow()
{
    if (const std::optional<UsuarioSessao> &usuario = dm_.usuarioSessao())
        Label5->setText(usuario->nome);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Needed before the password check as well: the close() after a refused password passes
    // FormCloseQuery only while this panel is up.
    Panel13->show();
    Panel13->raise();

    dm_.TBSessaoCaixa.parametro(QStringLiteral("TERMINAL"), std::int64_t(terminal_.caixa));
    dm_.TBSessaoCaixa.abre();
    const bool sessaoAberta = !dm_.TBSessaoCaixa.vazia();
    if (sessaoAberta && !dm_.ExibeTeladeSenha(true)) {
        close();
        return;
    }

    // Cleared before TBAuxVendas is opened, so that the query starts on the new sale and not on
    // rows left by the last run.
    ZeraArquivoIni();
    dm_.TBAuxVendas.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
    dm_.TBAuxVendas.abre();
    TelaPronta = true;
    mostraPainelLivre();

    // The opening form is for a terminal without an open session, except under module 1. With
    // module 0 and no session it is shown; with a session open it is not, whatever the module.
    const bool aberturaMostrada = Modulo() != 1 && !sessaoAberta;
    if (aberturaMostrada)
        ChamaFormulario(QStringLiteral("TFrmAberturaCaixa"), ModoFormulario::Modal);

    dm_.TBAuxProd.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
    dm_.TBAuxProd.abre();

    // Failures come back as a list instead of being thrown, so that one bad file does not keep the
    // steps below from running.
    const std::vector<std::exception_ptr> falhas = GeraArquivosIdentificacao(aberturaMostrada);
    dm_.FimImpressao();

    // The fiscal printer's state, under the fiscal module only.
    if (Modulo() == 2)
        MensagemEstadoECF();

    TelaPronta = true;
    // Made whatever the module, but resumed only on-line and under module 2.
    ThreadBackup = std::make_unique<TThreadBackup>(dm_.pastaPrograma(), terminal_.caixa, dm_.ParametrosIBDolvero.password);
    if (!dm_.ModoOffline && Modulo() == 2)
        ThreadBackup->Resume();

    // The screen is ready: what failed above goes to the error handler.
    for (const std::exception_ptr &falha : falhas) {
        if (!isVisible())
            break; // the handler closed the program
        try {
            // Thrown again to get the real type back: a std::exception is reported with its
            // object, anything else as unknown.
            std::rethrow_exception(falha);
        } catch (const std::exception &erro) {
            reportException(this, erro);
        } catch (...) {
            reportUnknownException(this);
        }
    }
}

// Each file has its own try, so the list holds from none to two failures in the order they
// happened. With the opening form shown the first file is left out, and Identificacao changes only
// when that step returns data.
std::vector<std::exception_ptr> TPDV::GeraArquivosIdentificacao(bool aberturaMostrada)
{
    std::vector<std::exception_ptr> falhas;
    if (!aberturaMostrada) {
        try {
            if (const std::optional<DadosIdentificacao> dados =
                    GeraAtoCotepeAnexoX(ArquivosPrograma::doPrograma(pastaPrograma())))
                Identificacao = *dados;
        } catch (...) {
            falhas.push_back(std::current_exception());
        }
    }
    // Always, even when the digest file failed.
    try {
        GeraListaECFsAutorizados(dm_.QEXEC, pastaPrograma());
    } catch (...) {
        falhas.push_back(std::current_exception());
    }
    return falhas;
}

// The idle panel stands for "no sale under way". Code that wants to end the program must show
// Panel13 before close(), as TrataErros does, or closeEvent ignores the request.
bool TPDV::FormCloseQuery()
{
    return painelLivre();
}

void TPDV::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    guardHandler(this, [this] { FormClose(); });
    QMainWindow::closeEvent(event);
}

// The backup thread and the barcode reader are stopped before the queries are closed, so that
// neither is still at work while they go. The destructor's reset then finds the thread already
// gone.
void TPDV::FormClose()
{
    ThreadBackup.reset();
    LCB->desativa();
    dm_.TBAuxVendas.fecha();
    TDatacliente::FechaQuery(*this);
}

void TPDV::PageControl1Changing(bool &AllowChange)
{
    AllowChange = PermiteTrocaPagina;
}

// The permission is open just for this call. The currentChanged handler runs inside
// setCurrentIndex and has read the flag by the time it is dropped, so a click on a tab at any
// other moment is turned back.
void TPDV::mostraPagina(Pagina pagina)
{
    PermiteTrocaPagina = true;
    PageControl1->setCurrentIndex(pagina);
    PermiteTrocaPagina = false;
}

// isHidden tells whether the panel itself was hidden, whereas isVisible would also be false while
// the whole window is not shown. The answer therefore holds for a window not yet on the screen.
bool TPDV::painelLivre() const
{
    return !Panel13->isHidden();
}

// A page can be the current one and still lie under the idle panel; it does not count as shown
// then.
bool TPDV::paginaMostrada(Pagina pagina) const
{
    return !painelLivre() && PageControl1->currentIndex() == pagina;
}

void TPDV::mostraPainelLivre()
{
    Panel13->show();
    Panel13->raise();
    focaFormulario();
}

void TPDV::focaFormulario()
{
    setFocus(Qt::OtherFocusReason);
}

void TPDV::focaEdit1()
{
    if (Edit1->isVisible() && Edit1->isEnabled())
        Edit1->setFocus(Qt::OtherFocusReason);
}

void TPDV::mostraTotal()
{
    Label11->setText(TotalVenda.formatCurrency());
}

void TPDV::refrescaItens()
{
    dm_.TBAuxVendas.atualiza();
}

// Removes the work rows of this terminal alone, by its CAIXA number. The transaction object must
// stay alive until FinalizarTransacao, whose result tells the caller whether the rows are really
// gone.
bool TPDV::DeletaAuxiliar()
{
    auto transacao = dm_.IniciarTransacao(ProcDeletaAuxiliar);
    ProcDeletaAuxiliar.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
    return dm_.FinalizarTransacao(ProcDeletaAuxiliar, true, true);
}

// Prepares an empty sale. On false nothing in memory or on the blackboard has been touched, so the
// old sale stays whole. AvisoDesconto comes last because it adds up the rows in the database: with
// none left the sum is zero and the discount banner goes.
bool TPDV::ZeraArquivoIni()
{
    // The rows first: a blackboard reset over rows still there would describe
    // another sale than the one the terminal holds.
    if (!DeletaAuxiliar())
        return false;
    quadro().zera();
    TotalVenda = Money();
    DiferencaTEF = Money();
    PnPBM->hide();
    AvisoDesconto();
    return true;
}

ModalResult TPDV::ChamaFormulario(const QString &classe, ModoFormulario modo,
                                  const std::function<void(QWidget &)> &prepara)
{
    // A modal form runs its own event loop, so another key could ask for a second form while the
    // first is open. That call gets None and opens nothing.
    if (ocupado_)
        return ModalResult::None;
    ocupado_ = true;
    // Frees the flag on each way out, an exception from the form included; otherwise no form could
    // be opened again.
    struct Libera
    {
        bool &ocupado;
        ~Libera() { ocupado = false; }
    } libera{ocupado_};
    // The namespace must be written out: the plain name would find this method itself.
    return dolvero::ChamaFormulario(classe, modo, this, prepara);
}

// True means refused, with the notice already shown, so the caller just returns.
bool TPDV::recusaIndisponivel(const QString &classe)
{
    if (RegistroFormularios::disponivel(classe))
        return false;
    showNotice(NaoDisponivel);
    return true;
}

void TPDV::AvisoDesconto()
{
    // Closed and opened again so that the sums are read afresh. A sum without grouping gives one
    // row even with no items, and COALESCE turns its nulls into zero.
    TBAvisoDesconto.fecha();
    TBAvisoDesconto.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
    TBAvisoDesconto.abre();
    const fb::Row *somas = TBAvisoDesconto.linhaAtual();
    const Money desconto = somas ? somas->money(QStringLiteral("DESCONTO")).value_or(Money()) : Money();
    // A positive discount can only have come from a row, so somas is not null inside this branch.
    // With 50.00 of subtotal and 5.00 of discount the banner tells of 50.00 reduced to 45.00 and
    // 5.00 saved; a sum of zero or less hides it.
    if (desconto > Money()) {
        PnDesconto->setText(QStringLiteral("SUA CONTA FOI REDUZIDA DE ")
                            + somas->money(QStringLiteral("SUBTOTAL")).value_or(Money()).formatCurrency()
                            + QStringLiteral(" PARA ")
                            + somas->money(QStringLiteral("VALORTOTAL")).value_or(Money()).formatCurrency()
                            + QStringLiteral("!!! VOCÊ JÁ ECONOMIZOU ") + desconto.formatCurrency()
                            + QStringLiteral("!!!"));
        PnDesconto->show();
        PnDesconto->raise();
    } else {
        PnDesconto->hide();
    }
    TBAvisoDesconto.fecha();
}

// The total comes from TotalVenda in memory and the banner from the database, so whoever writes a
// row must also bring TotalVenda up to date.
void TPDV::ItensDaVendaMudaram()
{
    mostraTotal();
    AvisoDesconto();
}

// Ends in one of three ways: the program closes because a lost server could not be reached again,
// it closes silently because the error text is "FECHAR", or the message is shown and work goes on.
// A reconnection that succeeds takes the third way, so the user still sees the error.
void TPDV::TrataErros(QObject *Sender, const std::exception &E)
{
    Q_UNUSED(Sender);
    // The embedded engine has no server that could be gone. The server may
    // answer the network's echo while its database service is stopped, or
    // the link to it be cut past the echo's reach: the connection tells.
    // Whatever was under way on a lost connection was rolled back with it;
    // the program goes on with a new one, or ends when none can be made.
    if (!dm_.ModoOffline && !dm_.ParametrosIBDolvero.isEmbedded() && dm_.ConexaoPerdida(E)
        && !dm_.ReconectaServidor(TempoPingMs)) {
        // Mouse and keyboard are freed before the message, which the user could not answer
        // otherwise.
        dm_.BloqueiaMouseTeclado(false);
        dm_.MensagemErro(FalhaConexao);
        Panel13->show();
        close();
        return;
    }
    // The fiscal printer's grand total into ECF.CRY; with the printer of
    // this build (inactive) this always fails, and the file stays.
    try {
        AtualizaGrandeTotal();
    } catch (const std::exception &) {
    }
    dm_.FimImpressao();
    const QString texto = exceptionText(E);
    if (texto == QLatin1String("FECHAR")) {
        Panel13->show();
        close();
        return;
    }
    // The card-payment client gives the focus back to the program first.
    dm_.TEF->RestauraFocoAplicacao();
    showError(texto);
}

void TPDV::LimpaBuffer()
{
    pos::LimpaBuffer();
}

QString TPDV::LocalEntrega(Money Valor) const
{
    return pos::LocalEntrega(quadro(), Valor);
}

void TPDV::ImprimeACBR(const QStringList &Linhas, const QString &Porta, int Avancos)
{
    pos::ImprimeACBR(dm_, Linhas, Porta, Avancos);
}

// Writes the adjustment held in ValorAcrescimoDesconto as it stands, so AjusteGravado must have
// stored the amount first.
bool TPDV::CadastraAcrescimoDesconto(int Item)
{
    return CadastraItemNaVenda(dm_, ProcCadastraItem,
                               ItemNaVenda::linhaDaVenda(terminal_.caixa, ValorAcrescimoDesconto, Item));
}

// A negative amount is refused before anything is stored and the focus goes back to the field;
// zero is accepted. A good value goes to the blackboard first, then into the received total on the
// screen.
void TPDV::hhfCurrencyEdit1Exit()
{
    const Money dinheiro = hhfCurrencyEdit1->value();
    if (dinheiro < Money()) {
        showNotice(QStringLiteral("O valor a pagar em dinheiro não pode ser negativo!!!"));
        hhfCurrencyEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    quadro().grava(QuadroVenda::ValorDinheiro, dinheiro);
    MostraValorRecebido();
}

// Adds to the running sum without redrawing: Label12 shows the new figure at the next
// MostraValorRecebido.
void TPDV::ChequeGravado(Money valor)
{
    TotalCheques += valor;
}

void TPDV::CartaoGravado(Money valor)
{
    TotalCartoes += valor;
}

// Replaces the former plan instead of adding to it, so a plan recorded twice counts once.
void TPDV::PlanoGravado(int parcelas, Money entrada)
{
    ParcelasVenda = parcelas;
    ValorEntrada = entrada;
}

void TPDV::LancamentoGravado(Money total)
{
    TotalVenda += total;
    mostraTotal();
}

// Kept twice on purpose of its two readers: the member feeds CadastraAcrescimoDesconto, the
// blackboard whoever reads the sale from there.
void TPDV::AjusteGravado(Money ajuste)
{
    ValorAcrescimoDesconto = ajuste;
    quadro().grava(QuadroVenda::ValorDesconto, ajuste);
}

void TPDV::DescontoItemGravado(Money desconto)
{
    DescontoItem = desconto;
}

// Without aPrazo the sale type on Label8 is left as it was, not set back to cash.
void TPDV::ClienteEscolhido(const QString &cliente, bool aPrazo)
{
    if (aPrazo)
        Label8->setText(VendaAPrazo);
    Label6->setText(cliente);
    Edit1->clear();
}

void TPDV::VendaAVistaEscolhida()
{
    Panel14->hide();
    Label8->setText(VendaAVista);
    quadro().grava(QuadroVenda::StatusVenda, QStringLiteral("Vista"));
}

void TPDV::SemVendaPersonalizada()
{
    Panel14->hide();
}

// The credit branch returns early and leaves the status and customer keys alone, so a customer
// already chosen is kept. The cash branch resets them.
void TPDV::VendaPersonalizadaEscolhida(const QString &nome, int codigo, bool aPrazo)
{
    QuadroVenda q = quadro();
    Panel14->setText(nome);
    Panel14->show();
    if (aPrazo) {
        Label8->setText(VendaAPrazo);
        q.grava(QuadroVenda::VendaPersonalizada, codigo);
        return;
    }
    // A cash type has no customer: the one shown goes, and so do the keys the
    // items and the sale are written with.
    Label6->setText(QStringLiteral("Nenhum"));
    Label8->setText(VendaAVista);
    q.grava(QuadroVenda::StatusVenda, QStringLiteral("Vista"));
    q.grava(QuadroVenda::VendaPersonalizada, codigo);
    q.grava(QuadroVenda::NumeroCliente, 0);
    q.grava(QuadroVenda::NomeCliente, QString());
    q.grava(QuadroVenda::EnderecoCliente, QString());
    q.grava(QuadroVenda::DocCliente, QString());
}

Money TPDV::ValorRecebido() const
{
    return hhfCurrencyEdit1->value() + TotalCheques + TotalCartoes;
}

void TPDV::MostraValorRecebido()
{
    Label12->setText(ValorRecebido().formatCurrency());
}

} // namespace dolvero::pos
