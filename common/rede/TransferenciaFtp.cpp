/*
 * Moves, lists and queries files on an FTP server through libcurl, one new handle and one login
 * per operation. Each public function prepares its handle and a Transferencia, then calls executa,
 * which sets the account, limits and progress, runs the transfer and raises ErroFtp on failure.
 * The callbacks report back through the Transferencia, since exceptions must not cross libcurl.
 * The public functions catch the bare reason and raise it again with the file or folder and the
 * server in front. Downloads and uploads both write under a temporary name first, so the target is
 * replaced only at the end.
 */
#include "common/rede/TransferenciaFtp.h"

#include "common/rede/SessaoCurl.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QTimeZone>
#include <QUrl>

#include <exception>
#include <optional>

namespace dolvero {

namespace {

// Half a minute to connect, two minutes for the server's reply to a command;
// no limit on a transfer that stalls.
constexpr TemposLimite TemposFtp{30000, 120, 0, 0};

SessaoCurl novaSessao()
{
    SessaoCurl curl = novaSessaoCurl();
    if (!curl)
        throw ErroFtp(QStringLiteral("Não foi possível iniciar o cliente FTP."));
    return curl;
}

QByteArray endereco(const ContaFtp &conta, const QString &remoto)
{
    // QUrl does the escaping, so a space or "#" in a name stays part of the path: "a/b 1.txt" on
    // port 21 ends in ":21/a/b%201.txt". A leading "/" is added when lacking, so "a/b" and "/a/b"
    // give the same address.
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(conta.servidor);
    url.setPort(conta.porta);
    url.setPath(remoto.startsWith(QLatin1Char('/')) ? remoto : QLatin1Char('/') + remoto);
    return url.toEncoded();
}

// What one transfer shares with its libcurl callbacks, passed to them as their data pointer. It
// owns neither the progress function nor the device, so both must outlive the call of executa. The
// two failure fields are written by the callbacks and read by executa after libcurl returns.
struct Transferencia
{
    const ProgressoFtp *progresso = nullptr;
    bool envio = false;
    QIODevice *arquivo = nullptr;
    bool falhaArquivo = false;
    std::exception_ptr falhaProgresso;
};

int informaProgresso(void *dados, curl_off_t totalRecebido, curl_off_t recebido, curl_off_t totalEnviado,
                     curl_off_t enviado)
{
    auto &t = *static_cast<Transferencia *>(dados);
    // Two tests: the pointer is null where no progress is offered, as in a listing, and the
    // function it points to may itself be empty.
    if (t.progresso && *t.progresso) {
        // Nothing may be thrown through libcurl: a failure of the caller's
        // progress stops the transfer and is raised once libcurl returns.
        try {
            if (t.envio)
                (*t.progresso)(qint64(enviado), qint64(totalEnviado));
            else
                (*t.progresso)(qint64(recebido), qint64(totalRecebido));
        } catch (...) {
            t.falhaProgresso = std::current_exception();
            // Any value other than 0 makes libcurl abort the transfer.
            return 1;
        }
    }
    return 0;
}

size_t grava(char *bytes, size_t tamanho, size_t quantos, void *dados)
{
    auto &t = *static_cast<Transferencia *>(dados);
    const qint64 total = qint64(tamanho * quantos);
    // libcurl takes a returned count that differs from what it handed over as a write error, so a
    // partial write is treated as a failure too.
    if (t.arquivo->write(bytes, total) != total) {
        t.falhaArquivo = true;
        return 0; // stops the transfer
    }
    return size_t(total);
}

size_t le(char *bytes, size_t tamanho, size_t quantos, void *dados)
{
    auto &t = *static_cast<Transferencia *>(dados);
    // A read of 0 bytes is the end of the file and tells libcurl that the upload is complete; only
    // a negative result is an error and needs the abort code.
    const qint64 lidos = t.arquivo->read(bytes, qint64(tamanho * quantos));
    if (lidos < 0) {
        t.falhaArquivo = true;
        return CURL_READFUNC_ABORT;
    }
    return size_t(lidos);
}

void executa(CURL *curl, const ContaFtp &conta, const QByteArray &url, Transferencia &transferencia)
{
    const QByteArray usuario = conta.usuario.toUtf8();
    const QByteArray senha = conta.senha.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, senha.constData());
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process and
    // is unsuitable with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    aplicaTemposLimite(curl, TemposFtp);
    // Passive mode is libcurl's default. Setting FTPPORT switches to active mode, and "-" lets
    // libcurl choose the local address.
    if (!conta.passivo)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    // Progress reports are off by default in libcurl; without this line informaProgresso would not
    // be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, informaProgresso);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transferencia);
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erro);
    const CURLcode resultado = curl_easy_perform(curl);
    // Comes before the test of the code: the abort also gives an error code, which would hide the
    // exception of the caller's progress function.
    if (transferencia.falhaProgresso)
        std::rethrow_exception(transferencia.falhaProgresso);
    if (resultado != CURLE_OK) {
        // When the local device failed, libcurl knows only that a callback stopped it, so the
        // device's own message is the useful one.
        const QString motivo =
            transferencia.falhaArquivo ? transferencia.arquivo->errorString() : motivoErroCurl(resultado, erro);
        throw ErroFtp(motivo);
    }
}

} // namespace

void baixaArquivoFtp(const ContaFtp &conta, const QString &remoto, const QString &local, const ProgressoFtp &progresso,
                     qint64 tamanhoEsperado)
{
    const QString falha = QStringLiteral("Falha ao receber o arquivo %1 do servidor %2: ").arg(remoto, conta.servidor);
    // QSaveFile writes to a temporary file and touches the target only on commit. Leaving the
    // function by an exception before that discards what was received.
    QSaveFile arquivo(local);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw ErroFtp(falha + arquivo.errorString());
    auto curl = novaSessao();
    Transferencia transferencia{&progresso, false, &arquivo, false, {}};
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, grava);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transferencia);
    try {
        executa(curl.get(), conta, endereco(conta, remoto), transferencia);
    } catch (const ErroFtp &erro) {
        // The what() text is UTF-8, since ErroFtp builds it with toStdString.
        throw ErroFtp(falha + QString::fromUtf8(erro.what()));
    }
    // The default of -1 skips the check. With 1000 expected and 990 received, the file is dropped
    // even though libcurl reported success.
    if (tamanhoEsperado >= 0 && arquivo.size() != tamanhoEsperado) {
        arquivo.cancelWriting();
        throw ErroFtp(falha + QStringLiteral("recebidos %1 bytes de um total de %2 bytes.")
                                  .arg(arquivo.size())
                                  .arg(tamanhoEsperado));
    }
    // The commit also fails when an earlier write did, so its result must be tested before the
    // file counts as received.
    if (!arquivo.commit())
        throw ErroFtp(falha + arquivo.errorString());
}

qint64 tamanhoArquivoFtp(const ContaFtp &conta, const QString &remoto)
{
    const QString falha = QStringLiteral("Falha ao consultar o arquivo %1 no servidor %2: ").arg(remoto, conta.servidor);
    auto curl = novaSessao();
    Transferencia transferencia;
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
    // What the server says goes nowhere: only the size is wanted.
    const auto descarta = +[](char *, size_t tamanho, size_t quantos, void *) { return tamanho * quantos; };
    // The callback returns the full count, as anything less would stop the call. The unary plus
    // makes the lambda a plain function pointer, which the variadic curl_easy_setopt needs.
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, descarta);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, descarta);
    try {
        executa(curl.get(), conta, endereco(conta, remoto), transferencia);
    } catch (const ErroFtp &erro) {
        throw ErroFtp(falha + QString::fromUtf8(erro.what()));
    }
    // A successful query may still give -1 for an unknown size, so both the code and the value are
    // tested.
    curl_off_t tamanho = -1;
    if (curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &tamanho) != CURLE_OK || tamanho < 0)
        throw ErroFtp(falha + QStringLiteral("o servidor não informou o tamanho do arquivo."));
    return qint64(tamanho);
}

namespace {

using ListaComandos = ListaCurl;

void acrescenta(ListaComandos &lista, const QByteArray &comando)
{
    if (!acrescentaLinha(lista, comando))
        throw ErroFtp(QStringLiteral("Não foi possível preparar o comando FTP."));
}

// The folder of a remote path (with its "/") and its name.
QString pastaRemota(const QString &remoto)
{
    // "a/b/c.txt" gives "a/b/", and a bare "c.txt" gives the empty text.
    const qsizetype barra = remoto.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : remoto.left(barra + 1);
}

QString nomeRemoto(const QString &remoto)
{
    // Without a "/" the search gives -1, so the cut starts at 0 and the whole text is the name.
    return remoto.mid(remoto.lastIndexOf(QLatin1Char('/')) + 1);
}

// Logs in, goes to the path's folder and runs the commands there, fetching
// nothing.
void executaComandos(const ContaFtp &conta, const QString &pasta, const ListaComandos &comandos)
{
    auto curl = novaSessao();
    Transferencia transferencia;
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
    // A null list is valid and means no commands, which leaves only the connection and the login.
    if (comandos)
        curl_easy_setopt(curl.get(), CURLOPT_QUOTE, comandos.get());
    executa(curl.get(), conta, endereco(conta, pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/')),
            transferencia);
}

} // namespace

void enviaArquivoFtp(const ContaFtp &conta, const QString &local, const QString &remoto, const ProgressoFtp &progresso)
{
    const QString falha = QStringLiteral("Falha ao enviar o arquivo %1 ao servidor %2: ").arg(local, conta.servidor);
    QFile arquivo(local);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroFtp(falha + arquivo.errorString());
    const QString temporario = remoto + QStringLiteral(".tmp");
    // Once the whole file is there, it takes the place of the old one.
    ListaComandos renomeia;
    // The order is fixed by the protocol: RNTO must directly follow the RNFR that names the
    // source.
    acrescenta(renomeia, "RNFR " + nomeRemoto(temporario).toUtf8());
    acrescenta(renomeia, "RNTO " + nomeRemoto(remoto).toUtf8());

    auto curl = novaSessao();
    Transferencia transferencia{&progresso, true, &arquivo, false, {}};
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, le);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &transferencia);
    // Gives libcurl the length to send, which is also the total that the progress function
    // receives.
    curl_easy_setopt(curl.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(arquivo.size()));
    // These commands run only after a successful upload, in the folder that the upload entered, so
    // they carry bare names. libcurl does not copy the list; it is declared before the handle and
    // so outlives it.
    curl_easy_setopt(curl.get(), CURLOPT_POSTQUOTE, renomeia.get());
    try {
        executa(curl.get(), conta, endereco(conta, temporario), transferencia);
    } catch (const ErroFtp &erro) {
        // What arrived of the file goes, when the server still answers.
        try {
            // Uses a new handle and login. An ErroFtp from this clean-up is swallowed so that the
            // caller gets the reason the upload failed.
            ListaComandos apaga;
            acrescenta(apaga, "DELE " + nomeRemoto(temporario).toUtf8());
            executaComandos(conta, pastaRemota(remoto), apaga);
        } catch (const ErroFtp &) {
        }
        throw ErroFtp(falha + QString::fromUtf8(erro.what()));
    }
}

namespace {

// One line of MLSD: "fact=value;fact=value; name" (RFC 3659).
std::optional<EntradaFtp> leEntradaMlsd(const QByteArray &linha)
{
    // The first space ends the facts, so later ones belong to the name: "type=file;size=12; nota
    // 1.txt" gives the name "nota 1.txt" and the size 12. A line without a space, such as the
    // empty one after the last line break, is no entry.
    const qsizetype espaco = linha.indexOf(' ');
    if (espaco < 0)
        return std::nullopt;
    EntradaFtp entrada;
    entrada.nome = QString::fromUtf8(linha.mid(espaco + 1));
    QString tipo;
    for (const QByteArray &fato : linha.left(espaco).split(';')) {
        const qsizetype igual = fato.indexOf('=');
        if (igual < 0)
            continue;
        const QByteArray chave = fato.left(igual).toLower();
        const QByteArray valor = fato.mid(igual + 1);
        if (chave == "type") {
            tipo = QString::fromLatin1(valor).toLower();
        } else if (chave == "size") {
            bool numero = false;
            const qint64 tamanho = valor.toLongLong(&numero);
            // A size that is not a number leaves the -1 of an unknown size.
            if (numero)
                entrada.tamanho = tamanho;
        } else if (chave == "modify") {
            // YYYYMMDDHHMMSS, with an optional fraction of a second.
            QDateTime quando = QDateTime::fromString(QString::fromLatin1(valor.left(14)), QStringLiteral("yyyyMMddHHmmss"));
            if (quando.isValid()) {
                quando.setTimeZone(QTimeZone::utc());
                entrada.modificacao = quando;
            }
        }
    }
    // The folder itself and its parent are recognised by their type, not by their names.
    if (tipo == QLatin1String("cdir") || tipo == QLatin1String("pdir"))
        return std::nullopt;
    // Any other type, or none at all, leaves the entry marked as not a file.
    entrada.arquivo = tipo == QLatin1String("file");
    return entrada;
}

QString pastaComBarra(const QString &pasta)
{
    // The final "/" makes libcurl treat the address as a folder to list rather than a file to
    // fetch. An empty name becomes "/".
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

} // namespace

std::vector<EntradaFtp> listaPastaFtp(const ContaFtp &conta, const QString &pasta)
{
    const QString falha = QStringLiteral("Falha ao listar a pasta %1 do servidor %2: ").arg(pasta, conta.servidor);
    QBuffer lista;
    lista.open(QIODevice::WriteOnly);
    auto curl = novaSessao();
    // The listing is gathered in memory through the same callback that downloads use, with no
    // progress function.
    Transferencia transferencia{nullptr, false, &lista, false, {}};
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, grava);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transferencia);
    // Replaces the listing command that libcurl would send, as leEntradaMlsd reads only the MLSD
    // form.
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, "MLSD");
    try {
        executa(curl.get(), conta, endereco(conta, pastaComBarra(pasta)), transferencia);
    } catch (const ErroFtp &erro) {
        throw ErroFtp(falha + QString::fromUtf8(erro.what()));
    }
    std::vector<EntradaFtp> entradas;
    for (QByteArray linha : lista.data().split('\n')) {
        // FTP lines end in CR LF; after the split at LF, a CR left in place would become part of
        // the name.
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (std::optional<EntradaFtp> entrada = leEntradaMlsd(linha))
            entradas.push_back(std::move(*entrada));
    }
    return entradas;
}

void apagaArquivoFtp(const ContaFtp &conta, const QString &remoto)
{
    ListaComandos apaga;
    acrescenta(apaga, "DELE " + nomeRemoto(remoto).toUtf8());
    try {
        executaComandos(conta, pastaRemota(remoto), apaga);
    } catch (const ErroFtp &erro) {
        throw ErroFtp(QStringLiteral("Falha ao apagar o arquivo %1 do servidor %2: ")
                          .arg(remoto, conta.servidor) + QString::fromUtf8(erro.what()));
    }
}

void verificaConexaoFtp(const ContaFtp &conta)
{
    try {
        // The empty braces make a null command list, so nothing is sent beyond what reaching the
        // folder takes.
        executaComandos(conta, QStringLiteral("/"), {});
    } catch (const ErroFtp &erro) {
        throw ErroFtp(QStringLiteral("Falha ao conectar ao servidor FTP %1: %2")
                          .arg(conta.servidor, QString::fromUtf8(erro.what())));
    }
}

} // namespace dolvero
