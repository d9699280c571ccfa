/*
 * Lets the user gather products, one at a time from a search or a whole invoice at once, and
 * prints their price labels on a dot-matrix printer. Both ways in end in acrescenta, which copies
 * a database row into Selecao, the in-memory list that the grid shows and the printing reads.
 * Printing writes one work-table row per label under the terminal's number, reads the rows back
 * through QEtiquetas and hands them to paginaEtiquetas. The price type counts when a product is
 * added, the layout only when the labels are written. The terminal must have a number registered
 * before anything can be printed.
 */
#include "backoffice/precos/TFrmEtiquetaProdutos.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/precos/ConsultasPrecos.h"
#include "backoffice/precos/PaginaEtiquetas.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/dados/RepeteTransacao.h"
#include "common/impressora/ImprimeMatricial.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CursorEspera.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/texto/FormatoData.h"
#include "common/janelas/AparenciaFormulario.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TFrmEtiquetaProdutos::Observacao =
    QStringLiteral("Obs.: Para perfeita impressão deixe a impressora matricial posicionada no modo DRAFT e utilize "
                   "formulário contínuo com 5 etiquetas por linha!!!");
const QString TFrmEtiquetaProdutos::NenhumProduto = QStringLiteral("Nenhum produto foi selecionado!!!");
const QString TFrmEtiquetaProdutos::NenhumaNota = QStringLiteral("Nenhuma nota fiscal foi selecionada!!!");
const QString TFrmEtiquetaProdutos::NadaAExcluir = QStringLiteral("Não há produtos a serem excluídos!!!");
const QString TFrmEtiquetaProdutos::SemProdutos = QStringLiteral("Não há produtos selecionados!!!");
const QString TFrmEtiquetaProdutos::ConfirmaExclusao = QStringLiteral("Confirma a exclusão?");
const QString TFrmEtiquetaProdutos::NumeroInvalido = QStringLiteral("Número da nota fiscal inválido!!!");

namespace {

// The price column of each price type, in the order of the combo.
constexpr Coluna ColunasPreco[]
    = {colunas::QPesqEtiqueta::PrecoVenda, colunas::QPesqEtiqueta::PrecoPrazo, colunas::QPesqEtiqueta::PrecoVista};
// The parameter names in these two clauses are the ones BtnPesquisarClick fills in, so a name
// changed here has to change there too.
const QStringList PorData{QStringLiteral("WHERE DATA BETWEEN :DATAINICIAL"), QStringLiteral("AND :DATAFINAL")};
const QStringList PorNumero{QStringLiteral("WHERE NUMERONOTAFISCAL = :NUMERO")};


// The mask lets in digits only but does not check the calendar: 31/02/2024 can be typed.
// BtnPesquisarClick therefore parses the text again and refuses what is not a date. FormatoData
// has to stay in step with the mask, because the starting text is written with it and later read
// with it.
QLineEdit *editDataEtiqueta(QWidget *dono, const char *nome)
{
    auto *e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setInputMask(QStringLiteral("99/99/9999"));
    e->setText(Clock::today().toString(FormatoData));
    e->setMaximumWidth(100);
    return e;
}

// A count of labels from an invoice's quantity: the nearest whole number,
// none for none.
int quantidadeDeEtiquetas(const fb::Value &quantidade)
{
    const std::optional<Quantity> q = fb::toQuantity(quantidade);
    // A null quantity ends here as well, together with zero and negative ones, so the rounding
    // below only sees positive values.
    if (!q || *q <= Quantity())
        return 0;
    // The raw value counts thousandths, so adding 500 before the integer division rounds to the
    // nearest: 2.500 is 2500, then 3000 / 1000 = 3, while 2.499 gives 2999 / 1000 = 2. A quantity
    // of 0.400 gives 900 / 1000 = 0, that is, no label.
    const std::int64_t inteiras = (q->raw() + 500) / 1000; // three decimals
    // The limit is applied while the number still has 64 bits; narrowing to int first could turn a
    // huge quantity into a wrong or negative count.
    return int(std::min<std::int64_t>(inteiras, SelecaoEtiquetas::QuantidadeMaxima));
}

} // namespace

TFrmEtiquetaProdutos::TFrmEtiquetaProdutos(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , QProdutos(dm.cria(consultas::QPesqEtiqueta, *this))
    , QNotas(dm.cria(consultas::QNotasEtiqueta, *this))
    , QItensNota(dm.cria(consultas::QItensNotaEtiqueta, *this))
    , TBAuxEtiq(dm.cria(consultas::TBAuxEtiq, *this))
    , QEtiquetas(dm.cria(consultas::QImpEtiquetas, *this))
    , Selecao(new SelecaoEtiquetas(this))
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmEtiquetaProdutos"));
    setWindowTitle(QStringLiteral("Etiqueta de Produtos"));
    // The widgets have to exist before the calls below, which read them. Those calls are made by
    // hand because montaTela sets the starting values before it connects the signals, so no
    // handler has run yet.
    montaTela();

    // FormShow: today's invoices, every product, the original price.
    EditPesquisaChange();
    BtnPesquisarClick();
    mudaOrigem();
    mudaTipoPreco();
    mudaPesquisaNota();
    EditPesquisa->setFocus(Qt::OtherFocusReason);
}

void TFrmEtiquetaProdutos::montaTela()
{
    LblObservacao = new QLabel(Observacao, this);
    LblObservacao->setWordWrap(true);

    auto *origem = new QGroupBox(this);
    // RBProdutos and RBNota share a parent, which makes Qt treat them as exclusive. One being off
    // means the other is on, so it is enough for mudaOrigem to look at RBProdutos and for a single
    // toggled signal to be connected. RBData and RBNumero work the same way inside GrpNota.
    RBProdutos = new QRadioButton(QStringLiteral("Selecionar Produtos para impressão"), origem);
    RBProdutos->setObjectName(QStringLiteral("RBProdutos"));
    RBNota = new QRadioButton(QStringLiteral("Selecionar a Nota Fiscal para impressão"), origem);
    RBNota->setObjectName(QStringLiteral("RBNota"));
    RBProdutos->setChecked(true);
    CBTipoPreco = new QComboBox(origem);
    CBTipoPreco->setObjectName(QStringLiteral("CBTipoPreco"));
    // The position of each text is its meaning: tipoPreco turns the index into a TipoPreco, which
    // picks both the entry of ColunasPreco and the grid column to show. A new or moved entry has
    // to be matched in those places and in the limits of tipoPreco.
    CBTipoPreco->addItems({QStringLiteral("Preço Original"), QStringLiteral("Preço a Prazo"),
                           QStringLiteral("Preço à Vista")});
    auto *linhaOrigem = new QHBoxLayout(origem);
    linhaOrigem->addWidget(RBProdutos);
    linhaOrigem->addWidget(RBNota);
    linhaOrigem->addStretch(1);
    linhaOrigem->addWidget(new QLabel(QStringLiteral("Tipo de Preço"), origem));
    linhaOrigem->addWidget(CBTipoPreco);

    // Products.
    GrpProdutos = new QGroupBox(QStringLiteral("Produtos"), this);
    EditPesquisa = new QLineEdit(GrpProdutos);
    EditPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    EditPesquisa->setPlaceholderText(QStringLiteral("Digite o código ou nome do produto"));
    GridProdutos = gradeLeitura(GrpProdutos, QStringLiteral("GridProdutos"));
    // The three price columns must stay together at positions 3, 4 and 5, in the order of the
    // combo, since mudaTipoPreco hides them by position. They can share the title "Preço" because
    // only one of them is visible at a time.
    auto *produtos = new ModeloConsulta(
        QProdutos,
        {{colunas::QPesqEtiqueta::Codigo, QStringLiteral("Código de Barras"), {}, 120},
         {colunas::QPesqEtiqueta::CodigoAuxiliar, QStringLiteral("Código Auxiliar"), {}, 110},
         {colunas::QPesqEtiqueta::Produto, QStringLiteral("Produto"), {}, 300},
         {colunas::QPesqEtiqueta::PrecoVenda, QStringLiteral("Preço"), QStringLiteral("0.00"), 70},
         {colunas::QPesqEtiqueta::PrecoPrazo, QStringLiteral("Preço"), QStringLiteral("0.00"), 70},
         {colunas::QPesqEtiqueta::PrecoVista, QStringLiteral("Preço"), QStringLiteral("0.00"), 70}},
        GridProdutos);
    produtos->acompanha(*GridProdutos);
    SpinEdit1 = new QSpinBox(GrpProdutos);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // A product added by hand has at least one label, while an invoice item may come in with none.
    // The upper limit is the same one quantidadeDeEtiquetas applies.
    SpinEdit1->setRange(1, SelecaoEtiquetas::QuantidadeMaxima);
    SpinEdit1->setValue(1);
    BtnLancarProduto = botao(GrpProdutos, "BtnLancarProduto", QStringLiteral("Lançar Produto"));
    BtnExcluirProduto = botao(GrpProdutos, "BtnExcluirProduto", QStringLiteral("Excluir Produto Selecionado"));
    auto *lancaProduto = new QHBoxLayout;
    lancaProduto->addWidget(new QLabel(QStringLiteral("Quant. de Etiquetas"), GrpProdutos));
    lancaProduto->addWidget(SpinEdit1);
    lancaProduto->addStretch(1);
    lancaProduto->addWidget(BtnLancarProduto);
    lancaProduto->addWidget(BtnExcluirProduto);
    auto *layoutProdutos = new QVBoxLayout(GrpProdutos);
    layoutProdutos->addWidget(EditPesquisa);
    layoutProdutos->addWidget(GridProdutos, 1);
    layoutProdutos->addLayout(lancaProduto);

    // Invoice.
    GrpNota = new QGroupBox(QStringLiteral("Nota Fiscal"), this);
    RBData = new QRadioButton(QStringLiteral("Pesquisar por Data da Nota: De"), GrpNota);
    RBData->setObjectName(QStringLiteral("RBData"));
    RBData->setChecked(true);
    EditDataInicial = editDataEtiqueta(GrpNota, "EditDataInicial");
    EditDataFinal = editDataEtiqueta(GrpNota, "EditDataFinal");
    RBNumero = new QRadioButton(QStringLiteral("Pesquisar pelo N° da Nota"), GrpNota);
    RBNumero->setObjectName(QStringLiteral("RBNumero"));
    EditNumero = new QLineEdit(GrpNota);
    EditNumero->setObjectName(QStringLiteral("EditNumero"));
    EditNumero->setMaximumWidth(120);
    BtnPesquisar = botao(GrpNota, "BtnPesquisar", QStringLiteral("Pesquisar"));
    GridNotas = gradeLeitura(GrpNota, QStringLiteral("GridNotas"));
    auto *notas = new ModeloConsulta(
        QNotas,
        {{colunas::QNotasEtiqueta::Data, QStringLiteral("Data"), QStringLiteral("DD/MM/YYYY"), 80},
         {colunas::QNotasEtiqueta::NumeroNotaFiscal, QStringLiteral("N° da Nota"), {}, 80},
         {colunas::QNotasEtiqueta::CPFCNPJ, QStringLiteral("CPF/CNPJ"), {}, 130},
         {colunas::QNotasEtiqueta::Nome, QStringLiteral("Fornecedor"), {}, 240},
         {colunas::QNotasEtiqueta::TotalGeralNota, QStringLiteral("Total"), QStringLiteral("0.00"), 80}},
        GridNotas);
    notas->acompanha(*GridNotas);
    BtnLancarNota = botao(GrpNota, "BtnLancarNota", QStringLiteral("Lançar Produtos da Nota"));
    BtnExcluirItem = botao(GrpNota, "BtnExcluirItem", QStringLiteral("Excluir Item Selecionado"));
    auto *pesquisaNota = new QGridLayout;
    pesquisaNota->addWidget(RBData, 0, 0);
    pesquisaNota->addWidget(EditDataInicial, 0, 1);
    pesquisaNota->addWidget(new QLabel(QStringLiteral("Até"), GrpNota), 0, 2);
    pesquisaNota->addWidget(EditDataFinal, 0, 3);
    pesquisaNota->addWidget(RBNumero, 1, 0);
    pesquisaNota->addWidget(EditNumero, 1, 1);
    pesquisaNota->addWidget(BtnPesquisar, 1, 3);
    pesquisaNota->setColumnStretch(4, 1);
    auto *lancaNota = new QHBoxLayout;
    lancaNota->addStretch(1);
    lancaNota->addWidget(BtnLancarNota);
    lancaNota->addWidget(BtnExcluirItem);
    auto *layoutNota = new QVBoxLayout(GrpNota);
    layoutNota->addLayout(pesquisaNota);
    layoutNota->addWidget(GridNotas, 1);
    layoutNota->addLayout(lancaNota);

    // The selection and the printing.
    GridSelecao = new QTableView(this);
    GridSelecao->setObjectName(QStringLiteral("GridSelecao"));
    GridSelecao->setModel(Selecao);
    GridSelecao->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridSelecao->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing over a cell starts the editing, as do a double click and the edit key; merely moving
    // through the grid does not. Which cells accept an edit depends on the flags the model gives
    // them.
    GridSelecao->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    GridSelecao->verticalHeader()->hide();
    GridSelecao->horizontalHeader()->setStretchLastSection(false);
    // There must be at least as many widths here as SelecaoEtiquetas::Colunas, because the loop
    // reads one per column; a column added to the model needs its width here too.
    const int larguras[] = {120, 110, 300, 80, 70};
    for (int c = 0; c < SelecaoEtiquetas::Colunas; ++c)
        GridSelecao->setColumnWidth(c, larguras[c]);
    BtnExcluirTodos = botao(this, "BtnExcluirTodos", QStringLiteral("Excluir Todos os Produtos"));

    GrpLayout = new QGroupBox(QStringLiteral("Layout das Etiquetas"), this);
    RBLayoutBarras = new QRadioButton(QStringLiteral("Código de Barras + Nome do Produto + Preço"), GrpLayout);
    RBLayoutBarras->setObjectName(QStringLiteral("RBLayoutBarras"));
    RBLayoutAuxiliar = new QRadioButton(QStringLiteral("Código Auxiliar + Nome do Produto + Preço (Será usado o cód. "
                                                       "de barras caso não exista cód. auxiliar)"),
                                        GrpLayout);
    RBLayoutAuxiliar->setObjectName(QStringLiteral("RBLayoutAuxiliar"));
    RBLayoutNome = new QRadioButton(QStringLiteral("Nome do Produto + Preço"), GrpLayout);
    RBLayoutNome->setObjectName(QStringLiteral("RBLayoutNome"));
    RBLayoutBarras->setChecked(true);
    auto *layouts = new QVBoxLayout(GrpLayout);
    for (QRadioButton *r : {RBLayoutBarras, RBLayoutAuxiliar, RBLayoutNome})
        layouts->addWidget(r);
    BtnImprimir = botao(this, "BtnImprimir", QStringLiteral("Imprimir Etiquetas"));

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(GrpLayout, 1);
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(BtnExcluirTodos);
    botoes->addStretch(1);
    botoes->addWidget(BtnImprimir);
    rodape->addLayout(botoes);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblObservacao);
    layout->addWidget(origem);
    // The two groups take the same place in the window: mudaOrigem shows one and hides the other,
    // and a hidden widget takes no room in the layout.
    layout->addWidget(GrpProdutos, 2);
    layout->addWidget(GrpNota, 2);
    layout->addWidget(new QLabel(QStringLiteral("Produtos selecionados para impressão"), this));
    layout->addWidget(GridSelecao, 2);
    layout->addLayout(rodape);
    resize(820, 760);

    new AvancaComEnter(*this);
    // The connections come after the starting values are set, so building the window triggers no
    // search and no handler meets a widget not yet created.
    connect(EditPesquisa, &QLineEdit::textChanged, this, safeSlot(this, [this] { EditPesquisaChange(); }));
    connect(RBProdutos, &QRadioButton::toggled, this, safeSlot(this, [this] { mudaOrigem(); }));
    connect(CBTipoPreco, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { mudaTipoPreco(); }));
    connect(RBData, &QRadioButton::toggled, this, safeSlot(this, [this] { mudaPesquisaNota(); }));
    connect(BtnLancarProduto, &QPushButton::clicked, this, safeSlot(this, [this] { BtnLancarProdutoClick(); }));
    // This button and BtnExcluirItem share one handler. Both remove the current row of
    // GridSelecao, not the row marked in the product or invoice grid beside them.
    connect(BtnExcluirProduto, &QPushButton::clicked, this, safeSlot(this, [this] { BtnExcluirClick(); }));
    connect(BtnPesquisar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnPesquisarClick(); }));
    connect(BtnLancarNota, &QPushButton::clicked, this, safeSlot(this, [this] { BtnLancarNotaClick(); }));
    connect(BtnExcluirItem, &QPushButton::clicked, this, safeSlot(this, [this] { BtnExcluirClick(); }));
    connect(BtnExcluirTodos, &QPushButton::clicked, this, safeSlot(this, [this] { BtnExcluirTodosClick(); }));
    connect(BtnImprimir, &QPushButton::clicked, this, safeSlot(this, [this] { BtnImprimirClick(); }));
}

// The clamp keeps the result a usable index into ColunasPreco: a combo with nothing chosen reports
// -1, which becomes 0, the original price.
TFrmEtiquetaProdutos::TipoPreco TFrmEtiquetaProdutos::tipoPreco() const
{
    return TipoPreco(std::clamp(CBTipoPreco->currentIndex(), 0, 2));
}

// The barcode layout is the fallback, so its own button is not tested.
TFrmEtiquetaProdutos::Layout TFrmEtiquetaProdutos::layout() const
{
    if (RBLayoutAuxiliar->isChecked())
        return Layout::CodigoAuxiliar;
    if (RBLayoutNome->isChecked())
        return Layout::SoNome;
    return Layout::CodigoDeBarras;
}

// Runs at each change of the text, so the product query is closed, given the new text and opened
// again with every key typed.
void TFrmEtiquetaProdutos::EditPesquisaChange()
{
    QProdutos.fecha();
    QProdutos.parametro(QStringLiteral("PRODUTO"), EditPesquisa->text());
    QProdutos.abre();
}

// Only the visible group changes. Selecao is left alone, so products picked by hand and items of
// invoices can be printed together.
void TFrmEtiquetaProdutos::mudaOrigem()
{
    GrpProdutos->setVisible(RBProdutos->isChecked());
    GrpNota->setVisible(!RBProdutos->isChecked());
}

void TFrmEtiquetaProdutos::mudaTipoPreco()
{
    // The grid shows the price of the chosen type only.
    const int primeira = 3;
    // With the second type chosen, i = 1 leaves column 4 visible and columns 3 and 5 are hidden.
    // Rows already in Selecao keep the price they were added with.
    for (int i = 0; i < 3; ++i)
        GridProdutos->setColumnHidden(primeira + i, i != int(tipoPreco()));
}

// Enables the fields that the matching branch of BtnPesquisarClick will read. The invoice list
// stays as it was until the search button is pressed.
void TFrmEtiquetaProdutos::mudaPesquisaNota()
{
    EditDataInicial->setEnabled(RBData->isChecked());
    EditDataFinal->setEnabled(RBData->isChecked());
    EditNumero->setEnabled(!RBData->isChecked());
}

// Takes rows of two queries, QProdutos and QItensNota, and reads both by the column names of
// QPesqEtiqueta. The invoice item query must therefore return the codes, the name and the price
// columns under those same names.
void TFrmEtiquetaProdutos::acrescenta(const fb::Row &produto, int quantidade)
{
    ProdutoEtiqueta p;
    p.codigoDeBarras = produto.string(colunas::QPesqEtiqueta::Codigo);
    p.codigoAuxiliar = produto.string(colunas::QPesqEtiqueta::CodigoAuxiliar);
    p.produto = produto.string(colunas::QPesqEtiqueta::Produto);
    p.quantidade = quantidade;
    // The price is copied now, from the type chosen at this moment, so one selection can mix price
    // types. A null price becomes zero and the product is still added.
    p.valor = produto.money(ColunasPreco[int(tipoPreco())]).value_or(Money());
    Selecao->acrescenta(std::move(p));
    // The last row becomes the current one, so the delete buttons take back the latest addition
    // unless another row is chosen first.
    GridSelecao->setCurrentIndex(Selecao->index(Selecao->rowCount() - 1, 0));
}

void TFrmEtiquetaProdutos::BtnLancarProdutoClick()
{
    const fb::Row *produto = QProdutos.linhaAtual();
    if (!produto) {
        showNotice(NenhumProduto);
    } else {
        acrescenta(*produto, SpinEdit1->value());
    }
    // Done after the notice as well as after an addition: with the old text selected, the next
    // code typed replaces it and starts a new search.
    EditPesquisa->setFocus(Qt::OtherFocusReason);
    EditPesquisa->selectAll();
}

void TFrmEtiquetaProdutos::BtnPesquisarClick()
{
    // Both branches check their input before touching QNotas, so a refused search leaves the
    // earlier list on the screen. A start date later than the end date is not refused; BETWEEN
    // simply finds nothing.
    if (RBData->isChecked()) {
        const QDate de = QDate::fromString(EditDataInicial->text(), FormatoData);
        const QDate ate = QDate::fromString(EditDataFinal->text(), FormatoData);
        if (!de.isValid() || !ate.isValid()) {
            showNotice(QStringLiteral("Data inválida!!!"));
            (de.isValid() ? EditDataFinal : EditDataInicial)->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The clause goes in before the parameters are set, because DATAINICIAL and DATAFINAL
        // exist only in PorData, as NUMERO does only in PorNumero. It is replaced only when the
        // previous search was of the other kind.
        if (QNotas.where() != PorData)
            QNotas.setWhere(PorData);
        QNotas.fecha();
        QNotas.parametro(QStringLiteral("DATAINICIAL"), de);
        QNotas.parametro(QStringLiteral("DATAFINAL"), ate);
    } else {
        // The invoice's number, digits only (an INTEGER column).
        static const QRegularExpression numero(QStringLiteral("^\\d{1,9}$"));
        const QString texto = EditNumero->text().trimmed();
        // Nine digits at most keep the number within a 32-bit INTEGER: 999999999 fits below
        // 2147483647, while ten digits might not. It also means the conversion below cannot fail.
        if (!numero.match(texto).hasMatch()) {
            showNotice(NumeroInvalido);
            EditNumero->setFocus(Qt::OtherFocusReason);
            EditNumero->selectAll();
            return;
        }
        if (QNotas.where() != PorNumero)
            QNotas.setWhere(PorNumero);
        QNotas.fecha();
        QNotas.parametro(QStringLiteral("NUMERO"), texto.toLongLong());
    }
    QNotas.abre();
}

void TFrmEtiquetaProdutos::BtnLancarNotaClick()
{
    const fb::Row *nota = QNotas.linhaAtual();
    if (!nota) {
        showNotice(NenhumaNota);
        return;
    }
    QItensNota.fecha();
    // The items are looked up by the SEQUENCIAL of the current invoice row, not by the invoice
    // number shown in the grid.
    QItensNota.parametro(QStringLiteral("SEQUENCIAL"), (*nota)[QStringLiteral("SEQUENCIAL")]);
    QItensNota.abre();
    // The number of labels comes from the item's quantity, not from SpinEdit1, which belongs to
    // products added by hand. The price still follows the type chosen in the combo.
    for (const fb::Row &item : QItensNota.linhas())
        acrescenta(item, quantidadeDeEtiquetas(item[colunas::QItensNotaEtiqueta::Quantidade]));
    QItensNota.fecha();
}

void TFrmEtiquetaProdutos::BtnExcluirClick()
{
    if (Selecao->vazia()) {
        showNotice(NadaAExcluir);
        return;
    }
    const QModelIndex atual = GridSelecao->currentIndex();
    // With no current row the first one is removed; the check above guarantees that it exists.
    // Unlike BtnExcluirTodosClick, this asks for no confirmation.
    Selecao->remove(atual.isValid() ? atual.row() : 0);
}

void TFrmEtiquetaProdutos::BtnExcluirTodosClick()
{
    if (Selecao->vazia()) {
        showNotice(NadaAExcluir);
        return;
    }
    if (askYesNo(ConfirmaExclusao))
        Selecao->limpa();
}

// Gives nothing both when there is no terminal row and when its CAIXA is null. The error is shown
// here, so the caller only has to stop.
std::optional<std::int64_t> TFrmEtiquetaProdutos::terminal()
{
    const fb::Row *terminal = dm_.TBKSAut.linhaAtual();
    const std::optional<std::int64_t> caixa = terminal ? terminal->integer(QStringLiteral("CAIXA")) : std::nullopt;
    if (!caixa)
        showError(QStringLiteral("Este computador não tem número de terminal registrado!!!"));
    return caixa;
}

// Replaces the terminal's rows in the work table with one row per label. The lambda is one full
// attempt and may run more than once, so whatever it counts or opens has to start afresh inside
// it. The result tells BtnImprimirClick whether there is something to print.
bool TFrmEtiquetaProdutos::gravaEtiquetas(std::int64_t caixa)
{
    // Read once, outside the attempt, so a repeated one writes the same layout.
    const Layout escolhido = layout();
    // A label whose rows another writer held is written again whole.
    return RepeteTransacao([&] {
        // An attempt that broke off halfway may have left this query open.
        TBAuxEtiq.fecha();
        // Clears what an earlier printing left behind, but only for this CAIXA, so the labels of
        // other terminals stay untouched.
        dm_.QExec.setSql(QStringLiteral("DELETE FROM AUXETIQUETAPRODUTOS WHERE CAIXA = :CAIXA"));
        TransacaoExplicita transacao = dm_.IniciarTransacao(dm_.QExec);
        dm_.QExec.parametro(QStringLiteral("CAIXA"), caixa);
        dm_.QExec.executa();
        TBAuxEtiq.parametro(QStringLiteral("CAIXA"), caixa);
        // Numbers the labels across the whole selection: a product with 2 labels followed by one
        // with 3 gives items 1 and 2, then 3, 4 and 5. Being declared inside the lambda, it starts
        // from 1 again when the attempt is repeated.
        std::int64_t item = 0;
        for (const ProdutoEtiqueta &p : Selecao->produtos()) {
            // The name-only layout writes an empty code: a NULL one would
            // blank the whole description (code || ' ' || name).
            const QString codigo = escolhido == Layout::CodigoDeBarras  ? p.codigoDeBarras
                                   : escolhido == Layout::CodigoAuxiliar ? p.codigoAuxiliar
                                                                          : QStringLiteral("");
            // The copies are separate rows, alike except for the item number. A quantity of zero
            // writes no row, so that product gets no label.
            for (int n = 0; n < p.quantidade; ++n) {
                TBAuxEtiq.insere();
                TBAuxEtiq.setCampo(colunas::TBAuxEtiq::Caixa, caixa);
                TBAuxEtiq.setCampo(colunas::TBAuxEtiq::Item, ++item);
                TBAuxEtiq.setCampo(colunas::TBAuxEtiq::Codigo, codigo);
                TBAuxEtiq.setCampo(colunas::TBAuxEtiq::Produto, p.produto);
                TBAuxEtiq.setCampo(colunas::TBAuxEtiq::Valor, fb::toValue(p.valor));
                TBAuxEtiq.grava();
            }
        }
        TBAuxEtiq.fecha();
        return dm_.FinalizarTransacao(dm_.QExec, true, false);
    });
}

void TFrmEtiquetaProdutos::BtnImprimirClick()
{
    if (Selecao->vazia()) {
        showNotice(SemProdutos);
        return;
    }
    const std::optional<std::int64_t> caixa = terminal();
    if (!caixa)
        return;
    // Created only after the two checks, so their messages appear with the normal cursor.
    CursorEspera espera;
    try {
        if (!gravaEtiquetas(*caixa))
            return;
    } catch (const std::exception &erro) {
        // Rolled back: none of the labels was written.
        TBAuxEtiq.fecha();
        showError(ModuloDados::mensagemFalha(dm_.mensagensFalha(), false, exceptionText(erro)));
        return;
    }

    // The labels are read back rather than built from Selecao because the query puts the
    // description together: code 789 and name SABONETE come out as "789 SABONETE". The same CAIXA
    // used for writing limits the reading to this terminal.
    QEtiquetas.fecha();
    QEtiquetas.parametro(QStringLiteral("CAIXA"), *caixa);
    QEtiquetas.abre();
    std::vector<Etiqueta> etiquetas;
    for (const fb::Row &linha : QEtiquetas.linhas())
        etiquetas.push_back({linha.string(colunas::QImpEtiquetas::Descricao),
                             linha.money(colunas::QImpEtiquetas::Valor).value_or(Money())});
    // Closed only now that the texts and prices have been copied into the vector, which no longer
    // needs the query's rows.
    QEtiquetas.fecha();
    // Selecao is not emptied after printing, so another click writes and prints the same labels
    // again.
    ImprimeMatricialContinuo(paginaEtiquetas(etiquetas), DolveroConfig(dm_.pastaPrograma()).portaMatricial());
}

// Accepting and rejecting a QDialog both pass through here, which makes it the one place to close
// the window's queries before the dialog ends.
void TFrmEtiquetaProdutos::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
