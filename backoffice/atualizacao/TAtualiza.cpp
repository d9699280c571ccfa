/*
 * Runs the whole update of a shop behind one button. BitBtn1Click sets up the run's state and
 * temporary folder, and Atualiza then compares versions, downloads, applies the scripts and
 * publishes, stopping at the first step that reports failure. Two guard objects undo temporary
 * state on every way out: Trabalho for the window, VoltaBanco for the database. The steps share
 * pastaDownloads_ and baixados_, which link what was downloaded to what is published, and
 * fechaAoTerminar_, which decides whether the window closes afterwards. Progress is shown from the
 * same thread by letting events pass, so closing is blocked meanwhile.
 */
#include "backoffice/atualizacao/TAtualiza.h"

#include "common/compactacao/Compactacao.h"
#include "backoffice/servicos/ServidoresAtualizacao.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/atualizacao/ScriptsPublicados.h"
#include "common/scripts/ScriptRunner.h"
#include "common/login/CredenciaisBanco.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace dolvero::retaguarda {

const QString TAtualiza::TextoPadrao = QStringLiteral("Atualização do Sistema");

namespace {

// The programs a run may publish, in the order they are published: the
// compressed file on the maker's server, the program's name on the shop's
// server and whose versions it carries.
struct ProgramaPublicado
{
    const char *compactado;
    const char *programa;
    ProgramaAtualizado versoes;
};

// The compressed names must equal what Download builds, the upper-cased program name plus "_"
// (Ortiven.exe gives ORTIVEN.EXE_), because Publica looks them up in baixados_ by that text.
constexpr ProgramaPublicado ProgramasPublicados[] = {
    {"DOLVERO.EXE_", "Dolvero.exe", ProgramaAtualizado::Retaguarda},
    {"ORTIVEN.EXE_", "Ortiven.exe", ProgramaAtualizado::Retaguarda},
    {"KELMOPDV.EXE_", "KelmoPDV.exe", ProgramaAtualizado::Pdv},
};

const QString Retaguarda = QStringLiteral("Ortiven.exe");
const QString Pdv = QStringLiteral("KelmoPDV.exe");
const QString FalhaKelmo = QStringLiteral("Falha na conexão com a KELMO SYSTEM!!!");


// Fits a byte count into the int a progress bar takes: 3000000000 becomes 2147483647, and a
// negative size becomes 0.
int limitado(qint64 valor)
{
    return int(std::clamp<qint64>(valor, 0, INT32_MAX));
}

} // namespace

// While a run goes on: the animation moves, the button is off and the form
// stays open.
class TAtualiza::Trabalho
{
public:
    explicit Trabalho(TAtualiza &f) : f_(f)
    {
        f_.trabalhando_ = true;
        f_.BitBtn1->setEnabled(false);
        f_.Animate1->setVisible(true);
    }
    // Runs on early returns and exceptions too, so the button cannot stay off after a failed run.
    ~Trabalho()
    {
        f_.Animate1->setVisible(false);
        f_.BitBtn1->setEnabled(true);
        f_.trabalhando_ = false;
    }

private:
    TAtualiza &f_;
};

// However the scripts' step ends: the scripts' connection closed, the
// database online again, the back office connected and its company row read
// afresh.
class TAtualiza::VoltaBanco
{
public:
    explicit VoltaBanco(TAtualiza &f) : f_(f) {}
    ~VoltaBanco()
    {
        // The scripts' connection goes first, so that it is no longer attached when the database
        // is brought back online.
        f_.fechaConnScript();
        // An exception leaving a destructor would end the program, hence the guard around calls
        // that can fail.
        guardHandler(&f_, [this] {
            f_.dm_.ShutDownDataBase(false);
            // The connection may still be up if the step failed before Desconecta took effect.
            // AtualizaBanco reads Conectado() afterwards to learn whether the return worked.
            if (!f_.dm_.Conectado())
                f_.dm_.Conecta();
            f_.dm_.TBPadrao.atualiza();
        });
    }

private:
    TAtualiza &f_;
};

TAtualiza::TAtualiza(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Atualiza"));
    setWindowTitle(TextoPadrao);
    // Qt deletes the form on close, so it has to be created with new, and no caller may use it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel(TextoPadrao, this);
    QFont destaque = Label1->font();
    destaque.setBold(true);
    Label1->setFont(destaque);
    Animate1 = new QProgressBar(this);
    Animate1->setRange(0, 0); // no end: it only shows that work goes on
    Animate1->setTextVisible(false);
    Animate1->setFixedWidth(120);
    Animate1->setVisible(false);
    Gauge1 = new QProgressBar(this);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    BitBtn1 = new QPushButton(QStringLiteral("&Conectar"), this);
    // In a QDialog buttons are auto-default, and Enter would otherwise start an update.
    BitBtn1->setAutoDefault(false);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    auto *painel0 = new QLabel(QStringLiteral("KELMO SYSTEM"), StatusBar1);
    Painel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(painel0);
    StatusBar1->addWidget(Painel1, 1);

    auto *principal = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(Label1, 1);
    topo->addWidget(Animate1);
    principal->addLayout(topo);
    principal->addWidget(Gauge1);
    principal->addWidget(Memo1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BitBtn1);
    principal->addLayout(botoes);
    principal->addWidget(StatusBar1);
    resize(560, 400);

    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
}

TAtualiza::~TAtualiza()
{
    // Both helpers are noexcept, which lets them be called here whatever state the connections are
    // in.
    fechaConnScript();
    desconectaKelmo();
}

void TAtualiza::closeEvent(QCloseEvent *evento)
{
    // Covers the window's close button and close(). Esc does not come this way, so done() has its
    // own check.
    if (trabalhando_) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void TAtualiza::done(int resultado)
{
    // Esc reaches this method through reject(). Without the check the dialog would be dismissed in
    // the middle of a run, while the steps below still use its widgets.
    if (trabalhando_)
        return;
    QDialog::done(resultado);
}

void TAtualiza::Log(const QString &linha)
{
    // Line by line, empty ones too.
    QTextCursor fim(Memo1->document());
    fim.movePosition(QTextCursor::End);
    // Counts the lines written instead of asking whether the document is empty: after a first
    // empty line the document still looks empty, and the next line would take its place.
    if (linhasLog_ > 0)
        fim.insertBlock();
    fim.insertText(linha);
    ++linhasLog_;
    Memo1->ensureCursorVisible();
}

void TAtualiza::desconectaKelmo() noexcept
{
    try {
        if (IBKelmoSystem.isConnected())
            IBKelmoSystem.disconnect();
    } catch (const std::exception &) {
        // Let go all the same.
    }
}

void TAtualiza::fechaConnScript() noexcept
{
    try {
        if (ConnScript.isConnected())
            ConnScript.disconnect();
    } catch (const std::exception &) {
    }
}

void TAtualiza::deixaPassarEventos()
{
    ultimosEventos_.deixaPassar();
}

void TAtualiza::iniciaTransferencia(const QString &texto, qint64 total)
{
    Label1->setText(texto);
    // At least 1, because a range of 0 to 0 turns the bar into a busy indicator, as is done on
    // purpose with Animate1. An empty file thus gets the range 0 to 1.
    Gauge1->setRange(0, std::max(1, limitado(total)));
    Gauge1->setValue(0);
    deixaPassarEventos();
}

void TAtualiza::mostraTransferencia(const QString &verbo, qint64 feitos, qint64 total)
{
    Painel1->setText(QStringLiteral("%1 %2 bytes de %3").arg(verbo).arg(feitos).arg(total));
    // QProgressBar ignores a value above its maximum, so more bytes than announced are shown as a
    // full bar.
    Gauge1->setValue(std::min(limitado(feitos), Gauge1->maximum()));
    deixaPassarEventos();
}

void TAtualiza::terminaTransferencia()
{
    // Fills the bar, then empties it for the next stage. Failure paths call this too, and Painel1
    // keeps the last counts.
    Gauge1->setValue(Gauge1->maximum());
    Gauge1->setValue(0);
    Label1->setText(TextoPadrao);
}

void TAtualiza::BitBtn1Click()
{
    // The button is off during a run, but this method is public and can be called without it.
    if (trabalhando_)
        return;
    {
        // The inner block ends the guard before close() below; with trabalhando_ still set,
        // closeEvent would refuse. Locals die in reverse order, so the temporary folder is removed
        // before the window is released.
        const Trabalho trabalho(*this);
        QTemporaryDir downloads(QDir(QDir::tempPath()).filePath(QStringLiteral("ortiven-atualizacao-XXXXXX")));
        if (!downloads.isValid()) {
            Log(downloads.errorString());
            showError(QStringLiteral("Não foi possível criar uma pasta temporária para a atualização!!!"));
            return;
        }
        pastaDownloads_ = downloads.path();
        // The form can be used for several runs. A name left from an earlier one would make
        // Publica look for a file whose folder is gone.
        baixados_.clear();
        try {
            Atualiza();
        } catch (...) {
            // Puts the gauge and the folder path back, then passes the exception on to whoever
            // called; the guard and the folder clean up during unwinding.
            terminaTransferencia();
            pastaDownloads_.clear();
            throw;
        }
        pastaDownloads_.clear();
    }
    // Set by a completed update and by a script that failed while running. After other failures
    // the form stays open for another try.
    if (fechaAoTerminar_)
        close();
}

void TAtualiza::Atualiza()
{
    const ServidoresAtualizacao servidores = ServidoresAtualizacao::le(dm_.pastaPrograma());

    // The connection outlives a run that succeeds or finds nothing to do, so a second click reuses
    // it. It is closed by a failed connection or version read, or by the destructor.
    if (!IBKelmoSystem.isConnected()) {
        try {
            if (servidores.versoes.server.isEmpty() || servidores.versoes.path.isEmpty())
                throw std::runtime_error("O servidor de versões não está configurado (ServidorVersoes e BancoVersoes "
                                         "da seção [KELMOSYSTEM] do dolvero.ini).");
            IBKelmoSystem = fb::Attachment::connect(servidores.versoes);
        } catch (const std::exception &erro) {
            desconectaKelmo();
            Log(exceptionText(erro));
            showError(FalhaKelmo);
            return;
        }
    }

    VersoesSistema publicadas;
    try {
        publicadas = VersoesSistema::le(IBKelmoSystem);
        if (!publicadas.existe)
            throw std::runtime_error("O servidor de versões não tem versões publicadas.");
    } catch (const std::exception &erro) {
        // Dropping the connection makes the next click connect again instead of reusing one that
        // may be broken.
        desconectaKelmo();
        Log(exceptionText(erro));
        showError(FalhaKelmo);
        return;
    }
    // Outside the try blocks: an error in the shop's own database is not reported as a failure of
    // the maker's server, but goes up through BitBtn1Click.
    const VersoesSistema instaladas = VersoesSistema::le(dm_.IBDolvero);

    // These compare optionals: two nulls are equal, while null and 0 differ.
    const bool mesmoBanco = publicadas.bancoDeDados == instaladas.bancoDeDados;
    const bool mesmaRetaguarda = publicadas.retaguarda[3] == instaladas.retaguarda[3];
    const bool mesmoPdv = publicadas.pdv[3] == instaladas.pdv[3];
    if (mesmoBanco && mesmaRetaguarda && mesmoPdv) {
        Log(QString());
        Log(QStringLiteral("Seu sistema já está atualizado!!!"));
        return;
    }

    // Both servers are tried before anything is fetched or changed, so a shop server that is down
    // stops the run early. With only the database behind, neither is contacted.
    if (!mesmaRetaguarda || !mesmoPdv) {
        if (!verificaServidor(servidores.loja, QStringLiteral("Verificando conexão com o servidor local..."),
                              QStringLiteral("Conexão com servidor local OK."),
                              QStringLiteral("Falha ao conectar ao Servidor Local!!!")))
            return;
        if (!verificaServidor(servidores.arquivos, QStringLiteral("Verificando conexão com o servidor remoto..."),
                              QStringLiteral("Conexão com o Servidor Remoto OK!!!"),
                              QStringLiteral("Falha ao conectar ao Servidor Remoto!!!")))
            return;
    }

    // The order of the steps matters. Downloads come first, so a failed one leaves the database
    // untouched; publishing comes last, so the other computers do not receive programs whose
    // structure scripts have not been applied.
    if (mesmaRetaguarda)
        Log(QStringLiteral("O arquivo %1 não precisa ser atualizado.").arg(Retaguarda));
    else if (!Download(servidores.arquivos, Retaguarda, publicadas.versaoRetaguarda()))
        return;
    if (mesmoPdv)
        Log(QStringLiteral("O arquivo %1 não precisa ser atualizado.").arg(Pdv));
    else if (!Download(servidores.arquivos, Pdv, publicadas.versaoPdv()))
        return;

    // A null BANCODEDADOS counts as 0, which selects every script numbered from 1 up.
    if (mesmoBanco)
        Log(QStringLiteral("O Banco de Dados não precisa ser atualizado!!!"));
    else if (!AtualizaBanco(instaladas.bancoDeDados.value_or(0)))
        return;

    if (!Publica(servidores.loja, publicadas))
        return;

    Log(QStringLiteral("Atualização efetuada com sucesso!!!"));
    showInformation(QStringLiteral("Atualização efetuada com sucesso!!! O programa deverá ser reiniciado!!!"));
    fechaAoTerminar_ = true;
    // The program ends: its main window closes once this form has.
    QWidget *principal = RegistroFormularios::existente(QStringLiteral("TF_Menu"));
    if (!principal && parentWidget())
        principal = parentWidget()->window();
    // Queued, so the main window closes only when control is back in the event loop, after
    // BitBtn1Click has released the guard and closed this form. With principal as the context
    // object, Qt drops the call if that window is destroyed first.
    if (principal && principal != this)
        QMetaObject::invokeMethod(principal, [principal] { principal->close(); }, Qt::QueuedConnection);
}

// Logs the attempt, then its outcome. The exception's text goes to the log, while the message box
// shows the caller's general wording; false tells Atualiza to stop.
bool TAtualiza::verificaServidor(const ContaFtp &conta, const QString &verificando, const QString &conectado,
                                 const QString &falha)
{
    Log(verificando);
    deixaPassarEventos();
    try {
        verificaConexaoFtp(conta);
    } catch (const std::exception &erro) {
        Log(exceptionText(erro));
        showError(falha);
        return false;
    }
    Log(conectado);
    return true;
}

bool TAtualiza::Download(const ContaFtp &remoto, const QString &programa, const QString &versao)
{
    const QString compactado = programa.toUpper() + QLatin1Char('_');
    Log(QStringLiteral("O programa %1 está sendo atualizado para a versão %2").arg(programa, versao));
    try {
        // The size is asked for beforehand to give the gauge its range; the progress callback uses
        // it and ignores the total it is passed.
        const qint64 tamanho = tamanhoArquivoFtp(remoto, compactado);
        iniciaTransferencia(QStringLiteral("Aguarde... Recebendo Dados!!!"), tamanho);
        baixaArquivoFtp(
            remoto, compactado, QDir(pastaDownloads_).filePath(compactado),
            [this, tamanho](qint64 recebidos, qint64) {
                mostraTransferencia(QStringLiteral("Recebidos"), recebidos, tamanho);
            },
            tamanho);
        terminaTransferencia();
    } catch (const std::exception &erro) {
        terminaTransferencia();
        Log(exceptionText(erro));
        showError(QStringLiteral("Falha na conexão com o Servidor KELMO SYSTEM!!!"));
        return false;
    }
    // Entered only after the whole transfer went through. Publica sends nothing that is not on
    // this list.
    baixados_ << compactado;
    Log(QStringLiteral("O arquivo %1 foi atualizado com sucesso !!!").arg(programa));
    return true;
}

ConexoesAbertas TAtualiza::NumeroConexoes()
{
    const ConexoesAbertas conexoes = contaConexoesAbertas(dm_.ParametrosIBDolvero, dm_.senhasAdministrador());
    if (conexoes.numero < 0)
        showError(QStringLiteral("Falha na conexão com o banco de dados!!!"));
    return conexoes;
}

bool TAtualiza::AtualizaBanco(std::int64_t instalado)
{
    ConexoesAbertas conexoes = NumeroConexoes();
    // Only a count of exactly 0 goes on. Each OK counts afresh, so a program opened in the
    // meantime is noticed; any other answer gives up the update before the database is touched.
    while (conexoes.numero != 0) {
        MessageRequest pergunta;
        pergunta.kind = MessageKind::Question;
        pergunta.caption = messageCaption();
        pergunta.text = QStringLiteral("Foram encontrado(s) %1 programa(s) aberto(s)!!! Feche qualquer RETAGUARDA e PDV "
                                       "que estiver aberto na rede e clique em OK!!! Para cancelar a atualização "
                                       "clique em CANCEL!!!")
                            .arg(conexoes.numero);
        pergunta.buttons = {ModalResult::Ok, ModalResult::Cancel};
        if (DialogHost::message(pergunta) != ModalResult::Ok)
            return false;
        conexoes = NumeroConexoes();
    }

    Log(QStringLiteral("Atualizando a estrutura do banco de dados..."));
    deixaPassarEventos();
    bool aplicados = false;
    {
        // Created before the disconnection, so that an exception in either call below is undone as
        // well. The block closes before the test that follows, which therefore sees the state
        // after reconnecting.
        const VoltaBanco volta(*this);
        // This program's own connection has to go before the shutdown.
        dm_.Desconecta();
        dm_.ShutDownDataBase(true);
        // The password is the one that connected in the last count, so it is not searched for
        // again.
        aplicados = Scripts(instalado, conexoes.senha);
    }
    if (!aplicados || !dm_.Conectado())
        return false;
    Log(QStringLiteral("Estrutura atualizada com sucesso."));
    return true;
}

bool TAtualiza::Scripts(std::int64_t instalado, const QString &senha)
{
    fechaConnScript();
    fb::ConnectParams parametros = dm_.ParametrosIBDolvero;
    parametros.user = UsuarioAdministrador;
    parametros.password = senha;
    parametros.role.clear();
    // Matches the SET NAMES line that textoExecutado puts in front of each script.
    parametros.charset = QStringLiteral("ISO8859_1");

    // All scripts are read before the first one runs, so losing the version server later does not
    // cut the series short. An empty list skips the loop and counts as success.
    std::vector<ScriptPublicado> scripts;
    try {
        scripts = leScriptsPublicados(IBKelmoSystem, instalado);
    } catch (const std::exception &erro) {
        Log(exceptionText(erro));
        showError(FalhaKelmo);
        return false;
    }

    for (const ScriptPublicado &script : scripts) {
        const QString texto = script.textoExecutado();
        iniciaTransferencia(QStringLiteral("Atualizando a estrutura do Banco de Dados"),
                            qint64(texto.count(QLatin1Char('\n')) + 1));
        try {
            // Each script gets a connection of its own, closed before the next one starts.
            ConnScript = fb::Attachment::connect(parametros);
        } catch (const std::exception &erro) {
            terminaTransferencia();
            Log(exceptionText(erro));
            showError(exceptionText(erro));
            return false;
        }
        try {
            ScriptRunner(ConnScript).apply(script.numero, texto, script.script, [this](const ScriptStatement &) {
                // One step for each statement, held at the maximum. Statements spread over several
                // lines leave the bar short of the end until terminaTransferencia fills it.
                Gauge1->setValue(std::min(Gauge1->value() + 1, Gauge1->maximum()));
                deixaPassarEventos();
            });
        } catch (const std::exception &erro) {
            fechaConnScript();
            terminaTransferencia();
            // A ScriptError carries its own message; other exceptions get the general text.
            const auto *erroScript = dynamic_cast<const ScriptError *>(&erro);
            const QString mensagem = erroScript ? erroScript->message() : exceptionText(erro);
            Log(mensagem);
            showError(mensagem);
            // Unlike a failed connection, a script that fails while running closes the form once
            // the run is over.
            fechaAoTerminar_ = true;
            return false;
        }
        fechaConnScript();
        terminaTransferencia();
    }
    return true;
}

bool TAtualiza::Publica(const ContaFtp &loja, const VersoesSistema &publicadas)
{
    const QDir pasta(pastaDownloads_);
    // Walks the fixed table, not baixados_, so the sending order does not depend on the download
    // order.
    for (const ProgramaPublicado &publicado : ProgramasPublicados) {
        const QString compactado = QLatin1String(publicado.compactado);
        if (!baixados_.contains(compactado))
            continue;
        const QString programa = QLatin1String(publicado.programa);
        const QString arquivoCompactado = pasta.filePath(compactado);
        const QString arquivoPrograma = pasta.filePath(programa);
        try {
            descompactaArquivo(arquivoCompactado, arquivoPrograma);
        } catch (const std::exception &erro) {
            QFile::remove(arquivoCompactado);
            Log(exceptionText(erro));
            showError(QStringLiteral("Falha ao descompactar o arquivo %1!!!").arg(compactado));
            return false;
        }
        // The compressed copy is no longer needed once inflated. Only the inflated program is
        // sent, under its plain name.
        QFile::remove(arquivoCompactado);

        try {
            // The size of the inflated file, not of the download, is the total for the gauge.
            const qint64 tamanho = QFileInfo(arquivoPrograma).size();
            iniciaTransferencia(QStringLiteral("Aguarde... Enviando Dados!!!"), tamanho);
            enviaArquivoFtp(loja, arquivoPrograma, programa, [this, tamanho](qint64 enviados, qint64) {
                mostraTransferencia(QStringLiteral("Enviados"), enviados, tamanho);
            });
            terminaTransferencia();
        } catch (const std::exception &erro) {
            terminaTransferencia();
            QFile::remove(arquivoPrograma);
            Log(exceptionText(erro));
            showError(QStringLiteral("Falha ao enviar o arquivo %1 ao Servidor Local!!!").arg(programa));
            return false;
        }
        QFile::remove(arquivoPrograma);

        // Recorded program by program, after its upload. If the back office was sent and the point
        // of sale then fails, the next run finds the first up to date and fetches only the second.
        gravaVersoesPrograma(dm_.IBDolvero, publicadas, publicado.versoes);
    }
    return true;
}

} // namespace dolvero::retaguarda
