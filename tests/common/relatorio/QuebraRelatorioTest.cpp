// How the band-report layer breaks pages: headers repeated on the next page,
// headings kept with what follows them, what an empty part prints, and
// page totals over every part.

#include "common/relatorio/Relatorio.h"
#include "tests/common/relatorio/DadosRelatorio.h"

#include <gtest/gtest.h>

using namespace dolvero;
using dolvero::test::reais;
using dolvero::test::serie;
using dolvero::test::tabela;
using dolvero::test::textosDasPaginas;

namespace {

const QString L = QStringLiteral("LISTAGEM");

// Rows of (GRUPO, SUBGRUPO, ITEM, VALOR 1,00): for each group, its
// subgroups with as many items; items are named after their subgroup
// ("campinas" gives campinas1, campinas2...).
struct Subgrupo
{
    QString grupo;
    QString nome;
    int itens;
};
std::vector<fb::Row> itens(const std::vector<Subgrupo> &subgrupos)
{
    std::vector<std::vector<fb::Value>> valores;
    for (const Subgrupo &s : subgrupos) {
        for (const QString &item : serie(s.nome.toLower(), 1, s.itens))
            valores.push_back({s.grupo, s.nome, item, reais("1,00")});
    }
    return tabela({QStringLiteral("GRUPO"), QStringLiteral("SUBGRUPO"), QStringLiteral("ITEM"), QStringLiteral("VALOR")},
                  valores);
}

// A4, 10 mm margins, a 10 mm page header: bands from 20 to 287 mm. Group
// headers and footers take 10 mm, an item 17 mm.
Relatorio agrupado(std::vector<fb::Row> linhas, bool subgrupos)
{
    Relatorio r(QStringLiteral("Agrupado"));
    r.dados(std::move(linhas));
    r.cabecalhoPagina(10).texto({0, 0, 190, 10}, L);
    auto &grupo = r.grupo(QStringLiteral("GRUPO")).repeteCabecalho();
    grupo.cabecalho(10).campo({0, 0, 190, 10}, QStringLiteral("GRUPO")).continuacao();
    if (subgrupos) {
        auto &subgrupo = r.grupo(QStringLiteral("SUBGRUPO")).repeteCabecalho();
        subgrupo.cabecalho(10).campo({0, 0, 190, 10}, QStringLiteral("SUBGRUPO")).continuacao(QStringLiteral(" (cont.)"));
    } else {
        grupo.rodape(10).soma({0, 0, 190, 10}, QStringLiteral("VALOR"), QStringLiteral("Total 0.00"));
    }
    r.detalhe(17).campo({0, 0, 190, 17}, QStringLiteral("ITEM"));
    return r;
}

TEST(QuebraRelatorio, AGroupHeaderRepeatedOnTheNextPageSaysItContinues)
{
    const QString A = QStringLiteral("A (cont.)");
    const QString SP = QStringLiteral("SP (cont.)");
    struct Caso
    {
        const char *nome;
        std::vector<Subgrupo> subgrupos;
        bool aninhados;
        std::vector<QStringList> paginas;
    };
    const Caso casos[] = {
        // 15 items end at 285 mm: the footer goes over, under the repeated header.
        {"the footer alone on the next page", {{"A", "a", 15}, {"B", "b", 2}}, false,
         {QStringList{L, "A"} + serie("a", 1, 15), {L, A, "Total 15,00", "B", "b1", "b2", "Total 2,00"}}},
        {"rows go on under it", {{"A", "a", 16}}, false,
         {QStringList{L, "A"} + serie("a", 1, 15), {L, A, "a16", "Total 16,00"}}},
        // SP and Campinas open at 20 and 30 mm; 14 items of Campinas end at 278 mm.
        {"nested groups: both repeated, outermost first", {{"SP", "Campinas", 15}, {"SP", "Santos", 1}}, true,
         {QStringList{L, "SP", "Campinas"} + serie("campinas", 1, 14),
          {L, SP, "Campinas (cont.)", "campinas15", "Santos", "santos1"}}},
        // Santos and its first row need 27 mm where 26 are left: both go over,
        // under the outer group's repeated header, and Campinas is not repeated.
        {"an inner group opens on the next page", {{"SP", "Campinas", 13}, {"SP", "Santos", 2}, {"RJ", "Rio", 1}}, true,
         {QStringList{L, "SP", "Campinas"} + serie("campinas", 1, 13), {L, SP, "Santos", "santos1", "santos2", "RJ", "Rio", "rio1"}}},
    };
    for (const Caso &c : casos) {
        const Paginas paginas = agrupado(itens(c.subgrupos), c.aninhados).prepara();
        EXPECT_EQ(textosDasPaginas(paginas), c.paginas) << c.nome;
        if (paginas.size() > 1) {
            // The repeated header stands where a page's bands start.
            EXPECT_NEAR(paginas[1].itens[1].area.top(), 20.0, 1e-9) << c.nome;
        }
    }
}

// Rows of VALOR, one per amount.
std::vector<fb::Row> valores(int quantos, const char *valor = "1,00")
{
    std::vector<std::vector<fb::Value>> linhas(std::size_t(quantos), std::vector<fb::Value>{reais(valor)});
    return tabela({QStringLiteral("VALOR")}, linhas);
}

// A report whose first part fills its first page down to 275 mm (15 rows of
// 17 mm from 20 mm), followed by a part with a 10 mm title.
Relatorio quaseCheio()
{
    Relatorio r;
    r.cabecalhoPagina(10).texto({0, 0, 190, 10}, L);
    r.dados(valores(15));
    r.detalhe(17).campo({0, 0, 190, 17}, QStringLiteral("VALOR"), QStringLiteral("0.00"));
    return r;
}

TEST(QuebraRelatorio, AHeadingIsNeverLeftAloneAtTheFootOfAPage)
{
    const QStringList primeira = QStringList{L} + QStringList(15, QStringLiteral("1,00"));
    // Title and header of the rows fit under 275 mm, not with the first row:
    // the three start the next page.
    {
        Relatorio r = quaseCheio();
        SecaoRelatorio &parte = r.secao();
        parte.dados(valores(2, "2,00"));
        parte.titulo(10).texto({0, 0, 190, 10}, QStringLiteral("PARTE"));
        parte.cabecalhoDetalhe(5).texto({0, 0, 190, 5}, QStringLiteral("Valor"));
        parte.detalhe(5).campo({0, 0, 190, 5}, QStringLiteral("VALOR"), QStringLiteral("0.00"));
        const Paginas paginas = r.prepara();
        EXPECT_EQ(textosDasPaginas(paginas), (std::vector<QStringList>{primeira, {L, "PARTE", "Valor", "2,00", "2,00"}}));
    }
    // A part without rows: its title stays with what it prints instead and
    // with its summary.
    {
        Relatorio r = quaseCheio();
        SecaoRelatorio &parte = r.secao();
        parte.titulo(10).texto({0, 0, 190, 10}, QStringLiteral("PARTE"));
        parte.semLinhas(6).texto({0, 0, 190, 6}, QStringLiteral("Nada no período."));
        parte.resumo(6).soma({0, 0, 190, 6}, QStringLiteral("VALOR"), QStringLiteral("Total 0.00"));
        EXPECT_EQ(textosDasPaginas(r.prepara()),
                  (std::vector<QStringList>{primeira, {L, "PARTE", "Nada no período.", "Total 0,00"}}));
    }
    // A group's header moves with a first row taller than what is left.
    {
        Relatorio r;
        r.cabecalhoPagina(10).texto({0, 0, 190, 10}, L);
        r.dados(tabela({QStringLiteral("GRUPO"), QStringLiteral("ITEM")},
                       {{QStringLiteral("A"), QStringLiteral("a1")},
                        {QStringLiteral("B"), QStringLiteral("uma descrição longa ").repeated(40)}}));
        r.grupo(QStringLiteral("GRUPO")).cabecalho(10).campo({0, 0, 190, 10}, QStringLiteral("GRUPO"));
        r.detalhe(230).campo({0, 0, 30, 230}, QStringLiteral("ITEM")).estica();
        const Paginas paginas = r.prepara();
        ASSERT_EQ(paginas.size(), 2u);
        EXPECT_EQ(paginas[0].textos(), (QStringList{L, "A", "a1"}));
        EXPECT_EQ(paginas[1].textos().mid(0, 2), (QStringList{L, "B"}));
    }
}

TEST(QuebraRelatorio, TheHeaderOfAPartsRowsRepeatsWhileTheyGoOnAndAnEmptyPartPrintsItsOwnBand)
{
    Relatorio r = quaseCheio();
    for (int quantas : {4, 0}) {
        SecaoRelatorio &parte = r.secao().repeteCabecalhoDetalhe();
        parte.dados(valores(quantas, "2,00"));
        parte.titulo(8).texto({0, 0, 190, 8}, QStringLiteral("PARTE COM %1").arg(quantas));
        parte.cabecalhoDetalhe(5).texto({0, 0, 190, 5}, QStringLiteral("Valor"));
        parte.detalhe(5).campo({0, 0, 190, 5}, QStringLiteral("VALOR"), QStringLiteral("0.00"));
        parte.semLinhas(5).texto({0, 0, 190, 5}, QStringLiteral("Nenhum valor."));
        parte.resumo(5).soma({0, 0, 190, 5}, QStringLiteral("VALOR"), QStringLiteral("Total 0.00"));
    }
    // The title, the header and the first row need 18 mm under 275 mm: they
    // start page 2, where the header is not printed twice; the empty part
    // prints its band and its summary at zero.
    const Paginas paginas = r.prepara();
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(paginas[1].textos(), (QStringList{L, "PARTE COM 4", "Valor", "2,00", "2,00", "2,00", "2,00", "Total 8,00",
                                                "PARTE COM 0", "Nenhum valor.", "Total 0,00"}));

    // With rows running over a page, the header prints again above them, and
    // not after the part's last row.
    Relatorio longo;
    longo.cabecalhoPagina(10).texto({0, 0, 190, 10}, L);
    SecaoRelatorio &parte = longo.secao().repeteCabecalhoDetalhe();
    parte.dados(valores(16));
    parte.titulo(8).texto({0, 0, 190, 8}, QStringLiteral("PARTE"));
    parte.cabecalhoDetalhe(5).texto({0, 0, 190, 5}, QStringLiteral("Valor"));
    parte.detalhe(17).campo({0, 0, 190, 17}, QStringLiteral("VALOR"), QStringLiteral("0.00"));
    parte.semLinhas(5).texto({0, 0, 190, 5}, QStringLiteral("Nenhum valor."));
    SecaoRelatorio &outra = longo.secao();
    outra.dados(valores(1, "3,00"));
    outra.detalhe(17).campo({0, 0, 190, 17}, QStringLiteral("VALOR"), QStringLiteral("0.00"));
    // 20 + 8 + 5 = 33, then 14 rows end at 271 mm.
    EXPECT_EQ(textosDasPaginas(longo.prepara()),
              (std::vector<QStringList>{QStringList{L, "PARTE", "Valor"} + QStringList(14, QStringLiteral("1,00")),
                                        {L, "Valor", "1,00", "1,00", "3,00"}}));
}

TEST(QuebraRelatorio, PageTotalsAddTheRowsOfEveryPartOnThePage)
{
    Relatorio r;
    r.dados(valores(2));
    r.detalhe(5).campo({0, 0, 190, 5}, QStringLiteral("VALOR"), QStringLiteral("0.00"));
    SecaoRelatorio &parte = r.secao();
    parte.dados(valores(3, "2,00"));
    parte.detalhe(5).campo({0, 0, 190, 5}, QStringLiteral("VALOR"), QStringLiteral("0.00"));
    auto &rodape = r.rodapePagina(5);
    rodape.soma({0, 0, 100, 5}, QStringLiteral("VALOR"), QStringLiteral("Página 0.00"));
    rodape.conta({100, 0, 90, 5}, QStringLiteral("%1 linhas"));
    const Paginas paginas = r.prepara();
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0].textos().mid(5), (QStringList{"Página 8,00", "5 linhas"}));
}

} // namespace
