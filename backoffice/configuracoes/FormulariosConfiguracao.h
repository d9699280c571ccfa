#pragma once

namespace dolvero::retaguarda {

// Registers the settings forms (TDadosEmpresa, TConfigSistema,
// TConfigFinanceira, TFrmConfigNFE), made over the program's data module,
// so that the main window opens them through ChamaFormulario. Once in the program's
// life; a class that has a form registered already keeps it.
void registraFormulariosConfiguracao();

} // namespace dolvero::retaguarda
