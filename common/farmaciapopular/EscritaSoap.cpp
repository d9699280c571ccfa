/*
 * Turns a request object and its user into the UTF-8 bytes of a SOAP call, built as a libxml2 tree
 * and then serialised. escrevePedido lays out the envelope and declares the namespaces, whose
 * pointers the writer class borrows to label the values. The writer chooses a form at compile time
 * from the C++ type and recurses through lists and classes, carrying a path that names the value
 * in an error. The document owns the nodes and namespaces, so the writer must not outlive it.
 */
#include "common/farmaciapopular/ErroServicoFP.h"
#include "common/farmaciapopular/MensagemSoap.h"
#include "common/farmaciapopular/TiposXsd.h"
#include "common/farmaciapopular/Xml.h"

#include <QStringView>


namespace dolvero::farmaciapopular::soap {

namespace {

using namespace xml;

// A character of XML 1.0's Char production.
bool caractereXml(char32_t c)
{
    // Surrogates, U+FFFE, U+FFFF and the control characters other than tab, LF and CR fall
    // outside, so the 0xFFFF that verificaTexto puts in place of a lone surrogate is refused.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

class Escritor
{
public:
    Escritor(xmlNsPtr servico, xmlNsPtr xsi, xmlNsPtr codificacao)
        : servico_(servico), xsi_(xsi), codificacao_(codificacao)
    {
    }

    template <class T>
    void escreve(xmlNodePtr pai, const char *nome, const T &valor, const QString &caminho)
    {
        if constexpr (std::is_same_v<T, QString>) {
            // Has to come before the node is made: libxml2 takes such characters into a tree
            // without an error, and the receiver's parser would then reject the message.
            verificaTexto(valor, caminho);
            folha(pai, nome, "xsd:string", valor.toUtf8());
        } else if constexpr (std::is_same_v<T, QuantidadeFP> || std::is_same_v<T, Money>) {
            folha(pai, nome, "xsd:double", xsd::textoDouble(valor.raw()).toUtf8());
        } else if constexpr (std::is_same_v<T, qint32>) {
            folha(pai, nome, "xsd:int", xsd::textoInt(valor).toUtf8());
        } else if constexpr (std::is_same_v<T, DataHora>) {
            // An absent date is still written, as an empty element with xsi:nil and no xsi:type.
            if (!valor) {
                xmlNodePtr no = filho(pai, nome);
                xmlNewNsProp(no, xsi_, x("nil"), x("true"));
                return;
            }
            QString texto;
            try {
                texto = xsd::textoDataHora(*valor);
            } catch (const std::invalid_argument &erro) {
                throw ErroServicoFP(ErroServicoFP::Tipo::Pedido, caminho + QStringLiteral(": ") + QString::fromUtf8(erro.what()));
            }
            folha(pai, nome, "xsd:dateTime", texto.toUtf8());
        } else if constexpr (EhLista<T>::value) {
            using Item = typename T::value_type;
            xmlNodePtr no = filho(pai, nome);
            xmlNewNsProp(no, xsi_, x("type"), x("SOAP-ENC:Array"));
            // Three items of a type X under the prefix NS1 give "NS1:X[3]"; an empty list gives
            // "[0]" and an element without children.
            const QByteArray tipo = prefixado(Item::Tipo) + '[' + QByteArray::number(qsizetype(valor.size())) + ']';
            xmlNewNsProp(no, codificacao_, x("arrayType"), x(tipo));
            // Paths count from 1: valor[0] is reported as "[1]", as on the reading side.
            for (std::size_t i = 0; i < valor.size(); ++i)
                escreve(no, "item", valor[i], caminho + QStringLiteral("[%1]").arg(i + 1));
        } else {
            static_assert(Classe<T>);
            xmlNodePtr no = filho(pai, nome);
            xmlNewNsProp(no, xsi_, x("type"), x(prefixado(T::Tipo)));
            // The elements come out in the order campos visits the members, so reordering or
            // adding a member there changes the request.
            T::campos([&](const char *campo, auto membro) {
                escreve(no, campo, valor.*membro, caminho + QLatin1Char('.') + QLatin1String(campo));
            });
        }
    }

private:
    QByteArray prefixado(const char *tipo) const
    {
        return QByteArray(reinterpret_cast<const char *>(servico_->prefix)) + ':' + tipo;
    }

    // An element without a namespace (the parts and their members are
    // unqualified), with its text taken as it is.
    static xmlNodePtr filho(xmlNodePtr pai, const char *nome, const QByteArray *texto = nullptr)
    {
        // The raw variant keeps "&" as plain text, to be escaped on output, where xmlNewDocNode
        // would take it for the start of an entity reference. xmlNewChild would not do either:
        // given no namespace, it passes on the parent's.
        xmlNodePtr no = xmlNewDocRawNode(pai->doc, nullptr, x(nome), texto ? x(*texto) : nullptr);
        xmlAddChild(pai, no);
        return no;
    }

    void folha(xmlNodePtr pai, const char *nome, const char *tipo, const QByteArray &texto)
    {
        xmlNodePtr no = filho(pai, nome, &texto);
        xmlNewNsProp(no, xsi_, x("type"), x(tipo));
    }

    static void verificaTexto(const QString &texto, const QString &caminho)
    {
        // Walks UTF-16 units, joining a pair into one character. The position reported counts
        // units from 1: a U+0001 after "ab" is reported as "U+0001, posição 3".
        for (qsizetype i = 0; i < texto.size(); ++i) {
            char32_t c = texto[i].unicode();
            if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(texto[i], texto[i + 1]);
                ++i;
            } else if (texto[i].isSurrogate())
                c = 0xFFFF; // a lone half of a pair: no character at all
            if (!caractereXml(c))
                throw ErroServicoFP(ErroServicoFP::Tipo::Pedido,
                                    QStringLiteral("%1 traz um caractere que o XML não admite (U+%2, posição %3)")
                                        .arg(caminho)
                                        .arg(uint(c), 4, 16, QLatin1Char('0'))
                                        .arg(i + 1));
        }
    }

    xmlNsPtr servico_;
    xmlNsPtr xsi_;
    xmlNsPtr codificacao_;
};

} // namespace

template <class Entrada>
QByteArray escrevePedido(const QString &namespaceServico, const QString &operacao, const Entrada &in0,
                         const UsuarioFarmaciaDTO &in1)
{
    Documento documento(xmlNewDoc(x("1.0")));
    xmlNodePtr envelope = xmlNewDocNode(documento.get(), nullptr, x("Envelope"), nullptr);
    xmlDocSetRootElement(documento.get(), envelope);
    // A namespace is declared on an existing node, so the envelope is created without one and
    // moved into it afterwards.
    xmlNsPtr ambiente = xmlNewNs(envelope, x(Envelope), x("SOAP-ENV"));
    xmlSetNs(envelope, ambiente);
    xmlNsPtr codificacao = xmlNewNs(envelope, x(Codificacao), x("SOAP-ENC"));
    // No node uses this namespace, but the declaration must stay: the prefix stands inside
    // xsi:type values such as "xsd:string", which libxml2 treats as plain text.
    xmlNewNs(envelope, x(Xsd), x("xsd"));
    xmlNsPtr xsi = xmlNewNs(envelope, x(Xsi), x("xsi"));
    xmlNodePtr corpo = xmlNewChild(envelope, ambiente, x("Body"), nullptr);
    xmlNewNsProp(corpo, ambiente, x("encodingStyle"), x(Codificacao));
    const QByteArray nomeOperacao = operacao.toUtf8();
    // Inherits the Body's namespace for the moment; xmlSetNs below moves it into the service's.
    xmlNodePtr chamada = xmlNewChild(corpo, nullptr, x(nomeOperacao), nullptr);
    xmlNsPtr servico = xmlNewNs(chamada, x(namespaceServico.toUtf8()), x("NS1"));
    xmlSetNs(chamada, servico);

    Escritor escritor(servico, xsi, codificacao);
    escritor.escreve(chamada, "in0", in0, QStringLiteral("in0"));
    escritor.escreve(chamada, "in1", in1, QStringLiteral("in1"));

    xmlChar *bytes = nullptr;
    int tamanho = 0;
    // Indents the output, but libxml2 adds no blanks inside an element that holds text, so values
    // are unchanged. The buffer is allocated by libxml2 and is released with xmlFree once copied;
    // null means that the dump failed.
    xmlDocDumpFormatMemoryEnc(documento.get(), &bytes, &tamanho, "UTF-8", 1);
    if (!bytes)
        throw ErroServicoFP(ErroServicoFP::Tipo::Pedido, QStringLiteral("falta memória para o pedido"));
    QByteArray pedido(reinterpret_cast<const char *>(bytes), tamanho);
    xmlFree(bytes);
    return pedido;
}

// The template's body is in this .cpp, so a new request type needs its own line here or its
// callers will not link.
template QByteArray escrevePedido(const QString &, const QString &, const SolicitacaoDTO &, const UsuarioFarmaciaDTO &);
template QByteArray escrevePedido(const QString &, const QString &, const ConfirmacaoDTO &, const UsuarioFarmaciaDTO &);
template QByteArray escrevePedido(const QString &, const QString &, const RecebimentoDTO &, const UsuarioFarmaciaDTO &);
template QByteArray escrevePedido(const QString &, const QString &, const PesquisaDTO &, const UsuarioFarmaciaDTO &);
template QByteArray escrevePedido(const QString &, const QString &, const EstornoDTO &, const UsuarioFarmaciaDTO &);

} // namespace dolvero::farmaciapopular::soap
