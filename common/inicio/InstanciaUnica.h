#pragma once

#include <QString>

namespace dolvero {

// Keeps a second copy of the program from running out of the same folder: an
// exclusive lock on a file there, held while the object lives (and released
// by the system when the process ends, however it ends).
class InstanciaUnica
{
public:
    explicit InstanciaUnica(QString caminhoTrava);
    ~InstanciaUnica();
    InstanciaUnica(const InstanciaUnica &) = delete;
    InstanciaUnica &operator=(const InstanciaUnica &) = delete;

    // True when this object holds the lock now; false when another holder
    // has it. A lock file that cannot be made at all does not stop the
    // program (true).
    bool adquire();
    void libera() noexcept;

private:
    QString caminho_;
    int fd_ = -1;
};

} // namespace dolvero
