#pragma once

namespace dolvero::retaguarda {

// Registers every form that the main window opens by its class name
// ("TSecao", "TDadosEmpresa", ...), each through registraFormularioDoModulo
// (backoffice/dados/FormularioDoModulo.h), so that ChamaFormulario finds it. A class without
// a form yet is left out: its item shows "Operação não disponível para este
// módulo!!!". Called once by the start-up before the main window is made; a
// second call changes nothing.
void RegistraFormulariosRetaguarda();

} // namespace dolvero::retaguarda
