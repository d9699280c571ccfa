/*
 * Owns the back office's two transactions and shared datasets, and offers the helpers its windows
 * call through the global Datacliente. Single values are read with short-lived datasets: new
 * numbers in the read-write transaction, company settings in the read-only one. The progress bar
 * and the customer photos find their window among the open ones instead of being given it, and
 * swallow their failures. The remaining helpers work on files, the server's state and e-mail.
 */
#include "backoffice/dados/TDatacliente.h"

#include "common/compactacao/Compactacao.h"
#include "backoffice/dados/Consultas.h"
#include "common/compactacao/DescompactaPacote.h"
#include "common/fb/FbError.h"
#include "common/fb/Services.h"
#include "common/login/CredenciaisBanco.h"
#include "common/relatorio/RelatorioTexto.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/configuracao/GravaArquivo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

#include <stdexcept>

namespace dolvero::retaguarda {

// Null until a module is built and again after it is destroyed. The form factories test it before
// making a form.
TDatacliente *Datacliente = nullptr;

TDatacliente::TDatacliente(const QString &pastaPrograma, QObject *parent)
    : ModuloDados(pastaPrograma, MensagensFalha::SuporteSempre, parent)
    , IBTReadWrite(IBDolvero, QStringLiteral("IBTReadWrite"), fb::TransactionOptions::readWrite(), true)
    , IBTReadOnly(IBDolvero, QStringLiteral("IBTReadOnly"), fb::TransactionOptions::reading(), true)
    , TBFuncionarios(cria(consultas::TBFuncionarios, *this))
    , TBPadrao(cria(consultas::TBPadrao, *this))
    , TBKSAut(cria(consultas::TBKSAut, *this))
    , TBECF(cria(consultas::TBECF, *this))
    , DataServidor(cria(consultas::DataServidor, *this))
    , QExec(cria(consultas::QExec, *this))
    , NumRegistro(cria(consultas::NumRegistro, *this))
    , lancadorEmail_(lancaProcesso)
{
    registra({}, {&IBTReadWrite, &IBTReadOnly});
    setObjectName(QStringLiteral("Datacliente"));
    // The text report's page: 10 mm above and below.
    frxReport1->setMargensVerticais(10.0);
    // Set last, so that the pointer never leads to a module whose constructor is still running.
    Datacliente = this;
}

TDatacliente::~TDatacliente()
{
    // Done here because the transactions and the other members are destroyed before the base
    // class's destructor runs.
    Desconecta();
    // If another module was built after this one, the pointer is that module's and must stay.
    if (Datacliente == this)
        Datacliente = nullptr;
}

void TDatacliente::restauraFuncionarios(Consulta &funcionarios)
{
    // A window may have changed the WHERE. The definition's own lines come back first, since the
    // parameter set next belongs to them.
    funcionarios.setWhere(consultas::TBFuncionarios.linhasWhere());
    // An empty name lists every employee.
    funcionarios.parametro(QStringLiteral("NOME"), QString());
}

// Takes the next number of a generator. Firebird generators stand outside transactions, so a
// number taken is spent even if the work that asked for it is rolled back: gaps are normal.
std::int64_t TDatacliente::AutoIncremento(const QString &gerador)
{
    // A generator's name cannot be a parameter: only a plain identifier
    // goes into the statement.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // For example, "gen_ecf_id" passes and is sent as GEN_ECF_ID, while "GEN ECF" or a name that
    // starts with a digit throws before any statement is made.
    if (!identificador.match(gerador).hasMatch())
        throw fb::FbError(QStringLiteral("Nome de gerador inválido: %1").arg(gerador));
    Consulta numero(IBDolvero, IBTReadWrite, QStringLiteral("AutoIncremento"),
                    QStringLiteral("SELECT GEN_ID(%1, 1) NUMERO FROM RDB$DATABASE").arg(gerador.toUpper()));
    numero.abre();
    const fb::Row *linha = numero.linhaAtual();
    if (!linha)
        throw fb::FbError(QStringLiteral("O gerador %1 não devolveu valor.").arg(gerador));
    // A null number comes back as 0, not as an error.
    return linha->integer(QStringLiteral("NUMERO")).value_or(0);
}

// Reads one setting from the database at each call, not from TBPadrao, so it does not depend on
// that dataset being open. The column name is placed in the statement's text and must be a fixed
// name, not typed input. Without a row the answer is empty.
QString TDatacliente::valorPadrao(const QString &coluna)
{
    Consulta padrao(IBDolvero, IBTReadOnly, QStringLiteral("Padrao"),
                    QStringLiteral("SELECT FIRST 1 %1 FROM PADRAO ORDER BY CODIGO").arg(coluna));
    padrao.abre();
    const fb::Row *linha = padrao.linhaAtual();
    return linha ? linha->string(coluna) : QString();
}

void TDatacliente::ConfiguraPesquisa(Consulta &consulta)
{
    const bool contendo = valorPadrao(QStringLiteral("ENTERPARAPESQUISAR")) == QLatin1String("Y");
    trocaOperadorPesquisa(consulta, contendo);
}

void TDatacliente::CompactarArquivo(const QString &origem, const QString &destino)
{
    compactaArquivo(origem, destino);
}

void TDatacliente::DescompactarArquivo(const QString &origem, const QString &destino,
                                       const LimitesDescompactacao &limites,
                                       const std::function<void(QByteArrayView)> &confere)
{
    descompactaArquivo(origem, destino, limites, confere);
}

// Looks for a visible top-level window named Progresso, going from the last of the list to the
// first, and stops at the first match even if it has no Gauge1. Without such a window the transfer
// simply goes on unseen.
void TDatacliente::FTPWork(qint64 transferidos, qint64 total)
{
    try {
        const QWidgetList janelas = QApplication::topLevelWidgets();
        for (auto it = janelas.crbegin(); it != janelas.crend(); ++it) {
            QWidget *janela = *it;
            if (janela->objectName() != QLatin1String("Progresso") || !janela->isVisible())
                continue;
            if (auto *gauge = janela->findChild<QProgressBar *>(QStringLiteral("Gauge1"))) {
                avancaGauge(*gauge, transferidos, total);
                // Lets the bar repaint while the transfer keeps this thread busy. Other pending
                // events run here too, so handlers may be entered in the middle of a transfer.
                QCoreApplication::processEvents();
            }
            return;
        }
    } catch (...) {
        // The progress shown is no reason to stop a transfer.
    }
}

// Works only when the active window implements FotosClientes. Each photo falls back to a null
// pointer when its dataset is closed, there is no current row, a code is null, or the image file
// is absent or unreadable.
void TDatacliente::CarregaFotoClientes()
{
    try {
        auto *formulario = dynamic_cast<FotosClientes *>(QApplication::activeWindow());
        if (!formulario)
            return;
        const QString pasta = valorPadrao(QStringLiteral("DIRETORIOFOTOS"));
        const auto carrega = [](const QString &base) {
            std::optional<QImage> foto;
            if (const std::optional<QString> arquivo = arquivoFoto(base)) {
                QImage imagem(*arquivo);
                // QImage reports a file it cannot decode as a null image, which is treated here as
                // no photo.
                if (!imagem.isNull())
                    foto = std::move(imagem);
            }
            return foto;
        };

        std::optional<QImage> fotoCliente;
        const Consulta *clientes = formulario->clientesDaFoto();
        const fb::Row *cliente = clientes && clientes->aberta() ? clientes->linhaAtual() : nullptr;
        const std::optional<std::int64_t> codigo = cliente ? cliente->integer(QStringLiteral("CODIGO")) : std::nullopt;
        if (codigo)
            fotoCliente = carrega(baseFotoCliente(pasta, *codigo));
        // The pointer leads to a local variable: it is good only during this call, and a form that
        // keeps the photo must copy it.
        formulario->mostraFotoCliente(fotoCliente ? &*fotoCliente : nullptr);

        std::optional<QImage> fotoAutorizado;
        const Consulta *pessoas = formulario->autorizadosDaFoto();
        const fb::Row *pessoa = pessoas && pessoas->aberta() ? pessoas->linhaAtual() : nullptr;
        if (pessoa) {
            const auto codigoPessoa = pessoa->integer(QStringLiteral("CODIGO"));
            const auto numero = pessoa->integer(QStringLiteral("NUMERO"));
            // The photo of an authorised person is found by two numbers, so one of them alone is
            // not enough.
            if (codigoPessoa && numero)
                fotoAutorizado = carrega(baseFotoAutorizado(pasta, *codigoPessoa, *numero));
        }
        formulario->mostraFotoAutorizado(fotoAutorizado ? &*fotoAutorizado : nullptr);
    } catch (...) {
        // The photos are a convenience of the customer form.
    }
}

// Takes the database offline, or brings it back online, as the administrator user. It tries the
// configured password first and then the others, each once, and stops at the first success. Every
// failure moves on to the next password, whatever its cause, so false does not tell why.
bool TDatacliente::ShutDownDataBase(bool desliga)
{
    fb::ConnectParams administrador = ParametrosIBDolvero;
    administrador.user = UsuarioAdministrador;
    QStringList senhas{ParametrosIBDolvero.password};
    for (const QString &senha : senhasAdministrador()) {
        if (!senhas.contains(senha))
            senhas << senha;
    }
    for (const QString &senha : senhas) {
        administrador.password = senha;
        try {
            fb::Services servico(administrador);
            if (desliga)
                servico.shutdownMulti(ParametrosIBDolvero.path, 0);
            else
                servico.bringOnline(ParametrosIBDolvero.path);
            return true;
        } catch (const std::exception &) {
            // Not this password, or the server would not: the next one.
        }
    }
    return false;
}

QStringList TDatacliente::DescompactaPacote(const QString &pacote, const QString &pasta)
{
    return descompactaPacote(pacote, pasta);
}

// Returns 0 when the launcher reports success, and 1 after showing the error message. An empty
// launcher, or one that throws a standard exception, counts as a failure.
int TDatacliente::EnviaEmail(const QStringList &valores)
{
    bool enviado = false;
    try {
        enviado = lancadorEmail_ && lancadorEmail_(ProgramaEmail, argumentosEmail(valores));
    } catch (const std::exception &) {
        enviado = false;
    }
    if (enviado)
        return 0;
    MessageRequest pedido;
    pedido.kind = MessageKind::Error;
    pedido.caption = QStringLiteral("Error");
    pedido.text = QStringLiteral("Erro tentando mandar E-Mail...");
    pedido.buttons = {ModalResult::Ok};
    DialogHost::message(pedido);
    return 1;
}

// The file name is fixed, so each call overwrites the text of the one before. A failed write
// throws before anything is opened.
QString TDatacliente::LoadXML(const QString &texto)
{
    const QString arquivo = QDir(pastaPrograma()).filePath(QStringLiteral("temp.xml"));
    QString erro;
    if (!gravaArquivoInteiro(arquivo, texto.toUtf8(), &erro))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, erro).toStdString());
    // The result is not looked at: the returned path means the file was written, not that a
    // program opened it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
    return arquivo;
}

} // namespace dolvero::retaguarda
