/*
 * Asks for the opening float and keeps the operator in the dialog until the terminal has a
 * session. The button's handler checks the float and gives the form's two statements to
 * AbreSessaoCaixa. The flag aberta_ links the handler to the ways out: reject and closeEvent do
 * nothing until it is set. After a refusal or failure the button is enabled again, so the same
 * form serves for another try.
 */
#include "pos/caixa/TFrmAberturaCaixa.h"

#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/caixa/MovimentoCaixa.h"
#include "pos/caixa/SessaoCaixa.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace dolvero::pos {

const QString TFrmAberturaCaixa::TrocoNegativo = QStringLiteral("O valor do troco inicial não pode ser negativo!!!");

// Both statements are bound to the session dataset's transaction, which AbreSessaoCaixa demands
// and otherwise answers with std::logic_error.
TFrmAberturaCaixa::TFrmAberturaCaixa(TDatacliente &dm, const Terminal &terminal, QWidget *parent)
    : QDialog(parent)
    , ProcReforcoRetirada(dm.IBDolvero, dm.TBSessaoCaixa.transacao(), QStringLiteral("ProcReforcoRetirada"),
                          ComandoReforcoRetirada(), {}, {}, this)
    , TBNovaSessao(dm.IBDolvero, dm.TBSessaoCaixa.transacao(), QStringLiteral("TBNovaSessao"),
                   QStringLiteral("SELECT NEXT VALUE FOR GEN_SESSAOCAIXA_ID AS IDSESSAO FROM RDB$DATABASE"), {}, {},
                   this)
    , dm_(dm)
    , terminal_(terminal)
{
    setObjectName(QStringLiteral("FrmAberturaCaixa"));
    setWindowTitle(QStringLiteral("Abertura de Caixa"));

    Label1 = new QLabel(QStringLiteral("Operador:"), this);
    DBText1 = new QLabel(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    if (const std::optional<UsuarioSessao> &usuario = dm_.usuarioSessao())
        DBText1->setText(usuario->nome);
    Label2 = new QLabel(QStringLiteral("Valor do troco inicial:"), this);
    CurrencyEdit1 = new CurrencyEdit(this);
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    CurrencyEdit1->setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));
    Label2->setBuddy(CurrencyEdit1);
    BitBtn1 = new QPushButton(QStringLiteral("Abrir o Caixa"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // In a QDialog an auto-default button can be pressed by ENTER from another field. Switched
    // off, ENTER in the amount only moves the focus.
    BitBtn1->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(DBText1, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(CurrencyEdit1, 1, 1);
    layout->addWidget(BitBtn1, 2, 1, Qt::AlignRight);
    resize(380, 130);

    new AvancaComEnter(*this);
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    CurrencyEdit1->setFocus(Qt::OtherFocusReason);
}

void TFrmAberturaCaixa::BitBtn1Click()
{
    // Blocks a second click while the first is being handled, which could open a second session.
    // Each path that stays in the form must enable it again.
    BitBtn1->setEnabled(false);
    const Money troco = CurrencyEdit1->value();
    // Zero is allowed: a till may open without a float, and then no movement is written.
    if (troco < Money()) {
        showNotice(TrocoNegativo);
        CurrencyEdit1->setFocus(Qt::OtherFocusReason);
        BitBtn1->setEnabled(true);
        return;
    }
    bool aberta = false;
    // An exception that gets out of AbreSessaoCaixa ends in the guard and leaves aberta false, so
    // it takes the same path as a reported failure.
    guardHandler(this, [&] {
        aberta = AbreSessaoCaixa(dm_, ProcReforcoRetirada, TBNovaSessao, terminal_.caixa, troco);
    });
    if (!aberta) {
        // Nothing was written: the operator tries again.
        BitBtn1->setEnabled(true);
        return;
    }
    TrocoInicial = troco;
    // Set before endModal, because closing is refused while it is false.
    aberta_ = true;
    endModal(*this, ModalResult::Ok);
}

// QDialog calls this for ESC, which therefore has no effect before the session is open.
void TFrmAberturaCaixa::reject()
{
    if (aberta_)
        QDialog::reject();
}

void TFrmAberturaCaixa::closeEvent(QCloseEvent *event)
{
    // An ignored close event keeps the window on screen.
    if (!aberta_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace dolvero::pos
