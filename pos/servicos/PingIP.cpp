/*
 * Tests whether a server host can be reached and reports a plain yes or no. PingIP settles the
 * time-out, asks the pinger for one ICMP echo and turns to ConexaoTCP when the user lacks the
 * right to send it. IcmpPinger resolves the name, sends a numbered request and passes what it
 * receives to icmp::classify until a verdict or the deadline ends the wait. Failures, exceptions
 * included, come back as "no answer". The sequence counter and the identifier generator are
 * process-wide state that outlives a call.
 */
#include "pos/servicos/PingIP.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/processo/LogPrograma.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <random>

namespace dolvero::pos {

namespace icmp {

// Adds the bytes as big-endian 16-bit words and returns the complement. Bytes 08 00 00 00 00 01 00
// 02 sum to 0x0803 and give 0xF7FC; with F7 FC stored in bytes 2 and 3 the sum is 0xFFFF and the
// result 0, which is what classify tests for.
std::uint16_t checksum(const unsigned char *data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (size % 2)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    // One fold may carry again: 0x1FFFF becomes 0x10000, and a second pass gives 1.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xffff);
}

namespace {

std::uint16_t read16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// Length of a valid IPv4 header carrying ICMP at the start of the bytes; 0 when
// there is none.
std::size_t icmpOverIpv4(const unsigned char *data, std::size_t size)
{
    if (size < 20 || (data[0] >> 4) != 4)
        return 0;
    // The low four bits count 32-bit words: 0x45 gives 5 * 4 = 20 bytes, and the largest value,
    // 15, gives 60.
    const std::size_t headerLength = static_cast<std::size_t>(data[0] & 0x0f) * 4;
    if (headerLength < 20 || headerLength > size || data[9] != IPPROTO_ICMP)
        return 0;
    return headerLength;
}

} // namespace

Verdict classify(const unsigned char *data, std::size_t size, bool withIpHeader, std::uint16_t id,
                 std::uint16_t sequence)
{
    if (withIpHeader) {
        const std::size_t headerLength = icmpOverIpv4(data, size);
        if (headerLength == 0)
            return Verdict::NotOurs;
        data += headerLength;
        size -= headerLength;
    }
    // The length test must come first, because the reads below reach byte 7. The checksum covers
    // its own field, so an intact message gives 0.
    if (size < 8 || checksum(data, size) != 0)
        return Verdict::NotOurs;

    const std::uint8_t type = data[0];
    if (type == EchoReply)
        return data[1] == 0 && read16(data + 4) == id && read16(data + 6) == sequence ? Verdict::Answer
                                                                                       : Verdict::NotOurs;
    // A raw socket also sees our own request when the host pings itself, and a redirect does not
    // stop the original packet from being delivered. Neither may end the wait.
    if (type == EchoRequest || type == Redirect)
        return Verdict::NotOurs;

    // An error message quotes the IP header and the first 8 bytes of the packet
    // it is about; it is about this request when that was our echo request.
    const unsigned char *quoted = data + 8;
    const std::size_t quotedSize = size - 8;
    const std::size_t quotedHeader = icmpOverIpv4(quoted, quotedSize);
    // The subtraction cannot wrap, since icmpOverIpv4 returns no length above the size given. The
    // smallest message accepted here has 8 + 20 + 8 = 36 bytes.
    if (quotedHeader == 0 || quotedSize - quotedHeader < 8)
        return Verdict::NotOurs;
    const unsigned char *request = quoted + quotedHeader;
    // The quoted request may be cut after 8 bytes, so its checksum cannot be verified; type,
    // identifier and sequence decide.
    if (request[0] == EchoRequest && read16(request + 4) == id && read16(request + 6) == sequence)
        return Verdict::Failure;
    return Verdict::NotOurs;
}

} // namespace icmp

namespace {

// Owns a descriptor and closes it on scope exit, so the early returns below need no cleanup.
// Copying is deleted because two owners would close the same number twice.
class Socket
{
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool isInvalidName(const QString &host)
{
    // RFC 6761: names under "invalid" get a negative answer without asking.
    QString name = host.toLower();
    // A fully qualified name may end in a dot: "pdv.invalid." is tested as "pdv.invalid". The dot
    // in the suffix test keeps a name such as "myinvalid" out.
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name == QLatin1String("invalid") || name.endsWith(QLatin1String(".invalid"));
}

std::optional<in_addr> resolve(const QString &host)
{
    const QString name = host.trimmed();
    if (name.isEmpty() || isInvalidName(name))
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_RAW;
    hints.ai_protocol = IPPROTO_ICMP;
    addrinfo *found = nullptr;
    if (getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    std::optional<in_addr> address;
    for (addrinfo *entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr) {
            // Copies the address by value, so it stays usable after the list is freed.
            address = reinterpret_cast<const sockaddr_in *>(entry->ai_addr)->sin_addr;
            break;
        }
    }
    freeaddrinfo(found);
    return address;
}

// The socket or the packet was refused for lack of rights, not by the network.
bool semPermissao(int erro)
{
    return erro == EPERM || erro == EACCES;
}

// Starts at 1 and wraps from 65535 to 0; the number tells a late reply to an earlier echo from the
// current one.
std::uint16_t nextSequence()
{
    static std::uint16_t sequence = 0;
    return ++sequence;
}

std::uint16_t randomId()
{
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<std::uint16_t>(generator() & 0xffff);
}

} // namespace

Eco IcmpPinger::echo(const QString &host, int timeoutMs)
{
    try {
        const auto address = resolve(host);
        if (!address)
            return Eco::SemResposta;

        // The datagram socket first: it needs no privilege where the system
        // allows it. The kernel then sets the identifier and reports errors on
        // the socket; a raw socket sees every ICMP packet of the host, IP
        // header included.
        bool withIpHeader = false;
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) {
            fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
            withIpHeader = true;
        }
        // When both attempts fail, errno is that of the raw socket, the last one tried.
        if (fd < 0)
            return semPermissao(errno) ? Eco::SemPermissao : Eco::SemResposta;
        Socket socket(fd);

        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_addr = *address;

        std::uint16_t id = randomId();
        const std::uint16_t sequence = nextSequence();
        // 8 header bytes and 32 of payload. The zeros matter: the code must be 0, and the checksum
        // field must be 0 while the sum is computed.
        unsigned char request[40] = {};
        request[0] = icmp::EchoRequest;
        request[4] = static_cast<unsigned char>(id >> 8);
        request[5] = static_cast<unsigned char>(id & 0xff);
        request[6] = static_cast<unsigned char>(sequence >> 8);
        request[7] = static_cast<unsigned char>(sequence & 0xff);
        for (std::size_t i = 8; i < sizeof request; ++i)
            request[i] = static_cast<unsigned char>('a' + i % 23);
        const std::uint16_t sum = icmp::checksum(request, sizeof request);
        request[2] = static_cast<unsigned char>(sum >> 8);
        request[3] = static_cast<unsigned char>(sum & 0xff);

        if (::sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr *>(&target), sizeof target) < 0)
            return semPermissao(errno) ? Eco::SemPermissao : Eco::SemResposta;

        if (!withIpHeader) {
            // The identifier the kernel gave the datagram socket's request.
            sockaddr_in local{};
            socklen_t length = sizeof local;
            // Must follow sendto: sending is what binds the socket and gives it an identifier.
            // ntohs below brings it to the host order that classify compares in.
            if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0)
                return Eco::SemResposta;
            id = ntohs(local.sin_port);
        }

        using Clock = std::chrono::steady_clock;
        // Fixed once, so unrelated packets and interrupted calls use up the same time instead of
        // restarting it. The steady clock ignores changes to the system time.
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
        unsigned char reply[1500];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd wait{fd, POLLIN, 0};
            // A negative time-out would make poll wait forever, hence the clamp to 0, which still
            // picks up a packet already queued.
            const int ready = ::poll(&wait, 1, left > 0 ? static_cast<int>(left) : 0);
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                return Eco::SemResposta;
            }
            if (ready == 0)
                return Eco::SemResposta;  // time-out
            if (wait.revents & (POLLERR | POLLHUP | POLLNVAL))
                return Eco::SemResposta;  // an error reported on the socket (unreachable, refused, ...)

            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t size = ::recvfrom(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr *>(&from),
                                            &fromLength);
            if (size < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                    continue;
                return Eco::SemResposta;
            }
            switch (icmp::classify(reply, static_cast<std::size_t>(size), withIpHeader, id, sequence)) {
            case icmp::Verdict::Answer:
                // classify does not know the sender, so the address is checked here. The break
                // leaves the switch, and the loop waits on.
                if (from.sin_addr.s_addr == target.sin_addr.s_addr)
                    return Eco::Respondeu;
                break;  // a reply from another host does not count
            case icmp::Verdict::Failure:
                // The sender is not compared here, because a router on the way may be the one
                // reporting the error.
                return Eco::SemResposta;
            case icmp::Verdict::NotOurs:
                break;
            }
        }
    } catch (...) {
        return Eco::SemResposta;
    }
}

IPinger &icmpPinger()
{
    // Built on first use and kept until the program ends; callers get a reference and must not
    // delete it.
    static IcmpPinger network;
    return network;
}

// Tries the resolved addresses in order under one shared deadline. With 2000 ms, a first address
// that refuses after 300 ms leaves 1700 ms for the next.
bool ConexaoTCP(const QString &host, int porta, int timeoutMs)
{
    try {
        const QString name = host.trimmed();
        if (name.isEmpty() || isInvalidName(name) || porta <= 0 || porta > 65535)
            return false;
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo *found = nullptr;
        if (getaddrinfo(name.toUtf8().constData(), QByteArray::number(porta).constData(), &hints, &found) != 0
            || !found)
            return false;
        // Frees the list on every way out, including the returns inside the loop.
        const std::unique_ptr<addrinfo, void (*)(addrinfo *)> addresses(found, freeaddrinfo);

        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
        for (addrinfo *entry = found; entry; entry = entry->ai_next) {
            // Non-blocking, so connect returns at once with EINPROGRESS and poll can enforce the
            // deadline; a blocking connect would follow the system's own time limit.
            const int fd = ::socket(entry->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, entry->ai_protocol);
            if (fd < 0)
                continue;
            Socket socket(fd);
            if (::connect(fd, entry->ai_addr, entry->ai_addrlen) == 0)
                return true;
            if (errno != EINPROGRESS)
                continue; // refused at once: the next address, if any
            for (;;) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                pollfd wait{fd, POLLOUT, 0};
                const int ready = ::poll(&wait, 1, left > 0 ? static_cast<int>(left) : 0);
                if (ready < 0 && errno == EINTR)
                    continue;
                if (ready <= 0)
                    return false; // the time-out, for every address
                int erro = 0;
                socklen_t length = sizeof erro;
                // poll also wakes for a failed connection, so SO_ERROR tells the outcome: 0 is
                // connected, anything else moves on to the next address.
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &length) == 0 && erro == 0)
                    return true;
                break;
            }
        }
        return false;
    } catch (...) {
        return false;
    }
}

namespace {

// The server's port for the TCP test: Porta of dolvero.ini, 3050 unless it
// names a port.
int portaDoServidor(const DolveroConfig &config)
{
    bool numero = false;
    // " 3051 " gives 3051; text that is not a number, or 70000, gives 3050.
    const int porta = config.porta().trimmed().toInt(&numero);
    return numero && porta > 0 && porta <= 65535 ? porta : 3050;
}

} // namespace

bool PingIP(const QString &host, int timeoutMs, const DolveroConfig &config, IPinger &pinger)
{
    bool answered = false;
    try {
        const int configured = config.timeoutPing();
        // A negative setting also replaces the caller's value; ConexaoTCP and IcmpPinger then
        // treat it as 0.
        if (configured != 0)
            timeoutMs = configured;
        Eco eco = Eco::SemResposta;
        // Has its own try so that a pinger that throws counts as no answer and the result still
        // reaches the log.
        try {
            eco = pinger.echo(host, timeoutMs);
        } catch (...) {
            eco = Eco::SemResposta;
        }
        const auto resultado = [](bool sim) { return sim ? QStringLiteral("respondeu") : QStringLiteral("sem resposta"); };
        // SemResposta is final: the TCP test runs just for the missing right, not for a silent
        // host.
        if (eco == Eco::SemPermissao) {
            // The missing right says nothing of the server: its port does.
            const int porta = portaDoServidor(config);
            answered = ConexaoTCP(host, porta, timeoutMs);
            LogPrograma::registra(QStringLiteral("Teste do servidor %1: eco ICMP não permitido a este usuário; "
                                                 "conexão TCP à porta %2: %3.")
                                      .arg(host)
                                      .arg(porta)
                                      .arg(resultado(answered)));
        } else {
            answered = eco == Eco::Respondeu;
            LogPrograma::registra(
                QStringLiteral("Teste do servidor %1: eco ICMP: %2.").arg(host, resultado(answered)));
        }
    } catch (...) {
        // An exception from the logging also lands here and turns a positive result into false.
        answered = false;
    }
    // Kept apart from the test so that an exception here cannot change the answer. Handlers may
    // run before PingIP returns, so callers must be ready for their state to change during the
    // call.
    try {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    } catch (...) {
    }
    return answered;
}

} // namespace dolvero::pos
