#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QStackedLayout;
class QTableView;

namespace dolvero::pos {

class TPDV;

// The result window of a benefit-programme sale, over the sale screen: the
// medicines of the request (the sale screen's TBFPPesqSolicitacao) with the
// government's (or the programme's) share and the patient's, F12 confirming
// the sale at the patient's share and ESC cancelling it; or, after
// MostraRecusa, a refused confirmation's text, which only ESC closes. The
// texts follow the programme of the sale screen's Image3 (its tag: 0
// Farmácia Popular, 1 e-Pharma). It ends with Cancel unless F12 confirmed.
class TFechamentoFarmaciaPopular : public QDialog
{
    Q_OBJECT

public:
    explicit TFechamentoFarmaciaPopular(TPDV &tela, QWidget *parent = nullptr);

    QLabel *Image1; // one picture per programme, by the tag
    QLabel *Image2;
    QLabel *Image3;
    QLabel *Image4;
    QTableView *IB_Grid1;
    QLabel *Label1;
    QLabel *StaticText1; // the government's (programme's) share
    QLabel *Label2;
    QLabel *StaticText2; // the patient's (customer's) share
    QLabel *Panel4;      // "F12 - Confirmar a venda"
    QLabel *Panel5;      // "ESC - Cancelar a venda"
    QPlainTextEdit *Memo1;

    // The grid gives way to the memo, which shows the lines.
    void MostraRecusa(const QStringList &linhas);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // ESC and F12; true when the key was one of them.
    bool tecla(int key);

    TPDV &tela_;
    QStackedLayout *direita_;
};

} // namespace dolvero::pos
