#include "pos/farmaciapopular/ProgramaClienteFP.h"

#include "common/compactacao/Compactacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dolvero::pos {

QString localizaProgramaClienteFP(const QString &pasta)
{
    const QDir dir(pasta);
    for (const QString &nome : dir.entryList(QDir::Files)) {
        if (nome.compare(NomeProgramaClienteFP, Qt::CaseInsensitive) == 0)
            return dir.filePath(nome);
    }
    return {};
}

bool BaixarArquivoFTP(const ContaFtp &conta, const QString &caminho, const ProgressoFtp &progresso)
{
    const QFileInfo info(caminho);
    const QString compactado = caminho + QLatin1Char('_');
    // Only the folder's spelling is kept: the file takes the name in lower case.
    const QString destino = info.dir().filePath(info.fileName().toLower());
    // A file left by an earlier transfer is never taken for this one.
    if (QFileInfo::exists(compactado) && !QFile::remove(compactado))
        return false;
    try {
        const qint64 tamanho = tamanhoArquivoFtp(conta, info.fileName() + QLatin1Char('_'));
        if (progresso)
            progresso(0, tamanho);
        baixaArquivoFtp(conta, info.fileName() + QLatin1Char('_'), compactado, progresso, tamanho);
        descompactaArquivo(compactado, destino);
    } catch (const std::exception &) {
        QFile::remove(compactado);
        return false;
    }
    QFile::setPermissions(destino, QFile::permissions(destino) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return true;
}

} // namespace dolvero::pos
