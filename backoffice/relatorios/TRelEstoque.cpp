/*
 * Builds the stock listing, for the current stock or for another date, either simple or with cost
 * and sale values. habilitaOpcoes() and ClasseEscolhida() keep the controls consistent while the
 * user chooses: the first enables the fields that apply, the second reloads the subclasses of the
 * chosen class. listagem() then picks one of two stock queries, adds a condition and its
 * parameters for each active filter, and opens it. It also reads the shop data for the subtitles
 * and chooses columns and totals by report type.
 */
#include "backoffice/relatorios/TRelEstoque.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/ConsultasListagens.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TRelEstoque::TRelEstoque(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , Q1(dm.cria(consultas::QEstoqueAtual, *this))
    , Q1NaData(dm.cria(consultas::QEstoqueNaData, *this))
    , TBPadrao(dm.cria(consultas::QPadraoEstoque, *this))
    , TBSecao(dm.cria(consultas::QSecoesRelatorio, *this))
    , TBSubSecao(dm.cria(consultas::QSubsecoesRelatorio, *this))
    , TBFornecedor(dm.cria(consultas::QFornecedoresRelatorio, *this))
    , TBLaboratorios(dm.cria(consultas::QLaboratoriosRelatorio, *this))
{
    setObjectName(QStringLiteral("TRelEstoque"));
    setWindowTitle(QStringLiteral("Estoque de Produtos"));
    const QDate hoje = Clock::today();

    auto *data = new QGroupBox(QStringLiteral("Data do Estoque"), this);
    RadioButton5 = opcaoListagem(data, "RadioButton5", QStringLiteral("Data Atual"));
    RadioButton5->setChecked(true);
    RadioButton6 = opcaoListagem(data, "RadioButton6", QStringLiteral("Outra Data: "));
    MaskEdit4 = dataListagem(data, "MaskEdit4", hoje);
    linhaListagem(new QVBoxLayout(data), {RadioButton5, RadioButton6, MaskEdit4});
    Opcoes->addWidget(data);

    auto *tipo = new QGroupBox(QStringLiteral("Tipo de Relatório"), this);
    RadioButton1 = opcaoListagem(tipo, "RadioButton1", QStringLiteral("Simplificado"));
    RadioButton1->setChecked(true);
    RadioButton2 = opcaoListagem(tipo, "RadioButton2", QStringLiteral("Apuração de Valor em estoque"));
    linhaListagem(new QVBoxLayout(tipo), {RadioButton1, RadioButton2});
    Opcoes->addWidget(tipo);

    auto *ordem = new QGroupBox(QStringLiteral("Ordem do Relatório"), this);
    RadioButton3 = opcaoListagem(ordem, "RadioButton3", QStringLiteral("Código do Produto"));
    RadioButton4 = opcaoListagem(ordem, "RadioButton4", QStringLiteral("Nome do Produto"));
    RadioButton4->setChecked(true);
    linhaListagem(new QVBoxLayout(ordem), {RadioButton3, RadioButton4});
    Opcoes->addWidget(ordem);

    auto *filtros = new QGroupBox(QStringLiteral("Filtros"), this);
    auto *coluna = new QVBoxLayout(filtros);
    CheckBox4 = caixaListagem(filtros, "CheckBox4", QStringLiteral("Somente a classe"));
    ComboClasse = listaListagem(filtros, "ComboClasse", TBSecao, QStringLiteral("CODIGO"), QStringLiteral("SECAO"));
    CheckBox3 = caixaListagem(filtros, "CheckBox3", QStringLiteral("Somente a subclasse"));
    // Unlike the other three lists, this one is passed false at the end. Its rows depend on the
    // chosen class, so ClasseEscolhida() opens TBSubSecao once the SECAO parameter is known.
    ComboSubclasse =
        listaListagem(filtros, "ComboSubclasse", TBSubSecao, QStringLiteral("CODIGO"), QStringLiteral("NOME"), false);
    CheckBox2 = caixaListagem(filtros, "CheckBox2", QStringLiteral("Somente o fornecedor"));
    ComboFornecedor = listaListagem(filtros, "ComboFornecedor", TBFornecedor, QStringLiteral("CODIGO"),
                                    QStringLiteral("RAZAOSOCIAL"));
    CheckBox5 = caixaListagem(filtros, "CheckBox5", QStringLiteral("Somente o Laboratório"));
    ComboLaboratorio = listaListagem(filtros, "ComboLaboratorio", TBLaboratorios, QStringLiteral("CODIGO"),
                                     QStringLiteral("NOME"));
    CheckBox1 = caixaListagem(filtros, "CheckBox1", QStringLiteral("Relacionar no Estoque somente produtos"));
    ComboBox1 = new QComboBox(filtros);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // listagem() tells the two apart by position, with index 0 meaning moved, so their order must
    // not change.
    ComboBox1->addItems({QStringLiteral("movimentados"), QStringLiteral("não movimentados")});
    MaskEdit1 = dataListagem(filtros, "MaskEdit1", hoje);
    MaskEdit2 = dataListagem(filtros, "MaskEdit2", hoje);
    CheckBox6 = caixaListagem(filtros, "CheckBox6", QStringLiteral("Incluir Produtos Zerados e negativados"));
    linhaListagem(coluna, {CheckBox4, ComboClasse});
    linhaListagem(coluna, {CheckBox3, ComboSubclasse});
    linhaListagem(coluna, {CheckBox2, ComboFornecedor});
    linhaListagem(coluna, {CheckBox5, ComboLaboratorio});
    linhaListagem(coluna, {CheckBox1, ComboBox1, new QLabel(QStringLiteral("no período de"), filtros), MaskEdit1,
                           new QLabel(QStringLiteral("até"), filtros), MaskEdit2});
    coluna->addWidget(CheckBox6);
    Opcoes->addWidget(filtros);

    for (QRadioButton *opcao : {RadioButton5, RadioButton6})
        connect(opcao, &QRadioButton::toggled, this, safeSlot(this, [this] { habilitaOpcoes(); }));
    // CheckBox6 is left out because no other control depends on it.
    for (QCheckBox *caixa : {CheckBox4, CheckBox3, CheckBox2, CheckBox5, CheckBox1})
        connect(caixa, &QCheckBox::toggled, this, safeSlot(this, [this] { habilitaOpcoes(); }));
    connect(ComboClasse, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { ClasseEscolhida(); }));
    // The signals were connected only after the controls were filled and checked, so both handlers
    // are run once by hand to load the subclasses and set the initial enabled states.
    ClasseEscolhida();
    habilitaOpcoes();
}

void TRelEstoque::habilitaOpcoes()
{
    MaskEdit4->setEnabled(RadioButton6->isChecked());
    // A subclass only has meaning within a class, so clearing the class clears the subclass too.
    // listagem() relies on this when it adds the subclass condition by CheckBox3 alone. The change
    // emits toggled and enters this method a second time; there the box is already clear, so no
    // further signal follows. It must precede the line that enables ComboSubclasse from CheckBox3.
    if (!CheckBox4->isChecked())
        CheckBox3->setChecked(false);
    CheckBox3->setEnabled(CheckBox4->isChecked());
    ComboClasse->setEnabled(CheckBox4->isChecked());
    ComboSubclasse->setEnabled(CheckBox3->isChecked());
    ComboFornecedor->setEnabled(CheckBox2->isChecked());
    ComboLaboratorio->setEnabled(CheckBox5->isChecked());
    ComboBox1->setEnabled(CheckBox1->isChecked());
    MaskEdit1->setEnabled(CheckBox1->isChecked());
    MaskEdit2->setEnabled(CheckBox1->isChecked());
}

void TRelEstoque::ClasseEscolhida()
{
    // The subclass query is closed, given the new class and reopened, so ComboSubclasse offers
    // subclasses of the class now selected rather than of the previous one.
    TBSubSecao.fecha();
    TBSubSecao.parametro(QStringLiteral("SECAO"), ComboClasse->valor());
    TBSubSecao.abre();
}

Listagem TRelEstoque::listagem()
{
    // Read once, because the query, its conditions, its date parameter and the subtitle must all
    // follow the same choice.
    const bool naData = RadioButton6->isChecked();
    QDate dataEstoque, de, ate;
    if (naData)
        dataEstoque = dataDoCampo(MaskEdit4);
    // The dates of the form are read before any query is closed. Without the movement filter de
    // and ate stay null, and they are used further down only under this same test.
    if (CheckBox1->isChecked()) {
        de = dataDoCampo(MaskEdit1);
        ate = dataDoCampo(MaskEdit2);
    }

    // Definition and query are picked by the same flag, so the conditions start from those that
    // belong to the query about to run.
    const DefinicaoConsulta &definicao = naData ? consultas::QEstoqueNaData : consultas::QEstoqueAtual;
    Consulta &Q = naData ? Q1NaData : Q1;
    // Works on a copy of the definition's own conditions. Starting afresh on each run keeps the
    // filters of an earlier run from piling up, and keeps the fixed conditions that setWhere()
    // would otherwise replace.
    QStringList where = definicao.where;
    // This box works the other way round from the filters below: leaving it clear adds a
    // condition, and checking it widens the list.
    if (!CheckBox6->isChecked())
        where << linhas::EstoqueSemZerados;
    if (CheckBox4->isChecked())
        where << linhas::EstoqueDaClasse;
    if (CheckBox3->isChecked())
        where << linhas::EstoqueDaSubclasse;
    if (CheckBox2->isChecked())
        where << linhas::EstoqueDoFornecedor;
    if (CheckBox5->isChecked())
        where << linhas::EstoqueDoLaboratorio;
    if (CheckBox1->isChecked())
        where << (ComboBox1->currentIndex() == 0 ? linhas::EstoqueMovimentados : linhas::EstoqueNaoMovimentados);
    Q.fecha();
    Q.setWhere(where);
    Q.setOrdem(RadioButton3->isChecked() ? linhas::OrdemEstoqueCodigo : linhas::OrdemEstoqueProduto);
    // From here each parameter is bound under the same test that added its condition above. With
    // only the class and supplier boxes checked, for example, SECAO and FORNECEDOR are bound and
    // the rest are not. A new filter needs an entry in both places.
    if (naData)
        Q.parametro(QStringLiteral("DATAESTOQUE"), dataEstoque);
    if (CheckBox4->isChecked())
        Q.parametro(QStringLiteral("SECAO"), ComboClasse->valor());
    if (CheckBox3->isChecked())
        Q.parametro(QStringLiteral("SUBSECAO"), ComboSubclasse->valor());
    if (CheckBox2->isChecked())
        Q.parametro(QStringLiteral("FORNECEDOR"), ComboFornecedor->valor());
    if (CheckBox5->isChecked())
        Q.parametro(QStringLiteral("LABORATORIO"), ComboLaboratorio->valor());
    if (CheckBox1->isChecked()) {
        Q.parametro(QStringLiteral("MOVIMENTODE"), de);
        Q.parametro(QStringLiteral("MOVIMENTOATE"), ate);
    }
    Q.abre();

    // The page header names the shop.
    TBPadrao.fecha();
    // Reopened on each run, so the subtitles show the shop data as stored at that time.
    TBPadrao.abre();
    QStringList subtitulos;
    // front() on an empty result would be undefined, so without a shop row these subtitles are
    // left out and the listing is still produced.
    if (!TBPadrao.linhas().empty()) {
        const fb::Row &loja = TBPadrao.linhas().front();
        subtitulos << loja.string(QStringLiteral("RAZAOSOCIAL")) + QStringLiteral(" - CNPJ: ")
                          + loja.string(QStringLiteral("CGC")) + QStringLiteral(" - I.E.: ")
                          + loja.string(QStringLiteral("INSCRICAOESTADUAL"));
        // The address line goes only on the simple report; the valued one keeps just the name and
        // registrations.
        if (RadioButton1->isChecked())
            subtitulos << loja.string(QStringLiteral("ENDERECO")) + QStringLiteral(", ")
                              + loja.string(QStringLiteral("NUMERO")) + QStringLiteral(" -:- ")
                              + loja.string(QStringLiteral("BAIRRO")) + QStringLiteral(" -:- ")
                              + loja.string(QStringLiteral("CIDADE")) + QStringLiteral(" -:- ")
                              + loja.string(QStringLiteral("ESTADO"));
    }
    // Shows the date as it stands in the field, which is the text dataEstoque was read from.
    subtitulos << (naData ? QStringLiteral("Estoque em ") + MaskEdit4->text() : QStringLiteral("Estoque atual"));
    if (CheckBox1->isChecked())
        subtitulos << QStringLiteral("Produtos ") + ComboBox1->currentText() + QStringLiteral(" de ")
                          + MaskEdit1->text() + QStringLiteral(" até ") + MaskEdit2->text();

    // The parts common to both report types are set here; the columns are filled in below, which
    // is why the object is not returned directly.
    Listagem lista{.nome = windowTitle(),
                   .titulo = QStringLiteral("Estoque de Produtos"),
                   .subtitulos = subtitulos,
                   .totais = {.legendaConta = QStringLiteral("Total de produtos:")},
                   .semLinhas = QStringLiteral("Nenhum produto encontrado."),
                   .linhas = Q.linhas()};
    if (RadioButton1->isChecked()) {
        // The widths add up to 190 here, and the six columns of the valued report add up to 190 as
        // well: 30 + 66 + 20 + 30 + 22 + 22. The product name gives up the room for the two value
        // columns, going from 90 to 66.
        lista.colunas = {{u"Código", u"CODIGO", 32},
                         {u"Produto", u"PRODUTO", 90, {}, ColunaRelatorio::Estica},
                         {u"Estoque", u"ESTOQUEATUAL", 24, u"0.000"},
                         {u"Laboratório", u"LABORATORIO", 44}};
    } else {
        lista.colunas = {{u"Código", u"CODIGO", 30},
                         {u"Produto", u"PRODUTO", 66, {}, ColunaRelatorio::Estica},
                         {u"Estoque", u"ESTOQUEATUAL", 20, u"0.000"},
                         {u"Laboratório", u"LABORATORIO", 30},
                         {u"Total Custo", u"VALORTOTALCUSTO", 22, u"0.00"},
                         {u"Total Venda", u"VALORTOTALVENDA", 22, u"0.00"}};
        // This replaces the totals set above as a whole, so the caption of the product count has
        // to be given again or it would be lost. The values are positional: caption of the sums,
        // fields to sum, caption of the count.
        lista.totais = {QStringLiteral("Totais:"), {QStringLiteral("VALORTOTALCUSTO"), QStringLiteral("VALORTOTALVENDA")},
                        QStringLiteral("Total de produtos:")};
    }
    return lista;
}

} // namespace dolvero::retaguarda
