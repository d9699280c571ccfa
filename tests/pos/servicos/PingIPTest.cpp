/*
 * Checks the server ping from the bottom up. Hand-built ICMP packets go through icmp::classify, a
 * real IcmpPinger sends echoes to loopback, and PingIP then runs on a fake pinger that records the
 * host and time-out it is given. The settings come from a dolvero.ini that must be in the
 * temporary folder before the DolveroConfig or TDatacliente on that folder is built. Where the
 * fake reports a missing right, a local TCP port plays the server and the log tells which test was
 * made. What the loopback tests expect depends on the rights of the user who runs them.
 */
#include "common/configuracao/DolveroConfig.h"
#include "pos/servicos/PingIP.h"
#include "pos/dados/TDatacliente.h"
#include "common/processo/LogPrograma.h"
#include "tests/pos/servicos/FakePinger.h"
#include "tests/pos/servicos/PortaTCPLocal.h"
#include "tests/support/LogDoTeste.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <vector>

using namespace dolvero;
using namespace dolvero::pos;
using icmp::Verdict;

namespace {

using Bytes = std::vector<unsigned char>;

// On the wire this is 0x4b, then 0x50. The "truncated" case below writes these two bytes by hand,
// so it has to change along with this value.
constexpr std::uint16_t Id = 0x4b50;
constexpr std::uint16_t Seq = 7;

// An ICMP message with a correct checksum.
Bytes icmpMessage(std::uint8_t type, std::uint8_t code, std::uint16_t id, std::uint16_t seq, const Bytes &body = Bytes(16, 0x61))
{
    // The two checksum bytes stay zero while the sum is taken. Id and sequence go high byte first:
    // 0x4b50 and 7 become 4b 50 00 07.
    Bytes packet = {type, code, 0, 0, static_cast<unsigned char>(id >> 8), static_cast<unsigned char>(id),
                    static_cast<unsigned char>(seq >> 8), static_cast<unsigned char>(seq)};
    packet.insert(packet.end(), body.begin(), body.end());
    // The sum covers header and body, so it can be taken only once the body is in. Stored high
    // byte first, it makes the checksum of the finished message 0.
    const std::uint16_t sum = icmp::checksum(packet.data(), packet.size());
    packet[2] = static_cast<unsigned char>(sum >> 8);
    packet[3] = static_cast<unsigned char>(sum);
    return packet;
}

// An IPv4 header in front of the payload.
Bytes overIpv4(const Bytes &payload, std::uint8_t protocol = IPPROTO_ICMP)
{
    // 0x45 means version 4 with a header of five 32-bit words, hence the 20. A message of 8 + 16
    // bytes gives a total of 44, stored as 00 2c. The header's own checksum stays zero.
    const std::size_t total = 20 + payload.size();
    Bytes packet = {0x45, 0, static_cast<unsigned char>(total >> 8), static_cast<unsigned char>(total), 0, 0, 0, 0,
                    64, protocol, 0, 0, 192, 0, 2, 1, 127, 0, 0, 1};
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

// An error message about a request: the request's IP header and its first 8
// bytes are quoted after the 8-byte ICMP header (whose rest field is unused).
Bytes errorAbout(std::uint8_t type, std::uint8_t code, const Bytes &request)
{
    // The first 8 bytes of an echo request end with its id and sequence, which is what ties the
    // error to the request. The request must have at least 8 bytes, or the range runs past its
    // end.
    Bytes quoted = overIpv4(Bytes(request.begin(), request.begin() + 8));
    // The outer id and sequence are 0, so a match can come only from the quoted request.
    return icmpMessage(type, code, 0, 0, quoted);
}

// Flips one bit after the checksum was stored, so the two no longer agree (a last byte of 0x61
// becomes 0x60). The packet must not be empty.
Bytes damaged(Bytes packet)
{
    packet.back() ^= 0x01;
    return packet;
}

TEST(IcmpReply, ChecksumOfTheRfc1071Example)
{
    // The 16-bit words add up to 0x2ddf0; folding the carry gives 0xddf2, and its complement is
    // 0x220d.
    const unsigned char bytes[] = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7};
    EXPECT_EQ(icmp::checksum(bytes, sizeof bytes), 0x220d);
    // Five body bytes make 13 in all, so this also covers an odd length, where the last byte has
    // no partner.
    const Bytes packet = icmpMessage(icmp::EchoRequest, 0, Id, Seq, Bytes(5, 0x33));
    EXPECT_EQ(icmp::checksum(packet.data(), packet.size()), 0);
}

TEST(IcmpReply, OnlyTheEchoReplyToOurRequestIsAnAnswer)
{
    const Bytes ourRequest = icmpMessage(icmp::EchoRequest, 0, Id, Seq);
    const Bytes otherRequest = icmpMessage(icmp::EchoRequest, 0, Id, Seq + 1);
    struct Case
    {
        const char *name;
        Bytes packet;
        // A raw ICMP socket delivers the IPv4 header in front of the message, a datagram one does
        // not, so classify has to be told which form it gets.
        bool withIpHeader;
        Verdict expected;
    };
    // On loopback a raw socket also sees the request going out, with the same id and sequence, so
    // the type has to be compared as well. A redirect quotes our request too, but does not mean
    // that it was lost. The truncated packet has 6 bytes, too few to hold a sequence.
    const std::vector<Case> cases = {
        {"echo reply", icmpMessage(icmp::EchoReply, 0, Id, Seq), false, Verdict::Answer},
        {"echo reply over IP", overIpv4(icmpMessage(icmp::EchoReply, 0, Id, Seq)), true, Verdict::Answer},
        {"echo reply, other sequence", icmpMessage(icmp::EchoReply, 0, Id, Seq + 1), false, Verdict::NotOurs},
        {"echo reply, other id", overIpv4(icmpMessage(icmp::EchoReply, 0, Id + 1, Seq)), true, Verdict::NotOurs},
        {"echo reply, damaged", damaged(icmpMessage(icmp::EchoReply, 0, Id, Seq)), false, Verdict::NotOurs},
        {"our own request on loopback", overIpv4(ourRequest), true, Verdict::NotOurs},
        {"host unreachable", overIpv4(errorAbout(icmp::DestinationUnreachable, 1, ourRequest)), true,
         Verdict::Failure},
        {"port unreachable", overIpv4(errorAbout(icmp::DestinationUnreachable, 3, ourRequest)), true,
         Verdict::Failure},
        {"time exceeded", overIpv4(errorAbout(icmp::TimeExceeded, 0, ourRequest)), true, Verdict::Failure},
        {"unreachable about another request", overIpv4(errorAbout(icmp::DestinationUnreachable, 1, otherRequest)),
         true, Verdict::NotOurs},
        {"redirect", overIpv4(errorAbout(icmp::Redirect, 1, ourRequest)), true, Verdict::NotOurs},
        {"not ICMP", overIpv4(icmpMessage(icmp::EchoReply, 0, Id, Seq), IPPROTO_UDP), true, Verdict::NotOurs},
        {"truncated", Bytes{0, 0, 0xff, 0xff, 0x4b, 0x50}, false, Verdict::NotOurs},
        {"IP header only", overIpv4(Bytes{}), true, Verdict::NotOurs},
    };
    for (const Case &c : cases)
        EXPECT_EQ(icmp::classify(c.packet.data(), c.packet.size(), c.withIpHeader, Id, Seq), c.expected) << c.name;
}

// One socket of either kind is enough. Nothing is sent, and the descriptor is closed again before
// the answer is given.
bool icmpSocketsAvailable()
{
    for (int kind : {SOCK_DGRAM, SOCK_RAW}) {
        const int fd = ::socket(AF_INET, kind, IPPROTO_ICMP);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

TEST(IcmpPinger, LoopbackAnswers)
{
    IcmpPinger pinger;
    if (!icmpSocketsAvailable()) {
        // No ICMP socket for this user (net.ipv4.ping_group_range, CAP_NET_RAW):
        // the echo says so instead of "no answer".
        EXPECT_EQ(pinger.echo(QStringLiteral("127.0.0.1"), 2000), Eco::SemPermissao);
        return;
    }
    EXPECT_EQ(pinger.echo(QStringLiteral("127.0.0.1"), 2000), Eco::Respondeu);
    // Same address, but by name, so this one goes through name resolution too.
    EXPECT_EQ(pinger.echo(QStringLiteral("localhost"), 2000), Eco::Respondeu);
}

// A user without the right to send ICMP (outside net.ipv4.ping_group_range,
// without CAP_NET_RAW) is told apart from a host that does not answer. Run
// as root, the echo is tried by a child that became the user "nobody".
TEST(IcmpPinger, AUserWithoutTheRightIsToldApartFromNoAnswer)
{
    // Only root can become another user. Anyone else either lacks the right already, and the echo
    // is checked directly, or has it and the test is skipped.
    if (::geteuid() != 0) {
        if (icmpSocketsAvailable())
            GTEST_SKIP() << "this user may send ICMP and cannot drop the right";
        EXPECT_EQ(IcmpPinger().echo(QStringLiteral("127.0.0.1"), 500), Eco::SemPermissao);
        return;
    }
    // Giving up root cannot be undone, so a child does it and the test process keeps its rights
    // for the tests that follow. The child reports through its exit status and leaves by _exit,
    // which skips the exit handlers and buffers it inherited.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // The order matters: after setuid the process may no longer change its groups. The
        // supplementary groups go too, since the kernel compares them with the ping group range as
        // well.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(10);
        // A group range that holds nobody's group lets the datagram socket in.
        const bool datagrama = [] {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
            if (fd >= 0)
                ::close(fd);
            return fd >= 0;
        }();
        // 10 and 11 share the exit status with the Eco value returned below, so no value of Eco
        // may be 10 or 11.
        if (datagrama)
            ::_exit(11);
        ::_exit(static_cast<int>(IcmpPinger().echo(QStringLiteral("127.0.0.1"), 500)));
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    // A child that died by a signal, for example after an uncaught exception, has no exit status
    // to read and stops the test here.
    ASSERT_TRUE(WIFEXITED(estado));
    if (WEXITSTATUS(estado) == 11)
        GTEST_SKIP() << "net.ipv4.ping_group_range lets every group send ICMP";
    ASSERT_NE(WEXITSTATUS(estado), 10) << "could not become nobody";
    EXPECT_EQ(WEXITSTATUS(estado), static_cast<int>(Eco::SemPermissao));
}

TEST(IcmpPinger, NameThatDoesNotResolveGetsNoAnswer)
{
    IcmpPinger pinger;
    // The top-level domain "invalid" is reserved and does not resolve. Like the empty host after
    // it, it must give an ordinary result and not an exception.
    EXPECT_EQ(pinger.echo(QStringLiteral("nao-existe.invalid"), 200), Eco::SemResposta);
    EXPECT_EQ(pinger.echo(QString(), 200), Eco::SemResposta);
}

// With nullopt the TimeoutPing line is left out altogether, which makes a missing key a different
// case from a key of 0.
DolveroConfig configWith(const QTemporaryDir &dir, std::optional<int> timeoutPing)
{
    QByteArray text = "[Dolvero]\r\nServidor=127.0.0.1\r\n";
    if (timeoutPing)
        text += "TimeoutPing=" + QByteArray::number(*timeoutPing) + "\r\n";
    test::writeBytes(QDir(dir.path()).filePath(QStringLiteral("dolvero.ini")), text);
    return DolveroConfig(dir.path());
}

TEST(PingIP, TimeoutPingOfTheSettingsReplacesTheCallersTimeOut)
{
    struct Case
    {
        std::optional<int> timeoutPing;
        int asked;
        int used;
    };
    // 2000 wins over 5000 and over 10, so the setting replaces the caller's value and is not an
    // upper limit. With 0 or no key the caller's 5000 stands.
    const Case cases[] = {
        {2000, 5000, 2000},
        {2000, 10, 2000},
        {0, 5000, 5000},
        {std::nullopt, 5000, 5000},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const DolveroConfig config = configWith(dir, c.timeoutPing);
        test::FakePinger pinger;
        EXPECT_TRUE(PingIP(QStringLiteral("servidor"), c.asked, config, pinger));
        // One call to PingIP makes one echo, without a retry. The assertion also guards the two
        // reads of calls[0] below.
        ASSERT_EQ(pinger.calls.size(), 1u);
        EXPECT_EQ(pinger.calls[0].second, c.used) << c.asked;
        EXPECT_EQ(pinger.calls[0].first, QStringLiteral("servidor"));
    }
}

TEST(PingIP, NoAnswerAndFailureAreFalseAndNeverRaise)
{
    QTemporaryDir dir;
    const DolveroConfig config = configWith(dir, std::nullopt);
    test::FakePinger silent;
    silent.answers = false;
    EXPECT_FALSE(PingIP(QStringLiteral("servidor"), 5000, config, silent));
    test::FakePinger failing;
    // This fake throws instead of answering. PingIP has to turn the exception into false, as one
    // that escaped would fail the test.
    failing.fails = true;
    EXPECT_FALSE(PingIP(QStringLiteral("servidor"), 5000, config, failing));
}

// Where the echo may not be sent, the server's port answers for it within the
// same time-out; the log says which test was made.
TEST(PingIP, WhereTheEchoMayNotBeSentTheServersPortDecides)
{
    QTemporaryDir dir;
    test::PortaTCPLocal servidor;
    // Rewrites the ini and reads it afresh, so each call below gets settings that hold the given
    // port.
    const auto config = [&](const QString &porta) {
        test::writeBytes(QDir(dir.path()).filePath(QStringLiteral("dolvero.ini")),
                         "[Dolvero]\r\nServidor=127.0.0.1\r\nPorta=" + porta.toLatin1() + "\r\n");
        return DolveroConfig(dir.path());
    };
    const QString porta = QString::number(servidor.porta());
    test::LogDoTeste log;
    test::FakePinger semDireito;
    semDireito.semPermissao = true;

    EXPECT_TRUE(PingIP(QStringLiteral("127.0.0.1"), 2000, config(porta), semDireito));
    servidor.fecha(); // nothing listens there any more
    EXPECT_FALSE(PingIP(QStringLiteral("127.0.0.1"), 2000, config(porta), semDireito));
    // The echo was tried both times: a refusal in the first call does not make the second go
    // straight to the port.
    EXPECT_EQ(semDireito.calls.size(), 2u);

    // The echo that may be sent decides alone, whatever the port.
    test::FakePinger comDireito;
    comDireito.answers = false;
    EXPECT_FALSE(PingIP(QStringLiteral("127.0.0.1"), 2000, config(porta), comDireito));

    const QStringList linhas = log.linhas();
    ASSERT_EQ(linhas.size(), 3) << linhas.join(u'|').toStdString();
    // The lines are compared by their ends, which leaves out whatever the log writes in front of
    // the message.
    const QString prefixo = QStringLiteral("Teste do servidor 127.0.0.1: eco ICMP não permitido a este usuário; "
                                           "conexão TCP à porta %1: ").arg(porta);
    EXPECT_TRUE(linhas[0].endsWith(prefixo + QStringLiteral("respondeu."))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].endsWith(prefixo + QStringLiteral("sem resposta."))) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[2].endsWith(QStringLiteral("Teste do servidor 127.0.0.1: eco ICMP: sem resposta.")))
        << linhas[2].toStdString();
}

TEST(ConexaoTCP, AnswersOnlyWhereAServerListens)
{
    test::PortaTCPLocal servidor;
    const int porta = servidor.porta();
    EXPECT_TRUE(ConexaoTCP(QStringLiteral("127.0.0.1"), porta, 2000));
    EXPECT_TRUE(ConexaoTCP(QStringLiteral("localhost"), porta, 2000));
    EXPECT_FALSE(ConexaoTCP(QStringLiteral("nao-existe.invalid"), porta, 200));
    // Port 0 is not one a client can connect to; the answer is false, without an exception.
    EXPECT_FALSE(ConexaoTCP(QStringLiteral("127.0.0.1"), 0, 200));
    servidor.fecha();
    EXPECT_FALSE(ConexaoTCP(QStringLiteral("127.0.0.1"), porta, 2000));
}

TEST(PingIP, TheDataModuleAsksItsPingerWithTheTimeOutOfItsOwnFolder)
{
    QTemporaryDir dir;
    // The returned settings are dropped; what counts is the ini left in the folder, which has to
    // be there before the data module is built on it.
    configWith(dir, 2000);
    TDatacliente dm(dir.path());
    test::FakePinger fake;
    fake.answers = false;
    // The module gets the address of a local object, so it may use the pinger but must not delete
    // it.
    dm.setPinger(&fake);
    EXPECT_FALSE(dm.PingIP(QStringLiteral("127.0.0.1"), 5000));
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0], std::make_pair(QStringLiteral("127.0.0.1"), 2000));
}

} // namespace
