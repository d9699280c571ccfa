#pragma once

#include "common/dinheiro/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace dolvero::retaguarda {

inline const QString LayoutCnab240 = QStringLiteral("LAYOUT PADRÃO CNAB 240");

// The text of a due date that is not a date, for PROC_RETORNOCOBRANCA.
inline const QString VencimentoNaoConsta = QStringLiteral("não consta.");

// A due date as the settlement takes it: "DD/MM/YYYY", or "não consta.".
QString TextoVencimento(const std::optional<QDate> &vencimento);

// A paid slip of the return: the pair of segments T and U.
struct PagamentoBoleto
{
    int linha = 0;                   // the line of its segment T
    QString nossoNumero;             // T 51-56, six digits
    QChar carteira;                  // T 58: "1" or "2"
    std::optional<QDate> vencimento; // T 74-81, none when not a date
    Money valorOriginal;             // T 87-96, cents
    Money valorPago;                 // U 83-92, cents
    QDate dataPagamento;             // U 138-145

    // The charge's identity: the bank number, "B", the six digits.
    QString boleto(int codigoBoleto) const;
};

// A CNAB 240 return of paid slips, read whole.
struct RetornoCnab240
{
    // The pairs T and U read, settled or not; none: "Nenhum Pagamento encontrado".
    int pares = 0;
    // The pairs whose wallet is "1" or "2", in the file's order: the slips to settle.
    std::vector<PagamentoBoleto> pagamentos;
};

// Reads a return of the slip layout (CNAB 240, Latin-1, lines ending in CR LF
// or LF) and checks all of it before anything is returned: the file header
// (type "0" at position 8), the batch header ("1"), then detail records ("3")
// in pairs, a segment T (position 14) followed by its segment U, then nothing
// but trailers: batch trailers ("5") and, last, the file trailer ("9"). Every
// line must reach the positions read; in a pair to settle the nosso número
// and the amounts must be digits and the payment date (DDMMYYYY) a date,
// while a due date that is not a date is taken as none. Anything else raises
// ErroArquivoRetorno naming the line and the field. A file without a line
// (or only blank ones) is a return without payments.
RetornoCnab240 LeRetornoCnab240(const QByteArray &conteudo);

} // namespace dolvero::retaguarda
