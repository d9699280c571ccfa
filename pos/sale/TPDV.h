#pragma once

#include <QMainWindow>

namespace dolvero::pos {

// The sale screen: the point of sale's main window, which stays until the
// program ends.
class TPDV : public QMainWindow
{
    Q_OBJECT

public:
    explicit TPDV(QWidget *parent = nullptr);
};

} // namespace dolvero::pos
