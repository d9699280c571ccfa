// The shop's FTP account from dolvero.ini, with its defaults.

#include "common/configuracao/DolveroConfig.h"
#include "common/login/ContaFtpLoja.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace dolvero;

namespace {

// Each row sets more keys than the one before, which brings out the order of fallback: the FTP
// host is ServidorFTP when given, otherwise Servidor, otherwise localhost. With only
// Servidor=loja01 the host becomes loja01 while the port stays 21.
TEST(ContaFtpLoja, TheKeysOfTheShopsServerWithTheirDefaults)
{
    const struct
    {
        const char *caso;
        QByteArray secao;
        ContaFtp esperada;
    } casos[] = {
        {"nothing set", "", {QStringLiteral("localhost"), 21, QStringLiteral("kelmosystem"), QStringLiteral("quirza"), true}},
        {"the database server only", "Servidor=loja01\r\n",
         {QStringLiteral("loja01"), 21, QStringLiteral("kelmosystem"), QStringLiteral("quirza"), true}},
        {"every key", "Servidor=loja01\r\nServidorFTP=ftp.loja\r\nPortaFTP=2121\r\nUsuarioFTP=caixas\r\nSenhaFTP=s3gredo\r\n",
         {QStringLiteral("ftp.loja"), 2121, QStringLiteral("caixas"), QStringLiteral("s3gredo"), true}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        test::ScratchDir pasta;
        // The section header is added here, so a case lists only its key lines. Each case has its
        // own folder and cannot read the file of another.
        test::writeBytes(pasta.path(QStringLiteral("dolvero.ini")), "[Dolvero]\r\n" + caso.secao);
        const ContaFtp conta = contaFtpLoja(DolveroConfig(pasta.path() + QLatin1Char('/')));
        EXPECT_EQ(conta.servidor, caso.esperada.servidor);
        EXPECT_EQ(conta.porta, caso.esperada.porta);
        EXPECT_EQ(conta.usuario, caso.esperada.usuario);
        EXPECT_EQ(conta.senha, caso.esperada.senha);
        // No case sets a key for passive mode; it is expected on throughout.
        EXPECT_TRUE(conta.passivo);
    }
}

} // namespace
