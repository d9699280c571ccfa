#pragma once

#include "common/money/Money.h"

#include <QLineEdit>
#include <QString>

namespace dolvero {

// An edit for an amount of money. Out of focus it shows the amount in its
// display format, whose sections for positive and negative amounts are
// separated by ";" and hold "0.00" where the amount goes (the number of 0s
// after the point is the number of decimals): "R$ 0.00;(R$ 0.00)" shows
// "R$ 12,50" and "(R$ 3,00)". In focus it shows the plain number to be typed
// ("12,50", "-3,00"). What was typed is taken when the edit is left or when
// value() is asked: a decimal comma, an optional "R$", a "-" or parentheses
// for a negative amount; a text that is not an amount gives the value back.
class CurrencyEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CurrencyEdit(QWidget *parent = nullptr);

    const QString &displayFormat() const { return format_; }
    void setDisplayFormat(const QString &format);

    Money value() const;
    void setValue(Money value);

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
    static Section section(const QString &text, int *decimals);
    // Takes what was typed; false when it is not an amount.
    bool take();
    void show(bool editing);

    QString format_;
    Section positive_;
    Section negative_;
    bool hasNegativeSection_ = false;
    int decimals_ = 2;
    Money value_;
};

} // namespace dolvero
