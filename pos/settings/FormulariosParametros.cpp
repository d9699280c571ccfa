#include "pos/settings/FormulariosParametros.h"

#include "common/ui/ChamaFormulario.h"
#include "pos/data/TDatacliente.h"
#include "pos/settings/TParametrosGerais.h"

namespace dolvero::pos {

void RegistraFormulariosParametros()
{
    const QString classe = RegistroFormularios::nomeDaClasse(TParametrosGerais::staticMetaObject);
    if (RegistroFormularios::disponivel(classe))
        return;
    RegistroFormularios::registra(classe, [](QWidget *dono) -> QWidget * {
        return Datacliente ? new TParametrosGerais(*Datacliente, dono) : nullptr;
    });
}

} // namespace dolvero::pos
