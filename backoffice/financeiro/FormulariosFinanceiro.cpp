/*
 * Makes the finance windows known to the form registry, so that they can be opened by class name.
 * Windows with code of their own are registered as classes, while the two plain registers are
 * described as data: query, search label, grid columns, fields and size. The window with a
 * cheque's sale gets its own factory because it needs a sale number, which is read from the cheque
 * window that owns it.
 */
#include "backoffice/financeiro/FormulariosFinanceiro.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/financeiro/ConsultasFinanceiro.h"
#include "backoffice/financeiro/TDetCheque.h"
#include "backoffice/financeiro/TFormasPag.h"
#include "backoffice/financeiro/TFrmChequesRecebidos.h"
#include "backoffice/financeiro/TFrmDespesasReceitas.h"
#include "backoffice/financeiro/TLancamentosFinanceiros.h"
#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

namespace {
namespace conta = colunas::TBContas;
namespace cartao = colunas::TBCartoes;
} // namespace

// The array is static because the span returned only points into it; an ordinary local array would
// be gone on return. Each call gives the same entries.
std::span<const CadastroDoMenu> cadastrosFinanceiro()
{
    static const CadastroDoMenu cadastros[] = {
        // "Cadastro de Contas Financeiras": the accounts (CONTASFINANCEIRAS)
        // that income and expense entries go to. An account in use by an
        // entry cannot be deleted (the database refuses it).
        {.item = "ContasFinanceiras1",
         .legenda = "Contas Financeiras",
         .modo = ModoFormulario::Mostra,
         .registro = {.classe = "TFrmContasFinanceiras",
                      .objeto = "FrmContasFinanceiras",
                      .titulo = "Cadastro de Contas Financeiras",
                      .consulta = &consultas::TBContas,
                      .rotuloPesquisa = "Digite o código ou descrição da Conta Financeira",
                      .colunas = {{conta::Codigo, u"Código", 70}, {conta::Descricao, u"Descrição"}},
                      .campos = {{conta::Descricao, u"Descrição"}},
                      .tamanho = {520, 440},
                      .bipaAntesDeExcluir = true}},
        // "Cadastro de Cartões": the credit and debit card brands (CARTOES)
        // that the checkout's card payment offers.
        {.item = "CartesdeCrditoDbito1",
         .legenda = "Cartões de Crédito/Débito",
         .modo = ModoFormulario::Mostra,
         .registro = {.classe = "TFrmCartoes",
                      .objeto = "FrmCartoes",
                      .titulo = "Cadastro de Cartões",
                      .consulta = &consultas::TBCartoes,
                      .rotuloPesquisa = "Digite o código ou nome do cartão",
                      .colunas = {{cartao::Codigo, u"Código", 70}, {cartao::Descricao, u"Nome do Cartão"}},
                      .campos = {{cartao::Descricao, u"Nome da Cartão"}},
                      .tamanho = {520, 440},
                      .bipaAntesDeExcluir = true}},
    };
    return cadastros;
}

void registraFormulariosFinanceiro()
{
    registraFormularioDoModulo<TFormasPag>();
    registraFormularioDoModulo<TLancamentosFinanceiros>();
    // Takes the table that cadastrosFinanceiro() hands out, so a register added there needs no
    // further line here.
    registraCadastros(cadastrosFinanceiro());
    registraFormularioDoModulo<TFrmDespesasReceitas>();
    registraFormularioDoModulo<TFrmChequesRecebidos>();
    // The sale of the cheque that the cheque window shows.
    registraFormulario(TDetCheque::staticMetaObject, [](QWidget *dono) -> QWidget * {
        // Null when the owner is not the cheque window. In that case, as with Datacliente unset or
        // an empty cheque list, there is no sale to look up and no window is made.
        auto *cheques = qobject_cast<TFrmChequesRecebidos *>(dono);
        if (!Datacliente || !cheques || cheques->TBCheques.vazia())
            return nullptr;
        // A VENDA that gives no integer becomes sale 0.
        const auto venda = fb::toInteger(cheques->TBCheques.campo(colunas::TBCheques::Venda));
        return new TDetCheque(*Datacliente, venda.value_or(0), dono);
    });
}

} // namespace dolvero::retaguarda
