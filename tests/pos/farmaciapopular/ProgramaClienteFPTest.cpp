/*
 * Checks the two functions that put the pharmacy programme's client program in place: one finds it
 * in a folder whatever the case of its name, the other fetches the packed file by FTP and inflates
 * it there. A local FTP server serves one temporary folder while a second plays the installation,
 * so the tests compare what was served with what was left on disk. The server must be running
 * before its port goes into the account.
 */
#include "pos/farmaciapopular/ProgramaClienteFP.h"

#include "tests/support/Compactados.h"
#include "tests/support/ServidorFtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dolvero::pos {
namespace {

void gravaArquivoDoTeste(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    // ASSERT_TRUE returns from the enclosing function, which is why this helper is void; a failure
    // here ends the helper and not the test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray leArquivoDoTeste(const QString &caminho)
{
    QFile f(caminho);
    // The marker text keeps a file that cannot be opened apart from an empty one, so a comparison
    // that fails shows which it was.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

ContaFtp contaDoTeste(int porta)
{
    return ContaFtp{QStringLiteral("127.0.0.1"), porta, QStringLiteral("abc"), QStringLiteral("senha"), true};
}

TEST(ProgramaClienteFP, TheClientProgramIsFoundWhateverTheCaseOfItsName)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    EXPECT_EQ(localizaProgramaClienteFP(pasta.path()), QString());
    gravaArquivoDoTeste(pasta.filePath(QStringLiteral("GbAsMsB.ExE")), "x");
    EXPECT_EQ(localizaProgramaClienteFP(pasta.path()), pasta.filePath(QStringLiteral("GbAsMsB.ExE")));
}

TEST(ProgramaClienteFP, TheProgramComesPackedAndIsInflatedUnderItsLowerCaseName)
{
    QTemporaryDir servidorPasta, programa;
    ASSERT_TRUE(servidorPasta.isValid() && programa.isValid());
    // The folder keeps its own spelling.
    QDir(programa.path()).mkpath(QStringLiteral("KelmoPDV"));
    const QString pasta = programa.filePath(QStringLiteral("KelmoPDV"));
    const QByteArray cliente = test::programaFalso(70000, 3);
    gravaArquivoDoTeste(QDir(servidorPasta.path()).filePath(QStringLiteral("GBASMSB.EXE_")), test::zlibDe(cliente));
    // A file of an earlier, broken transfer is not what gets inflated.
    gravaArquivoDoTeste(QDir(pasta).filePath(QStringLiteral("GBASMSB.EXE_")), "restos de outra vez");
    test::ServidorFtp servidor(servidorPasta.path());
    ASSERT_GT(servidor.porta, 0);

    std::vector<qint64> progresso;
    // The caller names GBASMSB.EXE, the server holds GBASMSB.EXE_ and the result is gbasmsb.exe:
    // three spellings that matter on a case-sensitive file system.
    ASSERT_TRUE(BaixarArquivoFTP(contaDoTeste(servidor.porta), QDir(pasta).filePath(QStringLiteral("GBASMSB.EXE")),
                                 [&](qint64 feitos, qint64) { progresso.push_back(feitos); }));
    const QString destino = QDir(pasta).filePath(QStringLiteral("gbasmsb.exe"));
    EXPECT_EQ(leArquivoDoTeste(destino), cliente);
    EXPECT_TRUE(QFileInfo(destino).isExecutable());
    EXPECT_EQ(localizaProgramaClienteFP(pasta), destino);
    EXPECT_FALSE(progresso.empty());
}

TEST(ProgramaClienteFP, ACutStreamOrAFailedFetchLeavesNoProgram)
{
    QTemporaryDir servidorPasta, pasta;
    ASSERT_TRUE(servidorPasta.isValid() && pasta.isValid());
    const QByteArray completo = test::zlibDe(test::programaFalso(70000, 4));
    gravaArquivoDoTeste(QDir(servidorPasta.path()).filePath(QStringLiteral("GBASMSB.EXE_")),
                        completo.left(completo.size() / 2));
    test::ServidorFtp servidor(servidorPasta.path());
    ASSERT_GT(servidor.porta, 0);
    const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("GBASMSB.EXE"));

    EXPECT_FALSE(BaixarArquivoFTP(contaDoTeste(servidor.porta), caminho));
    // The port is closed here, so the connection itself fails; the call after it reaches the
    // server but finds the file gone.
    EXPECT_FALSE(BaixarArquivoFTP(contaDoTeste(test::ServidorFtp::portaFechada()), caminho));
    QFile::remove(QDir(servidorPasta.path()).filePath(QStringLiteral("GBASMSB.EXE_")));
    EXPECT_FALSE(BaixarArquivoFTP(contaDoTeste(servidor.porta), caminho));
    // Checked once after the three failures: neither the packed file nor a half-inflated program
    // may stay, or a later search could take it for the real one.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList());
}

} // namespace
} // namespace dolvero::pos
