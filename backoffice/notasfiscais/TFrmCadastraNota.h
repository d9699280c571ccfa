#pragma once

#include "backoffice/estoque/ProcedimentoEstoque.h"
#include "backoffice/notasfiscais/LeituraNFe.h"
#include "common/consulta/Consulta.h"
#include "common/dinheiro/Money.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace dolvero {
class CurrencyEdit;
class ModeloConsulta;
class Relatorio;
class TipoImpressao;
} // namespace dolvero

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Notas Fiscais": a paper entry or exit invoice (models 01, 02,
// 04, 55) typed item by item into the terminal's work rows (AUXDADOSNOTA,
// the header; AUXCADASTRANOTA, the items) and registered by
// PROC_CADASTRANOTA, which writes the invoice and its items and moves the
// stock and costs by the invoice type.
//
// The invoice type (IB_LookupCombo1) gives the item's price (cost, sale,
// cash or term price), whether it may be typed, and the model list. The
// first "Lançar Item" checks the header (type, dates, model, series,
// subseries, number, the party's document, state and registration, a
// number already registered for the document); the header and the type lock
// while the terminal has items. Each item is checked against its product
// (RegraItemNota: the unit's price between half and double the cost, or
// "Conf." ticked by the user); "Cadastrar Nota" refuses items not
// identified or not confirmed, the freight type that does not match the
// freight value and ICMS bases without values (and the reverse), then
// registers the invoice, run again when it loses a product row to another
// terminal, and prints it (RBLaser "Laser ou Tinta", RBMatricial
// "Matricial").
//
// An invoice left unfinished is resumed on the same terminal the next time
// the window opens: the header with its values (Ressarc.S.T. and
// Compl.NF/ICMS too) and its items; the header row is written after every
// item operation and whenever a value edit is left. Items without a header
// row (an XML import not registered, or an NF-e being typed in the NF-e
// entry form, which shares the work rows) are deleted when the window
// opens, once the user agreed (abre).
//
// "Importar XML" reads a supplier's NF-e file (LeituraNFe) before anything
// changes: a file that cannot be read is told and the invoice being typed
// stays; with items typed, "Tem certeza que deseja limpar todos os
// campos???" comes first. The file's invoices not yet registered are listed
// (ComboBox2) and the first is read into the work rows in one transaction;
// another number chosen replaces its items. Items whose bar code (cEAN) is
// not a product are red and block the registration until each is bound to
// a product ("Lançar Item" on it, identification mode: "Excluir Item"
// hidden).
class TFrmCadastraNota : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCadastraNota(TDatacliente &dm, QWidget *parent = nullptr);

    // The window as the main window opens it. Items without a header row,
    // which the window deletes when it is made, are asked about first
    // (perguntaExcluiItensSemNota, TrabalhoTerminal.h): "Não" makes no
    // window (nullptr) and leaves every row as it was.
    static TFrmCadastraNota *abre(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString TipoNaoSelecionado;  // "Você deve selecionar o Tipo da Nota Fiscal!!!"
    static const QString DataEntradaInvalida; // "Data Ent./Saída inválida!!!"
    static const QString DataEmissaoInvalida; // "Data de Emissão inválida!!!"
    static const QString ModeloInvalido;      // "Modelo da nota fiscal inválido!!!"
    static const QString NenhumProdutoSelecionado; // "Não tem nenhum produto selecionado!!!"
    static const QString QuantidadeInvalida;  // "A quantidade não pode ser igual ou menor que zero!!!"
    static const QString UnitarioInvalido;    // "O valor unitário do produto não pode ser igual ou menor que zero!!!"
    static const QString DescontoInvalido;    // "O desconto do produto não pode ser menor que zero!!!"
    static const QString TotalInvalido;       // "O valor total do produto não pode ser igual ou menor que zero!!!"
    static const QString CstSubstituicao;     // "C.S.T. inválido para Substituição Tributária!!!"
    static const QString CstInvalido;         // "Código C.S.T. inválido!!!"
    static const QString IpiInvalido;         // "O I.P.I. do produto não pode menor que zero!!!"
    static const QString ConfirmaExclusao;    // "Confirma a exclusão?"
    static const QString ConfirmaLimpeza;     // "Tem certeza que deseja limpar todos os campos???"
    static const QString NenhumProdutoLancado; // "Nenhum produto foi lançado!!!"
    static const QString NaoIdentificados;    // "Existem produtos lançados que ainda não foram identificados ..."
    static const QString FreteSemTipo;        // "Quando o campo VALOR DO FRETE é maior que zero, ..."
    static const QString SemFreteComTipo;     // "Quando o campo VALOR DO FRETE é igual a zero, ..."
    static const QString BaseStSemValor;
    static const QString ValorStSemBase;
    static const QString BaseSemValor;
    static const QString ValorSemBase;
    static const QString ProdutoNaoEncontrado; // "Código do produto não encontrado: "
    static const QString VerifiqueFracionamento;
    static const QString LancamentoOk;        // "Lançamento OK"
    static const QString TituloMatricial;     // "RELATÓRIO GERAL DE NOTAS FISCAIS"

    Consulta &TBAuxCadNota;   // the terminal's items
    Consulta &TBAuxNota;      // the terminal's header row
    Consulta &TBTipoNota;     // the invoice types
    Consulta &TBProdutos;     // the product list
    Consulta &TBPesqProdutos; // one product by its code (the item rule)
    Consulta &TBVerificaNota;
    Consulta &TBVerificaIdentificado;
    Consulta &TBTotaisNota;
    Consulta &Q;              // the registered invoice, for its printout
    ProcedimentoEstoque ProcCadastraNota;

    QComboBox *IB_LookupCombo1; // "Tipo da Nota Fiscal"
    QGroupBox *GroupBox1;       // the header
    QLineEdit *MaskEdit1;       // "Data Ent/Saída"
    QLineEdit *MaskEdit2;       // "Data da Emissão"
    QComboBox *ComboBox1;       // "Modelo"
    QLineEdit *Edit6;           // "Série"
    QLineEdit *Edit1;           // "Subsérie"
    QLineEdit *Edit7;           // "Número"
    QLineEdit *Edit2;           // "CPF/CNPJ"
    QLineEdit *Edit3;           // "Insc.Estadual"
    QLineEdit *Edit4;           // "Estado"
    QLineEdit *Edit5;           // "Nome"
    QPushButton *BitBtn5;       // the party picker
    QLineEdit *EditPesquisa;    // "Digite o código ou nome do produto"
    QTableView *IB_Grid1;       // the product list
    CurrencyEdit *HHFQuantidade;
    QSpinBox *SpinEdit1;        // "Frac."
    CurrencyEdit *HHFValorUnitario;
    CurrencyEdit *HHFSubtotal;
    CurrencyEdit *HHFDesconto;
    CurrencyEdit *HHFValorTotal;
    CurrencyEdit *HHFIPI;
    QLineEdit *MaskEditCST;     // "C.S.T."
    QPushButton *BitBtn1;       // "Lançar Item"
    QPushButton *BitBtn2;       // "Excluir Item"
    QPushButton *BitBtn4;       // "Cad./Alterar Produtos"
    QTableView *IB_Grid2;       // the items
    QLabel *Panel1;             // the current item's state
    CurrencyEdit *HHFBaseICMS;     // "B.Calc.ICMS"
    CurrencyEdit *HHFValorICMS;    // "Valor ICMS"
    CurrencyEdit *HHFBaseICMSST;   // "B.Calc.ICMS ST"
    CurrencyEdit *HHFValorICMSST;  // "Vl.ICMS ST"
    CurrencyEdit *HHFFrete;        // "Frete"
    CurrencyEdit *HHFSeguro;       // "Seguro"
    CurrencyEdit *HHFOutros;       // "Desp.Acess."
    CurrencyEdit *HHFDescontoNota; // "Desc.na Nota"
    CurrencyEdit *HHFRessarcimento; // "Ressarc.S.T."
    CurrencyEdit *HHFComplemento;  // "Compl.NF/ICMS"
    CurrencyEdit *HHFTotalProdutos; // "Tot.Produtos", read only
    CurrencyEdit *HHFTotalIPI;     // "Total do IPI", read only
    CurrencyEdit *HHFTotalNota;    // "Total da Nota", read only
    QComboBox *ComboBoxFrete;      // "Pagto.Frete"
    TipoImpressao *GBTipoImpressao; // RBLaser, RBMatricial
    QPushButton *BitBtn3;          // "Cadastrar Nota"
    QPushButton *BitBtn7;          // "Limpar Campos"
    QPushButton *BitBtn6;          // "Importar XML"
    QComboBox *ComboBox2;          // the numbers of the file's invoices not registered

    void ZeraControles();
    void RecuperaDadosNota();
    void PreencheDadosNota();
    // The header's sums from the items (resoma) and the invoice's total.
    void CalculaValores(bool resoma);
    void RecalcularCamposProduto();
    void IB_LookupCombo1Change(bool peloUsuario);
    void HHFQuantidadeExit();
    void HHFValorTotalExit();
    // Leaving a header value edit: the negative checks, the total, and the
    // header row written once it exists.
    void HHFValorICMSSTExit(CurrencyEdit *deixado);
    void BitBtn1Click(); // "Lançar Item"
    void BitBtn2Click(); // "Excluir Item"
    void BitBtn3Click(); // "Cadastrar Nota"
    void BitBtn4Click(); // "Cad./Alterar Produtos"
    void BitBtn5Click(); // the party picker
    void BitBtn7Click(); // "Limpar Campos"
    void BitBtn6Click(); // "Importar XML"
    // Reads the file's invoice of that number into the work rows, replacing
    // the items read before.
    void LerXML(int numero);

    // The two layouts of the printout of the rows of Q.
    static Relatorio relatorioLaser(const std::vector<fb::Row> &linhas);
    static QStringList textoMatricial(const std::vector<fb::Row> &linhas, const QDateTime &agora);

    // The party chosen in the picker, as the picker writes it.
    void aplicaParte(const QString &documento, const QString &inscricao, const QString &estado, const QString &nome);

    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const fb::Row *tipoAtual() const;
    QString campoTipo(const QString &coluna) const;
    std::optional<QDate> data(QLineEdit *campo) const;
    bool confereCabecalho();
    bool confereItem(const fb::Row &produto);
    void insereItem(const fb::Row &produto);
    // The header's money edits, each with its column (and parameter) name.
    std::vector<std::pair<const char *, CurrencyEdit *>> valoresCabecalho() const;
    void gravaValoresCabecalho();
    void mostraEstadoItem();
    void AlteraEstadoControle(CurrencyEdit *edit, bool editavel);
    void habilitaCabecalho();
    void preencheModelos(bool entrada);
    void selecionaModelo(const QString &modelo);
    void aplicaMascaraDocumento();
    void EditPesquisaChange();
    void ComboBox1Change();
    void gridItensClicado(const QModelIndex &indice);
    bool imprimeNota(const QString &documento, int numero);
    Money precoProduto(const fb::Row &produto, const QString &coluna) const;
    void foca(QWidget *controle);

    TDatacliente &dm_;
    std::int64_t caixa_ = 0;
    ModeloConsulta *produtos_ = nullptr;
    ModeloConsulta *itens_ = nullptr;
    bool carregando_ = false;
    std::vector<NotaNFe> notasArquivo_;
};

} // namespace dolvero::retaguarda
