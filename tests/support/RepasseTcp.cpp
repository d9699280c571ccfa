/*
 * Relays TCP connections between a local port and a server, with one thread polling all the
 * sockets. Other threads never touch the connections: they store a request under the mutex, write
 * a byte to a pipe to wake the poll, and wait until the relay's thread has carried it out. A cut
 * is therefore complete when the call returns. The list of pairs stays local to that thread, while
 * the mutex guards only the pending request.
 */
#include "tests/support/RepasseTcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>
#include <vector>

namespace dolvero::test {

namespace {

// A connection through the relay: the client's side and the server's.
struct Par
{
    int cliente;
    int servidor;
};

void fechaPar(const Par &par)
{
    ::close(par.cliente);
    ::close(par.servidor);
}

// Gives a connected descriptor that the caller must close, or -1. inet_pton takes only a numeric
// IPv4 address, so a host name such as "localhost" gives -1 too.
int conectaServidor(const QString &host, int porta)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(std::uint16_t(porta));
    if (::inet_pton(AF_INET, host.toLatin1().constData(), &endereco.sin_addr) != 1
        || ::connect(fd, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Moves what is waiting on `de` to `para`; false when `de` ended or either failed.
bool repassa(int de, int para)
{
    char dados[16384];
    const ssize_t lidos = ::read(de, dados, sizeof dados);
    // Zero bytes means the sender closed its side, which ends the pair; an interrupted or empty
    // read keeps it.
    if (lidos <= 0)
        return lidos < 0 && (errno == EINTR || errno == EAGAIN);
    // A write may take only part of the data: if 10000 of 16384 bytes go out, the next turn sends
    // the remaining 6384 from where it stopped.
    for (ssize_t escritos = 0; escritos < lidos;) {
        const ssize_t n = ::write(para, dados + escritos, std::size_t(lidos - escritos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        escritos += n;
    }
    return true;
}

} // namespace

RepasseTcp::RepasseTcp(int portaServidor, const QString &hostServidor)
    : hostServidor_(hostServidor), portaServidor_(portaServidor)
{
    escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    // The port is still zero here, so bind lets the system pick a free one, and getsockname then
    // reads back which it was.
    if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0
        || ::listen(escuta_, 16) != 0
        || ::getsockname(escuta_, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0
        || ::pipe2(aviso_, O_CLOEXEC) != 0)
        throw std::runtime_error("no TCP port for the relay on 127.0.0.1");
    porta_ = ntohs(endereco.sin_port);
    // Started last, because the thread uses the listening socket and the pipe from its first turn.
    thread_ = std::thread([this] { executa(); });
}

RepasseTcp::~RepasseTcp()
{
    // The thread must have ended before the pipe is closed, as it polls the reading end.
    pede(Pedido::Encerra);
    thread_.join();
    ::close(aviso_[0]);
    ::close(aviso_[1]);
}

QString RepasseTcp::servidor() const
{
    return QStringLiteral("127.0.0.1/%1").arg(porta_);
}

void RepasseTcp::cortaConexoes()
{
    pede(Pedido::CortaConexoes);
}

void RepasseTcp::corta()
{
    pede(Pedido::Corta);
}

void RepasseTcp::pede(Pedido pedido)
{
    // The lock is held from storing the request until the wait releases it, so the thread cannot
    // take the request and notify before this caller is waiting.
    std::unique_lock trava(mutex_);
    pedido_ = pedido;
    const char sinal = 1;
    while (::write(aviso_[1], &sinal, 1) < 0 && errno == EINTR) {
    }
    // Done once the relay's thread has acted on it.
    atendido_.wait(trava, [this] { return pedido_ == Pedido::Nenhum; });
}

void RepasseTcp::executa()
{
    std::vector<Par> pares;
    for (;;) {
        // Rebuilt every turn: the pipe comes first, then the listener while it is open, then two
        // entries per pair. With the listener open, primeiroPar is 2 and the second pair sits at 4
        // and 5.
        std::vector<pollfd> espera{{aviso_[0], POLLIN, 0}};
        if (escuta_ >= 0)
            espera.push_back({escuta_, POLLIN, 0});
        const std::size_t primeiroPar = espera.size();
        for (const Par &par : pares) {
            espera.push_back({par.cliente, POLLIN, 0});
            espera.push_back({par.servidor, POLLIN, 0});
        }
        if (::poll(espera.data(), espera.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (espera[0].revents) {
            char sinal;
            (void)!::read(aviso_[0], &sinal, 1);
            std::lock_guard trava(mutex_);
            const Pedido pedido = std::exchange(pedido_, Pedido::Nenhum);
            if (pedido != Pedido::Nenhum) {
                for (const Par &par : pares)
                    fechaPar(par);
                pares.clear();
                // Corta and Encerra also close the listener; the -1 keeps it out of the next poll
                // list and from being closed twice.
                if (pedido != Pedido::CortaConexoes && escuta_ >= 0) {
                    ::close(escuta_);
                    escuta_ = -1;
                }
            }
            atendido_.notify_all();
            if (pedido == Pedido::Encerra)
                return;
            // The poll results may now refer to closed descriptors, so they are dropped and a new
            // list is built.
            continue;
        }
        // The pairs that ended are closed, both sides.
        std::vector<Par> seguem;
        for (std::size_t i = 0; i < pares.size(); ++i) {
            const pollfd &cliente = espera[primeiroPar + 2 * i];
            const pollfd &servidor = espera[primeiroPar + 2 * i + 1];
            bool vivo = true;
            if (cliente.revents)
                vivo = repassa(pares[i].cliente, pares[i].servidor);
            if (vivo && servidor.revents)
                vivo = repassa(pares[i].servidor, pares[i].cliente);
            if (vivo)
                seguem.push_back(pares[i]);
            else
                fechaPar(pares[i]);
        }
        pares = std::move(seguem);
        // Entry 1 is the listener only while escuta_ is open, hence the order of the test. New
        // pairs join after the loop above because they have no entries in this turn's list. A
        // client whose server cannot be reached is closed and not counted.
        if (escuta_ >= 0 && espera[1].revents & POLLIN) {
            const int cliente = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
            if (cliente >= 0) {
                const int servidor = conectaServidor(hostServidor_, portaServidor_);
                if (servidor < 0) {
                    ::close(cliente);
                } else {
                    pares.push_back({cliente, servidor});
                    ++conexoes_;
                }
            }
        }
    }
    for (const Par &par : pares)
        fechaPar(par);
}

} // namespace dolvero::test
