/*
 * Sends text to a printer port as raw Latin-1 bytes: the set-up codes, each line followed by CR
 * LF, then one form feed. The whole text is encoded before the port is opened, so a character that
 * cannot be encoded raises PrintingError with nothing sent.
 */
#include "common/printing/ImprimeMatricial.h"

#include "common/printing/PrintingError.h"
#include "common/printing/RawPort.h"
#include "common/text/Latin1.h"

#include <QByteArrayList>

namespace dolvero {

namespace {

constexpr char PrinterSetUp[] = {
    27, 64,  // ESC "@": reset
    27, 77,  // ESC "M": 12 characters per inch
    20,      // DC4: double width off
};
constexpr char LineEnd[] = {13, 10};
constexpr char FormFeed = 12;

} // namespace

void ImprimeMatricial(const QStringList &lines, const QString &portName)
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

    RawPort port(portName);
    // The array is a list of bytes with no closing zero, so sizeof gives exactly the 5 to send.
    port.write(QByteArrayView(PrinterSetUp, sizeof PrinterSetUp));
    for (const QByteArray &line : encoded) {
        port.write(line);
        port.write(QByteArrayView(LineEnd, sizeof LineEnd));
    }
    port.write(QByteArrayView(&FormFeed, 1));
    port.close();
}

} // namespace dolvero
