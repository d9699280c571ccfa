/*
 * Shows the pre-sales still open, with the products and instalments of the selected one, and
 * either loads that pre-sale into the sale screen or cancels it. The constructor clears the
 * terminal's work rows before it opens the list; from then on each move in the list reopens the
 * two detail queries. Keys and double clicks on the panels meet in one key handler, which starts
 * the loading or the cancelling. Both share a busy flag and read the pre-sale's state again from
 * the database before the sale screen does the real work. The destructor closes the queries and
 * refreshes the data module's sale rows.
 */
#include "pos/venda/TFrmPreVenda.h"

#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/QuadroVenda.h"
#include "pos/venda/TPDV.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <optional>

namespace dolvero::pos {

namespace {

const char *const SelecaoDadosPreVenda =
    "SELECT PREVENDA, DATA, HORA, TIPO, CODIGOCLIENTE, CASE COALESCE(SOLICITACAOFP, 0) WHEN 0 THEN NOMECLIENTE "
    "ELSE PBM || ' - ' || NOMECLIENTE END AS NOMECLIENTE, DOCUMENTOCLIENTE, ENDERECOCLIENTE, NOMEENTREGA, "
    "ENDERECOENTREGA, BAIRROENTREGA, CIDADEENTREGA, TELEFONEENTREGA, SETORENTREGA, TROCOPARA, CONVENIO, "
    "VALORENTRADA, NUMEROPARCELAS, VALORTOTAL, NUMEROSERIEECF, NUMEROCOO, CONSOLIDADA, CANCELADA, SOLICITACAOFP, "
    "USUARIOVENDEDOR, SENHAVENDEDOR, PBM FROM DADOSPREVENDA";
// The CASE of the select list is repeated because a WHERE clause cannot use a column alias. The
// name is matched by part and the number as a whole: a PESQUISA of 12 finds pre-sale 12 and names
// containing "12", but not pre-sale 120.
const char *const WhereDadosPreVenda =
    "WHERE (CANCELADA = 'N') AND (NUMEROCOO = 0) AND ((CASE COALESCE(SOLICITACAOFP, 0) WHEN 0 THEN NOMECLIENTE "
    "ELSE PBM || ' - ' || NOMECLIENTE END CONTAINING :PESQUISA) OR (CAST(PREVENDA AS VARCHAR(60)) = :PESQUISA))";

// A row of a programme sale shows the patient's share as its total, the
// rest as discount.
const char *const SelecaoItensPreVenda =
    "SELECT CODIGOPRODUTO, PRODUTO, QUANTIDADE, VALORUNITARIO, SUBTOTAL, "
    "CASE WHEN COALESCE(VALORTOTALPACIENTE, 0) <> 0 THEN DESCONTO + (VALORTOTAL - VALORTOTALPACIENTE) "
    "ELSE DESCONTO END AS DESCONTO, "
    "CASE WHEN COALESCE(VALORTOTALPACIENTE, 0) <> 0 THEN VALORTOTALPACIENTE ELSE VALORTOTAL END AS VALORTOTAL "
    "FROM PREVENDA";

// Builds a framed label that stands in for a button. A QLabel has no click signal, so the dialog's
// event filter has to watch it for double clicks.
QLabel *painelTeclaPreVenda(QWidget *dono, const QString &nome, const QString &texto)
{
    auto *painel = new QLabel(texto, dono);
    painel->setObjectName(nome);
    painel->setFrameShape(QFrame::Panel);
    painel->setAlignment(Qt::AlignCenter);
    return painel;
}

} // namespace

// The three list queries and the delete procedure are built on the data module's connection. When
// the delete procedure fails, construction stops early: the dialog exists with its widgets and
// connections, but the list has not been opened.
TFrmPreVenda::TFrmPreVenda(TDatacliente &dm, TPDV &tela, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , TBDadosPreVenda(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("TBDadosPreVenda"),
                      QString::fromLatin1(SelecaoDadosPreVenda), {QString::fromLatin1(WhereDadosPreVenda)},
                      QStringLiteral("ORDER BY PREVENDA"), this)
    , TBPreVenda(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("TBPreVenda"),
                 QString::fromLatin1(SelecaoItensPreVenda), {QStringLiteral("WHERE PREVENDA = :PREVENDA")},
                 QStringLiteral("ORDER BY SEQUENCIAL"), this)
    , TBParcelaPreVenda(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("TBParcelaPreVenda"),
                        QStringLiteral("SELECT PREVENDA, VENCIMENTO, DESCRICAO, VALOR FROM PARCELASPREVENDA"),
                        {QStringLiteral("WHERE PREVENDA = :PREVENDA")}, QStringLiteral("ORDER BY VENCIMENTO"), this)
    , dm_(dm)
    , tela_(tela)
    , ProcDeletaAuxiliar(dm.IBDolvero, dm.IBTPrincipalRW, QStringLiteral("ProcDeletaAuxiliarPreVenda"),
                         QStringLiteral("EXECUTE PROCEDURE PROC_DELETAAUXILIAR(:CAIXA)"), {}, {}, this)
{
    setObjectName(QStringLiteral("FrmPreVenda"));
    setWindowTitle(QStringLiteral("Pré-Venda"));
    // These three only read, so their reading moves to IB_TransPrincipal. ProcDeletaAuxiliar is
    // left out because it writes and needs the IBTPrincipalRW transaction it was built with.
    for (Consulta *consulta : {&TBDadosPreVenda, &TBPreVenda, &TBParcelaPreVenda})
        consulta->defineTransacaoLeitura(dm.IB_TransPrincipal);

    auto *busca = new QLabel(QStringLiteral("Digite o número da Pré-Venda ou nome do cliente"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Grade = gradeLeitura(this, QStringLiteral("Grade"));
    auto *modelo = new ModeloConsulta(TBDadosPreVenda,
                                      {{QStringLiteral("PREVENDA"), QStringLiteral("Pré-Venda"), {}, 76},
                                       {QStringLiteral("DATA"), QStringLiteral("Data"), {}, 77},
                                       {QStringLiteral("HORA"), QStringLiteral("Hora"), {}, 65},
                                       {QStringLiteral("TIPO"), QStringLiteral("Tipo"), {}, 75},
                                       {QStringLiteral("NOMECLIENTE"), QStringLiteral("Cliente"), {}, 356},
                                       {QStringLiteral("VALORTOTAL"), QStringLiteral("Valor Total"), QStringLiteral("0.00"), 76}},
                                      Grade);
    modelo->acompanha(*Grade);
    auto *produtos = new QLabel(QStringLiteral("Relação dos Produtos"), this);
    GradeProdutos = gradeLeitura(this, QStringLiteral("GradeProdutos"));
    auto *modeloProdutos =
        new ModeloConsulta(TBPreVenda,
                           {{QStringLiteral("CODIGOPRODUTO"), QStringLiteral("Código"), {}, 102},
                            {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 266},
                            {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), QStringLiteral("0.000"), 76},
                            {QStringLiteral("VALORUNITARIO"), QStringLiteral("Valor Unit."), QStringLiteral("0.00"), 75},
                            {QStringLiteral("SUBTOTAL"), QStringLiteral("Subtotal"), QStringLiteral("0.00"), 69},
                            {QStringLiteral("DESCONTO"), QStringLiteral("Desconto"), QStringLiteral("0.00"), 63},
                            {QStringLiteral("VALORTOTAL"), QStringLiteral("Valor Total"), QStringLiteral("0.00"), 77}},
                           GradeProdutos);
    modeloProdutos->acompanha(*GradeProdutos);
    auto *parcelas = new QLabel(QStringLiteral("Forma de Pagamento"), this);
    GradeParcelas = gradeLeitura(this, QStringLiteral("GradeParcelas"));
    auto *modeloParcelas =
        new ModeloConsulta(TBParcelaPreVenda,
                           {{QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento"), {}, 87},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}, 282},
                            {QStringLiteral("VALOR"), QStringLiteral("Valor"), QStringLiteral("0.00"), 85}},
                           GradeParcelas);
    modeloParcelas->acompanha(*GradeParcelas);
    auto *entrada = new QLabel(QStringLiteral("Pagto.no Caixa:"), this);
    LblEntrada = new QLabel(this);
    LblEntrada->setObjectName(QStringLiteral("LblEntrada"));
    Panel2 = painelTeclaPreVenda(this, QStringLiteral("Panel2"), QStringLiteral("F12 - Realizar a Venda"));
    Panel1 = painelTeclaPreVenda(this, QStringLiteral("Panel1"), QStringLiteral("F6 - Cancelar a Pré-Venda"));
    // The Tag of this panel is the busy flag of the whole dialog: 0 free, 1 busy. It starts free
    // so that the first F12 or F6 is accepted.
    Panel2->setProperty("Tag", 0);

    auto *layout = new QGridLayout(this);
    layout->addWidget(busca, 0, 0);
    layout->addWidget(Edit1, 0, 1, 1, 3);
    layout->addWidget(Grade, 1, 0, 1, 4);
    layout->addWidget(produtos, 2, 0, 1, 2);
    layout->addWidget(parcelas, 2, 2, 1, 2);
    layout->addWidget(GradeProdutos, 3, 0, 1, 2);
    layout->addWidget(GradeParcelas, 3, 2, 1, 2);
    layout->addWidget(entrada, 4, 2);
    layout->addWidget(LblEntrada, 4, 3);
    layout->addWidget(Panel2, 5, 0, 1, 2);
    layout->addWidget(Panel1, 5, 2, 1, 2);
    move(12, 165);
    resize(780, 374);

    // Keys go first to the widget that has the focus, and an edit or a grid may consume them. The
    // filter lets the dialog see F12, F6, Escape and Enter before they do, and it also brings in
    // the double clicks on the two panels.
    for (QWidget *w : std::initializer_list<QWidget *>{Edit1, Grade, GradeProdutos, GradeParcelas, Panel1, Panel2})
        w->installEventFilter(this);
    // A move to another row empties the search text and loads that row's products and instalments.
    // safeSlot wraps the work because it reaches the database from inside a signal.
    connect(&TBDadosPreVenda, &Consulta::posicaoMudou, this, safeSlot(this, [this] {
                Edit1->clear();
                seguePreVenda();
            }));

    // The terminal's work rows go first; when they cannot, nothing is listed.
    auto transacao = dm_.IniciarTransacao(ProcDeletaAuxiliar);
    ProcDeletaAuxiliar.parametro(QStringLiteral("CAIXA"), std::int64_t(tela_.terminal().caixa));
    // CAIXA has to be set before this call, since nothing else here sends the procedure to the
    // database.
    if (!dm_.FinalizarTransacao(ProcDeletaAuxiliar, true, true))
        return;
    TBDadosPreVenda.parametro(QStringLiteral("PESQUISA"), QString());
    TBDadosPreVenda.abre();
    // Called directly as well, so the details and the entry amount are filled without depending on
    // a position signal from the opening.
    seguePreVenda();
}

// Runs however the dialog was closed, after a load, a cancel or Escape. The terminal's work rows
// may have changed meanwhile, so the sale's query is read again. That goes through guardHandler
// because an exception leaving a destructor would end the program.
TFrmPreVenda::~TFrmPreVenda()
{
    TBDadosPreVenda.fecha();
    TBPreVenda.fecha();
    TBParcelaPreVenda.fecha();
    guardHandler(this, [this] { dm_.TBAuxVendas.atualiza(); });
}

bool TFrmPreVenda::ocupado() const
{
    return Panel2->property("Tag").toInt() == 1;
}

// Whoever sets the flag must clear it on each path that leaves the dialog open; one forgotten
// return would make F12 and F6 do nothing until the dialog is opened anew.
void TFrmPreVenda::defineOcupado(bool sim)
{
    Panel2->setProperty("Tag", sim ? 1 : 0);
}

// Brings the products, the instalments and the entry amount in line with the current row of the
// list. Without a current row the number is 0 and the details are still reopened with it, so they
// do not go on showing the pre-sale selected before.
void TFrmPreVenda::seguePreVenda()
{
    const fb::Row *linha = TBDadosPreVenda.linhaAtual();
    const std::int64_t numero = linha ? linha->integer(QStringLiteral("PREVENDA")).value_or(0) : 0;
    for (Consulta *detalhe : {&TBPreVenda, &TBParcelaPreVenda}) {
        // Close, set, open: the new number counts only for a query opened after it was set.
        detalhe->fecha();
        detalhe->parametro(QStringLiteral("PREVENDA"), numero);
        detalhe->abre();
    }
    // A NULL entry amount is shown as zero, while a missing row leaves the label blank.
    LblEntrada->setText(linha ? linha->money(QStringLiteral("VALORENTRADA")).value_or(Money()).formatCurrency()
                              : QString());
}

// The details are followed explicitly, because after the refresh the current row may be a
// different pre-sale or none at all.
void TFrmPreVenda::atualizaLista()
{
    TBDadosPreVenda.atualiza();
    seguePreVenda();
}

// Decides whether the selected pre-sale may still be loaded or cancelled. The list can be older
// than the database, so the state is read again here instead of being taken from the row on the
// screen. For a load it also positions the sale screen's customer query, so this is more than a
// pure check.
bool TFrmPreVenda::VerificaStatusPrevenda(bool cancelando)
{
    bool resultado = true;
    // The number is taken out now, because the refreshes below may move or drop the current row
    // while the messages must still name the pre-sale that was asked for.
    const fb::Row *selecionada = TBDadosPreVenda.linhaAtual();
    const std::int64_t numero = selecionada ? selecionada->integer(QStringLiteral("PREVENDA")).value_or(0) : 0;
    // QEXEC is a shared query of the data module. It is closed first, and its WHERE and ORDER BY
    // are emptied below, so that nothing left by its last user is added to this complete
    // statement.
    dm_.QEXEC.fecha();
    dm_.QEXEC.setSql(QStringLiteral("SELECT PREVENDA, COALESCE(NUMEROCOO, 0) AS NUMEROCOO,\n"
                                    "COALESCE(CANCELADA, 'N') AS CANCELADA,\n"
                                    "COALESCE(CODIGOCLIENTE, 0) AS CODIGOCLIENTE\n"
                                    "FROM DADOSPREVENDA WHERE PREVENDA = :PREVENDA"));
    dm_.QEXEC.setWhere({});
    dm_.QEXEC.setOrdem({});
    dm_.QEXEC.parametro(QStringLiteral("PREVENDA"), numero);
    const std::optional<fb::Row> estado = dm_.QEXEC.executa();
    dm_.QEXEC.fecha();
    const QString texto = QString::number(numero);
    // Cancellation is tested first, so a pre-sale both cancelled and sold gives only this message.
    // The list is refreshed before the notice, and the stale row is already gone while the
    // operator reads it.
    if (estado && estado->string(QStringLiteral("CANCELADA")) == QLatin1String("Y")) {
        atualizaLista();
        showNotice(QStringLiteral("Transação não permitida!!! A Pré-Venda ") + texto
                   + QStringLiteral(" já foi cancelada por outro terminal!!!"));
        resultado = false;
    } else if (estado && estado->integer(QStringLiteral("NUMEROCOO")).value_or(0) != 0) {
        atualizaLista();
        showNotice(QStringLiteral("Transação não permitida!!! Já foi feita uma venda para a Pré-Venda ") + texto
                   + QStringLiteral(" por outro terminal!!!"));
        resultado = false;
    }
    // The customer, checked even after a failure above, in the customer
    // query the credit sale is recorded with: searched by its code, so that
    // whatever search the query held before cannot hide it.
    const std::int64_t cliente = estado ? estado->integer(QStringLiteral("CODIGOCLIENTE")).value_or(0) : 0;
    // A code of 0 means no registered customer and needs no search. Cancelling skips the search
    // too, so a pre-sale whose customer no longer exists can still be cancelled.
    if (cliente != 0 && !cancelando && !tela_.PosicionaClientePreVenda(cliente)) {
        showNotice(QStringLiteral("O Cliente cadastrado na Pré-Venda ") + texto
                   + QStringLiteral(" não foi encontrado no Cadastro de Clientes!!!"));
        resultado = false;
    }
    return resultado;
}

// Loads the selected pre-sale into the sale screen. An ordinary one is handed over whole to
// RealizarVenda; one with a programme request has its header copied to the screen and the
// blackboard here. On success the dialog ends with Ok; on a refusal it stays open and free for
// another choice.
void TFrmPreVenda::F12RealizaVenda()
{
    if (ocupado())
        return;
    defineOcupado(true);
    if (TBDadosPreVenda.vazia() || !TBDadosPreVenda.linhaAtual()) {
        showNotice(QStringLiteral("Não foi selecionada nenhuma Pré-Venda!!!"));
        defineOcupado(false);
        return;
    }
    if (!VerificaStatusPrevenda(false)) {
        defineOcupado(false);
        return;
    }
    // A copy of the row, not the pointer: its fields are read all the way down, after calls into
    // the sale screen and other queries, and must not depend on where the list stands by then.
    const fb::Row cabecalho = *TBDadosPreVenda.linhaAtual();
    const int numero = int(cabecalho.integer(QStringLiteral("PREVENDA")).value_or(0));
    const std::int64_t solicitacao = cabecalho.integer(QStringLiteral("SOLICITACAOFP")).value_or(0);
    // A NULL request number counts as 0, that is, as an ordinary pre-sale.
    if (solicitacao == 0) {
        if (!tela_.RealizarVenda(numero, 1)) {
            defineOcupado(false);
            return;
        }
    } else {
        // A programme order: its request number goes into the item entry.
        tela_.PreVendaCarregada = numero;
        tela_.Edit1->setText(QString::number(solicitacao));
        tela_.AutorizacaoPrograma = false;
        dm_.QEXEC.fecha();
        // Surcharge and discount are stored among the items as rows with two reserved product
        // codes. Their VALORTOTAL is summed with the sign it has in the table, and COALESCE gives
        // 0 when the pre-sale has neither row.
        dm_.QEXEC.setSql(QStringLiteral("SELECT COALESCE(SUM(VALORTOTAL), 0) AS VALORTOTAL FROM PREVENDA\n"
                                        "WHERE CODIGOPRODUTO IN ('XXACRESCIMOXX', 'XXDESCONTOXX')\n"
                                        "AND PREVENDA = :PREVENDA"));
        dm_.QEXEC.setWhere({});
        dm_.QEXEC.setOrdem({});
        dm_.QEXEC.parametro(QStringLiteral("PREVENDA"), std::int64_t(numero));
        const std::optional<fb::Row> ajuste = dm_.QEXEC.executa();
        dm_.QEXEC.fecha();
        tela_.ValorAcrescimoDesconto = ajuste ? ajuste->money(QStringLiteral("VALORTOTAL")).value_or(Money()) : Money();

        QuadroVenda q = tela_.quadro();
        q.grava(QuadroVenda::NumeroPreVenda, numero);
        // The name, address, district, city, telephone and change amount written here are the keys
        // LocalEntrega reads to build the delivery block of the receipt.
        q.grava(QuadroVenda::NomeEntrega, cabecalho.string(QStringLiteral("NOMEENTREGA")));
        q.grava(QuadroVenda::EnderecoEntrega, cabecalho.string(QStringLiteral("ENDERECOENTREGA")));
        q.grava(QuadroVenda::BairroEntrega, cabecalho.string(QStringLiteral("BAIRROENTREGA")));
        q.grava(QuadroVenda::CidadeEntrega, cabecalho.string(QStringLiteral("CIDADEENTREGA")));
        q.grava(QuadroVenda::TelefoneEntrega, cabecalho.string(QStringLiteral("TELEFONEENTREGA")));
        q.grava(QuadroVenda::SetorEntrega, int(cabecalho.integer(QStringLiteral("SETORENTREGA")).value_or(0)));
        q.grava(QuadroVenda::TrocoEntrega, cabecalho.money(QStringLiteral("TROCOPARA")).value_or(Money()));

        const QString pbm = cabecalho.string(QStringLiteral("PBM")).trimmed();
        // One particular PBM value gives Tag 1; any other, a blank one included, gives 0. The
        // image is shown in both cases.
        tela_.Image3->setProperty("Tag", pbm == QLatin1String("E-PHARMA") ? 1 : 0);
        tela_.Image3->show();

        const std::int64_t cliente = cabecalho.integer(QStringLiteral("CODIGOCLIENTE")).value_or(0);
        // Spaces and letter case in TIPO do not matter. Whatever is not a cash sale goes to the
        // credit loader below, which can refuse.
        if (cabecalho.string(QStringLiteral("TIPO")).trimmed().toUpper() == QLatin1String("VISTA")) {
            // The list shows the programme before the name; the header's own name goes on.
            dm_.QEXEC.setSql(QStringLiteral("SELECT NOMECLIENTE FROM DADOSPREVENDA"));
            // The ORDER BY was emptied for the previous statement and is still empty, so only the
            // text, the WHERE and the number are set again.
            dm_.QEXEC.setWhere({QStringLiteral("WHERE PREVENDA = :PREVENDA")});
            dm_.QEXEC.parametro(QStringLiteral("PREVENDA"), std::int64_t(numero));
            const std::optional<fb::Row> proprio = dm_.QEXEC.executa();
            dm_.QEXEC.fecha();
            const QString nome = proprio ? proprio->string(QStringLiteral("NOMECLIENTE")) : QString();
            q.grava(QuadroVenda::NumeroCliente, int(cliente));
            q.grava(QuadroVenda::NomeCliente, nome);
            q.grava(QuadroVenda::EnderecoCliente, cabecalho.string(QStringLiteral("ENDERECOCLIENTE")));
            q.grava(QuadroVenda::DocCliente, cabecalho.string(QStringLiteral("DOCUMENTOCLIENTE")));
            // Customer 12 is shown as "12 - " and the name; with code 0 the name stands alone.
            tela_.Label6->setText(cliente != 0 ? QString::number(cliente) + QStringLiteral(" - ") + nome : nome);
            q.grava(QuadroVenda::StatusVenda, QStringLiteral("Vista"));
            tela_.Label8->setText(TPDV::VendaAVista);
        } else if (!tela_.CarregaVendaPrazoPreVenda(numero, cabecalho)) {
            defineOcupado(false);
            return;
        }
    }
    // Loaded: the loader ends, still busy.
    endModal(*this, ModalResult::Ok);
}

// Cancels the selected pre-sale after the same fresh look at its state that a load gets, and after
// a password if the settings ask for one. The dialog stays open afterwards with a refreshed list.
void TFrmPreVenda::F6CancelaPreVenda()
{
    if (ocupado())
        return;
    defineOcupado(true);
    // Each exit after this point goes through livre, so the busy flag cannot stay set on a normal
    // return.
    const auto livre = [this] { defineOcupado(false); };
    if (TBDadosPreVenda.vazia() || !TBDadosPreVenda.linhaAtual()) {
        showNotice(QStringLiteral("Não há nenhuma pré-venda selecionada para cancelamento!!!"));
        return livre();
    }
    if (!VerificaStatusPrevenda(true))
        return livre();
    dm_.TBPadrao.abre();
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    // The order of the conditions matters: the password screen appears only when the setting is
    // 'Y', and a refused password leaves the pre-sale untouched.
    if (padrao && padrao->string(QStringLiteral("PEDIRSENHACANCPREVENDA")) == QLatin1String("Y")
        && !dm_.ExibeTeladeSenha(false))
        return livre();
    const int numero = int(TBDadosPreVenda.linhaAtual()->integer(QStringLiteral("PREVENDA")).value_or(0));
    const bool cancelada = tela_.CancelaPreVenda(numero, 1);
    // Refreshed whether or not the cancellation succeeded, so the list shows what the database now
    // holds.
    atualizaLista();
    // The flag is cleared before FimImpressao, which runs only after a cancellation that
    // succeeded.
    livre();
    if (cancelada)
        dm_.FimImpressao();
}

// Handles the dialog's keys and reports through Key: 0 means consumed, an unchanged value means
// the caller passes the key on. Key is zeroed before the action starts, so a key whose action
// throws still counts as consumed.
void TFrmPreVenda::FormKeyDown(int &Key)
{
    switch (Key) {
    case Qt::Key_F12:
        Key = 0;
        F12RealizaVenda();
        break;
    case Qt::Key_F6:
        Key = 0;
        F6CancelaPreVenda();
        break;
    case Qt::Key_Escape:
        Key = 0;
        endModal(*this, ModalResult::Cancel);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is consumed only while the search field has the focus; elsewhere it keeps its
        // usual effect on the focused widget.
        if (Edit1->hasFocus()) {
            Key = 0;
            Edit1->clear();
            QCoreApplication::processEvents();
        }
        break;
    default:
        break;
    }
}

// Receives the keys that no child widget consumed. A key left unchanged goes on to QDialog; Escape
// does not get that far, because the handler has already taken it.
void TFrmPreVenda::keyPressEvent(QKeyEvent *event)
{
    int tecla = event->key();
    guardHandler(this, [&] { FormKeyDown(tecla); });
    if (tecla != 0)
        QDialog::keyPressEvent(event);
}

// Sees the events of the watched widgets before they do. Returning true for a consumed key stops
// its delivery; otherwise it could travel up to keyPressEvent and start the same action a second
// time.
bool TFrmPreVenda::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        int tecla = static_cast<QKeyEvent *>(event)->key();
        guardHandler(this, [&] { FormKeyDown(tecla); });
        if (tecla == 0)
            return true;
    } else if (event->type() == QEvent::MouseButtonDblClick && (watched == Panel1 || watched == Panel2)) {
        // A double click is turned into the matching key, F12 for Panel2 and F6 for Panel1, so
        // mouse and keyboard follow one path with the same busy check.
        int tecla = watched == Panel2 ? int(Qt::Key_F12) : int(Qt::Key_F6);
        guardHandler(this, [&] { FormKeyDown(tecla); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::pos
