/*
 * Shows a birthday greeting, five centred lines on a red panel, whose title blinks until a key is
 * pressed. The constructor builds the labels with rotulo and starts Timer1; each tick reaches
 * Timer1Timer, which flips the title, while keyPressEvent leads to FormKeyDown, which closes the
 * window.
 */
#include "pos/dialogos/TAniversario.h"

#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/HandlerGuard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace dolvero::pos {

namespace {

QLabel *rotulo(QWidget *pai, const char *nome, const QString &texto, int pontos)
{
    auto *label = new QLabel(texto, pai);
    label->setObjectName(QString::fromLatin1(nome));
    label->setAlignment(Qt::AlignCenter);
    QFont fonte = label->font();
    fonte.setBold(true);
    fonte.setPointSize(pontos);
    label->setFont(fonte);
    return label;
}

} // namespace

TAniversario::TAniversario(const QString &nomeEmpresa, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Aniversario"));
    makeBorderless(*this);
    paintPanel(*this, Qt::red, Qt::white);

    Label1 = rotulo(this, "Label1", QStringLiteral("FELIZ ANIVERSÁRIO !!!"), 22);
    Label2 = rotulo(this, "Label2", QStringLiteral("São os mais sinceros votos de "), 12);
    Label3 = rotulo(this, "Label3", nomeEmpresa, 14);
    Label4 = rotulo(this, "Label4", QStringLiteral("para o amigo de hoje e sempre"), 12);
    // Starts empty; the other four lines get their text here.
    Label5 = rotulo(this, "Label5", QString(), 16);

    // The blinking title keeps its place while hidden.
    QSizePolicy politica = Label1->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    Label1->setSizePolicy(politica);

    auto *layout = new QVBoxLayout(this);
    for (QLabel *label : {Label1, Label2, Label3, Label4, Label5})
        layout->addWidget(label);
    resize(520, 260);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    // Half a second shown and half a second hidden make one blink per second.
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, safeSlot(this, [this] { Timer1Timer(); }));
    Timer1.start();
}

void TAniversario::Timer1Timer()
{
    // isHidden reads the label's own state, whereas isVisible would also be false while the dialog
    // itself is not shown.
    Label1->setVisible(Label1->isHidden());
}

void TAniversario::keyPressEvent(QKeyEvent *event)
{
    guardHandler(this, [&] { FormKeyDown(event); });
}

void TAniversario::FormKeyDown(QKeyEvent *)
{
    // The key is not tested, so even SHIFT alone closes the greeting.
    close();
}

} // namespace dolvero::pos
