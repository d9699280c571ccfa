#pragma once

#include "common/rede/OpcoesRede.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <memory>

namespace dolvero {

// What the network clients share over libcurl: the handle, the secure
// connection's checks, the time limits and the texts of failures. Only the
// clients' own sources include this header.

struct LiberaCurl
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
using SessaoCurl = std::unique_ptr<CURL, LiberaCurl>;

// A new libcurl handle, libcurl being started once for the program; null
// when libcurl could not make one.
SessaoCurl novaSessaoCurl();

struct LiberaListaCurl
{
    void operator()(curl_slist *lista) const { curl_slist_free_all(lista); }
};
using ListaCurl = std::unique_ptr<curl_slist, LiberaListaCurl>;

// Appends a line to the list; false when libcurl could not (the list stays
// as it was).
bool acrescentaLinha(ListaCurl &lista, const QByteArray &linha);

// The secure connection of the handle: the peer's certificate verified, its
// name checked against the host called, the CA file when one is given (the
// system's otherwise), and the client certificate with its key when one is
// given. Raises ErroRede when the CA file does not exist or libcurl refuses
// an option (Configuracao), or refuses the client certificate (Certificado).
void aplicaTls(CURL *curl, const OpcoesTls &opcoes);

// The time limits of the handle (those that are not 0).
void aplicaTemposLimite(CURL *curl, const TemposLimite &tempos);

// libcurl's reason for a failure: the text of the error buffer when it has
// one, the code's general text otherwise.
QString textoErroCurl(CURLcode resultado, const char *bufferErro);

// Our words for the failures a user meets ("o servidor não atende"); empty
// for the others.
QString explicacaoErroCurl(CURLcode resultado);

// A failure's reason as every client gives it: our words followed by the
// detail in parentheses, or the detail alone when there are no words.
QString motivoFalha(const QString &explicacao, const QString &detalhe);

// motivoFalha of libcurl's code and error buffer.
QString motivoErroCurl(CURLcode resultado, const char *bufferErro);

} // namespace dolvero
