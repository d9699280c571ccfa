#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace dolvero::retaguarda {

// A photo's place on a form: the picture (96 x 120, framed, stretched to
// fit) and beside it its two buttons, the one that fetches a photo over the
// one that deletes it.
struct QuadroFoto
{
    QWidget *quadro;
    QLabel *imagem;
    QPushButton *busca;
    QPushButton *exclui;
};

// The controls take the object names given; the buttons their captions.
QuadroFoto quadroFoto(const QString &nomeImagem, const QString &nomeBusca, const QString &textoBusca,
                      const QString &nomeExclui, const QString &textoExclui);

} // namespace dolvero::retaguarda
