/*
 * Answers whether a port can take more through one program-wide probe, falling back to the port
 * itself while the probe is empty; setProbe returns the old one so a caller can put it back.
 */
#include "common/impressora/PortReadiness.h"

#include "common/impressora/RawPort.h"

#include <utility>

namespace dolvero {

namespace {

PortReadiness::Probe &installedProbe()
{
    static PortReadiness::Probe probe;
    return probe;
}

} // namespace

bool PortReadiness::isReady(const RawPort &port)
{
    const Probe &probe = installedProbe();
    return probe ? probe(port) : port.isReady();
}

PortReadiness::Probe PortReadiness::setProbe(Probe probe)
{
    Probe previous = std::move(installedProbe());
    installedProbe() = std::move(probe);
    return previous;
}

} // namespace dolvero
