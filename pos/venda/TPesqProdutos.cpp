/*
 * Runs the product search dialog over a single query, put together from a fixed SELECT, a list of
 * conditions and an ordering. Typing, reordering and refining each close the query, set what
 * changed and open it again, then move to the first row whose ordering column starts with the
 * text. The grid and the stock and active principle labels take their data from that query.
 * Navigation keys pressed in the child widgets go through the event filter to FormKeyDown, which
 * moves the focus, searches, chooses or closes. Choosing writes the code into the sale screen's
 * entry field if its item page is showing, and done() closes the query.
 */
#include "pos/venda/TPesqProdutos.h"

#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/PesquisaTexto.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/TPDV.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

namespace {

// A promotional price counts only when it is neither null nor zero. Otherwise PRECOPRAZO is the
// sale price, and PRECOVISTA is the sale price less the PADRAO discount, cut to cents and not
// rounded: 19.99 at 5% gives 0.9995, so 0.99 comes off and 19.00 is left. The left joins keep
// products that have no laboratory or subsection.
const QString SelecaoProdutos = QStringLiteral(
    "SELECT P.CODIGO, TRIM(P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '')) AS PRODUTO,"
    " COALESCE(L.NOME, 'NÃO DEFINIDO') AS LABORATORIO, COALESCE(S.NOME, 'NÃO DEFINIDA') AS SUBCLASSE,"
    " COALESCE(NULLIF(P.PRECOPROMPRAZO, 0.00), P.PRECOVENDA) AS PRECOPRAZO,"
    " CAST(CASE COALESCE(P.PRECOPROMVISTA, 0.00) WHEN 0.00 THEN P.PRECOVENDA - TRUNC((P.PRECOVENDA *"
    " (SELECT FIRST 1 COALESCE(PD.DESCONTO, 0.00) FROM PADRAO PD)) / 100, 2) ELSE P.PRECOPROMVISTA END"
    " AS NUMERIC(15,2)) AS PRECOVISTA, P.PRECOVENDA, COALESCE(S.DESCONTOMAXIMO, 0.00) AS DESCONTOMAXIMO,"
    " P.DESCPROMPRAZO, P.DESCPROMVISTA, COALESCE(P.ESTOQUEATUAL, 0.000) AS ESTOQUE, P.PRINCIPIOATIVO"
    " FROM PRODUTOS P LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO"
    " LEFT JOIN SUBSECAO S ON S.CODIGO = P.SUBSECAO");

// The code, the auxiliary code or the beginning of the name, in any letter
// case: the indexes computed by UPPER of each column serve the search. The
// company's search mode (ConfiguraPesquisa) turns STARTING WITH into
// CONTAINING.
QStringList filtroProduto()
{
    const QString produto = QStringLiteral("PRODUTO");
    // The outer parenthesis opened here closes in the third condition. It holds the three ORs
    // together, so that an AND added by RefinaPesquisa limits them all; without it the AND would
    // bind to the name condition alone.
    return {QStringLiteral("WHERE ((%1)").arg(codigoTextoIgualMaiusculo(QStringLiteral("P.CODIGO"), produto)),
            QStringLiteral("OR (%1)").arg(codigoTextoIgualMaiusculo(QStringLiteral("P.CODIGOAUXILIAR"), produto)),
            QStringLiteral("OR (UPPER(P.PRODUTO) STARTING WITH UPPER(:PRODUTO)))")};
}

const QString OrdemNome = QStringLiteral("ORDER BY P.PRODUTO, P.APRESENTACAO, P.CODIGO");
const QString OrdemCodigo = QStringLiteral("ORDER BY P.CODIGO");

} // namespace

TPesqProdutos::TPesqProdutos(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , Q(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("Q"), SelecaoProdutos, filtroProduto(), OrdemNome, this)
    , dm_(dm)
{
    setObjectName(QStringLiteral("PesqProdutos"));
    setWindowTitle(QStringLiteral("Pesquisa de Produtos"));
    resize(900, 560);

    Label1 = new QLabel(QStringLiteral("Digite o código ou nome do produto"), this);
    IB_IncSearch1 = new QLineEdit(this);
    IB_IncSearch1->setObjectName(QStringLiteral("IB_IncSearch1"));
    // The bar-code reader clears a search box and types the code into it.
    IB_IncSearch1->setProperty("CaixaPesquisa", true);
    Label1->setBuddy(IB_IncSearch1);

    auto *ordem = new QGroupBox(QStringLiteral("Ordenar por"), this);
    RBNome = new QRadioButton(QStringLiteral("Nome"), ordem);
    RBNome->setObjectName(QStringLiteral("RBNome"));
    RBCodigo = new QRadioButton(QStringLiteral("Código"), ordem);
    RBCodigo->setObjectName(QStringLiteral("RBCodigo"));
    // Agrees with the OrdemNome given to Q, and comes before the signals are connected, so it does
    // not start a search.
    RBNome->setChecked(true);
    auto *ordemLayout = new QHBoxLayout(ordem);
    ordemLayout->addWidget(RBNome);
    ordemLayout->addWidget(RBCodigo);

    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    // Each field name must be a column of SelecaoProdutos. The last two values are the number
    // format and the width.
    auto *modelo = new ModeloConsulta(Q,
                                      {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 130},
                                       {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 300},
                                       {QStringLiteral("LABORATORIO"), QStringLiteral("Laboratório"), {}, 150},
                                       {QStringLiteral("SUBCLASSE"), QStringLiteral("Subclasse"), {}, 130},
                                       {QStringLiteral("PRECOPRAZO"), QStringLiteral("Pr.Prazo"), QStringLiteral("0.00"), 75},
                                       {QStringLiteral("PRECOVISTA"), QStringLiteral("Pr.Vista"), QStringLiteral("0.00"), 75}},
                                      IB_Grid1);
    modelo->acompanha(*IB_Grid1);

    Label2 = new QLabel(QStringLiteral("ESTOQUE ATUAL:"), this);
    LblEstoque = new QLabel(this);
    LblEstoque->setObjectName(QStringLiteral("LblEstoque"));
    VinculoCampo::liga(Q, QStringLiteral("ESTOQUE"), *LblEstoque, QStringLiteral("0.000"));
    Label3 = new QLabel(QStringLiteral("PRINCÍPIO ATIVO:"), this);
    LblPrincipioAtivo = new QLabel(this);
    LblPrincipioAtivo->setObjectName(QStringLiteral("LblPrincipioAtivo"));
    VinculoCampo::liga(Q, QStringLiteral("PRINCIPIOATIVO"), *LblPrincipioAtivo);

    auto *refinar = new QGroupBox(QStringLiteral("Refinar Pesquisa"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Somente medicamentos com o princípio ativo"), refinar);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    EdtPrincipioAtivo = new QLineEdit(refinar);
    EdtPrincipioAtivo->setObjectName(QStringLiteral("EdtPrincipioAtivo"));
    EdtPrincipioAtivo->setEnabled(false);
    CheckBox2 = new QCheckBox(QStringLiteral("Somente produtos com estoque"), refinar);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto *refinarLayout = new QGridLayout(refinar);
    refinarLayout->addWidget(CheckBox1, 0, 0);
    refinarLayout->addWidget(EdtPrincipioAtivo, 0, 1);
    refinarLayout->addWidget(CheckBox2, 1, 0, 1, 2);

    BitBtn1 = new QPushButton(QStringLiteral("&Selecionar Produto para Venda"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    auto *topo = new QHBoxLayout;
    auto *busca = new QVBoxLayout;
    busca->addWidget(Label1);
    busca->addWidget(IB_IncSearch1);
    topo->addLayout(busca, 1);
    topo->addWidget(ordem);
    auto *rodape = new QGridLayout;
    rodape->addWidget(Label2, 0, 0);
    rodape->addWidget(LblEstoque, 0, 1);
    rodape->addWidget(Label3, 1, 0);
    rodape->addWidget(LblPrincipioAtivo, 1, 1);
    rodape->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(IB_Grid1, 1);
    layout->addLayout(rodape);
    layout->addWidget(refinar);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);

    // Must follow the creation of all the widgets: one added later would not have its keys
    // filtered.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    connect(IB_IncSearch1, &QLineEdit::textChanged, this, safeSlot(this, [this] { IB_IncSearch1Change(); }));
    // One button is enough: the two exclude each other, so choosing either toggles RBNome.
    // Connecting both would read the products twice for each change.
    connect(RBNome, &QRadioButton::toggled, this, safeSlot(this, [this] { ordena(); }));
    // Only enables the field; the principle enters the filter when RefinaPesquisa runs, by ENTER
    // in the field or a click on CheckBox2.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool marcado) {
        EdtPrincipioAtivo->setEnabled(marcado);
        if (marcado)
            EdtPrincipioAtivo->setFocus(Qt::OtherFocusReason);
    });
    connect(CheckBox2, &QCheckBox::clicked, this, safeSlot(this, [this] { RefinaPesquisa(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));

    // FormCreate
    dm_.ConfiguraPesquisa(Q);
    Q.abre();
    IB_IncSearch1->setFocus(Qt::OtherFocusReason);
}

void TPesqProdutos::pesquisa(const QString &texto)
{
    // setText with an unchanged text emits no textChanged, so the search is called directly to
    // read the products again.
    if (IB_IncSearch1->text() == texto)
        IB_IncSearch1Change();
    else
        IB_IncSearch1->setText(texto);
}

void TPesqProdutos::IB_IncSearch1Change()
{
    const QString texto = IB_IncSearch1->text();
    // The conditions are not rebuilt here, so those last set by RefinaPesquisa stay in the query
    // while the operator types.
    Q.fecha();
    Q.parametro(QStringLiteral("PRODUTO"), texto);
    Q.abre();
    localizaNaOrdem(texto);
}

void TPesqProdutos::localizaNaOrdem(const QString &texto)
{
    if (texto.isEmpty())
        return;
    // The first row need not start with the text, as the auxiliary code or the middle of a name
    // may match. Ordered by name, "SOL" can list "PARASOL" before "SOLVENTE", and the search is
    // for the latter.
    Q.localizaInicio(RBCodigo->isChecked() ? QStringLiteral("CODIGO") : QStringLiteral("PRODUTO"), texto);
}

void TPesqProdutos::ordena()
{
    // The new ordering needs the query opened again, which the search does with the text already
    // typed.
    Q.setOrdem(RBCodigo->isChecked() ? OrdemCodigo : OrdemNome);
    IB_IncSearch1Change();
}

void TPesqProdutos::RefinaPesquisa()
{
    // Starts from the basic conditions each time, so a box that was unchecked drops out of the
    // filter.
    QStringList filtro = filtroProduto();
    const bool principio = CheckBox1->isChecked();
    // The principle typed is a value like any other: a parameter.
    if (principio)
        filtro << QStringLiteral("AND UPPER(P.PRINCIPIOATIVO) CONTAINING UPPER(:PRINCIPIOATIVO)");
    if (CheckBox2->isChecked())
        filtro << QStringLiteral("AND COALESCE(ESTOQUEATUAL, 0.000) > 0.000");
    // Replaces the whole list, including the search mode applied to it earlier, which is why
    // ConfiguraPesquisa must come after this.
    Q.setWhere(filtro);
    // The name matches as on opening: anywhere in it when the company searches so.
    dm_.ConfiguraPesquisa(Q);
    Q.fecha();
    Q.parametro(QStringLiteral("PRODUTO"), IB_IncSearch1->text());
    if (principio)
        Q.parametro(QStringLiteral("PRINCIPIOATIVO"), EdtPrincipioAtivo->text());
    Q.abre();
    localizaNaOrdem(IB_IncSearch1->text());
}

void TPesqProdutos::BitBtn1Click()
{
    // With no current row the button does nothing and the form stays open.
    const fb::Row *linha = Q.linhaAtual();
    if (!linha)
        return;
    if (PDV && PDV->paginaMostrada(TPDV::PaginaItens)) {
        const QString codigo = linha->string(QStringLiteral("CODIGO"));
        // With "3*" in the field and code 789 the result is "3*789"; any text not ending in "*" is
        // replaced by the code.
        QLineEdit *entrada = PDV->Edit1;
        // A quantity and "*" typed before the search stay in front of the code.
        if (entrada->text().trimmed().endsWith(QLatin1Char('*')))
            entrada->setText(entrada->text() + codigo);
        else
            entrada->setText(codigo);
        // What the operator types next lands in front of the code: "2*" before 789 makes "2*789".
        entrada->setCursorPosition(0);
        entrada->setFocus(Qt::OtherFocusReason);
    }
    endModal(*this, ModalResult::Ok);
}

// QDialog's accept and reject also end here, so closing the window releases the query and returns
// the focus as the button does.
void TPesqProdutos::done(int resultado)
{
    Q.fecha();
    if (PDV && PDV->paginaMostrada(TPDV::PaginaItens))
        PDV->Edit1->setFocus(Qt::OtherFocusReason);
    QDialog::done(resultado);
}

bool TPesqProdutos::FormKeyDown(QWidget *alvo, int tecla)
{
    switch (tecla) {
    case Qt::Key_Escape:
        // From another widget the first ESC clears the text, which searches again through
        // textChanged, and the next one closes. In the search box itself ESC closes at once.
        if (!IB_IncSearch1->text().isEmpty() && alvo != IB_IncSearch1) {
            IB_IncSearch1->clear();
            IB_IncSearch1->setFocus(Qt::OtherFocusReason);
        } else {
            endModal(*this, ModalResult::Cancel);
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // From elsewhere the arrow only brings the focus to the grid; the next press changes the
        // row.
        if (alvo == IB_Grid1)
            return false; // the grid moves between its rows
        IB_Grid1->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (qobject_cast<QPushButton *>(alvo))
            return false; // a button takes ENTER as a click
        if (alvo == EdtPrincipioAtivo)
            RefinaPesquisa();
        else if (alvo == IB_Grid1)
            BitBtn1Click();
        else
            focusNextChild();
        return true;
    default:
        return false;
    }
}

bool TPesqProdutos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        const int codigo = tecla->key();
        // Caught before the child handles them, since a line edit or the grid could use them
        // itself. Other keys go straight on to the widget.
        if (codigo == Qt::Key_Escape || codigo == Qt::Key_Up || codigo == Qt::Key_Down || ehEnter(codigo)) {
            bool tomou = false;
            auto *alvo = qobject_cast<QWidget *>(watched);
            guardHandler(this, [&] { tomou = FormKeyDown(alvo, codigo); });
            if (tomou)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPesqProdutos::keyPressEvent(QKeyEvent *event)
{
    // Stays false unless FormKeyDown takes the key, and only then is QDialog kept from its own
    // handling, where ESC would close the form without clearing the text first.
    bool tomou = false;
    guardHandler(this, [&] { tomou = FormKeyDown(this, event->key()); });
    if (!tomou)
        QDialog::keyPressEvent(event);
}

} // namespace dolvero::pos
