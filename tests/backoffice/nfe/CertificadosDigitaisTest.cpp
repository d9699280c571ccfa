// The certificate store of the NF-e: PKCS#12 files taken in with their
// password, kept for the user alone, listed, and found by serial number with
// the password that opens them. The certificates are made by `openssl` for
// the run.

#include "backoffice/nfe/CertificadosDigitais.h"
#include "common/rede/ErroRede.h"
#include "tests/support/ServidorHttps.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace certificados_nfe_teste {

const QString SerieLoja = QStringLiteral("5A3F00C1D2E3F405");
const QString SerieFilial = QStringLiteral("B7E11");
const QString TitularLoja = QStringLiteral("LOJA EXEMPLO LTDA:12345678000199");
const QString TitularFilial = QStringLiteral("FILIAL EXEMPLO LTDA:12345678000270");

// Two certificates of a CA, each in a PKCS#12 file of its own password:
// loja.pfx ("segredo") and filial.p12 ("outra senha").
struct Arquivos
{
    Arquivos()
    {
        test::exportaPkcs12(ca.emite(QStringLiteral("loja"), TitularLoja, {}, SerieLoja), loja, QStringLiteral("segredo"));
        test::exportaPkcs12(ca.emite(QStringLiteral("filial"), TitularFilial, {}, QStringLiteral("0B7E11")), filial,
                            QStringLiteral("outra senha"));
    }

    test::ScratchDir pasta;
    const test::AutoridadeTeste ca = test::AutoridadeTeste::cria(pasta.path(), QStringLiteral("Autoridade"));
    const QString loja = pasta.path(QStringLiteral("loja.pfx"));
    const QString filial = pasta.path(QStringLiteral("filial.p12"));
};

class PastaCertificadosTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { arquivos_ = std::make_unique<Arquivos>(); }
    static void TearDownTestSuite() { arquivos_.reset(); }
    static const Arquivos &arquivos() { return *arquivos_; }

    test::ScratchDir programa;
    const QString pasta = PastaCertificados::pastaDoPrograma(programa.path());
    PastaCertificados certificados{pasta};

private:
    static std::unique_ptr<Arquivos> arquivos_;
};
std::unique_ptr<Arquivos> PastaCertificadosTest::arquivos_;

QFile::Permissions permissoes(const QString &caminho)
{
    // Only the owner's, group's and others' bits (Qt adds the user's).
    return QFileInfo(caminho).permissions() &
           (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
            QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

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

TEST_F(PastaCertificadosTest, ACertificateTakenInIsTheUsersAloneAndFoundBySerialWithItsPassword)
{
    EXPECT_EQ(pasta, QDir(programa.path()).filePath(QStringLiteral("Certificados")));
    EXPECT_TRUE(certificados.lista().empty());

    const CertificadoDigital importado = certificados.importa(arquivos().loja, QStringLiteral("segredo"));
    EXPECT_EQ(importado.numeroSerie, SerieLoja);
    EXPECT_EQ(importado.titular, TitularLoja);
    // openssl made it valid for two days from now.
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    EXPECT_LE(importado.validoDe, agora);
    EXPECT_EQ(importado.validoDe.secsTo(importado.validoAte), 2 * 24 * 3600);

    const QString guardado = QDir(pasta).filePath(SerieLoja + QStringLiteral(".pfx"));
    const QString senha = QDir(pasta).filePath(SerieLoja + QStringLiteral(".senha"));
    EXPECT_EQ(permissoes(pasta), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(permissoes(guardado), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(permissoes(senha), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(test::readBytes(guardado), test::readBytes(arquivos().loja));
    EXPECT_EQ(test::readBytes(senha), QByteArray("segredo"));

    // Found again by a new store of the same folder, its number written as
    // a person may type it.
    const CertificadoAberto aberto = PastaCertificados(pasta).certificado(QStringLiteral("5a:3f:00:c1:d2:e3:f4:05"));
    EXPECT_EQ(aberto.senha, QStringLiteral("segredo"));
    EXPECT_EQ(aberto.certificado.numeroSerie(), SerieLoja);
    EXPECT_EQ(aberto.certificado.arquivo(), guardado);
    EXPECT_TRUE(aberto.certificado.chavePem().startsWith("-----BEGIN PRIVATE KEY-----"));
    EXPECT_TRUE(aberto.certificado.certificadosPem().startsWith("-----BEGIN CERTIFICATE-----"));
}

// A folder made open to others is closed again when a certificate is taken
// in; a second certificate of its own password lists beside the first, and
// taking the first in again (a new password) replaces it.
TEST_F(PastaCertificadosTest, EachCertificateKeepsItsOwnPasswordAndATakenInAgainReplacesTheOld)
{
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                 QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther));
    certificados.importa(arquivos().loja, QStringLiteral("segredo"));
    EXPECT_EQ(permissoes(pasta), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    certificados.importa(arquivos().filial, QStringLiteral("outra senha"));

    const std::vector<CertificadoDigital> lista = certificados.lista();
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].numeroSerie, SerieLoja);
    EXPECT_EQ(lista[1].numeroSerie, SerieFilial);
    EXPECT_EQ(lista[1].titular, TitularFilial);
    EXPECT_EQ(certificados.certificado(SerieFilial).senha, QStringLiteral("outra senha"));
    EXPECT_EQ(certificados.certificado(SerieLoja).senha, QStringLiteral("segredo"));

    // The same certificate, exported again under another password.
    test::ScratchDir outra;
    const QString novo = outra.path(QStringLiteral("loja-nova.pfx"));
    {
        const QString pem = QDir(arquivos().pasta.path()).filePath(QStringLiteral("loja"));
        test::exportaPkcs12({pem + QStringLiteral(".pem"), pem + QStringLiteral(".key")}, novo,
                            QStringLiteral("nova senha"));
    }
    certificados.importa(novo, QStringLiteral("nova senha"));
    EXPECT_EQ(certificados.lista().size(), 2u);
    EXPECT_EQ(certificados.certificado(SerieLoja).senha, QStringLiteral("nova senha"));
}

// A password that does not open the file keeps nothing; a file put in the
// folder without its password, or whose password file no longer opens it,
// is none of the store's; a serial number held by none is refused naming it.
TEST_F(PastaCertificadosTest, WhatThePasswordDoesNotOpenIsNoCertificateOfTheStore)
{
    const std::optional<ErroRede> errada =
        erroDe([&] { certificados.importa(arquivos().loja, QStringLiteral("errada")); });
    ASSERT_TRUE(errada.has_value());
    EXPECT_EQ(errada->tipo(), ErroRede::Tipo::Certificado);
    EXPECT_EQ(errada->motivo(), QStringLiteral("a senha não abre o certificado %1").arg(arquivos().loja));
    EXPECT_TRUE(QDir(pasta).isEmpty() || !QDir(pasta).exists());

    certificados.importa(arquivos().filial, QStringLiteral("outra senha"));
    ASSERT_TRUE(QFile::copy(arquivos().loja, QDir(pasta).filePath(QStringLiteral("avulso.pfx"))));
    test::writeBytes(QDir(pasta).filePath(SerieFilial + QStringLiteral(".senha")), "trocada");
    EXPECT_TRUE(certificados.lista().empty());
    for (const QString &serie : {SerieLoja, SerieFilial}) {
        const std::optional<ErroRede> nenhum = erroDe([&] { certificados.certificado(serie); });
        ASSERT_TRUE(nenhum.has_value()) << serie.toStdString();
        EXPECT_EQ(nenhum->motivo(),
                  QStringLiteral("nenhum certificado de número de série %1 na pasta %2").arg(serie, pasta));
    }
    EXPECT_TRUE(erroDe([&] { certificados.certificado(QStringLiteral(" ")); }).has_value());
}

} // namespace certificados_nfe_teste
