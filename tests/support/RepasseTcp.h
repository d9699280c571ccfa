#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dolvero::test {

// A TCP relay on a port of 127.0.0.1 in front of a server's port: each
// connection it takes is joined to a new one to the server, and what either
// side sends goes to the other. A test connects through it and cuts it: to
// the client the server is then gone (the service stopped, the network cut)
// while the server itself goes on. Runs on a thread of its own.
class RepasseTcp
{
public:
    explicit RepasseTcp(int portaServidor, const QString &hostServidor = QStringLiteral("127.0.0.1"));
    // Cuts everything.
    ~RepasseTcp();
    RepasseTcp(const RepasseTcp &) = delete;
    RepasseTcp &operator=(const RepasseTcp &) = delete;

    int porta() const { return porta_; }
    // "127.0.0.1/port": the server of a connection through the relay.
    QString servidor() const;

    // Closes the connections under way, both sides, and goes on taking new
    // ones (a link that dropped while the server still answers).
    void cortaConexoes();
    // Closes the connections under way and takes no new one: nothing
    // listens on the port any more (the server gone).
    void corta();
    // Connections taken so far.
    int conexoes() const { return conexoes_; }

private:
    enum class Pedido { Nenhum, CortaConexoes, Corta, Encerra };
    void executa();
    void pede(Pedido pedido);

    QString hostServidor_;
    int portaServidor_;
    int porta_ = 0;
    int escuta_ = -1;
    int aviso_[2] = {-1, -1};
    std::atomic<int> conexoes_{0};
    std::mutex mutex_;
    std::condition_variable atendido_;
    Pedido pedido_ = Pedido::Nenhum;
    std::thread thread_;
};

} // namespace dolvero::test
