/*
 * Lets the operator choose a raw material and one of its products, and sends a quantity of that
 * product to it. The search text drives the first list, and the row current in that list drives
 * the second through the MATERIAPRIMA parameter, so the two stay in step without the button having
 * to check. The button reads the current row of both lists, refuses a bad quantity before touching
 * the database, and refreshes both lists only after the procedure has been recorded.
 */
#include "backoffice/estoque/TTransfCCusto.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/estoque/ConsultasEstoque.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/PesquisaTexto.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TTransfCCusto::NenhumProduto = QStringLiteral("Nenhum produto selecionado!!!");
const QString TTransfCCusto::QuantidadeNaoPositiva =
    QStringLiteral("A quantidade a enviar deve ser maior que zero!!!");
const QString TTransfCCusto::EstoqueInsuficiente =
    QStringLiteral("Estoque insuficiente para envio para produção!!!");

namespace {

const Money UmaUnidadeTransferida = Money::fromRaw(10000);

} // namespace

// The queries are bound in the initialiser list because the models and signal connections made in
// the body need them to exist already.
TTransfCCusto::TTransfCCusto(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , QMateriaPrima(dm.cria(consultas::QMateriasPrimasEstoque, *this))
    , QProdutos(dm.cria(consultas::QProdutosDaMateriaPrima, *this))
    , ProcTransfereEstoque(dm, consultas::ProcTransfereEstoque, *this)
    , dm_(dm)
{
    setObjectName(QStringLiteral("TransfCCusto"));
    setWindowTitle(QStringLiteral("Envio de Matéria Prima para Produção"));

    Label1 = new QLabel(QStringLiteral("Digite o código ou nome da Matéria Prima"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    auto *materias = new ModeloConsulta(
        QMateriaPrima,
        {{colunas::QMateriasPrimasEstoque::Codigo, QStringLiteral("Código"), {}, 70},
         {colunas::QMateriasPrimasEstoque::MateriaPrima, QStringLiteral("Nome"), {}, 300},
         {colunas::QMateriasPrimasEstoque::Estoque, QStringLiteral("Estoque"), QStringLiteral("0.000"), 90},
         {colunas::QMateriasPrimasEstoque::Unidade, QStringLiteral("Unidade"), {}, 70}},
        IB_Grid1);
    materias->acompanha(*IB_Grid1);
    IB_Grid2 = gradeLeitura(this, QStringLiteral("IB_Grid2"));
    auto *produtos = new ModeloConsulta(
        QProdutos,
        {{colunas::QProdutosDaMateriaPrima::Codigo, QStringLiteral("Código"), {}, 120},
         {colunas::QProdutosDaMateriaPrima::Produto, QStringLiteral("Produto"), {}, 300},
         {colunas::QProdutosDaMateriaPrima::Estoque, QStringLiteral("Estoque"), QStringLiteral("0.000"), 90},
         {colunas::QProdutosDaMateriaPrima::QuantidadeConversao, QStringLiteral("Fator Conv."), QStringLiteral("0.000"),
          90}},
        IB_Grid2);
    produtos->acompanha(*IB_Grid2);
    Label2 = new QLabel(QStringLiteral("Quantidade a Enviar"), this);
    CurrencyEdit1 = new CurrencyEdit(this);
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    CurrencyEdit1->setDisplayFormat(QStringLiteral("0.000"));
    CurrencyEdit1->setValue(UmaUnidadeTransferida);
    Label2->setBuddy(CurrencyEdit1);
    BitBtn1 = new QPushButton(QStringLiteral("Enviar para Produção"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // A push button in a QDialog is an auto-default by nature, so ENTER typed in the search could
    // press it; here ENTER only has to move the focus.
    BitBtn1->setAutoDefault(false);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(Label2);
    rodape->addWidget(CurrencyEdit1);
    rodape->addStretch(1);
    rodape->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(IB_Grid1, 1);
    layout->addWidget(IB_Grid2, 1);
    layout->addLayout(rodape);
    resize(620, 520);

    // ENTER moves to the next control everywhere, in the grids as TAB.
    new AvancaComEnter(*this, AvancaComEnter::Alcance::TodoControle);
    connect(Edit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { Edit1Change(); }));
    // Both signals are needed: one tells of a move to another row, the other of rows replaced by a
    // search. When both arrive for the same raw material, abreProdutos does the work once.
    connect(&QMateriaPrima, &Consulta::posicaoMudou, this, safeSlot(this, [this] { abreProdutos(); }));
    connect(&QMateriaPrima, &Consulta::linhasMudaram, this, safeSlot(this, [this] { abreProdutos(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));

    // FormShow: the search mode of the company, then both lists.
    dm_.ConfiguraPesquisa(QMateriaPrima);
    dm_.ConfiguraPesquisa(QProdutos);
    setWindowState(Qt::WindowNoState);
    // An edit that starts empty has emitted no textChanged, so the first search is run by hand,
    // after the search mode has been set on both queries.
    Edit1Change();
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Runs at each change of the text. The query is closed before its parameter changes and opened
// again with the new one.
void TTransfCCusto::Edit1Change()
{
    QMateriaPrima.fecha();
    QMateriaPrima.parametro(QStringLiteral("MATERIAPRIMA"), Edit1->text());
    QMateriaPrima.abre();
    abreProdutos();
}

void TTransfCCusto::abreProdutos()
{
    const fb::Value &materia = QMateriaPrima.campo(colunas::QMateriasPrimasEstoque::Codigo);
    // Skips the reading when the list is already open for this raw material: if one more letter
    // leaves code 15 current, the products and the row chosen among them stay as they are. A
    // change of stock alone does not get past this test.
    if (QProdutos.aberta() && QProdutos.valorParametro(QStringLiteral("MATERIAPRIMA")) == materia)
        return;
    QProdutos.fecha();
    QProdutos.parametro(QStringLiteral("MATERIAPRIMA"), materia);
    QProdutos.abre();
}

// The focus is set after the notice, so that the operator is back on the field to correct. It
// returns nothing, which lets callers leave with "return recusa(...)".
void TTransfCCusto::recusa(QWidget &campo, const QString &mensagem)
{
    showNotice(mensagem);
    campo.setFocus(Qt::OtherFocusReason);
}

// The checks go from the product to the quantity, and each refusal sends the focus to its own
// field. The pointer to the product's row is used only before the lists are refreshed.
void TTransfCCusto::BitBtn1Click()
{
    const fb::Row *produto = QProdutos.linhaAtual();
    if (!produto)
        return recusa(*Edit1, NenhumProduto);
    const Quantity quantidade = quantidadeDe(CurrencyEdit1->value());
    // Nothing is sent backwards: a quantity of zero or less would move stock
    // from the raw material back into the product.
    if (quantidade <= Quantity())
        return recusa(*CurrencyEdit1, QuantidadeNaoPositiva);
    // A null stock counts as zero, so it refuses whatever quantity got this far. The whole stock
    // may go: with 5.000 in stock, 5.000 passes and 5.001 is refused.
    if (quantidade > produto->quantity(colunas::QProdutosDaMateriaPrima::Estoque).value_or(Quantity()))
        return recusa(*CurrencyEdit1, EstoqueInsuficiente);

    Consulta &proc = ProcTransfereEstoque.comando;
    const bool gravado = ProcTransfereEstoque.grava([&] {
        proc.parametro(QStringLiteral("CODIGOMATERIAPRIMA"),
                       QMateriaPrima.campo(colunas::QMateriasPrimasEstoque::Codigo));
        proc.parametro(QStringLiteral("CODIGOPRODUTO"), (*produto)[colunas::QProdutosDaMateriaPrima::Codigo]);
        proc.parametro(QStringLiteral("QUANTIDADE"), fb::toValue(quantidade));
        ProcTransfereEstoque.operador(QStringLiteral("CODIGORESPONSAVEL"), QStringLiteral("RESPONSAVEL"));
    });
    // On failure the lists and the typed quantity stay untouched, ready for another attempt.
    if (!gravado)
        return;

    QMateriaPrima.atualiza();
    // Needs its own refresh: the raw material is still the same, so abreProdutos would keep the
    // old stock on screen.
    QProdutos.atualiza();
    CurrencyEdit1->setValue(UmaUnidadeTransferida);
    showInformation(QStringLiteral("Operação realizada com sucesso!!!"));
    Edit1->setFocus(Qt::OtherFocusReason);
}

// QDialog brings accept, reject and the closing of the window through here, so the statements are
// released whichever way the operator leaves.
void TTransfCCusto::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
