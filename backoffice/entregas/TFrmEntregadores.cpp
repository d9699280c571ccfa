/*
 * Sets up the courier register on top of FormularioCadastro: a search by CODIGO or NOME and one
 * page with a single edit, for NOME.
 */
#include "backoffice/entregas/TFrmEntregadores.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"

namespace dolvero::retaguarda {

TFrmEntregadores::TFrmEntregadores(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBEntregadores, parent)
{
    // Name, caption, labels and size repeat the TFrmEntregadores entry of cadastrosEntregas;
    // changing one leaves the other as it was.
    setObjectName(QStringLiteral("FrmEntregadores"));
    setWindowTitle(QStringLiteral("Cadastro de Entregadores"));
    bipaAntesDeExcluir = true;
    montaPesquisa(u"Digite o código ou nome do Entregador", {{u"CODIGO", u"Código", 70}, {u"NOME", u"Nome"}});
    pagina(u"Dados").texto(u"NOME", u"Nome do Entregador", &DBEditNome);
    resize(520, 440);
}

} // namespace dolvero::retaguarda
