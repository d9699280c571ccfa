/*
 * Turns the fixed-column price table into LinhaAbcfarma records and works out cost, sale price and
 * margin for a chosen ICMS option. leTabelaAbcfarma loads the file, splits it at line feeds and
 * passes each non-empty line to leLinhaAbcfarma, which checks encoding and length before it cuts
 * columns by position. calculaValoresAbcfarma is a separate step on one parsed line: it takes a
 * triple through triploDaOpcao and may ask the caller's callback for a fraction count. A bad line
 * leaves as ErroTabelaAbcfarma, and no state is kept between calls.
 */
#include "backoffice/precos/TabelaAbcfarma.h"

#include "common/dinheiro/FixedPoint.h"
#include "common/texto/Latin1.h"

#include <QFile>

namespace dolvero::retaguarda {

namespace {

// A column: first position (from 1), width and its name in messages.
struct ColunaTabela
{
    int inicio;
    int largura;
    const char *nome;
};

// Column positions count from 1 and mid counts from 0, hence the - 1: {11, 6} takes bytes 10 to
// 15. Past the end of the line mid gives a shorter or empty piece, which is why leLinhaAbcfarma
// checks the length first.
QByteArray corta(const QByteArray &linha, const ColunaTabela &coluna)
{
    return linha.mid(coluna.inicio - 1, coluna.largura);
}

// Upper case within Latin-1: a letter whose capital Latin-1 cannot hold
// (ÿ, µ, ß) stays as it is.
QString maiusculas(const QString &texto)
{
    QString saida = texto;
    for (QChar &c : saida) {
        const QChar maiuscula = c.toUpper();
        if (maiuscula.unicode() <= 0xFF)
            c = maiuscula;
    }
    return saida;
}

QString texto(const QByteArray &linha, const ColunaTabela &coluna)
{
    return maiusculas(QString::fromLatin1(corta(linha, coluna)).trimmed());
}

// The last position is inclusive: {11, 6} reads "posições 11 a 16".
QString descricao(const ColunaTabela &coluna)
{
    return QStringLiteral("%1 (posições %2 a %3)")
        .arg(QString::fromUtf8(coluna.nome))
        .arg(coluna.inicio)
        .arg(coluna.inicio + coluna.largura - 1);
}

// The digits of a column, blanks around them allowed; nothing when it holds
// anything else or nothing at all.
std::optional<std::int64_t> numero(const QByteArray &linha, const ColunaTabela &coluna)
{
    // Only the outer blanks go: " 123 " gives 123, while "12 3", "-5" and "1,5" give nothing.
    const QByteArray campo = corta(linha, coluna).trimmed();
    if (campo.isEmpty())
        return std::nullopt;
    std::int64_t valor = 0;
    for (char c : campo) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // No overflow check is made: the widest column read through here has 11 digits, far below
        // the limit of std::int64_t. A column of 19 digits or more would need one.
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

std::int64_t numeroObrigatorio(const QByteArray &linha, int numeroLinha, const ColunaTabela &coluna)
{
    if (const auto valor = numero(linha, coluna))
        return *valor;
    throw ErroTabelaAbcfarma(numeroLinha, QString::fromUtf8(coluna.nome),
                             QStringLiteral("Linha %1 da tabela de preços: o campo %2 não é um número: \"%3\"!!!")
                                 .arg(numeroLinha)
                                 .arg(descricao(coluna), QString::fromLatin1(corta(linha, coluna))));
}

// Reads three adjacent fields of 11 digits in the order sale, cost, fraction: from 137 they start
// at 137, 148 and 159.
TriploPrecos triplo(const QByteArray &linha, int numeroLinha, int inicio, const char *aliquota)
{
    // ColunaTabela keeps only a pointer to its name, so these arrays must live until the loop
    // ends.
    const QByteArray nomes[3] = {QByteArray("Preço de venda ") + aliquota, QByteArray("Preço de custo ") + aliquota,
                                 QByteArray("Preço da fração ") + aliquota};
    Money valores[3];
    for (int i = 0; i < 3; ++i) {
        const std::int64_t centavos = numeroObrigatorio(linha, numeroLinha, {inicio + 11 * i, 11, nomes[i].constData()});
        valores[i] = Money::fromScaled(centavos, 2, Rounding::HalfEven); // exact: cents
    }
    return {valores[0], valores[1], valores[2]};
}

} // namespace

LinhaAbcfarma leLinhaAbcfarma(const QByteArray &linha, int numeroLinha)
{
    // A UTF-8 or UTF-16 file shifts the columns.
    if (!isLatin1Line(linha))
        throw ErroTabelaAbcfarma(
            numeroLinha, QStringLiteral("codificação"),
            QStringLiteral("Linha %1 da tabela de preços: o texto não está na codificação Latin-1 (ISO-8859-1) "
                           "da tabela!!!")
                .arg(numeroLinha));
    // One byte is one character once the encoding check has passed. Longer lines are accepted and
    // whatever follows the last column is ignored.
    if (linha.size() < TamanhoMinimoLinha)
        throw ErroTabelaAbcfarma(numeroLinha, QStringLiteral("tamanho"),
                                 QStringLiteral("Linha %1 da tabela de preços: a linha tem %2 caracteres e deveria ter "
                                                "pelo menos %3!!!")
                                     .arg(numeroLinha)
                                     .arg(linha.size())
                                     .arg(TamanhoMinimoLinha));

    LinhaAbcfarma l;
    l.numero = numeroLinha;
    l.codLabor = numeroObrigatorio(linha, numeroLinha, {11, 6, "Código do laboratório"});
    l.nomeLabor = texto(linha, {17, 30, ""});
    l.nomeProduto = texto(linha, {47, 45, ""});
    l.apresentacao = texto(linha, {92, 45, ""});
    l.icms18 = triplo(linha, numeroLinha, 137, "(18%)");
    l.icms17 = triplo(linha, numeroLinha, 170, "(17%)");
    l.icms12 = triplo(linha, numeroLinha, 203, "(12%)");
    // Unlike the code and the prices, a blank or non-numeric count does not stop the reading: it
    // becomes 0, which calculaValoresAbcfarma takes as not fractioned.
    l.fracoes = int(numero(linha, {236, 3, ""}).value_or(0));
    // Not trimmed: the callback of calculaValoresAbcfarma receives the code with any blanks it has
    // here.
    l.codBarras = QString::fromLatin1(corta(linha, {253, 13, ""}));
    // The upper case matters to triploDaOpcao, which compares with "GEN" exactly.
    l.generico = maiusculas(QString::fromLatin1(corta(linha, {266, 3, ""})));
    l.lista = texto(linha, {269, 1, ""});
    l.prAtivo = texto(linha, {270, 130, ""});
    l.icms19 = triplo(linha, numeroLinha, 400, "(19%)");
    l.zonaFranca = triplo(linha, numeroLinha, 433, "(Zona Franca de Manaus)");
    return l;
}

std::vector<LinhaAbcfarma> leTabelaAbcfarma(const QString &arquivo)
{
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw ErroTabelaAbcfarma(0, QString(),
                                 QStringLiteral("Não foi possível abrir a tabela de preços %1: %2!!!")
                                     .arg(arquivo, entrada.errorString()));
    const QByteArray conteudo = entrada.readAll();
    std::vector<LinhaAbcfarma> linhas;
    // One more than the line feeds, as the last line may have none; blank lines only make this an
    // overestimate.
    linhas.reserve(std::size_t(conteudo.count('\n') + 1));
    int numeroLinha = 0;
    qsizetype inicio = 0;
    while (inicio < conteudo.size()) {
        qsizetype fim = conteudo.indexOf('\n', inicio);
        // A last line without a line feed runs to the end of the content; inicio then passes the
        // size and the loop stops.
        if (fim < 0)
            fim = conteudo.size();
        QByteArray linha = conteudo.mid(inicio, fim - inicio);
        inicio = fim + 1;
        // Counted before empty lines are skipped, so the number in an error message is the line's
        // real place in the file.
        ++numeroLinha;
        // Must come before the empty test, so that a line holding only CR LF is skipped instead of
        // failing on its length.
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (linha.isEmpty())
            continue;
        linhas.push_back(leLinhaAbcfarma(linha, numeroLinha));
    }
    return linhas;
}

const TriploPrecos &triploDaOpcao(const LinhaAbcfarma &linha, OpcaoPreco opcao)
{
    switch (opcao) {
    case OpcaoPreco::Aliquota18:
        return linha.icms18;
    case OpcaoPreco::Aliquota17:
        return linha.icms17;
    case OpcaoPreco::Aliquota12:
        return linha.icms12;
    case OpcaoPreco::Aliquota19:
        return linha.icms19;
    case OpcaoPreco::ZonaFranca:
        return linha.zonaFranca;
    case OpcaoPreco::MinasGerais:
        return linha.generico == QLatin1String("GEN") ? linha.icms12 : linha.icms18;
    }
    // Reached only by a value outside the enumeration, which is treated as the 18% option.
    return linha.icms18;
}

ValoresAbcfarma calculaValoresAbcfarma(const LinhaAbcfarma &linha, OpcaoPreco opcao,
                                       const FracionamentoCadastrado &fracionamento)
{
    const TriploPrecos &precos = triploDaOpcao(linha, opcao);
    ValoresAbcfarma v;
    v.prCusto = precos.custo;
    v.precoVendaGlobal = precos.fracao;
    v.fracionamento = linha.fracoes;
    v.prVenda = linha.fracoes != 0 ? precos.fracao : precos.venda;

    // The line's own count wins; the registration is asked only when the line has none. An empty
    // callback is allowed and skips the lookup.
    if (v.fracionamento == 0 && fracionamento) {
        if (const auto cadastrado = fracionamento(linha.codBarras); cadastrado && *cadastrado > 1) {
            v.fracionamento = *cadastrado;
            // The pack's price in cents over the fractions, to cents, ties to even.
            const std::int64_t centavos = v.prVenda.toScaled(2, Rounding::HalfEven);
            // prVenda still holds the pack's price here, since the line's count is 0: 10,00 over 3
            // gives 3,33, and 0,25 over 2 is a tie at 12,5 cents that goes to 0,12.
            v.prVenda = Money::fromScaled(fixedpoint::divide(centavos, v.fracionamento, Rounding::HalfEven), 2,
                                          Rounding::HalfEven);
        }
    }

    const Money centavo = Money::fromScaled(1, 2, Rounding::HalfEven);
    // Also keeps a zero cost from becoming the divisor of the margin below.
    if (v.prVenda < centavo || v.prCusto < centavo) {
        v.lucro = Money();
        return v;
    }
    // (sale x n - cost) x 100 / cost, n = 1 when not fractioned: the same as
    // (sale - cost / n) x 100 / (cost / n) without rounding cost / n first.
    const std::int64_t n = v.fracionamento > 0 ? v.fracionamento : 1;
    const Money diferenca = v.prVenda * n - v.prCusto;
    // The raw values share one scale, which cancels in the division, so the factor puts it back
    // along with the 100 of the percentage. With cost 8,00, n = 3 and sale 3,33 the difference is
    // 1,99 and the margin 24,875.
    v.lucro = diferenca.mulDiv(100 * fixedpoint::pow10(Money::Decimals), v.prCusto.raw(), Rounding::HalfEven);
    return v;
}

} // namespace dolvero::retaguarda
