#pragma once

#include "backoffice/financeiro/FiltroDespesasReceitas.h"
#include "common/cadastro/FormularioCadastro.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace dolvero {
class ListaConsulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Receitas e Despesas": the shop's planned and realised income
// and expense entries (DESPESASERECEITAS), each with its ledger item (which
// tells income from expense), its account and, if any, its supplier. The
// list is filtered by kind, by what is realised, by a period of the planned
// or realised date and by account; the search refines it by description.
// Beside each look-up a button opens its register, after which the list is
// read again. An entry is not saved without its ledger item.
class TFrmDespesasReceitas : public FormularioCadastro
{
    Q_OBJECT

public:
    TFrmDespesasReceitas(TDatacliente &dm, QWidget *parent = nullptr);

    // "Selecione o Lançamento Financeiro!!!"
    static const QString MensagemSemLancamento;

    QGroupBox *GrupoFiltro;
    QComboBox *ComboReceitas;
    QComboBox *ComboDespesas;
    QGroupBox *GrupoPeriodo;
    QComboBox *ComboPeriodo;
    QDateEdit *EditDataInicial;
    QDateEdit *EditDataFinal;
    ListaConsulta *ComboContasApurar;

    QLineEdit *DBEditPrevisto;
    QLineEdit *DBEditDescricao;
    QLineEdit *DBEditRealizado;
    QLineEdit *DBEditDocumento;
    QLineEdit *DBEditValor;
    QLineEdit *DBEditObservacao;
    ListaConsulta *DBLookupConta;
    ListaConsulta *DBLookupFornecedor;
    ListaConsulta *DBLookupLancamento;
    QPushButton *BtnContas;
    QPushButton *BtnFornecedores;
    QPushButton *BtnLancamentos;

    // The filter the controls show.
    FiltroDespesasReceitas filtro() const;
    // Reads the entries again with the filter and the search text.
    void Filtra();

protected:
    QWidget *primeiroCampo() override;
    void valida() override;
    void showEvent(QShowEvent *event) override;

private:
    // Opens a register modally, then reads the look-ups again and focuses one.
    void abreCadastro(const QString &classe, std::initializer_list<Consulta *> listas, QWidget *foco);
    QPushButton *botaoAoLado(QWidget *lista, const QString &nome);

    TDatacliente &dm_;
    Consulta &contasApurar_;
    Consulta &contas_;
    Consulta &fornecedores_;
    Consulta &lancamentos_;
    bool filtrando_ = false;
};

} // namespace dolvero::retaguarda
