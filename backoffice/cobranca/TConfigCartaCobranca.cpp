/*
 * Sets up a record form over the TBCarta query purely by configuration: the constructor passes the
 * base class its search columns and one text field, and the class adds no behaviour of its own.
 */
#include "backoffice/cobranca/TConfigCartaCobranca.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"

namespace dolvero::retaguarda {

TConfigCartaCobranca::TConfigCartaCobranca(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBCarta, parent)
{
    setObjectName(QStringLiteral("ConfigCartaCobranca"));
    setWindowTitle(QStringLiteral("Configuração de Cartas de Cobrança"));
    bipaAntesDeExcluir = true;
    montaPesquisa(u"Digite o código ou descrição do tipo de carta de cobrança",
                  {{u"CODIGO", u"Código", 70}, {u"DESCRICAO", u"Descrição"}});
    // IB_Edit1 has no initializer; it depends on this call, which receives its address.
    pagina(u"Dados").texto(u"DESCRICAO", u"Descrição", &IB_Edit1);
    resize(520, 420);
}

} // namespace dolvero::retaguarda
