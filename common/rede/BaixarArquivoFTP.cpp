/*
 * Downloads one file and unpacks it in the way its extension calls for. The size asked of the
 * server serves both the first progress report and the transfer. An exception from any step skips
 * the ones after it, so a failed transfer unpacks nothing.
 */
#include "common/rede/BaixarArquivoFTP.h"

#include "common/compactacao/Compactacao.h"
#include "common/compactacao/DescompactaPacote.h"

#include <QDir>
#include <QFileInfo>

namespace dolvero {

namespace {

// The path with every "_" taken out of the file's extension.
QString semSublinhado(const QString &caminho)
{
    const QFileInfo arquivo(caminho);
    const QString nome = arquivo.fileName();
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto < 0)
        return caminho;
    // The cut is at the last dot, so only the extension changes: "A_B.EXE_" splits into "A_B" and
    // ".EXE_" and gives "A_B.EXE".
    const QString extensao = nome.mid(ponto).remove(QLatin1Char('_'));
    return QDir(arquivo.path()).filePath(nome.left(ponto) + extensao);
}

} // namespace

void baixarArquivoFTP(const ContaFtp &conta, const QString &arquivo, bool subpasta, const QString &pastaPacotes,
                      const ProgressoFtp &progresso)
{
    const QFileInfo local(arquivo);
    const QString nome = local.fileName();
    const qint64 tamanho = tamanhoArquivoFtp(conta, nome);
    if (progresso)
        progresso(0, tamanho);
    baixaArquivoFtp(conta, nome, local.filePath(), progresso, tamanho);
    const QString extensao = local.suffix();
    // suffix() leaves the dot out, and case is ignored, so "x.pc" is a package too.
    if (extensao.compare(QLatin1String("PC"), Qt::CaseInsensitive) != 0)
        descompactaArquivo(local.filePath(), semSublinhado(local.filePath()));
    else if (subpasta)
        descompactaPacote(local.filePath(), QDir(local.path()).filePath(local.completeBaseName()));
    else
        descompactaPacote(local.filePath(), pastaPacotes);
}

} // namespace dolvero
