/*
 * Wraps the parts of libcurl that a network client needs around a transfer. A client takes a
 * handle from novaSessaoCurl, sets its checks and limits with the aplica functions before
 * performing, and turns the resulting code into text with motivoErroCurl. Handles and lists are
 * owned by unique_ptr types, so they are released on exceptions too. The option setters keep no
 * state of their own: what they set lives in the handle.
 */
#include "common/rede/SessaoCurl.h"

#include "common/rede/ErroRede.h"

#include <QFileInfo>

#include <mutex>

namespace dolvero {

SessaoCurl novaSessaoCurl()
{
    // The flag is shared by all callers: when several threads ask for their first handle together,
    // one runs the global start and the others wait for it to end.
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return SessaoCurl(curl_easy_init());
}

bool acrescentaLinha(ListaCurl &lista, const QByteArray &linha)
{
    curl_slist *nova = curl_slist_append(lista.get(), linha.constData());
    if (!nova)
        return false;
    // For a list that already has lines, curl_slist_append returns the same head that the pointer
    // holds. Without the release, reset would free the list it had just taken. On failure the old
    // list is still owned and unchanged.
    lista.release();
    lista.reset(nova);
    return true;
}

void aplicaTls(CURL *curl, const OpcoesTls &opcoes)
{
    const auto recusada = [](const char *opcao, CURLcode resultado) {
        return ErroRede(ErroRede::Tipo::Configuracao, QStringLiteral("o cliente de rede não aceitou a opção %1 (%2)")
                                                          .arg(QLatin1String(opcao), textoErroCurl(resultado, nullptr)));
    };
    if (const CURLcode r = curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L); r != CURLE_OK)
        throw recusada("SSL_VERIFYPEER", r);
    if (const CURLcode r = curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L); r != CURLE_OK)
        throw recusada("SSL_VERIFYHOST", r);
    if (!opcoes.arquivoCA.isEmpty()) {
        // Tested here so that a wrong path is reported by name, before any connection is tried.
        if (!QFileInfo(opcoes.arquivoCA).isFile())
            throw ErroRede(ErroRede::Tipo::Configuracao,
                           QStringLiteral("o arquivo de certificados %1 não existe").arg(opcoes.arquivoCA));
        // libcurl copies the text.
        const QByteArray arquivo = opcoes.arquivoCA.toLocal8Bit();
        if (const CURLcode r = curl_easy_setopt(curl, CURLOPT_CAINFO, arquivo.constData()); r != CURLE_OK)
            throw recusada("CAINFO", r);
    }
    if (opcoes.certificado) {
        // libcurl copies the blobs (CURL_BLOB_COPY): nothing of them is
        // written to a file.
        const CertificadoCliente &certificado = *opcoes.certificado;
        curl_blob certificados{const_cast<char *>(certificado.certificadosPem().constData()),
                               size_t(certificado.certificadosPem().size()), CURL_BLOB_COPY};
        curl_blob chave{const_cast<char *>(certificado.chavePem().constData()), size_t(certificado.chavePem().size()),
                        CURL_BLOB_COPY};
        // The four options count as one step: the first refusal skips the rest, and its code is
        // the one reported. The certificates and the key are both handed over as PEM, so each type
        // is set beside its blob.
        CURLcode r = curl_easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &certificados);
        if (r == CURLE_OK)
            r = curl_easy_setopt(curl, CURLOPT_SSLCERTTYPE, "PEM");
        if (r == CURLE_OK)
            r = curl_easy_setopt(curl, CURLOPT_SSLKEY_BLOB, &chave);
        if (r == CURLE_OK)
            r = curl_easy_setopt(curl, CURLOPT_SSLKEYTYPE, "PEM");
        if (r != CURLE_OK)
            throw ErroRede(ErroRede::Tipo::Certificado,
                           QStringLiteral("o cliente de rede não aceitou o certificado %1 (%2)")
                               .arg(certificado.arquivo(), textoErroCurl(r, nullptr)));
    }
}

void aplicaTemposLimite(CURL *curl, const TemposLimite &tempos)
{
    // A limit of 0 or less leaves its option on the handle untouched.
    if (tempos.conexaoMs > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(tempos.conexaoMs));
    if (tempos.respostaS > 0)
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(tempos.respostaS));
    if (tempos.lentidaoS > 0) {
        // The two options work only as a pair: with lentidaoS at 60, a transfer averaging under 1
        // byte a second for 60 seconds is stopped.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(tempos.lentidaoS));
    }
    if (tempos.totalMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(tempos.totalMs));
}

QString textoErroCurl(CURLcode resultado, const char *bufferErro)
{
    // The buffer may be null, as in aplicaTls, where no transfer has run; an empty first byte
    // means that libcurl wrote no detail.
    return (bufferErro && bufferErro[0] ? QString::fromUtf8(bufferErro)
                                        : QString::fromUtf8(curl_easy_strerror(resultado)))
        .trimmed();
}

QString explicacaoErroCurl(CURLcode resultado)
{
    switch (resultado) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("o servidor não foi encontrado");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("o servidor não atende");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("o servidor não respondeu a tempo");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("o servidor não oferece conexão segura");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("o certificado do servidor não é confiável");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("a conexão segura falhou");
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("o certificado digital do cliente não pôde ser usado");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("usuário ou senha recusados");
    default:
        return {};
    }
}

QString motivoFalha(const QString &explicacao, const QString &detalhe)
{
    // Both texts go in one arg call, so a "%1" inside the first is not taken for a place to fill.
    // CURLE_COULDNT_CONNECT thus gives "o servidor não atende (...)", with libcurl's text inside
    // the parentheses.
    return explicacao.isEmpty() ? detalhe : QStringLiteral("%1 (%2)").arg(explicacao, detalhe);
}

QString motivoErroCurl(CURLcode resultado, const char *bufferErro)
{
    return motivoFalha(explicacaoErroCurl(resultado), textoErroCurl(resultado, bufferErro));
}

} // namespace dolvero
