/*
 * Looks after the NF-e already sent: it lists them by period, by number or all, cancels them, asks
 * the tax authority about them, prints the DANFE and mails it. Each operation first takes what it
 * needs from the current note and then runs inside comBotao, which holds its button off and cleans
 * up afterwards. Calls to the web service go through servicos(), which builds the certificate, the
 * transport and the client on first use. Answers end in mostraResposta, which fills the answer and
 * XML pages. A cancellation is written to the database only after the authority has registered it.
 */
#include "backoffice/nfe/TFrmManutencaoNFE.h"

#include "backoffice/cobranca/EnvioBoletos.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/nfe/ConsultasNFe.h"
#include "backoffice/nfe/Danfe.h"
#include "backoffice/nfe/EmailNFe.h"
#include "backoffice/nfe/AssinaturaXml.h"
#include "backoffice/nfe/EnvioNFe.h"
#include "backoffice/nfe/GeradorNFe.h"
#include "backoffice/nfe/ServicosNFe.h"
#include "backoffice/nfe/ValidacaoNFe.h"
#include "backoffice/configuracoes/TFrmConfigNFE.h"
#include "common/janelas/CaixaEntrada.h"
#include "backoffice/nfe/TFrmCadastraNFE.h"
#include "backoffice/nfe/TfrmStatusNFE.h"
#include "backoffice/servicos/ClienteSmtp.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/dados/ModuloDados.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/texto/FormatoData.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

namespace notasEnviadas = colunas::TBNotasEnviadasNFe;
namespace xmlNota = colunas::QXmlNotaNFe;

const QString TFrmManutencaoNFE::NenhumaSelecionada = QStringLiteral("Nenhuma nota fiscal foi selecionada!!!");
const QString TFrmManutencaoNFE::DataInvalida = QStringLiteral("Data Inválida!!!");
const QString TFrmManutencaoNFE::NumeroInvalido = QStringLiteral("Número da Nota Fiscal Inválido!!!");
const QString TFrmManutencaoNFE::ServidorNaoConfigurado = QStringLiteral(
    "Servidor de email não configurado!!! Clique em configurações e configure o servidor de email!!!");
const QString TFrmManutencaoNFE::SemEmail = QStringLiteral("Não existe email cadastrado nesta nota fiscal!!!");
// The 15 in this text goes with the limit tested in BtnEnviarClick; the two must be changed
// together.
const QString TFrmManutencaoNFE::JustificativaCurta =
    QStringLiteral("A justificativa do cancelamento deve ter no mínimo 15 caracteres!!!");
const QString TFrmManutencaoNFE::NotaJaCancelada = QStringLiteral("Esta nota fiscal já foi cancelada!!!");

namespace {

QPlainTextEdit *memoNFe(QWidget *dono, const QString &nome)
{
    auto *memo = new QPlainTextEdit(dono);
    memo->setObjectName(nome);
    memo->setReadOnly(true);
    return memo;
}

// The moment of an event as the layout writes it: "2026-12-31T10:20:30-03:00".
QString momentoEventoNFe(const QDateTime &momento)
{
    // The offset is split by hand into sign, hours and minutes. For -10800 seconds, 180 minutes
    // give "-03:00"; for -12600, 210 minutes give "-03:30". The sign is taken apart from the
    // absolute value, so the padded numbers are never negative, and an offset of zero is written
    // "+00:00".
    const int segundos = momento.offsetFromUtc();
    const int minutos = std::abs(segundos) / 60;
    return momento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (segundos < 0 ? u'-' : u'+')
           + QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// The cancellation as kept: the signed event with the tax authority's
// registration (procEventoNFe).
QByteArray procEventoCancelamento(const QByteArray &eventoAssinado, const QByteArray &retEvento)
{
    // An XML declaration may stand only at the start of a document, so the event's own is cut off
    // before it is wrapped: everything up to and including the first "?>" goes. The rest is joined
    // as bytes, not parsed and written again, so the signed content stays as it was signed.
    // retEvento is put in as it comes and must not bring a declaration.
    QByteArray evento = eventoAssinado;
    if (evento.startsWith("<?xml"))
        evento = evento.mid(evento.indexOf("?>") + 2);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe xmlns=\"" + QByteArray(NamespaceNFe)
           + "\" versao=\"1.00\">" + evento.trimmed() + retEvento.trimmed() + "</procEventoNFe>";
}

QString chaveSemPrefixoNFe(const QString &chaveNFe)
{
    // The key may be stored as the XML's Id, with "NFe" before the digits: "NFe35..." gives
    // "35...". A key without the prefix is returned unchanged, so the call can be made on either
    // form.
    return chaveNFe.startsWith(QLatin1String("NFe")) ? chaveNFe.mid(3) : chaveNFe;
}

} // namespace

// Builds the pages, connects the signals and only then opens the notes, with all of them as the
// first choice. The date fields, enabled or not, start with today.
TFrmManutencaoNFE::TFrmManutencaoNFE(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBNotas(dm.cria(consultas::TBNotasEnviadasNFe, *this))
    , TBItensNotas(dm.cria(consultas::TBItensNotasNFe, *this))
    , dm_(dm)
    , QXmlNota(dm.cria(consultas::QXmlNotaNFe, *this))
    , QCancelaNota(dm.cria(consultas::QCancelaNotaNFe, *this))
{
    setObjectName(QStringLiteral("FrmManutencaoNFE"));
    setWindowTitle(QStringLiteral("Manutenção de Notas Fiscais"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *pagNotas = new QWidget(PageControl1);

    auto *filtro = new QGroupBox(QStringLiteral("Pesquisa"), pagNotas);
    RadioButton1 = new QRadioButton(QStringLiteral("Período: De"), filtro);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    MaskEdit1 = campoData(filtro, QStringLiteral("MaskEdit1"));
    MaskEdit2 = campoData(filtro, QStringLiteral("MaskEdit2"));
    RadioButton2 = new QRadioButton(QStringLiteral("Número da Nota:"), filtro);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Edit1 = new QLineEdit(filtro);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    RadioButton3 = new QRadioButton(QStringLiteral("Exibir todas as notas"), filtro);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    BitBtn4 = botao(filtro, QStringLiteral("BitBtn4"), QStringLiteral("Pesquisar"));
    // The group gives one buttonClicked signal for the three choices, so a single connection to
    // EscolheFiltro serves them all.
    auto *escolhas = new QButtonGroup(this);
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        escolhas->addButton(r);
    auto *linhasFiltro = new QGridLayout(filtro);
    linhasFiltro->addWidget(RadioButton1, 0, 0);
    linhasFiltro->addWidget(MaskEdit1, 0, 1);
    linhasFiltro->addWidget(new QLabel(QStringLiteral("até"), filtro), 0, 2);
    linhasFiltro->addWidget(MaskEdit2, 0, 3);
    linhasFiltro->addWidget(RadioButton2, 1, 0);
    linhasFiltro->addWidget(Edit1, 1, 1);
    linhasFiltro->addWidget(RadioButton3, 2, 0, 1, 2);
    linhasFiltro->addWidget(BitBtn4, 2, 3);

    IB_Grid1 = gradeLeitura(pagNotas, QStringLiteral("IB_Grid1"));
    auto *modeloNotas = new ModeloConsulta(
        TBNotas,
        {{notasEnviadas::Data, QStringLiteral("Data"), QStringLiteral("DD/MM/YYYY"), 80},
         {notasEnviadas::CPFCNPJ, QStringLiteral("CPF/CNPJ"), {}, 130},
         {notasEnviadas::Nome, QStringLiteral("Nome"), {}, 220},
         {notasEnviadas::TotalGeralNota, QStringLiteral("Valor Nota"), QStringLiteral("R$ 0.00"), 90},
         {notasEnviadas::LoteNFe, QStringLiteral("Lote"), {}, 60},
         {notasEnviadas::NumeroNotaFiscal, QStringLiteral("N.Fiscal"), {}, 70},
         {notasEnviadas::StatusNFe, QStringLiteral("Status"), {}, 80}},
        IB_Grid1);
    modeloNotas->acompanha(*IB_Grid1);
    IB_Grid2 = gradeLeitura(pagNotas, QStringLiteral("IB_Grid2"));
    new ModeloConsulta(TBItensNotas,
                       {{QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 240},
                        {QStringLiteral("LOTE"), QStringLiteral("Lote"), {}, 80},
                        {QStringLiteral("QUANTIDADE"), QStringLiteral("Quant."), QStringLiteral("0.000"), 70},
                        {QStringLiteral("PRECOCUSTO"), QStringLiteral("Pr.Custo"), QStringLiteral("0.00"), 80},
                        {QStringLiteral("SUBTOTAL"), QStringLiteral("Subtotal"), QStringLiteral("0.00"), 80},
                        {QStringLiteral("DESCONTO"), QStringLiteral("Descto."), QStringLiteral("0.00"), 70},
                        {QStringLiteral("TOTAL"), QStringLiteral("Pr.Total"), QStringLiteral("0.00"), 80}},
                       IB_Grid2);
    MemoLog = memoNFe(pagNotas, QStringLiteral("MemoLog"));
    auto *layoutNotas = new QVBoxLayout(pagNotas);
    layoutNotas->addWidget(filtro);
    layoutNotas->addWidget(IB_Grid1, 3);
    layoutNotas->addWidget(IB_Grid2, 2);
    layoutNotas->addWidget(MemoLog, 1);
    PageControl1->addTab(pagNotas, QStringLiteral("Notas Fiscais"));
    MemoRespWB = memoNFe(PageControl1, QStringLiteral("MemoRespWB"));
    PageControl1->addTab(MemoRespWB, QStringLiteral("Resposta do WebService"));
    WebBrowser1 = memoNFe(PageControl1, QStringLiteral("WebBrowser1"));
    PageControl1->addTab(WebBrowser1, QStringLiteral("XML Resposta"));

    BtnEnviar = botao(this, QStringLiteral("BtnEnviar"), QStringLiteral("Cancelar Nota"));
    BitBtn3 = botao(this, QStringLiteral("BitBtn3"), QStringLiteral("Consultar Nota"));
    BitBtn6 = botao(this, QStringLiteral("BitBtn6"), QStringLiteral("Consulta Recibo Lote"));
    BitBtn7 = botao(this, QStringLiteral("BitBtn7"), QStringLiteral("Consulta Cadastro"));
    BitBtn1 = botao(this, QStringLiteral("BitBtn1"), QStringLiteral("Imprimir DANFE"));
    BitBtn2 = botao(this, QStringLiteral("BitBtn2"), QStringLiteral("Enviar Email"));
    BtnStatus = botao(this, QStringLiteral("BtnStatus"), QStringLiteral("Status WebService"));
    BtnConfigurar = botao(this, QStringLiteral("BtnConfigurar"), QStringLiteral("Configurações"));
    BitBtn5 = botao(this, QStringLiteral("BitBtn5"), QStringLiteral("Fechar"));
    auto *botoes = new QGridLayout;
    const QPushButton *ordem[] = {BtnEnviar, BitBtn3, BitBtn6, BitBtn7, BitBtn1, BitBtn2, BtnStatus, BtnConfigurar, BitBtn5};
    // Five buttons to a row: the sixth, BitBtn2 with i = 5, goes to row 1, column 0, and the last,
    // BitBtn5 with i = 8, to row 1, column 3. A button added to the array finds its place without
    // other changes.
    for (int i = 0; i < int(std::size(ordem)); ++i)
        botoes->addWidget(const_cast<QPushButton *>(ordem[i]), i / 5, i % 5);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(botoes);
    resize(900, 680);

    connect(escolhas, &QButtonGroup::buttonClicked, this, safeSlot(this, [this] { EscolheFiltro(); }));
    connect(BitBtn4, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn4Click(); }));
    connect(BtnEnviar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnEnviarClick(); }));
    connect(BitBtn3, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn3Click(); }));
    connect(BitBtn6, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn6Click(); }));
    connect(BitBtn7, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn7Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn2Click(); }));
    connect(BtnStatus, &QPushButton::clicked, this, safeSlot(this, [this] { BtnStatusClick(); }));
    connect(BtnConfigurar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnConfigurarClick(); }));
    // Goes straight to reject(), which ends in done() and so closes the queries.
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageControl1, &QTabWidget::currentChanged, this, safeSlot(this, [this](int pagina) { paginaMudou(pagina); }));
    // Follows the current note: the XML page is marked for loading and the items are opened for
    // the new key. With no current note a null key is bound, so the key of the former note does
    // not stay in the parameter. The lambda is copied into both connections and holds only this,
    // so it can outlive the constructor.
    const auto notaMudou = [this] {
        xmlPorCarregar_ = true;
        TBItensNotas.fecha();
        const fb::Row *nota = TBNotas.linhaAtual();
        TBItensNotas.parametro(QStringLiteral("SEQNOTAFISCAL"),
                               nota ? fb::Value((*nota)[notasEnviadas::Sequencial]) : fb::Value());
        TBItensNotas.abre();
    };
    connect(&TBNotas, &Consulta::posicaoMudou, this, safeSlot(this, notaMudou));
    connect(&TBNotas, &Consulta::linhasRelidas, this, safeSlot(this, notaMudou));

    const QString hoje = Clock::today().toString(FormatoData);
    MaskEdit1->setText(hoje);
    MaskEdit2->setText(hoje);
    RadioButton3->setChecked(true);
    // setChecked() does not emit buttonClicked, so the fields have to be enabled or disabled by a
    // direct call.
    EscolheFiltro();
    // Opened without setWhere; only BitBtn4Click replaces the conditions.
    TBNotas.abre();
    // Loads the items of the first note without depending on a signal from the opening.
    notaMudou();
}

TFrmManutencaoNFE::~TFrmManutencaoNFE() = default;

void TFrmManutencaoNFE::done(int resultado)
{
    // Closing here covers the button, the Esc key and the window's own close, as they all arrive
    // at done().
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

void TFrmManutencaoNFE::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The warning comes with each show event. guardHandler is used because this is an event
    // handler, not a slot under safeSlot, and an exception must not escape into Qt's event
    // delivery.
    guardHandler(this, [] { showNotice(TFrmCadastraNFE::AvisoHomologacao); });
}

void TFrmManutencaoNFE::EscolheFiltro()
{
    // Only the fields of the chosen filter can be typed in, and BitBtn4Click reads only those, so
    // text left in a disabled field has no effect.
    MaskEdit1->setEnabled(RadioButton1->isChecked());
    MaskEdit2->setEnabled(RadioButton1->isChecked());
    Edit1->setEnabled(RadioButton2->isChecked());
}

void TFrmManutencaoNFE::BitBtn4Click()
{
    // Starts from a fresh copy of the base conditions at each search, so filters do not add up.
    // The text is checked before TBNotas is touched: an invalid date or number leaves the present
    // list as it is. The third choice adds nothing to the base conditions.
    QStringList where = consultas::WhereNotasEnviadasNFe;
    std::vector<std::pair<QString, fb::Value>> parametros;
    if (RadioButton1->isChecked()) {
        QDate datas[2];
        QLineEdit *campos[] = {MaskEdit1, MaskEdit2};
        for (int i = 0; i < 2; ++i) {
            // Both dates must be valid, and the first that is not gets the focus. They are not
            // compared with each other: BETWEEN includes both ends, and a first date later than
            // the second finds no row.
            datas[i] = QDate::fromString(campos[i]->text().trimmed(), FormatoData);
            if (!datas[i].isValid()) {
                showNotice(DataInvalida);
                campos[i]->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        where << QStringLiteral("AND DATA BETWEEN :DATAINICIAL AND :DATAFINAL");
        parametros = {{notasEnviadas::DataInicial, datas[0]}, {notasEnviadas::DataFinal, datas[1]}};
    } else if (RadioButton2->isChecked()) {
        bool inteiro = false;
        // The whole trimmed text must be an integer: " 120 " is accepted as 120, while an empty
        // field or "12a" is refused.
        const qint64 numero = Edit1->text().trimmed().toLongLong(&inteiro);
        if (!inteiro) {
            showNotice(NumeroInvalido);
            Edit1->setFocus(Qt::OtherFocusReason);
            return;
        }
        where << QStringLiteral("AND NUMERONOTAFISCAL = :NUMERO");
        // qint64 and std::int64_t can be different types of the same width, so the cast hands
        // fb::Value the exact type used for integers here.
        parametros = {{notasEnviadas::Numero, std::int64_t(numero)}};
    }
    // The query is closed before its text changes, and the parameters are set after setWhere
    // because their names come from the lines just added.
    TBNotas.fecha();
    TBNotas.setWhere(where);
    for (auto &[nome, valor] : parametros)
        TBNotas.parametro(nome, valor);
    TBNotas.abre();
}

// Gives the current note's key and tells the user when there is no note, so callers just return on
// an empty result. A row whose key is null also gives an empty result, but without the notice.
std::optional<std::int64_t> TFrmManutencaoNFE::notaSelecionada()
{
    const fb::Row *nota = TBNotas.linhaAtual();
    if (!nota) {
        showNotice(NenhumaSelecionada);
        return std::nullopt;
    }
    return nota->integer(notasEnviadas::Sequencial);
}

QByteArray TFrmManutencaoNFE::xmlDaNota(std::int64_t sequencial)
{
    QXmlNota.fecha();
    QXmlNota.parametro(xmlNota::Sequencial, sequencial);
    QXmlNota.abre();
    const fb::Row *linha = QXmlNota.linhaAtual();
    // The text is copied to a byte array before the query is closed, since the row belongs to the
    // query. A note no longer found gives an empty array, not an error.
    const QByteArray xml = linha ? linha->string(xmlNota::XmlNFe).toUtf8() : QByteArray();
    QXmlNota.fecha();
    return xml;
}

void TFrmManutencaoNFE::mostraResposta(const QStringList &linhas, const QByteArray &xml)
{
    // The XML page now holds an answer, so paginaMudou must not replace it with the note's XML.
    // The mark comes back when the current note changes.
    xmlPorCarregar_ = false;
    MemoRespWB->setPlainText(linhas.join(u'\n'));
    WebBrowser1->setPlainText(QString::fromUtf8(xml));
    PageControl1->setCurrentWidget(MemoRespWB);
}

void TFrmManutencaoNFE::registra(const QString &linha)
{
    MemoLog->appendPlainText(linha);
}

// Runs the call at once, before returning, so lambdas that capture the caller's locals by
// reference are valid here. They would not be if the call were put off.
void TFrmManutencaoNFE::comBotao(QPushButton *botao, const std::function<void()> &chamada)
{
    botao->setEnabled(false);
    // Its destructor also runs when the call throws, so an error on the network does not leave the
    // button disabled or the status window open.
    struct Reabilita
    {
        QPushButton *botao;
        ~Reabilita()
        {
            TfrmStatusNFE::esconde();
            botao->setEnabled(true);
        }
    } reabilita{botao};
    // Lets the disabled button be painted before a call that may hold the thread. Other waiting
    // events are delivered here too, so the current note can change; callers copy what they need
    // from the row beforehand.
    QCoreApplication::processEvents();
    chamada();
}

void TFrmManutencaoNFE::paginaMudou(int pagina)
{
    // The page is compared by widget, so the order of the tabs can change. The XML is read from
    // the database only when its page is opened and no answer is being shown there.
    if (PageControl1->widget(pagina) != WebBrowser1 || !xmlPorCarregar_)
        return;
    const fb::Row *nota = TBNotas.linhaAtual();
    WebBrowser1->setPlainText(
        nota ? QString::fromUtf8(xmlDaNota(*nota->integer(notasEnviadas::Sequencial))) : QString());
}

ServicosNFe &TFrmManutencaoNFE::servicos()
{
    // servicos_ is assigned last and is the one tested. If the certificate or the transport
    // throws, it stays null and the next call builds everything again.
    if (!servicos_) {
        recursos_ = std::make_unique<RecursosNFe>(RecursosNFe::paraFormularios(dm_.pastaPrograma()));
        certificado_ = std::make_unique<CertificadoCliente>(
            recursos_->certificado(dm_.valorPadrao(QStringLiteral("NUMEROSERIECERTIFICADO"))));
        // Each object is made from the one before: the certificate from the resources, the
        // transport from the certificate, the client from the transport. All are members, so they
        // stay alive between calls along with the client.
        transporte_ = recursos_->transporte(*certificado_);
        servicos_ = std::make_unique<ServicosNFe>(recursos_->enderecos, *transporte_, *recursos_->espera);
        servicos_->aoRegistrar = [this](const QString &linha) { registra(linha); };
        servicos_->aoMudarStatus = [](StatusNFe status) { TfrmStatusNFE::mudaStatus(status); };
    }
    return *servicos_;
}

// Cancels the current note in a fixed order: read it again, ask for the reason, build and sign the
// event, check it against the schema, send it, and write the cancellation only when it was
// registered.
void TFrmManutencaoNFE::BtnEnviarClick()
{
    const std::optional<std::int64_t> sequencial = notaSelecionada();
    if (!sequencial)
        return;
    // The note as it stands now: another computer may have cancelled it.
    QXmlNota.fecha();
    QXmlNota.parametro(xmlNota::Sequencial, *sequencial);
    QXmlNota.abre();
    // The row is copied because it is used long after the query is closed, inside the call below.
    // An empty row stands for a note that was not found.
    const fb::Row nota = QXmlNota.linhaAtual() ? *QXmlNota.linhaAtual() : fb::Row();
    QXmlNota.fecha();
    // Only a note with status "E" goes on. Another status or a missing row gets the same notice,
    // and nothing is sent.
    if (nota.size() == 0 || nota.string(xmlNota::StatusNFe) != u"E") {
        showNotice(NotaJaCancelada);
        return;
    }
    const std::optional<QString> digitada =
        pedeTexto(QStringLiteral("Cancelamento de Notas Fiscais"), QStringLiteral("Informe a Justificativa"), this);
    if (!digitada)
        return;
    // Runs of blanks are reduced to one before counting, so spaces cannot make up the length.
    // "erro    no   pedido" has 19 characters as typed but becomes "erro no pedido", with 14, and
    // is refused.
    const QString justificativa = digitada->simplified();
    if (justificativa.size() < 15) {
        showNotice(JustificativaCurta);
        return;
    }
    QCoreApplication::processEvents();
    comBotao(BtnEnviar, [&] {
        // Must come first: servicos() also creates recursos_ and certificado_, which the lines
        // below dereference.
        ServicosNFe &ws = servicos();
        // The bare key is needed both as an argument of the event and inside the Id to be signed,
        // where a leftover "NFe" would give another Id.
        const QString chave = chaveSemPrefixoNFe(nota.string(xmlNota::ChaveNFe));
        const QString protocolo = nota.string(xmlNota::Protocolo);
        const QByteArray evento = ServicosNFe::montaEventoCancelamento(
            QString::number(codigoUF(dm_.valorPadrao(QStringLiteral("ESTADO")))),
            documentoNFe(dm_.valorPadrao(QStringLiteral("CGC"))), chave, momentoEventoNFe(recursos_->relogio()),
            protocolo, justificativa);
        // The second argument names the element to sign, so it must match the Id inside evento. It
        // is put together from the fixed prefix, the bare key and the final "01".
        const QByteArray assinado =
            assinaXml(evento, QStringLiteral("ID110111") + chave + QStringLiteral("01"), *certificado_);
        // The note's key in the database serves as the batch number. The envelope validated and
        // the one sent get the same number and the same signed event, and the check comes before
        // anything goes out.
        const QString lote = QString::number(*sequencial);
        ValidacaoNFe(recursos_->pastaEsquemas)
            .valida(ServicosNFe::montaLoteEvento(lote, assinado), ValidacaoNFe::EsquemaCancelamento);
        const RetornoEvento retorno = ws.enviaEvento(lote, assinado);
        // Without a registration the database is left alone; the answer is still shown below, with
        // the authority's reason.
        if (retorno.registrado()) {
            TransacaoExplicita emCurso = dm_.IniciarTransacao(QCancelaNota);
            QCancelaNota.parametro(colunas::QCancelaNotaNFe::Sequencial, *sequencial);
            // This is the protocol of the cancellation, from the answer. The local protocolo is
            // the one already stored with the note; it went into the event and is the one shown on
            // the answer page.
            QCancelaNota.parametro(colunas::QCancelaNotaNFe::ProtocoloCancelamento, retorno.nProt);
            QCancelaNota.parametro(colunas::QCancelaNotaNFe::XmlCancelamento,
                                   QString::fromUtf8(procEventoCancelamento(assinado, retorno.xmlEvento)));
            // The log line is written only when the transaction was finished successfully.
            if (dm_.FinalizarTransacao(QCancelaNota, true, true))
                registra(QStringLiteral("NF-e %1 cancelada, protocolo %2").arg(chave, retorno.nProt));
            // Read again before mostraResposta, not after: new rows mark the XML page for loading,
            // and mostraResposta then clears the mark so that the answer stays there.
            TBNotas.atualiza();
        }
        // The answer has a reason and a time for the batch and others for the event. The event's
        // are preferred, and the batch's are used when the event's are empty, as when the batch
        // was refused as a whole.
        mostraResposta({QStringLiteral("Cancelamento de NF-e"), QString(),
                        QStringLiteral("Retorno do WebService: ")
                            + (retorno.xMotivoEvento.isEmpty() ? retorno.xMotivo : retorno.xMotivoEvento),
                        QStringLiteral("Número do Protocolo: ") + protocolo, QStringLiteral("Número da Chave: ") + chave,
                        QStringLiteral("Recebimento do Pedido: ")
                            + (retorno.dhRegEvento.isEmpty() ? retorno.dhRecbto : retorno.dhRegEvento)},
                       retorno.xml);
    });
}

void TFrmManutencaoNFE::BitBtn3Click()
{
    // notaSelecionada() is called for its check and notice; the row itself gives the other
    // columns.
    const fb::Row *nota = notaSelecionada() ? TBNotas.linhaAtual() : nullptr;
    if (!nota)
        return;
    // Copied out of the row before comBotao, whose event processing could move or reread the notes
    // and leave the pointer invalid.
    const QString chave = chaveSemPrefixoNFe(nota->string(notasEnviadas::ChaveNFe));
    comBotao(BitBtn3, [&] {
        const RetornoConsultaProtocolo retorno = servicos().consultaProtocolo(chave);
        mostraResposta({QStringLiteral("Consulta de Notas Fiscais"), QString(),
                        QStringLiteral("Resultado da Consulta: ") + retorno.xMotivo,
                        QStringLiteral("Número do Protocolo: ") + (retorno.protocolo ? retorno.protocolo->nProt : QString()),
                        QStringLiteral("Número da Chave: ") + retorno.chave,
                        QStringLiteral("Recebimento do Pedido: ") + retorno.dhRecbto},
                       retorno.xml);
    });
}

void TFrmManutencaoNFE::BitBtn6Click()
{
    const fb::Row *nota = notaSelecionada() ? TBNotas.linhaAtual() : nullptr;
    if (!nota)
        return;
    // A copy of the text, so the call does not depend on the row any longer.
    const QString recibo = nota->string(notasEnviadas::Recibo);
    comBotao(BitBtn6, [&] {
        const RetornoRecibo retorno = servicos().consultaRecibo(recibo);
        QStringList linhas{QStringLiteral("Consulta Recibo Lote"), QString(), QStringLiteral("Número do Recibo: ") + recibo,
                           QStringLiteral("Resultado da Consulta: ") + retorno.xMotivo};
        // The extra message is optional in the answer, and its line is left out when it is blank.
        if (!retorno.xMsg.trimmed().isEmpty())
            linhas << QStringLiteral("Mensagem de Retorno: ") + retorno.xMsg;
        mostraResposta(linhas, retorno.xml);
    });
}

void TFrmManutencaoNFE::BitBtn7Click()
{
    const fb::Row *nota = notaSelecionada() ? TBNotas.linhaAtual() : nullptr;
    if (!nota)
        return;
    // The document's characters as ExtraiDocumento keeps them: fewer than 12
    // is a CPF, else a CNPJ (letters and all).
    const QString documento = documentoNFe(nota->string(notasEnviadas::CPFCNPJ));
    // Brought to one form before the query: " sp" becomes "SP".
    const QString uf = nota->string(notasEnviadas::Estado).trimmed().toUpper();
    comBotao(BitBtn7, [&] {
        const RetornoCadastro retorno = servicos().consultaCadastro(uf, documento, documento.size() < 12);
        QStringList linhas{QStringLiteral("Consulta de Cadastros"), QString(),
                           QStringLiteral("Resultado da Consulta: ") + retorno.xMotivo, QString()};
        // Only the first registration is shown, even when several come back. With none, the page
        // has just the result line.
        if (!retorno.cadastros.empty()) {
            const CadastroContribuinte &c = retorno.cadastros.front();
            linhas << QStringLiteral("Razão Social: ") + c.xNome << QStringLiteral("Nome Fantasia: ") + c.xFant
                   << QStringLiteral("Regime de Apuração: ") + c.xRegApur << QStringLiteral("Logradouro: ") + c.xLgr
                   << QStringLiteral("Complemento: ") + c.xCpl << QStringLiteral("Bairro: ") + c.xBairro
                   << QStringLiteral("Município: ") + c.xMun;
        }
        mostraResposta(linhas, retorno.xml);
    });
}

void TFrmManutencaoNFE::BitBtn1Click()
{
    const std::optional<std::int64_t> sequencial = notaSelecionada();
    if (!sequencial)
        return;
    // Read before comBotao, so the XML is that of the note chosen at the click, even if the
    // selection moves while events are processed.
    const QByteArray xml = xmlDaNota(*sequencial);
    comBotao(BitBtn1, [&] { visualizaDanfe(xml, this); });
}

void TFrmManutencaoNFE::BitBtn2Click()
{
    const std::optional<std::int64_t> sequencial = notaSelecionada();
    if (!sequencial)
        return;
    // Read from the database at each click, so settings changed meanwhile take effect without
    // opening the window again. An unconfigured server ends here, before the XML is read.
    const ConfiguracaoEmail configuracao = LeConfiguracaoEmail(dm_.IBDolvero);
    if (!emailNFeConfigurado(configuracao)) {
        showNotice(ServidorNaoConfigurado);
        return;
    }
    const QByteArray xml = xmlDaNota(*sequencial);
    comBotao(BitBtn2, [&] {
        // The status window opened here is hidden by comBotao when the call ends, with or without
        // an exception.
        TfrmStatusNFE::mudaStatus(StatusNFe::EnvioEmail);
        ClienteSmtp cliente(configuracao.conta);
        // A false return is told as a note without an e-mail address. Exceptions are not caught
        // here: they pass through comBotao and reach safeSlot.
        if (!enviaEmailNFe(cliente, configuracao, dm_.valorPadrao(QStringLiteral("RAZAOSOCIAL")), xml))
            showNotice(SemEmail);
        else
            registra(QStringLiteral("Email enviado."));
    });
}

void TFrmManutencaoNFE::BtnStatusClick()
{
    comBotao(BtnStatus, [&] {
        // Needs no note selected: the state comes from the company's own data and is turned into
        // its numeric code, as in the cancellation.
        const RetornoNFe retorno =
            servicos().status(QString::number(codigoUF(dm_.valorPadrao(QStringLiteral("ESTADO")))));
        mostraResposta({QStringLiteral("Status Serviço"), QString(),
                        QStringLiteral("Resposta do WebService: ") + retorno.xMotivo,
                        QStringLiteral("Recebimento do Pedido: ") + retorno.dhRecbto},
                       retorno.xml);
    });
}

void TFrmManutencaoNFE::BtnConfigurarClick()
{
    TFrmConfigNFE configuracao(dm_, this);
    DialogHost::exec(configuracao);
}

} // namespace dolvero::retaguarda
