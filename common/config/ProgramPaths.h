#pragma once

#include <QString>

namespace dolvero {

// The folder of the running program, ending with "/": the folder of the
// executable, or the folder named by the environment variable DOLVERO_DIR when
// it is set and not empty. The settings files, logs and the local database
// copy live there.
QString programFolder();

// programFolder() + "dolvero.ini": connection, device and option settings.
QString dolveroIniPath();

// programFolder() + "ConfCaixa.ini": the terminal number, shared by both
// programs of one computer since they run from one folder.
QString confCaixaIniPath();

} // namespace dolvero
