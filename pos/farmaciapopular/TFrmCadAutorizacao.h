#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/dinheiro/Money.h"
#include "common/farmaciapopular/QuantidadeFP.h"
#include "pos/farmaciapopular/PreAutorizacaoFP.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class QColor;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace dolvero::pos {

class RegistroItem;
class TDatacliente;
class TPDV;

// The Farmácia Popular order ("Cadastro da Pré-Autorização para Farmácia
// Popular"), opened modally over the sale screen by its programme panel: the
// prescription (patient's CPF, prescriber's CRM and state, its date) and the
// medicines, each with its daily and package quantities (TQuantidadeDiaria),
// kept as the terminal's work rows. F12 identifies the salesperson
// (TFrmAutenticaFP), asks the programme's service for the pre-authorisation
// and shows its answer on the result panel; an authorisation records its
// medicines in PREAUTORIZACAOFP. ENTER on an authorised answer gives the
// request number to the sale screen (Edit1, AutorizacaoPrograma, Image3 with
// tag 0) and ends with Ok. Closing deletes the terminal's work rows; the
// form frees itself.
class TFrmCadAutorizacao : public QDialog
{
    Q_OBJECT

public:
    static const QString NovoPedidoPrimeiro; // "Você deve pressionar a tecla F2 para iniciar um novo pedido!!!"
    static const QString QuantidadeDiariaInvalida;   // "Quantidade diária inválida!!!"
    static const QString QuantidadeEmbalagemInvalida; // "Quantidade por embalagem inválida!!!"

    TFrmCadAutorizacao(TDatacliente &dm, TPDV &tela, QWidget *parent = nullptr);
    ~TFrmCadAutorizacao() override;

    QLineEdit *Edit1;       // "Código de Barras": quantity "*" code, or a code (tag 1)
    QTableView *IB_Grid1;   // the terminal's work rows
    QLineEdit *MaskEdit1;   // "C.P.F. DO PACIENTE", with its punctuation
    QLineEdit *Edit2;       // "C.R.M. DO MÉDICO"
    QLineEdit *Edit3;       // "ESTADO DO C.R.M.", upper case
    QLineEdit *MaskEdit2;   // "DATA DA PRESCRIÇÃO"
    QLabel *Label8;         // the sale type, as the sale screen shows it
    QLabel *Label7;         // the order's total, "R$ 0.00"
    QLabel *Panel1;         // the keys
    QFrame *Panel3;         // the result panel (hidden until an answer)
    QLabel *Label6;         // "Retorno do DATASUS - ..."
    QPlainTextEdit *Memo1;  // the answer; green authorised, red refused

    // --- The order's state ---
    int Solicitacao = 0; // GEN_SOLICITACAOFARMACIAPOPULAR, taken at each F12
    QString CpfPaciente; // as taken at F12, with its punctuation
    QString Crm;
    QString EstadoCrm;
    QDate DataPrescricao;
    QString UsuarioVendedor; // the digits of the salesperson's CPF
    QString SenhaVendedor;
    Money TotalGoverno;
    Money TotalPaciente;
    // Of the item being registered, written by TQuantidadeDiaria.
    farmaciapopular::QuantidadeFP QuantidadeDiaria;
    farmaciapopular::QuantidadeFP QuantidadeEmbalagem;
    Money TotalPedido;
    int ContadorItem = 0; // ITEM of the next work row
    // Whether the answer shown is an authorisation: only a pre-authorisation
    // sets it, and only it lets ENTER hand the order to the sale screen.
    bool Autorizado() const { return autorizado_; }
    bool RespostaMostrada() const;

    // The key dispatcher (the form previews every key); a key it used is set to 0.
    void FormKeyDown(int &Key);
    // ENTER in Edit1 with text: registers the item typed.
    void Edit1KeyPress();
    // F2: a new order.
    void NovoPedido();
    // F5: the grid's row, after the question.
    void CancelaProduto();
    // F7: the programme's product search; `texto` is searched at once.
    void PesquisaProdutos(const QString &texto = {});
    // F12: the pre-authorisation.
    void PreAutorizacao();
    // ENTER and ESC while the result panel shows.
    void EnterResposta();
    void EscResposta();

    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool trataTecla(QWidget *alvo, int tecla);
    void mostraTotal();
    // The memo's text colour: green after F2 and an authorisation, red after a refusal.
    void corDaResposta(const QColor &cor);
    void apagaItens();
    void habilitaReceita(bool habilita);
    // The terminal's work rows, as the service's request takes them.
    std::vector<ItemPedidoFP> itensDoPedido();
    void gravaPreAutorizacao(const std::vector<LinhaPreAutorizacaoFP> &linhas);

    TDatacliente &dm_;
    TPDV &tela_;
    int caixa_ = 0;
    bool autorizado_ = false;
    Transacao IBTCadastraItem;
    Consulta ProcCadastraItem;
    // The data module's definition over PREAUTORIZACAOFP, one request's rows.
    Consulta &TBAuxFarmaciaPopular;
    std::unique_ptr<RegistroItem> itens_;
};

} // namespace dolvero::pos
