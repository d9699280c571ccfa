/*
 * Keeps a single small window that tells the user which service call is running. mudaStatus()
 * turns a status into either esconde() or mostra() with the matching text, and both work on one
 * shared pointer, so no caller owns the window. Showing and hiding both run pending events,
 * because the caller may then block the interface thread.
 */
#include "backoffice/nfe/TfrmStatusNFE.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

namespace {

// QPointer goes back to null by itself when the window is destroyed, so existente() never hands
// out a dangling pointer and mostra() can make a new one.
QPointer<TfrmStatusNFE> &janelaStatusNFe()
{
    static QPointer<TfrmStatusNFE> janela;
    return janela;
}

} // namespace

TfrmStatusNFE::TfrmStatusNFE() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmStatusNFE"));
    auto *painel = new QFrame(this);
    painel->setFrameShape(QFrame::Panel);
    auto *titulo = new QLabel(QStringLiteral("Status do WebService"), painel);
    titulo->setAlignment(Qt::AlignCenter);
    lblStatus = new QLabel(painel);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    auto *dentro = new QVBoxLayout(painel);
    dentro->addWidget(titulo);
    dentro->addWidget(lblStatus, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(painel);
    resize(380, 110);
}

TfrmStatusNFE *TfrmStatusNFE::existente()
{
    return janelaStatusNFe().data();
}

void TfrmStatusNFE::mostra(const QString &texto)
{
    QPointer<TfrmStatusNFE> &janela = janelaStatusNFe();
    if (!janela) {
        janela = new TfrmStatusNFE;
        // Kept until the program ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, janela.data(), &QObject::deleteLater);
    }
    janela->lblStatus->setText(texto);
    // With no active window, or when the status window itself is active, the position stays as it
    // was. Otherwise the centres are matched: for a centre at (500, 400) and the 380 x 110 size,
    // the window's own centre is (189, 54) and it moves to (311, 346).
    if (QWidget *principal = QApplication::activeWindow(); principal && principal != janela)
        janela->move(principal->geometry().center() - janela->rect().center());
    janela->show();
    janela->raise();
    // Pending events run here so that the text is painted at once; other handlers may run too
    // before this returns.
    QCoreApplication::processEvents();
}

void TfrmStatusNFE::esconde()
{
    // Only hidden, never deleted, so the next status reuses it; nothing is created when there was
    // no window yet.
    if (TfrmStatusNFE *janela = existente())
        janela->hide();
    QCoreApplication::processEvents();
}

QString TfrmStatusNFE::textoStatus(StatusNFe status)
{
    switch (status) {
    case StatusNFe::Ocioso: return {};
    case StatusNFe::StatusServico: return QStringLiteral("Verificando Status do servico...");
    case StatusNFe::Envio: return QStringLiteral("Enviando dados da NFe...");
    case StatusNFe::RetornoLote: return QStringLiteral("Recebendo dados da NFe...");
    case StatusNFe::Consulta: return QStringLiteral("Consultando NFe...");
    case StatusNFe::Cancelamento: return QStringLiteral("Enviando cancelamento de NFe...");
    case StatusNFe::Inutilizacao: return QStringLiteral("Enviando pedido de Inutilização...");
    case StatusNFe::ConsultaRecibo: return QStringLiteral("Consultando Recibo de Lote...");
    case StatusNFe::ConsultaCadastro: return QStringLiteral("Consultando Cadastro...");
    case StatusNFe::EnvioEmail: return QStringLiteral("Enviando Email...");
    }
    // Reached only by a value outside the cases above; a new status needs its own case, or the
    // window opens with no text.
    return {};
}

void TfrmStatusNFE::mudaStatus(StatusNFe status)
{
    if (status == StatusNFe::Ocioso)
        esconde();
    else
        mostra(textoStatus(status));
}

} // namespace dolvero::retaguarda
