/*
 * Builds and drives the product register: the search filters and four pages over TBProdutos, its
 * look-up queries and the product's composition. A move of the row, a reload or the end of an edit
 * goes through linhaMudou to aoMudarDePagina, which refreshes the page on view, while changed data
 * refreshes the stock label, the raw-material unit and the subclass list. Price fields pass
 * through the rules of PrecosCatalogo.h when they are left. valida, antesDeGravar and
 * falhaAoGravar hold the rules of saving. Changing a filter, assigning a price class, correcting
 * the stock or adding a raw material first settles a pending edit with resolvePendencia.
 */
#include "backoffice/catalogo/TCadProduto.h"

#include "backoffice/catalogo/ClassePrecos.h"
#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/catalogo/ExcluiProduto.h"
#include "backoffice/catalogo/ExportacaoBalanca.h"
#include "backoffice/catalogo/FiltroProdutos.h"
#include "backoffice/catalogo/PrecosCatalogo.h"
#include "backoffice/catalogo/TSelClassePrecos.h"
#include "backoffice/catalogo/VerificacaoProduto.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/dialogos/TProgresso.h"
#include "backoffice/estoque/TAlteraEstoque.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/consulta/FormatoCampo.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

namespace {
namespace produto = colunas::TBProdutos;
} // namespace

const QString TCadProduto::MensagemSemPermissao =
    QStringLiteral("Você não tem permissão de administrador para executar esta rotina!!!");
const QString TCadProduto::MensagemSemComposicao = QStringLiteral("Não existem produtos a serem excluídos!!!");
const QString TCadProduto::MensagemDataInvalida = QStringLiteral("Data Inválida!!!");

namespace {

const QString Quantidade = QStringLiteral("0.000");
// This pattern is for the bound fields and the grids, not for QDate: Qt wants the day and year
// letters in lower case, which is why the trace dates use dd/MM/yyyy.
const QString Data = QStringLiteral("DD/MM/YYYY");

// A caption over its control in a grid of the page: the caption in the row
// `linha` x 2, the control under it.
QLabel *poe(QGridLayout *grade, int linha, int coluna, int largura, const QString &rotulo, QWidget *controle)
{
    // The label's parent is the page that owns the layout. Row 3, for example, puts the caption in
    // grid row 6 and the control in row 7. The label is returned so that a caller can later hide
    // the caption together with its control.
    auto *legenda = new QLabel(rotulo, grade->parentWidget());
    legenda->setBuddy(controle);
    grade->addWidget(legenda, linha * 2, coluna, 1, largura);
    grade->addWidget(controle, linha * 2 + 1, coluna, 1, largura);
    return legenda;
}

std::optional<std::int64_t> codigoDe(const ListaConsulta &lista)
{
    // Without a value the caller leaves that criterion out of the filter.
    return fb::toInteger(lista.valor());
}

} // namespace

// The base class is built first, so consulta() can already supply TBProdutos. The class and
// subclass queries exist twice, one pair for the search filter and one for the product's own
// lists: the subclass query carries a SECAO parameter, and the class filtered by can differ from
// the class of the current product. The queries must exist before the body runs, because the pages
// attach their lists and grids to them.
TCadProduto::TCadProduto(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBProdutos, parent)
    , TBProdutos(consulta())
    , TBMatPrimaProd(dm.cria(consultas::TBMatPrimaProd, *this))
    , QFiltroSecao(dm.cria(consultas::QSecoesLista, *this))
    , QFiltroSubsecao(dm.cria(consultas::QSubsecoesDaSecao, *this))
    , QSecao(dm.cria(consultas::QSecoesLista, *this))
    , QSubsecao(dm.cria(consultas::QSubsecoesDaSecao, *this))
    , QFornecedores(dm.cria(consultas::QFornecedoresRazao, *this))
    , QMateriaPrima(dm.cria(consultas::QMateriasPrimasLista, *this))
    , QLaboratorios(dm.cria(consultas::QLaboratoriosLista, *this))
    , QClassePrecos(dm.cria(consultas::QClassesPrecoLista, *this))
    , QPadrao(dm.cria(consultas::QPadraoPesagem, *this))
    , QSaida(dm.cria(consultas::QRastreamentoSaida, *this))
    , QEntrada(dm.cria(consultas::QRastreamentoEntrada, *this))
    , dm_(dm)
{
    setObjectName(QStringLiteral("CadProduto"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    mensagemExclusao = QStringLiteral("Deseja excluir este produto ?");
    paginasTravadasEmEdicao = true;
    BtnSair->setText(QStringLiteral("&Sair"));

    // These are second names for the base form's own buttons: a change made through either pointer
    // acts on the same widget.
    ProdNovo = BtnNovo;
    ProdGrava = BtnGrava;
    ProdCancela = BtnCancela;
    ProdExclui = BtnExclui;

    montaPesquisa(u"Digite o código ou nome do produto a pesquisar",
                  {{produto::Codigo, u"Código", 110},
                   {produto::Produto, u"Produto", 260},
                   {produto::Apresentacao, u"Apresentação", 140},
                   {produto::NomeLaboratorio, u"Laboratório", 140},
                   {produto::PrecoVenda, u"Pr. Venda", 80, Dinheiro},
                   {produto::EstoqueAtual, u"Estoque", 80, Quantidade}});
    montaFiltros();
    // This call and the next three each add one page, and aoMudarDePagina casts the tab index to
    // PaginaProduto. Their order therefore has to match the values of that enumeration, or the
    // wrong page would be refreshed.
    montaDados();
    montaPromocao();
    montaRastreamento();
    montaMateriaPrima();

    BtnAtribuiClasse = new QPushButton(QStringLiteral("Atribuir Classe de Preços"));
    BtnAtribuiClasse->setObjectName(QStringLiteral("BtnAtribuiClasse"));
    BtnAtualizaBalanca = new QPushButton(QStringLiteral("Atualizar Balança"));
    BtnAtualizaBalanca->setObjectName(QStringLiteral("BtnAtualizaBalanca"));
    adicionaBotao(BtnAtualizaBalanca);
    adicionaBotao(BtnAtribuiClasse);
    // Nothing in the program shows it.
    BtnAtualizaBalanca->hide();
    connect(BtnAtribuiClasse, &QPushButton::clicked, this, safeSlot(this, [this] { AtribuiClasse(); }));
    connect(BtnAtualizaBalanca, &QPushButton::clicked, this, safeSlot(this, [this] { AtualizaBalanca(); }));

    Consulta &produtos = TBProdutos;
    connect(&produtos, &Consulta::posicaoMudou, this, safeSlot(this, [this] { linhaMudou(); }));
    connect(&produtos, &Consulta::linhasMudaram, this, safeSlot(this, [this] { linhaMudou(); }));
    // A post or a cancel ends the edit on what may be another product.
    connect(&produtos, &Consulta::estadoMudou, this, safeSlot(this, [this] { linhaMudou(); }));
    // Unlike linhaMudou, this handler does not ask whether the row is being edited, so the stock,
    // the unit and the subclasses also follow a product while it is being changed.
    connect(&produtos, &Consulta::dadosMudaram, this, safeSlot(this, [this] {
                mostraEstoque();
                mostraUnidadeMateriaPrima();
                abreSubclasses();
            }));

    // FormCreate: the search mode, page 0, today in the trace's dates, the
    // products and the look-ups.
    QPadrao.abre();
    // The setting is copied out because the query is closed right after. An empty table or a NULL
    // column becomes an empty text, which aplicaPesagem treats like any value other than Y.
    exibeDescontoPesagem_ = QPadrao.vazia()
        ? QString()
        : fb::toText(QPadrao.campo(colunas::QPadraoPesagem::ExibeDescontoProdutoPesagem)).value_or(QString());
    QPadrao.fecha();
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EditDataInicial->setText(hoje);
    EditDataFinal->setText(hoje);
    // The two subclass queries are missing here because they need a class first: QFiltroSubsecao
    // is opened when a filter class is chosen, QSubsecao by abreSubclasses.
    for (Consulta *lista : {&QFiltroSecao, &QSecao, &QFornecedores, &QMateriaPrima, &QLaboratorios, &QClassePrecos})
        lista->abre();
    FiltraProdutos(dm, TBProdutos, FiltroProdutos{}, QString());
    abrePesquisa();
    // Adding the tabs and loading the products can raise page and row signals before the form is
    // complete. Until this flag is set aoMudarDePagina returns at once, so those signals start no
    // refresh.
    montado_ = true;
    selecionaPagina(0);
    // Called outright because selecting page 0 when it is already the current one need not signal
    // a change, and the first product would then be shown without its page being refreshed.
    linhaMudou();
    resize(900, 760);
}

QLineEdit *TCadProduto::edit(QWidget *dono, const QString &campo, const QString &formato)
{
    // Placed by the page's grid.
    return campoTexto(dono, {}, campo, DoBanco, formato);
}

// The filters form a chain: the subclass controls stay hidden until the class box is ticked, and
// their list is filled from the class chosen. The handlers keep no filter of their own; they
// adjust the controls and call filtroMudou, which reads the state of the boxes and lists afresh.
void TCadProduto::montaFiltros()
{
    auto *filtros = new QWidget;
    auto *linha = new QHBoxLayout(filtros);
    linha->setContentsMargins(0, 0, 0, 0);
    CheckFiltraClasse = new QCheckBox(QStringLiteral("Filtrar por classe"), filtros);
    CheckFiltraClasse->setObjectName(QStringLiteral("CheckFiltraClasse"));
    ListaFiltroClasse = new ListaConsulta(filtros);
    ListaFiltroClasse->setObjectName(QStringLiteral("ListaFiltroClasse"));
    ListaFiltroClasse->fonte(QFiltroSecao, colunas::QSecoesLista::Codigo, colunas::QSecoesLista::Secao);
    ListaFiltroClasse->setEnabled(false);
    CheckFiltraSubclasse = new QCheckBox(QStringLiteral("Filtrar por subclasse"), filtros);
    CheckFiltraSubclasse->setObjectName(QStringLiteral("CheckFiltraSubclasse"));
    ListaFiltroSubclasse = new ListaConsulta(filtros);
    ListaFiltroSubclasse->setObjectName(QStringLiteral("ListaFiltroSubclasse"));
    ListaFiltroSubclasse->fonte(QFiltroSubsecao, colunas::QSubsecoesDaSecao::Codigo, colunas::QSubsecoesDaSecao::Nome);
    ListaFiltroSubclasse->setEnabled(false);
    CheckFiltraSubclasse->hide();
    ListaFiltroSubclasse->hide();
    CheckSomenteEstoque = new QCheckBox(QStringLiteral("Somente com Estoque"), filtros);
    CheckSomenteEstoque->setObjectName(QStringLiteral("CheckSomenteEstoque"));
    linha->addWidget(CheckFiltraClasse);
    linha->addWidget(ListaFiltroClasse, 1);
    linha->addWidget(CheckFiltraSubclasse);
    linha->addWidget(ListaFiltroSubclasse, 1);
    linha->addWidget(CheckSomenteEstoque);
    adicionaAPesquisa(filtros);

    connect(CheckFiltraClasse, &QCheckBox::toggled, this, safeSlot(this, [this](bool marcado) {
                // Only when there is a class to choose.
                if (marcado && QFiltroSecao.vazia()) {
                    // Unticking the box emits toggled again, so this handler runs a second time,
                    // nested, with false. That inner run disables the list, hides the subclass
                    // controls and applies the filter, which is why the outer one returns.
                    CheckFiltraClasse->setChecked(false);
                    return;
                }
                ListaFiltroClasse->setEnabled(marcado);
                // Hiding the subclass box does not untick it. filtroMudou therefore looks at it
                // only while the class box is ticked, and an earlier tick counts again when the
                // class filter comes back.
                CheckFiltraSubclasse->setVisible(marcado);
                ListaFiltroSubclasse->setVisible(marcado);
                filtroMudou();
            }));
    connect(ListaFiltroClasse, &ListaConsulta::escolhido, this, safeSlot(this, [this] {
                // The query is reopened with the new class before filtroMudou runs, so the
                // subclass list is already over the rows of that class when the filter is read.
                QFiltroSubsecao.fecha();
                QFiltroSubsecao.parametro(QStringLiteral("SECAO"), ListaFiltroClasse->valor());
                QFiltroSubsecao.abre();
                filtroMudou();
            }));
    connect(CheckFiltraSubclasse, &QCheckBox::toggled, this, safeSlot(this, [this](bool marcado) {
                ListaFiltroSubclasse->setEnabled(marcado);
                filtroMudou();
            }));
    connect(ListaFiltroSubclasse, &ListaConsulta::escolhido, this, safeSlot(this, [this] { filtroMudou(); }));
    connect(CheckSomenteEstoque, &QCheckBox::toggled, this, safeSlot(this, [this] { filtroMudou(); }));
}

// Works in steps that depend on each other: the controls are made and bound to their columns,
// placed in the grid, chained for TAB and at last connected to the price, tax and class handlers.
// A new field needs a place in the creation order, in the grid and in the tab list.
void TCadProduto::montaDados()
{
    auto *p = new QWidget(PageControl1);
    auto *g = new QGridLayout(p);
    Consulta &produtos = TBProdutos;

    // The controls are made in the order ENTER runs through them.
    DBEditCodigo = edit(p, produto::Codigo);
    DBEditProduto = edit(p, produto::Produto);
    DBEditUnidade = edit(p, produto::Unidade);
    DBEditPrecoCusto = edit(p, produto::PrecoCusto, Dinheiro);
    DBEditLucro = edit(p, produto::Lucro, Dinheiro);
    DBEditPrecoVenda = edit(p, produto::PrecoVenda, Dinheiro);
    ComboTributacao = new QComboBox(p);
    ComboTributacao->setObjectName(QStringLiteral("ComboTributacao"));
    // The blank entry serves a product without a tax type and moves the real types one place on:
    // the first of TiposTributacao has index 1, which aplicaTributacao turns back into 0.
    ComboTributacao->addItem(QString());
    ComboTributacao->addItems(TiposTributacao());
    liga(produto::Tributacao, *ComboTributacao);
    DBEditAliquota = edit(p, produto::Aliquota, Dinheiro);
    DBEditReducao = edit(p, produto::BaseCalculo, Dinheiro);
    DBEditApresentacao = edit(p, produto::Apresentacao);
    DBEditPrecoFarmaciaPopular = edit(p, produto::PrecoFarmaciaPopular, Dinheiro);
    DBEditComissao = edit(p, produto::Comissao, Dinheiro);
    DBEditNCM = edit(p, produto::NCM);
    DBEditCodigoAuxiliar = edit(p, produto::CodigoAuxiliar);
    DBEditFracionamento = edit(p, produto::Fracionamento);
    DBEditAtalho = edit(p, produto::AtalhoBalanca);
    DBEditEstoqueMinimo = edit(p, produto::EstoqueMinimo, Quantidade);
    DBEditEstoqueIdeal = edit(p, produto::EstoqueIdeal, Quantidade);
    // The stock is shown in a label and not in a bound edit, so it cannot be typed over here. A
    // correction goes through the dialog that EstoqueClick opens.
    LabelEstoqueAtual = new QLabel(p);
    LabelEstoqueAtual->setObjectName(QStringLiteral("LabelEstoqueAtual"));
    LabelEstoqueAtual->setFrameShape(QFrame::Panel);
    LabelEstoqueAtual->setFrameShadow(QFrame::Sunken);
    LabelEstoqueAtual->setCursor(Qt::PointingHandCursor);
    LabelEstoqueAtual->setToolTip(QStringLiteral("Clique para corrigir o estoque"));
    ListaLista = new ListaConsulta(p);
    ListaLista->setObjectName(QStringLiteral("ListaLista"));
    ListaLista->itens({{QStringLiteral("+"), QStringLiteral("POSITIVA")},
                       {QStringLiteral("-"), QStringLiteral("NEGATIVA")},
                       {QStringLiteral("N"), QStringLiteral("NEUTRA")},
                       {QStringLiteral("O"), QStringLiteral("CORRELATO")}});
    ListaLista->liga(produtos, produto::Lista);
    DBEditSeguro = edit(p, produto::Seguro, Dinheiro);
    DBEditFrete = edit(p, produto::Frete, Dinheiro);
    DBEditOutros = edit(p, produto::Outros, Dinheiro);
    DBEditPrincipioAtivo = edit(p, produto::PrincipioAtivo);
    // Each of these lists has two ties: fonte names the look-up query that supplies the choices,
    // liga the column of the product row that goes with the chosen code.
    const auto lista = [&](const char *nome, Consulta &fonte, Coluna valor, Coluna texto, Coluna campo) {
        auto *l = new ListaConsulta(p);
        l->setObjectName(QLatin1String(nome));
        l->fonte(fonte, valor, texto);
        l->liga(produtos, campo);
        return l;
    };
    ListaLaboratorio = lista("ListaLaboratorio", QLaboratorios, colunas::QLaboratoriosLista::Codigo,
                             colunas::QLaboratoriosLista::Nome, produto::Laboratorio);
    ListaFornecedor = lista("ListaFornecedor", QFornecedores, colunas::QFornecedoresRazao::Codigo,
                            colunas::QFornecedoresRazao::RazaoSocial, produto::Fornecedor);
    ListaSecao
        = lista("ListaSecao", QSecao, colunas::QSecoesLista::Codigo, colunas::QSecoesLista::Secao, produto::Secao);
    // QSubsecao is still closed at this point; abreSubclasses opens it once there is a product row
    // whose class it can take.
    ListaSubsecao = lista("ListaSubsecao", QSubsecao, colunas::QSubsecoesDaSecao::Codigo,
                          colunas::QSubsecoesDaSecao::Nome, produto::Subsecao);
    ListaClassePreco = lista("ListaClassePreco", QClassePrecos, colunas::QClassesPrecoLista::Codigo,
                             colunas::QClassesPrecoLista::Nome, produto::ClassePreco);

    poe(g, 0, 0, 2, QStringLiteral("Código de Barras"), DBEditCodigo);
    poe(g, 0, 2, 4, QStringLiteral("Nome do Produto"), DBEditProduto);
    poe(g, 0, 6, 2, QStringLiteral("Apresentação"), DBEditApresentacao);
    poe(g, 1, 0, 1, QStringLiteral("Unid."), DBEditUnidade);
    poe(g, 1, 1, 1, QStringLiteral("Pr. Custo"), DBEditPrecoCusto);
    poe(g, 1, 2, 1, QStringLiteral("Lucro %"), DBEditLucro);
    poe(g, 1, 3, 1, QStringLiteral("Pr. Venda"), DBEditPrecoVenda);
    poe(g, 1, 4, 1, QStringLiteral("Preço Farm.Pop."), DBEditPrecoFarmaciaPopular);
    poe(g, 1, 5, 1, QStringLiteral("Comissão"), DBEditComissao);
    // The captions kept in members are those that aplicaPesagem and aplicaTributacao show and hide
    // together with their fields; the others stay visible and need no pointer.
    LabelFracionamento = poe(g, 1, 6, 1, QStringLiteral("Fracion."), DBEditFracionamento);
    LabelAtalho = poe(g, 1, 7, 1, QStringLiteral("TECLA DE ATALHO PARA BALANÇA"), DBEditAtalho);
    poe(g, 2, 0, 3, QStringLiteral("Tributação"), ComboTributacao);
    LabelAliquota = poe(g, 2, 3, 1, QStringLiteral("Alíquota"), DBEditAliquota);
    LabelReducao = poe(g, 2, 4, 1, QStringLiteral("Redução%"), DBEditReducao);
    poe(g, 2, 5, 1, QStringLiteral("N.C.M."), DBEditNCM);
    poe(g, 2, 6, 2, QStringLiteral("Código Auxiliar"), DBEditCodigoAuxiliar);
    poe(g, 3, 0, 1, QStringLiteral("Estoque Mín."), DBEditEstoqueMinimo);
    poe(g, 3, 1, 1, QStringLiteral("Estoque Ideal"), DBEditEstoqueIdeal);
    poe(g, 3, 2, 1, QStringLiteral("Estoque Atual"), LabelEstoqueAtual);
    poe(g, 3, 3, 1, QStringLiteral("Lista"), ListaLista);
    poe(g, 3, 4, 1, QStringLiteral("Seguro(%)"), DBEditSeguro);
    poe(g, 3, 5, 1, QStringLiteral("Frete(%)"), DBEditFrete);
    poe(g, 3, 6, 1, QStringLiteral("Outros(%)"), DBEditOutros);
    poe(g, 4, 0, 4, QStringLiteral("Princípio Ativo"), DBEditPrincipioAtivo);
    poe(g, 4, 4, 4, QStringLiteral("Laboratório/Fabricante"), ListaLaboratorio);
    poe(g, 5, 0, 4, QStringLiteral("Fornecedor"), ListaFornecedor);
    poe(g, 5, 4, 4, QStringLiteral("Classe de Preços"), ListaClassePreco);
    poe(g, 6, 0, 4, QStringLiteral("Classe do Produto"), ListaSecao);
    poe(g, 6, 4, 4, QStringLiteral("Subclasse do Produto"), ListaSubsecao);
    // The last row placed by poe is 6, which fills grid rows 12 and 13. Row 14 is the first free
    // one and takes the spare height; a further row of fields would need this number moved on by
    // two.
    g->setRowStretch(14, 1);
    PageControl1->addTab(p, QStringLiteral("Dados do Produto"));

    // ENTER and TAB run through the key fields first.
    const QList<QWidget *> ordem{DBEditCodigo,        DBEditProduto,     DBEditUnidade,     DBEditPrecoCusto,
                                 DBEditLucro,         DBEditPrecoVenda,  ComboTributacao,   DBEditAliquota,
                                 DBEditReducao,       DBEditApresentacao, DBEditPrecoFarmaciaPopular,
                                 DBEditComissao,      DBEditFracionamento, DBEditAtalho,    DBEditNCM,
                                 DBEditCodigoAuxiliar, DBEditEstoqueMinimo, DBEditEstoqueIdeal, ListaLista,
                                 DBEditSeguro,        DBEditFrete,       DBEditOutros,      DBEditPrincipioAtivo,
                                 ListaLaboratorio,    ListaFornecedor,   ListaClassePreco,  ListaSecao,
                                 ListaSubsecao};
    // setTabOrder links one pair at a time, so the pairs are chained in list order: first to
    // second, second to third. The loop starts at 1 because each step looks back at the control
    // before it.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // The price arithmetic of the fields left.
    for (QLineEdit *e : {DBEditPrecoCusto, DBEditLucro}) {
        connect(e, &QLineEdit::editingFinished, this, safeSlot(this, [this] {
                    // RegraPrecos is a plain function pointer, so the register is bound by a
                    // lambda without captures, which converts to one. With CadastroPrecos::Produto
                    // a cost of 10 and a margin of 30 give a price of 13; with no margin and a
                    // price of 13 the margin becomes (13 - 10) x 100 / 10 = 30.
                    const RegraPrecos regra = [](PrecosCatalogo &precos) {
                        return saiCustoOuMargem(precos, CadastroPrecos::Produto);
                    };
                    // The result tells whether the row was being edited, not whether a discount
                    // was refused. linhaMudou does nothing during an edit, so the weighing
                    // controls are brought in line with the row's current code here.
                    if (saiCampoPreco(TBProdutos, regra))
                        aplicaPesagem();
                }));
    }
    // PrecosCatalogo has no Farmácia Popular column, so leaving that field computes the margin and
    // the promotions from PRECOVENDA as it stands.
    for (QLineEdit *e : {DBEditPrecoVenda, DBEditPrecoFarmaciaPopular})
        connect(e, &QLineEdit::editingFinished, this,
                safeSlot(this, [this] { saiCampoPreco(TBProdutos, saiPrecoVenda); }));
    // After the field took the type chosen.
    connect(ComboTributacao, &QComboBox::currentTextChanged, this, safeSlot(this, [this] { aplicaTributacao(); }));
    connect(ListaClassePreco, &ListaConsulta::escolhido, this, safeSlot(this, [this] { classeEscolhidaNoProduto(); }));
    // The choice goes through classeDoProdutoEscolhida and not straight to abreSubclasses, because
    // the subclass stored in the row may have to be cleared as well.
    connect(ListaSecao, &ListaConsulta::escolhido, this, safeSlot(this, [this] { classeDoProdutoEscolhida(); }));
    // A QLabel has no click signal; eventFilter catches the mouse press on it and calls
    // EstoqueClick.
    LabelEstoqueAtual->installEventFilter(this);
}

// Builds two groups over the same product row. Both edit INICIOPROM, FINALPROM, DESCPROMVISTA and
// PRECOPROMVISTA, and the general group adds the two credit columns. aplicaPesagem shows exactly
// one of them, so a value typed in one group is the value the other would show.
void TCadProduto::montaPromocao()
{
    auto *p = new QWidget(PageControl1);
    auto *coluna = new QVBoxLayout(p);

    GrupoPesagem = new QGroupBox(QStringLiteral("Promoção de Produto de Pesagem"), p);
    GrupoPesagem->setObjectName(QStringLiteral("GrupoPesagem"));
    auto *gp = new QGridLayout(GrupoPesagem);
    DBEditInicioPesagem = edit(GrupoPesagem, produto::InicioProm, Data);
    DBEditFimPesagem = edit(GrupoPesagem, produto::FinalProm, Data);
    DBEditDescontoPesagem = edit(GrupoPesagem, produto::DescPromVista, Dinheiro);
    DBEditPrecoPesagem = edit(GrupoPesagem, produto::PrecoPromVista, Dinheiro);
    poe(gp, 0, 0, 1, QStringLiteral("Início da Promoção"), DBEditInicioPesagem);
    poe(gp, 0, 1, 1, QStringLiteral("Final da Promoção"), DBEditFimPesagem);
    poe(gp, 1, 0, 1, QStringLiteral("DESCONTO PROMOCIONAL"), DBEditDescontoPesagem);
    poe(gp, 1, 1, 1, QStringLiteral("PREÇO PROMOCIONAL"), DBEditPrecoPesagem);

    GrupoPromocao = new QGroupBox(QStringLiteral("Promoção"), p);
    GrupoPromocao->setObjectName(QStringLiteral("GrupoPromocao"));
    auto *gn = new QGridLayout(GrupoPromocao);
    DBEditInicioProm = edit(GrupoPromocao, produto::InicioProm, Data);
    DBEditFimProm = edit(GrupoPromocao, produto::FinalProm, Data);
    DBEditDescVista = edit(GrupoPromocao, produto::DescPromVista, Dinheiro);
    DBEditDescPrazo = edit(GrupoPromocao, produto::DescPromPrazo, Dinheiro);
    DBEditPromVista = edit(GrupoPromocao, produto::PrecoPromVista, Dinheiro);
    DBEditPromPrazo = edit(GrupoPromocao, produto::PrecoPromPrazo, Dinheiro);
    poe(gn, 0, 0, 1, QStringLiteral("Início da Promoção"), DBEditInicioProm);
    poe(gn, 0, 1, 1, QStringLiteral("Final da Promoção"), DBEditFimProm);
    poe(gn, 1, 0, 1, QStringLiteral("Desconto Promocional à Vista"), DBEditDescVista);
    poe(gn, 1, 1, 1, QStringLiteral("Desconto Promocional a Prazo"), DBEditDescPrazo);
    poe(gn, 2, 0, 1, QStringLiteral("Preço Prom. à Vista"), DBEditPromVista);
    poe(gn, 2, 1, 1, QStringLiteral("Preço Prom. a Prazo"), DBEditPromPrazo);

    coluna->addWidget(GrupoPesagem);
    coluna->addWidget(GrupoPromocao);
    coluna->addStretch(1);
    PageControl1->addTab(p, QStringLiteral("Promoção"));

    // With a sale price of 10.00, a discount of 15 gives 10.00 - 1.50 = 8.50 in the promotional
    // price. The one rule covers cash and credit, so the three fields share it.
    for (QLineEdit *e : {DBEditDescontoPesagem, DBEditDescVista, DBEditDescPrazo})
        connect(e, &QLineEdit::editingFinished, this,
                safeSlot(this, [this] { saiCampoPreco(TBProdutos, saiDesconto); }));
    // The price typed can change when the field is left, because the discount is cut to two
    // decimals and the price computed again from it. With a sale price of 1000.00 and 666.67
    // typed, the ratio 66.667 is cut to 66.66, the discount becomes 33.34 and the stored price
    // 666.60.
    for (QLineEdit *e : {DBEditPrecoPesagem, DBEditPromVista, DBEditPromPrazo})
        connect(e, &QLineEdit::editingFinished, this,
                safeSlot(this, [this] { saiCampoPreco(TBProdutos, saiPrecoPromocional); }));
}

// Builds the trace page: two dates, a choice between entries and exits, and one grid for each
// direction. Both grids share the space, and recarregaRastreamento shows the one that belongs to
// the radio button ticked.
void TCadProduto::montaRastreamento()
{
    auto *p = new QWidget(PageControl1);
    auto *coluna = new QVBoxLayout(p);
    auto *linha = new QHBoxLayout;
    const auto data = [&](const char *nome, const QString &rotulo) {
        auto *e = new QLineEdit(p);
        e->setObjectName(QLatin1String(nome));
        // The mask keeps its two slashes in the text even when no digit has been typed, which is
        // why dataDigitada counts digits and not characters.
        e->setInputMask(QStringLiteral("99/99/9999"));
        auto *legenda = new QLabel(rotulo, p);
        legenda->setBuddy(e);
        linha->addWidget(legenda);
        linha->addWidget(e);
        // textEdited is emitted for typing and not for setText, so the constructor can fill in
        // today's date without starting a query.
        connect(e, &QLineEdit::textEdited, this, safeSlot(this, [this, e] { dataDigitada(e); }));
        return e;
    };
    EditDataInicial = data("EditDataInicial", QStringLiteral("PERÍODO DE"));
    EditDataFinal = data("EditDataFinal", QStringLiteral("ATÉ"));
    RadioEntrada = new QRadioButton(QStringLiteral("Movimentação de Entrada"), p);
    RadioEntrada->setObjectName(QStringLiteral("RadioEntrada"));
    RadioSaida = new QRadioButton(QStringLiteral("Movimentação de Saída"), p);
    RadioSaida->setObjectName(QStringLiteral("RadioSaida"));
    // Ticked before the handlers below are connected, so the initial choice triggers no reload. It
    // has to agree with the grid hidden further down.
    RadioSaida->setChecked(true);
    linha->addSpacing(16);
    linha->addWidget(RadioEntrada);
    linha->addWidget(RadioSaida);
    linha->addStretch(1);
    coluna->addLayout(linha);

    GradeSaida = gradeLeitura(p, QStringLiteral("GradeSaida"));
    (new ModeloConsulta(QSaida,
                        {{colunas::QRastreamentoSaida::Data, QStringLiteral("Data"), Data, 80},
                         {colunas::QRastreamentoSaida::Hora, QStringLiteral("Hora"), {}, 60},
                         {colunas::QRastreamentoSaida::Quantidade, QStringLiteral("Quant."), Quantidade, 60},
                         {colunas::QRastreamentoSaida::PrecoUnitario, QStringLiteral("Vl.Unit"), Dinheiro, 70},
                         {colunas::QRastreamentoSaida::Subtotal, QStringLiteral("Subtotal"), Dinheiro, 70},
                         {colunas::QRastreamentoSaida::Desconto, QStringLiteral("Descto."), Dinheiro, 60},
                         {colunas::QRastreamentoSaida::PrecoTotal, QStringLiteral("Vl.Total"), Dinheiro, 70},
                         {colunas::QRastreamentoSaida::Vendedor, QStringLiteral("Vendedor"), {}, 120},
                         {colunas::QRastreamentoSaida::Tipo, QStringLiteral("Tipo"), {}, 50},
                         {colunas::QRastreamentoSaida::NumeroSerie, QStringLiteral("E.C.F."), {}, 80},
                         {colunas::QRastreamentoSaida::NumeroCOO, QStringLiteral("Cupom"), {}, 60},
                         {colunas::QRastreamentoSaida::Cancelamento, QStringLiteral("Data Canc."), {}, 80},
                         {colunas::QRastreamentoSaida::Responsavel, QStringLiteral("Canc.por"), {}, 100}},
                        GradeSaida))
        ->acompanha(*GradeSaida);
    GradeEntrada = gradeLeitura(p, QStringLiteral("GradeEntrada"));
    (new ModeloConsulta(QEntrada,
                        {{colunas::QRastreamentoEntrada::Data, QStringLiteral("Data"), Data, 80},
                         {colunas::QRastreamentoEntrada::CPFCNPJ, QStringLiteral("CPF/CNPJ"), {}, 120},
                         {colunas::QRastreamentoEntrada::Nome, QStringLiteral("Fornecedor"), {}, 160},
                         {colunas::QRastreamentoEntrada::NumeroNotaFiscal, QStringLiteral("N°Nota"), {}, 70},
                         {colunas::QRastreamentoEntrada::Quantidade, QStringLiteral("Quant."), Quantidade, 60},
                         {colunas::QRastreamentoEntrada::Fracionamento, QStringLiteral("Frac."), {}, 50},
                         {colunas::QRastreamentoEntrada::Saldo, QStringLiteral("Saldo"), Quantidade, 60},
                         {colunas::QRastreamentoEntrada::PrecoCusto, QStringLiteral("Vl.Custo"), Dinheiro, 70},
                         {colunas::QRastreamentoEntrada::Subtotal, QStringLiteral("Subtotal"), Dinheiro, 70},
                         {colunas::QRastreamentoEntrada::Desconto, QStringLiteral("Descto."), Dinheiro, 60},
                         {colunas::QRastreamentoEntrada::Total, QStringLiteral("Vl.Total"), Dinheiro, 70},
                         {colunas::QRastreamentoEntrada::Cancelado, QStringLiteral("Canc."), {}, 50},
                         {colunas::QRastreamentoEntrada::Operador, QStringLiteral("Operador"), {}, 120}},
                        GradeEntrada))
        ->acompanha(*GradeEntrada);
    GradeEntrada->hide();
    coluna->addWidget(GradeSaida, 1);
    coluna->addWidget(GradeEntrada, 1);
    PageControl1->addTab(p, QStringLiteral("Rastreamento"));

    for (QRadioButton *r : {RadioEntrada, RadioSaida})
        connect(r, &QRadioButton::toggled, this, safeSlot(this, [this](bool marcado) {
                    // Changing the choice emits toggled for both buttons, and the test on marcado
                    // lets just the newly ticked one act. On another page nothing is loaded, since
                    // aoMudarDePagina loads the trace when its page is opened.
                    if (marcado && PageControl1->currentIndex() == int(PaginaProduto::Rastreamento))
                        recarregaRastreamento();
                }));
}

// The page joins two kinds of data. The raw material the product can be converted into, the
// quantity and the own-manufacture box are columns of the product and are saved with it; the grid
// lists the composition, rows of TBMatPrimaProd with a life of their own.
void TCadProduto::montaMateriaPrima()
{
    auto *p = new QWidget(PageControl1);
    auto *g = new QGridLayout(p);
    ListaMateriaPrima = new ListaConsulta(p);
    ListaMateriaPrima->setObjectName(QStringLiteral("ListaMateriaPrima"));
    ListaMateriaPrima->fonte(QMateriaPrima, colunas::QMateriasPrimasLista::Codigo,
                             colunas::QMateriasPrimasLista::MateriaPrima);
    ListaMateriaPrima->liga(TBProdutos, produto::MateriaPrima);
    DBEditConversao = edit(p, produto::QuantidadeConversao, Quantidade);
    LabelUnidadeMateriaPrima = new QLabel(p);
    LabelUnidadeMateriaPrima->setObjectName(QStringLiteral("LabelUnidadeMateriaPrima"));
    DBCheckFabricacao = new QCheckBox(QStringLiteral("Fabricação Própria"), p);
    DBCheckFabricacao->setObjectName(QStringLiteral("DBCheckBoxFABRICACAOPROPRIA"));
    liga(produto::FabricacaoPropria, *DBCheckFabricacao);
    poe(g, 0, 0, 2, QStringLiteral("Permitir conversão em matéria-prima como"), ListaMateriaPrima);
    poe(g, 0, 2, 1, QStringLiteral("Converter cada unid. em"), DBEditConversao);
    // poe puts the controls of its row 0 in grid row 1, so the unit and the check box go there
    // directly to stand level with them.
    g->addWidget(LabelUnidadeMateriaPrima, 1, 3);
    g->addWidget(DBCheckFabricacao, 1, 4);

    GradeComposicao = gradeLeitura(p, QStringLiteral("GradeComposicao"));
    (new ModeloConsulta(TBMatPrimaProd,
                        {{colunas::TBMatPrimaProd::NomeMateriaPrima, QStringLiteral("Matéria Prima"), {}, 320},
                         {colunas::TBMatPrimaProd::Quantidade, QStringLiteral("Quantidade"), Quantidade, 90}},
                        GradeComposicao))
        ->acompanha(*GradeComposicao);
    g->addWidget(GradeComposicao, 2, 0, 1, 5);
    BtnAdicionaMateriaPrima = new QPushButton(QStringLiteral("Adicionar Matéria Prima"), p);
    BtnAdicionaMateriaPrima->setObjectName(QStringLiteral("BtnAdicionaMateriaPrima"));
    BtnExcluiMateriaPrima = new QPushButton(QStringLiteral("Excluir Matéria Prima Selecionada"), p);
    BtnExcluiMateriaPrima->setObjectName(QStringLiteral("BtnExcluiMateriaPrima"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnAdicionaMateriaPrima);
    botoes->addWidget(BtnExcluiMateriaPrima);
    botoes->addStretch(1);
    g->addLayout(botoes, 3, 0, 1, 5);
    g->setRowStretch(2, 1);
    PageControl1->addTab(p, QStringLiteral("Matéria Prima"));

    connect(ListaMateriaPrima, &ListaConsulta::escolhido, this, safeSlot(this, [this] { mostraUnidadeMateriaPrima(); }));
    connect(BtnAdicionaMateriaPrima, &QPushButton::clicked, this, safeSlot(this, [this] { AdicionaMateriaPrima(); }));
    connect(BtnExcluiMateriaPrima, &QPushButton::clicked, this, safeSlot(this, [this] { ExcluiMateriaPrima(); }));
}

// A row whose code is NULL, such as a product just being inserted, gives an empty text, so callers
// need no NULL check of their own.
QString TCadProduto::codigo() const
{
    return fb::toText(TBProdutos.campo(produto::Codigo)).value_or(QString());
}

// --- Search and filters ---

void TCadProduto::filtroMudou()
{
    // FiltraProdutos works on the same dataset that holds the edit, so a pending change has to be
    // settled first. When resolvePendencia returns false the filter is not applied.
    if (!resolvePendencia())
        return;
    FiltroProdutos filtro;
    if (CheckFiltraClasse->isChecked()) {
        filtro.classe = codigoDe(*ListaFiltroClasse);
        // A subclass counts just inside a class that is both ticked and chosen. With the class box
        // ticked but no class in the list, neither criterion is set, whatever the subclass box
        // says.
        if (filtro.classe && CheckFiltraSubclasse->isChecked())
            filtro.subclasse = codigoDe(*ListaFiltroSubclasse);
    }
    filtro.somenteComEstoque = CheckSomenteEstoque->isChecked();
    // The text of the search box goes along, so changing a filter keeps the search already typed.
    FiltraProdutos(dm_, TBProdutos, filtro, EditPesquisa->text());
}

// --- Pages ---

void TCadProduto::linhaMudou()
{
    // A product being edited keeps its page as it is.
    if (!TBProdutos.editando())
        aoMudarDePagina(PageControl1->currentIndex());
}

// Refreshes what the page on view needs for the current product. The trace and composition queries
// run just while their own page is current, so going through products on another page does not
// cost a query for each row; a page opened later loads its data then.
void TCadProduto::aoMudarDePagina(int pagina)
{
    // (Adding the pages selects the first.)
    if (!montado_)
        return;
    switch (PaginaProduto(pagina)) {
    case PaginaProduto::Dados:
        aplicaTributacao();
        break;
    case PaginaProduto::Rastreamento:
        recarregaRastreamento();
        break;
    case PaginaProduto::MateriaPrima: {
        Consulta &composicao = TBMatPrimaProd;
        composicao.parametro(QStringLiteral("PRODUTO"), codigo());
        composicao.abre();
        break;
    }
    // Nothing to load: the promotion fields are bound to the product row itself.
    case PaginaProduto::Promocao:
        break;
    }
    // Runs whichever page is current, because the controls it switches lie on two of them, the
    // product data and the promotion.
    aplicaPesagem();
}

// Switches the controls that depend on whether the product is sold by weight, judged from the code
// now in the row. A weighed product shows the scale shortcut, any other the fractioning. valida
// relies on the same switch to find the discount field to focus.
void TCadProduto::aplicaPesagem()
{
    const bool pesado = produtoPesado(codigo());
    LabelAtalho->setVisible(pesado);
    DBEditAtalho->setVisible(pesado);
    LabelFracionamento->setVisible(!pesado);
    DBEditFracionamento->setVisible(!pesado);
    // The two visibility conditions are exact opposites, so one group is always chosen. A weighed
    // product gets its own group unless the setting is Y, in which case it uses the general one
    // with cash and credit.
    const bool exibe = exibeDescontoPesagem_ == QLatin1String("Y");
    GrupoPesagem->setVisible(pesado && !exibe);
    GrupoPromocao->setVisible(!pesado || exibe);
}

// Shows the rate and the reduction according to the chosen tax type. While browsing it stops
// there; during an edit it also clears the columns that the type does not use.
void TCadProduto::aplicaTributacao()
{
    const int posicao = ComboTributacao->currentIndex() - 1; // the first entry is blank
    const bool aliquota = tributacaoComAliquota(posicao);
    const bool reducao = tributacaoComReducao(posicao);
    LabelAliquota->setVisible(aliquota);
    DBEditAliquota->setVisible(aliquota);
    LabelReducao->setVisible(reducao);
    DBEditReducao->setVisible(reducao);
    Consulta &produtos = TBProdutos;
    if (!produtos.editando())
        return;
    // Writes when the column is NULL or not zero. A second call then finds zero and leaves the row
    // untouched, so calling this repeatedly causes no further changes.
    const auto zera = [&](const char *coluna) {
        const QString nome = QLatin1String(coluna);
        const std::optional<Money> valor = fb::toMoney(produtos.campo(nome));
        if (!valor || *valor != Money())
            produtos.setCampo(nome, fb::toValue(Money()));
    };
    // Without this a rate that is no longer visible would be saved: going from a type with a rate
    // of 18 to one without a rate sets ALIQUOTA to 0.
    if (!aliquota)
        zera("ALIQUOTA");
    if (!reducao)
        zera("BASECALCULO");
}

void TCadProduto::mostraEstoque()
{
    // A NULL stock is displayed as 0.000 instead of a blank; the row itself is not changed.
    const fb::Value &estoque = TBProdutos.campo(produto::EstoqueAtual);
    LabelEstoqueAtual->setText(formataCampo(fb::isNull(estoque) ? fb::toValue(Quantity()) : estoque, Quantidade));
}

void TCadProduto::mostraUnidadeMateriaPrima()
{
    // Stays empty when no raw material is chosen or its code is not among the loaded rows, which
    // clears the unit of the previous product from the label.
    QString unidade;
    const fb::Value materia = ListaMateriaPrima->valor();
    if (!fb::isNull(materia)) {
        // The unit is looked up in the rows already loaded, without another query. Codes are
        // compared by their display text, so the two values need not be of the same type.
        for (const fb::Row &linha : QMateriaPrima.linhas()) {
            if (fb::displayText(linha[colunas::QMateriasPrimasLista::Codigo]) == fb::displayText(materia))
                unidade = linha.string(colunas::QMateriasPrimasLista::Unidade);
        }
    }
    LabelUnidadeMateriaPrima->setText(unidade);
}

void TCadProduto::abreSubclasses()
{
    // The subclasses of the product's class.
    const fb::Value &secao = TBProdutos.campo(produto::Secao);
    // This runs at each change of the product's data, so the query is left alone when it is
    // already open for the same class. The NULL comparison is there because two display texts can
    // agree although one value is NULL and the other is not.
    if (QSubsecao.aberta() && fb::displayText(QSubsecao.valorParametro(QStringLiteral("SECAO"))) == fb::displayText(secao)
        && fb::isNull(QSubsecao.valorParametro(QStringLiteral("SECAO"))) == fb::isNull(secao))
        return;
    QSubsecao.fecha();
    QSubsecao.parametro(QStringLiteral("SECAO"), secao);
    QSubsecao.abre();
}

void TCadProduto::classeDoProdutoEscolhida()
{
    // A subclass of another class is no subclass of this one.
    abreSubclasses();
    // Read after abreSubclasses, which has loaded the list for the new class. While browsing, or
    // with no subclass, there is nothing to clear.
    const fb::Value subclasse = TBProdutos.campo(produto::Subsecao);
    if (!TBProdutos.editando() || fb::isNull(subclasse))
        return;
    // If the class goes from 3 to 5 and the row still holds subclass 12, which is not listed under
    // 5, the subclass becomes NULL. A subclass found in the new list is kept.
    const std::vector<fb::Row> &subclasses = QSubsecao.linhas();
    if (std::none_of(subclasses.begin(), subclasses.end(), [&](const fb::Row &linha) {
            return fb::displayText(linha[colunas::QSubsecoesDaSecao::Codigo]) == fb::displayText(subclasse);
        }))
        TBProdutos.setCampo(produto::Subsecao, fb::Value{});
}

// --- Trace ---

void TCadProduto::recarregaRastreamento()
{
    // Both dates are parsed again at each call, so the callers pass nothing and may call this
    // while one of them is still half typed.
    const QDate de = QDate::fromString(EditDataInicial->text(), QStringLiteral("dd/MM/yyyy"));
    const QDate ate = QDate::fromString(EditDataFinal->text(), QStringLiteral("dd/MM/yyyy"));
    const bool entrada = RadioEntrada->isChecked();
    // The grids are switched before the dates are tested, so the radio buttons change the view
    // even when a date is invalid. In that case no query runs and the grid shown keeps the rows it
    // had.
    GradeEntrada->setVisible(entrada);
    GradeSaida->setVisible(!entrada);
    if (!de.isValid() || !ate.isValid())
        return;
    // Just the direction on view is queried; the other is loaded when its button is ticked.
    if (entrada)
        AbreRastreamento(QEntrada, de, ate, codigo());
    else
        AbreRastreamento(QSaida, de, ate, codigo());
}

void TCadProduto::dataDigitada(QLineEdit *e)
{
    // This runs at each keystroke, so a date still being typed has to pass in silence. With eight
    // digits it is complete: 31/02/2024 is then refused with a notice and the focus goes back to
    // the field, while a real date reloads the trace.
    QString digitos = e->text();
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digitos.size() != 8)
        return;
    if (!QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")).isValid()) {
        showNotice(MensagemDataInvalida);
        e->setFocus();
        return;
    }
    recarregaRastreamento();
}

// --- Prices ---

void TCadProduto::classeEscolhidaNoProduto()
{
    // Copying happens during an edit and with a class chosen. Emptying the list therefore leaves
    // the prices of the product as they are.
    if (TBProdutos.editando() && !fb::isNull(ListaClassePreco->valor()))
        CopiaClasseParaProduto(QClassePrecos, TBProdutos);
}

// --- Grava, Exclui, closing ---

QWidget *TCadProduto::primeiroCampo()
{
    return DBEditCodigo;
}

void TCadProduto::aoInserir()
{
    // An explicit N gives a new product a definite answer instead of a NULL in the column behind
    // the check box.
    TBProdutos.setCampo(produto::FabricacaoPropria, QStringLiteral("N"));
}

QWidget *TCadProduto::controleDoCampo(const QString &campo) const
{
    // isHidden tells whether the group itself was hidden by aplicaPesagem. isVisible would not do:
    // it is also false while another page of the tab control is in front, and the discount would
    // then be looked for in the wrong group.
    const bool grupoPesagem = !GrupoPesagem->isHidden();
    const std::pair<const char *, QWidget *> controles[] = {
        {"CODIGO", DBEditCodigo},
        {"PRODUTO", DBEditProduto},
        {"PRECOVENDA", DBEditPrecoVenda},
        {"UNIDADE", DBEditUnidade},
        {"TRIBUTACAO", ComboTributacao},
        {"ALIQUOTA", DBEditAliquota},
        {"BASECALCULO", DBEditReducao},
        {"QUANTIDADECONVERSAO", DBEditConversao},
        {"MATERIAPRIMA", ListaMateriaPrima},
        {"DESCPROMVISTA", grupoPesagem ? DBEditDescontoPesagem : DBEditDescVista},
        {"DESCPROMPRAZO", DBEditDescPrazo},
    };
    // A column without an entry falls through to nullptr, which valida passes on to recusa
    // unchanged. A new check in VerificaProduto needs an entry here if its field is to be found.
    for (const auto &[nome, controle] : controles) {
        if (campo == QLatin1String(nome))
            return controle;
    }
    return nullptr;
}

void TCadProduto::valida()
{
    // The discount refused is focused in the group the code being saved shows.
    aplicaPesagem();
    // VerificaProduto reports one failure with a column name and a message; the name is turned
    // into the control on the page here, so the check itself knows no widgets.
    if (const std::optional<FalhaCadastro> falha = VerificaProduto(TBProdutos))
        recusa(controleDoCampo(falha->campo), falha->mensagem);
}

bool TCadProduto::antesDeGravar()
{
    // A blank auxiliary code is no code: NULL, which the unique key allows
    // for any number of products.
    Consulta &produtos = TBProdutos;
    const fb::Value &auxiliar = produtos.campo(produto::CodigoAuxiliar);
    // A code made just of spaces also counts as blank. The trimming serves the test alone: a code
    // with text in it is stored as it was typed.
    if (!fb::isNull(auxiliar) && fb::toText(auxiliar).value_or(QString()).trimmed().isEmpty())
        produtos.setCampo(produto::CodigoAuxiliar, fb::Value{});
    return true;
}

void TCadProduto::falhaAoGravar(const std::exception &erro)
{
    const QString texto = exceptionText(erro);
    const QString mensagem = mensagemFalhaGravacaoProduto(texto);
    // An unchanged text means that no wording of the register's own applied, so the raw failure is
    // shown as an error. A text that was replaced is something the user can act on and appears as
    // a notice.
    if (mensagem == texto)
        showError(mensagem);
    else
        showNotice(mensagem);
}

void TCadProduto::excluiRegistro()
{
    ExcluiProduto(dm_, TBProdutos);
}

void TCadProduto::aoFechar()
{
    // Going back to page 0 leaves the form on the product data, the page it starts on.
    selecionaPagina(0);
}

// --- The other buttons ---

void TCadProduto::AtribuiClasse()
{
    // Works on the products in the list, not on the current one, so the filters and the search
    // decide how far it reaches. Leaving at any of the steps below assigns nothing.
    Consulta &produtos = TBProdutos;
    if (!produtos.aberta() || produtos.vazia()) {
        showNotice(MensagemNenhumProdutoSelecionado);
        return;
    }
    if (!resolvePendencia())
        return;
    // Asked after the pending edit is settled, because ending an insert can change the number of
    // products that the question quotes.
    if (!askYesNo(PerguntaAtribuicaoClasse(produtos.quantidade())))
        return;
    // classePreco_ is handed to the dialog and, after Ok, to the assignment, so it carries the
    // choice from one to the other. As a member it outlives the dialog.
    TSelClassePrecos selecao(dm_, classePreco_, this);
    if (DialogHost::exec(selecao) != ModalResult::Ok)
        return;
    AtribuiClassePrecos(dm_, TBProdutos, classePreco_);
}

void TCadProduto::EstoqueClick()
{
    // The permission is tested before the pending edit is touched: a user without the
    // ADMINISTRADOR right, or a session without a user, gets the notice and the edit goes on as it
    // was.
    const std::optional<UsuarioSessao> &usuario = dm_.usuarioSessao();
    if (!usuario || !usuario->direito(QStringLiteral("ADMINISTRADOR"))) {
        showNotice(MensagemSemPermissao);
    } else if (TBProdutos.linhaAtual() && resolvePendencia()) {
        // The stock of a product as it is stored.
        TAlteraEstoque correcao(dm_, TBProdutos, this);
        DialogHost::exec(correcao);
    }
    // The focus goes to the search box on each of the branches above, also after a refusal or when
    // there was no row to correct.
    EditPesquisa->setFocus();
}

void TCadProduto::AdicionaMateriaPrima()
{
    // The composition belongs to a stored product.
    if (!TBProdutos.linhaAtual() || !resolvePendencia())
        return;
    // The form is opened by its class name, so this file needs no header for it. The composition
    // is read again after Ok, since the new row was not added through TBMatPrimaProd here.
    if (ChamaFormulario(QStringLiteral("TPesqProdutos"), ModoFormulario::Modal, this) == ModalResult::Ok)
        TBMatPrimaProd.atualiza();
}

void TCadProduto::ExcluiMateriaPrima()
{
    Consulta &composicao = TBMatPrimaProd;
    // The composition is opened when its page is first shown, so a dataset that is still closed is
    // treated like an empty one and gets the same notice.
    if (!composicao.aberta() || composicao.vazia()) {
        showNotice(MensagemSemComposicao);
        return;
    }
    // Deletes the composition row the dataset stands on, which is the one selected in the grid
    // that follows it.
    if (askYesNo(QStringLiteral("Confirma a exclusão ???")))
        composicao.exclui();
}

void TCadProduto::AtualizaBalanca()
{
    // Declared outside the try block so that the handler can still reach it and close the progress
    // window.
    ProgressoAberto progresso(this, QStringLiteral("Exportando Dados"));
    try {
        const QString pasta = PastaBalanca(DolveroConfig(dm_.pastaPrograma()), dm_.pastaPrograma());
        // The callback holds progresso by reference; the object lives until the end of this
        // method, beyond the export call.
        ExportaBalanca(dm_, pasta, QDate::currentDate(),
                       [&progresso](int feitos, int total) { progresso.posicao(feitos, total); });
    } catch (const std::exception &erro) {
        // Closed before the message, so the progress window is gone when the error is shown.
        progresso.fecha();
        showError(exceptionText(erro));
    }
}

bool TCadProduto::eventFilter(QObject *alvo, QEvent *event)
{
    // Returning true ends the handling of the press here. The call goes through guardHandler
    // because an exception must not leave an event handler into Qt's event loop. Other events, and
    // those of other objects, go on to the base class.
    if (alvo == LabelEstoqueAtual && event->type() == QEvent::MouseButtonPress) {
        guardHandler(this, [this] { EstoqueClick(); });
        return true;
    }
    return FormularioCadastro::eventFilter(alvo, event);
}

} // namespace dolvero::retaguarda
