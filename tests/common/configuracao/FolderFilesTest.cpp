/*
 * Checks which names filesByMask returns for a folder, and in what order.
 */
#include "common/configuracao/FolderFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dolvero;

TEST(FolderFilesTest, AMaskMatchesFileNamesIgnoringCaseAndLeavesFoldersOut)
{
    QTemporaryDir dir;
    // The mask covers the whole name: "ret" lacks the dot, and "e.ret.bak" and "f.RETORNO" run on
    // past it.
    for (const char *nome : {"b.RET", "a.ret", "C.Ret", "d.txt", "ret", "e.ret.bak", "f.RETORNO"}) {
        QFile arquivo(dir.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta.RET")));

    // Sorted ignoring case; by character code "C.Ret" would come first.
    const QStringList ret{QStringLiteral("a.ret"), QStringLiteral("b.RET"), QStringLiteral("C.Ret")};
    EXPECT_EQ(filesByMask(dir.path(), QStringLiteral("*.RET")), ret);
    EXPECT_EQ(filesByMask(dir.path() + u'/', QStringLiteral("*.ret")), ret);
    EXPECT_EQ(filesByMask(dir.path(), QStringLiteral("*.YCH")), QStringList());
    // A missing folder gives an empty list.
    EXPECT_EQ(filesByMask(dir.filePath(QStringLiteral("nao-existe")), QStringLiteral("*.RET")), QStringList());
}
