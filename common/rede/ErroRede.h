#pragma once

#include <QString>

#include <stdexcept>

namespace dolvero {

// A call of the network layer that gave no answer. what() is the reason,
// in Portuguese, for the caller to put into its own message: the address or
// the file concerned, our words for the failure and, in parentheses, libcurl's
// or OpenSSL's.
class ErroRede : public std::runtime_error
{
public:
    enum class Tipo {
        // The call cannot be made as asked: an address that is not https, a
        // CA file that does not exist. Nothing was sent.
        Configuracao,
        // The client certificate cannot be had: no file of the store holds
        // it, its password does not open it, a file that is no PKCS#12 file.
        // Nothing was sent.
        Certificado,
        // No complete answer: the server not found, not listening, not
        // trusted or named otherwise (nothing was sent then), the secure
        // connection refused, an answer cut short, too large or too late.
        Comunicacao,
    };

    // `nadaEnviado`: nothing of the request left (always so but for
    // Comunicacao).
    ErroRede(Tipo tipo, const QString &motivo, bool nadaEnviado = false);

    Tipo tipo() const { return tipo_; }
    // Surely none of the request reached the server: the call cannot have
    // had an effect there (a Configuracao or Certificado failure, or a
    // connection never made).
    bool nadaEnviado() const { return nadaEnviado_; }
    const QString &motivo() const { return motivo_; }

private:
    Tipo tipo_;
    QString motivo_;
    bool nadaEnviado_;
};

} // namespace dolvero
