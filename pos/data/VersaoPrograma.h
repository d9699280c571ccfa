#pragma once

#include <QString>

namespace dolvero::pos {

// The version of this build of the point of sale (major, minor, release,
// build), set by the build.
struct Versao
{
    int maior = 0;
    int menor = 0;
    int release = 0;
    int build = 0;
};

Versao versaoKelmoPDV();

// The program's version: major, minor and release joined by points, with a
// point and the build number appended when asked.
QString VersaoPrograma(bool comBuild);

} // namespace dolvero::pos
