/*
 * Adds one row to the running sale with no product behind it: the description, quantity and unit
 * value typed here go into the data module's TBAuxVendas query. BitBtn1Click carries the whole job
 * in a fixed order: check the fields, work out the total, write the row, hand the total over by
 * signal, refresh the query and close with Ok. A refused field goes through recusa, which leaves
 * the dialog open with what was typed.
 */
#include "pos/venda/TLancManual.h"

#include "common/processo/Clock.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/RegistroItem.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dolvero::pos {

const QString TLancManual::ValorNaoPositivo = QStringLiteral("Valor unitário não pode ser menor ou igual a zero!!!");

// The data module is held by reference and must outlive the dialog, while the terminal is kept as
// a copy. The item number is fixed here, so the dialog is made anew for each row.
TLancManual::TLancManual(TDatacliente &dm, const Terminal &terminal, int item, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
    , terminal_(terminal)
    , item_(item)
{
    setObjectName(QStringLiteral("LancManual"));
    setWindowTitle(QStringLiteral("Lançamento Manual"));

    Label1 = new QLabel(QStringLiteral("Descrição"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    Label2 = new QLabel(QStringLiteral("Quantidade"), this);
    // Raw 1000 at three decimals reads 1,000, that is one unit, so for a single piece the field
    // can stay as it is.
    Edit2 = new QLineEdit(Quantity::fromRaw(1000).format(3), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label3 = new QLabel(QStringLiteral("Valor Unit."), this);
    CurrencyEdit1 = new CurrencyEdit(this);
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    CurrencyEdit1->setDisplayFormat(QStringLiteral("R$ 0.00"));
    Label4 = new QLabel(QStringLiteral("PRESSIONE ESC PARA SAIR SEM LANÇAR"), this);
    Label4->setAlignment(Qt::AlignCenter);
    BitBtn1 = new QPushButton(QStringLiteral("Lançar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    Label3->setBuddy(CurrencyEdit1);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 1, 0, 1, 2);
    layout->addWidget(Label2, 2, 0);
    layout->addWidget(Label3, 2, 1);
    layout->addWidget(Edit2, 3, 0);
    layout->addWidget(CurrencyEdit1, 3, 1);
    layout->addWidget(Label4, 4, 0, 1, 2);
    layout->addWidget(BitBtn1, 5, 1, Qt::AlignRight);
    resize(460, 200);

    // The three entry fields are watched, not the button, so Enter on the button still presses it.
    for (QWidget *campo : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2),
                           static_cast<QWidget *>(CurrencyEdit1)})
        campo->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    Edit1->setFocus(Qt::OtherFocusReason);
}

// The message comes first and the focus after it, so that the cursor ends in the refused field
// once the message is done. With painel the text goes through the data module's MensagemErro,
// otherwise through showNotice.
void TLancManual::recusa(QWidget &campo, const QString &mensagem, bool painel)
{
    if (painel)
        dm_.MensagemErro(mensagem);
    else
        showNotice(mensagem);
    campo.setFocus(Qt::OtherFocusReason);
}

void TLancManual::BitBtn1Click()
{
    // As on the item entry: a decimal comma, a point is no separator here.
    const QString texto = Edit2->text().trimmed();
    // Text with a point becomes an empty optional without reaching the parser: "1.500" is refused
    // as invalid instead of being taken for 1.5 or 1500.
    const std::optional<Quantity> quantidade =
        texto.contains(QLatin1Char('.')) ? std::nullopt : Quantity::parse(texto);
    if (!quantidade)
        return recusa(*Edit2, RegistroItem::QuantidadeInvalida, false);
    if (*quantidade <= Quantity())
        return recusa(*Edit2, RegistroItem::QuantidadeNaoPositiva, true);
    const Money unitario = CurrencyEdit1->value();
    if (unitario <= Money())
        return recusa(*CurrencyEdit1, ValorNaoPositivo, true);

    // The row keeps cents, as the procedure's rows do; the sale's total grows
    // by the same amount. Halves away from zero, as the sale screen rounds.
    const Money total = unitario.multiplied(*quantidade, Rounding::HalfAwayFromZero)
                            .rounded(2, Rounding::HalfAwayFromZero);
    const QDate hoje = Clock::today();
    const fb::Value zero = fb::toValue(Money());
    Consulta &itens = dm_.TBAuxVendas;
    // A failure in any column or in the write itself cancels the pending row and returns with the
    // dialog still open. The signal below is not sent then, so the sale's total does not count a
    // row that was not written.
    try {
        itens.insere();
        itens.setCampo(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
        itens.setCampo(QStringLiteral("CODIGOPRODUTO"), QStringLiteral("LANCMANUAL"));
        itens.setCampo(QStringLiteral("PRODUTO"), Edit1->text());
        itens.setCampo(QStringLiteral("QUANTIDADE"), fb::toValue(*quantidade));
        itens.setCampo(QStringLiteral("VALORUNITARIO"), fb::toValue(unitario));
        // The row has no discount, so all four columns carry the same amount: 0.35 times 1,500 is
        // 0.525, kept as 0.53.
        for (const char *coluna : {"SUBTOTAL", "VALORTOTAL", "VALORTOTALUNITARIO", "VALORITEMAPOSRATEIO"})
            itens.setCampo(QLatin1String(coluna), fb::toValue(total));
        itens.setCampo(QStringLiteral("DESCONTO"), zero);
        itens.setCampo(QStringLiteral("DATA"), hoje);
        itens.setCampo(QStringLiteral("DATAMOVIMENTO"), hoje);
        itens.setCampo(QStringLiteral("ITEM"), std::int64_t(item_));
        itens.setCampo(QStringLiteral("UNIDADE"), QStringLiteral("UN"));
        itens.setCampo(QStringLiteral("TRIBUTACAO"), QStringLiteral("Não Tributada"));
        itens.setCampo(QStringLiteral("ALIQUOTA"), zero);
        itens.setCampo(QStringLiteral("FRACIONADO"), QStringLiteral("N"));
        itens.setCampo(QStringLiteral("PORCENTAGEMVENDA"), zero);
        itens.setCampo(QStringLiteral("NUMEROSERIE"), QString());
        itens.setCampo(QStringLiteral("NUMEROCOO"), std::int64_t(0));
        for (const char *coluna : {"QUANTIDADEDIARIA", "QUANTIDADEEMBALAGEM", "DESCONTOUNITARIO", "ACRESCIMOUNITARIO",
                                   "VALORTOTALPACIENTE"})
            itens.setCampo(QLatin1String(coluna), zero);
        itens.setCampo(QStringLiteral("FABRICACAOPROPRIA"), QStringLiteral("N"));
        itens.grava();
    } catch (const std::exception &erro) {
        itens.cancela();
        showError(exceptionText(erro));
        return;
    }
    // Sent once the row is written and before the refresh, so that a receiver has added the total
    // by the time the rows are read again. TPDV::LancamentoGravado takes such an amount.
    emit lancamentoGravado(total);
    itens.atualiza();
    itens.ultimo();
    endModal(*this, ModalResult::Ok);
}

// Enter moves to the next field and is swallowed. Let through, it would reach the dialog, where Qt
// presses the default button, and the row could be written after the description alone.
bool TLancManual::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::pos
