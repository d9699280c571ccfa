#include "common/documentos/InscricaoEstadual.h"

#include "common/documentos/DigitoVerificador.h"

#include <QString>

#include <array>

namespace dolvero::documentos {

namespace {

// Nine digits with one check digit by modulus 11, weights 9 to 2. Amazonas
// words a sum below 11 apart (11 minus the sum), which gives the same digit.
bool modulo11NoveDigitos(QStringView d)
{
    return digitoModulo11(somaPonderada(d, {9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 8);
}

// Thirteen digits with two modulus-11 check digits (AC, DF).
bool modulo11TrezeDigitos(QStringView d)
{
    return digitoModulo11(somaPonderada(d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 11)
        && digitoModulo11(somaPonderada(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 12);
}

// 11 minus the remainder, 10 and 11 giving 0 and 1 (PE before e-Fisco, RO).
int digitoMenosDez(int soma)
{
    const int dv = 11 - soma % 11;
    return dv >= 10 ? dv - 10 : dv;
}

// Multiplied by 10, the remainder by 11, 10 giving 0 (AL, RN).
int digitoVezesDez(int soma)
{
    const int resto = soma * 10 % 11;
    return resto == 10 ? 0 : resto;
}

bool comeca(QStringView d, QStringView prefixo)
{
    return d.startsWith(prefixo);
}

// The first two digits as a number: the code of the state, or one of them.
int prefixo(QStringView d)
{
    return digito(d, 0) * 10 + digito(d, 1);
}

bool AC(QStringView d)
{
    return comeca(d, u"01") && modulo11TrezeDigitos(d);
}

bool AL(QStringView d)
{
    // 24, six digits, the check digit. The third digit once told the kind of
    // company; numbers are issued with any digit there now.
    return comeca(d, u"24") && digitoVezesDez(somaPonderada(d, {9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 8);
}

bool AP(QStringView d)
{
    if (!comeca(d, u"03"))
        return false;
    // The range of the number sets an addend and the digit for a result of 11.
    const int numero = d.first(8).toInt();
    int p = 0;
    int digitoOnze = 0;
    if (numero <= 3017000) {
        p = 5;
    } else if (numero <= 3019022) {
        p = 9;
        digitoOnze = 1;
    }
    int dv = 11 - (p + somaPonderada(d, {9, 8, 7, 6, 5, 4, 3, 2})) % 11;
    if (dv == 10)
        dv = 0;
    else if (dv == 11)
        dv = digitoOnze;
    return dv == digito(d, 8);
}

// Bahia: the check digits stand in the last two places, the second computed
// first; modulus 10 or 11 by the first digit (eight digits) or the second
// (nine digits).
int digitoBahia(int soma, bool modulo10)
{
    if (modulo10) {
        const int resto = soma % 10;
        return resto == 0 ? 0 : 10 - resto;
    }
    return digitoModulo11(soma);
}

bool BA(QStringView d)
{
    const bool oito = d.size() == 8;
    const bool modulo10 = QStringView(u"0123458").contains(d[oito ? 0 : 1]);
    const qsizetype base = d.size() - 2;
    const int segundo = digitoBahia(oito ? somaPonderada(d, {7, 6, 5, 4, 3, 2}) : somaPonderada(d, {8, 7, 6, 5, 4, 3, 2}),
                                    modulo10);
    if (segundo != digito(d, base + 1))
        return false;
    // The first check digit counts the second one in the place after the base.
    const QString comSegundo = d.first(base).toString() + QChar(u'0' + segundo);
    const int primeiro = digitoBahia(oito ? somaPonderada(comSegundo, {8, 7, 6, 5, 4, 3, 2})
                                          : somaPonderada(comSegundo, {9, 8, 7, 6, 5, 4, 3, 2}),
                                     modulo10);
    return primeiro == digito(d, base);
}

bool DF(QStringView d)
{
    // 07, and 08 for the numbers issued since 2020.
    const int p = prefixo(d);
    return (p == 7 || p == 8) && modulo11TrezeDigitos(d);
}

bool GO(QStringView d)
{
    // 10, 11 and 15, and 20 to 29 for the numbers issued since 2023.
    const int p = prefixo(d);
    if (p != 10 && p != 11 && p != 15 && (p < 20 || p > 29))
        return false;
    const int numero = d.first(8).toInt();
    if (numero == 11094402)
        return digito(d, 8) == 0 || digito(d, 8) == 1;
    const int resto = somaPonderada(d, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    int dv = 11 - resto;
    if (resto == 0)
        dv = 0;
    else if (resto == 1)
        dv = numero >= 10103105 && numero <= 10119997 ? 1 : 0;
    return dv == digito(d, 8);
}

bool MA(QStringView d)
{
    return comeca(d, u"12") && modulo11NoveDigitos(d);
}

bool MT(QStringView d)
{
    return digitoModulo11(somaPonderada(d, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 10);
}

bool MS(QStringView d)
{
    return (comeca(d, u"28") || comeca(d, u"50")) && modulo11NoveDigitos(d);
}

bool MG(QStringView d)
{
    // First check digit: a zero after the three digits of the municipality,
    // weights 1 and 2 from the left, the digits of the products added, and
    // the difference to the next multiple of ten.
    const QString comZero = d.first(3).toString() + u'0' + d.sliced(3, 8).toString();
    int soma = 0;
    for (qsizetype i = 0; i < comZero.size(); ++i) {
        const int produto = digito(comZero, i) * (i % 2 == 0 ? 1 : 2);
        soma += produto / 10 + produto % 10;
    }
    if ((10 - soma % 10) % 10 != digito(d, 11))
        return false;
    return digitoModulo11(somaPonderada(d, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 12);
}

bool PA(QStringView d)
{
    // 15, and 75 to 79 for the numbers issued since 2024.
    const int p = prefixo(d);
    return (p == 15 || (p >= 75 && p <= 79)) && modulo11NoveDigitos(d);
}

bool PR(QStringView d)
{
    return digitoModulo11(somaPonderada(d, {3, 2, 7, 6, 5, 4, 3, 2})) == digito(d, 8)
        && digitoModulo11(somaPonderada(d, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == digito(d, 9);
}

bool PE(QStringView d)
{
    if (d.size() == 9) // e-Fisco: seven digits and two check digits
        return digitoModulo11(somaPonderada(d, {8, 7, 6, 5, 4, 3, 2})) == digito(d, 7)
            && digitoModulo11(somaPonderada(d, {9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 8);
    return digitoMenosDez(somaPonderada(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 13);
}

bool RJ(QStringView d)
{
    return digitoModulo11(somaPonderada(d, {2, 7, 6, 5, 4, 3, 2})) == digito(d, 7);
}

bool RN(QStringView d)
{
    if (!comeca(d, u"20"))
        return false;
    if (d.size() == 9)
        return digitoVezesDez(somaPonderada(d, {9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 8);
    return digitoVezesDez(somaPonderada(d, {10, 9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 9);
}

bool RS(QStringView d)
{
    return digitoModulo11(somaPonderada(d, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 9);
}

bool RO(QStringView d)
{
    if (d.size() == 9) // before August 2000: municipality, five digits, the check digit over those five
        return digitoMenosDez(somaPonderada(d.sliced(3), {6, 5, 4, 3, 2})) == digito(d, 8);
    return digitoMenosDez(somaPonderada(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 13);
}

bool RR(QStringView d)
{
    return comeca(d, u"24") && somaPonderada(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == digito(d, 8);
}

// São Paulo's digits: the remainder by 11 of the sum, its units digit.
int digitoSaoPaulo(int soma)
{
    return soma % 11 % 10;
}

bool SP(QStringView d)
{
    return digitoSaoPaulo(somaPonderada(d, {1, 3, 4, 5, 6, 7, 8, 10})) == digito(d, 8)
        && digitoSaoPaulo(somaPonderada(d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == digito(d, 11);
}

// Rural producer of São Paulo: "P", eight digits, the check digit over them,
// three digits more.
bool produtorRuralSP(QStringView d)
{
    return digitoSaoPaulo(somaPonderada(d, {1, 3, 4, 5, 6, 7, 8, 10})) == digito(d, 8);
}

bool TO(QStringView d)
{
    if (d.size() == 9)
        return modulo11NoveDigitos(d);
    // The third and fourth digits give the kind of company (01, 02, 03, 99)
    // and are left out of the check digit.
    const QStringView tipo = d.sliced(2, 2);
    if (tipo != u"01" && tipo != u"02" && tipo != u"03" && tipo != u"99")
        return false;
    const QString base = d.first(2).toString() + d.sliced(4, 7).toString();
    return modulo11NoveDigitos(base);
}

struct Regra {
    const char16_t *uf;
    std::array<int, 2> tamanhos; // the lengths the state uses; 0 when only one
    bool (*valida)(QStringView digitos);
};

const Regra regras[] = {
    {u"AC", {13, 0}, AC},
    {u"AL", {9, 0}, AL},
    {u"AM", {9, 0}, modulo11NoveDigitos},
    {u"AP", {9, 0}, AP},
    {u"BA", {8, 9}, BA},
    {u"CE", {9, 0}, modulo11NoveDigitos},
    {u"DF", {13, 0}, DF},
    {u"ES", {9, 0}, modulo11NoveDigitos},
    {u"GO", {9, 0}, GO},
    {u"MA", {9, 0}, MA},
    {u"MG", {13, 0}, MG},
    {u"MS", {9, 0}, MS},
    {u"MT", {11, 0}, MT},
    {u"PA", {9, 0}, PA},
    {u"PB", {9, 0}, modulo11NoveDigitos},
    {u"PE", {9, 14}, PE},
    {u"PI", {9, 0}, modulo11NoveDigitos},
    {u"PR", {10, 0}, PR},
    {u"RJ", {8, 0}, RJ},
    {u"RN", {9, 10}, RN},
    {u"RO", {9, 14}, RO},
    {u"RR", {9, 0}, RR},
    {u"RS", {10, 0}, RS},
    {u"SC", {9, 0}, modulo11NoveDigitos},
    {u"SE", {9, 0}, modulo11NoveDigitos},
    {u"SP", {12, 0}, SP},
    {u"TO", {9, 11}, TO},
};

const Regra *regraDe(QStringView uf)
{
    for (const Regra &regra : regras) {
        if (uf == QStringView(regra.uf))
            return &regra;
    }
    return nullptr;
}

// The digits with zeros on their left up to the nearest length of the
// state; empty when they are longer than every length.
QString ajustaTamanho(QStringView digitos, const std::array<int, 2> &tamanhos)
{
    for (int tamanho : tamanhos) {
        if (tamanho >= digitos.size())
            return QString(tamanho - digitos.size(), u'0') + digitos.toString();
    }
    return {};
}

// How each state writes its registrations, one mask per length ('#' a
// digit, any other character as it stands).
struct Forma {
    const char16_t *uf;
    std::array<const char16_t *, 2> mascaras;
};

const Forma formas[] = {
    {u"AC", {u"##.###.###/###-##", nullptr}},
    {u"AL", {u"#########", nullptr}},
    {u"AM", {u"##.###.###-#", nullptr}},
    {u"AP", {u"#########", nullptr}},
    {u"BA", {u"######-##", u"#######-##"}},
    {u"CE", {u"########-#", nullptr}},
    {u"DF", {u"###########-##", nullptr}},
    {u"ES", {u"#########", nullptr}},
    {u"GO", {u"##.###.###-#", nullptr}},
    {u"MA", {u"#########", nullptr}},
    {u"MG", {u"###.###.###/####", nullptr}},
    {u"MS", {u"#########", nullptr}},
    {u"MT", {u"##########-#", nullptr}},
    {u"PA", {u"##-######-#", nullptr}},
    {u"PB", {u"########-#", nullptr}},
    {u"PE", {u"#######-##", u"##.#.###.#######-#"}},
    {u"PI", {u"#########", nullptr}},
    {u"PR", {u"########-##", nullptr}},
    {u"RJ", {u"##.###.##-#", nullptr}},
    {u"RN", {u"##.###.###-#", u"##.#.###.###-#"}},
    {u"RO", {u"###.#####-#", u"#############-#"}},
    {u"RR", {u"########-#", nullptr}},
    {u"RS", {u"###/#######", nullptr}},
    {u"SC", {u"###.###.###", nullptr}},
    {u"SE", {u"########-#", nullptr}},
    {u"SP", {u"###.###.###.###", nullptr}},
    {u"TO", {u"##.###.###-#", u"##.##.######-#"}},
};

// The digits put into the mask of their length; empty when none has it.
QString mascarado(QStringView digitos, const std::array<const char16_t *, 2> &mascaras)
{
    for (const char16_t *mascara : mascaras) {
        if (!mascara)
            continue;
        const QStringView m(mascara);
        if (m.count(u'#') != digitos.size())
            continue;
        QString texto;
        qsizetype i = 0;
        for (QChar c : m)
            texto += c == u'#' ? digitos[i++] : c;
        return texto;
    }
    return {};
}

} // namespace

bool ufConhecida(QStringView uf)
{
    return regraDe(uf) != nullptr;
}

bool inscricaoEstadualValida(QStringView numero, QStringView uf)
{
    const Regra *regra = regraDe(uf);
    if (!regra)
        return false;
    if (uf == u"SP" && numero.startsWith(u'P')) {
        const QStringView digitos = numero.sliced(1);
        if (!somenteDigitos(digitos) || digitos.size() > 12 || digitos.count(u'0') == digitos.size())
            return false;
        return produtorRuralSP(QString(12 - digitos.size(), u'0') + digitos.toString());
    }
    // A number of zeros alone passes the modulus rules of several states,
    // yet no state issues it.
    if (!somenteDigitos(numero) || numero.count(u'0') == numero.size())
        return false;
    const QString ajustado = ajustaTamanho(numero, regra->tamanhos);
    return !ajustado.isEmpty() && regra->valida(ajustado);
}

QString inscricaoEstadualFormatada(QStringView numero, QStringView uf)
{
    if (!inscricaoEstadualValida(numero, uf))
        return numero.toString();
    if (uf == u"SP" && numero.startsWith(u'P')) {
        const QStringView digitos = numero.sliced(1);
        const QString d = QString(12 - digitos.size(), u'0') + digitos.toString();
        return QStringLiteral("P-") + d.first(8) + u'.' + d.sliced(8, 1) + u'/' + d.sliced(9);
    }
    const Regra *regra = regraDe(uf);
    const QString ajustado = ajustaTamanho(numero, regra->tamanhos);
    for (const Forma &forma : formas) {
        if (uf == QStringView(forma.uf)) {
            const QString texto = mascarado(ajustado, forma.mascaras);
            return texto.isEmpty() ? ajustado : texto;
        }
    }
    return ajustado;
}

} // namespace dolvero::documentos
