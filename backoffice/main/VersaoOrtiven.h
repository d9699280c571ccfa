#pragma once

#include <QString>

namespace dolvero::retaguarda {

// The back office's version as this build states it: major, minor and build
// joined by points ("6.0.29" for version 6.0.0.29), as the splash shows it.
QString VersaoOrtiven();

} // namespace dolvero::retaguarda
