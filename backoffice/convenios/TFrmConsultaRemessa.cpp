/*
 * Searches remittances by typed text, shows the customers of the current one, and cancels, settles
 * or prints it. Typing reopens QRemessas; a change of its rows or position leads to remessaMudou,
 * which brings QItens to the same remittance and sets the buttons from its status. The two
 * procedures run in IBTRemessa, apart from the reading queries, and after a success atualiza reads
 * both lists again.
 */
#include "backoffice/convenios/TFrmConsultaRemessa.h"

#include "backoffice/convenios/ConsultasConvenios.h"
#include "backoffice/convenios/ImprimeRemessa.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/relatorio/TipoImpressao.h"
#include "common/janelas/AparenciaFormulario.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

namespace {

// One constant reads the number from a row of QRemessas and names the parameter of QRemessas,
// QItens and the two procedures, so these names have to stay equal.
constexpr Coluna Remessa = colunas::QRemessas::Remessa;
// Compared with the status text the query returns: if the wording differs there, the three buttons
// of an open remittance stay disabled.
const QString EmAberto = QStringLiteral("Em aberto");


} // namespace

// Members are built in the order of their declaration, and both procedures receive IBTRemessa, so
// it is declared ahead of them. The two reading queries are created without it and stay out of
// that transaction.
TFrmConsultaRemessa::TFrmConsultaRemessa(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , QRemessas(dm.cria(consultas::QRemessas, *this))
    , QItens(dm.cria(consultas::QClientesRemessa, *this))
    , IBTRemessa(dm.IBDolvero, QStringLiteral("IBTRemessa"), fb::TransactionOptions::readWrite(), false)
    , ProcCancelaRemessa(dm.cria(consultas::ProcCancelaRemessa, *this, IBTRemessa))
    , ProcQuitaRemessa(dm.cria(consultas::ProcQuitaRemessa, *this, IBTRemessa))
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmConsultaRemessa"));
    setWindowTitle(QStringLiteral("Consulta / Cancelamento de Remessas"));

    auto *label = new QLabel(QStringLiteral("Digite o número da remessa ou o nome da empresa conveniada"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    label->setBuddy(Edit1);
    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    (new ModeloConsulta(QRemessas,
                        {{Remessa, QStringLiteral("Remessa"), {}, 70},
                         {colunas::QRemessas::Nome, QStringLiteral("Convênio"), {}, 250},
                         {colunas::QRemessas::DataLimite, QStringLiteral("Data Limite"), {}, 90},
                         {colunas::QRemessas::ValorTotal, QStringLiteral("Valor Total"), QStringLiteral("0.00"), 90},
                         {colunas::QRemessas::Status, QStringLiteral("Status"), {}, 90}},
                        IB_Grid1))
        ->acompanha(*IB_Grid1);
    IB_Grid2 = gradeLeitura(this, QStringLiteral("IB_Grid2"));
    (new ModeloConsulta(QItens,
                        {{colunas::QClientesRemessa::CodigoCliente, QStringLiteral("Código"), {}, 70},
                         {colunas::QClientesRemessa::Cliente, QStringLiteral("Cliente"), {}, 300},
                         {colunas::QClientesRemessa::Valor, QStringLiteral("Valor"), QStringLiteral("0.00"), 90}},
                        IB_Grid2))
        ->acompanha(*IB_Grid2);

    BtnListaDetalhada = botao(this, "BtnListaDetalhada", QStringLiteral("Lista Detalhada"));
    BtnCancelar = botao(this, "BtnCancelar", QStringLiteral("Cancelar Remessa"));
    BtnQuitar = botao(this, "BtnQuitar", QStringLiteral("Quitar Remessa"));
    BtnListaGeral = botao(this, "BtnListaGeral", QStringLiteral("Lista Geral"));
    // The computer's own kind of printer.
    GBTipoImpressao = new TipoImpressao(dm_.pastaPrograma(), this);
    RBLaser = GBTipoImpressao->RBLaser;
    RBMatricial = GBTipoImpressao->RBMatricial;

    auto *botoesLinha = new QHBoxLayout;
    botoesLinha->addWidget(BtnListaDetalhada);
    botoesLinha->addWidget(BtnCancelar);
    botoesLinha->addWidget(BtnQuitar);
    botoesLinha->addWidget(BtnListaGeral);
    botoesLinha->addWidget(GBTipoImpressao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Edit1);
    layout->addWidget(IB_Grid1, 2);
    layout->addWidget(IB_Grid2, 1);
    layout->addLayout(botoesLinha);
    resize(700, 560);

    connect(Edit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { Edit1Change(); }));
    connect(&QRemessas, &Consulta::posicaoMudou, this, safeSlot(this, [this] { remessaMudou(); }));
    connect(&QRemessas, &Consulta::linhasMudaram, this, safeSlot(this, [this] { remessaMudou(); }));
    connect(BtnListaDetalhada, &QPushButton::clicked, this, safeSlot(this, [this] { ListaDetalhadaClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, safeSlot(this, [this] { CancelarClick(); }));
    connect(BtnQuitar, &QPushButton::clicked, this, safeSlot(this, [this] { QuitarClick(); }));
    connect(BtnListaGeral, &QPushButton::clicked, this, safeSlot(this, [this] { ListaGeralClick(); }));

    dm_.ConfiguraPesquisa(QRemessas);
    // The first search runs with empty text, once the connections and the search mode are in
    // place; it also opens QItens and sets the buttons.
    Edit1Change();
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Members are destroyed after this body, and child objects later still, in the base class: without
// these deletes the procedures could outlive IBTRemessa.
TFrmConsultaRemessa::~TFrmConsultaRemessa()
{
    // Their transaction is a member: the statements go first.
    delete &ProcQuitaRemessa;
    delete &ProcCancelaRemessa;
}

// Null when the query is closed or has no current row. Callers take the values they need from the
// row before anything reopens the query.
const fb::Row *TFrmConsultaRemessa::remessa() const
{
    return QRemessas.aberta() ? QRemessas.linhaAtual() : nullptr;
}

void TFrmConsultaRemessa::Edit1Change()
{
    QRemessas.fecha();
    QRemessas.parametro(Remessa, Edit1->text());
    QRemessas.abre();
    // Called directly besides the signals, so the details follow the search in any case; a second
    // call for the same remittance reads nothing again.
    remessaMudou();
}

void TFrmConsultaRemessa::remessaMudou()
{
    const fb::Row *linha = remessa();
    const fb::Value codigo = linha ? (*linha)[Remessa] : fb::Value();
    // The customers are read again only when the number differs: with 12 showing, a signal that
    // leaves 12 current reopens nothing, while a move to 13 does. With no row the number is null,
    // and QItens opens on null instead of keeping the last remittance's customers.
    if (!QItens.aberta() || QItens.valorParametro(Remessa) != codigo) {
        QItens.fecha();
        QItens.parametro(Remessa, codigo);
        QItens.abre();
    }
    // Kept outside the test above, because the status can change while the number stays the same.
    botoes(linha && linha->string(colunas::QRemessas::Status) == EmAberto);
}

void TFrmConsultaRemessa::botoes(bool aberta)
{
    BtnCancelar->setEnabled(aberta);
    BtnQuitar->setEnabled(aberta);
    BtnListaDetalhada->setEnabled(aberta);
}

void TFrmConsultaRemessa::atualiza()
{
    QRemessas.atualiza();
    // Closed so that remessaMudou reads the customers again even when the number has not changed.
    QItens.fecha();
    remessaMudou();
}

void TFrmConsultaRemessa::CancelarClick()
{
    const fb::Row *linha = remessa();
    if (!linha)
        return;
    // Copied before the question, so the remittance cancelled is the one that was current at the
    // click.
    const fb::Value codigo = (*linha)[Remessa];
    if (!askYesNo(QStringLiteral("Confirma o cancelamento da remessa?")))
        return;
    {
        // The inner block ends the transaction object before the lists are read again. A failed
        // run returns from inside it, leaving lists and buttons as they were and showing no
        // success message.
        TransacaoExplicita transacao = dm_.IniciarTransacao(ProcCancelaRemessa);
        ProcCancelaRemessa.parametro(Remessa, codigo);
        if (!dm_.FinalizarTransacao(ProcCancelaRemessa, true, true))
            return;
    }
    atualiza();
    // Comes after atualiza, which has just set the buttons from the current row: they stay off
    // until another row or search sets them again.
    botoes(false);
    showInformation(QStringLiteral("Remessa cancelada com sucesso!!!"));
}

// Takes the same course as CancelarClick, without a question first: number copied, procedure run
// and committed in one call, lists read again, buttons off.
void TFrmConsultaRemessa::QuitarClick()
{
    const fb::Row *linha = remessa();
    if (!linha)
        return;
    const fb::Value codigo = (*linha)[Remessa];
    {
        // Paid by the company to the back office: no till, no cash.
        TransacaoExplicita transacao = dm_.IniciarTransacao(ProcQuitaRemessa);
        ProcQuitaRemessa.parametro(QStringLiteral("DATAMOVIMENTO"), Clock::today());
        ProcQuitaRemessa.parametro(QStringLiteral("NUMEROSERIE"), QString());
        ProcQuitaRemessa.parametro(Remessa, codigo);
        ProcQuitaRemessa.parametro(QStringLiteral("VALORDINHEIRO"), fb::Numeric{0, 2});
        ProcQuitaRemessa.parametro(QStringLiteral("CAIXA"), std::int64_t(0));
        ProcQuitaRemessa.parametro(QStringLiteral("CONTADOR"), std::int64_t(0));
        ProcQuitaRemessa.parametro(QStringLiteral("IDSESSAO"), std::int64_t(0));
        ProcQuitaRemessa.parametro(QStringLiteral("RECEBIMENTORETAGUARDA"), QStringLiteral("Y"));
        if (!dm_.FinalizarTransacao(ProcQuitaRemessa, true, true))
            return;
    }
    atualiza();
    botoes(false);
    showInformation(QStringLiteral("Remessa quitada com sucesso!!!"));
}

void TFrmConsultaRemessa::ListaDetalhadaClick()
{
    const fb::Row *linha = remessa();
    if (!linha)
        return;
    // A null number is passed on as 0 and a null date as an invalid QDate, while the agreement
    // goes as the raw column value.
    imprimeExtratoRemessa(dm_, this, GBTipoImpressao->matricial(), linha->integer(Remessa).value_or(0),
                          (*linha)[colunas::QRemessas::Convenio],
                          linha->date(colunas::QRemessas::DataLimite).value_or(QDate()),
                          linha->string(colunas::QRemessas::Nome).trimmed());
}

void TFrmConsultaRemessa::ListaGeralClick()
{
    const fb::Row *linha = remessa();
    if (!linha)
        return;
    // Reads the rows not fetched yet, so that the printout gets the whole list and not just what
    // the grid has needed so far.
    QItens.leTudo();
    imprimeListaRemessa(dm_, this, GBTipoImpressao->matricial(), linha->string(colunas::QRemessas::Nome).trimmed(),
                        QItens.linhas());
}

// Accepting, rejecting and closing a QDialog by the user all come through here, so the queries are
// closed whichever way is taken.
void TFrmConsultaRemessa::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
