#pragma once

#include "common/configuracao/ProgramPaths.h"
#include "tests/support/CaminhosTeste.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace dolvero::test {

// The Sintegra library of this build, and a stand-in that only records
// what it is given (tests/backoffice/sintegra/EspiaSintegra.cpp).
inline const char *const BibliotecaSintegra = "backoffice/libSIntegra32Dll.so";
inline const char *const EspiaSintegra = "tests/backoffice/sintegra/libsintegra_espia.so";

// Puts a library into the folder under the Sintegra library's name, as an
// installation has it beside the program.
inline void instalaSintegra(const QString &pasta, const char *biblioteca = BibliotecaSintegra)
{
    const QString destino = QDir(pasta).filePath(SintegraLibraryName);
    QFile::remove(destino);
    ASSERT_TRUE(QFile::copy(caminhoBinario(biblioteca), destino)) << destino.toStdString();
}

// Whether the process holds the Sintegra library of the folder, asked
// without loading it.
inline bool sintegraNoProcesso(const QString &pasta)
{
    const QByteArray caminho = QFile::encodeName(QDir(pasta).filePath(SintegraLibraryName));
    void *carregada = dlopen(caminho.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (carregada)
        dlclose(carregada);
    return carregada != nullptr;
}

} // namespace dolvero::test
