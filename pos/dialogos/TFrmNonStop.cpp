/*
 * Shows the progress of a load and takes the place of an open message window meanwhile. The
 * constructor saves that window's message and closes it through the shared JanelaAguarde; when the
 * dialog ends, the message goes back to AguardaImpressao. Both closeEvent and the finished signal
 * lead to encerra, where fechada_ lets only the first call through. The JanelaAguarde is held by
 * reference, so it must outlive the dialog.
 */
#include "pos/dialogos/TFrmNonStop.h"

#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dialogos/TFrmMensagem.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace dolvero::pos {

namespace {

QList<TFrmNonStop *> &janelasNonStop()
{
    static QList<TFrmNonStop *> lista;
    return lista;
}

QLabel *rotulo(QWidget *pai, const char *nome, const QString &texto)
{
    auto *label = new QLabel(texto, pai);
    label->setObjectName(QString::fromLatin1(nome));
    label->setAlignment(Qt::AlignCenter);
    QPalette paleta = label->palette();
    paleta.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(paleta);
    QFont fonte = label->font();
    fonte.setBold(true);
    label->setFont(fonte);
    return label;
}

} // namespace

TFrmNonStop::TFrmNonStop(JanelaAguarde &janela, QWidget *parent)
    : QDialog(parent)
    , janela_(janela)
{
    setObjectName(QStringLiteral("FrmNonStop"));
    setAttribute(Qt::WA_DeleteOnClose);
    makeBorderless(*this);

    Label1 = rotulo(this, "Label1", QStringLiteral("Aguarde... Carga do Non-Stop em andamento."));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Label2 = rotulo(this, "Label2", QStringLiteral("Sincronizando a Tabela XXXXX"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(Label1);
    layout->addWidget(Gauge1);
    layout->addWidget(Label2);
    resize(480, 160);

    janelasNonStop().append(this);
    // Ended by close() or by done(): either way it runs FormClose once.
    connect(this, &QDialog::finished, this, [this] { encerra(); });
    guardHandler(this, [this] { FormCreate(); });
}

TFrmNonStop::~TFrmNonStop()
{
    janelasNonStop().removeAll(this);
}

// Closed windows still waiting for deletion remain in the list, so fechada_ filters them out.
TFrmNonStop *TFrmNonStop::aberta()
{
    const QList<TFrmNonStop *> &lista = janelasNonStop();
    for (auto it = lista.crbegin(); it != lista.crend(); ++it) {
        if (!(*it)->fechada_)
            return *it;
    }
    return nullptr;
}

void TFrmNonStop::FormCreate()
{
    if (TFrmMensagem *mensagem = TFrmMensagem::aberta()) {
        // The message as the wait window was given it, so that it comes back
        // looking the same.
        mensagemGuardada_ = mensagem->mensagem();
        janela_.FimImpressao();
    }
}

void TFrmNonStop::FormClose()
{
    // Empty when no message window was open at creation, and then nothing is brought back.
    if (!mensagemGuardada_.isEmpty())
        janela_.AguardaImpressao(mensagemGuardada_, 1);
}

void TFrmNonStop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Rounding up leaves no gap at the bottom: a height of 300 gives (300 + 255) / 256 = 2, so the
    // bands span 512 pixels, those past the edge are clipped and the last visible green is 149.
    const int altura = alturaFaixa(height());
    for (int faixa = 0; faixa < 256; ++faixa)
        painter.fillRect(0, faixa * altura, width(), altura, QColor(0, faixa, 0));
}

void TFrmNonStop::keyPressEvent(QKeyEvent *event)
{
    // No key closes it: its user closes it when the work ends.
    event->accept();
}

void TFrmNonStop::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // A hidden dialog can close without emitting finished, so encerra is called here too.
    if (event->isAccepted())
        encerra();
}

void TFrmNonStop::encerra()
{
    if (fechada_)
        return;
    // Set before FormClose, because AguardaImpressao processes events and could lead back here.
    fechada_ = true;
    guardHandler(this, [this] { FormClose(); });
}

} // namespace dolvero::pos
