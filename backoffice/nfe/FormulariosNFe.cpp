#include "backoffice/nfe/FormulariosNFe.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/nfe/PosEnvioNFe.h"
#include "backoffice/nfe/TFrmCadastraNFE.h"
#include "backoffice/nfe/TFrmEnviaNFE.h"
#include "backoffice/nfe/TFrmManutencaoNFE.h"

namespace dolvero::retaguarda {

void registraFormulariosNFe()
{
    // The entry form asks before it discards a paper invoice in progress:
    // "Não" opens nothing.
    registraFormulario(TFrmCadastraNFE::staticMetaObject, [](QWidget *dono) -> QWidget * {
        return Datacliente ? TFrmCadastraNFE::abre(*Datacliente, dono) : nullptr;
    });
    registraFormularioDoModulo<TFrmEnviaNFE>();
    // After the sending has recorded its answers: the DANFE, then the mail.
    TFrmEnviaNFE::posEnvioPadrao() = imprimeEEnviaNFe;
    registraFormularioDoModulo<TFrmManutencaoNFE>();
}

} // namespace dolvero::retaguarda
