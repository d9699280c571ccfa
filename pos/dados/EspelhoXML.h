#pragma once

#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "common/fb/Value.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <vector>

namespace dolvero::pos {

class TDatacliente;

// The copy of the terminal's open work kept beside the program: the items
// of the sale in progress, its cheques, cards and instalments, and the till
// session, each table in an XML file of its own (UTF-8), rewritten whole
// after every change. It is what the terminal takes along to its local copy
// of the database when the server stops answering (EntraModoOffline).
//
// A file holds the table's rows and, in each row, one element per column
// that is not NULL:
//     <ESPELHO TABELA="AUXVENDAS">
//       <LINHA><SEQUENCIAL>12</SEQUENCIAL><PRODUTO>DIPIRONA 500 MG</PRODUTO>
//         <QUANTIDADE>2.000</QUANTIDADE><DATA>2024-05-10</DATA>...</LINHA>
//     </ESPELHO>
// Numbers are exact decimal text with the column's decimals (never a
// binary fraction), dates ISO 8601, texts whole.

// The table codes: 0 the four work tables (not the session), 1 AUXVENDAS,
// 2 AUXCHEQUES, 3 AUXCARTAO, 4 AUXPARCELAMENTO, 5 the till session.
enum CodigoEspelho {
    EspelhoTrabalho = 0,
    EspelhoVendas = 1,
    EspelhoCheques = 2,
    EspelhoCartao = 3,
    EspelhoParcelamento = 4,
    EspelhoSessao = 5,
};

// One mirror file: its table, file name and columns with their kinds.
struct TabelaEspelho
{
    enum class Tipo { Inteiro, Texto, Numero, Data, Momento };
    struct Campo
    {
        const char *nome;
        Tipo tipo;
    };
    int codigo;
    QString tabela;
    QString arquivo;
    std::vector<Campo> campos;
};

// The five files, by code (1 to 5).
const TabelaEspelho &tabelaEspelho(int codigo);

// A mirror file that cannot be read or does not hold what its table has.
class EspelhoInvalido : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes for the rows (of the table's columns, any others left out).
QByteArray escreveEspelho(const TabelaEspelho &tabela, const std::vector<fb::Row> &linhas);
// The rows of a file's bytes, with every column of the table (NULL where the
// file has no element). Raises EspelhoInvalido naming the file and the fault.
std::vector<fb::Row> leEspelho(const TabelaEspelho &tabela, const QByteArray &conteudo);

// Writes the mirror of the table code (0 to 5) for the data module's
// terminal, reading the rows the database holds now; nothing at all while
// RecarregandoEspelho is set, and no work table without a terminal. Codes 1 to 4 write their table (0 all
// four), whether or not a dataset over it is open; 5 writes the current row of
// TBSessaoCaixa (or of `sessao`, a row of that table). Each file is replaced
// whole (a temporary file flushed and renamed over it), also when the table
// has no rows. A file that cannot be written raises, naming it.
void GravaEspelhoXML(TDatacliente &dm, int codigo, const fb::Row *sessao = nullptr);

// Loads the mirror into the database of the connection, in the transaction
// given, for the terminal: the terminal's work rows are deleted (with mode 0
// its open till session too) and the rows of each file that exists are
// inserted, AUXVENDAS with new SEQUENCIAL values; the session file's rows
// replace the rows of their key. RecarregandoEspelho is set meanwhile.
// Raises on a file that cannot be read and on any failed statement: the
// caller rolls back.
void RecarregaEspelhoXML(TDatacliente &dm, int modo, fb::Transaction &transacao, int terminal);

// The mirror written after a post, delete or commit (GravaEspelhoXML). The
// database's work stands whatever happens to the file: a mirror that cannot
// be written is reported on its own, to the program's error handler, once
// the operation under way has finished (an item is registered whole, with
// its total and counter, before the operator reads about the file).
void GravaEspelhoAposGravacao(TDatacliente &dm, int codigo, const fb::Row *sessao = nullptr);

} // namespace dolvero::pos
