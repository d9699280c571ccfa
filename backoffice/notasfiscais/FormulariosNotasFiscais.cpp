/*
 * Registers the three invoice forms so that each can be opened from its class alone.
 */
#include "backoffice/notasfiscais/FormulariosNotasFiscais.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/notasfiscais/TFrmCadastraNota.h"
#include "backoffice/notasfiscais/TFrmConfigNota.h"
#include "backoffice/notasfiscais/TFrmManutencaoNotas.h"

namespace dolvero::retaguarda {

void registraFormulariosNotasFiscais()
{
    // Datacliente is tested at each opening, not at registration; while it is null the opener
    // returns a null widget.
    registraFormulario(TFrmCadastraNota::staticMetaObject, [](QWidget *dono) -> QWidget * {
        return Datacliente ? TFrmCadastraNota::abre(*Datacliente, dono) : nullptr;
    });
    registraFormularioDoModulo<TFrmConfigNota>();
    registraFormularioDoModulo<TFrmManutencaoNotas>();
}

} // namespace dolvero::retaguarda
