/*
 * Answers small questions about a dataset or a value for the record rules, and installs the close
 * handler that the definitions in Consultas.cpp use.
 */
#include "backoffice/dados/RegrasConsulta.h"

#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda::regras {

TDatacliente &retaguarda(ModuloDados &modulo)
{
    // The cast checks nothing at run time: the module must really be a TDatacliente.
    return static_cast<TDatacliente &>(modulo);
}

bool inserindo(const Consulta &consulta)
{
    return consulta.estado() == Consulta::Estado::Insercao;
}

bool emBranco(const fb::Value &valor)
{
    return fb::isNull(valor) || fb::displayText(valor).trimmed().isEmpty();
}

void despreparaAoFechar(Consulta &consulta, ModuloDados &)
{
    consulta.AfterClose = [](Consulta &fechada) { fechada.desprepara(); };
}

} // namespace dolvero::retaguarda::regras
