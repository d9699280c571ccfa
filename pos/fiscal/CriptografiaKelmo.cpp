#include "pos/fiscal/CriptografiaKelmo.h"

#include <array>

namespace dolvero::pos {

namespace {

struct Codigo
{
    char16_t caractere;
    char codigo[3];
};

// The maker's key: the codes are made of characters that upper-casing leaves
// as they are, so that a file read back through toUpper decodes.
constexpr std::array<Codigo, 56> Tabela{{
    {u'0', "&*"}, {u'1', "KI"}, {u'2', "5Q"}, {u'3', "J3"},
    {u'4', "N1"}, {u'5', "YR"}, {u'6', "PK"}, {u'7', "IF"},
    {u'8', "DI"}, {u'9', "90"}, {u'A', "G+"}, {u'B', "?I"},
    {u'C', "9S"}, {u'D', "4F"}, {u'E', "WF"}, {u'F', "A?"},
    {u'G', "@1"}, {u'H', "9N"}, {u'I', "YZ"}, {u'J', "Q3"},
    {u'K', "LX"}, {u'L', "$+"}, {u'M', "E+"}, {u'N', "R8"},
    {u'O', "+A"}, {u'P', "+J"}, {u'Q', "#P"}, {u'R', "!4"},
    {u'S', "VL"}, {u'T', "CV"}, {u'U', "02"}, {u'V', "XP"},
    {u'W', "N@"}, {u'X', "@+"}, {u'Y', "XI"}, {u'Z', "0B"},
    {u'/', "$5"}, {u'.', "3X"}, {u'-', "L@"}, {u' ', "DA"},
    {u'=', "6#"}, {u',', "NK"}, {u'À', "DG"}, {u'Â', "ZF"},
    {u'Ê', "8P"}, {u'Ô', "I9"}, {u'Û', "X&"}, {u'Ã', "C9"},
    {u'Õ', "2Y"}, {u'Á', "GR"}, {u'É', "U8"}, {u'Í', "GF"},
    {u'Ó', "C1"}, {u'Ú', "@7"}, {u'Ç', "9C"}, {u'Ü', "FN"},
}};

const Codigo *codigoDe(QChar c)
{
    for (const Codigo &entrada : Tabela) {
        if (entrada.caractere == c.unicode())
            return &entrada;
    }
    return nullptr;
}

} // namespace

QString CriptografiaKelmo(const QString &texto, bool codifica)
{
    const QString maiusculo = texto.toUpper();
    QString resultado;
    if (codifica) {
        resultado.reserve(2 * maiusculo.size());
        for (const QChar c : maiusculo) {
            if (const Codigo *entrada = codigoDe(c))
                resultado += QLatin1String(entrada->codigo, 2);
        }
        return resultado;
    }
    resultado.reserve(maiusculo.size() / 2);
    for (qsizetype posicao = 0; posicao + 1 < maiusculo.size(); posicao += 2) {
        const QStringView par = QStringView(maiusculo).sliced(posicao, 2);
        bool achou = false;
        for (const Codigo &entrada : Tabela) {
            if (par == QLatin1String(entrada.codigo, 2)) {
                resultado += QChar(entrada.caractere);
                achou = true;
                break;
            }
        }
        if (!achou)
            return {};
    }
    return resultado;
}

bool CodificavelKelmo(const QString &texto)
{
    const QString maiusculo = texto.toUpper();
    for (const QChar c : maiusculo) {
        if (!codigoDe(c))
            return false;
    }
    return true;
}

} // namespace dolvero::pos
