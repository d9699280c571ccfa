#pragma once

#include <functional>

namespace dolvero {

class RawPort;

// How the programs ask a printer port whether it is ready for more. By default
// the port's own answer (RawPort::isReady); a test puts a probe in its place to
// play a printer that never gets ready.
class PortReadiness
{
public:
    using Probe = std::function<bool(const RawPort &port)>;

    static bool isReady(const RawPort &port);

    // Replaces the probe (an empty function restores the port's own answer)
    // and returns the previous one.
    static Probe setProbe(Probe probe);
};

} // namespace dolvero
