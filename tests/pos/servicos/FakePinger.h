#pragma once

#include "pos/servicos/PingIP.h"

#include <QString>

#include <stdexcept>
#include <utility>
#include <vector>

namespace dolvero::test {

// A pinger that keeps every echo it is asked for (host, time-out in ms) and
// answers as told, fails as a socket that cannot be opened, or cannot send
// the echo as a user without the right to.
class FakePinger : public pos::IPinger
{
public:
    pos::Eco echo(const QString &host, int timeoutMs) override
    {
        calls.emplace_back(host, timeoutMs);
        if (fails)
            throw std::runtime_error("socket");
        if (semPermissao)
            return pos::Eco::SemPermissao;
        return answers ? pos::Eco::Respondeu : pos::Eco::SemResposta;
    }

    bool answers = true;
    bool fails = false;
    bool semPermissao = false;
    std::vector<std::pair<QString, int>> calls;
};

} // namespace dolvero::test
