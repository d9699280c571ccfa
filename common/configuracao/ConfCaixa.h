#pragma once

#include "common/configuracao/IniFile.h"

namespace dolvero {

// ConfCaixa.ini, section "Caixa": the number of this terminal. 0 means that no
// number has been assigned yet.
class ConfCaixa
{
public:
    // ConfCaixa.ini in programFolder().
    ConfCaixa();
    // The file at that path.
    explicit ConfCaixa(const QString &path);
    // ConfCaixa.ini in the given folder (with or without a "/" at its end).
    static ConfCaixa inFolder(const QString &folder);

    const IniFile &file() const { return ini_; }

    int idCaixa() const;
    void setIdCaixa(int value);

private:
    IniFile ini_;
};

} // namespace dolvero
