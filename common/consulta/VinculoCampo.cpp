#include "common/consulta/VinculoCampo.h"

#include "common/consulta/Consulta.h"
#include "common/consulta/FormatoCampo.h"
#include "common/fb/FbError.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include <algorithm>

namespace dolvero {

const QString VinculoCampo::MensagemDataInvalida = QStringLiteral("Data Inválida!!!");

namespace {

// --- The mapping of the kinds of control ---
//
// A control's value is its user property (what it holds for the user: a
// line edit's text, a button's checked, a date edit's date, a combo box's
// current text), read and written through Qt's meta-object, and turned to
// and from the field by the property's type (VinculoCampo::mostra and
// textoDoValor: text, yes/no, date). A list whose items carry data stands
// for the chosen item's data instead.
//
// Per kind: the change that puts the row into edit (the user's typing or
// click; for a date or a list, any change of its value, the property's own
// signal), and when a change reaches the field.
enum class Entrega {
    AoSair,  // typed text: when the control is left (editingFinished) or the row posted
    AoMudar, // a click, a choice, a date: at once
    Nunca,   // a control that only shows
};

struct TipoDeControle
{
    const QMetaObject *classe;
    const char *mudanca; // the signal of a change that starts the edit; null: the user property's
    Entrega entrega;
};

// A new kind of control: one line here (and, for a property of a new type,
// a case in mostra and textoDoValor).
const TipoDeControle TiposDeControle[] = {
    {&QLineEdit::staticMetaObject, "textEdited(QString)", Entrega::AoSair},
    {&QPlainTextEdit::staticMetaObject, "textChanged()", Entrega::AoSair},
    {&QAbstractButton::staticMetaObject, "clicked(bool)", Entrega::AoMudar},
    {&QDateTimeEdit::staticMetaObject, nullptr, Entrega::AoMudar},
    {&QComboBox::staticMetaObject, nullptr, Entrega::AoMudar},
    {&QLabel::staticMetaObject, nullptr, Entrega::Nunca},
};

const TipoDeControle &tipoDe(const QWidget &controle)
{
    static const TipoDeControle qualquer{nullptr, nullptr, Entrega::AoMudar};
    for (const TipoDeControle &tipo : TiposDeControle) {
        if (controle.metaObject()->inherits(tipo.classe))
            return tipo;
    }
    return qualquer;
}

// The property that holds the control's value: its user property, or the
// text of a control that only shows, or a memo's plain text.
QMetaProperty propriedade(const QWidget &controle)
{
    const QMetaObject *classe = controle.metaObject();
    const QMetaProperty usuario = classe->userProperty();
    if (usuario.isValid())
        return usuario;
    for (const char *nome : {"text", "plainText"}) {
        if (const int texto = classe->indexOfProperty(nome); texto >= 0)
            return classe->property(texto);
    }
    return QMetaProperty();
}

// A list whose items stand for stored values: the field holds the item's data.
QComboBox *listaDeValores(QWidget *controle)
{
    auto *combo = qobject_cast<QComboBox *>(controle);
    return combo && combo->count() > 0 && combo->itemData(0).isValid() ? combo : nullptr;
}

QDate semData(const QWidget &controle)
{
    return controle.property("minimumDate").toDate();
}

// A masked line edit where nothing was typed: its text is only the mask's
// separators ("//" of "__/__/____").
bool nadaDigitado(const QWidget *controle)
{
    const auto *edit = qobject_cast<const QLineEdit *>(controle);
    if (!edit || edit->inputMask().isEmpty())
        return false;
    const QString texto = edit->text();
    return std::none_of(texto.begin(), texto.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A masked line edit left half typed.
bool meioDigitado(const QWidget *controle)
{
    const auto *edit = qobject_cast<const QLineEdit *>(controle);
    return edit && !edit->inputMask().isEmpty() && !edit->hasAcceptableInput() && !nadaDigitado(controle);
}

// The caption of a control: the text of the label it is the buddy of
// (without its shortcut mark and closing colon); empty when none.
QString legendaDe(const QWidget &controle)
{
    for (const QLabel *rotulo : controle.window()->findChildren<QLabel *>()) {
        if (rotulo->buddy() != &controle)
            continue;
        const QString texto = rotulo->text();
        QString legenda;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            if (texto[i] == QLatin1Char('&') && i + 1 < texto.size())
                ++i; // "&N" shows N, "&&" one "&"
            legenda += texto[i];
        }
        legenda = legenda.trimmed();
        while (legenda.endsWith(QLatin1Char(':')))
            legenda.chop(1);
        return legenda.trimmed();
    }
    return {};
}

bool ehData(fb::ColumnInfo::Kind kind)
{
    return kind == fb::ColumnInfo::Kind::Date || kind == fb::ColumnInfo::Kind::Timestamp;
}

} // namespace

VinculoCampo::VinculoCampo(Consulta &consulta, QString campo, QWidget &controle, QString formato)
    : QObject(&controle)
    , consulta_(&consulta)
    , campo_(std::move(campo))
    , controle_(&controle)
    , formato_(std::move(formato))
{
}

void VinculoCampo::inicia()
{
    Consulta &consulta = *consulta_;
    // New rows, another row or the row read again: what the control held is
    // of no use any more (dadosMudaram follows these two).
    connect(&consulta, &Consulta::linhasMudaram, this, [this] { descarta_ = true; });
    connect(&consulta, &Consulta::posicaoMudou, this, [this] { descarta_ = true; });
    connect(&consulta, &Consulta::dadosMudaram, this, safeSlot(controle_, [this] {
                if (mantem_)
                    return;
                if (descarta_ || !pendente())
                    mostra();
            }));
    consulta.registraEntrega(this, [this] { entrega(); });

    const TipoDeControle &tipo = tipoDe(*controle_);
    propriedade_ = propriedade(*controle_);
    entrega_ = int(tipo.entrega);
    const QMetaObject *classe = controle_->metaObject();
    const QMetaMethod mudanca =
        tipo.mudanca ? classe->method(classe->indexOfSignal(tipo.mudanca)) : propriedade_.notifySignal();
    if (tipo.entrega != Entrega::Nunca && mudanca.isValid())
        connect(controle_, mudanca, this, metaObject()->method(metaObject()->indexOfSlot("controleMudou()")));
    const int deixado = classe->indexOfSignal("editingFinished()");
    if (tipo.entrega == Entrega::AoSair && deixado >= 0)
        connect(controle_, classe->method(deixado), this,
                metaObject()->method(metaObject()->indexOfSlot("controleDeixado()")));
    if (qobject_cast<QLineEdit *>(controle_))
        controle_->installEventFilter(this);
    mostra();
}

VinculoCampo *VinculoCampo::liga(Consulta &consulta, const QString &campo, QLineEdit &edit, const QString &formato)
{
    auto *vinculo = new VinculoCampo(consulta, campo, edit, formato);
    vinculo->inicia();
    return vinculo;
}

VinculoCampo *VinculoCampo::liga(Consulta &consulta, const QString &campo, QCheckBox &caixa, const QString &marcado,
                                 const QString &desmarcado)
{
    auto *vinculo = new VinculoCampo(consulta, campo, caixa, {});
    vinculo->marcado_ = marcado;
    vinculo->desmarcado_ = desmarcado;
    vinculo->inicia();
    return vinculo;
}

VinculoCampo *VinculoCampo::liga(Consulta &consulta, const QString &campo, QDateEdit &data)
{
    auto *vinculo = new VinculoCampo(consulta, campo, data, QStringLiteral("DD/MM/YYYY"));
    vinculo->inicia();
    return vinculo;
}

VinculoCampo *VinculoCampo::liga(Consulta &consulta, const QString &campo, QComboBox &combo)
{
    auto *vinculo = new VinculoCampo(consulta, campo, combo, {});
    vinculo->inicia();
    return vinculo;
}

VinculoCampo *VinculoCampo::liga(Consulta &consulta, const QString &campo, QPlainTextEdit &memo)
{
    auto *vinculo = new VinculoCampo(consulta, campo, memo, {});
    vinculo->inicia();
    return vinculo;
}

VinculoCampo *VinculoCampo::liga(Consulta &consulta, const QString &campo, QLabel &rotulo, const QString &formato)
{
    auto *vinculo = new VinculoCampo(consulta, campo, rotulo, formato);
    vinculo->inicia();
    return vinculo;
}

QVariant VinculoCampo::valorDoControle() const
{
    if (QComboBox *lista = listaDeValores(controle_))
        return lista->currentData();
    if (nadaDigitado(controle_))
        return QString();
    return propriedade_.isValid() ? propriedade_.read(controle_) : QVariant();
}

QString VinculoCampo::textoDoValor(const QVariant &valor) const
{
    if (listaDeValores(controle_))
        return valor.toString();
    switch (propriedade_.metaType().id()) {
    case QMetaType::Bool:
        return valor.toBool() ? marcado_ : desmarcado_;
    case QMetaType::QDate: {
        const QDate dia = valor.toDate();
        return !dia.isValid() || dia == semData(*controle_) ? QString() : dia.toString(QStringLiteral("dd/MM/yyyy"));
    }
    default:
        return valor.toString();
    }
}

bool VinculoCampo::pendente() const
{
    return valorDoControle() != mostrado_;
}

void VinculoCampo::defineFormato(const QString &formato)
{
    formato_ = formato;
    mostra();
}

void VinculoCampo::ajustaAoCampo()
{
    if (campoConhecido_ || !consulta_ || !consulta_->preparada())
        return;
    campoConhecido_ = true;
    auto *edit = qobject_cast<QLineEdit *>(controle_);
    if (!edit || !edit->inputMask().isEmpty())
        return;
    fb::ColumnInfo coluna;
    try {
        coluna = consulta_->descricaoCampo(campo_);
    } catch (const fb::FbError &) {
        return; // the query has no such column
    }
    const bool mostraData = formato_.isEmpty() || formato_.compare(QLatin1String("DD/MM/YYYY"), Qt::CaseInsensitive) == 0;
    if (coluna.kind == fb::ColumnInfo::Kind::Date
        || (coluna.kind == fb::ColumnInfo::Kind::Timestamp && !formato_.isEmpty() && mostraData)) {
        edit->setInputMask(MascaraData);
        formato_ = QStringLiteral("DD/MM/YYYY");
    }
}

void VinculoCampo::mostra()
{
    if (!consulta_)
        return;
    ajustaAoCampo();
    recusado_.reset();
    fb::Value valor;
    try {
        valor = consulta_->campo(campo_);
    } catch (const fb::FbError &) {
        // The query (still closed, or read with other columns) lacks the field.
    }
    const QString texto = formataCampo(valor, formatoMostrado());
    mostrando_ = true;
    if (QComboBox *lista = listaDeValores(controle_)) {
        lista->setCurrentIndex(lista->findData(texto));
    } else {
        switch (propriedade_.metaType().id()) {
        case QMetaType::Bool:
            propriedade_.write(controle_, texto.compare(marcado_, Qt::CaseInsensitive) == 0);
            break;
        case QMetaType::QDate: {
            const std::optional<QDate> dia = fb::isNull(valor) ? std::nullopt : fb::toDate(valor);
            propriedade_.write(controle_, dia && dia->isValid() ? *dia : semData(*controle_));
            break;
        }
        default:
            propriedade_.write(controle_, texto);
        }
    }
    // As the control holds it (cut to its length, masked, not in its list).
    mostrado_ = valorDoControle();
    descarta_ = false;
    mostrando_ = false;
}

QString VinculoCampo::formatoMostrado() const
{
    return formato_ == FormatoCNPJCPF && controle_->hasFocus() ? QString() : formato_;
}

bool VinculoCampo::eventFilter(QObject *alvo, QEvent *evento)
{
    // A document entered or left shows without or with its punctuation,
    // unless it holds what was typed (which reaches the field on leaving,
    // and shows again from it).
    if (alvo == controle_ && formato_ == FormatoCNPJCPF
        && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) && !pendente())
        guardHandler(controle_, [this] { mostra(); });
    return QObject::eventFilter(alvo, evento);
}

void VinculoCampo::controleMudou()
{
    if (mostrando_ || !consulta_ || !pendente())
        return;
    guardHandler(controle_, [this] {
        if (!consulta_->editando()) {
            if (consulta_->linhaAtual()) {
                consulta_->edita();
            } else {
                // No row: nothing to change, unless the dataset takes a new
                // one, which this control's value goes into.
                if (!consulta_->insereAoAlterarVazia)
                    return;
                {
                    const QScopedValueRollback<bool> mantendo(mantem_, true);
                    consulta_->insere();
                }
                descarta_ = false;
            }
        }
        if (Entrega(entrega_) == Entrega::AoMudar)
            entrega();
    });
}

void VinculoCampo::controleDeixado()
{
    guardHandler(controle_, [this] {
        if (!consulta_ || !consulta_->editando())
            return;
        const QVariant valor = valorDoControle();
        // Told already: the box that told it takes the focus away again.
        if (valor == mostrado_ || valor == recusado_)
            return;
        const std::optional<fb::Value> campo = valorDoCampo(valor);
        if (!campo) {
            recusado_ = valor;
            showNotice(mensagemRecusa());
            controle_->setFocus();
            return;
        }
        mostrado_ = valor;
        consulta_->setCampo(campo_, *campo);
    });
}

std::optional<fb::Value> VinculoCampo::valorDoCampo(const QVariant &valor)
{
    if (meioDigitado(controle_))
        return std::nullopt;
    return valorDigitado(textoDoValor(valor), consulta_->descricaoCampo(campo_), formato_);
}

QString VinculoCampo::mensagemRecusa() const
{
    try {
        if (ehData(consulta_->descricaoCampo(campo_).kind))
            return MensagemDataInvalida;
    } catch (const fb::FbError &) {
        // named below
    }
    const QString legenda = legendaDe(*controle_);
    return QStringLiteral("Valor inválido para o campo %1!!!").arg(legenda.isEmpty() ? campo_ : legenda);
}

void VinculoCampo::entrega()
{
    if (!consulta_ || !consulta_->editando() || Entrega(entrega_) == Entrega::Nunca)
        return;
    const QVariant valor = valorDoControle();
    if (valor == mostrado_)
        return;
    const std::optional<fb::Value> campo = valorDoCampo(valor);
    if (!campo) {
        // Whoever shows the refusal, leaving the control with this value
        // does not tell it again.
        recusado_ = valor;
        controle_->setFocus();
        throw fb::FbError(mensagemRecusa());
    }
    mostrado_ = valor;
    consulta_->setCampo(campo_, *campo);
}

} // namespace dolvero
