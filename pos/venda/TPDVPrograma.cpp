// The sale screen's benefit-programme sales, behind their gate: the
// programme panel and its keys, the start of a Farmácia Popular or e-Pharma
// order (the Farmácia Popular client program fetched first when missing),
// the split of the total when the item list is closed, and the programme's
// confirmations before the sale is recorded.

#include "pos/venda/TPDV.h"

#include "common/farmaciapopular/ConfiguracaoServicoFP.h"
#include "common/farmaciapopular/ServicoSolicitacaoWS.h"
#include "common/janelas/HandlerGuard.h"
#include "common/login/ServidorArquivos.h"
#include "common/texto/TextLayout.h"
#include "pos/dados/Consultas.h"
#include "pos/dados/TDatacliente.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/dialogos/TFrmNonStop.h"
#include "pos/farmaciapopular/ConfirmacoesFP.h"
#include "pos/farmaciapopular/ProgramaClienteFP.h"
#include "pos/farmaciapopular/TFechamentoFarmaciaPopular.h"
#include "pos/pbm/ConfirmacaoEpharma.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <stdexcept>

namespace dolvero::pos {

// Takes a programme order from the choice on the panel to its confirmation. Image3 is the shared
// sign: while it is shown the running sale is a programme order, and its Tag tells
// ConfirmaVendaPrograma which programme to ask. IniciaVendaPrograma opens the order form, passes
// the request number through the item entry and writes the outcome to the blackboard.
// ConcluiItensPrograma later settles what the patient pays. The confirmations come last, as they
// need the printer's coupon number; a refusal or an exception there cancels the sale and gives
// false.
const QString TPDV::ProgramaClienteAusente = QStringLiteral(
    "A T E N Ç Ã O !!! Não foi encontrado o arquivo gbasmsb.exe necessário para realizar vendas no FARMÁCIA "
    "POPULAR!!! O sistema fará o DOWNLOAD deste arquivo!!!");
const QString TPDV::ConectandoServidorArquivos = QStringLiteral("Aguarde... Conectando com Servidor de Arquivos!!!");
const QString TPDV::FalhaDownloadProgramaCliente = QStringLiteral("Falha ao baixar o arquivo gbasmsb.exe!!!");
const QString TPDV::VendaNaoAutorizada = QStringLiteral("VENDA NÃO AUTORIZADA!!!");

namespace {

// Both Farmácia Popular steps and the e-Pharma confirmation are judged by comparing their result
// with this text.
const QString ResultadoErroFP = QStringLiteral("ERRO");
// The remote and local name of the client program; the file is written in
// lower case whatever this says.
const QString ArquivoProgramaClienteFP = QStringLiteral("GBASMSB.EXE");

// A closed table or one without a current row gives an empty text, so callers need no check of
// their own.
QString textoPadraoPrograma(const TDatacliente &dm, const QString &coluna)
{
    const fb::Row *padrao = dm.TBPadrao.aberta() ? dm.TBPadrao.linhaAtual() : nullptr;
    return padrao ? text::trimBlanks(padrao->string(coluna)) : QString();
}

} // namespace

// Both conditions must hold. With TBPadrao closed the text is empty and the gate stays shut; F2 on
// the item page then falls back to manual entry, if that is configured.
bool TPDV::ProgramaLiberado() const
{
    return Modulo() != 0 && textoPadraoPrograma(dm_, QStringLiteral("MODULO")) == QLatin1String("BREVATINA");
}

void TPDV::MostraPainelPrograma()
{
    // A programme cannot be chosen once the printer is in its sale state; the running sale has to
    // be cancelled first.
    if (dm_.ECF->estado() == EstadoECF::Venda) {
        showNotice(QStringLiteral("A venda já foi iniciada!!! Para alterar a venda clique em ESC para cancelar a "
                                  "atual!!!"));
        return;
    }
    PnPBM->setText(QStringLiteral("F2 - Farmácia Popular    F3 - e-Pharma    ESC - Voltar"));
    PnPBM->show();
    PnPBM->raise();
}

// Setting Key to 0 marks it as used, and eventFilter then stops there. A key not listed keeps its
// value and goes on to the focused control.
void TPDV::teclaPainelPrograma(int &Key)
{
    switch (Key) {
    case Qt::Key_Escape:
        Key = 0;
        PnPBM->hide();
        break;
    case Qt::Key_F2:
        Key = 0;
        IniciaVendaPrograma(true);
        break;
    case Qt::Key_F3:
        Key = 0;
        IniciaVendaPrograma(false);
        break;
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
        Key = 0;
        showNotice(QStringLiteral("Rotina em Construção!!!"));
        break;
    default:
        break;
    }
}

void TPDV::IniciaVendaPrograma(bool farmaciaPopular)
{
    // Only Farmácia Popular depends on the client program; an e-Pharma order goes straight to its
    // form.
    if (farmaciaPopular && localizaProgramaClienteFP(pastaPrograma()).isEmpty()) {
        showNotice(ProgramaClienteAusente);
        auto *janela = new TFrmMensagem;
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->setMensagem(ConectandoServidorArquivos);
        janela->setTexto(TFrmMensagem::textoAguarde(ConectandoServidorArquivos));
        janela->setPodeFechar(false);
        janela->show();
        // Lets the window paint before the transfer, which runs in this same call.
        QCoreApplication::processEvents();
        // A failed download leaves before Panel14 and Image3 are touched, so the screen does not
        // take on a programme order.
        if (!BaixarArquivoFTP(QDir(pastaPrograma()).filePath(ArquivoProgramaClienteFP))) {
            dm_.FimImpressao();
            showNotice(FalhaDownloadProgramaCliente);
            focaFormulario();
            return;
        }
        dm_.FimImpressao();
    }

    // The sign goes up before the form opens and is taken down again below when the form does not
    // end with Ok.
    Panel14->setText(QStringLiteral("FARMÁCIA POPULAR"));
    Panel14->show();
    Image3->show();
    PnPBM->hide();
    // Opened past the screen's busy flag: the order form hands F4 back to
    // the screen, whose sale type may open its own form.
    const ModalResult fim = dolvero::ChamaFormulario(
        farmaciaPopular ? QStringLiteral("TFrmCadAutorizacao") : QStringLiteral("TFrmEpharma"), ModoFormulario::Modal,
        this);
    if (fim == ModalResult::Ok) {
        // Edit1 holds the request number now.
        Edit1KeyPress(Qt::Key_Return);
    } else {
        Edit1->clear();
        Panel14->setText(QStringLiteral("VENDA PERSONALIZADA"));
        Panel14->hide();
        Image3->hide();
        focaEdit1();
    }

    // The picture is read again instead of relying on the form's result, so the blackboard gets
    // the state the screen was left in, whatever Edit1KeyPress did meanwhile.
    QuadroVenda q = quadro();
    q.grava(QuadroVenda::FarmaciaPopular, !Image3->isHidden());
    if (Image3->isHidden()) {
        // Without an order the request, pre-authorisation and both shares are blanked, so that
        // values of an earlier order do not stay on the blackboard.
        q.grava(QuadroVenda::FPPreautorizacao, QString());
        q.grava(QuadroVenda::FPSolicitacao, 0);
        q.grava(QuadroVenda::FPTotalPaciente, Money());
        q.grava(QuadroVenda::FPTotalGoverno, Money());
    }
}

bool TPDV::BaixarArquivoFTP(const QString &caminho)
{
    // The transfer, its check and the inflating are ProgramaClienteFP's, which
    // leaves nothing of a file that did not come whole. Once the server has
    // answered with the file's size the message window gives way to the
    // progress window.
    QPointer<TFrmNonStop> progresso;
    // The progress window is made at the first progress report, so a transfer that fails before it
    // shows none. QPointer turns null if the window is destroyed, and the next report would make
    // another.
    const auto avanca = [this, &progresso](qint64 transferidos, qint64 total) {
        if (!progresso) {
            dm_.FimImpressao();
            progresso = new TFrmNonStop(dm_.janelaAguarde());
            progresso->Label1->setText(QStringLiteral("Aguarde... Baixando o arquivo!!!"));
            progresso->Label2->hide();
            progresso->show();
            QCoreApplication::processEvents();
        }
        dm_.FTPWork(transferidos, total);
    };
    // The pos:: prefix is needed: inside the class the plain name finds this method and hides the
    // free function.
    const bool baixou = pos::BaixarArquivoFTP(contaServidorArquivos(pastaPrograma()), caminho, avanca);
    if (progresso)
        progresso->close();
    return baixou;
}

// Settles the total in one of two ways: through the closing form, or directly from the patient's
// share. False means the sale was sent to cancellation and F12ConcluiItens must stop.
bool TPDV::ConcluiItensPrograma()
{
    if (Modulo() == 1 || AutorizacaoPrograma) {
        AbreSolicitacaoFP();
        TFechamentoFarmaciaPopular janela(*this, this);
        janela.StaticText1->setText(TotalGovernoFP.formatCurrency());
        janela.StaticText2->setText(TotalPacienteFP.formatCurrency());
        QCoreApplication::processEvents();
        // F12 there made the patient's share the sale's total.
        if (DialogHost::exec(janela) != ModalResult::Ok) {
            // Replays ESC on the current page, so giving up here cancels the sale by the same path
            // as the key itself.
            int esc = Qt::Key_Escape;
            FormKeyDown(esc);
            return false;
        }
        return true;
    }
    // The adjustment is signed: a share of 12.00 with -2.00 gives 10.00. A result of zero makes
    // F12ConcluiItens record the sale without asking for payment.
    TotalVenda = TotalPacienteFP + ValorAcrescimoDesconto;
    return true;
}

// Closes and reopens the query for the number in SolicitacaoFP. Autorizacao and
// ConfirmaRecebimento build their items from these rows, so it must run before them.
void TPDV::AbreSolicitacaoFP()
{
    TBFPPesqSolicitacao.fecha();
    TBFPPesqSolicitacao.parametro(QStringLiteral("SOLICITACAO"), QString::number(SolicitacaoFP));
    TBFPPesqSolicitacao.abre();
}

// Going through a number drops leading zeros: "000123" becomes "123". An empty or non-numeric text
// throws, which both confirmations catch and turn into a message and a cancelled sale.
QString TPDV::NumeroCupomFiscal() const
{
    const QString texto = dm_.ECF->numeroCOO().trimmed();
    bool ok = false;
    const qlonglong numero = texto.toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("O número do cupom fiscal (%1) não é um número válido!!!").arg(texto).toStdString());
    return QString::number(numero);
}

// Keeps the number in CupomFiscalPrograma and hands the text back, so it can wrap the argument of
// a confirmation. The number is therefore stored before the request goes out, even if that request
// then fails.
QString TPDV::cupomConfirmado(const QString &cupom)
{
    CupomFiscalPrograma = cupom.toInt();
    return cupom;
}

bool TPDV::ConfirmaVendaPrograma(bool aPrazo)
{
    // Zero stands for no coupon sent to a programme; it is reset first so that an ordinary sale
    // does not inherit the last order's number.
    CupomFiscalPrograma = 0;
    if (Image3->isHidden())
        return true;
    // A picture without a Tag gives 0, which means Farmácia Popular. In a cash sale, a Tag other
    // than 0 or 1 passes without confirmation.
    const int programa = Image3->property("Tag").toInt();
    // A credit sale goes through Farmácia Popular whatever the picture says.
    if (!aPrazo && programa == 1)
        return ConfirmaEpharma();
    if (aPrazo || programa == 0)
        return ConfirmaFarmaciaPopular();
    return true;
}

bool TPDV::ConfirmaFarmaciaPopular()
{
    dm_.AguardaImpressao(QStringLiteral("Conectando com o DATASUS..."), 1);
    QCoreApplication::processEvents();
    // Both results start empty: when the authorisation is refused, the second step is skipped and
    // must not show an earlier sale's result in the test below.
    RetornoAutorizacaoFP.clear();
    RetornoRecebimentoFP.clear();
    try {
        AbreSolicitacaoFP();
        const farmaciapopular::ServicoSolicitacaoWS servico = farmaciapopular::GetServicoSolicitacaoWS(
            false, false, QString(), farmaciapopular::ConfiguracaoServicoFP::daPasta(pastaPrograma()));
        const CredenciaisFP credenciais{textoPadraoPrograma(dm_, QStringLiteral("LOGINFARMACIAPOPULAR")),
                                        textoPadraoPrograma(dm_, QStringLiteral("SENHAFARMACIAPOPULAR")), UsuarioVendedorFP,
                                        SenhaVendedorFP};
        RetornoAutorizacaoFP = Autorizacao(servico, credenciais, cupomConfirmado(NumeroCupomFiscal()));
        // The delivery is confirmed only after an authorisation that was not refused. The coupon
        // number is read from the printer again for it.
        if (RetornoAutorizacaoFP != ResultadoErroFP)
            RetornoRecebimentoFP = ConfirmaRecebimento(servico, credenciais, cupomConfirmado(NumeroCupomFiscal()));
    } catch (const std::exception &erro) {
        dm_.MensagemErro(exceptionText(erro));
        CancelaVendaNaoGravada();
        return false;
    }
    dm_.FimImpressao();
    // MostraRecusaFP has already shown the programme's reasons by now; this adds the general
    // notice and cancels the sale.
    if (RetornoAutorizacaoFP == ResultadoErroFP || RetornoRecebimentoFP == ResultadoErroFP) {
        dm_.MensagemErro(VendaNaoAutorizada);
        CancelaVendaNaoGravada();
        return false;
    }
    return true;
}

namespace {

// The request's medicines as the delivery confirmation sends them.
std::vector<ItemSolicitacaoFP> itensDaSolicitacaoFP(const Consulta &solicitacao)
{
    namespace c = colunas::TBFPPesqSolicitacao;
    std::vector<ItemSolicitacaoFP> itens;
    for (const fb::Row &linha : solicitacao.linhas()) {
        ItemSolicitacaoFP item;
        item.codigoProduto = linha.string(c::CodigoProduto);
        // A null quantity leaves the item's default, and null prices below become zero, so the row
        // is still sent.
        if (const std::optional<fb::Numeric> n = fb::toNumeric(linha[c::Quantidade]))
            item.quantidade = farmaciapopular::QuantidadeFP::fromScaled(n->value, n->scale, Rounding::HalfAwayFromZero);
        item.valorGoverno = linha.money(c::ValorUnitarioGoverno).value_or(Money());
        item.valorPaciente = linha.money(c::ValorUnitarioPaciente).value_or(Money());
        itens.push_back(item);
    }
    return itens;
}

} // namespace

QString TPDV::Autorizacao(const farmaciapopular::ServicoSolicitacaoWS &servico, const CredenciaisFP &credenciais,
                          const QString &cupom)
{
    const ResultadoConfirmacaoFP r =
        pos::Autorizacao(servico, credenciais, cupom, AutorizacaoFP, QString::number(SolicitacaoFP),
                         itensDaSolicitacaoFP(TBFPPesqSolicitacao), [this](const QString &codigo) {
                             return ProdutoDaVendaFP(codigo);
                         });
    // The reasons are shown here because the caller gets just the result text, not the refusal's
    // lines.
    if (r.resultado == ResultadoErroFP)
        MostraRecusaFP(r.recusa);
    return r.resultado;
}

QString TPDV::ConfirmaRecebimento(const farmaciapopular::ServicoSolicitacaoWS &servico,
                                  const CredenciaisFP &credenciais, const QString &cupom)
{
    // Unlike the authorisation, this step sends no request number; it relies on AutorizacaoFP and
    // the items.
    const ResultadoConfirmacaoFP r =
        pos::ConfirmaRecebimento(servico, credenciais, cupom, AutorizacaoFP, itensDaSolicitacaoFP(TBFPPesqSolicitacao),
                                 [this](const QString &codigo) { return ProdutoDaVendaFP(codigo); });
    if (r.resultado == ResultadoErroFP)
        MostraRecusaFP(r.recusa);
    return r.resultado;
}

// Finds the product's name among this till's sale rows, for the lines of a refusal. A code without
// a row gives an empty name.
QString TPDV::ProdutoDaVendaFP(const QString &codigo)
{
    // A name that cannot be read leaves the refusal's line without it.
    try {
        TBFPAuxVendas.fecha();
        TBFPAuxVendas.parametro(QStringLiteral("CAIXA"), std::int64_t(terminal_.caixa));
        TBFPAuxVendas.parametro(QStringLiteral("CODIGOPRODUTO"), codigo);
        TBFPAuxVendas.abre();
        const fb::Row *linha = TBFPAuxVendas.linhaAtual();
        const QString nome = linha ? linha->string(QStringLiteral("PRODUTO")) : QString();
        TBFPAuxVendas.fecha();
        return nome;
    } catch (const std::exception &) {
        TBFPAuxVendas.fecha();
        return {};
    }
}

void TPDV::MostraRecusaFP(const QStringList &linhas)
{
    // Ends the waiting message before the modal form opens. ConfirmaFarmaciaPopular calls
    // FimImpressao again afterwards, so a second call must do no harm.
    dm_.FimImpressao();
    TFechamentoFarmaciaPopular janela(*this, this);
    janela.MostraRecusa(linhas);
    DialogHost::exec(janela);
}

bool TPDV::ConfirmaEpharma()
{
    QCoreApplication::processEvents();
    RetornoRecebimentoFP.clear();
    try {
        // One step does the whole e-Pharma confirmation. Its result goes into
        // RetornoRecebimentoFP, while RetornoAutorizacaoFP is left alone; the callback shows its
        // progress notices in the waiting message.
        RetornoRecebimentoFP = ConfirmaVendaEpharma(*dm_.PBM, QString::number(terminal_.caixa),
                                                    cupomConfirmado(NumeroCupomFiscal()),
                                                    [this](const QString &aviso) { dm_.AguardaImpressao(aviso, 1); });
    } catch (const std::exception &erro) {
        dm_.MensagemErro(exceptionText(erro));
        CancelaVendaNaoGravada();
        return false;
    }
    dm_.FimImpressao();
    if (RetornoRecebimentoFP == ResultadoErroFP) {
        // The programme's own message is preferred; the fixed text stands in when it is blank.
        dm_.MensagemErro(dm_.PBM->Mensagem.trimmed().isEmpty() ? QStringLiteral("Falha na confirmação da venda!!!")
                                                                : dm_.PBM->Mensagem);
        CancelaVendaNaoGravada();
        return false;
    }
    return true;
}

} // namespace dolvero::pos
