#include "pos/menus/TFrmMenu.h"

#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "pos/dados/TDatacliente.h"
#include "pos/menus/TFrmMenuCaixa.h"
#include "pos/menus/TFrmMenuGerencia.h"
#include "pos/offline/ModoOffline.h"
#include "pos/caixa/TReforcoRetiradas.h"

#include <functional>

namespace dolvero::pos {

namespace {

const QString NaoDisponivelNesteModulo = QStringLiteral("Operação não disponível neste módulo!!!");

} // namespace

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
    if (fechamento.SessaoFechada)
        endModal(*this, ModalResult::Ok);
}

void TFrmMenu::CorrigeEstadoECF()
{
    dm_.AguardaImpressao(QStringLiteral("Aguarde... Verificando ECF!!!"), 1000);
    ImpressoraFiscal &ecf = *dm_.ECF;
    // A document left open is ended step by step while the printer is not
    // free: closing a non-fiscal receipt, cancelling it, closing a report.
    // The printer's refusals are part of the try.
    const std::function<void()> passos[] = {
        [&] { ecf.FechaNaoFiscal(); },
        [&] { ecf.CancelaNaoFiscal(); },
        [&] { ecf.FechaRelatorio(); },
    };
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

} // namespace dolvero::pos
