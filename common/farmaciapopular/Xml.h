#pragma once

// What the SOAP writer and reader of the Farmácia Popular messages share.

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace dolvero::farmaciapopular::xml {

inline constexpr const char *Envelope = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char *Codificacao = "http://schemas.xmlsoap.org/soap/encoding/";
inline constexpr const char *Xsd = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char *Xsi = "http://www.w3.org/2001/XMLSchema-instance";

inline const xmlChar *x(const char *texto)
{
    return reinterpret_cast<const xmlChar *>(texto);
}

inline const xmlChar *x(const QByteArray &texto)
{
    return reinterpret_cast<const xmlChar *>(texto.constData());
}

inline QString q(const xmlChar *texto)
{
    return texto ? QString::fromUtf8(reinterpret_cast<const char *>(texto)) : QString();
}

// A data-transfer class (it has a type name and lists its elements), and a
// list of them.
template <class T>
concept Classe = requires { T::Tipo; };

template <class T>
struct EhLista : std::false_type {};
template <class T>
struct EhLista<std::vector<T>> : std::true_type {};

struct LiberaDocumento
{
    void operator()(xmlDocPtr documento) const { xmlFreeDoc(documento); }
};
using Documento = std::unique_ptr<xmlDoc, LiberaDocumento>;

} // namespace dolvero::farmaciapopular::xml
