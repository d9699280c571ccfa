/*
 * Shows how far a long run has got while the run itself holds the thread. ProgressoAberto opens a
 * window and passes text and steps on to it; its QPointer turns null when the window is deleted,
 * so later calls do nothing. The global Progresso is set and cleared by the windows themselves.
 */
#include "backoffice/dialogos/TProgresso.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TProgresso *Progresso = nullptr;

TProgresso::TProgresso(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Progresso"));
    setWindowTitle(QStringLiteral("Aguarde o Processamento..."));
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel(QStringLiteral("Processando dados..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: navy; }"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Gauge1);
    setFixedSize(420, 90);

    Progresso = this;
}

TProgresso::~TProgresso()
{
    // A newer window may have taken the pointer over; the older one then leaves it alone.
    if (Progresso == this)
        Progresso = nullptr;
}

ProgressoAberto::ProgressoAberto(QWidget *parent, const QString &texto, int maximo) : janela_(new TProgresso(parent))
{
    janela_->Label1->setText(texto);
    janela_->Gauge1->setMaximum(maximo);
    janela_->Gauge1->setValue(0);
    janela_->show();
}

ProgressoAberto::~ProgressoAberto()
{
    fecha();
}

void ProgressoAberto::texto(const QString &texto)
{
    if (janela_)
        janela_->Label1->setText(texto);
}

void ProgressoAberto::posicao(int feitos, int total)
{
    if (!janela_)
        return;
    // The maximum goes first because QProgressBar ignores a value outside its range: 180 of 250
    // would be lost while the maximum was still 100.
    janela_->Gauge1->setMaximum(total);
    janela_->Gauge1->setValue(feitos);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressoAberto::avanca()
{
    // At the maximum, one step more is out of range and the gauge stays where it is.
    if (janela_)
        posicao(janela_->Gauge1->value() + 1, janela_->Gauge1->maximum());
}

void ProgressoAberto::fecha()
{
    if (janela_)
        janela_->close();
}

} // namespace dolvero::retaguarda
