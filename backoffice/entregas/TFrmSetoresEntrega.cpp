/*
 * Sets up the delivery sector register on top of FormularioCadastro: a search by CODIGO or NOME
 * and one page with a single edit, for NOME.
 */
#include "backoffice/entregas/TFrmSetoresEntrega.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"

namespace dolvero::retaguarda {

TFrmSetoresEntrega::TFrmSetoresEntrega(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBSetorEntrega, parent)
{
    // Name, caption, labels and size repeat the TFrmSetoresEntrega entry of cadastrosEntregas;
    // changing one leaves the other as it was.
    setObjectName(QStringLiteral("FrmSetoresEntrega"));
    setWindowTitle(QStringLiteral("Cadastro de Setores de Entregas"));
    bipaAntesDeExcluir = true;
    montaPesquisa(u"Digite o código ou nome do setor de entrega", {{u"CODIGO", u"Código", 70}, {u"NOME", u"Nome"}});
    pagina(u"Dados").texto(u"NOME", u"Setor de Entrega", &DBEditNome);
    resize(520, 440);
}

} // namespace dolvero::retaguarda
