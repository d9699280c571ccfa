#pragma once

#include <QString>

namespace dolvero {

// How both programs identify themselves to the database.
//
// The programs connect as the application user USUARIO with the application
// password below. When that user is missing from the server's security
// database, the start-up creates it through the service manager as SYSDBA:
// first trying SYSDBA with the application password, then with the
// administrator password. The administrator password is configuration: key
// "SenhaAdministrador" of section "Dolvero" in dolvero.ini, with the default
// below for installations that kept the original one.
//
// After every connection the programs store the context token in the
// connection's context (PROC_SETCONTEXTO), which the triggers read back.
inline const QString UsuarioAplicacao = QStringLiteral("USUARIO");
inline const QString SenhaAplicacao = QStringLiteral("quirza");
inline const QString UsuarioAdministrador = QStringLiteral("SYSDBA");
inline const QString ChaveSenhaAdministrador = QStringLiteral("SenhaAdministrador");
inline const QString SenhaAdministradorPadrao = QStringLiteral("plovenark");
inline const QString TokenContexto = QStringLiteral("QUARTZOVELINDRAPEX852");

} // namespace dolvero
