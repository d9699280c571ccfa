#include "pos/farmaciapopular/FormulariosFarmaciaPopular.h"

#include "pos/dados/FormularioDoModulo.h"
#include "pos/farmaciapopular/TFrmCadAutorizacao.h"
#include "pos/venda/TPDV.h"

namespace dolvero::pos {

void RegistraFormulariosFarmaciaPopular()
{
    // The order works for the terminal of the sale screen that opens it and
    // hands the approved request back to it.
    registraFormularioSeFalta<TFrmCadAutorizacao>([](QWidget *dono) -> QWidget * {
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        if (!tela)
            return nullptr;
        return new TFrmCadAutorizacao(*Datacliente, *tela, dono);
    });
}

} // namespace dolvero::pos
