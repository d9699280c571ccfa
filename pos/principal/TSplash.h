#pragma once

#include "common/inicio/JanelaSplash.h"

namespace dolvero::pos {

// The point of sale's splash: "KELMOPDV " + major.minor as its title and
// "Revisão: " + the build number, at least three digits, under it.
class TSplash : public JanelaSplash
{
    Q_OBJECT

public:
    explicit TSplash(QWidget *parent = nullptr);

private:
    void FormCreate();
};

} // namespace dolvero::pos
