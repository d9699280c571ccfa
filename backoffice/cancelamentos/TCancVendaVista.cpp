/*
 * Lists cash sales for a period and a range of operators, and cancels a whole sale or one item of
 * it. The search fills QVendas, whose signals lead to vendaMudou, which opens QItens for the
 * current sale. The two cancel handlers check the current row, ask, run their procedure and reread
 * both lists before showing its message; a refusal or a nullopt leaves the lists as they are. The
 * constructor fills in the filter, the first search waits for the first show, and done() closes
 * the statements.
 */
#include "backoffice/cancelamentos/TCancVendaVista.h"

#include "backoffice/cancelamentos/ConsultasCancelamento.h"
#include "backoffice/cancelamentos/ListasCancelamento.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/texto/FormatoData.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TCancVendaVista::ConfirmaVenda = QStringLiteral("Confirma o cancelamento da venda ?");
const QString TCancVendaVista::ConfirmaItem = QStringLiteral("Confirma o cancelamento do item?");

namespace {


} // namespace

// The queries come from the data module, created for this window and held by reference. The two
// procedures get the window as owner of their statements, so one FechaQuery call in done() covers
// them too.
TCancVendaVista::TCancVendaVista(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , QOperadores(dm.cria(consultas::QOperadoresCanc, *this))
    , QVendas(dm.cria(consultas::QVendasVista, *this))
    , QItens(dm.cria(consultas::QItensVendaVista, *this))
    , ProcExtornaVenda(dm, this)
    , ProcCancelaItem(dm, QStringLiteral("ProcCancelaItem"),
                      QStringLiteral("SELECT MENSAGEM FROM PROC_CANCVENDAVISTA(:SEQUENCIAL, :CODIGOOPERADOR,"
                                     " :OPERADOR)"),
                      this)
{
    setObjectName(QStringLiteral("TCancVendaVista"));
    setWindowTitle(QStringLiteral("Cancelamento de Vendas à Vista"));

    auto *filtro = new QGroupBox(this);
    MaskEdit1 = campoData(filtro, QStringLiteral("MaskEdit1"));
    MaskEdit2 = campoData(filtro, QStringLiteral("MaskEdit2"));
    CBOperadores = new QComboBox(filtro);
    CBOperadores->setObjectName(QStringLiteral("CBOperadores"));
    CBOperadores->setMinimumWidth(220);
    BtnPesquisar = botao(filtro, QStringLiteral("BtnPesquisar"), QStringLiteral("&Executar a Pesquisa"));
    auto *linhaFiltro = new QHBoxLayout(filtro);
    linhaFiltro->addWidget(new QLabel(QStringLiteral("Período da Venda: De"), filtro));
    linhaFiltro->addWidget(MaskEdit1);
    linhaFiltro->addWidget(new QLabel(QStringLiteral("até"), filtro));
    linhaFiltro->addWidget(MaskEdit2);
    linhaFiltro->addWidget(new QLabel(QStringLiteral("Operadores:"), filtro));
    linhaFiltro->addWidget(CBOperadores);
    linhaFiltro->addWidget(BtnPesquisar);
    linhaFiltro->addStretch(1);

    GridVendas = gradeLeitura(this, QStringLiteral("GridVendas"));
    auto *vendas = new ModeloConsulta(QVendas, colunasVendas(true), GridVendas);
    vendas->acompanha(*GridVendas);

    GridItens = gradeLeitura(this, QStringLiteral("GridItens"));
    auto *itens = new ModeloConsulta(QItens, colunasItens(true), GridItens);
    itens->acompanha(*GridItens);

    BtnCancelarVenda = botao(this, QStringLiteral("BtnCancelarVenda"), QStringLiteral("Cancelar a Venda"));
    BtnCancelarItem = botao(this, QStringLiteral("BtnCancelarItem"), QStringLiteral("Cancelar Item Selecionado"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnCancelarVenda);
    botoes->addWidget(BtnCancelarItem);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(filtro);
    layout->addWidget(GridVendas, 1);
    layout->addWidget(new QLabel(QStringLiteral("Itens da Compra"), this));
    layout->addWidget(GridItens, 1);
    layout->addLayout(botoes);
    resize(900, 600);

    connect(BtnPesquisar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnPesquisarClick(); }));
    connect(BtnCancelarVenda, &QPushButton::clicked, this, safeSlot(this, [this] { BtnCancelarVendaClick(); }));
    connect(BtnCancelarItem, &QPushButton::clicked, this, safeSlot(this, [this] { BtnCancelarItemClick(); }));
    // Moving to another sale and getting new rows both change whose items belong in the lower
    // grid, so both lead to vendaMudou.
    connect(&QVendas, &Consulta::posicaoMudou, this, safeSlot(this, [this] { vendaMudou(); }));
    connect(&QVendas, &Consulta::linhasMudaram, this, safeSlot(this, [this] { vendaMudou(); }));

    // The period starts as today to today, so the search made on the first show lists the sales of
    // the day.
    const QString hoje = Clock::today().toString(FormatoData);
    MaskEdit1->setText(hoje);
    MaskEdit2->setText(hoje);
    QOperadores.abre();
    // Reads the remaining rows before the loop, which walks only what linhas() already holds;
    // otherwise the box could miss operators.
    QOperadores.leTudo();
    // Each entry carries its code range as a list of two numbers, which BtnPesquisarClick takes
    // apart. A row with 7 in both columns is stored as {7, 7} and limits the search to that
    // operator; a missing code becomes 0.
    for (const fb::Row &linha : QOperadores.linhas())
        CBOperadores->addItem(linha.string(QStringLiteral("NOME")),
                              QVariantList{qlonglong(linha.integer(QStringLiteral("CODIGOINICIAL")).value_or(0)),
                                           qlonglong(linha.integer(QStringLiteral("CODIGOFINAL")).value_or(0))});
    CBOperadores->setCurrentIndex(0);
}

void TCancVendaVista::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, for instance after being hidden. The flag keeps later
    // shows from repeating the search and losing the chosen row.
    if (mostrado_)
        return;
    mostrado_ = true;
    // Called directly, not through a connected safeSlot, so the guard is put around the handler
    // here.
    guardHandler(this, [this] { BtnPesquisarClick(); });
}

void TCancVendaVista::BtnPesquisarClick()
{
    const QDate de = QDate::fromString(MaskEdit1->text().trimmed(), FormatoData);
    const QDate ate = QDate::fromString(MaskEdit2->text().trimmed(), FormatoData);
    // Both dates are checked before the list is closed, so a bad date leaves the previous result
    // on view. Focus goes to the first bad field: MaskEdit1 when both are bad, MaskEdit2 only when
    // the first is valid.
    if (!de.isValid() || !ate.isValid()) {
        showNotice(QStringLiteral("Data Inválida!!!"));
        (de.isValid() ? MaskEdit2 : MaskEdit1)->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QVariantList faixa = CBOperadores->currentData().toList();
    QVendas.fecha();
    QVendas.parametro(QStringLiteral("DATAINICIAL"), de);
    QVendas.parametro(QStringLiteral("DATAFINAL"), ate);
    // With no entry chosen, currentData() is invalid and gives an empty list, so the range falls
    // back to 0 up to 999999.
    QVendas.parametro(QStringLiteral("OPERADORINICIAL"),
                      std::int64_t(faixa.size() == 2 ? faixa[0].toLongLong() : 0));
    QVendas.parametro(QStringLiteral("OPERADORFINAL"),
                      std::int64_t(faixa.size() == 2 ? faixa[1].toLongLong() : 999999));
    QVendas.abre();
}

void TCancVendaVista::vendaMudou()
{
    abreItens(QItens, QVendas);
}

// Rereads the sales first, as the items depend on which sale is current afterwards. The items are
// then reopened outright, which refreshes them even when the sale is still the same.
void TCancVendaVista::atualizaListas()
{
    releNaPosicao(QVendas);
    vendaMudou();
}

void TCancVendaVista::BtnCancelarVendaClick()
{
    const fb::Row *venda = QVendas.linhaAtual();
    if (!venda || !askYesNo(ConfirmaVenda))
        return;
    const std::optional<QString> mensagem = ProcExtornaVenda.executa(*venda);
    if (!mensagem)
        return;
    atualizaListas();
    showInformation(*mensagem);
}

void TCancVendaVista::BtnCancelarItemClick()
{
    const fb::Row *item = QItens.linhaAtual();
    if (!item || !askYesNo(ConfirmaItem))
        return;
    // The key and the row number are taken before the procedure runs: a repeated try binds the key
    // again, and atualizaListas closes the item list that `item` points into.
    const fb::Value sequencial = (*item)[QStringLiteral("SEQUENCIAL")];
    const int linhaItem = QItens.posicao();
    const std::optional<QString> mensagem = ProcCancelaItem.executa(
        [&] { ProcCancelaItem.comando.parametro(QStringLiteral("SEQUENCIAL"), sequencial); });
    if (!mensagem)
        return;
    atualizaListas();
    // abreItens does not restore a position, so it is done here. With item row 2 chosen and 3 rows
    // read back, min(2, 2) returns to it; with 2 rows left, min(2, 1) goes to the last one.
    if (linhaItem > 0 && QItens.quantidade() > 0)
        QItens.move(std::min(linhaItem, QItens.quantidade() - 1));
    showInformation(*mensagem);
}

// QDialog routes accept, reject, Esc and the close button of a visible dialog through done(), so
// the statements are closed here and not in a closeEvent.
void TCancVendaVista::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
