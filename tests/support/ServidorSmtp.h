#pragma once

#include "tests/support/ServidorPython.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace dolvero::test {

// An SMTP server of aiosmtpd (python3-aiosmtpd) on 127.0.0.1, on a port it
// picks; it ends with the object. Every message it accepts is kept whole (the
// raw bytes, one file per message) and read back parsed by mensagens().
//
//     test::ServidorSmtp::Opcoes opcoes;
//     opcoes.recusados = {QStringLiteral("nao@exemplo.com")};
//     test::ServidorSmtp servidor(opcoes);
//     ASSERT_GT(servidor.porta, 0);
//     ClienteSmtp cliente({QStringLiteral("127.0.0.1"), servidor.porta, {}, {}, QStringLiteral("loja@exemplo.com")});
//     cliente.envia({QStringLiteral("sim@exemplo.com"), QStringLiteral("Assunto"), QStringLiteral("Texto"), {}});
//     EXPECT_EQ(servidor.mensagens().at(0).destinatarios, QStringList{QStringLiteral("sim@exemplo.com")});
class ServidorSmtp
{
public:
    struct Opcoes
    {
        // Addresses refused at RCPT with "550" (compared without case).
        QStringList recusados;
        // STARTTLS offered, with a self-signed certificate for 127.0.0.1 made
        // for the server (no system trusts it).
        bool starttls = false;
        // TLS from the first byte, with such a certificate.
        bool tlsImplicito = false;
        // A fixed port (465, say) instead of one the system picks: it is held
        // machine-wide by an flock() on /tmp/dolvero-porta-<port>.lock for
        // the object's life, so that two test processes never try to listen
        // there at once.
        int portaFixa = 0;
        // With a user, AUTH (PLAIN or LOGIN) is offered and required before MAIL.
        QString usuario;
        QString senha;
        // A message larger than this is refused with "552"; 0 for aiosmtpd's
        // own limit (32 MB).
        qint64 tamanhoMaximo = 0;
    };

    struct Anexo
    {
        QString nome; // the file name given
        QString tipo; // the content type, as "application/pdf"
        QByteArray dados;
    };

    // An accepted message, parsed by Python's email package.
    struct Mensagem
    {
        QString remetente;         // MAIL FROM
        QStringList destinatarios; // RCPT TO, in order
        QString de;                // the headers From, To and Date as written
        QString para;
        QString data;
        QString assunto; // the Subject, decoded
        QString corpo;   // the text/plain body, decoded, its lines ended by "\n"
        std::vector<Anexo> anexos;
        QByteArray bruta; // the message as it arrived
    };

    ServidorSmtp() : ServidorSmtp(Opcoes{}) {}
    explicit ServidorSmtp(const Opcoes &opcoes);
    ~ServidorSmtp();
    ServidorSmtp(const ServidorSmtp &) = delete;
    ServidorSmtp &operator=(const ServidorSmtp &) = delete;

    // 0 when the server did not start.
    int porta = 0;

    // The messages accepted so far, in the order they arrived.
    std::vector<Mensagem> mensagens() const;

    // The senders of every MAIL FROM taken so far, one per message begun
    // (accepted or not): empty when no client got that far.
    QStringList remetentes() const;

private:
    QTemporaryDir pasta_;
    QProcess processo_;
    TravaPorta trava_;
};

} // namespace dolvero::test
