/*
 * Exercises DolveroConfig on a real dolvero.ini in a temporary folder: the defaults, the values
 * derived from other keys, how often the file is opened and the exact bytes that writes leave. The
 * fixture's config keeps no earlier reading, so a test can rewrite the file and ask the same
 * object again; only a snapshot holds on to the old text. Writes are compared byte for byte, so
 * key order, line ends and number formats are part of what is tested.
 */
#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/IniFileError.h"
#include "ConfigTestFiles.h"

#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>

using namespace dolvero;
using namespace dolvero::test;

namespace {

// Members are initialised in the order declared: the temporary folder must come first, because the
// other three take its path. The folder string ends in a slash so that expected paths can be built
// by appending a file name, while config receives the path without one.
class DolveroConfigTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString folder = dir.path() + u'/';
    QString path = folder + QStringLiteral("dolvero.ini");
    DolveroConfig config{dir.path()};

    // Replaces the whole file, so keys from an earlier call are gone. Each key passed needs its
    // own line end.
    void writeIni(const QByteArray &keys) { writeBytes(path, "[Dolvero]\r\n" + keys); }
};

} // namespace

TEST_F(DolveroConfigTest, EveryKeyHasItsDefaultWithoutAFile)
{
    using Read = std::function<QVariant(const DolveroConfig &)>;
    // Wrapping each getter in a lambda that returns QVariant lets strings, numbers and booleans
    // share one table. Two defaults need care: PortaLeitorSerial depends on the program asking,
    // COM2 for the back office and empty for the point of sale, and CaminhoFTP is plain
    // /SERVIDORFTP when Caminho is absent, not a folder under the default database path.
    const struct { const char *key; Read read; QVariant expected; } keys[] = {
        {"Protocolo", [](auto &c) { return c.protocolo(); }, QString()},
        {"Servidor", [](auto &c) { return c.servidor(); }, QStringLiteral("localhost")},
        {"Porta", [](auto &c) { return c.porta(); }, QStringLiteral("3050")},
        {"Caminho", [](auto &c) { return c.caminho(); }, folder + QStringLiteral("DOLVERO.FDB")},
        {"ServidorFTP", [](auto &c) { return c.servidorFTP(); }, QStringLiteral("localhost")},
        {"Ping", [](auto &c) { return c.ping(); }, true},
        {"TimeoutPing", [](auto &c) { return c.timeoutPing(); }, 0},
        {"CaminhoFTP", [](auto &c) { return c.caminhoFTP(); }, QStringLiteral("/SERVIDORFTP")},
        {"ImprimeMatricial", [](auto &c) { return c.imprimeMatricial(); }, false},
        {"PortaMatricial", [](auto &c) { return c.portaMatricial(); }, QStringLiteral("LPT1")},
        {"LeitorSerial", [](auto &c) { return c.leitorSerial(); }, false},
        {"PortaLeitorSerial back office",
         [](auto &c) { return c.portaLeitorSerial(DolveroConfig::Program::BackOffice); }, QStringLiteral("COM2")},
        {"PortaLeitorSerial point of sale",
         [](auto &c) { return c.portaLeitorSerial(DolveroConfig::Program::PointOfSale); }, QString()},
        {"OcultaSubtotal", [](auto &c) { return c.ocultaSubtotal(); }, false},
        {"CentroCusto", [](auto &c) { return c.centroCusto(); }, 0},
        {"LancManual", [](auto &c) { return c.lancManual(); }, false},
        {"ImprimeComprovante", [](auto &c) { return c.imprimeComprovante(); }, false},
        {"PortaECF", [](auto &c) { return c.portaECF(); }, QStringLiteral("COM1")},
        {"VelocidadePortaECF", [](auto &c) { return c.velocidadePortaECF(); }, 9600},
        {"TimeoutECF", [](auto &c) { return c.timeoutECF(); }, 3},
        {"TipoGaveta", [](auto &c) { return c.tipoGaveta(); }, 0},
        {"PortaGaveta", [](auto &c) { return c.portaGaveta(); }, QString()},
        {"GavetaSinalInvertido", [](auto &c) { return c.gavetaSinalInvertido(); }, false},
        {"MostrarMensagemPoucoPapel", [](auto &c) { return c.mostrarMensagemPoucoPapel(); }, true},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.read(config), k.expected);
    }
    // Asking for defaults must not write them out.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DolveroConfigTest, NoFileConnectsToTheLocalServerOverTcp)
{
    // An absent Protocolo is empty, which does not count as local, and the default port 3050 is
    // left out of the server name.
    const ConnectionSettings settings = config.connectionSettings();
    EXPECT_EQ(settings.serverName(), QStringLiteral("localhost"));
    EXPECT_EQ(settings.caminho, folder + QStringLiteral("DOLVERO.FDB"));
    EXPECT_EQ(settings.servidorFTP, QStringLiteral("localhost"));
    EXPECT_FALSE(settings.isLocal());
    EXPECT_TRUE(settings.ping);
    EXPECT_EQ(settings.timeoutPing, 0);
}

TEST_F(DolveroConfigTest, ConnectionSettingsComeFromOneReadingOfTheFile)
{
    writeIni("Protocolo=TCP\r\nServidor=192.168.0.10\r\nPorta=3051\r\nCaminho=/dados/DOLVERO.FDB\r\n"
             "Ping=0\r\nTimeoutPing=500\r\n");
    // Created after the ini is written, otherwise the opening made by that write would be counted
    // too.
    OpenCounter counter(path);
    ASSERT_TRUE(counter.isValid());

    const ConnectionSettings settings = config.connectionSettings();
    // Each call to opens() empties the queue of events, so every later check counts just the
    // openings since the one before it.
    EXPECT_EQ(counter.opens(), 1);
    EXPECT_EQ(settings.protocolo, QStringLiteral("TCP"));
    EXPECT_EQ(settings.serverName(), QStringLiteral("192.168.0.10/3051"));
    EXPECT_EQ(settings.caminho, QStringLiteral("/dados/DOLVERO.FDB"));
    EXPECT_EQ(settings.servidorFTP, QStringLiteral("192.168.0.10"));
    EXPECT_FALSE(settings.ping);
    EXPECT_EQ(settings.timeoutPing, 500);

    // The keys whose default is another key read the file once as well.
    EXPECT_EQ(config.servidorFTP(), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(counter.opens(), 1);
    // Two keys are involved here, CaminhoFTP being absent and Caminho supplying the base, yet one
    // opening must serve both.
    EXPECT_EQ(config.caminhoFTP(), QStringLiteral("/dados/DOLVERO.FDB/SERVIDORFTP"));
    EXPECT_EQ(counter.opens(), 1);
}

TEST_F(DolveroConfigTest, ASnapshotKeepsTheFileAsItWasAndRefusesWrites)
{
    writeIni("Servidor=host\r\nPortaECF=COM3\r\n");
    // Must be taken before the second write, which changes Servidor and drops PortaECF; the checks
    // below then tell old text from new.
    DolveroConfig snapshot = config.snapshot();
    writeIni("Servidor=outro\r\n");

    EXPECT_EQ(snapshot.servidor(), QStringLiteral("host"));
    EXPECT_EQ(snapshot.portaECF(), QStringLiteral("COM3"));
    // A key missing from the captured text still gets its default, built from the folder.
    EXPECT_EQ(snapshot.caminho(), folder + QStringLiteral("DOLVERO.FDB"));
    EXPECT_EQ(snapshot.connectionSettings().servidorFTP, QStringLiteral("host"));
    EXPECT_EQ(config.servidor(), QStringLiteral("outro"));

    EXPECT_THROW(snapshot.setPortaECF(QStringLiteral("COM1")), IniFileError);
    EXPECT_THROW(snapshot.writeInteger(QStringLiteral("NumeroCliente"), 1), IniFileError);
    EXPECT_THROW(snapshot.deleteKey(QStringLiteral("Servidor")), IniFileError);
    // The three refused calls left the file exactly as the second writeIni made it.
    EXPECT_EQ(readBytes(path), QByteArray("[Dolvero]\r\nServidor=outro\r\n"));
}

TEST_F(DolveroConfigTest, ServerNameCarriesAPortOtherThan3050)
{
    // The port is compared as text once outer spaces are dropped: " 3050 " counts as the default,
    // but "03050" does not and stays in the name. A key that is present but empty does not fall
    // back to 3050, hence "host/".
    const struct { const char *porta; const char *serverName; } cases[] = {
        {"3050", "host"}, {" 3050 ", "host"}, {"3051", "host/3051"}, {"03050", "host/03050"}, {"", "host/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.porta);
        writeIni(QByteArray("Servidor=host\r\nPorta=") + c.porta + "\r\n");
        EXPECT_EQ(config.connectionSettings().serverName(), QString::fromLatin1(c.serverName));
    }
}

TEST_F(DolveroConfigTest, ProtocoloLocalInAnyCaseSelectsTheEmbeddedEngine)
{
    // The whole value must match, so LOCALHOST is not local.
    const struct { const char *protocolo; bool local; } cases[] = {
        {"local", true}, {"Local", true}, {"LOCAL", true}, {"TCP", false}, {"", false}, {"LOCALHOST", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.protocolo);
        writeIni(QByteArray("Protocolo=") + c.protocolo + "\r\n");
        EXPECT_EQ(config.connectionSettings().isLocal(), c.local);
    }
}

TEST_F(DolveroConfigTest, FtpServerAndFolderFollowTheDatabaseKeys)
{
    writeIni("Servidor=192.168.0.10\r\nCaminho=/dados/DOLVERO.FDB\r\n");
    EXPECT_EQ(config.servidorFTP(), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(config.caminhoFTP(), QStringLiteral("/dados/DOLVERO.FDB/SERVIDORFTP"));

    // An explicit ServidorFTP wins over Servidor, and a Caminho ending in a slash gets no second
    // one before SERVIDORFTP.
    writeIni("Servidor=192.168.0.10\r\nServidorFTP=ftp.loja\r\nCaminho=/dados/\r\n");
    EXPECT_EQ(config.connectionSettings().servidorFTP, QStringLiteral("ftp.loja"));
    EXPECT_EQ(config.caminhoFTP(), QStringLiteral("/dados/SERVIDORFTP"));

    // An explicit CaminhoFTP is used as it stands, with nothing appended.
    writeIni("Caminho=/dados/\r\nCaminhoFTP=/backup\r\n");
    EXPECT_EQ(config.caminhoFTP(), QStringLiteral("/backup"));
}

TEST_F(DolveroConfigTest, SettingsFormsWriteTheirKeys)
{
    // Starts with one key already there, to show that the setters keep it.
    writeIni("Servidor=host\r\n");
    config.setPortaECF(QStringLiteral("/dev/ttyS0"));
    config.setVelocidadePortaECF(115200);
    config.setTimeoutECF(5);
    config.setMostrarMensagemPoucoPapel(false);
    config.setLeitorSerial(true);
    config.setPortaLeitorSerial(QStringLiteral("COM3"));
    config.setTipoGaveta(2);
    config.setPortaGaveta(QStringLiteral("COM4"));
    config.setGavetaSinalInvertido(true);
    config.setImprimeMatricial(true);
    config.setImprimeComprovante(true);
    config.setPortaMatricial(QStringLiteral("LPT2"));

    // New keys are added at the end in the order of the calls above, and booleans are stored as 1
    // or 0. Reordering the setters changes these bytes.
    EXPECT_EQ(readBytes(path), QByteArray("[Dolvero]\r\n"
                                          "Servidor=host\r\n"
                                          "PortaECF=/dev/ttyS0\r\n"
                                          "VelocidadePortaECF=115200\r\n"
                                          "TimeoutECF=5\r\n"
                                          "MostrarMensagemPoucoPapel=0\r\n"
                                          "LeitorSerial=1\r\n"
                                          "PortaLeitorSerial=COM3\r\n"
                                          "TipoGaveta=2\r\n"
                                          "PortaGaveta=COM4\r\n"
                                          "GavetaSinalInvertido=1\r\n"
                                          "ImprimeMatricial=1\r\n"
                                          "ImprimeComprovante=1\r\n"
                                          "PortaMatricial=LPT2\r\n"));

    // A separate object has to find the values in the file.
    const DolveroConfig reader(dir.path());
    EXPECT_EQ(reader.portaECF(), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(reader.velocidadePortaECF(), 115200);
    EXPECT_EQ(reader.timeoutECF(), 5);
    EXPECT_FALSE(reader.mostrarMensagemPoucoPapel());
    EXPECT_TRUE(reader.leitorSerial());
    EXPECT_EQ(reader.portaLeitorSerial(DolveroConfig::Program::BackOffice), QStringLiteral("COM3"));
    // Once the key exists both programs read the same value; they differ only in the default.
    EXPECT_EQ(reader.portaLeitorSerial(DolveroConfig::Program::PointOfSale), QStringLiteral("COM3"));
    EXPECT_EQ(reader.tipoGaveta(), 2);
    EXPECT_EQ(reader.portaGaveta(), QStringLiteral("COM4"));
    EXPECT_TRUE(reader.gavetaSinalInvertido());
    EXPECT_TRUE(reader.imprimeMatricial());
    EXPECT_TRUE(reader.imprimeComprovante());
    EXPECT_EQ(reader.portaMatricial(), QStringLiteral("LPT2"));
}

TEST_F(DolveroConfigTest, AnyKeyOfTheSectionCanBeReadAndWritten)
{
    // The raw amount counts ten-thousandths, so -32500 is -3.25, written with a decimal comma as
    // -3,25.
    config.writeMoney(QStringLiteral("ValorDesconto"), Money::fromRaw(-32500));
    // Written and then deleted, so the file must keep no trace of the key.
    config.writeInteger(QStringLiteral("NumeroCliente"), 0);
    config.deleteKey(QStringLiteral("NumeroCliente"));
    EXPECT_EQ(readBytes(path), QByteArray("[Dolvero]\r\nValorDesconto=-3,25\r\n"));
    // The key is found although its case differs from the one written.
    EXPECT_EQ(config.readMoney(QStringLiteral("VALORDESCONTO"), Money()), Money::fromRaw(-32500));
    EXPECT_FALSE(config.valueExists(QStringLiteral("NumeroCliente")));
    // Getting -1 rather than the 0 written earlier proves that the fallback was used.
    EXPECT_EQ(config.readInteger(QStringLiteral("NumeroCliente"), -1), -1);
}
