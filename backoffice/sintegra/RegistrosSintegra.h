#pragma once

#include <QString>
#include <QStringList>

// The lines of the Sintegra file as the Sintegra library writes them: every
// record 126 characters of Latin-1 text, without a line end, laid out by the
// manual of Convênio ICMS 57/95 (the 88 records of MG by Anexo VII of
// RICMS/MG, those of MS by Subanexo I of Anexo XVIII of RICMS/MS).
//
// Numeric fields are right-aligned and zero-filled, with implied decimals
// (quantities 3; money, rates and base reduction 2; counters 0); a CPF takes
// zeros on its left in a CNPJ field. Text fields are left-aligned,
// blank-filled and cut. Dates are written AAAAMMDD, a month and year MMAAAA.
// An empty value is blanks or zeros, except in the required fields (dates,
// model, invoice numbers, CFOP, product code).
//
// A value that cannot be laid out refuses the record: the result is "-", two
// digits (the code below), a blank, then the message the form shows, which
// names the record and the field.
namespace dolvero::sintegra {

// The codes of a refusal. 07 (a value the binding would not pass) and 10 (no
// library, or no such export) are the binding's, UFuncoesSintegra.
enum class Recusa {
    Obrigatorio = 1,        // a required field is empty
    DataInvalida = 2,       // not a date (31/02/2024), or not a month and year
    Negativo = 3,           // a negative number in an unsigned field
    LargoDemais = 4,        // more digits than the field holds
    NaoNumerico = 5,        // a numeric field that holds no number
    CnpjAlfanumerico = 6,   // a CNPJ with letters, which the layout cannot hold
    SemRegistro10 = 8,      // a type-90 line asked for before the type 10
    SemLinha90 = 9,         // past the last type-90 line
    FalhaInterna = 99,      // anything else
};

// The text of a refusal: "-", the code in two digits, a blank, the message.
QString recusa(Recusa codigo, const QString &mensagem);

// One record. `registro` names the export without "Registro" ("10", "50",
// "60M", "88SME_MG", ...), `valores` its values in the export's order. The
// line, or the refusal; the line is counted for the type-90 totals.
QString registro(const char *registro, const QStringList &valores);

// Forgets the lines counted so far (a new file).
void inicia();

// The type-90 line of the index (from 0): "90", the CNPJ and registration of
// the type 10, then a pair (type, count of lines) per type written other
// than 10, 11 and 90, in type order (the 60 subtypes counted as 60, 61R as
// 61), then 99 with every line of the file, the 90 lines included: nine
// pairs a line at most, blanks to the 125th character and the number of 90
// lines at the 126th. Past the last line, the refusal SemLinha90.
QString registro90(int indice);

} // namespace dolvero::sintegra
