#include "backoffice/servicos/ClienteSmtp.h"

#include "common/rede/ErroRede.h"
#include "common/rede/SessaoCurl.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <utility>

namespace dolvero::retaguarda {

namespace {

// An address for the envelope and the header: one mailbox, nothing that could
// end a command or a header line, nor a list of addresses.
bool enderecoValido(const QString &endereco)
{
    const qsizetype arroba = endereco.lastIndexOf(QLatin1Char('@'));
    if (arroba <= 0 || arroba == endereco.size() - 1 || endereco.size() > 254)
        return false;
    return std::none_of(endereco.begin(), endereco.end(), [](QChar c) {
        return c.unicode() <= 0x20 || c.unicode() == 0x7f || QStringLiteral("<>,;\"()[]\\").contains(c);
    });
}

// The text on one line: line breaks and other control characters become
// spaces.
QString numaLinha(QString texto)
{
    for (QChar &c : texto)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return texto;
}

// UTF-8 text as RFC 2047 encoded words (at most 45 bytes each, a character
// never split), folded one to a line.
QByteArray palavrasCodificadas(const QByteArray &utf8)
{
    QByteArray palavras;
    for (qsizetype inicio = 0; inicio < utf8.size();) {
        qsizetype fim = std::min<qsizetype>(inicio + 45, utf8.size());
        while (fim < utf8.size() && (uchar(utf8[fim]) & 0xC0) == 0x80)
            --fim; // a continuation byte: the character starts before
        palavras += (inicio == 0 ? "" : "\r\n ") + QByteArray("=?UTF-8?B?") + utf8.mid(inicio, fim - inicio).toBase64() + "?=";
        inicio = fim;
    }
    return palavras;
}

// The Subject header: as it is when plain ASCII, otherwise as RFC 2047
// encoded words of UTF-8 (at most 45 bytes each, a character never split),
// folded one to a line. A line break would end the header: it becomes a
// space.
QByteArray cabecalhoAssunto(const QString &assunto)
{
    const QByteArray utf8 = numaLinha(assunto).toUtf8();
    const bool simples = utf8.size() <= 900 && !utf8.contains("=?") &&
                         std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; });
    return "Subject: " + (simples ? utf8 : palavrasCodificadas(utf8));
}

// The From header: the address alone, or after the sender's name, as a
// quoted string when it is plain ASCII, otherwise as encoded words. A line
// break would end the header: it becomes a space.
QByteArray cabecalhoRemetente(const QString &nome, const QString &endereco)
{
    const QByteArray utf8 = numaLinha(nome).trimmed().toUtf8();
    if (utf8.isEmpty())
        return "From: " + endereco.toUtf8();
    const bool simples = utf8.size() <= 200 && !utf8.contains("=?") &&
                         std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; });
    QByteArray cabecalho = "From: ";
    if (simples) {
        QByteArray citado = utf8;
        citado.replace('\\', "\\\\").replace('"', "\\\"");
        cabecalho += '"' + citado + '"';
    } else {
        cabecalho += palavrasCodificadas(utf8);
    }
    return cabecalho + " <" + endereco.toUtf8() + '>';
}

// The text with every line ended by CRLF, as the mail's text is sent.
QByteArray textoCrlf(const QString &texto)
{
    QString linhas = texto;
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    linhas.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    linhas.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return linhas.toUtf8();
}

const char *tipoAnexo(const QString &arquivo)
{
    const QString extensao = QFileInfo(arquivo).suffix().toLower();
    if (extensao == QLatin1String("pdf"))
        return "application/pdf";
    if (extensao == QLatin1String("rtf"))
        return "application/rtf";
    if (extensao == QLatin1String("htm") || extensao == QLatin1String("html"))
        return "text/html";
    return "application/octet-stream";
}

struct LiberaMime
{
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};

// What the server said, followed through libcurl's trace: the last command of
// the mail's conversation and the server's last reply to it. The QUIT that
// closes the connection is left out: the failure is what came before it.
struct Conversa
{
    QByteArray comando;
    QByteArray resposta;
    bool respostaCompleta = true;
    bool encerrando = false;

    int codigo() const { return resposta.left(3).toInt(); }
};

int acompanha(CURL *, curl_infotype tipo, char *dados, size_t tamanho, void *ponteiro)
{
    auto &conversa = *static_cast<Conversa *>(ponteiro);
    if (conversa.encerrando || (tipo != CURLINFO_HEADER_OUT && tipo != CURLINFO_HEADER_IN))
        return 0; // the message's bytes and TLS's are not followed
    const QByteArray linha = QByteArray(dados, qsizetype(tamanho)).trimmed();
    if (tipo == CURLINFO_HEADER_OUT) {
        // Only the command's name: what follows AUTH holds the password.
        const qsizetype espaco = linha.indexOf(' ');
        const QByteArray nome = (espaco < 0 ? linha : linha.left(espaco)).toUpper();
        static const QList<QByteArray> Comandos{"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "RSET"};
        if (nome == "QUIT")
            conversa.encerrando = true;
        else if (Comandos.contains(nome))
            conversa.comando = nome;
    } else if (tipo == CURLINFO_HEADER_IN && !linha.isEmpty()) {
        // A reply of several lines ("250-...") is kept whole.
        if (conversa.respostaCompleta)
            conversa.resposta.clear();
        else
            conversa.resposta += ' ';
        conversa.resposta += linha;
        conversa.respostaCompleta = linha.size() < 4 || linha[3] != '-';
    }
    return 0;
}

[[noreturn]] void falhaConexao(const ContaEmail &conta, const QString &motivo)
{
    throw ErroConexaoEmail(QStringLiteral("Falha ao conectar ao servidor de e-mail %1 (porta %2): %3")
                               .arg(conta.servidor)
                               .arg(conta.porta)
                               .arg(motivo)
                               .toStdString());
}

[[noreturn]] void falhaEnvio(const MensagemEmail &mensagem, const QString &motivo)
{
    throw ErroEnvioEmail(QStringLiteral("Falha ao enviar o e-mail para %1: %2")
                             .arg(numaLinha(mensagem.destinatario.trimmed()), motivo)
                             .toStdString());
}

} // namespace

ClienteSmtp::ClienteSmtp(ContaEmail conta) : conta_(std::move(conta)) {}

ClienteSmtp::~ClienteSmtp() = default;

void ClienteSmtp::envia(const MensagemEmail &mensagem)
{
    // The account first: with a wrong one no message can go.
    const QString servidor = conta_.servidor.trimmed();
    if (servidor.isEmpty())
        falhaConexao(conta_, QStringLiteral("o servidor não foi informado"));
    if (conta_.porta < 1 || conta_.porta > 65535)
        falhaConexao(conta_, QStringLiteral("porta inválida"));
    const QString remetente = conta_.remetente.trimmed();
    if (!enderecoValido(remetente))
        falhaConexao(conta_, QStringLiteral("o e-mail do remetente \"%1\" é inválido").arg(numaLinha(remetente)));
    QUrl url;
    url.setScheme(conta_.requerSsl && conta_.porta == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(servidor);
    url.setPort(conta_.porta);
    if (!url.isValid())
        falhaConexao(conta_, QStringLiteral("nome de servidor inválido"));

    const QString destinatario = mensagem.destinatario.trimmed();
    if (!enderecoValido(destinatario))
        falhaEnvio(mensagem, QStringLiteral("endereço de e-mail inválido"));
    QByteArray anexo;
    if (!mensagem.anexo.isEmpty()) {
        QFile arquivo(mensagem.anexo);
        if (!arquivo.open(QIODevice::ReadOnly))
            falhaEnvio(
                mensagem,
                QStringLiteral("não foi possível ler o anexo %1: %2").arg(mensagem.anexo, arquivo.errorString()));
        anexo = arquivo.readAll();
        if (arquivo.error() != QFileDevice::NoError)
            falhaEnvio(
                mensagem,
                QStringLiteral("não foi possível ler o anexo %1: %2").arg(mensagem.anexo, arquivo.errorString()));
    }

    const SessaoCurl sessao = novaSessaoCurl();
    if (!sessao)
        falhaConexao(conta_, QStringLiteral("não foi possível iniciar o cliente de e-mail"));
    CURL *curl = sessao.get();
    const auto preparo = [&] { falhaEnvio(mensagem, QStringLiteral("não foi possível preparar a mensagem")); };

    // The message: the text, then the attachment.
    const std::unique_ptr<curl_mime, LiberaMime> mime(curl_mime_init(curl));
    if (!mime)
        preparo();
    const QByteArray corpo = textoCrlf(mensagem.corpo);
    curl_mimepart *texto = curl_mime_addpart(mime.get());
    if (!texto || curl_mime_data(texto, corpo.constData(), size_t(corpo.size())) != CURLE_OK ||
        curl_mime_type(texto, "text/plain; charset=UTF-8") != CURLE_OK ||
        curl_mime_encoder(texto, "quoted-printable") != CURLE_OK)
        preparo();
    const auto anexa = [&](const QByteArray &dados, const QString &nome) {
        curl_mimepart *parte = curl_mime_addpart(mime.get());
        if (!parte || curl_mime_data(parte, dados.constData(), size_t(dados.size())) != CURLE_OK ||
            curl_mime_filename(parte, nome.toUtf8().constData()) != CURLE_OK ||
            curl_mime_type(parte, tipoAnexo(nome)) != CURLE_OK || curl_mime_encoder(parte, "base64") != CURLE_OK)
            preparo();
    };
    if (!mensagem.anexo.isEmpty())
        anexa(anexo, QFileInfo(mensagem.anexo).fileName());
    if (!mensagem.nomeAnexo.isEmpty())
        anexa(mensagem.dadosAnexo, QFileInfo(numaLinha(mensagem.nomeAnexo)).fileName());
    const QByteArray dominio = remetente.mid(remetente.lastIndexOf(QLatin1Char('@')) + 1).toUtf8();
    ListaCurl cabecalhos;
    for (const QByteArray &linha :
         {cabecalhoRemetente(mensagem.nomeRemetente, remetente), "To: " + destinatario.toUtf8(), cabecalhoAssunto(mensagem.assunto),
          "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
          "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + dominio + '>'})
        if (!acrescentaLinha(cabecalhos, linha))
            preparo();
    ListaCurl destinatarios;
    if (!acrescentaLinha(destinatarios, '<' + destinatario.toUtf8() + '>'))
        preparo();

    const QByteArray endereco = url.toEncoded();
    const QByteArray de = '<' + remetente.toUtf8() + '>';
    const QByteArray usuario = conta_.usuario.toUtf8();
    const QByteArray senha = conta_.senha.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(conta_.requerSsl ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!conta_.usuario.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, senha.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, destinatarios.get());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabecalhos.get());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    // The network layer's limits: a server that does not answer a command
    // for two minutes, or that takes less than a byte a second for a minute,
    // is given up.
    aplicaTemposLimite(curl, TemposLimite{});
    try {
        aplicaTls(curl, OpcoesTls{});
    } catch (const ErroRede &erro) {
        falhaConexao(conta_, erro.motivo());
    }
    Conversa conversa;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, acompanha);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &conversa);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erro);

    const CURLcode resultado = curl_easy_perform(curl);
    if (resultado == CURLE_OK)
        return;
    const int codigo = conversa.codigo();
    const bool respostaDeErro = codigo >= 400 && codigo < 600;
    // A refusal of the sender, the recipient or the content concerns this
    // message; "421" (the server closes) and "530" (a login is required) do not.
    const bool recusa = (conversa.comando == "MAIL" || conversa.comando == "RCPT" || conversa.comando == "DATA") &&
                        respostaDeErro && codigo != 421 && codigo != 530;
    const QString resposta = QString::fromUtf8(conversa.resposta);
    if (recusa)
        falhaEnvio(mensagem, QStringLiteral("o servidor recusou a mensagem: %1").arg(resposta));
    const QString detalhe = respostaDeErro ? resposta : textoErroCurl(resultado, erro);
    const QString nossa =
        codigo == 530 ? QStringLiteral("o servidor exige usuário e senha") : explicacaoErroCurl(resultado);
    falhaConexao(conta_, motivoFalha(nossa, detalhe));
}

} // namespace dolvero::retaguarda
