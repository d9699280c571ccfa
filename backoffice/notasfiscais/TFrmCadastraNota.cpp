/*
 * Runs the dialog in which an invoice is typed, or filled from an NF-e file, and then registered
 * through ProcCadastraNota. Until then it lives in work rows kept per terminal (CAIXA), the header
 * in TBAuxNota and the items in TBAuxCadNota, so that an unfinished invoice can be resumed. A
 * chosen product fills the item fields, becomes a work row, and the sums of the rows feed the
 * totals, which are saved with the header. The header is checked before the first item and locked
 * while there are items. A hidden BitBtn2 marks the mode in which imported items are matched to
 * products.
 */
#include "backoffice/notasfiscais/TFrmCadastraNota.h"

#include "backoffice/catalogo/TCadProduto.h"
#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"
#include "backoffice/notasfiscais/RegraItemNota.h"
#include "backoffice/notasfiscais/RegrasNota.h"
#include "backoffice/notasfiscais/TPesqClientes.h"
#include "backoffice/notasfiscais/TrabalhoTerminal.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/impressora/PaginasTexto.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/relatorio/Impressao.h"
#include "common/relatorio/Relatorio.h"
#include "common/relatorio/TipoImpressao.h"
#include "common/texto/BackOfficeText.h"
#include "common/texto/TextLayout.h"
#include "common/texto/FormatoData.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

using namespace colunas::TBAuxCadNota;

const QString TFrmCadastraNota::TipoNaoSelecionado = QStringLiteral("Você deve selecionar o Tipo da Nota Fiscal!!!");
const QString TFrmCadastraNota::DataEntradaInvalida = QStringLiteral("Data Ent./Saída inválida!!!");
const QString TFrmCadastraNota::DataEmissaoInvalida = QStringLiteral("Data de Emissão inválida!!!");
const QString TFrmCadastraNota::ModeloInvalido = QStringLiteral("Modelo da nota fiscal inválido!!!");
const QString TFrmCadastraNota::NenhumProdutoSelecionado = QStringLiteral("Não tem nenhum produto selecionado!!!");
const QString TFrmCadastraNota::QuantidadeInvalida =
    QStringLiteral("A quantidade não pode ser igual ou menor que zero!!!");
const QString TFrmCadastraNota::UnitarioInvalido =
    QStringLiteral("O valor unitário do produto não pode ser igual ou menor que zero!!!");
const QString TFrmCadastraNota::DescontoInvalido = QStringLiteral("O desconto do produto não pode ser menor que zero!!!");
const QString TFrmCadastraNota::TotalInvalido =
    QStringLiteral("O valor total do produto não pode ser igual ou menor que zero!!!");
const QString TFrmCadastraNota::CstSubstituicao = QStringLiteral("C.S.T. inválido para Substituição Tributária!!!");
const QString TFrmCadastraNota::CstInvalido = QStringLiteral("Código C.S.T. inválido!!!");
const QString TFrmCadastraNota::IpiInvalido = QStringLiteral("O I.P.I. do produto não pode menor que zero!!!");
const QString TFrmCadastraNota::ConfirmaExclusao = QStringLiteral("Confirma a exclusão?");
const QString TFrmCadastraNota::ConfirmaLimpeza = QStringLiteral("Tem certeza que deseja limpar todos os campos???");
const QString TFrmCadastraNota::NenhumProdutoLancado = QStringLiteral("Nenhum produto foi lançado!!!");
const QString TFrmCadastraNota::NaoIdentificados =
    QStringLiteral("Existem produtos lançados que ainda não foram identificados ou marcados como \"CONFERIDOS\"!!!");
const QString TFrmCadastraNota::FreteSemTipo =
    QStringLiteral("Quando o campo VALOR DO FRETE é maior que zero, o campo TIPO DE FRETE não pode ser \"SEM "
                   "COBRANÇA DE FRETE\"!!!");
const QString TFrmCadastraNota::SemFreteComTipo =
    QStringLiteral("Quando o campo VALOR DO FRETE é igual a zero, o campo TIPO DE FRETE deve ser \"SEM COBRANÇA DE "
                   "FRETE\"!!!");
const QString TFrmCadastraNota::BaseStSemValor =
    QStringLiteral("Quando a base de cálculo da subst. trib. for diferente de zero o valor do ICMS da subst. trib. "
                   "não pode ser igual a zero!!!");
const QString TFrmCadastraNota::ValorStSemBase =
    QStringLiteral("Quando valor do ICMS da subst. trib. for diferente de zero a base de cálculo da subst. trib. não "
                   "pode ser igual a zero!!!");
const QString TFrmCadastraNota::BaseSemValor =
    QStringLiteral("Quando a base de cálculo for diferente de zero o valor do ICMS não pode ser igual a zero!!!");
const QString TFrmCadastraNota::ValorSemBase =
    QStringLiteral("Quando valor do ICMS for diferente de zero a base de cálculo não pode ser igual a zero!!!");
const QString TFrmCadastraNota::ProdutoNaoEncontrado = QStringLiteral("Código do produto não encontrado: ");
const QString TFrmCadastraNota::VerifiqueFracionamento =
    QStringLiteral("Verifique o fracionamento. Caso esteja correto, marque o campo \"CONF.\"");
const QString TFrmCadastraNota::LancamentoOk = QStringLiteral("Lançamento OK");
const QString TFrmCadastraNota::TituloMatricial = QStringLiteral("RELATÓRIO GERAL DE NOTAS FISCAIS");

namespace {

const QString Sim = QStringLiteral("SIM");
const QString Nao = QStringLiteral("NÃO");
const QString Substituicao = QStringLiteral("Substituição Tributária");
// A default Money is zero; the sign checks compare with it and the resets assign it.
const Money Zero;

// The freight types of "Pagto.Frete" and what each is stored as.
const QStringList TiposFrete = {QStringLiteral("0 - Frete pago por terceiros"),
                                QStringLiteral("1 - Frete pago pelo emitente"),
                                QStringLiteral("2 - Frete pago pelo destinatário"), QStringLiteral("9 - Sem Frete")};
// The position of "9 - Sem Frete" in TiposFrete, not the digit in its label. BitBtn3Click and
// LerXML compare or set the combo by this index, so it has to follow any change to the order of
// the list.
constexpr int SemFrete = 3;

// Value edits start at zero. Two decimals are shown unless a format is passed: the quantity takes
// three and the unit price four.
CurrencyEdit *edicaoValor(QWidget *dono, const QString &nome, const QString &formato = QStringLiteral("0.00"))
{
    auto *edit = new CurrencyEdit(dono);
    edit->setObjectName(nome);
    edit->setDisplayFormat(formato);
    edit->setValue(Money());
    return edit;
}

// The limit also cuts text put in by code, so a name longer than its field is shortened when it is
// copied from a client or an XML file.
QLineEdit *edicaoTexto(QWidget *dono, const QString &nome, int tamanho)
{
    auto *edit = new QLineEdit(dono);
    edit->setObjectName(nome);
    edit->setMaxLength(tamanho);
    return edit;
}

// The items grid: rows not identified or not confirmed red, the others
// green, all bold.
class ModeloItensNota : public ModeloConsulta
{
public:
    using ModeloConsulta::ModeloConsulta;

    // Answers only the colour and font roles here and leaves the rest to ModeloConsulta. A cell is
    // red when either mark is bad: a row with CHECADO 'OK' but IDENTIFICADO 'NÃO' is still red,
    // because the two are independent conditions for registering the invoice.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ForegroundRole || role == Qt::FontRole) {
            // The rows already read can be fewer than the view asks for, so the index is checked
            // before it is used on the vector.
            const std::vector<fb::Row> &linhas = consulta().linhasLidas();
            if (index.row() < 0 || index.row() >= int(linhas.size()))
                return {};
            if (role == Qt::FontRole) {
                QFont negrito;
                negrito.setBold(true);
                return negrito;
            }
            const fb::Row &linha = linhas[std::size_t(index.row())];
            const bool suspeito = linha.string(Checado) == ItemSuspeito || linha.string(Identificado) == Nao;
            return QColor(suspeito ? Qt::red : Qt::darkGreen);
        }
        return ModeloConsulta::data(index, role);
    }
};

fb::Value valorMoney(Money valor)
{
    return fb::toValue(valor);
}

// A null column reads as zero, so the callers can add and compare values without testing each one.
Money money(const fb::Row &linha, const QString &coluna)
{
    return linha.money(coluna).value_or(Money());
}

// A quantity edit of "0.000" as a quantity.
Quantity quantidade(const CurrencyEdit *edit)
{
    return quantidadeDe(edit->value());
}

} // namespace

// Builds and connects the widgets first and touches the data last, since the loading steps write
// into the fields. At the end a header row left in TBAuxNota is resumed through RecuperaDadosNota;
// without one ZeraControles starts a blank invoice and deletes item rows still in the work table.
TFrmCadastraNota::TFrmCadastraNota(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBAuxCadNota(dm.cria(consultas::TBAuxCadNota, *this))
    , TBAuxNota(dm.cria(consultas::TBAuxNota, *this))
    , TBTipoNota(dm.cria(consultas::TBTipoNota, *this))
    , TBProdutos(dm.cria(consultas::TBProdutosNota, *this))
    , TBPesqProdutos(dm.cria(consultas::TBPesqProdutos, *this))
    , TBVerificaNota(dm.cria(consultas::TBVerificaNota, *this))
    , TBVerificaIdentificado(dm.cria(consultas::TBVerificaIdentificado, *this))
    , TBTotaisNota(dm.cria(consultas::TBTotaisNota, *this))
    , Q(dm.cria(consultas::QImpressaoNota, *this))
    , ProcCadastraNota(dm, consultas::ProcCadastraNota, *this)
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmCadastraNota"));
    setWindowTitle(QStringLiteral("Cadastro de Notas Fiscais"));

    // The item rule: the work rows' keys from their generator, each post
    // checked against its product.
    TBAuxCadNota.defineGerador(Item, QStringLiteral("GEN_AUXCADASTRANOTA_ID"));
    // Runs inside each post of TBAuxCadNota and reopens TBPesqProdutos for the row's code.
    // Anything that holds a row of TBPesqProdutos, as LerXML does, must therefore finish with it
    // before posting the item.
    regraItemNota(TBAuxCadNota, [this](const QString &codigo) -> std::optional<Money> {
        TBPesqProdutos.fecha();
        TBPesqProdutos.parametro(QStringLiteral("CODIGO"), codigo);
        TBPesqProdutos.abre();
        const fb::Row *produto = TBPesqProdutos.linhaAtual();
        // Not found gives nothing, while a product with a null cost gives zero. The item rule
        // marks both as suspect.
        if (!produto)
            return std::nullopt;
        return money(*produto, QStringLiteral("PRECOCUSTO"));
    });

    // The type.
    auto *rotuloTipo = new QLabel(QStringLiteral("Tipo da Nota Fiscal"), this);
    IB_LookupCombo1 = new QComboBox(this);
    IB_LookupCombo1->setObjectName(QStringLiteral("IB_LookupCombo1"));
    rotuloTipo->setBuddy(IB_LookupCombo1);

    // The header.
    GroupBox1 = new QGroupBox(QStringLiteral("Dados da Nota Fiscal"), this);
    MaskEdit1 = campoData(GroupBox1, QStringLiteral("MaskEdit1"));
    MaskEdit2 = campoData(GroupBox1, QStringLiteral("MaskEdit2"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("01 - Nota Fiscal; 02 - Nota Fiscal de Venda a Consumidor; 04 - Nota Fiscal "
                                         "de Produtor; 55 - Nota Fiscal Eletrônica"));
    Edit6 = edicaoTexto(GroupBox1, QStringLiteral("Edit6"), 3);
    Edit6->setToolTip(QStringLiteral("Modelo 01, 04 e 55: em branco ou numérico. Modelo 02: em branco ou \"D\"."));
    Edit1 = edicaoTexto(GroupBox1, QStringLiteral("Edit1"), 2);
    Edit1->setToolTip(QStringLiteral("Somente para o modelo 02: em branco ou numérico."));
    Edit7 = edicaoTexto(GroupBox1, QStringLiteral("Edit7"), 6);
    // Eighteen characters hold a CNPJ with its mask: 14 characters and four punctuation marks.
    Edit2 = edicaoTexto(GroupBox1, QStringLiteral("Edit2"), 18);
    Edit3 = edicaoTexto(GroupBox1, QStringLiteral("Edit3"), 25);
    // '-', '.' and '/' are not typed in the document nor in the registration.
    const QRegularExpression semPontuacao(QStringLiteral("[^./-]*"));
    // The validator restrains typing only. Text set by code is not filtered by it, which is what
    // lets aplicaMascaraDocumento show the punctuated document in this same field.
    Edit2->setValidator(new QRegularExpressionValidator(semPontuacao, Edit2));
    Edit3->setValidator(new QRegularExpressionValidator(semPontuacao, Edit3));
    Edit4 = edicaoTexto(GroupBox1, QStringLiteral("Edit4"), 2);
    Edit5 = edicaoTexto(GroupBox1, QStringLiteral("Edit5"), 60);
    BitBtn5 = botao(GroupBox1, QStringLiteral("BitBtn5"), QStringLiteral("..."));
    auto *cabecalho = new QGridLayout(GroupBox1);
    // Each field takes two grid rows, its label above it, so the lines of fields start at rows 0
    // and 2. A field placed at row 2 has its edit in row 3, where the "..." button is also put.
    const auto poe = [&](int linha, int coluna, const QString &rotulo, QWidget *campo) {
        auto *r = new QLabel(rotulo, GroupBox1);
        r->setBuddy(campo);
        cabecalho->addWidget(r, linha, coluna);
        cabecalho->addWidget(campo, linha + 1, coluna);
    };
    poe(0, 0, QStringLiteral("Data Ent/Saída"), MaskEdit1);
    poe(0, 1, QStringLiteral("Data da Emissão"), MaskEdit2);
    poe(0, 2, QStringLiteral("Modelo"), ComboBox1);
    poe(0, 3, QStringLiteral("Série"), Edit6);
    poe(0, 4, QStringLiteral("Subsérie"), Edit1);
    poe(0, 5, QStringLiteral("Número"), Edit7);
    poe(2, 0, QStringLiteral("CPF/CNPJ"), Edit2);
    poe(2, 1, QStringLiteral("Insc.Estadual"), Edit3);
    poe(2, 2, QStringLiteral("Estado"), Edit4);
    poe(2, 3, QStringLiteral("Nome"), Edit5);
    cabecalho->addWidget(BitBtn5, 3, 4);

    // The product list and the item.
    auto *rotuloPesquisa = new QLabel(QStringLiteral("Digite o código ou nome do produto"), this);
    EditPesquisa = new QLineEdit(this);
    EditPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    rotuloPesquisa->setBuddy(EditPesquisa);
    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    // The four price columns share the title "Valor" because IB_LookupCombo1Change hides three of
    // them and leaves the one that the invoice type uses.
    produtos_ = new ModeloConsulta(TBProdutos,
                                   {{QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 280},
                                    {QStringLiteral("LABORATORIO"), QStringLiteral("Laboratório"), {}, 140},
                                    {QStringLiteral("SUBSECAO"), QStringLiteral("Subclasse"), {}, 110},
                                    {QStringLiteral("FRACIONAMENTO"), QStringLiteral("Frac."), {}, 45},
                                    {QStringLiteral("TRIBUTACAO"), QStringLiteral("Tributação"), {}, 150},
                                    {QStringLiteral("ALIQUOTA"), QStringLiteral("Alíquota"), QStringLiteral("0.00"), 60},
                                    {QStringLiteral("BASECALCULO"), QStringLiteral("Redução"), QStringLiteral("0.00"), 60},
                                    {QStringLiteral("PRECOCUSTO"), QStringLiteral("Valor"), QStringLiteral("R$ 0.00"), 80},
                                    {QStringLiteral("PRECOVENDA"), QStringLiteral("Valor"), QStringLiteral("R$ 0.00"), 80},
                                    {QStringLiteral("PRECOPRAZO"), QStringLiteral("Valor"), QStringLiteral("R$ 0.00"), 80},
                                    {QStringLiteral("PRECOVISTA"), QStringLiteral("Valor"), QStringLiteral("R$ 0.00"), 80}},
                                   IB_Grid1);
    produtos_->acompanha(*IB_Grid1);

    HHFQuantidade = edicaoValor(this, QStringLiteral("HHFQuantidade"), QStringLiteral("0.000"));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The minimum of 1 keeps a zero fraction from being typed into an item, since the fraction
    // divides the unit price in the item rule.
    SpinEdit1->setRange(1, 999999);
    HHFValorUnitario = edicaoValor(this, QStringLiteral("HHFValorUnitario"), QStringLiteral("0.0000"));
    HHFSubtotal = edicaoValor(this, QStringLiteral("HHFSubtotal"));
    HHFDesconto = edicaoValor(this, QStringLiteral("HHFDesconto"));
    HHFValorTotal = edicaoValor(this, QStringLiteral("HHFValorTotal"));
    HHFIPI = edicaoValor(this, QStringLiteral("HHFIPI"));
    MaskEditCST = new QLineEdit(this);
    MaskEditCST->setObjectName(QStringLiteral("MaskEditCST"));
    // The mask puts dots between the three digits, so the field reads "0.0.0" after "000" is set.
    // Code that reads it passes the text through ExtraiNumero to get the bare digits back.
    MaskEditCST->setInputMask(QStringLiteral("9.9.9;_"));
    MaskEditCST->setText(QStringLiteral("000"));
    BitBtn1 = botao(this, QStringLiteral("BitBtn1"), QStringLiteral("Lançar Item"));
    BitBtn4 = botao(this, QStringLiteral("BitBtn4"), QStringLiteral("Cad./Alterar Produtos"));
    auto *item = new QGridLayout;
    const auto poeItem = [&](int coluna, const QString &rotulo, QWidget *campo) {
        auto *r = new QLabel(rotulo, this);
        r->setBuddy(campo);
        item->addWidget(r, 0, coluna);
        item->addWidget(campo, 1, coluna);
    };
    poeItem(0, QStringLiteral("Quantidade"), HHFQuantidade);
    poeItem(1, QStringLiteral("Frac."), SpinEdit1);
    poeItem(2, QStringLiteral("Vl.Unitário"), HHFValorUnitario);
    poeItem(3, QStringLiteral("Subtotal"), HHFSubtotal);
    poeItem(4, QStringLiteral("Desconto"), HHFDesconto);
    poeItem(5, QStringLiteral("Vl.Total"), HHFValorTotal);
    poeItem(6, QStringLiteral("I.P.I."), HHFIPI);
    poeItem(7, QStringLiteral("C.S.T."), MaskEditCST);
    item->addWidget(BitBtn1, 1, 8);
    item->addWidget(BitBtn4, 1, 9);

    // The items.
    IB_Grid2 = gradeLeitura(this, QStringLiteral("IB_Grid2"));
    // Uses the colouring model instead of the plain one, over the work rows themselves; an edit or
    // a click on CONF. ends in a post of TBAuxCadNota and so in the item rule.
    itens_ = new ModeloItensNota(TBAuxCadNota,
                                 {{Produto, QStringLiteral("Produto"), {}, 240},
                                  {Quantidade, QStringLiteral("Quant."), QStringLiteral("0.000"), 60},
                                  {ValorUnitario, QStringLiteral("VL.Unit."), QStringLiteral("0.0000"), 70},
                                  {Subtotal, QStringLiteral("Subtotal"), QStringLiteral("0.00"), 70},
                                  {Desconto, QStringLiteral("Descto."), QStringLiteral("0.00"), 60},
                                  {Total, QStringLiteral("VL.Total"), QStringLiteral("0.00"), 70},
                                  {IPI, QStringLiteral("IPI (R$)"), QStringLiteral("0.00"), 60},
                                  {Identificado, QStringLiteral("Cad."), {}, 40},
                                  {Fracionamento, QStringLiteral("Frc."), {}, 40, true},
                                  {Saldo, QStringLiteral("Saldo"), QStringLiteral("0.000"), 75},
                                  {Checado, QStringLiteral("Conf."), {}, 40, false, ItemConferido},
                                  {BC, QStringLiteral("B.Calc."), QStringLiteral("0.00"), 60},
                                  {ICMS, QStringLiteral("ICMS"), QStringLiteral("0.00"), 60}},
                                 IB_Grid2);
    itens_->acompanha(*IB_Grid2);
    // Opens editing by double click, by the edit key or by typing, for this grid alone. IB_Grid1
    // keeps the triggers that gradeLeitura gave it.
    IB_Grid2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    BitBtn2 = botao(this, QStringLiteral("BitBtn2"), QStringLiteral("Excluir Item"));

    // The invoice's values.
    auto *valores = new QGroupBox(QStringLiteral("Valores da Nota"), this);
    HHFBaseICMS = edicaoValor(valores, QStringLiteral("HHFBaseICMS"));
    HHFValorICMS = edicaoValor(valores, QStringLiteral("HHFValorICMS"));
    HHFBaseICMSST = edicaoValor(valores, QStringLiteral("HHFBaseICMSST"));
    HHFValorICMSST = edicaoValor(valores, QStringLiteral("HHFValorICMSST"));
    HHFFrete = edicaoValor(valores, QStringLiteral("HHFFrete"));
    HHFSeguro = edicaoValor(valores, QStringLiteral("HHFSeguro"));
    HHFOutros = edicaoValor(valores, QStringLiteral("HHFOutros"));
    HHFDescontoNota = edicaoValor(valores, QStringLiteral("HHFDescontoNota"));
    HHFRessarcimento = edicaoValor(valores, QStringLiteral("HHFRessarcimento"));
    HHFComplemento = edicaoValor(valores, QStringLiteral("HHFComplemento"));
    HHFTotalProdutos = edicaoValor(valores, QStringLiteral("HHFTotalProdutos"));
    HHFTotalIPI = edicaoValor(valores, QStringLiteral("HHFTotalIPI"));
    HHFTotalNota = edicaoValor(valores, QStringLiteral("HHFTotalNota"));
    // These three are results, written by CalculaValores, RecuperaDadosNota and LerXML. Read-only
    // and without focus, they are skipped by the keyboard and cannot drift from the values they
    // sum.
    for (CurrencyEdit *somenteLeitura : {HHFTotalProdutos, HHFTotalIPI, HHFTotalNota}) {
        somenteLeitura->setReadOnly(true);
        somenteLeitura->setFocusPolicy(Qt::NoFocus);
    }
    ComboBoxFrete = new QComboBox(valores);
    ComboBoxFrete->setObjectName(QStringLiteral("ComboBoxFrete"));
    ComboBoxFrete->addItems(TiposFrete);
    auto *grade = new QGridLayout(valores);
    int coluna = 0;
    // Fourteen fields fall into two lines of seven, in the order of this list. The tenth,
    // Ressarc.S.T., has coluna 9: 9 / 7 is 1 and 9 % 7 is 2, so its label goes to row 2, column 2,
    // and its edit to row 3.
    for (const auto &[rotulo, campo] :
         std::initializer_list<std::pair<QString, QWidget *>>{{QStringLiteral("B.Calc.ICMS"), HHFBaseICMS},
                                                            {QStringLiteral("Valor ICMS"), HHFValorICMS},
                                                            {QStringLiteral("B.Calc.ICMS ST"), HHFBaseICMSST},
                                                            {QStringLiteral("Vl.ICMS ST"), HHFValorICMSST},
                                                            {QStringLiteral("Tot.Produtos"), HHFTotalProdutos},
                                                            {QStringLiteral("Frete"), HHFFrete},
                                                            {QStringLiteral("Seguro"), HHFSeguro},
                                                            {QStringLiteral("Desp.Acess."), HHFOutros},
                                                            {QStringLiteral("Total do IPI"), HHFTotalIPI},
                                                            {QStringLiteral("Ressarc.S.T."), HHFRessarcimento},
                                                            {QStringLiteral("Compl.NF/ICMS"), HHFComplemento},
                                                            {QStringLiteral("Desc.na Nota"), HHFDescontoNota},
                                                            {QStringLiteral("Total da Nota"), HHFTotalNota},
                                                            {QStringLiteral("Pagto.Frete"), ComboBoxFrete}}) {
        auto *r = new QLabel(rotulo, valores);
        r->setBuddy(campo);
        grade->addWidget(r, (coluna / 7) * 2, coluna % 7);
        grade->addWidget(campo, (coluna / 7) * 2 + 1, coluna % 7);
        ++coluna;
    }

    GBTipoImpressao = new TipoImpressao(dm.pastaPrograma(), this);
    BitBtn3 = botao(this, QStringLiteral("BitBtn3"), QStringLiteral("Cadastrar Nota"));
    BitBtn7 = botao(this, QStringLiteral("BitBtn7"), QStringLiteral("Limpar Campos"));
    BitBtn6 = botao(this, QStringLiteral("BitBtn6"), QStringLiteral("Importar XML"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(rotuloTipo);
    topo->addWidget(IB_LookupCombo1, 1);
    topo->addWidget(BitBtn6);
    topo->addWidget(ComboBox2);
    auto *meio = new QHBoxLayout;
    meio->addWidget(Panel1, 1);
    meio->addWidget(BitBtn2);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(GBTipoImpressao);
    rodape->addStretch(1);
    rodape->addWidget(BitBtn7);
    rodape->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(GroupBox1);
    layout->addWidget(rotuloPesquisa);
    layout->addWidget(EditPesquisa);
    layout->addWidget(IB_Grid1, 1);
    layout->addLayout(item);
    layout->addWidget(IB_Grid2, 1);
    layout->addLayout(meio);
    layout->addWidget(valores);
    layout->addLayout(rodape);
    resize(1040, 760);

    // The model, series and subseries carry long hints.
    for (QWidget *comDica : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(Edit6),
                             static_cast<QWidget *>(Edit1)})
        comDica->setToolTipDuration(60000);
    // Has to come after the widgets are created, because findChildren returns only those that
    // exist at this moment. A widget added below this loop would miss the handling of Enter in
    // eventFilter.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QTableView *>(w)
            || qobject_cast<QPushButton *>(w) || qobject_cast<QSpinBox *>(w))
            w->installEventFilter(this);

    // The activated signal comes from the user's choice, not from setCurrentIndex. Code that
    // changes the type therefore calls the handler itself, with false, and so keeps the model
    // already set.
    connect(IB_LookupCombo1, &QComboBox::activated, this, safeSlot(this, [this] { IB_LookupCombo1Change(true); }));
    connect(EditPesquisa, &QLineEdit::textChanged, this, safeSlot(this, [this] { EditPesquisaChange(); }));
    // EditPesquisaChange raises carregando_ while it closes and reopens the list, then
    // recalculates once itself. Without the flag the item fields would also be refilled from
    // intermediate positions.
    connect(&TBProdutos, &Consulta::posicaoMudou, this, safeSlot(this, [this] {
                if (!carregando_)
                    RecalcularCamposProduto();
            }));
    // Leaving these four recalculates forward, from quantity and price to the total. Leaving the
    // total goes the other way first: the discount is worked out from it, and then the forward
    // calculation runs.
    for (CurrencyEdit *e : {HHFQuantidade, HHFValorUnitario, HHFSubtotal, HHFDesconto})
        connect(e, &CurrencyEdit::exited, this, safeSlot(this, [this] { HHFQuantidadeExit(); }));
    for (CurrencyEdit *e : {HHFValorTotal, HHFIPI})
        connect(e, &CurrencyEdit::exited, this, safeSlot(this, [this] { HHFValorTotalExit(); }));
    for (CurrencyEdit *e : {HHFBaseICMS, HHFValorICMS, HHFBaseICMSST, HHFValorICMSST, HHFFrete, HHFSeguro, HHFOutros,
                            HHFDescontoNota, HHFRessarcimento, HHFComplemento})
        connect(e, &CurrencyEdit::exited, this, safeSlot(this, [this, e] { HHFValorICMSSTExit(e); }));
    connect(ComboBox1, &QComboBox::activated, this, safeSlot(this, [this] { ComboBox1Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn4Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn5Click(); }));
    connect(BitBtn7, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn7Click(); }));
    connect(BitBtn6, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn6Click(); }));
    connect(ComboBox2, &QComboBox::activated, this,
            safeSlot(this, [this] { LerXML(ComboBox2->currentText().toInt()); }));
    connect(IB_Grid2, &QTableView::clicked, this,
            safeSlot(this, [this](const QModelIndex &indice) { gridItensClicado(indice); }));
    connect(IB_Grid2, &QTableView::doubleClicked, this, safeSlot(this, [this](const QModelIndex &) {
                if (TBAuxCadNota.linhaAtual())
                    showInformation(QStringLiteral("Codigo de Barras: ")
                                    + TBAuxCadNota.linhaAtual()->string(CodigoProduto));
            }));
    // Both signals are needed: moving to another item changes the message, and so does a post that
    // alters CHECADO or IDENTIFICADO while the current row stays the same.
    connect(&TBAuxCadNota, &Consulta::posicaoMudou, this, safeSlot(this, [this] { mostraEstadoItem(); }));
    connect(&TBAuxCadNota, &Consulta::linhaAlterada, this, safeSlot(this, [this] { mostraEstadoItem(); }));

    // FormCreate.
    ComboBoxFrete->setCurrentIndex(SemFrete);
    const QString hoje = Clock::today().toString(FormatoData);
    MaskEdit1->setText(hoje);
    MaskEdit2->setText(hoje);
    // Prepares the search dataset before EditPesquisaChange opens it for the first time, with the
    // search text still empty.
    dm_.ConfiguraPesquisa(TBProdutos);
    EditPesquisaChange();
    TBTipoNota.abre();
    carregando_ = true;
    // One entry is added for each row of TBTipoNota, in the same order, because tipoAtual uses the
    // combo's index as the row's index. The code is stored as qlonglong, the same type that
    // RecuperaDadosNota searches for with findData.
    for (const fb::Row &tipo : TBTipoNota.linhas())
        IB_LookupCombo1->addItem(tipo.string(QStringLiteral("DESCRICAO")),
                                 QVariant(qlonglong(tipo.integer(QStringLiteral("CODIGO")).value_or(0))));
    // Adding the first entry to an empty combo selects it. Going back to -1 forces a deliberate
    // choice, which confereCabecalho and BitBtn6Click demand.
    IB_LookupCombo1->setCurrentIndex(-1);
    carregando_ = false;
    // Without a terminal row, or with a null CAIXA, the number is 0. It filters both work tables
    // and is written into each row inserted, so the two uses have to agree.
    const fb::Row *terminal = dm_.TBKSAut.linhaAtual();
    caixa_ = terminal ? terminal->integer(QStringLiteral("CAIXA")).value_or(0) : 0;
    for (Consulta *c : {&TBAuxCadNota, &TBAuxNota}) {
        c->parametro(Caixa, caixa_);
        c->abre();
    }
    // The header row decides, not the items. Items without a header are not resumed: ZeraControles
    // deletes them, which is why abre asks before it creates the dialog.
    if (!TBAuxNota.vazia())
        RecuperaDadosNota();
    else
        ZeraControles();
    mostraEstadoItem();
}

// Looks at the terminal's leftover work before the constructor can clear it. With a header, or
// with no items, it opens without asking. With items and no header, a "no" returns null and leaves
// the rows untouched, so the caller must be ready for no dialog at all.
TFrmCadastraNota *TFrmCadastraNota::abre(TDatacliente &dm, QWidget *parent)
{
    const TrabalhoTerminal trabalho = trabalhoDoTerminal(dm, caixaDoTerminal(dm));
    if (!trabalho.cabecalho && trabalho.itens > 0 && !askYesNo(perguntaExcluiItensSemNota(trabalho)))
        return nullptr;
    return new TFrmCadastraNota(dm, parent);
}

/* ------------------------------------------------------------------------ */
/* The type, the product and the item                                       */
/* ------------------------------------------------------------------------ */

const fb::Row *TFrmCadastraNota::tipoAtual() const
{
    // Relies on the combo having been filled row by row from TBTipoNota. Null means that no type
    // is chosen, and the upper bound guards against an index with no row behind it. The pointer
    // refers to a row inside the dataset, so it is not to be kept across a reopening.
    const int indice = IB_LookupCombo1->currentIndex();
    if (indice < 0)
        return nullptr;
    const std::vector<fb::Row> &tipos = TBTipoNota.linhas();
    return indice < int(tipos.size()) ? &tipos[std::size_t(indice)] : nullptr;
}

// Without a chosen type the text is empty. Comparisons with "Y", "C", "O", "P", "E" or "S" then
// fail, and the form behaves as for a locked price based on PRECOVISTA until a type is selected.
QString TFrmCadastraNota::campoTipo(const QString &coluna) const
{
    const fb::Row *tipo = tipoAtual();
    return tipo ? tipo->string(coluna) : QString();
}

Money TFrmCadastraNota::precoProduto(const fb::Row &produto, const QString &coluna) const
{
    return money(produto, coluna);
}

// Runs on every change of the search text. The position signals of the closing and reopening are
// silenced by carregando_, and the single call at the end fills the item fields for the row that
// ends up current, or for none when nothing matches.
void TFrmCadastraNota::EditPesquisaChange()
{
    carregando_ = true;
    TBProdutos.fecha();
    TBProdutos.parametro(QStringLiteral("PRODUTO"), EditPesquisa->text());
    TBProdutos.abre();
    carregando_ = false;
    RecalcularCamposProduto();
}

// Entries are not offered model 02, the sale to a consumer. Clearing the combo also drops the
// chosen model, so the callers select one again afterwards.
void TFrmCadastraNota::preencheModelos(bool entrada)
{
    ComboBox1->clear();
    ComboBox1->addItems(entrada ? QStringList{QStringLiteral("01"), QStringLiteral("04"), QStringLiteral("55")}
                                : QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("04"),
                                              QStringLiteral("55")});
}

// The handler is called by hand because setCurrentIndex does not emit activated. It clears the
// subseries, so a stored subseries has to be written after this call, as RecuperaDadosNota does.
void TFrmCadastraNota::selecionaModelo(const QString &modelo)
{
    ComboBox1->setCurrentIndex(ComboBox1->findText(modelo));
    ComboBox1Change();
}

// Only model 02 can have a subseries typed. The field is cleared at each change of model so that a
// value entered for 02 does not go along with another one.
void TFrmCadastraNota::ComboBox1Change()
{
    Edit1->clear();
    Edit1->setEnabled(ComboBox1->currentText() == QLatin1String("02"));
}

// Applies the invoice type to the item fields: starting price and discount, whether they can be
// edited, and which price column the product list shows. It runs for a new type and also, through
// RecalcularCamposProduto, for each new product. Only a choice by the user rebuilds the list of
// models; the other calls must not disturb the header.
void TFrmCadastraNota::IB_LookupCombo1Change(bool peloUsuario)
{
    const fb::Row *tipo = tipoAtual();
    const fb::Row *produto = TBProdutos.linhaAtual();
    const QString tipoPreco = campoTipo(QStringLiteral("TIPOPRECO"));
    // Each new product or type starts again from the same quantity, so an amount typed for the
    // previous product is not carried over.
    HHFQuantidade->setValue(Money::fromRaw(10000));
    // For NATUREZA "E" with EMISSOR "T" the price starts at zero, to be typed. This holds only if
    // the type lets the price be changed; otherwise HHFQuantidadeExit below replaces the zeros
    // with the product's price.
    if (campoTipo(QStringLiteral("NATUREZA")) == QLatin1String("E") && campoTipo(QStringLiteral("EMISSOR")) == QLatin1String("T")) {
        HHFValorUnitario->setValue(Zero);
        HHFDesconto->setValue(Zero);
    } else if (tipoPreco == QLatin1String("C") || tipoPreco == QLatin1String("O")) {
        HHFValorUnitario->setValue(produto ? precoProduto(*produto, tipoPreco == QLatin1String("C")
                                                                        ? QStringLiteral("PRECOCUSTO")
                                                                        : QStringLiteral("PRECOVENDA"))
                                           : Zero);
        HHFDesconto->setValue(Zero);
    } else {
        // The unit stays at the sale price and the reduction appears as a discount. With
        // PRECOVENDA 10.00 and PRECOPRAZO 9.00, type "P" gives a unit of 10.00 and a discount of
        // 1.00; types other than "C", "O" and "P" use PRECOVISTA in the same way.
        const Money venda = produto ? precoProduto(*produto, QStringLiteral("PRECOVENDA")) : Zero;
        const Money promocional = produto ? precoProduto(*produto, tipoPreco == QLatin1String("P")
                                                                       ? QStringLiteral("PRECOPRAZO")
                                                                       : QStringLiteral("PRECOVISTA"))
                                          : Zero;
        HHFValorUnitario->setValue(venda);
        HHFDesconto->setValue(venda - promocional);
    }
    // Anything but "Y", a missing type included, locks both fields. HHFQuantidadeExit tests the
    // same column, so what is shown as locked is also what gets recalculated from the product.
    const bool editavel = campoTipo(QStringLiteral("PERMITIRALTERACAOPRECO")) == QLatin1String("Y");
    AlteraEstadoControle(HHFValorUnitario, editavel);
    AlteraEstadoControle(HHFDesconto, editavel);
    // Fills the subtotal and the total from the price just set, and has to come after it.
    HHFQuantidadeExit();

    const QString precos[] = {QStringLiteral("PRECOCUSTO"), QStringLiteral("PRECOVENDA"), QStringLiteral("PRECOPRAZO"),
                              QStringLiteral("PRECOVISTA")};
    // The column shown is the price that the item is really charged at, with PRECOVISTA as the
    // fallback when the type is blank or unknown.
    const QString visivel = tipoPreco == QLatin1String("C")   ? precos[0]
                            : tipoPreco == QLatin1String("O") ? precos[1]
                            : tipoPreco == QLatin1String("P") ? precos[2]
                                                              : precos[3];
    for (const QString &p : precos)
        IB_Grid1->setColumnHidden(produtos_->coluna(p), p != visivel);

    // Skipped for product changes and for a resumed or cleared invoice, where the model already in
    // the header has to survive.
    if (peloUsuario && tipo) {
        const bool entrada = campoTipo(QStringLiteral("NATUREZA")) == QLatin1String("E");
        preencheModelos(entrada);
        ComboBox1->setCurrentIndex(2);
        ComboBox1Change();
    }
}

// A locked edit turns yellow and bold and leaves the tab order; unlocking takes the base colour
// from the application's palette, so the yellow does not stay behind when the type changes.
void TFrmCadastraNota::AlteraEstadoControle(CurrencyEdit *edit, bool editavel)
{
    edit->setReadOnly(!editavel);
    edit->setFocusPolicy(editavel ? Qt::StrongFocus : Qt::NoFocus);
    QPalette cores = edit->palette();
    cores.setColor(QPalette::Base, editavel ? QApplication::palette().color(QPalette::Base) : QColor(Qt::yellow));
    edit->setPalette(cores);
    QFont fonte = edit->font();
    fonte.setBold(!editavel);
    edit->setFont(fonte);
}

// Prepares the item fields for the current product: fraction, C.S.T. and then, through
// IB_LookupCombo1Change, quantity and price. It also runs with no product, when the fraction is 1,
// the C.S.T. 060 and the product's prices zero.
void TFrmCadastraNota::RecalcularCamposProduto()
{
    const fb::Row *produto = TBProdutos.linhaAtual();
    const std::int64_t fracao = produto ? produto->integer(QStringLiteral("FRACIONAMENTO")).value_or(0) : 0;
    // A null, zero or negative fraction becomes 1; 30 units per package stay 30.
    SpinEdit1->setValue(fracao >= 2 ? int(fracao) : 1);
    const QString tributacao = produto ? produto->string(QStringLiteral("TRIBUTACAO")) : QString();
    // 060 stands for substitution and for any text not matched below. The comparisons are on the
    // exact wording of TRIBUTACAO, the same wording that LerXML writes to its rows, so a change of
    // spelling in one place has to be made in the other.
    QString cst = QStringLiteral("060");
    if (tributacao == QStringLiteral("Base de Cálculo Integral"))
        cst = QStringLiteral("000");
    else if (tributacao == QStringLiteral("Base de Cálculo Reduzida"))
        cst = QStringLiteral("020");
    else if (tributacao == QStringLiteral("Isenta"))
        cst = QStringLiteral("040");
    else if (tributacao == QStringLiteral("Não Tributada"))
        cst = QStringLiteral("041");
    MaskEditCST->setText(cst);
    IB_LookupCombo1Change(false);
}

// Works out the item's line in one of three ways, according to the type. With an editable price it
// trusts the fields; otherwise it reads the prices from the product again and overwrites whatever
// the fields hold. Products are rounded half to even at Money's precision.
void TFrmCadastraNota::HHFQuantidadeExit()
{
    const Quantity qtd = quantidade(HHFQuantidade);
    const fb::Row *produto = TBProdutos.linhaAtual();
    const QString tipoPreco = campoTipo(QStringLiteral("TIPOPRECO"));
    if (campoTipo(QStringLiteral("PERMITIRALTERACAOPRECO")) == QLatin1String("Y")) {
        // The discount is for the whole line, not per unit: quantity 3 at 2.50 with a discount of
        // 0.50 gives a subtotal of 7.50 and a total of 7.00.
        const Money subtotal = HHFValorUnitario->value().multiplied(qtd, Rounding::HalfEven);
        HHFSubtotal->setValue(subtotal);
        HHFValorTotal->setValue(subtotal - HHFDesconto->value());
        return;
    }
    // A plain cost or sale price: subtotal and total are equal, and the discount is put back to
    // zero.
    if (tipoPreco == QLatin1String("C") || tipoPreco == QLatin1String("O")) {
        const Money preco = produto ? precoProduto(*produto, tipoPreco == QLatin1String("C") ? QStringLiteral("PRECOCUSTO")
                                                                                              : QStringLiteral("PRECOVENDA"))
                                    : Zero;
        const Money total = preco.multiplied(qtd, Rounding::HalfEven);
        HHFValorUnitario->setValue(preco);
        HHFSubtotal->setValue(total);
        HHFValorTotal->setValue(total);
        HHFDesconto->setValue(Zero);
        return;
    }
    const Money venda = produto ? precoProduto(*produto, QStringLiteral("PRECOVENDA")) : Zero;
    const Money promocional =
        produto ? precoProduto(*produto, tipoPreco == QLatin1String("P") ? QStringLiteral("PRECOPRAZO")
                                                                         : QStringLiteral("PRECOVISTA"))
                : Zero;
    // Both prices are multiplied by the quantity and the discount is the difference. For 3 units
    // at PRECOVENDA 10.00 and a promotional price of 9.00 the subtotal is 30.00, the total 27.00
    // and the discount 3.00.
    const Money subtotal = venda.multiplied(qtd, Rounding::HalfEven);
    const Money total = promocional.multiplied(qtd, Rounding::HalfEven);
    HHFValorUnitario->setValue(venda);
    HHFSubtotal->setValue(subtotal);
    HHFValorTotal->setValue(total);
    HHFDesconto->setValue(subtotal - total);
}

void TFrmCadastraNota::HHFValorTotalExit()
{
    // Turns a typed total into a discount: subtotal 100.00 and total 90.00 give 10.00, from which
    // the next call arrives at 90.00 again. With a locked price that call puts back the product's
    // own total instead.
    HHFDesconto->setValue(HHFSubtotal->value() - HHFValorTotal->value());
    HHFQuantidadeExit();
}

/* ------------------------------------------------------------------------ */
/* The header and its values                                                */
/* ------------------------------------------------------------------------ */

void TFrmCadastraNota::habilitaCabecalho()
{
    // Locks the header while there are items. BitBtn1Click checks the header only when GroupBox1
    // is enabled, so this state also stands for "header not yet accepted", and it has to be
    // refreshed after each insertion or deletion.
    const bool semItens = TBAuxCadNota.vazia();
    GroupBox1->setEnabled(semItens);
    IB_LookupCombo1->setEnabled(semItens);
}

// Starts the invoice over, in the database as well as on the screen: the terminal's work rows are
// deleted for good. The chosen type stays. It serves the clear button, a new XML file, the end of
// a registration and an opening with nothing to resume.
void TFrmCadastraNota::ZeraControles()
{
    // Moves to the first row before each deletion, so that there is a current row to delete, and
    // repeats until the dataset is empty.
    while (!TBAuxNota.vazia()) {
        TBAuxNota.primeiro();
        TBAuxNota.exclui();
    }
    while (!TBAuxCadNota.vazia()) {
        TBAuxCadNota.primeiro();
        TBAuxCadNota.exclui();
    }
    GroupBox1->setEnabled(true);
    IB_LookupCombo1->setEnabled(true);
    // Leaves the matching mode that LerXML enters. From here BitBtn1Click adds new items again
    // instead of replacing the product of the current one.
    BitBtn2->show();
    const QString hoje = Clock::today().toString(FormatoData);
    MaskEdit1->setText(hoje);
    MaskEdit2->setText(hoje);
    // The list is empty only until a model list has been built for the first time. With no type
    // chosen the comparison with "S" fails and the entry models are taken.
    if (ComboBox1->count() == 0)
        preencheModelos(campoTipo(QStringLiteral("NATUREZA")) != QLatin1String("S"));
    // The last entry is 55 in both lists, whichever of them is loaded.
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
    ComboBox1Change();
    for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit7})
        e->clear();
    Edit6->setText(QStringLiteral("1"));
    ComboBoxFrete->setCurrentIndex(SemFrete);
    for (CurrencyEdit *e : {HHFBaseICMS, HHFValorICMS, HHFBaseICMSST, HHFValorICMSST, HHFSeguro, HHFFrete, HHFOutros,
                            HHFRessarcimento, HHFComplemento, HHFDescontoNota})
        e->setValue(Zero);
    // Passing false keeps the model selected just above. The recalculation that follows finds no
    // items, so typed and summed values start from the same empty state.
    IB_LookupCombo1Change(false);
    CalculaValores(true);
}

// Puts a stored header back into the fields, in an order that counts: the type first, because the
// model list depends on its NATUREZA, then the model, and the series and subseries after it.
// Totals are taken as stored and not summed again, so values typed by hand before the window was
// closed come back.
void TFrmCadastraNota::RecuperaDadosNota()
{
    const fb::Row *nota = TBAuxNota.linhaAtual();
    if (!nota)
        return;
    const std::int64_t tipo = nota->integer(QStringLiteral("CONFIGURACAONOTA")).value_or(0);
    // When the stored type no longer exists findData returns -1, and the combo shows no type.
    IB_LookupCombo1->setCurrentIndex(IB_LookupCombo1->findData(QVariant(qlonglong(tipo))));
    preencheModelos(campoTipo(QStringLiteral("NATUREZA")) != QLatin1String("S"));
    const auto data = [&](const QString &coluna) {
        const std::optional<QDate> d = nota->date(coluna);
        return d ? d->toString(FormatoData) : QString();
    };
    MaskEdit1->setText(data(QStringLiteral("DATA")));
    MaskEdit2->setText(data(QStringLiteral("DATAEMISSAO")));
    Edit2->setText(nota->string(QStringLiteral("CPFCNPJ")));
    Edit3->setText(nota->string(QStringLiteral("INSCRICAOESTADUAL")));
    Edit4->setText(nota->string(QStringLiteral("ESTADO")));
    Edit5->setText(nota->string(QStringLiteral("NOME")));
    selecionaModelo(nota->string(QStringLiteral("MODELONOTAFISCAL")));
    Edit6->setText(nota->string(QStringLiteral("SERIENOTAFISCAL")));
    Edit1->setText(nota->string(QStringLiteral("SUBSERIENOTAFISCAL")));
    const std::optional<std::int64_t> numero = nota->integer(QStringLiteral("NUMERONOTAFISCAL"));
    Edit7->setText(numero ? QString::number(*numero) : QString());
    const std::pair<CurrencyEdit *, const char *> valores[] = {
        {HHFTotalProdutos, "TOTALPRODUTOSNOTA"}, {HHFDescontoNota, "DESCONTONOTA"},
        {HHFTotalIPI, "VALORIPINOTA"},         {HHFBaseICMS, "BASECALCULOICMSNOTA"},
        {HHFValorICMS, "VALORICMSNOTA"},       {HHFBaseICMSST, "BASECALCULOICMSSTNOTA"},
        {HHFValorICMSST, "VALORICMSSTNOTA"},   {HHFSeguro, "SEGUROSNOTA"},
        {HHFFrete, "FRETENOTA"},               {HHFOutros, "OUTROSNOTA"},
        {HHFTotalNota, "TOTALGERALNOTA"},      {HHFRessarcimento, "RESSARCIMENTO"},
        {HHFComplemento, "COMPLEMENTO"}};
    for (const auto &[edit, coluna] : valores)
        edit->setValue(money(*nota, QLatin1String(coluna)));
    // Prices the current product for the restored type; false protects the restored model. Locking
    // comes last and depends on the item rows already being open.
    IB_LookupCombo1Change(false);
    habilitaCabecalho();
}

// One list for two uses: the names are columns of TBAuxNota in gravaValoresCabecalho and
// parameters of ProcCadastraNota in BitBtn3Click. A value added here goes to both, so the name has
// to exist in both.
std::vector<std::pair<const char *, CurrencyEdit *>> TFrmCadastraNota::valoresCabecalho() const
{
    return {{"TOTALPRODUTOSNOTA", HHFTotalProdutos}, {"DESCONTONOTA", HHFDescontoNota},
            {"VALORIPINOTA", HHFTotalIPI},         {"BASECALCULOICMSNOTA", HHFBaseICMS},
            {"VALORICMSNOTA", HHFValorICMS},       {"BASECALCULOICMSSTNOTA", HHFBaseICMSST},
            {"VALORICMSSTNOTA", HHFValorICMSST},   {"SEGUROSNOTA", HHFSeguro},
            {"FRETENOTA", HHFFrete},               {"OUTROSNOTA", HHFOutros},
            {"RESSARCIMENTO", HHFRessarcimento},   {"COMPLEMENTO", HHFComplemento},
            {"TOTALGERALNOTA", HHFTotalNota}};
}

// Expects TBAuxNota to be already in insertion or editing; posting is left to the caller.
void TFrmCadastraNota::gravaValoresCabecalho()
{
    for (const auto &[coluna, edit] : valoresCabecalho())
        TBAuxNota.setCampo(QLatin1String(coluna), valorMoney(edit->value()));
}

// Keeps the header row in step with the form. The first item inserts it with all the fields; once
// the row exists, only the values are written. It has to run after CalculaValores, because it
// saves the totals that the edits show.
void TFrmCadastraNota::PreencheDadosNota()
{
    if (TBAuxNota.vazia()) {
        TBAuxNota.insere();
        TBAuxNota.setCampo(Caixa, caixa_);
        // A date that does not parse is stored as null instead of stopping the insertion.
        const auto dataOuNulo = [](const std::optional<QDate> &d) { return d ? fb::Value(*d) : fb::Value(); };
        TBAuxNota.setCampo(QStringLiteral("DATA"), dataOuNulo(data(MaskEdit1)));
        TBAuxNota.setCampo(QStringLiteral("DATAEMISSAO"), dataOuNulo(data(MaskEdit2)));
        TBAuxNota.setCampo(QStringLiteral("CPFCNPJ"), Edit2->text());
        TBAuxNota.setCampo(QStringLiteral("INSCRICAOESTADUAL"), Edit3->text());
        TBAuxNota.setCampo(QStringLiteral("ESTADO"), Edit4->text());
        TBAuxNota.setCampo(QStringLiteral("NOME"), Edit5->text());
        const fb::Row *tipo = tipoAtual();
        TBAuxNota.setCampo(QStringLiteral("CONFIGURACAONOTA"), tipo ? (*tipo)[QStringLiteral("CODIGO")] : fb::Value());
        TBAuxNota.setCampo(QStringLiteral("MODELONOTAFISCAL"), ComboBox1->currentText());
        TBAuxNota.setCampo(QStringLiteral("SERIENOTAFISCAL"), Edit6->text());
        TBAuxNota.setCampo(QStringLiteral("SUBSERIENOTAFISCAL"), Edit1->text());
        const std::optional<int> numero = numeroNota(Edit7->text());
        TBAuxNota.setCampo(QStringLiteral("NUMERONOTAFISCAL"), numero ? fb::Value(std::int64_t(*numero)) : fb::Value());
    } else {
        TBAuxNota.primeiro();
        TBAuxNota.edita();
    }
    gravaValoresCabecalho();
    TBAuxNota.grava();
}

// With resoma the taxes, the IPI and the products are read again from the item rows, replacing
// what was typed in those fields. Without it the fields are kept and only the grand total is
// redone, which is what a manual correction needs.
void TFrmCadastraNota::CalculaValores(bool resoma)
{
    if (resoma) {
        TBTotaisNota.fecha();
        TBTotaisNota.parametro(Caixa, caixa_);
        TBTotaisNota.abre();
        if (const fb::Row *somas = TBTotaisNota.linhaAtual()) {
            HHFBaseICMS->setValue(money(*somas, QStringLiteral("BASEICMS")));
            HHFValorICMS->setValue(money(*somas, QStringLiteral("VALORICMS")));
            HHFBaseICMSST->setValue(money(*somas, QStringLiteral("BASEICMSST")));
            HHFValorICMSST->setValue(money(*somas, QStringLiteral("VALORICMSST")));
            HHFTotalIPI->setValue(money(*somas, QStringLiteral("IPI")));
            HHFTotalProdutos->setValue(money(*somas, QStringLiteral("PRODUTOS")));
        }
        TBTotaisNota.fecha();
    }
    // The ICMS and the two bases do not enter the total. For example, products 100.00, ICMS ST
    // 5.00 and freight 10.00 with a discount of 3.00 give 112.00. LerXML balances its values
    // against this same sum.
    HHFTotalNota->setValue(HHFTotalProdutos->value() + HHFValorICMSST->value() + HHFSeguro->value() + HHFFrete->value()
                           + HHFOutros->value() + HHFTotalIPI->value() + HHFRessarcimento->value()
                           + HHFComplemento->value() - HHFDescontoNota->value());
}

// Checks all ten editable values at every exit, not only the field that was left, and stops at the
// first negative one in the order of the list. Nothing is recalculated or saved until that value
// is corrected.
void TFrmCadastraNota::HHFValorICMSSTExit(CurrencyEdit *deixado)
{
    Q_UNUSED(deixado);
    const std::pair<CurrencyEdit *, const char *> campos[] = {
        {HHFBaseICMS, "O campo BASE CALC. ICMS não pode ser negativo!!!"},
        {HHFValorICMS, "O campo VALOR ICMS não pode ser negativo!!!"},
        {HHFBaseICMSST, "O campo BASE CALC.ICMS ST não pode ser negativo!!!"},
        {HHFValorICMSST, "O campo VALOR ICMS SUBST.TRIB. não pode ser negativo!!!"},
        {HHFFrete, "O campo FRETE não pode ser negativo!!!"},
        {HHFSeguro, "O campo SEGURO não pode ser negativo!!!"},
        {HHFOutros, "O campo OUTRAS DESPESAS não pode ser negativo!!!"},
        {HHFDescontoNota, "O campo TOTAL DESCONTO não pode ser negativo!!!"},
        {HHFRessarcimento, "O campo RESSARCIMENTO ST não pode ser negativo!!!"},
        {HHFComplemento, "O campo COMP.NF/ICMS não pode ser negativo!!!"}};
    for (const auto &[edit, mensagem] : campos) {
        if (edit->value() < Zero) {
            showNotice(QString::fromUtf8(mensagem));
            foca(edit);
            return;
        }
    }
    // False, because summing the items again would erase the value just typed.
    CalculaValores(false);
    // The values stay with the header row, so a window closed now resumes
    // them.
    if (!TBAuxNota.vazia()) {
        TBAuxNota.primeiro();
        TBAuxNota.edita();
        gravaValoresCabecalho();
        TBAuxNota.grava();
    }
}

// Nothing for blank, incomplete or impossible dates. confereCabecalho turns that into a notice,
// while the saving code stores a null.
std::optional<QDate> TFrmCadastraNota::data(QLineEdit *campo) const
{
    const QDate d = QDate::fromString(campo->text().trimmed(), FormatoData);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

void TFrmCadastraNota::aplicaMascaraDocumento()
{
    Edit2->setText(text::backoffice::MascaraCNPJCPF(Edit2->text()));
}

// Copies a party chosen in the search into the header, then puts the focus where the user has to
// go on: the first blank among document, registration, name and state, or the product search when
// all are filled.
void TFrmCadastraNota::aplicaParte(const QString &documento, const QString &inscricao, const QString &estado,
                                   const QString &nome)
{
    // Only a document of 14 characters, a CNPJ, brings the registration with it. The value comes
    // from the RG column, so for other documents the field is left blank.
    const QString caracteres = text::ExtraiDocumento(documento);
    Edit2->setText(caracteres);
    Edit3->setText(caracteres.size() == 14 ? inscricao : QString());
    Edit4->setText(estado);
    Edit5->setText(nome);
    // Masks the bare characters set above, since no focus change does it at this point.
    aplicaMascaraDocumento();
    for (QLineEdit *campo : {Edit2, Edit3, Edit5, Edit4})
        if (campo->text().trimmed().isEmpty()) {
            foca(campo);
            return;
        }
    foca(EditPesquisa);
}

void TFrmCadastraNota::BitBtn5Click()
{
    // The flag tells the search whether the type is an exit (NATUREZA "S"); with no type chosen it
    // is false.
    TPesqClientes pesquisa(dm_, campoTipo(QStringLiteral("NATUREZA")) == QLatin1String("S"), this);
    DialogHost::exec(pesquisa);
    // Closing the search without a choice leaves the header as it was.
    if (const auto &parte = pesquisa.escolhido())
        aplicaParte(parte->string(QStringLiteral("CIC")), parte->string(QStringLiteral("RG")),
                    parte->string(QStringLiteral("ESTADORESIDENCIAL")), parte->string(QStringLiteral("NOME")));
}

// Selecting the text lets the user type over a refused value at once. Other controls, such as the
// combos, only receive the focus.
void TFrmCadastraNota::foca(QWidget *controle)
{
    controle->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(controle))
        edit->selectAll();
}

// Checks the header in one pass and stops at the first problem, with a notice and the focus on the
// field to correct. The local checks come first and the search for a duplicate last, since it
// needs an accepted number. BitBtn1Click calls it while the header is open, which is before the
// first item is written.
bool TFrmCadastraNota::confereCabecalho()
{
    if (!tipoAtual()) {
        showNotice(TipoNaoSelecionado);
        foca(IB_LookupCombo1);
        return false;
    }
    const std::optional<QDate> entrada = data(MaskEdit1);
    if (!entrada) {
        showNotice(DataEntradaInvalida);
        foca(MaskEdit1);
        return false;
    }
    const std::optional<QDate> emissao = data(MaskEdit2);
    if (!emissao) {
        showNotice(DataEmissaoInvalida);
        foca(MaskEdit2);
        return false;
    }
    // The same day is accepted; only an issue date later than the entry is refused.
    if (*emissao > *entrada) {
        showNotice(DataEntradaAnterior);
        foca(MaskEdit1);
        return false;
    }
    const QString modelo = ComboBox1->currentText();
    if (!Verifica_Modelo(modelo)) {
        showNotice(ModeloInvalido);
        foca(ComboBox1);
        return false;
    }
    if (const std::optional<QString> recusa = recusaSerie(modelo, Edit6->text(), Edit1->text())) {
        showNotice(*recusa);
        // The field to focus is recognised by the first word of the message, so the wording in
        // recusaSerie is part of this logic: a subseries message has to go on beginning with
        // "Subsérie".
        foca(recusa->startsWith(QStringLiteral("Subsérie")) ? Edit1 : Edit6);
        return false;
    }
    // Blank is tested apart so that it gets its own message; numeroNota would refuse it as
    // invalid.
    if (Edit7->text().trimmed().isEmpty()) {
        showNotice(NumeroObrigatorio);
        foca(Edit7);
        return false;
    }
    const std::optional<int> numero = numeroNota(Edit7->text());
    if (!numero) {
        showNotice(NumeroInvalido);
        foca(Edit7);
        return false;
    }
    const QString cgc = dm_.valorPadrao(QStringLiteral("CGC"));
    const QString documento = text::ExtraiDocumento(Edit2->text());
    // Both documents are compared without punctuation. A blank one skips the question, so it
    // cannot match a company record without a CNPJ, and is refused just below by recusaDocumento.
    // Using the company's own CNPJ is allowed after confirmation.
    if (!documento.isEmpty() && documento == text::ExtraiDocumento(cgc) && !askYesNo(CnpjDaEmpresa)) {
        foca(Edit2);
        return false;
    }
    if (const std::optional<QString> recusa = recusaDocumento(Edit2->text())) {
        showNotice(*recusa);
        foca(Edit2);
        return false;
    }
    // The state is settled before the registration, which is verified against that state.
    if (!Verifica_UF(Edit4->text())) {
        showNotice(UfInvalida);
        foca(Edit4);
        return false;
    }
    if (!Verifica_InscEst(Edit3->text(), Edit4->text())) {
        showNotice(InscricaoInvalida);
        foca(Edit3);
        return false;
    }
    // Looks for the same document and number among the invoices. The number goes as an integer, so
    // leading zeros make no difference, and the document goes as the field shows it, which is with
    // its mask once the focus has left it.
    TBVerificaNota.fecha();
    TBVerificaNota.parametro(QStringLiteral("CPFCNPJ"), Edit2->text());
    TBVerificaNota.parametro(QStringLiteral("NUMERONOTAFISCAL"), std::int64_t(*numero));
    TBVerificaNota.parametro(QStringLiteral("SEQUENCIAL"), fb::Value());
    TBVerificaNota.abre();
    const bool existe = !TBVerificaNota.vazia();
    TBVerificaNota.fecha();
    if (existe) {
        showNotice(notaJaCadastrada(Edit7->text(), Edit2->text()));
        foca(Edit7);
        return false;
    }
    return true;
}

// Validates the item fields before anything is written. The rules are a quantity, unit price and
// total above zero, and a discount and IPI that may be zero but not negative.
bool TFrmCadastraNota::confereItem(const fb::Row &produto)
{
    const auto recusa = [this](const QString &mensagem, QWidget *campo) {
        showNotice(mensagem);
        foca(campo);
        return false;
    };
    if (quantidade(HHFQuantidade) <= Quantity())
        return recusa(QuantidadeInvalida, HHFQuantidade);
    if (HHFValorUnitario->value() <= Zero)
        return recusa(UnitarioInvalido, HHFValorUnitario);
    if (HHFDesconto->value() < Zero)
        return recusa(DescontoInvalido, HHFDesconto);
    if (HHFValorTotal->value() <= Zero)
        return recusa(TotalInvalido, HHFValorTotal);
    // The C.S.T. is checked only for products under substitution. The last two digits tell the
    // taxation: "060" gives "60" and goes on to Verifica_CST, while "000" and "100" give "00" and
    // are refused. Other products pass with the code that the field holds.
    if (produto.string(QStringLiteral("TRIBUTACAO")) == Substituicao) {
        const QString cst = text::ExtraiNumero(MaskEditCST->text());
        if (cst.mid(1, 2) == QLatin1String("00"))
            return recusa(CstSubstituicao, MaskEditCST);
        if (!Verifica_CST(cst))
            return recusa(CstInvalido, MaskEditCST);
    }
    if (HHFIPI->value() < Zero)
        return recusa(IpiInvalido, HHFIPI);
    return true;
}

// Writes the accepted fields as a new work row. CHECADO is not set here: the item rule fills it
// during the post, when it compares the unit price with the product's cost. The product's columns
// are copied as they are, nulls included, and the C.S.T. goes without its dots.
void TFrmCadastraNota::insereItem(const fb::Row &produto)
{
    TBAuxCadNota.insere();
    TBAuxCadNota.setCampo(Caixa, caixa_);
    TBAuxCadNota.setCampo(CodigoProduto, produto[QStringLiteral("CODIGO")]);
    TBAuxCadNota.setCampo(Produto, produto[QStringLiteral("PRODUTO")]);
    TBAuxCadNota.setCampo(Quantidade, fb::toValue(quantidade(HHFQuantidade)));
    TBAuxCadNota.setCampo(Fracionamento, std::int64_t(SpinEdit1->value()));
    TBAuxCadNota.setCampo(ValorUnitario, valorMoney(HHFValorUnitario->value()));
    TBAuxCadNota.setCampo(Subtotal, valorMoney(HHFSubtotal->value()));
    TBAuxCadNota.setCampo(Desconto, valorMoney(HHFDesconto->value()));
    TBAuxCadNota.setCampo(Total, valorMoney(HHFValorTotal->value()));
    TBAuxCadNota.setCampo(Unidade, produto[QStringLiteral("UNIDADE")]);
    TBAuxCadNota.setCampo(Tributacao, produto[QStringLiteral("TRIBUTACAO")]);
    TBAuxCadNota.setCampo(Aliquota, produto[QStringLiteral("ALIQUOTA")]);
    TBAuxCadNota.setCampo(BaseCalculo, produto[QStringLiteral("BASECALCULO")]);
    TBAuxCadNota.setCampo(AlterarPreco, produto[QStringLiteral("ALTERARPRECO")]);
    TBAuxCadNota.setCampo(IPI, valorMoney(HHFIPI->value()));
    TBAuxCadNota.setCampo(BC, valorMoney(Zero));
    TBAuxCadNota.setCampo(ICMS, valorMoney(Zero));
    TBAuxCadNota.setCampo(CST, text::ExtraiNumero(MaskEditCST->text()));
    // A product picked from the list is identified by definition; only LerXML writes rows marked
    // "NÃO".
    TBAuxCadNota.setCampo(Identificado, Sim);
    TBAuxCadNota.grava();
}

// Has two jobs, told apart by BitBtn2. After an import it gives the current item the product
// chosen in the list; otherwise it checks the header and the fields and adds a new item.
void TFrmCadastraNota::BitBtn1Click()
{
    const fb::Row *selecionado = TBProdutos.linhaAtual();
    if (!selecionado) {
        showNotice(NenhumProdutoSelecionado);
        foca(EditPesquisa);
        return;
    }
    // A copy, so the later steps do not depend on TBProdutos keeping the same current row.
    const fb::Row produto = *selecionado;
    // Identification of an imported item: the product chosen takes its place.
    if (BitBtn2->isHidden() && TBAuxCadNota.linhaAtual()) {
        // Only the product, its fraction and the mark change; the quantity, prices and taxes stay
        // as the supplier's invoice had them. The post runs the item rule again, now against the
        // cost of the chosen product.
        TBAuxCadNota.edita();
        TBAuxCadNota.setCampo(CodigoProduto, produto[QStringLiteral("CODIGO")]);
        TBAuxCadNota.setCampo(Produto, produto[QStringLiteral("PRODUTO")]);
        TBAuxCadNota.setCampo(Fracionamento, std::int64_t(SpinEdit1->value()));
        TBAuxCadNota.setCampo(Identificado, Sim);
        TBAuxCadNota.grava();
        EditPesquisa->clear();
        foca(EditPesquisa);
        return;
    }
    // An enabled header means that there are no items yet, so the full check runs for the first
    // item and is not repeated for the following ones.
    if (GroupBox1->isEnabled() && !confereCabecalho())
        return;
    if (!confereItem(produto))
        return;
    // The order matters: the row has to exist before the header is locked and the sums are made,
    // and the sums have to be in the edits before PreencheDadosNota saves them.
    insereItem(produto);
    habilitaCabecalho();
    CalculaValores(true);
    PreencheDadosNota();
    // Clearing the text reloads the product list through textChanged, ready for the next item.
    EditPesquisa->clear();
    foca(EditPesquisa);
}

void TFrmCadastraNota::BitBtn2Click()
{
    if (!TBAuxCadNota.linhaAtual() || !askYesNo(ConfirmaExclusao))
        return;
    // Follows the same order as an insertion. Deleting the last item opens the header again, and
    // the header row stays with its values brought up to date.
    TBAuxCadNota.exclui();
    habilitaCabecalho();
    CalculaValores(true);
    PreencheDadosNota();
}

void TFrmCadastraNota::BitBtn7Click()
{
    if (askYesNo(ConfirmaLimpeza))
        ZeraControles();
}

void TFrmCadastraNota::BitBtn4Click()
{
    TCadProduto cadastro(dm_, this);
    DialogHost::exec(cadastro);
    // Products may have been added or changed in the dialog, so the list is read again and the
    // item fields are refilled from it.
    EditPesquisaChange();
}

void TFrmCadastraNota::gridItensClicado(const QModelIndex &indice)
{
    // Clicks on other columns are left to the grid. The current row is tested too, because there
    // is nothing to mark without one.
    if (indice.column() != itens_->coluna(Checado) || !TBAuxCadNota.linhaAtual())
        return;
    // The box flips the stored value and posts at once (the item rule then
    // keeps 'OK' only while the fraction is the same).
    const QString anterior = TBAuxCadNota.linhaAtual()->string(Checado);
    TBAuxCadNota.edita();
    // Unmarking does not always stick: on the post the item rule judges a row that is not 'OK'
    // afresh, so an item whose unit price is within the limits returns to 'OK', and only one
    // outside them remains 'XX'.
    TBAuxCadNota.setCampo(Checado, anterior == ItemConferido ? ItemSuspeito : ItemConferido);
    TBAuxCadNota.grava();
}

// Shows the state of the current item, most pressing first: a product not found hides the warning
// about the fraction, which has little meaning until the product is known. With no items the panel
// is blank.
void TFrmCadastraNota::mostraEstadoItem()
{
    const fb::Row *item = TBAuxCadNota.linhaAtual();
    QString texto;
    QColor cor = Qt::darkGreen;
    if (item && item->string(Identificado) == Nao) {
        texto = ProdutoNaoEncontrado + item->string(CodigoProduto);
        cor = Qt::red;
    } else if (item && item->string(Checado) == ItemSuspeito) {
        texto = VerifiqueFracionamento;
        cor = Qt::red;
    } else if (!TBAuxCadNota.vazia()) {
        texto = LancamentoOk;
    }
    Panel1->setText(texto);
    QPalette cores = Panel1->palette();
    cores.setColor(QPalette::WindowText, cor);
    Panel1->setPalette(cores);
}

/* ------------------------------------------------------------------------ */
/* Registration                                                             */
/* ------------------------------------------------------------------------ */

void TFrmCadastraNota::BitBtn3Click()
{
    // Runs on whichever way the method ends, so each return below sends the focus back to the
    // type.
    const auto fim = qScopeGuard([this] { IB_LookupCombo1->setFocus(Qt::OtherFocusReason); });
    if (TBAuxCadNota.vazia()) {
        showNotice(NenhumProdutoLancado);
        return;
    }
    // Asks the database about all the terminal's items, since the panel only speaks of the current
    // one. Any row returned stops the registration.
    TBVerificaIdentificado.fecha();
    TBVerificaIdentificado.parametro(Caixa, caixa_);
    TBVerificaIdentificado.abre();
    const bool pendentes = !TBVerificaIdentificado.vazia();
    TBVerificaIdentificado.fecha();
    if (pendentes) {
        showNotice(NaoIdentificados);
        return;
    }
    if (HHFTotalNota->value() < Zero) {
        showNotice(ValorNotaNegativo);
        foca(HHFDescontoNota);
        return;
    }
    // The freight value and its type have to agree both ways: a value above zero needs a paying
    // party, and a zero value needs "9 - Sem Frete".
    const bool semFrete = ComboBoxFrete->currentIndex() == SemFrete;
    if (HHFFrete->value() > Zero && semFrete) {
        showNotice(FreteSemTipo);
        return;
    }
    if (HHFFrete->value() == Zero && !semFrete) {
        showNotice(SemFreteComTipo);
        return;
    }
    // The next four tests apply one rule to the ICMS ST and to the ICMS: base and value are both
    // zero or both different from zero. A base of 100.00 with a value of 0.00 is refused, and so
    // is the opposite.
    if (HHFBaseICMSST->value() != Zero && HHFValorICMSST->value() == Zero) {
        showNotice(BaseStSemValor);
        return;
    }
    if (HHFBaseICMSST->value() == Zero && HHFValorICMSST->value() != Zero) {
        showNotice(ValorStSemBase);
        return;
    }
    if (HHFBaseICMS->value() != Zero && HHFValorICMS->value() == Zero) {
        showNotice(BaseSemValor);
        return;
    }
    if (HHFBaseICMS->value() == Zero && HHFValorICMS->value() != Zero) {
        showNotice(ValorSemBase);
        return;
    }

    // Kept in variables because the same document and number serve the registration and then the
    // search for the printed report.
    const QString documento = Edit2->text();
    const int numero = numeroNota(Edit7->text()).value_or(0);
    const fb::Row *tipo = tipoAtual();
    // The block only fills the parameters; ProcCadastraNota carries out the registration and its
    // result tells whether it went through. The items are not passed: the procedure receives
    // CAIXA, under which the work rows are stored.
    const bool gravada = ProcCadastraNota.grava([&] {
        Consulta &p = ProcCadastraNota.comando;
        const auto dataOuNulo = [](const std::optional<QDate> &d) { return d ? fb::Value(*d) : fb::Value(); };
        p.parametro(QStringLiteral("CAIXA"), caixa_);
        p.parametro(QStringLiteral("CONFIGURACAONOTA"), tipo ? (*tipo)[QStringLiteral("CODIGO")] : fb::Value());
        p.parametro(QStringLiteral("TIPOVENDA"), QString());
        p.parametro(QStringLiteral("DATANOTA"), dataOuNulo(data(MaskEdit1)));
        p.parametro(QStringLiteral("DATAEMISSAO"), dataOuNulo(data(MaskEdit2)));
        p.parametro(QStringLiteral("CPFCNPJ"), documento);
        p.parametro(QStringLiteral("INSCRICAOESTADUAL"), Edit3->text());
        p.parametro(QStringLiteral("NOME"), Edit5->text());
        // This form has no fields for these data, so they go as empty text instead of being left
        // without a value.
        for (const char *vazio : {"ENDERECO", "ENDER_COMPLEMENTO", "BAIRRO", "CIDADE", "CEP", "TELEFONE", "EMAIL",
                                  "CHAVENFE", "INFORMACOESADICIONAIS", "STATUSNFE", "ENQUADRAMENTO", "FINALIDADE"})
            p.parametro(QLatin1String(vazio), QString());
        p.parametro(QStringLiteral("ENDER_NUMERO"), std::int64_t(0));
        p.parametro(QStringLiteral("CODCIDADEIBGE"), std::int64_t(0));
        p.parametro(QStringLiteral("ESTADO"), Edit4->text());
        p.parametro(QStringLiteral("MODELONOTAFISCAL"), ComboBox1->currentText());
        p.parametro(QStringLiteral("SERIENOTAFISCAL"), Edit6->text());
        p.parametro(QStringLiteral("SUBSERIENOTAFISCAL"), Edit1->text());
        p.parametro(QStringLiteral("NUMERONOTAFISCAL"), std::int64_t(numero));
        // The parameters carry the same names as the header's columns, so the list of
        // valoresCabecalho is reused as it stands.
        for (const auto &[parametro, edit] : valoresCabecalho())
            p.parametro(QLatin1String(parametro), valorMoney(edit->value()));
        const int frete = ComboBoxFrete->currentIndex();
        // The stored number is not the digit in the label: index 0 goes as 1, index 1 as 2 and
        // index 2 as 3, while "Sem Frete" goes as 9.
        p.parametro(QStringLiteral("TIPOFRETE"), std::int64_t(frete == SemFrete ? 9 : frete + 1));
        p.parametro(QStringLiteral("NFE"), QStringLiteral("N"));
        const std::optional<UsuarioSessao> &usuario = dm_.usuarioSessao();
        // Without a user in session the operator is stored as null.
        p.parametro(QStringLiteral("CODIGOOPERADOR"), usuario ? fb::Value(usuario->codigo) : fb::Value());
    });
    if (!gravada) {
        // The work rows stay for another try; what the database has now.
        TBAuxCadNota.atualiza();
        return;
    }
    // Both datasets are read again after the registration, so that the deletion loops of
    // ZeraControles work on what the tables hold now and not on rows read earlier.
    TBAuxCadNota.atualiza();
    TBAuxNota.atualiza();
    // Printing comes before the fields are cleared and reads the invoice back from the database.
    // Its result is not used: an invoice that finds no rows to print is registered all the same.
    imprimeNota(documento, numero);
    BitBtn2->show();
    IB_LookupCombo1->setEnabled(true);
    ZeraControles();
    // Reads the product list again after the registration; the next line does the same for other
    // consumers of PRODUTOS.
    EditPesquisaChange();
    dm_.atualizaConsultas(QStringLiteral("PRODUTOS"));
}

// Reads the registered invoice by document and number and offers it in laser or dot-matrix form,
// as GBTipoImpressao is set. False means that no rows were found and nothing was printed.
bool TFrmCadastraNota::imprimeNota(const QString &documento, int numero)
{
    Q.fecha();
    Q.parametro(QStringLiteral("CNPJ"), documento);
    Q.parametro(QStringLiteral("NUMERONOTA"), std::int64_t(numero));
    Q.abre();
    // The rows are copied before Q is closed, and both report functions capture them by value, so
    // neither depends on the dataset when it is run. The time is taken once, so the whole text
    // report carries the same one.
    const std::vector<fb::Row> linhas = Q.linhas();
    Q.fecha();
    if (linhas.empty())
        return false;
    const QDateTime agora = Clock::now();
    imprime(Impressao(QStringLiteral("Notas Fiscais"), [linhas] { return relatorioLaser(linhas); },
                      [linhas, agora] { return textoMatricial(linhas, agora); }),
            GBTipoImpressao->matricial(), this, dm_.pastaPrograma());
    return true;
}

/* ------------------------------------------------------------------------ */
/* A supplier's NF-e                                                        */
/* ------------------------------------------------------------------------ */

void TFrmCadastraNota::BitBtn6Click()
{
    // The type has to be chosen first, because LerXML disables its combo while the file's invoice
    // is being handled.
    if (!tipoAtual()) {
        showNotice(TipoNaoSelecionado);
        foca(IB_LookupCombo1);
        return;
    }
    QFileDialog dialogo(this, QStringLiteral("Selecione a NFE"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setDefaultSuffix(QStringLiteral("XML"));
    dialogo.setNameFilters({QStringLiteral("Arquivos XML (*.XML *.xml)"),
                            QStringLiteral("Arquivos NFE (*-nfe.XML *-nfe.xml)"),
                            QStringLiteral("Todos os Arquivos (*)")});
    dialogo.setDirectory(QDir(dm_.pastaPrograma()).filePath(QStringLiteral("NFE")));
    // Both a cancelled dialog and an empty selection end the import with the form untouched.
    if (DialogHost::exec(dialogo) != ModalResult::Ok || dialogo.selectedFiles().isEmpty())
        return;

    // The file is read whole before anything of the invoice being typed goes.
    QFile arquivo(dialogo.selectedFiles().front());
    if (!arquivo.open(QIODevice::ReadOnly)) {
        showError(QStringLiteral("Não foi possível abrir o arquivo %1!!!").arg(arquivo.fileName()));
        return;
    }
    std::vector<NotaNFe> notas;
    // A file that cannot be read as an NF-e ends here with its message, before ZeraControles has
    // deleted anything.
    try {
        notas = leNFe(arquivo.readAll());
    } catch (const ErroLeituraNFe &erro) {
        showError(erro.mensagem());
        return;
    }
    // Asks only when there are items to lose; a header typed without items is cleared without a
    // question.
    if (!TBAuxCadNota.vazia() && !askYesNo(ConfirmaLimpeza))
        return;

    ZeraControles();
    ComboBox2->clear();
    notasArquivo_ = std::move(notas);
    // One file can hold several invoices. Those already registered are announced and left out of
    // ComboBox2, so they cannot be chosen for loading; the others are offered by number.
    for (const NotaNFe &nota : notasArquivo_) {
        // The document is masked so that it has the same form as Edit2 shows, which
        // confereCabecalho uses for the same search.
        const QString documento = text::backoffice::MascaraCNPJCPF(nota.documento);
        TBVerificaNota.fecha();
        TBVerificaNota.parametro(QStringLiteral("CPFCNPJ"), documento);
        TBVerificaNota.parametro(QStringLiteral("NUMERONOTAFISCAL"), std::int64_t(nota.nNF));
        TBVerificaNota.parametro(QStringLiteral("SEQUENCIAL"), fb::Value());
        TBVerificaNota.abre();
        const bool registrada = !TBVerificaNota.vazia();
        TBVerificaNota.fecha();
        if (registrada)
            showNotice(notaJaCadastrada(QString::number(nota.nNF), documento));
        else
            ComboBox2->addItem(QString::number(nota.nNF));
    }
    // The first invoice available is loaded at once. The others wait in notasArquivo_ until they
    // are picked in ComboBox2, which calls LerXML again.
    if (ComboBox2->count() > 0) {
        ComboBox2->setCurrentIndex(0);
        LerXML(ComboBox2->currentText().toInt());
    }
}

// Loads one invoice of the file into the form and replaces the item work rows with its items. It
// can be called again for another number, so it deletes the previous items itself. Each item is
// looked up by its cEAN; those not found are stored as unidentified, for BitBtn1Click to match by
// hand. The totals come from the file, not from CalculaValores.
void TFrmCadastraNota::LerXML(int numero)
{
    const auto nota = std::find_if(notasArquivo_.begin(), notasArquivo_.end(),
                                   [numero](const NotaNFe &n) { return n.nNF == numero; });
    // An unknown number, such as the 0 that comes from an empty combo, changes nothing.
    if (nota == notasArquivo_.end())
        return;
    // Starts the matching mode: with this button hidden BitBtn1Click replaces the product of the
    // current item instead of adding one.
    BitBtn2->hide();
    IB_LookupCombo1->setEnabled(false);

    const QString hoje = Clock::today().toString(FormatoData);
    // A date missing from the file becomes today's.
    MaskEdit1->setText(nota->dSaiEnt ? nota->dSaiEnt->toString(FormatoData) : hoje);
    MaskEdit2->setText(nota->dEmi ? nota->dEmi->toString(FormatoData) : hoje);
    Edit2->setText(text::backoffice::MascaraCNPJCPF(nota->documento));
    Edit3->setText(nota->IE);
    Edit5->setText(nota->xNome);
    Edit4->setText(nota->UF);
    selecionaModelo(nota->mod);
    // A blank or zero series keeps what the field already holds, which is "1" straight after
    // ZeraControles.
    if (!nota->serie.isEmpty() && nota->serie != QLatin1String("0"))
        Edit6->setText(nota->serie);
    Edit7->setText(QString::number(nota->nNF));

    // Compared without regard to case and with the company's state trimmed, since the result
    // decides the first digit of each item's C.S.T. below.
    const bool mesmoEstado = nota->UF.compare(dm_.valorPadrao(QStringLiteral("ESTADO")).trimmed(), Qt::CaseInsensitive) == 0;
    Money produtos;
    Money baseSt;
    Money valorSt;
    const Money zero;
    // The invoice's items replace those read before, all in one transaction.
    Transacao &gravacao = TBAuxCadNota.transacao();
    // Deletion and insertion are confirmed together, so a failure halfway leaves the earlier items
    // in place instead of a partial invoice.
    TransacaoExplicita emCurso = gravacao.inicia();
    try {
        while (!TBAuxCadNota.vazia()) {
            TBAuxCadNota.primeiro();
            TBAuxCadNota.exclui();
        }
        for (const ItemNFe &item : nota->itens) {
            TBPesqProdutos.fecha();
            TBPesqProdutos.parametro(QStringLiteral("CODIGO"), item.cEAN);
            TBPesqProdutos.abre();
            // This row belongs to TBPesqProdutos, which the item rule reopens during grava. It is
            // used only for the fields set before the post.
            const fb::Row *produto = TBPesqProdutos.linhaAtual();
            TBAuxCadNota.insere();
            TBAuxCadNota.setCampo(Caixa, caixa_);
            TBAuxCadNota.setCampo(CodigoProduto, item.cEAN);
            if (produto) {
                // The same floor as in RecalcularCamposProduto: anything below 2 counts as 1.
                const std::int64_t fracao = produto->integer(QStringLiteral("FRACIONAMENTO")).value_or(0);
                TBAuxCadNota.setCampo(Produto, (*produto)[QStringLiteral("PRODUTO")]);
                TBAuxCadNota.setCampo(Fracionamento, fracao >= 2 ? fracao : std::int64_t(1));
                TBAuxCadNota.setCampo(Identificado, Sim);
                TBAuxCadNota.setCampo(AlterarPreco, produto->string(QStringLiteral("ALTERARPRECO"), QStringLiteral("N")));
            } else {
                TBAuxCadNota.setCampo(Produto, item.xProd);
                TBAuxCadNota.setCampo(Fracionamento, std::int64_t(1));
                // The row is red in the grid and holds back the registration until a product is
                // assigned to it. Its name is the supplier's description, for lack of one of our
                // own.
                TBAuxCadNota.setCampo(Identificado, Nao);
                TBAuxCadNota.setCampo(AlterarPreco, QStringLiteral("N"));
            }
            const Money unitario = item.vUnCom;
            const Money subtotal = unitario.multiplied(item.qCom, Rounding::HalfEven);
            // Without a stated discount, the difference to the item's declared value is taken as
            // one, so that the total matches vProd. For 10 units at 2.00 with vProd 19.50, the
            // subtotal is 20.00, the discount 0.50 and the total 19.50. A stated discount of 1.00
            // would give 19.00.
            const Money desconto = item.vDesc != zero ? item.vDesc : subtotal - item.vProd;
            const Money total = subtotal - desconto;
            TBAuxCadNota.setCampo(Quantidade, fb::toValue(item.qCom));
            TBAuxCadNota.setCampo(ValorUnitario, valorMoney(unitario));
            TBAuxCadNota.setCampo(Subtotal, valorMoney(subtotal));
            TBAuxCadNota.setCampo(Desconto, valorMoney(desconto));
            TBAuxCadNota.setCampo(Total, valorMoney(total));
            TBAuxCadNota.setCampo(Unidade, item.uCom);
            TBAuxCadNota.setCampo(NCM, item.NCM);

            // Substitution is the starting assumption, with the ST base and value; the branches
            // below replace it for the codes they recognise. Codes 00 and 20 need a rate other
            // than zero, so a "00" without a rate stays under substitution.
            QString tributacao = Substituicao;
            Money aliquota, reducao, bc = item.vBCST, icms = item.vICMSST;
            if (item.CST == QLatin1String("00") && item.pICMS != zero) {
                tributacao = QStringLiteral("Base de Cálculo Integral");
                aliquota = item.pICMS;
                bc = item.vBC;
                icms = item.vICMS;
            } else if (item.CST == QLatin1String("20") && item.pICMS != zero) {
                tributacao = QStringLiteral("Base de Cálculo Reduzida");
                aliquota = item.pICMS;
                reducao = item.pRedBC;
                bc = item.vBC;
                icms = item.vICMS;
            } else if (item.CST == QLatin1String("40") || item.CST == QLatin1String("41")) {
                tributacao = item.CST == QLatin1String("40") ? QStringLiteral("Isenta") : QStringLiteral("Não Tributada");
                bc = zero;
                icms = zero;
            } else {
                // Only items left under substitution are summed here. These sums stand in for the
                // invoice's ST totals when the file does not give them.
                baseSt += item.vBCST;
                valorSt += item.vICMSST;
            }
            TBAuxCadNota.setCampo(Tributacao, tributacao);
            TBAuxCadNota.setCampo(Aliquota, valorMoney(aliquota));
            TBAuxCadNota.setCampo(BaseCalculo, valorMoney(reducao));
            TBAuxCadNota.setCampo(BC, valorMoney(bc));
            TBAuxCadNota.setCampo(ICMS, valorMoney(icms));
            // The first digit is 0 for a supplier in the company's state and 1 for another. The
            // code is brought to two digits: from the same state "60" becomes "060", and from
            // another "0" becomes "100".
            TBAuxCadNota.setCampo(CST, (mesmoEstado ? QStringLiteral("0") : QStringLiteral("1"))
                                           + item.CST.rightJustified(2, QLatin1Char('0')).right(2));
            TBAuxCadNota.setCampo(IPI, valorMoney(item.vIPI));
            // The item rule runs here and sets CHECADO, and may correct the fraction, as it does
            // for a typed item.
            TBAuxCadNota.grava();
            // Sums the totals net of discount, which is what the balance at the end has to be
            // measured against.
            produtos += total;
        }
        gravacao.confirma();
    } catch (...) {
        // Undoes the whole replacement and reads the rows again, because the dataset still holds
        // those of the abandoned attempt. The error then goes on to the caller.
        gravacao.desfaz();
        TBAuxCadNota.atualiza();
        throw;
    }
    TBAuxCadNota.atualiza();
    // Locks the header when the invoice has items. The type is disabled once more because an
    // invoice without items would have enabled it here.
    habilitaCabecalho();
    IB_LookupCombo1->setEnabled(false);

    HHFBaseICMS->setValue(nota->vBC);
    HHFValorICMS->setValue(nota->vICMS);
    // The invoice's own ST totals are preferred, base and value together, and the test is on the
    // value. When vST is zero both come from the items, so the pair is never taken from two
    // sources.
    HHFBaseICMSST->setValue(nota->vST != zero ? nota->vBCST : baseSt);
    HHFValorICMSST->setValue(nota->vST != zero ? nota->vST : valorSt);
    HHFFrete->setValue(nota->vFrete);
    HHFSeguro->setValue(nota->vSeg);
    HHFOutros->setValue(nota->vOutro);
    HHFTotalIPI->setValue(nota->vIPI);
    HHFTotalProdutos->setValue(produtos);
    HHFTotalNota->setValue(nota->vNF);
    // A freight value needs a type other than "Sem Frete" to pass the check in BitBtn3Click, so
    // the first type is proposed and the user can change it.
    ComboBoxFrete->setCurrentIndex(nota->vFrete != zero ? 0 : SemFrete);
    // What the known parts do not explain of vNF is placed so that the form's sum reaches it,
    // given no Ressarc. or Compl. With products 100.00 and freight 15.00, a vNF of 120.00 leaves
    // 5.00, which goes to other expenses; a vNF of 110.00 leaves -5.00, which becomes a discount
    // of 5.00.
    const Money resto = nota->vNF - produtos - nota->vIPI - HHFOutros->value() - nota->vSeg - nota->vFrete
                        - HHFValorICMSST->value();
    if (resto > zero) {
        HHFOutros->setValue(HHFOutros->value() + resto);
        HHFDescontoNota->setValue(zero);
    } else {
        HHFDescontoNota->setValue(-resto);
    }
    // Shows the state of the current item after the whole load, when the rows have been read
    // again.
    mostraEstadoItem();
}

// The common end of the dialog, reached by closing the window as well, since QDialog passes
// through reject to done. The datasets are closed but the work rows stay, so an invoice with a
// header can be resumed.
void TFrmCadastraNota::done(int resultado)
{
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

// Sees the events of the watched widgets before they do. The focus cases only change the text and
// let the event go on, so the edit still handles its focus; a key is swallowed only when it has
// been dealt with here.
bool TFrmCadastraNota::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == Edit2) {
        // While it has the focus the document is typed without its mask.
        Edit2->setText(text::ExtraiDocumento(Edit2->text()));
    } else if (event->type() == QEvent::FocusOut && watched == Edit2) {
        // Puts the mask back on leaving, so the checks and the saved header find the document in
        // the form in which it is searched for.
        aplicaMascaraDocumento();
    } else if (event->type() == QEvent::KeyPress) {
        const auto &tecla = *static_cast<QKeyEvent *>(event);
        // Enter in the search goes to the product list, or selects the text for another try when
        // nothing was found. Returning true keeps AvancaComEnter from also moving the focus.
        if (watched == EditPesquisa && ehEnter(tecla.key())) {
            if (TBProdutos.vazia())
                EditPesquisa->selectAll();
            else
                IB_Grid1->setFocus(Qt::TabFocusReason);
            return true;
        }
        const auto alcance = AvancaComEnter::Alcance::Padrao;
        if (AvancaComEnter::trata(*this, watched, tecla, alcance))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::retaguarda
