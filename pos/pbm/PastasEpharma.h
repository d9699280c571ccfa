#pragma once

#include <QString>

namespace dolvero::pos {

// Where the checkout and the e-Pharma exchange software meet, from section
// EPHARMA of dolvero.ini in the program's folder:
//
//   [EPHARMA]
//   PastaEnvio=      the folder the requests are written into; empty: the
//                    folder "e-Pharma/ENV" beside dolvero.ini
//   PastaRetorno=    the folder the answers are awaited in; empty: the
//                    folder "e-Pharma/REC" beside dolvero.ini
//
// Both are given with a final "/".
struct PastasEpharma
{
    QString envio;
    QString retorno;

    static PastasEpharma daPasta(const QString &pasta);
};

} // namespace dolvero::pos
