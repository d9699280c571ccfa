#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace dolvero::fb {
class Attachment;
}

namespace dolvero::retaguarda {

// A structure script as the maker publishes it (SCRIPTS_BREVATINA).
struct ScriptPublicado
{
    int numero = 0;
    QString script;

    // What runs: "SET NAMES ISO8859_1;", "SET SQL DIALECT 3;", an empty
    // line, then the script.
    QString textoExecutado() const;
};

// The published scripts numbered above `instalado`, in ascending order.
std::vector<ScriptPublicado> leScriptsPublicados(fb::Attachment &versoes, std::int64_t instalado);

} // namespace dolvero::retaguarda
