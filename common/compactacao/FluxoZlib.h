#pragma once

#include <zlib.h>

namespace dolvero {

// A zlib stream that is freed whatever happens; `iniciado` once its
// deflateInit or inflateInit succeeded.
struct FluxoDeflate
{
    z_stream z{};
    bool iniciado = false;
    ~FluxoDeflate()
    {
        if (iniciado)
            deflateEnd(&z);
    }
};

struct FluxoInflate
{
    z_stream z{};
    bool iniciado = false;
    ~FluxoInflate()
    {
        if (iniciado)
            inflateEnd(&z);
    }
};

} // namespace dolvero
