#pragma once

#include "common/inicio/Versao.h"

#include <QString>

namespace dolvero::pos {

// The version of this build of the point of sale.
Versao versaoKelmoPDV();

// The program's version: major, minor and release joined by points, with a
// point and the build number appended when asked.
QString VersaoPrograma(bool comBuild);

} // namespace dolvero::pos
