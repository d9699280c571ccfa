/*
 * Sets up the register of card brands on the common register form, all in its constructor.
 */
#include "backoffice/financeiro/TFrmCartoes.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"

namespace dolvero::retaguarda {

TFrmCartoes::TFrmCartoes(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBCartoes, parent)
{
    setObjectName(QStringLiteral("FrmCartoes"));
    setWindowTitle(QStringLiteral("Cadastro de Cartões"));
    bipaAntesDeExcluir = true;
    montaPesquisa(u"Digite o código ou nome do cartão", {{u"CODIGO", u"Código", 70}, {u"DESCRICAO", u"Nome do Cartão"}});
    // The code appears in the grid only; this page has no field for typing it.
    pagina(u"Dados").texto(u"DESCRICAO", u"Nome da Cartão", &DBEditDescricao);
    resize(520, 440);
}

} // namespace dolvero::retaguarda
