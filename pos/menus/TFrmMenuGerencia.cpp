/*
 * Runs a small key-driven menu over the data module. The constructor lists the keys and clears the
 * data module's low-paper flag, executa acts on the chosen key's text, and done sets the flag
 * again as the menu ends.
 */
#include "pos/menus/TFrmMenuGerencia.h"

#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "pos/dados/TDatacliente.h"

namespace dolvero::pos {

TFrmMenuGerencia::TFrmMenuGerencia(TDatacliente &dm, QWidget *parent)
    : MenuDeTeclas(dm, parent)
{
    setObjectName(QStringLiteral("FrmMenuGerencia"));
    setWindowTitle(QStringLiteral("Menu Gerencial"));
    ItemMenu(QStringLiteral("F2  - PARÂMETROS GERAIS"), QStringLiteral("F2"));
    ItemMenu(QStringLiteral("F5  - TRANSAÇÕES GERENCIAIS DO T.E.F."), QStringLiteral("F5"));
    ItemMenu(QStringLiteral("F9  - CANCELAR O ÚLTIMO CUPOM EMITIDO"), QStringLiteral("F9"));
    ItemMenu(QStringLiteral("ESC - RETORNAR"), QStringLiteral("ESC"));
    ajustaJanela(200, 80);
    dm_.AvisoPoucoPapel = false;
}

void TFrmMenuGerencia::executa(const QString &valor)
{
    // The texts compared here must match the second argument of the ItemMenu calls; a value that
    // matches none does nothing.
    if (valor == QLatin1String("F2"))
        ChamaFormulario(QStringLiteral("TParametrosGerais"), ModoFormulario::Modal, this);
    else if (valor == QLatin1String("F5") || valor == QLatin1String("F9"))
        showNotice(QStringLiteral("Operação não disponível neste módulo!!!"));
    else if (valor == QLatin1String("ESC"))
        reject();
}

void TFrmMenuGerencia::done(int resultado)
{
    // Set to true whatever it held before the menu opened.
    dm_.AvisoPoucoPapel = true;
    MenuDeTeclas::done(resultado);
}

} // namespace dolvero::pos
