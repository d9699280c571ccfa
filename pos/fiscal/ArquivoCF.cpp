/*
 * Sends coupon file operations to a SOAP 1.2 service over https and returns the text of each
 * answer's result element. Each public operation builds its envelope with libxml2 and passes it to
 * chama, which checks the address, posts the bytes and reads the reply. The configured address
 * serves as the URL, as the XML namespace and as the base of the action, so the three cannot
 * differ. Failures that the code detects, from a bad character in a field to a reply of the wrong
 * shape, are thrown as ErroArquivoCF with a kind and a reason.
 */
#include "pos/fiscal/ArquivoCF.h"

#include "common/configuracao/IniFile.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/farmaciapopular/ConfiguracaoServicoFP.h"
#include "common/farmaciapopular/ErroServicoFP.h"
#include "common/farmaciapopular/TransporteHttps.h"
#include "common/farmaciapopular/Xml.h"

#include <QDir>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <initializer_list>
#include <utility>

namespace dolvero::pos::arquivocf {

namespace {

using farmaciapopular::xml::Documento;
using farmaciapopular::xml::q;
using farmaciapopular::xml::x;

// Used for the request and also to recognise the reply. An envelope in another namespace, such as
// that of SOAP 1.1, is not accepted as an answer.
constexpr const char *EnvelopeSoap12 = "http://www.w3.org/2003/05/soap-envelope";

QString mensagemArquivoCF(ErroArquivoCF::Tipo tipo, const QString &motivo)
{
    switch (tipo) {
    case ErroArquivoCF::Tipo::Configuracao:
        return QStringLiteral("O serviço de arquivos de cupons não está configurado: ") + motivo;
    case ErroArquivoCF::Tipo::Pedido:
        return QStringLiteral("O pedido ao serviço de arquivos de cupons não pôde ser montado: ") + motivo;
    case ErroArquivoCF::Tipo::Transporte:
        return QStringLiteral("Falha na comunicação com o serviço de arquivos de cupons: ") + motivo;
    case ErroArquivoCF::Tipo::FalhaSoap:
        return QStringLiteral("O serviço de arquivos de cupons recusou a operação: ") + motivo;
    case ErroArquivoCF::Tipo::RespostaInvalida:
        return QStringLiteral("A resposta do serviço de arquivos de cupons não pôde ser lida: ") + motivo;
    }
    return motivo;
}

// A character of XML 1.0's Char production.
bool caractereXmlArquivoCF(char32_t c)
{
    // Leaves out most control characters, the surrogates and U+FFFE and U+FFFF. Tab (0x9) passes,
    // for example, while 0x1 does not.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

using CamposArquivoCF = std::initializer_list<std::pair<const char *, QString>>;

// The envelope with the operation's element in the service's namespace and
// its fields, in order.
QByteArray montaEnvelopeCF(const QString &namespaceServico, const char *operacao, CamposArquivoCF campos)
{
    // The texts are checked before the document is built, so a bad field fails with its name
    // instead of producing XML the service cannot parse. toUcs4 gives whole code points, so a
    // character beyond U+FFFF is tested once and not as two surrogates. A character 0x1 is
    // reported as U+0001.
    for (const auto &[nome, valor] : campos) {
        for (char32_t c : valor.toUcs4()) {
            if (!caractereXmlArquivoCF(c))
                throw ErroArquivoCF(ErroArquivoCF::Tipo::Pedido,
                                    QStringLiteral("o campo %1 tem um caractere que o XML não aceita (U+%2).")
                                        .arg(QLatin1String(nome))
                                        .arg(uint(c), 4, 16, QLatin1Char('0')));
        }
    }
    Documento documento(xmlNewDoc(x("1.0")));
    xmlNodePtr envelope = xmlNewDocNode(documento.get(), nullptr, x("Envelope"), nullptr);
    xmlDocSetRootElement(documento.get(), envelope);
    // xmlNewNs only declares the namespace on an existing node, and xmlSetNs then puts the node in
    // it. That is why the element is created without one first.
    xmlNsPtr soap = xmlNewNs(envelope, x(EnvelopeSoap12), x("soap12"));
    xmlSetNs(envelope, soap);
    xmlNodePtr corpo = xmlNewChild(envelope, soap, x("Body"), nullptr);
    // Without a namespace argument the new child takes over its parent's, here the SOAP one. The
    // xmlSetNs below moves it to the service's namespace, which has no prefix and so becomes the
    // default for the fields.
    xmlNodePtr elemento = xmlNewChild(corpo, nullptr, x(operacao), nullptr);
    xmlNsPtr servico = xmlNewNs(elemento, x(namespaceServico.toUtf8()), nullptr);
    xmlSetNs(elemento, servico);
    // xmlNewTextChild escapes the value. xmlNewChild would read an ampersand in it, as in "A&B",
    // as the start of an entity.
    for (const auto &[nome, valor] : campos)
        xmlNewTextChild(elemento, servico, x(nome), x(valor.toUtf8()));
    xmlChar *texto = nullptr;
    int tamanho = 0;
    // Format 0 adds no indentation. The bytes are copied into the QByteArray before libxml2's
    // buffer is freed.
    xmlDocDumpFormatMemoryEnc(documento.get(), &texto, &tamanho, "UTF-8", 0);
    QByteArray resultado(reinterpret_cast<const char *>(texto), tamanho);
    xmlFree(texto);
    return resultado;
}

QString flagCF(bool valor)
{
    return valor ? QStringLiteral("true") : QStringLiteral("false");
}

// A null node matches nothing, and a null ns accepts an element of whichever namespace, or of
// none.
bool elementoCF(xmlNodePtr no, const char *nome, const char *ns = nullptr)
{
    if (!no || no->type != XML_ELEMENT_NODE || xmlStrcmp(no->name, x(nome)) != 0)
        return false;
    return !ns || (no->ns && xmlStrcmp(no->ns->href, x(ns)) == 0);
}

// Whitespace between tags is parsed as text nodes, so the first child is not necessarily an
// element.
xmlNodePtr primeiroElementoCF(xmlNodePtr pai)
{
    for (xmlNodePtr no = pai ? pai->children : nullptr; no; no = no->next) {
        if (no->type == XML_ELEMENT_NODE)
            return no;
    }
    return nullptr;
}

// A null parent gives null, which lets lookups be nested without a check at each level.
xmlNodePtr filhoCF(xmlNodePtr pai, const char *nome, const char *ns = nullptr)
{
    for (xmlNodePtr no = pai ? pai->children : nullptr; no; no = no->next) {
        if (elementoCF(no, nome, ns))
            return no;
    }
    return nullptr;
}

// libxml2 returns a newly allocated copy that the caller must free, so the text is converted
// first.
QString textoCF(xmlNodePtr no)
{
    xmlChar *texto = xmlNodeGetContent(no);
    const QString resultado = q(texto);
    xmlFree(texto);
    return resultado;
}

} // namespace

const QString Configuracao::Secao = QStringLiteral("ARQUIVOCF");

Configuracao Configuracao::daPasta(const QString &pasta)
{
    const IniFile ini = IniFile(withTrailingSlash(pasta) + DolveroIniName).snapshot();
    Configuracao c;
    c.endereco = ini.readString(Secao, QStringLiteral("Endereco"), QString()).trimmed();
    c.arquivoCA = ini.readString(Secao, QStringLiteral("ArquivoCA"), QString()).trimmed();
    // An empty path must stay empty, since absoluteFilePath would turn it into the folder itself
    // and the system's certificates would no longer be chosen. An absolute path comes back
    // unchanged.
    if (!c.arquivoCA.isEmpty())
        c.arquivoCA = QDir(pasta).absoluteFilePath(c.arquivoCA);
    return c;
}

ErroArquivoCF::ErroArquivoCF(Tipo tipo, const QString &motivo)
    : std::runtime_error(mensagemArquivoCF(tipo, motivo).toStdString()), tipo_(tipo), motivo_(motivo)
{
}

ArquivoCFSoap12::ArquivoCFSoap12(Configuracao configuracao) : configuracao_(std::move(configuracao))
{
}

// Keeps a single slash at the join: "urn:x" and "urn:x/" both give "urn:x/Enviar".
QString ArquivoCFSoap12::acao(const QString &namespaceServico, const QString &operacao)
{
    return namespaceServico.endsWith(QLatin1Char('/')) ? namespaceServico + operacao
                                                      : namespaceServico + QLatin1Char('/') + operacao;
}

// The order of this list is the order of the elements in the message.
QByteArray ArquivoCFSoap12::envelope(const QString &namespaceServico, const arquivocf::Enviar &pedido)
{
    return montaEnvelopeCF(namespaceServico, "Enviar",
                         {{"NomeArquivo", pedido.NomeArquivo},
                          {"ConteudoArquivo", pedido.ConteudoArquivo},
                          {"EnvioNormal", flagCF(pedido.EnvioNormal)},
                          {"Observacoes", pedido.Observacoes}});
}

QByteArray ArquivoCFSoap12::envelope(const QString &namespaceServico, const arquivocf::Retificar &pedido)
{
    return montaEnvelopeCF(namespaceServico, "Retificar",
                         {{"NomeArquivo", pedido.NomeArquivo},
                          {"ConteudoArquivo", pedido.ConteudoArquivo},
                          {"EnvioNormal", flagCF(pedido.EnvioNormal)},
                          {"Observacoes", pedido.Observacoes}});
}

QByteArray ArquivoCFSoap12::envelope(const QString &namespaceServico, const arquivocf::Consultar &pedido)
{
    return montaEnvelopeCF(namespaceServico, "Consultar", {{"Protocolo", pedido.Protocolo}});
}

// Inside the class the name Enviar means this method, so the message type needs its arquivocf
// qualifier. The type of pedido selects the matching envelope overload.
EnviarResponse ArquivoCFSoap12::Enviar(const arquivocf::Enviar &pedido) const
{
    return {chama(QStringLiteral("Enviar"), envelope(configuracao_.endereco, pedido))};
}

RetificarResponse ArquivoCFSoap12::Retificar(const arquivocf::Retificar &pedido) const
{
    return {chama(QStringLiteral("Retificar"), envelope(configuracao_.endereco, pedido))};
}

ConsultarResponse ArquivoCFSoap12::Consultar(const arquivocf::Consultar &pedido) const
{
    return {chama(QStringLiteral("Consultar"), envelope(configuracao_.endereco, pedido))};
}

QString ArquivoCFSoap12::chama(const QString &operacao, const QByteArray &pedido) const
{
    const QUrl url(configuracao_.endereco);
    // Checked before anything is sent. QUrl gives the scheme in lower case, so an address typed
    // with HTTPS also passes.
    if (configuracao_.endereco.isEmpty() || !url.isValid() || url.scheme() != QLatin1String("https"))
        throw ErroArquivoCF(ErroArquivoCF::Tipo::Configuracao,
                            QStringLiteral("o endereço do serviço (Endereco da seção %1 do dolvero.ini) não é um "
                                           "endereço https.")
                                .arg(Configuracao::Secao));
    farmaciapopular::ConfiguracaoServicoFP transporte;
    transporte.arquivoCA = configuracao_.arquivoCA;
    transporte.tempoLimiteConexaoMs = configuracao_.tempoLimiteConexaoMs;
    transporte.tempoLimiteMs = configuracao_.tempoLimiteMs;
    RespostaHttp resposta;
    // The transport has its own error type, translated here so that callers handle just
    // ErroArquivoCF. A configuration error keeps its kind, and the transport's other kinds become
    // Transporte.
    try {
        resposta = farmaciapopular::postaSoap12(configuracao_.endereco, pedido, acao(configuracao_.endereco, operacao),
                                                transporte);
    } catch (const farmaciapopular::ErroServicoFP &erro) {
        throw ErroArquivoCF(erro.tipo() == farmaciapopular::ErroServicoFP::Tipo::Configuracao
                                ? ErroArquivoCF::Tipo::Configuracao
                                : ErroArquivoCF::Tipo::Transporte,
                            erro.motivo());
    }

    // NONET keeps the parser from fetching anything over the network. A body that is not
    // well-formed gives no document, which leaves conteudo null and is dealt with by the checks
    // below.
    Documento documento(xmlReadMemory(resposta.corpo.constData(), int(resposta.corpo.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlNodePtr raiz = documento ? xmlDocGetRootElement(documento.get()) : nullptr;
    xmlNodePtr conteudo = elementoCF(raiz, "Envelope", EnvelopeSoap12)
                              ? primeiroElementoCF(filhoCF(raiz, "Body", EnvelopeSoap12))
                              : nullptr;
    // Must come before the HTTP status check: SOAP 1.2 faults normally arrive with a 4xx or 5xx
    // status, and testing that first would report a transport error and lose the service's reason.
    if (elementoCF(conteudo, "Fault", EnvelopeSoap12)) {
        const QString motivo = textoCF(filhoCF(filhoCF(conteudo, "Reason", EnvelopeSoap12), "Text",
                                                    EnvelopeSoap12))
                                   .trimmed();
        throw ErroArquivoCF(ErroArquivoCF::Tipo::FalhaSoap, motivo);
    }
    // A 503 with an HTML page ends here as Transporte; the same page with status 200 goes on and
    // ends as RespostaInvalida.
    if (resposta.status < 200 || resposta.status > 299)
        throw ErroArquivoCF(ErroArquivoCF::Tipo::Transporte,
                            QStringLiteral("o servidor respondeu com o código HTTP %1.").arg(resposta.status));
    // For Enviar the reply must hold EnviarResponse with EnviarResult inside it. The outer element
    // must be in the service's namespace, while the inner one is matched by name alone.
    const QByteArray nomeResposta = (operacao + QStringLiteral("Response")).toUtf8();
    const QByteArray nomeResultado = (operacao + QStringLiteral("Result")).toUtf8();
    const QByteArray ns = configuracao_.endereco.toUtf8();
    xmlNodePtr resultado = elementoCF(conteudo, nomeResposta.constData(), ns.constData())
                               ? filhoCF(conteudo, nomeResultado.constData())
                               : nullptr;
    if (!resultado)
        throw ErroArquivoCF(ErroArquivoCF::Tipo::RespostaInvalida,
                            QStringLiteral("a resposta não traz %1.").arg(QString::fromUtf8(nomeResultado)));
    // A result element that is present but empty is a valid answer and gives an empty text; only a
    // missing one throws.
    return textoCF(resultado);
}

} // namespace dolvero::pos::arquivocf
