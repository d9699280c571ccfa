#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace dolvero {

class Consulta;
class ModuloDados;

// One dataset of a program, described once as data: what it selects, how a
// register searches it, the table it writes with its key, the generator of
// new keys, the transaction it reads in and its record rules. Each window
// makes its own dataset from the definition (ModuloDados::cria), so that no
// two windows edit one; the data module makes one for what it reads itself.
// A definition stands in the Consultas file of its area, beside the forms
// that use it, with its columns named once as constants of the area's
// header, so that the compiler checks the name of a column a form gives:
//
//     namespace colunas::TBSecao {
//     inline constexpr Coluna Codigo{u"CODIGO"};
//     inline constexpr Coluna Secao{u"SECAO"};
//     } // namespace colunas::TBSecao
//
//     const DefinicaoConsulta TBSecao{
//         .nome = "TBSecao",
//         .selecao = "SELECT CODIGO, SECAO FROM SECAO",
//         .pesquisa = {.parametro = "SECAO", .codigo = "CODIGO", .nome = "SECAO"},
//         .ordem = "ORDER BY SECAO",
//         .tabela = "SECAO",
//         .chave = {"CODIGO"},
//         .gerador = {"CODIGO", "GEN_SECAO_ID"}};
//
// A window then writes `secoes.setCampo(colunas::TBSecao::Secao, nome)`.
// The selection names every column once (a post reads its row again through
// the selection as a derived table) and shows the key's columns under their
// own names, so that rows are kept by their key.
// The name of a column of a dataset, a constant beside the dataset's
// definition (see DefinicaoConsulta). It stands wherever a column's name is
// taken, as a QString or a QStringView, without copying its text.
class Coluna
{
public:
    template <qsizetype N>
    consteval Coluna(const char16_t (&nome)[N])
        : nome_(nome, N - 1)
    {
    }

    constexpr QStringView vista() const { return nome_; }
    constexpr operator QStringView() const { return nome_; }
    operator QString() const { return QString::fromRawData(reinterpret_cast<const QChar *>(nome_.utf16()), nome_.size()); }

private:
    QStringView nome_;
};

struct DefinicaoConsulta
{
    // Where the rows are read.
    enum class Leitura {
        // In the module's read-only read-committed transaction, which holds
        // nothing back on the server however long a cursor stays open: grids,
        // searches and look-ups. Posts and deletes still write in the
        // read-write transaction (while that one is explicit, readings
        // happen in it, to show its work).
        SomenteLeitura,
        // In the transaction it writes in: free statements, and queries that
        // may run a procedure that writes.
        Gravacao,
    };

    // The search of a register: the text typed fills `parametro`. With
    // `codigo` and `nome` the WHERE is made here: the code equal to the text
    // (an integer code as it is written) or the name beginning with it
    // (ConfiguraPesquisa may turn that into "containing"). Without them the
    // WHERE lines of the definition hold the parameter.
    struct Pesquisa
    {
        QString parametro = {};
        QString codigo = {};
        QString nome = {};
    };

    // A record rule: run once on every dataset made from the definition,
    // it sets the dataset's handlers (BeforePost, AfterPost...) with the
    // module they may need.
    using Regras = void (*)(Consulta &consulta, ModuloDados &modulo);

    QString nome;
    QString selecao;
    Pesquisa pesquisa = {};
    QStringList where = {};
    QString ordem = {};
    // The table posts write and the columns that find its rows; none: the
    // dataset only reads (or runs a statement).
    QString tabela = {};
    QStringList chave = {};
    // A column of the key filled from a generator: a new row takes the
    // generator's next value when it is posted, or at insere() with
    // `aoInserir`.
    struct Gerador
    {
        QString coluna = {};
        QString nome = {};
        bool aoInserir = false;
    };
    Gerador gerador = {};
    Leitura leitura = Leitura::SomenteLeitura;
    Regras regras = nullptr;

    // The WHERE lines: those made for the search and those given.
    QStringList linhasWhere() const;
};

} // namespace dolvero
