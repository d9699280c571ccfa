#pragma once

#include "common/fb/Attachment.h"

namespace dolvero {

// The first administrator of a new database.
struct FirstAdministrator
{
    QString name = QStringLiteral("ADMINISTRADOR");
    QString password = QStringLiteral("admin");
};

// Makes a new database: creates the file (dialect 3, ISO8859_1, page size
// 8192), applies every structure script of `scriptsFolder` in order, and
// leaves one employee with every right and the company row PADRAO. A failure
// removes the half-made file and raises the error.
void createFirstDatabase(const fb::ConnectParams &admin, const QString &scriptsFolder,
                         const FirstAdministrator &administrator = {});

// The repo's structure scripts (the default folder of the programs and tools).
QString defaultScriptsFolder();

} // namespace dolvero
