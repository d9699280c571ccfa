/*
 * Asks for a password and reports the outcome through the modal result. The dialog filters the
 * events of Edit1: ENTER and ESC go to Edit1KeyDown, other keys reach the edit as usual. The
 * stored password comes from the function given to the constructor, which must hold a callable,
 * since ENTER calls it without a test.
 */
#include "pos/dialogos/TSenhaGerente.h"

#include "common/seguranca/Password.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/HandlerGuard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dolvero::pos {

TSenhaGerente::TSenhaGerente(SenhaGuardada senhaGuardada, QWidget *parent)
    : QDialog(parent)
    , senhaGuardada_(std::move(senhaGuardada))
{
    setObjectName(QStringLiteral("SenhaGerente"));
    setWindowTitle(QStringLiteral("Senha-Gerente"));
    makeBorderless(*this);
    paintPanel(*this, QColor(0, 0, 128), Qt::white);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);

    Label1 = new QLabel(QStringLiteral("Digite a Senha-Gerente"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont fonte = Label1->font();
    fonte.setBold(true);
    fonte.setPointSize(14);
    Label1->setFont(fonte);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Edit1->setAlignment(Qt::AlignCenter);
    // Key presses go to the focused edit first, so the dialog watches for them there.
    Edit1->installEventFilter(this);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(Label2);
    resize(360, 150);
    Edit1->setFocus();
}

bool TSenhaGerente::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            guardHandler(this, [&] { Edit1KeyDown(key); });
            // Consumed, so neither the edit nor QDialog acts on the key again.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSenhaGerente::Edit1KeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        endModal(*this, ModalResult::Cancel);
        return;
    }
    // The stored password is fetched on each ENTER for the mode set at that moment, so setModo
    // also takes effect after construction. The mode changes no label here.
    const bool confere = verifyPassword(Edit1->text(), senhaGuardada_(modo_));
    // A wrong password ends the dialog too; asking again is up to the caller.
    endModal(*this, confere ? ModalResult::Ok : ModalResult::No);
}

} // namespace dolvero::pos
