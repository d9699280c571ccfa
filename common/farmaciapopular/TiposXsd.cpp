/*
 * Converts between the program's values and the XML Schema texts of double, int and dateTime.
 * Amounts travel as integers of ten-thousandths and are read digit by digit, so no binary floating
 * point can alter them. Each reader trims the surrounding whitespace, must account for the rest of
 * the text, and otherwise refuses it through recusa, which throws std::invalid_argument with the
 * original text quoted. The functions share no state and can be called in any order.
 */
#include "common/farmaciapopular/TiposXsd.h"

#include <limits>

namespace dolvero::farmaciapopular::xsd {

namespace {

// Wide enough for leDouble to go past the 64-bit limit and compare afterwards; __extension__
// quiets the pedantic warning about the non-standard type.
__extension__ using Natural128 = unsigned __int128;

bool branco(QChar c)
{
    // These four are XML's whitespace. QChar::isSpace would also strip others, such as the
    // no-break space.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool digito(QChar c)
{
    // QChar::isDigit would let in the digits of other scripts, which the arithmetic on u'0' would
    // misread.
    return c >= u'0' && c <= u'9';
}

QStringView aparado(QStringView texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && branco(texto[inicio]))
        ++inicio;
    while (fim > inicio && branco(texto[fim - 1]))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

[[noreturn]] void recusa(const QString &motivo)
{
    throw std::invalid_argument(motivo.toStdString());
}

QString citado(QStringView texto)
{
    return QLatin1Char('"') + texto.toString() + QLatin1Char('"');
}

// Digits of texto[pos..pos+n) as a number; -1 when any is not a digit.
int numero(QStringView texto, qsizetype pos, int n)
{
    // A field that runs past the end counts as unreadable, so leDataHora may ask for its fields
    // before it checks the length.
    if (pos + n > texto.size())
        return -1;
    int valor = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = texto[pos + i];
        if (!digito(c))
            return -1;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    return valor;
}

} // namespace

QString textoDouble(int64_t dezMilesimos)
{
    const bool negativo = dezMilesimos < 0;
    // Negating in unsigned arithmetic also works for the lowest int64_t, whose positive
    // counterpart does not fit in the signed type.
    const uint64_t magnitude = negativo ? 0 - uint64_t(dezMilesimos) : uint64_t(dezMilesimos);
    QString texto = QString::number(magnitude / 10000);
    if (const uint64_t fracao = magnitude % 10000) {
        // The zeros on the left hold the decimal place and those on the right are dropped: 500
        // gives "0500", then "05", so the text is 0.05. A whole amount such as 50000 is written
        // "5", without a point.
        QString casas = QString::number(fracao).rightJustified(4, u'0');
        while (casas.endsWith(u'0'))
            casas.chop(1);
        texto += u'.' + casas;
    }
    return negativo ? u'-' + texto : texto;
}

int64_t leDouble(QStringView original)
{
    const QStringView texto = aparado(original);
    if (texto == u"INF" || texto == u"-INF" || texto == u"+INF" || texto == u"NaN")
        recusa(QStringLiteral("%1 não é uma quantidade nem um valor").arg(citado(original)));
    const auto invalido = [&] { recusa(QStringLiteral("%1 não é um número (xsd:double)").arg(citado(original))); };

    qsizetype i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-'))
        negativo = texto[i++] == u'-';
    QString algarismos; // integer and fraction digits, the point left out
    int casasDecimais = 0;
    while (i < texto.size() && digito(texto[i]))
        algarismos += texto[i++];
    if (i < texto.size() && texto[i] == u'.') {
        ++i;
        while (i < texto.size() && digito(texto[i])) {
            algarismos += texto[i++];
            ++casasDecimais;
        }
    }
    // One digit on either side of the point is enough: ".5" and "5." pass, while "", "-" and "."
    // are refused.
    if (algarismos.isEmpty())
        invalido();
    int64_t expoente = 0;
    if (i < texto.size() && (texto[i] == u'e' || texto[i] == u'E')) {
        ++i;
        bool expoenteNegativo = false;
        if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-'))
            expoenteNegativo = texto[i++] == u'-';
        if (i == texto.size() || !digito(texto[i]))
            invalido();
        while (i < texto.size() && digito(texto[i])) {
            // Beyond a million the answer is already known: zero or too large.
            if (expoente < 1000000)
                expoente = expoente * 10 + (texto[i].unicode() - u'0');
            ++i;
        }
        if (expoenteNegativo)
            expoente = -expoente;
    }
    if (i != texto.size())
        invalido();

    // Without its leading zeros, the length of algarismos tells the size of the number, on which
    // the range test below relies. Nothing left means zero, whatever the exponent: "0e999" is 0.
    qsizetype primeiro = 0;
    while (primeiro < algarismos.size() && algarismos[primeiro] == u'0')
        ++primeiro;
    algarismos = algarismos.mid(primeiro);
    if (algarismos.isEmpty())
        return 0;

    // value * 10^4 = algarismos * 10^deslocamento
    const int64_t deslocamento = expoente - casasDecimais + 4;
    const auto foraDoIntervalo = [&] {
        recusa(QStringLiteral("%1 está fora do intervalo das quantidades e valores").arg(citado(original)));
    };
    // Digits beyond the fourth decimal are cut and the first of them decides the rounding, half
    // away from zero: "1.23456" has the digits 123456 and a shift of -1, so 12345 is kept, the 6
    // rounds up, and the result is 12346.
    qsizetype mantidos = algarismos.size();
    bool arredondaParaCima = false;
    if (deslocamento < 0) {
        const int64_t descartados = -deslocamento;
        // With more places to drop than digits, the value is below a tenth of a unit: "0.000005"
        // gives 0. With as many, the first digit still rounds: "0.00005" gives 1.
        if (descartados > algarismos.size())
            return 0;
        mantidos = algarismos.size() - qsizetype(descartados);
        arredondaParaCima = algarismos[mantidos] >= u'5';
    } else if (algarismos.size() + deslocamento > 19) {
        foraDoIntervalo();
    }
    Natural128 valor = 0;
    for (qsizetype k = 0; k < mantidos; ++k) {
        valor = valor * 10 + (algarismos[k].unicode() - u'0');
        // Checked at each digit, because a text with a long fraction may keep any number of digits
        // and would overflow even 128 bits.
        if (valor > Natural128(std::numeric_limits<int64_t>::max()))
            foraDoIntervalo();
    }
    for (int64_t k = 0; k < deslocamento; ++k)
        valor *= 10;
    if (arredondaParaCima)
        valor += 1;
    // Catches 19-digit results above the limit and a rounding that steps over it:
    // "922337203685477.58075" keeps exactly the maximum, and the 5 adds one too many.
    if (valor > Natural128(std::numeric_limits<int64_t>::max()))
        foraDoIntervalo();
    return negativo ? -int64_t(valor) : int64_t(valor);
}

QString textoInt(qint32 valor)
{
    return QString::number(valor);
}

int32_t leInt(QStringView original)
{
    const QStringView texto = aparado(original);
    qsizetype i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-'))
        negativo = texto[i++] == u'-';
    if (i == texto.size())
        recusa(QStringLiteral("%1 não é um número inteiro (xsd:int)").arg(citado(original)));
    int64_t valor = 0;
    for (; i < texto.size(); ++i) {
        if (!digito(texto[i]))
            recusa(QStringLiteral("%1 não é um número inteiro (xsd:int)").arg(citado(original)));
        valor = valor * 10 + (texto[i].unicode() - u'0');
        // One more than the maximum is let through so that "-2147483648" can be read. Beyond that
        // the outcome is settled, and stopping keeps a long text from overflowing valor.
        if (valor > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            break;
    }
    if (negativo)
        valor = -valor;
    if (valor < std::numeric_limits<int32_t>::min() || valor > std::numeric_limits<int32_t>::max())
        recusa(QStringLiteral("%1 está fora do intervalo de xsd:int").arg(citado(original)));
    return int32_t(valor);
}

QString textoDataHora(const QDateTime &valor)
{
    if (!valor.isValid() || valor.date().year() < 1 || valor.date().year() > 9999)
        recusa(QStringLiteral("data e hora inválida"));
    QDateTime local = valor;
    int deslocamento = valor.offsetFromUtc();
    // The text can only carry offsets in whole minutes, so one such as -11188 seconds is written
    // as the same instant in UTC.
    if (valor.timeSpec() == Qt::UTC || deslocamento % 60 != 0) {
        local = valor.toUTC();
        deslocamento = 0;
    }
    const QDate d = local.date();
    const QTime t = local.time();
    QString texto = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year(), d.month(), d.day(), t.hour(),
                                      t.minute(), t.second(), t.msec());
    if (local.timeSpec() == Qt::UTC)
        return texto + u'Z';
    const int minutos = deslocamento / 60;
    // The sign is written apart from the digits: -12600 seconds is -210 minutes, absolute 210,
    // hence "-03:30".
    const int absoluto = minutos < 0 ? -minutos : minutos;
    return texto + QString::asprintf("%c%02d:%02d", minutos < 0 ? '-' : '+', absoluto / 60, absoluto % 60);
}

QDateTime leDataHora(QStringView original)
{
    const QStringView texto = aparado(original);
    const auto invalido = [&] {
        recusa(QStringLiteral("%1 não é uma data e hora (xsd:dateTime)").arg(citado(original)));
    };
    // YYYY-MM-DDThh:mm:ss: the year has four digits (the programme's dates
    // stand between years 1 and 9999).
    const int ano = numero(texto, 0, 4);
    const int mes = numero(texto, 5, 2);
    const int dia = numero(texto, 8, 2);
    const int hora = numero(texto, 11, 2);
    const int minuto = numero(texto, 14, 2);
    const int segundo = numero(texto, 17, 2);
    // The length is tested first so that the separators are looked up only in a text long enough
    // to have them.
    if (texto.size() < 19 || ano < 0 || mes < 0 || dia < 0 || hora < 0 || minuto < 0 || segundo < 0 ||
        texto[4] != u'-' || texto[7] != u'-' || texto[10] != u'T' || texto[13] != u':' || texto[16] != u':')
        invalido();
    const QDate data(ano, mes, dia);
    // QDate rejects days such as February 30. Hour 24 and second 60 are refused too, as QTime
    // cannot hold them.
    if (ano < 1 || !data.isValid() || hora > 23 || minuto > 59 || segundo > 59)
        invalido();
    qsizetype i = 19;
    int milissegundos = 0;
    if (i < texto.size() && texto[i] == u'.') {
        ++i;
        int casas = 0;
        for (; i < texto.size() && digito(texto[i]); ++i, ++casas) {
            const int d = texto[i].unicode() - u'0';
            // Further digits are accepted only when they lose nothing: ".1230" is 123 ms, ".1234"
            // is refused.
            if (casas < 3)
                milissegundos = milissegundos * 10 + d;
            else if (d != 0)
                recusa(QStringLiteral("%1 tem frações de segundo menores que o milissegundo").arg(citado(original)));
        }
        if (casas == 0)
            invalido();
        // Fills the fraction up to thousandths: ".5" is read as 5 and becomes 500 ms.
        for (; casas < 3; ++casas)
            milissegundos *= 10;
    }
    const QTime horario(hora, minuto, segundo, milissegundos);
    // Without a zone, the time is taken as this computer's local time.
    if (i == texto.size())
        return QDateTime(data, horario, Qt::LocalTime);
    if (texto[i] == u'Z' && i + 1 == texto.size())
        return QDateTime(data, horario, Qt::UTC);
    // The length test comes before texto[i + 3], which keeps that lookup inside the text. Offsets
    // up to 14:00 either way are accepted; "-03:00" becomes -10800 seconds.
    if ((texto[i] == u'+' || texto[i] == u'-') && i + 6 == texto.size() && texto[i + 3] == u':') {
        const int horas = numero(texto, i + 1, 2);
        const int minutos = numero(texto, i + 4, 2);
        if (horas < 0 || minutos < 0 || minutos > 59 || horas * 60 + minutos > 14 * 60)
            invalido();
        const int segundos = (horas * 60 + minutos) * 60;
        return QDateTime(data, horario, Qt::OffsetFromUTC, texto[i] == u'-' ? -segundos : segundos);
    }
    invalido();
    // Not reached, since invalido throws; the lambda is not marked noreturn, so the compiler still
    // expects a value.
    return {};
}

} // namespace dolvero::farmaciapopular::xsd
