/*
 * Lets the user search the raw materials and add one of them, with a quantity, to a product's
 * composition. The constructor builds the window and runs a first search; after that, each edit of
 * the text runs pesquisa again on the same query that feeds the grid's model. Selecionar takes
 * that query's current row and hands it to AdicionaMateriaPrima with the composition and product
 * given at construction. A refusal leaves the window open for correction, while success ends it
 * through accept.
 */
#include "backoffice/catalogo/TPesqProdutos.h"

#include "backoffice/catalogo/ComposicaoProduto.h"
#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/estoque/ProcedimentoEstoque.h"
#include "common/consulta/ModeloConsulta.h"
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

const QString TPesqProdutos::MensagemNenhumProduto = QStringLiteral("Nenhum produto foi selecionado!!!");

// Keeps composicao by reference, so the register's dataset must outlive this window. Because of
// WA_DeleteOnClose the dialog must be created with new, and its pointer must not be used after it
// closes.
TPesqProdutos::TPesqProdutos(TDatacliente &dm, Consulta &composicao, QString produto, QWidget *parent)
    : QDialog(parent)
    , QMateriaPrima(dm.cria(consultas::QPesquisaMateriaPrima, *this))
    , composicao_(composicao)
    , produto_(std::move(produto))
{
    setObjectName(QStringLiteral("PesqProdutos"));
    setWindowTitle(QStringLiteral("Pesquisa de Produtos"));
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel(QStringLiteral("Digite o código ou nome do produto"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    DBGrid1 = gradeLeitura(this, QStringLiteral("DBGrid1"));
    auto *modelo
        = new ModeloConsulta(QMateriaPrima,
                             {{colunas::QPesquisaMateriaPrima::Codigo, QStringLiteral("Código"), {}, 70},
                              {colunas::QPesquisaMateriaPrima::MateriaPrima, QStringLiteral("Matéria-Prima"), {}, 280},
                              {colunas::QPesquisaMateriaPrima::Unidade, QStringLiteral("Unidade"), {}, 70}},
                             DBGrid1);
    modelo->acompanha(*DBGrid1);
    Label2 = new QLabel(QStringLiteral("Quantidade:"), this);
    EditQuantidade = new CurrencyEdit(this);
    EditQuantidade->setObjectName(QStringLiteral("EditQuantidade"));
    EditQuantidade->setDisplayFormat(QStringLiteral("0.000"));
    Label2->setBuddy(EditQuantidade);
    BtnSelecionar = new QPushButton(QStringLiteral("Selecionar Produto"), this);
    BtnSelecionar->setObjectName(QStringLiteral("BtnSelecionar"));
    // QDialog presses an auto-default button when Enter is typed in a field; turning that off
    // keeps Enter from adding the material too early.
    BtnSelecionar->setAutoDefault(false);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(Label2);
    rodape->addWidget(EditQuantidade);
    rodape->addStretch(1);
    rodape->addWidget(BtnSelecionar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(rodape);
    resize(520, 380);

    new AvancaComEnter(*this);
    connect(Edit1, &QLineEdit::textEdited, this, safeSlot(this, [this](const QString &t) { pesquisa(t); }));
    connect(BtnSelecionar, &QPushButton::clicked, this, safeSlot(this, [this] { Selecionar(); }));

    dm.ConfiguraPesquisa(QMateriaPrima);
    // textEdited fires only when the user types, so the first search has to be started by hand.
    pesquisa(QString());
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TPesqProdutos::pesquisa(const QString &texto)
{
    QMateriaPrima.parametro(QStringLiteral("CODIGO"), texto);
    QMateriaPrima.abre();
}

// The choice is read from the query, not from the grid's selection. Without a current row nothing
// is added and the focus returns to the search text; a refused addition shows its reason and
// returns the focus to the quantity.
void TPesqProdutos::Selecionar()
{
    const fb::Row *materia = QMateriaPrima.linhaAtual();
    if (!materia) {
        showNotice(MensagemNenhumProduto);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<QString> recusa =
        AdicionaMateriaPrima(composicao_, produto_, materia->integer(QStringLiteral("CODIGO")).value_or(0),
                             quantidadeDe(EditQuantidade->value()));
    if (recusa) {
        showNotice(*recusa);
        EditQuantidade->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

// QDialog routes accept, reject and the window's close button through here, so one override covers
// these ways out.
void TPesqProdutos::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
