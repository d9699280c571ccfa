#pragma once

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <memory>

namespace dolvero {

// What the network clients share over libcurl.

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

// libcurl's reason for a failure: the text of the error buffer when it has
// one, the code's general text otherwise.
QString textoErroCurl(CURLcode resultado, const char *bufferErro);

} // namespace dolvero
