#include "backoffice/financeiro/TLancamentosFinanceiros.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"

namespace dolvero::retaguarda {

TLancamentosFinanceiros::TLancamentosFinanceiros(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBLancFin, parent)
{
    setObjectName(QStringLiteral("LancamentosFinanceiros"));
    setWindowTitle(QStringLiteral("Cadastro de Lançamentos Financeiros"));
    montaPesquisa(u"Digite o código ou nome do Lanç. Financeiro",
                  {{u"CODIGO", u"Código", 70}, {u"NOME", u"Lançamento Financeiro"}, {u"DESCTIPO", u"Tipo", 90}});
    pagina(u"Dados")
        .texto(u"NOME", u"Lançamento Financeiro", &DBEditNome)
        .lista(u"TIPO", u"Tipo", {{QStringLiteral("RECEITA"), QStringLiteral("R")},
                                  {QStringLiteral("DESPESA"), QStringLiteral("D")}},
               &DBComboTipo);
    resize(560, 460);
}

} // namespace dolvero::retaguarda
