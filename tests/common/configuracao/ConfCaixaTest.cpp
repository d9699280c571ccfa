/*
 * Checks that a terminal number written by one ConfCaixa is read by another through the same ini
 * file, whether the folder comes from DOLVERO_DIR or is given to inFolder.
 */
#include "common/configuracao/ConfCaixa.h"
#include "common/configuracao/ProgramPaths.h"
#include "ConfigTestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;

TEST(ConfCaixaTest, TerminalNumberIsSharedThroughTheFile)
{
    QTemporaryDir dir;
    const DolveroDirGuard guard(dir.path());

    ConfCaixa backOffice;
    EXPECT_EQ(backOffice.idCaixa(), 0);
    // Reading the default must not create the file; the first write does.
    EXPECT_FALSE(QFile::exists(confCaixaIniPath()));

    backOffice.setIdCaixa(7);
    EXPECT_EQ(readBytes(confCaixaIniPath()), QByteArray("[Caixa]\r\nIdCaixa=7\r\n"));
    EXPECT_EQ(ConfCaixa().idCaixa(), 7); // the other program started from the same folder

    // Section and key match in any case and spaces around the value are ignored; an empty value
    // and the non-numeric "S7" both give 0.
    const struct { const char *bytes; int expected; } files[] = {
        {"[CAIXA]\r\nidcaixa = 12\r\n", 12}, {"[Caixa]\r\nIdCaixa=\r\n", 0}, {"[Caixa]\r\nIdCaixa=S7\r\n", 0},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.bytes);
        writeBytes(confCaixaIniPath(), f.bytes);
        EXPECT_EQ(ConfCaixa(confCaixaIniPath()).idCaixa(), f.expected);
    }
}

TEST(ConfCaixaTest, InFolderUsesTheFileOfThatFolder)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/ConfCaixa.ini");
    // A trailing slash must not end up doubled in the path.
    for (const QString &folder : {dir.path(), dir.path() + u'/'}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(ConfCaixa::inFolder(folder).file().path(), file);
    }
    ConfCaixa::inFolder(dir.path()).setIdCaixa(3);
    EXPECT_EQ(readBytes(file), QByteArray("[Caixa]\r\nIdCaixa=3\r\n"));
    EXPECT_EQ(ConfCaixa(file).idCaixa(), 3);
}
