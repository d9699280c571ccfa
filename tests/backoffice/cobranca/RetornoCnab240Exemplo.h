/*
 * Builds a return file in memory, so that a reader of such files can be tested without one on
 * disk. Each function gives one 240-byte line from pairs of a position, counted from 1, and its
 * text; retornoExemplo joins them in file order, with the batch inside the file's header and
 * trailer.
 */
#pragma once

// Lines of a CNAB 240 slip return built from the layout's positions, and the
// worked example: slip 12345 of 123,45, due 04/07/2008, 120,00 paid on
// 10/07/2008.

#include "tests/backoffice/cobranca/LinhasDeArquivo.h"

namespace dolvero::test::cnab240 {

inline QByteArray header() { return linhaComCampos(240, {{1, "104"}, {8, "0"}, {73, "FARMACIA SAO JOAO"}, {143, "2"}}); }
inline QByteArray headerLote() { return linhaComCampos(240, {{1, "104"}, {4, "0001"}, {8, "1"}, {9, "T"}}); }
inline QByteArray trailerLote() { return linhaComCampos(240, {{1, "104"}, {4, "0001"}, {8, "5"}, {18, "000006"}}); }
inline QByteArray trailerArquivo() { return linhaComCampos(240, {{1, "104"}, {4, "9999"}, {8, "9"}, {18, "000001"}, {24, "000008"}}); }

// The value fills 82 to 96, five zeros here and ten digits from valor, in centavos. Dates are
// ddmmyyyy.
inline QByteArray segmentoT(const char *nossoNumero, const char *carteira, const char *vencimento, const char *valor)
{
    return linhaComCampos(240, {{1, "104"}, {4, "0001"}, {8, "3"}, {9, "00001"}, {14, "T"}, {16, "06"},
                                {51, nossoNumero}, {58, carteira}, {74, vencimento}, {82, "00000"}, {87, valor}});
}

inline QByteArray segmentoU(const char *pago, const char *dataPagamento)
{
    return linhaComCampos(240, {{1, "104"}, {4, "0001"}, {8, "3"}, {9, "00002"}, {14, "U"}, {16, "06"},
                                {78, "00000"}, {83, pago}, {138, dataPagamento}});
}

// Segment U names no slip of its own, so it must directly follow its T.
inline QByteArray retornoExemplo()
{
    return arquivoDeLinhas({header(), headerLote(), segmentoT("012345", "1", "04072008", "0000012345"),
                            segmentoU("0000012000", "10072008"), trailerLote(), trailerArquivo()});
}

} // namespace dolvero::test::cnab240
