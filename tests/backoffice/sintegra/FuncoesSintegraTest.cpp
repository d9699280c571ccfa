#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "tests/backoffice/sintegra/BibliotecaSintegra.h"
#include "tests/support/TestDatabase.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <map>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// Frees every load a test left (a handle that outlives its frees stops
// the loop and fails the test).
void liberaTudo()
{
    // One free undoes one load, so a test stopped between two loads needs more than one. Eight is
    // above the two loads a test here holds at most.
    for (int vez = 0; vez < 8 && SintegraCarregada(); ++vez)
        LiberaDllSintegra();
    EXPECT_FALSE(SintegraCarregada());
}

// The library of this build in a program folder, loaded.
class FuncoesSintegra : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed copy only leaves the helper, not SetUp; it is the assertion on the load below
        // that then stops the test.
        test::instalaSintegra(pasta.path());
        ASSERT_TRUE(CarregaDllSintegra(pasta.path()));
    }
    // Also runs after a failed assertion in the test's body, so a loaded library does not reach
    // the next test.
    void TearDown() override { liberaTudo(); }

    // Destroyed after TearDown, so the library is unloaded before its folder goes.
    test::ScratchDir pasta;
};

TEST_F(FuncoesSintegra, ChecksAnswerByTheDocumentRules)
{
    using Verificacao = std::function<bool(const QString &, const QString &)>;
    // Gives all checks one signature, so that one table can drive them; those of a single argument
    // ignore the state.
    const std::map<std::string, Verificacao> funcoes{
        {"InscEst", [](const QString &v, const QString &uf) { return Verifica_InscEst(v, uf); }},
        {"CNPJ", [](const QString &v, const QString &) { return Verifica_CNPJ(v); }},
        {"CPF", [](const QString &v, const QString &) { return Verifica_CPF(v); }},
        {"UF", [](const QString &v, const QString &) { return Verifica_UF(v); }},
        {"CEP", [](const QString &v, const QString &) { return Verifica_CEP(v); }},
        {"CST", [](const QString &v, const QString &) { return Verifica_CST(v); }},
        {"Modelo", [](const QString &v, const QString &) { return Verifica_Modelo(v); }},
    };
    // The valid and invalid rows come in near pairs. For the CPF 529.982.247 the weights 10 to 2
    // sum to 295, which leaves 9 on division by 11 and gives the digit 2; the weights 11 to 2 sum
    // to 347, which leaves 6 and gives 5. So 25 passes and 24 does not. 111.111.111-11 meets the
    // same sums and is still refused, as a repeated digit. The registration 0623079040081 is valid
    // for MG and not for SP, so the state takes part in the answer.
    const struct {
        const char *funcao;
        const char *valor;
        bool valido;
        // Rows that leave the state out get an empty one, which only the registration check looks
        // at.
        const char *uf = "";
    } casos[] = {
        {"InscEst", "", true, "SP"},
        {"InscEst", "", true, ""},
        {"InscEst", "ISENTO", true, "MG"},
        {"InscEst", "isento", true, "MG"},
        {"InscEst", "110.042.490.114", true, "SP"},
        {"InscEst", "110042490114", true, "SP"},
        {"InscEst", "110.042.490.115", false, "SP"},
        {"InscEst", "0623079040081", true, "MG"},
        {"InscEst", "0623079040081", false, "SP"},
        {"InscEst", "110042490114", false, "XX"},
        {"CNPJ", "11.222.333/0001-81", true},
        {"CNPJ", "11222333000181", true},
        {"CNPJ", "11.222.333/0001-82", false},
        {"CNPJ", "12.ABC.345/01DE-35", true},
        {"CNPJ", "12.ABC.345/01DE-36", false},
        {"CNPJ", "11111111111111", false},
        {"CNPJ", "", false},
        {"CPF", "529.982.247-25", true},
        {"CPF", "52998224725", true},
        {"CPF", "529.982.247-24", false},
        {"CPF", "111.111.111-11", false},
        {"UF", "SP", true},
        {"UF", "MS", true},
        {"UF", "XX", false},
        {"UF", "sp", false},
        {"CEP", "01310-100", true},
        {"CEP", "01310100", true},
        {"CEP", "0131-0100", false},
        {"CEP", "1310100", false},
        {"CEP", "01310-10A", false},
        {"CEP", "01.310-100", false},
        {"CST", "000", true},
        {"CST", "060", true},
        {"CST", "241", true},
        {"CST", "890", true},
        {"CST", "941", false},
        {"CST", "045", false},
        {"CST", "00", false},
        {"CST", "0600", false},
        {"Modelo", "01", true},
        {"Modelo", "02", true},
        {"Modelo", "04", true},
        {"Modelo", "55", true},
        {"Modelo", "1", false},
        {"Modelo", "65", false},
        {"Modelo", "", false},
    };
    for (const auto &c : casos) {
        // at() throws for a name that is not in the map, so a misspelt row fails the test instead
        // of being skipped.
        const bool valido = funcoes.at(c.funcao)(QString::fromUtf8(c.valor), QString::fromUtf8(c.uf));
        EXPECT_EQ(valido, c.valido) << "Verifica_" << c.funcao << "(\"" << c.valor << "\")";
    }
}

// What the binding hands the library, seen by a stand-in that keeps it.
TEST(FuncoesSintegraArgumentos, AnEmptyRegistrationIsANullPointerAndACnpjKeepsItsPunctuation)
{
    test::ScratchDir pasta;
    test::instalaSintegra(pasta.path(), test::EspiaSintegra);
    ASSERT_TRUE(CarregaDllSintegra(pasta.path()));
    // RTLD_NOLOAD finds only a library already in the process, so this is the same instance the
    // binding calls and its records can be read. The handle counts as one more reference, given
    // back by the dlclose below.
    void *espia = dlopen(QFile::encodeName(pasta.path(SintegraLibraryName)).constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(espia, nullptr);
    const auto inscricaoNula = reinterpret_cast<int (*)()>(dlsym(espia, "Espia_InscricaoNula"));
    const auto cnpjRecebido = reinterpret_cast<const unsigned char *(*)()>(dlsym(espia, "Espia_CnpjRecebido"));
    ASSERT_TRUE(inscricaoNula && cnpjRecebido);

    EXPECT_TRUE(Verifica_InscEst(QString(), QStringLiteral("SP")));
    EXPECT_EQ(inscricaoNula(), 1);
    EXPECT_TRUE(Verifica_InscEst(QStringLiteral("ISENTO"), QStringLiteral("SP")));
    EXPECT_EQ(inscricaoNula(), 0);

    EXPECT_TRUE(Verifica_CNPJ(QStringLiteral("11.222.333/0001-81")));
    const unsigned char *recebido = cnpjRecebido();
    // The length byte 0x12 is 18, the CNPJ with its punctuation, so 19 bytes are compared. The
    // literal is split after \x12 because the digits that follow would otherwise be read as part
    // of the escape.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(recebido), recebido[0] + 1),
              QByteArray("\x12" "11.222.333/0001-81"));

    dlclose(espia);
    liberaTudo();
}

// Without the library, after it is freed, and without an export: a check is
// invalid, a record a refusal that names the export, and nothing crashes.
TEST(FuncoesSintegraSemBiblioteca, ChecksFailAndRecordsRefuseNamingTheExport)
{
    const QString cnpjValido = QStringLiteral("11.222.333/0001-81");
    // The same record is asked for in three states: never loaded, freed, and loaded without the
    // export. Only the refusal's text may differ.
    const auto registro50 = [] {
        return Registro50(QStringLiteral("11.222.333/0001-81"), QString(), QStringLiteral("15/02/2024"),
                          QStringLiteral("MG"), QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("234567"),
                          QStringLiteral("1102"), QStringLiteral("T"), QStringLiteral("110,00"), QString(), QString(),
                          QString(), QString(), QString(), QStringLiteral("N"));
    };
    const QString naoCarregada = QString::fromUtf8("-10 A biblioteca do SINTEGRA não está carregada (Registro50)!!!");

    test::ScratchDir vazia;
    EXPECT_FALSE(CarregaDllSintegra(vazia.path()));
    EXPECT_FALSE(SintegraCarregada());
    EXPECT_FALSE(Verifica_CNPJ(cnpjValido));
    EXPECT_FALSE(Verifica_InscEst(QString(), QStringLiteral("SP")));
    EXPECT_EQ(registro50(), naoCarregada);
    EXPECT_EQ(Registro90(0), QString::fromUtf8("-10 A biblioteca do SINTEGRA não está carregada (Registro90)!!!"));
    // These two give nothing to compare; the test is that the calls return with no library loaded.
    Inicia_SIntegra();
    Finaliza_SIntegra();

    // Loaded, then freed: the handle goes with the library.
    test::ScratchDir pasta;
    test::instalaSintegra(pasta.path());
    ASSERT_TRUE(CarregaDllSintegra(pasta.path()));
    EXPECT_TRUE(Verifica_CNPJ(cnpjValido));
    // Asks the dynamic loader and not the binding, which tells a library really unloaded from a
    // handle merely forgotten.
    EXPECT_TRUE(test::sintegraNoProcesso(pasta.path()));
    LiberaDllSintegra();
    EXPECT_FALSE(SintegraCarregada());
    EXPECT_FALSE(test::sintegraNoProcesso(pasta.path()));
    EXPECT_FALSE(Verifica_CNPJ(cnpjValido));
    EXPECT_EQ(registro50(), naoCarregada);
    // A free with nothing loaded must change nothing; if it were counted, the loads and frees
    // below would no longer match.
    LiberaDllSintegra();

    // Two loads are freed by two frees.
    ASSERT_TRUE(CarregaDllSintegra(pasta.path()));
    ASSERT_TRUE(CarregaDllSintegra(pasta.path()));
    LiberaDllSintegra();
    // One load is still held here, so the check must go on working after the first free.
    EXPECT_TRUE(Verifica_CNPJ(cnpjValido));
    LiberaDllSintegra();
    EXPECT_FALSE(test::sintegraNoProcesso(pasta.path()));

    // A library without the exports asked for.
    test::ScratchDir incompleta;
    test::instalaSintegra(incompleta.path(), test::EspiaSintegra);
    // The load succeeds although exports are missing: a missing one shows only when its function
    // is called.
    ASSERT_TRUE(CarregaDllSintegra(incompleta.path()));
    EXPECT_FALSE(Verifica_CPF(QStringLiteral("529.982.247-25")));
    EXPECT_FALSE(Verifica_Modelo(QStringLiteral("55")));
    EXPECT_EQ(registro50(), QString::fromUtf8("-10 A biblioteca do SINTEGRA não tem a função Registro50!!!"));
    EXPECT_EQ(Registro90(0), QString::fromUtf8("-10 A biblioteca do SINTEGRA não tem a função Registro90!!!"));
    Inicia_SIntegra();
    Finaliza_SIntegra();
    liberaTudo();
}

} // namespace
