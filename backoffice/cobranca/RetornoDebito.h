#pragma once

#include "common/dinheiro/Money.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace dolvero::retaguarda {

// Record B of the debit return: a customer's registration for automatic
// debit, announced by the bank.
struct RegistroB
{
    int linha = 0;
    // 2-26 trimmed, the customer's code; none when it is not one (letters,
    // a number past any code): an unknown customer, answered in record C.
    std::optional<int> cliente;
    QString identificacao;      // 2-26 as read
    QString agencia;            // 27-30 as read
    QString conta;              // 31-44 as read
    QDate dataOpcao;            // 45-52, YYYYMMDD
    QChar movimento;            // 150: "1" exclusion, anything else inclusion

    bool exclusao() const { return movimento == u'1'; }
};

// Record F of the debit return: the result of one debit.
struct RegistroF
{
    int linha = 0;
    int cliente = 0;            // 2-26 trimmed
    QDate dataDebito;           // 45-52, YYYYMMDD
    Money valor;                // 53-67, cents
    QString codigoRetorno;      // 68-69
    QString identidade;         // 70-89 trimmed: the charge's identity sent in record E

    // "00" and "31": debited, to be settled.
    bool debitado() const;
    // The charge's identity: the bank number, "D", the identity left-padded
    // with zeros to 6 (a longer one whole).
    QString boleto(int codigoBoleto) const;
};

// The report's text of a return code other than "00" and "31"
// ("Débito não efetuado - insuficiência de fundos" for "01"...; "Código de
// retorno desconhecido" for a code the layout does not have).
QString TextoCodigoRetorno(const QString &codigo);

// A FEBRABAN version 04 debit return, read whole.
struct RetornoDebito
{
    int registros = 0; // the lines that are not blank, A and Z included
    // The records B and F in the file's order.
    std::vector<std::variant<RegistroB, RegistroF>> lidos;
};

// Reads a debit return (Latin-1, lines ending in CR LF or LF; blank lines are
// skipped) and checks all of it before anything is returned: record A first,
// record Z last, in between records of a capital letter of the layout (other
// than A and Z), and the count of records of record Z (positions 2-7) the
// count of its lines that are not blank; records B must reach position 150
// and records F position 89; the customer identification of F must be a
// customer code (digits, blanks around them; that of B names an unknown
// customer when it is not one), their dates (YYYYMMDD) dates; the amount of
// F must be digits. Records of other kinds are only counted. Anything else raises
// ErroArquivoRetorno naming the line and the field. A file without a line
// that is not blank has no records.
RetornoDebito LeRetornoDebito(const QByteArray &conteudo);

} // namespace dolvero::retaguarda
