/*
 * Builds and runs the dialog of terminal settings on six tabs. The constructor makes the pages,
 * connects the signals once the controls exist, loads the values with Carrega and last closes four
 * pages to the operator. A change by the operator passes through Alterou, which enables BtnGravar
 * and BtnCancelar, and that enabled state is itself the mark of pending changes. carregando_ keeps
 * the form's own loading from counting as a change. eventFilter sees the keys first and hands F3,
 * F4, ESC and ENTER to FormKeyDown.
 */
#include "pos/configuracoes/TParametrosGerais.h"

#include "common/consulta/VinculoCampo.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/Consultas.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/LeitorCodigoBarras.h"
#include "pos/venda/TPDV.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dolvero::pos {

const QString TParametrosGerais::AlteracoesPendentes =
    QStringLiteral("Antes de fechar, você deve gravar ou cancelar as alterações!!!");
const QString TParametrosGerais::ValorInvalido = QStringLiteral("Valor Inválido!!!");
const QString TParametrosGerais::SistemaSeraFechado =
    QStringLiteral("O sistema será fechado para que as novas configurações sejam efetivadas!!!");
const QString TParametrosGerais::GavetaAberta = QStringLiteral("G A V E T A  A B E R T A");
const QString TParametrosGerais::GavetaFechada = QStringLiteral("G A V E T A  F E C H A D A");

namespace {

// The last number is included: portasCOM(3) gives COM1, COM2 and COM3, and 0 gives an empty list.
QStringList portasCOM(int ultima)
{
    QStringList portas;
    for (int n = 1; n <= ultima; ++n)
        portas << QStringLiteral("COM%1").arg(n);
    return portas;
}

// The serial ports of the fiscal printer and of the reader.
QStringList portasSeriais()
{
    return portasCOM(9) + QStringList{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1"),
                                      QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")};
}

// A port list: a port the files name that is not in the list (a device path)
// is shown and kept as it is.
QComboBox *listaDePortas(QWidget &pai, const QString &nome, const QStringList &portas)
{
    auto *combo = new QComboBox(&pai);
    combo->setObjectName(nome);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(portas);
    return combo;
}

// Not editable, so the choice is one of the items. The drawer and T.E.F. types are read by index,
// so for them the order of itens carries meaning.
QComboBox *lista(QWidget &pai, const QString &nome, const QStringList &itens)
{
    auto *combo = new QComboBox(&pai);
    combo->setObjectName(nome);
    combo->addItems(itens);
    return combo;
}

QCheckBox *caixa(QWidget &pai, const QString &nome, const QString &texto)
{
    auto *box = new QCheckBox(texto, &pai);
    box->setObjectName(nome);
    return box;
}

QLineEdit *campo(QWidget &pai, const QString &nome, int tamanho)
{
    auto *edit = new QLineEdit(&pai);
    edit->setObjectName(nome);
    if (tamanho > 0)
        edit->setMaxLength(tamanho);
    return edit;
}

QLabel *rotulo(QWidget &pai, const QString &nome)
{
    auto *label = new QLabel(&pai);
    label->setObjectName(nome);
    return label;
}

} // namespace

// TBCadECF is made before the body runs because montaPaginaECF binds labels to it. The data module
// must outlive the form, whose handlers go on using dm_.
TParametrosGerais::TParametrosGerais(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBCadECF(dm.cria(consultas::TBCadECF, *this))
    , dm_(dm)
{
    setObjectName(QStringLiteral("ParametrosGerais"));
    setWindowTitle(QStringLiteral("Parâmetros Gerais"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The order here fixes each tab's index, and the Pagina constants used below must name the
    // same positions: a title moved without its constant would put a page's controls under the
    // wrong tab.
    const QString titulos[] = {QStringLiteral("E.C.F."), QStringLiteral("N.F. Paulista"), QStringLiteral("T.E.F."),
                               QStringLiteral("Leitor Serial"), QStringLiteral("Gaveta de Dinheiro"),
                               QStringLiteral("Impressora")};
    for (const QString &titulo : titulos)
        PageControl1->addTab(new QWidget, titulo);
    montaPaginaECF(*PageControl1->widget(PaginaECF));
    montaPaginaNFPaulista(*PageControl1->widget(PaginaNFPaulista));
    montaPaginaTEF(*PageControl1->widget(PaginaTEF));
    montaPaginaLeitor(*PageControl1->widget(PaginaLeitor));
    montaPaginaGaveta(*PageControl1->widget(PaginaGaveta));
    montaPaginaImpressora(*PageControl1->widget(PaginaImpressora));

    BtnGravar = new QPushButton(QStringLiteral("F3 - Gravar"), this);
    BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
    BtnCancelar = new QPushButton(QStringLiteral("F4 - Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // An auto-default button of a dialog can be pressed by ENTER from another control, while here
    // ENTER has to move the focus.
    for (QPushButton *botao : {BtnGravar, BtnCancelar})
        botao->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(botoes);
    resize(560, 400);

    // Loading runs with the signals already connected. The handlers of currentTextChanged, which
    // Qt also sends for changes made by code, therefore test carregando_ before they act.
    ligaEventos();
    Carrega();

    // An operator edits only the bar-code reader and the printing options.
    // A hidden page is out of reach: disabled as well, the tab keys and the
    // tab bar pass it by, and PageControl1Change sends back from it whatever
    // else would show it.
    for (int pagina : {PaginaECF, PaginaNFPaulista, PaginaTEF, PaginaGaveta}) {
        PageControl1->setTabVisible(pagina, false);
        PageControl1->setTabEnabled(pagina, false);
    }
    // Hiding tabs can move the current page by itself; this settles on the reader's page whatever
    // the loop left. The printer's tab is the other one still open.
    PageControl1->setCurrentIndex(PaginaLeitor);
    CHKLeitorSerial->setFocus(Qt::OtherFocusReason);
}

TParametrosGerais::~TParametrosGerais() = default;

void TParametrosGerais::montaPaginaECF(QWidget &pagina)
{
    ECFCBXPorta = listaDePortas(pagina, QStringLiteral("ECFCBXPorta"), portasSeriais());
    QStringList velocidades;
    // Taking the items from VelocidadesECF keeps the list in step with velocidadeECFValida: each
    // item offered is a speed which that check accepts.
    for (int velocidade : VelocidadesECF())
        velocidades << QString::number(velocidade);
    ECFCBXVelocPorta = lista(pagina, QStringLiteral("ECFCBXVelocPorta"), velocidades);
    // Nine characters hold 999999999 at most, which still fits a 32-bit int; ten digits could
    // overflow it.
    ECFEdtTimeout = campo(pagina, QStringLiteral("ECFEdtTimeout"), 9);
    ECFChkPoucoPapel = caixa(pagina, QStringLiteral("ECFChkPoucoPapel"), QStringLiteral("Exibir Mensagem de Pouco Papel"));
    ECFChkHorarioVerao =
        caixa(pagina, QStringLiteral("ECFChkHorarioVerao"), QStringLiteral("Ativar Horário de Verão do ECF"));

    ECFLblMarca = rotulo(pagina, QStringLiteral("ECFLblMarca"));
    ECFLblModelo = rotulo(pagina, QStringLiteral("ECFLblModelo"));
    ECFLblNumeroSerie = rotulo(pagina, QStringLiteral("ECFLblNumeroSerie"));
    ECFLblMFAdicional = rotulo(pagina, QStringLiteral("ECFLblMFAdicional"));
    ECFLblDataSB = rotulo(pagina, QStringLiteral("ECFLblDataSB"));
    ECFLblHoraSB = rotulo(pagina, QStringLiteral("ECFLblHoraSB"));
    ECFLblVersaoSB = rotulo(pagina, QStringLiteral("ECFLblVersaoSB"));
    ECFLblNumeroUsuario = rotulo(pagina, QStringLiteral("ECFLblNumeroUsuario"));
    ECFLblNumeroCaixa = rotulo(pagina, QStringLiteral("ECFLblNumeroCaixa"));
    ECFLblCadNacional = rotulo(pagina, QStringLiteral("ECFLblCadNacional"));
    const std::pair<QLabel *, const char *> dados[] = {
        {ECFLblMarca, "MARCA"},          {ECFLblModelo, "MODELO"},
        {ECFLblNumeroSerie, "NUMEROSERIE"}, {ECFLblMFAdicional, "MFADICIONAL"},
        {ECFLblDataSB, "DATASOFTWAREBASICO"}, {ECFLblHoraSB, "HORASOFTWAREBASICO"},
        {ECFLblVersaoSB, "VERSAOSOFTWAREBASICO"}, {ECFLblNumeroUsuario, "NUMEROUSUARIO"},
        {ECFLblNumeroCaixa, "NUMEROCAIXA"}, {ECFLblCadNacional, "NUMEROCADNACIONALECF"},
    };
    for (const auto &[label, coluna] : dados)
        VinculoCampo::liga(TBCadECF, QLatin1String(coluna), *label);

    auto *layout = new QFormLayout(&pagina);
    layout->addRow(QStringLiteral("Porta:"), ECFCBXPorta);
    layout->addRow(QStringLiteral("Velocidade:"), ECFCBXVelocPorta);
    layout->addRow(QStringLiteral("Timeout (segundos):"), ECFEdtTimeout);
    layout->addRow(ECFChkPoucoPapel);
    layout->addRow(ECFChkHorarioVerao);
    layout->addRow(QStringLiteral("Marca:"), ECFLblMarca);
    layout->addRow(QStringLiteral("Modelo:"), ECFLblModelo);
    layout->addRow(QStringLiteral("Número de Série:"), ECFLblNumeroSerie);
    layout->addRow(QStringLiteral("MF Adicional:"), ECFLblMFAdicional);
    layout->addRow(QStringLiteral("Data do Software Básico:"), ECFLblDataSB);
    layout->addRow(QStringLiteral("Hora do Software Básico:"), ECFLblHoraSB);
    layout->addRow(QStringLiteral("Versão do Software Básico:"), ECFLblVersaoSB);
    layout->addRow(QStringLiteral("Número do Usuário:"), ECFLblNumeroUsuario);
    layout->addRow(QStringLiteral("Número do Caixa:"), ECFLblNumeroCaixa);
    layout->addRow(QStringLiteral("Cadastro Nacional do ECF:"), ECFLblCadNacional);
}

// Both lists start without items, and no control here is bound to a column. Typing in the edits
// still counts as a change, since ligaEventos finds them by type.
void TParametrosGerais::montaPaginaNFPaulista(QWidget &pagina)
{
    // The brand table and the model file belong to the fiscal-file
    // component, which this program does not link to the fiscal printer.
    NFPCBXMarca = lista(pagina, QStringLiteral("NFPCBXMarca"), {});
    NFPEdtCodigo = campo(pagina, QStringLiteral("NFPEdtCodigo"), 3);
    NFPCBXModelo = lista(pagina, QStringLiteral("NFPCBXModelo"), {});
    NFPEdtNumeroUsuario = campo(pagina, QStringLiteral("NFPEdtNumeroUsuario"), 9);
    NFPEdtRazaoSocial = campo(pagina, QStringLiteral("NFPEdtRazaoSocial"), 60);
    NFPEdtEndereco = campo(pagina, QStringLiteral("NFPEdtEndereco"), 70);
    NFPBtnLeituraMF = new QPushButton(
        QStringLiteral("F11 - Imprimir Leitura da Memória Fiscal para extrair dados da configuração"), &pagina);
    NFPBtnLeituraMF->setObjectName(QStringLiteral("NFPBtnLeituraMF"));
    NFPBtnLeituraMF->setAutoDefault(false);

    auto *layout = new QFormLayout(&pagina);
    layout->addRow(QStringLiteral("Marca:"), NFPCBXMarca);
    layout->addRow(QStringLiteral("Código:"), NFPEdtCodigo);
    layout->addRow(QStringLiteral("Modelo:"), NFPCBXModelo);
    layout->addRow(QStringLiteral("Número do Usuário:"), NFPEdtNumeroUsuario);
    layout->addRow(QStringLiteral("Razão Social:"), NFPEdtRazaoSocial);
    layout->addRow(QStringLiteral("Endereço:"), NFPEdtEndereco);
    layout->addRow(NFPBtnLeituraMF);
}

// mostraTipoTEF tests for item 1, TEF DEDICADO, so an item put before it would show the server
// fields for the wrong type. The labels of those fields are members because they are hidden
// together with their controls.
void TParametrosGerais::montaPaginaTEF(QWidget &pagina)
{
    TEFCBXTipo = lista(pagina, QStringLiteral("TEFCBXTipo"),
                       {QStringLiteral("NENHUM"), QStringLiteral("TEF DEDICADO"), QStringLiteral("TEF DISCADO")});
    TEFLblIPServidor = new QLabel(QStringLiteral("I.P. do Servidor T.E.F."), &pagina);
    TEFEdtIPServidor = campo(pagina, QStringLiteral("TEFEdtIPServidor"), 40);
    TEFLblIDLoja = new QLabel(QStringLiteral("ID. Loja"), &pagina);
    TEFEdtIDLoja = campo(pagina, QStringLiteral("TEFEdtIDLoja"), 20);
    TEFLblIDTerminal = new QLabel(QStringLiteral("ID. Terminal"), &pagina);
    TEFEdtIDTerminal = campo(pagina, QStringLiteral("TEFEdtIDTerminal"), 20);
    QStringList portasPinPad;
    // Two digits, filled with zeros: 1 gives 01, 9 gives 09 and 10 stays 10.
    for (int n = 1; n <= 10; ++n)
        portasPinPad << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    TEFLblPortaPinPad = new QLabel(QStringLiteral("Porta Serial do PIN-PAD"), &pagina);
    TEFCBXPortaPinPad = listaDePortas(pagina, QStringLiteral("TEFCBXPortaPinPad"), portasPinPad);
    // These three edits work on the data module's TBCadKSAut, not on a query of the form. The PIN
    // pad's port is not bound to a column.
    VinculoCampo::liga(dm_.TBCadKSAut, QStringLiteral("TEFIPSERVIDOR"), *TEFEdtIPServidor);
    VinculoCampo::liga(dm_.TBCadKSAut, QStringLiteral("TEFIDLOJA"), *TEFEdtIDLoja);
    VinculoCampo::liga(dm_.TBCadKSAut, QStringLiteral("TEFIDTERMINAL"), *TEFEdtIDTerminal);

    auto *layout = new QGridLayout(&pagina);
    layout->addWidget(new QLabel(QStringLiteral("Tipo de T.E.F."), &pagina), 0, 0);
    layout->addWidget(TEFCBXTipo, 0, 1);
    layout->addWidget(TEFLblIPServidor, 1, 0);
    layout->addWidget(TEFEdtIPServidor, 1, 1);
    layout->addWidget(TEFLblIDLoja, 2, 0);
    layout->addWidget(TEFEdtIDLoja, 2, 1);
    layout->addWidget(TEFLblIDTerminal, 3, 0);
    layout->addWidget(TEFEdtIDTerminal, 3, 1);
    layout->addWidget(TEFLblPortaPinPad, 4, 0);
    layout->addWidget(TEFCBXPortaPinPad, 4, 1);
    // Row 5 is empty and takes the spare height, which keeps the rows above it together at the
    // top. A new row must go before it and push this number up; the other grid pages follow the
    // same pattern.
    layout->setRowStretch(5, 1);
}

void TParametrosGerais::montaPaginaLeitor(QWidget &pagina)
{
    CHKLeitorSerial = caixa(pagina, QStringLiteral("CHKLeitorSerial"),
                            QStringLiteral("Ativar o uso de leitor de código de barras serial"));
    LblPortaLeitor = new QLabel(QStringLiteral("Porta do Leitor:"), &pagina);
    CBXPortaLeitor = listaDePortas(pagina, QStringLiteral("CBXPortaLeitor"), portasSeriais());
    LblPortaLeitor->setBuddy(CBXPortaLeitor);

    auto *layout = new QGridLayout(&pagina);
    layout->addWidget(CHKLeitorSerial, 0, 0, 1, 2);
    layout->addWidget(LblPortaLeitor, 1, 0);
    layout->addWidget(CBXPortaLeitor, 1, 1);
    layout->setRowStretch(2, 1);
}

void TParametrosGerais::montaPaginaGaveta(QWidget &pagina)
{
    // The index of the item goes to ConfiguraGaveta as the drawer's type, so reordering these
    // texts would change which drawer is driven.
    CBXTipoGaveta = lista(pagina, QStringLiteral("CBXTipoGaveta"),
                          {QStringLiteral("Nenhuma"), QStringLiteral("Gaveta ligada no ECF"),
                           QStringLiteral("Gaveta Serial Garbo"), QStringLiteral("Gaveta Serial Menno")});
    LblPortaGaveta = new QLabel(QStringLiteral("Porta Serial"), &pagina);
    CBXPortaGaveta = listaDePortas(pagina, QStringLiteral("CBXPortaGaveta"), portasCOM(9));
    LblPortaGaveta->setBuddy(CBXPortaGaveta);
    CHKSinalInvertido = caixa(pagina, QStringLiteral("CHKSinalInvertido"), QStringLiteral("Gaveta com sinal invertido"));
    BtnTestarGaveta = new QPushButton(QStringLiteral("Testar Status da Gaveta"), &pagina);
    BtnTestarGaveta->setObjectName(QStringLiteral("BtnTestarGaveta"));
    BtnTestarGaveta->setAutoDefault(false);
    LblStatusGaveta = rotulo(pagina, QStringLiteral("LblStatusGaveta"));
    QFont negrito = LblStatusGaveta->font();
    negrito.setBold(true);
    negrito.setPointSize(14);
    LblStatusGaveta->setFont(negrito);

    auto *layout = new QGridLayout(&pagina);
    layout->addWidget(new QLabel(QStringLiteral("Tipo de Gaveta"), &pagina), 0, 0);
    layout->addWidget(CBXTipoGaveta, 0, 1);
    layout->addWidget(LblPortaGaveta, 1, 0);
    layout->addWidget(CBXPortaGaveta, 1, 1);
    layout->addWidget(CHKSinalInvertido, 2, 0, 1, 2);
    layout->addWidget(BtnTestarGaveta, 3, 0, 1, 2);
    layout->addWidget(LblStatusGaveta, 4, 0, 1, 2, Qt::AlignCenter);
    layout->setRowStretch(5, 1);
}

void TParametrosGerais::montaPaginaImpressora(QWidget &pagina)
{
    CHKImprimeMatricial = caixa(pagina, QStringLiteral("CHKImprimeMatricial"),
                                QStringLiteral("Utilizar configuração para impressoras matriciais"));
    CHKImprimeComprovante = caixa(pagina, QStringLiteral("CHKImprimeComprovante"),
                                  QStringLiteral("Imprimir Comprovantes de venda e recebimentos"));
    LblPortaImpressora = new QLabel(QStringLiteral("Porta da Impressora:"), &pagina);
    CBXPortaImpressora = listaDePortas(pagina, QStringLiteral("CBXPortaImpressora"),
                                       QStringList{QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                                                   QStringLiteral("LPT3")} + portasCOM(6));
    LblPortaImpressora->setBuddy(CBXPortaImpressora);

    auto *layout = new QGridLayout(&pagina);
    layout->addWidget(CHKImprimeMatricial, 0, 0, 1, 2);
    layout->addWidget(CHKImprimeComprovante, 1, 0, 1, 2);
    layout->addWidget(LblPortaImpressora, 2, 0);
    layout->addWidget(CBXPortaImpressora, 2, 1);
    layout->setRowStretch(3, 1);
}

// Must run once, after the pages are built: findChildren only sees controls that exist by then,
// and a second run would connect each handler twice.
void TParametrosGerais::ligaEventos()
{
    // Every change the operator makes enables both buttons; what the form
    // sets itself while loading does not.
    const auto alterou = [this] { Alterou(); };
    // The edit line inside an editable combo is a QLineEdit too and is found here, so typing a
    // port by hand also enables the buttons. textEdited is not sent for setText.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, alterou);
    for (QComboBox *combo : findChildren<QComboBox *>())
        connect(combo, &QComboBox::activated, this, alterou);
    // clicked is not sent by setChecked. ECFChkHorarioVerao is not in this list: a click on it
    // goes only to its own handler, connected further down.
    for (QCheckBox *box : {ECFChkPoucoPapel, CHKLeitorSerial, CHKSinalInvertido, CHKImprimeMatricial,
                           CHKImprimeComprovante})
        connect(box, &QCheckBox::clicked, this, alterou);

    connect(CHKLeitorSerial, &QCheckBox::clicked, this, safeSlot(this, [this] { LeitorChange(); }));
    // currentTextChanged covers both choosing an item and typing, but changes by code as well.
    // Without the test, loading the saved port could stop the reader through LeitorChange.
    connect(CBXPortaLeitor, &QComboBox::currentTextChanged, this, safeSlot(this, [this] {
                if (!carregando_)
                    LeitorChange();
            }));
    for (QCheckBox *box : {CHKImprimeMatricial, CHKImprimeComprovante})
        connect(box, &QCheckBox::clicked, this, safeSlot(this, [this] { ImpressoraClick(); }));
    connect(CBXTipoGaveta, &QComboBox::activated, this, safeSlot(this, [this] { CBXTipoGavetaChange(); }));
    // Each change of the port's text goes to the drawer at once, with the type and signal now on
    // the form, without waiting for BtnGravar. ACBRGaveta is dereferenced and must exist.
    connect(CBXPortaGaveta, &QComboBox::currentTextChanged, this, safeSlot(this, [this] {
                if (!carregando_)
                    ConfiguraGaveta(*dm_.ACBRGaveta, CBXTipoGaveta->currentIndex(), CBXPortaGaveta->currentText(),
                                    CHKSinalInvertido->isChecked(), dm_.ECF.get());
            }));
    connect(CHKSinalInvertido, &QCheckBox::clicked, this, safeSlot(this, [this] { CHKSinalInvertidoClick(); }));
    connect(BtnTestarGaveta, &QPushButton::clicked, this, safeSlot(this, [this] { BtnTestarGavetaClick(); }));
    connect(TEFCBXTipo, &QComboBox::activated, this, safeSlot(this, [this] { TEFCBXTipoChange(); }));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            safeSlot(this, [this](int pagina) { PageControl1Change(pagina); }));
    connect(ECFChkHorarioVerao, &QCheckBox::clicked, this, safeSlot(this, [this] { ECFChkHorarioVeraoClick(); }));
    connect(NFPBtnLeituraMF, &QPushButton::clicked, this, safeSlot(this, [this] { NFPBtnLeituraMFClick(); }));
    connect(NFPCBXModelo, &QComboBox::activated, this, safeSlot(this, [this] { NFPCBXModeloChange(); }));
    connect(BtnGravar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnGravarClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnCancelarClick(); }));

    // The form sees every key before its controls do.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    installEventFilter(this);
}

// Does two jobs: checks the timeout when its edit loses the focus, and takes the form's keys.
// Returning true stops the event there; false lets it go on to the control.
bool TParametrosGerais::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ECFEdtTimeout && event->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent *>(event)->reason();
        // Only when the focus goes to another control of the form.
        bool aceito = true;
        // Moving to another window or opening a popup is not leaving the field, so the value is
        // not checked then and aceito stays true.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            guardHandler(this, [&] { aceito = ECFEdtTimeoutExit(); });
        // Refused, the edit has the focus back: it must not take the focus
        // as lost (and drop its selection).
        return !aceito;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto &tecla = *static_cast<QKeyEvent *>(event);
    const int codigo = tecla.key();
    if (codigo != Qt::Key_F3 && codigo != Qt::Key_F4 && codigo != Qt::Key_Escape && !ehEnter(codigo))
        return false;
    if (ehEnter(codigo)) {
        // A button takes ENTER, and so does a control of tag 1.
        QWidget *foco = focusWidget();
        // A control without the Tag property reads as 0, so ENTER moves on from it; one that needs
        // ENTER for itself must have Tag set to 1.
        if (!foco || qobject_cast<QAbstractButton *>(foco) || foco->property("Tag").toInt() == 1)
            return false;
    }
    guardHandler(this, [&] { FormKeyDown(tecla); });
    // The key ends here even when its button is disabled, and QDialog's own handling of ESC does
    // not run on top of FormKeyDown.
    return true;
}

// Calls the click handlers directly, so the enabled test has to be made here: a disabled button
// blocks the mouse but not such a call.
void TParametrosGerais::FormKeyDown(QKeyEvent &evento)
{
    switch (evento.key()) {
    case Qt::Key_F3:
        if (BtnGravar->isEnabled())
            BtnGravarClick();
        break;
    case Qt::Key_F4:
        if (BtnCancelar->isEnabled())
            BtnCancelarClick();
        break;
    case Qt::Key_Escape:
        // close sends a close event, which can be refused, and the form then stays open.
        close();
        break;
    default:
        // Only ENTER gets here, as eventFilter passes on no key beyond the three above and ENTER.
        focusNextChild();
        break;
    }
}

void TParametrosGerais::Alterou()
{
    if (!carregando_)
        habilitaBotoes(true);
}

void TParametrosGerais::habilitaBotoes(bool habilita)
{
    BtnGravar->setEnabled(habilita);
    BtnCancelar->setEnabled(habilita);
}

bool TParametrosGerais::alteracoesPendentes() const
{
    // There is no separate flag: disabling BtnGravar for another reason would make pending changes
    // look settled. It is enough to ask one button because habilitaBotoes switches both together.
    return BtnGravar->isEnabled();
}

// Runs for a click on the check box and for each change of the port. PDV may be null, and then
// only the controls change; when it is not, its LCB must exist.
void TParametrosGerais::LeitorChange()
{
    // The reader must not send codes to the sale screen while its port is
    // being changed; closing the form starts it again.
    if (PDV)
        PDV->LCB->desativa();
    CBXPortaLeitor->setEnabled(CHKLeitorSerial->isChecked());
    LblPortaLeitor->setEnabled(CHKLeitorSerial->isChecked());
}

void TParametrosGerais::ImpressoraClick()
{
    // One checked box is enough: with CHKImprimeMatricial off and CHKImprimeComprovante on, the
    // port can be changed. With both off it is greyed out but keeps its text.
    const bool usa = CHKImprimeMatricial->isChecked() || CHKImprimeComprovante->isChecked();
    CBXPortaImpressora->setEnabled(usa);
    LblPortaImpressora->setEnabled(usa);
}

void TParametrosGerais::mostraTipoTEF()
{
    // Items 0 and 2, and -1 for no choice, give false and hide all eight controls.
    const bool dedicado = TEFCBXTipo->currentIndex() == 1;
    // The list's type is spelled out because labels, edits and a combo are different pointer
    // types, from which the compiler cannot deduce a common one.
    for (QWidget *controle : std::initializer_list<QWidget *>{
             TEFLblIPServidor, TEFEdtIPServidor, TEFLblIDLoja, TEFEdtIDLoja, TEFLblIDTerminal, TEFEdtIDTerminal,
             TEFLblPortaPinPad, TEFCBXPortaPinPad})
        controle->setVisible(dedicado);
}

// An index outside the tabs gives false, so PageControl1Change can ask about paginaMostrada_
// whatever it holds.
bool TParametrosGerais::paginaAcessivel(int pagina) const
{
    return PageControl1->isTabVisible(pagina) && PageControl1->isTabEnabled(pagina);
}

void TParametrosGerais::PageControl1Change(int pagina)
{
    // Qt sends -1 when no page is current.
    if (pagina < 0)
        return;
    if (!paginaAcessivel(pagina)) {
        // Back to the page shown before, or to the first one within reach.
        int volta = paginaAcessivel(paginaMostrada_) ? paginaMostrada_ : -1;
        // Searches only when volta is still -1 and stops at the first page found: with the
        // constructor's four pages closed, tabs 0, 1 and 2 are passed over and it ends at 3.
        for (int i = 0; volta < 0 && i < PageControl1->count(); ++i) {
            if (paginaAcessivel(i))
                volta = i;
        }
        // This sends currentChanged again and enters the method a second time, now with a page
        // within reach, and that inner call records it. With no such page the current one stays.
        if (volta >= 0)
            PageControl1->setCurrentIndex(volta);
        return;
    }
    // Recorded only for a page within reach, so that it can serve as the way back.
    paginaMostrada_ = pagina;
    // Brings the fields in line with the type each time the page is shown; the list's activated
    // signal covers only choices made by the user.
    if (pagina == PaginaTEF)
        mostraTipoTEF();
}

// The answer goes back to eventFilter, where false keeps the loss of focus from reaching the edit.
bool TParametrosGerais::ECFEdtTimeoutExit()
{
    if (timeoutDigitado(ECFEdtTimeout->text()))
        return true;
    recusa(*ECFEdtTimeout, ValorInvalido);
    return false;
}

} // namespace dolvero::pos
