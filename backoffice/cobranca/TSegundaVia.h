#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Segunda Via de Boletos": previews, with the slip layout, the slips of the
// charges whose identity lies in the typed range ("104B000001" to
// "104B999999", compared as text), the typed letters upper-cased; then the
// window closes.
class TSegundaVia : public QDialog
{
    Q_OBJECT

public:
    explicit TSegundaVia(TDatacliente &dm, QWidget *parent = nullptr);
    ~TSegundaVia() override;

    static const QString TextoInicial; // "XXXBYYYYYY"
    static const QString Dica;         // the hint of both fields

    QLineEdit *Edit1;     // "N° do Boleto Inicial"
    QLineEdit *Edit2;     // "N° do Boleto Final"
    QPushButton *BitBtn1; // "Imprimir"

private:
    void BitBtn1Click();

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
