/*
 * Runs the station client as a shell script put in a temporary folder and checks what
 * ExtraiDNAEstacao makes of it. One test echoes the arguments back, directly and through a
 * launcher; the other covers a client that is missing and one that does not end. The script has to
 * be in the folder before the call, under the client's file name.
 */
#include "pos/farmaciapopular/EstacaoFP.h"

#include "common/processo/SaidaPrograma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dolvero::pos {
namespace {

// The file is closed before it is made executable and run, since a system may refuse to execute a
// file still open for writing.
void scriptDaEstacao(const QString &caminho, const QByteArray &corpo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + corpo);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(EstacaoFP, TheClientGetsItsValuesAsSeparateArgumentsAndItsOutputTrimmedIsTheCode)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    scriptDaEstacao(pasta.filePath(QStringLiteral("GBASMSB.exe")),
                    "printf '  \\r\\n'\nfor a in \"$@\"; do printf '%s|' \"$a\"; done\nprintf ' \\r\\n\\r\\n'\n");
    ExecucaoClienteFP direto;
    // The first document passed comes out second: the client gets the CPF before the CNPJ. "S P"
    // stays one argument despite its blank.
    EXPECT_EQ(ExtraiDNAEstacao(pasta.path(), QStringLiteral("12345678000199"), QStringLiteral("12345678909"),
                               QStringLiteral("1234"), QStringLiteral("S P"), QStringLiteral("05/03/2026"), direto),
              QStringLiteral("--solicitacao|12345678909|12345678000199|1234|S P|05/03/2026|"));

    // Through a launcher, which gets the program's path first.
    scriptDaEstacao(pasta.filePath(QStringLiteral("lancador.sh")), "printf 'L:%s ' \"$(basename \"$1\")\"\nexec \"$@\"\n");
    ExecucaoClienteFP lancado;
    lancado.lancador = pasta.filePath(QStringLiteral("lancador.sh"));
    // Trimming touches just the ends; the blanks and line break between the launcher's output and
    // the client's remain.
    EXPECT_EQ(ExtraiDNAEstacao(pasta.path(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("SP"), QStringLiteral("05/03/2026"), lancado),
              QStringLiteral("L:GBASMSB.exe   \r\n--solicitacao|2|1|3|SP|05/03/2026|"));
}

TEST(EstacaoFP, AMissingClientCannotStartAndOneThatNeverEndsIsStopped)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ExecucaoClienteFP execucao;
    try {
        ExtraiDNAEstacao(pasta.path(), {}, {}, {}, {}, {}, execucao);
        ADD_FAILURE() << "ran a program that is not there";
    } catch (const ErroExecucao &e) {
        EXPECT_STREQ(e.what(), "Could not execute command line!");
    }

    // With exec the sleep replaces the shell, so stopping the process leaves no child behind.
    scriptDaEstacao(pasta.filePath(QStringLiteral("gbasmsb.exe")), "exec sleep 1000\n");
    QFile ini(QDir(pasta.path()).filePath(QStringLiteral("dolvero.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[FARMACIAPOPULAR]\r\nTempoLimiteCliente=1\r\n");
    ini.close();
    execucao = ExecucaoClienteFP::daPasta(pasta.path());
    EXPECT_EQ(execucao.limite, std::chrono::seconds(1));
    EXPECT_THROW(ExtraiDNAEstacao(pasta.path(), {}, {}, {}, {}, {}, execucao), ErroExecucao);
}

} // namespace
} // namespace dolvero::pos
