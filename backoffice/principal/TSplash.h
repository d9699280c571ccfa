#pragma once

#include "common/inicio/JanelaSplash.h"

namespace dolvero::retaguarda {

// The back office's splash: "Brevatina " + the program's version
// (major.minor.build).
class TSplash : public JanelaSplash
{
    Q_OBJECT

public:
    explicit TSplash(QWidget *parent = nullptr);
};

} // namespace dolvero::retaguarda
