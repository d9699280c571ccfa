/*
 * Checks the MUNICIPIOS table of a new shop database as the application user reads it. Rows come
 * through consulta, which connects, runs one statement and commits, so the tests share no
 * connection. One test compares the counts per state, one checks the form of the codes and their
 * last digit through digitoIbge, and one looks up known towns and a name prefix to see that
 * accents survive both as data and as parameters.
 */
#include "common/fb/Transaction.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace dolvero;
using namespace dolvero::fb;

namespace {

// The rows of a query as the application user, who only reads the table.
std::vector<Row> consulta(const test::ShopDatabase &db, const QString &sql, const std::vector<Value> &params = {})
{
    // Attachment and transaction are local and end with the call; the rows are used after both are
    // gone.
    Attachment att = Attachment::connect(db.userParams());
    Transaction tra(att, TransactionOptions::reading());
    auto rows = att.query(tra, sql, params);
    tra.commit();
    return rows;
}

// The IBGE check digit of a seven-digit code: weights 1 and 2 from the left
// over the first six digits, the digits of each product added, and the
// difference to the next multiple of ten.
int digitoIbge(std::int64_t codigo)
{
    // The code needs at least six digits, since the loop reads positions 0 to 5 unchecked; the
    // caller tests the range first. For 3509502 the products are 3, 10, 0, 18, 5 and 0, their
    // digits add up to 3+1+0+9+5+0 = 18, and the result is 2, the code's last digit.
    const std::string digitos = std::to_string(codigo);
    int soma = 0;
    for (int i = 0; i < 6; ++i) {
        const int produto = (digitos[i] - '0') * (i % 2 == 0 ? 1 : 2);
        soma += produto / 10 + produto % 10;
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    return (10 - soma % 10) % 10;
}

TEST(Municipios, EveryStateWithItsNumberOfMunicipalities)
{
    test::ShopDatabase db;
    const std::map<QString, std::int64_t> esperado = {
        {"AC", 22},  {"AL", 102}, {"AM", 62},  {"AP", 16},  {"BA", 417}, {"CE", 184}, {"DF", 1},
        {"ES", 78},  {"GO", 246}, {"MA", 217}, {"MG", 853}, {"MS", 79},  {"MT", 141}, {"PA", 144},
        {"PB", 223}, {"PE", 185}, {"PI", 224}, {"PR", 399}, {"RJ", 92},  {"RN", 167}, {"RO", 52},
        {"RR", 15},  {"RS", 497}, {"SC", 295}, {"SE", 75},  {"SP", 645}, {"TO", 139},
    };
    std::map<QString, std::int64_t> contados;
    std::int64_t total = 0;
    for (const Row &r : consulta(db, QStringLiteral("SELECT IDUF, COUNT(*) AS QUANTOS FROM MUNICIPIOS GROUP BY IDUF"))) {
        // COUNT is never null, so the optional is read directly. GROUP BY gives no row for a state
        // without towns, which then shows as a missing key.
        contados[r.string(QStringLiteral("IDUF"))] = *r.integer(QStringLiteral("QUANTOS"));
        total += *r.integer(QStringLiteral("QUANTOS"));
    }
    EXPECT_EQ(contados, esperado);
    EXPECT_EQ(total, 5570);
}

TEST(Municipios, CodesAreSevenDigitsOfTheirStateWithTheIbgeCheckDigit)
{
    test::ShopDatabase db;
    // The two leading digits of an IBGE code are its state's.
    const std::map<int, QString> estados = {
        {11, "RO"}, {12, "AC"}, {13, "AM"}, {14, "RR"}, {15, "PA"}, {16, "AP"}, {17, "TO"}, {21, "MA"}, {22, "PI"},
        {23, "CE"}, {24, "RN"}, {25, "PB"}, {26, "PE"}, {27, "AL"}, {28, "SE"}, {29, "BA"}, {31, "MG"}, {32, "ES"},
        {33, "RJ"}, {35, "SP"}, {41, "PR"}, {42, "SC"}, {43, "RS"}, {50, "MS"}, {51, "MT"}, {52, "GO"}, {53, "DF"},
    };
    // Codes IBGE issued with another last digit than its rule gives; they
    // are the official codes of these municipalities all the same.
    const std::set<std::int64_t> emitidosAssim = {2201919, 2201988, 2202251, 2611533, 3117836,
                                                  3152131, 4305871, 5203939, 5203962};
    std::set<std::int64_t> codigos;
    std::set<std::int64_t> foraDaRegra;
    for (const Row &r : consulta(db, QStringLiteral("SELECT ID, IDUF, NOME FROM MUNICIPIOS"))) {
        const std::int64_t id = *r.integer(QStringLiteral("ID"));
        codigos.insert(id);
        // Fatal, because the prefix look-up and digitoIbge below rely on seven digits.
        ASSERT_TRUE(id >= 1000000 && id <= 9999999) << id;
        // 3509502 / 100000 is 35, so the state must be SP. A prefix outside the map makes at()
        // throw, which fails the test.
        EXPECT_EQ(estados.at(int(id / 100000)), r.string(QStringLiteral("IDUF"))) << id;
        EXPECT_FALSE(r.string(QStringLiteral("NOME")).trimmed().isEmpty()) << id;
        if (digitoIbge(id) != id % 10)
            foraDaRegra.insert(id);
    }
    // The set drops repeated codes, so this counts distinct ones.
    EXPECT_EQ(codigos.size(), 5570u);
    // Equality works both ways: 2201919 gives 1 by the rule but ends in 9, so it must be here, and
    // a listed code that suddenly agreed with the rule would fail too.
    EXPECT_EQ(foraDaRegra, emitidosAssim);
}

TEST(Municipios, KnownCodesAndNamesWithAccentsReadBackUnchanged)
{
    test::ShopDatabase db;
    const struct {
        std::int64_t id;
        const char *uf;
        const char *nome;
    } casos[] = {
        {3509502, "SP", "Campinas"},
        {5300108, "DF", "Brasília"},
        {3550308, "SP", "São Paulo"},
        {3304557, "RJ", "Rio de Janeiro"},
        {3530607, "SP", "Mogi das Cruzes"},
        {2100055, "MA", "Açailândia"},
        {4108304, "PR", "Foz do Iguaçu"},
        {2918001, "BA", "Jequié"},
        {4208203, "SC", "Itajaí"},
        {5208707, "GO", "Goiânia"},
        {1502707, "PA", "Conceição do Araguaia"},
        {1716109, "TO", "Paraíso do Tocantins"},
        {3545803, "SP", "Santa Bárbara d'Oeste"},
        {2705705, "AL", "Olho d'Água das Flores"},
        {2933604, "BA", "Xique-Xique"},
    };
    for (const auto &c : casos) {
        const auto rows = consulta(db, QStringLiteral("SELECT IDUF, NOME FROM MUNICIPIOS WHERE ID = ?"), {c.id});
        // Fatal, as rows[0] is read next.
        ASSERT_EQ(rows.size(), 1u) << c.id;
        EXPECT_EQ(rows[0].string(QStringLiteral("IDUF")), QString::fromUtf8(c.uf)) << c.id;
        EXPECT_EQ(rows[0].string(QStringLiteral("NOME")), QString::fromUtf8(c.nome)) << c.id;
    }

    // The company form's city look-up, with an accented prefix as parameter.
    QStringList nomes;
    for (const Row &r : consulta(db, QStringLiteral("SELECT ID, IDUF, NOME FROM MUNICIPIOS WHERE IDUF = :ESTADO "
                                                    "AND NOME STARTING WITH :NOME ORDER BY NOME"),
                                 {QStringLiteral("SP"), QStringLiteral("São J")}))
        nomes << r.string(QStringLiteral("NOME"));
    // The names sort by character code, not as in a dictionary: 'a' comes before 's', and 'ã'
    // after both, hence Joaquim, José, João.
    EXPECT_EQ(nomes, QStringList({"São Joaquim da Barra", "São José da Bela Vista", "São José do Barreiro",
                                  "São José do Rio Pardo", "São José do Rio Preto", "São José dos Campos",
                                  "São João da Boa Vista", "São João das Duas Pontes", "São João de Iracema",
                                  "São João do Pau d'Alho"}));
}

} // namespace
