/*
 * Maps the cashier's function keys to their routines: other menus and windows run modally on top
 * of this one, notices, and the repair of the fiscal printer. The constructor fills the rows, and
 * the base class calls executa with the name of the key chosen. The routines share the data module
 * dm_, which gives the password prompt, the settings, the printer and the transactions. The repair
 * runs in two stages, first by the printer's state and then by a fixed series of closing steps,
 * and a failed record of a cancelled coupon stops it between them.
 */
#include "pos/menus/TFrmMenu.h"

#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "pos/dados/TDatacliente.h"
#include "pos/menus/TFrmMenuCaixa.h"
#include "pos/menus/TFrmMenuGerencia.h"
#include "pos/offline/ModoOffline.h"
#include "pos/caixa/TReforcoRetiradas.h"
#include "common/texto/TextLayout.h"
#include "pos/fiscal/ComandosECF.h"
#include "pos/venda/QuadroVenda.h"

#include <cstdint>
#include <functional>

namespace dolvero::pos {

namespace {

const QString NaoDisponivelNesteModulo = QStringLiteral("Operação não disponível neste módulo!!!");

} // namespace

// The second text of a row must be a name that NomeDaTecla produces and executa tests, or the row
// does nothing. ajustaJanela comes last because it measures the rows present.
TFrmMenu::TFrmMenu(TDatacliente &dm, QWidget *parent)
    : MenuDeTeclas(dm, parent)
{
    setObjectName(QStringLiteral("FrmMenu"));
    setWindowTitle(QStringLiteral("Menu de Funções"));
    ItemMenu(QStringLiteral("F2  - MENU GERENCIAL"), QStringLiteral("F2"));
    ItemMenu(QStringLiteral("F3  - CONSULTAS RÁPIDAS"), QStringLiteral("F3"));
    ItemMenu(QStringLiteral("F4  - REGISTRAR RETIRADA (SANGRIA)"), QStringLiteral("F4"));
    ItemMenu(QStringLiteral("F5  - REGISTRAR SUPRIMENTO DE CAIXA"), QStringLiteral("F5"));
    ItemMenu(QStringLiteral("F6  - LEITURA X"), QStringLiteral("F6"));
    ItemMenu(QStringLiteral("F7  - REDUÇÃO Z"), QStringLiteral("F7"));
    ItemMenu(QStringLiteral("F8  - APURAÇÃO DO CAIXA"), QStringLiteral("F8"));
    ItemMenu(QStringLiteral("F9  - FECHAR A SESSÃO DO CAIXA"), QStringLiteral("F9"));
    ItemMenu(QStringLiteral("F11 - CORRIGIR ESTADO DE ERRO DO ECF"), QStringLiteral("F11"));
    ItemMenu(QStringLiteral("ESC - FECHAR MENU"), QStringLiteral("ESC"));
    ajustaJanela(40, 40);
}

bool TFrmMenu::recusaOffline()
{
    return VerificaModoOffline(dm_);
}

void TFrmMenu::executa(const QString &valor)
{
    if (valor == QLatin1String("F2")) {
        if (dm_.ExibeTeladeSenha(false)) {
            TFrmMenuGerencia gerencia(dm_, this);
            DialogHost::exec(gerencia);
        }
    } else if (valor == QLatin1String("F3")) {
        if (!recusaOffline())
            showNotice(QStringLiteral("Rotina não disponível neste módulo!!!"));
    } else if (valor == QLatin1String("F4") || valor == QLatin1String("F5")) {
        // Both keys use the same window; the mode must be set before it is shown, as exec returns
        // only when it closes.
        TReforcoRetiradas movimento(dm_, this);
        movimento.setModo(valor == QLatin1String("F4") ? TipoMovimento::Retirada : TipoMovimento::Reforco);
        DialogHost::exec(movimento);
    } else if (valor == QLatin1String("F6") || valor == QLatin1String("F7")) {
        showNotice(NaoDisponivelNesteModulo);
    } else if (valor == QLatin1String("F8")) {
        F8ApuracaoCaixa();
    } else if (valor == QLatin1String("F9")) {
        F9FechaSessao();
    } else if (valor == QLatin1String("F11")) {
        CorrigeEstadoECF();
    } else if (valor == QLatin1String("ESC")) {
        reject();
    }
}

void TFrmMenu::F8ApuracaoCaixa()
{
    if (recusaOffline())
        return;
    // Refreshed first, so that a change of the setting counts without a restart. No row or no
    // value means no password; the trim lets a padded "Y  " still count as yes.
    dm_.TBPadrao.atualiza();
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    const bool pedeSenha =
        padrao && padrao->string(QStringLiteral("PEDIRSENHACAIXA"), QStringLiteral("N")).trimmed() == QLatin1String("Y");
    if (pedeSenha && !dm_.ExibeTeladeSenha(false))
        return;
    // The report limits itself to the session user's sessions.
    ChamaFormulario(QStringLiteral("TFechaCaixa"), ModoFormulario::Modal, this);
}

void TFrmMenu::F9FechaSessao()
{
    TFrmMenuCaixa fechamento(dm_, this);
    DialogHost::exec(fechamento);
    // The closing menu can also end without closing the session, so its flag decides whether this
    // menu ends too.
    if (fechamento.SessaoFechada)
        endModal(*this, ModalResult::Ok);
}

// AguardaImpressao must be matched by FimImpressao on the ways out, hence the calls before the
// rethrow, before the early return and at the end.
void TFrmMenu::CorrigeEstadoECF()
{
    dm_.AguardaImpressao(QStringLiteral("Aguarde... Verificando ECF!!!"), 1000);
    ImpressoraFiscal &ecf = *dm_.ECF;
    // An active printer is first repaired by its state; the inactive one
    // reports itself not initialised, which asks for nothing here.
    if (ecf.ativa()) {
        bool segue = true;
        try {
            segue = CorrigePeloEstado();
        } catch (...) {
            dm_.FimImpressao();
            throw;
        }
        if (!segue) {
            dm_.FimImpressao();
            return;
        }
    }
    // A document left open is ended step by step while the printer is not
    // free: closing a non-fiscal receipt, cancelling it, closing a report.
    // The printer's refusals are part of the try.
    const std::function<void()> passos[] = {
        [&] { ecf.FechaNaoFiscal(); },
        [&] { ecf.CancelaNaoFiscal(); },
        [&] { ecf.FechaRelatorio(); },
    };
    // The state is read again before each step, so the series stops once the printer is free. With
    // a report open, the two non-fiscal steps may be refused and the third closes it. After the
    // third step the loop ends whatever the state.
    for (const auto &passo : passos) {
        try {
            if (ecf.estado() == EstadoECF::Livre)
                break;
            passo();
        } catch (const std::exception &) {
            // Refused: the next step is tried.
        }
    }
    dm_.FimImpressao();
}

// Only the cancelling of a coupon can return false. The other states return true, even the blocked
// one after its message, and the caller goes on to the closing steps. An exception passes through
// to the caller, which ends the wait window.
bool TFrmMenu::CorrigePeloEstado()
{
    ImpressoraFiscal &ecf = *dm_.ECF;
    switch (ecf.estado()) {
    case EstadoECF::Venda:
    case EstadoECF::Pagamento:
        return CancelaCupomAberto();
    case EstadoECF::Relatorio:
        FechaRelatorioECF(dm_);
        break;
    case EstadoECF::Bloqueada:
        dm_.MensagemErro(QStringLiteral("ECF se encontra bloqueado até às 00:00Hs!!!"));
        break;
    case EstadoECF::RequerX:
        ecf.LeituraX();
        break;
    case EstadoECF::NaoFiscal:
        CancelaNaoFiscalECF(dm_);
        break;
    default:
        break;
    }
    return true;
}

// The order matters: the printer cancels first, so a refusal that raises leaves no record; the
// blackboard is read for the record and cleared only after the transaction ends well.
bool TFrmMenu::CancelaCupomAberto()
{
    ImpressoraFiscal &ecf = *dm_.ECF;
    CancelaCupomECF(dm_);
    QuadroVenda quadro(dm_.pastaPrograma());
    const QString documento = text::ExtraiNumero(quadro.le(QuadroVenda::DocCliente));
    // The printer gives its counters as text: "000124" becomes 124, and a text that is not a
    // number becomes 0.
    const auto contador = [](const QString &texto) {
        bool ok = false;
        const qlonglong valor = texto.trimmed().toLongLong(&ok);
        return std::int64_t(ok ? valor : 0);
    };
    Consulta &proc = dm_.ProcCuponsCancelados;
    auto transacao = dm_.IniciarTransacao(proc);
    proc.parametro(QStringLiteral("CAIXA"), std::int64_t(dm_.terminal() ? dm_.terminal()->caixa : 0));
    proc.parametro(QStringLiteral("TIPO"), std::int64_t(1));
    // The client's name goes only together with a document; without one, neither parameter is set
    // here.
    if (!documento.isEmpty()) {
        proc.parametro(QStringLiteral("DOCCLIENTE"), documento);
        proc.parametro(QStringLiteral("NOMECLIENTE"), quadro.le(QuadroVenda::NomeCliente));
    }
    proc.parametro(QStringLiteral("NUMEROSERIE"), dm_.NumeroSerieECF);
    // The counter is read after the cancellation, so a reading of 000124 records 123. The CCF
    // below is recorded as read.
    proc.parametro(QStringLiteral("NUMEROCOO"), contador(ecf.numeroCOO()) - 1);
    proc.parametro(QStringLiteral("ITEM"), std::int64_t(0));
    proc.parametro(QStringLiteral("CONTADOR"), contador(ecf.numeroCCF()));
    // On false the blackboard keeps the sale's data, and CorrigeEstadoECF stops without trying its
    // closing steps.
    if (!dm_.FinalizarTransacao(proc, true, true))
        return false;
    quadro.zera();
    return true;
}

} // namespace dolvero::pos
