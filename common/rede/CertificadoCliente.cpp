/*
 * Turns a password-protected PKCS#12 file into PEM text held in memory, along with the
 * certificate's serial number, holder and validity period. The file is read whole, its password is
 * checked, and its contents are parsed and written out again as PEM. Parsed OpenSSL objects are
 * handed to a Posse, so a refusal thrown at a later step still frees them. The refusals raised
 * here go through recusa, and OpenSSL's error queue is emptied around the work so that a reason
 * quoted belongs to this file.
 */
#include "common/rede/CertificadoCliente.h"

#include "common/rede/ErroRede.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>

namespace dolvero {

namespace {

// A PKCS#12 file is a few KiB; anything much larger is something else.
constexpr qint64 TamanhoMaximoArquivo = qint64(1) << 20;

// The freeing function is part of the type, so the deleter holds no state. unique_ptr does not
// call it on null, so a Posse may be built from a failed call's result.
template <class T, void (*Libera)(T *)>
struct Liberador
{
    void operator()(T *objeto) const { Libera(objeto); }
};
template <class T, void (*Libera)(T *)>
using Posse = std::unique_ptr<T, Liberador<T, Libera>>;

// Frees the certificates as well as the stack that holds them. Posse needs a function of one
// argument, hence this wrapper.
void liberaCadeia(STACK_OF(X509) *cadeia)
{
    sk_X509_pop_free(cadeia, X509_free);
}

[[noreturn]] void recusa(const QString &motivo)
{
    throw ErroRede(ErroRede::Tipo::Certificado, motivo);
}

// OpenSSL's reason for the last failure, its queue emptied.
QString motivoOpenSsl()
{
    char texto[256] = {};
    ERR_error_string_n(ERR_peek_last_error(), texto, sizeof texto);
    ERR_clear_error();
    return QString::fromUtf8(texto);
}

// The old algorithms of the files the Windows store exports (RC2, 3DES)
// stand in OpenSSL's legacy provider; the default one is loaded with it, as
// loading any provider by hand stops OpenSSL from loading that one itself.
void carregaProvedores()
{
    // A provider that fails to load raises nothing here, and call_once will not try it again.
    static std::once_flag carregados;
    std::call_once(carregados, [] {
        OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
    });
}

// The bytes belong to the BIO, so they are copied into the result before the BIO is freed.
QByteArray textoDaMemoria(BIO *memoria)
{
    char *dados = nullptr;
    const long tamanho = BIO_get_mem_data(memoria, &dados);
    return QByteArray(dados, qsizetype(tamanho));
}

QString numeroSerieDe(X509 *certificado)
{
    const Posse<BIGNUM, BN_free> numero(ASN1_INTEGER_to_BN(X509_get_serialNumber(certificado), nullptr));
    if (!numero)
        return {};
    // Whole bytes: "0B7E11" for 0xB7E11.
    char *hexadecimal = BN_bn2hex(numero.get());
    QString texto = QString::fromLatin1(hexadecimal);
    OPENSSL_free(hexadecimal);
    // The last digit is kept, so a serial number of zero stays "0" and does not become empty.
    while (texto.size() > 1 && texto.startsWith(QLatin1Char('0')))
        texto.remove(0, 1);
    return texto;
}

QString titularDe(X509 *certificado)
{
    X509_NAME *nome = X509_get_subject_name(certificado);
    // Starting from -1 searches from the first entry, so the first common name is the one taken.
    const int posicao = X509_NAME_get_index_by_NID(nome, NID_commonName, -1);
    if (posicao < 0)
        return {};
    unsigned char *utf8 = nullptr;
    // The name may be stored in one of several string types. This call converts it to UTF-8 in a
    // new buffer, which has to be freed below.
    const int tamanho = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, posicao)));
    if (tamanho < 0)
        return {};
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(utf8), tamanho);
    OPENSSL_free(utf8);
    return texto;
}

// A time of the certificate (UTC); invalid when OpenSSL cannot read it.
QDateTime momentoDe(const ASN1_TIME *momento)
{
    struct tm partes = {};
    if (!momento || ASN1_TIME_to_tm(momento, &partes) != 1)
        return {};
    // struct tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 2 give March
    // 2024.
    return QDateTime(QDate(partes.tm_year + 1900, partes.tm_mon + 1, partes.tm_mday),
                     QTime(partes.tm_hour, partes.tm_min, partes.tm_sec), Qt::UTC);
}

} // namespace

CertificadoCliente CertificadoCliente::doArquivo(const QString &arquivo, const QString &senha)
{
    QFile leitura(arquivo);
    if (!leitura.open(QIODevice::ReadOnly))
        recusa(QStringLiteral("não foi possível ler o certificado %1: %2").arg(arquivo, leitura.errorString()));
    // Checked before readAll, so a huge file picked by mistake is not loaded into memory.
    if (leitura.size() > TamanhoMaximoArquivo)
        recusa(QStringLiteral("o arquivo %1 não é um certificado PKCS#12").arg(arquivo));
    const QByteArray bytes = leitura.readAll();
    if (leitura.error() != QFileDevice::NoError)
        recusa(QStringLiteral("não foi possível ler o certificado %1: %2").arg(arquivo, leitura.errorString()));

    carregaProvedores();
    ERR_clear_error();
    // d2i_PKCS12 moves the pointer it is given past what it read, so it gets this one and not the
    // array's own.
    const auto *inicio = reinterpret_cast<const unsigned char *>(bytes.constData());
    const Posse<PKCS12, PKCS12_free> pacote(d2i_PKCS12(nullptr, &inicio, long(bytes.size())));
    if (!pacote) {
        ERR_clear_error();
        recusa(QStringLiteral("o arquivo %1 não é um certificado PKCS#12").arg(arquivo));
    }
    // An empty password may have been written as none or as an empty text.
    const QByteArray texto = senha.toUtf8();
    const char *palavra = texto.constData();
    // A file without a MAC skips this check, and a wrong password then shows only when
    // PKCS12_parse fails.
    if (PKCS12_mac_present(pacote.get())) {
        bool aberto = PKCS12_verify_mac(pacote.get(), palavra, int(texto.size())) == 1;
        // Only an empty password gets the second try, with null in place of "". The form that
        // matched stays in palavra for PKCS12_parse.
        if (!aberto && texto.isEmpty() && PKCS12_verify_mac(pacote.get(), nullptr, 0) == 1) {
            aberto = true;
            palavra = nullptr;
        }
        if (!aberto) {
            ERR_clear_error();
            recusa(QStringLiteral("a senha não abre o certificado %1").arg(arquivo));
        }
    }
    EVP_PKEY *chaveLida = nullptr;
    X509 *certificadoLido = nullptr;
    STACK_OF(X509) *cadeiaLida = nullptr;
    const bool lido = PKCS12_parse(pacote.get(), palavra, &chaveLida, &certificadoLido, &cadeiaLida) == 1;
    // Ownership is taken before the result is looked at, so the refusals below leak nothing.
    const Posse<EVP_PKEY, EVP_PKEY_free> chave(chaveLida);
    const Posse<X509, X509_free> certificado(certificadoLido);
    const Posse<STACK_OF(X509), liberaCadeia> cadeia(cadeiaLida);
    if (!lido)
        recusa(QStringLiteral("o certificado %1 não pôde ser aberto (%2)").arg(arquivo, motivoOpenSsl()));
    // Parsing can succeed on a file that lacks the key or the certificate, which leaves that
    // pointer null.
    if (!chave || !certificado)
        recusa(QStringLiteral("o arquivo %1 não traz um certificado com a sua chave privada").arg(arquivo));

    const Posse<BIO, BIO_free_all> certificados(BIO_new(BIO_s_mem()));
    const Posse<BIO, BIO_free_all> chavePem(BIO_new(BIO_s_mem()));
    // The holder's certificate is written first and its chain after it, the order in which a PEM
    // chain is read. No cipher is passed, so the key comes out unencrypted.
    bool escrito = certificados && chavePem && PEM_write_bio_X509(certificados.get(), certificado.get()) == 1 &&
                   PEM_write_bio_PrivateKey(chavePem.get(), chave.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // One failed write ends the loop and refuses the file, so a shortened chain is never returned.
    for (int i = 0; escrito && cadeia && i < sk_X509_num(cadeia.get()); ++i)
        escrito = PEM_write_bio_X509(certificados.get(), sk_X509_value(cadeia.get(), i)) == 1;
    if (!escrito)
        recusa(QStringLiteral("o certificado %1 não pôde ser preparado (%2)").arg(arquivo, motivoOpenSsl()));

    CertificadoCliente resultado;
    resultado.arquivo_ = arquivo;
    resultado.numeroSerie_ = numeroSerieDe(certificado.get());
    resultado.titular_ = titularDe(certificado.get());
    // The period is only recorded: an expired certificate is returned like any other, and a time
    // OpenSSL cannot read becomes an invalid QDateTime.
    resultado.validoDe_ = momentoDe(X509_get0_notBefore(certificado.get()));
    resultado.validoAte_ = momentoDe(X509_get0_notAfter(certificado.get()));
    resultado.certificadosPem_ = textoDaMemoria(certificados.get());
    resultado.chavePem_ = textoDaMemoria(chavePem.get());
    return resultado;
}

} // namespace dolvero
