/*
 * Carries values both ways between a dataset field and a widget. Dataset signals lead to mostra,
 * which writes the widget; user changes lead to usuarioMudou, which puts the dataset into edit,
 * and then to entrega, which converts the content and stores it. Two flags keep the directions
 * apart: mostrando_ silences the widget signals that mostra itself causes, and pendente_ protects
 * user input that the field has not yet received.
 */
#include "common/dataset/VinculoCampo.h"

#include "common/dataset/Consulta.h"
#include "common/dataset/FormatoCampo.h"
#include "common/fb/FbError.h"
#include "common/ui/HandlerGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace dolvero {

namespace {

// A list whose items stand for stored values: the field holds the item's data.
bool listaDeValores(const QComboBox &combo)
{
    // The first item decides for the whole list, so either every item carries data or none does.
    // An empty list counts as plain text.
    return combo.count() > 0 && combo.itemData(0).isValid();
}

} // namespace

VinculoCampo::VinculoCampo(Consulta &consulta, QString campo, QWidget &controle, QString formato)
    : QObject(&controle)
    , consulta_(&consulta)
    , campo_(std::move(campo))
    , controle_(&controle)
    , formato_(std::move(formato))
{
    // New rows, another row or the row read again: what the control held is
    // of no use any more.
    connect(&consulta, &Consulta::linhasMudaram, this, [this] { pendente_ = false; });
    connect(&consulta, &Consulta::posicaoMudou, this, [this] { pendente_ = false; });
    // While input is pending, a change elsewhere in the row must not overwrite what the user is
    // typing.
    connect(&consulta, &Consulta::dadosMudaram, this, [this] {
        if (!pendente_)
            mostra();
    });
    consulta.registraEntrega(this, [this] { entrega(); });
}

VinculoCampo *VinculoCampo::liga(Consulta &consulta, const QString &campo, QLineEdit &edit, const QString &formato)
{
    auto *vinculo = new VinculoCampo(consulta, campo, edit, formato);
    // textEdited fires for typing but not for setText, so mostra does not mark the field as
    // changed.
    connect(&edit, &QLineEdit::textEdited, vinculo, [vinculo] { vinculo->usuarioMudou(); });
    connect(&edit, &QLineEdit::editingFinished, vinculo, safeSlot(&edit, [vinculo] { vinculo->entrega(); }));
    vinculo->mostra();
    return vinculo;
}

VinculoCampo *VinculoCampo::liga(Consulta &consulta, const QString &campo, QCheckBox &caixa, const QString &marcado,
                                 const QString &desmarcado)
{
    auto *vinculo = new VinculoCampo(consulta, campo, caixa, {});
    // Both texts must be set before the first mostra, which compares the field with marcado_.
    vinculo->marcado_ = marcado;
    vinculo->desmarcado_ = desmarcado;
    connect(&caixa, &QCheckBox::clicked, vinculo, &VinculoCampo::mudouEEntrega);
    vinculo->mostra();
    return vinculo;
}

VinculoCampo *VinculoCampo::liga(Consulta &consulta, const QString &campo, QDateEdit &data)
{
    auto *vinculo = new VinculoCampo(consulta, campo, data, QStringLiteral("DD/MM/YYYY"));
    connect(&data, &QDateEdit::dateChanged, vinculo, &VinculoCampo::mudouEEntrega);
    vinculo->mostra();
    return vinculo;
}

VinculoCampo *VinculoCampo::liga(Consulta &consulta, const QString &campo, QComboBox &combo)
{
    auto *vinculo = new VinculoCampo(consulta, campo, combo, {});
    // This signal also fires for changes made by the program. Fill the list before binding: the
    // first item added to an empty, non-editable combo becomes current and would count as a user
    // change.
    connect(&combo, &QComboBox::currentTextChanged, vinculo, &VinculoCampo::mudouEEntrega);
    vinculo->mostra();
    return vinculo;
}

VinculoCampo *VinculoCampo::liga(Consulta &consulta, const QString &campo, QLabel &rotulo, const QString &formato)
{
    auto *vinculo = new VinculoCampo(consulta, campo, rotulo, formato);
    vinculo->mostra();
    return vinculo;
}

void VinculoCampo::mostra()
{
    if (!consulta_)
        return;
    fb::Value valor;
    try {
        valor = consulta_->campo(campo_);
    } catch (const fb::FbError &) {
        // The query (still closed, or read with other columns) lacks the field.
    }
    const QString texto = formataCampo(valor, formato_);
    mostrando_ = true;
    if (auto *edit = qobject_cast<QLineEdit *>(controle_)) {
        edit->setText(texto);
    } else if (auto *caixa = qobject_cast<QCheckBox *>(controle_)) {
        // A stored "y" checks a box whose marcado_ is "Y"; a text that matches neither case leaves
        // it unchecked.
        caixa->setChecked(texto.compare(marcado_, Qt::CaseInsensitive) == 0);
    } else if (auto *data = qobject_cast<QDateEdit *>(controle_)) {
        // A date edit cannot be empty, so its minimum date stands for null or an invalid date;
        // entrega turns it back into an empty text.
        const std::optional<QDate> dia = fb::isNull(valor) ? std::nullopt : fb::toDate(valor);
        data->setDate(dia && dia->isValid() ? *dia : data->minimumDate());
    } else if (auto *combo = qobject_cast<QComboBox *>(controle_)) {
        // findData gives -1 when no item carries the value, and index -1 clears the selection.
        if (listaDeValores(*combo))
            combo->setCurrentIndex(combo->findData(texto));
        else
            combo->setCurrentText(texto);
    } else if (auto *rotulo = qobject_cast<QLabel *>(controle_)) {
        rotulo->setText(texto);
    }
    mostrando_ = false;
    pendente_ = false;
}

void VinculoCampo::usuarioMudou()
{
    if (mostrando_ || !consulta_)
        return;
    // Set before edita, so that a dadosMudaram raised by it does not replace the user's input with
    // the old value.
    pendente_ = true;
    guardHandler(controle_, [this] { consulta_->edita(); });
}

void VinculoCampo::mudouEEntrega()
{
    if (mostrando_)
        return;
    usuarioMudou();
    guardHandler(controle_, [this] { entrega(); });
}

void VinculoCampo::entrega()
{
    // With nothing pending this does nothing, so leaving the control and then posting the row
    // delivers the value once.
    if (!pendente_ || !consulta_ || !consulta_->editando())
        return;
    QString texto;
    if (auto *edit = qobject_cast<QLineEdit *>(controle_))
        texto = edit->text();
    else if (auto *caixa = qobject_cast<QCheckBox *>(controle_))
        texto = caixa->isChecked() ? marcado_ : desmarcado_;
    else if (auto *data = qobject_cast<QDateEdit *>(controle_))
        texto = data->date() == data->minimumDate() ? QString() : data->date().toString(QStringLiteral("dd/MM/yyyy"));
    else if (auto *combo = qobject_cast<QComboBox *>(controle_))
        texto = listaDeValores(*combo) ? combo->currentData().toString() : combo->currentText();
    else
        return;
    const std::optional<fb::Value> valor = valorDigitado(texto, consulta_->descricaoCampo(campo_));
    // The throw comes before pendente_ is cleared, so the invalid input stays in the control and
    // the next delivery fails again until it is corrected.
    if (!valor) {
        controle_->setFocus();
        throw fb::FbError(QStringLiteral("Valor inválido para o campo %1!!!").arg(campo_));
    }
    // Cleared before setCampo, so that the dadosMudaram it causes can show the stored value in the
    // field's format.
    pendente_ = false;
    consulta_->setCampo(campo_, *valor);
}

} // namespace dolvero
