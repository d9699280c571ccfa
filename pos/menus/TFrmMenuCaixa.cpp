/*
 * Asks for confirmation, closes the till session and tells the caller through SessaoFechada and
 * the Ok result. The constructor switches the low-paper warning off in the shared data module and
 * done switches it on again, so the two must stay paired. A failed closing shows its message and
 * leaves the menu open for another try.
 */
#include "pos/menus/TFrmMenuCaixa.h"

#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/TPDV.h"
#include "pos/caixa/SessaoCaixa.h"

#include <QLabel>

namespace dolvero::pos {

TFrmMenuCaixa::TFrmMenuCaixa(TDatacliente &dm, QWidget *parent)
    : MenuDeTeclas(dm, parent)
{
    setObjectName(QStringLiteral("FrmMenuCaixa"));
    setWindowTitle(QStringLiteral("Fechamento da Sessão"));
    ItemMenu(QStringLiteral("F2  - FECHAR A SESSÃO SEM EMITIR REDUÇÃO Z"), QStringLiteral("F2"));
    ItemMenu(QStringLiteral("F5  - FECHAR A SESSÃO E EMITIR A REDUÇÃO Z"), QStringLiteral("F5"));
    ItemMenu(QStringLiteral("ESC - RETORNAR"), QStringLiteral("ESC"));
    ajustaJanela(200, 150);
    dm_.AvisoPoucoPapel = false;
}

void TFrmMenuCaixa::executa(const QString &valor)
{
    if (valor == QLatin1String("F2"))
        F2FechaSessao();
    else if (valor == QLatin1String("F5"))
        showNotice(QStringLiteral("Operação não disponível neste módulo!!!"));
    else if (valor == QLatin1String("ESC"))
        reject();
}

void TFrmMenuCaixa::F2FechaSessao()
{
    // The pre-sale module keeps its session open.
    if (PDV && PDV->LBLModulo->property("Tag").toInt() == 1) {
        dm_.MensagemErro(QStringLiteral("Operação não disponível no Módulo de Pré-Venda!!!"));
        return;
    }
    if (!askYesNo(QStringLiteral("Confirma o fechamento da sessão?")))
        return;
    try {
        FechaSessaoCaixa(dm_);
        dm_.FimImpressao();
    } catch (const std::exception &erro) {
        // The wait is ended before the message is shown, and on success as well.
        dm_.FimImpressao();
        dm_.MensagemErro(exceptionText(erro));
        return;
    }
    // Set before the menu ends, because the caller reads it as soon as exec returns.
    SessaoFechada = true;
    endModal(*this, ModalResult::Ok);
}

// QDialog's reject() ends here too, so leaving by ESC also restores the warning.
void TFrmMenuCaixa::done(int resultado)
{
    dm_.AvisoPoucoPapel = true;
    MenuDeTeclas::done(resultado);
}

} // namespace dolvero::pos
