#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Pesquisa de CFOP": the CFOP codes to look at, read only. The text typed
// finds the codes that start with it and the descriptions that contain it
// (the program's search mode applies); the grid shows "C.F.O.P." and
// "Descrição", ordered by description, and the current code's note shows
// under "NOTA:". Nothing is chosen: the invoice types' form only shows it.
// The window is freed when it closes.
class TPesqCFOP : public QDialog
{
    Q_OBJECT

public:
    TPesqCFOP(TDatacliente &dm, QWidget *parent = nullptr);

    Consulta &QCFOP;

    QLabel *LabelPesquisa;
    QLineEdit *EditPesquisa;
    QTableView *DBGrid1;
    QLabel *LabelNota; // "NOTA:"
    QPlainTextEdit *DBMemoNota;

    void done(int resultado) override;

private:
    void pesquisa(const QString &texto);
};

} // namespace dolvero::retaguarda
