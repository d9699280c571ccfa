#include "common/farmaciapopular/TransporteHttps.h"

#include "common/farmaciapopular/ConfiguracaoServicoFP.h"
#include "common/farmaciapopular/ErroServicoFP.h"

#include <QFileInfo>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace dolvero::farmaciapopular {

namespace {

constexpr qsizetype TamanhoMaximoResposta = 16 * 1024 * 1024;

struct LiberaCurl
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};

struct LiberaLista
{
    void operator()(curl_slist *lista) const { curl_slist_free_all(lista); }
};

struct Recepcao
{
    QByteArray corpo;
    bool grandeDemais = false;
};

size_t recebe(char *bytes, size_t tamanho, size_t quantos, void *dados)
{
    auto &recepcao = *static_cast<Recepcao *>(dados);
    const qsizetype total = qsizetype(tamanho * quantos);
    if (recepcao.corpo.size() + total > TamanhoMaximoResposta) {
        recepcao.grandeDemais = true;
        return 0; // stops the transfer
    }
    recepcao.corpo.append(bytes, total);
    return size_t(total);
}

[[noreturn]] void falha(const QString &motivo)
{
    throw ErroServicoFP(ErroServicoFP::Tipo::Transporte, motivo);
}

} // namespace

RespostaHttp postaSoap(const QString &endereco, const QByteArray &pedido, const ConfiguracaoServicoFP &configuracao)
{
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (!configuracao.arquivoCA.isEmpty() && !QFileInfo(configuracao.arquivoCA).isFile())
        throw ErroServicoFP(ErroServicoFP::Tipo::Configuracao,
                            QStringLiteral("o arquivo de certificados %1 não existe").arg(configuracao.arquivoCA));
    std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    if (!curl)
        falha(QStringLiteral("não foi possível iniciar o cliente HTTPS"));

    std::unique_ptr<curl_slist, LiberaLista> cabecalhos;
    for (const char *linha : {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"\"", "Expect:"}) {
        curl_slist *lista = curl_slist_append(cabecalhos.get(), linha);
        if (!lista)
            falha(QStringLiteral("não foi possível preparar o pedido HTTPS"));
        cabecalhos.release();
        cabecalhos.reset(lista);
    }

    const QByteArray url = endereco.toUtf8();
    const QByteArray certificados = configuracao.arquivoCA.toLocal8Bit();
    Recepcao recepcao;
    char erro[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!certificados.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, certificados.constData());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(configuracao.tempoLimiteConexaoMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(configuracao.tempoLimiteMs));
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, pedido.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(pedido.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recebe);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcao);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);

    const CURLcode resultado = curl_easy_perform(c);
    if (resultado != CURLE_OK) {
        if (recepcao.grandeDemais)
            falha(QStringLiteral("a resposta de %1 passa de %2 MB").arg(endereco).arg(TamanhoMaximoResposta >> 20));
        const QString motivo = erro[0] ? QString::fromUtf8(erro) : QString::fromUtf8(curl_easy_strerror(resultado));
        falha(QStringLiteral("%1 (%2)").arg(motivo.trimmed(), endereco));
    }
    RespostaHttp resposta;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &resposta.status);
    resposta.corpo = std::move(recepcao.corpo);
    return resposta;
}

} // namespace dolvero::farmaciapopular
