#include "backoffice/dialogos/TProgresso.h"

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
    if (Progresso == this)
        Progresso = nullptr;
}

} // namespace dolvero::retaguarda
