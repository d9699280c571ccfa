#pragma once

// Reads back the bar codes of pictures and of the files that carry pages as
// pictures (rich text, HTML), with a bar code reader (zbarimg, of
// zbar-tools, installed by ./setup.sh test).

#include "tests/common/relatorio/LeitorPdf.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace dolvero::test {

// The symbols of one symbology (zbarimg's name: "i25" Interleaved 2 of 5,
// "code128") the reader finds in a picture file, sorted and joined by blanks.
inline QString codigosDeBarras(const QString &imagem, const QString &simbologia = QStringLiteral("i25"))
{
    QStringList simbolos = saidaDe(QStringLiteral("zbarimg"),
                                   {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                    QStringLiteral("-S%1.enable").arg(simbologia), imagem})
                               .split(u'\n', Qt::SkipEmptyParts);
    simbolos.sort();
    return simbolos.join(u' ');
}

// The PNG pictures of a rich-text document, each of a whole A4 sheet.
inline std::vector<QByteArray> figurasRtf(const QByteArray &rtf)
{
    std::vector<QByteArray> figuras;
    const QRegularExpression figura(QStringLiteral(
        R"(\\pict\\pngblip\\picw\d+\\pich\d+\\picwgoal11906\\pichgoal16838\s([0-9a-f\s]+)\})"));
    for (const QRegularExpressionMatch &m : figura.globalMatch(QString::fromLatin1(rtf)))
        figuras.push_back(QByteArray::fromHex(m.captured(1).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1()));
    return figuras;
}

// The PNG pictures of an HTML page, each of a whole A4 sheet.
inline std::vector<QByteArray> figurasHtml(const QByteArray &html)
{
    std::vector<QByteArray> figuras;
    const QRegularExpression figura(QStringLiteral(
        R"re(<img alt="Página \d+" style="width: 210mm; height: 297mm" src="data:image/png;base64,([A-Za-z0-9+/=]+)">)re"));
    for (const QRegularExpressionMatch &m : figura.globalMatch(QString::fromUtf8(html)))
        figuras.push_back(QByteArray::fromBase64(m.captured(1).toLatin1()));
    return figuras;
}

} // namespace dolvero::test
