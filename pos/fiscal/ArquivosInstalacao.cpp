/*
 * Builds in memory the content of the two encoded files placed at installation, and writes a given
 * content into a folder. The content functions check their input and hand pairs of description and
 * value to one encoder; the order of the pairs becomes the line numbers that the reading code
 * relies on. A refused value throws before there are bytes to write.
 */
#include "pos/fiscal/ArquivosInstalacao.h"

#include "common/configuracao/GravaArquivo.h"
#include "pos/servicos/VersaoPrograma.h"
#include "pos/fiscal/CriptografiaKelmo.h"
#include "pos/fiscal/DadosDesenvolvedor.h"

#include <QDir>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace dolvero::pos {

namespace {

// Each value encoded on a line of its own; a value the encoding would lose
// characters of is refused, naming it.
QByteArray linhas(const std::vector<std::pair<QString, QString>> &valores)
{
    QByteArray conteudo;
    for (const auto &[descricao, valor] : valores) {
        if (!CodificavelKelmo(valor))
            throw ValorRecusado(
                QStringLiteral("%1 \"%2\" contém caracteres que o arquivo não aceita: use só letras, números, "
                               "espaços e os sinais / . - = ,!!!")
                    .arg(descricao, valor));
        // The line end is added even when the value is empty, so the values after it keep their
        // line numbers.
        conteudo += CriptografiaKelmo(valor, true).toLatin1() + "\r\n";
    }
    return conteudo;
}

// Blanks alone count as empty. The value itself is not changed: the callers trim it when they put
// it in the list.
void exigido(const QString &descricao, const QString &valor)
{
    if (valor.trimmed().isEmpty())
        throw ValorRecusado(QStringLiteral("%1 não pode ficar em branco!!!").arg(descricao));
}

} // namespace

QByteArray ConteudoDadosKelmo(const QString &laudo)
{
    exigido(QStringLiteral("O número do laudo"), laudo);
    const Versao versao = versaoKelmoPDV();
    return linhas({
        {QStringLiteral("O CNPJ"), DadosDesenvolvedor::CNPJ},
        {QStringLiteral("A inscrição estadual"), DadosDesenvolvedor::InscricaoEstadual},
        {QStringLiteral("A inscrição municipal"), DadosDesenvolvedor::InscricaoMunicipal},
        {QStringLiteral("A razão social"), DadosDesenvolvedor::RazaoSocial},
        {QStringLiteral("O nome do programa"), DadosDesenvolvedor::NomePrograma},
        {QStringLiteral("A versão"), QStringLiteral("%1.%2").arg(versao.maior).arg(versao.menor)},
        {QStringLiteral("O MD5"), QString()},
        {QStringLiteral("O número do laudo"), laudo.trimmed()},
    });
}

QByteArray ConteudoECF(const QString &modelo, const QString &numeroSerie, int caixa)
{
    exigido(QStringLiteral("O modelo da impressora"), modelo);
    exigido(QStringLiteral("O número de série"), numeroSerie);
    if (caixa <= 0)
        throw ValorRecusado(QStringLiteral("O número do caixa deve ser maior que zero!!!"));
    // LeArquivoECF reads these lines by position, and completo() needs the first three filled. The
    // "0,00" is a starting value that GravaGrandeTotalECF replaces later.
    return linhas({
        {QStringLiteral("O modelo da impressora"), modelo.trimmed()},
        {QStringLiteral("O número de série"), numeroSerie.trimmed()},
        {QStringLiteral("O número do caixa"), QString::number(caixa)},
        {QStringLiteral("O grande total"), QStringLiteral("0,00")},
    });
}

void GravaArquivoInstalacao(const QString &pasta, const QString &nome, const QByteArray &conteudo, bool substitui)
{
    // The folder is not created here, so a mistyped one is reported instead of receiving the file.
    if (!QFileInfo(pasta).isDir())
        throw std::runtime_error(QStringLiteral("A pasta %1 não existe!!!").arg(pasta).toStdString());
    const QString caminho = QDir(pasta).filePath(nome);
    if (QFileInfo::exists(caminho) && !substitui)
        throw std::runtime_error(
            QStringLiteral("O arquivo %1 já existe: use --substitui para trocá-lo!!!").arg(caminho).toStdString());
    QString erro;
    if (!gravaArquivoInteiro(caminho, conteudo, &erro))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, erro).toStdString());
}

} // namespace dolvero::pos
