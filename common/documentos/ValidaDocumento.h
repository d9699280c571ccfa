#pragma once

#include <QString>
#include <QStringView>

// Checks of the Brazilian document numbers that the forms of both programs
// validate: CPF, CNPJ, the state abbreviation and the state registration
// (inscrição estadual). The characters ".", "/" and "-" of a typed number are
// ignored and blanks around it too; a number with fewer characters than its
// document is taken with zeros on its left.
namespace dolvero::documentos {

// The outcome of a check: the message to show, empty when the number is valid.
struct Validacao {
    QString mensagem;
    bool valido() const { return mensagem.isEmpty(); }
};

// Eleven digits with their two check digits; a digit repeated eleven times is refused.
// Message: "CPF inválido!!!".
Validacao validaCPF(QStringView cpf);

// Twelve characters and two check digits. The twelve are digits or, in the
// alphanumeric CNPJ issued since July 2026, capital letters too, each counting
// as its code minus 48 in the check digits; the check digits are digits. A
// digit repeated fourteen times, lower-case letters and other characters are
// refused. Message: "CNPJ inválido!!!".
Validacao validaCNPJ(QStringView cnpj);

// One of the 27 state abbreviations, in capitals. Message: "Estado inválido!!!".
Validacao validaUF(QStringView uf);

// The registration by the rule of the state `uf`; "ISENTO", in any case,
// is accepted for every state. Message: "Inscrição estadual inválida para o
// estado SP!!!" (with the state), or that of validaUF when the state is not one.
Validacao validaInscricaoEstadual(QStringView inscricao, QStringView uf);

// The registration as its state writes it ("110042490114" of SP:
// "110.042.490.114"), its zeros on the left put back. "ISENTO", in any case,
// and a registration that validaInscricaoEstadual refuses come back as they
// came.
QString formataInscricaoEstadual(QStringView inscricao, QStringView uf);

} // namespace dolvero::documentos
