/*
 * Works out one discount or surcharge over a base amount and hands it back by signal. The first
 * show loads the base for the mode, so the mode, the receipt data and the item properties must be
 * set before it. The operator then types a final value or, through the function keys, an
 * adjustment; leaving the field sends the value to CalculoDesconto, which refuses it or yields
 * ajuste_ and the amount to pay. The button emits ajuste_, for an item after a password where one
 * is required. Moving the focus between the two entry groups would look like leaving a field, so
 * trocando_ mutes the exit handlers meanwhile.
 */
#include "pos/pagamentos/TDescontos.h"

#include "common/texto/SaleScreenText.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dolvero::pos {

using text::salescreen::TruncaValor;

namespace {

const QString TituloVenda = QStringLiteral("Valor da Venda:");

QLabel *rotulo(QWidget *pai, const QString &texto, const char *nome = nullptr)
{
    auto *label = new QLabel(texto, pai);
    if (nome)
        label->setObjectName(QString::fromLatin1(nome));
    return label;
}

// A percentage as "0.##%": up to two decimals, without trailing zeros.
QString percentual(Money valor)
{
    // A half moves away from zero: 2.125 shows as 2.13%.
    return valor.rounded(2, Rounding::HalfAwayFromZero).toPlainText() + u'%';
}

// A widget is shown and takes part in the tab order.
bool podeFocar(const QWidget *controle)
{
    // isVisible() is also false when the group around the control is hidden, so this tells which
    // of the two entry groups is in use.
    return controle->isVisible() && controle->isEnabled();
}

// Exits while the form switches between its groups are no operator's exits.
struct Trocando
{
    bool &valor;
    // The flag falls back to false when the scope ends, also by a return or an exception. It is
    // not put back to an earlier value, so a scope opened inside another would end the muting of
    // both.
    explicit Trocando(bool &v) : valor(v) { valor = true; }
    ~Trocando() { valor = false; }
};

} // namespace

// The empty sale has a zero total and no product, which is enough for a receipt: its base comes
// from defineRecebimento.
TDescontos::TDescontos(TDatacliente &dm, QWidget *parent)
    : TDescontos(dm, Venda(), parent)
{
}

TDescontos::TDescontos(TDatacliente &dm, Venda venda, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
    , venda_(std::move(venda))
{
    setObjectName(QStringLiteral("Descontos"));
    setWindowTitle(QStringLiteral("Descontos ou Acréscimos"));

    PnValorFinal = new QWidget(this);
    PnValorFinal->setObjectName(QStringLiteral("PnValorFinal"));
    Label1 = rotulo(PnValorFinal, QStringLiteral("Digite o valor a ser pago pelo cliente"));
    ValorPagar = new CurrencyEdit(PnValorFinal);
    ValorPagar->setObjectName(QStringLiteral("ValorPagar"));
    ValorPagar->setDisplayFormat(QStringLiteral("0.00;(0.00)"));
    Label1->setBuddy(ValorPagar);
    auto *valorFinal = new QVBoxLayout(PnValorFinal);
    valorFinal->addWidget(Label1);
    valorFinal->addWidget(ValorPagar);

    PnTeclas = new QWidget(this);
    PnTeclas->setObjectName(QStringLiteral("PnTeclas"));
    auto *teclas = new QVBoxLayout(PnTeclas);
    for (const char16_t *texto : {u"F5 - DESCONTO EM REAIS", u"F6 - DESCONTO EM %", u"F7 - ACRÉSCIMO EM REAIS",
                                  u"F8 - ACRÉSCIMO EM %", u"F9 - VALOR FINAL"})
        teclas->addWidget(rotulo(PnTeclas, QString::fromUtf16(texto)));
    auto *nota = rotulo(PnTeclas, QStringLiteral("Ao cadastrar descontos ou acréscimos a venda é fechada automaticamente. "
                                                 "Caso deseje cadastrar mais itens na venda pressione ESC"));
    nota->setWordWrap(true);
    teclas->addWidget(nota);

    PnAutomaticos = new QWidget(this);
    PnAutomaticos->setObjectName(QStringLiteral("PnAutomaticos"));
    auto *automaticos = new QGridLayout(PnAutomaticos);
    automaticos->addWidget(rotulo(PnAutomaticos, QStringLiteral("F5 - DESCONTO EM REAIS")), 0, 0);
    automaticos->addWidget(rotulo(PnAutomaticos, QStringLiteral("F6 - DESCONTO EM %")), 1, 0);
    automaticos->addWidget(rotulo(PnAutomaticos, QStringLiteral("F9 - VALOR FINAL")), 2, 0);
    auto *grupoAutomaticos = new QGroupBox(QStringLiteral("DESC. AUTOMÁTICOS"), PnAutomaticos);
    auto *descontos = new QGridLayout(grupoAutomaticos);
    LblDescMaximo = rotulo(grupoAutomaticos, {}, "LblDescMaximo");
    LblDescVista = rotulo(grupoAutomaticos, {}, "LblDescVista");
    LblDescPrazo = rotulo(grupoAutomaticos, {}, "LblDescPrazo");
    descontos->addWidget(rotulo(grupoAutomaticos, QStringLiteral("DESC. MÁXIMO:")), 0, 0);
    descontos->addWidget(LblDescMaximo, 0, 1);
    descontos->addWidget(rotulo(grupoAutomaticos, QStringLiteral("DESC. À VISTA:")), 1, 0);
    descontos->addWidget(LblDescVista, 1, 1);
    descontos->addWidget(rotulo(grupoAutomaticos, QStringLiteral("DESC. A PRAZO:")), 2, 0);
    descontos->addWidget(LblDescPrazo, 2, 1);
    automaticos->addWidget(grupoAutomaticos, 0, 1, 3, 1);

    PnProduto = new QGroupBox(QStringLiteral("Produto"), this);
    PnProduto->setObjectName(QStringLiteral("PnProduto"));
    auto *produto = new QGridLayout(PnProduto);
    LblProduto = rotulo(PnProduto, {}, "LblProduto");
    produto->addWidget(rotulo(PnProduto, QStringLiteral("Produto:")), 0, 0);
    produto->addWidget(LblProduto, 0, 1, 1, 5);
    // Each entry ties a caption to the member that will point to its value label. The loop creates
    // the label and stores it through that pointer, so these five members are not usable before it
    // has run. The order of the entries is the order of the columns.
    const struct
    {
        const char16_t *titulo;
        QLabel **valor;
        const char *nome;
    } colunas[] = {{u"Quantidade", &LblQuantidade, "LblQuantidade"},
                   {u"Val.Unitário", &LblValorUnitario, "LblValorUnitario"},
                   {u"Subtotal", &LblSubtotal, "LblSubtotal"},
                   {u"Desc.Atual", &LblDescontoAtual, "LblDescontoAtual"},
                   {u"Valor Total", &LblValorTotal, "LblValorTotal"}};
    int coluna = 0;
    for (const auto &c : colunas) {
        produto->addWidget(rotulo(PnProduto, QString::fromUtf16(c.titulo)), 1, coluna);
        *c.valor = rotulo(PnProduto, {}, c.nome);
        (*c.valor)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        produto->addWidget(*c.valor, 2, coluna);
        ++coluna;
    }

    PnDesconto = new QWidget(this);
    PnDesconto->setObjectName(QStringLiteral("PnDesconto"));
    auto *entrada = new QGridLayout(PnDesconto);
    LblTituloBase = rotulo(PnDesconto, TituloVenda, "LblTituloBase");
    LblBase = rotulo(PnDesconto, {}, "LblBase");
    LblTipo = rotulo(PnDesconto, {}, "LblTipo");
    Desconto = new CurrencyEdit(PnDesconto);
    Desconto->setObjectName(QStringLiteral("Desconto"));
    Desconto->setDisplayFormat(QStringLiteral("0.00;(0.00)"));
    LblTipo->setBuddy(Desconto);
    LblValorPagar = rotulo(PnDesconto, {}, "LblValorPagar");
    entrada->addWidget(LblTituloBase, 0, 0);
    entrada->addWidget(LblBase, 0, 1);
    entrada->addWidget(LblTipo, 1, 0);
    entrada->addWidget(Desconto, 1, 1);
    entrada->addWidget(rotulo(PnDesconto, QStringLiteral("Valor a Pagar:")), 2, 0);
    entrada->addWidget(LblValorPagar, 2, 1);

    BitBtn1 = new QPushButton(QStringLiteral("Cadastrar "), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // In a QDialog an auto-default button can be pressed by Enter from another control. Turned
    // off, so that Enter in a value field does not record the adjustment.
    BitBtn1->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PnProduto);
    layout->addWidget(PnAutomaticos);
    layout->addWidget(PnTeclas);
    layout->addWidget(PnValorFinal);
    layout->addWidget(PnDesconto);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(560, 420);

    // The mode is not known yet, as the opener sets it after construction. FormShow decides which
    // groups appear.
    for (QWidget *grupo : {PnTeclas, PnAutomaticos, PnProduto, PnDesconto})
        grupo->hide();

    new AvancaComEnter(*this);
    // Lets F5 to F9 work whichever child has the focus. It has to follow the creation of the
    // widgets, since later ones would not be found.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    // The mute test sits in the connections, not in the handlers, so a direct call to
    // ValorPagarExit or DescontoExit runs even while the groups are switching.
    connect(ValorPagar, &CurrencyEdit::exited, this, safeSlot(this, [this] {
                if (!trocando_)
                    ValorPagarExit();
            }));
    connect(Desconto, &CurrencyEdit::exited, this, safeSlot(this, [this] {
                if (!trocando_)
                    DescontoExit();
            }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
}

void TDescontos::defineRecebimento(Money base, bool seletivo)
{
    // Just stored here; FormShow copies it to base_ on the first show, so a later call does not
    // change the amounts on screen.
    baseRecebimento_ = base;
    seletivo_ = seletivo;
}

CalculoDesconto::Modo TDescontos::modoCalculo() const
{
    // Values other than 2 and 4 are worked out as a whole sale.
    switch (modo_) {
    case 2:
        return CalculoDesconto::Modo::Recebimento;
    case 4:
        return CalculoDesconto::Modo::Item;
    default:
        return CalculoDesconto::Modo::Venda;
    }
}

bool TDescontos::aPrazo() const
{
    return venda_.aPrazo;
}

void TDescontos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when the form reappears after being hidden. The values are
    // loaded just once, so what the operator typed is not overwritten.
    if (mostrado_)
        return;
    mostrado_ = true;
    guardHandler(this, [this] { FormShow(); });
}

void TDescontos::FormShow()
{
    // Covers the whole method: filling the values, hiding a group and moving the focus must not
    // count as the operator leaving a field.
    const Trocando trocando(trocando_);
    switch (modoCalculo()) {
    case CalculoDesconto::Modo::Venda:
        base_ = venda_.total;
        ValorPagar->setValue(base_);
        break;
    case CalculoDesconto::Modo::Recebimento:
        base_ = baseRecebimento_;
        if (seletivo_)
            LblTituloBase->setText(QStringLiteral("Pag.Seletivo:"));
        ValorPagar->setValue(base_);
        break;
    case CalculoDesconto::Modo::Item: {
        const std::optional<fb::Row> &produto = venda_.produto;
        // A sale without a product, or a null column, counts as zero, so the amounts below still
        // work out.
        const auto coluna = [&](const char *nome) {
            return produto ? produto->money(QLatin1String(nome)).value_or(Money()) : Money();
        };
        const Quantity quantidade = property("QuantidadeItem").value<Quantity>();
        // The list value and the value at the sale's prices, to the cent as
        // the item's row keeps them.
        const Money lista = coluna("PRECOVENDA").multiplied(quantidade, Rounding::HalfEven);
        base_ = TruncaValor(lista);
        // The price follows the sale type: PRECOPRAZO on credit, PRECOVISTA otherwise. The value
        // is kept twice: this one is what F9 offers for editing, and the one to the cent goes into
        // the comparisons with the typed value and the discount.
        valorVendaExato_ = coluna(aPrazo() ? "PRECOPRAZO" : "PRECOVISTA").multiplied(quantidade, Rounding::HalfEven);
        valorVenda_ = TruncaValor(valorVendaExato_);
        const Money maximoPercentual = coluna("DESCONTOMAXIMO");
        // The divisor takes out the 100 of the percentage and the 10000 of the raw value's scale.
        // A maximum of 10% has the raw value 100000, so on a list value of 80.00 it gives 80.00 x
        // 100000 / 1000000 = 8.00.
        maximo_ = base_.mulDiv(maximoPercentual.raw(), 100 * 10000, Rounding::HalfEven);
        LblDescMaximo->setText(percentual(maximoPercentual));
        LblDescVista->setText(percentual(coluna("DESCPROMVISTA")));
        LblDescPrazo->setText(percentual(coluna("DESCPROMPRAZO")));
        // These are the opener's ready-made texts, shown as they come. A property that was not set
        // leaves its label empty, and none of them enters the calculation.
        LblProduto->setText(property("Produto").toString());
        LblQuantidade->setText(property("Quantidade").toString());
        LblValorUnitario->setText(property("ValorUnitario").toString());
        LblSubtotal->setText(property("SubTotal").toString());
        LblDescontoAtual->setText(property("Desconto").toString());
        LblValorTotal->setText(property("ValorTotal").toString());
        LblTituloBase->setText(QStringLiteral("Valor Produto:"));
        // Starts from the value at the sale's prices, while base_, shown as the product value, is
        // the one at list price. The two differ when the sale price is not the list price.
        ValorPagar->setValue(valorVenda_);
        break;
    }
    }
    mostraBase();
    // No adjustment has been made yet, so the amount to pay is the whole base.
    mostraAPagar(base_);
    const bool item = modoCalculo() == CalculoDesconto::Modo::Item;
    PnTeclas->setVisible(!item);
    PnAutomaticos->setVisible(item);
    PnProduto->setVisible(item);
    // In every mode the form opens asking for the final value; the group of the typed adjustment
    // appears with F5 to F8.
    PnValorFinal->show();
    PnDesconto->hide();
    ValorPagar->setFocus(Qt::OtherFocusReason);
    ValorPagar->selectAll();
}

void TDescontos::mostraBase()
{
    LblBase->setText(base_.formatCurrency());
}

void TDescontos::mostraAPagar(Money valor)
{
    LblValorPagar->setText(valor.formatCurrency());
}

void TDescontos::EscolheTipo(Tipo tipo)
{
    {
        // The new group is shown and focused before the old one is hidden. Hiding the group that
        // holds the focus would make Qt choose the next control itself. The exit of ValorPagar
        // that this causes is muted, or it would work out an adjustment nobody asked for.
        const Trocando trocando(trocando_);
        PnDesconto->show();
        Desconto->setFocus(Qt::OtherFocusReason);
        PnValorFinal->hide();
    }
    tipo_ = tipo;
    // The old number would change meaning with the kind: 10 typed as reais would be read as 10%.
    Desconto->clear();
    switch (tipo) {
    case Tipo::DescontoReais:
        LblTipo->setText(QStringLiteral("Desconto(R$):"));
        break;
    case Tipo::DescontoPercentual:
        LblTipo->setText(QStringLiteral("Desconto(%):"));
        break;
    case Tipo::AcrescimoReais:
        LblTipo->setText(QStringLiteral("Acréscimo(R$):"));
        break;
    case Tipo::AcrescimoPercentual:
        LblTipo->setText(QStringLiteral("Acréscimo(%):"));
        break;
    // No key chooses this kind; the caption would stay as it was.
    case Tipo::Nenhum:
        break;
    }
    // Shows the unadjusted amount again until the new value is worked out on leaving the field.
    mostraAPagar(base_);
    Desconto->setFocus(Qt::OtherFocusReason);
}

void TDescontos::ValorFinal()
{
    {
        // The same switch as in EscolheTipo the other way round, with the same order and muting.
        const Trocando trocando(trocando_);
        PnValorFinal->show();
        ValorPagar->setFocus(Qt::OtherFocusReason);
        PnDesconto->hide();
    }
    // Provisional: ValorPagarExit replaces it with the kind that the typed value turns out to be.
    tipo_ = Tipo::DescontoReais;
    // An item's value at the sale's prices as the price gives it, not yet
    // taken to the cent.
    ValorPagar->setValue(modoCalculo() == CalculoDesconto::Modo::Item ? valorVendaExato_ : base_);
    ValorPagar->setFocus(Qt::OtherFocusReason);
    // With the text selected, the first digit typed replaces the proposed value.
    ValorPagar->selectAll();
}

void TDescontos::recusa(const QString &mensagem)
{
    showNotice(mensagem);
    const Trocando trocando(trocando_);
    // A refusal can come from either entry, since ValorPagarExit also goes through calcula. The
    // focus returns to the field on screen: the adjustment is emptied for retyping, while a final
    // value stays as typed.
    if (podeFocar(Desconto)) {
        Desconto->setValue(Money());
        Desconto->clear();
        Desconto->setFocus(Qt::OtherFocusReason);
    } else {
        ValorPagar->setFocus(Qt::OtherFocusReason);
    }
}

void TDescontos::calcula(Money valor)
{
    // Reads tipo_ and base_ as they stand, so the kind must be set before this is called. The same
    // number gives different results as reais or as a percentage.
    const CalculoDesconto::Ajuste resultado = CalculoDesconto::ajuste(modoCalculo(), tipo_, valor, base_);
    if (!resultado.recusa.isEmpty())
        return recusa(resultado.recusa);
    // Reached just by an accepted value. This is what the button will send, so the label and
    // ajuste_ change together.
    ajuste_ = resultado.ajuste;
    mostraAPagar(resultado.aPagar);
}

void TDescontos::DescontoExit()
{
    calcula(Desconto->value());
}

void TDescontos::recusaValorFinal(const QString &mensagem)
{
    showNotice(mensagem);
    // Opened after the notice and before the value and focus change, which would otherwise run the
    // exit handlers again from within a refusal.
    const Trocando trocando(trocando_);
    ValorPagar->setValue(base_);
    if (podeFocar(ValorPagar)) {
        ValorPagar->setFocus(Qt::OtherFocusReason);
        ValorPagar->selectAll();
    } else {
        Desconto->setFocus(Qt::OtherFocusReason);
    }
}

void TDescontos::ValorPagarExit()
{
    // Turns the amount the customer will pay into a kind and a value of adjustment. For an item
    // the value at the sale's prices goes in beside the list value, as the two can differ.
    const CalculoDesconto::ValorFinal final =
        CalculoDesconto::valorFinal(modoCalculo(), ValorPagar->value(), base_, valorVenda_);
    if (!final.recusa.isEmpty())
        return recusaValorFinal(final.recusa);
    // From here the result follows the path of a typed adjustment: the kind is set first because
    // calcula reads it, and Desconto gets the value so that both entries agree.
    tipo_ = final.tipo;
    Desconto->setValue(final.valor);
    calcula(final.valor);
}

void TDescontos::BitBtn1Click()
{
    // A sale or a receipt needs no password here. The signal goes out before the form ends, so a
    // directly connected receiver has the adjustment by the time the modal call returns.
    if (modoCalculo() != CalculoDesconto::Modo::Item) {
        emit ajusteGravado(ajuste_);
        endModal(*this, ModalResult::Ok);
        return;
    }
    const Money desconto = ajuste_;
    // The password window opens just when the rule asks for it, as the second test runs only if
    // the first is true.
    if (CalculoDesconto::exigeSenhaItem(desconto, maximo_, base_, valorVenda_, aPrazo())
        && !dm_.ExibeTeladeSenha(false)) {
        // Without the password the discount is dropped and the form stays open: the adjustment
        // goes back to zero and the amount to pay to the base, ready for another value. The scope
        // mutes exits while the field is reset.
        ajuste_ = Money();
        const Trocando trocando(trocando_);
        Desconto->setValue(Money());
        LblValorPagar->setText(LblBase->text());
        return;
    }
    emit descontoItemGravado(desconto);
    endModal(*this, ModalResult::Ok);
}

bool TDescontos::FormKeyDown(int tecla)
{
    const bool item = modoCalculo() == CalculoDesconto::Modo::Item;
    switch (tecla) {
    case Qt::Key_F5:
        EscolheTipo(Tipo::DescontoReais);
        return true;
    case Qt::Key_F6:
        EscolheTipo(Tipo::DescontoPercentual);
        return true;
    case Qt::Key_F7:
        // An item takes no surcharge. The key still counts as handled, so F7 and F8 do nothing
        // there instead of going on to the dialog.
        if (!item)
            EscolheTipo(Tipo::AcrescimoReais);
        return true;
    case Qt::Key_F8:
        if (!item)
            EscolheTipo(Tipo::AcrescimoPercentual);
        return true;
    case Qt::Key_F9:
        ValorFinal();
        return true;
    default:
        return false;
    }
}

bool TDescontos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // Relies on the codes of F5 to F9 being consecutive in Qt.
        if (tecla >= Qt::Key_F5 && tecla <= Qt::Key_F9) {
            guardHandler(this, [&] { FormKeyDown(tecla); });
            // Stops the key here. If it went on, a child that ignores it would pass it up to
            // keyPressEvent, and the same key would be handled twice.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDescontos::keyPressEvent(QKeyEvent *event)
{
    // Serves the keys that reach the form itself, as when no child has the focus; the filter is
    // installed on the children, not on the form.
    bool tomou = false;
    guardHandler(this, [&] { tomou = FormKeyDown(event->key()); });
    // Other keys keep their usual dialog meaning, so ESC still rejects the form, and no signal is
    // emitted.
    if (!tomou)
        QDialog::keyPressEvent(event);
}

} // namespace dolvero::pos
