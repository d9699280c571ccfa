/*
 * Finds a client certificate by serial number among the PKCS#12 files of one folder. The wanted
 * number is first brought to a canonical form, then the folder is listed and its files are opened
 * in turn until one carries that number. Nothing is kept between calls, so a file added to the
 * folder is seen by the next search. The refusals raised here are ErroRede of type Certificado.
 */
#include "common/rede/RepositorioCertificados.h"

#include "common/rede/ErroRede.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace dolvero {

RepositorioCertificados::RepositorioCertificados(QString pasta) : pasta_(std::move(pasta)) {}

QString RepositorioCertificados::normalizaNumeroSerie(const QString &numeroSerie)
{
    QString digitos;
    for (const QChar c : numeroSerie) {
        if (c.isSpace() || c == QLatin1Char(':') || c == QLatin1Char('-'))
            continue;
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return {};
        digitos += c.toUpper();
    }
    if (digitos.isEmpty())
        return {};
    // The last digit is kept even when it is zero: "00:5a" gives "5A", and "000" gives "0" rather
    // than the empty text, which stands for an invalid number.
    qsizetype zeros = 0;
    while (zeros < digitos.size() - 1 && digitos[zeros] == QLatin1Char('0'))
        ++zeros;
    return digitos.mid(zeros);
}

QStringList RepositorioCertificados::arquivos() const
{
    QStringList caminhos;
    if (pasta_.isEmpty())
        return caminhos;
    for (const QFileInfo &arquivo : QDir(pasta_).entryInfoList(QDir::Files, QDir::Name)) {
        const QString extensao = arquivo.suffix();
        if (extensao.compare(QLatin1String("pfx"), Qt::CaseInsensitive) == 0 ||
            extensao.compare(QLatin1String("p12"), Qt::CaseInsensitive) == 0)
            caminhos << arquivo.filePath();
    }
    return caminhos;
}

CertificadoCliente RepositorioCertificados::certificado(const QString &numeroSerie, const QString &senha) const
{
    const auto recusa = [](const QString &motivo) { return ErroRede(ErroRede::Tipo::Certificado, motivo); };
    const QString procurado = normalizaNumeroSerie(numeroSerie);
    if (procurado.isEmpty())
        throw recusa(numeroSerie.trimmed().isEmpty()
                         ? QStringLiteral("o número de série do certificado digital não foi informado")
                         : QStringLiteral("\"%1\" não é um número de série de certificado").arg(numeroSerie));
    const QDir pasta(pasta_);
    // The empty path needs its own test, because QDir takes it for the current directory, which
    // exists.
    if (pasta_.isEmpty() || !pasta.exists())
        throw recusa(QStringLiteral("a pasta de certificados %1 não existe").arg(pasta_));

    QStringList fechados;
    for (const QString &arquivo : arquivos()) {
        try {
            CertificadoCliente certificado = CertificadoCliente::doArquivo(arquivo, senha);
            if (certificado.numeroSerie() == procurado)
                return certificado;
        } catch (const ErroRede &) {
            // Only files that failed to open are noted. One that opens but carries another number
            // is passed over, so the final message does not list it.
            fechados << QFileInfo(arquivo).fileName();
        }
    }
    QString motivo = QStringLiteral("nenhum certificado de número de série %1 na pasta %2").arg(procurado, pasta_);
    if (!fechados.isEmpty())
        motivo += QStringLiteral(" (não foi possível abrir %1 com a senha informada)").arg(fechados.join(QStringLiteral(", ")));
    throw recusa(motivo);
}

} // namespace dolvero
