#pragma once

#include <QString>

#include <stdexcept>

namespace dolvero {

class ConfCaixa;

namespace fb {
class Attachment;
}

// The terminal a computer is: its number, kept in ConfCaixa.ini and shared by
// both programs of the computer, and its registration key, "S" followed by
// the number ("S7"), stored as SERIALHD of its row in KSAUT. The start-up
// reads it once; the windows and routines that write the terminal's rows
// (CAIXA, TERMINAL) are given this value, never read the file again.
struct Terminal
{
    int caixa = 0;
    QString registro;

    static Terminal deNumero(int caixa);
};

// Raised when the number drawn for a new terminal cannot be kept in
// ConfCaixa.ini. The message, meant for the operator, names the file.
class FalhaNumeroTerminal : public std::runtime_error
{
public:
    explicit FalhaNumeroTerminal(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem)
    {
    }

    const QString &mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The terminal's number. `gravado` is what ConfCaixa.ini held when the
// start-up read it (confCaixa.idCaixa(), read once); when it held none (0),
// the next value of GEN_KSAUT_ID is drawn and written back into the file.
// When it cannot be written, FalhaNumeroTerminal is raised: the program must
// stop rather than run under a number that no later start would find again.
// The start-up keeps the value and hands it to what works for the terminal.
Terminal numeroDoTerminal(fb::Attachment &conexao, ConfCaixa &confCaixa, int gravado);

// Makes sure KSAUT holds the terminal's row. The row is looked up by its
// number (CAIXA, the table's key); only when there is none is one inserted,
// with SERIALHD = the registration key, and committed. A row of the number
// under another key is the terminal's all the same and is left as it is.
// Returns true when a row was inserted.
bool registraTerminal(fb::Attachment &conexao, const Terminal &terminal);

} // namespace dolvero
