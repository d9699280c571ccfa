/*
 * Builds the start-up window from three stacked labels and lets a derived class fill the title and
 * revision through defineTextos. The dialog owns the labels and the layout.
 */
#include "common/inicio/JanelaSplash.h"

#include "common/janelas/AparenciaFormulario.h"

#include <QLabel>
#include <QVBoxLayout>

namespace dolvero {

JanelaSplash::JanelaSplash(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Splash"));
    // Closing deletes the object, so it must be made with new, and a plain pointer kept past the
    // close would dangle.
    setAttribute(Qt::WA_DeleteOnClose);
    makeBorderless(*this);
    paintPanel(*this, QColor(0, 64, 128), Qt::white);

    LabelTitulo = new QLabel(this);
    LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
    LabelTitulo->setAlignment(Qt::AlignCenter);
    QFont fonteTitulo = LabelTitulo->font();
    fonteTitulo.setBold(true);
    fonteTitulo.setPointSize(24);
    LabelTitulo->setFont(fonteTitulo);

    LabelRevisao = new QLabel(this);
    LabelRevisao->setObjectName(QStringLiteral("LabelRevisao"));
    LabelRevisao->setAlignment(Qt::AlignCenter);
    // Hidden until defineTextos gives it text; a hidden label takes no room in the layout.
    LabelRevisao->hide();

    Label1 = new QLabel(QStringLiteral("Aguarde... Carregando o Sistema"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont fonteAviso = Label1->font();
    fonteAviso.setPointSize(12);
    Label1->setFont(fonteAviso);

    auto *layout = new QVBoxLayout(this);
    // This stretch and the one after the revision share the spare height, which centres the title
    // lines and leaves the notice at the bottom.
    layout->addStretch();
    layout->addWidget(LabelTitulo);
    layout->addWidget(LabelRevisao);
    layout->addStretch();
    layout->addWidget(Label1);
    resize(480, 280);
}

void JanelaSplash::defineTextos(const QString &titulo, const QString &revisao)
{
    LabelTitulo->setText(titulo);
    LabelRevisao->setText(revisao);
    LabelRevisao->setVisible(!revisao.isEmpty());
}

} // namespace dolvero
