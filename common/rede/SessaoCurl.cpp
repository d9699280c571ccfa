#include "common/rede/SessaoCurl.h"

#include <mutex>

namespace dolvero {

SessaoCurl novaSessaoCurl()
{
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return SessaoCurl(curl_easy_init());
}

bool acrescentaLinha(ListaCurl &lista, const QByteArray &linha)
{
    curl_slist *nova = curl_slist_append(lista.get(), linha.constData());
    if (!nova)
        return false;
    lista.release();
    lista.reset(nova);
    return true;
}

QString textoErroCurl(CURLcode resultado, const char *bufferErro)
{
    return (bufferErro && bufferErro[0] ? QString::fromUtf8(bufferErro)
                                        : QString::fromUtf8(curl_easy_strerror(resultado)))
        .trimmed();
}

} // namespace dolvero
