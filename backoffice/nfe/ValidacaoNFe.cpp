/*
 * Checks XML documents against schema files and collects libxml2's messages as text. valida()
 * calls erros(), which gets the parsed schema from a cache shared by the whole program, parses the
 * document and validates it. An empty list is the only sign of a valid document, so each failing
 * path has to leave a message or throw.
 */
#include "backoffice/nfe/ValidacaoNFe.h"

#include "backoffice/nfe/ErroNFe.h"

#include <QDir>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace dolvero::retaguarda {

namespace {

// The schema comes from libxml2 and must go back through its own free function, not delete.
struct LiberaEsquemaNFe
{
    void operator()(xmlSchema *esquema) const { xmlSchemaFree(esquema); }
};

// Guards the map below. It is held while a schema is being parsed, so two threads asking for the
// same file parse it once, the second waiting for the first.
std::mutex travaEsquemasNFe;
// Keyed by the path as given. Entries are never removed, which is why esquemaNFe() can return a
// bare pointer that stays good after the lock is released.
std::map<QString, std::unique_ptr<xmlSchema, LiberaEsquemaNFe>> esquemasLidosNFe;

// Called by libxml2 for each error, with the list passed at registration as `dados`. The messages
// end in a line break, hence the trim.
void juntaMensagemValidacao(void *dados, const xmlError *erro)
{
    auto &mensagens = *static_cast<QStringList *>(dados);
    if (erro && erro->message)
        mensagens << QString::fromUtf8(erro->message).trimmed();
}

// The schema of the file, read the first time it is asked for.
xmlSchema *esquemaNFe(const QString &arquivo)
{
    const std::lock_guard trava(travaEsquemasNFe);
    auto achado = esquemasLidosNFe.find(arquivo);
    if (achado != esquemasLidosNFe.end())
        return achado->second.get();
    if (!QFileInfo::exists(arquivo))
        throw ErroNFe(QStringLiteral("O arquivo de schema \"%1\" não foi encontrado.").arg(arquivo));
    QStringList mensagens;
    xmlSchemaParserCtxt *contexto = xmlSchemaNewParserCtxt(QFile::encodeName(arquivo).constData());
    xmlSchemaSetParserStructuredErrors(contexto, reinterpret_cast<xmlStructuredErrorFunc>(&juntaMensagemValidacao),
                                       &mensagens);
    xmlSchema *esquema = xmlSchemaParse(contexto);
    xmlSchemaFreeParserCtxt(contexto);
    // A failed reading throws before anything is stored, so the next request tries the file again.
    if (!esquema)
        throw ErroNFe(QStringLiteral("O arquivo de schema \"%1\" não pôde ser lido: %2")
                          .arg(arquivo, mensagens.join(QLatin1Char(' '))));
    esquemasLidosNFe.emplace(arquivo, std::unique_ptr<xmlSchema, LiberaEsquemaNFe>(esquema));
    return esquema;
}

} // namespace

ValidacaoNFe::ValidacaoNFe(QString pastaEsquemas) : pasta_(std::move(pastaEsquemas)) {}

// For a program in /app, /app/Schemas wins if it holds the file itself; otherwise the first
// subfolder in name order that holds it. When none does, /app/Schemas is still returned and the
// failure shows up later, as the missing file error of esquemaNFe().
QString ValidacaoNFe::pastaDoPrograma(const QString &pastaPrograma)
{
    const QDir pasta(QDir(pastaPrograma).filePath(QStringLiteral("Schemas")));
    if (pasta.exists(EsquemaNFe))
        return pasta.path();
    const QStringList dentro = pasta.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &nome : dentro)
        if (QFileInfo::exists(pasta.filePath(nome + QLatin1Char('/') + EsquemaNFe)))
            return pasta.filePath(nome);
    return pasta.path();
}

QStringList ValidacaoNFe::erros(const QByteArray &documento, const QString &esquema) const
{
    // Fetched before the document is parsed, so an exception about the schema leaves no document
    // to free.
    xmlSchema *lido = esquemaNFe(QDir(pasta_).filePath(esquema));
    QStringList mensagens;
    // The options keep the parser off the network and stop it from printing its errors; the size
    // is passed because the bytes are read by length.
    xmlDoc *doc = xmlReadMemory(documento.constData(), int(documento.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Text that is not well-formed XML ends here with one message, without reaching the schema.
    if (!doc) {
        const xmlError *erro = xmlGetLastError();
        mensagens << (erro && erro->message ? QString::fromUtf8(erro->message).trimmed()
                                            : QStringLiteral("O documento não é um XML válido."));
        return mensagens;
    }
    xmlSchemaValidCtxt *contexto = xmlSchemaNewValidCtxt(lido);
    xmlSchemaSetValidStructuredErrors(contexto, reinterpret_cast<xmlStructuredErrorFunc>(&juntaMensagemValidacao),
                                      &mensagens);
    const int resultado = xmlSchemaValidateDoc(contexto, doc);
    xmlSchemaFreeValidCtxt(contexto);
    xmlFreeDoc(doc);
    // The result is 0 only for a valid document, and an internal failure may report no message;
    // without this line valida() would take that empty list as success.
    if (resultado != 0 && mensagens.isEmpty())
        mensagens << QStringLiteral("O documento não confere com o schema %1.").arg(esquema);
    return mensagens;
}

void ValidacaoNFe::valida(const QByteArray &documento, const QString &esquema) const
{
    const QStringList mensagens = erros(documento, esquema);
    if (!mensagens.isEmpty())
        throw ErroNFe(QStringLiteral("Falha na validação do XML:\n") + mensagens.join(QLatin1Char('\n')));
}

} // namespace dolvero::retaguarda
