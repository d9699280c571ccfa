#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace dolvero::pos {

// A signature line could not be made (a key that cannot be read, a file that
// cannot be read or written). The message names the cause.
class FalhaAssinatura : public std::runtime_error
{
public:
    explicit FalhaAssinatura(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
    {
    }
};

// The MD5 of the file's bytes in lower-case hexadecimal; empty when the file
// cannot be read.
QString MD5File(const QString &arquivo);

// The signature of the bytes: RSA (PKCS #1 v1.5) over their MD5 digest with
// the private key given in PEM form, in upper-case hexadecimal, 256 digits
// for a 1024-bit key (the bytes of "openssl dgst -md5 -sign"). Made in
// memory: the key never goes to a file. Raises FalhaAssinatura.
QString AssinaturaEAD(const QByteArray &dados, const QByteArray &chavePrivada);

// The signature line of the bytes: "EAD" + AssinaturaEAD + CR LF.
QByteArray RegistroEAD(const QByteArray &dados, const QByteArray &chavePrivada);

// Appends the signature line of the file's bytes to the file, with the
// maker's key unless another is given. The file is replaced whole: a
// failure leaves it as it was and raises FalhaAssinatura.
void WriteRegistroEAD(const QString &arquivo, const QByteArray &chavePrivada = {});

} // namespace dolvero::pos
