/*
 * Makes one HTTPS POST on a new libcurl session and gathers the answer in memory up to a ceiling.
 * The address is checked before the session exists, then TLS, time limits, headers and body are
 * set and the transfer runs. A failed transfer becomes an ErroRede that also tells whether the
 * request had begun to leave. The HTTP status is passed on without being judged.
 */
#include "common/rede/ClienteHttps.h"

#include "common/rede/ErroRede.h"
#include "common/rede/SessaoCurl.h"

#include <QUrl>

#include <utility>

namespace dolvero {

namespace {

struct Recepcao
{
    QByteArray corpo;
    qsizetype maximo = 0;
    bool grandeDemais = false;
};

size_t recebe(char *bytes, size_t tamanho, size_t quantos, void *dados)
{
    auto &recepcao = *static_cast<Recepcao *>(dados);
    const qsizetype total = qsizetype(tamanho * quantos);
    // Tested before appending, so corpo never grows past maximo; an answer of exactly that size is
    // accepted.
    if (recepcao.corpo.size() + total > recepcao.maximo) {
        recepcao.grandeDemais = true;
        return 0; // stops the transfer
    }
    recepcao.corpo.append(bytes, total);
    return size_t(total);
}

} // namespace

RespostaHttp postaHttps(const QString &endereco, const QByteArray &corpo, const QList<QByteArray> &cabecalhos,
                        const OpcoesHttps &opcoes)
{
    const QUrl url(endereco, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        throw ErroRede(ErroRede::Tipo::Configuracao,
                       QStringLiteral("o endereço \"%1\" não é um endereço https").arg(endereco));
    // The default suits the failures raised before the transfer starts, when nothing can have been
    // sent.
    const auto falha = [&](const QString &motivo, bool nadaEnviado = true) {
        return ErroRede(ErroRede::Tipo::Comunicacao, QStringLiteral("%1: %2").arg(endereco, motivo), nadaEnviado);
    };

    const SessaoCurl sessao = novaSessaoCurl();
    if (!sessao)
        throw falha(QStringLiteral("não foi possível iniciar o cliente HTTPS"));
    CURL *curl = sessao.get();
    aplicaTls(curl, opcoes.tls);
    aplicaTemposLimite(curl, opcoes.tempos);

    ListaCurl lista;
    // "Expect:" with no value stops libcurl from adding that header itself and waiting for a "100
    // Continue" before it sends a large body.
    for (const QByteArray &linha : cabecalhos + QList<QByteArray>{"Expect:"})
        if (!acrescentaLinha(lista, linha))
            throw falha(QStringLiteral("não foi possível preparar o pedido HTTPS"));

    const QByteArray destino = endereco.toUtf8();
    Recepcao recepcao;
    recepcao.maximo = opcoes.tamanhoMaximoResposta;
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, destino.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, as they would act on the whole process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so corpo must outlive the transfer. The size is
    // given apart, so a zero byte does not cut the body.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, corpo.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lista.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, recebe);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &recepcao);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erro);

    const CURLcode resultado = curl_easy_perform(curl);
    if (resultado != CURLE_OK) {
        // The bytes of the request handed to the connection: none when it
        // was never made.
        long enviados = 0;
        curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &enviados);
        // Asked first, because libcurl itself would report only a failed write. An answer was
        // already arriving, so the request had left: hence false.
        if (recepcao.grandeDemais)
            throw falha(QStringLiteral("a resposta passa de %1 MB").arg(opcoes.tamanhoMaximoResposta >> 20), false);
        throw falha(motivoErroCurl(resultado, erro), enviados == 0);
    }
    RespostaHttp resposta;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &resposta.status);
    resposta.corpo = std::move(recepcao.corpo);
    return resposta;
}

} // namespace dolvero
