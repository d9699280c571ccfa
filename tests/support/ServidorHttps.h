#pragma once

#include "tests/support/ServidorPython.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace dolvero::test {

// A self-signed certificate made by `openssl` for one IP address (or host
// name), with its key: the certificate is also the CA file that trusts it.
struct CertificadoTeste
{
    QString certificado;
    QString chave;

    // Files "<nome>.pem" and "<nome>.key" in the folder.
    static CertificadoTeste cria(const QString &pasta, const QString &nome,
                                 const QString &ip = QStringLiteral("127.0.0.1"));
};

// A certificate authority made by `openssl` for a test, which signs the
// certificates of servers and clients.
class AutoridadeTeste
{
public:
    // Files "<nome>.pem" (the CA file that trusts what it signs) and
    // "<nome>.key" in the folder.
    static AutoridadeTeste cria(const QString &pasta, const QString &nome);

    // A certificate of the CA in the same folder ("<nome>.pem", "<nome>.key"):
    // its common name, its subjectAltName (an IP address or a host name;
    // empty: none) and its serial number in hexadecimal.
    // `rsa`: an RSA key of 2048 bits (what signs an NF-e) instead of an EC one.
    CertificadoTeste emite(const QString &nome, const QString &titular, const QString &alternativo,
                           const QString &numeroSerie, bool rsa = false) const;

    QString certificado;

private:
    QString pasta_;
    QString chave_;
};

// The certificate and its key in a PKCS#12 file locked by the password, with
// the certificates of `cadeia` (a PEM file) when given; `legado`: with the old
// algorithms of the files the Windows store exports (RC2 and 3DES). Returns
// the file.
QString exportaPkcs12(const CertificadoTeste &certificado, const QString &arquivo, const QString &senha,
                      const QString &cadeia = {}, bool legado = false);

// An HTTPS server of Python's http.server and ssl on 127.0.0.1 (by default on
// a port it picks): every request, whatever its method and path, is recorded
// and answered with the answer last set. It ends with the object. With
// `caClientes` (a CA file) it asks every client for a certificate that chains
// to it, and a client without one gets no further than the handshake.
//
// A fixed port (9443, say) is held machine-wide by an flock() on
// /tmp/dolvero-porta-<port>.lock for the object's life, so that two test
// processes never try to listen there at once.
class ServidorHttps
{
public:
    explicit ServidorHttps(const CertificadoTeste &certificado, const QString &ip = QStringLiteral("127.0.0.1"),
                           int portaFixa = 0, const QString &caClientes = {});
    ~ServidorHttps();
    ServidorHttps(const ServidorHttps &) = delete;
    ServidorHttps &operator=(const ServidorHttps &) = delete;

    // 0 when the server did not start.
    int porta = 0;

    // "https://<ip>:<port>" followed by the path.
    QString endereco(const QString &caminho) const;

    enum class Modo {
        Normal,   // the status and the body
        Corta,    // the status and the body, announced 100 bytes longer, then the connection closes
        Fecha,    // the connection closes without an answer
        Silencio  // no answer for 10 seconds
    };
    // Answers every request with the body (and forgets simulaNFe's table).
    void responde(const QByteArray &corpo, int status = 200, Modo modo = Modo::Normal);

    // Answers a request whose body holds one of the texts with that text's
    // answer (the first that matches, status 200), any other with `corpo`:
    // one server for the several operations of a SOAP service.
    void respondeConforme(const std::vector<std::pair<QByteArray, QByteArray>> &porTrecho,
                          const QByteArray &corpo = {});

    // From now on the server answers as the NF-e web services of layout 4.00,
    // each at a path ending in its name (EnderecosNFe::naBase): each note
    // of a batch (NFeAutorizacao4) has the situation its key has in the
    // table, `padrao` otherwise; a batch is received (cStat 103, a new
    // receipt) unless one of its notes is ForaDoAr, and a key received
    // before is refused with the batch (204, duplicity). What was received
    // is kept for the later questions: the receipt's result
    // (NFeRetAutorizacao4: 105 while one of the batch's keys is
    // EmProcessamento in the table in force, else 104 with a protNFe per
    // note, 100 with a protocol or 778), the note by key
    // (NFeConsultaProtocolo4: 217 when never received, 100 with its protNFe,
    // 101 once cancelled), the cancellation (NFeRecepcaoEvento4: 135, or
    // 218 for a key CancelamentoRecusado or never received), the status
    // (107) and the registry (CadConsultaCadastro4: one taxpayer of the
    // document asked). Calling it again changes the table, not what was
    // received. `foraDoAr`: every connection closes without an answer.
    enum class SituacaoNFe {
        Autorizada,
        Recusada,
        EmProcessamento, // received; its result stays "in processing"
        SemResposta,     // received and authorised, the connection closed without an answer
        ForaDoAr,        // the connection closes, nothing is received
        CancelamentoRecusado,
    };
    void simulaNFe(const QMap<QString, SituacaoNFe> &situacoes = {}, SituacaoNFe padrao = SituacaoNFe::Autorizada,
                   bool foraDoAr = false);
    // How many requests to the service (its name) carried the key.
    int pedidosComChave(const QString &servico, const QString &chave) const;

    struct Pedido
    {
        QString metodo;
        QString caminho;
        QMap<QString, QString> cabecalhos; // names in lower case
        QByteArray corpo;
        QString certificadoCliente; // the serial number of the client's certificate (hexadecimal); empty: none
    };
    // The requests received so far, in order.
    std::vector<Pedido> pedidos() const;
    void esquecePedidos();

private:
    QString ip_;
    QTemporaryDir pasta_;
    QProcess processo_;
    TravaPorta trava_;
};

} // namespace dolvero::test
