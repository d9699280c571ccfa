#pragma once

#include "pos/dados/EspelhoXML.h"

#include <QString>

namespace dolvero::pos {

class TDatacliente;

// The terminal's local copy of the database, used when the server does not
// answer at start: "BDOFFLINE.FDB", a backup of the shop's database restored
// beside the program, becomes "BDOFFLINEATIVO.FDB" at the first switch, when
// it receives the terminal's open work from the XML mirror; later switches
// go on with the active copy as it is. The program then runs offline until
// the server answers again after a sale, when it tells the operator to
// restart and ends.
inline const QString BDOffline = QStringLiteral("BDOFFLINE.FDB");
inline const QString BDOfflineAtivo = QStringLiteral("BDOFFLINEATIVO.FDB");
inline const QString RotinaOffline = QStringLiteral("Rotina não disponível em modo off-line!!!");
inline const QString ConexaoRestabelecida =
    QStringLiteral("A conexão com o servidor foi restabelecida!!! O sistema deverá ser reiniciado!!!");

// With `conecta`: the connection is closed and opened again on the file of
// the program folder, with the local engine as SYSDBA (its session context
// set as on the server); false, with the connection closed, when it cannot
// be opened. Without: the connection is closed; false only when that raised.
bool ConectaBancoOffline(TDatacliente &dm, bool conecta, const QString &arquivo);

// Switches the data module to the local copy, for the terminal of that
// number (the start-up's). The fresh copy is tested when there is one, else
// the active one; without either (or when it cannot be
// opened) the switch returns false with the connection closed and `erro`
// empty. The first switch loads the mirror into the fresh copy and records
// the highest keys of the server's tables in INDICESOFFLINE, in one
// transaction, commits, and only then renames the copy: a stop before the
// rename repeats the first switch, one after it finds the copy whole. A copy
// that cannot be loaded or renamed, or an active copy that cannot be
// opened, gives false with the reason in `erro`. On success the connection
// is open on "BDOFFLINEATIVO.FDB" and ModoOffline is set.
bool EntraModoOffline(TDatacliente &dm, int terminal, QString *erro = nullptr);


// Whether the server of dolvero.ini (Servidor, "localhost" when missing)
// answers the reachability test within 5000 ms.
bool ServidorDisponivel(TDatacliente &dm);

// In offline mode shows "Rotina não disponível em modo off-line!!!" and gives
// true; otherwise false, without a message.
bool VerificaModoOffline(TDatacliente &dm);


} // namespace dolvero::pos
