/*
 * Runs the dialog in which an e-Pharma order is typed, authorised and handed to the sale screen.
 * RegistraMedicamento stores each medicine as a work row of the terminal; SolicitaAutorizacao
 * sends these rows through pbm_, stores the accepted ones and shows the answer in Panel3. Keys
 * reach FormKeyDown through the event filter or keyPressEvent, and teclaDoResultado takes them
 * over while Panel3 shows. There autorizado_ decides whether ENTER closes the order or returns to
 * it. The work rows are emptied on opening and on closing, since they belong to the terminal and
 * not to this form.
 */
#include "pos/pbm/TFrmEpharma.h"

#include "common/consulta/ModeloConsulta.h"
#include "common/documentos/ValidaDocumento.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "pos/dados/EspelhoXML.h"
#include "pos/dados/TDatacliente.h"
#include "pos/pbm/ConfirmacaoEpharma.h"
#include "pos/pbm/ConsultasPbm.h"
#include "pos/pbm/PastasEpharma.h"
#include "pos/pbm/ResultadoEpharma.h"
#include "pos/pbm/TPbm.h"
#include "pos/venda/ItemNaVenda.h"
#include "pos/venda/TPDV.h"
#include "pos/venda/TPesqProdutos.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

const QString TFrmEpharma::PressioneF2 =
    QStringLiteral("Você deve pressionar a tecla F2 para iniciar um novo pedido!!!");
const QString TFrmEpharma::NaoIniciado = QStringLiteral(
    "O e-Pharma não foi iniciado corretamente!!! Pressione ESC para sair e depois acesse novamente!!!");
const QString TFrmEpharma::CodigoInvalido = QStringLiteral(": Código de Barras inválido!!!");

namespace {

// Used both to fill MaskEdit2 and to parse it, so it has to agree with the field's input mask.
const QString FormatoDataEpharma = QStringLiteral("dd/MM/yyyy");

QLabel *painelTeclasEpharma(QWidget *dono, const QString &nome, const QString &texto)
{
    auto *painel = new QLabel(texto, dono);
    painel->setObjectName(nome);
    painel->setFrameShape(QFrame::Panel);
    painel->setAlignment(Qt::AlignCenter);
    return painel;
}

QLabel *rotuloEpharma(QWidget *dono, const QString &texto, QWidget *campo)
{
    auto *rotulo = new QLabel(texto, dono);
    rotulo->setBuddy(campo);
    return rotulo;
}

// Qt reports the main key as Return and the one on the keypad as Enter.
bool teclaEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

} // namespace

// The item procedure gets a transaction of its own, IBTCadastraItem, and Itens works with that
// same dataset. dm.PBM is dereferenced here, so it must exist before the form is created.
TFrmEpharma::TFrmEpharma(TDatacliente &dm, TPDV &tela, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , TBProdPBM(dm.cria(consultas::TBProdPBM, *this))
    , IBTCadastraItem(dm.IBDolvero, QStringLiteral("IBTCadastraItemEpharma"), fb::TransactionOptions::readWrite(),
                      false)
    , ProcCadastraItem(dm.cria(consultas::ProcCadastraItemEpharma, *this, IBTCadastraItem))
    , QExcluiItem(dm.cria(consultas::QExcluiItemEpharma, *this))
    , QSolicitacao(dm.cria(consultas::QSolicitacaoEpharma, *this))
    , Itens(dm, ProcCadastraItem, this)
    , dm_(dm)
    , tela_(tela)
    , pbm_(*dm.PBM)
{
    setObjectName(QStringLiteral("FrmEpharma"));
    // Hooked to the transaction itself, so the call follows its commits without
    // RegistraMedicamento having to make it.
    IBTCadastraItem.AfterCommit = [this] { GravaEspelhoAposGravacao(dm_, EspelhoVendas); };
    setWindowTitle(QStringLiteral("Cadastro da Pré-Autorização para o e-Pharma"));
    montaTela();

    // FormCreate: the terminal's work rows go; a new order starts.
    apagaItensDoCaixa();
    // TotalPedido is a running total, adjusted as rows come and go and not summed again from the
    // table, so it must return to zero whenever the rows are emptied.
    TotalPedido = Money();
    mostraTotal();
    // The parameter is set before opening, so that the grid lists the rows of this terminal.
    TBProdPBM.parametro(QStringLiteral("CAIXA"), std::int64_t(tela_.terminal().caixa));
    TBProdPBM.abre();
    Memo1->clear();
    Edit3->setText(estadoPadrao());
    MaskEdit2->setText(Clock::today().toString(FormatoDataEpharma));
    Label8->setText(tela_.Label8->text());

    // The agreement type, folders and file names are given to the component before the first calls
    // that work with its files.
    const PastasEpharma pastas = PastasEpharma::daPasta(dm_.pastaPrograma());
    pbm_.TipoConvenio = TConvenio::Epharma;
    pbm_.Pathenvio = pastas.envio;
    pbm_.PathRec = pastas.retorno;
    pbm_.VinculadoTXT = withTrailingSlash(dm_.pastaPrograma()) + QStringLiteral("CUPOM.TXT");
    pbm_.ArquivoConvenios = withTrailingSlash(dm_.pastaPrograma()) + QStringLiteral("ConvEpharma.txt");
    pbm_.CriarTmpProd();
    guardHandler(this, [this] { pbm_.ApagaArquivos(); });
}

// Members are destroyed once this body has ended, and IBTCadastraItem is one of them, so the
// dataset using it has to be deleted explicitly in here.
TFrmEpharma::~TFrmEpharma()
{
    TBProdPBM.fecha();
    // The procedure's dataset goes before its transaction.
    delete &ProcCadastraItem;
}

void TFrmEpharma::montaTela()
{
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    emMaiusculas(*Edit1);
    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    auto *modelo = new ModeloConsulta(
        TBProdPBM,
        {{QStringLiteral("CODIGOPRODUTO"), QStringLiteral("Código"), {}, 102},
         {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 300},
         {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), QStringLiteral("0.000"), 76},
         {QStringLiteral("VALORUNITARIO"), QStringLiteral("Valor Unit."), QStringLiteral("0.00"), 75},
         {QStringLiteral("VALORTOTAL"), QStringLiteral("Valor Total"), QStringLiteral("0.00"), 77}},
        IB_Grid1);
    modelo->acompanha(*IB_Grid1);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    Edit5 = new QLineEdit(this);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    MaskEdit2 = new QLineEdit(this);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    // The mask keeps its separators in an unfilled field, so the text is not empty then; it fails
    // to parse as a date, which is how SolicitaAutorizacao notices.
    MaskEdit2->setInputMask(QStringLiteral("99/99/9999;_"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaxLength(2);
    emMaiusculas(*Edit3);
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label7 = new QLabel(this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Panel1 = painelTeclasEpharma(
        this, QStringLiteral("Panel1"),
        QStringLiteral("F2 - Novo Pedido    F4 - Tipo de Venda    F5 - Cancelar Produto    F7 - Pesquisar Produtos"));
    Panel2 = painelTeclasEpharma(
        this, QStringLiteral("Panel2"),
        QStringLiteral("F9 - Consultar Saldo     F10 - Fechamento do e-Pharma      F12 - Solicitar Autorização do Pedido"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(rotuloEpharma(this, QStringLiteral("Código de Barras"), Edit1), 0, 0);
    layout->addWidget(Edit1, 1, 0, 1, 5);
    layout->addWidget(IB_Grid1, 2, 0, 1, 5);
    layout->addWidget(rotuloEpharma(this, QStringLiteral("CONVÊNIO"), ComboBox1), 3, 0);
    layout->addWidget(rotuloEpharma(this, QStringLiteral("N° CARTÃO"), Edit5), 3, 1);
    layout->addWidget(rotuloEpharma(this, QStringLiteral("DATA PRESC."), MaskEdit2), 3, 2);
    layout->addWidget(rotuloEpharma(this, QStringLiteral("N° C.R.M."), Edit2), 3, 3);
    layout->addWidget(rotuloEpharma(this, QStringLiteral("U.F. C.R.M."), Edit3), 3, 4);
    layout->addWidget(ComboBox1, 4, 0);
    layout->addWidget(Edit5, 4, 1);
    layout->addWidget(MaskEdit2, 4, 2);
    layout->addWidget(Edit2, 4, 3);
    layout->addWidget(Edit3, 4, 4);
    layout->addWidget(Label8, 5, 0, 1, 2);
    layout->addWidget(Label7, 5, 3, 1, 2, Qt::AlignRight);
    layout->addWidget(Panel1, 6, 0, 1, 5);
    layout->addWidget(Panel2, 7, 0, 1, 5);

    // The result panel covers the form while it shows.
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setAutoFillBackground(true);
    Label9 = new QLabel(
        QStringLiteral("Retorno do e-PHARMA - Pressione ENTER para prosseguir ou ESC para encerrar"), Panel3);
    Label9->setAlignment(Qt::AlignCenter);
    Memo1 = new QPlainTextEdit(Panel3);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Memo1->setFont(QFont(QStringLiteral("Courier New"), 9));
    auto *resultado = new QVBoxLayout(Panel3);
    resultado->addWidget(Label9);
    resultado->addWidget(Memo1);
    Panel3->hide();

    move(12, 165);
    resize(780, 374);
    // Panel3 is outside the layout, so nothing sizes it automatically. It takes the form's
    // rectangle here, after the resize, and again each time a result is shown.
    Panel3->setGeometry(rect());

    // This covers the children that exist now, those inside Panel3 included. A widget created
    // after this loop would get its keys without FormKeyDown seeing them first, so the loop stays
    // at the end.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Qt can send a show event more than once in a form's life. mostrado_ limits the loading to the
// first, so that a later one does not reset the agreement already chosen.
void TFrmEpharma::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    // FormShow: a new request number and the agreements the programme knows.
    guardHandler(this, [this] {
        pbm_.NrSoliti = NumeroSolicitacao();
        QStringList convenios;
        pbm_.CarregaConvenios(convenios);
        ComboBox1->clear();
        ComboBox1->addItems(convenios);
        if (ComboBox1->count() > 0)
            ComboBox1->setCurrentIndex(0);
    });
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Gives an empty text when there is no current row or its ESTADO is null.
QString TFrmEpharma::estadoPadrao() const
{
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    return padrao ? padrao->text(QStringLiteral("ESTADO")).value_or(QString()).trimmed() : QString();
}

// The memo's text, not the panel's visibility, is the mark of a shown answer. While it is filled,
// adding or cancelling a medicine and asking for an authorisation are refused with PressioneF2;
// NovoPedido and escondeResultado lift the lock by clearing it.
bool TFrmEpharma::resultadoMostrado() const
{
    return !Memo1->toPlainText().isEmpty();
}

void TFrmEpharma::mostraTotal()
{
    Label7->setText(QStringLiteral("R$ ") + TotalPedido.format(2));
}

void TFrmEpharma::defineCorMemo(bool verde)
{
    QPalette paleta = Memo1->palette();
    paleta.setColor(QPalette::Text, verde ? QColor(Qt::darkGreen) : palette().color(QPalette::Text));
    Memo1->setPalette(paleta);
}

// The cursor goes to the start so that a long answer is read from its first line, and the memo
// gets the focus so that the arrow and page keys scroll it.
void TFrmEpharma::mostraResultado()
{
    Panel3->setGeometry(rect());
    Panel3->show();
    Panel3->raise();
    QTextCursor cursor = Memo1->textCursor();
    cursor.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(cursor);
    Memo1->setFocus(Qt::OtherFocusReason);
}

// Clearing the memo reopens the order for changes, so the authorisation that belonged to that text
// has to go with it. The work rows stay.
void TFrmEpharma::escondeResultado()
{
    Panel3->hide();
    Memo1->clear();
    autorizado_ = false;
}

void TFrmEpharma::apagaItensDoCaixa()
{
    // Through the data module's query, so that the sale screen and the
    // mirror of the terminal's work follow.
    Consulta &itens = dm_.TBAuxVendas;
    // Closed before the parameter changes and then reopened, so that the loop walks this
    // terminal's rows and not those of an earlier opening.
    itens.fecha();
    itens.parametro(QStringLiteral("CAIXA"), std::int64_t(tela_.terminal().caixa));
    itens.abre();
    // The loop ends when the open set is empty, so it relies on exclui taking the current row out
    // of it. Going to the first row each time avoids depending on where a deletion leaves the
    // cursor.
    while (!itens.vazia()) {
        itens.primeiro();
        itens.exclui();
    }
}

// Key is both input and answer: set to 0 it tells eventFilter and keyPressEvent that the key was
// used. It is cleared before the action runs, so the key counts as used even when the action ends
// in an exception.
void TFrmEpharma::FormKeyDown(int &Key)
{
    if (!Panel3->isHidden()) {
        teclaDoResultado(Key);
        return;
    }
    switch (Key) {
    case Qt::Key_F2:
        Key = 0;
        NovoPedido();
        return;
    case Qt::Key_F4:
        Key = 0;
        TipoDeVenda();
        return;
    case Qt::Key_F5:
        Key = 0;
        CancelaProduto();
        return;
    case Qt::Key_F7:
        Key = 0;
        PesquisaProdutos();
        return;
    case Qt::Key_F9:
        Key = 0;
        ConsultaSaldo();
        return;
    case Qt::Key_F10:
        Key = 0;
        Fechamento();
        return;
    case Qt::Key_F12:
        Key = 0;
        SolicitaAutorizacao();
        return;
    case Qt::Key_Escape:
        Key = 0;
        endModal(*this, ModalResult::Cancel);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Key keeps its value here, so the event goes on to the grid. From another field the first
        // press just moves the focus to the grid.
        if (focusWidget() == IB_Grid1)
            return; // the grid moves between its rows
        Key = 0;
        IB_Grid1->setFocus(Qt::OtherFocusReason);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Key = 0;
        // In the barcode field ENTER records the medicine; in the other fields it acts as TAB.
        if (focusWidget() == Edit1)
            RegistraMedicamento();
        else
            focusNextChild();
        return;
    default:
        return;
    }
}

// False means that the key is left to the memo. FormKeyDown relies on Key alone, so each path that
// uses up the key must set it to 0.
bool TFrmEpharma::teclaDoResultado(int &Key)
{
    // While the answer shows only ENTER and ESC act.
    if (teclaEnter(Key)) {
        Key = 0;
        // Solicitacao was set before autorizado_ became true, so the number handed over is that of
        // the stored authorisation. The sale screen is filled in before this form ends.
        if (autorizado_) {
            tela_.Edit1->setText(QString::number(Solicitacao));
            tela_.AutorizacaoPrograma = true;
            tela_.Image3->setProperty("Tag", 1);
            tela_.Image3->show();
            endModal(*this, ModalResult::Ok);
            return true;
        }
        // A balance query ends here: the panel closes and the medicines already entered stay in
        // the order.
        escondeResultado();
        MaskEdit2->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (Key == Qt::Key_Escape) {
        Key = 0;
        // ESC drops the answer and the order with it, as NovoPedido deletes the work rows.
        escondeResultado();
        NovoPedido();
        MaskEdit2->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (Key == Qt::Key_Up || Key == Qt::Key_Down || Key == Qt::Key_PageUp || Key == Qt::Key_PageDown)
        return false; // the memo scrolls
    // Other keys are swallowed, otherwise F5 or F12 would act on the order hidden behind the
    // panel.
    Key = 0;
    return true;
}

// Puts the form back to an empty order. The prescription date and the state return to their
// defaults, while the agreement chosen in ComboBox1 is kept.
void TFrmEpharma::NovoPedido()
{
    for (QLineEdit *campo : {Edit2, Edit5, Edit1}) {
        campo->setEnabled(true);
        campo->clear();
    }
    MaskEdit2->setEnabled(true);
    Edit3->setEnabled(true);
    ComboBox1->setEnabled(true);
    MaskEdit2->setText(Clock::today().toString(FormatoDataEpharma));
    Edit3->setText(estadoPadrao());
    Memo1->clear();
    defineCorMemo(true);
    autorizado_ = false;
    apagaItensDoCaixa();
    // The rows were deleted through another dataset, so this one has to be read again before the
    // grid shows them gone.
    TBProdPBM.atualiza();
    TotalPedido = Money();
    mostraTotal();
    MaskEdit2->setFocus(Qt::OtherFocusReason);
}

// The sale screen keeps the sale type, so F4 is passed to its own key handler and its label is
// copied back. The handler is given a variable, which it may clear as FormKeyDown does here.
void TFrmEpharma::TipoDeVenda()
{
    int tecla = Qt::Key_F4;
    tela_.FormKeyDown(tecla);
    Label8->setText(tela_.Label8->text());
}

void TFrmEpharma::CancelaProduto()
{
    const fb::Row *linha = TBProdPBM.vazia() ? nullptr : TBProdPBM.linhaAtual();
    if (!linha) {
        showNotice(QStringLiteral("Não existe nenhum produto a ser excluído!!!"));
        return;
    }
    if (resultadoMostrado()) {
        showNotice(PressioneF2);
        return;
    }
    if (!askYesNo(QStringLiteral("Confirma a exclusão?")))
        return;
    // Both values are copied while the row is still there: linha points into TBProdPBM, which is
    // read again at the end, and the amount is needed after the deletion.
    const std::int64_t sequencial = linha->integer(QStringLiteral("SEQUENCIAL")).value_or(0);
    const Money valor = linha->money(QStringLiteral("VALORTOTAL")).value_or(Money());
    auto transacao = dm_.IniciarTransacao(QExcluiItem);
    QExcluiItem.parametro(QStringLiteral("SEQUENCIAL"), sequencial);
    QExcluiItem.parametro(QStringLiteral("CAIXA"), std::int64_t(tela_.terminal().caixa));
    // The total changes after a successful deletion, never before: with rows of 10,00 and 15,50,
    // cancelling the second takes it from 25,50 to 10,00, and a failed deletion leaves 25,50.
    if (!dm_.FinalizarTransacao(QExcluiItem, true, true))
        return;
    TotalPedido -= valor;
    mostraTotal();
    TBProdPBM.atualiza();
}

// Opens the product search, filtered by codigo when filtra is true, and brings the picked product
// into Edit1. The medicine is not recorded yet; that takes another ENTER there.
void TFrmEpharma::abrePesquisa(const QString &codigo, bool filtra)
{
    // The search hands the product picked to the sale screen's item entry
    // (after a quantity and "*" typed there); the order takes it back into
    // its own, and the sale screen's entry is left as it was.
    QLineEdit *entradaTela = tela_.Edit1;
    const QString anterior = entradaTela->text();
    const QString digitado = Edit1->text();
    const qsizetype asterisco = digitado.indexOf(QLatin1Char('*'));
    // A quantity typed before the search is kept: "3*789" puts "3*" in the sale screen's entry.
    // Without an asterisk the entry starts empty.
    entradaTela->setText(asterisco >= 0 ? digitado.left(asterisco + 1) : QString());
    const ModalResult resultado = dolvero::ChamaFormulario(
        QStringLiteral("TPesqProdutos"), ModoFormulario::Modal, this, [&](QWidget &form) {
            if (auto *pesquisa = qobject_cast<TPesqProdutos *>(&form); pesquisa && filtra)
                pesquisa->pesquisa(codigo);
        });
    // Has to be read before the next line restores the sale screen's text. When the search is
    // cancelled Edit1 keeps what was typed.
    if (resultado == ModalResult::Ok)
        Edit1->setText(entradaTela->text());
    entradaTela->setText(anterior);
    Edit1->setCursorPosition(0);
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFrmEpharma::PesquisaProdutos()
{
    abrePesquisa(QString(), false);
}

// Takes a typed "quantity*code" or plain code through its checks and writes it as a work row. The
// checks run before the insertion, so a refusal leaves the rows, the total and the item counter as
// they were.
void TFrmEpharma::RegistraMedicamento()
{
    if (resultadoMostrado()) {
        showNotice(PressioneF2);
        return;
    }
    QString texto = Edit1->text().trimmed();
    if (texto.isEmpty())
        return;
    // A decimal point is accepted as a comma: "1.5*789" reaches separa as "1,5*789".
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    const std::optional<RegistroItem::Digitacao> digitacao = RegistroItem::separa(texto);
    if (!digitacao) {
        showNotice(RegistroItem::QuantidadeInvalida);
        Edit1->setFocus(Qt::OtherFocusReason);
        Edit1->setCursorPosition(0);
        return;
    }
    // As on the item entry: nothing is looked up nor written for a quantity
    // of zero or less.
    if (digitacao->quantidade <= Quantity()) {
        dm_.MensagemErro(RegistroItem::QuantidadeNaoPositiva);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An unknown code is no error: the search opens already filtered by it, and this attempt ends.
    if (!Itens.VerificaProduto(digitacao->codigo)) {
        abrePesquisa(digitacao->codigo, true);
        return;
    }
    const fb::Row *produto = Itens.TBVerificaProduto.linhaAtual();
    const QString codigoProduto = produto ? produto->text(QStringLiteral("CODIGO")).value_or(QString()) : QString();
    // The test uses the CODIGO of the product found, not the text typed, and looks at the length
    // alone: 13 characters. A product without a code gives an empty text and is refused as well.
    if (codigoProduto.size() != 13) {
        showNotice(codigoProduto + CodigoInvalido);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString recusa = Itens.recusaDeEstoque(codigoProduto, digitacao->quantidade);
    if (!recusa.isEmpty()) {
        dm_.MensagemErro(recusa);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }

    ItemNaVenda item;
    item.sequencial = 0;
    item.codigoProduto = digitacao->codigo;
    item.quantidade = digitacao->quantidade;
    item.tipoVenda = 2;
    item.caixa = tela_.terminal().caixa;
    item.pesagem = QStringLiteral("N");
    item.valorDesconto = Money();
    // The item number comes from the sale screen's counter, which the order shares and moves on.
    item.item = tela_.ContadorItem;
    item.descontoPersonalizado = ItemNaVenda::Nenhum;
    item.descontoItem = ItemNaVenda::Nenhum;
    item.numeroSerie = QStringLiteral("NAOFISCAL");
    item.quantidadeEmbalagem = Quantity::fromRaw(1000);
    item.quantidadeDiaria = Quantity::fromRaw(1000);
    item.codigoCliente = 0;
    item.farmaciaPopular = QStringLiteral("Y");
    if (!CadastraItemNaVenda(dm_, ProcCadastraItem, item))
        return; // the database's message has been shown; nothing was written
    // Advanced after a successful insertion, so a refused item leaves no gap in the numbering.
    ++tela_.ContadorItem;
    TBProdPBM.atualiza();
    // The row's amount is not computed here but read back from the table. The query sorts by
    // SEQUENCIAL, so the last row is the new one as long as that number grows with each insertion;
    // otherwise another row's amount would be added.
    TBProdPBM.ultimo();
    if (const fb::Row *linha = TBProdPBM.linhaAtual())
        TotalPedido += linha->money(QStringLiteral("VALORTOTAL")).value_or(Money());
    mostraTotal();
    Edit1->clear();
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Common end of a failed exchange. A blank message is replaced by padrao, so a caller that passes
// an empty padrao accepts that the notice may have no text.
void TFrmEpharma::falhaNaTroca(const QString &mensagem, const QString &padrao)
{
    // A retry starts with no exchange file left behind.
    guardHandler(this, [this] { pbm_.ApagaArquivos(); });
    dm_.FimImpressao();
    const QString texto = mensagem.trimmed();
    dm_.MensagemErro(texto.isEmpty() ? padrao : texto);
}

void TFrmEpharma::ConsultaSaldo()
{
    // The list is filled on the first showing, so an empty one means that no agreements were
    // loaded, and reopening the form loads them again.
    if (ComboBox1->count() == 0) {
        showNotice(NaoIniciado);
        return;
    }
    if (ComboBox1->currentText().trimmed().isEmpty()) {
        showNotice(QStringLiteral("O código do convênio deve ser preenchido!!!"));
        return;
    }
    if (Edit5->text().trimmed().isEmpty()) {
        showNotice(QStringLiteral("O número do cartão deve ser preenchido!!!"));
        Edit5->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A balance is no authorisation: ENTER over it accepts nothing.
    autorizado_ = false;
    QString saldo;
    try {
        pbm_.NrSoliti = NumeroSolicitacao();
        pbm_.CodigoConvenio = ComboBox1->currentText();
        pbm_.NumeroCartao = Edit5->text();
        saldo = pbm_.ConsultaSaldo();
    } catch (const std::exception &erro) {
        // The memo has not been touched yet, so after a failure the order stays open for changes.
        falhaNaTroca(exceptionText(erro), QString());
        return;
    }
    Memo1->setPlainText(QStringList{QStringLiteral("Consulta de Saldo"), QString(),
                                    QStringLiteral("Convênio: ") + ComboBox1->currentText(),
                                    QStringLiteral("Cartão: ") + Edit5->text(), QStringLiteral("Saldo: ") + saldo}
                            .join(QLatin1Char('\n')));
    mostraResultado();
}

// An exception goes through falhaNaTroca, which also deletes the exchange files; a plain false
// shows the failure text alone.
void TFrmEpharma::Fechamento()
{
    if (!askYesNo(QStringLiteral("Esta função somente deve ser executada ao final de cada dia!!! Deseja continuar?")))
        return;
    const QString falha = QStringLiteral("Falha na execução do fechamento!!! Repita o processo!!!");
    bool fechou = false;
    try {
        fechou = pbm_.Fechamento();
    } catch (const std::exception &erro) {
        falhaNaTroca(exceptionText(erro), falha);
        return;
    }
    dm_.MensagemErro(fechou ? QStringLiteral("Fechamento executado com sucesso!!!") : falha);
}

// Checks the form, sends the order, fetches the answer, stores it and then shows it, in that
// order. Each step returns on failure before autorizado_ is set, so ENTER cannot accept an order
// that was not stored. Since the memo is also still empty then, F12 can be pressed again without
// starting a new order.
void TFrmEpharma::SolicitaAutorizacao()
{
    if (resultadoMostrado()) {
        showNotice(PressioneF2);
        return;
    }
    if (ComboBox1->count() == 0) {
        showNotice(NaoIniciado);
        return;
    }
    const QDate receita = QDate::fromString(MaskEdit2->text(), FormatoDataEpharma);
    if (!receita.isValid()) {
        showNotice(QStringLiteral("Data Inválida!!!"));
        MaskEdit2->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Edit2->text().trimmed().isEmpty()) {
        showNotice(QStringLiteral("É obrigatório o preenchimento do CRM do médico!!!"));
        Edit2->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const documentos::Validacao uf = documentos::validaUF(Edit3->text()); !uf.valido()) {
        showNotice(uf.mensagem);
        Edit3->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The request is built from this dataset, so it is read again to send what the table holds
    // now.
    TBProdPBM.atualiza();
    if (TBProdPBM.vazia()) {
        showNotice(QStringLiteral("Não foi lançado nenhum medicamento!!!"));
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }

    // A new request: whatever was authorised before no longer is.
    autorizado_ = false;
    try {
        pbm_.ApagaArquivos();
        pbm_.CriarTmpProd();
        for (const fb::Row &linha : TBProdPBM.linhas()) {
            // The unit price also stands in for PRECOVENDA when that is null, as happens for a row
            // whose product is not found.
            const Money unitario = linha.money(QStringLiteral("VALORUNITARIO")).value_or(Money());
            pbm_.AdicionaProduto(linha.text(QStringLiteral("CODIGOPRODUTO")).value_or(QString()),
                                 linha.text(QStringLiteral("PRODUTO")).value_or(QString()), QStringLiteral("0000000"),
                                 QStringLiteral("00000000"),
                                 linha.quantity(QStringLiteral("QUANTIDADE")).value_or(Quantity()),
                                 linha.money(QStringLiteral("PRECOVENDA")).value_or(unitario), unitario, unitario);
        }
        pbm_.NumeroCartao = Edit5->text();
        pbm_.CodigoConvenio = ComboBox1->currentText();
        pbm_.DataReceita = MaskEdit2->text();
        pbm_.CrmMedico = Edit2->text();
        pbm_.UfCrm = Edit3->text();
        pbm_.NrSoliti = NumeroSolicitacao();
        // Two exchanges follow one another, each with a request number drawn for it: the first
        // asks for the pre-authorisation, the second fetches the answer that resultadoEpharma
        // reads. A refusal of the first ends the request.
        if (!pbm_.PreAutorizacao()) {
            falhaNaTroca(pbm_.Mensagem, QStringLiteral("Falha na Solicitação!!!"));
            return;
        }
        Memo1->clear();
        defineCorMemo(true);
        pbm_.NrSoliti = NumeroSolicitacao();
        if (!pbm_.ConsultarPre()) {
            falhaNaTroca(pbm_.Mensagem, QStringLiteral("Falha na consulta da Pré-Autorização!!!"));
            return;
        }
    } catch (const std::exception &erro) {
        falhaNaTroca(exceptionText(erro), QString());
        return;
    }

    // This number identifies the stored order and is separate from the random NrSoliti of the
    // exchange. It is drawn after both exchanges succeeded, so a failed one uses none up. Without
    // a row or a value it becomes 0.
    const std::optional<fb::Row> numero = QSolicitacao.executa();
    QSolicitacao.fecha();
    const int solicitacao = numero ? int(numero->integer(QStringLiteral("SOLICITACAO")).value_or(0)) : 0;
    if (!gravaPreAutorizacao(solicitacao, receita))
        return;
    Solicitacao = solicitacao;
    Memo1->setPlainText(resultadoEpharma(pbm_).linhas.join(QLatin1Char('\n')));
    autorizado_ = true;
    mostraResultado();
}

// Writes one row per accepted product in a single transaction and returns whether that was
// finished. A failure is shown from here, so the caller simply stops.
bool TFrmEpharma::gravaPreAutorizacao(int solicitacao, const QDate &receita)
{
    // The accepted medicines of the request, all of them or none.
    Consulta &pre = dm_.TBAuxFarmaciaPopular;
    const ResultadoEpharma resultado = resultadoEpharma(pbm_);
    auto transacao = dm_.IniciarTransacao(pre);
    try {
        for (const ProdutoPbm &p : resultado.aceitos) {
            // The amounts stored are for the whole quantity: PrFinal 7,50 with quantity 2 puts
            // 15,00 in VALORUNITARIOPACIENTE. Rounding matches resultadoEpharma, so rows and memo
            // agree.
            const auto vezes = [&](const Money &valor) {
                return fb::toValue(valor.multiplied(p.Qtd, Rounding::HalfAwayFromZero));
            };
            pre.insere();
            pre.setCampo(QStringLiteral("NOMEPACIENTE"), QString());
            pre.setCampo(QStringLiteral("CPFPACIENTE"), QString());
            pre.setCampo(QStringLiteral("DATAPRESCRICAO"), receita);
            pre.setCampo(QStringLiteral("CRM"), Edit2->text());
            pre.setCampo(QStringLiteral("ESTADOCRM"), Edit3->text());
            pre.setCampo(QStringLiteral("SOLICITACAO"), std::int64_t(solicitacao));
            pre.setCampo(QStringLiteral("AUTORIZACAO"), pbm_.NuAutorizacao);
            pre.setCampo(QStringLiteral("CODIGOPRODUTO"), p.CodBarras);
            pre.setCampo(QStringLiteral("DESCRICAO"), p.Produto);
            pre.setCampo(QStringLiteral("QUANTIDADE"), fb::toValue(p.Qtd));
            pre.setCampo(QStringLiteral("QUANTIDADEINTEGRAL"), fb::toValue(p.Qtd));
            pre.setCampo(QStringLiteral("VALORUNITARIOPACIENTE"), vezes(p.PrFinal));
            pre.setCampo(QStringLiteral("VALORUNITARIOGOVERNO"), vezes(p.VlrRepasse));
            pre.setCampo(QStringLiteral("QUANTIDADEDIARIA"), fb::toValue(Quantity()));
            pre.setCampo(QStringLiteral("USUARIOVENDEDOR"), QString());
            pre.setCampo(QStringLiteral("SENHAVENDEDOR"), QString());
            pre.grava();
        }
    } catch (const std::exception &erro) {
        // Discards the row being inserted, so that the dataset is not left in the middle of an
        // edit for its next user.
        pre.cancela();
        showError(exceptionText(erro));
        return false;
    }
    return dm_.FinalizarTransacao(pre, true, false);
}

// Sees the keys of the child widgets before they do, which lets the function keys work from
// whichever field has the focus. Returning true keeps a used key from the widget.
bool TFrmEpharma::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        int tecla = static_cast<QKeyEvent *>(event)->key();
        if (watched == IB_Grid1 && teclaEnter(tecla) && Panel3->isHidden()) {
            focusNextChild(); // ENTER in the grid is TAB
            return true;
        }
        // FormKeyDown works on a copy of the key code, and a copy still different from 0 lets the
        // event go on to the widget.
        guardHandler(this, [&] { FormKeyDown(tecla); });
        if (tecla == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Receives keys sent to the dialog itself and those a child ignored. The latter pass through
// FormKeyDown a second time, which has no effect because the keys it uses were already stopped in
// the filter.
void TFrmEpharma::keyPressEvent(QKeyEvent *event)
{
    int tecla = event->key();
    guardHandler(this, [&] { FormKeyDown(tecla); });
    // A used key must not reach QDialog, which has its own handling of ESC and ENTER and would
    // close the dialog on ESC.
    if (tecla != 0)
        QDialog::keyPressEvent(event);
}

// Accepting, rejecting and closing the window all pass through here in Qt, which makes it the one
// place for the clean-up.
void TFrmEpharma::done(int resultado)
{
    // The terminal's work rows of the order go, also after an acceptance:
    // the sale screen gets the request number only.
    if (!apagouAoFechar_) {
        // Set before the work, so that a second call goes straight to closing. The grid's query is
        // closed first, as its rows are about to be deleted through the other dataset.
        apagouAoFechar_ = true;
        guardHandler(this, [this] {
            TBProdPBM.fecha();
            apagaItensDoCaixa();
        });
    }
    QDialog::done(resultado);
}

} // namespace dolvero::pos
