/*
 * Builds the register of financial accounts by configuring FormularioCadastro over the TBContas
 * query: a search grid with code and description, and a page with the description as its one
 * editable field. The base class does the rest.
 */
#include "backoffice/financeiro/TFrmContasFinanceiras.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"

namespace dolvero::retaguarda {

TFrmContasFinanceiras::TFrmContasFinanceiras(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBContas, parent)
{
    setObjectName(QStringLiteral("FrmContasFinanceiras"));
    setWindowTitle(QStringLiteral("Cadastro de Contas Financeiras"));
    bipaAntesDeExcluir = true;
    montaPesquisa(u"Digite o código ou descrição da Conta Financeira",
                  {{u"CODIGO", u"Código", 70}, {u"DESCRICAO", u"Descrição"}});
    pagina(u"Dados").texto(u"DESCRICAO", u"Descrição", &DBEditDescricao);
    resize(520, 440);
}

} // namespace dolvero::retaguarda
