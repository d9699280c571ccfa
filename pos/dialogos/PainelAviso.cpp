/*
 * Lays out the shared notice and routes its events. keyPressEvent passes each key, under
 * guardHandler, to the derived FormKeyDown, which can leave ENTER and ESC to respondeSimNao.
 * closeEvent consults soPorTecla_, which a derived constructor sets through fechaSoPorTecla.
 */
#include "pos/dialogos/PainelAviso.h"

#include "common/janelas/DialogHost.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/HandlerGuard.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSize>
#include <QVBoxLayout>

namespace dolvero::pos {

PainelAviso::PainelAviso(const QString &nome, const QString &teclas, int pontos, const QSize &tamanho,
                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(nome);
    makeBorderless(*this, true);
    paintPanel(*this, Qt::red, Qt::white);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont fonte = Label1->font();
    fonte.setBold(true);
    fonte.setPointSize(pontos);
    Label1->setFont(fonte);

    Label2 = new QLabel(teclas, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    // Stretch 1 gives Label1 the spare height, so Label2 stays at the bottom.
    layout->addWidget(Label1, 1);
    layout->addWidget(Label2);
    resize(tamanho);
}

void PainelAviso::textoDoChamador()
{
    Label1->setWordWrap(true);
    // Copies the font as it is now: with pontos 12 both labels are bold at 12 points, and a later
    // change to Label1's font does not reach Label2.
    Label2->setFont(Label1->font());
}

bool PainelAviso::respondeSimNao(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        endModal(*this, ModalResult::Yes);
        return true;
    case Qt::Key_Escape:
        endModal(*this, ModalResult::No);
        return true;
    default:
        return false;
    }
}

// QDialog::keyPressEvent is not called, so ESC rejects nothing unless FormKeyDown acts on it.
void PainelAviso::keyPressEvent(QKeyEvent *event)
{
    guardHandler(this, [&] { FormKeyDown(event); });
}

void PainelAviso::closeEvent(QCloseEvent *event)
{
    if (soPorTecla_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace dolvero::pos
