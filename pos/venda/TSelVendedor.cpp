/*
 * Asks for a salesperson code and stays open until a known one is shown. Leaving Edit1, with the
 * mouse, Tab or Enter, reaches Edit1Exit through eventFilter, which looks the code up and shows
 * the name. Whether Label2 is hidden is the state the other methods share: the button, reject and
 * closeEvent test it before letting the dialog end. done then puts the shared TBFuncionarios query
 * back on the session user.
 */
#include "pos/venda/TSelVendedor.h"

#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dolvero::pos {

TSelVendedor::TSelVendedor(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("SelVendedor"));
    setWindowTitle(QStringLiteral("Seleção de Vendedor"));

    Label1 = new QLabel(QStringLiteral("Código do Vendedor:"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    BitBtn1 = new QPushButton(QStringLiteral("Selecionar Vendedor"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 0, 1);
    layout->addWidget(Label2, 1, 0, 1, 2);
    layout->addWidget(BitBtn1, 2, 1, Qt::AlignRight);
    resize(420, 140);

    Edit1->installEventFilter(this);
    BitBtn1->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));

    if (const std::optional<UsuarioSessao> &usuario = dm_.usuarioSessao())
        usuario_ = usuario->codigo;
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TSelVendedor::recusa(const QString &mensagem)
{
    showNotice(mensagem);
    Label2->hide();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TSelVendedor::Edit1Exit()
{
    bool numero = false;
    // toInt fails on blank text, on "12a" and on numbers beyond int, so these share the refusal; 0
    // and negative numbers pass and are left to the lookup.
    const int codigo = Edit1->text().trimmed().toInt(&numero);
    if (!numero)
        return recusa(QStringLiteral("Código Inválido!!!"));
    Consulta &funcionarios = dm_.TBFuncionarios;
    funcionarios.abre();
    if (!funcionarios.localiza(QStringLiteral("CODIGO"), std::int64_t(codigo)))
        return recusa(QStringLiteral("Código Inexistente no sistema!!!"));
    codigoMostrado_ = codigo;
    Label2->setText(funcionarios.linhaAtual()->string(QStringLiteral("NOME")));
    Label2->show();
}

void TSelVendedor::BitBtn1Click()
{
    if (Label2->isHidden()) {
        showNotice(QStringLiteral("Não existe nenhum vendedor selecionado!!!"));
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // CodigoAtendente is set before the signal and before endModal, so it is already filled in for
    // the signal's receivers and when the modal call returns.
    CodigoAtendente = codigoMostrado_;
    emit vendedorEscolhido(codigoMostrado_);
    endModal(*this, ModalResult::Ok);
}

// QDialog routes Esc here; with no employee shown the key does nothing.
void TSelVendedor::reject()
{
    if (!Label2->isHidden())
        QDialog::reject();
}

void TSelVendedor::closeEvent(QCloseEvent *event)
{
    if (Label2->isHidden()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TSelVendedor::done(int resultado)
{
    // Runs for Ok and cancelling alike, before QDialog::done emits finished. Without a session
    // user at creation, the query stays where the last search left it.
    if (usuario_) {
        guardHandler(this, [this] {
            dm_.TBFuncionarios.abre();
            dm_.TBFuncionarios.localiza(QStringLiteral("CODIGO"), *usuario_);
        });
    }
    QDialog::done(resultado);
}

bool TSelVendedor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent *>(event)->reason();
        // Only when the focus goes to another control of the form.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            guardHandler(this, [this] { Edit1Exit(); });
    } else if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // Moving the focus fires the FocusOut branch above, so Enter checks the code as Tab does.
        // Returning true keeps the key from the dialog, where it would press the default button.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::pos
