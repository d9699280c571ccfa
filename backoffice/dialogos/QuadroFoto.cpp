/*
 * Builds the picture box and its two buttons as one unconnected block, for a form to place in its
 * layout and wire.
 */
#include "backoffice/dialogos/QuadroFoto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

QuadroFoto quadroFoto(const QString &nomeImagem, const QString &nomeBusca, const QString &textoBusca,
                      const QString &nomeExclui, const QString &textoExclui)
{
    QuadroFoto foto;
    // It has no parent yet, so the caller must put it in a layout or give it one; the label and
    // the buttons are its children and go with it.
    foto.quadro = new QWidget;
    foto.imagem = new QLabel(foto.quadro);
    foto.imagem->setObjectName(nomeImagem);
    foto.imagem->setFrameShape(QFrame::Box);
    foto.imagem->setScaledContents(true);
    foto.imagem->setFixedSize(96, 120);
    foto.busca = new QPushButton(textoBusca, foto.quadro);
    foto.busca->setObjectName(nomeBusca);
    foto.exclui = new QPushButton(textoExclui, foto.quadro);
    foto.exclui->setObjectName(nomeExclui);
    auto *linha = new QHBoxLayout(foto.quadro);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(foto.imagem);
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(foto.busca);
    botoes->addWidget(foto.exclui);
    botoes->addStretch();
    linha->addLayout(botoes);
    linha->addStretch();
    return foto;
}

} // namespace dolvero::retaguarda
