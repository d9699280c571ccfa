#pragma once

#include <QString>

namespace dolvero {

// The names of the settings files in the program folder.
inline const QString DolveroIniName = QStringLiteral("dolvero.ini");
inline const QString ConfCaixaIniName = QStringLiteral("ConfCaixa.ini");

// The file of the Sintegra library, our own shared library that the back
// office loads by name; it lies beside the programs' executables.
inline const QString SintegraLibraryName = QStringLiteral("libSIntegra32Dll.so");

// The folder as given, with a "/" added when it does not end with one.
QString withTrailingSlash(const QString &folder);

// The folder of the running program, ending with "/": the folder of the
// executable, or the folder named by the environment variable DOLVERO_DIR when
// it is set and not empty. The settings files, logs and the local database
// copy live there.
QString programFolder();

// programFolder() + DolveroIniName: connection, device and option settings.
QString dolveroIniPath();

// programFolder() + ConfCaixaIniName: the terminal number, shared by both
// programs of one computer since they run from one folder.
QString confCaixaIniPath();

} // namespace dolvero
