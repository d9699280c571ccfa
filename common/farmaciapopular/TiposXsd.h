#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <stdexcept>

// The texts of the XML Schema types that the Farmácia Popular messages carry.
// A reader takes the element's text as it stands (the blanks around a number
// or date are allowed, as the types collapse them) and throws
// std::invalid_argument with the reason, in Portuguese, when the text is not
// a value of the type or cannot be held exactly.
namespace dolvero::farmaciapopular::xsd {

// xsd:double of a value of four decimals (ten-thousandths): the shortest
// decimal text with a point: 60, 0.5, -1.25, 0.0001.
QString textoDouble(int64_t dezMilesimos);
// An xsd:double text ("30.0", "3E1", ".5", "-0") in ten-thousandths, rounded
// half away from zero to four decimals, from its decimal digits (never through
// floating point). INF, -INF, NaN and values beyond the 64-bit range are refused.
int64_t leDouble(QStringView texto);

QString textoInt(qint32 valor);
int32_t leInt(QStringView texto);

// xsd:dateTime with milliseconds and the offset from UTC of the value
// ("2024-05-01T10:20:30.000-03:00", "Z" for UTC). An invalid value throws.
QString textoDataHora(const QDateTime &valor);
// Date, time, up to milliseconds (further digits must be zeros), and the
// offset ("Z", "+hh:mm", "-hh:mm"; without one, local time). Hour 24 and leap
// seconds are refused.
QDateTime leDataHora(QStringView texto);

} // namespace dolvero::farmaciapopular::xsd
