// The client certificate: the certificate store is a folder of PKCS#12 files,
// a certificate is chosen by its serial number and opened with its password,
// and a server that asks for a certificate gets that one through the network
// layer. The CA, the certificates and the files are made by `openssl` for the
// run.

#include "common/rede/CertificadoCliente.h"
#include "common/rede/ClienteHttps.h"
#include "common/rede/ErroRede.h"
#include "common/rede/RepositorioCertificados.h"
#include "tests/support/ServidorHttps.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace dolvero;

namespace {

const QString SerieLoja = QStringLiteral("5A3F00C1D2E3F405");
const QString SerieFilial = QStringLiteral("0B7E11");
const QString SerieAntigo = QStringLiteral("7C0FFEE1");
const QString SerieEstranho = QStringLiteral("6D6D6D");
const QString TitularLoja = QStringLiteral("LOJA EXEMPLO LTDA:12345678000199");

// A CA, a server of it, and a store of client certificates:
// - loja.pfx: a certificate of the CA with the CA in its chain ("segredo");
// - Filial.P12: another of the CA ("outra senha");
// - antigo.pfx: one of the CA in the old algorithms of Windows ("segredo");
// - estranho.pfx: one of another CA ("segredo");
// - danificado.pfx: no PKCS#12 file; leiame.txt: no certificate at all.
class Loja
{
public:
    Loja()
    {
        QDir().mkpath(certificados);
        exportaPkcs12(ca.emite(QStringLiteral("loja"), TitularLoja, {}, SerieLoja), arquivo("loja.pfx"),
                      QStringLiteral("segredo"), ca.certificado);
        exportaPkcs12(ca.emite(QStringLiteral("filial"), QStringLiteral("FILIAL EXEMPLO LTDA:12345678000270"), {},
                               SerieFilial),
                      arquivo("Filial.P12"), QStringLiteral("outra senha"));
        exportaPkcs12(ca.emite(QStringLiteral("antigo"), TitularLoja, {}, SerieAntigo), arquivo("antigo.pfx"),
                      QStringLiteral("segredo"), {}, true);
        const test::AutoridadeTeste outra = test::AutoridadeTeste::cria(pasta.path(), QStringLiteral("OutraAutoridade"));
        exportaPkcs12(outra.emite(QStringLiteral("estranho"), TitularLoja, {}, SerieEstranho), arquivo("estranho.pfx"),
                      QStringLiteral("segredo"));
        test::writeBytes(arquivo("danificado.pfx"), "isto não é um certificado");
        test::writeBytes(arquivo("leiame.txt"), "certificados da loja");
    }

    QString arquivo(const char *nome) const { return QDir(certificados).filePath(QLatin1String(nome)); }

    test::ScratchDir pasta;
    const test::AutoridadeTeste ca = test::AutoridadeTeste::cria(pasta.path(), QStringLiteral("AutoridadeTeste"));
    const QString certificados = pasta.path(QStringLiteral("certificados"));
    const RepositorioCertificados repositorio{certificados};
};

class CertificadosDaLoja : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { loja_ = std::make_unique<Loja>(); }
    static void TearDownTestSuite() { loja_.reset(); }
    static Loja &loja() { return *loja_; }

private:
    static std::unique_ptr<Loja> loja_;
};
std::unique_ptr<Loja> CertificadosDaLoja::loja_;

template <class Chamada>
std::optional<ErroRede> erroDe(Chamada chamada)
{
    try {
        chamada();
    } catch (const ErroRede &erro) {
        return erro;
    }
    return std::nullopt;
}

TEST_F(CertificadosDaLoja, AServerThatAsksForAClientCertificateGetsTheOneOfTheStoreChosenByItsSerial)
{
    const test::CertificadoTeste certificadoServidor =
        loja().ca.emite(QStringLiteral("servidor"), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("01"));
    test::ServidorHttps servidor(certificadoServidor, QStringLiteral("127.0.0.1"), 0, loja().ca.certificado);
    ASSERT_GT(servidor.porta, 0) << "python3 and openssl are needed";
    const QString endereco = servidor.endereco(QStringLiteral("/nfe/autorizacao"));
    OpcoesHttps opcoes;
    opcoes.tls.arquivoCA = loja().ca.certificado;

    const struct
    {
        const char *caso;
        QString numeroSerie;
        QString senha;
    } escolhas[] = {
        {"the shop's, with its chain", SerieLoja, QStringLiteral("segredo")},
        {"the branch's, its number written otherwise", QStringLiteral("0b:7e:11"), QStringLiteral("outra senha")},
        {"one in the old algorithms", SerieAntigo, QStringLiteral("segredo")},
    };
    for (const auto &e : escolhas) {
        SCOPED_TRACE(e.caso);
        opcoes.tls.certificado = loja().repositorio.certificado(e.numeroSerie, e.senha);
        servidor.responde("<retorno/>");
        const RespostaHttp resposta = postaHttps(endereco, "<lote/>", {"Content-Type: application/soap+xml"}, opcoes);
        EXPECT_EQ(resposta.status, 200);
        EXPECT_EQ(resposta.corpo, QByteArray("<retorno/>"));
        const auto pedidos = servidor.pedidos();
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(RepositorioCertificados::normalizaNumeroSerie(pedidos[0].certificadoCliente),
                  RepositorioCertificados::normalizaNumeroSerie(e.numeroSerie));
        servidor.esquecePedidos();
    }

    // Without a certificate, or with one of another CA, the server ends the
    // handshake: no request reaches it.
    opcoes.tls.certificado.reset();
    const std::optional<ErroRede> semCertificado =
        erroDe([&] { postaHttps(endereco, "<lote/>", {"Content-Type: application/soap+xml"}, opcoes); });
    opcoes.tls.certificado = CertificadoCliente::doArquivo(loja().arquivo("estranho.pfx"), QStringLiteral("segredo"));
    const std::optional<ErroRede> outraAutoridade =
        erroDe([&] { postaHttps(endereco, "<lote/>", {"Content-Type: application/soap+xml"}, opcoes); });
    for (const auto &erro : {semCertificado, outraAutoridade}) {
        ASSERT_TRUE(erro.has_value()) << "the server took a client it does not trust";
        EXPECT_EQ(erro->tipo(), ErroRede::Tipo::Comunicacao) << erro->what();
        EXPECT_TRUE(erro->motivo().startsWith(endereco)) << erro->what();
    }
    EXPECT_TRUE(servidor.pedidos().empty());
}

TEST_F(CertificadosDaLoja, ACertificateIsFoundByItsSerialWrittenAnyWayAndOpenedWithItsPassword)
{
    const struct
    {
        const char *caso;
        QString numeroSerie;
        QString senha;
        const char *arquivo; // the file it comes from; nullptr: refused
        QString motivo;      // of a refusal
    } casos[] = {
        {"as the certificate gives it", SerieLoja, QStringLiteral("segredo"), "loja.pfx", {}},
        {"in small letters, in pairs", QStringLiteral(" 5a 3f 00 c1 d2 e3 f4 05 "), QStringLiteral("segredo"),
         "loja.pfx", {}},
        {"with a leading zero and colons", QStringLiteral("00:5A:3F:00:C1:D2:E3:F4:05"), QStringLiteral("segredo"),
         "loja.pfx", {}},
        {"another password for another file", QStringLiteral("0B-7E-11"), QStringLiteral("outra senha"), "Filial.P12",
         {}},
        {"a file in the old algorithms", QStringLiteral("7c0ffee1"), QStringLiteral("segredo"), "antigo.pfx", {}},
        {"the password of other files", SerieFilial, QStringLiteral("segredo"), nullptr,
         QStringLiteral("nenhum certificado de número de série B7E11 na pasta %1 (não foi possível abrir Filial.P12, "
                        "danificado.pfx com a senha informada)")
             .arg(loja().certificados)},
        {"a number no file holds", QStringLiteral("ABCDEF"), QStringLiteral("outra senha"), nullptr,
         QStringLiteral("nenhum certificado de número de série ABCDEF na pasta %1 (não foi possível abrir "
                        "antigo.pfx, danificado.pfx, estranho.pfx, loja.pfx com a senha informada)")
             .arg(loja().certificados)},
        {"no number", QStringLiteral("  "), QStringLiteral("segredo"), nullptr,
         QStringLiteral("o número de série do certificado digital não foi informado")},
        {"no hexadecimal number", QStringLiteral("5A3G"), QStringLiteral("segredo"), nullptr,
         QStringLiteral("\"5A3G\" não é um número de série de certificado")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            const CertificadoCliente certificado = loja().repositorio.certificado(c.numeroSerie, c.senha);
            ASSERT_NE(c.arquivo, nullptr) << "found in " << certificado.arquivo().toStdString();
            EXPECT_EQ(certificado.arquivo(), loja().arquivo(c.arquivo));
            EXPECT_EQ(certificado.numeroSerie(), RepositorioCertificados::normalizaNumeroSerie(c.numeroSerie));
            EXPECT_TRUE(certificado.certificadosPem().startsWith("-----BEGIN CERTIFICATE-----"));
            EXPECT_TRUE(certificado.chavePem().startsWith("-----BEGIN PRIVATE KEY-----"));
        } catch (const ErroRede &erro) {
            ASSERT_EQ(c.arquivo, nullptr) << erro.what();
            EXPECT_EQ(erro.tipo(), ErroRede::Tipo::Certificado);
            EXPECT_EQ(erro.motivo(), c.motivo);
        }
    }
    const std::optional<ErroRede> semPasta = erroDe(
        [&] { RepositorioCertificados(loja().pasta.path(QStringLiteral("nenhuma"))).certificado(SerieLoja, {}); });
    ASSERT_TRUE(semPasta.has_value());
    EXPECT_EQ(semPasta->motivo(),
              QStringLiteral("a pasta de certificados %1 não existe").arg(loja().pasta.path(QStringLiteral("nenhuma"))));
}

TEST_F(CertificadosDaLoja, AFileOpensWithItsPasswordOnlyAndGivesItsCertificateChainAndKey)
{
    const CertificadoCliente certificado =
        CertificadoCliente::doArquivo(loja().arquivo("loja.pfx"), QStringLiteral("segredo"));
    EXPECT_EQ(certificado.numeroSerie(), SerieLoja);
    EXPECT_EQ(certificado.titular(), TitularLoja);
    // The certificate first, then the CA that came with it.
    EXPECT_EQ(certificado.certificadosPem().count("-----BEGIN CERTIFICATE-----"), 2);
    EXPECT_EQ(certificado.certificadosPem().mid(certificado.certificadosPem().indexOf("-----END CERTIFICATE-----") + 26),
              test::readBytes(loja().ca.certificado));
    EXPECT_EQ(certificado.chavePem().count("-----BEGIN PRIVATE KEY-----"), 1);

    const struct
    {
        const char *caso;
        QString arquivo;
        QString senha;
        const char *motivo;
    } recusas[] = {
        {"a wrong password", loja().arquivo("loja.pfx"), QStringLiteral("errada"), "a senha não abre o certificado %1"},
        {"no password", loja().arquivo("loja.pfx"), QString(), "a senha não abre o certificado %1"},
        {"no PKCS#12 file", loja().arquivo("danificado.pfx"), QStringLiteral("segredo"),
         "o arquivo %1 não é um certificado PKCS#12"},
        {"no file", loja().arquivo("nenhum.pfx"), QStringLiteral("segredo"), "não foi possível ler o certificado %1: "},
    };
    for (const auto &r : recusas) {
        SCOPED_TRACE(r.caso);
        const std::optional<ErroRede> erro = erroDe([&] { CertificadoCliente::doArquivo(r.arquivo, r.senha); });
        ASSERT_TRUE(erro.has_value()) << "opened";
        EXPECT_EQ(erro->tipo(), ErroRede::Tipo::Certificado);
        EXPECT_TRUE(erro->motivo().startsWith(QString::fromUtf8(r.motivo).arg(r.arquivo))) << erro->what();
    }
}

} // namespace
