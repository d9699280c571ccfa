/*
 * Runs the window that sends generated notes as NF-e and shows what came back. A click in the
 * notes grid posts a tick to the database, and both sending and deleting go by those posted ticks,
 * counted by a query of their own. Sending, recovery of notes left without result and the service
 * status pass through one EnvioNFe, built on first use and dropped after the settings dialog. A
 * result goes through mostraResultado, which fills the answer page, rereads the notes, runs
 * posEnvio for the authorised ones and ends with the message. The flag xmlPorCarregar_ tells
 * whether the XML page has still to be filled from the current note.
 */
#include "backoffice/nfe/TFrmEnviaNFE.h"

#include "backoffice/configuracoes/TFrmConfigNFE.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/nfe/ConsultasEnvioNFe.h"
#include "backoffice/nfe/ConsultasNFe.h"
#include "backoffice/nfe/ErroNFe.h"
#include "backoffice/nfe/TfrmStatusNFE.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/rede/ErroRede.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

namespace notasEnvio = colunas::TBNotasEnvioNFe;
namespace itensEnvio = colunas::TBItensNotasNFe;

const QString TFrmEnviaNFE::AvisoHomologacao =
    QStringLiteral("A T E N Ç Ã O !!! Você está no ambiente de homologação da Nota Fiscal Eletrônica!!! As operações "
                   "realizadas neste ambiente não têm validade fiscal!!!");

TFrmEnviaNFE::PosEnvio &TFrmEnviaNFE::posEnvioPadrao()
{
    // A function-local static is built on the first call, so code running before main can assign
    // the default without depending on initialisation order. It starts as an empty function, which
    // mostraResultado tests for before calling.
    static PosEnvio padrao;
    return padrao;
}

// The form takes its own copy of posEnvioPadrao(), so a default assigned later reaches only forms
// built afterwards. The signals are connected before TBNotas is opened, and the first page is
// chosen last.
TFrmEnviaNFE::TFrmEnviaNFE(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBNotas(dm.cria(consultas::TBNotasEnvioNFe, *this))
    , TBItensNotas(dm.cria(consultas::TBItensNotasNFe, *this))
    , posEnvio(posEnvioPadrao())
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmEnviaNFE"));
    setWindowTitle(QStringLiteral("Envio de Nota Fiscal Eletrônica"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *paginaNotas = new QWidget(PageControl1);
    IB_Grid1 = gradeLeitura(paginaNotas, QStringLiteral("IB_Grid1"));
    auto *modeloNotas =
        new ModeloConsulta(TBNotas,
                           {{notasEnvio::Data, QStringLiteral("Data"), QStringLiteral("DD/MM/YYYY"), 90},
                            {notasEnvio::CPFCNPJ, QStringLiteral("CPF/CNPJ"), {}, 150},
                            {notasEnvio::Nome, QStringLiteral("Nome"), {}, 280},
                            {notasEnvio::TotalGeralNota, QStringLiteral("Valor Nota"), QStringLiteral("0.00"), 90},
                            {notasEnvio::NumeroNotaFiscal, QStringLiteral("N.Fiscal"), {}, 70},
                            {notasEnvio::Enviar, QStringLiteral("Selecionar"), {}, 70, false, QStringLiteral("Y")}},
                           IB_Grid1);
    modeloNotas->acompanha(*IB_Grid1);
    IB_Grid2 = gradeLeitura(paginaNotas, QStringLiteral("IB_Grid2"));
    auto *modeloItens = new ModeloConsulta(
        TBItensNotas,
        {{itensEnvio::Produto, QStringLiteral("Produto"), {}, 260},
         {itensEnvio::Lote, QStringLiteral("Lote"), {}, 80},
         {itensEnvio::Quantidade, QStringLiteral("Quant."), QStringLiteral("0.000"), 60},
         {itensEnvio::PrecoCusto, QStringLiteral("Pr.Custo"), QStringLiteral("0.00"), 70},
         {itensEnvio::Subtotal, QStringLiteral("Subtotal"), QStringLiteral("0.00"), 70},
         {itensEnvio::Desconto, QStringLiteral("Descto."), QStringLiteral("0.00"), 60},
         {itensEnvio::Total, QStringLiteral("Pr.Total"), QStringLiteral("0.00"), 70}},
        IB_Grid2);
    modeloItens->acompanha(*IB_Grid2);
    MemoLog = new QPlainTextEdit(paginaNotas);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    auto *layoutNotas = new QVBoxLayout(paginaNotas);
    layoutNotas->addWidget(IB_Grid1, 3);
    layoutNotas->addWidget(IB_Grid2, 2);
    layoutNotas->addWidget(MemoLog, 1);
    // The order of the three addTab calls matters: mostraResultado and BtnStatusClick go to page 1
    // by number, and PageControl1Change knows the XML page as number 2.
    PageControl1->addTab(paginaNotas, QStringLiteral("Notas Fiscais"));
    MemoRespWB = new QPlainTextEdit(PageControl1);
    MemoRespWB->setObjectName(QStringLiteral("MemoRespWB"));
    MemoRespWB->setReadOnly(true);
    PageControl1->addTab(MemoRespWB, QStringLiteral("Resposta do WebService"));
    WebBrowser1 = new QPlainTextEdit(PageControl1);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setReadOnly(true);
    PageControl1->addTab(WebBrowser1, QStringLiteral("XML Resposta"));

    BtnEnviar = botao(this, QStringLiteral("BtnEnviar"), QStringLiteral("Enviar Notas Selecionadas"));
    BitBtn1 = botao(this, QStringLiteral("BitBtn1"), QStringLiteral("Apagar Notas Selecionadas"));
    BtnStatus = botao(this, QStringLiteral("BtnStatus"), QStringLiteral("Status WebService"));
    BtnConfigurar = botao(this, QStringLiteral("BtnConfigurar"), QStringLiteral("Configurações"));
    BtnFechar = botao(this, QStringLiteral("BtnFechar"), QStringLiteral("Fechar"));
    auto *rodape = new QHBoxLayout;
    for (QPushButton *b : {BtnEnviar, BitBtn1, BtnStatus, BtnConfigurar})
        rodape->addWidget(b);
    rodape->addStretch(1);
    rodape->addWidget(BtnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(rodape);
    resize(900, 620);

    connect(BtnEnviar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnEnviarClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    connect(BtnStatus, &QPushButton::clicked, this, safeSlot(this, [this] { BtnStatusClick(); }));
    connect(BtnConfigurar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnConfigurarClick(); }));
    // close() on a visible dialog goes through QDialog's reject() to done(), where the queries are
    // closed.
    connect(BtnFechar, &QPushButton::clicked, this, safeSlot(this, [this] { close(); }));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            safeSlot(this, [this](int pagina) { PageControl1Change(pagina); }));
    // The column is looked up by its field, not by a fixed number, so columns can be moved without
    // breaking the tick. A click on another column changes no tick.
    connect(IB_Grid1, &QTableView::clicked, this, safeSlot(this, [this, modeloNotas](const QModelIndex &indice) {
                if (indice.column() == modeloNotas->coluna(notasEnvio::Enviar))
                    IB_CheckBox1Click(indice.row());
            }));
    // Both signals are needed: the current note can change because the position moved or because
    // the rows were read again under it.
    connect(&TBNotas, &Consulta::posicaoMudou, this, safeSlot(this, [this] { notaMudou(); }));
    connect(&TBNotas, &Consulta::linhasRelidas, this, safeSlot(this, [this] { notaMudou(); }));

    // FormCreate: the notes, both memos clear, the first page.
    TBNotas.abre();
    // Called directly so that the items of the first note are loaded without relying on a signal
    // from the opening.
    notaMudou();
    PageControl1->setCurrentIndex(0);
}

TFrmEnviaNFE::~TFrmEnviaNFE() = default;

// Builds the sender on the first call and returns the same one until BtnConfigurarClick resets it.
// A reference from here must therefore not be kept across the settings dialog. The log callback
// may hold this because the sender belongs to the form.
EnvioNFe &TFrmEnviaNFE::envio()
{
    if (!envio_) {
        envio_ = std::make_unique<EnvioNFe>(dm_, RecursosNFe::paraFormularios(dm_.pastaPrograma()));
        envio_->aoRegistrar = [this](const QString &linha) { MemoLog->appendPlainText(linha); };
        envio_->aoMudarStatus = [](StatusNFe status) { TfrmStatusNFE::mudaStatus(status); };
    }
    return *envio_;
}

void TFrmEnviaNFE::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event; the flag keeps the warning and the
    // recovery to the first one.
    if (mostrado_)
        return;
    mostrado_ = true;
    // FormShow: the warning, then what was left without result is asked
    // about before anything else.
    QTimer::singleShot(0, this, safeSlot(this, [this] {
                           showNotice(AvisoHomologacao);
                           if (envio().pendentes() > 0) {
                               ResultadoEnvioNFe resultado;
                               try {
                                   // Network and NF-e errors become a result marked Falhou, so a
                                   // failed recovery still reaches mostraResultado, which rereads
                                   // the notes and shows the reason on the answer page. Other
                                   // exceptions go on to safeSlot.
                                   resultado = envio().recupera();
                               } catch (const ErroRede &erro) {
                                   resultado = {ResultadoEnvioNFe::Situacao::Falhou,
                                                QStringLiteral("Falha ao enviar a Nota Fiscal Eletrônica!!!"),
                                                {erro.motivo()}, {}, {}};
                               } catch (const ErroNFe &erro) {
                                   resultado = {ResultadoEnvioNFe::Situacao::Falhou,
                                                QStringLiteral("Falha ao enviar a Nota Fiscal Eletrônica!!!"),
                                                {erro.motivo()}, {}, {}};
                               }
                               TfrmStatusNFE::esconde();
                               mostraResultado(resultado);
                           }
                       }));
}

void TFrmEnviaNFE::notaMudou()
{
    // Whatever XML is on the third page belongs to the former note, so it is marked for loading
    // even when no note is current.
    xmlPorCarregar_ = true;
    const fb::Row *nota = TBNotas.linhaAtual();
    // The items are closed before the parameter changes. Without a current note they stay closed,
    // so no items of the former note remain open.
    TBItensNotas.fecha();
    if (!nota)
        return;
    TBItensNotas.parametro(QStringLiteral("SEQNOTAFISCAL"), (*nota)[notasEnvio::Sequencial]);
    TBItensNotas.abre();
}

void TFrmEnviaNFE::IB_CheckBox1Click(int linha)
{
    // The row clicked must become the current one first, since campo and setCampo work on the
    // current row.
    if (!TBNotas.move(linha))
        return;
    // Only an exact "Y" counts as ticked; another value turns into "Y" on the first click.
    const bool marcada = TBNotas.campo(notasEnvio::Enviar) == fb::Value(QStringLiteral("Y"));
    TBNotas.edita();
    TBNotas.setCampo(notasEnvio::Enviar, QString(marcada ? QStringLiteral("N") : QStringLiteral("Y")));
    try {
        TBNotas.grava();
    } catch (...) {
        // A failed post must not leave the row in editing with a tick that the database does not
        // have. The exception then goes on to be told by the caller's guard.
        TBNotas.cancela();
        throw;
    }
}

int TFrmEnviaNFE::NotasSelecionadas()
{
    // The query gets a local owner instead of the form, so repeated calls do not pile up queries
    // on the form. It counts in the database, not in the grid's rows, and a null count is taken as
    // 0.
    QObject dono;
    Consulta &contagem = dm_.cria(consultas::QNotasSelecionadasNFe, dono);
    contagem.abre();
    const int quantidade = int(contagem.linhaAtual()->integer(QStringLiteral("QUANTIDADE")).value_or(0));
    contagem.fecha();
    return quantidade;
}

void TFrmEnviaNFE::atualizaNotas()
{
    const fb::Row *atual = TBNotas.linhaAtual();
    // The key is copied out before fecha(), because the row pointer refers to rows that the
    // closing gives up. With no current row the value is null, toInteger gives nothing and no row
    // is looked for.
    const fb::Value sequencial = atual ? (*atual)[notasEnvio::Sequencial] : fb::Value();
    TBNotas.fecha();
    TBNotas.abre();
    if (const auto s = fb::toInteger(sequencial))
        TBNotas.localiza(notasEnvio::Sequencial, *s);
    notaMudou();
}

void TFrmEnviaNFE::mostraXml(const QByteArray &xml)
{
    // Clearing the flag after filling the page stops PageControl1Change from replacing this XML
    // with the note's own.
    WebBrowser1->setPlainText(QString::fromUtf8(xml));
    xmlPorCarregar_ = false;
}

void TFrmEnviaNFE::mostraResultado(const ResultadoEnvioNFe &resultado)
{
    MemoRespWB->setPlainText(resultado.resposta.join(QLatin1Char('\n')));
    if (!resultado.xmlResposta.isEmpty())
        mostraXml(resultado.xmlResposta);
    // The notes are read again before posEnvio runs, so the form handed to it already holds the
    // recorded state.
    atualizaNotas();
    if (!resultado.autorizadas.empty() && posEnvio) {
        // The DANFE and the mail come after the recording: a failure of
        // theirs is told and changes nothing recorded.
        try {
            posEnvio(*this, resultado.autorizadas);
        } catch (const std::exception &erro) {
            MemoRespWB->appendPlainText(exceptionText(erro));
            showError(exceptionText(erro));
        }
    }
    PageControl1->setCurrentIndex(1);
    if (!resultado.mensagem.isEmpty()) {
        // Only Processado and Nada are told as plain notices; other situations, such as the Falhou
        // built in showEvent, are shown as errors.
        if (resultado.situacao == ResultadoEnvioNFe::Situacao::Processado ||
            resultado.situacao == ResultadoEnvioNFe::Situacao::Nada)
            showNotice(resultado.mensagem);
        else
            showError(resultado.mensagem);
    }
}

void TFrmEnviaNFE::BtnEnviarClick()
{
    // Notes left without result are reason enough to go on, even with nothing ticked. The sender
    // is built here only when the count is 0.
    if (NotasSelecionadas() == 0 && envio().pendentes() == 0) {
        showNotice(QStringLiteral("Nenhuma nota fiscal foi selecionada!!!"));
        return;
    }
    BtnEnviar->setEnabled(false);
    IB_Grid1->setEnabled(false);
    IB_Grid2->setEnabled(false);
    // The destructor restores the controls and hides the status window on the way out, including
    // when envia() throws.
    struct Reabilita
    {
        TFrmEnviaNFE *f;
        ~Reabilita()
        {
            TfrmStatusNFE::esconde();
            f->BtnEnviar->setEnabled(true);
            f->IB_Grid1->setEnabled(true);
            f->IB_Grid2->setEnabled(true);
        }
    } reabilita{this};
    MemoRespWB->clear();
    const ResultadoEnvioNFe resultado = envio().envia();
    // Hidden already here, since mostraResultado may open a message while reabilita is still
    // alive.
    TfrmStatusNFE::esconde();
    mostraResultado(resultado);
}

void TFrmEnviaNFE::BitBtn1Click()
{
    if (NotasSelecionadas() == 0) {
        showNotice(QStringLiteral("Nenhuma nota fiscal foi selecionada!!!"));
        return;
    }
    if (!askYesNo(QStringLiteral("Confirma a exclusão das notas?")))
        return;
    // No list of notes is passed: the deletion works from the ticks that IB_CheckBox1Click has
    // posted, which is why the count above asks the database too.
    apagaNotasNFe(dm_);
    atualizaNotas();
}

void TFrmEnviaNFE::BtnStatusClick()
{
    BtnStatus->setEnabled(false);
    struct Reabilita
    {
        QPushButton *b;
        ~Reabilita()
        {
            TfrmStatusNFE::esconde();
            b->setEnabled(true);
        }
    } reabilita{BtnStatus};
    const RetornoNFe retorno = envio().status();
    MemoRespWB->setPlainText(QStringList{QStringLiteral("Status Serviço"), QString(),
                                         QStringLiteral("Resposta do WebService: ") + retorno.xMotivo,
                                         QStringLiteral("Recebimento do Pedido: ") + retorno.dhRecbto}
                                 .join(QLatin1Char('\n')));
    // With the flag cleared by mostraXml, the XML page keeps this answer until the current note
    // changes or is read again.
    mostraXml(retorno.xml);
    PageControl1->setCurrentIndex(1);
}

void TFrmEnviaNFE::BtnConfigurarClick()
{
    TFrmConfigNFE configuracao(dm_, this);
    DialogHost::exec(configuracao);
    envio_.reset(); // the certificate may have changed
}

void TFrmEnviaNFE::PageControl1Change(int pagina)
{
    // The note's XML is put in the memo only when its page is opened. The flag is left set, so
    // each later visit takes it from the row again until an answer is shown.
    if (pagina != 2 || !xmlPorCarregar_)
        return;
    const fb::Row *nota = TBNotas.linhaAtual();
    WebBrowser1->setPlainText(nota ? nota->string(notasEnvio::XmlNFe) : QString());
}

void TFrmEnviaNFE::done(int resultado)
{
    // The queries are closed while the form is still whole; accept, reject and close all come
    // through done().
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
