#pragma once

namespace dolvero::retaguarda {

// Registers the employee register (TFuncionarios) and the manager password
// form (TAlteraSenhaGerente) for ChamaFormulario, made over the program's
// data module; a class registered already (by a test, say) keeps its
// factory.
void registraFormulariosFuncionarios();

} // namespace dolvero::retaguarda
