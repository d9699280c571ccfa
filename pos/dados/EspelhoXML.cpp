/*
 * Copies the terminal's open work between the database and one XML file per table, in both
 * directions. The descriptions in tabelas() drive it all: the SELECT and INSERT texts, the
 * elements written and the conversion of each text read back. Writing takes the rows through
 * escreveEspelho and replaces the file; loading clears the terminal's rows, parses the files with
 * leEspelho and inserts what they held, in the caller's transaction. The two directions share the
 * data module's RecarregandoEspelho flag: while a load runs, a write returns at once, so the files
 * being read are not overwritten.
 */
#include "pos/dados/EspelhoXML.h"

#include "common/configuracao/GravaArquivo.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"

#include <QFile>
#include <QMetaObject>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>

namespace dolvero::pos {

namespace {

using Tipo = TabelaEspelho::Tipo;

// libxml2 takes its strings as unsigned char. The cast converts nothing, so the text must already
// be UTF-8 and live until the call ends.
const xmlChar *x(const char *texto)
{
    return reinterpret_cast<const xmlChar *>(texto);
}

// Frees the whole tree with its document, also when leEspelho throws halfway through a file.
struct LiberaDocumento
{
    void operator()(xmlDocPtr documento) const { xmlFreeDoc(documento); }
};
using Documento = std::unique_ptr<xmlDoc, LiberaDocumento>;

// The order of the columns here is the order of the SELECT, of the INSERT and of the rows
// leEspelho builds, so a column is added or moved in this one place. A file written before a
// column was added is still readable: the column comes back NULL. The list is built at the first
// call and lives until the program ends, which is why references into it may be handed out.
const std::vector<TabelaEspelho> &tabelas()
{
    static const std::vector<TabelaEspelho> lista{
        {EspelhoVendas, QStringLiteral("AUXVENDAS"), QStringLiteral("AUXVENDAS.XML"),
         {{"SEQUENCIAL", Tipo::Inteiro},         {"CAIXA", Tipo::Inteiro},
          {"CODIGOPRODUTO", Tipo::Texto},        {"PRODUTO", Tipo::Texto},
          {"QUANTIDADE", Tipo::Numero},          {"VALORUNITARIO", Tipo::Numero},
          {"SUBTOTAL", Tipo::Numero},            {"DESCONTO", Tipo::Numero},
          {"VALORTOTAL", Tipo::Numero},          {"DATA", Tipo::Data},
          {"ITEM", Tipo::Inteiro},               {"UNIDADE", Tipo::Texto},
          {"TRIBUTACAO", Tipo::Texto},           {"ALIQUOTA", Tipo::Numero},
          {"FRACIONADO", Tipo::Texto},           {"PORCENTAGEMVENDA", Tipo::Numero},
          {"DATAMOVIMENTO", Tipo::Data},         {"NUMEROSERIE", Tipo::Texto},
          {"NUMEROCOO", Tipo::Inteiro},          {"QUANTIDADEDIARIA", Tipo::Numero},
          {"QUANTIDADEEMBALAGEM", Tipo::Numero}, {"DESCONTOUNITARIO", Tipo::Numero},
          {"ACRESCIMOUNITARIO", Tipo::Numero},   {"VALORTOTALUNITARIO", Tipo::Numero},
          {"FABRICACAOPROPRIA", Tipo::Texto},    {"CANCELADO", Tipo::Texto},
          {"VALORITEMAPOSRATEIO", Tipo::Numero}, {"VALORTOTALPACIENTE", Tipo::Numero},
          {"ATENDENTE", Tipo::Inteiro},          {"PREVENDA", Tipo::Inteiro}}},
        {EspelhoCheques, QStringLiteral("AUXCHEQUES"), QStringLiteral("AUXCHEQUES.XML"),
         {{"CAIXA", Tipo::Inteiro}, {"BANCO", Tipo::Texto}, {"AGENCIA", Tipo::Texto}, {"CONTA", Tipo::Texto},
          {"CHEQUENUM", Tipo::Texto}, {"VALOR", Tipo::Numero}, {"CPF", Tipo::Texto}, {"DATAENTRADA", Tipo::Data},
          {"CHEQUEPARA", Tipo::Data}, {"TEF", Tipo::Texto}}},
        {EspelhoCartao, QStringLiteral("AUXCARTAO"), QStringLiteral("AUXCARTAO.XML"),
         {{"CAIXA", Tipo::Inteiro}, {"BANDEIRA", Tipo::Texto}, {"NSU", Tipo::Texto}, {"VALORTOTAL", Tipo::Numero},
          {"TEF", Tipo::Texto}}},
        {EspelhoParcelamento, QStringLiteral("AUXPARCELAMENTO"), QStringLiteral("AUXPARCELAMENTO.XML"),
         {{"CAIXA", Tipo::Inteiro}, {"VENCIMENTO", Tipo::Data}, {"VALOR", Tipo::Numero}}},
        {EspelhoSessao, QStringLiteral("SESSAOCAIXA"), QStringLiteral("SESSAOCAIXA.XML"),
         {{"TERMINAL", Tipo::Inteiro}, {"IDSESSAO", Tipo::Inteiro}, {"ABERTURA", Tipo::Momento},
          {"FECHAMENTO", Tipo::Momento}, {"TROCOINICIAL", Tipo::Numero}, {"OPERADOR", Tipo::Inteiro}}},
    };
    return lista;
}

QStringList nomesDosCampos(const TabelaEspelho &tabela)
{
    QStringList nomes;
    for (const TabelaEspelho::Campo &campo : tabela.campos)
        nomes << QString::fromLatin1(campo.nome);
    return nomes;
}

// An exact numeric as decimal text: "-12.3400".
QString textoNumerico(const fb::Numeric &n)
{
    const bool negativo = n.value < 0;
    // The magnitude as unsigned, so that the smallest 64-bit value keeps its digits.
    const std::uint64_t magnitude = negativo ? 0 - std::uint64_t(n.value) : std::uint64_t(n.value);
    QString digitos = QString::number(magnitude);
    if (n.scale > 0) {
        // Pads with zeros until one digit is left before the point. For value -5 and scale 3, "5"
        // becomes "0005", the point goes in at position 1 and the result is "-0.005".
        if (digitos.size() <= n.scale)
            digitos = QString(n.scale - digitos.size() + 1, u'0') + digitos;
        digitos.insert(digitos.size() - n.scale, u'.');
    }
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

// The inverse of textoNumerico. The scale is the number of decimals written, so trailing zeros
// count: "2.000" gives value 2000 with scale 3, not 2 with scale 0.
std::optional<fb::Numeric> numericoDoTexto(const QString &texto)
{
    const int ponto = texto.indexOf(u'.');
    const QString inteiro = ponto < 0 ? texto : texto.left(ponto);
    const QString decimais = ponto < 0 ? QString() : texto.mid(ponto + 1);
    // An integer part is required: "0.5" is accepted, ".5" and "-.5" are not.
    if (decimais.size() > 9 || inteiro.isEmpty() || inteiro == QLatin1String("-"))
        return std::nullopt;
    // toLongLong ignores spaces at the ends, but the scale would count them: without this test
    // "1.5 " would become 15 with scale 2, that is 0.15.
    for (const QChar c : decimais) {
        if (!c.isDigit())
            return std::nullopt;
    }
    bool ok = false;
    // The sign stays in front of the joined digits, so it holds for the decimals too: "-0.005" is
    // read as "-0005", value -5 with scale 3. A number beyond 64 bits fails here instead of
    // wrapping.
    const qlonglong valor = (inteiro + decimais).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return fb::Numeric{valor, int(decimais.size())};
}

// The value must not be NULL: escreveEspelho leaves those out before calling. The fallbacks apply
// to a value that does not convert to the column's kind.
QString textoDoValor(const fb::Value &valor, Tipo tipo)
{
    switch (tipo) {
    case Tipo::Inteiro:
        return QString::number(fb::toInteger(valor).value_or(0));
    case Tipo::Texto:
        return fb::toText(valor).value_or(QString());
    case Tipo::Numero:
        return textoNumerico(fb::toNumeric(valor).value_or(fb::Numeric{}));
    case Tipo::Data:
        return fb::toDate(valor).value_or(QDate()).toString(Qt::ISODate);
    case Tipo::Momento:
        return fb::toDateTime(valor).value_or(QDateTime()).toString(Qt::ISODateWithMs);
    }
    return {};
}

// No value means that the text does not fit the column's kind, which leEspelho turns into
// EspelhoInvalido. A text column accepts any content, so an empty element is an empty string,
// while a missing element is NULL.
std::optional<fb::Value> valorDoTexto(const QString &texto, Tipo tipo)
{
    switch (tipo) {
    case Tipo::Inteiro: {
        bool ok = false;
        const qlonglong n = texto.toLongLong(&ok);
        return ok ? std::optional<fb::Value>(std::int64_t(n)) : std::nullopt;
    }
    case Tipo::Texto:
        return fb::Value(texto);
    case Tipo::Numero:
        if (const std::optional<fb::Numeric> n = numericoDoTexto(texto))
            return fb::Value(*n);
        return std::nullopt;
    case Tipo::Data: {
        const QDate data = QDate::fromString(texto, Qt::ISODate);
        return data.isValid() ? std::optional<fb::Value>(data) : std::nullopt;
    }
    case Tipo::Momento: {
        // The same format as in textoDoValor, with milliseconds, so that an opening time survives
        // the round trip unchanged to the millisecond.
        const QDateTime momento = QDateTime::fromString(texto, Qt::ISODateWithMs);
        return momento.isValid() ? std::optional<fb::Value>(momento) : std::nullopt;
    }
    }
    return std::nullopt;
}

QString pastaDoPrograma(const TDatacliente &dm)
{
    return withTrailingSlash(dm.pastaPrograma());
}

// With no rows the file is still written, holding just its root element; the rows of a finished
// sale therefore do not stay behind in it.
void gravaArquivo(const TDatacliente &dm, const TabelaEspelho &tabela, const std::vector<fb::Row> &linhas)
{
    QString erro;
    if (!gravaArquivoInteiro(pastaDoPrograma(dm) + tabela.arquivo, escreveEspelho(tabela, linhas), &erro))
        throw std::runtime_error(
            QStringLiteral("Falha ao gravar o arquivo %1!!!\n%2").arg(tabela.arquivo, erro).toStdString());
}

// The terminal's rows of a work table, as the database holds them now. The
// statement of each table is kept by the data module, prepared once per
// connection.
std::vector<fb::Row> linhasDoTerminal(TDatacliente &dm, const TabelaEspelho &tabela, int terminal)
{
    // The dataset is looked up by its name, "EspelhoAUXVENDAS" for instance, among the direct
    // children of the data module. It has to be created with that same name and parent, or each
    // call would build another one.
    const QString nome = QStringLiteral("Espelho") + tabela.tabela;
    Consulta *consulta = dm.findChild<Consulta *>(nome, Qt::FindDirectChildrenOnly);
    if (!consulta) {
        // The instalments have their due date to order by. SEQUENCIAL orders the other tables even
        // where it is not a column of the file, as with the cheques and cards. This order matters
        // later: insereLinhas draws the new AUXVENDAS keys in the order of the file.
        const QString ordem = tabela.codigo == EspelhoParcelamento ? QStringLiteral("ORDER BY VENCIMENTO")
                                                                   : QStringLiteral("ORDER BY SEQUENCIAL");
        consulta = new Consulta(dm.IBDolvero, dm.IB_TransPrincipal, nome,
                                QStringLiteral("SELECT %1 FROM %2")
                                    .arg(nomesDosCampos(tabela).join(QStringLiteral(", ")), tabela.tabela),
                                {QStringLiteral("WHERE CAIXA = :CAIXA")}, ordem, &dm);
    }
    // Closed before the parameter is set, so that opening runs the query again and sees the rows
    // as they are now. The rows are taken into the result before the second close.
    consulta->fecha();
    consulta->parametro(QStringLiteral("CAIXA"), std::int64_t(terminal));
    consulta->abre();
    std::vector<fb::Row> linhas = consulta->linhas();
    consulta->fecha();
    return linhas;
}

// Inserts the file's rows into the table (AUXVENDAS with new keys).
void insereLinhas(TDatacliente &dm, fb::Transaction &transacao, const TabelaEspelho &tabela,
                  const std::vector<fb::Row> &linhas)
{
    QStringList colunas = nomesDosCampos(tabela);
    // One placeholder per column, in column order. The generator expression that replaces one of
    // them takes no parameter, so the loop below pushes a value only where "?" remained: AUXVENDAS
    // has 30 columns and 29 parameters.
    QStringList valores(colunas.size(), QStringLiteral("?"));
    if (tabela.codigo == EspelhoVendas) {
        // The key comes from the generator: the stored one belongs to the server.
        const int sequencial = int(colunas.indexOf(QStringLiteral("SEQUENCIAL")));
        valores[sequencial] = QStringLiteral("NEXT VALUE FOR GEN_AUXVENDAS_SEQUENCIAL");
    }
    // Only names from tabelas() enter the statement's text; what the file held travels as
    // parameters.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabela.tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
    for (const fb::Row &linha : linhas) {
        std::vector<fb::Value> parametros;
        for (int i = 0; i < colunas.size(); ++i) {
            if (valores[i] == QLatin1String("?"))
                parametros.push_back(linha[colunas[i]]);
        }
        dm.IBDolvero.execute(transacao, sql, parametros);
    }
}

} // namespace

// EspelhoTrabalho (0) stands for four tables and has no description of its own, so it raises here
// like an unknown code. Callers that accept 0 must expand it first, as GravaEspelhoXML does.
const TabelaEspelho &tabelaEspelho(int codigo)
{
    for (const TabelaEspelho &tabela : tabelas()) {
        if (tabela.codigo == codigo)
            return tabela;
    }
    throw std::invalid_argument("código de espelho desconhecido: " + std::to_string(codigo));
}

QByteArray escreveEspelho(const TabelaEspelho &tabela, const std::vector<fb::Row> &linhas)
{
    Documento documento(xmlNewDoc(x("1.0")));
    xmlNodePtr raiz = xmlNewDocNode(documento.get(), nullptr, x("ESPELHO"), nullptr);
    xmlDocSetRootElement(documento.get(), raiz);
    xmlNewProp(raiz, x("TABELA"), x(tabela.tabela.toUtf8().constData()));
    for (const fb::Row &linha : linhas) {
        xmlNodePtr no = xmlNewChild(raiz, nullptr, x("LINHA"), nullptr);
        for (const TabelaEspelho::Campo &campo : tabela.campos) {
            // Columns are found by name, so the row may come from a dataset with more columns or
            // another order. A row without a column list, or without this column, is treated as if
            // the value were NULL.
            const int indice = linha.columns() ? linha.columns()->find(QString::fromLatin1(campo.nome)) : -1;
            if (indice < 0 || fb::isNull(linha.at(indice)))
                continue;
            // xmlNewTextChild escapes the text.
            xmlNewTextChild(no, nullptr, x(campo.nome),
                            x(textoDoValor(linha.at(indice), campo.tipo).toUtf8().constData()));
        }
    }
    xmlChar *bytes = nullptr;
    int tamanho = 0;
    // libxml2 allocates the buffer, so it is copied and then released with xmlFree. The last
    // argument asks for indentation; the blank text nodes this adds are skipped by leEspelho,
    // which looks at elements only.
    xmlDocDumpFormatMemoryEnc(documento.get(), &bytes, &tamanho, "UTF-8", 1);
    if (!bytes)
        throw std::bad_alloc();
    QByteArray conteudo(reinterpret_cast<const char *>(bytes), tamanho);
    xmlFree(bytes);
    return conteudo;
}

std::vector<fb::Row> leEspelho(const TabelaEspelho &tabela, const QByteArray &conteudo)
{
    // Builds the exception without throwing it, so that each "throw" stays visible where the
    // reading stops.
    const auto invalido = [&tabela](const QString &falha) {
        return EspelhoInvalido(QStringLiteral("O arquivo %1 é inválido: %2!!!").arg(tabela.arquivo, falha).toStdString());
    };
    // The options keep the parser off the network and silence libxml2's own messages. A malformed
    // file shows up just as a null document, which is reported below.
    Documento documento(xmlReadMemory(conteudo.constData(), int(conteudo.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!documento)
        throw invalido(QStringLiteral("não é um documento XML"));
    xmlNodePtr raiz = xmlDocGetRootElement(documento.get());
    if (!raiz || xmlStrcmp(raiz->name, x("ESPELHO")) != 0)
        throw invalido(QStringLiteral("falta o elemento ESPELHO"));
    {
        // xmlGetProp returns a copy to be freed, or null without the attribute, and then no table
        // matches. The test refuses another table's file stored under this name before any of its
        // rows is looked at.
        xmlChar *nome = xmlGetProp(raiz, x("TABELA"));
        const QString tabelaDoArquivo = nome ? QString::fromUtf8(reinterpret_cast<const char *>(nome)) : QString();
        xmlFree(nome);
        if (tabelaDoArquivo != tabela.tabela)
            throw invalido(QStringLiteral("é da tabela \"%1\"").arg(tabelaDoArquivo));
    }

    const QStringList nomes = nomesDosCampos(tabela);
    // One column list shared by all the rows of the file.
    const auto colunas = std::make_shared<const std::vector<QString>>(nomes.begin(), nomes.end());
    std::vector<fb::Row> linhas;
    int numero = 0;
    for (xmlNodePtr no = raiz->children; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrcmp(no->name, x("LINHA")) != 0)
            throw invalido(QStringLiteral("elemento inesperado %1").arg(QString::fromUtf8(reinterpret_cast<const char *>(no->name))));
        ++numero;
        // One value per column from the start, each NULL until its element is met. The elements of
        // a row may therefore come in any order, and of a repeated one the last counts.
        std::vector<fb::Value> valores(tabela.campos.size());
        for (xmlNodePtr campo = no->children; campo; campo = campo->next) {
            if (campo->type != XML_ELEMENT_NODE)
                continue;
            const QString nome = QString::fromUtf8(reinterpret_cast<const char *>(campo->name));
            // For an unknown name std::find stops at the end and the index equals the number of
            // columns, which the next test refuses.
            const int indice = int(std::find(colunas->begin(), colunas->end(), nome) - colunas->begin());
            if (indice >= int(colunas->size()))
                throw invalido(QStringLiteral("linha %1, campo desconhecido %2").arg(numero).arg(nome));
            // The content comes back with its entities resolved, undoing the escaping of the
            // writer, in a copy that has to be freed.
            xmlChar *conteudoCampo = xmlNodeGetContent(campo);
            const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(conteudoCampo));
            xmlFree(conteudoCampo);
            const std::optional<fb::Value> valor = valorDoTexto(texto, tabela.campos[std::size_t(indice)].tipo);
            if (!valor)
                throw invalido(QStringLiteral("linha %1, campo %2 \"%3\"").arg(numero).arg(nome, texto));
            valores[std::size_t(indice)] = *valor;
        }
        linhas.emplace_back(colunas, std::move(valores));
    }
    return linhas;
}

void GravaEspelhoXML(TDatacliente &dm, int codigo, const fb::Row *sessao)
{
    if (dm.RecarregandoEspelho)
        return;
    if (codigo == EspelhoSessao) {
        // A row handed in wins over the dataset's current one: after a commit the dataset may
        // stand elsewhere. With neither, the file is written without rows.
        const fb::Row *linha = sessao ? sessao : dm.TBSessaoCaixa.linhaAtual();
        std::vector<fb::Row> linhas;
        if (linha)
            linhas.push_back(*linha);
        gravaArquivo(dm, tabelaEspelho(EspelhoSessao), linhas);
        return;
    }
    // Every file from the terminal's rows, whether or not a window has its
    // dataset open: a form that closed its dataset (the cheques', the
    // cards') leaves rows a sale recorded or cancelled has removed, which
    // the file must not keep. A program that has not read its terminal has
    // no work of its own to copy: it would replace the files with another
    // terminal's rows.
    if (!dm.terminal())
        return;
    const int terminal = dm.terminal()->caixa;
    // Code 0 passes for all four tables, any other code for its own only: 2 rewrites
    // AUXCHEQUES.XML and nothing else. A file that fails raises at once, and the tables after it
    // are not written in this call.
    for (int tabela : {EspelhoVendas, EspelhoCheques, EspelhoCartao, EspelhoParcelamento}) {
        if (codigo != EspelhoTrabalho && codigo != tabela)
            continue;
        gravaArquivo(dm, tabelaEspelho(tabela), linhasDoTerminal(dm, tabelaEspelho(tabela), terminal));
    }
}

void RecarregaEspelhoXML(TDatacliente &dm, int modo, fb::Transaction &transacao, int terminal)
{
    // Resets the flag on every way out, exceptions included; left set, it would silence every
    // later write of the mirror.
    struct Recarregando
    {
        explicit Recarregando(TDatacliente &d) : dm(d) { dm.RecarregandoEspelho = true; }
        ~Recarregando() { dm.RecarregandoEspelho = false; }
        TDatacliente &dm;
    } recarregando(dm);

    const std::vector<fb::Value> doTerminal{std::int64_t(terminal)};
    // Removes an open session of the terminal even when its IDSESSAO is not in the file. In the
    // other modes only sessions whose key the file holds are replaced, further down.
    if (modo == 0)
        dm.IBDolvero.execute(transacao,
                             QStringLiteral("DELETE FROM SESSAOCAIXA WHERE TERMINAL = ? AND FECHAMENTO IS NULL"),
                             doTerminal);
    // All four tables are cleared before a file is read, so a table whose file does not exist ends
    // up empty for this terminal.
    for (int codigo : {EspelhoVendas, EspelhoCheques, EspelhoCartao, EspelhoParcelamento})
        dm.IBDolvero.execute(transacao, QStringLiteral("DELETE FROM %1 WHERE CAIXA = ?").arg(tabelaEspelho(codigo).tabela),
                             doTerminal);

    const QString pasta = pastaDoPrograma(dm);
    // A file that is not there means nothing to load; one that is there but cannot be opened
    // raises. Treating both alike would drop the terminal's work without a word.
    const auto leArquivo = [&pasta](const TabelaEspelho &tabela) -> std::optional<std::vector<fb::Row>> {
        QFile arquivo(pasta + tabela.arquivo);
        if (!arquivo.exists())
            return std::nullopt;
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EspelhoInvalido(QStringLiteral("Não foi possível ler o arquivo %1: %2!!!")
                                      .arg(tabela.arquivo, arquivo.errorString())
                                      .toStdString());
        return leEspelho(tabela, arquivo.readAll());
    };

    for (int codigo : {EspelhoVendas, EspelhoCheques, EspelhoCartao, EspelhoParcelamento}) {
        const TabelaEspelho &tabela = tabelaEspelho(codigo);
        if (const std::optional<std::vector<fb::Row>> linhas = leArquivo(tabela))
            insereLinhas(dm, transacao, tabela, *linhas);
    }
    const TabelaEspelho &sessao = tabelaEspelho(EspelhoSessao);
    if (const std::optional<std::vector<fb::Row>> linhas = leArquivo(sessao)) {
        // Session rows keep the key they have in the file, unlike the sale items, so a row already
        // stored under that key has to go before the insert.
        for (const fb::Row &linha : *linhas) {
            dm.IBDolvero.execute(transacao, QStringLiteral("DELETE FROM SESSAOCAIXA WHERE TERMINAL = ? AND IDSESSAO = ?"),
                                 {linha[QStringLiteral("TERMINAL")], linha[QStringLiteral("IDSESSAO")]});
        }
        insereLinhas(dm, transacao, sessao, *linhas);
    }
}

void GravaEspelhoAposGravacao(TDatacliente &dm, int codigo, const fb::Row *sessao)
{
    try {
        GravaEspelhoXML(dm, codigo, sessao);
    } catch (const std::exception &falha) {
        // Told once what is under way has finished.
        const std::string texto = exceptionText(falha).toStdString();
        // Only the text is captured, because the exception no longer exists when the queued call
        // runs. With the data module as context, Qt drops the call if the module is destroyed
        // first.
        QMetaObject::invokeMethod(
            &dm, [texto] { reportException(nullptr, std::runtime_error(texto)); }, Qt::QueuedConnection);
    }
}

} // namespace dolvero::pos
