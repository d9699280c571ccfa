#pragma once

#include "common/dinheiro/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace dolvero::retaguarda {

// The automatic-debit remittance in the FEBRABAN layout version 04: records
// A, E and Z of exactly 150 characters, Latin-1, each ending in CR LF. The
// answer file of the debit return (RespostaCadastro.h) shares its name and
// record A.

inline const QString LayoutFebraban04 = QStringLiteral("PADRÃO FEBRABAN - VERSÃO 04");
constexpr int TamanhoRegistroFebraban = 150;

// The bank account's columns that the files use.
struct ContaDebito
{
    int codigo = 0;          // BANCOS.CODIGO, 3 digits in the files
    QString nome;            // BANCOS.NOME
    QString convenio;        // DEBAUTCONVENIO, the company's agreement code at the bank
    int numeroRemessa = 0;   // DEBAUTNUMEROREMESSA, the last NSA written (0 when null)
    QString diretorio;       // DEBAUTDIRETORIOEMISSAO
    QString nomeArquivo;     // DEBAUTNOMEARQUIVO, the file name's prefix
    QString extensao;        // DEBAUTEXTENSAOREMESSA, without the dot
    int digitosCliente = 5;  // DEBAUTNUMERODIGITOSCLIENTE (5 when null)
};

// The width of the customer's identification at the bank: positions 31-44
// of records B, C and E.
constexpr int TamanhoContaBanco = 14;

// The customer's registration for automatic debit at the account's bank
// (DEBITOAUTOMATICO.AGENCIADEBITO and CONTADEBITO). A registration the bank
// announced in a record B of its return keeps that record's positions 31-44
// as they came, all 14 characters with their blanks ("010458466     "), and
// goes back to the bank so; one typed (punctuated, "98.765-4", or shorter)
// goes as its digits, left-padded with zeros to 14. A CONTADEBITO of exactly
// 14 characters is taken for the bank's: what the return writes always is,
// and a typed one of 14 digits goes the same either way.
struct CadastroDebito
{
    QString agencia;
    QString conta;
};

// One charge of the run (AUXCOBRANCAS: CODIGO, BOLETO, VENCIMENTO, VALORTOTAL)
// with its customer's registration at the bank, none when there is none.
struct CobrancaDebito
{
    std::int64_t cliente = 0;
    QString boleto;
    QDate vencimento;
    Money valorTotal;
    std::optional<CadastroDebito> cadastro;
};

// A charge that the file does not carry, and why.
struct CobrancaDeixada
{
    std::size_t indice = 0; // its place among the charges given
    std::int64_t cliente = 0;
    QString boleto;
    QString motivo;
};

// The remittance made: where it goes, its NSA, its bytes, the records E with
// their total, and every charge left out of it.
struct RemessaDebito
{
    QString arquivo;
    int nsa = 0;
    QByteArray conteudo;
    int registrosE = 0;
    Money total;
    std::vector<CobrancaDeixada> deixadas;
};

// The next remittance number of the account: its last one plus one.
int NsaSeguinte(const ContaDebito &conta);

// The folder (a "/" added unless it ends with one), the name's prefix, the
// NSA left-padded with zeros to 4 digits (a longer one whole), ".", the
// extension.
QString NomeArquivoRemessa(const ContaDebito &conta, int nsa);

// Record A with its CR LF: "A", "1", the agreement code and the company's
// name in 20 positions each, the bank's code in 3 digits, its name in 20
// positions, the date (YYYYMMDD), the NSA in 6 digits, "04", "DÉBITO
// AUTOMÁTICO" and 52 blanks. Texts are cut or blank-filled to their
// positions; a bank code above 999, an NSA above 999999 or a text that
// Latin-1 cannot hold raise ErroRemessa.
QByteArray RegistroA(const ContaDebito &conta, const QString &razaoSocial, const QDate &data, int nsa);

// Record Z with its CR LF: "Z", the count of records of the file in 6
// digits, the total in cents in 17 digits, 126 blanks. A count above 999999
// or a total that does not fit raises ErroRemessa.
QByteArray RegistroZ(int registros, Money total);

// The remittance of the charges, in their order, with NSA NsaSeguinte(conta),
// dated `data` (the server's date). Each charge of a registered customer
// gives a record E: "E"; the customer's identification (a code above 99999
// as its digits, a smaller one left-padded with zeros to digitosCliente) in 25
// positions; the digits of the agency left-padded with zeros to 4; the
// customer's identification at the bank, as the bank sent it or padded
// (CadastroDebito); the due date (YYYYMMDD); the value in cents in 15 digits;
// "03"; the last six digits of the slip number (of BOLETO, the slip number
// or, after the slip was made, its identity "104B012345") in 60 positions;
// 20 blanks; "0". Record Z: "Z", the records of the file in 6 digits, the
// total of the records E in cents in 17 digits, 126 blanks.
//
// A charge whose record E would not hold it is left out and listed in
// `deixadas` with its reason: a customer without registration at the bank,
// an identification longer than 25 characters, an agency of more than 4
// digits or a typed account of more than 14, a charge without due date, a value
// that is negative, has more than two decimals or more than 15 digits in
// cents, a slip number without digits. A file that cannot hold its header or
// trailer raises ErroRemessa.
RemessaDebito GeraRemessa(const ContaDebito &conta, const QString &razaoSocial, const QDate &data,
                          const std::vector<CobrancaDebito> &cobrancas);

// Writes (replaces) a bank file whole, or raises ErroRemessa naming it and
// leaves what was there.
void GravaArquivoBanco(const QString &arquivo, const QByteArray &conteudo);

} // namespace dolvero::retaguarda
