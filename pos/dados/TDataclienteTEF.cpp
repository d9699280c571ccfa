// The data module's part of the card-payment (TEF) module: the handlers of
// every event of the client. Nothing in the program initialises the client
// (TEF stays inactive), so none of them runs but in a TEF build.

#include "pos/dados/TDatacliente.h"

#include "common/janelas/DialogHost.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/processo/Wait.h"
#include "common/texto/TextLayout.h"
#include "pos/dialogos/TAguarde.h"
#include "pos/dialogos/TAguardeAviso.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/fiscal/ComandosECF.h"
#include "pos/tef/DialogosTef.h"
#include "pos/tef/JanelasTef.h"
#include "pos/venda/QuadroVenda.h"
#include "pos/venda/RotinasTelaVenda.h"
#include "pos/venda/TPDV.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>
#include <optional>

namespace dolvero::pos {

namespace {

// The dialog of the role in the host's set, over the host.
template <class Ded, class Adm>
std::unique_ptr<DialogoTef> dialogoDoHostTef(JanelaHostTef &host)
{
    // The set is recognised by its address, not its contents, so the host has to refer to the
    // ConjuntoDed object itself; whatever else it refers to gets the Adm dialog. Callers pass the
    // Ded class first.
    if (&host.conjunto() == &ConjuntoDed)
        return std::make_unique<Ded>(&host);
    return std::make_unique<Adm>(&host);
}

// The sale screen's TEF panel a text goes on: the idle panel's while it is up,
// the pages' otherwise; the other one hidden.
void mostraPainelTef(const QString &texto, bool mostra)
{
    if (!PDV)
        return;
    // The choice is made at each call, so a text follows the operator when the screen goes from
    // the idle panel to the pages. With mostra false the text is set but both panels end up
    // hidden.
    QLabel *painel = PDV->painelLivre() ? PDV->PnMensTEFInicio : PDV->PnMensTEF;
    QLabel *outro = painel == PDV->PnMensTEF ? PDV->PnMensTEFInicio : PDV->PnMensTEF;
    painel->setText(texto);
    painel->setVisible(mostra);
    if (mostra)
        painel->raise();
    outro->hide();
}

void escondePaineisTef()
{
    if (!PDV)
        return;
    // Both are cleared, whichever is in use now, because the idle panel may have come or gone
    // since the text was shown.
    for (QLabel *painel : {PDV->PnMensTEFInicio, PDV->PnMensTEF}) {
        painel->hide();
        painel->clear();
    }
}

} // namespace

void TDatacliente::DefineTEF(std::unique_ptr<ClienteTef> cliente)
{
    // The module takes ownership and a former client is destroyed here. The new one must not be
    // null, since LigaEventosTEF goes through it at once.
    TEF = std::move(cliente);
    LigaEventosTEF();
}

void TDatacliente::LigaEventosTEF()
{
    // Filled in just when empty, so a hook set before DefineTEF is kept. TEFAntesCancelarTransacao
    // calls it when the printer asks for its Z reduction.
    if (!MovimentoPAFDoCancelamentoTEF)
        MovimentoPAFDoCancelamentoTEF = [this](const QDate &movimento) { GeraMovimentacaoPAFReducaoZ(movimento); };
    // The handlers hold a plain this, so the module must outlive the client that calls them.
    // Arguments taken by non-const reference are the answers, passed straight through to the
    // methods below.
    TEF->OnAguardaResp = [this](const QString &arquivo, int segundos, bool &interromper) {
        TEFAguardaResp(arquivo, segundos, interromper);
    };
    TEF->OnExibeMsg = [this](int operacao, const QString &mensagem, int &resultado) {
        TEFExibeMsg(operacao, mensagem, resultado);
    };
    TEF->OnBloqueiaMouseTeclado = [this](bool bloqueia, bool &tratado) { TEFBloqueiaMouseTeclado(bloqueia, tratado); };
    TEF->OnRestauraFocoAplicacao = [this](bool &tratado) { TEFRestauraFocoAplicacao(tratado); };
    TEF->OnLimpaTeclado = [this](bool &tratado) { TEFLimpaTeclado(tratado); };
    TEF->OnComandaECF = [this](int operacao, const QString &resposta, int &retorno) {
        TEFComandaECF(operacao, resposta, retorno);
    };
    TEF->OnComandaECFPagamento = [this](const QString &indice, Money valor, int &retorno) {
        TEFComandaECFPagamento(indice, valor, retorno);
    };
    TEF->OnComandaECFAbreVinculado = [this](const QString &coo, const QString &indice, Money valor, int &retorno) {
        TEFComandaECFAbreVinculado(coo, indice, valor, retorno);
    };
    TEF->OnComandaECFImprimeVia = [this](int relatorio, int via, const QStringList &imagem, int &retorno) {
        TEFComandaECFImprimeVia(relatorio, via, imagem, retorno);
    };
    TEF->OnInfoECF = [this](int informacao, QString &resposta) { TEFInfoECF(informacao, resposta); };
    TEF->OnAntesFinalizarRequisicao = [this](const QString &requisicao) { TEFAntesFinalizarRequisicao(requisicao); };
    TEF->OnDepoisConfirmarTransacoes = [this](const std::vector<RespostaTef> &p) { TEFDepoisConfirmarTransacoes(p); };
    TEF->OnAntesCancelarTransacao = [this](const RespostaTef &pendente) { TEFAntesCancelarTransacao(pendente); };
    TEF->OnDepoisCancelarTransacoes = [this](const std::vector<RespostaTef> &p) { TEFDepoisCancelarTransacoes(p); };
    TEF->OnCliSiTefExibeMenu = [this](const QString &titulo, const QStringList &opcoes, int &item, bool &voltar) {
        TEFCliSiTefExibeMenu(titulo, opcoes, item, voltar);
    };
    TEF->OnCliSiTefObtemCampo = [this](const QString &titulo, int minimo, int maximo, int tipoCampo, int operacao,
                                       QString &resposta, bool &digitado, bool &voltar) {
        TEFCliSiTefObtemCampo(titulo, minimo, maximo, tipoCampo, operacao, resposta, digitado, voltar);
    };
}

// Called while the client waits for an answer. CliSiTef and VeSPague look for a request to
// interrupt in the host window; the other types show a countdown on the sale screen.
void TDatacliente::TEFAguardaResp(const QString &arquivo, int segundos, bool &interromper)
{
    const int tipo = TEF->tipo();
    if (tipo == int(TipoTef::CliSiTef) || tipo == int(TipoTef::VeSPague)) {
        if (arquivo == QLatin1String("23")) {
            // Input has to be released first, or the operator could not reach the host window to
            // ask for the interruption.
            if (TEF->mouseTecladoBloqueados())
                TEF->desbloqueiaMouseTeclado();
            if (JanelaHostTef *host = JanelaHostTef::aberta()) {
                // A Tag of 1 on the host is the request to stop. It is put back to 0 below, so one
                // request interrupts one wait and not the next as well. With no host open,
                // interromper keeps the value the client gave it.
                interromper = host->Tag() == 1;
                QCoreApplication::processEvents();
                if (interromper) {
                    host->setTag(0);
                    QCoreApplication::processEvents();
                }
            }
        }
        QCoreApplication::processEvents();
        return;
    }
    // With arquivo "resp" and 5 seconds left the panel reads "Aguardando: resp 5". At zero or
    // below the panels are hidden and emptied again.
    mostraPainelTef(QStringLiteral("Aguardando: ") + arquivo + QLatin1Char(' ') + QString::number(segundos), true);
    QCoreApplication::processEvents();
    if (segundos <= 0) {
        escondePaineisTef();
        QCoreApplication::processEvents();
    }
}

void TDatacliente::TEFExibeMsg(int operacao, const QString &mensagem, int &resultado)
{
    // The waiting message is taken down before a dialog that needs the operator's answer.
    if (operacao == ClienteTef::opmOK || operacao == ClienteTef::opmYesNo)
        FimImpressao();
    // True for CliSiTef alone: VeSPague, which TEFAguardaResp handles together with it, goes to
    // the plain dialogs and panels here.
    const bool cliSiTef = TEF->tipo() == int(TipoTef::CliSiTef);
    JanelaHostTef *host = JanelaHostTef::aberta();
    // resultado receives the dialog's ModalResult as a number. For messages shown without a dialog
    // it keeps the value the client passed.
    const auto pergunta = [&](DialogoTef &dialogo) { resultado = int(DialogHost::exec(dialogo)); };
    switch (operacao) {
    case ClienteTef::opmOK:
        // The host's own dialog needs both CliSiTef and an open host; otherwise the general
        // TAguardeAviso asks instead, so the question still gets its answer.
        if (cliSiTef && host) {
            host->PnExibeAvisoLinha1->clear();
            auto aviso = dialogoDoHostTef<TFrmTefDedAvisoOperador, TFrmTefADMAvisoOperador>(*host);
            // The cast is not checked at run time: both classes given to dialogoDoHostTef have to
            // derive from TefAvisoOperador. The same holds for the other casts of this kind.
            static_cast<TefAvisoOperador &>(*aviso).PnAguardaOperadorAviso->setText(mensagem);
            pergunta(*aviso);
        } else {
            TAguardeAviso aviso;
            aviso.Label1->setText(mensagem);
            resultado = int(DialogHost::exec(aviso));
        }
        break;
    case ClienteTef::opmYesNo:
        if (cliSiTef && host) {
            host->PnExibeAvisoLinha1->clear();
            auto confirmacao = dialogoDoHostTef<TFrmTefDedConfirmacao, TFrmTefADMConfirmacao>(*host);
            static_cast<TefConfirmacao &>(*confirmacao).PnConfirmacaoMensagem->setText(mensagem);
            pergunta(*confirmacao);
        } else {
            TAguarde aguarde;
            aguarde.Label1->setText(mensagem);
            resultado = int(DialogHost::exec(aguarde));
        }
        break;
    case ClienteTef::opmExibirMsgOperador:
    case ClienteTef::opmExibirMsgCliente:
        if (cliSiTef) {
            // A CliSiTef message with no host open is dropped; it doesn't go to the sale screen's
            // panels.
            if (!host)
                break;
            // A text of 150 characters or more opens a memo that waits for the operator and sets
            // resultado; one of 149 goes on the host's notice line and the client carries on.
            if (mensagem.size() >= 150) {
                auto memo = dialogoDoHostTef<TFrmTefDedMemo, TFrmTefADMMemo>(*host);
                QString texto = mensagem;
                texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
                static_cast<TefMemo &>(*memo).MemoConsulta->setPlainText(texto.trimmed());
                pergunta(*memo);
            } else {
                host->mostraAviso(mensagem);
            }
        } else {
            // A blank message hides the panel instead of showing an empty one.
            mostraPainelTef(mensagem, !mensagem.trimmed().isEmpty());
        }
        break;
    case ClienteTef::opmRemoverMsgOperador:
    case ClienteTef::opmRemoverMsgCliente:
        if (cliSiTef) {
            if (host)
                host->mostraAviso(QString());
        } else {
            escondePaineisTef();
        }
        break;
    case ClienteTef::opmDestaqueVia:
        if (cliSiTef) {
            // The message stays up for the length of the pause and the client waits with it, which
            // gives the operator time to tear off the copy before printing goes on.
            AguardaImpressao(QStringLiteral("Destaque a via do cupom !!!"), 1);
            Wait::pause(3000);
            FimImpressao();
        } else if (PDV) {
            PDV->PnMensTEF->setText(QStringLiteral("Destaque a via do cupom!!!"));
            PDV->PnMensTEF->show();
            PDV->PnMensTEF->raise();
            QCoreApplication::processEvents();
            Wait::pause(3000);
            PDV->PnMensTEF->hide();
            PDV->PnMensTEF->clear();
        }
        break;
    default:
        break;
    }
    // Every question tells whether the operator gave up on a printer that
    // does not answer, in whatever case the client writes it.
    if (operacao == ClienteTef::opmYesNo && PDV)
        PDV->TEFCancelado = resultado == int(ModalResult::No)
                            && mensagem.toLower().contains(QStringLiteral("impressora não responde"));
    QCoreApplication::processEvents();
}

void TDatacliente::TEFBloqueiaMouseTeclado(bool, bool &tratado)
{
    // Reports the event as not handled here; nothing is blocked or released by this method.
    tratado = false;
}

void TDatacliente::TEFRestauraFocoAplicacao(bool &tratado)
{
    if (PDV) {
        PDV->raise();
        PDV->activateWindow();
    }
    // The sale screen is brought to the front, yet the event is still reported as not handled.
    tratado = false;
    QCoreApplication::processEvents();
}

void TDatacliente::TEFLimpaTeclado(bool &)
{
    LimpaBuffer();
}

void TDatacliente::TEFComandaECF(int operacao, const QString &, int &retorno)
{
    // Success is the starting answer, so an operation outside the range below returns 1 without
    // touching the printer. The range test relies on opeAbreGerencial being the lowest of the
    // codes and opeCancelaCupom the highest.
    retorno = 1;
    if (operacao < ClienteTef::opeAbreGerencial || operacao > ClienteTef::opeCancelaCupom)
        return;
    try {
        switch (operacao) {
        case ClienteTef::opeAbreGerencial:
            AbreRelatorioGerencialECF(*this, 0);
            break;
        case ClienteTef::opeFechaGerencial:
        case ClienteTef::opeFechaVinculado:
            FechaRelatorioECF(*this);
            break;
        case ClienteTef::opePulaLinhas:
            // The paper is fed before the cut, so that the last printed lines are past the blade.
            ECF->PulaLinhas(ECF->linhasEntreCupons());
            ECF->CortaPapel();
            Wait::pause(200);
            break;
        case ClienteTef::opeSubTotalizaCupom:
            SubtotalizaCupomECF(*this, Money(), QString());
            break;
        case ClienteTef::opeFechaCupom:
            FechaCupomECF(*this, QString());
            break;
        case ClienteTef::opeCancelaCupom:
            CancelaCupomECF(*this);
            break;
        default:
            break;
        }
    } catch (const std::exception &) {
        // A printer failure is turned into the answer 0 instead of an exception running through
        // the client's code. The payment, linked coupon and copy handlers answer the same way.
        retorno = 0;
    }
}

void TDatacliente::TEFComandaECFPagamento(const QString &indiceForma, Money valor, int &retorno)
{
    try {
        ECF->EfetuaPagamento(indiceForma, valor, QString(), false);
        retorno = 1;
    } catch (const std::exception &) {
        retorno = 0;
    }
}

void TDatacliente::TEFComandaECFAbreVinculado(const QString &coo, const QString &indiceForma, Money valor,
                                              int &retorno)
{
    try {
        AbreCupomVinculadoECF(*this, coo, indiceForma, true, valor);
        retorno = 1;
    } catch (const std::exception &) {
        retorno = 0;
    }
}

void TDatacliente::TEFComandaECFImprimeVia(int relatorio, int, const QStringList &imagem, int &retorno)
{
    ECF->setLinhasBuffer(3);
    ECF->setLinhasEntreCupons(7);
    // Retries stay off after this method returns. TEFDepoisConfirmarTransacoes or
    // TEFDepoisCancelarTransacoes turns them on again when the transactions are settled.
    ECF->setRetentar(false);
    retorno = 1;
    try {
        // The lines go to the printer in one call, joined by line feeds. A relatorio of neither
        // kind prints nothing and still answers 1.
        if (relatorio == ClienteTef::trGerencial)
            ECF->LinhaRelatorioGerencial(imagem.join(QLatin1Char('\n')));
        else if (relatorio == ClienteTef::trVinculado)
            ECF->LinhaCupomVinculado(imagem.join(QLatin1Char('\n')));
    } catch (const std::exception &) {
        retorno = 0;
    }
}

void TDatacliente::TEFInfoECF(int informacao, QString &resposta)
{
    // The printer is activated on demand. A failure is swallowed, because the state read below is
    // itself the answer to the client.
    if (!ECF->ativa()) {
        try {
            ECF->ativar();
        } catch (const std::exception &) {
            // Its state then answers "O".
        }
    }
    if (informacao == ClienteTef::ineSubTotal) {
        // Without a sale screen the subtotal is zero, in the same two-decimal format. An
        // informacao other than these two leaves resposta as it came.
        resposta = PDV ? PDV->ValorMaximoPermitidoTEF().format(2) : Money().format(2);
    } else if (informacao == ClienteTef::ineEstadoECF) {
        switch (ECF->estado()) {
        case EstadoECF::Livre:
            resposta = QStringLiteral("L");
            break;
        case EstadoECF::Venda:
            resposta = QStringLiteral("V");
            break;
        case EstadoECF::Pagamento:
            resposta = QStringLiteral("P");
            break;
        case EstadoECF::Relatorio:
            resposta = QStringLiteral("R");
            break;
        // States without a letter of their own, such as RequerZ, NaoFiscal and NaoInicializada,
        // all answer "O".
        default:
            resposta = QStringLiteral("O");
            break;
        }
    }
}

void TDatacliente::TEFAntesFinalizarRequisicao(const QString &)
{
}

// Undoes what the printer has open before a transaction is cancelled. What is done depends on the
// printer's state: a coupon in payment is cancelled, a report closed, a pending Z reduction handed
// to the hook, a non-fiscal document cancelled.
void TDatacliente::TEFAntesCancelarTransacao(const RespostaTef &pendente)
{
    // The message window open now is put back at the end, whatever happens.
    std::optional<QString> lembrada;
    if (TFrmMensagem *aberta = TFrmMensagem::aberta())
        lembrada = aberta->mensagem();
    // The destructor runs on each break and on an exception alike. It refers to lembrada, which is
    // declared earlier and so is still alive at that point.
    struct Restaura
    {
        TDatacliente &dm;
        const std::optional<QString> &mensagem;
        ~Restaura()
        {
            if (mensagem)
                dm.AguardaImpressao(*mensagem, 1);
            else
                dm.FimImpressao();
        }
    } restaura{*this, lembrada};

    AguardaImpressao(QStringLiteral("Cancelando a transação ") + pendente.nsu, 1);
    EstadoECF estado = EstadoECF::NaoInicializada;
    const bool retentar = ECF->retentar();
    // Retries are off just for this reading, so a silent printer doesn't hold up the cancellation.
    // The former setting is put back afterwards, not simply turned on.
    ECF->setRetentar(false);
    try {
        estado = ECF->estado();
    } catch (const std::exception &) {
        // A printer that fails to answer counts as NaoInicializada and falls to the default below,
        // where nothing is sent to it.
        estado = EstadoECF::NaoInicializada;
    }
    ECF->setRetentar(retentar);

    switch (estado) {
    case EstadoECF::Pagamento:
        if (!PDV)
            break;
        // Away from the items page, and with the idle panel down, the cancelling is left to the
        // sale screen's own handling of Escape. Otherwise the coupon is cancelled and recorded
        // here.
        if (!PDV->paginaMostrada(TPDV::PaginaItens) && !PDV->painelLivre()) {
            int esc = Qt::Key_Escape;
            PDV->FormKeyDown(esc);
            break;
        }
        {
            AguardaImpressao(QStringLiteral("Aguarde... Cancelando cupom."), 1000);
            // The printer comes first: if it refuses with an exception, no cancelled coupon is
            // recorded and the sale stays as it is.
            CancelaCupomECF(*this);
            const QuadroVenda quadro = PDV->quadro();
            const QString documento = text::ExtraiNumero(quadro.le(QuadroVenda::DocCliente, QString()));
            // The customer's name is recorded only along with a document; without one both are
            // stored empty.
            const QString nome = documento.isEmpty() ? QString() : quadro.le(QuadroVenda::NomeCliente, QString());
            bool contadorLido = false;
            const qlonglong contador = ECF->numeroCCF().trimmed().toLongLong(&contadorLido);
            auto transacao = IniciarTransacao(ProcCuponsCancelados);
            ProcCuponsCancelados.parametro(QStringLiteral("CAIXA"), std::int64_t(PDV->terminal().caixa));
            ProcCuponsCancelados.parametro(QStringLiteral("TIPO"), std::int64_t(1));
            ProcCuponsCancelados.parametro(QStringLiteral("DOCCLIENTE"), documento);
            ProcCuponsCancelados.parametro(QStringLiteral("NOMECLIENTE"), nome);
            ProcCuponsCancelados.parametro(QStringLiteral("NUMEROSERIE"), NumeroSerieECF);
            ProcCuponsCancelados.parametro(QStringLiteral("NUMEROCOO"),
                                           std::int64_t(ECF->numeroCOO().trimmed().toLongLong()));
            ProcCuponsCancelados.parametro(QStringLiteral("ITEM"), std::int64_t(0));
            // A CCF that doesn't convert to a number is stored as 0.
            ProcCuponsCancelados.parametro(QStringLiteral("CONTADOR"), std::int64_t(contadorLido ? contador : 0));
            // The sale screen drops the sale only after FinalizarTransacao reports success;
            // otherwise the method ends here, through Restaura.
            if (!FinalizarTransacao(ProcCuponsCancelados, true, true))
                break;
            FimImpressao();
            PDV->CancelaVendaPeloTEF();
        }
        break;
    case EstadoECF::Relatorio:
        FechaRelatorioECF(*this);
        break;
    case EstadoECF::RequerZ:
        // The hook gets the movement date the printer still has open, not today's date.
        if (MovimentoPAFDoCancelamentoTEF)
            MovimentoPAFDoCancelamentoTEF(ECF->dataMovimento());
        break;
    case EstadoECF::NaoFiscal:
        CancelaNaoFiscalECF(*this);
        break;
    default:
        break;
    }
}

void TDatacliente::TEFDepoisConfirmarTransacoes(const std::vector<RespostaTef> &)
{
    // Ends the period without retries that TEFComandaECFImprimeVia began.
    ECF->setRetentar(true);
}

void TDatacliente::TEFDepoisCancelarTransacoes(const std::vector<RespostaTef> &)
{
    ECF->setRetentar(true);
}

void TDatacliente::TEFCliSiTefExibeMenu(const QString &titulo, const QStringList &opcoes, int &item, bool &voltar)
{
    JanelaHostTef *host = JanelaHostTef::aberta();
    // Without a host there is nowhere to show the menu, and item and voltar keep the client's
    // values.
    if (!host)
        return;
    host->PnExibeAvisoLinha1->clear();
    auto dialogo = dialogoDoHostTef<TFrmTefDedMenu, TFrmTefADMMenu>(*host);
    auto &menu = static_cast<TefMenu &>(*dialogo);
    menu.PnMenuOpcoesCabecalho->setText(titulo);
    menu.defineOpcoes(opcoes);
    const ModalResult fim = DialogHost::exec(menu);
    QCoreApplication::processEvents();
    // Cancel is the one result that asks to go back. A menu closed in some other way than Ok or
    // Cancel leaves item untouched and voltar false.
    voltar = fim == ModalResult::Cancel;
    // The option's own position in the list sent, blank options counted.
    if (fim == ModalResult::Ok)
        item = menu.opcaoEscolhida();
}

// Asks the operator for one value in the dialog that suits the operation: text, amount or cheque.
// The three share the ending, where the dialog's own class decides how resposta is read.
void TDatacliente::TEFCliSiTefObtemCampo(const QString &titulo, int minimo, int maximo, int tipoCampo,
                                         int operacao, QString &resposta, bool &digitado, bool &voltar)
{
    JanelaHostTef *host = JanelaHostTef::aberta();
    if (!host)
        return;
    host->PnExibeAvisoLinha1->clear();
    std::unique_ptr<DialogoTef> dialogo;
    switch (operacao) {
    case ClienteTef::tcString: {
        dialogo = dialogoDoHostTef<TFrmTefDedEntraValor, TFrmTefADMEntraValor>(*host);
        auto &entrada = static_cast<TefEntraValor &>(*dialogo);
        entrada.PnEntraValorCabecalho->setText(titulo);
        TBPadrao.abre();
        // The pointer is null when the table has no row, so it is tested before SENHAGERENTE is
        // read from it.
        const fb::Row *padrao = TBPadrao.linhaAtual();
        entrada.defineCampo(minimo, maximo, tipoCampo,
                            padrao ? padrao->string(QStringLiteral("SENHAGERENTE")) : QString());
        break;
    }
    case ClienteTef::tcDouble:
        dialogo = dialogoDoHostTef<TFrmTefDedValorMonetario, TFrmTefADMValorMonetario>(*host);
        static_cast<TefValorMonetario &>(*dialogo).PnMonetarioCabecalho->setText(titulo);
        break;
    case ClienteTef::tcCMC7:
        dialogo = dialogoDoHostTef<TFrmTefDedCheque, TFrmTefADMCheque>(*host);
        break;
    default:
        // Leaves before the answers are set, so resposta, digitado and voltar stay as the client
        // passed them.
        return; // a bar code is not asked for
    }
    const ModalResult fim = DialogHost::exec(*dialogo);
    if (fim == ModalResult::Ok) {
        // qobject_cast gives null for a dialog of another class, so exactly the branch of the
        // dialog opened above applies. An amount is returned as text with two decimals.
        if (auto *entrada = qobject_cast<TefEntraValor *>(dialogo.get()))
            resposta = entrada->PnEntraValorEdit->text();
        else if (auto *monetario = qobject_cast<TefValorMonetario *>(dialogo.get()))
            resposta = monetario->PnMonetarioValor->value().format(2);
        else if (auto *cheque = qobject_cast<TefCheque *>(dialogo.get()))
            resposta = cheque->resposta().trimmed();
    }
    // After Ok digitado is true even if the text was left empty. Cancel sets voltar instead, and
    // any other way of closing leaves both false.
    digitado = fim == ModalResult::Ok;
    voltar = fim == ModalResult::Cancel;
}

} // namespace dolvero::pos
