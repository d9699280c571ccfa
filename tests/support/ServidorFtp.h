#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace dolvero::test {

// An FTP server of pyftpdlib (python3-pyftpdlib) on 127.0.0.1, on a port it
// picks, serving a folder to one account; it ends with the object.
class ServidorFtp
{
public:
    struct Opcoes
    {
        QString usuario = QStringLiteral("abc");
        QString senha = QStringLiteral("senha");
        // pyftpdlib's permissions: "elr" reads, "elradfmw" also writes.
        QString permissoes = QStringLiteral("elr");
        // An upload is cut (the data connection closed, "426" answered) once
        // this many bytes arrived; never when negative.
        qint64 cortaEnviosApos = -1;
    };

    explicit ServidorFtp(const QString &pasta) : ServidorFtp(pasta, Opcoes{}) {}
    ServidorFtp(const QString &pasta, const Opcoes &opcoes);
    ~ServidorFtp();
    ServidorFtp(const ServidorFtp &) = delete;
    ServidorFtp &operator=(const ServidorFtp &) = delete;

    // 0 when the server did not start.
    int porta = 0;

    // The accounts that logged in so far, one per login, in order.
    QStringList logins() const;

    // A port of 127.0.0.1 where nothing listens (a server that is down).
    static int portaFechada();

private:
    QTemporaryDir registro_;
    QProcess processo_;
};

} // namespace dolvero::test
