#pragma once

#include "common/dinheiro/Money.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace dolvero::retaguarda {

// The bank slips of the layout "LAYOUT CAIXA - COBRANÇA SEM REGISTRO": the bar
// code, its typeable line, the nosso número with its digit and the slip's
// identity, each a plain function of its inputs.

inline const QString LayoutCaixaSemRegistro = QStringLiteral("LAYOUT CAIXA - COBRANÇA SEM REGISTRO");

// The check digit of a text of digits: weights 2, 1, 2, 1... from the rightmost
// digit, a product of 10 or more replaced by the sum of its digits; 10 minus
// the sum's remainder by 10, or 0 when the sum is a multiple of ten.
int Modulo10(QStringView digitos);

// The check digit of a text of digits: weights 2 to 9, then 2 again, from the
// rightmost digit; r = 11 - (sum mod 11), and 1 when r is 0 or above 9. The
// bar code's general digit and the nosso número's digit.
int Modulo11(QStringView digitos);

// The due factor of the bar code: the days from 07/10/1997 to the due date,
// up to 9999 (21/02/2025); from 22/02/2025 on the count starts again at 1000:
// 1000 + (days - 10000) mod 9000. Zero for a date on or before the base date,
// or none, which has no factor.
int FatorVencimento(const QDate &vencimento);

// The typeable line of a 44-digit bar code: positions 1-4 and 20-24, 25-34
// and 35-44, each with its Modulo10 digit and split by a "." after its fifth
// digit, then the general digit (position 5) and positions 6-19, separated
// by blanks ("10498.20002 12345.000009 00987.654324 6 39230000012345").
QString LinhaDigitavel(const QString &codigoDeBarras);

// The nosso número of a slip number of up to 8 digits: "82", the number
// left-padded with zeros to 8, "-" and the Modulo11 digit of those 10
// ("8200012345-1").
QString NossoNumero(const QString &numeroBoleto);

// The slip's identity: the bank number, "B", the last six digits of the
// slip number left-padded with zeros to 8 ("104B012345").
QString IdentidadeBoleto(int codigoBoleto, const QString &numeroBoleto);

// What a slip is made of: the account's bank number (BANCOS.CODIGOBOLETO) and
// payee code (CODIGOCEDENTE, as typed, with its check digit), and the charge's
// row of AUXCOBRANCAS (CODIGO, BOLETO, VENCIMENTO, VALORTOTAL).
struct DadosBoleto
{
    int codigoBoleto = 0;
    QString codigoCedente;
    std::int64_t cliente = 0;
    QString boleto;
    QDate vencimento;
    Money valorTotal;
};

// The columns of the slip's row: BOLETO, NOSSONUMERO, CODIGODEBARRA (44
// digits), REPNUMERICA and NUMERODOCUMENTO.
struct CamposBoleto
{
    QString boleto;
    QString nossoNumero;
    QString codigoDeBarras;
    QString repNumerica;
    QString numeroDocumento;
};

// A slip that cannot be made, and why (the row is left as it is).
struct ResultadoBoleto
{
    enum class Situacao {
        Montado,   // campos holds the slip
        SemValor,  // VALORTOTAL is not above zero: the row keeps its BOLETO and gets no bar code
        Recusado,  // motivo says what does not fit
    };
    Situacao situacao = Situacao::SemValor;
    CamposBoleto campos;
    QString motivo;
};

// The slip of one row:
// - bar code, 44 digits: "104", "9" (currency), the general digit (Modulo11
//   of the other 43), the due factor (4 digits), the value in cents (10
//   digits), "82" and the slip number (8 digits), and the payee code's
//   digits without its check digit (15 digits);
// - its LinhaDigitavel, NossoNumero and IdentidadeBoleto;
// - NUMERODOCUMENTO: the customer's code left-padded with zeros to 6.
// A row that would give a bar code of another length is refused, with the
// reason naming what is too long: a slip number of more than 8 digits, a
// value of more than 10 digits of cents, a payee code of more than 15 digits
// without its check digit. So is a slip number that is not digits, a value
// with more than two decimals, a payee code without digits besides its check
// digit, and a due date that has no factor.
ResultadoBoleto MontaBoleto(const DadosBoleto &dados);

} // namespace dolvero::retaguarda
