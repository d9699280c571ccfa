#pragma once

#include <QString>

namespace dolvero {

namespace fb {
class Row;
}

// Whether the company row (PADRAO) lacks any of the data that both programs
// require before they work: RAZAOSOCIAL, NOME, ENDERECO, BAIRRO, CIDADE,
// ESTADO, CEP or CONTATO blank after trimming, or NUMERO blank or 0 (a number
// written as text, "S/N", is filled). No row at all lacks everything.
bool dadosObrigatoriosEmBranco(const fb::Row *padrao);

// Whether an address number (NUMERO), already trimmed, counts as blank:
// nothing, or the integer 0. A number written as text ("S/N") is filled.
bool numeroEmBranco(const QString &numero);

} // namespace dolvero
