/*
 * Builds the photo files' base names and finds the file behind one. The name functions add no
 * extension; arquivoFoto tries the extensions on the disk.
 */
#include "backoffice/servicos/FotosClientes.h"

#include "common/texto/TextLayout.h"

#include <QDir>
#include <QFileInfo>

namespace dolvero::retaguarda {

namespace {

QString naPasta(const QString &pasta, const QString &nome)
{
    return pasta + QLatin1Char('/') + nome;
}

} // namespace

QString baseFotoCliente(const QString &pasta, std::int64_t cliente)
{
    // Customer 12 gives "00001200".
    return naPasta(pasta, text::Preenchezerosnumerointeiro(cliente, 6) + QStringLiteral("00"));
}

QString baseFotoAutorizado(const QString &pasta, std::int64_t cliente, std::int64_t numero)
{
    // The test is on the customer's code, not on the person's number: the
    // names already written follow it.
    const QString prefixo = QString::number(cliente).size() == 1 ? QStringLiteral("0") : QString();
    // Customer 7 with person 3 gives "00000703"; customer 12 with person 3 gives "0000123".
    return naPasta(pasta, text::Preenchezerosnumerointeiro(cliente, 6) + prefixo + QString::number(numero));
}

std::optional<QString> arquivoFoto(const QString &base)
{
    const QFileInfo info(base);
    const QDir pasta = info.dir();
    if (!pasta.exists())
        return std::nullopt;
    QStringList presentes;
    // All spellings of .bmp are tried before .jpg, so "x.BMP" wins over "x.jpg".
    for (const char *extensao : {".bmp", ".jpg"}) {
        const QString procurado = info.fileName() + QLatin1String(extensao);
        if (QFileInfo::exists(pasta.filePath(procurado)))
            return pasta.filePath(procurado);
        // The folder is listed only when the exact name is missing, and the list serves both
        // extensions.
        if (presentes.isEmpty())
            presentes = pasta.entryList(QDir::Files);
        for (const QString &nome : presentes) {
            if (nome.compare(procurado, Qt::CaseInsensitive) == 0)
                return pasta.filePath(nome);
        }
    }
    return std::nullopt;
}

} // namespace dolvero::retaguarda
