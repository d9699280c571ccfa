#pragma once

#include "backoffice/precos/SelecaoEtiquetas.h"
#include "common/consulta/Consulta.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace dolvero::retaguarda {

class TDatacliente;

// "Etiqueta de Produtos": shelf price labels on the dot-matrix printer. The
// products are chosen one by one (searched by code, auxiliary code or the
// beginning of the name) or all those of a supplier invoice (searched by
// its date or number), each with a count of labels and the price of the
// chosen type; the labels of this terminal are written to
// AUXETIQUETAPRODUTOS (one row each, ITEM 1, 2, 3... in print order) and
// printed raw on PortaMatricial of dolvero.ini, five to a row
// (paginaEtiquetas) on continuous paper.
class TFrmEtiquetaProdutos : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmEtiquetaProdutos(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString Observacao;       // "Obs.: Para perfeita impressão deixe a impressora matricial ..."
    static const QString NenhumProduto;    // "Nenhum produto foi selecionado!!!"
    static const QString NenhumaNota;      // "Nenhuma nota fiscal foi selecionada!!!"
    static const QString NadaAExcluir;     // "Não há produtos a serem excluídos!!!"
    static const QString SemProdutos;      // "Não há produtos selecionados!!!"
    static const QString ConfirmaExclusao; // "Confirma a exclusão?"
    static const QString NumeroInvalido;   // "Número da nota fiscal inválido!!!"

    // The price the labels show: the sale price, the credit price or the
    // cash price (a promotion's, when there is one).
    enum class TipoPreco { Original, Prazo, Vista };
    // What precedes the name on a label.
    enum class Layout { CodigoDeBarras, CodigoAuxiliar, SoNome };

    Consulta &QProdutos;  // the product search; :PRODUTO
    Consulta &QNotas;     // the invoice search
    Consulta &QItensNota; // the products of the chosen invoice
    Consulta &TBAuxEtiq;  // the labels of the terminal
    Consulta &QEtiquetas; // what is printed
    SelecaoEtiquetas *Selecao;

    QLabel *LblObservacao;
    QRadioButton *RBProdutos;    // "Selecionar Produtos para impressão"
    QRadioButton *RBNota;        // "Selecionar a Nota Fiscal para impressão"
    QComboBox *CBTipoPreco;      // "Preço Original", "Preço a Prazo", "Preço à Vista"
    // Products.
    QGroupBox *GrpProdutos;
    QLineEdit *EditPesquisa;
    QTableView *GridProdutos;
    QSpinBox *SpinEdit1;         // labels of the product, 1 to 999999
    QPushButton *BtnLancarProduto;  // "Lançar Produto"
    QPushButton *BtnExcluirProduto; // "Excluir Produto Selecionado"
    // Invoice.
    QGroupBox *GrpNota;
    QRadioButton *RBData;        // "Pesquisar por Data da Nota: De"
    QLineEdit *EditDataInicial;
    QLineEdit *EditDataFinal;
    QRadioButton *RBNumero;      // "Pesquisar pelo N° da Nota"
    QLineEdit *EditNumero;
    QPushButton *BtnPesquisar;   // "Pesquisar"
    QTableView *GridNotas;
    QPushButton *BtnLancarNota;  // "Lançar Produtos da Nota"
    QPushButton *BtnExcluirItem; // "Excluir Item Selecionado"
    // The selection.
    QTableView *GridSelecao;
    QPushButton *BtnExcluirTodos; // "Excluir Todos os Produtos"
    QGroupBox *GrpLayout;         // "Layout das Etiquetas"
    QRadioButton *RBLayoutBarras;
    QRadioButton *RBLayoutAuxiliar;
    QRadioButton *RBLayoutNome;
    QPushButton *BtnImprimir;     // "Imprimir Etiquetas"

    TipoPreco tipoPreco() const;
    Layout layout() const;

    void BtnLancarProdutoClick();
    void BtnPesquisarClick();
    void BtnLancarNotaClick();
    void BtnExcluirClick();
    void BtnExcluirTodosClick();
    void BtnImprimirClick();

    // Closes the window's datasets, then the window.
    void done(int resultado) override;

private:
    void montaTela();
    void EditPesquisaChange();
    void mudaOrigem();
    void mudaTipoPreco();
    void mudaPesquisaNota();
    // A row of the selection from a product row of a search, with its count.
    void acrescenta(const fb::Row &produto, int quantidade);
    // The terminal of this computer; nothing (after the message) when it
    // has none.
    std::optional<std::int64_t> terminal();
    // Writes the labels of the terminal; false when the database refused
    // (the failure was shown).
    bool gravaEtiquetas(std::int64_t caixa);

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
