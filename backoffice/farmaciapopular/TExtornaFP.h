#pragma once

#include "backoffice/farmaciapopular/ExtornoFP.h"
#include "backoffice/estoque/ProcedimentoEstoque.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QTableView;

namespace dolvero {
class Consulta;
class ModeloConsulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Extorno de Vendas da Farmácia Popular": medicines of a subsidised sale
// given back to the programme through its web service. The sales of a
// period are listed with their items; the quantity to reverse is typed in
// the item grid ("A Extornar", in packages, checked against what is left of
// the item); "Extornar" identifies the salesperson (TFrmAutenticaFP), sends
// one reversal of those medicines to the production endpoint and shows the
// answer as a receipt (SPACE prints it, ESC hides it); every medicine the
// service reversed is recorded once (PROC_EXTORNOFP). "Detalhamento" lists
// the reversals recorded for the current item (TDetExtornoFP).
//
// The answer's entries are matched to the items sent by code, each item
// answered once: an entry that answers no item sent is shown and recorded
// nowhere. A medicine the service reversed that the database refuses is
// marked on the receipt as not recorded and its answer appended to
// ERRO_EXTORNOFP.LOG beside the program; its quantity to reverse is cleared,
// so that it is not sent again. Nothing is sent while an item to reverse has
// no units per package.
class TExtornaFP : public QDialog
{
    Q_OBJECT

public:
    explicit TExtornaFP(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString NenhumMedicamento; // "Não há nenhum medicamento para ser extornado!!!"
    static const QString FalhaConexao;      // "Falha ao conectar com o DATASUS!!!"
    static const QString SemExtorno;        // "Não há extorno para este item!!!"
    static const QString FalhaImpressao;    // "Falha na Impressão !!!"

    // The sales of the period (:DATAINICIAL, :DATAFINAL) and the items of
    // the current one (:CODIGOVENDA), made from the module's definitions.
    Consulta &TBFPVendas;
    Consulta &TBFPIVendas;
    // The quantities to reverse cleared: of the sale (:CODIGOVENDA), and of
    // one item (:SEQUENCIAL), a reversal the database refused
    // (QLimpaExtornos, QLimpaItemExtorno).
    Consulta &QExec;
    Consulta &QLimpaItem;
    // EXECUTE PROCEDURE PROC_EXTORNOFP in a transaction of its own.
    ProcedimentoEstoque ProcExtornaFP;

    QGroupBox *GroupBox1;   // "Período de Apuração"
    QLineEdit *MaskEdit1;   // "De"
    QLineEdit *MaskEdit2;   // "até"
    QPushButton *BitBtn1;   // "Executar o filtro"
    QTableView *IB_Grid1;   // the sales
    QTableView *IB_Grid2;   // their items
    QPushButton *BitBtn2;   // "Extornar"
    QPushButton *BitBtn3;   // "Detalhamento"
    QPlainTextEdit *Memo1;  // the receipt, over the whole window while it shows

    // The receipt's lines, as shown and printed.
    const QStringList &recibo() const { return recibo_; }
    bool mostrandoRecibo() const;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A sale became current: its quantities to reverse are cleared and its
    // items read.
    void vendaMudou();
    // The grid's cell is kept in the column that can be typed in.
    void celulaMudou();
    // PROC_EXTORNOFP for an entry of the answer; false when it was not
    // recorded (the failure has been shown).
    bool grava(const extornofp::Resposta &entrada, const QString &autorizacao, const QString &operador);
    // A reversal the service made and the database refused: logged, and its
    // item no longer to be reversed.
    void naoRegistrado(const farmaciapopular::ConfirmacaoEstornoDTO &resposta, const QString &autorizacao,
                       const extornofp::Resposta &entrada, const QString &operador);
    void mostraRecibo(const QStringList &linhas);
    void escondeRecibo();
    void imprimeRecibo();

    TDatacliente &dm_;
    QStackedLayout *paginas_;
    QWidget *principal_;
    ModeloConsulta *itens_;
    QStringList recibo_;
    std::optional<fb::Value> vendaMostrada_;
    bool mostrado_ = false;
};

} // namespace dolvero::retaguarda
