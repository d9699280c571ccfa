/*
 * Turns a cheque's CMC-7 line into its fields, or throws CMC7Invalido. The line is first reduced
 * to 30 digits, then cut into groups of 8, 10 and 12, and the fields are filled only after all
 * three check digits match.
 */
#include "pos/tef/LinhaCMC7.h"

namespace dolvero::pos {

namespace {

[[noreturn]] void recusaCMC7(const QString &motivo)
{
    throw CMC7Invalido((QStringLiteral("CMC-7 inválido: ") + motivo).toStdString());
}

bool soDigitos(const QString &texto)
{
    // Compares with '0' to '9' because QChar::isDigit also accepts digits of other scripts, which
    // would spoil the subtraction in digitoModulo10.
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

int LinhaCMC7::digitoModulo10(const QString &digitos)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int produto = (digitos.at(i).unicode() - '0') * peso;
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    // For "237" the products are 14, 3 and 4, which add 5 + 3 + 4 = 12 and give 8. The outer
    // remainder turns 10 into 0 when the sum ends in 0.
    return (10 - soma % 10) % 10;
}

LinhaCMC7 LinhaCMC7::le(const QString &linha)
{
    const QString texto = linha.trimmed();
    QString digitos;
    if (texto.size() == 34) {
        // With its separators, each in its place.
        if (texto.at(0) != QLatin1Char('<') || texto.at(9) != QLatin1Char('<') || texto.at(20) != QLatin1Char('>')
            || texto.at(33) != QLatin1Char(':'))
            recusaCMC7(QStringLiteral("o código deve ter 30 dígitos!!!"));
        digitos = texto.mid(1, 8) + texto.mid(10, 10) + texto.mid(21, 12);
    } else {
        digitos = texto;
    }
    if (digitos.size() != 30 || !soDigitos(digitos))
        recusaCMC7(QStringLiteral("o código deve ter 30 dígitos!!!"));

    const QString grupo1 = digitos.mid(0, 8);
    const QString grupo2 = digitos.mid(8, 10);
    const QString grupo3 = digitos.mid(18, 12);
    const auto confere = [](const QString &campo, QChar digito, int numero) {
        if (digitoModulo10(campo) != digito.unicode() - '0')
            recusaCMC7(QStringLiteral("dígito verificador do campo %1 não confere!!!").arg(numero));
    };
    // Group 2 is checked first, so a line with several wrong digits is reported under field 2.
    confere(grupo2, grupo1.at(7), 2);
    confere(grupo1.left(7), grupo3.at(0), 1);
    confere(grupo3.mid(1, 10), grupo3.at(11), 3);

    LinhaCMC7 lida;
    lida.banco = grupo1.left(3);
    lida.agencia = grupo1.mid(3, 4);
    lida.compensacao = grupo2.left(3);
    lida.cheque = grupo2.mid(3, 6);
    lida.tipificacao = grupo2.right(1);
    lida.conta = grupo3.mid(1, 10);
    return lida;
}

} // namespace dolvero::pos
