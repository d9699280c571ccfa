/*
 * Builds the dialogs shown during a TEF transaction and turns keys and focus changes into a result
 * and, for the cheque, an answer text. A key pressed in a control passes through eventFilter, and
 * one that reaches the window itself through keyPressEvent; both offer it to teclaAntes, which
 * each role overrides. Leaving a control calls saiuDe, where the text and cheque dialogs run their
 * checks. termina records the result, and until there is one closeEvent refuses to close the
 * window. Constructors call vigiaControles after creating their controls, because controls added
 * later would not be watched.
 */
#include "pos/tef/DialogosTef.h"

#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/HandlerGuard.h"
#include "common/seguranca/Password.h"
#include "pos/dados/TDatacliente.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

// Dialogs keep a reference to their set, not a copy, so these objects must outlive them. The final
// flag turns on the cheque's key filter, which only this set uses.
const ConjuntoTef ConjuntoDed{QSize(390, 150), true, QColor(0, 64, 128),
                              QStringLiteral("ENTER = SIM                 ESC = NÃO"), QStringLiteral("CONFIRMA ???"),
                              true};
const ConjuntoTef ConjuntoADM{QSize(404, 230), false, QColor(0, 128, 128),
                              QStringLiteral("ENTER = SIM                    ESC = NÃO"),
                              QStringLiteral("Exibe mensagem para ser confirmada ou não"), false};

const QString TefEntraValor::SenhaIncorreta = QStringLiteral("Senha Gerente Incorreta!!!");
const QString TefCheque::CampoObrigatorio = QStringLiteral("Campo obrigatório para preenchimento!!!");

namespace {

// The parent owns the label. Its font and palette are changed on copies and set back, so only this
// label is affected; the white text stands out from the set's colour painted by the dialog.
QLabel *rotuloTef(QWidget *pai, const QString &nome, const QString &texto, bool negrito = true)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setWordWrap(true);
    QFont fonte = rotulo->font();
    fonte.setBold(negrito);
    rotulo->setFont(fonte);
    QPalette cores = rotulo->palette();
    cores.setColor(QPalette::WindowText, Qt::white);
    rotulo->setPalette(cores);
    return rotulo;
}

QLineEdit *campoTef(QWidget *pai, const QString &nome, int maximo)
{
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    // A maximum of 0 keeps QLineEdit's own limit.
    if (maximo > 0)
        edit->setMaxLength(maximo);
    return edit;
}

// A button that does nothing but take the focus, so that it can leave the field before it.
QPushButton *botaoDeSaidaTef(QWidget *pai)
{
    auto *botao = new QPushButton(QStringLiteral("OK"), pai);
    botao->setObjectName(QStringLiteral("BtnSegue"));
    // Inside a QDialog a push button is auto-default unless told otherwise, and ENTER could then
    // click it instead of following the dialog's own rules.
    botao->setAutoDefault(false);
    botao->setDefault(false);
    return botao;
}

} // namespace

// --- Common ---

DialogoTef::DialogoTef(const ConjuntoTef &conjunto, const QString &nome, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , conjunto_(conjunto)
{
    setObjectName(nome);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, conjunto.cor);
    setPalette(fundo);
    // A fixed size cannot be changed afterwards; resize only gives the starting size, which the
    // layout or the user may alter.
    if (conjunto.tamanhoFixo)
        setFixedSize(conjunto.tamanho);
    else
        resize(conjunto.tamanho);
    // An explicit position also stops QDialog from centring the window over its parent when it is
    // shown.
    move(25, 168);
}

// Finds children at any depth, so inner widgets such as a table's viewport are watched too. The
// dialog itself is not among them; its keys come through keyPressEvent.
void DialogoTef::vigiaControles()
{
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
}

// The result is stored before the dialog is ended because closeEvent ignores a close, and
// eventFilter still runs the leaving checks, while it is None.
void DialogoTef::termina(ModalResult resultado)
{
    resultado_ = resultado;
    endModal(*this, resultado);
}

// Takes in a result that comes from QDialog itself, such as through accept() or reject(). One
// already set by termina is kept, so the first result wins.
void DialogoTef::done(int resultado)
{
    if (resultado_ == ModalResult::None)
        resultado_ = ModalResult(resultado);
    QDialog::done(resultado);
}

// The base takes no key, so it goes on to the control; an override returns true to stop it there.
bool DialogoTef::teclaAntes(QKeyEvent *)
{
    return false;
}

bool DialogoTef::terminaComEnterOuEsc(const QKeyEvent *evento, ModalResult enter, ModalResult esc)
{
    if (ehEnter(evento->key())) {
        termina(enter);
        return true;
    }
    if (evento->key() == Qt::Key_Escape) {
        termina(esc);
        return true;
    }
    return false;
}

void DialogoTef::saiuDe(QWidget *)
{
}

// Moving the focus in the active window runs saiuDe for the control being left before
// focusNextChild returns. The focus is therefore read again afterwards: if a check sent it back to
// the same control, the answer is false.
bool DialogoTef::avancaFoco()
{
    QWidget *atual = focusWidget();
    if (!atual || atual->property("Tag").toInt() == 1 || qobject_cast<QAbstractButton *>(atual))
        return false;
    focusNextChild();
    return focusWidget() != atual;
}

bool DialogoTef::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isVisible()) {
        bool tomou = false;
        // tomou is set only if teclaAntes returns normally; when it raises, the key counts as not
        // taken and goes on to the control.
        guardHandler(this, [&] { tomou = teclaAntes(static_cast<QKeyEvent *>(event)); });
        if (tomou)
            return true;
    } else if (event->type() == QEvent::FocusOut && resultado_ == ModalResult::None) {
        // Reached only while there is no result, so the focus lost as the dialog ends after ENTER
        // or ESC does not start the checks again.
        const auto motivo = static_cast<QFocusEvent *>(event)->reason();
        auto *controle = qobject_cast<QWidget *>(watched);
        // Switching to another window or opening a popup is not leaving the field. Without this
        // test, the notice a check shows would itself take the focus away and run the same check
        // again.
        if (controle && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            guardHandler(this, [&] { saiuDe(controle); });
    }
    // A FocusOut is still delivered to the control after saiuDe, which it needs to drop its cursor
    // and repaint.
    return QDialog::eventFilter(watched, event);
}

// A key the focused control ignores travels up to the dialog, so teclaAntes may see the same key
// twice, first from the filter and then here. An override must therefore have no side effect on a
// key it does not take.
void DialogoTef::keyPressEvent(QKeyEvent *event)
{
    bool tomou = false;
    guardHandler(this, [&] { tomou = teclaAntes(event); });
    // ENTER and ESC are the window's own keys, never the dialog's default ones.
    if (!tomou && !ehEnter(event->key()) && event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void DialogoTef::closeEvent(QCloseEvent *event)
{
    // Only a result closes it.
    if (resultado_ == ModalResult::None)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Events already queued are handled before the show returns, and these may include input. Set-up
// that must come first, as in TefMemo, goes before the call to this method.
void DialogoTef::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QCoreApplication::processEvents();
}

// --- Menu ---

TefMenu::TefMenu(const ConjuntoTef &conjunto, QWidget *parent)
    : DialogoTef(conjunto, QStringLiteral("TefMenu"), parent)
{
    PnMenuOpcoesCabecalho = rotuloTef(this, QStringLiteral("PnMenuOpcoesCabecalho"), QString());
    TBMenu = new QStandardItemModel(0, 3, this);
    TBMenu->setHorizontalHeaderLabels({QStringLiteral("Descricao"), QStringLiteral("Valor"), QStringLiteral("Opcao")});
    PnMenuOpcoesOpcoes = new QTableView(this);
    PnMenuOpcoesOpcoes->setObjectName(QStringLiteral("PnMenuOpcoesOpcoes"));
    PnMenuOpcoesOpcoes->setModel(TBMenu);
    // The hidden columns are still read: teclaAntes matches digits against Valor, and
    // opcaoEscolhida returns Opcao.
    PnMenuOpcoesOpcoes->setColumnHidden(1, true);
    PnMenuOpcoesOpcoes->setColumnHidden(2, true);
    PnMenuOpcoesOpcoes->setColumnWidth(0, 379);
    PnMenuOpcoesOpcoes->horizontalHeader()->hide();
    PnMenuOpcoesOpcoes->verticalHeader()->hide();
    PnMenuOpcoesOpcoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PnMenuOpcoesOpcoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    PnMenuOpcoesOpcoes->setSelectionMode(QAbstractItemView::SingleSelection);
    PnMenuOpcoesOpcoes->setShowGrid(false);
    // Bold white text; the selected row black on white.
    QPalette cores = PnMenuOpcoesOpcoes->palette();
    // Both groups get the same colours so that the selected row looks the same when the window is
    // not the active one.
    for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
        cores.setColor(grupo, QPalette::Base, conjunto.cor);
        cores.setColor(grupo, QPalette::Text, Qt::white);
        cores.setColor(grupo, QPalette::Highlight, Qt::white);
        cores.setColor(grupo, QPalette::HighlightedText, Qt::black);
    }
    PnMenuOpcoesOpcoes->setPalette(cores);
    QFont negrito = PnMenuOpcoesOpcoes->font();
    negrito.setBold(true);
    PnMenuOpcoesOpcoes->setFont(negrito);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PnMenuOpcoesCabecalho);
    layout->addWidget(PnMenuOpcoesOpcoes, 1);
    vigiaControles();
}

// Replaces the whole list. Each entry is split at its first colon only: "2:Debito:a vista" gives
// the value "2" and shows "2 - Debito:a vista". An entry without a colon is shown whole and has an
// empty value, so no digit key can choose it.
void TefMenu::defineOpcoes(const QStringList &opcoes)
{
    TBMenu->removeRows(0, TBMenu->rowCount());
    for (qsizetype i = 0; i < opcoes.size(); ++i) {
        const QString &opcao = opcoes.at(i);
        const qsizetype doisPontos = opcao.indexOf(QLatin1Char(':'));
        const QString valor = doisPontos < 0 ? QString() : opcao.left(doisPontos);
        const QString descricao =
            doisPontos < 0 ? opcao : opcao.left(doisPontos) + QStringLiteral(" - ") + opcao.mid(doisPontos + 1);
        if (descricao.trimmed().isEmpty())
            continue;
        // The position stored is that of the list received, skipped entries included. For "1:A",
        // "", "2:B" the rows are 0 and 1 but the positions are 0 and 2, so a row number must not
        // be used in place of opcaoEscolhida.
        TBMenu->appendRow({new QStandardItem(descricao), new QStandardItem(valor),
                           new QStandardItem(QString::number(i))});
    }
    // Selecting a row also makes it current, which is what opcaoEscolhida reads; ENTER pressed at
    // once thus takes the first option.
    if (TBMenu->rowCount() > 0)
        PnMenuOpcoesOpcoes->selectRow(0);
}

// Reads the current row, not the selection. An empty menu has no current row and gives -1, so the
// caller must test for that before using the result as an index.
int TefMenu::opcaoEscolhida() const
{
    const QModelIndex atual = PnMenuOpcoesOpcoes->currentIndex();
    if (!atual.isValid())
        return -1;
    return TBMenu->item(atual.row(), 2)->text().toInt();
}

bool TefMenu::teclaAntes(QKeyEvent *evento)
{
    if (terminaComEnterOuEsc(evento, ModalResult::Ok, ModalResult::Cancel))
        return true;
    const int tecla = evento->key();
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) {
        // Qt's digit key codes equal the character codes: Qt::Key_5 is 0x35, which is "5".
        const QString digito(QChar{char16_t(tecla)});
        for (int linha = 0; linha < TBMenu->rowCount(); ++linha) {
            // The whole value must equal the one digit, so an option valued "10" is reached only
            // with the arrows and ENTER. With repeated values the first row is taken.
            if (TBMenu->item(linha, 1)->text() == digito) {
                // The row is selected before ending so that opcaoEscolhida gives this option and
                // not the one highlighted before.
                PnMenuOpcoesOpcoes->selectRow(linha);
                termina(ModalResult::Ok);
                break;
            }
        }
        // A digit that matches no option is taken as well, which keeps it from the table's search
        // by typing. Other keys, such as the arrows, are left to the table.
        return true;
    }
    return false;
}

// --- Operator notice ---

TefAvisoOperador::TefAvisoOperador(const ConjuntoTef &conjunto, QWidget *parent)
    : DialogoTef(conjunto, QStringLiteral("TefAvisoOperador"), parent)
{
    PnAguardaOperadorAviso = rotuloTef(this, QStringLiteral("PnAguardaOperadorAviso"),
                                       QStringLiteral("AVISO PARA OPERADOR LER"));
    PnAguardaOperadorRodape = rotuloTef(this, QStringLiteral("PnAguardaOperadorRodape"),
                                        QStringLiteral("TECLE ENTER PARA CONTINUAR"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PnAguardaOperadorAviso, 1);
    layout->addWidget(PnAguardaOperadorRodape);
    vigiaControles();
}

// The labels do not accept the focus, so keys normally arrive here from keyPressEvent and not from
// the filter. ESC is among the keys swallowed, so the notice cannot be dismissed with it.
bool TefAvisoOperador::teclaAntes(QKeyEvent *evento)
{
    if (ehEnter(evento->key()))
        termina(ModalResult::Ok);
    // Every other key is swallowed.
    return true;
}

// --- Confirmation ---

TefConfirmacao::TefConfirmacao(const ConjuntoTef &conjunto, QWidget *parent)
    : DialogoTef(conjunto, QStringLiteral("TefConfirmacao"), parent)
{
    PnConfirmacaoMensagem = rotuloTef(this, QStringLiteral("PnConfirmacaoMensagem"), conjunto.textoConfirmacao);
    PnConfirmacaoRodape = rotuloTef(this, QStringLiteral("PnConfirmacaoRodape"), conjunto.rodapeConfirmacao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PnConfirmacaoMensagem, 1);
    layout->addWidget(PnConfirmacaoRodape);
    vigiaControles();
}

bool TefConfirmacao::teclaAntes(QKeyEvent *evento)
{
    // Yes and No are the results here, not Ok and Cancel, so a caller must compare with those.
    return terminaComEnterOuEsc(evento, ModalResult::Yes, ModalResult::No);
}

// --- Text entry ---

TefEntraValor::TefEntraValor(const ConjuntoTef &conjunto, QWidget *parent)
    : DialogoTef(conjunto, QStringLiteral("TefEntraValor"), parent)
{
    PnEntraValorCabecalho = rotuloTef(this, QStringLiteral("PnEntraValorCabecalho"), QString());
    PnEntraValorEdit = campoTef(this, QStringLiteral("PnEntraValorEdit"), 0);
    // Gives the focus somewhere to go: with the edit as the only field, TAB would otherwise have
    // no control to move to and the edit would not be left.
    segue_ = botaoDeSaidaTef(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PnEntraValorCabecalho);
    layout->addWidget(PnEntraValorEdit);
    layout->addWidget(segue_);
    vigiaControles();
    PnEntraValorEdit->setFocus(Qt::OtherFocusReason);
}

// Sets the rules that PnEntraValorEditExit applies, so it must run before the user types. A
// minimum of 0 accepts an empty text, and a maximum of 0 or less keeps the limit the edit already
// has. A lower maximum also cuts any text already in the edit.
void TefEntraValor::defineCampo(int minimo, int maximo, int tipoCampo, const QString &senhaGerente)
{
    minimo_ = minimo;
    tipoCampo_ = tipoCampo;
    senhaGerente_ = senhaGerente;
    PnEntraValorEdit->setEchoMode(tipoCampo == 500 ? QLineEdit::Password : QLineEdit::Normal);
    if (maximo > 0)
        PnEntraValorEdit->setMaxLength(maximo);
}

// Runs from saiuDe when the focus leaves and directly from teclaAntes on ENTER. The password is
// tested before the length, so a wrong one gives only the password message.
bool TefEntraValor::PnEntraValorEditExit()
{
    const QString texto = PnEntraValorEdit->text().trimmed();
    if (tipoCampo_ == 500 && !verifyPassword(texto, senhaGerente_.trimmed())) {
        // Datacliente is a shared pointer that may be null; the message then goes through
        // showNotice.
        if (Datacliente)
            Datacliente->MensagemErro(SenhaIncorreta);
        else
            showNotice(SenhaIncorreta);
        // A wrong password is wiped so that it is typed again from the start; a text that is
        // merely too short is kept below so that it can be completed.
        PnEntraValorEdit->clear();
        PnEntraValorEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The length is counted without outer spaces: with a minimum of 4, "12  " counts as 2 and is
    // refused.
    if (texto.size() < minimo_) {
        const QString mensagem =
            QStringLiteral("O tamanho mínimo deste campo é de %1 caracter(es)!!!").arg(minimo_);
        if (Datacliente)
            Datacliente->MensagemErro(mensagem);
        else
            showNotice(mensagem);
        PnEntraValorEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TefEntraValor::saiuDe(QWidget *controle)
{
    // The returned value is not needed, since a refusal has already put the focus back on the
    // edit.
    if (controle == PnEntraValorEdit)
        PnEntraValorEditExit();
}

bool TefEntraValor::teclaAntes(QKeyEvent *evento)
{
    // ESC is tested first so that the dialog can be abandoned even when the text would be refused.
    if (evento->key() == Qt::Key_Escape) {
        termina(ModalResult::Cancel);
        return true;
    }
    if (ehEnter(evento->key())) {
        // The field is left first, so that its checks run; a refused field
        // keeps the dialog.
        if (focusWidget() == PnEntraValorEdit && !PnEntraValorEditExit())
            return true;
        // With the focus on the button, the edit was already checked when it was left, and a
        // refusal would have brought the focus back to it.
        termina(ModalResult::Ok);
        return true;
    }
    return false;
}

// --- Money entry ---

TefValorMonetario::TefValorMonetario(const ConjuntoTef &conjunto, QWidget *parent)
    : DialogoTef(conjunto, QStringLiteral("TefValorMonetario"), parent)
{
    PnMonetarioCabecalho = rotuloTef(this, QStringLiteral("PnMonetarioCabecalho"), QString());
    PnMonetarioValor = new CurrencyEdit(this);
    PnMonetarioValor->setObjectName(QStringLiteral("PnMonetarioValor"));
    PnMonetarioValor->setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));
    PnMonetarioValor->setValue(Money());
    PnMonetarioValor->clear();
    auto *segue = botaoDeSaidaTef(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PnMonetarioCabecalho);
    layout->addWidget(PnMonetarioValor);
    layout->addWidget(segue);
    vigiaControles();
    PnMonetarioValor->setFocus(Qt::OtherFocusReason);
}

// The amount is checked on ENTER whichever control has the focus, so this dialog does not need to
// override saiuDe.
bool TefValorMonetario::teclaAntes(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        termina(ModalResult::Cancel);
        return true;
    }
    if (ehEnter(evento->key())) {
        // An amount that does not read keeps the dialog (its notice given).
        if (!PnMonetarioValor->confere())
            return true;
        termina(ModalResult::Ok);
        return true;
    }
    return false;
}

// --- Long message ---

TefMemo::TefMemo(const ConjuntoTef &conjunto, QWidget *parent)
    : DialogoTef(conjunto, QStringLiteral("TefMemo"), parent)
{
    MemoConsulta = new QPlainTextEdit(this);
    MemoConsulta->setObjectName(QStringLiteral("MemoConsulta"));
    MemoConsulta->setReadOnly(true);
    MemoConsulta->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoRodape = rotuloTef(this, QStringLiteral("MemoRodape"), QStringLiteral("TECLE ENTER PARA CONTINUAR"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MemoConsulta, 1);
    layout->addWidget(MemoRodape);
    vigiaControles();
}

// Puts the cursor at the start so that a text filled in before showing is read from its first
// line. This comes before the base call because that one handles queued events.
void TefMemo::showEvent(QShowEvent *event)
{
    QTextCursor inicio = MemoConsulta->textCursor();
    inicio.movePosition(QTextCursor::Start);
    MemoConsulta->setTextCursor(inicio);
    MemoConsulta->setFocus(Qt::OtherFocusReason);
    DialogoTef::showEvent(event);
}

// ENTER and ESC are taken before the memo sees them; the remaining keys pass through, so the
// arrows and page keys still scroll.
bool TefMemo::teclaAntes(QKeyEvent *evento)
{
    return terminaComEnterOuEsc(evento, ModalResult::Ok, ModalResult::Cancel);
}

// --- Cheque ---

TefCheque::TefCheque(const ConjuntoTef &conjunto, QWidget *parent)
    : DialogoTef(conjunto, QStringLiteral("TefCheque"), parent)
{
    PnChequeCabecalho = rotuloTef(this, QStringLiteral("PnChequeCabecalho"),
                                  QStringLiteral("Faça leitura do CMC-7 ou preencha os dados do cheque"));
    PnChequeCMC7 = campoTef(this, QStringLiteral("PnChequeCMC7"), 0);
    // The limits of these eight fields are the widths PnChequeC3Exit pads to, 3, 3, 4, 1, 10, 1, 6
    // and 1; a change must be made in both places.
    PnChequeComp = campoTef(this, QStringLiteral("PnChequeComp"), 3);
    PnChequeBanco = campoTef(this, QStringLiteral("PnChequeBanco"), 3);
    PnChequeAgencia = campoTef(this, QStringLiteral("PnChequeAgencia"), 4);
    PnChequeC1 = campoTef(this, QStringLiteral("PnChequeC1"), 1);
    PnChequeConta = campoTef(this, QStringLiteral("PnChequeConta"), 10);
    PnChequeC2 = campoTef(this, QStringLiteral("PnChequeC2"), 1);
    PnChequeChqNum = campoTef(this, QStringLiteral("PnChequeChqNum"), 6);
    PnChequeC3 = campoTef(this, QStringLiteral("PnChequeC3"), 1);
    segue_ = botaoDeSaidaTef(this);

    auto *grade = new QGridLayout(this);
    grade->addWidget(PnChequeCabecalho, 0, 0, 1, 8);
    grade->addWidget(rotuloTef(this, QString(), QStringLiteral("Código CMC-7"), false), 1, 0, 1, 2);
    grade->addWidget(PnChequeCMC7, 1, 2, 1, 6);
    const std::pair<const char16_t *, QLineEdit *> campos[] = {
        {u"Comp", PnChequeComp},   {u"Banco", PnChequeBanco}, {u"Agência", PnChequeAgencia},
        {u"C1", PnChequeC1},       {u"Conta", PnChequeConta}, {u"C2", PnChequeC2},
        {u"Cheque n°", PnChequeChqNum}, {u"C3", PnChequeC3}};
    int coluna = 0;
    for (const auto &[titulo, campo] : campos) {
        grade->addWidget(rotuloTef(this, QString(), QString::fromUtf16(titulo), false), 2, coluna);
        grade->addWidget(campo, 3, coluna);
        ++coluna;
    }
    grade->addWidget(segue_, 4, 7);
    // ENTER moves with focusNextChild, so this chain is also the typing order. The button comes
    // last so that C3 has a control to pass the focus to, which is what triggers its check.
    setTabOrder(PnChequeCMC7, PnChequeComp);
    QWidget *anterior = PnChequeComp;
    for (QWidget *proximo : std::initializer_list<QWidget *>{PnChequeBanco, PnChequeAgencia, PnChequeC1, PnChequeConta,
                                                             PnChequeC2, PnChequeChqNum, PnChequeC3, segue_}) {
        setTabOrder(anterior, proximo);
        anterior = proximo;
    }
    vigiaControles();
    connect(PnChequeCMC7, &QLineEdit::textChanged, this, safeSlot(this, [this] { PnChequeCMC7Change(); }));
    PnChequeCMC7->setFocus(Qt::OtherFocusReason);
}

// Follows the order on screen; PnChequeC3Exit relies on it to stop at the first blank field.
QList<QLineEdit *> TefCheque::digitados() const
{
    return {PnChequeComp, PnChequeBanco, PnChequeAgencia, PnChequeC1,
            PnChequeConta, PnChequeC2, PnChequeChqNum, PnChequeC3};
}

// Clearing a filled CMC-7 field fires textChanged, and PnChequeCMC7Change then enables the typed
// fields again. The answer is left untouched.
void TefCheque::limpaTudo()
{
    PnChequeCMC7->clear();
    for (QLineEdit *campo : digitados())
        campo->clear();
}

void TefCheque::PnChequeCMC7Change()
{
    const bool comLinha = !PnChequeCMC7->text().trimmed().isEmpty();
    for (QLineEdit *campo : digitados()) {
        if (comLinha)
            campo->clear();
        // Disabled fields are skipped by the focus, so with a line present ENTER goes from the
        // CMC-7 field straight to the button, and leaving the field builds the answer.
        campo->setEnabled(!comLinha);
    }
}

void TefCheque::PnChequeCMC7Exit()
{
    const QString linha = PnChequeCMC7->text().trimmed();
    if (linha.isEmpty())
        return;
    // A line the parser refuses raises here: its message is shown by the
    // handlers' guard, and no answer is built.
    const LinhaCMC7 lida = LinhaCMC7::le(linha);
    PnChequeComp->setText(lida.compensacao);
    PnChequeBanco->setText(lida.banco);
    PnChequeAgencia->setText(lida.agencia);
    PnChequeConta->setText(lida.conta);
    PnChequeChqNum->setText(lida.cheque);
    PnChequeC1->clear();
    PnChequeC2->clear();
    PnChequeC3->clear();
    // The answer carries the trimmed line itself, not the parts placed in the fields, which
    // limpaTudo empties right after.
    resposta_ = QStringLiteral("1:") + linha;
    limpaTudo();
}

// Runs when C3 is left in either direction. At the first blank field it gives the notice, moves
// the focus there and builds no answer, so ENTER cannot end the dialog yet.
void TefCheque::PnChequeC3Exit()
{
    for (QLineEdit *campo : digitados()) {
        if (campo->text().trimmed().isEmpty()) {
            showNotice(CampoObrigatorio);
            campo->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Each field left-padded with zeros to its width, or cut to its first characters.
    const auto largura = [](const QLineEdit *campo, int tamanho) {
        // For example, "123" with width 4 becomes "0123", and "4567" with width 10 becomes
        // "0000004567". The spaces are trimmed first, so they do not count towards the width.
        const QString texto = campo->text().trimmed();
        return texto.size() < tamanho ? QString(tamanho - texto.size(), QLatin1Char('0')) + texto
                                      : texto.left(tamanho);
    };
    // The order and widths are the format of the answer: 2 characters of prefix and 29 of data, 31
    // in all. The fields are cleared only after they have been read here.
    resposta_ = QStringLiteral("0:") + largura(PnChequeComp, 3) + largura(PnChequeBanco, 3)
                + largura(PnChequeAgencia, 4) + largura(PnChequeC1, 1) + largura(PnChequeConta, 10)
                + largura(PnChequeC2, 1) + largura(PnChequeChqNum, 6) + largura(PnChequeC3, 1);
    limpaTudo();
}

// Only these two fields end a way of filling in the cheque; leaving the others checks nothing.
void TefCheque::saiuDe(QWidget *controle)
{
    if (controle == PnChequeCMC7)
        PnChequeCMC7Exit();
    else if (controle == PnChequeC3)
        PnChequeC3Exit();
}

bool TefCheque::teclaAntes(QKeyEvent *evento)
{
    const int tecla = evento->key();
    if (tecla == Qt::Key_Escape) {
        termina(ModalResult::Cancel);
        return true;
    }
    if (ehEnter(tecla)) {
        // The field is left first (its checks run and the answer is built
        // there); only an answer ends the dialog.
        avancaFoco();
        // On an empty CMC-7 field, or on a field before C3, ENTER has only moved the focus. On the
        // button the focus stays, and an answer built earlier, for instance by leaving with TAB,
        // ends the dialog.
        if (!resposta_.isEmpty())
            termina(ModalResult::Ok);
        return true;
    }
    // The button is not a QLineEdit and C3 is exempt by name, so neither is filtered; C3 accepts
    // any character.
    if (conjunto_.filtraCheque && qobject_cast<QLineEdit *>(focusWidget()) && focusWidget() != PnChequeC3) {
        const QString texto = evento->text();
        const bool digito = texto.size() == 1 && texto.at(0) >= QLatin1Char('0') && texto.at(0) <= QLatin1Char('9');
        const bool permitida = digito || tecla == Qt::Key_Backspace || tecla == Qt::Key_Delete;
        // A key that produces no text, such as an arrow, passes, so the cursor can still move; a
        // letter is taken here and does not reach the field.
        if (!permitida && !texto.isEmpty())
            return true;
    }
    return false;
}

} // namespace dolvero::pos
