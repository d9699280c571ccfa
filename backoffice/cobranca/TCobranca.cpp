/*
 * Runs a billing round from one dialog: it takes the mode, bank, dates and optional class, charges
 * the customers one after another, makes the slips and, in debit mode, the remittance. The
 * constructor must first obtain the exclusive use that guards the shared work tables; without it
 * the window is not filled and closes once shown. Changes of bank or date pass through habilita(),
 * which alone enables the two action buttons, and geraCobranca() relies on that check. The
 * finished run is remembered so that done() can offer the mailing before it releases the use.
 */
#include "backoffice/cobranca/TCobranca.h"

#include "backoffice/cobranca/EnvioBoletos.h"
#include "backoffice/cobranca/ErrosCobranca.h"
#include "backoffice/cobranca/RelatorioBoleto.h"
#include "backoffice/cobranca/TCobSeleciona.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/dialogos/TProgresso.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace dolvero::retaguarda {

const QString TCobranca::MensagemEmUso =
    QStringLiteral("A geração de boletos já está aberta em outro computador ou janela!!!");
const QString TCobranca::MensagemDataInvalida = QStringLiteral("Data Inválida !!!");
const QString TCobranca::MensagemVencimento =
    QStringLiteral("Data do vencimento não pode ser menor que a data de emissão !!!");
const QString TCobranca::MensagemSemDebitos =
    QStringLiteral("Não há débitos a serem cobrados para essa configuração de cobrança!!!");
const QString TCobranca::MensagemSemDiretorio =
    QStringLiteral("O diretório para geração do arquivo não foi configurada ou é inválida!!!");
const QString TCobranca::PerguntaEmail = QStringLiteral("Deseja enviar os boletos por e-mail?");

namespace {

// The scope has no field of its own: individual() compares the label's text with the second of
// these strings. The label must therefore be set from these constants only.
const QString Global = QStringLiteral("Geração Global de Cobrança");
const QString Individual = QStringLiteral("Cobrança Individual");
// Each 9 demands a digit, so an edit with this mask has acceptable input only when all eight
// digits are typed.
const QString MascaraData = QStringLiteral("99/99/9999;_");

QLineEdit *editDataCobranca(QWidget *dono)
{
    auto *e = new QLineEdit(dono);
    e->setInputMask(MascaraData);
    return e;
}

struct Escolha
{
    int codigo;
    QString conta;
    int codigoBoleto;
};

} // namespace

TCobranca::TCobranca(TDatacliente &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TCobranca"));
    setWindowTitle(QStringLiteral("Geração Automática de Boletos"));
    auto *layout = new QVBoxLayout(this);

    auto *modo = new QGroupBox(this);
    auto *lm = new QHBoxLayout(modo);
    RadioButton1 = new QRadioButton(QStringLiteral("Boletos de Cobrança"), modo);
    RadioButton2 = new QRadioButton(QStringLiteral("Débito automático"), modo);
    RadioButton1->setChecked(true);
    lm->addWidget(RadioButton1);
    lm->addWidget(RadioButton2);
    layout->addWidget(modo);

    auto *banco = new QGroupBox(QStringLiteral("Seleção do Banco"), this);
    IB_LookupCombo1 = new QComboBox(banco);
    (new QVBoxLayout(banco))->addWidget(IB_LookupCombo1);
    layout->addWidget(banco);

    auto *periodo = new QGroupBox(QStringLiteral("Período de Cobrança"), this);
    auto *lp = new QHBoxLayout(periodo);
    MaskEdit1 = editDataCobranca(periodo);
    MaskEdit2 = editDataCobranca(periodo);
    lp->addWidget(MaskEdit1);
    lp->addWidget(new QLabel(QStringLiteral("até"), periodo));
    lp->addWidget(MaskEdit2);
    layout->addWidget(periodo);

    auto *venc = new QGroupBox(QStringLiteral("Vencimento"), this);
    MaskEdit3 = editDataCobranca(venc);
    (new QVBoxLayout(venc))->addWidget(MaskEdit3);
    layout->addWidget(venc);

    CheckBox2 = new QCheckBox(QStringLiteral("Cobrar apenas produtos da Classe de Cobrança"), this);
    IB_LookupCombo2 = new QComboBox(this);
    IB_LookupCombo2->setEnabled(false);
    CheckBox1 = new QCheckBox(QStringLiteral("Desconsiderar o vencimento diferenciado"), this);
    layout->addWidget(CheckBox2);
    layout->addWidget(IB_LookupCombo2);
    layout->addWidget(CheckBox1);

    Label2 = new QLabel(Global, this);
    layout->addWidget(Label2);
    auto *botoes = new QHBoxLayout;
    BitBtn5 = new QPushButton(QStringLiteral("Cobrança Individual"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Gera a Cobrança"), this);
    BitBtn2->setDefault(true);
    botoes->addWidget(BitBtn5);
    botoes->addWidget(BitBtn2);
    layout->addLayout(botoes);

    // The dates stay closed until a bank is chosen; habilita() opens them.
    for (QLineEdit *e : {MaskEdit1, MaskEdit2, MaskEdit3})
        e->setEnabled(false);
    // One connection serves both radio buttons. They exclude each other within the group box, so
    // choosing either one toggles this one.
    connect(RadioButton1, &QRadioButton::toggled, this, safeSlot(this, [this] { mudaModo(); }));
    connect(IB_LookupCombo1, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { habilita(); }));
    for (QLineEdit *e : {MaskEdit1, MaskEdit2, MaskEdit3}) {
        connect(e, &QLineEdit::textEdited, this, safeSlot(this, [this, e] { dataDigitada(e); }));
        connect(e, &QLineEdit::editingFinished, this, safeSlot(this, [this, e] { saiDaData(e); }));
    }
    connect(CheckBox2, &QCheckBox::toggled, this,
            safeSlot(this, [this](bool marcado) { IB_LookupCombo2->setEnabled(marcado && CheckBox2->isEnabled()); }));
    connect(BitBtn2, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn2Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn5Click(); }));
    // Comes last because it calls mudaModo(), which fills the combos and sets the buttons created
    // above.
    FormCreate();
}

TCobranca::~TCobranca() = default;

void TCobranca::FormCreate()
{
    // The use must be held before the deletes below, which would otherwise wipe the work of a run
    // open in another window.
    if (!uso_.obtem(dm_.IBDolvero))
        return; // showEvent says so and closes
    fb::Transaction tra(dm_.IBDolvero);
    dm_.IBDolvero.execute(tra, QStringLiteral("DELETE FROM COBRANCAINDIVIDUAL"));
    dm_.IBDolvero.execute(tra, QStringLiteral("DELETE FROM AUXCOBRANCAS"));
    tra.commit();
    mudaModo();
}

// Does nothing more when the use was obtained. Otherwise it tells the user once, even if the
// window is shown again, and closes it.
void TCobranca::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (emUso() || avisouUso_)
        return;
    avisouUso_ = true;
    guardHandler(this, [] { showNotice(MensagemEmUso); });
    // The close waits for the event loop, so the window is not rejected while it is still handling
    // its own show event.
    QTimer::singleShot(0, this, [this] { reject(); });
}

// Every way of closing ends here. The mailing is offered only when slips were shown, and the use
// is released after it, so another window cannot start while this one is still reading and sending
// its slips.
void TCobranca::done(int resultado)
{
    if (estado_ == u"Y" && cobrancaFeita_) {
        // The run is taken out of the field before the question opens, so a second call to done()
        // finds nothing to ask.
        const CobrancaFeita feita = *std::exchange(cobrancaFeita_, std::nullopt); // asked once
        // A failure is reported and the window still closes.
        guardHandler(this, [&] {
            if (askYesNo(PerguntaEmail))
                EnviaBoletosPorEmail(LeConfiguracaoEmail(dm_.IBDolvero), dm_.pastaPrograma(),
                                     LinhasBoletosDaCobranca(dm_.IBDolvero, feita.banco, feita.contaCorrente,
                                                             feita.classe),
                                     feita.classe != 0, this);
        });
    }
    uso_.libera();
    QDialog::done(resultado);
}

bool TCobranca::individual() const
{
    return Label2->text() == Individual;
}

// Called by the selection dialog on its "OK" and "Cancela". In debit mode the picked customers
// depend on the chosen bank, so the mode, bank and class are locked while the scope is individual
// and opened again when it turns global. In slip mode only the label changes.
void TCobranca::defineIndividual(bool individual)
{
    Label2->setText(individual ? Individual : Global);
    if (modoDebito()) {
        for (QWidget *w : std::initializer_list<QWidget *>{RadioButton1, RadioButton2, IB_LookupCombo1, CheckBox2})
            w->setEnabled(!individual);
        // The class list opens again only if its check box is marked, the same rule the check box
        // itself applies.
        IB_LookupCombo2->setEnabled(!individual && CheckBox2->isChecked());
    }
}

bool TCobranca::modoDebito() const
{
    return RadioButton2->isChecked();
}

int TCobranca::codigoBoletoEscolhido() const
{
    // Position 2 of the list that mudaModo() stores with each bank: CODIGO, CONTACORRENTE,
    // CODIGOBOLETO. With no bank chosen the list is empty and the result is 0.
    return IB_LookupCombo1->currentData().toList().value(2).toInt();
}

// Reloads both combos for the mode. Debit mode offers the accounts with a remittance layout and
// the classes whose DEBITOAUTOMATICO is not N; slip mode offers the accounts with a slip layout
// and all classes. The previous bank choice is dropped, so the user must choose again.
void TCobranca::mudaModo()
{
    if (!emUso())
        return;
    const bool debito = modoDebito();
    fb::Transaction tra(dm_.IBDolvero, fb::TransactionOptions::reading());
    // ORDER BY 4 sorts by the fourth column, DESCRICAO, which is the text shown in the combo.
    // Moving the columns changes the order of the list.
    const auto bancos = dm_.IBDolvero.query(
        tra, QStringLiteral("SELECT CODIGO, CONTACORRENTE, CODIGOBOLETO, "
                            "CODIGOBOLETO || ' - ' || NOME || ' - ' || CONTACORRENTE AS DESCRICAO FROM BANCOS "
                            "WHERE CODIGOBOLETO IS NOT NULL AND %1 IS NOT NULL ORDER BY 4")
                 .arg(debito ? QStringLiteral("DEBAUTLAYOUTEMISSAO") : QStringLiteral("LAYOUTBANCO")));
    const auto classes = dm_.IBDolvero.query(
        tra, QStringLiteral("SELECT CODIGO, NOME, COALESCE(DEBITOAUTOMATICO, 'N') AS DEBITOAUTOMATICO "
                            "FROM CLASSESDECOBRANCA %1 ORDER BY NOME")
                 .arg(debito ? QStringLiteral("WHERE COALESCE(DEBITOAUTOMATICO, 'N') <> 'N'") : QString()));
    tra.commit();
    // Adding the first item to an empty combo makes it current and would fire habilita() in the
    // middle of the fill. Signals stay blocked until the choice is back to none; habilita() then
    // runs once at the end.
    IB_LookupCombo1->blockSignals(true);
    IB_LookupCombo1->clear();
    for (const fb::Row &b : bancos)
        IB_LookupCombo1->addItem(b.string(QStringLiteral("DESCRICAO")),
                                 QVariantList{QVariant::fromValue(b.integer(QStringLiteral("CODIGO")).value_or(0)),
                                              b.string(QStringLiteral("CONTACORRENTE")),
                                              QVariant::fromValue(b.integer(QStringLiteral("CODIGOBOLETO")).value_or(0))});
    IB_LookupCombo1->setCurrentIndex(-1);
    IB_LookupCombo1->blockSignals(false);
    IB_LookupCombo2->clear();
    for (const fb::Row &c : classes)
        IB_LookupCombo2->addItem(c.string(QStringLiteral("NOME")),
                                 QVariantList{QVariant::fromValue(c.integer(QStringLiteral("CODIGO")).value_or(0)),
                                              c.string(QStringLiteral("DEBITOAUTOMATICO"))});
    habilita();
}

// Gives a date only for a full and real one. "31/02/2025" satisfies the mask but is no calendar
// day, so it gives no value, just like a half-typed date.
std::optional<QDate> TCobranca::data(const QLineEdit *edit)
{
    if (!edit->hasAcceptableInput())
        return std::nullopt;
    const QDate d = QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

void TCobranca::habilita()
{
    const bool banco = !IB_LookupCombo1->currentText().trimmed().isEmpty();
    // Choosing a bank opens the dates, and they stay open afterwards: when a change of mode clears
    // the bank, only the two buttons below close.
    for (QLineEdit *e : {MaskEdit1, MaskEdit2, MaskEdit3})
        e->setEnabled(banco || e->isEnabled());
    const std::optional<QDate> venc = data(MaskEdit3);
    // A due date of today is accepted, an earlier one is not. geraCobranca() reads the three dates
    // without checking them again, so this condition must keep requiring all of them.
    const bool pode = banco && data(MaskEdit1) && data(MaskEdit2) && venc && *venc >= Clock::today();
    BitBtn2->setEnabled(pode);
    BitBtn5->setEnabled(pode);
}

// Runs on each keystroke. The buttons are updated first, so they are right even while an error box
// is open. The focus moves on only when the date is whole and real.
void TCobranca::dataDigitada(QLineEdit *edit)
{
    avisadas_.erase(edit); // another text, to be told of again
    habilita();
    if (!edit->hasAcceptableInput() || !confereData(edit))
        return;
    if (edit == MaskEdit1)
        MaskEdit2->setFocus();
    else if (edit == MaskEdit2)
        MaskEdit3->setFocus();
}

void TCobranca::saiDaData(QLineEdit *edit)
{
    habilita();
    if (edit->hasAcceptableInput())
        confereData(edit);
}

// The invalid date is tested before the past due date, so only one message can apply. A due date
// before today is told but still returns true, because it is a real date; it is habilita() that
// keeps the buttons closed for it.
bool TCobranca::confereData(QLineEdit *edit)
{
    const std::optional<QDate> d = data(edit);
    const QString mensagem = !d ? MensagemDataInvalida
                             : edit == MaskEdit3 && *d < Clock::today() ? MensagemVencimento
                                                                        : QString();
    // An edit not told of yet compares as empty text. The text is recorded before the box opens,
    // since losing the focus fires editingFinished and brings the code back here through
    // saiDaData().
    if (!mensagem.isEmpty() && avisadas_[edit] != edit->text()) {
        // Told once for the text (the box takes the focus away from the edit).
        avisadas_[edit] = edit->text();
        showError(mensagem);
    }
    // Only a date that does not exist holds the user in the edit, with the text selected for
    // retyping.
    if (!d) {
        edit->selectAll();
        edit->setFocus();
    }
    return d.has_value();
}

// The dialog reports its result through defineIndividual() on this window, so the value returned
// by exec is not needed.
void TCobranca::BitBtn5Click()
{
    TCobSeleciona selecao(dm_, *this, this);
    DialogHost::exec(selecao);
}

void TCobranca::BitBtn2Click()
{
    // The conditions are checked again at the click, because the due date is compared with today
    // and the day may have turned since the last change.
    habilita();
    if (!BitBtn2->isEnabled())
        return;
    // The window closes after any normal return, even when the remittance folder was missing or
    // nobody had debits. An exception skips accept() and leaves it open.
    geraCobranca();
    accept();
}

void TCobranca::geraCobranca()
{
    const QVariantList escolha = IB_LookupCombo1->currentData().toList();
    const ContaCobranca conta = LeContaCobranca(dm_.IBDolvero, escolha.value(0).toInt(), escolha.value(1).toString());
    const bool debito = modoDebito();
    // The folder is checked before anything is charged, so a remittance that could not be written
    // stops the run while no customer has been touched.
    if (debito && (conta.debito.diretorio.trimmed().isEmpty() || !QDir(conta.debito.diretorio).exists())) {
        showError(MensagemSemDiretorio);
        return;
    }
    FiltroCobranca filtro;
    filtro.debitoAutomatico = debito;
    // Without a marked and chosen class, filtro.classe keeps its default. Further down, a class
    // other than 0 tells the report and the mailing that the run was limited to one.
    if (CheckBox2->isChecked() && IB_LookupCombo2->currentIndex() >= 0) {
        const QVariantList classe = IB_LookupCombo2->currentData().toList();
        filtro.classe = classe.value(0).toInt();
        filtro.classeDebitoAutomatico = classe.value(1).toString() == u"Y";
    }
    filtro.inicial = *data(MaskEdit1);
    filtro.final = *data(MaskEdit2);
    filtro.vencimento = *data(MaskEdit3);
    filtro.desconsideraVencDif = CheckBox1->isChecked();
    filtro.individual = individual();

    {
        // Rows of an earlier run are removed and committed in a transaction of their own, since
        // the calls below receive only the attachment and cannot take part in this one.
        fb::Transaction tra(dm_.IBDolvero);
        dm_.IBDolvero.execute(tra, QStringLiteral("DELETE FROM AUXCOBRANCAS"));
        tra.commit();
    }
    const std::vector<ClienteCobranca> clientes = ClientesACobrar(dm_.IBDolvero, conta, filtro);
    if (clientes.empty()) {
        showNotice(MensagemSemDebitos);
        estado_ = QStringLiteral("N");
        return;
    }

    ProgressoAberto progresso(this, QStringLiteral("Gerando Cobrança..."), int(clientes.size()));
    QString falha;
    // Stops at the first failure. With three customers and an error on the second, the first stays
    // charged, the third is not tried, and the slips and the remittance are still made below.
    for (const ClienteCobranca &c : clientes) {
        try {
            CobraCliente(dm_.IBDolvero, conta, filtro, c.codigo);
        } catch (const std::exception &e) {
            // The name and the error text go in through a single arg call, so a "%3" inside a name
            // is not taken for a placeholder.
            falha = QStringLiteral("Não foi possível gerar a cobrança do cliente %1 - %2: %3!!!")
                        .arg(c.codigo)
                        .arg(c.nome, QString::fromUtf8(e.what()));
            break; // the customers already charged stay charged
        }
        progresso.avanca();
    }
    progresso.texto(QStringLiteral("Processando Boletos..."));
    // Returns the slips that were refused. Like the other failures they are kept until the
    // progress window is closed, so the message boxes do not open over it.
    const QStringList recusados = MontaBoletos(dm_.IBDolvero, conta, debito);
    QString deixadas;
    QString falhaRemessa;
    if (debito) {
        progresso.texto(QStringLiteral("Gerando Remessa..."));
        try {
            const RemessaDebito remessa = GravaRemessaDebito(dm_.IBDolvero, conta);
            deixadas = MensagemCobrancasDeixadas(remessa);
        } catch (const ErroRemessa &e) {
            // A remittance failure is kept as text, so the messages and the slip preview below
            // still happen.
            falhaRemessa = e.mensagem();
        }
    }
    progresso.fecha();

    if (!falha.isEmpty())
        showError(falha);
    if (!recusados.isEmpty())
        showError(QStringLiteral("Boletos não gerados:\n") + recusados.join(u'\n'));
    // At most one remittance message appears: the failure first, then the charges left out, and
    // the plain success only for the LayoutFebraban04 layout.
    if (debito) {
        if (!falhaRemessa.isEmpty())
            showError(falhaRemessa);
        else if (!deixadas.isEmpty())
            showNotice(QStringLiteral("Remessa gerada!!!\n") + deixadas);
        else if (conta.layoutRemessa == LayoutFebraban04)
            showInformation(QStringLiteral("Remessa gerada com sucesso!!!"));
    }

    // Slips are previewed only for an account with a slip layout. A debit account may lack one;
    // its run then ends as "N" and done() offers no mailing.
    if (!conta.layoutBanco.trimmed().isEmpty()) {
        estado_ = QStringLiteral("Y");
        // Recorded before the preview, with the same account and class the report uses, so the
        // mailing later reads the slips by the same keys.
        cobrancaFeita_ = CobrancaFeita{conta.codigo, conta.contaCorrente, filtro.classe};
        RelatorioBoleto(LinhasBoletosDaCobranca(dm_.IBDolvero, conta.codigo, conta.contaCorrente, filtro.classe),
                        filtro.classe != 0)
            .visualiza(this);
    } else {
        estado_ = QStringLiteral("N");
    }
}

} // namespace dolvero::retaguarda
