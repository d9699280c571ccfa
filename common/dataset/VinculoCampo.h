#pragma once

#include "common/fb/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace dolvero {

class Consulta;

// Binds a field of a dataset to an edit control (the data-aware controls of
// the forms). The control shows the current row's value whenever the dataset
// moves, reads again or changes the field; what the user types puts the
// dataset into edit (edita) and reaches the field when the control is left or
// when the row is posted (Consulta::registraEntrega). A text that does not
// convert to the field's type refuses the post with a message naming the
// field, and the control keeps the focus. The binding lives as long as the
// control (it is the control's child).
class VinculoCampo : public QObject
{
    Q_OBJECT

public:
    // A line edit: text, numbers (with the format of FormatoCampo.h) and dates.
    static VinculoCampo *liga(Consulta &consulta, const QString &campo, QLineEdit &edit, const QString &formato = {});
    // A check box: the field holds `marcado` when checked and `desmarcado`
    // otherwise ('Y'/'N' by default).
    static VinculoCampo *liga(Consulta &consulta, const QString &campo, QCheckBox &caixa,
                              const QString &marcado = QStringLiteral("Y"),
                              const QString &desmarcado = QStringLiteral("N"));
    // A date edit.
    static VinculoCampo *liga(Consulta &consulta, const QString &campo, QDateEdit &data);
    // A combo box whose text is the field's text; when its items carry data
    // (a list of captions for stored values, or the rows of a look-up), the
    // field holds the chosen item's data and shows as the item whose data it
    // is (no item when none has it).
    static VinculoCampo *liga(Consulta &consulta, const QString &campo, QComboBox &combo);
    // A label that shows the field (read only).
    static VinculoCampo *liga(Consulta &consulta, const QString &campo, QLabel &rotulo, const QString &formato = {});

    const QString &campo() const { return campo_; }

    // Shows the current row's value (the dataset's changes call it).
    void mostra();
    // Hands what the control holds to the field; raises when it does not convert.
    void entrega();

private:
    VinculoCampo(Consulta &consulta, QString campo, QWidget &controle, QString formato);
    void usuarioMudou();
    // A control whose every change is final (a check box, a date, a list):
    // the field takes it at once.
    void mudouEEntrega();

    QPointer<Consulta> consulta_;
    QString campo_;
    QWidget *controle_;
    QString formato_;
    QString marcado_;
    QString desmarcado_;
    bool pendente_ = false; // the user changed the control since it last showed the field
    bool mostrando_ = false;
};

} // namespace dolvero
