#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace dolvero {

// A client certificate with its private key, as a server that asks for one
// gets it (the NF-e web services do): read from a PKCS#12 file (.pfx, .p12)
// with its password through OpenSSL, and handed to the network layer in
// OpcoesTls. Files exported with the old algorithms of the Windows
// certificate store (RC2, 3DES) open too.
//
//     const CertificadoCliente certificado =
//         RepositorioCertificados(pasta).certificado(numeroSerie, senha);
//     OpcoesHttps opcoes;
//     opcoes.tls.certificado = certificado;
//     const RespostaHttp resposta = postaHttps(endereco, pedido, cabecalhos, opcoes);
class CertificadoCliente
{
public:
    // Opens the file with its password. Raises ErroRede (Certificado), naming
    // the file, when it cannot be read, is no PKCS#12 file, the password does
    // not open it, or it holds no certificate with its private key.
    static CertificadoCliente doArquivo(const QString &arquivo, const QString &senha);

    const QString &arquivo() const { return arquivo_; }
    // The serial number in hexadecimal, upper case, without leading zeros.
    const QString &numeroSerie() const { return numeroSerie_; }
    // The subject's common name ("LOJA EXEMPLO LTDA:12345678000199").
    const QString &titular() const { return titular_; }
    // The period the certificate is valid in (UTC), its notBefore and notAfter.
    const QDateTime &validoDe() const { return validoDe_; }
    const QDateTime &validoAte() const { return validoAte_; }

    // For the network layer, in PEM: the certificate followed by the others
    // of its chain that came with it, and the private key (not encrypted).
    const QByteArray &certificadosPem() const { return certificadosPem_; }
    const QByteArray &chavePem() const { return chavePem_; }

private:
    QString arquivo_;
    QString numeroSerie_;
    QString titular_;
    QDateTime validoDe_;
    QDateTime validoAte_;
    QByteArray certificadosPem_;
    QByteArray chavePem_;
};

} // namespace dolvero
