/*
 * Builds the options window of the price list and turns the choices into one query. The
 * constructor creates the widgets and queries, connects the signals and then sets the starting
 * state through ClasseEscolhida, which reloads the subclasses, and habilitaOpcoes, which greys out
 * what does not apply. listagem reads the widgets, adds one condition to ProcGeraPreco for each
 * filter in force, gives each its parameter and returns the rows with a subtitle naming the
 * selection.
 */
#include "backoffice/relatorios/TListaProdutos.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/ConsultasListagens.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/HandlerGuard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TListaProdutos::TListaProdutos(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , ProcGeraPreco(dm.cria(consultas::ProcGeraPreco, *this))
    , TBSecao(dm.cria(consultas::QSecoesRelatorio, *this))
    , TBSubsecao(dm.cria(consultas::QSubsecoesRelatorio, *this))
    , TBFornecedor(dm.cria(consultas::QLaboratoriosRelatorio, *this))
{
    setObjectName(QStringLiteral("TListaProdutos"));
    setWindowTitle(QStringLiteral("Lista de Produtos"));

    // Qt makes radio buttons exclusive within one parent, so the order and the product choice need
    // a group box each; in a single box, choosing one would clear the other.
    auto *ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    RBCodigo = opcaoListagem(ordem, "RBCodigo", QStringLiteral("Código"));
    RBProduto = opcaoListagem(ordem, "RBProduto", QStringLiteral("Produto"));
    RBProduto->setChecked(true);
    linhaListagem(new QVBoxLayout(ordem), {RBCodigo, RBProduto});
    Opcoes->addWidget(ordem);

    auto *conteudo = new QGroupBox(QStringLiteral("Produtos"), this);
    auto *coluna = new QVBoxLayout(conteudo);
    RBTodos = opcaoListagem(conteudo, "RBTodos", QStringLiteral("Todos os Produtos"));
    RBTodos->setChecked(true);
    RBClasse = opcaoListagem(conteudo, "RBClasse", QStringLiteral("Somente produtos da classe"));
    ComboClasse = listaListagem(conteudo, "ComboClasse", TBSecao, QStringLiteral("CODIGO"), QStringLiteral("SECAO"));
    CBSubclasse = caixaListagem(conteudo, "CBSubclasse", QStringLiteral("Somente Produtos da Subclasse"));
    // TBSubsecao depends on a SECAO parameter, which ClasseEscolhida sets before opening it.
    ComboSubclasse = listaListagem(conteudo, "ComboSubclasse", TBSubsecao, QStringLiteral("CODIGO"),
                                   QStringLiteral("NOME"), false);
    RBLaboratorio = opcaoListagem(conteudo, "RBLaboratorio", QStringLiteral("Somente do Labor./Fabric."));
    ComboLaboratorio = listaListagem(conteudo, "ComboLaboratorio", TBFornecedor, QStringLiteral("CODIGO"),
                                     QStringLiteral("NOME"));
    CBSemEstoqueZerado = caixaListagem(conteudo, "CBSemEstoqueZerado",
                                       QStringLiteral("Não incluir no relatório produtos com estoque zerado"));
    coluna->addWidget(RBTodos);
    linhaListagem(coluna, {RBClasse, ComboClasse});
    linhaListagem(coluna, {CBSubclasse, ComboSubclasse});
    linhaListagem(coluna, {RBLaboratorio, ComboLaboratorio});
    coluna->addWidget(CBSemEstoqueZerado);
    Opcoes->addWidget(conteudo);

    // A change of option fires toggled twice, for the button going off and the one coming on. That
    // does no harm, as habilitaOpcoes works everything out again from the current state.
    for (QRadioButton *opcao : {RBTodos, RBClasse, RBLaboratorio})
        connect(opcao, &QRadioButton::toggled, this, safeSlot(this, [this] { habilitaOpcoes(); }));
    connect(CBSubclasse, &QCheckBox::toggled, this, safeSlot(this, [this] { habilitaOpcoes(); }));
    connect(ComboClasse, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { ClasseEscolhida(); }));
    // The buttons were checked before the signals were connected, so both handlers are called once
    // by hand to set the starting state.
    ClasseEscolhida();
    habilitaOpcoes();
}

// Only enables and disables: a ticked CBSubclasse keeps its tick when another option is chosen, so
// listagem must test RBClasse along with it.
void TListaProdutos::habilitaOpcoes()
{
    ComboClasse->setEnabled(RBClasse->isChecked());
    CBSubclasse->setEnabled(RBClasse->isChecked());
    ComboSubclasse->setEnabled(RBClasse->isChecked() && CBSubclasse->isChecked());
    ComboLaboratorio->setEnabled(RBLaboratorio->isChecked());
}

// The subclasses offered are those of the class chosen.
void TListaProdutos::ClasseEscolhida()
{
    // The query is closed first so that opening it again fetches the rows for the new class.
    TBSubsecao.fecha();
    TBSubsecao.parametro(QStringLiteral("SECAO"), ComboClasse->valor());
    TBSubsecao.abre();
}

Listagem TListaProdutos::listagem()
{
    // A fresh copy of the definition's own conditions on each run, so filters from an earlier
    // report do not pile up.
    QStringList where = consultas::ProcGeraPreco.where;
    QString titulo = QStringLiteral("Listagem Geral");
    const bool classe = RBClasse->isChecked();
    const bool subclasse = classe && CBSubclasse->isChecked();
    if (classe) {
        where << linhas::PrecoDaClasse;
        titulo = ComboClasse->currentText();
    }
    // Replaces the class title set just above: class "Higiene" with subclass "Sabonetes" gives
    // "Higiene/Sabonetes".
    if (subclasse) {
        where << linhas::PrecoDaSubclasse;
        titulo = ComboClasse->currentText() + QLatin1Char('/') + ComboSubclasse->currentText();
    }
    // RBClasse and RBLaboratorio exclude each other, so this title never overwrites that of a
    // class.
    if (RBLaboratorio->isChecked()) {
        where << linhas::PrecoDoLaboratorio;
        titulo = ComboLaboratorio->currentText();
    }
    // This filter leaves no trace in the subtitle and needs no parameter.
    if (CBSemEstoqueZerado->isChecked())
        where << linhas::PrecoComEstoque;
    ProcGeraPreco.fecha();
    ProcGeraPreco.setWhere(where);
    ProcGeraPreco.setOrdem(RBCodigo->isChecked() ? linhas::OrdemPrecoCodigo : linhas::OrdemPrecoProduto);
    // The parameters follow the same tests as the conditions added above. Change both together, or
    // a condition would be left without its value.
    if (classe)
        ProcGeraPreco.parametro(QStringLiteral("SECAO"), ComboClasse->currentText());
    if (subclasse)
        ProcGeraPreco.parametro(QStringLiteral("SUBSECAO"), ComboSubclasse->valor());
    if (RBLaboratorio->isChecked())
        ProcGeraPreco.parametro(QStringLiteral("LABORATORIO"), ComboLaboratorio->valor());
    ProcGeraPreco.abre();
    // The closing total is only a count of products; no column is summed.
    return {.nome = windowTitle(),
            .titulo = QStringLiteral("Lista de Produtos"),
            .subtitulos = {titulo},
            .colunas = {{u"Código", u"CODIGO", 30},
                        {u"Produto", u"PRODUTO", 78, {}, ColunaRelatorio::Estica},
                        {u"Pr.Prazo", u"PRECOPRAZO", 20, u"0.00"},
                        {u"Pr.Vista", u"PRECOVISTA", 20, u"0.00"},
                        {u"Laboratório", u"FORNECEDOR", 42}},
            .totais = {.legendaConta = QStringLiteral("Total de produtos:")},
            .semLinhas = QStringLiteral("Nenhum produto encontrado."),
            .linhas = ProcGeraPreco.linhas()};
}

} // namespace dolvero::retaguarda
