/*
 * Reads an encoded four-line file about the fiscal printer and rewrites its fourth line, the grand
 * total. Reading and writing share one helper that splits the file into raw byte lines: reading
 * decodes them, while writing carries the first three over still encoded and encodes just the new
 * total. Nothing is kept between calls, so a call works on what is on disk at that moment.
 */
#include "pos/fiscal/ArquivoECF.h"

#include "common/configuracao/GravaArquivo.h"
#include "pos/fiscal/ArquivosInstalacao.h"
#include "pos/fiscal/CriptografiaKelmo.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace dolvero::pos {

namespace {

QString caminhoArquivoECF(const QString &pastaPrograma)
{
    return QDir(pastaPrograma).filePath(ArquivoECF);
}

// The file's lines without their line ends.
QByteArrayList linhasArquivoECF(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, arquivo.errorString()).toStdString());
    // A text that ends in LF splits into one empty piece too many, which is dropped so that it
    // does not count as a line: "a\r\nb\r\n" gives "a" and "b".
    QByteArrayList linhas = arquivo.readAll().split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray &linha : linhas)
        if (linha.endsWith('\r'))
            linha.chop(1);
    return linhas;
}

} // namespace

bool ConteudoArquivoECF::completo() const
{
    return !modelo.isEmpty() && !numeroSerie.isEmpty() && !linha3.isEmpty() && grandeTotal.has_value();
}

std::optional<ConteudoArquivoECF> LeArquivoECF(const QString &pastaPrograma)
{
    const QString caminho = caminhoArquivoECF(pastaPrograma);
    if (!QFileInfo::exists(caminho))
        return std::nullopt;
    const QByteArrayList linhas = linhasArquivoECF(caminho);
    // A missing line reads as an empty string, so a file short of its first three lines gives a
    // value whose completo() is false instead of an exception.
    const auto linha = [&](int i) {
        return i < linhas.size() ? CriptografiaKelmo(QString::fromLatin1(linhas[i]), false) : QString();
    };
    ConteudoArquivoECF conteudo;
    conteudo.modelo = linha(0);
    conteudo.numeroSerie = linha(1);
    conteudo.linha3 = linha(2);
    conteudo.grandeTotal = Money::parse(linha(3).trimmed());
    return conteudo;
}

void GravaGrandeTotalECF(const QString &pastaPrograma, Money total)
{
    const QString caminho = caminhoArquivoECF(pastaPrograma);
    if (!QFileInfo::exists(caminho))
        throw std::runtime_error(QStringLiteral("Arquivo %1 não encontrado!!!").arg(caminho).toStdString());
    QByteArrayList linhas = linhasArquivoECF(caminho);
    if (linhas.size() < 3)
        throw std::runtime_error(QStringLiteral("Arquivo %1 incompleto!!!").arg(caminho).toStdString());
    // A file of exactly three lines gains its fourth here; lines after the fourth are kept.
    while (linhas.size() < 4)
        linhas.append(QByteArray());
    linhas[3] = CriptografiaKelmo(total.format(2), true).toLatin1();
    QString erro;
    if (!gravaArquivoInteiro(caminho, linhas.join("\r\n") + "\r\n", &erro))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, erro).toStdString());
}

} // namespace dolvero::pos
