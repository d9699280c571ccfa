#pragma once

#include "common/fb/Attachment.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace dolvero::retaguarda {

// Counts the attachments of the database that belong to programs other than
// this one: the engine's own (the cache writer, the garbage collector:
// MON$SYSTEM_FLAG 1) are left out, and so are those of this program's
// process, the counting one among them. A client of a server is told by its
// computer's address and its process (MON$REMOTE_ADDRESS without the port of
// the connection, MON$REMOTE_PID); on the embedded
// engine, where every process has those empty, by the engine's process
// (MON$SERVER_PID), so a checkout open on the same computer still counts.
extern const QString SelecaoConexoesAbertas;

struct ConexoesAbertas
{
    std::int64_t numero = -1; // -1: the database could not be reached
    QString senha;            // SYSDBA's password that connected
};

// Connects to the database of `banco` (its server and path) as SYSDBA with
// each password in turn, counts and disconnects.
ConexoesAbertas contaConexoesAbertas(const fb::ConnectParams &banco, const QStringList &senhas);

} // namespace dolvero::retaguarda
