#pragma once

#include <QDialog>

class QLabel;

namespace dolvero {

// The splash window of both programs' start-up: borderless and centred, the
// text "Aguarde... Carregando o Sistema" under a title and a revision line,
// which each program's own splash fills when it is made. It deletes itself
// when it closes.
class JanelaSplash : public QDialog
{
    Q_OBJECT

public:
    explicit JanelaSplash(QWidget *parent = nullptr);

    QLabel *Label1;       // "Aguarde... Carregando o Sistema"
    QLabel *LabelTitulo;  // the program and its version
    QLabel *LabelRevisao; // a second line under the title; hidden while empty

protected:
    void defineTextos(const QString &titulo, const QString &revisao);
};

} // namespace dolvero
