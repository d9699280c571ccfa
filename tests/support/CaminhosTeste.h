// The source and build folders of this clone, for the tests. A test file's
// compile line names its fixtures and helper programs by paths relative to
// those folders, so that another clone of the same commit finds its objects
// in the compiler cache; only CaminhosTeste.cpp holds the clone's own paths.
#pragma once

#include <QString>

namespace dolvero::test {

// A file or folder of the source tree, by its path from the source folder.
QString caminhoFonte(const char *relativo);

// A file of the build tree (a program the tests run), by its path from the build folder.
QString caminhoBinario(const char *relativo);

} // namespace dolvero::test
