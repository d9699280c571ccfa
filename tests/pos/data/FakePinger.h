#pragma once

#include "pos/data/PingIP.h"

#include <QString>

#include <stdexcept>
#include <utility>
#include <vector>

namespace dolvero::test {

// A pinger that keeps every echo it is asked for (host, time-out in ms) and
// answers as told, or fails as a socket that cannot be opened.
class FakePinger : public pos::IPinger
{
public:
    bool echo(const QString &host, int timeoutMs) override
    {
        calls.emplace_back(host, timeoutMs);
        if (fails)
            throw std::runtime_error("socket");
        return answers;
    }

    bool answers = true;
    bool fails = false;
    std::vector<std::pair<QString, int>> calls;
};

} // namespace dolvero::test
