#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/catalogo/FiltroProdutos.h"
#include "backoffice/clientes/ConsultasClientes.h"
#include "backoffice/financeiro/ConsultasFinanceiro.h"
#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include "common/fb/FbError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

using PesquisaCodigo = test::ModuloRetaguarda;

std::set<std::int64_t> codigosDe(const std::vector<fb::Row> &linhas, const QString &coluna)
{
    std::set<std::int64_t> codigos;
    for (const fb::Row &linha : linhas)
        codigos.insert(*linha.integer(coluna));
    return codigos;
}

// The registers search their integer code by the text typed: what the text
// finds is what comparing the code written as text finds, whatever the text
// (a number written otherwise, a number too large, a name).
TEST_F(PesquisaCodigo, AnIntegerCodeIsFoundByTheTextAsTheCodeIsWrittenAndANameByItsBeginning)
{
    struct Registro
    {
        Consulta &consulta;
        const char *tabela;
        const char *nome;
        const char *parametro;
    };
    const Registro registros[] = {
        {consulta(consultas::TBSecao), "SECAO", "SECAO", "SECAO"},
        {consulta(consultas::TBClientes), "CLIENTES", "NOME", "NOME"},
        {consulta(consultas::TBConfigNota), "CONFIGURACAONOTASFISCAIS", "DESCRICAO", "DESCRICAO"},
    };
    const std::pair<std::int64_t, const char *> linhas[] = {
        {5, "ANALGESICOS"}, {12, "5 ESTRELAS"}, {0, "ZERO"}, {-7, "NEGATIVA"}, {2147483647, "MAXIMA"}, {50, "CINQUENTA"},
        {77, "NOME DE CINQUENTA E QUATRO LETRAS PARA O CAMPO DE 60"},
    };
    for (const Registro &r : registros) {
        for (const auto &[codigo, nome] : linhas)
            db.execute(QStringLiteral("INSERT INTO %1 (CODIGO, %2) VALUES (?, ?)")
                           .arg(QLatin1String(r.tabela), QLatin1String(r.nome)),
                       {codigo, QString::fromLatin1(nome)});
        // A trigger gives a new row of code 0 the next code: the code is set afterwards.
        db.execute(QStringLiteral("UPDATE %1 SET CODIGO = 0 WHERE %2 = 'ZERO'")
                       .arg(QLatin1String(r.tabela), QLatin1String(r.nome)));
    }
    struct Caso
    {
        const char *texto;
        std::set<std::int64_t> codigos;
    };
    const Caso casos[] = {
        {"5", {5, 12}},  // the code, and a name that begins with it
        {"5 ", {5, 12}}, // trailing blanks do not count in a comparison
        {"50", {50}},
        {"05", {}},
        {" 5", {}},
        {"+5", {}},
        {"5.0", {}},
        {"0", {0}},
        {"-0", {}},
        {"-7", {-7}},
        {"2147483647", {2147483647}},
        {"2147483648", {}},
        {"99999999999999999999", {}},
        {"ANAL", {5}},
        {"neg", {}},
        {"12A", {}},
        {"' OR 1=1 --", {}},
        {"", {5, 12, 0, -7, 2147483647, 50, 77}},
        // Longer than any code, as long as a name.
        {"NOME DE CINQUENTA E QUATRO LETRAS PARA O CAMPO DE 60", {77}},
        // Longer than the name.
        {"NOME DE CINQUENTA E QUATRO LETRAS PARA O CAMPO DE 60 E MAIS ALEM", {}},
    };
    for (const Registro &r : registros) {
        for (const Caso &c : casos) {
            const QString texto = QString::fromLatin1(c.texto);
            r.consulta.parametro(QString::fromLatin1(r.parametro), texto);
            r.consulta.abre();
            EXPECT_EQ(codigosDe(r.consulta.linhas(), QStringLiteral("CODIGO")), c.codigos) << r.tabela << " " << c.texto;
            // The same as the code made text finds.
            const std::vector<fb::Row> antes = db.query(
                QStringLiteral("SELECT CODIGO FROM %1 WHERE CAST(CODIGO AS VARCHAR(120)) = ?"
                               " OR %2 STARTING WITH CAST(? AS VARCHAR(120))")
                    .arg(QLatin1String(r.tabela), QLatin1String(r.nome)),
                {texto, texto});
            EXPECT_EQ(codigosDe(antes, QStringLiteral("CODIGO")), c.codigos) << r.tabela << " " << c.texto;
        }
    }
}

// The financial entries are searched by the beginning of the code written as
// text or by a part of the name; a name longer than the code made text
// (40 characters) is a search like any other.
TEST_F(PesquisaCodigo, AFinancialEntryIsFoundByTheCodesBeginningOrAPartOfALongName)
{
    const QString nomeLongo = QStringLiteral("TARIFA DE MANUTENCAO DE CONTA CORRENTE MENSAL"); // 45
    db.execute(QStringLiteral("INSERT INTO LANCAMENTOSFINANCEIROS (CODIGO, NOME, TIPO) VALUES (1, 'ALUGUEL', 'D')"));
    db.execute(QStringLiteral("INSERT INTO LANCAMENTOSFINANCEIROS (CODIGO, NOME, TIPO) VALUES (15, ?, 'D')"),
               {nomeLongo});
    db.execute(QStringLiteral("INSERT INTO LANCAMENTOSFINANCEIROS (CODIGO, NOME, TIPO) VALUES (2, 'VENDA 1', 'R')"));
    struct Caso
    {
        QString texto;
        std::set<std::int64_t> codigos;
    };
    const Caso casos[] = {
        {QStringLiteral("1"), {1, 15, 2}}, // two codes begin with it, a name holds it
        {QStringLiteral("15"), {15}},
        {QStringLiteral("ALUG"), {1}},
        {QStringLiteral("CONTA CORRENTE"), {15}},
        {nomeLongo, {15}},
        {nomeLongo + QStringLiteral(" E ANUAL"), {}},
    };
    for (const Caso &c : casos) {
        consulta(consultas::TBLancFin).parametro(QStringLiteral("NOME"), c.texto);
        consulta(consultas::TBLancFin).abre();
        EXPECT_EQ(codigosDe(consulta(consultas::TBLancFin).linhas(), QStringLiteral("CODIGO")), c.codigos) << c.texto.toStdString();
    }
}

// The product's code is text: the code as typed, its auxiliary code or the
// beginning of its name, in both search modes; a text longer than a code
// searches the names.
TEST_F(PesquisaCodigo, TheProductSearchFindsTheCodeTheAuxiliaryCodeOrTheName)
{
    const std::pair<const char *, const char *> produtos[] = {
        {"7891000100103", "DIPIRONA 500MG"}, {"78910001", "7891000100103 EMBALAGEM"}, {"CODKS15", "PARACETAMOL 750MG"},
    };
    for (const auto &[codigo, nome] : produtos)
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGOAUXILIAR, PRODUTO, TRIBUTACAO)"
                                  " VALUES (?, ?, ?, 'Isenta')"),
                   {QString::fromLatin1(codigo), QStringLiteral("AUX-") + QString::fromLatin1(codigo),
                    QString::fromLatin1(nome)});
    struct Caso
    {
        const char *modo; // ENTERPARAPESQUISAR
        const char *texto;
        QStringList codigos; // by name
    };
    const Caso casos[] = {
        {"N", "7891000100103", {"78910001", "7891000100103"}},
        {"N", "7891000100103 ", {"78910001", "7891000100103"}},
        {"N", "789100010010", {"78910001"}},
        {"N", "AUX-CODKS15", {"CODKS15"}},
        {"N", "codks15", {}},
        {"N", "PARA", {"CODKS15"}},
        {"Y", "750", {"CODKS15"}},
        {"Y", "CODKS15", {"CODKS15"}},
        {"Y", "EMBALAGEM", {"78910001"}},
        {"N", "", {"78910001", "7891000100103", "CODKS15"}},
        {"N", "7891000100103 EMBALAGEM", {"78910001"}},
        {"Y", "000100103 EMBALAGEM", {"78910001"}},
    };
    for (const Caso &c : casos) {
        db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = ?"), {QString::fromLatin1(c.modo)});
        FiltraProdutos(dm, consulta(consultas::TBProdutos), {}, QString::fromLatin1(c.texto));
        QStringList codigos;
        for (const fb::Row &linha : consulta(consultas::TBProdutos).linhas())
            codigos << linha.string(QStringLiteral("CODIGO"));
        EXPECT_EQ(codigos, c.codigos) << c.modo << " " << c.texto;
    }
}

} // namespace
