/*
 * Takes the reversal of a sale from the period filter to the printed receipt. The filter opens the
 * sales; a change of current sale clears the quantities typed for it and reads its items; the
 * reversal turns the quantities typed into one web service request, matches the answer back to the
 * items and records its entries one by one, with a log file for those that the database does not
 * take. The service acts before anything is recorded, so after the call a failure of one entry
 * must not stop the others. The window has two stacked pages, the grids and the receipt, and an
 * event filter handles the receipt's keys.
 */
#include "backoffice/farmaciapopular/TExtornaFP.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/farmaciapopular/ConsultasFarmaciaPopular.h"
#include "backoffice/farmaciapopular/TDetExtornoFP.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/farmaciapopular/ServicoSolicitacaoWS.h"
#include "common/farmaciapopular/TFrmAutenticaFP.h"
#include "common/impressora/ImprimeMatricial.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/CursorEspera.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/processo/LogPrograma.h"
#include "common/texto/TextLayout.h"
#include "common/texto/FormatoData.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

using namespace farmaciapopular;

const QString TExtornaFP::NenhumMedicamento = QStringLiteral("Não há nenhum medicamento para ser extornado!!!");
const QString TExtornaFP::FalhaConexao = QStringLiteral("Falha ao conectar com o DATASUS!!!");
const QString TExtornaFP::SemExtorno = QStringLiteral("Não há extorno para este item!!!");
const QString TExtornaFP::FalhaImpressao = QStringLiteral("Falha na Impressão !!!");

namespace {

// The only column of the item grid marked as editable; celulaMudou finds its place through the
// model, so moving it in the list of columns needs no other change.
constexpr Coluna AExtornar = colunas::TBFPIVendas::QuantidadeAExtornar;

// Passes the scaled integer and its number of decimals as they are, with no floating point in
// between: at four decimals, 2.5 packages travel as 25000 and 4.
fb::Numeric numerico(QuantidadeFP q)
{
    return fb::Numeric{q.raw(), QuantidadeFP::Decimals};
}

// While a reversal runs, the item grid does not repaint; afterwards it is
// back on the item it was on, however the reversal ended.
class ExibicaoSuspensa
{
public:
    // What is kept is a row number, not a key: it leads back to the same item only while the query
    // gives its rows in the same order.
    ExibicaoSuspensa(QWidget &grade, Consulta &itens)
        : grade_(grade)
        , itens_(itens)
        , posicao_(itens.posicao())
    {
        grade_.setUpdatesEnabled(false);
    }
    ~ExibicaoSuspensa()
    {
        // Moving the query can throw, and an exception that leaves a destructor ends the program,
        // so the move goes through guardHandler. Painting is switched on again outside it, so that
        // the grid does not stay frozen when the move fails.
        guardHandler(&grade_, [this] {
            if (itens_.aberta() && itens_.posicao() != posicao_)
                itens_.move(posicao_);
        });
        grade_.setUpdatesEnabled(true);
    }
    // A copy would restore the position and switch painting on when it died, while the original
    // was still holding both.
    ExibicaoSuspensa(const ExibicaoSuspensa &) = delete;
    ExibicaoSuspensa &operator=(const ExibicaoSuspensa &) = delete;

private:
    QWidget &grade_;
    Consulta &itens_;
    int posicao_;
};

} // namespace

// The queries and the procedure are made from the parameter dm, not from dm_: members are
// initialised in the order of their declaration, and dm_ is declared after them, so it is not
// bound yet at that point.
TExtornaFP::TExtornaFP(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBFPVendas(dm.cria(consultas::TBFPVendas, *this))
    , TBFPIVendas(dm.cria(consultas::TBFPIVendas, *this))
    , QExec(dm.cria(consultas::QLimpaExtornos, *this))
    , QLimpaItem(dm.cria(consultas::QLimpaItemExtorno, *this))
    , ProcExtornaFP(dm, consultas::ProcExtornaFP, *this)
    , dm_(dm)
{
    setObjectName(QStringLiteral("TExtornaFP"));
    setWindowTitle(QStringLiteral("Extorno de Vendas da Farmácia Popular"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    principal_ = new QWidget(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Período de Apuração"), principal_);
    MaskEdit1 = campoData(GroupBox1, QStringLiteral("MaskEdit1"));
    MaskEdit2 = campoData(GroupBox1, QStringLiteral("MaskEdit2"));
    BitBtn1 = botao(GroupBox1, QStringLiteral("BitBtn1"), QStringLiteral("Executar o filtro"));
    auto *periodo = new QHBoxLayout(GroupBox1);
    periodo->addWidget(new QLabel(QStringLiteral("De"), GroupBox1));
    periodo->addWidget(MaskEdit1);
    periodo->addWidget(new QLabel(QStringLiteral("até"), GroupBox1));
    periodo->addWidget(MaskEdit2);
    periodo->addWidget(BitBtn1);
    periodo->addStretch(1);

    IB_Grid1 = gradeLeitura(principal_, QStringLiteral("IB_Grid1"));
    auto *vendas = new ModeloConsulta(
        TBFPVendas,
        {{colunas::TBFPVendas::Data, QStringLiteral("Data"), QStringLiteral("DD/MM/YYYY"), 80},
         {colunas::TBFPVendas::Autorizacao, QStringLiteral("Autorização"), {}, 160},
         {colunas::TBFPVendas::CPFPaciente, QStringLiteral("C.P.F."), {}, 110},
         {colunas::TBFPVendas::NumeroCupomFiscal, QStringLiteral("Cupom Fiscal"), {}, 90},
         {colunas::TBFPVendas::TotalGoverno, QStringLiteral("Total Governo"), QStringLiteral("R$ 0.00"), 100},
         {colunas::TBFPVendas::TotalPaciente, QStringLiteral("Total Paciente"), QStringLiteral("R$ 0.00"), 100}},
        IB_Grid1);
    vendas->acompanha(*IB_Grid1);

    IB_Grid2 = gradeLeitura(principal_, QStringLiteral("IB_Grid2"));
    // Cells are selected here instead of rows, so that the cursor can rest in a single column and
    // any key typed there starts the editing. The triggers apply to the whole grid; it is the
    // closing true in the list of columns below that opens only "A Extornar" to typing.
    IB_Grid2->setSelectionBehavior(QAbstractItemView::SelectItems);
    IB_Grid2->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::SelectedClicked);
    itens_ = new ModeloConsulta(
        TBFPIVendas,
        {{colunas::TBFPIVendas::Produto, QStringLiteral("Medicamento"), {}, 260},
         {colunas::TBFPIVendas::ValorUnitarioGoverno, QStringLiteral("Parc.Governo"), QStringLiteral("R$ 0.00"), 90},
         {colunas::TBFPIVendas::ValorUnitarioPaciente, QStringLiteral("Parc.Paciente"), QStringLiteral("R$ 0.00"), 90},
         {colunas::TBFPIVendas::Quantidade, QStringLiteral("Vendido"), QStringLiteral("0.000"), 70},
         {colunas::TBFPIVendas::QuantidadeExtornada, QStringLiteral("Extornado"), QStringLiteral("0.000"), 70},
         {AExtornar, QStringLiteral("A Extornar"), QStringLiteral("0.000"), 80, true},
         {colunas::TBFPIVendas::Saldo, QStringLiteral("Saldo"), QStringLiteral("0.000"), 70}},
        IB_Grid2);
    itens_->acompanha(*IB_Grid2);

    BitBtn2 = botao(principal_, QStringLiteral("BitBtn2"), QStringLiteral("Extornar"));
    BitBtn3 = botao(principal_, QStringLiteral("BitBtn3"), QStringLiteral("Detalhamento"));
    // Both stay off until vendaMudou finds items for the current sale.
    BitBtn2->setEnabled(false);
    BitBtn3->setEnabled(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BitBtn2);
    botoes->addWidget(BitBtn3);
    auto *layoutPrincipal = new QVBoxLayout(principal_);
    layoutPrincipal->addWidget(GroupBox1);
    layoutPrincipal->addWidget(IB_Grid1, 1);
    layoutPrincipal->addWidget(IB_Grid2, 1);
    layoutPrincipal->addLayout(botoes);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(QFont(QStringLiteral("Courier New")));
    // Memo1 has the focus while the receipt shows and receives the keys itself; the filter lets
    // the window see them first.
    Memo1->installEventFilter(this);

    paginas_ = new QStackedLayout(this);
    paginas_->addWidget(principal_);
    paginas_->addWidget(Memo1);
    paginas_->setCurrentWidget(principal_);
    setFixedSize(760, 540);

    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn3Click(); }));
    connect(IB_Grid2, &QTableView::doubleClicked, this, safeSlot(this, [this] { BitBtn3Click(); }));
    // A move changes the current sale without changing the rows, and a new reading can change the
    // rows under the same position, so both signals lead to vendaMudou. When both arrive for one
    // change, the second finds the sale already shown and does nothing.
    connect(&TBFPVendas, &Consulta::posicaoMudou, this, safeSlot(this, [this] { vendaMudou(); }));
    connect(&TBFPVendas, &Consulta::linhasMudaram, this, safeSlot(this, [this] { vendaMudou(); }));
    // A view has no selection model before it is given a model, and gets another one with each new
    // model, so this connection must come after the grid has received its own.
    connect(IB_Grid2->selectionModel(), &QItemSelectionModel::currentChanged, this,
            safeSlot(this, [this] { celulaMudou(); }));

    // Opening: the period is today.
    const QString hoje = Clock::today().toString(FormatoData);
    MaskEdit1->setText(hoje);
    MaskEdit2->setText(hoje);
}

// Qt sends this event at every showing; mostrado_ keeps the automatic filter to the first one. It
// is set before the filter runs, so that a showing caused meanwhile does not start it again.
void TExtornaFP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    // Qt calls this handler directly, and exceptions must not travel through its event dispatch;
    // the connected buttons have safeSlot for that.
    guardHandler(this, [this] { BitBtn1Click(); });
}

// Both dates are checked before either parameter is set, so a wrong field leaves the listed sales
// as they were. The text must fit FormatoData and name a real day: 31 February is refused, and the
// focus goes to the first field at fault.
void TExtornaFP::BitBtn1Click()
{
    QDate datas[2];
    QLineEdit *campos[2] = {MaskEdit1, MaskEdit2};
    for (int i = 0; i < 2; ++i) {
        datas[i] = QDate::fromString(campos[i]->text().trimmed(), FormatoData);
        if (!datas[i].isValid()) {
            showNotice(QStringLiteral("Data Inválida!!!"));
            campos[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    TBFPVendas.parametro(QStringLiteral("DATAINICIAL"), datas[0]);
    TBFPVendas.parametro(QStringLiteral("DATAFINAL"), datas[1]);
    if (TBFPVendas.aberta())
        TBFPVendas.atualiza();
    else
        TBFPVendas.abre();
    // Called whatever signals the reading has raised. If the same sale is still current and its
    // items are open, it returns at once, so filtering again keeps the quantities typed.
    vendaMudou();
}

void TExtornaFP::vendaMudou()
{
    if (!TBFPVendas.aberta())
        return;
    const fb::Value venda = TBFPVendas.campo(colunas::TBFPVendas::CodigoVenda);
    // Without this test, a repeated signal for the same sale would run the clearing below and wipe
    // what the operator has just typed.
    if (vendaMostrada_ && *vendaMostrada_ == venda && TBFPIVendas.aberta())
        return;
    vendaMostrada_ = venda;
    // Nothing typed for this sale on an earlier visit is left to reverse.
    if (!fb::isNull(venda)) {
        // The clearing must come before the items are read: BitBtn2Click takes its quantities from
        // the rows in memory, and rows read earlier would still carry the old ones.
        QExec.parametro(QStringLiteral("CODIGOVENDA"), venda);
        QExec.executa();
    }
    TBFPIVendas.fecha();
    TBFPIVendas.parametro(QStringLiteral("CODIGOVENDA"), venda);
    TBFPIVendas.abre();
    const bool temItens = !TBFPIVendas.vazia();
    BitBtn2->setEnabled(temItens);
    BitBtn3->setEnabled(temItens);
    celulaMudou();
}

// Setting the current cell raises currentChanged, which calls this method again; the second call
// finds the right column and stops. For example, a click on "Saldo" in the third row moves to "A
// Extornar" in that row. With no current cell the query's position gives the row, and a row
// outside the model, as in an empty list, is left alone.
void TExtornaFP::celulaMudou()
{
    const int coluna = itens_->coluna(AExtornar);
    const QModelIndex atual = IB_Grid2->currentIndex();
    const int linha = atual.isValid() ? atual.row() : TBFPIVendas.posicao();
    if (linha < 0 || linha >= itens_->rowCount() || (atual.isValid() && atual.column() == coluna))
        return;
    IB_Grid2->selectionModel()->setCurrentIndex(itens_->index(linha, coluna), QItemSelectionModel::ClearAndSelect);
}

// All the early returns come before executarEstorno: no quantity typed, an item without units per
// package, no client, no credentials, no current sale. Once the service has answered there is
// none, because its reversals then have to be recorded or logged and shown. An exception from the
// call itself leaves through safeSlot.
void TExtornaFP::BitBtn2Click()
{
    // 1. The medicines to reverse, each with its units per package.
    ExibicaoSuspensa exibicao(*IB_Grid2, TBFPIVendas);
    // The entries made by confronta point into this vector, so it must live, unchanged, until the
    // loop over the answer ends.
    const std::vector<extornofp::Item> itens = extornofp::itensAExtornar(TBFPIVendas.linhas());
    if (itens.empty()) {
        showNotice(NenhumMedicamento);
        return;
    }
    if (const QString recusa = extornofp::recusaEmbalagem(itens); !recusa.isEmpty()) {
        showNotice(recusa);
        return;
    }

    // 2. The client of the production endpoint.
    CursorEspera espera;
    // Optional because the client is made inside the try and used long after it. Only
    // ErroServicoFP becomes the connection message; any other exception leaves the method.
    std::optional<ServicoSolicitacaoWS> servico;
    try {
        servico = GetServicoSolicitacaoWS(false, false, QString(), ConfiguracaoServicoFP::daPasta(dm_.pastaPrograma()));
    } catch (const ErroServicoFP &) {
        showError(FalhaConexao);
        return;
    }

    // 3. The pharmacy's credentials and the salesperson's.
    UsuarioFarmaciaDTO usuario;
    usuario.usuarioFarmacia = dm_.valorPadrao(QStringLiteral("LOGINFARMACIAPOPULAR"));
    usuario.senhaFarmacia = dm_.valorPadrao(QStringLiteral("SENHAFARMACIAPOPULAR"));
    {
        // The result of exec is not examined: what counts is what the two fields hold afterwards.
        // The block ends the dialog's life before the request is sent.
        TFrmAutenticaFP autentica(dm_, this);
        DialogHost::exec(autentica);
        usuario.usuarioVendedor = text::ExtraiNumero(autentica.Usuario);
        usuario.senhaVendedor = autentica.Senha;
    }
    // Only both fields empty stop the reversal; with one of them filled, the request goes on to
    // the service.
    if (usuario.usuarioVendedor.isEmpty() && usuario.senhaVendedor.isEmpty())
        return;

    // 4, 5. One request for every medicine; a failure of the call reaches
    // the operator as it is, and nothing is recorded.
    const fb::Row *venda = TBFPVendas.linhaAtual();
    if (!venda)
        return;
    const QString autorizacao = venda->string(colunas::TBFPVendas::Autorizacao);
    const EstornoDTO pedido = extornofp::pedido(itens, autorizacao, dm_.valorPadrao(QStringLiteral("CGC")));
    const ConfirmacaoEstornoDTO resposta = servico->executarEstorno(pedido, usuario);

    // 6, 7. The receipt, and what the service reversed recorded once.
    const QString operador = dm_.usuarioSessao() ? dm_.usuarioSessao()->nome : QString();
    QStringList recibo = extornofp::cabecalho(resposta);
    for (const extornofp::Resposta &entrada : extornofp::confronta(resposta, itens)) {
        using extornofp::Registro;
        Registro registro = Registro::NadaAExtornar;
        // The service's figure decides, not the quantity asked for. With 3 packages of 30 units
        // the request carries 90 units; if the service reverses 60, pacotes is 60 ÷ 30 = 2, and
        // the database receives 3 as requested and 2 as reversed. At zero, grava is not called.
        if (entrada.medicamento->qtEstornada != QuantidadeFP()) {
            if (!entrada.item) {
                registro = Registro::SemItem;
            } else if (entrada.pacotes && grava(entrada, autorizacao, operador)) {
                registro = Registro::Registrado;
            } else {
                // Also reached when pacotes is empty: the condition then stops before grava, which
                // would dereference it, and the entry goes straight to the log.
                registro = Registro::NaoRegistrado;
                naoRegistrado(resposta, autorizacao, entrada, operador);
            }
        }
        recibo << extornofp::linhas(entrada, registro);
    }
    recibo << extornofp::rodape();

    // 8.
    guardHandler(this, [this] { TBFPIVendas.atualiza(); });
    // The refresh above is guarded by itself, so that its failure does not keep the operator from
    // the receipt of reversals already made.
    mostraRecibo(recibo);
}

// Needs an entry with both item and pacotes, which it dereferences untested; BitBtn2Click checks
// them first. A false from the procedure's own grava and an exception both come back as false, so
// the caller handles one kind of failure and its loop goes on.
bool TExtornaFP::grava(const extornofp::Resposta &entrada, const QString &autorizacao, const QString &operador)
{
    Consulta &proc = ProcExtornaFP.comando;
    try {
        return ProcExtornaFP.grava([&] {
            proc.parametro(QStringLiteral("SEQUENCIALVENDA"), entrada.item->sequencial);
            proc.parametro(QStringLiteral("CODIGOPRODUTO"), entrada.item->codigoProduto);
            // Both quantities are in packages: confronta has already divided the service's units
            // by the package size.
            proc.parametro(QStringLiteral("QUANTIDADESOLICITADA"), numerico(entrada.item->aExtornar));
            proc.parametro(QStringLiteral("QUANTIDADEEXTORNADA"), numerico(*entrada.pacotes));
            proc.parametro(QStringLiteral("AUTORIZACAOEXTORNO"), autorizacao);
            proc.parametro(QStringLiteral("OPERADOR"), operador);
        });
    } catch (const std::exception &erro) {
        // The statement could not even start (a lost connection): the
        // other entries are still gone through.
        showError(ModuloDados::mensagemFalha(dm_.mensagensFalha(), false, exceptionText(erro)));
        return false;
    }
}

// The log is written before the quantity is cleared, so the answer is already on file if the
// clearing fails. The entry must have an item, whose sequencial selects the row to clear.
void TExtornaFP::naoRegistrado(const ConfirmacaoEstornoDTO &resposta, const QString &autorizacao,
                               const extornofp::Resposta &entrada, const QString &operador)
{
    LogPrograma::registraEm(QDir(dm_.pastaPrograma()).filePath(QLatin1String(extornofp::ArquivoNaoRegistrados)),
                            extornofp::textoNaoRegistrado(resposta, autorizacao, entrada, operador));
    // The service has reversed it: it is not to be sent again.
    try {
        // Clears this item alone, where QExec clears the whole sale; the refresh at the end of
        // BitBtn2Click then brings the cleared quantity into the grid.
        QLimpaItem.parametro(QStringLiteral("SEQUENCIAL"), entrada.item->sequencial);
        QLimpaItem.executa();
    } catch (const std::exception &) {
        // The log keeps the answer; the quantity stays where it was.
    }
}

// The lines are also kept in recibo_, because printing works from them and not from the text box.
void TExtornaFP::mostraRecibo(const QStringList &linhas)
{
    recibo_ = linhas;
    Memo1->setPlainText(linhas.join(u'\n'));
    Memo1->moveCursor(QTextCursor::Start);
    paginas_->setCurrentWidget(Memo1);
    // eventFilter answers only to keys delivered to Memo1, so without the focus SPACE would not
    // print.
    Memo1->setFocus(Qt::OtherFocusReason);
}

// Only the page changes: recibo_ keeps its lines until the next reversal replaces them.
void TExtornaFP::escondeRecibo()
{
    paginas_->setCurrentWidget(principal_);
    IB_Grid2->setFocus(Qt::OtherFocusReason);
}

bool TExtornaFP::mostrandoRecibo() const
{
    return paginas_->currentWidget() == Memo1;
}

// The configuration is read anew at each printing, so a change of printer counts without reopening
// the window. A failure leaves the receipt on the screen, where SPACE can try again.
void TExtornaFP::imprimeRecibo()
{
    if (!askYesNo(QStringLiteral("Confirma a impressão ?")))
        return;
    try {
        const DolveroConfig ini = DolveroConfig(dm_.pastaPrograma()).snapshot();
        if (ini.imprimeMatricial())
            ImprimeMatricial(recibo_, ini.portaMatricial());
        else
            dm_.ImprimeMemo(recibo_, 5);
    } catch (const std::exception &) {
        showError(FalhaImpressao);
    }
}

// Returning true ends the key here. Passed on, ESC would reach QDialog and close the whole window
// instead of hiding the receipt. Other keys go on to the text box, so the arrows still scroll it.
bool TExtornaFP::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Space) {
            guardHandler(this, [this] { imprimeRecibo(); });
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            escondeRecibo();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A double click on the item grid comes here too, even while the button is disabled, hence the
// test for a current row.
void TExtornaFP::BitBtn3Click()
{
    const fb::Row *item = TBFPIVendas.linhaAtual();
    if (!item)
        return;
    // A null quantity counts as zero, so an item with no quantity recorded gets the same notice as
    // one with 0.
    if (extornofp::quantidade(*item, colunas::TBFPIVendas::QuantidadeExtornada).value_or(QuantidadeFP())
        == QuantidadeFP()) {
        showNotice(SemExtorno);
        return;
    }
    TDetExtornoFP detalhe(dm_, item->integer(colunas::TBFPIVendas::Sequencial).value_or(0), this);
    DialogHost::exec(detalhe);
}

void TExtornaFP::done(int resultado)
{
    // The queries were created for this window and are closed through it, before the base class
    // ends the modal loop.
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
