/*
 * Builds the request messages as text, sends them in a SOAP envelope and reads the answers with
 * libxml2 into the Retorno structures. Each request goes through chama, which reports the status,
 * posts by the transport and gives back the answer's element as text; the calling method parses
 * that text again and picks its fields. Signed notes and events are spliced in as bytes, not
 * rebuilt, so their signatures still match. Sending a batch gives a receipt, and aguardaResultado
 * then asks for the result by that receipt.
 */
#include "backoffice/nfe/ServicosNFe.h"

#include "backoffice/nfe/ErroNFe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <utility>

namespace dolvero::retaguarda {

namespace {

// Ends in a slash because the service's name is appended to it, giving the namespace of
// nfeDadosMsg; chama adds another slash and the operation for the SOAP action.
const QByteArray NamespaceWsdlNFe = "http://www.portalfiscal.inf.br/nfe/wsdl/";

// Frees the whole tree, so an xmlNode pointer taken from a document is valid just while its
// DocumentoServico lives.
struct LiberaDocumentoServico
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using DocumentoServico = std::unique_ptr<xmlDoc, LiberaDocumentoServico>;

// Compares the local name and not the prefix or namespace, so an answer is read the same whatever
// prefix the server chose. A null node gives false.
bool nomeLocalServico(const xmlNode *no, const char *nome)
{
    return no && no->type == XML_ELEMENT_NODE && xmlStrcmp(no->name, BAD_CAST nome) == 0;
}

// The first child element of that name.
xmlNode *filhoServico(const xmlNode *pai, const char *nome)
{
    // A null parent gives null, which lets lookups be chained: nRec inside a missing infRec comes
    // out as an empty text instead of a crash.
    if (!pai)
        return nullptr;
    for (xmlNode *n = pai->children; n; n = n->next)
        if (nomeLocalServico(n, nome))
            return n;
    return nullptr;
}

// The first element of that name at any depth (the node itself included).
xmlNode *procuraServico(xmlNode *no, const char *nome)
{
    // Depth first in document order, going through the siblings of the starting node as well,
    // since the recursion enters with the first child.
    for (xmlNode *n = no; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (nomeLocalServico(n, nome))
            return n;
        if (xmlNode *dentro = procuraServico(n->children, nome))
            return dentro;
    }
    return nullptr;
}

// A missing element and an empty one give the same empty text, so callers can't tell them apart.
QString textoServico(const xmlNode *pai, const char *nome)
{
    const xmlNode *no = filhoServico(pai, nome);
    if (!no)
        return {};
    // libxml2 returns an allocated copy of the content, which has to be released with xmlFree
    // after QString has made its own.
    xmlChar *conteudo = xmlNodeGetContent(no);
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(conteudo)).trimmed();
    xmlFree(conteudo);
    return texto;
}

// The element as a document of its own, the namespaces it uses declared on
// it, without XML declaration.
QByteArray elementoServico(const xmlNode *no)
{
    DocumentoServico doc(xmlNewDoc(BAD_CAST "1.0"));
    // The 1 makes the copy deep. It has to become the root before the namespaces are reconciled,
    // because a prefix declared on an outer element, such as the SOAP envelope, would otherwise be
    // left undeclared in the extracted text.
    xmlNode *copia = xmlDocCopyNode(const_cast<xmlNode *>(no), doc.get(), 1);
    xmlDocSetRootElement(doc.get(), copia);
    xmlReconciliateNs(doc.get(), copia);
    xmlBuffer *buffer = xmlBufferCreate();
    // Level 0 and format 0 add no indentation, so the element's own white space is written as it
    // came.
    xmlNodeDump(buffer, doc.get(), copia, 0, 0);
    QByteArray texto(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return texto;
}

// Gives a null document when the text is not well-formed XML, which chama has to test. The options
// keep the parser off the network and its messages off the error output.
DocumentoServico leServico(const QByteArray &texto)
{
    return DocumentoServico(xmlReadMemory(texto.constData(), int(texto.size()), nullptr, "UTF-8",
                                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// Reads direct children of raiz, so the batch's own cStat is not confused with the one inside a
// protocol: an answer with 104 for the batch and 100 in its protNFe gives 104 here. raiz must not
// be null, since it is also copied to xml.
void preencheRetorno(RetornoNFe &retorno, const xmlNode *raiz)
{
    retorno.tpAmb = textoServico(raiz, "tpAmb");
    retorno.verAplic = textoServico(raiz, "verAplic");
    retorno.cStat = textoServico(raiz, "cStat");
    retorno.xMotivo = textoServico(raiz, "xMotivo");
    retorno.cUF = textoServico(raiz, "cUF");
    retorno.dhRecbto = textoServico(raiz, "dhRecbto");
    retorno.xml = elementoServico(raiz);
}

// The fields come from infProt but xml keeps the whole protNFe, which is what procNFe needs.
// Without infProt the fields stay empty and autorizado gives false.
ProtocoloNFe leProtocolo(const xmlNode *prot)
{
    ProtocoloNFe p;
    const xmlNode *info = filhoServico(prot, "infProt");
    p.chave = textoServico(info, "chNFe");
    p.nProt = textoServico(info, "nProt");
    p.cStat = textoServico(info, "cStat");
    p.xMotivo = textoServico(info, "xMotivo");
    p.dhRecbto = textoServico(info, "dhRecbto");
    p.xml = elementoServico(prot);
    return p;
}

// Indexed by the number of StatusNFe, so both lists must keep the same order and length:
// ConsultaRecibo is 7 and finds "Consulta do recibo". A status added to the enum needs its name at
// the same place here.
const char *const NomesServico[] = {"", "Status do serviço", "Envio do lote", "Resultado do lote", "Consulta da NF-e",
                                    "Cancelamento", "Inutilização", "Consulta do recibo", "Consulta de cadastro",
                                    "Envio de email"};

} // namespace

EnderecosNFe EnderecosNFe::naBase(const QString &base)
{
    const QString b = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    // Filled by position in the order of the structure's fields; as they are all QString, a
    // swapped pair would still compile and send messages to the wrong service.
    return {b + QStringLiteral("NFeAutorizacao4"),   b + QStringLiteral("NFeRetAutorizacao4"),
            b + QStringLiteral("NFeStatusServico4"), b + QStringLiteral("NFeConsultaProtocolo4"),
            b + QStringLiteral("NFeRecepcaoEvento4"), b + QStringLiteral("CadConsultaCadastro4")};
}

TransporteHttpsNFe::TransporteHttpsNFe(OpcoesHttps opcoes) : opcoes_(std::move(opcoes)) {}

RespostaHttp TransporteHttpsNFe::posta(const QString &endereco, const QByteArray &envelope, const QByteArray &acao)
{
    // SOAP 1.2 carries the action as a parameter of the content type, in quotes, and not in a
    // SOAPAction header as 1.1 does.
    return postaHttps(endereco, envelope,
                      {"Content-Type: application/soap+xml; charset=utf-8; action=\"" + acao + '"'}, opcoes_);
}

// Alternates up to 50 ms of event handling with a sleep of at most 50 ms, cut to what remains so
// the end is not overshot by a full sleep. Handlers of the program can run during the wait, so
// callers must expect state to change meanwhile. With 0 the loop is not entered.
void EsperaComEventos::espera(int milissegundos)
{
    QDeadlineTimer prazo(milissegundos);
    while (!prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(std::min<qint64>(50, std::max<qint64>(0, prazo.remainingTime())));
    }
}

bool ProtocoloNFe::autorizado() const
{
    return cStat == QLatin1String("100") || cStat == QLatin1String("150");
}

bool RetornoEvento::registrado() const
{
    // Tests the event's own result and not cStat, which speaks for the batch: a batch can be
    // accepted with its event refused.
    return cStatEvento == QLatin1String("135") || cStatEvento == QLatin1String("155");
}

// The transport and the wait are kept as references, so both must outlive this object.
ServicosNFe::ServicosNFe(EnderecosNFe enderecos, TransporteNFe &transporte, EsperaNFe &espera)
    : enderecos_(std::move(enderecos)), transporte_(transporte), espera_(espera)
{
}

void ServicosNFe::registra(const QString &linha)
{
    // Calling an empty std::function would throw, so a hook that was not set is passed over here
    // and in muda.
    if (aoRegistrar)
        aoRegistrar(linha);
}

void ServicosNFe::muda(StatusNFe status)
{
    if (aoMudarStatus)
        aoMudarStatus(status);
}

QString ServicosNFe::escapaXml(const QString &texto)
{
    QString saida;
    saida.reserve(texto.size());
    // One pass over the characters, so the ampersand that starts an inserted entity is not escaped
    // a second time, as could happen with successive replacements.
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '&': saida += QStringLiteral("&amp;"); break;
        case '<': saida += QStringLiteral("&lt;"); break;
        case '>': saida += QStringLiteral("&gt;"); break;
        case '"': saida += QStringLiteral("&quot;"); break;
        case '\'': saida += QStringLiteral("&#39;"); break;
        default: saida += c;
        }
    }
    return saida;
}

// The message goes into the envelope as it is: callers must have escaped its values and removed
// any XML declaration. Gives the first element inside nfeResultMsg, or raises ErroNFe when there
// is none; errors of the transport pass through.
QByteArray ServicosNFe::chama(const QString &endereco, const char *servico, const char *operacao,
                              const QByteArray &mensagem, StatusNFe status)
{
    muda(status);
    // The destructor sets Ocioso on the normal return and on an exception alike. As destructors
    // are noexcept by default, an aoMudarStatus that throws at this point would end the program.
    struct VoltaOcioso
    {
        ServicosNFe *s;
        ~VoltaOcioso() { s->muda(StatusNFe::Ocioso); }
    } volta{this};
    const QByteArray ns = NamespaceWsdlNFe + servico;
    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
        "<soap12:Body><nfeDadosMsg xmlns=\"" +
        ns + "\">" + mensagem + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
    registra(QStringLiteral("%1: enviando a %2").arg(QLatin1String(NomesServico[int(status)]), endereco));
    // For the status service the action is the namespace ending in NFeStatusServico4 followed by
    // "/nfeStatusServicoNF".
    const RespostaHttp resposta = transporte_.posta(endereco, envelope, ns + '/' + operacao);
    const DocumentoServico doc = leServico(resposta.corpo);
    xmlNode *resultado = doc ? procuraServico(xmlDocGetRootElement(doc.get()), "nfeResultMsg") : nullptr;
    xmlNode *retorno = nullptr;
    // Skips white space and comments between the tags to reach the first element.
    if (resultado)
        for (xmlNode *n = resultado->children; n && !retorno; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                retorno = n;
    // Covers a SOAP fault, whose reason is in Text, and a body that is not XML, where just the
    // HTTP status can be told. That status is not tested here: an answer carrying a result is
    // accepted whatever it is.
    if (!retorno) {
        QString motivo;
        if (xmlNode *falha = doc ? procuraServico(xmlDocGetRootElement(doc.get()), "Text") : nullptr) {
            xmlChar *conteudo = xmlNodeGetContent(falha);
            motivo = QString::fromUtf8(reinterpret_cast<const char *>(conteudo)).trimmed();
            xmlFree(conteudo);
        }
        throw ErroNFe(QStringLiteral("O serviço %1 respondeu sem resultado (HTTP %2)%3")
                          .arg(QLatin1String(servico))
                          .arg(resposta.status)
                          .arg(motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo));
    }
    // Written to text while doc is alive, because retorno points into its tree.
    const QByteArray texto = elementoServico(retorno);
    registra(QStringLiteral("%1: resposta recebida").arg(QLatin1String(NomesServico[int(status)])));
    return texto;
}

RetornoNFe ServicosNFe::status(const QString &cUF)
{
    const QByteArray mensagem = "<consStatServ xmlns=\"" + QByteArray(NamespaceNFe) +
                                "\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>" + escapaXml(cUF).toUtf8() +
                                "</cUF><xServ>STATUS</xServ></consStatServ>";
    const QByteArray texto =
        chama(enderecos_.statusServico, "NFeStatusServico4", "nfeStatusServicoNF", mensagem, StatusNFe::StatusServico);
    // chama either gives an element or raises, so this document has a root; the other operations
    // count on the same.
    const DocumentoServico doc = leServico(texto);
    RetornoNFe retorno;
    preencheRetorno(retorno, xmlDocGetRootElement(doc.get()));
    return retorno;
}

QByteArray ServicosNFe::montaLote(const QString &idLote, const QList<QByteArray> &notasAssinadas)
{
    QByteArray lote = "<enviNFe xmlns=\"" + QByteArray(NamespaceNFe) + "\" versao=\"4.00\"><idLote>" +
                      escapaXml(idLote).toUtf8() + "</idLote><indSinc>0</indSinc>";
    // Each note is taken by value, so the cut below leaves the caller's list unchanged.
    for (QByteArray nota : notasAssinadas) {
        // An XML declaration is allowed just at the start of a document, so one inside the batch
        // would make it malformed. The 2 steps over the "?>" that ends it.
        if (nota.startsWith("<?xml"))
            nota = nota.mid(nota.indexOf("?>") + 2);
        lote += nota.trimmed();
    }
    return lote + "</enviNFe>";
}

// The answer tells whether the batch was received, not whether its notes were authorised. nRec is
// empty when no receipt was given; otherwise it is what aguardaResultado takes.
RetornoAutorizacao ServicosNFe::autoriza(const QString &idLote, const QList<QByteArray> &notasAssinadas)
{
    const QByteArray texto = chama(enderecos_.autorizacao, "NFeAutorizacao4", "nfeAutorizacaoLote",
                                   montaLote(idLote, notasAssinadas), StatusNFe::Envio);
    const DocumentoServico doc = leServico(texto);
    const xmlNode *raiz = xmlDocGetRootElement(doc.get());
    RetornoAutorizacao retorno;
    preencheRetorno(retorno, raiz);
    retorno.nRec = textoServico(filhoServico(raiz, "infRec"), "nRec");
    retorno.cMsg = textoServico(raiz, "cMsg");
    retorno.xMsg = textoServico(raiz, "xMsg");
    return retorno;
}

RetornoRecibo ServicosNFe::consultaRecibo(const QString &recibo)
{
    const QByteArray mensagem = "<consReciNFe xmlns=\"" + QByteArray(NamespaceNFe) +
                                "\" versao=\"4.00\"><tpAmb>2</tpAmb><nRec>" + escapaXml(recibo).toUtf8() +
                                "</nRec></consReciNFe>";
    const QByteArray texto = chama(enderecos_.retAutorizacao, "NFeRetAutorizacao4", "nfeRetAutorizacaoLote", mensagem,
                                   StatusNFe::ConsultaRecibo);
    const DocumentoServico doc = leServico(texto);
    const xmlNode *raiz = xmlDocGetRootElement(doc.get());
    RetornoRecibo retorno;
    preencheRetorno(retorno, raiz);
    retorno.nRec = textoServico(raiz, "nRec");
    retorno.cMsg = textoServico(raiz, "cMsg");
    retorno.xMsg = textoServico(raiz, "xMsg");
    // Each protNFe becomes one protocol with its own cStat, to be matched to its note by chave.
    // While the batch is in processing the list may be empty.
    for (const xmlNode *n = raiz->children; n; n = n->next)
        if (nomeLocalServico(n, "protNFe"))
            retorno.protocolos.push_back(leProtocolo(n));
    return retorno;
}

// With the default values the pauses add up to at most 15 s + 9 × 1 s = 24 s, besides the time of
// the requests. A batch still in processing after the last question is returned as such and raises
// nothing, so the caller has to test emProcessamento.
RetornoRecibo ServicosNFe::aguardaResultado(const QString &recibo)
{
    muda(StatusNFe::RetornoLote);
    espera_.espera(esperaAntesDoResultadoMs);
    RetornoRecibo retorno = consultaRecibo(recibo);
    // Starts at 1 because one question was already asked; a limit of 1 or less therefore still
    // asks once.
    for (int tentativa = 1; retorno.emProcessamento() && tentativa < tentativasResultado; ++tentativa) {
        // Set again before each pause, since chama left the status at Ocioso when the question
        // ended.
        muda(StatusNFe::RetornoLote);
        espera_.espera(esperaEntreTentativasMs);
        retorno = consultaRecibo(recibo);
    }
    return retorno;
}

RetornoConsultaProtocolo ServicosNFe::consultaProtocolo(const QString &chave)
{
    const QByteArray mensagem = "<consSitNFe xmlns=\"" + QByteArray(NamespaceNFe) +
                                "\" versao=\"4.00\"><tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>" +
                                escapaXml(chave).toUtf8() + "</chNFe></consSitNFe>";
    const QByteArray texto = chama(enderecos_.consultaProtocolo, "NFeConsultaProtocolo4", "nfeConsultaNF", mensagem,
                                   StatusNFe::Consulta);
    const DocumentoServico doc = leServico(texto);
    const xmlNode *raiz = xmlDocGetRootElement(doc.get());
    RetornoConsultaProtocolo retorno;
    preencheRetorno(retorno, raiz);
    retorno.chave = textoServico(raiz, "chNFe");
    // With no protNFe in the answer, protocolo stays without value. When the answer has no key of
    // its own, the protocol's key is used.
    if (const xmlNode *prot = filhoServico(raiz, "protNFe")) {
        retorno.protocolo = leProtocolo(prot);
        if (retorno.chave.isEmpty())
            retorno.chave = retorno.protocolo->chave;
    }
    return retorno;
}

QByteArray ServicosNFe::montaEventoCancelamento(const QString &cOrgao, const QString &cnpj, const QString &chave,
                                                const QString &dhEvento, const QString &protocolo,
                                                const QString &justificativa)
{
    // The Id repeats values of the body: 110111 is tpEvento and the final 01 is nSeqEvento in two
    // digits, so they have to change together. With a key of 44 characters it has 2 + 6 + 44 + 2 =
    // 54. The event must be signed before montaLoteEvento wraps it.
    return ("<evento xmlns=\"" + QString::fromLatin1(NamespaceNFe) + "\" versao=\"1.00\"><infEvento Id=\"ID110111" +
            chave + "01\"><cOrgao>" + escapaXml(cOrgao) + "</cOrgao><tpAmb>2</tpAmb><CNPJ>" + escapaXml(cnpj) +
            "</CNPJ><chNFe>" + escapaXml(chave) + "</chNFe><dhEvento>" + escapaXml(dhEvento) +
            "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"
            "<detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento><nProt>" +
            escapaXml(protocolo) + "</nProt><xJust>" + escapaXml(justificativa) +
            "</xJust></detEvento></infEvento></evento>")
        .toUtf8();
}

QByteArray ServicosNFe::montaLoteEvento(const QString &idLote, const QByteArray &eventoAssinado)
{
    QByteArray evento = eventoAssinado;
    // The declaration is cut for the same reason as in montaLote; the signed element itself is not
    // altered.
    if (evento.startsWith("<?xml"))
        evento = evento.mid(evento.indexOf("?>") + 2);
    return "<envEvento xmlns=\"" + QByteArray(NamespaceNFe) + "\" versao=\"1.00\"><idLote>" +
           escapaXml(idLote).toUtf8() + "</idLote>" + evento.trimmed() + "</envEvento>";
}

RetornoEvento ServicosNFe::enviaEvento(const QString &idLote, const QByteArray &eventoAssinado)
{
    const QByteArray texto = chama(enderecos_.recepcaoEvento, "NFeRecepcaoEvento4", "nfeRecepcaoEvento",
                                   montaLoteEvento(idLote, eventoAssinado), StatusNFe::Cancelamento);
    const DocumentoServico doc = leServico(texto);
    const xmlNode *raiz = xmlDocGetRootElement(doc.get());
    RetornoEvento retorno;
    preencheRetorno(retorno, raiz);
    // Without retEvento, as when the whole batch is refused, the event's fields stay empty and
    // registrado gives false; the reason is then in cStat and xMotivo.
    if (const xmlNode *ret = filhoServico(raiz, "retEvento")) {
        const xmlNode *info = filhoServico(ret, "infEvento");
        retorno.chave = textoServico(info, "chNFe");
        retorno.cStatEvento = textoServico(info, "cStat");
        retorno.xMotivoEvento = textoServico(info, "xMotivo");
        retorno.nProt = textoServico(info, "nProt");
        retorno.dhRegEvento = textoServico(info, "dhRegEvento");
        retorno.xmlEvento = elementoServico(ret);
    }
    return retorno;
}

QByteArray ServicosNFe::montaConsultaCadastro(const QString &uf, const QString &documento, bool cpf)
{
    // The same name opens and closes the element. The flag alone decides it: the document's length
    // is not checked against it.
    const QString marca = cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    return ("<ConsCad xmlns=\"" + QString::fromLatin1(NamespaceNFe) +
            "\" versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>" + escapaXml(uf) + "</UF><" + marca + ">" +
            escapaXml(documento) + "</" + marca + "></infCons></ConsCad>")
        .toUtf8();
}

RetornoCadastro ServicosNFe::consultaCadastro(const QString &uf, const QString &documento, bool cpf)
{
    const QByteArray texto = chama(enderecos_.consultaCadastro, "CadConsultaCadastro4", "consultaCadastro",
                                   montaConsultaCadastro(uf, documento, cpf), StatusNFe::ConsultaCadastro);
    const DocumentoServico doc = leServico(texto);
    const xmlNode *raiz = xmlDocGetRootElement(doc.get());
    RetornoCadastro retorno;
    const xmlNode *info = filhoServico(raiz, "infCons");
    // The result fields of this answer sit inside infCons and not on the root, which serves as the
    // fallback when infCons is missing.
    preencheRetorno(retorno, info ? info : raiz);
    // Must come after preencheRetorno, which stored infCons alone in xml; this puts the whole
    // answer there.
    retorno.xml = elementoServico(raiz);
    if (info)
        for (const xmlNode *n = info->children; n; n = n->next) {
            // Other children of infCons are passed over; each infCad adds one entry, in the
            // answer's order.
            if (!nomeLocalServico(n, "infCad"))
                continue;
            CadastroContribuinte c;
            c.IE = textoServico(n, "IE");
            c.CNPJ = textoServico(n, "CNPJ");
            c.CPF = textoServico(n, "CPF");
            c.UF = textoServico(n, "UF");
            c.cSit = textoServico(n, "cSit");
            c.xNome = textoServico(n, "xNome");
            c.xFant = textoServico(n, "xFant");
            c.xRegApur = textoServico(n, "xRegApur");
            // May be null when the entry has no address; the reads below then give empty texts.
            const xmlNode *ender = filhoServico(n, "ender");
            c.xLgr = textoServico(ender, "xLgr");
            c.nro = textoServico(ender, "nro");
            c.xCpl = textoServico(ender, "xCpl");
            c.xBairro = textoServico(ender, "xBairro");
            c.cMun = textoServico(ender, "cMun");
            c.xMun = textoServico(ender, "xMun");
            c.CEP = textoServico(ender, "CEP");
            retorno.cadastros.push_back(c);
        }
    return retorno;
}

// Joins the two as bytes, since parsing and writing the note again could alter what was signed.
// Only the note's declaration is removed: protNFe must come without one, as elementoServico writes
// it.
QByteArray ServicosNFe::procNFe(const QByteArray &notaAssinada, const QByteArray &protNFe)
{
    QByteArray nota = notaAssinada;
    if (nota.startsWith("<?xml"))
        nota = nota.mid(nota.indexOf("?>") + 2);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"" + QByteArray(NamespaceNFe) +
           "\" versao=\"4.00\">" + nota.trimmed() + protNFe.trimmed() + "</nfeProc>";
}

} // namespace dolvero::retaguarda
