/*
 * Builds the register of ledger items by configuring FormularioCadastro over the TBLancFin query,
 * with a search grid and a page of two fields, name and kind.
 */
#include "backoffice/financeiro/TLancamentosFinanceiros.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/financeiro/ConsultasFinanceiro.h"

namespace dolvero::retaguarda {

TLancamentosFinanceiros::TLancamentosFinanceiros(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBLancFin, parent)
{
    setObjectName(QStringLiteral("LancamentosFinanceiros"));
    setWindowTitle(QStringLiteral("Cadastro de Lançamentos Financeiros"));
    montaPesquisa(u"Digite o código ou nome do Lanç. Financeiro",
                  {{colunas::TBLancFin::Codigo, u"Código", 70},
                   {colunas::TBLancFin::Nome, u"Lançamento Financeiro"},
                   {colunas::TBLancFin::DescTipo, u"Tipo", 90}});
    // Each pair of the list holds the text shown and the code stored: choosing "DESPESA" writes
    // "D" to Tipo. The grid above uses the separate column DescTipo for the kind.
    pagina(u"Dados")
        .texto(colunas::TBLancFin::Nome, u"Lançamento Financeiro", &DBEditNome)
        .lista(colunas::TBLancFin::Tipo, u"Tipo",
               {{QStringLiteral("RECEITA"), QStringLiteral("R")}, {QStringLiteral("DESPESA"), QStringLiteral("D")}},
               &DBComboTipo);
    resize(560, 460);
}

} // namespace dolvero::retaguarda
