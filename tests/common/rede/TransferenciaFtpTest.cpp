// FTP against a real server on 127.0.0.1: a file sent replaces the old one
// only once it arrived whole, the connection check logs in, and a server that
// does not answer is reported with the file.

#include "common/rede/TransferenciaFtp.h"
#include "tests/support/Compactados.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTimeZone>

#include <algorithm>

#include <gtest/gtest.h>

using namespace dolvero;

namespace {

ContaFtp conta(int porta, const QString &senha = QStringLiteral("senha"))
{
    return {QStringLiteral("127.0.0.1"), porta, QStringLiteral("abc"), senha, true};
}

TEST(EnvioFtp, AFileSentTakesThePlaceOfTheOldOneOnlyWhenItArrivedWhole)
{
    test::ScratchDir pasta;
    const QString loja = pasta.path(QStringLiteral("loja"));
    QDir().mkpath(loja);
    const QByteArray antigo = test::programaFalso(1000, 1);
    const QByteArray novo = test::programaFalso(300000, 2);
    test::writeBytes(loja + QStringLiteral("/KelmoPDV.exe"), antigo);
    test::writeBytes(pasta.path(QStringLiteral("KelmoPDV.exe")), novo);

    {
        test::ServidorFtp servidor(loja, {QStringLiteral("abc"), QStringLiteral("senha"), QStringLiteral("elradfmw"),
                                          novo.size() / 2});
        ASSERT_GT(servidor.porta, 0) << "python3-pyftpdlib is needed (setup.sh test installs it)";
        EXPECT_THROW(enviaArquivoFtp(conta(servidor.porta), pasta.path(QStringLiteral("KelmoPDV.exe")),
                                     QStringLiteral("KelmoPDV.exe")),
                     ErroFtp);
    }
    EXPECT_EQ(test::readBytes(loja + QStringLiteral("/KelmoPDV.exe")), antigo);
    EXPECT_EQ(QDir(loja).entryList(QDir::Files), QStringList{QStringLiteral("KelmoPDV.exe")});

    test::ServidorFtp servidor(loja, {QStringLiteral("abc"), QStringLiteral("senha"), QStringLiteral("elradfmw")});
    std::vector<qint64> enviados;
    enviaArquivoFtp(conta(servidor.porta), pasta.path(QStringLiteral("KelmoPDV.exe")), QStringLiteral("KelmoPDV.exe"),
                    [&](qint64 feitos, qint64) { enviados.push_back(feitos); });
    EXPECT_EQ(test::readBytes(loja + QStringLiteral("/KelmoPDV.exe")), novo);
    EXPECT_EQ(QDir(loja).entryList(QDir::Files), QStringList{QStringLiteral("KelmoPDV.exe")});
    ASSERT_FALSE(enviados.empty());
    EXPECT_EQ(enviados.back(), novo.size());
}

TEST(EnvioFtp, TheConnectionCheckLogsInAndARefusedAccountOrAServerDownRaises)
{
    test::ScratchDir pasta;
    test::ServidorFtp servidor(pasta.path());
    ASSERT_GT(servidor.porta, 0);
    EXPECT_NO_THROW(verificaConexaoFtp(conta(servidor.porta)));
    EXPECT_EQ(servidor.logins(), QStringList{QStringLiteral("abc")});

    for (const ContaFtp &errada : {conta(servidor.porta, QStringLiteral("errada")), conta(test::ServidorFtp::portaFechada())}) {
        try {
            verificaConexaoFtp(errada);
            ADD_FAILURE() << "connected to " << errada.porta;
        } catch (const ErroFtp &erro) {
            EXPECT_TRUE(QString::fromUtf8(erro.what()).contains(QStringLiteral("127.0.0.1"))) << erro.what();
        }
    }
    EXPECT_EQ(servidor.logins().size(), 1);
}

TEST(FtpRetaguarda, AServerThatDoesNotAnswerIsReportedWithTheFileAndNothingIsWritten)
{
    test::ScratchDir pasta;
    int porta = 0;
    {
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        porta = livre.serverPort();
    } // closed: nothing listens there now
    const ContaFtp conta{QStringLiteral("127.0.0.1"), porta, QStringLiteral("kelmosystem"), QStringLiteral("x"), true};
    const QString local = pasta.path(QStringLiteral("ORTIVEN.EXE_"));
    std::vector<qint64> progresso;
    try {
        baixaArquivoFtp(conta, QStringLiteral("ORTIVEN.EXE_"), local,
                        [&](qint64 feitos, qint64) { progresso.push_back(feitos); });
        ADD_FAILURE() << "downloaded from nowhere";
    } catch (const ErroFtp &erro) {
        const QString texto = QString::fromUtf8(erro.what());
        EXPECT_TRUE(texto.contains(QStringLiteral("ORTIVEN.EXE_")) && texto.contains(QStringLiteral("127.0.0.1")))
            << erro.what();
    }
    EXPECT_FALSE(QFile::exists(local));

    EXPECT_THROW(enviaArquivoFtp(conta, pasta.path(QStringLiteral("nao-existe.exe")), QStringLiteral("Ortiven.exe")),
                 ErroFtp);
    test::writeBytes(local, "programa");
    EXPECT_THROW(enviaArquivoFtp(conta, local, QStringLiteral("Ortiven.exe")), ErroFtp);
}

} // namespace

namespace {

TEST(PastaFtp, TheListingGivesEachEntryWithItsKindSizeAndTimeAndAFileIsDeletedByItsName)
{
    test::ScratchDir pasta;
    test::writeBytes(pasta.path(QStringLiteral("a.FBK")), QByteArray(1234, 'a'));
    test::writeBytes(pasta.path(QStringLiteral("b c.fbk")), QByteArray(10, 'b'));
    QDir().mkpath(pasta.path(QStringLiteral("d.FBK")));
    const QDateTime quando(QDate(2024, 5, 10), QTime(14, 30, 5), QTimeZone::utc());
    for (const QString &nome : {QStringLiteral("a.FBK"), QStringLiteral("b c.fbk")}) {
        QFile arquivo(pasta.path(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
        ASSERT_TRUE(arquivo.setFileTime(nome.startsWith(u'a') ? quando : quando.addSecs(3600),
                                        QFileDevice::FileModificationTime));
    }
    test::ServidorFtp servidor(pasta.path(), {QStringLiteral("abc"), QStringLiteral("senha"), QStringLiteral("elradfmw")});
    ASSERT_GT(servidor.porta, 0);

    std::vector<EntradaFtp> entradas = listaPastaFtp(conta(servidor.porta), QString());
    std::sort(entradas.begin(), entradas.end(), [](const auto &a, const auto &b) { return a.nome < b.nome; });
    ASSERT_EQ(entradas.size(), 3u);
    EXPECT_EQ(entradas[0].nome, QStringLiteral("a.FBK"));
    EXPECT_TRUE(entradas[0].arquivo);
    EXPECT_EQ(entradas[0].tamanho, 1234);
    EXPECT_EQ(entradas[0].modificacao, quando);
    EXPECT_EQ(entradas[1].nome, QStringLiteral("b c.fbk"));
    EXPECT_EQ(entradas[1].modificacao, quando.addSecs(3600));
    EXPECT_EQ(entradas[2].nome, QStringLiteral("d.FBK"));
    EXPECT_FALSE(entradas[2].arquivo);

    apagaArquivoFtp(conta(servidor.porta), QStringLiteral("b c.fbk"));
    EXPECT_FALSE(QFile::exists(pasta.path(QStringLiteral("b c.fbk"))));
    EXPECT_TRUE(QFile::exists(pasta.path(QStringLiteral("a.FBK"))));
    EXPECT_THROW(apagaArquivoFtp(conta(servidor.porta), QStringLiteral("b c.fbk")), ErroFtp);
    EXPECT_THROW(listaPastaFtp(conta(test::ServidorFtp::portaFechada()), QString()), ErroFtp);
}

} // namespace
