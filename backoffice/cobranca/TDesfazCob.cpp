/*
 * Gathers a customer code range, a bank, a due-date range and an optional charge class, and passes
 * them as parameters to one stored procedure. FormCreate fills both combo boxes while the window
 * is being built, in a short read transaction; the undo runs later on IBTDesfaz. A click goes
 * through BitBtn1Click, which closes the window in every outcome, to desfaz, which checks the
 * typed codes and dates before it starts that transaction.
 */
#include "backoffice/cobranca/TDesfazCob.h"

#include "backoffice/cobranca/ConsultasCobranca.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace dolvero::retaguarda {

const QString TDesfazCob::MensagemSucesso = QStringLiteral("Cobrança desfeita com sucesso !!!");
const QString TDesfazCob::MensagemCodigoInvalido = QStringLiteral("Código Inválido !!!");
const QString TDesfazCob::MensagemDataInvalida = QStringLiteral("Data Inválida !!!");

namespace {

// Accepts whole numbers from 0 to 2147483647, the largest signed 32-bit integer. "000123" gives
// 123; an empty field, "-5" or "12a" gives nullopt, which desfaz reports as an invalid code.
std::optional<std::int64_t> codigo(const QLineEdit *edit)
{
    bool ok = false;
    const qlonglong n = edit->text().trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 2147483647)
        return std::nullopt;
    return std::int64_t(n);
}

// Two checks are needed. A date with blank positions fails the input mask, while a complete but
// impossible one such as 31/02/2024 passes the mask and is caught by isValid.
std::optional<QDate> dataDigitada(const QLineEdit *edit)
{
    if (!edit->hasAcceptableInput())
        return std::nullopt;
    const QDate d = QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

// ProcDesfaz is created on IBTDesfaz, so IBTDesfaz has to stay declared first in the class:
// members are initialised in declaration order, whatever the order of this list.
TDesfazCob::TDesfazCob(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , IBTDesfaz(dm.IBDolvero, QStringLiteral("IBTDesfaz"), fb::TransactionOptions::readWrite(), false)
    , ProcDesfaz(dm.cria(consultas::ProcDesfazCobranca, *this, IBTDesfaz))
    , dm_(dm)
{
    setObjectName(QStringLiteral("TDesfazCob"));
    setWindowTitle(QStringLiteral("Desfaz Cobrança de Boletos"));
    auto *grade = new QGridLayout(this);

    // Left untouched, the two fields parse to 0 and 999999, so the default range covers every code
    // of up to six digits.
    Edit1 = new QLineEdit(QStringLiteral("000000"), this);
    Edit2 = new QLineEdit(QStringLiteral("999999"), this);
    grade->addWidget(new QLabel(QStringLiteral("Faixa de códigos: De"), this), 0, 0);
    grade->addWidget(Edit1, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("até"), this), 0, 2);
    grade->addWidget(Edit2, 0, 3);

    IB_LookupCombo1 = new QComboBox(this);
    grade->addWidget(new QLabel(QStringLiteral("Banco"), this), 1, 0);
    grade->addWidget(IB_LookupCombo1, 1, 1, 1, 3);

    MaskEdit1 = new QLineEdit(this);
    MaskEdit2 = new QLineEdit(this);
    for (QLineEdit *e : {MaskEdit1, MaskEdit2})
        e->setInputMask(QStringLiteral("99/99/9999;_"));
    grade->addWidget(new QLabel(QStringLiteral("Vencimento: De"), this), 2, 0);
    grade->addWidget(MaskEdit1, 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("até"), this), 2, 2);
    grade->addWidget(MaskEdit2, 2, 3);

    CheckBox1 = new QCheckBox(QStringLiteral("Classe de Cobrança"), this);
    IB_LookupCombo2 = new QComboBox(this);
    IB_LookupCombo2->setEnabled(false);
    grade->addWidget(CheckBox1, 3, 0);
    grade->addWidget(IB_LookupCombo2, 3, 1, 1, 3);

    BitBtn1 = new QPushButton(QStringLiteral("Desfaz"), this);
    BitBtn1->setDefault(true);
    grade->addWidget(BitBtn1, 4, 3);

    connect(CheckBox1, &QCheckBox::toggled, IB_LookupCombo2, &QWidget::setEnabled);
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    FormCreate();
}

TDesfazCob::~TDesfazCob()
{
    // Its transaction is a member: the statement goes first.
    delete &ProcDesfaz;
}

void TDesfazCob::FormCreate()
{
    fb::Transaction tra(dm_.IBDolvero, fb::TransactionOptions::reading());
    const auto bancos = dm_.IBDolvero.query(
        tra, QStringLiteral("SELECT CODIGOBOLETO, CODIGOBOLETO || ' - ' || NOME || ' - ' || CONTACORRENTE AS DESCRICAO "
                            "FROM BANCOS ORDER BY NOME"));
    const auto classes =
        dm_.IBDolvero.query(tra, QStringLiteral("SELECT CODIGO, NOME FROM CLASSESDECOBRANCA ORDER BY NOME"));
    // Both result sets are already in hand here, so the transaction ends before the combo boxes
    // are filled.
    tra.commit();
    for (const fb::Row &b : bancos) {
        // A null CODIGOBOLETO is stored as an invalid QVariant, which keeps it distinct from a
        // bank numbered 0.
        const std::optional<std::int64_t> numero = b.integer(QStringLiteral("CODIGOBOLETO"));
        IB_LookupCombo1->addItem(b.string(QStringLiteral("DESCRICAO")),
                                 numero ? QVariant::fromValue(*numero) : QVariant());
    }
    // Adding the first item to an empty combo box selects it; going back to -1 makes the window
    // open with no bank chosen.
    IB_LookupCombo1->setCurrentIndex(-1);
    for (const fb::Row &c : classes)
        IB_LookupCombo2->addItem(c.string(QStringLiteral("NOME")),
                                 QVariant::fromValue(c.integer(QStringLiteral("CODIGO")).value_or(0)));
    IB_LookupCombo2->setCurrentIndex(-1);
}

// The guard's destructor runs after desfaz returns or throws, so a refused code or date also ends
// with the window closed.
void TDesfazCob::BitBtn1Click()
{
    // Closes whatever came of the undo, also when it raised.
    struct Fecha
    {
        TDesfazCob *janela;
        ~Fecha() { janela->close(); }
    } fecha{this};
    desfaz();
}

void TDesfazCob::desfaz()
{
    const std::optional<std::int64_t> inicial = codigo(Edit1);
    const std::optional<std::int64_t> final = codigo(Edit2);
    if (!inicial || !final) {
        showError(MensagemCodigoInvalido);
        return;
    }
    const std::optional<QDate> vencInicial = dataDigitada(MaskEdit1);
    const std::optional<QDate> vencFinal = dataDigitada(MaskEdit2);
    if (!vencInicial || !vencFinal) {
        showError(MensagemDataInvalida);
        return;
    }
    // Gives the number behind the selected item, or a default-built fb::Value when nothing is
    // selected or the item carries no number.
    auto valor = [](const QComboBox *combo) {
        const QVariant v = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
        return v.isValid() ? fb::Value(std::int64_t(v.toLongLong())) : fb::Value();
    };
    // Started only once the input has passed, so the early returns above never leave a transaction
    // begun.
    TransacaoExplicita transacao = dm_.IniciarTransacao(ProcDesfaz);
    ProcDesfaz.parametro(QStringLiteral("CODIGOINICIAL"), *inicial);
    ProcDesfaz.parametro(QStringLiteral("CODIGOFINAL"), *final);
    ProcDesfaz.parametro(QStringLiteral("BANCO"), valor(IB_LookupCombo1));
    ProcDesfaz.parametro(QStringLiteral("VENCINICIAL"), *vencInicial);
    ProcDesfaz.parametro(QStringLiteral("VENCFINAL"), *vencFinal);
    // Unchecking the box disables the class combo box but keeps its selection, so the box itself
    // has to be tested here.
    ProcDesfaz.parametro(QStringLiteral("CLASSECOBRANCA"), CheckBox1->isChecked() ? valor(IB_LookupCombo2) : fb::Value());
    if (dm_.FinalizarTransacao(ProcDesfaz, true, true))
        showInformation(MensagemSucesso);
}

} // namespace dolvero::retaguarda
