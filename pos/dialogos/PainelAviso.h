#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;

namespace dolvero::pos {

// The red notices of the point of sale, kept above the other windows: a
// borderless panel with a big bold text (Label1) over the line that names the
// keys (Label2). Each notice answers its keys in FormKeyDown.
class PainelAviso : public QDialog
{
    Q_OBJECT

public:
    QLabel *Label1;  // the notice itself
    QLabel *Label2;  // the keys that answer it

protected:
    // nome: the object name; teclas: Label2's text; pontos: the point size of
    // Label1's bold font; tamanho: the initial size.
    PainelAviso(const QString &nome, const QString &teclas, int pontos, const QSize &tamanho, QWidget *parent);

    // For a notice whose text the caller sets: Label1 breaks its lines to fit
    // and Label2 is written in Label1's font.
    void textoDoChamador();
    // Only the notice's keys end it: closing it any other way is refused.
    void fechaSoPorTecla() { soPorTecla_ = true; }
    // ENTER ends the notice with Yes, ESC with No; false for any other key.
    bool respondeSimNao(QKeyEvent *event);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    virtual void FormKeyDown(QKeyEvent *event) = 0;

private:
    bool soPorTecla_ = false;
};

} // namespace dolvero::pos
