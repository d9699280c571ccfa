/*
 * Lets the user find products, enter a counted quantity for each and finally confirm the whole
 * inventory. A product found in the upper grid is copied with its quantity into a new row of
 * TBInvInicial, which fills the lower grid. Confirming runs a stored procedure, after which the
 * window reads the confirmation date again and disables its three buttons. That date, in the data
 * module's TBPadrao, is the sole source of the confirmed state, so TBPadrao has to be refreshed
 * before mostraConfirmacao is called.
 */
#include "backoffice/estoque/TFrmInventarioInicial.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/estoque/ConsultasEstoque.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/PesquisaTexto.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TFrmInventarioInicial::Cabecalho = QStringLiteral("INVENTÁRIO INICIAL CONFIRMADO EM: ");
const QString TFrmInventarioInicial::NaoConfirmado = QStringLiteral("NÃO CONFIRMADO");
const QString TFrmInventarioInicial::NenhumProduto =
    QStringLiteral("Nenhum produto foi selecionado para ser lançado!!!");
const QString TFrmInventarioInicial::QuantidadeInvalida = QStringLiteral("A quantidade deve ser maior que zero!!!");
const QString TFrmInventarioInicial::JaLancado = QStringLiteral("Este lançamento já foi feito!!!");
const QString TFrmInventarioInicial::ListaVazia = QStringLiteral("Não há nenhum item cadastrado!!!");
const QString TFrmInventarioInicial::ConfirmaExclusao = QStringLiteral("Confirma a exclusão?");
const QString TFrmInventarioInicial::InventarioVazio =
    QStringLiteral("Seu inventário está vazio. Mesmo assim você deseja confirmá-lo ?");
const QString TFrmInventarioInicial::ConfirmaDefinitivo =
    QStringLiteral("Após a confirmação do inventário inicial, você não poderá mais alterá-lo. Deseja prosseguir?");
const QString TFrmInventarioInicial::Confirmado = QStringLiteral("Inventário confirmado com sucesso!!!");

namespace {

// The quantity edit's starting value. It is applied once, in the constructor; entering an item
// does not bring it back, so the last quantity typed stays for the next product.
const Money UmaUnidade = Money::fromRaw(10000);

} // namespace

// The two queries and the procedure's statement are made as children of the dialog, which lets
// done close them together. The widgets come next, then the signals, and the first reads last,
// when the labels and buttons they change exist.
TFrmInventarioInicial::TFrmInventarioInicial(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBInvInicial(dm.cria(consultas::TBInvInicial, *this))
    , QProdutos(dm.cria(consultas::QProdutosInventario, *this))
    , ProcConfirmaEstoque(dm, consultas::ProcConfirmaEstoque, *this)
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmInventarioInicial"));
    setWindowTitle(QStringLiteral("Inventário Inicial de Estoque de Produtos"));

    // Only a first text: mostraConfirmacao replaces it at the end of the constructor, once the
    // date has been read.
    LblConfirmacao = new QLabel(Cabecalho + NaoConfirmado, this);
    LblConfirmacao->setObjectName(QStringLiteral("LblConfirmacao"));
    QFont negrito = LblConfirmacao->font();
    negrito.setBold(true);
    LblConfirmacao->setFont(negrito);

    Label1 = new QLabel(QStringLiteral("Digite o código ou nome do produto"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    auto *produtos = new ModeloConsulta(
        QProdutos,
        {{colunas::QProdutosInventario::Codigo, QStringLiteral("Código"), {}, 120},
         {colunas::QProdutosInventario::Produto, QStringLiteral("Nome"), {}, 320},
         {colunas::QProdutosInventario::Laboratorio, QStringLiteral("Laboratório/Fabricante"), {}, 200},
         {colunas::QProdutosInventario::Unidade, QStringLiteral("Unid."), {}, 50}},
        IB_Grid1);
    produtos->acompanha(*IB_Grid1);

    Label2 = new QLabel(QStringLiteral("Quantidade"), this);
    CurrencyEdit1 = new CurrencyEdit(this);
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    CurrencyEdit1->setDisplayFormat(QStringLiteral("0.000"));
    CurrencyEdit1->setValue(UmaUnidade);
    Label2->setBuddy(CurrencyEdit1);
    Label3 = new QLabel(QStringLiteral("Para produtos fracionados\nlançar o estoque fracionado"), this);
    BtnLancar = botao(this, QStringLiteral("BtnLancar"), QStringLiteral("Lançar Item"));

    IB_Grid2 = gradeLeitura(this, QStringLiteral("IB_Grid2"));
    auto *itens
        = new ModeloConsulta(TBInvInicial,
                             {{colunas::TBInvInicial::CodigoProduto, QStringLiteral("Código"), {}, 120},
                              {colunas::TBInvInicial::Produto, QStringLiteral("Nome"), {}, 320},
                              {colunas::TBInvInicial::Laboratorio, QStringLiteral("Laboratório/Fabricante"), {}, 200},
                              {colunas::TBInvInicial::Estoque, QStringLiteral("Estoque"), QStringLiteral("0.000"), 90},
                              {colunas::TBInvInicial::Unidade, QStringLiteral("Unid."), {}, 50}},
                             IB_Grid2);
    itens->acompanha(*IB_Grid2);
    BtnExcluir = botao(this, QStringLiteral("BtnExcluir"), QStringLiteral("Excluir Item"));
    BtnConfirmar = botao(this, QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar Inventário Inicial"));

    auto *lancamento = new QHBoxLayout;
    lancamento->addWidget(Label2);
    lancamento->addWidget(CurrencyEdit1);
    lancamento->addWidget(Label3);
    lancamento->addStretch(1);
    lancamento->addWidget(BtnLancar);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(BtnExcluir);
    rodape->addWidget(BtnConfirmar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblConfirmacao);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(IB_Grid1, 1);
    layout->addLayout(lancamento);
    layout->addWidget(IB_Grid2, 1);
    layout->addLayout(rodape);
    resize(780, 600);

    // The filter has to be on each control that takes the focus, because the key event goes to
    // that control first. The casts give the list one element type, which the loop needs to deduce
    // it.
    for (QWidget *controle : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(IB_Grid1),
                              static_cast<QWidget *>(CurrencyEdit1), static_cast<QWidget *>(BtnLancar),
                              static_cast<QWidget *>(IB_Grid2), static_cast<QWidget *>(BtnExcluir),
                              static_cast<QWidget *>(BtnConfirmar)})
        controle->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { Edit1Change(); }));
    connect(BtnLancar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnLancarClick(); }));
    connect(BtnExcluir, &QPushButton::clicked, this, safeSlot(this, [this] { BtnExcluirClick(); }));
    connect(BtnConfirmar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnConfirmarClick(); }));

    // FormShow: the search by the company's mode, the items counted so far
    // and the state of the inventory as the database has it now.
    dm_.ConfiguraPesquisa(QProdutos);
    // Called directly because the field is still empty and no textChanged has come; it opens the
    // product list so that the upper grid's query is already running. It follows the search mode
    // set just above.
    Edit1Change();
    TBInvInicial.atualiza();
    // Read before mostraConfirmacao, which looks only at the row already loaded.
    dm_.TBPadrao.atualiza();
    mostraConfirmacao();
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Runs the search again at each change of the text, typed or pasted. The one parameter serves the
// three conditions of the query: the code, the auxiliary code and the beginning of the name.
void TFrmInventarioInicial::Edit1Change()
{
    QProdutos.fecha();
    QProdutos.parametro(QStringLiteral("PRODUTO"), Edit1->text());
    QProdutos.abre();
}

// Puts the confirmation date in the heading and enables or disables the buttons that change the
// inventory. It reads nothing from the database, so its callers refresh TBPadrao first.
void TFrmInventarioInicial::mostraConfirmacao()
{
    // With no current row there is no date, so the inventory shows as not confirmed and the
    // buttons stay enabled. The date is dereferenced below only when it counts as a confirmation.
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    const std::optional<QDate> data = padrao ? padrao->date(QStringLiteral("DATACONFIRMACAOESTOQUE")) : std::nullopt;
    // The same test as the checkout's start: a zero date is no confirmation.
    const bool confirmado = !fb::isEmptyDate(data);
    LblConfirmacao->setText(Cabecalho + (confirmado ? data->toString(QStringLiteral("dd/MM/yyyy")) : NaoConfirmado));
    for (QPushButton *b : {BtnLancar, BtnExcluir, BtnConfirmar})
        b->setEnabled(!confirmado);
}

// Checks the product and then the quantity, and each refusal puts the focus where the correction
// is made. After an attempt to write, failed or not, the list is read again and the focus returns
// to the search.
void TFrmInventarioInicial::BtnLancarClick()
{
    const fb::Row *produto = QProdutos.linhaAtual();
    if (!produto) {
        showNotice(NenhumProduto);
        focaPesquisa();
        return;
    }
    const Quantity quantidade = quantidadeDe(CurrencyEdit1->value());
    // The comparison is made on the converted quantity, not on the edit's own value: 0.000 and
    // negative values are refused, 0.001 is accepted.
    if (quantidade <= Quantity()) {
        showNotice(QuantidadeInvalida);
        CurrencyEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }

    Consulta &itens = TBInvInicial;
    try {
        itens.insere();
        // produto points to the current row of QProdutos, so that query must not be closed or
        // opened again before these fields have been copied.
        itens.setCampo(colunas::TBInvInicial::CodigoProduto, (*produto)[colunas::QProdutosInventario::Codigo]);
        itens.setCampo(colunas::TBInvInicial::Estoque, fb::toValue(quantidade));
        itens.setCampo(colunas::TBInvInicial::Unidade, (*produto)[colunas::QProdutosInventario::Unidade]);
        itens.grava();
    } catch (const std::exception &erro) {
        // Drops the row begun by insere before the message appears, so the dataset is not left in
        // the middle of an insertion.
        itens.cancela();
        const QString texto = exceptionText(erro);
        // The product's code is the key of the table, so a second count of the same product fails
        // in the database and not in a check made here. The failure is recognised by the word
        // UNIQUE in the message, in any letter case; other errors are shown with their own text.
        showError(texto.toUpper().contains(QLatin1String("UNIQUE")) ? JaLancado : texto);
    }
    // Needed after a success too: the insertion sets only code, stock and unit, while the
    // product's name and laboratory come from the joins of the query.
    itens.atualiza();
    // The next product is typed at once.
    focaPesquisa();
}

// Selecting the text lets the next typing replace it. The text itself does not change, so this
// starts no new search.
void TFrmInventarioInicial::focaPesquisa()
{
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}

// Deletes the row on which the lower grid stands, after a question. An empty list is caught first,
// so the user is not asked to confirm a deletion with no row to delete.
void TFrmInventarioInicial::BtnExcluirClick()
{
    Consulta &itens = TBInvInicial;
    if (itens.vazia()) {
        showNotice(ListaVazia);
        return;
    }
    if (!askYesNo(ConfirmaExclusao))
        return;
    itens.exclui();
}

// Asks once or twice before running the procedure: an empty inventory has a question of its own,
// then comes the one about the change being final. A "no" to either leaves everything as it was.
// The procedure takes no parameters, hence the empty callback.
void TFrmInventarioInicial::BtnConfirmarClick()
{
    if (TBInvInicial.vazia() && !askYesNo(InventarioVazio))
        return;
    if (!askYesNo(ConfirmaDefinitivo))
        return;

    // A refusal has shown the database's message. The window then shows the
    // inventory as the database has it now: confirmed meanwhile at another
    // computer, it takes no more counts, which would never be applied.
    if (!ProcConfirmaEstoque.grava([] {})) {
        // Both are read again because either may have changed since the window opened: the date
        // decides the buttons, and the list shows the counts.
        dm_.TBPadrao.atualiza();
        TBInvInicial.atualiza();
        mostraConfirmacao();
        return;
    }
    // The procedure wrote the date in the database, not in the loaded row, so without this read
    // mostraConfirmacao would leave the buttons enabled.
    dm_.TBPadrao.atualiza();
    // An open product register shows the new stock.
    dm_.atualizaConsultas(QStringLiteral("PRODUTOS"));
    mostraConfirmacao();
    showInformation(Confirmado);
}

// Closing a visible QDialog rejects it, and that leads here as the other ways of ending it do, so
// the queries do not stay open behind a hidden window.
void TFrmInventarioInicial::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

bool TFrmInventarioInicial::eventFilter(QObject *watched, QEvent *event)
{
    // ENTER moves on from the edits, in the grids as TAB; a button takes it
    // as a press.
    const auto alcance = qobject_cast<QPushButton *>(watched) ? AvancaComEnter::Alcance::Padrao
                                                               : AvancaComEnter::Alcance::TodoControle;
    // The type is tested first, which makes the cast to QKeyEvent valid. Returning true stops a
    // key that has been dealt with from also reaching the control; other events and keys go on to
    // QDialog.
    if (event->type() == QEvent::KeyPress
        && AvancaComEnter::trata(*this, watched, *static_cast<QKeyEvent *>(event), alcance))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::retaguarda
