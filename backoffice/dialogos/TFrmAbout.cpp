/*
 * Builds the about box in its constructor and fills in the product and version texts at the end;
 * the data module is used then and not kept. The window has no title bar to close it by, so it
 * handles that itself: an event filter on the X label and a key handler both end in close(), which
 * also deletes the window.
 */
#include "backoffice/dialogos/TFrmAbout.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/dialogos/VersaoOrtiven.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/HandlerGuard.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TFrmAbout::TFrmAbout(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAbout"));
    makeBorderless(*this);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *moldura = new QFrame(this);
    moldura->setFrameShape(QFrame::Box);
    paintPanel(*moldura, QColor(QStringLiteral("#f4f7fb")), QColor(QStringLiteral("#17324d")));

    LblProduto = new QLabel(moldura);
    LblProduto->setObjectName(QStringLiteral("LblProduto"));
    QFont grande = LblProduto->font();
    grande.setPointSize(22);
    grande.setBold(true);
    LblProduto->setFont(grande);
    LblVersao = new QLabel(moldura);
    LblVersao->setObjectName(QStringLiteral("LblVersao"));
    LblBanco = new QLabel(QStringLiteral("Banco de Dados: Firebird 2.1.4"), moldura);
    LblBanco->setObjectName(QStringLiteral("LblBanco"));
    LblFechar = new QLabel(QStringLiteral("X"), moldura);
    LblFechar->setObjectName(QStringLiteral("LblFechar"));
    LblFechar->setCursor(Qt::PointingHandCursor);
    QFont negrito = LblFechar->font();
    negrito.setBold(true);
    LblFechar->setFont(negrito);
    // A QLabel has no clicked signal, so the dialog watches its mouse events in eventFilter.
    LblFechar->installEventFilter(this);

    auto *fabricante = new QLabel(QStringLiteral("Kelmo System\nSistemas para drogarias"), moldura);
    fabricante->setObjectName(QStringLiteral("LblFabricante"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(LblProduto);
    topo->addStretch(1);
    topo->addWidget(LblFechar, 0, Qt::AlignTop);
    auto *conteudo = new QVBoxLayout(moldura);
    conteudo->addLayout(topo);
    conteudo->addWidget(LblVersao);
    conteudo->addWidget(LblBanco);
    conteudo->addSpacing(12);
    conteudo->addWidget(fabricante);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(moldura);
    resize(360, 200);

    // Sets texts on the labels, so it has to run after they are created.
    FormCreate(dm);
}

void TFrmAbout::FormCreate(TDatacliente &dm)
{
    dm.TBPadrao.abre();
    const fb::Row *padrao = dm.TBPadrao.linhaAtual();
    // With no row, MODULO counts as empty and the product is DOLVERO; upper-casing lets a stored
    // Brevatina match too.
    const QString modulo = padrao ? padrao->string(QStringLiteral("MODULO")).toUpper() : QString();
    LblProduto->setText(modulo == QLatin1String("BREVATINA") ? QStringLiteral("BREVATINA") : QStringLiteral("DOLVERO"));
    LblVersao->setText(QStringLiteral("Versão: ") + VersaoSobre());
}

bool TFrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of any mouse button. Returning true ends the event here, so the label
    // does not handle it after the close.
    if (watched == LblFechar && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmAbout::keyPressEvent(QKeyEvent *event)
{
    // Escape takes the same way out as the X instead of QDialog's reject().
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dolvero::retaguarda
