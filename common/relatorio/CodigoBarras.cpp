/*
 * Turns a text into the widths of a bar code's elements, counted in modules, leaving the drawing
 * to the caller. Interleaved 2 of 5 is built here from a table of digit patterns, while Code 128
 * is encoded by libzint and its drawing is measured back into modules. Both results alternate bar
 * and space, beginning and ending with a bar, and an empty vector means that the text was refused.
 */
#include "common/relatorio/CodigoBarras.h"

#include <zint.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>

namespace dolvero {

namespace {

// The five elements of each digit, 1 for a wide one.
constexpr int Padroes[10][5] = {
    {0, 0, 1, 1, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 0}, {0, 0, 1, 0, 1},
    {1, 0, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 0, 1, 1}, {1, 0, 0, 1, 0}, {0, 1, 0, 1, 0},
};

int largura(int larga)
{
    return larga ? LarguraBarraLarga : 1;
}

struct LiberaSimboloZint
{
    void operator()(zint_symbol *simbolo) const { ZBarcode_Delete(simbolo); }
};

} // namespace

std::vector<int> barrasIntercalado2de5(QStringView digitos)
{
    // The range is compared directly because QChar::isDigit also accepts digits of other scripts,
    // which would index outside Padroes.
    if (digitos.isEmpty() || digitos.size() % 2 != 0
        || !std::all_of(digitos.begin(), digitos.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {};
    std::vector<int> elementos{1, 1, 1, 1};
    for (qsizetype i = 0; i < digitos.size(); i += 2) {
        // For "12", the bars of 1 and the spaces of 2 interleave as 3,1,1,3,1,1,1,1,3,3. With
        // start and stop the symbol is 4 + 18 + 5 = 27 modules wide.
        const int (&barras)[5] = Padroes[digitos[i].unicode() - u'0'];
        const int (&espacos)[5] = Padroes[digitos[i + 1].unicode() - u'0'];
        for (int k = 0; k < 5; ++k) {
            elementos.push_back(largura(barras[k]));
            elementos.push_back(largura(espacos[k]));
        }
    }
    elementos.insert(elementos.end(), {LarguraBarraLarga, 1, 1});
    return elementos;
}

std::vector<int> barrasCode128(QStringView texto)
{
    // Refused before the conversion, since toLatin1 would replace such a character and the symbol
    // would encode another text.
    if (texto.isEmpty() || std::any_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() > 0xff; }))
        return {};
    const std::unique_ptr<zint_symbol, LiberaSimboloZint> simbolo(ZBarcode_Create());
    if (!simbolo)
        return {};
    simbolo->symbology = BARCODE_CODE128;
    simbolo->input_mode = DATA_MODE; // the bytes of Latin-1 as they are
    simbolo->show_hrt = 0;
    const QByteArray bytes = texto.toLatin1();
    // Results below ZINT_ERROR are success or warnings, for which the symbol is still made.
    if (ZBarcode_Encode_and_Buffer_Vector(simbolo.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                                          int(bytes.size()), 0)
            >= ZINT_ERROR
        || !simbolo->vector || simbolo->width <= 0)
        return {};
    // The bars of the drawing, in modules: zint draws each module as the
    // drawing's width over the symbol's.
    const double modulo = double(simbolo->vector->width) / simbolo->width;
    std::vector<int> elementos;
    int fim = 0; // where the last bar ended, in modules
    for (const zint_vector_rect *barra = simbolo->vector->rectangles; barra; barra = barra->next) {
        // Positions are floating point, so they are rounded to whole modules. With a drawing 554
        // wide for 277 modules, a module is 2, and a bar at 12 with width 4 starts at module 6 and
        // is 2 wide.
        const int inicio = int(std::lround(barra->x / modulo));
        const int largo = int(std::lround(barra->width / modulo));
        // zint gives only the bars; a space is the gap since the previous one, so none precedes
        // the first.
        if (!elementos.empty())
            elementos.push_back(inicio - fim);
        elementos.push_back(largo);
        fim = inicio + largo;
    }
    return elementos;
}

std::vector<int> barrasDoCodigo(SimbologiaBarras simbologia, QStringView texto)
{
    switch (simbologia) {
    case SimbologiaBarras::Intercalado2de5:
        return barrasIntercalado2de5(texto);
    case SimbologiaBarras::Code128:
        return barrasCode128(texto);
    }
    return {};
}

} // namespace dolvero
