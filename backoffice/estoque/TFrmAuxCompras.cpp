/*
 * Builds one query out of two combos, a text and a sort column, and shows its rows in a grid with
 * the current row's details below. The constructor only prepares the query; rows come when the
 * search button sets the WHERE and the parameter and opens it. Changing a combo drops both the
 * rows and the WHERE, while a click on a column title changes only the ORDER BY. The sort column
 * and direction are kept in two fields that also drive the arrow in the grid's header.
 */
#include "backoffice/estoque/TFrmAuxCompras.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/estoque/ConsultasEstoque.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/PesquisaTexto.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TFrmAuxCompras::DigiteTexto = QStringLiteral("Digite o texto a ser pesquisado!!!");

namespace {

// "Pesquisar por", in the combo's order: the column searched.
const QString ColunasPesquisa[] = {QStringLiteral("P.CODIGO"), QStringLiteral("P.PRODUTO"), QStringLiteral("L.NOME"),
                                   QStringLiteral("S.NOME"), QStringLiteral("P.PRINCIPIOATIVO")};
// "Tipo de Pesquisa", in the combo's order.
const QString Operadores[] = {QStringLiteral("STARTING WITH"), QStringLiteral("CONTAINING"), QStringLiteral("=")};
// The grid's columns that sort the rows: code, product, laboratory,
// subclass, cost and sale price, the first six of the selection.
constexpr int ColunasOrdenaveis = 6;

// Sorts by position in the SELECT list, which counts from 1 while the grid counts from 0: column 1
// descending gives "ORDER BY 2 DESC". This holds only while the grid's columns stand in the same
// order as the first columns of QAuxCompras.
QString ordem(int coluna, bool descendente)
{
    return QStringLiteral("ORDER BY %1%2").arg(coluna + 1).arg(descendente ? QStringLiteral(" DESC") : QString());
}

} // namespace

// Q is made as a child of the window and kept by reference. The widgets are built first, then the
// signals are connected, and the query is prepared last.
TFrmAuxCompras::TFrmAuxCompras(TDatacliente &dm, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Q(dm.cria(consultas::QAuxCompras, *this))
{
    setObjectName(QStringLiteral("FrmAuxCompras"));
    setWindowTitle(QStringLiteral("FrmAuxCompras"));

    CBPesquisarPor = new QComboBox(this);
    CBPesquisarPor->setObjectName(QStringLiteral("CBPesquisarPor"));
    CBPesquisarPor->addItems({QStringLiteral("Código do Produto"), QStringLiteral("Nome do Produto"),
                              QStringLiteral("Laboratório"), QStringLiteral("Subclasse"),
                              QStringLiteral("Princípio Ativo")});
    // Index 1 is the product's name; with index 1 of the other combo, the first search is
    // P.PRODUTO CONTAINING the text. Both are set before the signals are connected, so
    // mudaPesquisa does not run here.
    CBPesquisarPor->setCurrentIndex(1);
    CBTipoPesquisa = new QComboBox(this);
    CBTipoPesquisa->setObjectName(QStringLiteral("CBTipoPesquisa"));
    CBTipoPesquisa->addItems({QStringLiteral("Início do texto"), QStringLiteral("Qualquer parte do texto"),
                              QStringLiteral("Igual ao texto")});
    CBTipoPesquisa->setCurrentIndex(1);
    EditTexto = new QLineEdit(this);
    EditTexto->setObjectName(QStringLiteral("EditTexto"));
    EditTexto->setMaxLength(TamanhoPesquisa);
    BtnPesquisar = new QPushButton(QStringLiteral("Executar a pesquisa"), this);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    BtnPesquisar->setAutoDefault(false);

    auto *pesquisa = new QGridLayout;
    const QString legendas[] = {QStringLiteral("Pesquisar por"), QStringLiteral("Tipo de Pesquisa"),
                                QStringLiteral("Texto a pesquisar")};
    QWidget *const campos[] = {CBPesquisarPor, CBTipoPesquisa, EditTexto};
    // Captions go in row 0 and their fields in row 1, one grid column for each pair; the two
    // arrays must keep the same order and length as the loop's count. The button then takes column
    // 3 of the fields' row.
    for (int i = 0; i < 3; ++i) {
        auto *legenda = new QLabel(legendas[i], this);
        legenda->setBuddy(campos[i]);
        pesquisa->addWidget(legenda, 0, i);
        pesquisa->addWidget(campos[i], 1, i);
    }
    pesquisa->addWidget(BtnPesquisar, 1, 3);
    pesquisa->setColumnStretch(2, 1);

    Grid = gradeLeitura(this, QStringLiteral("Grid"));
    // The order of these columns matters: ordena turns the clicked index straight into a position
    // in the SELECT. A column inserted or moved here needs the same change in the selection of
    // QAuxCompras, and a new one that sorts needs ColunasOrdenaveis raised.
    modelo_ = new ModeloConsulta(
        Q,
        {{colunas::QAuxCompras::Codigo, QStringLiteral("Código"), {}, 110},
         {colunas::QAuxCompras::Produto, QStringLiteral("Produto"), {}, 300},
         {colunas::QAuxCompras::Laboratorio, QStringLiteral("Laboratório/Fabricante"), {}, 180},
         {colunas::QAuxCompras::Subclasse, QStringLiteral("Subclasse"), {}, 140},
         {colunas::QAuxCompras::PrecoCusto, QStringLiteral("Vl.Custo"), QStringLiteral("0.00"), 70},
         {colunas::QAuxCompras::PrecoVenda, QStringLiteral("Vl.Venda"), QStringLiteral("0.00"), 70}},
        Grid);
    modelo_->acompanha(*Grid);
    Grid->horizontalHeader()->setSectionsClickable(true);
    Grid->horizontalHeader()->setSortIndicatorShown(true);
    // Shows the arrow on the column that the first ORDER BY uses, the product's name ascending.
    Grid->horizontalHeader()->setSortIndicator(colunaOrdem_, Qt::AscendingOrder);

    // The details of the current product.
    auto *detalhes = new QGroupBox(this);
    auto *grade = new QGridLayout(detalhes);
    // Makes one caption and one value label bound to a field of Q, so the search code never fills
    // the labels itself. Each pair takes two columns of the layout: (3, 2) puts the caption in
    // column 2 and the value in column 3 of row 3, which is why callers pass only 0, 2 or 4.
    const auto detalhe = [&](int linha, int coluna, const QString &legenda, const char *nome, const char *campo,
                             const QString &formato) {
        auto *valor = new QLabel(detalhes);
        valor->setObjectName(QLatin1String(nome));
        valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
        VinculoCampo::liga(Q, QLatin1String(campo), *valor, formato);
        grade->addWidget(new QLabel(legenda, detalhes), linha, coluna);
        grade->addWidget(valor, linha, coluna + 1);
        return valor;
    };
    const QString dinheiro = QStringLiteral("0.00");
    const QString quantidade = QStringLiteral("0.000");
    const QString data = QStringLiteral("DD/MM/YYYY");
    LblUltimoFornecedor = detalhe(0, 0, QStringLiteral("Último fornecedor                  :"), "LblUltimoFornecedor",
                                  "ULTIMOFORNECEDOR", {});
    LblValorUltimaCompra = detalhe(1, 0, QStringLiteral("Valor da última compra         :"), "LblValorUltimaCompra",
                                   "ULTIMOVALORCOMPRA", dinheiro);
    LblDataUltimaCompra = detalhe(2, 0, QStringLiteral("Data da última compra          :"), "LblDataUltimaCompra",
                                  "ULTIMACOMPRA", data);
    LblComprou7 = detalhe(3, 0, QStringLiteral("Comprou nos últimos 07 dias:"), "LblComprou7", "COMPRAULTSEMANA",
                          quantidade);
    LblComprou30 = detalhe(4, 0, QStringLiteral("Comprou nos últimos 30 dias:"), "LblComprou30", "COMPRAULTMES",
                           quantidade);
    LblDataUltimaVenda = detalhe(0, 2, QStringLiteral("Data da última venda          :"), "LblDataUltimaVenda",
                                 "ULTIMAVENDA", data);
    LblValorUltimaVenda = detalhe(1, 2, QStringLiteral("Valor da última venda         :"), "LblValorUltimaVenda",
                                  "ULTIMOVALORVENDA", dinheiro);
    LblVendeu7 = detalhe(2, 2, QStringLiteral("Vendeu nos últimos 07 dias:"), "LblVendeu7", "VENDAULTSEMANA",
                         quantidade);
    LblVendeu30 = detalhe(3, 2, QStringLiteral("Vendeu nos últimos 30 dias:"), "LblVendeu30", "VENDAULTMES",
                          quantidade);
    LblEstoque = detalhe(0, 4, QStringLiteral("Estoque: "), "LblEstoque", "ESTOQUEATUAL", quantidade);
    LblEstoqueIdeal = detalhe(1, 4, QStringLiteral("Estoque Ideal: "), "LblEstoqueIdeal", "ESTOQUEIDEAL", quantidade);
    LblPrincipioAtivo = detalhe(5, 0, QStringLiteral("Princípio Ativo:"), "LblPrincipioAtivo", "PRINCIPIOATIVO", {});
    // The helper placed this label in a single cell; it is taken out and added again across
    // columns 1 to 5, giving a long text the full width of the box.
    grade->removeWidget(LblPrincipioAtivo);
    grade->addWidget(LblPrincipioAtivo, 5, 1, 1, 5);
    // Columns 1, 3 and 5 hold the values, so they share the spare width and the captions keep
    // their own.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    grade->setColumnStretch(5, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pesquisa);
    layout->addWidget(Grid, 1);
    layout->addWidget(detalhes);
    resize(900, 600);

    new AvancaComEnter(*this);
    connect(BtnPesquisar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnPesquisarClick(); }));
    connect(CBPesquisarPor, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { mudaPesquisa(); }));
    connect(CBTipoPesquisa, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { mudaPesquisa(); }));
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            safeSlot(this, [this](int coluna) { ordena(coluna); }));

    // FormCreate: prepared, not run.
    Q.setOrdem(ordem(colunaOrdem_, descendente_));
    Q.prepara();
    EditTexto->setFocus(Qt::OtherFocusReason);
}

// The rows on show answered the previous choice of column or operator, so they are cleared rather
// than left beside the new one. The typed text stays in its field, and nothing is searched until
// the button is pressed.
void TFrmAuxCompras::mudaPesquisa()
{
    Q.fecha();
    Q.setWhere({});
    Q.prepara();
}

void TFrmAuxCompras::BtnPesquisarClick()
{
    // Blanks alone count as no text. Q is closed only further down, so a refused search leaves the
    // rows of the last one on show.
    if (EditTexto->text().trimmed().isEmpty()) {
        showNotice(DigiteTexto);
        EditTexto->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A combo with nothing selected has index -1, which the clamp turns into 0; the upper bounds 4
    // and 2 are the last entries of the two arrays. Column and operator come from these fixed
    // lists, and the typed text reaches the statement only as a parameter.
    const QString coluna = ColunasPesquisa[std::clamp(CBPesquisarPor->currentIndex(), 0, 4)];
    const QString operador = Operadores[std::clamp(CBTipoPesquisa->currentIndex(), 0, 2)];
    Q.fecha();
    // The text as typed, untrimmed; the database upper-cases both sides.
    Q.setWhere({QStringLiteral("WHERE ") + textoMaiusculo(coluna, operador, QStringLiteral("TEXTO"))});
    // Set after the WHERE, because :TEXTO occurs only there and not in the selection.
    Q.parametro(QStringLiteral("TEXTO"), EditTexto->text());
    Q.abre();
}

void TFrmAuxCompras::ordena(int coluna)
{
    // Valid indexes run from 0 to 5, where 5 is the sale price.
    if (coluna < 0 || coluna >= ColunasOrdenaveis)
        return;
    // A new column starts ascending, and the current one turns round. From the initial column 1
    // ascending, a click on 1 gives descending, a click on 4 then gives 4 ascending, and another
    // on 4 gives 4 descending. The comparison needs the old colunaOrdem_, so that field is updated
    // afterwards.
    descendente_ = coluna == colunaOrdem_ ? !descendente_ : false;
    colunaOrdem_ = coluna;
    // The arrow is set from the same flag that builds the ORDER BY, so header and rows agree.
    Grid->horizontalHeader()->setSortIndicator(coluna, descendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Noted before the order changes: rows already on show are read again in the new order, while
    // a search not yet run is not started by a click on a title.
    const bool aberta = Q.aberta();
    Q.setOrdem(ordem(colunaOrdem_, descendente_));
    if (aberta)
        Q.abre();
}

// Closing a QWidget does not by itself destroy it, so the rows are released here instead of
// waiting for the destructor.
void TFrmAuxCompras::closeEvent(QCloseEvent *evento)
{
    Q.fecha();
    QWidget::closeEvent(evento);
}

} // namespace dolvero::retaguarda
