#pragma once

#include "common/dados/UsoExclusivo.h"

namespace dolvero::retaguarda {

// The price update's work table TMP_ABCFARMA, held through ABCFARMAUSO.
class UsoExclusivoAbcfarma : public UsoExclusivo
{
public:
    UsoExclusivoAbcfarma() : UsoExclusivo(QStringLiteral("ABCFARMAUSO")) {}
};

} // namespace dolvero::retaguarda
