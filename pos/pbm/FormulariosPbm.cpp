#include "pos/pbm/FormulariosPbm.h"

#include "pos/dados/FormularioDoModulo.h"
#include "pos/dados/TDatacliente.h"
#include "pos/pbm/TFrmEpharma.h"
#include "pos/venda/TPDV.h"

namespace dolvero::pos {

void RegistraFormulariosPbm()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    // The e-Pharma order writes the work rows of the sale screen's terminal
    // and hands its authorised request to that screen.
    registraFormularioSeFalta<TFrmEpharma>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        return tela ? new TFrmEpharma(*Datacliente, *tela, dono) : nullptr;
    });
}

} // namespace dolvero::pos
