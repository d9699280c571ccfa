/*
 * Computes MD5 digests of files with Qt and signs bytes with OpenSSL, using a private key held in
 * memory. The signing functions build on each other: AssinaturaEAD makes the hexadecimal
 * signature, RegistroEAD turns it into a line, and WriteRegistroEAD adds that line to a file.
 * Their failures are raised as FalhaAssinatura, while MD5File answers an unreadable file with an
 * empty string, which callers have to test.
 */
#include "pos/fiscal/AssinaturaEAD.h"

#include "common/configuracao/GravaArquivo.h"
#include "pos/fiscal/DadosDesenvolvedor.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace dolvero::pos {

namespace {

const QString ErroEAD = QStringLiteral("Erro ao calcular registro EAD usando o \"openssl\"");

// Turns an OpenSSL free function into a deleter, so that the BIO, key and context below are
// released when they go out of scope, also when falha throws.
template <class T, void (*Libera)(T *)>
struct Liberador
{
    void operator()(T *p) const { Libera(p); }
};
using Bio = std::unique_ptr<BIO, Liberador<BIO, BIO_free_all>>;
using Chave = std::unique_ptr<EVP_PKEY, Liberador<EVP_PKEY, EVP_PKEY_free>>;
using Contexto = std::unique_ptr<EVP_MD_CTX, Liberador<EVP_MD_CTX, EVP_MD_CTX_free>>;

// The library's reason for the last failure, emptying its error queue.
QString motivoOpenSSL()
{
    QString motivo;
    // ERR_get_error takes out the oldest entry and gives 0 once the queue is empty, which ends the
    // loop. Several reasons are joined with "; ".
    while (const unsigned long codigo = ERR_get_error()) {
        char texto[256];
        ERR_error_string_n(codigo, texto, sizeof texto);
        if (!motivo.isEmpty())
            motivo += QStringLiteral("; ");
        motivo += QString::fromLatin1(texto);
    }
    return motivo.isEmpty() ? QStringLiteral("motivo desconhecido") : motivo;
}

[[noreturn]] void falha(const QString &detalhe)
{
    throw FalhaAssinatura(ErroEAD + QStringLiteral(": ") + detalhe);
}

} // namespace

QString MD5File(const QString &arquivo)
{
    QFile entrada(arquivo);
    if (arquivo.isEmpty() || !entrada.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash md5(QCryptographicHash::Md5);
    // A read that breaks off gives no digest, rather than the digest of a part of the file.
    if (!md5.addData(&entrada) || entrada.error() != QFileDevice::NoError)
        return {};
    return QString::fromLatin1(md5.result().toHex());
}

QString AssinaturaEAD(const QByteArray &dados, const QByteArray &chavePrivada)
{
    // Entries left in the queue by earlier OpenSSL calls would otherwise show up in the message of
    // a failure here.
    ERR_clear_error();
    // The BIO reads the key's bytes in place without copying them, so chavePrivada must stay alive
    // and unchanged while bio is in use.
    const Bio bio(BIO_new_mem_buf(chavePrivada.constData(), int(chavePrivada.size())));
    if (!bio)
        falha(motivoOpenSSL());
    // A key with a pass phrase fails here instead of asking for it on the terminal.
    pem_password_cb *semFrase = [](char *, int, int, void *) { return 0; };
    const Chave chave(PEM_read_bio_PrivateKey(bio.get(), nullptr, semFrase, nullptr));
    if (!chave)
        falha(QStringLiteral("chave de assinatura inválida (%1)").arg(motivoOpenSSL()));
    const Contexto contexto(EVP_MD_CTX_new());
    size_t tamanho = 0;
    // With a null buffer EVP_DigestSign just reports the room a signature needs; the second call
    // below makes it. A 1024-bit RSA key needs 128 bytes, which become 256 hexadecimal digits.
    if (!contexto || EVP_DigestSignInit(contexto.get(), nullptr, EVP_md5(), nullptr, chave.get()) != 1
        || EVP_DigestSign(contexto.get(), nullptr, &tamanho,
                          reinterpret_cast<const unsigned char *>(dados.constData()), size_t(dados.size()))
               != 1)
        falha(motivoOpenSSL());
    QByteArray assinatura(qsizetype(tamanho), '\0');
    if (EVP_DigestSign(contexto.get(), reinterpret_cast<unsigned char *>(assinatura.data()), &tamanho,
                       reinterpret_cast<const unsigned char *>(dados.constData()), size_t(dados.size()))
        != 1)
        falha(motivoOpenSSL());
    // The size reported first is an upper limit; the second call sets tamanho to the length really
    // written.
    assinatura.truncate(qsizetype(tamanho));
    return QString::fromLatin1(assinatura.toHex()).toUpper();
}

QByteArray RegistroEAD(const QByteArray &dados, const QByteArray &chavePrivada)
{
    return "EAD" + AssinaturaEAD(dados, chavePrivada).toLatin1() + "\r\n";
}

void WriteRegistroEAD(const QString &arquivo, const QByteArray &chavePrivada)
{
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        falha(QStringLiteral("não foi possível ler o arquivo %1: %2").arg(arquivo, entrada.errorString()));
    // The signature covers the whole file as it stands, so a second call on the same file adds
    // another line that also signs the first one.
    const QByteArray dados = entrada.readAll();
    if (entrada.error() != QFileDevice::NoError)
        falha(QStringLiteral("não foi possível ler o arquivo %1: %2").arg(arquivo, entrada.errorString()));
    // Closed before the same path is replaced, which Windows can refuse while the file is open.
    entrada.close();
    const QByteArray linha = RegistroEAD(dados, chavePrivada.isEmpty() ? DadosDesenvolvedor::chavePrivada() : chavePrivada);
    QString erro;
    if (!gravaArquivoInteiro(arquivo, dados + linha, &erro))
        falha(QStringLiteral("não foi possível gravar o arquivo %1: %2").arg(arquivo, erro));
}

} // namespace dolvero::pos
