#pragma once

#include "common/janelas/EventosEspacados.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Geração do Arquivo do SINTEGRA": the Sintegra file of a month
// (GeracaoSintegra), with its purpose and, optionally, the stock inventory
// (record 74) at the end of the year before or at another date. A month or
// an inventory date that is not a date says "Data Inválida!!!" with the
// focus on it, before anything is done. While the file is written the
// status label names the record under way, the gauge moves over its rows
// and the window can neither be closed nor started again. A written file
// says "Arquivo gerado com sucesso!!!" and closes the window; a record the
// Sintegra library refuses shows its message and leaves the window as it
// was, with no new file.
class TSintegra : public QDialog
{
    Q_OBJECT

public:
    explicit TSintegra(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *MaskEditMes;         // "Mês de Apuração", MM/YYYY
    QRadioButton *RBNormal;         // "Finalidade do Arquivo": "Normal"
    QRadioButton *RBRetificacao;    // "Retificação"
    QRadioButton *RBNaoGerar;       // "Não Gerar o inventário de estoque"
    QRadioButton *RBAnoAnterior;    // "Gerar inventário de estoque com base no dia 31/12 do ano anterior"
    QRadioButton *RBOutraData;      // "Gerar inventário de estoque com base em outra data"
    QLineEdit *MaskEditData;        // the inventory date, today at first; typed only with RBOutraData
    QLabel *LblStatus;              // "Status da Geração"
    QProgressBar *Gauge;
    QPushButton *BtnGerar;          // "Gerar Arquivo"

    void BtnGerarClick();

    // Neither closes while the file is written.
    void done(int resultado) override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void deixaPassarEventos();

    TDatacliente &dm_;
    bool gerando_ = false;
    EventosEspacados ultimosEventos_{QEventLoop::ExcludeUserInputEvents};
};

} // namespace dolvero::retaguarda
