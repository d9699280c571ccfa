#pragma once

#include "backoffice/estoque/ProcedimentoEstoque.h"
#include "common/consulta/Consulta.h"
#include "common/dinheiro/Money.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace dolvero {
class CurrencyEdit;
class MemoLatin1;
class ModeloConsulta;
} // namespace dolvero

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Nota Fiscal Eletrônica": an exit NF-e (model 55) of the shop
// typed for a recipient, saved generated ('G', number 0) by PROC_CADASTRANOTA
// for the sending window to number and send; or a generated NF-e not yet
// sent, loaded again and altered. Every showing warns that the NF-e works in
// the tax authority's test environment.
//
// The invoice type (the shop's own, EMISSOR 'P'; "NOTA FISCAL DE VENDA AO
// CONSUMIDOR" is created when there is none) gives the item's price (cost,
// sale, cash or term price) and whether price and discount may be typed.
// The recipient is typed, or a customer's copied ("Selecionar": a CIC of 14
// characters is a CNPJ, letters allowed, with the RG's digits as the state
// registration; one of 11 a CPF); the IBGE code looks its municipality up
// and "..." searches it by name. Each item ("Lançar Item") needs a
// quantity, a unit price, a discount not negative, a total and the NCM, a
// "Medicamento" may get its batch (TFrmCadastraLoteNFE), and it takes its
// ICMS base, value and CST from the product's tax class and its insurance,
// freight and other costs from the product's percentages. The discount is
// typed in money or in percent ("Descto (%)", a click on the label turns
// it), a percentage cut to the cent (TruncaValor). "Cadastrar Nota" checks
// the type, the document (not the company's own; CPF or CNPJ through the
// Sintegra library), the address number, the IBGE code, the state, the
// registration and the CEP, in that order.
//
// The items are the terminal's work rows (AUXCADASTRANOTA), which the paper
// invoice form shares and which outlive the window. The window opened over
// a paper invoice in progress asks before discarding it (abre); loading an
// NF-e over items in progress asks too; "Não" leaves every row as it was.
//
// "Alterar Nota Cadastrada" loads a generated NF-e (TFrmSelecionaNFE);
// "Gravar Alterações" then replaces it in one transaction, run again when it
// loses a row to another terminal: the old invoice is deleted (its items and
// their stock go with it) and the new one saved with the old one's date. An
// NF-e numbered, sent or deleted meanwhile by another terminal is not
// touched: the alteration is refused, and any failure leaves the old
// invoice as it was.
class TFrmCadastraNFE : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCadastraNFE(TDatacliente &dm, QWidget *parent = nullptr);
    ~TFrmCadastraNFE() override;

    // The window as the main window opens it. A paper invoice in progress at
    // the terminal (a header row, which this window never writes) is asked
    // about first (perguntaDescartaNotaComum, TrabalhoTerminal.h) and
    // discarded: "Não" makes no window (nullptr) and leaves every row.
    static TFrmCadastraNFE *abre(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString AvisoHomologacao;     // "A T E N Ç Ã O !!! Você está no ambiente de homologação ..."
    static const QString TipoPadrao;           // "NOTA FISCAL DE VENDA AO CONSUMIDOR"
    static const QString CodigoInvalido;       // "Código Inválido!!!"
    static const QString MunicipioNaoEncontrado; // "Código de município não encontrado!!!"
    static const QString ProdutoNaoSelecionado;  // "Não tem nenhum produto selecionado!!!"
    static const QString QuantidadeInvalida;   // "A quantidade não pode ser igual ou menor que zero!!!"
    static const QString UnitarioInvalido;     // "O valor unitário do produto não pode ser igual ou menor que zero!!!"
    static const QString DescontoInvalido;     // "O desconto do produto não pode ser menor que zero!!!"
    static const QString TotalInvalido;        // "O valor total do produto não pode ser igual ou menor que zero!!!"
    static const QString NcmObrigatorio;       // "O campo NCM é de preenchimento obrigatório!!!"
    static const QString ConfirmaExclusao;     // "Confirma a exclusão?"
    static const QString ConfirmaLimpeza;      // "Tem certeza que deseja limpar todos os campos?"
    static const QString TipoNaoSelecionado;   // "Selecione o tipo de nota!!!"
    static const QString CnpjDaEmpresa;        // "Você está usando o CNPJ da própria empresa!!!"
    static const QString NumeroObrigatorio;    // "É obrigado o preenchimento do número do endereço!!!"
    static const QString NumeroInvalido;       // "Número do endereço inválido!!!"
    static const QString IbgeObrigatorio;      // "É obrigado o preenchimento do código do IBGE!!!"
    static const QString IbgeInvalido;         // "Código do IBGE Inválido!!!"
    static const QString CepInvalido;          // "CEP Inválido!!!"
    static const QString NotaPronta;           // "Nota Fiscal Eletrônica pronta para ser enviada!!!"
    static const QString NotaAlteradaNumerada; // the altered NF-e was numbered or sent meanwhile
    static const QString NotaAlteradaExcluida; // the altered NF-e was deleted meanwhile
    static const QString DescontoPercentual;   // "Descto (%)"
    static const QString DescontoValor;        // "Descto (R$)"
    static const QString CadastrarNota;        // "Cadastrar Nota"
    static const QString GravarAlteracoes;     // "Gravar Alterações"

    Consulta &TBAuxCadNota;     // the terminal's items
    Consulta &TBAuxNota;        // the terminal's header row (a paper invoice's)
    Consulta &TBClientes;
    Consulta &TBProdutos;
    Consulta &TBTipoNota;
    Consulta &TBCalculaValores;
    Consulta &TBPesqIBGE;
    ProcedimentoEstoque ProcCadastraNota;
    // The alteration's statements, in the transaction of ProcCadastraNota.
    Consulta &QNotaAlterada;
    Consulta &QExcluiNotaAlterada;

    QComboBox *IB_LookupCombo1;   // "Tipo de Nota Fiscal"
    QGroupBox *GroupBox1;         // the header
    QLineEdit *EdtNumSerie;       // "Número de Série"
    QComboBox *CbxTipoVenda;      // "À Vista", "A Prazo"
    QComboBox *CbxEnquadramento;  // "Regime Normal", "Simples Nacional", "Simples Exc.Receita"
    QComboBox *CbxFinalidade;     // "Normal", "Complementar", "Ajuste"
    QTabWidget *PageControl1;

    // "Dados do Destinatário"
    QLineEdit *IB_SearchEdit1;    // "Digite o código ou nome do cliente"
    QTableView *IB_Grid1;         // the customers
    QPushButton *BitBtn1;         // "Selecionar"
    QLineEdit *EdtDestinatario;
    QLineEdit *EdtEndereco;
    QLineEdit *EdtNumero;
    QLineEdit *EdtComplemento;
    QLineEdit *EdtBairro;
    QLineEdit *EdtCidade;
    QLineEdit *EdtCodIBGE;        // "Cód.IBGE"
    QPushButton *BitBtn7;         // "..." the municipalities by name
    QLineEdit *EdtEstado;
    QLineEdit *EdtCEP;
    QLineEdit *EdtCPFCNPJ;
    QLineEdit *EdtIE;
    QLineEdit *EdtTelefone;
    QLineEdit *EdtEmail;

    // "Produtos da Nota"
    QLineEdit *EditPesquisa;      // "Digite o código ou nome do produto"
    QTableView *IB_Grid2;         // the products
    CurrencyEdit *HHFQuantidade;
    CurrencyEdit *HHFValorUnitario;
    CurrencyEdit *HHFSubtotal;    // read only
    QLabel *Label14;              // "Descto (%)" / "Descto (R$)", a click turns it
    CurrencyEdit *HHFDescontoProduto;
    CurrencyEdit *HHFValorTotal;  // read only
    QLineEdit *EdtNCM;
    QComboBox *ComboBox3;         // "Tipo Produto": "Medicamento", "Outros"
    QPushButton *BitBtn5;         // "Lançar Item"
    QTableView *IB_Grid3;         // the items
    QPushButton *BitBtn6;         // "Excluir Item"

    // "Dados Adicionais" (the totals read only)
    CurrencyEdit *HHFTotalProdutos;
    CurrencyEdit *HHFSeguro;
    CurrencyEdit *HHFFrete;
    CurrencyEdit *HHFOutros;      // "Despesas Acessórias"
    CurrencyEdit *HHFBaseICMS;
    CurrencyEdit *HHFValorICMS;
    CurrencyEdit *HHFTotalNota;
    MemoLatin1 *Memo1;            // "Informações Adicionais"
    QLabel *LabelFrete;           // "Pagamento do Frete"
    QComboBox *ComboBox1;         // shown while there is freight

    QPushButton *BitBtn3;         // "Alterar Nota Cadastrada"
    QPushButton *BitBtn4;         // "Limpar Campos"
    QPushButton *BitBtn8;         // "Cadastrar Nota" / "Gravar Alterações"

    void ZeraControles();
    void Atualizavalores();
    // The price rule of the type and the product.
    void IB_LookupCombo1Change();
    // The item's values from its edits.
    void HHFQuantidadeExit();
    void Label14Click();
    void BitBtn1Click(); // "Selecionar"
    void EdtCPFCNPJExit();
    void EdtCodIBGEExit();
    void BitBtn7Click(); // "..."
    void BitBtn5Click(); // "Lançar Item"
    void BitBtn6Click(); // "Excluir Item"
    void BitBtn8Click(); // "Cadastrar Nota" / "Gravar Alterações"
    void BitBtn3Click(); // "Alterar Nota Cadastrada"
    void BitBtn4Click(); // "Limpar Campos"
    // Loads a generated NF-e (TFrmSelecionaNFE's rows) for its alteration.
    void PreencheCampos(const fb::Row &nota, const std::vector<fb::Row> &itens);

    // The invoice being altered: its date and key.
    struct NotaEmAlteracao
    {
        QDate data;
        std::int64_t sequencial = 0;
    };
    const std::optional<NotaEmAlteracao> &emAlteracao() const { return alteracao_; }

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const fb::Row *tipoAtual() const;
    QString campoTipo(const QString &coluna) const;
    bool precoEditavel() const;
    bool descontoPercentual() const;
    // Shows the item's discount in the label's unit (money, or the share of
    // the subtotal).
    void mostraDesconto(Money desconto, Money subtotal);
    void EditPesquisaChange();
    void IB_SearchEdit1Change();
    void preencheTipos();
    void excluiLinhasTrabalho();
    bool confereItem();
    bool confereNota();
    void parametrosNota(Consulta &p);
    // The alteration's transaction; true when it was written.
    bool gravaAlteracao();
    void recusa(const QString &mensagem, QWidget *campo);
    void foca(QWidget *controle);

    TDatacliente &dm_;
    std::int64_t caixa_ = 0;
    ModeloConsulta *produtos_ = nullptr;
    bool carregando_ = false;
    std::optional<NotaEmAlteracao> alteracao_;
};

} // namespace dolvero::retaguarda
