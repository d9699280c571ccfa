#include "backoffice/catalogo/FormulariosCatalogo.h"

#include "backoffice/catalogo/TCadProduto.h"
#include "backoffice/catalogo/TFrmClassePrecos.h"
#include "backoffice/catalogo/TLaboratorios.h"
#include "backoffice/catalogo/TMateriaPrima.h"
#include "backoffice/catalogo/TPesqProdutos.h"
#include "backoffice/catalogo/TSecao.h"
#include "backoffice/catalogo/TSubSecao.h"
#include "backoffice/dados/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void registraFormulariosCatalogo()
{
    registraFormularioDoModulo<TCadProduto>();
    // The picker of the product register's composition, opened by it.
    registraFormulario(TPesqProdutos::staticMetaObject, [](QWidget *dono) -> QWidget * {
        auto *cadastro = qobject_cast<TCadProduto *>(dono);
        if (!Datacliente || !cadastro)
            return nullptr;
        const QString produto = fb::toText(cadastro->TBProdutos.campo(QStringLiteral("CODIGO"))).value_or(QString());
        return new TPesqProdutos(*Datacliente, cadastro->TBMatPrimaProd, produto, dono);
    });
    registraFormularioDoModulo<TSecao>();
    registraFormularioDoModulo<TSubSecao>();
    registraFormularioDoModulo<TFrmClassePrecos>();
    registraFormularioDoModulo<TLaboratorios>();
    registraFormularioDoModulo<TMateriaPrima>();
}

} // namespace dolvero::retaguarda
