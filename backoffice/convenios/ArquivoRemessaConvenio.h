#pragma once

#include "common/fb/Value.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace dolvero::retaguarda {

// The agreement company's file of a remittance: one line per sale, exactly
// 90 characters, Latin-1, each ending in CR LF:
//   1-7   the receipt number NUMEROCOO as "nnn.nnn" (its last six digits;
//         "000.000" for a sale without one)
//   8-15  the sale date "DD/MM/YY"
//   16-25 the amount "0,00" right-aligned
//   41-43 the attendant's code, 3 digits
//   46-69 the customer's name, cut or filled to 24
//   86-90 the customer's MATRICULA, 5 digits
// blanks between them.
constexpr int TamanhoLinhaRemessaConvenio = 90;

// A sale that does not fit its line, naming the customer: the file is not
// written.
class ErroRemessaConvenio : public std::runtime_error
{
public:
    explicit ErroRemessaConvenio(const QString &mensagem);
    QString mensagem() const { return QString::fromUtf8(what()); }
};

// The folder of the remittance files of the limit date's month:
// pasta/CONVENIOS/MM-YYYY.
QString pastaRemessaConvenio(const QString &pastaPrograma, const QDate &dataLimite);
// "PCCONVE." and the agreement's CODIGOINTERNO, at least 3 digits.
QString nomeArquivoRemessaConvenio(std::int64_t codigoInterno);

// The line of one sale (a row of QArquivoRemessa, ConsultasConvenios.h),
// without its line end; ErroRemessaConvenio when a field does not fit.
QString linhaRemessaConvenio(const fb::Row &venda);
// The whole file; every line checked before any is returned.
QByteArray arquivoRemessaConvenio(const std::vector<fb::Row> &vendas);

} // namespace dolvero::retaguarda
