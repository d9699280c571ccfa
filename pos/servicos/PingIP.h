#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace dolvero {
class DolveroConfig;
}

namespace dolvero::pos {

// What one ICMP echo to a host got.
enum class Eco {
    Respondeu,    // the echo reply to this request arrived within the time-out
    SemResposta,  // an unknown host, an error, an unreachable destination, any
                  // other ICMP message, the time-out
    SemPermissao, // the echo could not be sent: this user may not send ICMP
};

// One ICMP echo to a host. Implementations never raise.
//
// The echo tests whether the database server can be reached. With
// Protocolo=LOCAL there is no server; callers skip the echo then.
class IPinger
{
public:
    virtual ~IPinger() = default;
    virtual Eco echo(const QString &host, int timeoutMs) = 0;
};

// The echo over the network: an unprivileged ICMP datagram socket (allowed
// when net.ipv4.ping_group_range holds the user's group), or a raw ICMP socket
// (root or CAP_NET_RAW) when that is refused; when neither may be opened or
// the request may not be sent, SemPermissao. IPv4; host names are resolved
// first, and names under ".invalid" never resolve.
class IcmpPinger final : public IPinger
{
public:
    Eco echo(const QString &host, int timeoutMs) override;
};

// The program's own pinger, an IcmpPinger.
IPinger &icmpPinger();

// Whether a TCP connection to the host's port is accepted within the time-out
// (IPv4 or IPv6, whichever the name gives). Never raises.
bool ConexaoTCP(const QString &host, int porta, int timeoutMs);

// Whether the database server on the host answers: an ICMP echo; where this
// user may not send one, a TCP connection to the server's port (Porta of
// dolvero.ini, 3050 when it is not a port number) within the same time-out,
// so that the server's answer decides and never the missing right. The test
// used and its result go to the program's log. TimeoutPing of dolvero.ini,
// when it is not 0, replaces the time-out given. Pending window events run
// afterwards. Never raises: any failure is "no answer".
bool PingIP(const QString &host, int timeoutMs, const DolveroConfig &config, IPinger &pinger);

namespace icmp {

inline constexpr std::uint8_t EchoReply = 0;
inline constexpr std::uint8_t DestinationUnreachable = 3;
inline constexpr std::uint8_t Redirect = 5;
inline constexpr std::uint8_t EchoRequest = 8;
inline constexpr std::uint8_t TimeExceeded = 11;

// What one received ICMP packet means for the echo request (id, sequence).
enum class Verdict {
    Answer,    // the echo reply to the request
    Failure,   // an error message about the request (unreachable, time exceeded, ...)
    NotOurs,   // anything else: another request's reply, our own request seen on
               // loopback, a redirect, a damaged packet; keep waiting
};

// Classifies a packet as read from the socket: with its IPv4 header (raw
// sockets) or starting at the ICMP header (datagram sockets).
Verdict classify(const unsigned char *data, std::size_t size, bool withIpHeader, std::uint16_t id,
                 std::uint16_t sequence);

// The Internet checksum (RFC 1071) of the bytes; 0 over a whole packet that
// carries a correct checksum.
std::uint16_t checksum(const unsigned char *data, std::size_t size);

} // namespace icmp

} // namespace dolvero::pos
