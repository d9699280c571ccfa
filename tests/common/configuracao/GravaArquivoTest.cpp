// The whole-file write that every configuration and identification file goes
// through, when the disk cuts the write short.

#include "common/configuracao/GravaArquivo.h"
#include "common/configuracao/IniFile.h"
#include "common/configuracao/IniFileError.h"
#include "ConfigTestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dolvero;
using namespace dolvero::test;

namespace {

// Runs the write in a child process whose files may not grow past `limite`
// bytes, as on a full disk (the write fails with EFBIG). The exit code of
// the child: what the write returned.
int comDiscoCheio(qint64 limite, const std::function<int()> &grava)
{
    const pid_t filho = fork();
    if (filho == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit tamanho{rlim_t(limite), rlim_t(limite)};
        if (setrlimit(RLIMIT_FSIZE, &tamanho) != 0)
            _exit(90);
        _exit(grava());
    }
    int status = 0;
    waitpid(filho, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(GravaArquivo, AWriteCutShortLeavesTheOldFileWholeAndNoOtherFile)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("DADOS.TXT"));
    const QByteArray velho = "conteúdo antigo\r\n";
    ASSERT_TRUE(gravaArquivoInteiro(caminho, velho));
    const QByteArray novo(4096, 'x');

    // 1: refused with a reason.
    EXPECT_EQ(comDiscoCheio(100, [&] {
                  QString erro;
                  return !gravaArquivoInteiro(caminho, novo, &erro) && !erro.isEmpty() ? 1 : 0;
              }),
              1);
    EXPECT_EQ(readBytes(caminho), velho);
    EXPECT_EQ(entries(pasta.path()), QStringList{QStringLiteral("DADOS.TXT")});

    // A file that did not exist is not made.
    const QString outro = pasta.filePath(QStringLiteral("NOVO.TXT"));
    EXPECT_EQ(comDiscoCheio(100, [&] { return gravaArquivoInteiro(outro, novo) ? 0 : 1; }), 1);
    EXPECT_EQ(entries(pasta.path()), QStringList{QStringLiteral("DADOS.TXT")});

    // Within the limit the write goes through.
    EXPECT_EQ(comDiscoCheio(8192, [&] { return gravaArquivoInteiro(caminho, novo) ? 0 : 1; }), 0);
    EXPECT_EQ(readBytes(caminho), novo);
}

TEST(GravaArquivo, AnIniFileWriteCutShortRaisesAndKeepsTheFile)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("dolvero.ini"));
    IniFile ini(caminho);
    ini.writeString(QStringLiteral("Dolvero"), QStringLiteral("Servidor"), QStringLiteral("localhost"));
    const QByteArray velho = readBytes(caminho);
    EXPECT_EQ(comDiscoCheio(velho.size() + 10, [&] {
                  try {
                      ini.writeString(QStringLiteral("Dolvero"), QStringLiteral("NomeCliente"), QString(500, u'A'));
                  } catch (const IniFileError &) {
                      return 1;
                  }
                  return 0;
              }),
              1);
    EXPECT_EQ(readBytes(caminho), velho);
    EXPECT_EQ(entries(pasta.path()), QStringList{QStringLiteral("dolvero.ini")});
}

} // namespace

namespace {

// The size of the file this process holds open in the folder, other than
// ARQUIVO.TXT: the temporary file, named or not (O_TMPFILE); -1 when none.
qint64 temporarioAberto(const QString &pasta)
{
    const QString dentro = QDir(pasta).canonicalPath() + u'/';
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        const QString alvo = fd.symLinkTarget();
        if (alvo.startsWith(dentro) && !alvo.endsWith(u"/ARQUIVO.TXT"))
            return QFileInfo(fd.absoluteFilePath()).size();
    }
    return -1;
}

// A file written piece by piece goes to a temporary file beside it, which
// holds what was written (nothing waits in memory but a buffer); the old file stays until
// the last piece is confirmed, and a writing given up leaves no other file.
TEST(GravacaoArquivo, PiecesGoToATemporaryFileThatReplacesTheOldOneWhenConfirmed)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("ARQUIVO.TXT"));
    const QByteArray velho = "antigo\r\n";
    ASSERT_TRUE(gravaArquivoInteiro(caminho, velho));
    const QByteArray linha = QByteArray(1022, 'x') + "\r\n";
    constexpr int Linhas = 2048; // 2 MiB

    {
        GravacaoArquivo arquivo(caminho);
        ASSERT_TRUE(arquivo.abre());
        for (int i = 0; i < Linhas; ++i)
            ASSERT_TRUE(arquivo.escreve(linha));
        EXPECT_GE(temporarioAberto(pasta.path()), qint64(Linhas - 64) * linha.size());
        EXPECT_EQ(readBytes(caminho), velho);
        // Given up: the old file, and nothing else.
    }
    EXPECT_EQ(readBytes(caminho), velho);
    EXPECT_EQ(entries(pasta.path()), QStringList{QStringLiteral("ARQUIVO.TXT")});

    GravacaoArquivo arquivo(caminho);
    ASSERT_TRUE(arquivo.abre());
    for (int i = 0; i < Linhas; ++i)
        ASSERT_TRUE(arquivo.escreve(linha));
    ASSERT_TRUE(arquivo.confirma());
    EXPECT_EQ(readBytes(caminho), linha.repeated(Linhas));
    EXPECT_EQ(entries(pasta.path()), QStringList{QStringLiteral("ARQUIVO.TXT")});

    // A disk that fills up on the way: refused with a reason, the file as it was.
    EXPECT_EQ(comDiscoCheio(64 * 1024, [&] {
                  GravacaoArquivo cheio(caminho);
                  if (!cheio.abre())
                      return 2;
                  bool escreveu = true;
                  for (int i = 0; i < Linhas && escreveu; ++i)
                      escreveu = cheio.escreve(linha);
                  return !(escreveu && cheio.confirma()) && !cheio.erro().isEmpty() ? 1 : 0;
              }),
              1);
    EXPECT_EQ(readBytes(caminho), linha.repeated(Linhas));
    EXPECT_EQ(entries(pasta.path()), QStringList{QStringLiteral("ARQUIVO.TXT")});
}

} // namespace
