/*
 * Asks for an employee and a password and, when both hold, starts the session through DadosLogin.
 * The constructor builds the widgets and then runs FormCreate, which fills the combo box and
 * funcionarios_ in the same order, so an index in one is valid in the other. OKBtnClick refuses or
 * logs in, and the key filter turns ENTER into a step to the next control or, from the password,
 * into OK. logado_ tells whether a session started, and fechado_ keeps the closing steps from
 * running twice.
 */
#include "common/login/TPasswordDlg.h"

#include "common/seguranca/Password.h"
#include "common/processo/Clock.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dolvero {

namespace {

// No value means that the account does not expire: OKBtnClick then skips the date check.
std::optional<QDateTime> expiracaoDe(const fb::Row &linha)
{
    const std::optional<QDateTime> valor = fb::toDateTime(linha[QStringLiteral("EXPIRACAO")]);
    // An account saved with no expiry holds the empty date.
    if (!valor || !valor->isValid() || fb::isEmptyDate(valor->date()))
        return std::nullopt;
    return valor;
}

} // namespace

// The lines form a single condition, so the first must open with WHERE and the others with OR. One
// right is enough to be listed, and COALESCE makes a null right count as 'N'.
QStringList TPasswordDlg::filtroFuncionarios(Programa programa)
{
    if (programa == Programa::PontoDeVenda)
        return {QStringLiteral("WHERE COALESCE(ADMINISTRADOR, 'N') = 'Y'"),
                QStringLiteral("OR COALESCE(PDV, 'N') = 'Y'")};
    return {QStringLiteral("WHERE COALESCE(ADMINISTRADOR, 'N') = 'Y'"),
            QStringLiteral("OR COALESCE(CADASTRO, 'N') = 'Y'"),
            QStringLiteral("OR COALESCE(FINANCEIROS, 'N') = 'Y'"),
            QStringLiteral("OR COALESCE(RELATORIOS, 'N') = 'Y'"),
            QStringLiteral("OR COALESCE(ESTOQUE, 'N') = 'Y'"),
            QStringLiteral("OR COALESCE(FISCAL, 'N') = 'Y'"),
            QStringLiteral("OR COALESCE(CANCELAMENTOS, 'N') = 'Y'")};
}

TPasswordDlg::TPasswordDlg(DadosLogin &dados, Programa programa, QWidget *janelaPrincipal, QWidget *parent)
    : QDialog(parent)
    , dados_(dados)
    , programa_(programa)
    , janelaPrincipal_(janelaPrincipal)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Senha de Acesso ao Sistema"));

    Label1 = new QLabel(QStringLiteral("Entre com a Senha de Acesso ao Sistema"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont fonte = Label1->font();
    fonte.setBold(true);
    Label1->setFont(fonte);

    Label2 = new QLabel(QStringLiteral("Nome de Usuário"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    Label2->setBuddy(DBLookupComboBox1);

    Label3 = new QLabel(QStringLiteral("Senha"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    edit1 = new QLineEdit(this);
    edit1->setObjectName(QStringLiteral("edit1"));
    edit1->setEchoMode(QLineEdit::Password);
    edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Label3->setBuddy(edit1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Cancelar"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto *campos = new QGridLayout;
    campos->addWidget(Label2, 0, 0);
    campos->addWidget(DBLookupComboBox1, 0, 1);
    campos->addWidget(Label3, 1, 0);
    campos->addWidget(edit1, 1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(OKBtn);
    botoes->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    setTabOrder(DBLookupComboBox1, edit1);
    setTabOrder(edit1, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    // The form sees every key first.
    for (QWidget *controle : {static_cast<QWidget *>(DBLookupComboBox1), static_cast<QWidget *>(edit1),
                              static_cast<QWidget *>(OKBtn), static_cast<QWidget *>(CancelBtn)})
        controle->installEventFilter(this);

    connect(OKBtn, &QPushButton::clicked, this, safeSlot(this, [this] { OKBtnClick(); }));
    connect(CancelBtn, &QPushButton::clicked, this, safeSlot(this, [this] { CancelBtnClick(); }));

    // A failing query is reported and the dialog still opens, with an empty list on which OK can
    // only answer that no user is selected.
    guardHandler(this, [this] { FormCreate(); });
    DBLookupComboBox1->setFocus();
}

void TPasswordDlg::FormCreate()
{
    logado_ = false;
    funcionarios_.clear();
    DBLookupComboBox1->clear();
    const std::vector<fb::Row> linhas = dados_.abreFuncionariosLogin(filtroFuncionarios(programa_));
    for (const fb::Row &linha : linhas) {
        // Both containers grow by one entry per row; skipping or sorting in only one of them would
        // check the password of another employee.
        Funcionario funcionario{UsuarioSessao::deLinha(linha), linha.string(QStringLiteral("SENHA")), expiracaoDe(linha)};
        DBLookupComboBox1->addItem(funcionario.usuario.nome);
        funcionarios_.push_back(std::move(funcionario));
    }
    // Adding to an empty combo box selects its first item, so the selection is undone here and the
    // operator has to choose a name.
    DBLookupComboBox1->setCurrentIndex(-1);
    QCoreApplication::processEvents();
}

// The focus returns to the emptied password field, which also makes OK the default button again
// through edit1Enter.
void TPasswordDlg::recusa(const QString &mensagem)
{
    showNotice(mensagem);
    edit1->clear();
    edit1->setFocus();
}

void TPasswordDlg::OKBtnClick()
{
    const int escolhido = DBLookupComboBox1->currentIndex();
    // The index is -1 until a name is chosen. The bounds are checked because it is used on
    // funcionarios_ below.
    if (DBLookupComboBox1->currentText().trimmed().isEmpty() || escolhido < 0
        || escolhido >= int(funcionarios_.size())) {
        showNotice(QStringLiteral("Nenhum usuário foi selecionado!!!"));
        return;
    }
    const Funcionario &funcionario = funcionarios_[std::size_t(escolhido)];
    // The password comes before the expiry, so only someone who knows it learns that the account
    // has expired.
    if (!verifyPassword(edit1->text(), funcionario.senha)) {
        recusa(QStringLiteral("Senha Incorreta !!!"));
        return;
    }
    // An expiry without a time of day is its midnight: the account is refused
    // on its expiry day.
    if (funcionario.expiracao && !(*funcionario.expiracao > Clock::now())) {
        // Equal times are refused too: with an expiry of 10 March at 00:00, a login at 23:59 on
        // the 9th passes and one at 00:00 on the 10th does not.
        recusa(QStringLiteral("Tempo Limite do Usuário expirado !!!"));
        return;
    }

    // A session that cannot start (a lost connection) leaves the dialog as it
    // was: the error is shown and the operator may try again or leave.
    dados_.iniciaSessao(funcionario.usuario);
    // Done only after iniciaSessao has returned. With OK disabled, events handled during the
    // closing steps cannot start a second session.
    OKBtn->setEnabled(false);
    logado_ = true;
    usuario_ = funcionario.usuario;
    // The dialog ends by hiding, not by accept(), so its result code does not tell of the login;
    // logado_ and usuario_ do.
    hide();
    if (janelaPrincipal_) {
        janelaPrincipal_->show();
        janelaPrincipal_->repaint();
    }
    // Set before FormClose, which handles pending events: a reject() arriving then must not run it
    // again.
    fechado_ = true;
    FormClose();
    close();
}

void TPasswordDlg::CancelBtnClick()
{
    if (janelaPrincipal_)
        janelaPrincipal_->close();
    // Ends through reject(), as the window's close button does, so FormClose runs for both.
    reject();
}

void TPasswordDlg::reject()
{
    if (!fechado_) {
        // Set first because closing the main window or handling events in FormClose may lead back
        // here.
        fechado_ = true;
        guardHandler(this, [this] { FormClose(); });
    }
    QDialog::reject();
}

void TPasswordDlg::FormClose()
{
    // After a login the session already started; without one the program ends.
    if (!logado_ && janelaPrincipal_)
        janelaPrincipal_->close();
    QCoreApplication::processEvents();
}

bool TPasswordDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit1) {
        // Focus events are only observed; they go on to the field, which needs them for its
        // cursor.
        if (event->type() == QEvent::FocusIn)
            guardHandler(this, [this] { edit1Enter(); });
        else if (event->type() == QEvent::FocusOut)
            guardHandler(this, [this] { edit1Exit(); });
    }
    if (event->type() == QEvent::KeyPress) {
        // Stays false if FormKeyDown raises, and the key then reaches the control as usual.
        bool tratada = false;
        guardHandler(this, [&] { tratada = FormKeyDown(watched, static_cast<QKeyEvent *>(event)); });
        if (tratada)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true when the key is used up here. From the closed combo box, ENTER moves to the
// password field, whose edit1Enter makes OK the default; a second ENTER then clicks it.
bool TPasswordDlg::FormKeyDown(QObject *alvo, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (qobject_cast<QAbstractButton *>(alvo))
        return false; // a button takes ENTER as a press
    if (auto *combo = qobject_cast<QComboBox *>(alvo); combo && combo->view()->isVisible())
        return false; // ENTER picks the name in the open list
    if (alvo == edit1 && OKBtn->isDefault()) {
        // While OK is disabled the key is still used up, so it neither clicks nor moves the focus.
        if (OKBtn->isEnabled())
            OKBtn->click();
        return true;
    }
    focusNextChild();
    return true;
}

void TPasswordDlg::edit1Enter()
{
    // FormKeyDown reads this flag to decide between clicking OK and moving on, so it must follow
    // the focus of the password field.
    OKBtn->setDefault(true);
}

void TPasswordDlg::edit1Exit()
{
    OKBtn->setDefault(false);
}

} // namespace dolvero
