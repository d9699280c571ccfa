#pragma once

namespace dolvero::retaguarda {

// Registers the about box (TFrmAbout) and the progress window (TProgresso)
// so that the main window and the long runs open them through
// ChamaFormulario. Once in the program's life; a class that has a form
// registered already keeps it. The photo capture dialog is created by the
// registers that use it.
void registraFormulariosDialogos();

} // namespace dolvero::retaguarda
