#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/dinheiro/Money.h"
#include "pos/venda/RegistroItem.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace dolvero::pos {

class TDatacliente;
class TPbm;
class TPDV;

// The e-Pharma pre-authorisation order ("Cadastro da Pré-Autorização para o
// e-Pharma"), opened modally by the sale screen's programme panel over page
// 0. The operator types the prescription and the medicines (written as the
// terminal's work rows, FARMACIAPOPULAR 'Y'); F12 asks the programme for a
// pre-authorisation through the data module's exchange (PBM), records the
// accepted medicines in PREAUTORIZACAOFP under a new request number and shows
// the answer. ENTER on an authorised answer hands the request number to the
// sale screen's item entry, marks the sale screen's sale as a programme sale
// (AutorizacaoPrograma, Image3 with tag 1) and closes with Ok. F9 queries a
// card's balance, F10 runs the programme's closing of the day. The terminal's
// work rows are deleted when the form is made and when it closes, whatever
// the outcome.
//
// Only a successful pre-authorisation authorises the answer shown: F2, a
// balance query and a new request take the authorisation back, so ENTER
// over a balance never accepts an order.
class TFrmEpharma : public QDialog
{
    Q_OBJECT

public:
    static const QString PressioneF2;       // "Você deve pressionar a tecla F2 para iniciar um novo pedido!!!"
    static const QString NaoIniciado;       // "O e-Pharma não foi iniciado corretamente!!! ..."
    static const QString CodigoInvalido;    // ": Código de Barras inválido!!!" (after the code)

    TFrmEpharma(TDatacliente &dm, TPDV &tela, QWidget *parent = nullptr);
    ~TFrmEpharma() override;

    QLineEdit *Edit1;          // "Código de Barras": quantity "*" code, or a code
    QTableView *IB_Grid1;      // the terminal's work rows (TBProdPBM)
    QComboBox *ComboBox1;      // "CONVÊNIO": the agreement codes
    QLineEdit *Edit5;          // "N° CARTÃO"
    QLineEdit *MaskEdit2;      // "DATA PRESC." dd/mm/yyyy
    QLineEdit *Edit2;          // "N° C.R.M."
    QLineEdit *Edit3;          // "U.F. C.R.M.", upper case
    QLabel *Label8;            // the sale type, as the sale screen shows it
    QLabel *Label7;            // the order's total, "R$ 0,00"
    QLabel *Panel1;            // key captions
    QLabel *Panel2;
    QFrame *Panel3;            // the result panel (hidden until an answer)
    QLabel *Label9;            // its caption
    QPlainTextEdit *Memo1;     // the answer

    // The form's datasets (pos/pbm/ConsultasPbm.h): the terminal's work
    // rows with their products' prices, shown in the grid, and the writes.
    Consulta &TBProdPBM;
    Transacao IBTCadastraItem;
    Consulta &ProcCadastraItem; // the item procedure, in IBTCadastraItem
    Consulta &QExcluiItem;      // one work row, by SEQUENCIAL
    Consulta &QSolicitacao;     // the next request number of GEN_SOLICITACAOFARMACIAPOPULAR
    // The product look-up and the stock rule of the sale screen's item entry.
    RegistroItem Itens;

    Money TotalPedido;
    // The request number of the order last authorised; 0 before.
    int Solicitacao = 0;
    // Whether the answer shown is an authorisation, the only one ENTER
    // accepts.
    bool autorizado() const { return autorizado_; }

    // The form's keys, as the table of the order says; a key the form takes
    // is set to 0.
    void FormKeyDown(int &Key);

    // ENTER in Edit1: registers the medicine typed.
    void RegistraMedicamento();
    void NovoPedido();              // F2
    void TipoDeVenda();             // F4
    void CancelaProduto();          // F5
    void PesquisaProdutos();        // F7
    void ConsultaSaldo();           // F9
    void Fechamento();              // F10
    void SolicitaAutorizacao();     // F12

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int resultado) override;

private:
    void montaTela();
    QString estadoPadrao() const;
    bool resultadoMostrado() const;
    void mostraResultado();
    void escondeResultado();
    void mostraTotal();
    void defineCorMemo(bool verde);
    void apagaItensDoCaixa();
    void abrePesquisa(const QString &codigo, bool filtra);
    void falhaNaTroca(const QString &mensagem, const QString &padrao);
    bool gravaPreAutorizacao(int solicitacao, const QDate &receita);
    bool teclaDoResultado(int &Key);

    TDatacliente &dm_;
    TPDV &tela_;
    TPbm &pbm_;
    bool autorizado_ = false;
    bool mostrado_ = false;
    bool apagouAoFechar_ = false;
};

} // namespace dolvero::pos
