/*
 * Records a withdrawal from the till or a supply to it, one movement for each time the form is
 * shown. The caller picks the kind with setModo, which changes the texts and the TIPO that is
 * written. The button's handler checks the amount and the date, takes the terminal and session
 * from the data module's dataset and runs the procedure in the form's own transaction. A refusal
 * or failure leaves the form open with its data; success ends it with Ok.
 */
#include "pos/caixa/TReforcoRetiradas.h"

#include "common/janelas/AvancaComEnter.h"
#include "common/processo/Clock.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/texto/FormatoData.h"
#include "pos/dados/TDatacliente.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dolvero::pos {

const QString TReforcoRetiradas::ValorNaoPositivo =
    QStringLiteral("O valor da retirada não pode ser nulo ou negativo!!!");
const QString TReforcoRetiradas::DataInvalida = QStringLiteral("Data inválida!!!");

namespace {


} // namespace

// The movement is a complete unit of work by itself, so it gets a transaction of its own instead
// of the session dataset's, which the till opening uses.
TReforcoRetiradas::TReforcoRetiradas(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , IBTReforcoRetirada(dm.IBDolvero, QStringLiteral("IBTReforcoRetirada"), fb::TransactionOptions::readWrite(),
                         false)
    , ProcReforcoRetirada(dm.IBDolvero, IBTReforcoRetirada, QStringLiteral("ProcReforcoRetirada"),
                          ComandoReforcoRetirada(), {}, {}, this)
    , dm_(dm)
{
    setObjectName(QStringLiteral("ReforcoRetiradas"));

    Label1 = new QLabel(QStringLiteral("Data"), this);
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    // Each 9 takes a digit and "_" shows an unfilled place. QLineEdit leaves unfilled places out
    // of text(), so an empty field reads "//" and not an empty text.
    MaskEdit1->setInputMask(QStringLiteral("99/99/9999;_"));
    MaskEdit1->setText(Clock::today().toString(FormatoData));
    Label1->setBuddy(MaskEdit1);
    Label2 = new QLabel(QStringLiteral("Descrição"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The same limit at which PreencheMovimento cuts, so the operator sees all that will be
    // stored.
    Edit1->setMaxLength(60);
    Label2->setBuddy(Edit1);
    Label3 = new QLabel(QStringLiteral("Valor"), this);
    CurrencyEdit1 = new CurrencyEdit(this);
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    CurrencyEdit1->setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));
    Label3->setBuddy(CurrencyEdit1);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Keeps ENTER in a field from pressing the button: it should move on, not record the movement.
    BitBtn1->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(MaskEdit1, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(Edit1, 1, 1);
    layout->addWidget(Label3, 2, 0);
    layout->addWidget(CurrencyEdit1, 2, 1);
    layout->addWidget(BitBtn1, 3, 1, Qt::AlignRight);
    resize(460, 160);

    new AvancaComEnter(*this);
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    // Gives the title and the button their texts; a caller that wants a supply calls setModo again
    // before showing the form.
    setModo(TipoMovimento::Retirada);
    MaskEdit1->setFocus(Qt::OtherFocusReason);
}

// May be called again at any time before the click, since the kind is read only when the movement
// is built. A kind other than Reforco gets the withdrawal texts.
void TReforcoRetiradas::setModo(TipoMovimento modo)
{
    modo_ = modo;
    const bool reforco = modo == TipoMovimento::Reforco;
    setWindowTitle(reforco ? QStringLiteral("Reforço de Caixa") : QStringLiteral("Retirada de Caixa"));
    BitBtn1->setText(reforco ? QStringLiteral("Registrar Reforço") : QStringLiteral("Registrar Retirada"));
}

// Common end of a refused entry: the button works again, and after the message the focus goes to
// the field to correct.
void TReforcoRetiradas::recusa(QWidget &campo, const QString &mensagem)
{
    BitBtn1->setEnabled(true);
    showNotice(mensagem);
    campo.setFocus(Qt::OtherFocusReason);
}

void TReforcoRetiradas::BitBtn1Click()
{
    BitBtn1->setEnabled(false);
    const Money valor = CurrencyEdit1->value();
    // Zero is refused as well, unlike the opening float: a movement of 0,00 would record nothing.
    if (valor <= Money())
        return recusa(*CurrencyEdit1, ValorNaoPositivo);
    // The mask lets any digits through: 31/02 or a blank field is no date.
    const QDate data = QDate::fromString(MaskEdit1->text(), FormatoData);
    if (!data.isValid())
        return recusa(*MaskEdit1, DataInvalida);

    // Becomes true only by the result of FinalizarTransacao, so an exception caught by the guard
    // counts as not written.
    bool gravado = false;
    guardHandler(this, [&] {
        Consulta &sessao = dm_.TBSessaoCaixa;
        // Read again because the session may have changed since the dataset was last loaded.
        sessao.atualiza();
        const fb::Row *aberta = sessao.linhaAtual();
        MovimentoCaixa movimento;
        movimento.tipo = modo_;
        movimento.data = data;
        movimento.descricao = Edit1->text();
        movimento.valor = valor;
        // Without a current row both values stay empty and go to the procedure that way.
        if (aberta) {
            movimento.terminal = (*aberta)[QStringLiteral("TERMINAL")];
            movimento.idSessao = (*aberta)[QStringLiteral("IDSESSAO")];
        }
        // Must come before the parameters are filled, since starting the transaction clears them.
        // The returned object is held until the lambda ends, past the commit.
        auto transacao = dm_.IniciarTransacao(ProcReforcoRetirada);
        PreencheMovimento(ProcReforcoRetirada, movimento);
        gravado = dm_.FinalizarTransacao(ProcReforcoRetirada, true, true);
    });
    if (!gravado) {
        // The data stays for another try.
        BitBtn1->setEnabled(true);
        return;
    }
    // Shown only after the write is confirmed and before the form closes.
    showInformation(QStringLiteral("Operação realizada com sucesso!!!"));
    endModal(*this, ModalResult::Ok);
}

} // namespace dolvero::pos
