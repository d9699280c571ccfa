/*
 * Sends text lines as raw bytes to a printer port, on pages or on continuous labels. Both entry
 * points hand print their own set-up and ending bytes; print encodes the text, opens the port,
 * writes set-up, lines and ending, and closes it. A refused character stops the work before
 * anything is sent, while a port failure may come after part of the text went out.
 */
#include "common/impressora/ImprimeMatricial.h"

#include "common/impressora/PrintingError.h"
#include "common/impressora/RawPort.h"
#include "common/texto/Latin1.h"

#include <QByteArrayList>

namespace dolvero {

namespace {

constexpr char PrinterSetUp[] = {
    27, 64,  // ESC "@": reset
    27, 77,  // ESC "M": 12 characters per inch
    20,      // DC4: double width off
};
constexpr char CondensedSetUp[] = {
    27, 64,  // ESC "@": reset
    15,      // SI: condensed print
};
constexpr char LineEnd[] = {13, 10};
constexpr char FormFeed = 12;

// Every line as Latin-1; the first that cannot be is refused, naming it.
QByteArrayList encode(const QStringList &lines)
{
    QByteArrayList encoded;
    encoded.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto bytes = encodeLatin1(lines[i]);
        if (!bytes)
            throw PrintingError(QStringLiteral("A linha %1 do texto a imprimir tem um caractere que a "
                                               "impressora não imprime: %2")
                                    .arg(i + 1)
                                    .arg(lines[i]));
        encoded.append(*bytes);
    }
    return encoded;
}

void print(const QStringList &lines, const QString &portName, QByteArrayView setUp, QByteArrayView end)
{
    // Encoding must stay ahead of RawPort: opening a port that is a file path empties that file,
    // and a bad character found later would leave half a printout.
    const QByteArrayList encoded = encode(lines);
    RawPort port(portName);
    port.write(setUp);
    for (const QByteArray &line : encoded) {
        port.write(line);
        port.write(QByteArrayView(LineEnd, sizeof LineEnd));
    }
    if (!end.isEmpty())
        port.write(end);
    // Closed by hand because the destructor drops the result of closing, while close() throws on
    // an error.
    port.close();
}

} // namespace

void ImprimeMatricial(const QStringList &lines, const QString &portName)
{
    print(lines, portName, QByteArrayView(PrinterSetUp, sizeof PrinterSetUp), QByteArrayView(&FormFeed, 1));
}

void ImprimeMatricialContinuo(const QStringList &lines, const QString &portName)
{
    print(lines, portName, QByteArrayView(CondensedSetUp, sizeof CondensedSetUp), {});
}

} // namespace dolvero
