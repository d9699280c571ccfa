#pragma once

#include "backoffice/cobranca/RelatorioPeriodoBoletos.h"
#include "common/consulta/Consulta.h"
#include "common/relatorio/FormularioRelatorio.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Relatório de Boletos": the slips of one bank account issued (by due
// date) or received (by payment date) in a period, each day with its total
// and the period's total, in the preview of the layout chosen, laser or
// dot-matrix. A report without an account, or with its period's end before
// its beginning, is refused with a message and nothing is printed.
class TRelBoletos : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TRelBoletos(TDatacliente &dm, QWidget *parent = nullptr);
    ~TRelBoletos() override;

    static const QString MensagemSemBanco;       // "Selecione o banco desejado!!!"
    static const QString MensagemPeriodoInvalido; // the period's end before its beginning

    QRadioButton *RBEmitidos;  // "Boletos Emitidos"
    QRadioButton *RBRecebidos; // "Boletos Recebidos"
    QLabel *LblPeriodo;        // "Boletos vencidos entre" / "Boletos recebidos entre"
    QDateEdit *DataInicial;
    QDateEdit *DataFinal;      // after "e"
    QComboBox *CBBanco;        // "Selecione o banco desejado": DESCRICAO, with CODIGOBOLETO

    Consulta &QBancos;
    Consulta &QBoletosEmitidos;
    Consulta &QBoletosRecebidos;

protected:
    Relatorio relatorioLaser() override;
    QStringList textoMatricial() override;

private:
    void FormCreate();
    void TipoRelatorioClick();
    // The options checked and the rows of the report they ask for; a report
    // refused raises OperacaoRecusada after its message.
    PeriodoBoletos periodoEscolhido();

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
