#include "backoffice/financeiro/FormulariosFinanceiro.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "common/consulta/Consulta.h"
#include "backoffice/financeiro/TDetCheque.h"
#include "backoffice/financeiro/TFormasPag.h"
#include "backoffice/financeiro/TFrmChequesRecebidos.h"
#include "backoffice/financeiro/TFrmCartoes.h"
#include "backoffice/financeiro/TFrmContasFinanceiras.h"
#include "backoffice/financeiro/TFrmDespesasReceitas.h"
#include "backoffice/financeiro/TLancamentosFinanceiros.h"

namespace dolvero::retaguarda {

void registraFormulariosFinanceiro()
{
    registraFormularioDoModulo<TFormasPag>();
    registraFormularioDoModulo<TLancamentosFinanceiros>();
    registraFormularioDoModulo<TFrmContasFinanceiras>();
    registraFormularioDoModulo<TFrmCartoes>();
    registraFormularioDoModulo<TFrmDespesasReceitas>();
    registraFormularioDoModulo<TFrmChequesRecebidos>();
    // The sale of the cheque that the cheque window shows.
    registraFormulario(TDetCheque::staticMetaObject, [](QWidget *dono) -> QWidget * {
        auto *cheques = qobject_cast<TFrmChequesRecebidos *>(dono);
        if (!Datacliente || !cheques || cheques->TBCheques.vazia())
            return nullptr;
        const auto venda = fb::toInteger(cheques->TBCheques.campo(QStringLiteral("VENDA")));
        return new TDetCheque(*Datacliente, venda.value_or(0), dono);
    });
}

} // namespace dolvero::retaguarda
