#pragma once

namespace dolvero::fb {
class Attachment;
}

namespace dolvero::retaguarda {

// The aliquot correction of the main window: products and pre-sale items
// taxed on the full or the reduced base ("Base de Cálculo Integral", "Base de
// Cálculo Reduzida") with a zero rate become tax substitution ("Substituição
// Tributária"); the products' calculation base goes to 0 with it. Both
// tables change in one transaction, run again whole when it loses a row to
// another writer (RepeteTransacao): a failure raises and leaves both as they
// were.
void CorrigeAliquotas(fb::Attachment &conexao);

} // namespace dolvero::retaguarda
