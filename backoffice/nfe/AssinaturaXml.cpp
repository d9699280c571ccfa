/*
 * Signs XML documents and checks their signatures with libxml2 and xmlsec1. Both assinaXml() and
 * assinaturaConfere() first start the library, parse the text and register the Id attributes,
 * because a signature refers to its element as "#id" and that reference is resolved through the
 * registered ids. Signing then adds an empty signature template beside the element, loads key and
 * certificate, lets xmlsec1 fill the template and writes the document out. Checking collects the
 * signatures and verifies them one by one. Signing reports failure by throwing ErroNFe, checking
 * by returning false with a reason.
 */
#include "backoffice/nfe/AssinaturaXml.h"

#include "backoffice/nfe/ErroNFe.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <memory>
#include <mutex>
#include <vector>

namespace dolvero::retaguarda {

namespace {

// xmlsec1 and its OpenSSL engine, started once for the program: no line
// breaks in what it writes (the web services refuse them between tags and
// inside base64 values).
void iniciaXmlsec()
{
    // The start is tried once. If it fails, pronto stays false and later calls throw as well,
    // without trying again.
    static std::once_flag iniciado;
    static bool pronto = false;
    std::call_once(iniciado, [] {
        xmlInitParser();
        xmlSecSetDefaultLineFeed(BAD_CAST "");
        // The line size is 1,048,576 characters, so a base64 value up to that length stays on one
        // line.
        xmlSecBase64SetDefaultLineSize(1 << 20);
        xmlSecErrorsDefaultCallbackEnableOutput(qEnvironmentVariableIsSet("DOLVERO_XMLSEC_ERROS") ? 1 : 0);
        // The order matters: the xmlsec1 core comes first, then the application side of the crypto
        // engine, then the engine itself. The first failure stops the chain.
        pronto = xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 && xmlSecCryptoAppInit(nullptr) >= 0 &&
                 xmlSecCryptoInit() >= 0;
    });
    if (!pronto)
        throw ErroNFe(QStringLiteral("Não foi possível iniciar a assinatura digital (xmlsec1)."));
}

// The deleters below let the libxml2 and xmlsec1 objects be freed on every way out, including the
// exceptions thrown halfway through signing.
struct LiberaDocumentoAssinatura
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using DocumentoAssinatura = std::unique_ptr<xmlDoc, LiberaDocumentoAssinatura>;

struct LiberaContextoAssinatura
{
    void operator()(xmlSecDSigCtx *ctx) const { xmlSecDSigCtxDestroy(ctx); }
};
using ContextoAssinatura = std::unique_ptr<xmlSecDSigCtx, LiberaContextoAssinatura>;

struct LiberaGerenteChaves
{
    void operator()(xmlSecKeysMngr *mngr) const { xmlSecKeysMngrDestroy(mngr); }
};

DocumentoAssinatura leDocumentoAssinatura(const QByteArray &documento)
{
    // The parser may not use the network, and its own messages are silenced because the exception
    // below reports the failure.
    DocumentoAssinatura doc(xmlReadMemory(documento.constData(), int(documento.size()), nullptr, "UTF-8",
                                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || !xmlDocGetRootElement(doc.get()))
        throw ErroNFe(QStringLiteral("O documento a assinar não é um XML válido."));
    return doc;
}

// Every attribute Id of the document taken as an id (no DTD says so); the
// element of `id` when asked, which must be the only one.
xmlNode *registraIds(xmlDoc *doc, xmlNode *no, const QByteArray &id, int &achados)
{
    // Holds the last match found, while achados counts them all across the recursion. Two elements
    // with the same Id give 2, which is how assinaXml() notices that the target is ambiguous.
    xmlNode *alvo = nullptr;
    for (xmlNode *n = no; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlAttr *atributo = xmlHasProp(n, BAD_CAST "Id")) {
            xmlChar *valor = xmlNodeListGetString(doc, atributo->children, 1);
            if (valor) {
                // With a repeated value the first element keeps the id, since libxml2 accepts a
                // value only once per document.
                if (!xmlGetID(doc, valor))
                    xmlAddID(nullptr, doc, valor, atributo);
                if (!id.isEmpty() && id == reinterpret_cast<const char *>(valor)) {
                    ++achados;
                    alvo = n;
                }
                xmlFree(valor);
            }
        }
        if (xmlNode *dentro = registraIds(doc, n->children, id, achados))
            alvo = dentro;
    }
    return alvo;
}

// Gathers the signatures in document order. It does not look inside a signature, so one nested in
// another is not listed.
void coletaAssinaturas(xmlNode *no, std::vector<xmlNode *> &assinaturas)
{
    for (xmlNode *n = no; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlSecCheckNodeName(n, xmlSecNodeSignature, xmlSecDSigNs))
            assinaturas.push_back(n);
        else
            coletaAssinaturas(n->children, assinaturas);
    }
}

// Cuts a chain down to its first certificate, which must therefore be the signer's. The end mark
// has 25 characters: found at position 1000, it leaves the first 1025 and a line break. Text
// without the mark is returned whole.
QByteArray primeiroCertificadoPem(const QByteArray &pem)
{
    static const QByteArray Fim = "-----END CERTIFICATE-----";
    const qsizetype fim = pem.indexOf(Fim);
    return fim < 0 ? pem : pem.left(fim + Fim.size()) + '\n';
}

QByteArray escreveDocumento(xmlDoc *doc, bool comDeclaracao)
{
    xmlBuffer *buffer = xmlBufferCreate();
    // No formatting option is passed, because indentation added after signing would change the
    // signed content.
    xmlSaveCtxt *saida = xmlSaveToBuffer(buffer, "UTF-8", comDeclaracao ? 0 : XML_SAVE_NO_DECL);
    xmlSaveDoc(saida, doc);
    // Closing flushes what is pending into the buffer, so it has to come before the content is
    // read. The text is then copied before the buffer is freed.
    xmlSaveClose(saida);
    QByteArray texto(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    while (texto.endsWith('\n'))
        texto.chop(1);
    return texto;
}

} // namespace

QByteArray assinaXml(const QByteArray &documento, const QString &id, const CertificadoCliente &certificado)
{
    iniciaXmlsec();
    DocumentoAssinatura doc = leDocumentoAssinatura(documento);
    int achados = 0;
    xmlNode *alvo = registraIds(doc.get(), xmlDocGetRootElement(doc.get()), id.toUtf8(), achados);
    // The signature is placed next to the signed element, so that element needs an element as its
    // parent: the root is refused. An empty id matches nothing and is refused too.
    if (achados != 1 || !alvo->parent || alvo->parent->type != XML_ELEMENT_NODE)
        throw ErroNFe(QStringLiteral("O documento a assinar não tem um único elemento de Id \"%1\".").arg(id));

    xmlNode *assinatura =
        xmlSecTmplSignatureCreate(doc.get(), xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    if (!assinatura)
        throw ErroNFe(QStringLiteral("Não foi possível montar a assinatura do documento."));
    // Once attached, the template belongs to the document and is freed with it, also when a later
    // step throws.
    xmlAddChild(alvo->parent, assinatura);
    const QByteArray uri = "#" + id.toUtf8();
    xmlNode *referencia =
        xmlSecTmplSignatureAddReference(assinatura, xmlSecTransformSha1Id, nullptr, BAD_CAST uri.constData(), nullptr);
    xmlNode *dadosX509 = nullptr;
    // Each step needs the one before it. If one fails, dadosX509 remains or becomes null, and the
    // single test below covers them all.
    if (referencia && xmlSecTmplReferenceAddTransform(referencia, xmlSecTransformEnvelopedId) &&
        xmlSecTmplReferenceAddTransform(referencia, xmlSecTransformInclC14NId)) {
        if (xmlNode *infoChave = xmlSecTmplSignatureEnsureKeyInfo(assinatura, nullptr))
            if ((dadosX509 = xmlSecTmplKeyInfoAddX509Data(infoChave)))
                if (!xmlSecTmplX509DataAddCertificate(dadosX509))
                    dadosX509 = nullptr;
    }
    if (!dadosX509)
        throw ErroNFe(QStringLiteral("Não foi possível montar a assinatura do documento."));

    const QByteArray &chavePem = certificado.chavePem();
    const QByteArray certificadoPem = primeiroCertificadoPem(certificado.certificadosPem());
    const ContextoAssinatura contexto(xmlSecDSigCtxCreate(nullptr));
    if (!contexto)
        throw ErroNFe(QStringLiteral("Não foi possível iniciar a assinatura digital (xmlsec1)."));
    // The context owns the key from here on and destroys it with itself.
    contexto->signKey = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte *>(chavePem.constData()),
                                                     static_cast<xmlSecSize>(chavePem.size()), xmlSecKeyDataFormatPem, nullptr,
                                                     nullptr, nullptr);
    // The certificate is attached to the key before signing because xmlsec1 fills the template's
    // certificate entry from the key.
    if (!contexto->signKey ||
        xmlSecCryptoAppKeyCertLoadMemory(contexto->signKey,
                                         reinterpret_cast<const xmlSecByte *>(certificadoPem.constData()),
                                         static_cast<xmlSecSize>(certificadoPem.size()), xmlSecKeyDataFormatPem) < 0)
        throw ErroNFe(QStringLiteral("O certificado %1 não pode assinar: sua chave privada não foi aceita.")
                          .arg(certificado.numeroSerie()));
    if (xmlSecDSigCtxSign(contexto.get(), assinatura) < 0)
        throw ErroNFe(QStringLiteral("Falha ao assinar o documento com o certificado %1.").arg(certificado.numeroSerie()));
    // The XML declaration is written only if the input had one.
    return escreveDocumento(doc.get(), documento.trimmed().startsWith("<?xml"));
}

bool assinaturaConfere(const QByteArray &documento, QString *motivo)
{
    // The reason is optional, and on success the caller's string is left untouched.
    const auto falha = [&](const QString &texto) {
        if (motivo)
            *motivo = texto;
        return false;
    };
    try {
        iniciaXmlsec();
        DocumentoAssinatura doc = leDocumentoAssinatura(documento);
        int achados = 0;
        // With an empty id the walk only registers the ids; the count and the returned element are
        // not needed.
        registraIds(doc.get(), xmlDocGetRootElement(doc.get()), QByteArray(), achados);
        std::vector<xmlNode *> assinaturas;
        coletaAssinaturas(xmlDocGetRootElement(doc.get()), assinaturas);
        for (xmlNode *no : assinaturas) {
            const std::unique_ptr<xmlSecKeysMngr, LiberaGerenteChaves> gerente(xmlSecKeysMngrCreate());
            if (!gerente || xmlSecCryptoAppDefaultKeysMngrInit(gerente.get()) < 0)
                return falha(QStringLiteral("Não foi possível iniciar a verificação da assinatura."));
            // A context serves a single verification, so each signature gets a new one, along with
            // its own key manager.
            const ContextoAssinatura contexto(xmlSecDSigCtxCreate(gerente.get()));
            if (!contexto)
                return falha(QStringLiteral("Não foi possível iniciar a verificação da assinatura."));
            contexto->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
            // Two outcomes are tested: a negative result means the verification could not be
            // carried out, while a signature that does not match can return normally and shows
            // only in the status.
            if (xmlSecDSigCtxVerify(contexto.get(), no) < 0 || contexto->status != xmlSecDSigStatusSucceeded)
                return falha(QStringLiteral("A assinatura do documento não confere."));
        }
        // Without this test a document with no signature would skip the loop and be reported as
        // matching.
        if (assinaturas.empty())
            return falha(QStringLiteral("O documento não está assinado."));
        return true;
    } catch (const ErroNFe &erro) {
        // A failed start or unreadable XML becomes a false result here, so callers get those
        // errors as a reason instead of an ErroNFe.
        return falha(erro.motivo());
    }
}

} // namespace dolvero::retaguarda
