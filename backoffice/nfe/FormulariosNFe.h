#pragma once

namespace dolvero::retaguarda {

// Registers the NF-e windows for the main window's items.
void registraFormulariosNFe();

} // namespace dolvero::retaguarda
