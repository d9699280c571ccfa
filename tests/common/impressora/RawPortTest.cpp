/*
 * Checks how a printer name becomes a device path and how an open port reports failure and
 * readiness. Names that are not ports fall back to plain files, which is also how the tests run
 * without a printer. The last two tests need real kernel devices: /dev/full and a pseudo-terminal.
 */
#include "common/impressora/PrintingError.h"
#include "common/impressora/RawPort.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using dolvero::PrintingError;
using dolvero::RawPort;

namespace {

// Windows counts ports from 1 and the devices count from 0, so COM10 gives ttyS9 and LPT0 has no
// device. Case, outer blanks and one final colon are ignored.
TEST(RawPort, MapsWindowsPortNamesToDevices)
{
    const struct {
        const char16_t *name;
        const char *device;
    } cases[] = {
        {u"LPT1", "/dev/lp0"},    {u"LPT2", "/dev/lp1"},     {u"lpt1", "/dev/lp0"},
        {u"LPT1:", "/dev/lp0"},   {u"COM1", "/dev/ttyS0"},   {u"Com2:", "/dev/ttyS1"},
        {u"COM10", "/dev/ttyS9"}, {u" LPT3 ", "/dev/lp2"},
        // not port names: written as files
        {u"LPT0", ""}, {u"LPT", ""}, {u"PRN", ""}, {u"LPT1.txt", ""}, {u"COM1::", ""},
        {u"/tmp/out.prn", ""}, {u"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RawPort::deviceFor(c.name).toStdString(), c.device) << QString::fromUtf16(c.name).toStdString();
    // pathFor returns the name itself where deviceFor gives an empty string.
    EXPECT_EQ(RawPort::pathFor(QStringLiteral("lpt2:")), "/dev/lp1");
    EXPECT_EQ(RawPort::pathFor(QStringLiteral("/tmp/out.prn")), "/tmp/out.prn");
}

TEST(RawPort, ReportsEveryFailingStep)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/out.prn"));
    // Caught by hand because the message must also name the path, which EXPECT_THROW cannot check.
    try {
        RawPort port(missing);
        FAIL() << "opening a path in a missing folder succeeded";
    } catch (const PrintingError &error) {
        EXPECT_TRUE(error.message().contains(missing)) << error.what();
    }

    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full to fail a write";
    // Opening /dev/full succeeds and writing to it fails, which singles out the write step.
    RawPort full(QStringLiteral("/dev/full"));
    EXPECT_THROW(full.write("x"), PrintingError);
}

TEST(RawPort, ReadyUnlessASerialLineSaysOtherwise)
{
    // A file, and a terminal line whose handshake lines cannot be read (a
    // pseudo-terminal has none), take output at once.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RawPort file(dir.filePath(QStringLiteral("out.prn")));
    EXPECT_TRUE(file.isReady());
    file.close();
    EXPECT_TRUE(file.isReady());

    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    {
        // The other end can be opened only after grantpt and unlockpt. The inner block destroys
        // this port before the master is closed.
        RawPort line(QString::fromLocal8Bit(ptsname(master)));
        EXPECT_TRUE(line.isReady());
    }
    close(master);
}

} // namespace
