/*
 * Runs IniFile against real files in a temporary folder and checks both the values it returns and
 * the exact bytes it leaves on disk. The usual path is to put known bytes in the file, call one
 * method, then compare the whole file, so a line lost, moved or re-encoded shows up even when the
 * value still reads back. The folder listing is compared as well, so that no temporary file is
 * left behind. Later tests count how often the file is opened, and take away file rights to see
 * that a failed write keeps the old contents.
 */
#include "common/configuracao/IniFile.h"
#include "common/configuracao/IniFileError.h"
#include "ConfigTestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dolvero;
using namespace dolvero::test;

namespace {

// Gives each test its own empty folder and one IniFile on a path inside it; the ini file does not
// exist until a test writes it. The members depend on each other from top to bottom: the path is
// built from the folder and the IniFile from the path, so their order of declaration must stay.
class IniFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("dolvero.ini"));
    IniFile ini{path};
};

// Sample with the irregularities a person leaves in such a file: names in mixed case, spaces
// around the equals sign and at the end of a line, comments outside and inside a section, and a
// blank line between sections. The escapes are single Latin-1 bytes, for example \xE7 for ç, so
// the text is not valid UTF-8.
const QByteArray HandWritten =
    "; configura\xE7\xE3o da loja\r\n"
    "[DOLVERO]\r\n"
    "  servidor = 192.168.0.10  \r\n"
    "PORTA=3051\r\n"
    "; coment\xE1rio\r\n"
    "imprimematricial = 1\r\n"
    "\r\n"
    "[Outra]\r\n"
    "Chave=valor\r\n";

} // namespace

// Builds a file from nothing with each typed writer and compares it whole, then reads the values
// back through a second object.
TEST_F(IniFileTest, WritesLatin1WithCrLfInTheWindowsLayout)
{
    // A new section goes at the end of the file with no blank line before it,
    // and new keys at the end of their section, as the Windows INI writer does.
    ini.writeString(QStringLiteral("Dolvero"), QStringLiteral("Servidor"), QStringLiteral("host"));
    // The first write creates the file along with its section.
    EXPECT_EQ(readBytes(path), QByteArray("[Dolvero]\r\nServidor=host\r\n"));

    // [Caixa] is added before the remaining [Dolvero] keys on purpose: those keys must then be
    // inserted in the middle of the file, above the [Caixa] header, and not simply appended.
    ini.writeString(QStringLiteral("Caixa"), QStringLiteral("IdCaixa"), QStringLiteral("7"));
    ini.writeBool(QStringLiteral("Dolvero"), QStringLiteral("ImprimeMatricial"), true);
    ini.writeBool(QStringLiteral("Dolvero"), QStringLiteral("Ping"), false);
    ini.writeInteger(QStringLiteral("Dolvero"), QStringLiteral("NumeroCliente"), -15);
    // Money keeps four decimals in its raw integer, so 125000 is 12.5. It is written with a
    // decimal comma and without trailing zeros, as 12,5.
    ini.writeMoney(QStringLiteral("Dolvero"), QStringLiteral("Entrada"), Money::fromRaw(125000));
    ini.writeDate(QStringLiteral("Dolvero"), QStringLiteral("FPDataPrescricao"), QDate(2024, 3, 5));
    ini.writeString(QStringLiteral("Dolvero"), QStringLiteral("NomeCliente"), QStringLiteral("Farmácia São João"));

    // The literal for Farmácia is split after \xE1 because the next letter, c, is a hexadecimal
    // digit and would otherwise be taken as part of the escape.
    EXPECT_EQ(readBytes(path), QByteArray("[Dolvero]\r\n"
                                          "Servidor=host\r\n"
                                          "ImprimeMatricial=1\r\n"
                                          "Ping=0\r\n"
                                          "NumeroCliente=-15\r\n"
                                          "Entrada=12,5\r\n"
                                          "FPDataPrescricao=05/03/2024\r\n"
                                          "NomeCliente=Farm\xE1" "cia S\xE3o Jo\xE3o\r\n"
                                          "[Caixa]\r\n"
                                          "IdCaixa=7\r\n"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("dolvero.ini")});

    // A new object has to take everything from the disk. The defaults passed below differ from the
    // values expected, for instance true for Ping, which was written as 0, so a read that fell
    // back to its default would fail.
    const IniFile reader(path);
    EXPECT_TRUE(reader.readBool(QStringLiteral("Dolvero"), QStringLiteral("ImprimeMatricial"), false));
    EXPECT_FALSE(reader.readBool(QStringLiteral("Dolvero"), QStringLiteral("Ping"), true));
    EXPECT_EQ(reader.readInteger(QStringLiteral("Dolvero"), QStringLiteral("NumeroCliente"), 0), -15);
    EXPECT_EQ(reader.readMoney(QStringLiteral("Dolvero"), QStringLiteral("Entrada"), Money()), Money::fromRaw(125000));
    EXPECT_EQ(reader.readDate(QStringLiteral("Dolvero"), QStringLiteral("FPDataPrescricao"), QDate()), QDate(2024, 3, 5));
    EXPECT_EQ(reader.readString(QStringLiteral("Dolvero"), QStringLiteral("NomeCliente"), QString()),
              QStringLiteral("Farmácia São João"));
}

TEST_F(IniFileTest, ReadsAHandWrittenFileWithAnyCaseAndLineEnd)
{
    // The same checks run with CRLF and with bare LF. The replacement works on a copy because
    // QByteArray::replace changes the array it is called on.
    for (const QByteArray &bytes : {HandWritten, QByteArray(HandWritten).replace("\r\n", "\n")}) {
        writeBytes(path, bytes);
        EXPECT_EQ(ini.readString(QStringLiteral("Dolvero"), QStringLiteral("Servidor"), QString()),
                  QStringLiteral("192.168.0.10"));
        EXPECT_EQ(ini.readString(QStringLiteral("dolvero"), QStringLiteral("Porta"), QString()), QStringLiteral("3051"));
        EXPECT_TRUE(ini.readBool(QStringLiteral("Dolvero"), QStringLiteral("ImprimeMatricial"), false));
        EXPECT_TRUE(ini.valueExists(QStringLiteral("OUTRA"), QStringLiteral("chave")));
        EXPECT_TRUE(ini.sectionExists(QStringLiteral("outra")));
        EXPECT_FALSE(ini.sectionExists(QStringLiteral("Caixa")));
        // Comments are not keys, and a key belongs to its own section only.
        EXPECT_FALSE(ini.valueExists(QStringLiteral("Dolvero"), QStringLiteral("; comentário")));
        // Chave exists, but under [Outra]; a search that ran past the next header would find it
        // here.
        EXPECT_FALSE(ini.valueExists(QStringLiteral("Dolvero"), QStringLiteral("Chave")));
    }
}

TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherLine)
{
    writeBytes(path, HandWritten);
    // Porta is stored as PORTA, so the match ignores case and only the value part of that line is
    // replaced. The servidor line keeps its odd spacing because nothing rewrites it.
    ini.writeString(QStringLiteral("Dolvero"), QStringLiteral("Porta"), QStringLiteral("3050"));
    // Caminho is not in the file yet. It goes right after imprimematricial and before the blank
    // line, so the gap between the two sections stays where it was.
    ini.writeString(QStringLiteral("Dolvero"), QStringLiteral("Caminho"), QStringLiteral("/dados/DOLVERO.FDB"));

    // The changed key keeps its spelling; the new key follows the last key of the section.
    EXPECT_EQ(readBytes(path), QByteArray("; configura\xE7\xE3o da loja\r\n"
                                          "[DOLVERO]\r\n"
                                          "  servidor = 192.168.0.10  \r\n"
                                          "PORTA=3050\r\n"
                                          "; coment\xE1rio\r\n"
                                          "imprimematricial = 1\r\n"
                                          "Caminho=/dados/DOLVERO.FDB\r\n"
                                          "\r\n"
                                          "[Outra]\r\n"
                                          "Chave=valor\r\n"));
}

TEST_F(IniFileTest, SeveralKeysGoInOneRewriteInTheirOrder)
{
    writeBytes(path, HandWritten);
    // The counter is created after the sample is written, so it counts only the opens made by the
    // call under test.
    OpenCounter opens(path);
    // The list mixes new keys with an existing one. porta is replaced in its place, while Entrada
    // and NomeCliente are added at the end of the section in list order. A null string is written
    // as an empty value, giving the line "NomeCliente=".
    ini.writeStrings(QStringLiteral("Dolvero"), {{QStringLiteral("Entrada"), QStringLiteral("0")},
                                                 {QStringLiteral("porta"), QStringLiteral("3050")},
                                                 {QStringLiteral("NomeCliente"), QString()}});
    // The count is checked only if the counter could be set up; the check of the contents below
    // does not depend on it.
    if (opens.isValid()) {
        EXPECT_EQ(opens.opens(), 1); // read once for the three keys
    }
    EXPECT_EQ(readBytes(path), QByteArray("; configura\xE7\xE3o da loja\r\n"
                                          "[DOLVERO]\r\n"
                                          "  servidor = 192.168.0.10  \r\n"
                                          "PORTA=3050\r\n"
                                          "; coment\xE1rio\r\n"
                                          "imprimematricial = 1\r\n"
                                          "Entrada=0\r\n"
                                          "NomeCliente=\r\n"
                                          "\r\n"
                                          "[Outra]\r\n"
                                          "Chave=valor\r\n"));

    // One refused value writes none of the others.
    const QByteArray before = readBytes(path);
    // Entrada could be stored, but the euro sign has no Latin-1 byte. The good value comes first
    // so that writing key by key would leave Entrada=5 behind; the file must still say Entrada=0.
    EXPECT_THROW(ini.writeStrings(QStringLiteral("Dolvero"), {{QStringLiteral("Entrada"), QStringLiteral("5")},
                                                              {QStringLiteral("NomeCliente"), QStringLiteral("€")}}),
                 IniFileError);
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(IniFileTest, DeleteKeyAndEraseSectionRemoveOnlyTheirLines)
{
    writeBytes(path, HandWritten);
    // Both names differ in case from the file or from the other calls, and the whole line goes,
    // including its line end.
    ini.deleteKey(QStringLiteral("dolvero"), QStringLiteral("PORTA"));
    ini.deleteKey(QStringLiteral("Dolvero"), QStringLiteral("Chave")); // lives in another section
    EXPECT_EQ(readBytes(path), QByteArray(HandWritten).replace("PORTA=3051\r\n", ""));

    // Erasing takes everything from the header up to the next header, so the comment and the blank
    // line inside the section go too. The comment above [DOLVERO] is outside it and stays.
    ini.eraseSection(QStringLiteral("DOLVERO"));
    EXPECT_EQ(readBytes(path), QByteArray("; configura\xE7\xE3o da loja\r\n[Outra]\r\nChave=valor\r\n"));

    // Nothing to remove: a missing file stays missing.
    const QString missing = dir.filePath(QStringLiteral("ConfCaixa.ini"));
    // A removal that wrote its result without need would create an empty file here.
    IniFile(missing).deleteKey(QStringLiteral("Caixa"), QStringLiteral("IdCaixa"));
    IniFile(missing).eraseSection(QStringLiteral("Caixa"));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsNotCreated)
{
    EXPECT_EQ(ini.readString(QStringLiteral("Dolvero"), QStringLiteral("Servidor"), QStringLiteral("localhost")),
              QStringLiteral("localhost"));
    // The default is true because a missing file read as false would otherwise go unnoticed.
    EXPECT_TRUE(ini.readBool(QStringLiteral("Dolvero"), QStringLiteral("Ping"), true));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Dolvero")));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, EveryCallSeesTheFileAsItIsOnDisk)
{
    // Two objects share one path, so a copy of the contents kept by either of them would become
    // stale.
    IniFile other(path);
    other.writeInteger(QStringLiteral("Dolvero"), QStringLiteral("NumeroCliente"), 12);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Dolvero"), QStringLiteral("NumeroCliente"), 0), 12);
    // This change is made behind the back of both objects.
    writeBytes(path, "[Dolvero]\r\nNumeroCliente=13\r\n");
    EXPECT_EQ(ini.readInteger(QStringLiteral("Dolvero"), QStringLiteral("NumeroCliente"), 0), 13);
    // A write must also start from the current contents. If ini rewrote the file from what it read
    // earlier, NumeroCliente would go back from 13 to 12.
    ini.writeString(QStringLiteral("Dolvero"), QStringLiteral("NomeCliente"), QStringLiteral("Ana"));
    EXPECT_EQ(readBytes(path), QByteArray("[Dolvero]\r\nNumeroCliente=13\r\nNomeCliente=Ana\r\n"));
}

TEST_F(IniFileTest, ASnapshotReadsTheFileOnceAndRefusesWrites)
{
    writeBytes(path, HandWritten);
    OpenCounter counter(path);
    // This test needs the counter, so without it the test stops here and does not skip the count.
    ASSERT_TRUE(counter.isValid());
    // The one open happens here, when the snapshot is taken; the six lookups that follow are
    // answered from memory, which is why the count is still 1 after them.
    const IniFile snapshot = ini.snapshot();
    EXPECT_EQ(snapshot.path(), path);
    EXPECT_EQ(snapshot.readString(QStringLiteral("Dolvero"), QStringLiteral("Servidor"), QString()),
              QStringLiteral("192.168.0.10"));
    EXPECT_EQ(snapshot.readInteger(QStringLiteral("DOLVERO"), QStringLiteral("porta"), 0), 3051);
    EXPECT_TRUE(snapshot.readBool(QStringLiteral("Dolvero"), QStringLiteral("ImprimeMatricial"), false));
    EXPECT_TRUE(snapshot.sectionExists(QStringLiteral("Outra")));
    EXPECT_TRUE(snapshot.valueExists(QStringLiteral("Outra"), QStringLiteral("Chave")));
    EXPECT_FALSE(snapshot.valueExists(QStringLiteral("Dolvero"), QStringLiteral("Chave")));
    EXPECT_EQ(counter.opens(), 1);

    // Later changes to the file are not seen by the snapshot, nor by its copies.
    writeBytes(path, "[Dolvero]\r\nServidor=outro\r\n");
    // Reading the counter also starts it again from zero. The result is dropped here to discard
    // the opens made by writeBytes.
    counter.opens();
    EXPECT_EQ(snapshot.readString(QStringLiteral("Dolvero"), QStringLiteral("Servidor"), QString()),
              QStringLiteral("192.168.0.10"));
    // A snapshot taken from a snapshot carries over the contents already held: it still finds
    // Chave, which is no longer on disk.
    EXPECT_EQ(snapshot.snapshot().readString(QStringLiteral("Outra"), QStringLiteral("Chave"), QString()),
              QStringLiteral("valor"));
    EXPECT_EQ(counter.opens(), 0);
    // The ordinary IniFile goes back to the disk, so it sees the new value at the cost of one
    // open.
    EXPECT_EQ(ini.readString(QStringLiteral("Dolvero"), QStringLiteral("Servidor"), QString()),
              QStringLiteral("outro"));
    EXPECT_EQ(counter.opens(), 1);

    // The writes are tried on a non-const copy, which shows that copying a snapshot does not turn
    // it back into a writable IniFile. Keys are refused whether or not they exist on disk at this
    // point.
    IniFile copy = snapshot;
    EXPECT_THROW(copy.writeString(QStringLiteral("Dolvero"), QStringLiteral("Porta"), QStringLiteral("3050")),
                 IniFileError);
    EXPECT_THROW(copy.writeBool(QStringLiteral("Dolvero"), QStringLiteral("Ping"), false), IniFileError);
    EXPECT_THROW(copy.deleteKey(QStringLiteral("Dolvero"), QStringLiteral("Servidor")), IniFileError);
    EXPECT_THROW(copy.eraseSection(QStringLiteral("Dolvero")), IniFileError);
    EXPECT_EQ(readBytes(path), QByteArray("[Dolvero]\r\nServidor=outro\r\n"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("dolvero.ini")});
    // Porta is gone from the disk, so 3051 can only come from the contents the copy carries.
    EXPECT_EQ(copy.readInteger(QStringLiteral("Dolvero"), QStringLiteral("Porta"), 0), 3051);
}

TEST_F(IniFileTest, ASnapshotOfAMissingFileKeepsGivingDefaults)
{
    // The absence of the file is part of what the snapshot holds: creating the file afterwards
    // does not make it look again. Only a new snapshot finds the value.
    const IniFile snapshot = ini.snapshot();
    ini.writeString(QStringLiteral("Dolvero"), QStringLiteral("Servidor"), QStringLiteral("host"));
    EXPECT_EQ(snapshot.readString(QStringLiteral("Dolvero"), QStringLiteral("Servidor"), QStringLiteral("localhost")),
              QStringLiteral("localhost"));
    EXPECT_FALSE(snapshot.sectionExists(QStringLiteral("Dolvero")));
    EXPECT_EQ(ini.snapshot().readString(QStringLiteral("Dolvero"), QStringLiteral("Servidor"), QString()),
              QStringLiteral("host"));
}

TEST_F(IniFileTest, TypedReadsParseLikeTheWindowsRoutines)
{
    const QString s = QStringLiteral("S");
    const QString k = QStringLiteral("K");
    // Each case goes through the file: the text is written under the same key, replacing the one
    // before, and is then read back with its type.
    const auto set = [&](const char *text) { ini.writeString(s, k, QString::fromLatin1(text)); };

    // Booleans are integers: anything but 0 is true; text that is not a number gives the default.
    const struct { const char *text; bool defaultValue; bool expected; } bools[] = {
        {"1", false, true}, {"0", true, false}, {"-1", false, true}, {"2", false, true},
        {"sim", true, true}, {"sim", false, false}, {"", true, true}, {"true", false, false},
    };
    // The word "sim" appears with both defaults to show that the result follows the default and is
    // not a fixed answer for unreadable text.
    for (const auto &c : bools) {
        SCOPED_TRACE(c.text);
        set(c.text);
        EXPECT_EQ(ini.readBool(s, k, c.defaultValue), c.expected);
    }

    // The default 99 is not the value of any text in the table. "12,5" gives the default and is
    // not cut to 12, and 99999999999 gives it too because it does not fit in a 32-bit int.
    const struct { const char *text; int expected; } integers[] = {
        {"42", 42}, {"-7", -7}, {"+5", 5}, {"12,5", 99}, {"abc", 99}, {"", 99}, {"99999999999", 99},
    };
    for (const auto &c : integers) {
        SCOPED_TRACE(c.text);
        set(c.text);
        EXPECT_EQ(ini.readInteger(s, k, 99), c.expected);
    }

    // Decimal comma as written; a single point with no comma is taken as the
    // decimal point of a hand-edited file; with a comma, points group thousands.
    const Money fallback = Money::fromRaw(-1);
    // Raw amounts are in ten-thousandths. "1.500" has one point and no comma, so it is 1.5, raw
    // 15000, and not one thousand five hundred. "1.234.567" has two points, which cannot both be
    // decimal, so they group thousands: 1234567, raw 12345670000.
    const struct { const char *text; int64_t raw; } amounts[] = {
        {"12,5", 125000}, {"-3,25", -32500}, {"12.5", 125000}, {"0.25", 2500}, {"1.500", 15000},
        {"1.234,56", 12345600}, {"1.234.567", 12345670000}, {"abc", -1}, {"", -1},
    };
    for (const auto &c : amounts) {
        SCOPED_TRACE(c.text);
        set(c.text);
        EXPECT_EQ(ini.readMoney(s, k, fallback), Money::fromRaw(c.raw));
    }

    // Quantities follow the same reading of comma and point but keep three decimals, so "1,5" is
    // raw 1500 and "0.125" is raw 125.
    const struct { const char *text; int64_t raw; } quantities[] = {
        {"1,5", 1500}, {"0.125", 125}, {"2", 2000}, {"x", -1},
    };
    for (const auto &c : quantities) {
        SCOPED_TRACE(c.text);
        set(c.text);
        EXPECT_EQ(ini.readQuantity(s, k, Quantity::fromRaw(-1)), Quantity::fromRaw(c.raw));
    }

    const QDate defaultDate(2000, 1, 1);
    // Day comes before month, with or without leading zeros. A day that does not exist, such as 31
    // February, gives the default and does not roll over into March.
    const struct { const char *text; QDate expected; } dates[] = {
        {"05/03/2024", QDate(2024, 3, 5)}, {"5/3/2024", QDate(2024, 3, 5)},
        {"31/02/2024", defaultDate}, {"2024-03-05", defaultDate}, {"", defaultDate},
    };
    for (const auto &c : dates) {
        SCOPED_TRACE(c.text);
        set(c.text);
        EXPECT_EQ(ini.readDate(s, k, defaultDate), c.expected);
    }

    // A null date is written empty and reads back as the default.
    ini.writeDate(s, k, QDate());
    // The default "missing" does not come back, which proves that the key is there with an empty
    // value and was not removed.
    EXPECT_EQ(ini.readString(s, k, QStringLiteral("missing")), QString());
    EXPECT_EQ(ini.readDate(s, k, defaultDate), defaultDate);
}

TEST_F(IniFileTest, RefusedWriteLeavesTheFileUntouched)
{
    writeBytes(path, HandWritten);
    // Each case would damage the file if it were let through. The line break would add a Porta
    // line of its own, the equals sign would end the key early, and the bracket would end the
    // section name early.
    const struct { const char *what; QString section; QString key; QString value; } cases[] = {
        {"not Latin-1", QStringLiteral("Dolvero"), QStringLiteral("NomeCliente"), QStringLiteral("Preço € 5")},
        {"line break", QStringLiteral("Dolvero"), QStringLiteral("NomeCliente"), QStringLiteral("Ana\r\nPorta=1")},
        {"key with =", QStringLiteral("Dolvero"), QStringLiteral("Nome=Cliente"), QStringLiteral("Ana")},
        {"empty key", QStringLiteral("Dolvero"), QString(), QStringLiteral("Ana")},
        {"section with ]", QStringLiteral("Dol]vero"), QStringLiteral("NomeCliente"), QStringLiteral("Ana")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ini.writeString(c.section, c.key, c.value), IniFileError);
        // Checked after every case, so the case named in the trace is the one that changed the
        // file.
        EXPECT_EQ(readBytes(path), HandWritten);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("dolvero.ini")});
    }
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFails)
{
    // The parent folder does not exist and is not created on demand; the write raises.
    IniFile nowhere(dir.filePath(QStringLiteral("missing/dolvero.ini")));
    EXPECT_THROW(nowhere.writeBool(QStringLiteral("Dolvero"), QStringLiteral("Ping"), true), IniFileError);
    EXPECT_EQ(entries(dir.path()), QStringList());
}

namespace {

// Runs the write as a user without rights over the test's files, so that the
// permission checks hold even when the tests run as root. Returns whether it
// raised IniFileError.
bool writeRaisesWithoutRights(const std::function<void()> &write)
{
    // An ordinary user is already held back by the file modes, so the write can run in this
    // process.
    if (geteuid() != 0) {
        try {
            write();
        } catch (const IniFileError &) {
            return true;
        }
        return false;
    }
    // Root ignores the modes, and a process that has given up root cannot take it back. A child
    // therefore gives it up and runs the write, while the tests go on as root in the parent.
    const pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        // The order matters: groups first, then the group id, and the user id last, because after
        // setuid the process no longer has the right to change its groups.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(3);
        // The child reports through its exit code: 1 for IniFileError, 2 for another exception, 0
        // for no exception and 3 when the rights could not be dropped. It leaves with _exit so
        // that it neither goes on with the remaining tests nor runs the exit handlers inherited
        // from the parent.
        try {
            write();
        } catch (const IniFileError &) {
            _exit(1);
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only code 1 counts. A child killed by a signal, or one that kept its rights, gives false and
    // fails the test.
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

} // namespace

TEST_F(IniFileTest, FailedWriteKeepsTheOriginal)
{
    // QTemporaryDir makes a folder that only its owner can enter. Others need to pass through it,
    // or the write would fail at this level and not at the one being tested.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath(QStringLiteral("loja"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = folder + QStringLiteral("/dolvero.ini");
    writeBytes(file, HandWritten);

    // A folder where the temporary file cannot be made.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    // The file itself is open to everyone, so the folder is the only obstacle. A write that
    // changed the file in place would succeed here and fail the test.
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0666), 0);
    EXPECT_TRUE(writeRaisesWithoutRights([&] {
        IniFile(file).writeString(QStringLiteral("Dolvero"), QStringLiteral("Porta"), QStringLiteral("3050"));
    }));
    EXPECT_EQ(readBytes(file), HandWritten);
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("dolvero.ini")});

    // A file that cannot be read is not replaced by one holding the new key only.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
    // Now the folder allows a replacement and the file allows writing, but its present contents
    // cannot be read. Treating that like a missing file would lose every other line.
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0222), 0); // writable, not readable
    EXPECT_TRUE(writeRaisesWithoutRights([&] {
        IniFile(file).writeString(QStringLiteral("Dolvero"), QStringLiteral("Porta"), QStringLiteral("3050"));
    }));
    // Read access is given back first, because readBytes runs with the rights of the test process.
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0644), 0);
    EXPECT_EQ(readBytes(file), HandWritten);
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("dolvero.ini")});
}
