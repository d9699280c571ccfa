/*
 * Enters an electronic invoice and saves it, or replaces one that has no number yet. Each item
 * becomes a row of a work table kept per terminal, and the totals are read back from a summing
 * query after each change rather than added up in memory. Saving checks the recipient, fills the
 * parameters of one command from the fields and clears the form when it succeeds. alteracao_
 * chooses between the two ways of saving and changes together with the caption of the save button;
 * carregando_ holds back the price handler while a list is being reloaded.
 */
#include "backoffice/nfe/TFrmCadastraNFE.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/nfe/ConsultasNFe.h"
#include "backoffice/nfe/TFrmCadastraLoteNFE.h"
#include "backoffice/nfe/TFrmPesquisaIBGE.h"
#include "backoffice/nfe/TFrmSelecionaNFE.h"
#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"
#include "backoffice/notasfiscais/RegrasNota.h"
#include "backoffice/notasfiscais/TrabalhoTerminal.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/dados/RepeteTransacao.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/janelas/MemoLatin1.h"
#include "common/processo/Clock.h"
#include "common/texto/BackOfficeText.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

using namespace colunas::TBAuxCadNota;
namespace produto = colunas::TBProdutosNFe;
namespace cliente = colunas::TBClientesNFe;
namespace nota = colunas::TBNotasNFe;
namespace itemNota = colunas::TBItensNotasNFe;
namespace tipo = colunas::TBConfigNota;

const QString TFrmCadastraNFE::AvisoHomologacao =
    QStringLiteral("A T E N Ç Ã O !!! Você está no ambiente de homologação da Nota Fiscal Eletrônica!!! As "
                   "operações realizadas neste ambiente não têm validade fiscal!!!");
const QString TFrmCadastraNFE::TipoPadrao = QStringLiteral("NOTA FISCAL DE VENDA AO CONSUMIDOR");
const QString TFrmCadastraNFE::CodigoInvalido = QStringLiteral("Código Inválido!!!");
const QString TFrmCadastraNFE::MunicipioNaoEncontrado = QStringLiteral("Código de município não encontrado!!!");
const QString TFrmCadastraNFE::ProdutoNaoSelecionado = QStringLiteral("Não tem nenhum produto selecionado!!!");
const QString TFrmCadastraNFE::QuantidadeInvalida =
    QStringLiteral("A quantidade não pode ser igual ou menor que zero!!!");
const QString TFrmCadastraNFE::UnitarioInvalido =
    QStringLiteral("O valor unitário do produto não pode ser igual ou menor que zero!!!");
const QString TFrmCadastraNFE::DescontoInvalido = QStringLiteral("O desconto do produto não pode ser menor que zero!!!");
const QString TFrmCadastraNFE::TotalInvalido =
    QStringLiteral("O valor total do produto não pode ser igual ou menor que zero!!!");
const QString TFrmCadastraNFE::NcmObrigatorio = QStringLiteral("O campo NCM é de preenchimento obrigatório!!!");
const QString TFrmCadastraNFE::ConfirmaExclusao = QStringLiteral("Confirma a exclusão?");
const QString TFrmCadastraNFE::ConfirmaLimpeza = QStringLiteral("Tem certeza que deseja limpar todos os campos?");
const QString TFrmCadastraNFE::TipoNaoSelecionado = QStringLiteral("Selecione o tipo de nota!!!");
const QString TFrmCadastraNFE::CnpjDaEmpresa = QStringLiteral("Você está usando o CNPJ da própria empresa!!!");
const QString TFrmCadastraNFE::NumeroObrigatorio =
    QStringLiteral("É obrigado o preenchimento do número do endereço!!!");
const QString TFrmCadastraNFE::NumeroInvalido = QStringLiteral("Número do endereço inválido!!!");
const QString TFrmCadastraNFE::IbgeObrigatorio = QStringLiteral("É obrigado o preenchimento do código do IBGE!!!");
const QString TFrmCadastraNFE::IbgeInvalido = QStringLiteral("Código do IBGE Inválido!!!");
const QString TFrmCadastraNFE::CepInvalido = QStringLiteral("CEP Inválido!!!");
const QString TFrmCadastraNFE::NotaPronta = QStringLiteral("Nota Fiscal Eletrônica pronta para ser enviada!!!");
const QString TFrmCadastraNFE::NotaAlteradaNumerada =
    QStringLiteral("A nota fiscal em alteração foi numerada ou enviada em outro computador e não pode mais ser "
                   "alterada!!!");
const QString TFrmCadastraNFE::NotaAlteradaExcluida =
    QStringLiteral("A nota fiscal em alteração foi excluída em outro computador!!!");
// These two texts are compared as well as shown: descontoPercentual() tests the label against the
// first one to know in which unit the discount is typed.
const QString TFrmCadastraNFE::DescontoPercentual = QStringLiteral("Descto (%)");
const QString TFrmCadastraNFE::DescontoValor = QStringLiteral("Descto (R$)");
const QString TFrmCadastraNFE::CadastrarNota = QStringLiteral("Cadastrar Nota");
const QString TFrmCadastraNFE::GravarAlteracoes = QStringLiteral("Gravar Alterações");

namespace {

const Money Zero;
const QString Sim = QStringLiteral("SIM");
const QString Medicamento = QStringLiteral("Medicamento");
const QString FormatoPercentual = QStringLiteral("0.## %;(0.## %)");
const QString FormatoValor = QStringLiteral("R$ 0.00;(R$ 0.00)");

// The freight combo: the index is TIPOFRETE; 9 when the combo is hidden.
const QStringList TiposFrete = {QStringLiteral("Frete pago por terceiros"), QStringLiteral("Frete pago pelo emitente"),
                                QStringLiteral("Frete pago pelo destinatário")};
// An index into TiposFrete, used as the starting choice and after the form is cleared. Reordering
// the list would change both this default and the code that is stored.
constexpr int FretePeloDestinatario = 2;
constexpr std::int64_t SemFrete = 9;

// The stored codes of the header's combos, in the order of their items.
const QStringList Enquadramentos = {QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("R")};
// Read in both directions: parametrosNota turns the combo's index into the letter and
// PreencheCampos looks the letter up to find the index. A new item needs its letter at the same
// position.
const QStringList Finalidades = {QStringLiteral("N"), QStringLiteral("C"), QStringLiteral("A")};

CurrencyEdit *edicaoValor(QWidget *dono, const QString &nome, const QString &formato = QStringLiteral("R$ 0.00"))
{
    auto *edit = new CurrencyEdit(dono);
    edit->setObjectName(nome);
    edit->setDisplayFormat(formato);
    edit->setValue(Money());
    return edit;
}

// Refusing the focus as well as the typing makes Tab pass over a calculated box; a box that is
// just read-only would still be stopped at.
void somenteLeitura(CurrencyEdit *edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
}

// 32767 is the limit a QLineEdit has by default, so a call without a size leaves the edit as it
// was.
QLineEdit *edicaoTexto(QWidget *dono, const QString &nome, int tamanho = 32767)
{
    auto *edit = new QLineEdit(dono);
    edit->setObjectName(nome);
    edit->setMaxLength(tamanho);
    return edit;
}

// A null column reads as zero, so a missing price or rate enters the calculations as 0 and cannot
// be told from a stored zero.
Money money(const fb::Row &linha, const QString &coluna)
{
    return linha.money(coluna).value_or(Money());
}

// A percentage of an amount, to four decimals, rounded.
Money percentual(Money valor, Money percento)
{
    // Both amounts are raw integers scaled by 10000, hence the divisor 100 * 10000. For 18 % of
    // 50,00: 500000 * 180000 / 1000000 = 90000, which is 9,0000. A tie beyond the fourth decimal
    // goes to the even digit.
    return valor.mulDiv(percento.raw(), 100 * Money::fromRaw(10000).raw(), Rounding::HalfEven);
}

// A percentage of an amount cut to the cent (TruncaValor): no digit beyond
// the cent is rounded first, so 1,5 % of 33,33 (0,49995) is 0,49.
Money percentualTruncado(Money valor, Money percento)
{
    // The division has to drop its remainder too. In the example above the raw quotient is 4999,5;
    // HalfEven would make it 5000 and the cut to the cent would then give 0,50, while TowardZero
    // keeps 4999 and so 0,49.
    return text::backoffice::TruncaValor(
        valor.mulDiv(percento.raw(), 100 * Money::fromRaw(10000).raw(), Rounding::TowardZero));
}

// The ICMS columns of an item by its product's tax class: the base (all of
// the total, or less the reduction) and the value at the rate, both to four
// decimals, and the CST.
struct ImpostoItem
{
    Money bc;
    Money icms;
    QString cst;
};

ImpostoItem impostoItem(const QString &tributacao, Money total, Money aliquota, Money reducao)
{
    const Money cem = Money::fromRaw(100 * 10000);
    if (tributacao == QStringLiteral("Base de Cálculo Integral"))
        return {total, percentual(total, aliquota), QStringLiteral("000")};
    // The reduction is the percentage taken off the base, not the part that stays. With a total of
    // 100,00, a reduction of 40 and a rate of 18, bc is 60 % of the total, 60,00, and icms is 18 %
    // of that, 10,80. The rate is applied to the base already rounded, so the two stored values
    // agree with each other.
    if (tributacao == QStringLiteral("Base de Cálculo Reduzida")) {
        const Money bc = percentual(total, cem - reducao);
        return {bc, percentual(bc, aliquota), QStringLiteral("020")};
    }
    if (tributacao == QStringLiteral("Substituição Tributária"))
        return {Zero, Zero, QStringLiteral("060")};
    if (tributacao == QStringLiteral("Isenta"))
        return {Zero, Zero, QStringLiteral("040")};
    // Everything else ends here with neither base nor value, a null or unknown tax class included.
    // The comparisons above are exact in accents and case, so a class renamed in the database
    // would fall through to this line without any notice.
    return {Zero, Zero, QStringLiteral("041")};
}

// The whole trimmed text has to be a decimal integer: "12" gives 12, while "12A", "S/N", an empty
// text and a number too large for 64 bits give nothing. A sign is accepted.
std::optional<std::int64_t> inteiro(const QString &texto)
{
    bool ok = false;
    const qlonglong valor = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return valor;
}

// The text of a masked edit, nothing when no digit was typed in it (a
// blank phone is no "()-").
QString textoMascarado(const QLineEdit *edit)
{
    // One digit is enough for the edit's text to be kept as it stands, separators included;
    // completeness is not judged here.
    return text::ExtraiNumero(edit->text()).isEmpty() ? QString() : edit->text();
}

} // namespace

// QNotaAlterada and QExcluiNotaAlterada take the transaction of ProcCadastraNota, so that member
// has to be initialized before them. C++ follows the order of declaration in the class and not the
// order of this list, so moving the declarations can break it. The body then builds the widgets,
// connects them, and only at the end opens the queries and fills the fields.
TFrmCadastraNFE::TFrmCadastraNFE(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBAuxCadNota(dm.cria(consultas::TBAuxCadNota, *this))
    , TBAuxNota(dm.cria(consultas::TBAuxNota, *this))
    , TBClientes(dm.cria(consultas::TBClientesNFe, *this))
    , TBProdutos(dm.cria(consultas::TBProdutosNFe, *this))
    , TBTipoNota(dm.cria(consultas::TBTipoNotaNFe, *this))
    , TBCalculaValores(dm.cria(consultas::TBCalculaValores, *this))
    , TBPesqIBGE(dm.cria(consultas::TBPesqIBGE, *this))
    , ProcCadastraNota(dm, consultas::ProcCadastraNota, *this)
    , QNotaAlterada(dm.cria(consultas::QNotaAlterada, *this, ProcCadastraNota.transacao))
    , QExcluiNotaAlterada(dm.cria(consultas::QExcluiNotaAlterada, *this, ProcCadastraNota.transacao))
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmCadastraNFE"));
    setWindowTitle(QStringLiteral("Cadastro de Nota Fiscal Eletrônica"));
    // The key Item is tied to this generator, which is why neither BitBtn5Click nor PreencheCampos
    // sets it on the rows they insert.
    TBAuxCadNota.defineGerador(Item, QStringLiteral("GEN_AUXCADASTRANOTA_ID"));

    // The type and the header.
    auto *rotuloTipo = new QLabel(QStringLiteral("Tipo de Nota Fiscal"), this);
    IB_LookupCombo1 = new QComboBox(this);
    IB_LookupCombo1->setObjectName(QStringLiteral("IB_LookupCombo1"));
    rotuloTipo->setBuddy(IB_LookupCombo1);
    GroupBox1 = new QGroupBox(QStringLiteral("Dados da Nota"), this);
    EdtNumSerie = edicaoTexto(GroupBox1, QStringLiteral("EdtNumSerie"), 3);
    CbxTipoVenda = new QComboBox(GroupBox1);
    CbxTipoVenda->setObjectName(QStringLiteral("CbxTipoVenda"));
    CbxTipoVenda->addItems({QStringLiteral("À Vista"), QStringLiteral("A Prazo")});
    CbxEnquadramento = new QComboBox(GroupBox1);
    CbxEnquadramento->setObjectName(QStringLiteral("CbxEnquadramento"));
    CbxEnquadramento->addItems(
        {QStringLiteral("Regime Normal"), QStringLiteral("Simples Nacional"), QStringLiteral("Simples Exc.Receita")});
    CbxFinalidade = new QComboBox(GroupBox1);
    CbxFinalidade->setObjectName(QStringLiteral("CbxFinalidade"));
    CbxFinalidade->addItems({QStringLiteral("Normal"), QStringLiteral("Complementar"), QStringLiteral("Ajuste")});
    auto *cabecalho = new QGridLayout(GroupBox1);
    // Puts the label in one grid row and its field in the next, so the callers count rows in steps
    // of two: 0, 2, 4 and 6. An odd row would lay a label over the fields of the row before.
    const auto poe = [](QGridLayout *grade, QWidget *dono, int linha, int coluna, const QString &rotulo,
                        QWidget *campo, int colunas = 1) {
        auto *r = new QLabel(rotulo, dono);
        r->setBuddy(campo);
        grade->addWidget(r, linha, coluna, 1, colunas);
        grade->addWidget(campo, linha + 1, coluna, 1, colunas);
    };
    poe(cabecalho, GroupBox1, 0, 0, QStringLiteral("Número de Série"), EdtNumSerie);
    poe(cabecalho, GroupBox1, 0, 1, QStringLiteral("Tipo de Venda"), CbxTipoVenda);
    poe(cabecalho, GroupBox1, 0, 2, QStringLiteral("Enquadramento"), CbxEnquadramento);
    poe(cabecalho, GroupBox1, 0, 3, QStringLiteral("Finalidade"), CbxFinalidade);
    EdtNumSerie->setMaximumWidth(80);
    cabecalho->setColumnStretch(4, 1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // "Dados do Destinatário": a customer to copy, and the recipient.
    auto *destinatario = new QWidget(PageControl1);
    destinatario->setObjectName(QStringLiteral("TabSheet1"));
    auto *rotuloClientes = new QLabel(QStringLiteral("Digite o código ou nome do cliente"), destinatario);
    IB_SearchEdit1 = edicaoTexto(destinatario, QStringLiteral("IB_SearchEdit1"));
    rotuloClientes->setBuddy(IB_SearchEdit1);
    IB_Grid1 = gradeLeitura(destinatario, QStringLiteral("IB_Grid1"));
    auto *clientes = new ModeloConsulta(TBClientes,
                                        {{cliente::Codigo, QStringLiteral("Código"), {}, 60},
                                         {cliente::Nome, QStringLiteral("Nome"), {}, 280},
                                         {cliente::CIC, QStringLiteral("CPF/CNPJ"), QStringLiteral("CNPJ/CPF"), 150},
                                         {cliente::Email, QStringLiteral("Email"), {}, 200}},
                                        IB_Grid1);
    clientes->acompanha(*IB_Grid1);
    BitBtn1 = botao(destinatario, QStringLiteral("BitBtn1"), QStringLiteral("Selecionar"));
    EdtDestinatario = edicaoTexto(destinatario, QStringLiteral("EdtDestinatario"), 60);
    EdtCPFCNPJ = edicaoTexto(destinatario, QStringLiteral("EdtCPFCNPJ"), 18);
    EdtIE = edicaoTexto(destinatario, QStringLiteral("EdtIE"), 25);
    // '-', '.' and '/' are not typed in the document nor in the registration.
    const QRegularExpression semPontuacao(QStringLiteral("[^./-]*"));
    // A validator restrains typing, not setText, so EdtCPFCNPJExit can still put the punctuation
    // in when the field is left. The length of 18 has room for a CNPJ with its punctuation, as in
    // 00.000.000/0000-00.
    EdtCPFCNPJ->setValidator(new QRegularExpressionValidator(semPontuacao, EdtCPFCNPJ));
    EdtIE->setValidator(new QRegularExpressionValidator(semPontuacao, EdtIE));
    EdtEndereco = edicaoTexto(destinatario, QStringLiteral("EdtEndereco"), 70);
    EdtNumero = edicaoTexto(destinatario, QStringLiteral("EdtNumero"), 10);
    EdtComplemento = edicaoTexto(destinatario, QStringLiteral("EdtComplemento"), 25);
    EdtBairro = edicaoTexto(destinatario, QStringLiteral("EdtBairro"), 25);
    EdtCodIBGE = edicaoTexto(destinatario, QStringLiteral("EdtCodIBGE"), 7);
    emMaiusculas(*EdtCodIBGE);
    BitBtn7 = botao(destinatario, QStringLiteral("BitBtn7"), QStringLiteral("..."));
    EdtCidade = edicaoTexto(destinatario, QStringLiteral("EdtCidade"), 30);
    EdtEstado = edicaoTexto(destinatario, QStringLiteral("EdtEstado"), 2);
    emMaiusculas(*EdtEstado);
    EdtCEP = edicaoTexto(destinatario, QStringLiteral("EdtCEP"));
    // With a mask, text() keeps the separators and drops the blanks, so an empty CEP reads "-" and
    // not an empty text. This is why parametrosNota passes the field through textoMascarado
    // instead of testing isEmpty().
    EdtCEP->setInputMask(QStringLiteral("99999-000;_"));
    EdtTelefone = edicaoTexto(destinatario, QStringLiteral("EdtTelefone"));
    EdtTelefone->setInputMask(QStringLiteral("(00)9999-9999;_"));
    EdtEmail = edicaoTexto(destinatario, QStringLiteral("EdtEmail"), 45);
    emMinusculas(*EdtEmail);
    auto *grupoDestinatario = new QGridLayout;
    poe(grupoDestinatario, destinatario, 0, 0, QStringLiteral("Destinatário"), EdtDestinatario, 3);
    poe(grupoDestinatario, destinatario, 0, 3, QStringLiteral("CPF/CNPJ"), EdtCPFCNPJ);
    poe(grupoDestinatario, destinatario, 0, 4, QStringLiteral("Insc.Estadual"), EdtIE);
    poe(grupoDestinatario, destinatario, 2, 0, QStringLiteral("Endereço"), EdtEndereco, 2);
    poe(grupoDestinatario, destinatario, 2, 2, QStringLiteral("Número"), EdtNumero);
    poe(grupoDestinatario, destinatario, 2, 3, QStringLiteral("Complemento"), EdtComplemento);
    poe(grupoDestinatario, destinatario, 2, 4, QStringLiteral("Bairro"), EdtBairro);
    poe(grupoDestinatario, destinatario, 4, 0, QStringLiteral("Cód.IBGE"), EdtCodIBGE);
    // The button has no label of its own and so goes straight into row 5, level with the field
    // whose label is in row 4.
    grupoDestinatario->addWidget(BitBtn7, 5, 1);
    poe(grupoDestinatario, destinatario, 4, 2, QStringLiteral("Cidade"), EdtCidade);
    poe(grupoDestinatario, destinatario, 4, 3, QStringLiteral("Estado"), EdtEstado);
    poe(grupoDestinatario, destinatario, 4, 4, QStringLiteral("CEP"), EdtCEP);
    poe(grupoDestinatario, destinatario, 6, 0, QStringLiteral("Telefone"), EdtTelefone);
    poe(grupoDestinatario, destinatario, 6, 1, QStringLiteral("E-mail"), EdtEmail, 3);
    auto *paginaDestinatario = new QVBoxLayout(destinatario);
    paginaDestinatario->addWidget(rotuloClientes);
    auto *pesquisaClientes = new QHBoxLayout;
    pesquisaClientes->addWidget(IB_SearchEdit1, 1);
    pesquisaClientes->addWidget(BitBtn1);
    paginaDestinatario->addLayout(pesquisaClientes);
    paginaDestinatario->addWidget(IB_Grid1, 1);
    paginaDestinatario->addLayout(grupoDestinatario);
    PageControl1->addTab(destinatario, QStringLiteral("Dados do Destinatário"));

    // "Produtos da Nota": the product, the item and the items.
    auto *produtos = new QWidget(PageControl1);
    produtos->setObjectName(QStringLiteral("TabSheet2"));
    auto *rotuloPesquisa = new QLabel(QStringLiteral("Digite o código ou nome do produto"), produtos);
    EditPesquisa = edicaoTexto(produtos, QStringLiteral("EditPesquisa"));
    rotuloPesquisa->setBuddy(EditPesquisa);
    IB_Grid2 = gradeLeitura(produtos, QStringLiteral("IB_Grid2"));
    // The four price columns can share one heading because IB_LookupCombo1Change leaves just one
    // of them showing, according to the price type. The model is kept in a member so that the
    // handler can turn a column name into the index the grid needs.
    produtos_ = new ModeloConsulta(TBProdutos,
                                   {{produto::Produto, QStringLiteral("Produto"), {}, 200},
                                    {produto::Laboratorio, QStringLiteral("Laboratório"), {}, 100},
                                    {produto::Subsecao, QStringLiteral("Subclasse"), {}, 85},
                                    {produto::Tributacao, QStringLiteral("Tributação"), {}, 150},
                                    {produto::Aliquota, QStringLiteral("Alíquota"), QStringLiteral("0.00"), 55},
                                    {produto::BaseCalculo, QStringLiteral("Redução"), QStringLiteral("0.00"), 55},
                                    {produto::PrecoCusto, QStringLiteral("Valor"), QStringLiteral("R$ 0.00"), 70},
                                    {produto::PrecoVenda, QStringLiteral("Valor"), QStringLiteral("R$ 0.00"), 70},
                                    {produto::PrecoPrazo, QStringLiteral("Valor"), QStringLiteral("R$ 0.00"), 70},
                                    {produto::PrecoVista, QStringLiteral("Valor"), QStringLiteral("R$ 0.00"), 70},
                                    {produto::Seguro, QStringLiteral("Seguro"), QStringLiteral("0.00"), 50},
                                    {produto::Frete, QStringLiteral("Frete"), QStringLiteral("0.00"), 45},
                                    {produto::Outros, QStringLiteral("Dp.Aces."), QStringLiteral("0.00"), 60},
                                    {produto::NCM, QStringLiteral("NCM"), {}, 70}},
                                   IB_Grid2);
    produtos_->acompanha(*IB_Grid2);
    HHFQuantidade = edicaoValor(produtos, QStringLiteral("HHFQuantidade"), QStringLiteral("0.000"));
    HHFValorUnitario = edicaoValor(produtos, QStringLiteral("HHFValorUnitario"), QStringLiteral("R$ 0.0000"));
    HHFSubtotal = edicaoValor(produtos, QStringLiteral("HHFSubtotal"));
    somenteLeitura(HHFSubtotal);
    // The label doubles as a switch and as the state of that switch. Its text and the display
    // format of HHFDescontoProduto must agree; both start as a percentage here and Label14Click
    // changes them together.
    Label14 = new QLabel(DescontoPercentual, produtos);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setCursor(Qt::PointingHandCursor);
    Label14->setToolTip(QStringLiteral("Clique para digitar o desconto em reais ou em percentual"));
    HHFDescontoProduto = edicaoValor(produtos, QStringLiteral("HHFDescontoProduto"), FormatoPercentual);
    Label14->setBuddy(HHFDescontoProduto);
    HHFValorTotal = edicaoValor(produtos, QStringLiteral("HHFValorTotal"));
    somenteLeitura(HHFValorTotal);
    EdtNCM = edicaoTexto(produtos, QStringLiteral("EdtNCM"), 10);
    ComboBox3 = new QComboBox(produtos);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->addItems({Medicamento, QStringLiteral("Outros")});
    BitBtn5 = botao(produtos, QStringLiteral("BitBtn5"), QStringLiteral("Lançar Item"));
    auto *item = new QGridLayout;
    const auto poeItem = [&](int coluna, QLabel *rotulo, QWidget *campo) {
        item->addWidget(rotulo, 0, coluna);
        item->addWidget(campo, 1, coluna);
    };
    const auto rotulo = [&](const QString &texto, QWidget *campo) {
        auto *r = new QLabel(texto, produtos);
        r->setBuddy(campo);
        return r;
    };
    poeItem(0, rotulo(QStringLiteral("Quantidade"), HHFQuantidade), HHFQuantidade);
    poeItem(1, rotulo(QStringLiteral("Vl.Unitário"), HHFValorUnitario), HHFValorUnitario);
    poeItem(2, rotulo(QStringLiteral("Subtotal"), HHFSubtotal), HHFSubtotal);
    poeItem(3, Label14, HHFDescontoProduto);
    poeItem(4, rotulo(QStringLiteral("Vl.Total"), HHFValorTotal), HHFValorTotal);
    poeItem(5, rotulo(QStringLiteral("NCM"), EdtNCM), EdtNCM);
    poeItem(6, rotulo(QStringLiteral("Tipo Produto"), ComboBox3), ComboBox3);
    item->addWidget(BitBtn5, 1, 7);
    IB_Grid3 = gradeLeitura(produtos, QStringLiteral("IB_Grid3"));
    auto *itens = new ModeloConsulta(TBAuxCadNota,
                                     {{CodigoProduto, QStringLiteral("Código"), {}, 110},
                                      {Produto, QStringLiteral("Produto"), {}, 240},
                                      {NCM, QStringLiteral("NCM"), {}, 70},
                                      {Quantidade, QStringLiteral("Quant."), QStringLiteral("0.000"), 60},
                                      {ValorUnitario, QStringLiteral("Vl.Unit."), QStringLiteral("0.00"), 65},
                                      {Subtotal, QStringLiteral("Subtotal"), QStringLiteral("0.00"), 70},
                                      {Desconto, QStringLiteral("Descto."), QStringLiteral("0.00"), 60},
                                      {Total, QStringLiteral("Total"), QStringLiteral("0.00"), 70},
                                      {Lote, QStringLiteral("Lote"), {}, 80},
                                      {LoteFab, QStringLiteral("Fabricação"), QStringLiteral("DD/MM/YYYY"), 80},
                                      {LoteVal, QStringLiteral("Validade"), QStringLiteral("DD/MM/YYYY"), 80}},
                                     IB_Grid3);
    itens->acompanha(*IB_Grid3);
    BitBtn6 = botao(produtos, QStringLiteral("BitBtn6"), QStringLiteral("Excluir Item"));
    auto *paginaProdutos = new QVBoxLayout(produtos);
    paginaProdutos->addWidget(rotuloPesquisa);
    paginaProdutos->addWidget(EditPesquisa);
    paginaProdutos->addWidget(IB_Grid2, 1);
    paginaProdutos->addLayout(item);
    paginaProdutos->addWidget(IB_Grid3, 1);
    auto *excluir = new QHBoxLayout;
    excluir->addStretch(1);
    excluir->addWidget(BitBtn6);
    paginaProdutos->addLayout(excluir);
    PageControl1->addTab(produtos, QStringLiteral("Produtos da Nota"));

    // "Dados Adicionais": the totals, the additional information, the freight.
    auto *adicionais = new QWidget(PageControl1);
    adicionais->setObjectName(QStringLiteral("TabSheet3"));
    HHFTotalProdutos = edicaoValor(adicionais, QStringLiteral("HHFTotalProdutos"));
    HHFSeguro = edicaoValor(adicionais, QStringLiteral("HHFSeguro"));
    HHFFrete = edicaoValor(adicionais, QStringLiteral("HHFFrete"));
    HHFOutros = edicaoValor(adicionais, QStringLiteral("HHFOutros"));
    HHFBaseICMS = edicaoValor(adicionais, QStringLiteral("HHFBaseICMS"));
    HHFValorICMS = edicaoValor(adicionais, QStringLiteral("HHFValorICMS"));
    HHFTotalNota = edicaoValor(adicionais, QStringLiteral("HHFTotalNota"));
    // These boxes are outputs: Atualizavalores fills them from the database and parametrosNota
    // reads them back when the invoice is saved. Typing in them would put an invoice's totals out
    // of step with its items.
    for (CurrencyEdit *total :
         {HHFTotalProdutos, HHFSeguro, HHFFrete, HHFOutros, HHFBaseICMS, HHFValorICMS, HHFTotalNota})
        somenteLeitura(total);
    Memo1 = new MemoLatin1(adicionais);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    LabelFrete = new QLabel(QStringLiteral("Pagamento do Frete"), adicionais);
    LabelFrete->setObjectName(QStringLiteral("LabelFrete"));
    ComboBox1 = new QComboBox(adicionais);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(TiposFrete);
    LabelFrete->setBuddy(ComboBox1);
    auto *totais = new QGridLayout;
    int coluna = 0;
    for (const auto &[texto, campo] : std::initializer_list<std::pair<QString, CurrencyEdit *>>{
             {QStringLiteral("Total dos Produtos"), HHFTotalProdutos},
             {QStringLiteral("Seguro"), HHFSeguro},
             {QStringLiteral("Frete"), HHFFrete},
             {QStringLiteral("Despesas Acessórias"), HHFOutros},
             {QStringLiteral("Base de Cálc. ICMS"), HHFBaseICMS},
             {QStringLiteral("Valor do ICMS"), HHFValorICMS},
             {QStringLiteral("Total da Nota"), HHFTotalNota}}) {
        poe(totais, adicionais, 0, coluna++, texto, campo);
    }
    auto *rotuloMemo = new QLabel(QStringLiteral("Informações Adicionais"), adicionais);
    rotuloMemo->setBuddy(Memo1);
    auto *frete = new QHBoxLayout;
    frete->addWidget(LabelFrete);
    frete->addWidget(ComboBox1);
    frete->addStretch(1);
    auto *paginaAdicionais = new QVBoxLayout(adicionais);
    paginaAdicionais->addLayout(totais);
    paginaAdicionais->addWidget(rotuloMemo);
    paginaAdicionais->addWidget(Memo1, 1);
    paginaAdicionais->addLayout(frete);
    PageControl1->addTab(adicionais, QStringLiteral("Dados Adicionais"));

    BitBtn3 = botao(this, QStringLiteral("BitBtn3"), QStringLiteral("Alterar Nota Cadastrada"));
    BitBtn4 = botao(this, QStringLiteral("BitBtn4"), QStringLiteral("Limpar Campos"));
    BitBtn8 = botao(this, QStringLiteral("BitBtn8"), CadastrarNota);

    auto *topo = new QHBoxLayout;
    topo->addWidget(rotuloTipo);
    topo->addWidget(IB_LookupCombo1, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(BitBtn3);
    rodape->addStretch(1);
    rodape->addWidget(BitBtn4);
    rodape->addWidget(BitBtn8);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(GroupBox1);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(rodape);
    resize(1040, 720);

    // This has to come after the last control is created, since findChildren sees only what exists
    // now: a control added later would get neither the focus handling nor the Enter handling of
    // eventFilter. Memo1 is of none of these kinds, so its keys do not pass through the filter.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QTableView *>(w)
            || qobject_cast<QPushButton *>(w))
            w->installEventFilter(this);
    // A QLabel has no clicked signal; its mouse press is caught in eventFilter, and the loop above
    // does not pick labels up.
    Label14->installEventFilter(this);

    // Clearing and refilling the combo also changes its index. The flag keeps preencheTipos from
    // running the price handler against a half-filled list.
    connect(IB_LookupCombo1, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] {
                if (!carregando_)
                    IB_LookupCombo1Change();
            }));
    connect(IB_SearchEdit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { IB_SearchEdit1Change(); }));
    connect(&TBClientes, &Consulta::linhasMudaram, this,
            safeSlot(this, [this] { BitBtn1->setEnabled(!TBClientes.vazia()); }));
    connect(EditPesquisa, &QLineEdit::textChanged, this, safeSlot(this, [this] { EditPesquisaChange(); }));
    // Moving to another product goes through the same handler as changing the type, since the
    // price shown depends on both. While EditPesquisaChange reloads the list the flag suppresses
    // it.
    connect(&TBProdutos, &Consulta::posicaoMudou, this, safeSlot(this, [this] {
                if (!carregando_)
                    IB_LookupCombo1Change();
            }));
    // Leaving one of these boxes recalculates the whole item line, so the subtotal and the total
    // follow the last number typed.
    for (CurrencyEdit *e : {HHFQuantidade, HHFValorUnitario, HHFSubtotal, HHFDescontoProduto, HHFValorTotal})
        connect(e, &CurrencyEdit::exited, this, safeSlot(this, [this] { HHFQuantidadeExit(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    connect(BitBtn7, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn7Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn5Click(); }));
    connect(BitBtn6, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn6Click(); }));
    connect(BitBtn8, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn8Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn4Click(); }));

    // FormCreate.
    PageControl1->setCurrentIndex(0);
    EdtNumSerie->setText(QStringLiteral("0"));
    ComboBox3->setCurrentIndex(1);
    // Raw 10000 is 1 at four decimals, so an item starts with a quantity of 1,000.
    HHFQuantidade->setValue(Money::fromRaw(10000));
    dm_.ConfiguraPesquisa(TBProdutos);
    IB_SearchEdit1Change();
    // The types are loaded before EditPesquisaChange runs further down, because the price handler
    // it calls asks the chosen type which price to show.
    preencheTipos();
    // With no type registered, the query runs once to supply the default and the combo is filled
    // again. It is of no use afterwards and is deleted at once instead of staying with the window.
    if (TBTipoNota.vazia()) {
        Consulta &tipoPadrao = dm_.cria(consultas::QTipoNotaPadrao, *this);
        tipoPadrao.executa();
        delete &tipoPadrao;
        preencheTipos();
    }
    // The terminal's number is a parameter of the work queries, so it must be known before they
    // open. TBCalculaValores only receives it and stays closed, because Atualizavalores opens and
    // closes it at each calculation.
    caixa_ = caixaDoTerminal(dm_);
    for (Consulta *c : {&TBAuxCadNota, &TBAuxNota}) {
        c->parametro(Caixa, caixa_);
        c->abre();
    }
    TBCalculaValores.parametro(Caixa, caixa_);
    EditPesquisaChange();
    ComboBox1->setCurrentIndex(FretePeloDestinatario);
    // Rows the terminal already had in the work table show in the grid as soon as it opens, so the
    // totals have to be read now and not only after the first item is added. This call also
    // settles whether the freight combo is visible.
    Atualizavalores();
    // The window opens wide enough for every column of its lists.
    for (QTableView *grade : {IB_Grid1, IB_Grid2, IB_Grid3})
        mostraTodasAsColunas(*grade);
}

// The body of a destructor runs before the members are destroyed, so both queries are gone while
// ProcCadastraNota and its transaction still exist.
TFrmCadastraNFE::~TFrmCadastraNFE()
{
    // They run in the transaction of ProcCadastraNota, which goes first.
    delete &QNotaAlterada;
    delete &QExcluiNotaAlterada;
}

// Gives nullptr when the user chooses to keep the ordinary invoice in progress, so the caller must
// test the result before using it. The question is asked only when the terminal's work has a
// header; items without one raise no question and appear in the new window.
TFrmCadastraNFE *TFrmCadastraNFE::abre(TDatacliente &dm, QWidget *parent)
{
    const TrabalhoTerminal trabalho = trabalhoDoTerminal(dm, caixaDoTerminal(dm));
    if (trabalho.cabecalho && !askYesNo(perguntaDescartaNotaComum(trabalho)))
        return nullptr;
    auto *form = new TFrmCadastraNFE(dm, parent);
    // The discarding is done by the window itself, because ZeraControles deletes the rows through
    // the window's own queries. It therefore comes after the construction, which has already
    // loaded those rows.
    if (trabalho.cabecalho)
        form->ZeraControles();
    return form;
}

void TFrmCadastraNFE::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    guardHandler(this, [] { showNotice(AvisoHomologacao); });
}

// In a QDialog, accept(), reject() and the closing of the window all arrive at done(), so the
// queries are dealt with here once for each of these ways out, before the base class hides the
// window and announces the result.
void TFrmCadastraNFE::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

/* ------------------------------------------------------------------------ */
/* The type, the product and the item                                       */
/* ------------------------------------------------------------------------ */

void TFrmCadastraNFE::preencheTipos()
{
    // Adding the first item to an empty combo selects it and emits currentIndexChanged, and so
    // does clear() on a filled one. The flag covers both, as well as the setCurrentIndex at the
    // end, so the caller has to run the price handler itself where it needs it.
    carregando_ = true;
    TBTipoNota.fecha();
    TBTipoNota.abre();
    IB_LookupCombo1->clear();
    // One item for each row, in the order of the rows: tipoAtual() uses the combo's index directly
    // on linhas(), so sorting the combo or adding a blank first item would pair a description with
    // the wrong type. The code goes along as item data for PreencheCampos to search.
    for (const fb::Row &linha : TBTipoNota.linhas())
        IB_LookupCombo1->addItem(linha.string(tipo::Descricao), QVariant(qlonglong(linha.integer(tipo::Codigo).value_or(0))));
    IB_LookupCombo1->setCurrentIndex(IB_LookupCombo1->count() > 0 ? 0 : -1);
    carregando_ = false;
}

const fb::Row *TFrmCadastraNFE::tipoAtual() const
{
    const int indice = IB_LookupCombo1->currentIndex();
    const std::vector<fb::Row> &tipos = TBTipoNota.linhas();
    // The pointer goes straight into the rows of TBTipoNota and must not be kept across a reload
    // of that query. Null means that no type is chosen, for instance when the combo is empty and
    // its index is -1.
    return indice >= 0 && indice < int(tipos.size()) ? &tipos[std::size_t(indice)] : nullptr;
}

QString TFrmCadastraNFE::campoTipo(const QString &coluna) const
{
    const fb::Row *linha = tipoAtual();
    // With no type chosen the text is empty, so precoEditavel() is false and the price choices
    // fall to their last branch, PrecoVista.
    return linha ? linha->string(coluna) : QString();
}

bool TFrmCadastraNFE::precoEditavel() const
{
    return campoTipo(tipo::PermitirAlteracaoPreco) == QLatin1String("Y");
}

bool TFrmCadastraNFE::descontoPercentual() const
{
    return Label14->text() == DescontoPercentual;
}

void TFrmCadastraNFE::IB_SearchEdit1Change()
{
    // Runs at each change of the text, so the list narrows while the user types. The query is
    // closed before its parameter changes and opened again to apply it.
    TBClientes.fecha();
    TBClientes.parametro(cliente::Nome, IB_SearchEdit1->text());
    TBClientes.abre();
    BitBtn1->setEnabled(!TBClientes.vazia());
}

void TFrmCadastraNFE::EditPesquisaChange()
{
    // Closing and opening the query can move its position more than once. With posicaoMudou held
    // back, the item line is rebuilt a single time by the call at the end, when the new current
    // product is known.
    carregando_ = true;
    TBProdutos.fecha();
    TBProdutos.parametro(produto::Produto, EditPesquisa->text());
    TBProdutos.abre();
    carregando_ = false;
    IB_LookupCombo1Change();
}

void TFrmCadastraNFE::IB_LookupCombo1Change()
{
    // Rebuilds the item line for the current product and type, dropping whatever was typed in it.
    // Type C shows PrecoCusto and type O PrecoVenda, both without discount. Otherwise the unit
    // price is PrecoVenda and the discount is what brings it down to PrecoPrazo for P or to
    // PrecoVista for the others: with 10,00 and 8,00 it is 2,00, or 20 %. Without a current
    // product the prices are zero.
    const fb::Row *linha = TBProdutos.linhaAtual();
    const QString tipoPreco = campoTipo(tipo::TipoPreco);
    const auto preco = [&](const QString &coluna) { return linha ? money(*linha, coluna) : Zero; };
    HHFQuantidade->setValue(Money::fromRaw(10000));
    if (tipoPreco == QLatin1String("C") || tipoPreco == QLatin1String("O")) {
        HHFValorUnitario->setValue(preco(tipoPreco == QLatin1String("C") ? produto::PrecoCusto : produto::PrecoVenda));
        mostraDesconto(Zero, HHFValorUnitario->value());
    } else {
        const Money venda = preco(produto::PrecoVenda);
        const Money promocional = preco(tipoPreco == QLatin1String("P") ? produto::PrecoPrazo : produto::PrecoVista);
        HHFValorUnitario->setValue(venda);
        // The quantity has just gone back to 1, so the unit price serves as the subtotal on which
        // the percentage is calculated.
        mostraDesconto(venda - promocional, venda);
    }
    // When the type forbids changing the price, the two boxes turn yellow and bold and can no
    // longer be focused. The normal colour is taken from the application's palette and not from
    // the edit's own, which may still be yellow from the type chosen before.
    const bool editavel = precoEditavel();
    for (CurrencyEdit *edit : {HHFValorUnitario, HHFDescontoProduto}) {
        edit->setReadOnly(!editavel);
        edit->setFocusPolicy(editavel ? Qt::StrongFocus : Qt::NoFocus);
        QPalette cores = edit->palette();
        cores.setColor(QPalette::Base, editavel ? QApplication::palette().color(QPalette::Base) : QColor(Qt::yellow));
        edit->setPalette(cores);
        QFont fonte = edit->font();
        fonte.setBold(!editavel);
        edit->setFont(fonte);
    }
    EdtNCM->setText(linha ? linha->string(produto::NCM) : QString());
    // Must follow the filling of the unit price and of the discount: when the price is editable,
    // HHFQuantidadeExit reads both from the boxes to reach the subtotal and the total.
    HHFQuantidadeExit();

    // The visible price column follows the same choice as the unit price above, so the user sees
    // in the list the price that the item takes. For P and the remaining types that is the reduced
    // price, not the PrecoVenda shown as unit price.
    const QString precos[] = {produto::PrecoCusto, produto::PrecoVenda, produto::PrecoPrazo, produto::PrecoVista};
    const QString visivel = tipoPreco == QLatin1String("C")   ? precos[0]
                            : tipoPreco == QLatin1String("O") ? precos[1]
                            : tipoPreco == QLatin1String("P") ? precos[2]
                                                              : precos[3];
    for (const QString &c : precos)
        IB_Grid2->setColumnHidden(produtos_->coluna(c), c != visivel);
}

// Takes the discount always in money and shows it in the unit the label announces. For 2,00 on
// 10,00 the percentage is 20000 * 1000000 / 100000 = 200000, that is 20,0000. A zero subtotal
// gives zero instead of a division by zero.
void TFrmCadastraNFE::mostraDesconto(Money desconto, Money subtotal)
{
    if (!descontoPercentual()) {
        HHFDescontoProduto->setValue(desconto);
        return;
    }
    HHFDescontoProduto->setValue(subtotal == Zero ? Zero
                                                  : desconto.mulDiv(100 * Money::fromRaw(10000).raw(), subtotal.raw(),
                                                                    Rounding::HalfEven));
}

void TFrmCadastraNFE::HHFQuantidadeExit()
{
    // Recalculates the item line in one of two ways. If the type allows changing prices, the boxes
    // are the source and only the subtotal and the total are written; otherwise the product's own
    // prices are the source and the unit price and discount are written over as well.
    const Quantity quantidade = quantidadeDe(HHFQuantidade->value());
    const fb::Row *linha = TBProdutos.linhaAtual();
    const QString tipoPreco = campoTipo(tipo::TipoPreco);
    const auto preco = [&](const QString &coluna) { return linha ? money(*linha, coluna) : Zero; };
    if (precoEditavel()) {
        // A typed percentage is cut to the cent and a typed amount is used as it is. Three units
        // at 11,11 make 33,33; with 1,5 % the discount is 0,49 and the total 32,84.
        const Money subtotal = HHFValorUnitario->value().multiplied(quantidade, Rounding::HalfEven);
        const Money desconto = descontoPercentual()
            ? percentualTruncado(subtotal, HHFDescontoProduto->value())
            : HHFDescontoProduto->value();
        HHFSubtotal->setValue(subtotal);
        HHFValorTotal->setValue(subtotal - desconto);
        return;
    }
    // These two price types have no second price to compare with, so subtotal and total are the
    // same amount and the discount is zero.
    if (tipoPreco == QLatin1String("C") || tipoPreco == QLatin1String("O")) {
        const Money unitario = preco(tipoPreco == QLatin1String("C") ? produto::PrecoCusto : produto::PrecoVenda);
        const Money total = unitario.multiplied(quantidade, Rounding::HalfEven);
        HHFValorUnitario->setValue(unitario);
        HHFSubtotal->setValue(total);
        HHFValorTotal->setValue(total);
        mostraDesconto(Zero, total);
        return;
    }
    const Money venda = preco(produto::PrecoVenda);
    const Money promocional = preco(tipoPreco == QLatin1String("P") ? produto::PrecoPrazo : produto::PrecoVista);
    // Each price is multiplied and rounded on its own, and the discount is then the difference of
    // the two results, so that subtotal less discount is exactly the total. Three units at 10,00
    // and 8,00 give 30,00 and 24,00, with a discount of 6,00 or 20 %.
    const Money subtotal = venda.multiplied(quantidade, Rounding::HalfEven);
    const Money total = promocional.multiplied(quantidade, Rounding::HalfEven);
    HHFValorUnitario->setValue(venda);
    HHFSubtotal->setValue(subtotal);
    HHFValorTotal->setValue(total);
    mostraDesconto(subtotal - total, subtotal);
}

void TFrmCadastraNFE::Label14Click()
{
    // Changes the unit of the discount and not its amount. The amount comes from the two totals,
    // because the number in the box is still in the old unit: with 30,00 and 24,00, a box showing
    // 20 % becomes R$ 6,00, and the next click brings back 20 %.
    const Money subtotal = HHFSubtotal->value();
    const Money desconto = subtotal - HHFValorTotal->value();
    const bool percentual = !descontoPercentual();
    // The label has to change before mostraDesconto is called, since that method reads the unit
    // from its text.
    Label14->setText(percentual ? DescontoPercentual : DescontoValor);
    HHFDescontoProduto->setDisplayFormat(percentual ? FormatoPercentual : FormatoValor);
    mostraDesconto(desconto, subtotal);
}

/* ------------------------------------------------------------------------ */
/* The recipient                                                            */
/* ------------------------------------------------------------------------ */

void TFrmCadastraNFE::BitBtn1Click()
{
    // Copies the customer into the recipient's fields, which remain free to edit. EdtNumero,
    // EdtComplemento and EdtCodIBGE are not touched and keep what they held; confereNota requires
    // the first and the last of them before saving.
    const fb::Row *linha = TBClientes.linhaAtual();
    if (!linha)
        return;
    EdtDestinatario->setText(linha->string(cliente::Nome));
    EdtEndereco->setText(linha->string(cliente::Endereco));
    EdtBairro->setText(linha->string(cliente::Bairro));
    EdtCidade->setText(linha->string(cliente::Cidade));
    EdtEstado->setText(linha->string(cliente::Estado).toUpper());
    EdtCEP->setText(linha->string(cliente::CEP));
    EdtTelefone->setText(linha->string(cliente::Telefone));
    EdtEmail->setText(linha->string(cliente::Email).toLower());
    const QString documento = text::ExtraiDocumento(linha->string(cliente::CIC));
    // The kind of document decides what is used of the customer. With a CNPJ the digits of the RG
    // column become the state registration; with a CPF the registration is cleared; a document
    // that is neither leaves both fields empty rather than showing a number that would be refused
    // on saving.
    switch (tipoDocumento(documento)) {
    case TipoDocumento::Cnpj:
        EdtCPFCNPJ->setText(documento);
        EdtIE->setText(text::ExtraiNumero(linha->string(cliente::RG)));
        break;
    case TipoDocumento::Cpf:
        EdtCPFCNPJ->setText(documento);
        EdtIE->clear();
        break;
    case TipoDocumento::Outro:
        EdtCPFCNPJ->clear();
        EdtIE->clear();
        break;
    }
    // Setting the text causes no focus event, so the punctuation is applied by a direct call.
    EdtCPFCNPJExit();
    foca(EdtDestinatario);
}

void TFrmCadastraNFE::EdtCPFCNPJExit()
{
    // 14 characters a CNPJ (letters in their places), 11 digits a CPF.
    EdtCPFCNPJ->setText(text::backoffice::MascaraCNPJCPF(EdtCPFCNPJ->text().trimmed()));
}

void TFrmCadastraNFE::EdtCodIBGEExit()
{
    // A blank code is left alone here, so the user can pass through the field and come back;
    // confereNota is where it becomes mandatory.
    const QString texto = EdtCodIBGE->text().trimmed();
    if (texto.isEmpty())
        return;
    const std::optional<std::int64_t> codigo = inteiro(texto);
    if (!codigo)
        return recusa(CodigoInvalido, EdtCodIBGE);
    TBPesqIBGE.fecha();
    TBPesqIBGE.parametro(colunas::TBIBGE::Id, *codigo);
    TBPesqIBGE.abre();
    // The row is copied before the query is closed, because linhaAtual() gives a pointer that
    // belongs to the query.
    const std::optional<fb::Row> municipio =
        TBPesqIBGE.linhaAtual() ? std::optional<fb::Row>(*TBPesqIBGE.linhaAtual()) : std::nullopt;
    TBPesqIBGE.fecha();
    if (!municipio)
        return recusa(MunicipioNaoEncontrado, EdtCodIBGE);
    EdtCodIBGE->setText(municipio->string(colunas::TBIBGE::Id));
    EdtCidade->setText(municipio->string(colunas::TBIBGE::Nome));
    EdtEstado->setText(municipio->string(colunas::TBIBGE::IdUF));
    // City and state have just been filled from the table, so the focus skips them and goes on to
    // the CEP.
    foca(EdtCEP);
}

void TFrmCadastraNFE::BitBtn7Click()
{
    TFrmPesquisaIBGE pesquisa(dm_, this);
    if (DialogHost::exec(pesquisa) != ModalResult::Ok || !pesquisa.escolhido())
        return;
    // The reference points into the search window and is good only while that window exists, which
    // here is until the end of the method. An acceptance without a chosen row was already treated
    // as a cancellation.
    const fb::Row &municipio = *pesquisa.escolhido();
    EdtCodIBGE->setText(municipio.string(colunas::TBIBGE::Id));
    EdtCidade->setText(municipio.string(colunas::TBIBGE::Nome));
    EdtEstado->setText(municipio.string(colunas::TBIBGE::IdUF));
}

/* ------------------------------------------------------------------------ */
/* The items and the totals                                                 */
/* ------------------------------------------------------------------------ */

bool TFrmCadastraNFE::confereItem()
{
    // The absence of a product is tested apart and first, because BitBtn5Click dereferences the
    // current row as soon as this method answers true.
    if (!TBProdutos.linhaAtual()) {
        recusa(ProdutoNaoSelecionado, EditPesquisa);
        return false;
    }
    // The order of the entries decides which notice appears when several fail, as just the first
    // is shown. The quantity is compared after its conversion to Quantity, the form in which it is
    // stored. A negative discount can arise without typing: PrecoVenda of 8,00 with PrecoPrazo of
    // 10,00 gives -2,00 and is refused here.
    const std::pair<bool, std::pair<const QString *, QWidget *>> checagens[] = {
        {quantidadeDe(HHFQuantidade->value()) <= Quantity(), {&QuantidadeInvalida, HHFQuantidade}},
        {HHFValorUnitario->value() <= Zero, {&UnitarioInvalido, HHFValorUnitario}},
        {HHFDescontoProduto->value() < Zero, {&DescontoInvalido, HHFDescontoProduto}},
        {HHFValorTotal->value() <= Zero, {&TotalInvalido, HHFValorTotal}},
        {EdtNCM->text().trimmed().isEmpty(), {&NcmObrigatorio, EdtNCM}},
    };
    for (const auto &[falha, recusado] : checagens) {
        if (falha) {
            recusa(*recusado.first, recusado.second);
            return false;
        }
    }
    return true;
}

void TFrmCadastraNFE::BitBtn5Click()
{
    // The line is calculated once more so that the checks and the stored row rest on totals that
    // match the boxes, even if the click came without a box having been left.
    HHFQuantidadeExit();
    if (!confereItem())
        return;
    // A copy and not a reference: the batch window runs its own event loop before the values are
    // used, and the current row belongs to a query that may be reloaded.
    const fb::Row linha = *TBProdutos.linhaAtual();

    // A medicine's batch, when one is given.
    QString lote;
    QDate fabricacao;
    QDate validade;
    // Giving up on the batch window does not give up the item: lote stays empty and the item is
    // inserted without batch columns.
    if (ComboBox3->currentText() == Medicamento) {
        TFrmCadastraLoteNFE cadastroLote(this);
        if (DialogHost::exec(cadastroLote) == ModalResult::Ok) {
            lote = cadastroLote.lote();
            fabricacao = cadastroLote.fabricacao();
            validade = cadastroLote.validade();
        }
    }

    const Money subtotal = HHFSubtotal->value();
    const Money total = HHFValorTotal->value();
    // The tax is calculated on the total, after the discount, whereas the percentages of Seguro,
    // Frete and Outros below are taken from the subtotal, before it.
    const ImpostoItem imposto =
        impostoItem(linha.string(produto::Tributacao), total, money(linha, produto::Aliquota),
                    money(linha, produto::BaseCalculo));
    // The product's column holds a percentage and the item's column receives an amount cut to the
    // cent: 2 % of 12,49 is 0,2498 and is stored as 0,24.
    const auto custo = [&](const QString &coluna) {
        return fb::toValue(percentualTruncado(subtotal, money(linha, coluna)));
    };
    TBAuxCadNota.insere();
    TBAuxCadNota.setCampo(Caixa, caixa_);
    TBAuxCadNota.setCampo(CodigoProduto, linha[produto::Codigo]);
    TBAuxCadNota.setCampo(Produto, linha[produto::Produto]);
    TBAuxCadNota.setCampo(Unidade, linha[produto::Unidade]);
    TBAuxCadNota.setCampo(Tributacao, linha[produto::Tributacao]);
    TBAuxCadNota.setCampo(Aliquota, linha[produto::Aliquota]);
    TBAuxCadNota.setCampo(BaseCalculo, linha[produto::BaseCalculo]);
    TBAuxCadNota.setCampo(Quantidade, fb::toValue(quantidadeDe(HHFQuantidade->value())));
    TBAuxCadNota.setCampo(ValorUnitario, fb::toValue(HHFValorUnitario->value()));
    TBAuxCadNota.setCampo(Subtotal, fb::toValue(subtotal));
    TBAuxCadNota.setCampo(Total, fb::toValue(total));
    // Stored in money whatever unit the label shows, and derived from the same two values as the
    // columns before it, so the three always add up.
    TBAuxCadNota.setCampo(Desconto, fb::toValue(subtotal - total));
    TBAuxCadNota.setCampo(Fracionamento, std::int64_t(1));
    TBAuxCadNota.setCampo(BC, fb::toValue(imposto.bc));
    TBAuxCadNota.setCampo(ICMS, fb::toValue(imposto.icms));
    TBAuxCadNota.setCampo(CST, imposto.cst);
    TBAuxCadNota.setCampo(IPI, fb::toValue(Zero));
    // The code comes from the box and not from the product's row, so a correction typed by the
    // user holds for this item.
    TBAuxCadNota.setCampo(NCM, EdtNCM->text().trimmed());
    // The batch number governs the three columns: they are written together or not at all.
    if (!lote.isEmpty()) {
        TBAuxCadNota.setCampo(Lote, lote);
        TBAuxCadNota.setCampo(LoteFab, fabricacao);
        TBAuxCadNota.setCampo(LoteVal, validade);
    }
    TBAuxCadNota.setCampo(AlterarPreco, QStringLiteral("N"));
    TBAuxCadNota.setCampo(Identificado, Sim);
    TBAuxCadNota.setCampo(Seguro, custo(produto::Seguro));
    TBAuxCadNota.setCampo(Frete, custo(produto::Frete));
    TBAuxCadNota.setCampo(Outros, custo(produto::Outros));
    TBAuxCadNota.grava();
    // The new row is already in the work table, so the summing query counts it. The focus then
    // returns to the search for the next product.
    Atualizavalores();
    foca(EditPesquisa);
}

void TFrmCadastraNFE::BitBtn6Click()
{
    // Without a current row the click does nothing and asks nothing, since the left side of the
    // condition is tested first.
    if (!TBAuxCadNota.linhaAtual() || !askYesNo(ConfirmaExclusao))
        return;
    TBAuxCadNota.exclui();
    Atualizavalores();
}

void TFrmCadastraNFE::Atualizavalores()
{
    using namespace colunas::TBCalculaValores;
    // The query is reopened at each call so that it reads the work table as it is now; its
    // terminal parameter was set once in the constructor.
    TBCalculaValores.fecha();
    TBCalculaValores.abre();
    // A null sum becomes zero through money(). If the query brings no row at all, the boxes keep
    // the values they had.
    if (const fb::Row *somas = TBCalculaValores.linhaAtual()) {
        HHFTotalProdutos->setValue(money(*somas, TotalProdutos));
        HHFBaseICMS->setValue(money(*somas, TotalBaseCalculo));
        HHFValorICMS->setValue(money(*somas, TotalICMS));
        HHFSeguro->setValue(money(*somas, TotalSeguro));
        HHFFrete->setValue(money(*somas, TotalFrete));
        HHFOutros->setValue(money(*somas, TotalOutros));
    }
    TBCalculaValores.fecha();
    // The discounts are inside the items' totals.
    HHFTotalNota->setValue(HHFSeguro->value() + HHFTotalProdutos->value() + HHFFrete->value() + HHFOutros->value());
    // The visibility of the combo is data and not just appearance: parametrosNota stores SemFrete
    // when it is hidden and the chosen index when it is not.
    const bool comFrete = HHFFrete->value() != Zero;
    LabelFrete->setVisible(comFrete);
    ComboBox1->setVisible(comFrete);
}

void TFrmCadastraNFE::excluiLinhasTrabalho()
{
    // The rows are reread first, then the first one is deleted until none is left. The loop ends
    // because each deletion also shortens the list held by the query; a failure has to leave it as
    // an exception.
    for (Consulta *linhas : {&TBAuxNota, &TBAuxCadNota}) {
        linhas->atualiza();
        while (!linhas->vazia()) {
            linhas->primeiro();
            linhas->exclui();
        }
    }
}

void TFrmCadastraNFE::ZeraControles()
{
    // The work rows go first, so that the sum at the end finds nothing and brings the totals to
    // zero. The type of invoice, the series and the other header choices are kept for the next
    // invoice.
    excluiLinhasTrabalho();
    for (QLineEdit *e : {EdtDestinatario, EdtEndereco, EdtNumero, EdtComplemento, EdtBairro, EdtCidade, EdtEstado,
                         EdtCEP, EdtCPFCNPJ, EdtIE, EdtEmail, EdtCodIBGE, EdtTelefone})
        e->clear();
    for (CurrencyEdit *e : {HHFSeguro, HHFFrete, HHFOutros})
        e->setValue(Zero);
    Memo1->clear();
    BitBtn8->setText(CadastrarNota);
    // Together with the caption above, this ends the alteration: the next BitBtn8Click adds a new
    // invoice instead of replacing the one that had been loaded.
    alteracao_.reset();
    ComboBox1->setCurrentIndex(FretePeloDestinatario);
    Atualizavalores();
}

void TFrmCadastraNFE::BitBtn4Click()
{
    if (askYesNo(ConfirmaLimpeza))
        ZeraControles();
}

/* ------------------------------------------------------------------------ */
/* Saving                                                                   */
/* ------------------------------------------------------------------------ */

bool TFrmCadastraNFE::confereNota()
{
    // Returns false so that each check is a single return. The first page is brought up explicitly
    // because IB_LookupCombo1 stands outside the tabs, and foca would not change the page for it.
    const auto recusaNota = [this](const QString &mensagem, QWidget *campo) {
        PageControl1->setCurrentIndex(0);
        recusa(mensagem, campo);
        return false;
    };
    if (!tipoAtual())
        return recusaNota(TipoNaoSelecionado, IB_LookupCombo1);
    const QString documento = text::ExtraiDocumento(EdtCPFCNPJ->text());
    // An empty document is not compared with the company's own, as two blanks would pass for a
    // match; it goes on to recusaDocumento, which decides about it.
    if (!documento.isEmpty() && documento == text::ExtraiDocumento(dm_.valorPadrao(colunas::TBPadrao::CGC)))
        return recusaNota(CnpjDaEmpresa, EdtCPFCNPJ);
    if (const std::optional<QString> recusado = recusaDocumento(EdtCPFCNPJ->text()))
        return recusaNota(*recusado, EdtCPFCNPJ);
    if (EdtNumero->text().trimmed().isEmpty())
        return recusaNota(NumeroObrigatorio, EdtNumero);
    // parametrosNota dereferences inteiro() for the number and for the IBGE code without testing
    // it again. This check and the one for the code are what make that valid, and must stay in
    // step with it.
    if (!inteiro(EdtNumero->text()))
        return recusaNota(NumeroInvalido, EdtNumero);
    if (EdtCodIBGE->text().trimmed().isEmpty())
        return recusaNota(IbgeObrigatorio, EdtCodIBGE);
    if (!inteiro(EdtCodIBGE->text()))
        return recusaNota(IbgeInvalido, EdtCodIBGE);
    // The state is checked before the registration, because Verifica_InscEst receives the state as
    // well and would otherwise judge a registration against an invalid one.
    if (!Verifica_UF(EdtEstado->text()))
        return recusaNota(UfInvalida, EdtEstado);
    if (!Verifica_InscEst(EdtIE->text(), EdtEstado->text()))
        return recusaNota(InscricaoInvalida, EdtIE);
    if (!Verifica_CEP(EdtCEP->text()))
        return recusaNota(CepInvalido, EdtCEP);
    return true;
}

void TFrmCadastraNFE::parametrosNota(Consulta &p)
{
    // Serves both ways of saving, and runs inside the transaction each time. An altered invoice
    // keeps the date it was loaded with; a new one takes today's date. The same date goes to both
    // date parameters.
    const QDate data = alteracao_ ? alteracao_->data : Clock::today();
    const fb::Row *linha = tipoAtual();
    p.parametro(QStringLiteral("CAIXA"), caixa_);
    // A missing type would be sent as null, though confereNota does not let the saving get this
    // far without one.
    p.parametro(QStringLiteral("CONFIGURACAONOTA"), linha ? (*linha)[tipo::Codigo] : fb::Value());
    // Index 0 is V and anything else is P; PreencheCampos applies the same rule the other way
    // round.
    p.parametro(QStringLiteral("TIPOVENDA"), CbxTipoVenda->currentIndex() == 0 ? QStringLiteral("V") : QStringLiteral("P"));
    p.parametro(QStringLiteral("DATANOTA"), data);
    p.parametro(QStringLiteral("DATAEMISSAO"), data);
    p.parametro(QStringLiteral("CPFCNPJ"), EdtCPFCNPJ->text());
    p.parametro(QStringLiteral("INSCRICAOESTADUAL"), EdtIE->text());
    p.parametro(QStringLiteral("NOME"), EdtDestinatario->text());
    p.parametro(QStringLiteral("ENDERECO"), EdtEndereco->text());
    p.parametro(QStringLiteral("ENDER_NUMERO"), *inteiro(EdtNumero->text()));
    p.parametro(QStringLiteral("ENDER_COMPLEMENTO"), EdtComplemento->text());
    p.parametro(QStringLiteral("BAIRRO"), EdtBairro->text());
    p.parametro(QStringLiteral("CIDADE"), EdtCidade->text());
    p.parametro(QStringLiteral("CODCIDADEIBGE"), *inteiro(EdtCodIBGE->text()));
    p.parametro(QStringLiteral("ESTADO"), EdtEstado->text());
    p.parametro(QStringLiteral("CEP"), textoMascarado(EdtCEP));
    p.parametro(QStringLiteral("TELEFONE"), textoMascarado(EdtTelefone));
    p.parametro(QStringLiteral("EMAIL"), EdtEmail->text());
    p.parametro(QStringLiteral("MODELONOTAFISCAL"), QStringLiteral("55"));
    p.parametro(QStringLiteral("SERIENOTAFISCAL"), EdtNumSerie->text());
    p.parametro(QStringLiteral("SUBSERIENOTAFISCAL"), QString());
    // A zero stands for an invoice not yet numbered. Together with NFE as Y and STATUSNFE as G
    // below, it is what gravaAlteracao looks for to decide that an invoice can still be replaced,
    // so the three values must change in both places.
    p.parametro(QStringLiteral("NUMERONOTAFISCAL"), std::int64_t(0));
    p.parametro(QStringLiteral("TOTALPRODUTOSNOTA"), fb::toValue(HHFTotalProdutos->value()));
    p.parametro(QStringLiteral("BASECALCULOICMSNOTA"), fb::toValue(HHFBaseICMS->value()));
    p.parametro(QStringLiteral("VALORICMSNOTA"), fb::toValue(HHFValorICMS->value()));
    p.parametro(QStringLiteral("SEGUROSNOTA"), fb::toValue(HHFSeguro->value()));
    p.parametro(QStringLiteral("FRETENOTA"), fb::toValue(HHFFrete->value()));
    p.parametro(QStringLiteral("OUTROSNOTA"), fb::toValue(HHFOutros->value()));
    p.parametro(QStringLiteral("TOTALGERALNOTA"), fb::toValue(HHFTotalNota->value()));
    for (const char *zero : {"DESCONTONOTA", "VALORIPINOTA", "BASECALCULOICMSSTNOTA", "VALORICMSSTNOTA", "RESSARCIMENTO",
                             "COMPLEMENTO"})
        p.parametro(QLatin1String(zero), fb::toValue(Zero));
    // isHidden() reports only the combo's own setVisible(false). isVisible() would also be false
    // whenever another tab is in front, and the freight choice would then be lost as SemFrete.
    p.parametro(QStringLiteral("TIPOFRETE"),
                ComboBox1->isHidden() ? SemFrete : std::int64_t(ComboBox1->currentIndex()));
    p.parametro(QStringLiteral("CHAVENFE"), QString());
    p.parametro(QStringLiteral("INFORMACOESADICIONAIS"), Memo1->toPlainText());
    p.parametro(QStringLiteral("NFE"), QStringLiteral("Y"));
    p.parametro(QStringLiteral("STATUSNFE"), QStringLiteral("G"));
    // The list's value() gives an empty text for an index out of range, so a combo without a
    // selection does not read outside the list.
    p.parametro(QStringLiteral("ENQUADRAMENTO"), Enquadramentos.value(CbxEnquadramento->currentIndex()));
    p.parametro(QStringLiteral("FINALIDADE"), Finalidades.value(CbxFinalidade->currentIndex()));
    // Without a user in the session the operator is stored as null.
    const std::optional<UsuarioSessao> &usuario = dm_.usuarioSessao();
    p.parametro(QStringLiteral("CODIGOOPERADOR"), usuario ? fb::Value(usuario->codigo) : fb::Value());
}

bool TFrmCadastraNFE::gravaAlteracao()
{
    enum class Alteracao { Gravada, Falhou, Numerada, Excluida };
    const std::int64_t sequencial = alteracao_->sequencial;
    // The old invoice is held, checked, deleted (its items and their stock
    // go back with it) and the new one saved, in one transaction: a failure
    // or a refusal leaves the old one as it was.
    const Alteracao resultado = RepeteTransacao([&] {
        TransacaoExplicita emCurso = dm_.IniciarTransacao(QNotaAlterada);
        QNotaAlterada.parametro(colunas::QNotaAlterada::Sequencial, sequencial);
        if (!dm_.FinalizarTransacao(QNotaAlterada, false, true))
            return Alteracao::Falhou;
        // Starts as deleted and changes only if the query finds the row, so an invoice removed at
        // another computer needs no test of its own.
        Alteracao estado = Alteracao::Excluida;
        if (const fb::Row *antiga = QNotaAlterada.linhaAtual()) {
            // Just an invoice still in the state in which parametrosNota saves it may be replaced:
            // Y, G and no number. A null number counts as zero. If one of the three differs, the
            // result is Numerada and nothing is deleted.
            const bool gerada = antiga->string(colunas::QNotaAlterada::NFe) == QLatin1String("Y")
                                && antiga->string(colunas::QNotaAlterada::StatusNFe) == QLatin1String("G")
                                && antiga->integer(colunas::QNotaAlterada::NumeroNotaFiscal).value_or(0) == 0;
            estado = gerada ? Alteracao::Gravada : Alteracao::Numerada;
        }
        QNotaAlterada.fecha();
        if (estado != Alteracao::Gravada)
            return estado; // rolled back as the transaction's owner goes

        // The deletion comes before the new record but becomes final only with it, because both
        // belong to the same transaction.
        TransacaoExplicita exclusao = dm_.IniciarTransacao(QExcluiNotaAlterada);
        QExcluiNotaAlterada.parametro(colunas::QNotaAlterada::Sequencial, sequencial);
        if (!dm_.FinalizarTransacao(QExcluiNotaAlterada, false, true))
            return Alteracao::Falhou;
        TransacaoExplicita registro = dm_.IniciarTransacao(ProcCadastraNota.comando);
        parametrosNota(ProcCadastraNota.comando);
        return dm_.FinalizarTransacao(ProcCadastraNota.comando, true, true) ? Alteracao::Gravada : Alteracao::Falhou;
    });
    // Only the two refusals are explained here. For Falhou this method adds no notice of its own;
    // the caller just receives false.
    switch (resultado) {
    case Alteracao::Gravada:
        return true;
    case Alteracao::Numerada:
        showNotice(NotaAlteradaNumerada);
        break;
    case Alteracao::Excluida:
        showNotice(NotaAlteradaExcluida);
        break;
    case Alteracao::Falhou:
        break;
    }
    return false;
}

void TFrmCadastraNFE::BitBtn8Click()
{
    if (!confereNota())
        return;
    // Both ways fill the command with parametrosNota. For a new invoice it is passed as a
    // function, so the parameters are set when grava asks for them and not before.
    const bool gravada = alteracao_ ? gravaAlteracao()
                                    : ProcCadastraNota.grava([this] { parametrosNota(ProcCadastraNota.comando); });
    // The work rows as the database has them now (gone once saved).
    TBAuxCadNota.atualiza();
    // After a failure the fields, the items and alteracao_ stay as they were, so the user can
    // correct what is wrong and press the same button again.
    if (!gravada)
        return;
    // Clearing also resets alteracao_, so pressing the button again cannot repeat the alteration
    // just saved.
    ZeraControles();
    dm_.atualizaConsultas(QStringLiteral("PRODUTOS"));
    showInformation(NotaPronta);
}

/* ------------------------------------------------------------------------ */
/* An NF-e loaded for its alteration                                        */
/* ------------------------------------------------------------------------ */

void TFrmCadastraNFE::BitBtn3Click()
{
    // The chosen invoice and its items are copied out of the selection window, which the inner
    // block destroys before the next question is asked.
    std::optional<fb::Row> escolhida;
    std::vector<fb::Row> itens;
    {
        TFrmSelecionaNFE selecao(dm_, this);
        if (DialogHost::exec(selecao) != ModalResult::Ok || !selecao.nota())
            return;
        escolhida = selecao.nota();
        itens = selecao.itens();
    }
    // The terminal's work is looked up only after an invoice was chosen, so giving up the
    // selection raises no question about discarding. An empty terminal is not asked about either,
    // and a refusal leaves the form untouched.
    const TrabalhoTerminal trabalho = trabalhoDoTerminal(dm_, caixa_);
    if (!trabalho.vazio() && !askYesNo(perguntaDescartaItens(trabalho)))
        return;
    PreencheCampos(*escolhida, itens);
}

void TFrmCadastraNFE::PreencheCampos(const fb::Row &linha, const std::vector<fb::Row> &itens)
{
    // The search uses the same qlonglong that preencheTipos stored as item data. A type that is no
    // longer in the list leaves the current choice as it is, as do unknown letters in the two
    // combos that follow.
    const int indiceTipo = IB_LookupCombo1->findData(QVariant(qlonglong(linha.integer(nota::ConfiguracaoNota).value_or(0))));
    if (indiceTipo >= 0)
        IB_LookupCombo1->setCurrentIndex(indiceTipo);
    if (const int i = int(Enquadramentos.indexOf(linha.string(nota::EnquadramentoNFe))); i >= 0)
        CbxEnquadramento->setCurrentIndex(i);
    if (const int i = int(Finalidades.indexOf(linha.string(nota::FinalidadeNFe))); i >= 0)
        CbxFinalidade->setCurrentIndex(i);
    CbxTipoVenda->setCurrentIndex(linha.string(nota::TipoVenda) == QLatin1String("V") ? 0 : 1);
    // A null number gives an empty field instead of "0", so confereNota will ask for it rather
    // than accept a zero nobody typed.
    const auto numero = [&](const QString &coluna) {
        const std::optional<std::int64_t> n = linha.integer(coluna);
        return n ? QString::number(*n) : QString();
    };
    EdtCPFCNPJ->setText(linha.string(nota::CPFCNPJ));
    EdtIE->setText(linha.string(nota::InscricaoEstadual));
    EdtDestinatario->setText(linha.string(nota::Nome));
    EdtEndereco->setText(linha.string(nota::Endereco));
    EdtNumero->setText(numero(nota::EnderNumero));
    EdtComplemento->setText(linha.string(nota::EnderComplemento));
    EdtBairro->setText(linha.string(nota::Bairro));
    EdtCidade->setText(linha.string(nota::Cidade));
    EdtCodIBGE->setText(numero(nota::CodCidadeIBGE));
    EdtEstado->setText(linha.string(nota::Estado));
    EdtCEP->setText(linha.string(nota::CEP));
    EdtTelefone->setText(linha.string(nota::Telefone));
    EdtEmail->setText(linha.string(nota::Email));
    EdtNumSerie->setText(linha.string(nota::SerieNotaFiscal));
    Memo1->setPlainText(linha.string(nota::InformacoesAdicionais));

    // The items, in place of whatever the terminal held, in one transaction.
    Transacao &gravacao = TBAuxCadNota.transacao();
    // The removal of the old rows and the insertion of all the items are confirmed together, so a
    // failure halfway cannot leave the terminal with part of an invoice.
    TransacaoExplicita emCurso = gravacao.inicia();
    try {
        excluiLinhasTrabalho();
        // The amounts and the tax columns are copied as the invoice stored them and are not
        // calculated again: a rate or price changed in the product since then does not alter an
        // item already invoiced.
        for (const fb::Row &item : itens) {
            TBAuxCadNota.insere();
            TBAuxCadNota.setCampo(Caixa, caixa_);
            TBAuxCadNota.setCampo(CodigoProduto, item[itemNota::CodigoProduto]);
            TBAuxCadNota.setCampo(Produto, item[itemNota::Produto]);
            TBAuxCadNota.setCampo(Quantidade, item[itemNota::Quantidade]);
            TBAuxCadNota.setCampo(Fracionamento, std::int64_t(1));
            TBAuxCadNota.setCampo(ValorUnitario, item[itemNota::PrecoCusto]);
            TBAuxCadNota.setCampo(Subtotal, item[itemNota::Subtotal]);
            TBAuxCadNota.setCampo(Desconto, item[itemNota::Desconto]);
            TBAuxCadNota.setCampo(Total, item[itemNota::Total]);
            TBAuxCadNota.setCampo(Unidade, item[itemNota::Unidade]);
            TBAuxCadNota.setCampo(Tributacao, item[itemNota::Tributacao]);
            TBAuxCadNota.setCampo(Aliquota, item[itemNota::Aliquota]);
            TBAuxCadNota.setCampo(BaseCalculo, item[itemNota::BaseCalculo]);
            TBAuxCadNota.setCampo(BC, item[itemNota::BC]);
            TBAuxCadNota.setCampo(ICMS, item[itemNota::ICMS]);
            TBAuxCadNota.setCampo(CST, item[itemNota::CST]);
            TBAuxCadNota.setCampo(NCM, item[itemNota::NCM]);
            TBAuxCadNota.setCampo(AlterarPreco, QStringLiteral("N"));
            TBAuxCadNota.setCampo(Identificado, Sim);
            // The same rule as for a new item: a blank batch number leaves the two dates unset as
            // well.
            if (!item.string(itemNota::Lote).trimmed().isEmpty()) {
                TBAuxCadNota.setCampo(Lote, item[itemNota::Lote]);
                TBAuxCadNota.setCampo(LoteFab, item[itemNota::LoteFab]);
                TBAuxCadNota.setCampo(LoteVal, item[itemNota::LoteVal]);
            }
            TBAuxCadNota.setCampo(Seguro, item[itemNota::Seguro]);
            TBAuxCadNota.setCampo(Frete, item[itemNota::Frete]);
            TBAuxCadNota.setCampo(Outros, item[itemNota::Outros]);
            TBAuxCadNota.grava();
        }
        gravacao.confirma();
    } catch (...) {
        // After the rollback the rows in memory no longer match the table, so they are read again
        // before the exception goes on. This path ends before alteracao_ is assigned, so the form
        // does not enter the alteration of an invoice whose items were not loaded.
        gravacao.desfaz();
        TBAuxCadNota.atualiza();
        throw;
    }
    // Must come before the freight is set: it shows or hides the combo by the freight amount, and
    // the lines below then give the stored TipoFrete the last word. A later change of items brings
    // the rule of the amount back.
    Atualizavalores();
    const std::int64_t tipoFrete = linha.integer(nota::TipoFrete).value_or(SemFrete);
    const bool comFrete = tipoFrete != SemFrete;
    LabelFrete->setVisible(comFrete);
    ComboBox1->setVisible(comFrete);
    if (comFrete)
        ComboBox1->setCurrentIndex(int(tipoFrete));
    // Set only after everything is loaded; from here on BitBtn8Click replaces this invoice instead
    // of adding one. The sequential identifies the row to replace and the date is kept for
    // parametrosNota, with today in its place if the column is null.
    alteracao_ = NotaEmAlteracao{linha.date(nota::Data).value_or(Clock::today()),
                                 linha.integer(nota::Sequencial).value_or(0)};
    BitBtn8->setText(GravarAlteracoes);
}

/* ------------------------------------------------------------------------ */
/* Focus and keys                                                           */
/* ------------------------------------------------------------------------ */

void TFrmCadastraNFE::recusa(const QString &mensagem, QWidget *campo)
{
    // The notice comes first because it takes the focus while it is open; focusing the field
    // earlier would be undone.
    showNotice(mensagem);
    foca(campo);
}

void TFrmCadastraNFE::foca(QWidget *controle)
{
    // The page that holds the control comes first.
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->isAncestorOf(controle))
            PageControl1->setCurrentIndex(i);
    // A control on a page behind another cannot take the focus at once, hence the search above.
    // For one outside the tabs, such as IB_LookupCombo1, no page matches and the current one
    // stays.
    controle->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(controle))
        edit->selectAll();
}

bool TFrmCadastraNFE::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The press is consumed, so the label itself does not receive it. This is the only mouse
        // event handled; presses on other controls go on to the base class.
        if (watched == Label14) {
            guardHandler(this, [this] { Label14Click(); });
            return true;
        }
        break;
    case QEvent::FocusIn:
        // While it has the focus the document is typed without its punctuation.
        if (watched == EdtCPFCNPJ)
            EdtCPFCNPJ->setText(text::ExtraiDocumento(EdtCPFCNPJ->text()));
        break;
    case QEvent::FocusOut: {
        // Only the focus going to another control of the window leaves a field.
        const Qt::FocusReason razao = static_cast<QFocusEvent *>(event)->reason();
        if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
            break;
        if (watched == EdtCPFCNPJ)
            guardHandler(this, [this] { EdtCPFCNPJExit(); });
        else if (watched == EdtCodIBGE)
            guardHandler(this, [this] { EdtCodIBGEExit(); });
        break;
    }
    case QEvent::KeyPress: {
        const auto &tecla = *static_cast<QKeyEvent *>(event);
        // Enter in the product search is handled before the general rule, which would move to the
        // next control. With products found it goes to their list; with none it selects the text
        // for another try. Either way the key is consumed, so it neither moves the focus twice nor
        // presses a default button.
        if (watched == EditPesquisa && ehEnter(tecla.key())) {
            if (TBProdutos.vazia())
                EditPesquisa->selectAll();
            else
                IB_Grid2->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (AvancaComEnter::trata(*this, watched, tecla))
            return true;
        break;
    }
    default:
        break;
    }
    // The focus cases above break out and arrive here as well, so the control still receives its
    // own event after the extra work is done.
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::retaguarda
