// The sale screen's components, their layout and their look.

#include "pos/venda/TPDV.h"

#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/CurrencyEdit.h"
#include "pos/dados/TDatacliente.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

namespace {

// The colours of the screen: a calm blue-grey scheme with one green for what
// confirms and one amber for what warns.
const QString Fundo = QStringLiteral("#e9eef3");
// This is %2 in the style sheet: the fill of the header and the total card, and the colour of
// amounts on the white cards. Changing it therefore moves both a background and a text colour.
const QString Marinho = QStringLiteral("#17324d");
const QString Ardosia = QStringLiteral("#2c4a68");
const QString Claro = QStringLiteral("#a9c1d9");
// Two uses share this green: the cross that marcaDoPrograma paints, and %5 in the style sheet
// (change card, savings banner, confirmation bar, border of the focused item field).
const QString Verde = QStringLiteral("#2e7d4f");
const QString Ambar = QStringLiteral("#f2b134");

// The object name is what the style sheet's #name selectors match, so renaming a label here
// silently drops its look. The parent may be null: labels meant for a card are made that way and
// belong to nobody until cartao adopts them.
QLabel *rotulo(QWidget *pai, const QString &nome, const QString &texto = {})
{
    auto *label = new QLabel(texto, pai);
    label->setObjectName(nome);
    return label;
}

// The frame's look comes from the dynamic property "classe", which the style sheet matches as
// QFrame[classe="..."]. A value with no rule there gives a frame without background or border, and
// no error.
QFrame *painel(QWidget *pai, const QString &nome, const QString &classe)
{
    auto *frame = new QFrame(pai);
    frame->setObjectName(nome);
    frame->setProperty("classe", classe);
    return frame;
}

// A card: a small caption over a big amount.
QFrame *cartao(QWidget *pai, const QString &nome, QLabel *titulo, QLabel *valor, const QString &classe)
{
    QFrame *frame = painel(pai, nome, classe);
    // Both labels usually arrive without a parent. From here the frame owns them and deletes them
    // with itself, and the selectors that reach a label through its card's class can match.
    titulo->setParent(frame);
    valor->setParent(frame);
    titulo->setProperty("papel", QStringLiteral("titulo"));
    valor->setProperty("papel", QStringLiteral("valor"));
    // Every card gets this right alignment, so a caller that wants another one has to set it after
    // cartao returns, as montaPaginaItens does for Label8.
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(18, 10, 18, 12);
    layout->setSpacing(2);
    layout->addWidget(titulo);
    layout->addWidget(valor);
    return frame;
}

// A line of the sale summary: the dotted caption and its amount.
void linhaResumo(QGridLayout &grade, int linha, QLabel *titulo, QLabel *valor)
{
    // These roles select the monospaced summary font instead of the large card font. The amounts
    // line up because they share grid column 1, not because the dotted captions are equally long.
    titulo->setProperty("papel", QStringLiteral("resumo"));
    valor->setProperty("papel", QStringLiteral("resumoValor"));
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade.addWidget(titulo, linha, 0);
    grade.addWidget(valor, linha, 1);
}

// The bar is text alone: the keys it names are handled by the tecla... methods, so changing a
// caption changes no key, and a new key needs both edits.
QLabel *barraDeTeclas(QWidget *pai, const QString &nome, const QString &texto)
{
    QLabel *barra = rotulo(pai, nome, texto);
    barra->setProperty("classe", QStringLiteral("teclas"));
    barra->setAlignment(Qt::AlignCenter);
    // The captions are long: the bar takes the width it is given.
    barra->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return barra;
}

// The program's mark on the header: a green cross on white.
QPixmap marcaDoPrograma(int lado)
{
    // A new pixmap has undefined contents, so it is cleared to transparent before painting;
    // without that the corners outside the rounded square could show garbage.
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0, 0, lado, lado), lado * 0.2, lado * 0.2);
    p.setBrush(QColor(Verde));
    // The arms are 28% of the side wide and 70% long. For side 40, b is 11.2: the upright starts
    // at x = (40 - 11.2) / 2 = 14.4 and y = 6 and is 28 high, and the crossbar is the same with
    // the axes swapped, so both are centred on 20.
    const double b = lado * 0.28;
    p.drawRect(QRectF((lado - b) / 2, lado * 0.15, b, lado * 0.7));
    p.drawRect(QRectF(lado * 0.15, (lado - b) / 2, lado * 0.7, b));
    return pixmap;
}

// A round lamp of the connection indicator.
QPixmap lampada(const QColor &cor, int lado)
{
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is centred on the ellipse's edge, so half of its 2 pixels falls outside. With
    // side 18 the ellipse covers 2 to 16 and the outline reaches 1 to 17, which the 2-pixel inset
    // keeps inside the pixmap.
    p.setPen(QPen(cor.darker(150), 2));
    p.setBrush(cor);
    p.drawEllipse(QRectF(2, 2, lado - 4, lado - 4));
    return pixmap;
}

} // namespace

// The caller's widget itself becomes Panel15, and the header's labels are made as its children.
// The label members have no initial value in the class, so nothing may touch them before this has
// run. It is meant to run once per area, since a Qt widget takes a single top-level layout.
void TPDV::montaCabecalho(QWidget &area)
{
    Panel15 = &area;
    Panel15->setObjectName(QStringLiteral("Panel15"));
    Image1 = rotulo(Panel15, QStringLiteral("Image1"));
    Image1->setPixmap(marcaDoPrograma(40));
    Label1 = rotulo(Panel15, QStringLiteral("Label1"));
    Label2 = rotulo(Panel15, QStringLiteral("Label2"), QStringLiteral("Módulo ativo:"));
    LBLModulo = rotulo(Panel15, QStringLiteral("LBLModulo"));
    Label3 = rotulo(Panel15, QStringLiteral("Label3"), QStringLiteral("Operador(a):"));
    Label5 = rotulo(Panel15, QStringLiteral("Label5"));
    Label4 = rotulo(Panel15, QStringLiteral("Label4"), QStringLiteral("Cliente:"));
    Label6 = rotulo(Panel15, QStringLiteral("Label6"), QStringLiteral("Nenhum"));
    Label38 = rotulo(Panel15, QStringLiteral("Label38"));
    Label39 = rotulo(Panel15, QStringLiteral("Label39"));
    Label40 = rotulo(Panel15, QStringLiteral("Label40"));
    // The role decides the style: small pale captions for "titulo", large white text for "valor".
    // The header's own rules name Panel15, and that id makes them win over the general card rules
    // for the same roles.
    for (QLabel *titulo : {Label2, Label3, Label4})
        titulo->setProperty("papel", QStringLiteral("titulo"));
    for (QLabel *valor : {LBLModulo, Label5, Label6})
        valor->setProperty("papel", QStringLiteral("valor"));

    auto *layout = new QHBoxLayout(Panel15);
    layout->setContentsMargins(14, 8, 18, 8);
    layout->setSpacing(8);
    layout->addWidget(Image1);
    layout->addSpacing(10);
    // Stacks a caption over its value and gives the pair a share of the spare width. The shares 3,
    // 4 and 2 below give the customer, whose code and name can be long, the most room: of 900
    // spare pixels, about 300, 400 and 200.
    const auto par = [&](QLabel *titulo, QLabel *valor, int estica) {
        auto *coluna = new QVBoxLayout;
        coluna->setSpacing(0);
        coluna->addWidget(titulo);
        coluna->addWidget(valor);
        layout->addLayout(coluna, estica);
    };
    par(Label3, Label5, 3);
    par(Label4, Label6, 4);
    par(Label2, LBLModulo, 2);
    // Outside the layout these labels would sit at the panel's top left corner, over the mark.
    // They are created without text, and a hidden widget takes no room in a Qt layout.
    for (QLabel *oculto : {Label1, Label38, Label39, Label40})
        layout->addWidget(oculto);
}

// Builds the idle panel in the widget it is given. The panel has no place in any page's layout: it
// covers the pages, and the methods that test or show the idle state work on this same widget.
void TPDV::montaPainelLivre(QWidget &area)
{
    Panel13 = &area;
    Panel13->setObjectName(QStringLiteral("Panel13"));
    Image2 = rotulo(Panel13, QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignCenter);
    // "Caixa Livre" in three labels: two shadows under the face.
    Label32 = rotulo(Panel13, QStringLiteral("Label32"), QStringLiteral("Caixa Livre"));
    Label33 = rotulo(Panel13, QStringLiteral("Label33"), QStringLiteral("Caixa Livre"));
    Label34 = rotulo(Panel13, QStringLiteral("Label34"), QStringLiteral("Caixa Livre"));
    Label35 = rotulo(Panel13, QStringLiteral("Label35"), QStringLiteral("F2 - Menu de Funções"));
    Label36 = rotulo(Panel13, QStringLiteral("Label36"), QStringLiteral("F3 - Menu Fiscal"));
    BarraMensagem = rotulo(Panel13, QStringLiteral("BarraMensagem"));
    BarraMensagem->hide();
    // Both lamps are created and laid out side by side, and neither is hidden here. Which one is
    // seen, and the text beside them, is settled by MostraStatusConexao.
    ImgOnLine = rotulo(Panel13, QStringLiteral("ImgOnLine"));
    ImgOnLine->setPixmap(lampada(QColor(QStringLiteral("#3ecf6e")), 18));
    ImgOffLine = rotulo(Panel13, QStringLiteral("ImgOffLine"));
    ImgOffLine->setPixmap(lampada(QColor(QStringLiteral("#e0483e")), 18));
    LblOnLine = rotulo(Panel13, QStringLiteral("LblOnLine"), QStringLiteral("On-Line"));

    // The three captions need a container of their own, because they share one grid cell and must
    // overlap without affecting the rest of the panel's column.
    auto *titulo = new QWidget(Panel13);
    auto *camadas = new QGridLayout(titulo);
    camadas->setContentsMargins(0, 0, 6, 6);
    for (QLabel *camada : {Label32, Label33, Label34}) {
        // The labels were made as children of Panel13. They move to the container so that they are
        // siblings there, which the stacking by raise() below depends on.
        camada->setParent(titulo);
        camada->setAlignment(Qt::AlignCenter);
    }
    // The shadows sit a few pixels to the right and below the face.
    camadas->addWidget(Label32, 0, 0);
    // A centred text moves by half the difference between opposite margins. Margins 8 and 0 shift
    // this shadow 4 pixels right and down, 4 and 0 shift Label33 by 2, and 0 and 4 shift the face
    // by 2 the other way, so the shadows lie 6 and 4 pixels from the face.
    Label32->setContentsMargins(8, 8, 0, 0);
    camadas->addWidget(Label33, 0, 0);
    Label33->setContentsMargins(4, 4, 0, 0);
    camadas->addWidget(Label34, 0, 0);
    Label34->setContentsMargins(0, 0, 4, 4);
    // The face must be the topmost sibling, or a shadow would be painted across the white letters.
    Label34->raise();

    auto *indicador = new QHBoxLayout;
    indicador->addStretch();
    indicador->addWidget(ImgOnLine);
    indicador->addWidget(ImgOffLine);
    indicador->addWidget(LblOnLine);

    auto *layout = new QVBoxLayout(Panel13);
    layout->setContentsMargins(30, 30, 30, 16);
    // Spare height is split 2 to 3 between this stretch and the one after Label36, which puts the
    // block a little above the middle: of 500 spare pixels, 200 go above and 300 below.
    layout->addStretch(2);
    layout->addWidget(Image2, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(titulo, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    layout->addWidget(Label35, 0, Qt::AlignHCenter);
    layout->addWidget(Label36, 0, Qt::AlignHCenter);
    layout->addStretch(3);
    layout->addWidget(BarraMensagem);
    layout->addLayout(indicador);
}

// Builds page 0 from the top down: widgets first, then the nested rows, and the page's own layout
// last. It reads dm_.TBAuxVendas, so the data module must be alive, and it sets modeloItens_,
// which is null until then.
void TPDV::montaPaginaItens(QWidget &pagina)
{
    IB_Grid1 = new QTableView(&pagina);
    IB_Grid1->setObjectName(QStringLiteral("IB_Grid1"));
    // The grid is for display and selection; work rows change through the sale's own operations,
    // which rewrite them in the database and read them again. Editing in a cell would bypass the
    // item writes and the running total.
    IB_Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    IB_Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // F10 and GravaDescontoItem act on one current row, so the selection is kept to a single whole
    // row and what is highlighted matches what they change.
    IB_Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    IB_Grid1->setAlternatingRowColors(true);
    IB_Grid1->setShowGrid(false);
    IB_Grid1->setWordWrap(false);
    IB_Grid1->verticalHeader()->hide();
    IB_Grid1->verticalHeader()->setDefaultSectionSize(30);
    IB_Grid1->horizontalHeader()->setHighlightSections(false);
    // Each entry names a field of the query, its heading, a number format (empty for text) and a
    // size. The field names must match the query's columns. The window is the model's parent, so
    // Qt deletes the model with the screen.
    modeloItens_ = new ModeloConsulta(dm_.TBAuxVendas,
                                      {{QStringLiteral("CODIGOPRODUTO"), QStringLiteral("Código"), {}, 150},
                                       {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 0},
                                       {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde."), QStringLiteral("0.000"), 78},
                                       {QStringLiteral("UNIDADE"), QStringLiteral("Un."), {}, 46},
                                       {QStringLiteral("VALORUNITARIO"), QStringLiteral("Vl. Unit."), QStringLiteral("0.00"), 94},
                                       {QStringLiteral("SUBTOTAL"), QStringLiteral("Subtotal"), QStringLiteral("0.00"), 94},
                                       {QStringLiteral("DESCONTO"), QStringLiteral("Desconto"), QStringLiteral("0.00"), 98},
                                       {QStringLiteral("VALORTOTAL"), QStringLiteral("Total"), QStringLiteral("0.00"), 96}},
                                      this);
    modeloItens_->acompanha(*IB_Grid1);
    // A header section can be given a resize mode only once it exists, so this follows the
    // attachment of the model. PRODUTO, the entry with size 0, absorbs the remaining width, and it
    // is looked up by field name so that reordering the columns does not stretch the wrong one.
    IB_Grid1->horizontalHeader()->setSectionResizeMode(modeloItens_->coluna(QStringLiteral("PRODUTO")),
                                                       QHeaderView::Stretch);

    Label7 = rotulo(&pagina, QStringLiteral("Label7"), QStringLiteral("Código de Barras"));
    Edit1 = new QLineEdit(&pagina);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The limit covers the whole entry, quantity and asterisk included: "3*7891234567895" uses 15
    // of the 60 characters. Qt cuts off longer input rather than reporting it.
    Edit1->setMaxLength(60);

    Label37 = rotulo(nullptr, QStringLiteral("Label37"), QStringLiteral("Tipo de Venda"));
    // This text is also state: RecompoeVendaPrazo chooses the prices by the sale type shown here.
    // It should be set from the class's sale type constants, never from a reworded caption.
    Label8 = rotulo(nullptr, QStringLiteral("Label8"), VendaAVista);
    Panel1 = cartao(&pagina, QStringLiteral("Panel1"), Label37, Label8, QStringLiteral("tipo"));
    // Must come after cartao, which aligns every value to the right; the sale type is a word, not
    // an amount, and reads from the left.
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label26 = rotulo(nullptr, QStringLiteral("Label26"), QStringLiteral("Total da Venda"));
    Label11 = rotulo(nullptr, QStringLiteral("Label11"), QStringLiteral("R$ 0,00"));
    Panel2 = cartao(&pagina, QStringLiteral("Panel2"), Label26, Label11, QStringLiteral("total"));

    Panel14 = rotulo(&pagina, QStringLiteral("Panel14"), QStringLiteral("Venda Personalizada"));
    Panel14->setAlignment(Qt::AlignCenter);
    Panel14->setWordWrap(true);
    PnDesconto = rotulo(&pagina, QStringLiteral("PnDesconto"));
    PnDesconto->setAlignment(Qt::AlignCenter);
    PnDesconto->setWordWrap(true);
    PnPBM = rotulo(&pagina, QStringLiteral("PnPBM"));
    PnPBM->setAlignment(Qt::AlignCenter);
    PnPBM->setWordWrap(true);
    Image3 = rotulo(&pagina, QStringLiteral("Image3"));
    Image3->setProperty("Tag", 0);
    // The banners start hidden and take no width while hidden, so the row under the grid stays
    // empty until one of them applies to the sale.
    for (QWidget *oculto : std::initializer_list<QWidget *>{Panel14, PnDesconto, PnPBM, Image3})
        oculto->hide();

    Panel3 = barraDeTeclas(&pagina, QStringLiteral("Panel3"),
                           QStringLiteral("F3 - Identificar Consumidor    F4 - Alterar Tipo de Venda     F5 - Pré-Venda    "
                                          "F6 - Cancelar Produto "));
    Panel4 = barraDeTeclas(&pagina, QStringLiteral("Panel4"),
                           QStringLiteral("F7 - Pesq. Produtos   F8 - Recebimentos   F9 - Entrega    F10 - Desc.Item   "
                                          "F11 - Desc./Acrés Global    F12 - Concluir Venda"));

    // The grid takes the whole width; under it the banners, then the sale
    // type, the entry field and the total side by side, then the keys.
    auto *avisos = new QHBoxLayout;
    avisos->setSpacing(10);
    avisos->addWidget(Panel14);
    // The two text banners have equal stretch, so they share the row when both show and one alone
    // takes the rest of it. Panel14 and the picture keep their natural widths.
    avisos->addWidget(PnDesconto, 1);
    avisos->addWidget(PnPBM, 1);
    avisos->addWidget(Image3);

    auto *entrada = new QVBoxLayout;
    entrada->setSpacing(4);
    entrada->addWidget(Label7);
    entrada->addWidget(Edit1);

    auto *linha = new QHBoxLayout;
    linha->setSpacing(12);
    linha->addWidget(Panel1);
    // The entry field alone takes the spare width. The minimum widths below keep the two cards
    // from shrinking around short texts such as "R$ 0,00", and as minimums they still let a longer
    // amount widen its card.
    linha->addLayout(entrada, 1);
    linha->addWidget(Panel2);
    Panel1->setMinimumWidth(230);
    Panel2->setMinimumWidth(330);

    // Giving the page to the constructor installs this as its layout. The nested layouts made
    // above have no owner until addLayout hands them over, so each one must be added here or it
    // leaks and its widgets stay unplaced.
    auto *layout = new QVBoxLayout(&pagina);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->setSpacing(8);
    layout->addWidget(IB_Grid1, 1);
    layout->addLayout(avisos);
    layout->addLayout(linha);
    layout->addWidget(Panel3);
    layout->addWidget(Panel4);
}

// Builds page 1. The cash card is assembled by hand because it holds three widgets, a caption, the
// payment kind and an input, while cartao takes exactly two labels.
void TPDV::montaPaginaPagamento(QWidget &pagina)
{
    Label9 = rotulo(nullptr, QStringLiteral("Label9"), QStringLiteral("Valor em Dinheiro"));
    hhfCurrencyEdit1 = new CurrencyEdit;
    hhfCurrencyEdit1->setObjectName(QStringLiteral("hhfCurrencyEdit1"));
    hhfCurrencyEdit1->setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));
    hhfCurrencyEdit1->setValue(Money());
    Panel5 = painel(&pagina, QStringLiteral("Panel5"), QStringLiteral("cartao"));
    // The payment kind is read as well as shown: Menu_Cheque_Cartao_TEF is given this label's text
    // to tell cheques from cards, so the wording matters to the logic.
    Label10 = rotulo(Panel5, QStringLiteral("Label10"), QStringLiteral("Dinheiro"));
    Label10->setAlignment(Qt::AlignCenter);
    {
        Label9->setParent(Panel5);
        Label9->setProperty("papel", QStringLiteral("titulo"));
        hhfCurrencyEdit1->setParent(Panel5);
        auto *layout = new QGridLayout(Panel5);
        layout->setContentsMargins(18, 10, 18, 14);
        layout->addWidget(Label9, 0, 0);
        layout->addWidget(Label10, 0, 1, Qt::AlignRight);
        // The input spans both columns, under the caption on the left and the payment kind on the
        // right.
        layout->addWidget(hhfCurrencyEdit1, 1, 0, 1, 2);
    }

    Label14 = rotulo(nullptr, QStringLiteral("Label14"), QStringLiteral("Valor Recebido"));
    Label12 = rotulo(nullptr, QStringLiteral("Label12"), QStringLiteral("R$ 0,00"));
    Panel6 = cartao(&pagina, QStringLiteral("Panel6"), Label14, Label12, QStringLiteral("cartao"));
    Label15 = rotulo(nullptr, QStringLiteral("Label15"), QStringLiteral("Valor da Compra"));
    Label13 = rotulo(nullptr, QStringLiteral("Label13"), QStringLiteral("R$ 0,00"));
    Panel7 = cartao(&pagina, QStringLiteral("Panel7"), Label15, Label13, QStringLiteral("total"));

    Panel8 = barraDeTeclas(&pagina, QStringLiteral("Panel8"),
                           QStringLiteral("F2 - Dinheiro    F3 - Cheque    F4 - Cartão                        F9 - Entrega"
                                          "                      ESC - Cancelar a venda"));

    // The submenu is not added to the layout below, so its position is not managed by it. Qt
    // stacks later siblings above earlier ones, which is why it is built after the cards it may
    // have to cover.
    montaMenuCC(pagina);

    // One column in the middle: what is due, what is paid in cash, what was received.
    auto *coluna = new QVBoxLayout;
    coluna->setSpacing(16);
    // The order on screen is set here and differs from the order of creation: the amount due comes
    // first, then the cash field, then the amount received.
    coluna->addWidget(Panel7);
    coluna->addWidget(Panel5);
    coluna->addWidget(Panel6);
    coluna->addStretch();
    auto *centro = new QHBoxLayout;
    centro->addStretch(1);
    // Stretches of 1, 4 and 1 centre the column on two thirds of the width: of 1200 pixels, about
    // 200, 800 and 200.
    centro->addLayout(coluna, 4);
    centro->addStretch(1);

    auto *layout = new QVBoxLayout(&pagina);
    layout->setContentsMargins(40, 30, 40, 10);
    layout->addLayout(centro, 1);
    layout->addWidget(Panel8);
}

// Builds page 2, which displays results and has no input of its own: three amount cards in a row,
// the summary below and the confirmation bar at the foot. All amounts start at "R$ 0,00" and are
// placeholders until the sale's code fills them.
void TPDV::montaPaginaFinal(QWidget &pagina)
{
    Label16 = rotulo(nullptr, QStringLiteral("Label16"), QStringLiteral("Valor a Pagar"));
    Label17 = rotulo(nullptr, QStringLiteral("Label17"), QStringLiteral("R$ 0,00"));
    Panel9 = cartao(&pagina, QStringLiteral("Panel9"), Label16, Label17, QStringLiteral("cartao"));
    Label19 = rotulo(nullptr, QStringLiteral("Label19"), QStringLiteral("Valor Recebido"));
    Label18 = rotulo(nullptr, QStringLiteral("Label18"), QStringLiteral("R$ 0,00"));
    Panel10 = cartao(&pagina, QStringLiteral("Panel10"), Label19, Label18, QStringLiteral("cartao"));
    Label21 = rotulo(nullptr, QStringLiteral("Label21"), QStringLiteral("Troco"));
    Label20 = rotulo(nullptr, QStringLiteral("Label20"), QStringLiteral("R$ 0,00"));
    Panel11 = cartao(&pagina, QStringLiteral("Panel11"), Label21, Label20, QStringLiteral("troco"));

    Panel12 = painel(&pagina, QStringLiteral("Panel12"), QStringLiteral("resumo"));
    Label22 = rotulo(Panel12, QStringLiteral("Label22"), QStringLiteral("Resumo da Venda"));
    Label22->setProperty("papel", QStringLiteral("titulo"));
    Label23 = rotulo(Panel12, QStringLiteral("Label23"), QStringLiteral("Dinheiro................"));
    Label27 = rotulo(Panel12, QStringLiteral("Label27"), QStringLiteral("R$ 0,00"));
    Label24 = rotulo(Panel12, QStringLiteral("Label24"), QStringLiteral("Cheque................."));
    Label28 = rotulo(Panel12, QStringLiteral("Label28"), QStringLiteral("R$ 0,00"));
    Label25 = rotulo(Panel12, QStringLiteral("Label25"), QStringLiteral("Cartão..................."));
    Label29 = rotulo(Panel12, QStringLiteral("Label29"), QStringLiteral("R$ 0,00"));
    {
        auto *grade = new QGridLayout(Panel12);
        grade->setContentsMargins(22, 12, 22, 14);
        grade->setVerticalSpacing(6);
        // The heading takes row 0 across both columns, so the payment lines start at row 1.
        grade->addWidget(Label22, 0, 0, 1, 2);
        linhaResumo(*grade, 1, Label23, Label27);
        linhaResumo(*grade, 2, Label24, Label28);
        linhaResumo(*grade, 3, Label25, Label29);
    }

    Label31 = barraDeTeclas(&pagina, QStringLiteral("Label31"),
                            QStringLiteral("ENTER PARA CONCLUIR          F9 - ENTREGA"));
    // Replaces the "teclas" class that barraDeTeclas has just set, while the centring and the free
    // width remain. Qt does not restyle a widget by itself when a dynamic property changes, so a
    // change after the screen has been styled would also need the style to be reapplied.
    Label31->setProperty("classe", QStringLiteral("confirma"));

    // Holds the receipt's text for printing and is never laid out. Being hidden is what keeps it
    // from covering the page's top left corner.
    Memo1 = new QPlainTextEdit(&pagina);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();

    auto *valores = new QHBoxLayout;
    valores->setSpacing(16);
    valores->addWidget(Panel9);
    valores->addWidget(Panel10);
    valores->addWidget(Panel11);

    auto *layout = new QVBoxLayout(&pagina);
    layout->setContentsMargins(40, 36, 40, 10);
    layout->setSpacing(20);
    layout->addLayout(valores);
    layout->addWidget(Panel12);
    layout->addStretch();
    layout->addWidget(Label31);
}

// The colours fill %1 to %6 in the order of the arguments at the end. Qt gives the lowest number
// present to the first argument, so removing every use of one marker shifts the colours after it;
// a new colour goes last, as %7. Rule order matters too: between equally specific rules the later
// wins, so the change card's caption first gets %4 and then #d9f2e2. The sheet also reaches child
// windows, so a selector that is too general would restyle the forms opened from here.
void TPDV::aplicaEstilo()
{
    // One style sheet for the whole screen; fonts are sized for reading from
    // a step away.
    setStyleSheet(QStringLiteral(
        "QMainWindow#PDV, QWidget#centro { background: %1; }"
        "QWidget#Panel15 { background: %2; }"
        "QWidget#Panel15 QLabel[papel=\"titulo\"] { color: %4; font-size: 10pt; }"
        "QWidget#Panel15 QLabel[papel=\"valor\"] { color: white; font-size: 15pt; font-weight: bold; }"

        "QWidget#Panel13 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, stop:1 %2); }"
        "QLabel#Label32, QLabel#Label33 { color: #0b1a29; font-size: 72pt; font-weight: bold; }"
        "QLabel#Label33 { color: #10243a; }"
        "QLabel#Label34 { color: white; font-size: 72pt; font-weight: bold; }"
        "QLabel#Label35, QLabel#Label36 { color: #d6e4f2; font-size: 22pt; font-weight: bold; }"
        "QLabel#LblOnLine { color: #d6e4f2; font-size: 12pt; font-weight: bold; }"

        "QTabWidget::pane { border: none; background: %1; }"
        "QTabBar::tab { background: #cdd8e3; color: %3; padding: 7px 26px; font-size: 11pt; font-weight: bold;"
        "  border-top-left-radius: 6px; border-top-right-radius: 6px; margin-right: 3px; }"
        "QTabBar::tab:selected { background: %3; color: white; }"

        "QTableView#IB_Grid1 { background: white; alternate-background-color: #f1f5f9; font-size: 13pt;"
        "  border: 1px solid #b9c7d5; selection-background-color: #cfe3f7; selection-color: #0d2236; }"
        "QTableView#IB_Grid1 QHeaderView::section { background: %3; color: white; font-size: 11pt;"
        "  font-weight: bold; padding: 5px 6px; border: none; border-right: 1px solid %2; }"

        "QLabel#Label7 { color: %3; font-size: 14pt; font-weight: bold; }"
        "QLineEdit#Edit1 { font-size: 22pt; font-weight: bold; padding: 4px 10px; border: 2px solid %3;"
        "  border-radius: 6px; background: white; color: #0d2236; }"
        "QLineEdit#Edit1:focus { border-color: %5; }"

        "QFrame[classe=\"tipo\"], QFrame[classe=\"cartao\"], QFrame[classe=\"resumo\"] { background: white;"
        "  border: 1px solid #c3d0dc; border-radius: 8px; }"
        "QFrame[classe=\"total\"] { background: %2; border-radius: 8px; }"
        "QFrame[classe=\"troco\"] { background: %5; border-radius: 8px; }"
        "QFrame QLabel[papel=\"titulo\"] { color: #50677e; font-size: 12pt; font-weight: bold; border: none; }"
        "QFrame QLabel[papel=\"valor\"] { color: %2; font-size: 28pt; font-weight: bold; border: none; }"
        "QFrame[classe=\"tipo\"] QLabel[papel=\"valor\"] { font-size: 18pt; }"
        "QFrame[classe=\"total\"] QLabel[papel=\"titulo\"], QFrame[classe=\"troco\"] QLabel[papel=\"titulo\"]"
        "  { color: %4; }"
        "QFrame[classe=\"total\"] QLabel[papel=\"valor\"], QFrame[classe=\"troco\"] QLabel[papel=\"valor\"]"
        "  { color: white; font-size: 36pt; }"
        "QFrame[classe=\"troco\"] QLabel[papel=\"titulo\"] { color: #d9f2e2; }"
        "QLabel[papel=\"resumo\"], QLabel[papel=\"resumoValor\"] { color: %2; font-size: 15pt; border: none;"
        "  font-family: 'DejaVu Sans Mono', monospace; }"
        "QLabel[papel=\"resumoValor\"] { font-weight: bold; }"

        // The screen's own amount only: the forms it opens have edits of that name too.
        "QWidget#Panel5 QLineEdit#hhfCurrencyEdit1 { font-size: 30pt; font-weight: bold; color: %2;"
        "  padding: 4px 10px;"
        "  border: 2px solid %3; border-radius: 6px; background: #fbfdff; }"
        "QLabel#Label10 { background: %3; color: white; font-size: 12pt; font-weight: bold; padding: 3px 14px;"
        "  border-radius: 10px; }"

        "QLabel[classe=\"teclas\"] { background: %3; color: white; font-size: 10pt; font-weight: bold;"
        "  padding: 7px; border-radius: 5px; }"
        "QLabel[classe=\"confirma\"] { background: %5; color: white; font-size: 18pt; font-weight: bold; padding: 12px;"
        "  border-radius: 5px; }"
        "QLabel#Panel14 { background: %6; color: #3b2a00; font-size: 13pt; font-weight: bold; padding: 8px;"
        "  border-radius: 6px; }"
        "QLabel#PnDesconto { background: %5; color: white; font-size: 12pt; font-weight: bold; padding: 10px;"
        "  border-radius: 6px; }"
        "QLabel#PnPBM { background: %3; color: white; font-size: 12pt; padding: 8px; }")
                      .arg(Fundo, Marinho, Ardosia, Claro, Verde, Ambar));
}

} // namespace dolvero::pos
