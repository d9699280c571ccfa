#pragma once

#include "common/dinheiro/Money.h"

#include <QLineEdit>
#include <QString>

#include <functional>
#include <optional>

namespace dolvero {

// An edit for an amount of money. Out of focus it shows the amount in its
// display format, whose sections for positive and negative amounts are
// separated by ";" and hold "0.00" where the amount goes (the number of 0s
// after the point is the number of decimals): "R$ 0.00;(R$ 0.00)" shows
// "R$ 12,50" and "(R$ 3,00)". A "#" after the 0s is a decimal shown only
// when it is not a trailing zero: "0.## %" shows "12,5 %" and "10 %". In
// focus it shows the plain number to be typed
// ("12,50", "-3,00"). What was typed is taken when the edit is left or when
// value() is asked: a decimal comma, an optional "R$", a "-" or parentheses
// for a negative amount; an emptied field holds zero.
//
// A text that is not an amount ("50.00", "5o") is never taken and never
// replaced by an earlier amount: leaving the edit for another control of
// its window is refused with the notice ValorInvalido, and the edit keeps
// the focus with the text selected for the correction. Until it is
// corrected, value() raises instead of giving an amount.
class CurrencyEdit : public QLineEdit
{
    Q_OBJECT

public:
    static const QString ValorInvalido; // "Valor inválido!!!"

    explicit CurrencyEdit(QWidget *parent = nullptr);

    const QString &displayFormat() const { return format_; }
    void setDisplayFormat(const QString &format);

    // The amount typed or shown. While the text is not an amount it raises:
    // OperacaoRecusada (which the handlers' guard drops) once the notice was
    // given for that text, else std::runtime_error with ValorInvalido.
    Money value() const;
    void setValue(Money value);

    // Whether the text reads as an amount.
    bool legivel() const;
    // Takes what was typed when it is an amount (true); otherwise gives the
    // notice and takes the focus back with the text selected (false).
    bool confere();
    // How the notice is given: showNotice unless set (a program may show it
    // in its own message panel).
    void setAviso(std::function<void(const QString &)> aviso);

    // The text of an amount in the display format.
    QString formatted(Money value) const;

signals:
    void valueChanged(Money value);
    // The focus went to another control of the same window (not when the
    // window itself loses the focus), after the typed amount was taken.
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Section
    {
        QString prefix;
        QString suffix;
    };
    static Section section(const QString &text, int *decimals, int *fixedDecimals);
    // The amount with the format's decimals, the optional ones ("#") that
    // are trailing zeros left out.
    QString number(Money value) const;
    // Takes what was typed; false when it is not an amount.
    bool take();
    // The amount the text holds: the one shown, or one typed; none when it
    // is not an amount.
    std::optional<Money> lido() const;
    void show(bool editing);
    void recusa();

    QString format_;
    Section positive_;
    Section negative_;
    bool hasNegativeSection_ = false;
    int decimals_ = 2;
    int fixedDecimals_ = 2; // the decimals always shown (the 0s)
    Money value_;
    std::function<void(const QString &)> aviso_;
    bool avisado_ = false; // the notice was given for the text as it is
};

} // namespace dolvero
