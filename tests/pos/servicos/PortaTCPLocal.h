#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace dolvero::test {

// A TCP port of 127.0.0.1 that a server listens on, as a database server's
// would; once closed, the same port with nothing listening.
class PortaTCPLocal
{
public:
    PortaTCPLocal()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0
            || ::listen(fd_, 4) != 0
            || ::getsockname(fd_, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0)
            throw std::runtime_error("no TCP port on 127.0.0.1");
        porta_ = ntohs(endereco.sin_port);
    }
    ~PortaTCPLocal() { fecha(); }
    PortaTCPLocal(const PortaTCPLocal &) = delete;
    PortaTCPLocal &operator=(const PortaTCPLocal &) = delete;

    int porta() const { return porta_; }
    void fecha()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    int porta_ = 0;
};

} // namespace dolvero::test
