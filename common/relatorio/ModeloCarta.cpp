/*
 * Merges rows of data into a text template and lays the resulting letters out for either kind of
 * printer. The template's line ends are normalized once on construction; preenche then makes one
 * letter per row, as a list of lines, and relatorio or textoMatricial takes that list. A
 * placeholder naming an unknown set or field raises an exception, so no letters are returned.
 */
#include "common/relatorio/ModeloCarta.h"

#include "common/consulta/FormatoCampo.h"
#include "common/impressora/PrintingError.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace dolvero {

namespace {

// [conjunto."CAMPO"] or [conjunto."CAMPO":formato]
const QRegularExpression &campoDaCarta()
{
    // The doubled bracket is tried first and stands for a literal one, so [[x] comes out as [x].
    // Otherwise the captures are set, field and optional format: [Q."VALOR":0.00] gives Q, VALOR
    // and 0.00. Bracketed text that fits neither form stays in the letter as typed.
    static const QRegularExpression campo(QStringLiteral(R"re(\[\[|\[([A-Za-z0-9_]+)\."([^"]+)"(?::([^\]]*))?\])re"));
    return campo;
}

QString preencheCarta(const QString &texto, const std::map<QString, const fb::Row *> &linhas)
{
    QString carta;
    qsizetype desde = 0;
    QRegularExpressionMatchIterator campos = campoDaCarta().globalMatch(texto);
    while (campos.hasNext()) {
        const QRegularExpressionMatch achado = campos.next();
        carta += texto.mid(desde, achado.capturedStart() - desde);
        desde = achado.capturedEnd();
        if (achado.captured(0) == QStringLiteral("[[")) {
            carta += QLatin1Char('[');
            continue;
        }
        // The set's name must match in case, unlike the field's name below.
        const auto linha = linhas.find(achado.captured(1));
        if (linha == linhas.end())
            throw std::runtime_error(
                QStringLiteral("A carta usa o conjunto %1, que não existe.").arg(achado.captured(1)).toStdString());
        const QString coluna = achado.captured(2);
        const auto &nomes = linha->second->names();
        if (std::none_of(nomes.begin(), nomes.end(),
                         [&](const QString &nome) { return nome.compare(coluna, Qt::CaseInsensitive) == 0; }))
            throw std::runtime_error(QStringLiteral("A carta usa o campo %1.\"%2\", que não existe.")
                                         .arg(achado.captured(1), coluna)
                                         .toStdString());
        carta += formataCampo((*linha->second)[coluna], achado.captured(3)).trimmed();
    }
    return carta + texto.mid(desde);
}

} // namespace

ModeloCarta ModeloCarta::le(const QString &arquivo)
{
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw PrintingError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, file.errorString()));
    return ModeloCarta(QString::fromUtf8(file.readAll()));
}

ModeloCarta::ModeloCarta(QString texto)
    : texto_(std::move(texto))
{
    // Leaves a single kind of line end for the later split, and drops one final line end so that
    // it adds no blank line: "A\r\nB\r\n" becomes two lines.
    texto_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (texto_.endsWith(QLatin1Char('\n')))
        texto_.chop(1);
}

std::vector<QStringList> ModeloCarta::preenche(const QString &conjunto, const std::vector<fb::Row> &linhas,
                                               const std::map<QString, fb::Row> &outros) const
{
    std::map<QString, const fb::Row *> dados;
    for (const auto &[nome, linha] : outros)
        dados[nome] = &linha;
    std::vector<QStringList> cartas;
    for (const fb::Row &linha : linhas) {
        // Set anew for each row and after the other sets, so the letter's own row wins over an
        // entry of the same name in outros.
        dados[conjunto] = &linha;
        cartas.push_back(preencheCarta(texto_, dados).split(QLatin1Char('\n')));
    }
    return cartas;
}

Relatorio ModeloCarta::relatorio(const QString &nome, const std::vector<QStringList> &cartas, double pontos)
{
    Relatorio r(nome);
    r.corpo(pontos);
    std::vector<fb::Value> textos;
    for (const QStringList &carta : cartas)
        textos.emplace_back(carta.join(QLatin1Char('\n')));
    // The group key is the letter's position, not its text: consecutive rows with equal keys form
    // one group, so two identical letters would otherwise merge into one.
    QStringList numerados;
    for (std::size_t n = 0; n < cartas.size(); ++n)
        numerados << QString::number(n);
    std::vector<fb::Row> linhas = SecaoRelatorio::linhasDeTexto(numerados, QStringLiteral("CARTA"));
    // Each letter is a group of its own, so that each starts a page.
    GrupoRelatorio &carta = r.grupo(QStringLiteral("CARTA")).novaPagina();
    // The whole letter prints in the group's header, which starts at 6 mm and stretches to the
    // text. The function holds its own copy of the texts because the report is returned and
    // outlives this call.
    carta.cabecalho(6).valor({0, 0, r.larguraUtil(), 6},
                             [textos](const fb::Row &l) -> fb::Value {
                                 // Turns the row's key back into the position of its text.
                                 return textos[l.string(QStringLiteral("CARTA")).toULongLong()];
                             })
        .estica();
    // The detail band has no height, as the header has already printed everything.
    r.detalhe(0);
    r.dados(std::move(linhas));
    return r;
}

QStringList ModeloCarta::textoMatricial(const std::vector<QStringList> &cartas)
{
    QStringList linhas;
    for (std::size_t n = 0; n < cartas.size(); ++n) {
        // Works on a copy, so the form feed does not reach the caller's letters. It goes before
        // each letter after the first, which leaves none at the end; a letter without lines adds
        // neither text nor form feed.
        QStringList carta = cartas[n];
        if (n > 0 && !carta.isEmpty())
            carta.first().prepend(QLatin1Char('\f'));
        linhas += carta;
    }
    return linhas;
}

} // namespace dolvero
