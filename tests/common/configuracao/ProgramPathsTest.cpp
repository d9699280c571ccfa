/*
 * Checks how the program folder is chosen and that the paths of the two ini files, the settings
 * object and the default database file all follow from it with exactly one slash between folder
 * and name.
 */
#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/ProgramPaths.h"
#include "ConfigTestFiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;

TEST(ProgramPathsTest, ProgramFolderIsTheExecutablesFolderByDefault)
{
    const DolveroDirGuard guard{QString()};
    const QString folder = QCoreApplication::applicationDirPath() + u'/';
    EXPECT_EQ(programFolder(), folder);
    EXPECT_EQ(dolveroIniPath(), folder + QStringLiteral("dolvero.ini"));
    EXPECT_EQ(confCaixaIniPath(), folder + QStringLiteral("ConfCaixa.ini"));
}

TEST(ProgramPathsTest, DolveroDirNamesAnotherFolder)
{
    QTemporaryDir dir;
    // The folder is given with and without its final slash, and both must lead to the same paths.
    for (const QString &value : {dir.path(), dir.path() + u'/'}) {
        SCOPED_TRACE(value.toStdString());
        const DolveroDirGuard guard(value);
        EXPECT_EQ(programFolder(), dir.path() + u'/');
        EXPECT_EQ(dolveroIniPath(), dir.path() + QStringLiteral("/dolvero.ini"));
        EXPECT_EQ(confCaixaIniPath(), dir.path() + QStringLiteral("/ConfCaixa.ini"));
        // The folder holds no ini file, so caminho falls back to its default, a database file in
        // the program folder.
        EXPECT_EQ(DolveroConfig().caminho(), dir.path() + QStringLiteral("/DOLVERO.FDB"));
    }
}

TEST(ProgramPathsTest, WithTrailingSlashAddsOneOnlyWhenMissing)
{
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/loja")), QStringLiteral("/loja/"));
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/loja/")), QStringLiteral("/loja/"));
    // A relative folder stays relative; it is not resolved against the current one.
    EXPECT_EQ(withTrailingSlash(QStringLiteral("loja")), QStringLiteral("loja/"));
    QTemporaryDir dir;
    // A folder passed to the constructor gets the same treatment as the program folder.
    EXPECT_EQ(DolveroConfig(dir.path()).file().path(), dir.path() + u'/' + DolveroIniName);
    EXPECT_EQ(DolveroConfig(dir.path() + u'/').file().path(), dir.path() + u'/' + DolveroIniName);
}
