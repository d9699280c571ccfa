#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/dinheiro/Money.h"
#include "common/inicio/Terminal.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/fiscal/ArquivosIdentificacao.h"
#include "pos/venda/QuadroVenda.h"
#include "pos/venda/RegistroItem.h"

#include <QDate>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QWidget;

namespace dolvero {
class CurrencyEdit;
class DolveroConfig;
class ModeloConsulta;
}

namespace dolvero::farmaciapopular {
class ServicoSolicitacaoWS;
}

namespace dolvero::pos {

struct CredenciaisFP;
class LeitorCodigoBarras;
class TDatacliente;
class TThreadBackup;
class GravacaoVenda;
struct VendaGravada;
struct DadosVenda;

// The sale screen: the point of sale's main window, which stays until the
// program ends. An idle panel covers it between sales; three pages carry one
// sale (or one receipt of instalments) from the first item to the recorded
// sale, driven by the keyboard alone. It works for the terminal its data
// module was given at start and gives that terminal to the forms it opens
// that write the terminal's rows; those hand their results back to it (the
// factories that make them connect them, see TelaQueAbre).
class TPDV : public QMainWindow
{
    Q_OBJECT

public:
    // Sale types, as Label8 shows them.
    static const QString VendaAVista;  // "Venda à Vista"
    static const QString VendaAPrazo;  // "Venda a Prazo"
    static const QString Recebimento;  // "Recebimento"
    static const QString Convenio;     // "Convênio"
    static const QString NaoDisponivel; // "Operação não disponível para este módulo!!!"
    // The refusal of a form that writes the terminal's rows, opened by a
    // window that has no terminal to give it.
    static const QString TerminalNaoIdentificado; // "Terminal de venda não identificado!!!"

    // Pages of PageControl1.
    enum Pagina { PaginaItens = 0, PaginaPagamento = 1, PaginaFinal = 2 };

    // The data module must hold the program's terminal (InicializaPDV).
    explicit TPDV(TDatacliente &dm, QWidget *parent = nullptr);
    ~TPDV() override;

    // The sale screen that opens a form, for the factories of the forms that
    // work for its terminal: `dono` when it is a sale screen; otherwise
    // "Terminal de venda não identificado!!!" is shown and the form must
    // not be made (nullptr).
    static TPDV *TelaQueAbre(QWidget *dono);

    // --- Components ---
    // Header
    QWidget *Panel15;     // the header bar
    QLabel *Image1;       // the program's mark on the header
    QLabel *Label1;       // store name (hidden)
    QLabel *Label2;       // "Módulo ativo:"
    QLabel *LBLModulo;    // the module; its tag (property "Tag") 0 = non-fiscal
    QLabel *Label3;       // "Operador(a):"
    QLabel *Label5;       // the session user's name
    QLabel *Label4;       // "Cliente:"
    QLabel *Label6;       // "Nenhum", or the customer's code " - " name
    QLabel *Label38;      // printer labels (hidden)
    QLabel *Label39;
    QLabel *Label40;

    // Idle panel, in front of everything between sales.
    QWidget *Panel13;
    QLabel *Label32;      // "Caixa Livre" and its two shadows
    QLabel *Label33;
    QLabel *Label34;
    QLabel *Label35;      // "F2 - Menu de Funções"
    QLabel *Label36;      // "F3 - Menu Fiscal"
    QLabel *BarraMensagem; // the idle panel's message bar (hidden)
    QLabel *Image2;       // the shop's logo (LOGOMARCA.JPG or .BMP beside the program)
    QLabel *ImgOnLine;    // the connection indicator
    QLabel *ImgOffLine;
    QLabel *LblOnLine;

    QTabWidget *PageControl1;

    // Page 0 "Início da Venda"
    QTableView *IB_Grid1; // the terminal's work rows
    QLabel *Label7;       // "Código de Barras"
    QLineEdit *Edit1;     // quantity "*" code, upper case
    QFrame *Panel1;       // sale type
    QLabel *Label37;      // "Tipo de Venda"
    QLabel *Label8;       // the sale type
    QFrame *Panel2;       // running total
    QLabel *Label26;      // "Total da Venda"
    QLabel *Label11;      // the running total
    QLabel *Panel3;       // key captions
    QLabel *Panel4;
    QLabel *Panel14;      // "Venda Personalizada" (hidden)
    QLabel *PnDesconto;   // the savings banner (hidden)
    QLabel *PnPBM;        // the benefit-programme panel (hidden)
    QLabel *Image3;       // marks a programme sale (hidden); its Tag 0 Farmácia Popular, 1 e-Pharma

    // Page 1 "Pagamento"
    QFrame *Panel5;
    QLabel *Label9;       // "Valor em Dinheiro"
    CurrencyEdit *hhfCurrencyEdit1; // the cash amount
    QLabel *Label10;      // the payment kind being entered
    QFrame *Panel6;
    QLabel *Label14;      // "Valor Recebido"
    QLabel *Label12;
    QFrame *Panel7;
    QLabel *Label15;      // "Valor da Compra" or "Valor a Pagar"
    QLabel *Label13;
    QLabel *Panel8;       // key captions
    // The card/cheque submenu of a TEF build: nothing in the program shows
    // it (a TEF build would fill it with MontaMenuCC and show it).
    QFrame *PNMenuCC;
    QLabel *Label52;      // "Selecione o tipo de venda com cartão"
    QTableView *DBGMenu;  // over TBMenuCC, DESCRICAO only
    // The submenu's rows: DESCRICAO (60) and VALOR (5), added with ItemMenu.
    QStandardItemModel *TBMenuCC;
    // The card-payment messages (hidden): on the idle panel and on the pages.
    QLabel *PnMensTEFInicio;
    QLabel *PnMensTEF;    // "MENSAGENS TEF"
    QPlainTextEdit *MemoTEF;
    QLineEdit *EdtIpSiTef;

    // Page 2 "Final da Venda"
    QFrame *Panel9;
    QLabel *Label16;      // "Valor a Pagar"
    QLabel *Label17;
    QFrame *Panel10;
    QLabel *Label19;      // "Valor Recebido"
    QLabel *Label18;
    QFrame *Panel11;
    QLabel *Label21;      // "Troco"
    QLabel *Label20;
    QFrame *Panel12;
    QLabel *Label22;      // "Resumo da Venda"
    QLabel *Label23;      // "Dinheiro................"
    QLabel *Label27;
    QLabel *Label24;      // "Cheque................."
    QLabel *Label28;
    QLabel *Label25;      // "Cartão..................."
    QLabel *Label29;
    QLabel *Label31;      // the confirmation bar

    QPlainTextEdit *Memo1; // the receipt's text (hidden)

    // The serial bar-code reader (LeitorSerial, PortaLeitorSerial of
    // dolvero.ini); its codes go to LCBLeCodigo.
    LeitorCodigoBarras *LCB;

    // --- Sale state ---
    // The terminal: every CAIXA of the sale's rows.
    const Terminal &terminal() const { return terminal_; }
    Money TotalVenda;
    Money TotalCheques;
    Money TotalCartoes;
    Money Troco;
    Money ValorEntrada;
    Money ValorRecebimento;
    Money ValorAcrescimoDesconto; // sale-level surcharge (+) or discount (-)
    Money DescontoItem = Money::fromRaw(-10000); // for the next item write; -1: none
    int ParcelasVenda = 0;
    int CodigoAtendente = 0;
    int ClienteRecebimento = 0;
    // The server's date the receipt window worked the debt out for; the
    // recording works it out for that day again (PROC_EXECUTABAIXA).
    QDate DiaRecebimento;
    int RemessaRecebimento = 0;
    QString SeletivoRecebimento = QStringLiteral("N");
    int PreVendaCarregada = 0;
    bool ImprimirComprovante = false;
    QString PortaImpressora = QStringLiteral("LPT1");
    bool TelaPronta = false;
    // The backup thread (pos/fiscal/TThreadBackup.h), made suspended when the
    // screen first shows and started only online under module tag 2;
    // terminated (its pause cut short) when the screen closes or goes.
    std::unique_ptr<TThreadBackup> ThreadBackup;
    bool BloqueioPreVenda = false;
    Money DiferencaTEF;
    bool TEFCancelado = false;
    bool AutorizacaoPrograma = false;
    // The digest of AUTENTIC.TXT and the number of the conformity report,
    // for the receipts and notices of the fiscal module; empty until the
    // signed file was written.
    DadosIdentificacao Identificacao;
    int ContadorItem = 1;
    bool ExigeVendedor = false;
    bool OcultarSubtotal = false;
    bool PermiteTrocaPagina = false;
    // The salesperson line of the sale's receipt: "|VENDEDOR(A): " code
    // " - " name, or empty.
    QString LinhaVendedor;

    // The form's own statements and their transactions.
    Transacao IBTDeletaAuxiliar;
    Transacao IBTCadastraItem;
    Consulta ProcDeletaAuxiliar;   // PROC_DELETAAUXILIAR(:CAIXA)
    Consulta ProcCadastraItem;     // PROC_CADASTRAITEMNAVENDA
    Consulta TBFormasPag;          // the payment plans
    Consulta TBDescontoCliente;    // the customer's cash and credit discounts
    Consulta TBAvisoDesconto;      // the sums of the savings banner
    // Item registration: the product look-up TBVerificaProduto (on which the
    // discount form reads the product's limits), the stock queries and the
    // item writes through ProcCadastraItem.
    RegistroItem Itens;

    // --- Operations other forms use ---

    // The key dispatcher. Other forms call it with a key of their own (a
    // Qt::Key); a handler may set the key to 0 to keep it from the control.
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift = Qt::NoModifier);
    // ENTER on page 1 or on the idle panel moves to the next control; true
    // when it took the key.
    bool FormKeyPress(int Key);
    // ENTER in Edit1: registers the item typed (quantity "*" code, or a code)
    // or scanned; a code that matches no product opens the product search.
    void Edit1KeyPress(int Key);
    // A code read by the bar-code reader: typed into the focused input,
    // followed by ENTER.
    void LCBLeCodigo(const QString &codigo);
    // Leaving the cash field: its amount goes to the blackboard and Label12.
    void hhfCurrencyEdit1Exit();

    // What the forms it opens hand back. A cheque or a card recorded on the
    // payment page adds to the cheques' or the cards' total; the plan of a
    // credit sale is its number of instalments (the entry counting as one)
    // and its entry; a manual entry adds its row's total to the sale's. The
    // discount or surcharge of the sale (or of a receipt) becomes
    // ValorAcrescimoDesconto and the blackboard's ValorDesconto; an item's
    // discount becomes DescontoItem, which the item's row is written with.
    void ChequeGravado(Money valor);
    void CartaoGravado(Money valor);
    void PlanoGravado(int parcelas, Money entrada);
    void LancamentoGravado(Money total);
    void AjusteGravado(Money ajuste);
    // The customer chosen ("code - name") becomes the one shown, the sale a
    // credit sale when it became one, and the item field is cleared.
    void ClienteEscolhido(const QString &cliente, bool aPrazo);
    // The sale types of the custom types' form: a plain cash sale (F3), no
    // custom type (F4), or a custom type, whose banner shows: a credit type
    // is the credit sale of the customer chosen; a cash type has no
    // customer, neither shown nor on the blackboard.
    void VendaAVistaEscolhida();
    void SemVendaPersonalizada();
    void VendaPersonalizadaEscolhida(const QString &nome, int codigo, bool aPrazo);
    void DescontoItemGravado(Money desconto);
    // What the customer handed over so far: the cash field, the cheques and
    // the cards; Label12 shows it.
    Money ValorRecebido() const;
    void MostraValorRecebido();
    // The idle panel's connection indicator: the off-line picture and
    // "Off-Line" while the data module works on the local copy, the on-line
    // ones otherwise.
    void MostraStatusConexao();

    // Resets the blackboard and clears the terminal's work rows (items,
    // cheques, cards and instalments); false (the database's message shown,
    // nothing reset) when the rows could not be cleared.
    bool ZeraArquivoIni();
    // Opens a form by its class with the busy flag: a call made while a form
    // is being opened returns None at once. `prepara` is run on a new form
    // before it shows.
    ModalResult ChamaFormulario(const QString &classe, ModoFormulario modo,
                                const std::function<void(QWidget &)> &prepara = {});
    bool AbrindoFormulario() const { return ocupado_; }
    // The savings banner of page 0.
    void AvisoDesconto();
    // The handler of every exception no handler caught. The database tells
    // whether the server is gone: when the connection to it is lost (the
    // failure says so, or it no longer answers) a new one is made in its
    // place, and when none can be made within the time-out the program ends
    // with its message. The embedded engine has no server to lose.
    void TrataErros(QObject *Sender, const std::exception &E);
    void LimpaBuffer();
    QString LocalEntrega(Money Valor) const;
    void ImprimeACBR(const QStringList &Linhas, const QString &Porta, int Avancos);
    // Rewrites every item at the prices of the sale type shown (Label8); a
    // row that fails shows its message and the others go on. The total is
    // the sum of the rows afterwards, whatever happened, and the grid stays
    // on the row it was on.
    void RecompoeVendaPrazo();
    // Rewrites the grid's current row with DescontoItem (0: no discount),
    // which goes back to none; then the rows, the total and the savings
    // banner are read again. False when the write failed (message shown).
    // F10 runs it after the discount form, which sets DescontoItem.
    bool GravaDescontoItem();
    // What the item writes pass of the open sale now.
    VendaAtual vendaAtual() const;
    // Writes the sale-level discount or surcharge row of ValorAcrescimoDesconto
    // with the given item number; false when it failed (message shown).
    bool CadastraAcrescimoDesconto(int Item);

    // The receipts window hands its receipt over: the payment page shows the
    // amount to pay under `legenda` (Label15), in Label13 and in the cash
    // field, which takes the focus with its text selected.
    void MostraPagamentoRecebimento(const QString &legenda, Money valor);

    // The module of LBLModulo's tag: 0 non-fiscal, which the program keeps,
    // 1 pre-sale, 2 fiscal printer. No path of the program calls
    // DefineModulo: the tests of the fiscal module's paths open them with it.
    int Modulo() const;
    void DefineModulo(int tag);

    // The fiscal printer's grand total, read from the printer, becomes line 4
    // of ECF.CRY when the file is beside the program (the file is rewritten
    // whole). Raises when the printer or the file fails.
    void AtualizaGrandeTotal();
    // Appends the printer's PAF row R06 of a document: its kind and, each
    // when asked for, its GNF, CDC and CRG counters (0 otherwise).
    void GravaPAFMOVIMENTACAOR6(const QString &denominacao, bool gnf, bool cdc, bool crg);

    // --- The card and cheque submenu of a TEF build (TPDVTef.cpp) ---
    static const QString ValorMaximoUltrapassado; // "Valor máximo permitido ultrapassado!!!"
    // The printer's payment forms the TEF transactions of a card and of a
    // cheque are registered under (set by the fiscal module's configuration).
    QString FormaPagamentoCartao;
    QString FormaPagamentoCheque;
    // Fills TBMenuCC: "Cheque" the cheque rows, any other text the card
    // rows; the first row selected.
    void MontaMenuCC(const QString &tipo);
    // Acts on the selected row for the payment kind (Label10's text): row 1
    // opens the TEF window of the client's kind when something is left to
    // pay by TEF, row 2 the typed-in form, row 3 nothing; then the panel
    // closes, and when TEF has covered the whole amount the payment page and
    // the confirmation page are confirmed as by two ENTERs.
    void Menu_Cheque_Cartao_TEF(const QString &tipo);
    // What is still payable by TEF: by the sale type, the sale's total, the
    // entry or the amount to receive, less what was paid (cash, cheques and
    // cards) but for what TEF approved above the values typed; 0 for any
    // other sale type.
    Money ValorMaximoPermitidoTEF() const;
    // The card-payment client's pending transactions.
    int NumeroTransacoesTEF() const;
    // A digit or ESC in the submenu chooses the row of that key (ENTER as
    // if pressed); a key with no row does nothing. True when it took the key.
    bool DBGMenuKeyPress(int Key);
    // The row (1 to 3) selected in the submenu; 0 when none.
    int LinhaMenuCC() const;
    // A TEF transaction was cancelled while the printer's coupon of the sale
    // (page 0) was cancelled with it: the sale's work rows, its blackboard
    // and its state on the screen go, and the idle panel comes back. False
    // when the rows could not be cleared (the database's message shown).
    bool CancelaVendaPeloTEF();
    // --- The fiscal sale path with a pre-sale (pos/venda/TPDVPreVenda.cpp) ---
    // The tax code a pre-sale's item is printed with: "II" for "Isenta",
    // "NN" for "Não Tributada", " T" + the rate ("0.##") for "Base de
    // Cálculo Integral" and "Base de Cálculo Reduzida", "FF" otherwise.
    static QString AliquotaPreVenda(const QString &tributacao, Money aliquota);
    // The loaded pre-sale becomes the open sale: its coupon opened (unless
    // the printer is in one) with its customer, the delivery keys, its rows
    // as the terminal's work rows (today, ITEM in order, the seller as
    // ATENDENTE) and as the coupon's items, then the sale type, the customer
    // and for a credit sale the instalments but the entry. False, with the
    // reason shown, when it stops.
    bool RealizarVenda(int numero, int flag);
    // A pending pre-sale printed as a coupon, paid in cash and cancelled at
    // once; the cancelled coupon's record, the pre-sale marked cancelled
    // (with the printer's serial and COO) and the terminal's work rows
    // cleared go in one transaction: a failure records none of them and
    // leaves the pre-sale open. True when all went through.
    bool CancelaPreVenda(int numero, int flag);
    // A credit pre-sale's part of a load: the customer's keys and Label6 from
    // its register row, its instalments but the entry as the terminal's
    // AUXPARCELAMENTO, ValorEntrada, ParcelasVenda, the blackboard's
    // NumeroParcelas, Entrada and StatusVenda "Prazo", Label8.
    bool CarregaVendaPrazoPreVenda(int numero, const fb::Row &cabecalho);
    // The data module's customer query searched by the customer's code and
    // on its row; false when the customer is not registered.
    bool PosicionaClientePreVenda(std::int64_t cliente);
    // CancelaPreVenda of every open pre-sale older than the date (zero: the
    // printer's movement date).
    void CancelaPrevendasPendentes(const QDate &data);
    // The cash drawer active and open: input locked, "Favor fechar a
    // gaveta!!!" shown, the drawer asked every 500 ms until it is closed;
    // then the message closes and input is released.
    void VerificaEstadoGaveta();
    // --- The fiscal module's payments and documents (TPDVFiscalPagamento.cpp) ---
    // The printer's payment forms of cash, credit, a programme's share and
    // the non-fiscal totaliser of a receipt of instalments (set by the fiscal
    // module's configuration, as FormaPagamentoCartao and FormaPagamentoCheque).
    QString FormaPagamentoDinheiro = QStringLiteral("DINHEIRO");
    QString FormaPagamentoCrediario;
    QString FormaPagamentoFP;
    QString TotalizadorRecebimento;
    // The open sale (the terminal's work rows and the blackboard's customer)
    // printed as a pre-sale document: a coupon numbered from GEN_PREVENDA_ID,
    // paid in cash, closed with the digest and the "PV" mark and cancelled at
    // once, its cancellation recorded. The sale's rows stay. False, with the
    // reason shown, when it stops.
    bool ImprimeOrcamentoECF();
    // The receipt of a customer's instalments as a gerencial report: the
    // shop, the customer (Label6), the server's date, ValorRecebimento and
    // the customer's open balance that day (PROC_RETORNADEBITOCLIENTE).
    bool ComprovanteFiscalRecebimento();
    // The sale's payments on the open coupon, each kind once (its
    // EfetuouPagamento key set as it is registered): credit (total less the
    // entry), the programme's share, cash, cheques, cards (not while TEF
    // transactions are pending); then the coupon closed with the digest. A
    // receipt of instalments goes as a non-fiscal document instead.
    bool EfetuaPagamentoECF();
    // FormShow under tag 2: the printer's state on the idle panel's bar and
    // in a message; the bar is hidden afterwards.
    void MensagemEstadoECF();
    // The handler of the (disabled) timer VerificaMensagem, by the printer
    // component's tag (TDatacliente::TagECF).
    void VerificaMensagemTimer();

    // --- Benefit-programme sales (TPDVPrograma.cpp) ---
    // Behind a gate: the programme panel (page-0 F2) opens only in the
    // BREVATINA edition (PADRAO.MODULO) under a module other than 0, which
    // no path of the program sets; only that panel and the pre-sale loader
    // show Image3. Nothing in the program fills the request's fields yet:
    // the confirmations and the result window read them as they are.
    static const QString ProgramaClienteAusente; // "A T E N Ç Ã O !!! Não foi encontrado o arquivo gbasmsb.exe ..."
    static const QString ConectandoServidorArquivos; // "Aguarde... Conectando com Servidor de Arquivos!!!"
    static const QString FalhaDownloadProgramaCliente; // "Falha ao baixar o arquivo gbasmsb.exe!!!"
    static const QString VendaNaoAutorizada; // "VENDA NÃO AUTORIZADA!!!"
    int SolicitacaoFP = 0;   // the request; also the sale's SOLICITACAO
    QString AutorizacaoFP;
    QString UsuarioVendedorFP;
    QString SenhaVendedorFP;
    Money TotalPacienteFP;
    Money TotalGovernoFP;
    // The confirmations' results: "OK" or "ERRO"; after a confirmed
    // delivery, its linked-receipt text.
    QString RetornoAutorizacaoFP;
    QString RetornoRecebimentoFP;
    // The printer's coupon the last confirmation sent to the programme,
    // which the recorded programme sale keeps; 0 before one.
    int CupomFiscalPrograma = 0;
    // The medicines of the request (:SOLICITACAO, a request or an
    // authorisation number as text), and a work row's product (:CAIXA,
    // :CODIGOPRODUTO).
    Consulta &TBFPPesqSolicitacao;
    Consulta &TBFPAuxVendas;
    // The gate of the programme panel.
    bool ProgramaLiberado() const;
    // Fetches the packed client program into the path (its name followed by
    // "_" on the maker's file server of dolvero.ini) under the progress
    // window; false when the server could not be reached or the file not
    // fetched and inflated whole (nothing of it is then left).
    bool BaixarArquivoFTP(const QString &caminho);

    // The sale blackboard of this terminal.
    QuadroVenda quadro() const;
    // The idle panel is up (between sales).
    bool painelLivre() const;
    // The page is the one shown, with the idle panel down.
    bool paginaMostrada(Pagina pagina) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Creation and showing.
    void FormCreate();
    void FormShow();
    // The identification files: AUTENTIC.TXT with its signature line unless
    // the till-opening form was shown, the list of authorised printers
    // always. Returns what failed, for the error handler.
    std::vector<std::exception_ptr> GeraArquivosIdentificacao(bool aberturaMostrada);
    bool FormCloseQuery();
    void FormClose();
    void PageControl1Changing(bool &AllowChange);

    // Layout, one area each.
    void montaCabecalho(QWidget &area);
    void montaPainelLivre(QWidget &area);
    void montaPaginaItens(QWidget &pagina);
    void montaPaginaPagamento(QWidget &pagina);
    void montaPaginaFinal(QWidget &pagina);
    // The card/cheque submenu on the payment page, and the TEF message
    // panels (TPDVTef.cpp).
    void montaMenuCC(QWidget &pagina);
    void montaPaineisTEF();
    void aplicaEstilo();
    void ligaEventos();

    // Key handling by state.
    void teclaPainelLivre(int &Key);
    void teclaPaginaItens(int &Key);
    void teclaPaginaPagamento(int &Key);
    void teclaPaginaFinal(int &Key);
    void F5PreVenda();
    void F9Entrega();
    void EscPaginaItens();
    // The cancellation of ESC on page 0: the work rows and the blackboard,
    // then the sale's state on the screen. False when the database kept the
    // sale (its message shown): nothing changed.
    bool CancelaVenda();
    void F4TipoDeVenda();
    // The blackboard of a cash sale without customer (StatusVenda and the
    // four customer keys).
    void VoltaParaAVista();
    void F6CancelaProduto();
    void F8Recebimentos();
    // The discount form in item mode gets the properties Modo (4),
    // QuantidadeItem (the row's Quantity) and the row's texts Produto,
    // Quantidade ("0.000"), ValorUnitario, SubTotal, Desconto and ValorTotal
    // ("0.00").
    void F10DescontoItem();
    void F11AcrescimoDesconto();
    void F12ConcluiItens();
    void EnterPaginaPagamento();
    void EscPaginaPagamento();
    // ENTER on page 2: the sale or receipt is recorded, its receipt printed
    // and the screen cleared for the next sale (TPDVGravacao.cpp).
    void GravaVenda();
    void EscolheVendedor();
    QString LinhaVendedorPreVenda();
    bool GravaVendaVista();
    bool GravaVendaPrazo();
    bool GravaRecebimento();
    bool GravaConvenio();
    DadosVenda dadosDaVenda(bool aPrazo);
    // Page-2 ESC twice: back to the payment, and the sale cancelled.
    void CancelaVendaNaoGravada();
    void ImprimeComprovanteDaVenda(const VendaGravada &venda, bool aPrazo);
    // Asks "Imprimir comprovante?" until the answer is No, printing Memo1 at each Yes.
    void PerguntaImpressao();
    void LimpaVendaGravada();
    void VendeItensPreVenda(const std::vector<fb::Row> &linhas);
    void ClienteDaPreVendaNoQuadro(const fb::Row &cabecalho);
    bool GravaCupomCanceladoPreVenda(const QString &documento, const QString &nome, int numeroPreVenda,
                                     bool limpaItens = true);
    void CopiaPreVendaParaAuxVendas(int numero);

    // The benefit-programme sale (TPDVPrograma.cpp): the panel and its keys,
    // the start of an order (the client program fetched first for Farmácia
    // Popular), the split of F12 (false: the sale was cancelled) and the
    // confirmations before a sale is recorded (false: not confirmed, the
    // sale cancelled).
    void MostraPainelPrograma();
    void teclaPainelPrograma(int &Key);
    void IniciaVendaPrograma(bool farmaciaPopular);
    bool ConcluiItensPrograma();
    bool ConfirmaVendaPrograma(bool aPrazo);
    bool ConfirmaFarmaciaPopular();
    bool ConfirmaEpharma();
    QString Autorizacao(const farmaciapopular::ServicoSolicitacaoWS &servico, const CredenciaisFP &credenciais,
                        const QString &cupom);
    QString ConfirmaRecebimento(const farmaciapopular::ServicoSolicitacaoWS &servico,
                                const CredenciaisFP &credenciais, const QString &cupom);
    void AbreSolicitacaoFP();
    // The coupon number as sent to the programme, kept in CupomFiscalPrograma.
    QString cupomConfirmado(const QString &cupom);
    QString ProdutoDaVendaFP(const QString &codigo);
    QString NumeroCupomFiscal() const;
    void MostraRecusaFP(const QStringList &linhas);

    // Shows a page as the program's own change.
    void mostraPagina(Pagina pagina);
    void mostraPainelLivre();
    void focaFormulario();
    void focaEdit1();
    bool DeletaAuxiliar();
    void refrescaItens();
    void mostraTotal();
    void ItensDaVendaMudaram();
    void DescontoDoCliente();
    // The refusal of a form that this program cannot open yet; true when refused.
    bool recusaIndisponivel(const QString &classe);
    void abrePesquisaProdutos(const QString &texto);
    void configuraLeitor(const DolveroConfig &config);
    QString pastaPrograma() const;

    TDatacliente &dm_;
    const Terminal terminal_;
    GravacaoVenda *gravacao_;
    ModeloConsulta *modeloItens_ = nullptr;
    int paginaAtual_ = PaginaItens;
    bool ocupado_ = false;
    bool repassando_ = false; // a key is being handed to its control
    bool formShowFeito_ = false;
    bool tratadorInstalado_ = false;
    ErrorHandler tratadorAnterior_;
};

// The program's sale screen; nullptr before it is created and after it goes.
extern TPDV *PDV;

} // namespace dolvero::pos
