/*
 * Turns the choices of a small dialog into a SelecaoBoletosEmail and starts the mailing with it.
 * The two radio buttons choose between a due-date period and a slip number range, and habilita
 * keeps the enabled fields in step with them and with the class box. FormCreate loads the charge
 * classes once, during construction. BitBtn1Click reads the widgets, fetches the mail settings and
 * the matching rows, sends, and closes the window.
 */
#include "backoffice/cobranca/TEnviaemail.h"

#include "backoffice/cobranca/EnvioBoletos.h"
#include "backoffice/cobranca/RelatorioBoleto.h"
#include "backoffice/cobranca/TSegundaVia.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TEnviaemail::TEnviaemail(TDatacliente &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TEnviaemail"));
    setWindowTitle(QStringLiteral("Envio de E-Mails"));
    auto *coluna = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Configuração do Envio"), this);
    coluna->addWidget(grupo);
    auto *grade = new QGridLayout(grupo);

    RadioButton1 = new QRadioButton(QStringLiteral("Envio por período de vencimento: De"), grupo);
    DateTimePicker1 = new QDateEdit(grupo);
    DateTimePicker2 = new QDateEdit(grupo);
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        // Both ends start at today, so an untouched period covers a single day.
        d->setDate(Clock::today());
    }
    grade->addWidget(RadioButton1, 0, 0);
    grade->addWidget(DateTimePicker1, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("até"), grupo), 0, 2);
    grade->addWidget(DateTimePicker2, 0, 3);

    RadioButton2 = new QRadioButton(QStringLiteral("Envio pelo número do boleto: De"), grupo);
    Edit1 = new QLineEdit(TSegundaVia::TextoInicial, grupo);
    Edit2 = new QLineEdit(TSegundaVia::TextoInicial, grupo);
    for (QLineEdit *e : {Edit1, Edit2})
        e->setToolTip(TSegundaVia::Dica);
    grade->addWidget(RadioButton2, 1, 0);
    grade->addWidget(Edit1, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("até"), grupo), 1, 2);
    grade->addWidget(Edit2, 1, 3);

    CheckBox1 = new QCheckBox(QStringLiteral("Somente para a classe de cobrança"), grupo);
    IB_LookupCombo1 = new QComboBox(grupo);
    grade->addWidget(CheckBox1, 2, 0);
    grade->addWidget(IB_LookupCombo1, 2, 1, 1, 3);

    BitBtn1 = new QPushButton(QStringLiteral("Enviar E-mail"), this);
    BitBtn1->setDefault(true);
    coluna->addWidget(BitBtn1, 0, Qt::AlignRight);

    RadioButton1->setChecked(true);
    // One connection serves both radio buttons: they share a parent and exclude each other, so
    // checking RadioButton2 also toggles RadioButton1.
    connect(RadioButton1, &QRadioButton::toggled, this, [this] { habilita(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { habilita(); });
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    // RadioButton1 was checked before its signal was connected, so the first enabled state has to
    // be applied by hand.
    habilita();
    FormCreate();
}

TEnviaemail::~TEnviaemail() = default;

void TEnviaemail::FormCreate()
{
    fb::Transaction tra(dm_.IBDolvero, fb::TransactionOptions::reading());
    const auto classes =
        dm_.IBDolvero.query(tra, QStringLiteral("SELECT CODIGO, NOME FROM CLASSESDECOBRANCA ORDER BY NOME"));
    tra.commit();
    for (const fb::Row &c : classes)
        IB_LookupCombo1->addItem(c.string(QStringLiteral("NOME")),
                                 QVariant::fromValue(c.integer(QStringLiteral("CODIGO")).value_or(0)));
    // Undoes the automatic selection of the first item added, so that checking the class box does
    // not silently pick a class.
    IB_LookupCombo1->setCurrentIndex(-1);
}

// Recomputes every enabled state from the buttons instead of reacting to one change, so it can be
// called at any time and in any order.
void TEnviaemail::habilita()
{
    const bool porData = RadioButton1->isChecked();
    DateTimePicker1->setEnabled(porData);
    DateTimePicker2->setEnabled(porData);
    Edit1->setEnabled(!porData);
    Edit2->setEnabled(!porData);
    IB_LookupCombo1->setEnabled(CheckBox1->isChecked());
}

void TEnviaemail::BitBtn1Click()
{
    // Closes whatever came of the run, also when it raised.
    struct Fecha
    {
        TEnviaemail *janela;
        ~Fecha() { janela->close(); }
    } fecha{this};

    // Both ranges are copied whichever is active, disabled fields included; porNumero records
    // which of them the user chose.
    SelecaoBoletosEmail selecao;
    selecao.porNumero = RadioButton2->isChecked();
    selecao.vencimentoInicial = DateTimePicker1->date();
    selecao.vencimentoFinal = DateTimePicker2->date();
    selecao.boletoInicial = Edit1->text();
    selecao.boletoFinal = Edit2->text();
    // With the box checked but no class picked, classe keeps its initial value, exactly as if the
    // box were unchecked.
    if (CheckBox1->isChecked() && IB_LookupCombo1->currentIndex() >= 0)
        selecao.classe = IB_LookupCombo1->currentData().toInt();
    // The settings and the rows are obtained before the mailing function is entered, so an
    // exception while reading them leaves this method with no mail sent, and the guard still
    // closes the window.
    EnviaBoletosPorEmail(LeConfiguracaoEmail(dm_.IBDolvero), dm_.pastaPrograma(),
                         LinhasBoletosEmail(dm_.IBDolvero, selecao), true, this);
}

} // namespace dolvero::retaguarda
