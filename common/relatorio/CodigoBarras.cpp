#include "common/relatorio/CodigoBarras.h"

#include <algorithm>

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

} // namespace

std::vector<int> barrasIntercalado2de5(QStringView digitos)
{
    if (digitos.isEmpty() || digitos.size() % 2 != 0
        || !std::all_of(digitos.begin(), digitos.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {};
    std::vector<int> elementos{1, 1, 1, 1};
    for (qsizetype i = 0; i < digitos.size(); i += 2) {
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

} // namespace dolvero
