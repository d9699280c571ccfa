#pragma once

#include "common/inicio/Versao.h"

#include <QString>

namespace dolvero::retaguarda {

// The version of this build of the back office.
Versao versaoOrtiven();

// major.minor.build: the first, second and fourth numbers.
QString VersaoSobre();

} // namespace dolvero::retaguarda
