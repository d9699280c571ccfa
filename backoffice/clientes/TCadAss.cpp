/*
 * Shows and edits the customer register, with pages for the customer's own data, authorised
 * persons, discounts and account. The constructor creates the queries, builds the pages over them
 * and connects the signals; the first show then loads the lists. Moves, saves, cancels and page
 * changes lead to atualizaPagina, which binds the code from clienteAtual to the query behind a
 * page and reopens it. The buttons of the account pages work on the current row of their list. The
 * open-instalment page first brings the fines up to date in a transaction of its own, then reads
 * the list and its totals.
 */
#include "backoffice/clientes/TCadAss.h"

#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/clientes/ConsultasClientes.h"
#include "backoffice/clientes/TDetBoleto.h"
#include "backoffice/clientes/TDetalhes.h"
#include "backoffice/cobranca/EnvioBoletos.h"
#include "backoffice/cobranca/RelatorioBoleto.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/dialogos/QuadroFoto.h"
#include "backoffice/dialogos/TCapFoto.h"
#include "common/cadastro/AlteracoesPendentes.h"
#include "common/cadastro/DetalheCadastro.h"
#include "common/cadastro/GravaSemDuplicar.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/dados/RepeteTransacao.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/texto/BackOfficeText.h"
#include "common/consulta/FormatoCampo.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace dolvero::retaguarda {

const QString TCadAss::MensagemContasEmAberto =
    QStringLiteral("Este cliente não pode ser excluído por possuir contas em aberto!!!");
const QString TCadAss::MensagemEmailEnviado = QStringLiteral("E-mail enviado com sucesso !!!");
// EnviarEmailClick shows this text in two cases: the customer has no address, or the sending ends
// in ErroEnvioEmail.
const QString TCadAss::MensagemEmailInvalido = QStringLiteral("O E-mail do cliente é inválido !!!");
// ReimprimirClick asks this when the slip's Quitado is "Y"; another answer than yes ends the
// reprint.
const QString TCadAss::PerguntaReimpressaoQuitada =
    QStringLiteral("Esta cobrança já está quitada. Deseja fazer a reimpressão ?");

namespace {

// The button is created without a parent; the layout it is added to later gives it one, and with
// it an owner.
QPushButton *botaoAvulso(const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// Ties a reading grid to its query through a model, so the rest of the form just reopens the query
// and does not fill a grid by hand. dono may be null, as in the calls below, when a layout adopts
// the grid afterwards.
QTableView *grade(QWidget *dono, const char *nome, Consulta &consulta, std::vector<ColunaGrade> colunas)
{
    QTableView *g = gradeLeitura(dono, QLatin1String(nome));
    (new ModeloConsulta(consulta, std::move(colunas), g))->acompanha(*g);
    return g;
}

// A page laid out top to bottom (the account views).
QVBoxLayout *corpoDaPagina(QTabWidget *paginas, const QString &titulo)
{
    // addTab appends, so the moment of this call decides the index of the page.
    auto *pagina = new QWidget(paginas);
    paginas->addTab(pagina, titulo);
    return new QVBoxLayout(pagina);
}


} // namespace

// The order in the body matters: the queries come first because the page builders dereference
// them, and the signals come last because their handlers use the widgets of the pages.
TCadAss::TCadAss(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBClientes, parent)
    , dm_(dm)
    , transacaoMulta_(dm.IBDolvero, QStringLiteral("IBTRetornaDebito"), fb::TransactionOptions::readWrite(), false)
{
    setObjectName(QStringLiteral("CadAss"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    mensagemExclusao = QStringLiteral("Confirma a exclusão ?");
    perguntaAoMudarDePagina = true;
    montaPesquisa(u"Digite o código ou nome do cliente",
                  {{colunas::TBClientes::Codigo, u"Código", 70},
                   {colunas::TBClientes::Nome, u"Nome", 320},
                   {colunas::TBClientes::CIC, u"C.P.F./C.N.P.J."}});

    // The queries are created with the form as owner. None is opened here; showEvent, the page
    // refreshes and the handlers open them when their rows are needed.
    TBPesAutor = &dm.cria(consultas::TBPesAutor, *this);
    TBDescontoClientes = &dm.cria(consultas::TBDescontoClientes, *this);
    QConvenios = &dm.cria(consultas::QConveniosLista, *this);
    QSubsecoes = &dm.cria(consultas::QSubsecoesLista, *this);
    QFicha = &dm.cria(consultas::QFicha, *this);
    QBoletos = &dm.cria(consultas::QBoletosCliente, *this);
    QRecibos = &dm.cria(consultas::QRecibosCliente, *this);
    QParcelas = &dm.cria(consultas::QParcelasCliente, *this);
    // This query alone is created on transacaoMulta_, apart from the transaction of the others.
    // MostraParcelas can thus begin and finish the update of the fines without ending the
    // transaction the lists are read in.
    ProcRetornaDebito = &dm.cria(consultas::ProcRetornaDebito, *this, transacaoMulta_);

    // The order of these calls gives the order of the tabs. atualizaPagina and showEvent choose
    // pages by index, through constants such as Ficha and Boletos, so a page that is moved or
    // inserted here needs those constants to move with it.
    montaDadosPessoais();
    montaEndereco();
    montaPessoas();
    montaDescontos();
    montaFicha();
    montaBoletos();
    montaParcelas();

    // Another customer, or one saved or cancelled: the pages show it as it now is.
    connect(&consulta(), &Consulta::posicaoMudou, this, safeSlot(this, [this] { mostraClienteAtual(); }));
    connect(&consulta(), &Consulta::estadoMudou, this, safeSlot(this, [this] { mostraClienteAtual(); }));
    // A move among the authorised persons concerns the photos alone, not the lists. It is ignored
    // while the window is hidden, because showEvent queues the first load of the photos itself.
    connect(TBPesAutor, &Consulta::posicaoMudou, this, safeSlot(this, [this] {
                if (isVisible())
                    atualizaFotos();
            }));
    // Choosing the page here loads no list, since aoMudarDePagina does nothing while the window is
    // hidden; showEvent does the first load.
    selecionaPagina(DadosPessoais);
    // The window opens as wide as its widest list needs.
    for (QTableView *g : {DBGrid1, GridDescontos, GridFicha, GridBoletos, GridRecibos, GridParcelas})
        mostraTodasAsColunas(*g);
    resize(860, 760);
}

// C++ destroys the members right after this body, and the children of a widget later, in the base
// class destructor. Left to that order, the statement would outlive transacaoMulta_, which it runs
// on. Deleting a child also takes it off its parent's list, so it is not deleted twice.
TCadAss::~TCadAss()
{
    // Its transaction is a member: the statement goes first.
    delete ProcRetornaDebito;
}

void TCadAss::montaDadosPessoais()
{
    // Created before the fields, but placed on the page further down, once the agreement lookup
    // exists.
    BtnLimpaConvenio = botaoAvulso("BtnLimpaConvenio", QStringLiteral("X"));
    BtnLimpaConvenio->setMaximumWidth(32);
    PaginaCadastro &p = pagina(u"Dados Pessoais");
    // The order of the chain is the order of the fields. The calls that receive the address of a
    // member hand back the editor they create, for code that needs it later: DBEditCIC for
    // CIC_Exit, DBLookupConvenio for LimpaConvenioClick. formato and inicial come right after the
    // field they apply to, so a new field must not be put between them.
    p.texto(colunas::TBClientes::Nome, u"Nome do Cliente", &DBEditNome)
        .data(colunas::TBClientes::Nascimento, u"Nascimento", &DBEditNascimento)
        .texto(colunas::TBClientes::Matricula, u"N° Controle")
        .data(colunas::TBClientes::DataAbertura, u"Inscrição")
        .consulta(colunas::TBClientes::Convenios, u"Convênio", *QConvenios, colunas::QConveniosLista::Codigo,
                  colunas::QConveniosLista::Nome, &DBLookupConvenio)
        .texto(colunas::TBClientes::DiaVencimento, u"Dia Vencimento")
        .texto(colunas::TBClientes::LimiteDeCompra, u"Lim. de Compra").formato(Dinheiro)
        .texto(colunas::TBClientes::Obsevacoes, u"Observações")
        .texto(colunas::TBClientes::CIC, u"CPF/CNPJ", &DBEditCIC)
        .texto(colunas::TBClientes::RG, u"Insc.Est./RG")
        .marca(colunas::TBClientes::BloqueiaCliente, u"BLOQUEAR CLIENTE")
        .inicial(u"N");
    DBLookupConvenio->setObjectName(QStringLiteral("DBLookupConvenio"));
    // The "X" beside the agreement, on its line.
    if (auto *campos = qobject_cast<QFormLayout *>(p.widget()->layout())) {
        // The row has to be asked for before removeWidget, after which the layout no longer knows
        // the lookup. The row itself stays with its label, and setWidget below puts the frame with
        // both controls into its empty field cell.
        int linha = -1;
        QFormLayout::ItemRole papel;
        campos->getWidgetPosition(DBLookupConvenio, &linha, &papel);
        campos->removeWidget(DBLookupConvenio);
        auto *quadro = new QWidget(p.widget());
        auto *convenio = new QHBoxLayout(quadro);
        // Without its own margins the frame lines up with the fields above and below it.
        convenio->setContentsMargins(0, 0, 0, 0);
        DBLookupConvenio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        convenio->addWidget(DBLookupConvenio, 1);
        convenio->addWidget(BtnLimpaConvenio);
        campos->setWidget(linha, QFormLayout::FieldRole, quadro);
    }
    connect(BtnLimpaConvenio, &QPushButton::clicked, this, safeSlot(this, [this] { LimpaConvenioClick(); }));
    // editingFinished comes on Enter or when the field loses focus, so the mask is applied to the
    // complete number and not at each keystroke.
    connect(DBEditCIC, &QLineEdit::editingFinished, this, safeSlot(this, [this] { CIC_Exit(); }));

    const QuadroFoto foto = quadroFoto(QStringLiteral("ImageCliente"), QStringLiteral("BtnBuscaFoto"),
                                       QStringLiteral("Busca a Foto"), QStringLiteral("BtnExcluiFoto"),
                                       QStringLiteral("Exclui a Foto"));
    ImageCliente = foto.imagem;
    BtnBuscaFoto = foto.busca;
    BtnExcluiFoto = foto.exclui;
    p.controle(u"Foto", foto.quadro);
    // The same two handlers serve both photo frames: false means the customer, true the authorised
    // person of the page that montaPessoas builds.
    connect(BtnBuscaFoto, &QPushButton::clicked, this, safeSlot(this, [this] { BuscaFotoClick(false); }));
    connect(BtnExcluiFoto, &QPushButton::clicked, this, safeSlot(this, [this] { ExcluiFotoClick(false); }));
    // Both start disabled, until mostraFoto knows the folder, the record and whether there is a
    // photo.
    BtnBuscaFoto->setEnabled(false);
    BtnExcluiFoto->setEnabled(false);
}

void TCadAss::montaEndereco()
{
    // The two blocks share captions such as Endereço, Bairro and CEP, so the bold headings are
    // what tells home from company. They are plain labels, placed as controls without a caption.
    PaginaCadastro &p = pagina(u"Endereço");
    auto *residencial = new QLabel(QStringLiteral("<b>Endereço Residencial</b>"));
    p.controle({}, residencial)
        .texto(colunas::TBClientes::EnderecoResidencial, u"Endereço")
        .texto(colunas::TBClientes::BairroResidencial, u"Bairro")
        .texto(colunas::TBClientes::CidadeResidencial, u"Cidade")
        .texto(colunas::TBClientes::EstadoResidencial, u"Estado")
        .texto(colunas::TBClientes::CEPResidencial, u"CEP")
        .texto(colunas::TBClientes::TelefoneResidencial, u"Telefone Fixo")
        .texto(colunas::TBClientes::Celular, u"Celular")
        .texto(colunas::TBClientes::Email, u"E-mail");
    auto *comercial = new QLabel(QStringLiteral("<b>Endereço Comercial</b>"));
    p.controle({}, comercial)
        .texto(colunas::TBClientes::Empresa, u"Empresa")
        .texto(colunas::TBClientes::EnderecoEmpresa, u"Endereço")
        .texto(colunas::TBClientes::BairroEmpresa, u"Bairro")
        .texto(colunas::TBClientes::CidadeEmpresa, u"Cidade")
        .texto(colunas::TBClientes::EstadoEmpresa, u"Estado")
        .texto(colunas::TBClientes::CEPEmpresa, u"CEP")
        .texto(colunas::TBClientes::TelefoneEmpresa, u"Telefone");
}

// Builds a list with its own editors inside the customer form. Pessoas does the editing; the two
// functions assigned below tie it to the customer, podeInserir by allowing a new person and
// aoInserir by filling in the customer's code.
void TCadAss::montaPessoas()
{
    auto *pagina = new QWidget(PageControl1);
    auto *corpo = new QVBoxLayout(pagina);
    PageControl1->addTab(pagina, QStringLiteral("Pessoas Autorizadas"));
    Pessoas = &detalhe(*TBPesAutor, pagina, QStringLiteral("Dep"),
                       {{colunas::TBPesAutor::Numero, QStringLiteral("Número"), {}, 70},
                        {colunas::TBPesAutor::Nome, QStringLiteral("Nome")}});
    DBEditNomePessoa = Pessoas->texto(colunas::TBPesAutor::Nome, u"Nome");
    DBEditNascimentoPessoa = Pessoas->data(colunas::TBPesAutor::DataNascimento, u"Nascimento");
    Pessoas->texto(colunas::TBPesAutor::RG, u"R.G.");
    DBEditCICPessoa = Pessoas->texto(colunas::TBPesAutor::CIC, u"C.P.F.");
    // In a Qt input mask a 9 requires a digit, and the character after the semicolon stands for
    // the blanks. The mask holds eleven digits, the length of a CPF, so a fourteen-digit CNPJ does
    // not fit here, while the customer's own CIC field has no such mask.
    DBEditCICPessoa->setInputMask(QStringLiteral("999.999.999-99;_"));
    // A person belongs to a customer that is saved: the customer's pending
    // edit is settled first.
    Pessoas->podeInserir = [this] {
        // The question needs the state of the customer's query and the two ways out of it, saving
        // or cancelling. When it is not settled, the new person is refused.
        if (!resolveAlteracoes(
                consulta().editando(), [this] { return Grava(); }, [this] { consulta().cancela(); }, true))
            return false;
        // This comes after the pending edit is settled, and must: during an insertion clienteAtual
        // returns nothing, so an earlier test would refuse a customer who was just about to be
        // saved.
        if (!clienteAtual()) {
            showNotice(QStringLiteral("Não existe nenhum cliente selecionado!!!"));
            return false;
        }
        TBPesAutor->parametro(QStringLiteral("CODIGO"), *clienteAtual());
        // A list that is already open is kept as it is; a closed one is opened, as the insertion
        // needs an open query.
        if (!TBPesAutor->aberta())
            TBPesAutor->abre();
        return true;
    };
    // The code has no editor on this page, so the link to the customer is set here. Without it the
    // saved person would belong to nobody.
    Pessoas->aoInserir = [this](Consulta &pessoa) {
        if (const auto codigo = clienteAtual())
            pessoa.setCampo(colunas::TBPesAutor::Codigo, *codigo);
    };

    const QuadroFoto foto = quadroFoto(QStringLiteral("ImageAutorizado"), QStringLiteral("BtnBuscaFotoAut"),
                                       QStringLiteral("Busca"), QStringLiteral("BtnExcluiFotoAut"),
                                       QStringLiteral("Exclui"));
    ImageAutorizado = foto.imagem;
    BtnBuscaFotoAut = foto.busca;
    BtnExcluiFotoAut = foto.exclui;
    // The photo frame goes into the page's own layout, below what detalhe has placed there.
    corpo->addWidget(foto.quadro);
    connect(BtnBuscaFotoAut, &QPushButton::clicked, this, safeSlot(this, [this] { BuscaFotoClick(true); }));
    connect(BtnExcluiFotoAut, &QPushButton::clicked, this, safeSlot(this, [this] { ExcluiFotoClick(true); }));
    BtnBuscaFotoAut->setEnabled(false);
    BtnExcluiFotoAut->setEnabled(false);
}

// Two kinds of discount share this page. The global ones are fields of the customer's record and
// are saved with it; the controls below them belong to no record, and LancarDescontoClick turns
// them into a row of TBDescontoClientes.
void TCadAss::montaDescontos()
{
    PaginaCadastro &p = pagina(u"Desconto Personalizado");
    p.controle({},
               new QLabel(QStringLiteral("DESCONTO GLOBAL (dado em cima do valor total de cada compra do cliente)")))
        .texto(colunas::TBClientes::DescontoVista, u"DESCONTO GLOBAL EM VENDAS À VISTA").formato(Dinheiro)
        .texto(colunas::TBClientes::DescontoPrazo, u"DESCONTO GLOBAL EM VENDAS A PRAZO ").formato(Dinheiro);

    LookupSubsecao = new ListaConsulta;
    LookupSubsecao->setObjectName(QStringLiteral("LookupSubsecao"));
    LookupSubsecao->fonte(*QSubsecoes, colunas::QSubsecoesLista::Codigo, colunas::QSubsecoesLista::Nome);
    // Both percentages start at "0", the value LancarDescontoClick also puts back after a discount
    // is recorded.
    EditDescontoVista = new QLineEdit(QStringLiteral("0"));
    EditDescontoVista->setObjectName(QStringLiteral("EditDescontoVista"));
    EditDescontoPrazo = new QLineEdit(QStringLiteral("0"));
    EditDescontoPrazo->setObjectName(QStringLiteral("EditDescontoPrazo"));
    BtnLancarDesconto = botaoAvulso("BtnLancarDesconto", QStringLiteral("Lançar Desconto"));
    BtnExcluirDesconto = botaoAvulso("BtnExcluirDesconto", QStringLiteral("Excluir Desconto"));
    // Created without a parent, like the other loose controls; controle puts them on the page
    // below.
    GridDescontos
        = grade(nullptr, "GridDescontos", *TBDescontoClientes,
                {{colunas::TBDescontoClientes::NomeSubsecao, QStringLiteral("Subseção"), {}, 260},
                 {colunas::TBDescontoClientes::DescontoVista, QStringLiteral("Desconto à Vista (%)"), Dinheiro},
                 {colunas::TBDescontoClientes::DescontoPrazo, QStringLiteral("Desconto a Prazo (%)"), Dinheiro}});
    auto *botoes = new QWidget;
    auto *linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(BtnLancarDesconto);
    linha->addWidget(BtnExcluirDesconto);
    linha->addStretch();
    p.controle(u"Subseção", LookupSubsecao)
        .controle(u"Desconto à Vista (%)", EditDescontoVista)
        .controle(u"Desconto a Prazo (%)", EditDescontoPrazo)
        .controle({}, botoes)
        .controle({}, GridDescontos);
    connect(BtnLancarDesconto, &QPushButton::clicked, this, safeSlot(this, [this] { LancarDescontoClick(); }));
    connect(BtnExcluirDesconto, &QPushButton::clicked, this, safeSlot(this, [this] { ExcluirDescontoClick(); }));
}

// Builds the account statement page, a list with one button. QFicha gets its customer in
// atualizaPagina.
void TCadAss::montaFicha()
{
    QVBoxLayout *corpo = corpoDaPagina(PageControl1, QStringLiteral("Ficha"));
    GridFicha = grade(nullptr, "GridFicha", *QFicha,
                      {{colunas::QFicha::Data, QStringLiteral("Data")},
                       {colunas::QFicha::Hora, QStringLiteral("Hora")},
                       {colunas::QFicha::Descricao, QStringLiteral("Descrição"), {}, 220},
                       {colunas::QFicha::Debito, QStringLiteral("Débito"), Dinheiro},
                       {colunas::QFicha::Credito, QStringLiteral("Crédito"), Dinheiro},
                       {colunas::QFicha::Multa, QStringLiteral("Multa"), Dinheiro},
                       {colunas::QFicha::Saldo, QStringLiteral("Saldo"), Dinheiro}});
    BtnDetalhesFicha = botaoAvulso("BtnDetalhesFicha", QStringLiteral("Detalhes..."));
    corpo->addWidget(GridFicha);
    corpo->addWidget(BtnDetalhesFicha, 0, Qt::AlignRight);
    connect(BtnDetalhesFicha, &QPushButton::clicked, this, safeSlot(this, [this] { DetalhesFichaClick(); }));
    // The double click shares the button's handler, which takes the current row of the query and
    // not the index the signal carries.
    connect(GridFicha, &QTableView::doubleClicked, this, safeSlot(this, [this] { DetalhesFichaClick(); }));
}

// Builds two lists on one page, the slips above and the receipts below. The three buttons stand
// between them, but act on the slip selected in GridBoletos; the receipts are there to be read.
void TCadAss::montaBoletos()
{
    QVBoxLayout *corpo = corpoDaPagina(PageControl1, QStringLiteral("Boletos"));
    GridBoletos = grade(nullptr, "GridBoletos", *QBoletos,
                        {{colunas::QBoletosCliente::Vencimento, QStringLiteral("Vencimento")},
                         {colunas::QBoletosCliente::Banco, QStringLiteral("Banco")},
                         {colunas::QBoletosCliente::ValorProdutos, QStringLiteral("Valor Produtos"), Dinheiro},
                         {colunas::QBoletosCliente::MultaPrevista, QStringLiteral("Valor Multa"), Dinheiro},
                         {colunas::QBoletosCliente::TaxaBoleto, QStringLiteral("Taxa Boleto"), Dinheiro},
                         {colunas::QBoletosCliente::ValorTotal, QStringLiteral("Valor Total"), Dinheiro},
                         {colunas::QBoletosCliente::Boleto, QStringLiteral("Boleto")}});
    GridRecibos = grade(nullptr, "GridRecibos", *QRecibos,
                        {{colunas::QRecibosCliente::Data, QStringLiteral("Data")},
                         {colunas::QRecibosCliente::Banco, QStringLiteral("Banco")},
                         {colunas::QRecibosCliente::Produtos, QStringLiteral("Valor Produtos"), Dinheiro},
                         {colunas::QRecibosCliente::Multa, QStringLiteral("Valor Multa"), Dinheiro},
                         {colunas::QRecibosCliente::Boleto, QStringLiteral("Taxa Boleto"), Dinheiro},
                         {colunas::QRecibosCliente::Total, QStringLiteral("Valor Total"), Dinheiro},
                         {colunas::QRecibosCliente::NumeroBoleto, QStringLiteral("Boleto")},
                         {colunas::QRecibosCliente::Observacao, QStringLiteral("Observação")}});
    BtnDetalheCobranca = botaoAvulso("BtnDetalheCobranca", QStringLiteral("Exibir Detalhes da Cobrança"));
    BtnReimprimir = botaoAvulso("BtnReimprimir", QStringLiteral("Reimprimir Boleto"));
    BtnEnviarEmail = botaoAvulso("BtnEnviarEmail", QStringLiteral("Enviar Boleto por E-mail"));
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BtnDetalheCobranca, BtnReimprimir, BtnEnviarEmail})
        botoes->addWidget(b);
    // The stretch takes the spare width, so the buttons stay together on the left.
    botoes->addStretch();
    corpo->addWidget(GridBoletos);
    corpo->addLayout(botoes);
    corpo->addWidget(GridRecibos);
    connect(BtnDetalheCobranca, &QPushButton::clicked, this, safeSlot(this, [this] { DetalheCobrancaClick(); }));
    connect(GridBoletos, &QTableView::doubleClicked, this, safeSlot(this, [this] { DetalheCobrancaClick(); }));
    connect(BtnReimprimir, &QPushButton::clicked, this, safeSlot(this, [this] { ReimprimirClick(); }));
    connect(BtnEnviarEmail, &QPushButton::clicked, this, safeSlot(this, [this] { EnviarEmailClick(); }));
}

// Builds the open-instalment page: the filter, the list and the three totals. All three radio
// buttons call MostraParcelas, which reads the choice back through filtroParcelas, so the filter
// is not stored anywhere else.
void TCadAss::montaParcelas()
{
    QVBoxLayout *corpo = corpoDaPagina(PageControl1, QStringLiteral("Prestações em aberto"));
    RBTodas = new QRadioButton(QStringLiteral("Mostra todas as parcelas"));
    RBTodas->setObjectName(QStringLiteral("RBTodas"));
    RBVencidas = new QRadioButton(QStringLiteral("Somente parcelas vencidas"));
    RBVencidas->setObjectName(QStringLiteral("RBVencidas"));
    RBAVencer = new QRadioButton(QStringLiteral("Somente parcelas a vencer"));
    RBAVencer->setObjectName(QStringLiteral("RBAVencer"));
    RBTodas->setChecked(true);
    auto *filtros = new QHBoxLayout;
    for (QRadioButton *rb : {RBTodas, RBVencidas, RBAVencer}) {
        filtros->addWidget(rb);
        // clicked comes from the button the user presses. toggled would also come from the one
        // that is switched off, and each change of filter would then run the fines and the query
        // twice.
        connect(rb, &QRadioButton::clicked, this, safeSlot(this, [this] { MostraParcelas(); }));
    }
    filtros->addStretch();
    GridParcelas = grade(nullptr, "GridParcelas", *QParcelas,
                         {{colunas::QParcelasCliente::Vencimento, QStringLiteral("Vencimento")},
                          {colunas::QParcelasCliente::Descricao, QStringLiteral("Descrição"), {}, 220},
                          {colunas::QParcelasCliente::Valor, QStringLiteral("Valor"), Dinheiro},
                          {colunas::QParcelasCliente::Multa, QStringLiteral("Multa"), Dinheiro},
                          {colunas::QParcelasCliente::ValorPago, QStringLiteral("Valor Pago"), Dinheiro},
                          {colunas::QParcelasCliente::ValorRestante, QStringLiteral("Valor Restante"), Dinheiro},
                          {colunas::QParcelasCliente::Boleto, QStringLiteral("Boleto")}});
    BtnDetalhesParcela = botaoAvulso("BtnDetalhesParcela", QStringLiteral("Detalhes..."));
    // Makes a label that starts with a formatted zero, so the totals are readable before the first
    // load. MostraParcelas replaces the text later.
    const auto valor = [](const char *nome) {
        auto *rotulo = new QLabel(Money().formatCurrency());
        rotulo->setObjectName(QLatin1String(nome));
        return rotulo;
    };
    LabelTotalCompras = valor("LabelTotalCompras");
    LabelMulta = valor("LabelMulta");
    LabelTotalConta = valor("LabelTotalConta");
    auto *somas = new QGridLayout;
    somas->addWidget(new QLabel(QStringLiteral("Total das Compras")), 0, 0);
    somas->addWidget(LabelTotalCompras, 0, 1);
    somas->addWidget(new QLabel(QStringLiteral("Multa")), 1, 0);
    somas->addWidget(LabelMulta, 1, 1);
    somas->addWidget(new QLabel(QStringLiteral("Total da Conta")), 2, 0);
    somas->addWidget(LabelTotalConta, 2, 1);
    // Column 2 is empty and takes the spare width, which keeps the amounts next to their captions.
    somas->setColumnStretch(2, 1);
    corpo->addLayout(filtros);
    corpo->addWidget(GridParcelas);
    corpo->addLayout(somas);
    corpo->addWidget(BtnDetalhesParcela, 0, Qt::AlignRight);
    connect(BtnDetalhesParcela, &QPushButton::clicked, this, safeSlot(this, [this] { DetalhesParcelaClick(); }));
    connect(GridParcelas, &QTableView::doubleClicked, this, safeSlot(this, [this] { DetalhesParcelaClick(); }));
}

// Gives the code that the dependent lists, the photos and the checks before a deletion work with.
// It is empty when the query is closed, has no current row or is inserting, as a new customer's
// code cannot be relied on before the save. A customer being edited still has one.
std::optional<std::int64_t> TCadAss::clienteAtual() const
{
    const Consulta &clientes = consulta();
    if (!clientes.aberta() || clientes.estado() == Consulta::Estado::Insercao)
        return std::nullopt;
    const fb::Row *linha = clientes.linhaAtual();
    return linha ? linha->integer(colunas::TBClientes::Codigo) : std::nullopt;
}

void TCadAss::showEvent(QShowEvent *event)
{
    // Whether QConvenios is open doubles as the mark of the first show: it is opened below and not
    // closed again in this form. A later show, such as after minimising, therefore reloads nothing
    // here.
    const bool primeira = !QConvenios->aberta();
    FormularioCadastro::showEvent(event);
    if (!primeira)
        return;
    QConvenios->abre();
    QSubsecoes->abre();
    // The photo folder as the data module's photo loader reads it.
    pastaFotos_ = dm_.valorPadrao(QStringLiteral("DIRETORIOFOTOS")).trimmed();
    // The persons are read whichever page is in front, because the photo of the authorised person
    // depends on the current row of TBPesAutor. The page in front follows with its own list.
    atualizaPagina(PessoasAutorizadas);
    atualizaPagina(PageControl1->currentIndex());
    // The photos load into the active window: once the shown window is it.
    QMetaObject::invokeMethod(this, [this] { guardHandler(this, [this] { atualizaFotos(); }); }, Qt::QueuedConnection);
}

// Brings the pages to the customer the query now stands on. While the record is being edited
// nothing is reread; the change of state at the save or the cancel calls this again.
void TCadAss::mostraClienteAtual()
{
    if (!isVisible() || consulta().editando())
        return;
    atualizaPagina(PageControl1->currentIndex());
    // The persons' list is needed on each page for the photo. The test spares a second reading
    // when that page is itself in front.
    if (PageControl1->currentIndex() != PessoasAutorizadas)
        atualizaPagina(PessoasAutorizadas);
    atualizaFotos();
}

// The lists are read when their page comes to the front, so a move from customer to customer costs
// the queries of one page and the persons', not those of the whole form.
void TCadAss::aoMudarDePagina(int pagina)
{
    if (isVisible())
        atualizaPagina(pagina);
}

// Rereads the list behind one page for the current customer. The other refresh methods come
// through here, so a new page with a list needs its case in this switch.
void TCadAss::atualizaPagina(int pagina)
{
    const std::optional<std::int64_t> codigo = clienteAtual();
    // Without a customer the parameter is bound to null instead of being left at its last value.
    // In SQL an equality with null is not true for any row, so a list filtered that way comes out
    // empty and does not show the previous customer's rows.
    const fb::Value cliente = codigo ? fb::Value(*codigo) : fb::Value();
    switch (pagina) {
    case PessoasAutorizadas:
        // Reopening the query would throw away a person who is still being typed in, so the list
        // waits until that edit is over.
        if (TBPesAutor->editando())
            return;
        TBPesAutor->parametro(QStringLiteral("CODIGO"), cliente);
        TBPesAutor->abre();
        break;
    case DescontoPersonalizado:
        TBDescontoClientes->parametro(QStringLiteral("CODIGOCLIENTE"), cliente);
        TBDescontoClientes->abre();
        break;
    case Ficha:
        QFicha->parametro(QStringLiteral("CODIGOCLIENTE"), cliente);
        QFicha->abre();
        QFicha->leTudo();
        break;
    case Boletos:
        QBoletos->parametro(QStringLiteral("CODIGOCLIENTE"), cliente);
        QBoletos->abre();
        QRecibos->parametro(QStringLiteral("CODIGOCLIENTE"), cliente);
        QRecibos->abre();
        break;
    // This page does more than bind a code and open a query: the fines come first, and the totals
    // are worked out afterwards.
    case Prestacoes:
        MostraParcelas();
        break;
    // The pages that show fields of the customer's record have no list of their own to reread.
    default:
        break;
    }
}

// --- Photos ---

bool TCadAss::haPastaFotos() const
{
    return !pastaFotos_.isEmpty();
}

void TCadAss::atualizaFotos()
{
    dm_.CarregaFotoClientes();
}

// Fills either photo frame. A null foto means there is none, and nada.bmp from the photo folder
// takes its place if it exists. The callers use temArquivo to say that there is a saved record to
// attach a photo to. At most one button is enabled: the search without a photo, the deletion with
// one.
void TCadAss::mostraFoto(QLabel *imagem, QPushButton *busca, QPushButton *exclui, const QImage *foto, bool temArquivo)
{
    if (foto) {
        imagem->setPixmap(QPixmap::fromImage(*foto));
    } else {
        // Cleared first, so that the picture of the previous record goes away even where there is
        // no nada.bmp to replace it.
        imagem->clear();
        const QString nada = pastaFotos_ + QStringLiteral("/nada.bmp");
        if (haPastaFotos() && QFileInfo::exists(nada))
            imagem->setPixmap(QPixmap::fromImage(QImage(nada)));
    }
    // Without a photo folder, or nobody to take a photo of, nothing to do.
    busca->setEnabled(haPastaFotos() && temArquivo && !foto);
    exclui->setEnabled(haPastaFotos() && temArquivo && foto);
}

void TCadAss::mostraFotoCliente(const QImage *foto)
{
    // During an insertion clienteAtual is empty, so both buttons stay disabled until the new
    // customer is saved.
    mostraFoto(ImageCliente, BtnBuscaFoto, BtnExcluiFoto, foto, clienteAtual().has_value());
}

void TCadAss::mostraFotoAutorizado(const QImage *foto)
{
    // A person who is being edited counts as absent here, which disables both buttons until the
    // edit is over.
    const fb::Row *pessoa = TBPesAutor->aberta() && !TBPesAutor->editando() ? TBPesAutor->linhaAtual() : nullptr;
    // The number is part of the photo's file name, so a row without one cannot have a photo yet.
    mostraFoto(ImageAutorizado, BtnBuscaFotoAut, BtnExcluiFotoAut, foto,
               pessoa && !pessoa->isNull(colunas::TBPesAutor::Numero));
}

void TCadAss::BuscaFotoClick(bool autorizado)
{
    // The file name needs both the folder and the customer's code, for an authorised person as
    // well.
    if (!haPastaFotos() || !clienteAtual())
        return;
    if (autorizado && (!TBPesAutor->aberta() || TBPesAutor->vazia() || TBPesAutor->editando()))
        return;
    // Set before the dialog is created: the dialog receives the data module and this form, and no
    // argument says whose photo is being taken.
    ModoCapFoto = autorizado ? ModoFoto::Autorizado : ModoFoto::Cliente;
    auto *captura = new TCapFoto(dm_, this);
    DialogHost::exec(*captura);
}

void TCadAss::ExcluiFotoClick(bool autorizado)
{
    const std::optional<std::int64_t> codigo = clienteAtual();
    if (!haPastaFotos() || !codigo)
        return;
    // The path still lacks its extension, which arquivoFoto finds out from the files that exist. A
    // customer's photo is named by the code, an authorised person's by the code and the person's
    // number.
    QString base;
    if (autorizado) {
        const fb::Row *pessoa = TBPesAutor->aberta() ? TBPesAutor->linhaAtual() : nullptr;
        const std::optional<std::int64_t> numero = pessoa ? pessoa->integer(colunas::TBPesAutor::Numero) : std::nullopt;
        if (!numero)
            return;
        base = baseFotoAutorizado(pastaFotos_, *codigo, *numero);
    } else {
        base = baseFotoCliente(pastaFotos_, *codigo);
    }
    // Asked once it is certain that there is a record, so nobody confirms a deletion that has no
    // subject.
    if (DialogHost::message(MessageRequest{MessageKind::Question, messageCaption(),
                                           QStringLiteral("Confirma a exclusão da fotografia ?"),
                                           {ModalResult::Yes, ModalResult::No}})
        != ModalResult::Yes)
        return;
    // The ".bmp" first, else the ".jpg"; a missing file is simply not deleted.
    if (const std::optional<QString> arquivo = arquivoFoto(base); arquivo && !QFile::remove(*arquivo))
        showNotice(QStringLiteral("Não foi possível excluir o arquivo %1!!!").arg(*arquivo));
    if (autorizado)
        mostraFotoAutorizado(nullptr);
    else
        mostraFotoCliente(nullptr);
}

// --- Customer ---

void TCadAss::CIC_Exit()
{
    const QString texto = DBEditCIC->text().trimmed();
    if (texto.isEmpty())
        return;
    const QString formatado = text::backoffice::MascaraCNPJCPF(texto);
    // The comparison uses the text as it stands in the field, not the trimmed one. A masked number
    // with a space after it is thus written again, while one already in form is left alone.
    if (formatado == DBEditCIC->text())
        return;
    DBEditCIC->setText(formatado);
    // setText does not emit textEdited, as typing does, so the record is given the masked number
    // directly. Outside an edit the field's text alone changes.
    if (consulta().editando())
        consulta().setCampo(colunas::TBClientes::CIC, formatado);
}

void TCadAss::LimpaConvenioClick()
{
    Consulta &clientes = consulta();
    // An empty list offers no row to edit, but an insertion already under way in an empty list may
    // go on.
    if (!clientes.aberta() || (!clientes.editando() && clientes.vazia()))
        return;
    if (!clientes.editando())
        clientes.edita();
    // The agreement becomes null, meaning none, and the lookup is told the same so that it stops
    // showing the old name.
    clientes.setCampo(colunas::TBClientes::Convenios, fb::Value());
    DBLookupConvenio->mostraValor(fb::Value());
}

// Puts two checks before the deletion, and the first that finds something ends it with a notice.
// Each looks for one value of the current customer, and null means that nothing stands in the way.
void TCadAss::excluiRegistro()
{
    if (const std::optional<std::int64_t> codigo = clienteAtual()) {
        // The first value of a query of the customer, null when it finds nothing.
        const auto primeiro = [&](const DefinicaoConsulta &definicao) {
            // The query is owned by the form too, but the unique_ptr deletes it as soon as the
            // value is known. Otherwise each attempt would leave two more queries behind until the
            // form closes.
            const std::unique_ptr<Consulta> q(&dm_.cria(definicao, *this));
            q->parametro(QStringLiteral("CODIGO"), *codigo);
            q->abre();
            // The value is copied out before fecha closes the query that holds its row.
            const fb::Value valor = q->vazia() ? fb::Value() : q->linhas().front().at(0);
            q->fecha();
            return valor;
        };
        // Any instalment not settled, owed or a credit, keeps the customer.
        if (!fb::isNull(primeiro(consultas::QContasEmAberto))) {
            showNotice(MensagemContasEmAberto);
            return;
        }
        // So does a slip still open: the bank may still be paid for it.
        const fb::Value boleto = primeiro(consultas::QBoletoEmAberto);
        if (!fb::isNull(boleto)) {
            // The value found does double duty: not being null it stops the deletion, and as text
            // it tells the user which slip is open.
            showNotice(QStringLiteral("Este cliente não pode ser excluído por possuir o boleto %1 em aberto!!!")
                           .arg(fb::toText(boleto).value_or(QString())));
            return;
        }
    }
    consulta().exclui();
}

// --- Subsection discounts ---

void TCadAss::LancarDescontoClick()
{
    const std::optional<std::int64_t> cliente = clienteAtual();
    if (!cliente) {
        showNotice(QStringLiteral("Não existe nenhum cliente selecionado!!!"));
        return;
    }
    // The lookup gives the subsection's code, or null while nothing is chosen.
    const fb::Value subsecao = LookupSubsecao->valor();
    if (fb::isNull(subsecao)) {
        showNotice(QStringLiteral("Não existe nenhuma subseção selecionada!!!"));
        LookupSubsecao->setFocus();
        return;
    }
    // Reads one percentage; on an error it shows a notice, selects the text for retyping and
    // returns nothing. An empty field counts as 0. Money holds raw units of a ten-thousandth, so
    // 100 is raw 1000000: 99.99, raw 999900, is accepted, and 100 is refused.
    const auto confere = [](QLineEdit *edit) -> std::optional<Money> {
        const std::optional<Money> valor = Money::parse(edit->text().trimmed().isEmpty() ? QStringLiteral("0") : edit->text());
        QString erro;
        if (!valor)
            erro = QStringLiteral("Valor inválido para o desconto!!!");
        else if (*valor < Money())
            erro = QStringLiteral("Não é permitido desconto negativo!!!");
        else if (*valor >= Money::fromRaw(100 * 10000))
            erro = QStringLiteral("O desconto deve ser menor que 100%!!!");
        if (erro.isEmpty())
            return valor;
        showNotice(erro);
        edit->setFocus();
        edit->selectAll();
        return std::nullopt;
    };
    // Each check returns at once on failure, so the user sees one notice at a time, with the focus
    // on the field it speaks of.
    const std::optional<Money> prazo = confere(EditDescontoPrazo);
    if (!prazo)
        return;
    const std::optional<Money> vista = confere(EditDescontoVista);
    if (!vista)
        return;
    // One zero is allowed: 0 in cash with 5 on term is recorded. Two zeros would make a row
    // without effect.
    if (*prazo == Money() && *vista == Money()) {
        showNotice(QStringLiteral(
            "Quando a subseção não tiver desconto à vista nem a prazo, não é necessário lançá-la!!!"));
        return;
    }

    Consulta &descontos = *TBDescontoClientes;
    // The insertion needs an open query. The list is normally open already, through
    // atualizaPagina.
    if (!descontos.aberta()) {
        descontos.parametro(QStringLiteral("CODIGOCLIENTE"), *cliente);
        descontos.abre();
    }
    descontos.insere();
    // The customer's code has no control on the page and comes from the current record.
    descontos.setCampo(colunas::TBDescontoClientes::CodigoCliente, *cliente);
    descontos.setCampo(colunas::TBDescontoClientes::Subsecao, subsecao);
    descontos.setCampo(colunas::TBDescontoClientes::DescontoVista, fb::toValue(*vista));
    descontos.setCampo(colunas::TBDescontoClientes::DescontoPrazo, fb::toValue(*prazo));
    // The second argument is the notice for a subsection this customer already has in the list.
    gravaSemDuplicar(descontos, QStringLiteral("Esta Subclasse já foi cadastrada para este cliente!!!"));
    // The fields set above include the subsection's code but not NomeSubsecao, which the grid
    // shows. Reading the list again brings the name in.
    descontos.parametro(QStringLiteral("CODIGOCLIENTE"), *cliente);
    descontos.abre();
    // The form is made ready for the next subsection, with the focus back on the lookup.
    EditDescontoVista->setText(QStringLiteral("0"));
    EditDescontoPrazo->setText(QStringLiteral("0"));
    LookupSubsecao->setFocus();
}

void TCadAss::ExcluirDescontoClick()
{
    Consulta &descontos = *TBDescontoClientes;
    // Without a row there is nothing to confirm, so this comes before the question.
    if (!descontos.aberta() || descontos.vazia()) {
        showNotice(QStringLiteral("Não existe nenhum registro para ser excluído!!!"));
        return;
    }
    if (askYesNo(QStringLiteral("Confirma a exclusão?")))
        descontos.exclui();
}

// --- Authorised persons ---

void TCadAss::DepNovoClick()
{
    // This handler and the next three just pass the command on; the rules for persons are in
    // Pessoas and in the functions montaPessoas gave it.
    Pessoas->Novo();
}

void TCadAss::DepGravaClick()
{
    Pessoas->Grava();
}

void TCadAss::DepCancelaClick()
{
    Pessoas->Cancela();
}

void TCadAss::DepExcluiClick()
{
    Pessoas->Exclui();
}

// --- Account views ---

void TCadAss::DetalhesFichaClick()
{
    const fb::Row *linha = QFicha->aberta() ? QFicha->linhaAtual() : nullptr;
    if (!linha)
        return;
    // A null debit counts as zero. Such an entry, a payment for instance, has no purchases to
    // list, so the user is told so and no empty dialog opens.
    if (linha->money(colunas::QFicha::Debito).value_or(Money()) == Money()) {
        showInformation(QStringLiteral("Não há compras cadastradas neste item !!!"));
        return;
    }
    // A null code is passed on as 0. The dialog is a local object and is destroyed on return,
    // before its parent could come to delete it.
    TDetalhes detalhes(dm_, linha->integer(colunas::QFicha::Recibo).value_or(0),
                       linha->integer(colunas::QFicha::SolicitacaoFP).value_or(0), this);
    DialogHost::exec(detalhes);
}

void TCadAss::DetalhesParcelaClick()
{
    // A closed query or an empty list gives no row, and a double click or a press of the button
    // then does nothing.
    const fb::Row *linha = QParcelas->aberta() ? QParcelas->linhaAtual() : nullptr;
    if (!linha)
        return;
    TDetalhes detalhes(dm_, linha->integer(colunas::QParcelasCliente::CodigoVenda).value_or(0),
                       linha->integer(colunas::QParcelasCliente::SolicitacaoFP).value_or(0), this);
    DialogHost::exec(detalhes);
}

void TCadAss::DetalheCobrancaClick()
{
    const fb::Row *linha = QBoletos->aberta() ? QBoletos->linhaAtual() : nullptr;
    if (!linha)
        return;
    // The slip's number, as text, is what identifies it to the dialog.
    TDetBoleto detalhe(dm_, linha->string(colunas::QBoletosCliente::Boleto), this);
    DialogHost::exec(detalhe);
}

void TCadAss::ReimprimirClick()
{
    const fb::Row *linha = QBoletos->aberta() ? QBoletos->linhaAtual() : nullptr;
    if (!linha)
        return;
    // An open slip goes straight to the preview; the question is for a settled one, whose reprint
    // could be mistaken for a debt.
    if (linha->string(colunas::QBoletosCliente::Quitado) == u"Y" && !askYesNo(PerguntaReimpressaoQuitada))
        return;
    // The grid has too few columns for a printed slip, so its rows are read from the database by
    // code and number.
    std::vector<fb::Row> boleto
        = retaguarda::LinhasBoletoCobranca(dm_.IBDolvero, linha->integer(colunas::QBoletosCliente::Codigo).value_or(0),
                                           linha->string(colunas::QBoletosCliente::Boleto));
    if (boleto.empty())
        return;
    // Has to be read before std::move hands the rows to the report on the next line. A null
    // CLASSECOBRANCA counts as 0, that is, without a class.
    const bool comClasse = boleto.front().integer(QStringLiteral("CLASSECOBRANCA")).value_or(0) != 0;
    retaguarda::RelatorioBoleto(std::move(boleto), comClasse).visualiza(this);
}

void TCadAss::EnviarEmailClick()
{
    const fb::Row *linha = QBoletos->aberta() ? QBoletos->linhaAtual() : nullptr;
    if (!linha)
        return;
    std::vector<fb::Row> boleto
        = retaguarda::LinhasBoletoCobranca(dm_.IBDolvero, linha->integer(colunas::QBoletosCliente::Codigo).value_or(0),
                                           linha->string(colunas::QBoletosCliente::Boleto));
    if (boleto.empty())
        return;
    // The address comes with the slip's rows, not from the field on the address page, so an edit
    // not yet saved has no influence.
    const QString email = boleto.front().string(QStringLiteral("EMAIL")).trimmed();
    if (email.isEmpty()) {
        showNotice(MensagemEmailInvalido);
        return;
    }
    const bool comClasse = boleto.front().integer(QStringLiteral("CLASSECOBRANCA")).value_or(0) != 0;
    // Read after the address is checked, so a customer without one costs no reading of the
    // settings.
    const retaguarda::ConfiguracaoEmail configuracao = retaguarda::LeConfiguracaoEmail(dm_.IBDolvero);
    // The SMTP client is created inside the try, so a failure in its constructor is handled like
    // one during the sending. The two errors get different notices: one speaks of the address, the
    // other passes on its own text. Both return before the message of success.
    try {
        retaguarda::ClienteSmtp cliente(configuracao.conta);
        retaguarda::EnviaBoleto(cliente, configuracao, dm_.pastaPrograma(),
                                retaguarda::RelatorioBoleto(std::move(boleto), comClasse), email);
    } catch (const retaguarda::ErroEnvioEmail &) {
        showNotice(MensagemEmailInvalido);
        return;
    } catch (const retaguarda::ErroConexaoEmail &e) {
        showError(QString::fromUtf8(e.what()) + QStringLiteral("!!!"));
        return;
    }
    showInformation(MensagemEmailEnviado);
}

// Todas is the answer whenever neither of the other two is checked, so there is no undefined
// choice.
FiltroParcelas TCadAss::filtroParcelas() const
{
    if (RBVencidas->isChecked())
        return FiltroParcelas::Vencidas;
    if (RBAVencer->isChecked())
        return FiltroParcelas::AVencer;
    return FiltroParcelas::Todas;
}

// The order is fixed: fines, list, totals, labels. The list shows the MULTA of each instalment, so
// reading it before the procedure has run would show and add up old fines.
void TCadAss::MostraParcelas()
{
    const std::optional<std::int64_t> codigo = clienteAtual();
    if (!codigo) {
        // Without a customer the list is closed and the totals go back to zero, so the labels
        // below do not keep the amounts of the previous one.
        QParcelas->fecha();
        totais_ = {};
    } else {
        // The date is read once for both the fines and the filter. Around midnight two readings
        // could differ, and the list would not match the fines.
        const QDate hoje = Clock::today();
        // The fines up to today first; a failure (shown) leaves the view as it was.
        const bool atualizou = RepeteTransacao([&] {
            // The block can be run again, so it begins its transaction and binds both parameters
            // on each run. The object needs a name: an unnamed temporary would be destroyed at the
            // end of this statement, before the procedure has its parameters.
            TransacaoExplicita emCurso = dm_.IniciarTransacao(*ProcRetornaDebito);
            ProcRetornaDebito->parametro(QStringLiteral("CODIGOCLIENTE"), *codigo);
            ProcRetornaDebito->parametro(QStringLiteral("DATA"), hoje);
            return dm_.FinalizarTransacao(*ProcRetornaDebito, true, true);
        });
        if (!atualizou)
            return;
        const FiltroParcelas filtro = filtroParcelas();
        // The query is closed before its text changes, since the filter decides which lines and
        // parameters it has.
        QParcelas->fecha();
        QParcelas->setWhere(whereParcelas(filtro));
        // Parameters of an earlier filter are dropped. After Vencidas, for example, :HOJE would
        // still be bound, while the text for Todas does not contain it.
        QParcelas->limpaParametros();
        QParcelas->parametro(QStringLiteral("CODIGOCLIENTE"), *codigo);
        if (filtro != FiltroParcelas::Todas)
            QParcelas->parametro(QStringLiteral("HOJE"), hoje);
        QParcelas->abre();
        // The rest of the rows must be in before the sum, which sees what linhas() holds and
        // nothing more.
        QParcelas->leTudo();
        totais_ = totaisParcelas(QParcelas->linhas());
    }
    // Both branches end here. Purchases of -30 with fines of 5 give an account total of -25.
    LabelTotalCompras->setText(totais_.compras.formatCurrency());
    LabelMulta->setText(totais_.multa.formatCurrency());
    LabelTotalConta->setText(totais_.conta().formatCurrency());
}

} // namespace dolvero::retaguarda
