#pragma once

#include "common/fb/Value.h"

#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace dolvero {

class Consulta;

// Binds a field of a dataset to an edit control (the data-aware controls of
// the forms). The control shows the current row's value whenever the dataset
// moves, reads again or changes the field. What the user types or clicks
// puts the dataset into edit (edita); a date or a list does so at any change
// of its value. Whoever changed it, the user or the program (a look-up
// filling an address, a price from a class), the control's value reaches the
// field when the control is left (text typed) or at once (a click, a choice,
// a date), and in any case when the row is posted (Consulta::registraEntrega):
// every control whose value differs from the one it was shown hands it over
// while the row is being edited. (A program's change while the row is only
// browsed does not start an edit by itself.) While a control holds a value
// not yet handed over, changes of the field elsewhere do not overwrite it.
// The binding lives as long as the control (it is the control's child).
//
// A dataset that has no row gets one at the user's first change when it is
// set so (Consulta::insereAoAlterarVazia): the control that was changed keeps
// what the user gave it, and the others show the new row.
//
// A value the field cannot take (a text that does not convert to the
// field's type, or a masked text left half typed) is refused with
// MensagemDataInvalida for a date and otherwise "Valor inválido para o campo
// X!!!", X the control's caption (the label it is the buddy of), else the
// field's name; the control keeps the focus. Leaving the control with it
// tells so once, in a box of the binding's own, however often the control
// loses the focus to that box or to others while it holds the same value;
// a post refuses it every time, raising the message for its caller to show.
//
// A line edit of a document field (FormatoCNPJCPF) shows it without its
// punctuation while it has the focus, so that it is typed as it is stored,
// and with it once left.
//
// A line edit bound to a date (a date column, or a timestamp shown as a
// date) takes the date mask MascaraData once the dataset knows its columns,
// unless it has a mask of its own: "31021980" typed is 31/02/1980. A masked
// text with no letter or digit typed is an empty value.
//
// Every kind of control goes through one mapping (VinculoCampo.cpp): the
// value is the control's user property (text, checked, date, current text),
// turned to and from the field by the property's type; a list whose items
// carry data stands for the chosen item's data. A new kind of control is
// added there.
class VinculoCampo : public QObject
{
    Q_OBJECT

public:
    // "Data Inválida!!!"
    static const QString MensagemDataInvalida;

    // A line edit: text, numbers (with the format of FormatoCampo.h) and dates.
    static VinculoCampo *liga(Consulta &consulta, const QString &campo, QLineEdit &edit, const QString &formato = {});
    // A check box: the field holds `marcado` when checked and `desmarcado`
    // otherwise ('Y'/'N' by default).
    static VinculoCampo *liga(Consulta &consulta, const QString &campo, QCheckBox &caixa,
                              const QString &marcado = QStringLiteral("Y"),
                              const QString &desmarcado = QStringLiteral("N"));
    // A date edit; its minimum date stands for no date (NULL).
    static VinculoCampo *liga(Consulta &consulta, const QString &campo, QDateEdit &data);
    // A combo box whose text is the field's text; when its items carry data
    // (a list of captions for stored values, or the rows of a look-up), the
    // field holds the chosen item's data and shows as the item whose data it
    // is (no item when none has it).
    static VinculoCampo *liga(Consulta &consulta, const QString &campo, QComboBox &combo);
    // A memo: its plain text, handed to the field when the row is posted.
    static VinculoCampo *liga(Consulta &consulta, const QString &campo, QPlainTextEdit &memo);
    // A label that shows the field (read only).
    static VinculoCampo *liga(Consulta &consulta, const QString &campo, QLabel &rotulo, const QString &formato = {});

    const QString &campo() const { return campo_; }
    QWidget *controle() const { return controle_; }
    // The display format of the field (FormatoCampo.h); the control shows the
    // field in it at once.
    void defineFormato(const QString &formato);

    // Shows the current row's value (the dataset's changes call it).
    void mostra();
    // Hands the control's value to the field when it differs from the value
    // shown and the dataset is editing; raises when it does not convert.
    void entrega();

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private slots:
    // The control's value changed (see the kinds' table for which change).
    void controleMudou();
    // Typed text was left.
    void controleDeixado();

private:
    VinculoCampo(Consulta &consulta, QString campo, QWidget &controle, QString formato);
    // Connects the control's changes and shows the field.
    void inicia();
    // What the control holds (its user property, or a list's chosen data),
    // and the same as the text a field takes (valorDigitado).
    QVariant valorDoControle() const;
    QString textoDoValor(const QVariant &valor) const;
    // The control holds a value it was not shown.
    bool pendente() const;
    // Once the dataset knows the field's column: a line edit of a date takes
    // the date mask and format.
    void ajustaAoCampo();
    // The field's value for what the control holds; nothing when the field
    // cannot take it (the refusal, mensagemRecusa).
    std::optional<fb::Value> valorDoCampo(const QVariant &valor);
    QString mensagemRecusa() const;
    // The format the control shows the field in now (a document being typed
    // in: none).
    QString formatoMostrado() const;

    QPointer<Consulta> consulta_;
    QString campo_;
    QWidget *controle_;
    QString formato_;
    QString marcado_;
    QString desmarcado_;
    // The property that holds the control's value, and when a change of it
    // reaches the field (found once for the control's class).
    QMetaProperty propriedade_;
    int entrega_ = 0;
    // The control's value as it was shown (or last handed over).
    QVariant mostrado_;
    // The dataset moved or read again: the control shows the field whatever it holds.
    bool descarta_ = false;
    bool mostrando_ = false;
    // A row is being added for this control's change: it keeps its value.
    bool mantem_ = false;
    // The column's kind was looked at (ajustaAoCampo).
    bool campoConhecido_ = false;
    // The value last refused: leaving the control with it again says nothing.
    std::optional<QVariant> recusado_;
};

} // namespace dolvero
