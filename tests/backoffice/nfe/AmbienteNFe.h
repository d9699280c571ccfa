#pragma once

// What the tests of the NF-e services share: a CA of the run, the shop's
// signing certificate (RSA, in a PKCS#12 file of the store), the web
// services on 127.0.0.1 over HTTPS asking for that certificate, and the
// outside tools that check a document as the tax authority would
// (`xmllint --schema`, `xmlsec1 --verify`).

#include "backoffice/nfe/ServicosNFe.h"
#include "common/rede/CertificadoCliente.h"
#include "tests/support/ServidorHttps.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include <memory>
#include <optional>
#include <string>

namespace dolvero::test {

// The folder of the layout's schemas in the repository.
inline QString pastaEsquemasNFe()
{
    return QStringLiteral(DOLVERO_ESQUEMAS_NFE);
}

inline const QString SerieCertificadoNFe = QStringLiteral("4E46450001");
inline const QString SenhaCertificadoNFe = QStringLiteral("senha do certificado");

class AmbienteNFe
{
public:
    AmbienteNFe()
        : ca(AutoridadeTeste::cria(pasta.path(), QStringLiteral("AutoridadeNFe"))),
          servidor(ca.emite(QStringLiteral("sefaz"), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"),
                            QStringLiteral("5E")),
                   QStringLiteral("127.0.0.1"), 0, ca.certificado)
    {
        arquivoPfx = exportaPkcs12(ca.emite(QStringLiteral("loja"), QStringLiteral("LOJA EXEMPLO LTDA:12345678000195"),
                                            {}, SerieCertificadoNFe, true),
                                   pasta.path(QStringLiteral("loja.pfx")), SenhaCertificadoNFe);
        certificado = CertificadoCliente::doArquivo(arquivoPfx, SenhaCertificadoNFe);
        opcoes.tls.arquivoCA = ca.certificado;
        opcoes.tls.certificado = certificado;
        opcoes.tempos.totalMs = 20000;
        servidor.simulaNFe();
    }

    retaguarda::EnderecosNFe enderecos() const
    {
        return retaguarda::EnderecosNFe::naBase(servidor.endereco(QStringLiteral("/ws/")));
    }

    ScratchDir pasta;
    AutoridadeTeste ca;
    ServidorHttps servidor;
    QString arquivoPfx;
    std::optional<CertificadoCliente> certificado;
    OpcoesHttps opcoes;
};

// A fixture whose suite shares one AmbienteNFe (its CA, certificate and web
// services take a while to make): made before the suite's first test,
// dropped after its last.
template <class Base = ::testing::Test>
class SuiteAmbienteNFe : public Base
{
protected:
    static void SetUpTestSuite() { ambiente_ = std::make_unique<AmbienteNFe>(); }
    static void TearDownTestSuite() { ambiente_.reset(); }
    static AmbienteNFe &ambiente() { return *ambiente_; }
    // A test's start: the web services answer as the authority does, with
    // no request of an earlier test remembered.
    static void reiniciaServicosNFe()
    {
        ambiente_->servidor.simulaNFe();
        ambiente_->servidor.esquecePedidos();
    }

private:
    static inline std::unique_ptr<AmbienteNFe> ambiente_;
};

// Waits nothing.
class SemEsperaNFe : public retaguarda::EsperaNFe
{
public:
    void espera(int milissegundos) override { esperado += milissegundos; }
    long long esperado = 0;
};

// The output of a tool run on a document written to a file; empty when it
// exited 0.
inline std::string falhaDaFerramenta(const QString &programa, QStringList argumentos, const QByteArray &documento)
{
    ScratchDir pasta;
    const QString arquivo = pasta.path(QStringLiteral("documento.xml"));
    writeBytes(arquivo, documento);
    argumentos << arquivo;
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(programa, argumentos);
    if (qEnvironmentVariableIsSet("DOLVERO_GUARDA_XML"))
        QFile::copy(arquivo, qEnvironmentVariable("DOLVERO_GUARDA_XML"));
    if (!processo.waitForFinished(60000))
        return programa.toStdString() + " did not end";
    if (processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0)
        return {};
    return processo.readAll().toStdString() + " (exit " + std::to_string(processo.exitCode()) + ")";
}

// `xmllint --schema`: empty when the document is valid against the schema
// file of the layout's folder.
inline std::string falhaXmllint(const QByteArray &documento, const QString &esquema)
{
    return falhaDaFerramenta(QStringLiteral("xmllint"),
                             {QStringLiteral("--noout"), QStringLiteral("--schema"),
                              QDir(pastaEsquemasNFe()).filePath(esquema)},
                             documento);
}

// `xmlsec1 --verify` with the certificate the document carries, trusted
// through the CA file given, Id taken as the id attribute of the element
// named: empty when the signature verifies.
inline std::string falhaXmlsec(const QByteArray &documento, const QString &elemento, const QString &ca)
{
    return falhaDaFerramenta(QStringLiteral("xmlsec1"),
                             {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), ca,
                              QStringLiteral("--id-attr:Id"), elemento},
                             documento);
}

} // namespace dolvero::test
