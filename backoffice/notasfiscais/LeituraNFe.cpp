/*
 * Turns the bytes of an NF-e file into NotaNFe values. leNFe parses them with libxml2, gathers the
 * NFe elements and gives each infNFe to a LeitorNota, which walks its tree. The search helpers
 * accept a null node, so an absent optional element becomes an empty text or a zero amount. A
 * refusal is thrown as ErroLeituraNFe from wherever it arises, so no partial list is returned.
 * Parse errors reach leNFe through a thread-local pointer, set before the parse and cleared after
 * it.
 */
#include "backoffice/notasfiscais/LeituraNFe.h"

#include "common/texto/Latin1.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <memory>

namespace dolvero::retaguarda {

// The message is kept as UTF-8 in what() and mensagem() decodes it the same way, so its accents
// survive.
ErroLeituraNFe::ErroLeituraNFe(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}

QString ErroLeituraNFe::mensagem() const
{
    return QString::fromStdString(what());
}

namespace {

[[noreturn]] void recusa(const QString &mensagem)
{
    throw ErroLeituraNFe(mensagem);
}

struct LiberaDocumento
{
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
using Documento = std::unique_ptr<xmlDoc, LiberaDocumento>;

// The first error of the parse running on this thread.
thread_local QString *erroAtual = nullptr;

// Called by libxml2 during the parse. Warnings are passed over, and the test for an empty text
// keeps the first error, since later ones are often its consequences.
void registraErro(void *, xmlErrorPtr erro)
{
    if (erroAtual && erroAtual->isEmpty() && erro->level >= XML_ERR_ERROR)
        *erroAtual = QStringLiteral("linha %1: %2").arg(erro->line).arg(QString::fromUtf8(erro->message).trimmed());
}

// Swallows libxml2's generic messages, which would otherwise go to the standard error output.
void silencia(void *, const char *, ...) {}

// libxml2 keeps the namespace apart from the name, so elements match by local name whatever
// namespace the file declares.
bool chamado(xmlNodePtr no, const char *nome)
{
    return no && no->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(no->name), nome) == 0;
}

// Looks at direct children only and takes the first match; a null parent gives null, which lets
// lookups be chained without tests.
xmlNodePtr filho(xmlNodePtr no, const char *nome)
{
    if (!no)
        return nullptr;
    for (xmlNodePtr f = no->children; f; f = f->next)
        if (chamado(f, nome))
            return f;
    return nullptr;
}

// The first element of a path of children ("ide/nNF").
xmlNodePtr caminho(xmlNodePtr no, std::initializer_list<const char *> nomes)
{
    for (const char *nome : nomes)
        no = filho(no, nome);
    return no;
}

QString texto(xmlNodePtr no)
{
    if (!no)
        return {};
    // xmlNodeGetContent returns an allocated copy that the caller must release with xmlFree, hence
    // the conversion before the release.
    xmlChar *conteudo = xmlNodeGetContent(no);
    const QString t = QString::fromUtf8(reinterpret_cast<const char *>(conteudo)).trimmed();
    xmlFree(conteudo);
    return t;
}

// Every NFe element of the document, in order (not looking inside one).
void procuraNotas(xmlNodePtr no, std::vector<xmlNodePtr> &notas)
{
    for (; no; no = no->next) {
        if (chamado(no, "NFe"))
            notas.push_back(no);
        else if (no->type == XML_ELEMENT_NODE)
            procuraNotas(no->children, notas);
    }
}

// Reads one invoice; `onde` names it (and the item) in a refusal.
class LeitorNota
{
public:
    explicit LeitorNota(xmlNodePtr infNFe) : infNFe_(infNFe) {}

    // A decimal of the layout: digits with an optional point and decimals.
    std::optional<std::pair<std::int64_t, int>> decimal(const QString &t, const QString &campo) const
    {
        // Empty text is no value rather than an error; dinheiro and quantidade turn it into zero.
        if (t.isEmpty())
            return std::nullopt;
        std::int64_t valor = 0;
        // Minus one means that no point has been seen. A second point therefore fails the digit
        // test below and is refused. "12.3450" gives 123450 with 4 decimals, "-5" gives -5 with 0.
        int decimais = -1;
        bool negativo = false;
        for (int i = 0; i < t.size(); ++i) {
            const QChar c = t[i];
            if (i == 0 && c == u'-') {
                negativo = true;
                continue;
            }
            if (c == u'.' && decimais < 0) {
                decimais = 0;
                continue;
            }
            // The size is tested before multiplying: a value up to 2^58 times ten, plus a digit,
            // still fits in 64 bits.
            if (c < u'0' || c > u'9' || valor > (std::int64_t(1) << 58))
                recusa(QStringLiteral("O valor \"%1\" do campo %2%3 não é um número!!!").arg(t, campo, onde_));
            valor = valor * 10 + (c.unicode() - u'0');
            if (decimais >= 0)
                ++decimais;
        }
        return std::pair{negativo ? -valor : valor, std::max(decimais, 0)};
    }

    Money dinheiro(xmlNodePtr no, const char *campo) const
    {
        // The digits and their scale go to Money as integers: "2.00005" arrives as 200005 with 5
        // decimals and, being a tie, becomes 2.0000.
        const auto d = decimal(texto(no), QString::fromLatin1(campo));
        return d ? Money::fromScaled(d->first, d->second, Rounding::HalfEven) : Money();
    }

    Quantity quantidade(xmlNodePtr no, const char *campo) const
    {
        const auto d = decimal(texto(no), QString::fromLatin1(campo));
        return d ? Quantity::fromScaled(d->first, d->second, Rounding::HalfEven) : Quantity();
    }

    // A text to be stored: refused when Latin-1 cannot hold it.
    QString latin1(xmlNodePtr no, const char *campo) const
    {
        const QString t = texto(no);
        if (!encodeLatin1(t))
            recusa(QStringLiteral("O campo %1%2 tem um caractere que não pode ser gravado: \"%3\"!!!")
                       .arg(QString::fromLatin1(campo), onde_, t));
        return t;
    }

    // Only the first ten characters are read, so the time and the UTC offset of dhEmi and dhSaiEnt
    // are dropped without shifting the day. Unreadable text gives no date, not a refusal.
    static std::optional<QDate> data(const QString &t)
    {
        if (t.size() < 10)
            return std::nullopt;
        const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }

    NotaNFe le()
    {
        NotaNFe n;
        xmlNodePtr ide = filho(infNFe_, "ide");
        const QString numero = texto(filho(ide, "nNF"));
        // Set before the other fields are read, so that their refusals can name the invoice.
        onde_ = QStringLiteral(" da nota %1").arg(numero);
        bool ok = false;
        n.nNF = numero.toInt(&ok);
        // An absent nNF fails here too, since empty text does not convert.
        if (!ok)
            recusa(QStringLiteral("O número da nota fiscal \"%1\" não é um número!!!").arg(numero));
        n.serie = latin1(filho(ide, "serie"), "serie");
        n.mod = latin1(filho(ide, "mod"), "mod");
        n.dEmi = data(texto(filho(ide, "dEmi")));
        if (!n.dEmi)
            n.dEmi = data(texto(filho(ide, "dhEmi")));
        n.dSaiEnt = data(texto(filho(ide, "dSaiEnt")));
        if (!n.dSaiEnt)
            n.dSaiEnt = data(texto(filho(ide, "dhSaiEnt")));
        xmlNodePtr emitente = filho(infNFe_, "emit");
        n.documento = latin1(filho(emitente, "CNPJ"), "CNPJ");
        if (n.documento.isEmpty())
            n.documento = latin1(filho(emitente, "CPF"), "CPF");
        n.xNome = latin1(filho(emitente, "xNome"), "xNome");
        n.IE = latin1(filho(emitente, "IE"), "IE");
        n.UF = latin1(caminho(emitente, {"enderEmit", "UF"}), "UF");

        const QString daNota = onde_;
        for (xmlNodePtr det = infNFe_->children; det; det = det->next) {
            if (!chamado(det, "det"))
                continue;
            ItemNFe i;
            // The item is counted by its position among the det elements: with two already read, a
            // refusal says item 3.
            onde_ = daNota + QStringLiteral(", item %1").arg(n.itens.size() + 1);
            xmlNodePtr prod = filho(det, "prod");
            i.cEAN = latin1(filho(prod, "cEAN"), "cEAN");
            i.xProd = latin1(filho(prod, "xProd"), "xProd");
            i.NCM = latin1(filho(prod, "NCM"), "NCM");
            i.uCom = latin1(filho(prod, "uCom"), "uCom");
            i.qCom = quantidade(filho(prod, "qCom"), "qCom");
            i.vUnCom = dinheiro(filho(prod, "vUnCom"), "vUnCom");
            i.vProd = dinheiro(filho(prod, "vProd"), "vProd");
            i.vDesc = dinheiro(filho(prod, "vDesc"), "vDesc");
            xmlNodePtr icms = caminho(det, {"imposto", "ICMS"});
            xmlNodePtr grupo = nullptr;
            // The group inside ICMS has a name that varies with the tax situation (ICMS00,
            // ICMS60...), so the first element is taken whatever it is called, skipping the
            // whitespace nodes. Without one, the fields below stay empty or zero.
            for (xmlNodePtr g = icms ? icms->children : nullptr; g; g = g->next)
                if (g->type == XML_ELEMENT_NODE) {
                    grupo = g;
                    break;
                }
            i.CST = texto(filho(grupo, "CST"));
            i.pRedBC = dinheiro(filho(grupo, "pRedBC"), "pRedBC");
            i.vBC = dinheiro(filho(grupo, "vBC"), "vBC");
            i.pICMS = dinheiro(filho(grupo, "pICMS"), "pICMS");
            i.vICMS = dinheiro(filho(grupo, "vICMS"), "vICMS");
            i.vBCST = dinheiro(filho(grupo, "vBCST"), "vBCST");
            i.vICMSST = dinheiro(filho(grupo, "vICMSST"), "vICMSST");
            i.vIPI = dinheiro(caminho(det, {"imposto", "IPI", "IPITrib", "vIPI"}), "vIPI");
            n.itens.push_back(i);
        }
        // Back to the invoice alone, or a refusal in the totals would name the last item.
        onde_ = daNota;
        xmlNodePtr totais = caminho(infNFe_, {"total", "ICMSTot"});
        n.vBC = dinheiro(filho(totais, "vBC"), "vBC");
        n.vICMS = dinheiro(filho(totais, "vICMS"), "vICMS");
        n.vBCST = dinheiro(filho(totais, "vBCST"), "vBCST");
        n.vST = dinheiro(filho(totais, "vST"), "vST");
        n.vFrete = dinheiro(filho(totais, "vFrete"), "vFrete");
        n.vSeg = dinheiro(filho(totais, "vSeg"), "vSeg");
        n.vOutro = dinheiro(filho(totais, "vOutro"), "vOutro");
        n.vIPI = dinheiro(filho(totais, "vIPI"), "vIPI");
        n.vNF = dinheiro(filho(totais, "vNF"), "vNF");
        return n;
    }

private:
    xmlNodePtr infNFe_;
    QString onde_;
};

} // namespace

std::vector<NotaNFe> leNFe(const QByteArray &conteudo)
{
    // A local static is initialised once even with several threads, so the library is set up
    // before its first use here.
    static const bool iniciado = (xmlInitParser(), true);
    (void)iniciado;
    QString erro;
    erroAtual = &erro;
    // The handlers in force are saved and put back right after the parse, before anything can be
    // refused, so that other users of libxml2 keep theirs.
    xmlGenericErrorFunc generico = xmlGenericError;
    void *contextoGenerico = xmlGenericErrorContext;
    xmlStructuredErrorFunc estruturado = xmlStructuredError;
    void *contextoEstruturado = xmlStructuredErrorContext;
    xmlSetGenericErrorFunc(nullptr, silencia);
    xmlSetStructuredErrorFunc(nullptr, registraErro);
    // XML_PARSE_NONET forbids fetching anything from the network. The unique_ptr frees the tree
    // also when a refusal is thrown below.
    Documento documento(xmlReadMemory(conteudo.constData(), int(conteudo.size()), "nfe.xml", nullptr, XML_PARSE_NONET));
    xmlSetGenericErrorFunc(contextoGenerico, generico);
    xmlSetStructuredErrorFunc(contextoEstruturado, estruturado);
    // The pointer refers to a local variable and must not outlive this call.
    erroAtual = nullptr;
    // A recorded error refuses the file even when libxml2 still built a tree, as it can for a
    // namespace error.
    if (!documento || !erro.isEmpty())
        recusa(QStringLiteral("O arquivo não é um XML válido (%1)!!!")
                   .arg(erro.isEmpty() ? QStringLiteral("vazio") : erro));
    if (documento->intSubset || documento->extSubset)
        recusa(QStringLiteral("O arquivo traz uma declaração de tipo de documento (DOCTYPE)!!!"));

    std::vector<xmlNodePtr> nos;
    procuraNotas(xmlDocGetRootElement(documento.get()), nos);
    std::vector<NotaNFe> notas;
    for (xmlNodePtr nfe : nos)
        if (xmlNodePtr inf = filho(nfe, "infNFe"))
            notas.push_back(LeitorNota(inf).le());
    if (notas.empty())
        recusa(QStringLiteral("O arquivo não contém nenhuma NF-e!!!"));
    return notas;
}

} // namespace dolvero::retaguarda
