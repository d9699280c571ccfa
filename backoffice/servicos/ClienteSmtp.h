#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace dolvero::retaguarda {

// The mail account of the shop: the first row of CONFIGURACAOEMAIL.
struct ContaEmail
{
    QString servidor;       // SERVIDOR
    int porta = 25;         // PORTA
    QString usuario;        // USUARIO (empty: no login)
    QString senha;          // SENHA
    QString remetente;      // EMAIL, the sender's address
    bool requerSsl = false; // REQUERSSL = 'Y'
};

// One message to one recipient.
struct MensagemEmail
{
    QString destinatario; // one address
    QString assunto;      // UTF-8, encoded for the header as needed
    QString corpo;        // plain text, UTF-8
    QString anexo;        // a file's path attached under its file name; empty: no attachment
    // An attachment made in memory (a DANFE's PDF), beside or in place of
    // the file: its file name (empty: none) and its bytes.
    QString nomeAnexo{};
    QByteArray dadosAnexo{};
    // The name shown beside the account's address in From (the shop's
    // company name); empty: the address alone.
    QString nomeRemetente{};
};

// The server could not be reached or would not take the account: name not
// resolved, nothing listening, TLS required but not offered or failed, login
// refused, time-out. Ends a run of sends.
class ErroConexaoEmail : public std::runtime_error
{
public:
    using runtime_error::runtime_error;
};

// The server refused this message (sender, recipient or content), or the
// message could not be made (a recipient that is no address, an attachment
// that cannot be read): the next message may still go.
class ErroEnvioEmail : public std::runtime_error
{
public:
    using runtime_error::runtime_error;
};

// Sends mail through the account's SMTP server (libcurl), one connection per
// message:
// - `requerSsl` on port 465: TLS from the first byte (smtps);
// - `requerSsl` on any other port: STARTTLS, and a server that does not offer
//   it gets no message (ErroConexaoEmail);
// - without `requerSsl`: STARTTLS when the server offers it, plain otherwise.
// The server's certificate is verified against the system's certificates and
// must name the server. A login is made only when the account has a user name.
//
//     ClienteSmtp cliente(conta);
//     try {
//         cliente.envia({QStringLiteral("fulano@exemplo.com.br"), assunto, corpo, QStringLiteral("/x/boleto.pdf")});
//     } catch (const ErroEnvioEmail &erro) {
//         // this message only: log it and go on with the next one
//     } catch (const ErroConexaoEmail &erro) {
//         // the server is out of reach: stop the run
//     }
class ClienteSmtp
{
public:
    explicit ClienteSmtp(ContaEmail conta);
    ~ClienteSmtp();

    // Sends one message: From the account's address (after the sender's
    // name, quoted, or RFC 2047 when not ASCII), To the recipient, the
    // subject (RFC 2047 when not ASCII), the date, the body as UTF-8 text
    // (quoted-printable) and the attachments in base64, each one's type by
    // its file name's extension (.pdf, .rtf, .htm/.html;
    // application/octet-stream otherwise).
    // Raises ErroConexaoEmail or ErroEnvioEmail, the text in Portuguese with the
    // server's reply or libcurl's reason.
    void envia(const MensagemEmail &mensagem);

private:
    ContaEmail conta_;
};

} // namespace dolvero::retaguarda
