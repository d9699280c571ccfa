#pragma once

#include <QDialog>

class QLabel;

namespace dolvero::retaguarda {

class TDatacliente;

// The about box: the product (BREVATINA when PADRAO.MODULO says so,
// DOLVERO otherwise), the program's version, the database and the maker.
// Borderless and centred; ESC or a click on "X" closes it, and it frees
// itself when closed.
class TFrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAbout(TDatacliente &dm, QWidget *parent = nullptr);

    QLabel *LblProduto;
    QLabel *LblVersao;  // "Versão: " + major.minor.build
    QLabel *LblBanco;   // "Banco de Dados: Firebird 2.1.4"
    QLabel *LblFechar;  // "X"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate(TDatacliente &dm);
};

} // namespace dolvero::retaguarda
