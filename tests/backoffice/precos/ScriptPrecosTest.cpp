/*
 * Checks the price script in both directions: values written as SQL literals, the fixed statements
 * with their column lists, and script text read back into typed values. Reading is judged by what
 * leScript returns, comandos for the statements taken and recusadas for the lines refused, both
 * with line numbers counted from 1. A line that strays from a known statement must be refused
 * whole and must not disturb the line after it. The last test reads the same texts once from a
 * device and once as a string, and compares the two results through descreve.
 */
#include "backoffice/precos/ScriptPrecos.h"

#include <QBuffer>
#include <QDate>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

using T = TipoValorScript;

TEST(ScriptPrecos, EveryValueIsWrittenAsTheLiteralOfItsKind)
{
    // A Numeric is an unscaled integer with its count of decimals, so {125000, 4} is 12.5 and {-5,
    // 3} is -0.005. Dates are written month first without leading zeros: 7 March 2026 gives
    // 3/7/2026. An empty Value gives NULL, but a null QString is still a text and gives two
    // quotes.
    const struct
    {
        fb::Value valor;
        // The kind decides the form, not the value alone: 12.5 is written 12.50 as Preco and 12.5
        // as Numero.
        T tipo;
        // UTF-8 bytes, so the comparison goes through fromUtf8; read as Latin-1, the Ó of PÓ would
        // become two characters.
        const char *literal;
    } casos[] = {
        {fb::Value{}, T::Preco, "NULL"},
        {fb::Value{}, T::Texto, "NULL"},
        {fb::Numeric{125000, 4}, T::Preco, "12.50"},
        {fb::Numeric{123450, 4}, T::Preco, "12.35"},   // half away from zero
        {fb::Numeric{-123450, 4}, T::Preco, "-12.35"},
        {fb::Numeric{123449, 4}, T::Preco, "12.34"},
        {fb::Numeric{0, 4}, T::Preco, "0.00"},
        {fb::Numeric{125000, 4}, T::Numero, "12.5"},   // shortest text
        {fb::Numeric{300000, 4}, T::Numero, "30"},
        {fb::Numeric{-5, 3}, T::Numero, "-0.005"},
        {fb::Numeric{0, 3}, T::Numero, "0"},
        {std::int64_t(15002), T::Inteiro, "15002"},
        {QDate(2026, 3, 7), T::Data, "'3/7/2026'"},
        {QDate(2026, 12, 25), T::Data, "'12/25/2026'"},
        {QStringLiteral("LAB. D'ANGELO"), T::Texto, "'LAB. D''ANGELO'"},
        {QStringLiteral("''"), T::Texto, "''''''"},
        {QStringLiteral("PÓ"), T::Texto, "'PÓ'"},
        {QString(), T::Texto, "''"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(literalScript(c.valor, c.tipo), QString::fromUtf8(c.literal)) << c.literal;
    // Raw bytes have no literal as Texto, so the call must throw instead of putting something
    // doubtful into a script.
    EXPECT_THROW(literalScript(QByteArray("x"), T::Texto), std::invalid_argument);
}

TEST(ScriptPrecos, TheStatementsKeepTheColumnListsOfTheFile)
{
    // The form without stocks has two columns fewer, so the two product statements cannot share
    // one list of values.
    EXPECT_EQ(comandoScript(FormaScript::ProdutosComEstoques).colunas.size(), 32u);
    EXPECT_EQ(comandoScript(FormaScript::ProdutosSemEstoques).colunas.size(), 30u);
    // The blank before the comma after SENHALIBERACAO belongs to the statement. The reading tests
    // use the same spelling, so tidying it here would break the match.
    EXPECT_EQ(comandoScript(FormaScript::Subclasses).inicio,
              QStringLiteral("UPDATE OR INSERT INTO SUBSECAO(CODIGO, NOME, SECAO, DESCONTOMAXIMO, SENHALIBERACAO , "
                             "COMISSAO, NAOATUALIZA, ALTERAPRECOENTRADA) VALUES("));
    // Every statement's own column list matches the names of its columns.
    for (FormaScript forma : ordemDeAplicacao()) {
        const ComandoScript &comando = comandoScript(forma);
        QStringList nomes;
        for (const ColunaScript &coluna : comando.colunas)
            nomes << coluna.nome;
        // The first section takes what lies between the first and the second opening bracket, the
        // next one cuts it at the closing bracket: "T(A, B) VALUES(" gives "A, B) VALUES" and then
        // "A, B".
        QString lista = comando.inicio.section(QLatin1Char('('), 1, 1).section(QLatin1Char(')'), 0, 0);
        // Evens out the blank before a comma, which the joined names do not have.
        lista.replace(QStringLiteral(" ,"), QStringLiteral(","));
        EXPECT_EQ(lista, nomes.join(QStringLiteral(", "))) << comando.tabela.toStdString();
    }
}

TEST(ScriptPrecos, ReadsTheExportsStatementsWithTheirValues)
{
    const QString texto = QStringLiteral(
        "UPDATE OR INSERT INTO LABORATORIOS(CODIGO, NOME) VALUES(15002, 'LAB. D''ANGELO');\r\n"
        "COMMIT WORK;\r\n"
        "\r\n"
        "UPDATE OR INSERT INTO SUBSECAO(CODIGO, NOME, SECAO, DESCONTOMAXIMO, SENHALIBERACAO , COMISSAO, NAOATUALIZA, "
        "ALTERAPRECOENTRADA) VALUES(7, 'LINHA 1\r\nLINHA 2', 3, 12.5, '0', NULL, 'N', 'Y');\r\n"
        "UPDATE OR INSERT INTO SECAO(CODIGO, SECAO) VALUES(-3, 'X');\r\n");
    const ScriptLido lido = leScript(texto);
    EXPECT_TRUE(lido.recusadas.empty());
    // Fatal on purpose, since the checks below index the three commands.
    ASSERT_EQ(lido.comandos.size(), 3u);
    EXPECT_EQ(lido.comandos[0].forma, FormaScript::Laboratorios);
    EXPECT_EQ(lido.comandos[0].linha, 1);
    EXPECT_EQ(lido.comandos[0].valores, (std::vector<fb::Value>{std::int64_t(15002), QStringLiteral("LAB. D'ANGELO")}));
    EXPECT_EQ(lido.comandos[0].texto,
              QStringLiteral("UPDATE OR INSERT INTO LABORATORIOS(CODIGO, NOME) VALUES(15002, 'LAB. D''ANGELO');"));
    // A text over two lines; the line after it is counted on.
    EXPECT_EQ(lido.comandos[1].forma, FormaScript::Subclasses);
    // A statement over several lines carries the number of the line it starts on.
    EXPECT_EQ(lido.comandos[1].linha, 4);
    EXPECT_EQ(lido.comandos[1].valores[1], fb::Value(QStringLiteral("LINHA 1\r\nLINHA 2")));
    // 12.5 keeps the one decimal it was written with, as 125 with scale 1, and does not pass
    // through a floating-point number.
    EXPECT_EQ(lido.comandos[1].valores[3], fb::Value(fb::Numeric{125, 1}));
    EXPECT_EQ(lido.comandos[1].valores[5], fb::Value{});
    EXPECT_EQ(lido.comandos[2].linha, 6);
    EXPECT_EQ(lido.comandos[2].valores[0], fb::Value(std::int64_t(-3)));
}

TEST(ScriptPrecos, RefusesEveryLineThatIsNotOneOfTheStatementsAsWritten)
{
    const QString lab = QStringLiteral("UPDATE OR INSERT INTO LABORATORIOS(CODIGO, NOME) VALUES(");
    const QString secao = QStringLiteral("UPDATE OR INSERT INTO SECAO(CODIGO, SECAO) VALUES(");
    // Each case breaks one rule: another verb or table, a changed column list, lower case,
    // something after the closing bracket, no semicolon, too few or too many values, a value of
    // the wrong kind, an open quote or an expression in place of a literal. The number of twenty
    // nines is beyond a 64-bit integer, whose largest value is 9223372036854775807. COMMIT is
    // taken only in the form COMMIT WORK.
    const QString casos[] = {
        QStringLiteral("DELETE FROM PRODUTOS;"),
        QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = 0;"),
        QStringLiteral("UPDATE OR INSERT INTO FUNCIONARIOS(CODIGO, NOME) VALUES(1, 'X');"),
        QStringLiteral("UPDATE OR INSERT INTO LABORATORIOS(CODIGO, NOME, DATAULTIMAALTERACAO) VALUES(1, 'X', NULL);"),
        QStringLiteral("update or insert into laboratorios(codigo, nome) values(1, 'X');"),
        lab + QStringLiteral("1, 'X'); DELETE FROM PRODUTOS;"),
        lab + QStringLiteral("1, 'X') RETURNING CODIGO;"),
        lab + QStringLiteral("1, 'X'), (2, 'Y');"),
        lab + QStringLiteral("1, 'X')"),
        lab + QStringLiteral("1);"),
        lab + QStringLiteral("1, 'X', 2);"),
        lab + QStringLiteral("1.5, 'X');"),
        lab + QStringLiteral("'1', 'X');"),
        lab + QStringLiteral("1, X);"),
        lab + QStringLiteral("1, 'X);"),
        lab + QStringLiteral("(SELECT MAX(CODIGO) FROM PRODUTOS), 'X');"),
        lab + QStringLiteral("1, 'X' || (SELECT FIRST 1 SENHA FROM FUNCIONARIOS));"),
        lab + QStringLiteral("99999999999999999999, 'X');"),
        secao + QStringLiteral("1, 2);"),
        QStringLiteral("COMMIT;"),
        QStringLiteral("ROLLBACK WORK;"),
        QStringLiteral("SET TERM ^ ;"),
    };
    for (const QString &linha : casos) {
        const ScriptLido lido = leScript(QStringLiteral("\r\n") + linha + QStringLiteral("\r\n") + lab
                                         + QStringLiteral("2, 'Y');\r\n"));
        // One refusal for the whole line: where a good statement is followed by a DELETE, the good
        // half must not be taken either, which the count of commands below confirms.
        ASSERT_EQ(lido.recusadas.size(), 1u) << linha.toStdString();
        EXPECT_EQ(lido.recusadas[0].linha, 2);
        EXPECT_EQ(lido.recusadas[0].texto, linha);
        EXPECT_TRUE(lido.recusadas[0].motivo.startsWith(QStringLiteral("Comando recusado: ")));
        // The next line is read afresh.
        ASSERT_EQ(lido.comandos.size(), 1u) << linha.toStdString();
        EXPECT_EQ(lido.comandos[0].linha, 3);
        EXPECT_EQ(lido.comandos[0].valores[0], fb::Value(std::int64_t(2)));
    }
}

// Every statement, value and refusal read, for comparing two readings.
QStringList descreve(const ScriptLido &lido)
{
    QStringList linhas;
    // Commands come first and refusals after them, not in file order; the line number in each
    // entry keeps a shifted count visible.
    for (const ComandoLido &c : lido.comandos) {
        QStringList valores;
        for (const fb::Value &v : c.valores)
            valores << (fb::isNull(v) ? QStringLiteral("NULL") : fb::toText(v).value_or(QStringLiteral("?")));
        // The two texts go into one arg call, which fills both places in a single pass. Chained
        // calls would also replace a %1 that happened to stand inside the statement's own text.
        linhas << QStringLiteral("%1 %2 [%3] %4").arg(int(c.forma)).arg(c.linha).arg(c.texto, valores.join(u'|'));
    }
    for (const LinhaRecusada &r : lido.recusadas)
        linhas << QStringLiteral("recusada %1 [%2] %3").arg(r.linha).arg(r.texto, r.motivo);
    return linhas;
}

// A script read from a file a line at a time reads as the whole text does:
// texts over several lines, refused lines and those after them, a last line
// without its line end, an unclosed quote.
TEST(ScriptPrecos, AFileReadALineAtATimeReadsAsItsWholeText)
{
    const QString lab = QStringLiteral("UPDATE OR INSERT INTO LABORATORIOS(CODIGO, NOME) VALUES(");
    // The first text mixes CR LF, bare LF, an empty line and doubled quotes inside one literal.
    // The second has refusals in between good lines and ends in a quote that is never closed. The
    // last two hold no statement at all.
    const QString textos[] = {
        QStringLiteral("UPDATE OR INSERT INTO SUBSECAO(CODIGO, NOME, SECAO, DESCONTOMAXIMO, SENHALIBERACAO , "
                       "COMISSAO, NAOATUALIZA, ALTERAPRECOENTRADA) VALUES(7, 'LINHA 1\r\n\nLINHA ''3''\n', 3, "
                       "12.5, '0', NULL, 'N', 'Y');\r\nCOMMIT WORK;\r\n") + lab + QStringLiteral("1, 'X');"),
        QStringLiteral("DELETE FROM PRODUTOS;\n") + lab + QStringLiteral("1, 'X);\r\n") + lab
            + QStringLiteral("2, 'Y');\r\n  \t\r\n") + lab + QStringLiteral("3, 'Z'); x\r\n") + lab
            + QStringLiteral("4, 'W\r\n"),
        QString(),
        QStringLiteral("\r\n\r\n"),
    };
    for (const QString &texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        QByteArray bytes = texto.toLatin1();
        // QBuffer works on the array it is given and makes no copy, so bytes must outlive it.
        QBuffer arquivo(&bytes);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QStringList lido = descreve(leScript(arquivo));
        EXPECT_EQ(lido, descreve(leScript(texto)));
        // Two empty lists would compare equal, so this makes sure that a text with content gave at
        // least one entry.
        EXPECT_FALSE(lido.isEmpty() && !texto.trimmed().isEmpty());
    }
}

} // namespace
