#include "common/janelas/CurrencyEdit.h"

#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QFocusEvent>
#include <QRegularExpression>

#include <stdexcept>

namespace dolvero {

const QString CurrencyEdit::ValorInvalido = QStringLiteral("Valor inválido!!!");

CurrencyEdit::CurrencyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));
    // A new text has had no notice yet.
    connect(this, &QLineEdit::textChanged, this, [this] { avisado_ = false; });
}

CurrencyEdit::Section CurrencyEdit::section(const QString &text, int *decimals, int *fixedDecimals)
{
    static const QRegularExpression number(QStringLiteral("0(\\.(0*)(#*))?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return {text, QString()};
    if (decimals)
        *decimals = int(match.capturedLength(2) + match.capturedLength(3));
    if (fixedDecimals)
        *fixedDecimals = int(match.capturedLength(2));
    return {text.left(match.capturedStart()), text.mid(match.capturedEnd())};
}

void CurrencyEdit::setDisplayFormat(const QString &format)
{
    format_ = format;
    const qsizetype separator = format.indexOf(u';');
    decimals_ = 0;
    fixedDecimals_ = 0;
    positive_ = section(separator < 0 ? format : format.left(separator), &decimals_, &fixedDecimals_);
    hasNegativeSection_ = separator >= 0;
    negative_ = hasNegativeSection_ ? section(format.mid(separator + 1), nullptr, nullptr) : Section{};
    show(hasFocus());
}

QString CurrencyEdit::number(Money value) const
{
    QString text = value.format(decimals_);
    for (int optional = decimals_ - fixedDecimals_; optional > 0 && text.endsWith(u'0'); --optional)
        text.chop(1);
    if (text.endsWith(u','))
        text.chop(1);
    return text;
}

QString CurrencyEdit::formatted(Money value) const
{
    const bool negative = value < Money();
    const QString number = this->number(negative ? -value : value);
    if (!negative)
        return positive_.prefix + number + positive_.suffix;
    if (hasNegativeSection_)
        return negative_.prefix + number + negative_.suffix;
    return QLatin1Char('-') + positive_.prefix + number + positive_.suffix;
}

namespace {

std::optional<Money> typedAmount(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return Money(); // a field emptied holds nothing: zero
    bool negative = false;
    if (text.startsWith(u'(') && text.endsWith(u')')) {
        negative = true;
        text = text.mid(1, text.size() - 2).trimmed();
    }
    std::optional<Money> amount = Money::parse(text);
    if (amount && negative)
        amount = -*amount;
    return amount;
}

} // namespace

std::optional<Money> CurrencyEdit::lido() const
{
    // The amount as shown reads back as it is, whatever its format's words
    // around the number ("10 %", "1,500 kg").
    const QString texto = text();
    if (texto == formatted(value_))
        return value_;
    return typedAmount(texto);
}

Money CurrencyEdit::value() const
{
    // The text is the amount shown or what is being typed; both read back.
    if (const std::optional<Money> typed = lido())
        return typed->rounded(decimals_, Rounding::HalfAwayFromZero);
    if (avisado_)
        throw OperacaoRecusada(ValorInvalido.toStdString());
    throw std::runtime_error(ValorInvalido.toStdString());
}

bool CurrencyEdit::legivel() const
{
    return lido().has_value();
}

bool CurrencyEdit::confere()
{
    if (take())
        return true;
    recusa();
    return false;
}

void CurrencyEdit::setAviso(std::function<void(const QString &)> aviso)
{
    aviso_ = std::move(aviso);
}

void CurrencyEdit::recusa()
{
    // Called from the focus change as well: nothing may escape it.
    guardHandler(this, [this] {
        if (aviso_)
            aviso_(ValorInvalido);
        else
            showNotice(ValorInvalido);
    });
    avisado_ = true;
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void CurrencyEdit::setValue(Money value)
{
    value = value.rounded(decimals_, Rounding::HalfAwayFromZero);
    const bool changed = value != value_;
    value_ = value;
    show(hasFocus());
    if (changed)
        emit valueChanged(value_);
}

bool CurrencyEdit::take()
{
    const std::optional<Money> typed = lido();
    if (!typed)
        return false;
    setValue(*typed);
    return true;
}

void CurrencyEdit::show(bool editing)
{
    setText(editing ? number(value_) : formatted(value_));
}

void CurrencyEdit::focusInEvent(QFocusEvent *event)
{
    // A text that is not an amount stays as it was typed, to be corrected.
    if (legivel())
        show(true);
    QLineEdit::focusInEvent(event);
    selectAll();
}

void CurrencyEdit::focusOutEvent(QFocusEvent *event)
{
    // Only the focus going to another control of the window leaves the edit;
    // the window losing the focus (another window, a popup) does not.
    const bool sai = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    if (!take()) {
        // Not an amount: nothing is taken and nothing earlier comes back.
        QLineEdit::focusOutEvent(event);
        if (sai)
            recusa();
        return;
    }
    show(false);
    QLineEdit::focusOutEvent(event);
    if (sai)
        emit exited();
}

} // namespace dolvero
