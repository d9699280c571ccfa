#pragma once

#include "common/fb/Value.h"

#include <QString>
#include <QStringList>

class QIODevice;

#include <vector>

namespace dolvero::retaguarda {

// The catalogue transport script that one shop exports (EXPORTAPRODUTOS.SQL)
// and another imports: one statement a line, in four sections (products,
// laboratories, classes, subclasses), each closed by "COMMIT WORK;" when it
// has rows. Every line of a section is
//
//     UPDATE OR INSERT INTO LABORATORIOS(CODIGO, NOME) VALUES(15002, 'LAB. D''ANGELO');
//
// with its values written as literals: NULL; a price (the PRECO... columns)
// with two decimals and a point, half away from zero ("12.50"); any other
// number as its shortest text with a point ("12.5", "15002"); a date as
// 'M/D/YYYY'; a text quoted, its quotes doubled. Products come with their
// minimum and ideal stock or without them: two column lists.
//
// Both ends read the statements' shapes from here: the export writes them,
// the import accepts nothing else.

// The kind of value of a column in the script.
enum class TipoValorScript {
    Texto,
    Inteiro,
    Numero,
    Preco, // two decimals, half away from zero
    Data,
};

struct ColunaScript
{
    QString nome;
    TipoValorScript tipo;
};

// The statements of the script.
enum class FormaScript {
    ProdutosComEstoques,
    ProdutosSemEstoques,
    Laboratorios,
    Classes,
    Subclasses,
};

struct ComandoScript
{
    FormaScript forma;
    QString tabela;
    std::vector<ColunaScript> colunas;
    // What every line of it begins with: "UPDATE OR INSERT INTO
    // LABORATORIOS(CODIGO, NOME) VALUES(".
    QString inicio;
    // The same statement with a parameter for each column (":CODIGO"), as the
    // import runs it.
    QString comandoComParametros() const;
};

const ComandoScript &comandoScript(FormaScript forma);
// Every statement, the order the import applies them in: laboratories,
// classes and subclasses before the products that refer to them.
const std::vector<FormaScript> &ordemDeAplicacao();

// The line closing a section.
extern const QString CommitWork; // "COMMIT WORK;"

// The literal of a value. A value of a kind the script has no literal for
// raises std::invalid_argument.
QString literalScript(const fb::Value &valor, TipoValorScript tipo);
// The line of a row: the statement's columns taken from the row by name.
QString linhaScript(const ComandoScript &comando, const fb::Row &linha);

// A statement read from a script: its values, ready as parameters, the line
// it starts on (from 1) and its text.
struct ComandoLido
{
    FormaScript forma;
    int linha = 0;
    QString texto;
    std::vector<fb::Value> valores;
};

// A line that is none of the statements (or one whose values do not fit its
// columns), with the reason.
struct LinhaRecusada
{
    int linha = 0;
    QString motivo;
    QString texto;
};

struct ScriptLido
{
    std::vector<ComandoLido> comandos;
    std::vector<LinhaRecusada> recusadas;
};

// Reads a script: the statements above, "COMMIT WORK;" and blank lines (any
// other line is refused). A quoted text may hold line breaks; the line after
// a refused one is read afresh.
ScriptLido leScript(const QString &texto);
// The same, read a line at a time from the device (Latin-1): the text is not
// held whole, only the statements read.
ScriptLido leScript(QIODevice &script);

} // namespace dolvero::retaguarda
