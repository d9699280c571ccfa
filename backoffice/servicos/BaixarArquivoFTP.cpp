/*
 * Downloads one file from the FTP account and unpacks it, with a progress window on screen
 * meanwhile. BaixarArquivoFTP asks for the size, fetches the file and then chooses by its
 * extension how to unpack it. A std::exception from any of these steps is logged and comes back as
 * false, so true means the file was both fetched and unpacked.
 */
#include "backoffice/servicos/Compactacao.h"
#include "backoffice/servicos/DescompactaPacote.h"
#include "backoffice/servicos/ServidoresAtualizacao.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/dialogos/TProgresso.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/LogPrograma.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace dolvero::retaguarda {

namespace {

// The path with every "_" taken out of the file's extension.
QString semSublinhado(const QString &caminho)
{
    // Underscores before the last dot stay: "meu_arquivo.exe_" becomes "meu_arquivo.exe".
    const QFileInfo arquivo(caminho);
    const QString nome = arquivo.fileName();
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto < 0)
        return caminho;
    const QString extensao = nome.mid(ponto).remove(QLatin1Char('_'));
    return QDir(arquivo.path()).filePath(nome.left(ponto) + extensao);
}

} // namespace

bool TDatacliente::BaixarArquivoFTP(const QString &arquivo, [[maybe_unused]] bool desconecta, bool subpasta)
{
    const ContaFtp conta = ServidoresAtualizacao::le(pastaPrograma()).arquivos;
    const QFileInfo local(arquivo);
    const QString nome = local.fileName();
    QPointer<TProgresso> progresso;
    try {
        // Asked before the window exists, so a failure here shows none.
        const qint64 tamanho = tamanhoArquivoFtp(conta, nome);
        progresso = new TProgresso;
        progresso->Label1->setText(QStringLiteral("Aguarde... Baixando o arquivo!!!"));
        progresso->show();
        baixaArquivoFtp(
            conta, nome, local.filePath(), [this](qint64 recebidos, qint64 total) { FTPWork(recebidos, total); },
            tamanho);
        // A "PC" file, in upper or lower case, is unpacked as a package into the program's folder
        // or, with subpasta, into a folder beside it that bears its name: "loja.v2.pc" goes to
        // "loja.v2". Other files are decompressed under the name semSublinhado gives.
        const QString extensao = local.suffix();
        if (extensao.compare(QLatin1String("PC"), Qt::CaseInsensitive) != 0)
            descompactaArquivo(local.filePath(), semSublinhado(local.filePath()));
        else if (subpasta)
            descompactaPacote(local.filePath(), QDir(local.path()).filePath(local.completeBaseName()));
        else
            descompactaPacote(local.filePath(), pastaPrograma());
        progresso->close();
        return true;
    } catch (const std::exception &erro) {
        // Null when the size request failed, before the window was made.
        if (progresso)
            progresso->close();
        LogPrograma::registra(QStringLiteral("Falha ao baixar o arquivo %1: %2").arg(nome, exceptionText(erro)));
        return false;
    }
}

} // namespace dolvero::retaguarda
