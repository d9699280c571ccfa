/*
 * Spells an amount in Portuguese words by cutting its fixed-width text into groups of three
 * digits. ValorPorExtenso rejects what is out of range, pads the text to nine characters and gives
 * the thousands, the units and the cents to ExtensoCentena, then adds currency words and
 * punctuation around the results. An empty group text means zero, and that emptiness steers which
 * connecting words are added.
 */
#include "pos/pagamentos/ValorPorExtenso.h"

#include "common/janelas/DialogHost.h"

namespace dolvero::pos {

// The limit named in this text is the one tested in ValorPorExtenso, so both have to change
// together.
const QString ForaDoIntervalo = QStringLiteral("O valor está fora do intervalo permitido.")
    + QStringLiteral("O número deve ser maior ou igual a zero e menor que 999.999,99.")
    + QStringLiteral(" Se não for corrigido o número não será escrito por extenso.");

namespace {

// Indexed by a digit 1 to 9 (0 has no word).
const char16_t *const Unidades[] = {u"", u"Um", u"Dois", u"Tres", u"Quatro", u"Cinco", u"Seis", u"Sete", u"Oito", u"Nove"};
const char16_t *const DezADezenove[] = {u"",         u"Onze",      u"Doze",      u"Treze",    u"Quatorze",
                                        u"Quinze",   u"Dezesseis", u"Dezessete", u"Dezoito",  u"Dezenove"};
const char16_t *const Dezenas[] = {u"",          u"Dez",      u"Vinte",   u"Trinta",  u"Quarenta",
                                   u"Cinquenta", u"Sessenta", u"Setenta", u"Oitenta", u"Noventa"};
const char16_t *const Centenas[] = {u"",           u"Cento",      u"Duzentos",  u"Trezentos",  u"Quatrocentos",
                                    u"Quinhentos", u"Seiscentos", u"Setecentos", u"Oitocentos", u"Novecentos"};

// A position past the end and a character that is no digit both count as 0, so the result is a
// valid index into the word tables.
int digito(QStringView texto, qsizetype posicao)
{
    const QChar c = posicao < texto.size() ? texto[posicao] : QChar(u'0');
    return c.isDigit() ? c.digitValue() : 0;
}

QString palavra(const char16_t *const tabela[], int d)
{
    return QString::fromUtf16(tabela[d]);
}

// " e " between two parts that are both there.
QString junta(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QStringLiteral(" e ") + b;
}

} // namespace

QString ExtensoCentena(QStringView tresDigitos)
{
    const int d1 = digito(tresDigitos, 0);
    const int d2 = digito(tresDigitos, 1);
    const int d3 = digito(tresDigitos, 2);
    QString dezena;
    QString unidade;
    // 11 to 19 are single words, so they fill the unit and leave the ten empty. Ten itself has d3
    // = 0 and takes the other branch, where Dezenas gives "Dez".
    if (d2 == 1 && d3 != 0) {
        unidade = palavra(DezADezenove, d3);
    } else {
        dezena = palavra(Dezenas, d2);
        unidade = palavra(Unidades, d3);
    }
    QString centena;
    // Exactly 100 is "Cem"; with anything after it the word is "Cento", as in 101, "Cento e Um".
    if (d1 == 1 && dezena.isEmpty() && unidade.isEmpty())
        centena = QStringLiteral("Cem");
    else
        centena = palavra(Centenas, d1);
    return junta(centena, junta(dezena, unidade));
}

QString ValorPorExtenso(Money valor)
{
    // The raw value counts ten-thousandths: 9999999900 is 999999,99.
    if (valor > Money::fromRaw(9999999900) || valor < Money()) {
        showNotice(ForaDoIntervalo);
        return {};
    }
    if (valor == Money())
        return {};
    // "000000,00": thousands, units and cents.
    const QString s = valor.format(2).rightJustified(9, u'0');
    // For 1234,56 the text is "001234,56": "001" and "234" are the first two groups. Position 6 is
    // the comma, so the cents start at 7 and get a leading zero, "056".
    const QString milhares = ExtensoCentena(QStringView(s).mid(0, 3));
    const QString unidades = ExtensoCentena(QStringView(s).mid(3, 3));
    const QString centavos = ExtensoCentena(QString(u'0') + s.mid(7, 2));
    const QStringView trioUnidades = QStringView(s).mid(3, 3);

    QString resultado = milhares;
    // Round thousands take the currency word here, since the units add none below: 2000,00 gives
    // "Dois Mil Reais.".
    if (!milhares.isEmpty())
        resultado += trioUnidades == u"000" ? QStringLiteral(" Mil Reais") : QStringLiteral(" Mil, ");
    if (!(milhares + unidades).isEmpty())
        resultado += unidades;
    // The singular needs the whole part to be exactly 1, hence the test that there are no
    // thousands.
    if (milhares.isEmpty() && trioUnidades == u"001")
        resultado += QStringLiteral(" Real");
    else if (trioUnidades != u"000")
        resultado += QStringLiteral(" Reais");
    if (centavos.isEmpty()) {
        resultado += u'.';
    } else {
        // Without a whole part the cents stand alone, with no leading comma: 0,05 gives "Cinco
        // Centavos.".
        if (!(milhares + unidades).isEmpty())
            resultado += QStringLiteral(", ") + centavos;
        else
            resultado = centavos;
        resultado += s.mid(7, 2) == u"01" ? QStringLiteral(" Centavo.") : QStringLiteral(" Centavos.");
    }
    return resultado;
}

} // namespace dolvero::pos
