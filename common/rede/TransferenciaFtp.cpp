#include "common/rede/TransferenciaFtp.h"

#include "common/rede/SessaoCurl.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <exception>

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
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(conta.servidor);
    url.setPort(conta.porta);
    url.setPath(remoto.startsWith(QLatin1Char('/')) ? remoto : QLatin1Char('/') + remoto);
    return url.toEncoded();
}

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
            return 1;
        }
    }
    return 0;
}

size_t grava(char *bytes, size_t tamanho, size_t quantos, void *dados)
{
    auto &t = *static_cast<Transferencia *>(dados);
    const qint64 total = qint64(tamanho * quantos);
    if (t.arquivo->write(bytes, total) != total) {
        t.falhaArquivo = true;
        return 0; // stops the transfer
    }
    return size_t(total);
}

size_t le(char *bytes, size_t tamanho, size_t quantos, void *dados)
{
    auto &t = *static_cast<Transferencia *>(dados);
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
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    aplicaTemposLimite(curl, TemposFtp);
    if (!conta.passivo)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, informaProgresso);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transferencia);
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erro);
    const CURLcode resultado = curl_easy_perform(curl);
    if (transferencia.falhaProgresso)
        std::rethrow_exception(transferencia.falhaProgresso);
    if (resultado != CURLE_OK) {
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
        throw ErroFtp(falha + QString::fromUtf8(erro.what()));
    }
    if (tamanhoEsperado >= 0 && arquivo.size() != tamanhoEsperado) {
        arquivo.cancelWriting();
        throw ErroFtp(falha + QStringLiteral("recebidos %1 bytes de um total de %2 bytes.")
                                  .arg(arquivo.size())
                                  .arg(tamanhoEsperado));
    }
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
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, descarta);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, descarta);
    try {
        executa(curl.get(), conta, endereco(conta, remoto), transferencia);
    } catch (const ErroFtp &erro) {
        throw ErroFtp(falha + QString::fromUtf8(erro.what()));
    }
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
    const qsizetype barra = remoto.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : remoto.left(barra + 1);
}

QString nomeRemoto(const QString &remoto)
{
    return remoto.mid(remoto.lastIndexOf(QLatin1Char('/')) + 1);
}

// Logs in, goes to the path's folder and runs the commands there, fetching
// nothing.
void executaComandos(const ContaFtp &conta, const QString &pasta, const ListaComandos &comandos)
{
    auto curl = novaSessao();
    Transferencia transferencia;
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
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
    acrescenta(renomeia, "RNFR " + nomeRemoto(temporario).toUtf8());
    acrescenta(renomeia, "RNTO " + nomeRemoto(remoto).toUtf8());

    auto curl = novaSessao();
    Transferencia transferencia{&progresso, true, &arquivo, false, {}};
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, le);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &transferencia);
    curl_easy_setopt(curl.get(), CURLOPT_INFILESIZE_LARGE, curl_off_t(arquivo.size()));
    curl_easy_setopt(curl.get(), CURLOPT_POSTQUOTE, renomeia.get());
    try {
        executa(curl.get(), conta, endereco(conta, temporario), transferencia);
    } catch (const ErroFtp &erro) {
        // What arrived of the file goes, when the server still answers.
        try {
            ListaComandos apaga;
            acrescenta(apaga, "DELE " + nomeRemoto(temporario).toUtf8());
            executaComandos(conta, pastaRemota(remoto), apaga);
        } catch (const ErroFtp &) {
        }
        throw ErroFtp(falha + QString::fromUtf8(erro.what()));
    }
}

void verificaConexaoFtp(const ContaFtp &conta)
{
    try {
        executaComandos(conta, QStringLiteral("/"), {});
    } catch (const ErroFtp &erro) {
        throw ErroFtp(QStringLiteral("Falha ao conectar ao servidor FTP %1: %2")
                          .arg(conta.servidor, QString::fromUtf8(erro.what())));
    }
}

} // namespace dolvero
