#pragma once

#include "common/dinheiro/Money.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dolvero::retaguarda {

// The price table TABELA.TXT: one medicine a line, fixed columns counted from
// 1, single-byte Latin-1 text. Each price is 11 digits of cents.

// The price triple of one ICMS rate: the sale price, the cost and the price
// of one fraction of the pack.
struct TriploPrecos
{
    Money venda;
    Money custo;
    Money fracao;
};

// Every column of a line that the program reads.
struct LinhaAbcfarma
{
    int numero = 0;        // line of the file, from 1
    std::int64_t codLabor = 0; // 11-16
    QString nomeLabor;     // 17-46, trimmed, upper case
    QString nomeProduto;   // 47-91, trimmed, upper case
    QString apresentacao;  // 92-136, trimmed, upper case
    TriploPrecos icms18;   // 137-169
    TriploPrecos icms17;   // 170-202
    TriploPrecos icms12;   // 203-235
    int fracoes = 0;       // 236-238; what is not a number counts as 0
    QString codBarras;     // 253-265, as it stands
    QString generico;      // 266-268, upper case ("GEN" for a generic)
    QString lista;         // 269, trimmed, upper case
    QString prAtivo;       // 270-399, trimmed, upper case
    TriploPrecos icms19;   // 400-432
    TriploPrecos zonaFranca; // 433-465
};

// The shortest line that holds every column.
constexpr int TamanhoMinimoLinha = 465;

// The price options of the form, in the order of its radio group.
enum class OpcaoPreco {
    Aliquota18,
    Aliquota17,
    Aliquota12,
    Aliquota19,
    ZonaFranca,
    MinasGerais, // the 12% triple for a generic, the 18% triple for the others
};

// A line that cannot be read: its number, the column and why. No line of the
// file has been taken when this is raised.
class ErroTabelaAbcfarma : public std::runtime_error
{
public:
    ErroTabelaAbcfarma(int linha, QString campo, const QString &texto)
        : std::runtime_error(texto.toStdString()), linha_(linha), campo_(std::move(campo))
    {
    }
    int linha() const { return linha_; }
    const QString &campo() const { return campo_; }

private:
    int linha_;
    QString campo_;
};

// Cuts one line (without its line end). Raises ErroTabelaAbcfarma for a line
// too short for its columns, a text that is not Latin-1 (a UTF-8 or UTF-16
// file shifts the columns) and a laboratory code or price that is not a
// number.
LinhaAbcfarma leLinhaAbcfarma(const QByteArray &linha, int numero);

// Reads every line of the file before any of them is used, so that a bad
// line stops the reading with nothing taken. Empty lines are skipped; CR LF
// and LF ends are both taken. Raises ErroTabelaAbcfarma (line 0 when the
// file cannot be opened).
std::vector<LinhaAbcfarma> leTabelaAbcfarma(const QString &arquivo);

// What PROC_ABCFARMA receives for a line.
struct ValoresAbcfarma
{
    Money prCusto;          // the cost of the pack
    Money lucro;            // margin on the cost of one unit sold, in percent
    Money prVenda;          // the price of one unit sold (a fraction when fractioned)
    Money precoVendaGlobal; // the third field of the triple
    int fracionamento = 0;  // fractions of the pack; 0 when not fractioned
};

// The registered fraction count of a product (its FRACIONAMENTO when greater
// than 1); nothing when the product does not exist or is not fractioned.
using FracionamentoCadastrado = std::function<std::optional<int>(const QString &codigo)>;

// The values of a line for the chosen option:
// - cost = second field; sale = first field, or the third when the line's
//   fraction count n is not 0;
// - when n is 0 and the product is registered with more than one fraction,
//   n becomes that count and the sale price the first field divided by n,
//   to cents, ties to even;
// - margin 0 when sale or cost is below 0,01; otherwise (sale - cost) x 100 /
//   cost for n = 0 and (sale - cost / n) x 100 / (cost / n) for n > 0,
//   computed exactly and rounded to four decimals, ties to even.
ValoresAbcfarma calculaValoresAbcfarma(const LinhaAbcfarma &linha, OpcaoPreco opcao,
                                       const FracionamentoCadastrado &fracionamento);

// The triple the option takes from the line.
const TriploPrecos &triploDaOpcao(const LinhaAbcfarma &linha, OpcaoPreco opcao);

} // namespace dolvero::retaguarda
