// The example dataset at the head of common/dados/DefinicaoConsulta.h,
// compiled as it is written there: its columns named by its constants, made
// by a data module for a window, searched and written.

#include "common/dados/DefinicaoConsulta.h"
#include "common/dados/ModuloDados.h"
#include "tests/common/dados/ModuloDeTeste.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

namespace dolvero {
namespace {

#include "ExemploDefinicaoConsulta.inc"

class ExemploDefinicao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.connect(dm);
        db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (7, 'MEDICAMENTOS')"));
        db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (70, 'PERFUMARIA')"));
    }

    test::ShopDatabase db;
    test::ScratchDir pasta;
    test::ModuloDeTeste dm{pasta.path()};
    QObject janela;
};

// The text typed finds the code equal to it or the names that begin with it.
TEST_F(ExemploDefinicao, TheSearchFindsTheCodeAsTypedOrTheBeginningOfTheName)
{
    struct Caso
    {
        const char *texto;
        QStringList achadas; // in the definition's order
    };
    const Caso casos[] = {
        {"", {QStringLiteral("MEDICAMENTOS"), QStringLiteral("PERFUMARIA")}},
        {"7", {QStringLiteral("MEDICAMENTOS")}}, // not 70
        {"70", {QStringLiteral("PERFUMARIA")}},
        {"PER", {QStringLiteral("PERFUMARIA")}},
        {"FUMARIA", {}},
    };
    Consulta &secoes = dm.cria(TBSecao, janela);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        secoes.fecha();
        secoes.parametro(TBSecao.pesquisa.parametro, QString::fromLatin1(c.texto));
        secoes.abre();
        secoes.leTudo();
        QStringList achadas;
        for (const fb::Row &linha : secoes.linhas())
            achadas << linha.string(colunas::TBSecao::Secao);
        EXPECT_EQ(achadas, c.achadas);
    }
}

// A row written through the constants: its key from the generator, read
// back under the names the constants give.
TEST_F(ExemploDefinicao, ARowIsWrittenThroughItsColumnsConstantsWithTheGeneratorsKey)
{
    Consulta &secoes = dm.cria(TBSecao, janela);
    secoes.parametro(TBSecao.pesquisa.parametro, QString());
    secoes.abre();
    for (const QStringView coluna : {colunas::TBSecao::Codigo.vista(), colunas::TBSecao::Secao.vista()})
        EXPECT_NO_THROW(secoes.descricaoCampo(coluna.toString())) << coluna.toString().toStdString();

    secoes.insere();
    secoes.setCampo(colunas::TBSecao::Secao, QStringLiteral("HIGIENE"));
    ASSERT_TRUE(secoes.grava());
    const std::optional<std::int64_t> codigo = fb::toInteger(secoes.campo(colunas::TBSecao::Codigo));
    ASSERT_TRUE(codigo.has_value());
    const std::vector<fb::Row> gravada =
        db.query(QStringLiteral("SELECT SECAO FROM SECAO WHERE CODIGO = ?"), {fb::Value(*codigo)});
    ASSERT_EQ(gravada.size(), 1u);
    EXPECT_EQ(gravada.front().string(QStringLiteral("SECAO")), QStringLiteral("HIGIENE"));
    ASSERT_TRUE(secoes.localiza(colunas::TBSecao::Codigo, *codigo));
    EXPECT_EQ(fb::toText(secoes.campo(colunas::TBSecao::Secao)), QStringLiteral("HIGIENE"));
}

} // namespace
} // namespace dolvero
