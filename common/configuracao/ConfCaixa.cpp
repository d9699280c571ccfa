/*
 * Reads and writes one integer key of an INI file, located by default, by path or by folder.
 */
#include "common/configuracao/ConfCaixa.h"

#include "common/configuracao/ProgramPaths.h"

namespace dolvero {

namespace {
const QString Section = QStringLiteral("Caixa");
const QString Key = QStringLiteral("IdCaixa");
} // namespace

ConfCaixa::ConfCaixa()
    : ConfCaixa(confCaixaIniPath())
{
}

ConfCaixa::ConfCaixa(const QString &path)
    : ini_(path)
{
}

ConfCaixa ConfCaixa::inFolder(const QString &folder)
{
    return ConfCaixa(withTrailingSlash(folder) + ConfCaixaIniName);
}

int ConfCaixa::idCaixa() const
{
    // An absent key gives 0, just as a stored 0 does.
    return ini_.readInteger(Section, Key, 0);
}

void ConfCaixa::setIdCaixa(int value)
{
    ini_.writeInteger(Section, Key, value);
}

} // namespace dolvero
