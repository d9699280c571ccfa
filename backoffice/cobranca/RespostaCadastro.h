#pragma once

#include "backoffice/cobranca/RemessaDebito.h"
#include "backoffice/cobranca/RetornoDebito.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <vector>

namespace dolvero::retaguarda {

inline const QString ClienteNaoLocalizado = QStringLiteral("IDENTIFICAÇÃO DO CLIENTE NÃO LOCALIZADA");

// The answer to the registrations of a debit return that name unknown
// customers, in the remittance's layout, named as a remittance
// (NomeArquivoRemessa) with NSA NsaSeguinte(conta): record A (RegistroA),
// one record C per registration — "C", positions 2-26, 27-30 and 31-44 of
// the record B as read, "IDENTIFICAÇÃO DO CLIENTE NÃO LOCALIZADA" in 40
// positions, 65 blanks, position 150 of the record B — and record Z with
// the count of records and seventeen zeros. Raises ErroRemessa as
// RegistroA does.
QByteArray MontaRespostaCadastro(const ContaDebito &conta, const QString &razaoSocial, const QDate &data,
                                 const std::vector<RegistroB> &desconhecidos);

} // namespace dolvero::retaguarda
