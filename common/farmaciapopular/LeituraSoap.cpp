/*
 * Reads the bytes of a SOAP answer into a result object and throws when the answer departs from
 * the expected shape. leResposta has the bytes parsed into a tree, walks the envelope, the body
 * and the operation's response, and registers the elements that follow the response by their id.
 * The reader class then fills the object member by member, following references to those elements.
 * Registration must come before the reading, and the check that no registered element was left
 * over must come after it. The parse reports its errors through a thread-local pointer, so parses
 * on different threads keep theirs apart.
 */
#include "common/farmaciapopular/ErroServicoFP.h"
#include "common/farmaciapopular/MensagemSoap.h"
#include "common/farmaciapopular/TiposXsd.h"
#include "common/farmaciapopular/Xml.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <cstring>

namespace dolvero::farmaciapopular::soap {

namespace {

using namespace xml;

// The other overloads end here. [[noreturn]] lets a function that returns a value, such as nulo,
// finish with a refusal and no return after it.
[[noreturn]] void recusa(const QString &motivo)
{
    throw ErroServicoFP(ErroServicoFP::Tipo::RespostaInvalida, motivo);
}

// Where in the answer a value stands ("r.arrMedicamentoDTO[2].qtEstornada"),
// put into words only when the answer is refused.
struct Caminho
{
    // Points to the caller's Caminho instead of copying it, so the parent must outlive the child;
    // here both live on the stack of nested calls.
    const Caminho *pai = nullptr;
    const char *nome = nullptr; // an element's name, or null for an item of a list
    int item = 0;               // the item's number, from 1

    QString texto() const
    {
        // Builds the text from the root down: "r", then the name "lista", then item 2 give
        // "r.lista[2]".
        const QString antes = pai ? pai->texto() : QString();
        if (!nome)
            return antes + QStringLiteral("[%1]").arg(item);
        return antes.isEmpty() ? QString::fromUtf8(nome) : antes + QLatin1Char('.') + QString::fromUtf8(nome);
    }
};

[[noreturn]] void recusa(const Caminho &caminho, const QString &motivo)
{
    recusa(caminho.texto() + QStringLiteral(": ") + motivo);
}

[[noreturn]] void recusa(const char *lugar, const QString &motivo)
{
    recusa(Caminho{nullptr, lugar}, motivo);
}

// Null content counts as blank.
bool branco(const xmlChar *texto)
{
    for (; texto && *texto; ++texto)
        if (*texto != ' ' && *texto != '\t' && *texto != '\n' && *texto != '\r')
            return false;
    return true;
}

// Compares the namespace URI and not the prefix, so the service may choose its prefixes freely.
bool em(xmlNodePtr no, const char *uri)
{
    return no->ns && no->ns->href && std::strcmp(reinterpret_cast<const char *>(no->ns->href), uri) == 0;
}

bool chamado(xmlNodePtr no, const char *nome)
{
    return std::strcmp(reinterpret_cast<const char *>(no->name), nome) == 0;
}

QString nomeDe(xmlNodePtr no)
{
    return no->ns && no->ns->prefix ? q(no->ns->prefix) + QLatin1Char(':') + q(no->name) : q(no->name);
}

// The value of an attribute, in UTF-8 (nullopt when absent); uri null: without a namespace.
std::optional<QByteArray> atributo(xmlNodePtr no, const char *nome, const char *uri)
{
    if (!no->properties)
        return std::nullopt;
    // xmlGetNoNsProp matches an unprefixed attribute alone, so a prefixed "id" or "href" is not
    // taken for ours. Both calls return a copy that must be released with xmlFree.
    xmlChar *valor = uri ? xmlGetNsProp(no, x(nome), x(uri)) : xmlGetNoNsProp(no, x(nome));
    if (!valor)
        return std::nullopt;
    QByteArray texto(reinterpret_cast<const char *>(valor));
    xmlFree(valor);
    return texto;
}

QString citado(const QByteArray &texto)
{
    return QLatin1Char('"') + QString::fromUtf8(texto) + QLatin1Char('"');
}

// The parse running on this thread: its first error ends it.
struct Analise
{
    xmlParserCtxtPtr contexto = nullptr;
    // Empty while no error has been seen; registraErro and analisa both test it as a flag.
    QString erro;
};
// Set by analisa for the length of one parse and null otherwise. registraErro ignores its own
// context argument and finds the parse through this pointer.
thread_local Analise *analiseAtual = nullptr;

void registraErro(void *, xmlErrorPtr erro)
{
    // Warnings are below XML_ERR_ERROR and pass. After the first error the rest are dropped, since
    // they are often mere consequences of it.
    if (!analiseAtual || !analiseAtual->erro.isEmpty() || erro->level < XML_ERR_ERROR)
        return;
    // libxml2 ends its messages with a line break, hence the trim.
    analiseAtual->erro = QStringLiteral("XML inválido na linha %1: %2").arg(erro->line).arg(q(x(erro->message)).trimmed());
    // Nothing after the first fault matters: the parser stops there (but not
    // from inside the input's conversion, which still holds its buffers).
    if (erro->domain == XML_FROM_PARSER || erro->domain == XML_FROM_NAMESPACE)
        xmlStopParser(analiseAtual->contexto);
}

void silencia(void *, const char *, ...) {}

// While it lives, what libxml2 reports on this thread goes to registraErro
// (or nowhere) instead of the standard error output.
class DesvioDeErros
{
public:
    // The current handlers are saved in the initialiser list, which runs before the body installs
    // ours; the other way round, the destructor would restore our own.
    DesvioDeErros()
        : generico_(xmlGenericError), contextoGenerico_(xmlGenericErrorContext), estruturado_(xmlStructuredError),
          contextoEstruturado_(xmlStructuredErrorContext)
    {
        xmlSetGenericErrorFunc(nullptr, silencia);
        xmlSetStructuredErrorFunc(nullptr, registraErro);
    }
    // Also runs when analisa leaves by an exception, so a refused answer does not leave our
    // handlers installed.
    ~DesvioDeErros()
    {
        xmlSetGenericErrorFunc(contextoGenerico_, generico_);
        xmlSetStructuredErrorFunc(contextoEstruturado_, estruturado_);
    }
    // A copy would restore the handlers a second time, perhaps over ones installed since.
    DesvioDeErros(const DesvioDeErros &) = delete;
    DesvioDeErros &operator=(const DesvioDeErros &) = delete;

private:
    xmlGenericErrorFunc generico_;
    void *contextoGenerico_;
    xmlStructuredErrorFunc estruturado_;
    void *contextoEstruturado_;
};

struct LiberaContexto
{
    void operator()(xmlParserCtxtPtr contexto) const { xmlFreeParserCtxt(contexto); }
};

Documento analisa(const QByteArray &corpo)
{
    // libxml2 guesses the encoding from the first bytes and would read UTF-16 without complaint,
    // so these openings are refused before the parse: the two UTF-16 byte order marks, and the
    // zero byte with which unmarked big-endian text starts.
    if (corpo.startsWith("\xFE\xFF") || corpo.startsWith("\xFF\xFE") || corpo.startsWith('\0'))
        recusa(QStringLiteral("a mensagem não está em UTF-8"));
    // A static's initialiser runs once even when several threads arrive together, so the library
    // is initialised before any of them parses here.
    static const bool iniciado = (xmlInitParser(), true);
    (void)iniciado;
    std::unique_ptr<xmlParserCtxt, LiberaContexto> contexto(xmlNewParserCtxt());
    if (!contexto)
        recusa(QStringLiteral("falta memória para ler a mensagem"));
    // Catches what this context reports; the DesvioDeErros below takes what libxml2 sends to its
    // general handlers instead.
    contexto->sax->serror = registraErro;
    Analise analise{contexto.get(), {}};
    analiseAtual = &analise;
    const DesvioDeErros desvio;
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    Documento documento(xmlCtxtReadMemory(contexto.get(), corpo.constData(), int(corpo.size()), "resposta.xml",
                                          nullptr, XML_PARSE_NONET));
    // analise is a local, so the pointer is cleared before the refusals below can leave the
    // function.
    analiseAtual = nullptr;
    // A namespace error, such as an undeclared prefix, clears nsWellFormed and leaves wellFormed
    // set, so both are tested.
    if (!documento || !contexto->wellFormed || !contexto->nsWellFormed || !analise.erro.isEmpty())
        recusa(analise.erro.isEmpty() ? QStringLiteral("XML inválido") : analise.erro);
    // The encoding comes from the XML declaration. Without one XML defaults to UTF-8, so null
    // passes; the upper case lets "utf-8" pass too.
    if (documento->encoding && QByteArray(reinterpret_cast<const char *>(documento->encoding)).toUpper() != "UTF-8")
        recusa(QStringLiteral("a mensagem está em %1, e não em UTF-8").arg(q(documento->encoding)));
    // SOAP 1.1 allows neither a DOCTYPE nor processing instructions in a message.
    if (documento->intSubset || documento->extSubset)
        recusa(QStringLiteral("a mensagem traz uma declaração de tipo de documento (DOCTYPE)"));
    // Looks at the top level alone; inside the elements that are read, elementos and texto refuse
    // an instruction.
    for (xmlNodePtr no = documento->children; no; no = no->next)
        if (no->type == XML_PI_NODE)
            recusa(QStringLiteral("a mensagem traz uma instrução de processamento"));
    return documento;
}

// Reads one answer: registraReferencias first, then le, then verificaReferenciasLidas. The ids
// marked as read are not reset, so a second answer needs a new object.
class Leitor
{
public:
    Leitor(xmlDocPtr documento, const QString &namespaceServico)
        : documento_(documento), servico_(namespaceServico.toUtf8())
    {
    }

    // The elements under the node; any text other than blanks, or an
    // instruction, refuses the answer. Comments are skipped.
    static std::vector<xmlNodePtr> elementos(xmlNodePtr no, const Caminho &caminho)
    {
        std::vector<xmlNodePtr> filhos;
        for (xmlNodePtr filho = no->children; filho; filho = filho->next) {
            switch (filho->type) {
            case XML_ELEMENT_NODE:
                filhos.push_back(filho);
                break;
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                // The indentation between elements arrives as text nodes, so blanks have to pass.
                if (!branco(filho->content))
                    recusa(caminho,
                           QStringLiteral("texto fora de um elemento (\"%1\")").arg(q(filho->content).trimmed().left(40)));
                break;
            case XML_COMMENT_NODE:
                break;
            default:
                recusa(caminho, QStringLiteral("conteúdo inesperado"));
            }
        }
        return filhos;
    }

    // The multiRef elements of the body, by id.
    void registraReferencias(const std::vector<xmlNodePtr> &elementos)
    {
        for (xmlNodePtr no : elementos) {
            // An element after the response can be reached through its id alone, so one without an
            // id is refused at once.
            const auto id = atributo(no, "id", nullptr);
            if (!id)
                recusa("Body", QStringLiteral("elemento inesperado %1").arg(nomeDe(no)));
            // With two elements under one id a reference would be ambiguous, and insert would
            // silently replace the first.
            if (referencias_.contains(*id))
                recusa("Body", QStringLiteral("o id %1 aparece mais de uma vez").arg(citado(*id)));
            referencias_.insert(*id, no);
        }
    }

    // An id that no reference reached is content that the result does not hold; it refuses the
    // answer instead of being dropped.
    void verificaReferenciasLidas() const
    {
        for (auto it = referencias_.cbegin(); it != referencias_.cend(); ++it)
            if (!lidas_.contains(it.key()))
                recusa("Body", QStringLiteral("o elemento de id %1 não faz parte da resposta").arg(citado(it.key())));
    }

    template <class T>
    void le(xmlNodePtr no, T &destino, const Caminho &caminho)
    {
        // Comes first because xsi:nil, xsi:type and the content are taken from the element
        // referred to, not from the one holding the href.
        no = resolve(no, caminho);
        const bool vazio = nulo(no, caminho);
        // elementos also refuses text here, so a nil element may hold blanks and comments at most.
        if (vazio && !elementos(no, caminho).empty())
            recusa(caminho, QStringLiteral("elemento nulo com conteúdo"));
        // A nil element gives an empty string, a zero number, a DataHora without a value or an
        // empty list, while a nil object or list item is refused.
        if constexpr (std::is_same_v<T, QString>) {
            verificaTipo(no, caminho, {{Xsd, "string"}, {Codificacao, "string"}});
            destino = vazio ? QString() : texto(no, caminho);
        } else if constexpr (std::is_same_v<T, QuantidadeFP> || std::is_same_v<T, Money>) {
            verificaTipo(no, caminho, {{Xsd, "double"}, {Codificacao, "double"}});
            destino = vazio ? T() : T::fromRaw(converte(caminho, [&] { return xsd::leDouble(texto(no, caminho)); }));
        } else if constexpr (std::is_same_v<T, qint32>) {
            verificaTipo(no, caminho, {{Xsd, "int"}, {Codificacao, "int"}});
            destino = vazio ? 0 : converte(caminho, [&] { return xsd::leInt(texto(no, caminho)); });
        } else if constexpr (std::is_same_v<T, DataHora>) {
            verificaTipo(no, caminho, {{Xsd, "dateTime"}, {Codificacao, "dateTime"}});
            destino = vazio ? DataHora() : DataHora(converte(caminho, [&] { return xsd::leDataHora(texto(no, caminho)); }));
        } else if constexpr (EhLista<T>::value) {
            using Item = typename T::value_type;
            // A list may be declared as the encoding's generic Array or under the service's own
            // name for the list type.
            verificaTipo(no, caminho, {{Codificacao, "Array"}, {servico_.constData(), Item::TipoLista}});
            destino.clear();
            if (vazio)
                return;
            const std::vector<xmlNodePtr> itens = elementos(no, caminho);
            // The declared size is optional, but when present it must match, so a list that lost
            // items is refused instead of read short.
            if (const auto declarado = atributo(no, "arrayType", Codificacao)) {
                // In "ns1:X[3]" the bracket is at 5 and the size is 8, so mid(6, 1) gives "3".
                // "X[]" and "X[2,3]" fail as numbers, and without a final bracket numero stays
                // false; all are refused.
                const qsizetype abre = declarado->lastIndexOf('[');
                bool numero = false;
                const qsizetype quantos = abre > 0 && declarado->endsWith(']')
                                              ? declarado->mid(abre + 1, declarado->size() - abre - 2).toLongLong(&numero)
                                              : -1;
                if (!numero || quantos < 0)
                    recusa(caminho, QStringLiteral("arrayType inválido (%1)").arg(citado(*declarado)));
                if (quantos != qsizetype(itens.size()))
                    recusa(caminho, QStringLiteral("a lista declara %1 itens e traz %2").arg(quantos).arg(itens.size()));
            }
            destino.resize(itens.size());
            for (std::size_t i = 0; i < itens.size(); ++i) {
                const Caminho item{&caminho, nullptr, int(i + 1)};
                // leObjeto does not follow references, so each item is resolved here. The item's
                // element name is not examined, just its declared type.
                xmlNodePtr alvo = resolve(itens[i], item);
                if (nulo(alvo, item))
                    recusa(item, QStringLiteral("item nulo"));
                leObjeto(alvo, destino[i], item);
            }
        } else {
            static_assert(Classe<T>);
            // The destination is a plain object with no way to say "absent", so nil cannot be
            // represented.
            if (vazio)
                recusa(caminho, QStringLiteral("elemento nulo"));
            leObjeto(no, destino, caminho);
        }
    }

private:
    template <class T>
    void leObjeto(xmlNodePtr no, T &destino, const Caminho &caminho)
    {
        verificaTipo(no, caminho, {{servico_.constData(), T::Tipo}});
        // A member that the answer leaves out keeps its default value; its absence is not an
        // error.
        destino = T();
        // Compares addresses, not text, so campos must pass the same pointer for a member on each
        // visit. That is why campo goes in and not nome, which belongs to the tree.
        QSet<const char *> lidos;
        for (xmlNodePtr filho : elementos(no, caminho)) {
            const char *nome = reinterpret_cast<const char *>(filho->name);
            bool conhecido = false;
            // Members are unqualified: an element in a namespace is left as unknown, even when its
            // name matches.
            if (!filho->ns) {
                T::campos([&](const char *campo, auto membro) {
                    // campos cannot be stopped midway, so once a member has matched, the remaining
                    // visits return here.
                    if (conhecido || std::strcmp(nome, campo) != 0)
                        return;
                    conhecido = true;
                    const Caminho caminhoCampo{&caminho, campo};
                    if (lidos.contains(campo))
                        recusa(caminhoCampo, QStringLiteral("o elemento aparece mais de uma vez"));
                    lidos.insert(campo);
                    // Chooses the reading from the member's type, and comes back to leObjeto for
                    // nested objects and lists.
                    le(filho, destino.*membro, caminhoCampo);
                });
            }
            if (!conhecido)
                recusa(caminho, QStringLiteral("elemento inesperado %1").arg(nomeDe(filho)));
        }
    }

    // The element a reference (href="#id") points to, or the element itself.
    xmlNodePtr resolve(xmlNodePtr no, const Caminho &caminho)
    {
        const auto href = atributo(no, "href", nullptr);
        if (!href)
            return no;
        // Just references inside the message are followed: "#id0" looks up "id0".
        if (!href->startsWith('#'))
            recusa(caminho, QStringLiteral("referência inválida (%1)").arg(citado(*href)));
        if (!elementos(no, caminho).empty())
            recusa(caminho, QStringLiteral("referência com conteúdo"));
        const QByteArray id = href->mid(1);
        xmlNodePtr alvo = referencias_.value(id);
        if (!alvo)
            recusa(caminho, QStringLiteral("referência a um id que não existe (%1)").arg(citado(*href)));
        // One reference for each element keeps the answer a tree, with no object read twice.
        if (lidas_.contains(id))
            recusa(caminho, QStringLiteral("o elemento de id %1 é referido mais de uma vez").arg(citado(id)));
        // le resolves a single step, so a chain of references would leave it with an element that
        // has no content of its own.
        if (atributo(alvo, "href", nullptr))
            recusa(caminho, QStringLiteral("referência a outra referência (%1)").arg(citado(*href)));
        // Marked before the content is read: an element that refers back to itself meets the check
        // above instead of recursing without end.
        lidas_.insert(id);
        return alvo;
    }

    // Accepts the four spellings of an XML Schema boolean; without the attribute the element is
    // not nil.
    static bool nulo(xmlNodePtr no, const Caminho &caminho)
    {
        const auto valor = atributo(no, "nil", Xsi);
        if (!valor)
            return false;
        const QByteArray v = valor->trimmed();
        if (v == "true" || v == "1")
            return true;
        if (v == "false" || v == "0")
            return false;
        recusa(caminho, QStringLiteral("xsi:nil inválido (%1)").arg(citado(*valor)));
    }

    struct Tipo
    {
        // Borrowed for the length of the check. The pointer into servico_ holds because servico_
        // does not change after construction.
        const char *uri;
        const char *nome;
    };

    // The declared xsi:type, when there is one, must be one of these.
    void verificaTipo(xmlNodePtr no, const Caminho &caminho, std::initializer_list<Tipo> aceitos) const
    {
        const auto declarado = atributo(no, "type", Xsi);
        if (!declarado)
            return;
        const QByteArray nome = declarado->trimmed();
        // "xsd:int" splits into "xsd" and "int". Without a colon the index is -1, mid(0) keeps the
        // whole name, and the null prefix below asks for the default namespace.
        const qsizetype doisPontos = nome.indexOf(':');
        const QByteArray prefixo = doisPontos < 0 ? QByteArray() : nome.left(doisPontos);
        const QByteArray local = nome.mid(doisPontos + 1);
        // Searches from the element upwards, since the answer may declare a prefix at any level.
        // An undeclared prefix gives null and ends in the refusal.
        xmlNsPtr ns = xmlSearchNs(documento_, no, doisPontos < 0 ? nullptr : x(prefixo));
        if (ns && ns->href) {
            for (const Tipo &aceito : aceitos)
                if (local == aceito.nome && std::strcmp(reinterpret_cast<const char *>(ns->href), aceito.uri) == 0)
                    return;
        }
        recusa(caminho, QStringLiteral("tipo inesperado (%1)").arg(citado(*declarado)));
    }

    // The text of a simple element: text and CDATA, comments skipped.
    static QString texto(xmlNodePtr no, const Caminho &caminho)
    {
        // A value may be split over several nodes, so the bytes are joined before decoding: "12",
        // a comment and "3" read as "123".
        QByteArray bytes;
        for (xmlNodePtr filho = no->children; filho; filho = filho->next) {
            if (filho->type == XML_TEXT_NODE || filho->type == XML_CDATA_SECTION_NODE)
                bytes += reinterpret_cast<const char *>(filho->content);
            else if (filho->type != XML_COMMENT_NODE)
                recusa(caminho, QStringLiteral("conteúdo inesperado num valor simples"));
        }
        // Stateless makes a sequence cut off at the end an error instead of the start of a next
        // piece.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder converts when its result is turned into a QString, so this must not become
        // auto: hasError would be asked before anything was decoded.
        QString valor = utf8(bytes);
        if (utf8.hasError())
            recusa(caminho, QStringLiteral("texto que não é UTF-8"));
        return valor;
    }

    // Gives the path to an std::invalid_argument from the xsd conversions. A refusal by texto
    // inside the lambda is an ErroServicoFP, which is not caught here and keeps its own message.
    template <class Conversao>
    static auto converte(const Caminho &caminho, Conversao conversao)
    {
        try {
            return conversao();
        } catch (const std::invalid_argument &erro) {
            recusa(caminho, QString::fromUtf8(erro.what()));
        }
    }

    // Borrowed: the tree belongs to leResposta and must outlive the reader.
    xmlDocPtr documento_;
    QByteArray servico_;
    QHash<QByteArray, xmlNodePtr> referencias_;
    // The ids already followed, which serve both to refuse a second reference and to find elements
    // that were never read.
    QSet<QByteArray> lidas_;
};

// Reads the fault leniently, matching local names in any namespace and skipping what it does not
// know, so that the service's reason still reaches the operator.
[[noreturn]] void lancaFalha(xmlNodePtr falha)
{
    QString codigo;
    QString descricao;
    for (xmlNodePtr no = falha->children; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        // Returns an allocated copy of all the text under the node, to be released with xmlFree.
        xmlChar *conteudo = xmlNodeGetContent(no);
        const QString valor = q(conteudo).trimmed();
        xmlFree(conteudo);
        if (chamado(no, "faultcode"))
            codigo = valor;
        else if (chamado(no, "faultstring"))
            descricao = valor;
    }
    // Without a faultstring the code serves as the reason, so "soapenv:Server" alone gives a
    // message ending in it.
    if (descricao.isEmpty())
        descricao = codigo.isEmpty() ? QStringLiteral("falha sem descrição") : codigo;
    throw ErroServicoFP(ErroServicoFP::Tipo::FalhaSoap, descricao, codigo);
}

} // namespace

template <class Resposta>
Resposta leResposta(const QByteArray &corpo, const QString &namespaceServico, const QString &operacao)
{
    const Documento documento = analisa(corpo);
    xmlNodePtr envelope = xmlDocGetRootElement(documento.get());
    if (!envelope || !chamado(envelope, "Envelope") || !em(envelope, Envelope))
        recusa(QStringLiteral("a mensagem não é um envelope SOAP 1.1 (%1)").arg(envelope ? nomeDe(envelope) : QString()));

    Leitor leitor(documento.get(), namespaceServico);
    xmlNodePtr corpoSoap = nullptr;
    for (xmlNodePtr no : Leitor::elementos(envelope, Caminho{nullptr, "Envelope"})) {
        // A header is accepted before the Body alone; once corpoSoap is set, any further element
        // is refused.
        if (!corpoSoap && em(no, Envelope) && chamado(no, "Header"))
            continue; // nothing of ours travels in the header
        if (corpoSoap || !em(no, Envelope) || !chamado(no, "Body"))
            recusa("Envelope", QStringLiteral("elemento inesperado %1").arg(nomeDe(no)));
        corpoSoap = no;
    }
    if (!corpoSoap)
        recusa(QStringLiteral("a mensagem não traz o corpo (Body)"));

    const std::vector<xmlNodePtr> partes = Leitor::elementos(corpoSoap, Caminho{nullptr, "Body"});
    if (partes.empty())
        recusa(QStringLiteral("o corpo (Body) da mensagem está vazio"));
    xmlNodePtr retorno = partes.front();
    // Must precede the check of the response's name, which would otherwise report a fault as an
    // invalid answer and lose its reason.
    if (em(retorno, Envelope) && chamado(retorno, "Fault"))
        lancaFalha(retorno);
    // An operation "x" must be answered by "xResponse" in the service's namespace. The array is
    // kept in a variable because the paths below point into it.
    const QByteArray nomeResposta = operacao.toUtf8() + "Response";
    if (!em(retorno, namespaceServico.toUtf8().constData()) || !chamado(retorno, nomeResposta.constData()))
        recusa("Body", QStringLiteral("a resposta esperada é %1 do namespace %2, e veio %3")
                           .arg(QString::fromUtf8(nomeResposta), namespaceServico,
                                retorno->ns ? QStringLiteral("%1 do namespace %2").arg(q(retorno->name), q(retorno->ns->href))
                                            : q(retorno->name)));
    // The first element is the response itself, so the references start at the second.
    leitor.registraReferencias({partes.begin() + 1, partes.end()});

    const std::vector<xmlNodePtr> resultados = Leitor::elementos(retorno, Caminho{nullptr, nomeResposta.constData()});
    // The result is found by being the sole child; its name is not checked and serves as the root
    // of the paths in errors.
    if (resultados.size() != 1)
        recusa(nomeResposta.constData(), resultados.empty() ? QStringLiteral("a resposta não traz o resultado")
                                                            : QStringLiteral("a resposta traz %1 resultados").arg(resultados.size()));
    Resposta resposta;
    leitor.le(resultados.front(), resposta, Caminho{nullptr, reinterpret_cast<const char *>(resultados.front()->name)});
    leitor.verificaReferenciasLidas();
    return resposta;
}

// Resposta appears in the return type alone and cannot be deduced, so a caller has to name it; a
// new answer type needs its line here in order to link.
template AutorizacaoDTO leResposta(const QByteArray &, const QString &, const QString &);
template ConfirmacaoAutorizacaoDTO leResposta(const QByteArray &, const QString &, const QString &);
template ConfirmacaoRecebimentoDTO leResposta(const QByteArray &, const QString &, const QString &);
template RetornoPesquisaDTO leResposta(const QByteArray &, const QString &, const QString &);
template ConfirmacaoEstornoDTO leResposta(const QByteArray &, const QString &, const QString &);

} // namespace dolvero::farmaciapopular::soap
