// The back office's download of a support file from the maker's file server
// of dolvero.ini: packages and files unpack where they belong, under the
// progress window, and a failure gives false with its reason in the log.

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/dialogos/TProgresso.h"
#include "backoffice/servicos/ServidoresAtualizacao.h"
#include "common/configuracao/IniFile.h"
#include "common/processo/LogPrograma.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/Compactados.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

using test::int32;

// BaixarArquivoFTP over the maker's file server of dolvero.ini.
class BaixarArquivoFtpTest : public ::testing::Test
{
protected:
    // The members, dm among them, are already built when the ini is written here, so the tests
    // rely on the server settings being read after dm's construction.
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a server that did not start is
        // reported once, with its cause.
        ASSERT_GT(servidor.porta, 0) << "python3-pyftpdlib is needed (setup.sh test installs it)";
        IniFile ini(QDir(pasta.path()).filePath(QStringLiteral("dolvero.ini")));
        const QString secao = ServidoresAtualizacao::Secao;
        ini.writeString(secao, QStringLiteral("ServidorArquivos"), QStringLiteral("127.0.0.1"));
        ini.writeString(secao, QStringLiteral("PortaArquivos"), QString::number(servidor.porta));
        ini.writeString(secao, QStringLiteral("UsuarioArquivos"), QStringLiteral("abc"));
        ini.writeString(secao, QStringLiteral("SenhaArquivos"), QStringLiteral("senha"));
        anterior = LogPrograma::defineArquivo(pasta.path(QStringLiteral("Ortiven.log")));
    }
    // The log file is set through a static call and outlives the fixture; without this, later
    // tests would go on writing to this one's file.
    void TearDown() override { LogPrograma::defineArquivo(anterior); }

    // The order of these members matters: kelmo is made inside pasta, the server is started on
    // kelmo, and dm works in pasta. Destruction runs the other way, so the folder goes after the
    // server and dm.
    test::ScratchDir pasta;
    const QString kelmo = [this] {
        const QString caminho = pasta.path(QStringLiteral("kelmo"));
        QDir().mkpath(caminho);
        return caminho;
    }();
    test::ServidorFtp servidor{kelmo};
    TDatacliente dm{pasta.path()};
    QString anterior;
};

TEST_F(BaixarArquivoFtpTest, APackageGoesIntoItsFolderOrTheProgramsAndAFileIsInflatedWithoutItsUnderscore)
{
    const QByteArray xsd = "<xs:schema/>";
    // The 9 is the length of the name nfe.xsd_1, and the number after the name is the size of the
    // text before compression, 12 bytes.
    const QByteArray pacote = int32(1) + int32(9) + "nfe.xsd_1" + int32(qint32(xsd.size())) + test::zlibDe(xsd);
    test::writeBytes(kelmo + QStringLiteral("/Schemas.PC"), pacote);
    // The same bytes under a second name, so a different destination cannot come from the content
    // of the package.
    test::writeBytes(kelmo + QStringLiteral("/Capicom.PC"), pacote);
    const QByteArray executavel = test::programaFalso(5000, 3);
    test::writeBytes(kelmo + QStringLiteral("/X.EXE_"), test::zlibDe(executavel));

    EXPECT_TRUE(dm.BaixarArquivoFTP(pasta.path(QStringLiteral("Schemas.PC")), false, true));
    // The name inside a package is kept as it stands, ending included; only the single file X.EXE_
    // loses its underscore.
    EXPECT_EQ(test::readBytes(pasta.path(QStringLiteral("Schemas/nfe.xsd_1"))), xsd);
    EXPECT_TRUE(dm.BaixarArquivoFTP(pasta.path(QStringLiteral("Capicom.PC")), true, false));
    EXPECT_EQ(test::readBytes(pasta.path(QStringLiteral("nfe.xsd_1"))), xsd);
    EXPECT_TRUE(dm.BaixarArquivoFTP(pasta.path(QStringLiteral("X.EXE_")), true, false));
    EXPECT_EQ(test::readBytes(pasta.path(QStringLiteral("X.EXE"))), executavel);
    // The closed window is deleted later, not at once, so the pending deletions must run before
    // Progresso can be checked.
    test::deletePendingWindows();
    EXPECT_EQ(Progresso, nullptr); // the progress window closed
}

TEST_F(BaixarArquivoFtpTest, AMissingFileOrABadPackageGivesFalseWithItsReasonInTheLogAndWritesNothing)
{
    // The entry's name, 4 characters long, climbs out of the Schemas folder and would land in
    // pasta as x. Both places are checked below, and not even the folder may have been made.
    test::writeBytes(kelmo + QStringLiteral("/Schemas.PC"), int32(1) + int32(4) + "../x" + int32(1) + test::zlibDe("x"));
    EXPECT_FALSE(dm.BaixarArquivoFTP(pasta.path(QStringLiteral("Schemas.PC")), true, true));
    EXPECT_FALSE(QFileInfo::exists(pasta.path(QStringLiteral("Schemas"))));
    EXPECT_FALSE(QFileInfo::exists(pasta.path(QStringLiteral("x"))));
    // This file was never put on the server, so here the download itself fails and not the
    // unpacking.
    EXPECT_FALSE(dm.BaixarArquivoFTP(pasta.path(QStringLiteral("Capicom.PC")), true, false));
    // Read after both calls, since the two reasons go to the same log.
    const QString log = QString::fromUtf8(test::readBytes(pasta.path(QStringLiteral("Ortiven.log"))));
    EXPECT_TRUE(log.contains(QStringLiteral("nome de arquivo inválido: \"../x\""))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Capicom.PC"))) << log.toStdString();
    test::deletePendingWindows();
    // A failed download has to close its progress window as well.
    EXPECT_EQ(Progresso, nullptr);
}

} // namespace
