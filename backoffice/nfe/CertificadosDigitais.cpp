/*
 * Keeps the signing certificates as pairs of files in one folder, a PKCS#12 file and the password
 * that opens it. importa proves the password on the source file, closes the folder to others and
 * writes the pair; lista and certificado walk the folder and skip what has no password or does not
 * open. The only state is the folder's path, so each call reads the disk afresh. Refusals raised
 * here leave through recusa as ErroRede of type Certificado.
 */
#include "backoffice/nfe/CertificadosDigitais.h"

#include "common/configuracao/GravaArquivo.h"
#include "common/rede/ErroRede.h"
#include "common/rede/RepositorioCertificados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace dolvero::retaguarda {

namespace {

// Read and write for the owner and nothing for group or others.
constexpr QFile::Permissions SoDoUsuario = QFile::ReadOwner | QFile::WriteOwner;
// A folder also needs the execute bit, without which its owner could not enter it.
constexpr QFile::Permissions PastaDoUsuario = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Being noreturn, it lets certificado end in a call to it without a return value.
[[noreturn]] void recusa(const QString &motivo)
{
    throw ErroRede(ErroRede::Tipo::Certificado, motivo);
}

// The file that keeps the password of a PKCS#12 file: its name with
// ".senha" in place of its extension.
QString arquivoDaSenha(const QString &pkcs12)
{
    // completeBaseName drops the last extension alone: "loja.matriz.pfx" gives
    // "loja.matriz.senha".
    const QFileInfo arquivo(pkcs12);
    return arquivo.dir().filePath(arquivo.completeBaseName() + QStringLiteral(".senha"));
}

// No value means that the file cannot be opened; an empty file gives an empty password, which is
// still tried. The bytes are not trimmed, so a line break added by hand would become part of the
// password.
std::optional<QString> senhaDe(const QString &pkcs12)
{
    QFile arquivo(arquivoDaSenha(pkcs12));
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(arquivo.readAll());
}

CertificadoDigital descricaoDe(const CertificadoCliente &certificado)
{
    return {certificado.numeroSerie(), certificado.titular(), certificado.validoDe(), certificado.validoAte()};
}

// Writes the whole file at once (never half of it), readable by the user
// alone (in a folder that others cannot enter already).
void gravaDoUsuario(const QString &caminho, const QByteArray &bytes)
{
    QString erro;
    if (!gravaArquivoInteiro(caminho, bytes, &erro))
        recusa(QStringLiteral("não foi possível gravar %1: %2").arg(caminho, erro));
    if (!QFile::setPermissions(caminho, SoDoUsuario))
        recusa(QStringLiteral("não foi possível reservar %1 ao usuário").arg(caminho));
}

} // namespace

PastaCertificados::PastaCertificados(QString pasta) : pasta_(std::move(pasta)) {}

QString PastaCertificados::pastaDoPrograma(const QString &pastaPrograma)
{
    return QDir(pastaPrograma).filePath(QStringLiteral("Certificados"));
}

std::vector<CertificadoDigital> PastaCertificados::lista() const
{
    std::vector<CertificadoDigital> certificados;
    for (const QString &arquivo : RepositorioCertificados(pasta_).arquivos()) {
        const std::optional<QString> senha = senhaDe(arquivo);
        if (!senha)
            continue;
        try {
            certificados.push_back(descricaoDe(CertificadoCliente::doArquivo(arquivo, *senha)));
        } catch (const ErroRede &) {
            // Its password no longer opens it: none of the store's.
        }
    }
    return certificados;
}

CertificadoDigital PastaCertificados::importa(const QString &arquivo, const QString &senha)
{
    // The password must open the file before anything is kept.
    const CertificadoCliente certificado = CertificadoCliente::doArquivo(arquivo, senha);
    QFile origem(arquivo);
    if (!origem.open(QIODevice::ReadOnly))
        recusa(QStringLiteral("não foi possível ler o certificado %1: %2").arg(arquivo, origem.errorString()));
    // The bytes are copied as they are, so the stored file stays locked by the same password.
    const QByteArray bytes = origem.readAll();
    origem.close();

    const QFileInfo pasta(pasta_);
    if (!pasta.exists() && !QDir().mkpath(pasta_))
        recusa(QStringLiteral("não foi possível criar a pasta de certificados %1").arg(pasta_));
    // Done at each import, before the files are written, so that they land in a folder already
    // closed.
    if (!QFile::setPermissions(pasta_, PastaDoUsuario))
        recusa(QStringLiteral("não foi possível reservar a pasta de certificados %1 ao usuário").arg(pasta_));

    // Named by the serial number and not by the source file, which is what makes a second import
    // replace the first.
    const QString destino = QDir(pasta_).filePath(certificado.numeroSerie() + QStringLiteral(".pfx"));
    gravaDoUsuario(destino, bytes);
    try {
        gravaDoUsuario(arquivoDaSenha(destino), senha.toUtf8());
    } catch (const ErroRede &) {
        // A file without its password is of no use to the store.
        QFile::remove(destino);
        throw;
    }
    return descricaoDe(certificado);
}

CertificadoAberto PastaCertificados::certificado(const QString &numeroSerie) const
{
    const QString procurado = RepositorioCertificados::normalizaNumeroSerie(numeroSerie);
    if (procurado.isEmpty())
        recusa(numeroSerie.trimmed().isEmpty()
                   ? QStringLiteral("o número de série do certificado digital não foi informado")
                   : QStringLiteral("\"%1\" não é um número de série de certificado").arg(numeroSerie));
    for (const QString &arquivo : RepositorioCertificados(pasta_).arquivos()) {
        const std::optional<QString> senha = senhaDe(arquivo);
        if (!senha)
            continue;
        try {
            CertificadoCliente aberto = CertificadoCliente::doArquivo(arquivo, *senha);
            // The serial number is read from the opened certificate, not from the file name, so a
            // file put there under another name is found too. The first match ends the search.
            if (aberto.numeroSerie() == procurado)
                return {std::move(aberto), *senha};
        } catch (const ErroRede &) {
            // Not one of the store's (lista).
        }
    }
    recusa(QStringLiteral("nenhum certificado de número de série %1 na pasta %2").arg(procurado, pasta_));
}

} // namespace dolvero::retaguarda
