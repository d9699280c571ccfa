#pragma once

#include <QString>

namespace dolvero::retaguarda {

// The version of this build of the back office (major, minor, release,
// build), set by the build.
struct VersaoOrtiven
{
    int maior = 0;
    int menor = 0;
    int release = 0;
    int build = 0;
};

VersaoOrtiven versaoOrtiven();

// major.minor.build: the first, second and fourth numbers.
QString VersaoSobre();

} // namespace dolvero::retaguarda
