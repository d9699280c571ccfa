#pragma once

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QPushButton;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// A settings form over the company row (its own TBPadrao, whose saves show in
// the data module's): a fixed dialog deleted when closed, the row opened, "&Grava" and "&Cancela" wired
// to BtnGravaClick and BtnCancelaClick. Closing with changes pending asks
// whether to save them: Sim runs BtnGravaClick (a refused save keeps the form
// open), Não runs BtnCancelaClick; podeFechar has the last word.
class FormularioPadrao : public QDialog
{
    Q_OBJECT

public:
    ~FormularioPadrao() override;

    // The company row of the window.
    Consulta &TBPadrao;

    QPushButton *BtnGrava;   // "&Grava"
    QPushButton *BtnCancela; // "&Cancela"

    // True when the row was posted (or nothing was pending).
    virtual bool BtnGravaClick() = 0;
    virtual void BtnCancelaClick() = 0;

    void reject() override;

protected:
    FormularioPadrao(TDatacliente &dm, const QString &nome, const QString &titulo, QWidget *parent);

    // "&Grava" and "&Cancela" at the right of a row, for the foot of the form.
    QHBoxLayout *linhaDosBotoes();
    void habilitaBotoes(bool habilita);
    // What closing asks about: by default, the row being edited.
    virtual bool alteracoesPendentes() const;
    // Asked after the pending changes were settled; true lets the form close.
    virtual bool podeFechar();
    // A column of the row as text, trimmed (empty when NULL).
    QString texto(const char *coluna) const;

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
