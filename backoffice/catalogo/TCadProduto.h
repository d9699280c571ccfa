#pragma once

#include "backoffice/catalogo/AbreRastreamento.h"
#include "common/cadastro/FormularioCadastro.h"
#include "common/consulta/Consulta.h"

#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace dolvero {
class ListaConsulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Produtos": the products (PRODUTOS) on the window's own
// TBProdutos, with the register's pages "Dados do Produto", "Promoção",
// "Rastreamento" (the product's entries and exits over a period) and
// "Matéria Prima" (its raw-material composition).
//
// The catalogue's routines do the work: the price arithmetic when a price
// field is left (PrecosCatalogo), the ordered checks of Grava
// (VerificaProduto), the delete rule (ExcluiProduto), the search filters
// (FiltraProdutos), the price class given to the whole selection
// (AtribuiClassePrecos, through TSelClassePrecos), the raw materials
// (TPesqProdutos) and the trace (AbreRastreamento). The page cannot change
// while the product is being edited; a click on the current stock opens the
// stock correction (TAlteraEstoque) for an administrator. Choosing another
// class for the product drops a subclass that is not of that class.
class TCadProduto : public FormularioCadastro
{
    Q_OBJECT

public:
    explicit TCadProduto(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString MensagemSemPermissao;
    static const QString MensagemSemComposicao;
    static const QString MensagemDataInvalida;

    // The window's products (its register's dataset) and the composition of
    // the current one (:PRODUTO).
    Consulta &TBProdutos;
    Consulta &TBMatPrimaProd;

    // Look-up queries of the window.
    Consulta &QFiltroSecao;    // the class filter
    Consulta &QFiltroSubsecao; // the subclass filter: :SECAO
    Consulta &QSecao;
    Consulta &QSubsecao;       // the subclasses of the product's class: :SECAO
    Consulta &QFornecedores;
    Consulta &QMateriaPrima;
    Consulta &QLaboratorios;
    Consulta &QClassePrecos;   // with the class's prices
    Consulta &QPadrao;         // EXIBEDESCONTOPRODUTOPESAGEM
    Consulta &QSaida;          // the traces
    Consulta &QEntrada;

    // The buttons under their names of the register.
    QPushButton *ProdNovo;
    QPushButton *ProdGrava;
    QPushButton *ProdCancela;
    QPushButton *ProdExclui;
    QPushButton *BtnAtribuiClasse;   // "Atribuir Classe de Preços"
    QPushButton *BtnAtualizaBalanca; // "Atualizar Balança", created hidden

    // The search's filters.
    QCheckBox *CheckFiltraClasse;
    ListaConsulta *ListaFiltroClasse;
    QCheckBox *CheckFiltraSubclasse;
    ListaConsulta *ListaFiltroSubclasse;
    QCheckBox *CheckSomenteEstoque;

    // "Dados do Produto", in the order ENTER runs through them.
    QLineEdit *DBEditCodigo;
    QLineEdit *DBEditProduto;
    QLineEdit *DBEditUnidade;
    QLineEdit *DBEditPrecoCusto;
    QLineEdit *DBEditLucro;
    QLineEdit *DBEditPrecoVenda;
    QComboBox *ComboTributacao;
    QLabel *LabelAliquota;
    QLineEdit *DBEditAliquota;
    QLabel *LabelReducao;
    QLineEdit *DBEditReducao;
    QLineEdit *DBEditApresentacao;
    QLabel *LabelFracionamento;
    QLineEdit *DBEditFracionamento;
    QLabel *LabelAtalho;
    QLineEdit *DBEditAtalho;
    QLineEdit *DBEditCodigoAuxiliar;
    QLineEdit *DBEditComissao;
    QLineEdit *DBEditNCM;
    QLineEdit *DBEditEstoqueMinimo;
    QLineEdit *DBEditEstoqueIdeal;
    QLabel *LabelEstoqueAtual; // a click opens the stock correction
    QLineEdit *DBEditPrincipioAtivo;
    ListaConsulta *ListaLista;
    QLineEdit *DBEditPrecoFarmaciaPopular;
    QLineEdit *DBEditSeguro;
    QLineEdit *DBEditFrete;
    QLineEdit *DBEditOutros;
    ListaConsulta *ListaLaboratorio;
    ListaConsulta *ListaFornecedor;
    ListaConsulta *ListaSecao;
    ListaConsulta *ListaSubsecao;
    ListaConsulta *ListaClassePreco;

    // "Promoção": the group of weighed products and the two-price group.
    QGroupBox *GrupoPesagem;
    QLineEdit *DBEditInicioPesagem;
    QLineEdit *DBEditFimPesagem;
    QLineEdit *DBEditDescontoPesagem;
    QLineEdit *DBEditPrecoPesagem;
    QGroupBox *GrupoPromocao;
    QLineEdit *DBEditInicioProm;
    QLineEdit *DBEditFimProm;
    QLineEdit *DBEditDescVista;
    QLineEdit *DBEditDescPrazo;
    QLineEdit *DBEditPromVista;
    QLineEdit *DBEditPromPrazo;

    // "Rastreamento"
    QLineEdit *EditDataInicial;
    QLineEdit *EditDataFinal;
    QRadioButton *RadioEntrada;
    QRadioButton *RadioSaida;
    QTableView *GradeEntrada;
    QTableView *GradeSaida;

    // "Matéria Prima"
    ListaConsulta *ListaMateriaPrima;
    QLineEdit *DBEditConversao;
    QLabel *LabelUnidadeMateriaPrima;
    QCheckBox *DBCheckFabricacao;
    QTableView *GradeComposicao;
    QPushButton *BtnAdicionaMateriaPrima;
    QPushButton *BtnExcluiMateriaPrima;

    // The actions of the window's buttons and clicks.
    void AtribuiClasse();
    void EstoqueClick();
    void AdicionaMateriaPrima();
    void ExcluiMateriaPrima();
    void AtualizaBalanca();

    // The price class chosen in TSelClassePrecos.
    std::int64_t classeEscolhida() const { return classePreco_; }

protected:
    QWidget *primeiroCampo() override;
    void aoInserir() override;
    void valida() override;
    bool antesDeGravar() override;
    void aoFechar() override;
    void aoMudarDePagina(int pagina) override;
    void excluiRegistro() override;
    void falhaAoGravar(const std::exception &erro) override;
    bool eventFilter(QObject *alvo, QEvent *event) override;

private:
    void montaFiltros();
    void montaDados();
    void montaPromocao();
    void montaRastreamento();
    void montaMateriaPrima();
    QLineEdit *edit(QWidget *dono, const QString &campo, const QString &formato = {});

    void filtroMudou();
    void aplicaPesagem();
    void aplicaTributacao();
    void linhaMudou();
    void mostraEstoque();
    void mostraUnidadeMateriaPrima();
    void abreSubclasses();
    void recarregaRastreamento();
    void dataDigitada(QLineEdit *edit);
    void classeEscolhidaNoProduto();
    void classeDoProdutoEscolhida();

    QString codigo() const;
    QWidget *controleDoCampo(const QString &campo) const;

    TDatacliente &dm_;
    std::int64_t classePreco_ = 0;
    QString exibeDescontoPesagem_;
    bool montado_ = false;
};

} // namespace dolvero::retaguarda
