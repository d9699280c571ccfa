#pragma once

namespace dolvero::retaguarda {

// Registers the price forms for ChamaFormulario under their class names,
// made over the program's data module (Datacliente): "TABCFarma", the labels
// "TFrmEtiquetaProdutos" and the price export and import "TFrmExportaPreco"
// and "TFrmImportaProdutos" (which the main window's handlers open).
void registraFormulariosPrecos();

} // namespace dolvero::retaguarda
