#pragma once

#include "backoffice/configuracoes/FormularioPadrao.h"
#include "common/dinheiro/Money.h"

#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace dolvero::retaguarda {

// The daily interest of a monthly rate: JUROS ÷ 30 at four decimals, ties
// away from zero (2,50 gives 0,0833; 3,00 gives 0,1000). It is shown and
// kept in MORA; the fines are worked out from JUROS itself, so that this
// rounding never reaches them (PROC_CALCULAMULTA).
Money moraDiaria(Money jurosMensal);

// "Configurações Financeiras": the fine and interest rules, the discounts,
// the price of the day and the blocking of customers in the company row
// (the window's TBPadrao). Leaving "Juro Mensal" while the row is
// edited computes "Mora Diária". Closing with pending changes asks whether
// to save them.
class TConfigFinanceira : public FormularioPadrao
{
    Q_OBJECT

public:
    explicit TConfigFinanceira(TDatacliente &dm, QWidget *parent = nullptr);
    ~TConfigFinanceira() override;

    static const QString EscolhaPrecoDoDia; // 'Ao Marcar a opção "Aplicar preço do dia" ...'

    QComboBox *DBCBTipoMulta;          // TIPOMULTA
    QLineEdit *DBETolerancia;          // TOLERANCIA (days)
    QLineEdit *DBEJuros;               // JUROS, "Juro Mensal"
    QLineEdit *DBEMora;                // MORA, "Mora Diária"
    QLineEdit *DBEDesconto;            // DESCONTO
    QCheckBox *DBCBPrecoDoDia;         // PRECODODIA
    QGroupBox *GBPrecoDoDia;           // shown while PRECODODIA is ticked
    QButtonGroup *DBRGPrecoDoDia;      // PRECODODIATODOSPROD: 0 'Y', 1 'N'
    QCheckBox *DBCBBloqueiaCliente;    // BLOQUEIACLIENTE
    QLineEdit *DBEDiasParaBloqueio;    // DIASPARABLOQUEIO
    QCheckBox *DBCBLimiteDeCompra;     // LIMITEDECOMPRA
    QLineEdit *DBEDescontoRecebimento; // DESCONTORECEBIMENTO

    // Leaving "Juro Mensal": MORA := moraDiaria(JUROS) while the row is edited.
    void DBEJurosExit();
    // True when the row was posted (or nothing was pending).
    bool BtnGravaClick() override;
    void BtnCancelaClick() override;

private:
    void montaTela();
    void ligaEventos();
    void DataSourceStateChange();
    void mostraPrecoDoDia();
};

} // namespace dolvero::retaguarda
