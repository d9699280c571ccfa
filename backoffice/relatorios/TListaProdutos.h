#pragma once

#include "common/relatorio/FormularioRelatorio.h"

class QCheckBox;
class QRadioButton;

namespace dolvero {
class Consulta;
class ListaConsulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Lista de Produtos": the price list, every product with the cash and
// credit prices the checkout charges today (PROC_GERAPRECO), by code or
// name, of one class (and subclass) or laboratory, without the products out
// of stock when asked.
class TListaProdutos : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TListaProdutos(TDatacliente &dm, QWidget *parent = nullptr);

    QRadioButton *RBCodigo;            // "Código"
    QRadioButton *RBProduto;           // "Produto"
    QRadioButton *RBTodos;             // "Todos os Produtos"
    QRadioButton *RBClasse;            // "Somente produtos da classe"
    ListaConsulta *ComboClasse;
    QCheckBox *CBSubclasse;            // "Somente Produtos da Subclasse"
    ListaConsulta *ComboSubclasse;
    QRadioButton *RBLaboratorio;       // "Somente do Labor./Fabric."
    ListaConsulta *ComboLaboratorio;
    QCheckBox *CBSemEstoqueZerado;     // "Não incluir no relatório produtos com estoque zerado"

protected:
    Listagem listagem() override;

private:
    void habilitaOpcoes();
    void ClasseEscolhida();

    Consulta &ProcGeraPreco;
    Consulta &TBSecao;
    Consulta &TBSubsecao;
    Consulta &TBFornecedor;
};

} // namespace dolvero::retaguarda
