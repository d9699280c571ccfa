/*
 * Guards against a second running copy with a non-blocking flock on a file, kept as long as fd_ is
 * open; only a lock held elsewhere makes adquire refuse.
 */
#include "common/inicio/InstanciaUnica.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dolvero {

InstanciaUnica::InstanciaUnica(QString caminhoTrava)
    : caminho_(std::move(caminhoTrava))
{
}

InstanciaUnica::~InstanciaUnica()
{
    libera();
}

bool InstanciaUnica::adquire()
{
    if (fd_ >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(caminho_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return true;
    int resultado;
    do {
        resultado = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (resultado != 0 && errno == EINTR);
    if (resultado != 0) {
        // errno is read before close can change it. Other lock errors let the program start with
        // fd_ still -1, so a later call tries again.
        const bool ocupada = errno == EWOULDBLOCK;
        ::close(fd);
        return !ocupada;
    }
    fd_ = fd;
    return true;
}

void InstanciaUnica::libera() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace dolvero
