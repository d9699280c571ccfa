#pragma once

#include "common/config/IniFile.h"

namespace dolvero {

// ConfCaixa.ini, section "Caixa": the number of this terminal. 0 means that no
// number has been assigned yet.
class ConfCaixa
{
public:
    // ConfCaixa.ini in programFolder().
    ConfCaixa();
    explicit ConfCaixa(const QString &path);

    const IniFile &file() const { return ini_; }

    int idCaixa() const;
    void setIdCaixa(int value);

private:
    IniFile ini_;
};

} // namespace dolvero
