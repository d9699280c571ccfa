#pragma once

#include "common/fb/Value.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace dolvero {
class DolveroConfig;
}

namespace dolvero::retaguarda {

class TDatacliente;

// The export of the weighed products (view PRODUTOSPESAGEM) to a
// price-computing scale: two fixed-width Latin-1 files with CR LF line ends,
// one line per product in code order.
//  CADTXT.TXT (36 characters): characters 2-7 of the code, "P", the name
//    trimmed and padded or cut to 22 characters, the price in cents (extra
//    digits cut) zero-padded to 7 digits. The price is the promotional one
//    when PADRAO.EXIBEDESCONTOPRODUTOPESAGEM is "N", it is above zero and
//    today lies within its period (both ends included) or the period is
//    empty; otherwise the sale price.
//  SETORTXT.TXT (25 characters): "BALCAO" and 6 blanks, characters 2-7 of
//    the code, 4 characters (2-5 of the code when EXIBEDESCONTOPRODUTOPESAGEM
//    is "N", else 2-5 of the trimmed name, padded with blanks), then the
//    scale's shortcut key zero-padded to 3 digits when above zero, else
//    characters 3-5 of the code.
// A value that has no place in its field (a negative price or one of more
// than 7 digits in cents, a shortcut key above 999, a character that Latin-1
// cannot hold) stops the export before any file is written, naming the
// product.
struct ArquivosBalanca
{
    QByteArray CADTXT;
    QByteArray SETORTXT;
};

inline const QString ArquivoCadastroBalanca = QStringLiteral("CADTXT.TXT");
inline const QString ArquivoSetorBalanca = QStringLiteral("SETORTXT.TXT");

// The key of dolvero.ini (section Dolvero) naming the folder of the two
// files; without it, the folder BALANCA in the program folder.
inline const QString ChavePastaBalanca = QStringLiteral("PastaBalanca");
QString PastaBalanca(const DolveroConfig &config, const QString &pastaPrograma);

// The contents of both files for the rows of PRODUTOSPESAGEM (CODIGO,
// PRODUTO, PRECOVENDA, PRECOPROMOCIONAL, INICIOPROM, FINALPROM, ATALHOBALANCA),
// as given, with the company's EXIBEDESCONTOPRODUTOPESAGEM and today's date.
ArquivosBalanca MontaArquivosBalanca(const std::vector<fb::Row> &produtos, const QString &exibeDescontoPesagem,
                                     const QDate &hoje);

// Reads the weighed products and the company's setting, creates the folder
// when missing and writes (replaces) both files in it, each whole or not at
// all. progresso, when given, hears (rows done, row count) once before the
// first row and after each. Returns the number of products exported; a
// failure raises with its reason.
int ExportaBalanca(TDatacliente &dm, const QString &pasta, const QDate &hoje,
                   const std::function<void(int feitos, int total)> &progresso = {});

} // namespace dolvero::retaguarda
