#pragma once

namespace dolvero {

// The version of a build of a program (major, minor, release, build), set by
// its build.
struct Versao
{
    int maior = 0;
    int menor = 0;
    int release = 0;
    int build = 0;
};

} // namespace dolvero
