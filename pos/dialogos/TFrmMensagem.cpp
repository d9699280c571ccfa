/*
 * Shows a wait window during slow work and a modal panel for errors. Each TFrmMensagem enters
 * itself in a static list on construction and leaves it on destruction; aberta() searches that
 * list, so JanelaAguarde keeps no window pointer of its own. AguardaImpressao prepares a window
 * and starts the timer, AguardaTimer shows it, and FimImpressao stops the timer, allows closing
 * and closes it. MensagemErro ends the wait first, then runs a separate window modally.
 */
#include "pos/dialogos/TFrmMensagem.h"

#include "common/janelas/DialogHost.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/HandlerGuard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QVBoxLayout>

namespace dolvero::pos {

namespace {

const QColor Verde(0, 128, 0);

// The windows alive, oldest first.
QList<TFrmMensagem *> &janelasMensagem()
{
    static QList<TFrmMensagem *> lista;
    return lista;
}

} // namespace

TFrmMensagem::TFrmMensagem(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMensagem"));
    makeBorderless(*this);
    paintPanel(*this, Verde, Qt::white);

    Panel1 = new QLabel(QStringLiteral("Aguarde... Imprimindo Dados"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    paintPanel(*Panel1, Verde.darker(130), Qt::white);
    QFont fonteTitulo = Panel1->font();
    fonteTitulo.setBold(true);
    fonteTitulo.setPointSize(14);
    Panel1->setFont(fonteTitulo);
    Panel1->setMinimumHeight(32);

    Memo1 = new QLabel(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Memo1->setWordWrap(true);
    // Markup in a message is shown as typed; by default QLabel would guess whether the text is
    // rich text.
    Memo1->setTextFormat(Qt::PlainText);
    QFont fonteTexto = Memo1->font();
    fonteTexto.setBold(true);
    fonteTexto.setPointSize(12);
    Memo1->setFont(fonteTexto);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Panel1);
    layout->addWidget(Memo1, 1);
    resize(560, 200);

    janelasMensagem().append(this);
}

TFrmMensagem::~TFrmMensagem()
{
    janelasMensagem().removeAll(this);
}

QString TFrmMensagem::texto() const
{
    return Memo1->text();
}

void TFrmMensagem::setTexto(const QString &texto)
{
    Memo1->setText(texto);
}

// TFrmNonStop hands this back to AguardaImpressao, which adds the leading breaks again; with
// texto() they would double.
QString TFrmMensagem::mensagem() const
{
    return mensagem_.isEmpty() ? texto() : mensagem_;
}

void TFrmMensagem::setMensagem(const QString &mensagem)
{
    mensagem_ = mensagem;
}

void TFrmMensagem::usaCoresDeErro()
{
    paintPanel(*Panel1, Qt::red, Qt::white);
    paintPanel(*Memo1, Verde, Qt::yellow);
}

// Searches from the newest window back. A window with WA_DeleteOnClose stays in the list until its
// deferred deletion, so fechada_ is what rules it out once closed.
TFrmMensagem *TFrmMensagem::aberta()
{
    const QList<TFrmMensagem *> &lista = janelasMensagem();
    for (auto it = lista.crbegin(); it != lista.crend(); ++it) {
        if (!(*it)->fechada_)
            return *it;
    }
    return nullptr;
}

// Memo1 is aligned to the top, so the leading breaks lower a short message. 90 characters get two
// breaks, 91 get one, 181 get none.
QString TFrmMensagem::textoAguarde(const QString &mensagem)
{
    if (mensagem.size() <= 90)
        return QStringLiteral("\n\n") + mensagem;
    if (mensagem.size() <= 180)
        return QStringLiteral("\n") + mensagem;
    return mensagem;
}

QString TFrmMensagem::textoMensagemErro(const QString &mensagem)
{
    const QString texto = mensagem.size() <= 90 ? QStringLiteral("\n") + mensagem : mensagem;
    return texto + QStringLiteral("\n\nPressione ENTER para continuar...");
}

// QDialog's own handler is not called, so ESC does not reject the window.
void TFrmMensagem::keyPressEvent(QKeyEvent *event)
{
    guardHandler(this, [&] { FormKeyDown(event); });
}

void TFrmMensagem::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        close();
}

void TFrmMensagem::closeEvent(QCloseEvent *event)
{
    if (!podeFechar_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    // The flag follows the base handler, which can still refuse the close.
    if (event->isAccepted())
        fechada_ = true;
}

JanelaAguarde::JanelaAguarde(QObject *parent)
    : QObject(parent)
{
    Aguarda.setObjectName(QStringLiteral("Aguarda"));
    connect(&Aguarda, &QTimer::timeout, this, safeSlot(this, [this] { AguardaTimer(); }));
}

// A second call while the window is open reuses it, replaces its text and starts the delay again.
// The timer fires only while events are being processed.
void JanelaAguarde::AguardaImpressao(const QString &mensagem, int atrasoMs)
{
    QCoreApplication::processEvents();
    TFrmMensagem *janela = TFrmMensagem::aberta();
    if (!janela) {
        janela = new TFrmMensagem;
        janela->setAttribute(Qt::WA_DeleteOnClose);
    }
    janela->setMensagem(mensagem);
    janela->setTexto(TFrmMensagem::textoAguarde(mensagem));
    janela->setPodeFechar(false);
    Aguarda.setInterval(atrasoMs);
    Aguarda.start();
    QCoreApplication::processEvents();
}

void JanelaAguarde::AguardaTimer()
{
    // QTimer repeats by default; stopping it here makes each start fire once.
    Aguarda.stop();
    if (TFrmMensagem *janela = TFrmMensagem::aberta()) {
        janela->show();
        janela->repaint();
    }
    QCoreApplication::processEvents();
}

void JanelaAguarde::FimImpressao()
{
    if (TFrmMensagem *janela = TFrmMensagem::aberta()) {
        Aguarda.stop();
        // Must come before close(), or closeEvent ignores the request. close() also reaches a
        // window still waiting for its delay, which then never appears.
        janela->setPodeFechar(true);
        janela->close();
    }
    QCoreApplication::processEvents();
}

void JanelaAguarde::MensagemErro(const QString &mensagem)
{
    FimImpressao();
    TFrmMensagem janela;
    janela.setPodeFechar(true);
    janela.setMensagem(mensagem);
    janela.setTexto(TFrmMensagem::textoMensagemErro(mensagem));
    janela.usaCoresDeErro();
    DialogHost::exec(janela);
}

} // namespace dolvero::pos
