/*
 * Builds the bar code of a bank slip and the texts derived from it, with no database access or
 * shared state. MontaBoleto checks the row first and then joins fixed-width fields, so that the
 * code comes out at 44 digits; the first check that fails decides the reason returned. The
 * typeable line is cut from the finished bar code, whereas the nosso número and the identity come
 * from the slip number through a common base.
 */
#include "backoffice/cobranca/MontaBoleto.h"

#include "common/texto/BackOfficeText.h"

#include <algorithm>

namespace dolvero::retaguarda {

using namespace text::backoffice;

namespace {

// These widths add up with the fixed parts: 4 for "1049", 4 for the factor, 10 for the value, 2
// for "82", 8 for the slip number and 15 for the payee make 43, and the general digit completes
// 44.
constexpr int DigitosNumeroBoleto = 8;
constexpr int DigitosValor = 10;
constexpr int DigitosCedente = 15;

const QDate DataBase(1997, 10, 7);

int digito(QChar c)
{
    return c.unicode() - u'0';
}

bool somenteDigitos(QStringView texto)
{
    // True for an empty text, so callers must test for that separately.
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A field of the typeable line: its digits and their Modulo10 digit, with a
// "." after the fifth.
QString campoLinhaDigitavel(const QString &digitos)
{
    const QString comDigito = digitos + QString::number(Modulo10(digitos));
    return comDigito.left(5) + u'.' + comDigito.mid(5);
}

// "82" and the slip number left-padded with zeros to 8.
QString nossoNumeroBase(const QString &numeroBoleto)
{
    // Padding does not shorten a longer number; MontaBoleto refuses those beforehand to keep the
    // base at 10 digits.
    return QStringLiteral("82") + text::trimBlanks(numeroBoleto).rightJustified(DigitosNumeroBoleto, u'0');
}

ResultadoBoleto recusado(const QString &motivo)
{
    ResultadoBoleto r;
    r.situacao = ResultadoBoleto::Situacao::Recusado;
    r.motivo = motivo;
    return r;
}

} // namespace

int Modulo10(QStringView digitos)
{
    // For "104982000" the products from the right add up to 28, with 8 x 2 = 16 counted as 7, and
    // the digit is 10 - 8 = 2.
    int soma = 0;
    int peso = 2;
    for (auto c = digitos.rbegin(); c != digitos.rend(); ++c) {
        int produto = digito(*c) * peso;
        if (produto > 9)
            produto = produto / 10 + produto % 10;
        soma += produto;
        peso = peso == 2 ? 1 : 2;
    }
    const int resto = soma % 10;
    return resto == 0 ? 0 : 10 - resto;
}

int Modulo11(QStringView digitos)
{
    int soma = 0;
    int peso = 2;
    for (auto c = digitos.rbegin(); c != digitos.rend(); ++c) {
        soma += digito(*c) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // The remainder makes r run from 1 to 11, and 10 and 11 become 1, so the digit is never 0.
    // "8200012345" sums to 78, remainder 1, r = 10, digit 1.
    const int r = 11 - soma % 11;
    return r == 0 || r > 9 ? 1 : r;
}

int FatorVencimento(const QDate &vencimento)
{
    if (!vencimento.isValid())
        return 0;
    const qint64 dias = DataBase.daysTo(vencimento);
    if (dias <= 9999)
        return int(std::max<qint64>(dias, 0));
    // Day 10000 gives 1000, day 18999 gives 9999 and day 19000 gives 1000 again, so the factor
    // keeps four digits.
    return int(1000 + (dias - 10000) % 9000);
}

QString LinhaDigitavel(const QString &codigo)
{
    // Expects all 44 digits, as the pieces are cut by position without a length check. The last
    // block, factor and value, gets no digit of its own.
    return campoLinhaDigitavel(codigo.left(4) + codigo.mid(19, 5)) + u' ' + campoLinhaDigitavel(codigo.mid(24, 10)) + u' '
           + campoLinhaDigitavel(codigo.mid(34, 10)) + u' ' + codigo.mid(4, 1) + u' ' + codigo.mid(5, 14);
}

QString NossoNumero(const QString &numeroBoleto)
{
    const QString base = nossoNumeroBase(numeroBoleto);
    return base + u'-' + QString::number(Modulo11(base));
}

QString IdentidadeBoleto(int codigoBoleto, const QString &numeroBoleto)
{
    // Skips "82" and the first two digits of the padded number: "8200012345" leaves "012345".
    return QString::number(codigoBoleto) + u'B' + nossoNumeroBase(numeroBoleto).mid(4, 6);
}

ResultadoBoleto MontaBoleto(const DadosBoleto &dados)
{
    // The default result already has the situation SemValor, so changing that default would change
    // this answer.
    if (dados.valorTotal <= Money())
        return {};

    const QString numero = text::trimBlanks(dados.boleto);
    if (numero.isEmpty() || !somenteDigitos(numero))
        return recusado(QStringLiteral("o número do boleto \"%1\" não é um número").arg(dados.boleto));
    if (numero.size() > DigitosNumeroBoleto)
        return recusado(QStringLiteral("o número do boleto %1 tem mais de %2 dígitos").arg(numero).arg(DigitosNumeroBoleto));
    // With finer fractions refused here, the conversion to cents below loses nothing: 123.45
    // becomes exactly 12345.
    if (dados.valorTotal.rounded(2, Rounding::TowardZero) != dados.valorTotal)
        return recusado(QStringLiteral("o valor %1 tem mais de duas casas decimais").arg(dados.valorTotal.toPlainText()));
    const QString valor = QString::number(dados.valorTotal.toScaled(2, Rounding::TowardZero));
    if (valor.size() > DigitosValor)
        return recusado(QStringLiteral("o valor %1 tem mais de %2 dígitos em centavos")
                            .arg(dados.valorTotal.format(2))
                            .arg(DigitosValor));
    const QString cedenteComDigito = ExtraiNumero(dados.codigoCedente);
    // Drops the check digit. A code with a single digit, or none, leaves nothing and is refused
    // next.
    const QString cedente = cedenteComDigito.left(cedenteComDigito.size() - 1);
    if (cedente.isEmpty())
        return recusado(QStringLiteral("o código do cedente \"%1\" não tem dígitos além do dígito verificador")
                            .arg(dados.codigoCedente));
    if (cedente.size() > DigitosCedente)
        return recusado(QStringLiteral("o código do cedente %1 tem mais de %2 dígitos sem o dígito verificador")
                            .arg(dados.codigoCedente)
                            .arg(DigitosCedente));
    // Zero covers both a missing date and one not after the base date; what passes lies between 1
    // and 9999 and fits its four positions.
    const int fator = FatorVencimento(dados.vencimento);
    if (fator <= 0)
        return recusado(QStringLiteral("o vencimento %1 não tem fator de vencimento")
                            .arg(dados.vencimento.toString(QStringLiteral("dd/MM/yyyy"))));

    const QString semDigito = QStringLiteral("1049") + Preenchezerosnumerointeiro(fator, 4)
                              + valor.rightJustified(DigitosValor, u'0') + nossoNumeroBase(numero)
                              + cedente.rightJustified(DigitosCedente, u'0');
    // Computed over the other 43 digits and then inserted after the fourth, so it must come before
    // the insertion. With factor 3923, value 123.45, slip 12345 and payee 98765432 the sum is 665,
    // remainder 5, digit 6.
    const QString digitoGeral = QString::number(Modulo11(semDigito));
    const QString codigo = semDigito.left(4) + digitoGeral + semDigito.mid(4);

    ResultadoBoleto r;
    r.situacao = ResultadoBoleto::Situacao::Montado;
    CamposBoleto &c = r.campos;
    c.codigoDeBarras = codigo;
    c.repNumerica = LinhaDigitavel(codigo);
    c.nossoNumero = NossoNumero(numero);
    c.boleto = IdentidadeBoleto(dados.codigoBoleto, numero);
    c.numeroDocumento = Preenchezerosnumerointeiro(dados.cliente, 6);
    return r;
}

} // namespace dolvero::retaguarda
