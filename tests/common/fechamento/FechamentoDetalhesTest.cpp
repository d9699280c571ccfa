#include "common/fechamento/SomaPorVenda.h"
#include "tests/common/fechamento/FechamentoDeTeste.h"

using namespace dolvero;

namespace {

using Fechamento = test::FechamentoDeTeste;

QStringList coluna(const Consulta &consulta, const QString &nome)
{
    QStringList valores;
    for (const fb::Row &linha : consulta.linhas())
        valores << fb::displayText(linha[nome]);
    return valores;
}

TEST_F(Fechamento, DetailQueriesListTheSessionsRowsByKind)
{
    casoResolvido();
    const QDate cancelada(2024, 5, 10);
    item(Terminal, Sessao, {.venda = 10, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("ALCOOL"),
                            .total = u"12", .cliente = 31});
    item(Terminal, Sessao, {.venda = 11, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("GAZE"),
                            .total = u"4", .cliente = 99}); // a customer that is gone
    item(Terminal, Sessao, {.venda = 12, .produto = QStringLiteral("SORO"), .total = u"6", .cancelamento = cancelada});
    cheque(Terminal, Sessao, 13, QStringLiteral("000321"), u"60");
    recebimento(Terminal, Sessao, 31, "R", u"15");
    recebimento(Terminal, Sessao, 31, "C", u"3", cancelada);
    recebimento(Terminal, Sessao, 32, "E", u"2", cancelada);
    // The same kinds of row in another session.
    casoResolvido(Terminal, Sessao + 1);
    cheque(Terminal, Sessao + 1, 14, QStringLiteral("000999"), u"70");

    auto form = abreFormulario();
    form->AbreDetalhes();
    EXPECT_EQ(coluna(form->QResumoVista, QStringLiteral("PRODUTO")),
              (QStringList{QStringLiteral("DIPIRONA 500 MG"), QStringLiteral("PROTETOR SOLAR")}));
    EXPECT_EQ(coluna(form->QResumoVista, QStringLiteral("OPERADOR")),
              (QStringList{QStringLiteral("BRUNO CAIXA"), QStringLiteral("BRUNO CAIXA")}));
    EXPECT_EQ(coluna(form->QResumoPrazo, QStringLiteral("NOME")),
              (QStringList{QStringLiteral("0 - NÃO CONSTA"), QStringLiteral("31 - MARIA DA SILVA")}));
    EXPECT_EQ(coluna(form->QResumoPrazo, QStringLiteral("RESPONSAVEL")),
              (QStringList{QStringLiteral("BRUNO CAIXA"), QStringLiteral("BRUNO CAIXA")}));
    const std::vector<fb::Row> &recebimentos = form->QResumoRecebimentos.linhas();
    ASSERT_EQ(recebimentos.size(), 1u);
    EXPECT_EQ(recebimentos[0].string(QStringLiteral("NOME")), QStringLiteral("31 - MARIA DA SILVA"));
    EXPECT_TRUE(recebimentos[0].string(QStringLiteral("DESCRICAO")).startsWith(QStringLiteral("PAGAMENTO N° ")));
    EXPECT_EQ(coluna(form->QResumoCartao, QStringLiteral("VALORTOTAL")), QStringList{QStringLiteral("25,00")});
    EXPECT_EQ(coluna(form->QResumoCheques, QStringLiteral("CHEQUENUM")), QStringList{QStringLiteral("000321")});
    EXPECT_EQ(coluna(form->QResumoReforco, QStringLiteral("VALOR")), QStringList{QStringLiteral("10,00")});
    EXPECT_EQ(coluna(form->QResumoRetiradas, QStringLiteral("DESCRICAO")), QStringList{QStringLiteral("SANGRIA")});
    EXPECT_EQ(coluna(form->QResumoCancVendas, QStringLiteral("PRODUTO")), QStringList{QStringLiteral("SORO")});
    EXPECT_EQ(coluna(form->QResumoCancVendas, QStringLiteral("NOMECLIENTE")), QStringList{QStringLiteral("Consumidor")});
    EXPECT_EQ(coluna(form->QResumoCancRec, QStringLiteral("DESCRICAO")),
              (QStringList{QStringLiteral("Recebimento de Convênio"), QStringLiteral("Entrada de Compra")}));
    EXPECT_EQ(coluna(form->QResumoCancRec, QStringLiteral("OPERADOR")),
              (QStringList{QStringLiteral("BRUNO CAIXA"), QStringLiteral("BRUNO CAIXA")}));

    // A deleted operator is named as such on the cancellation pages.
    db.execute(QStringLiteral("UPDATE SESSAOCAIXA SET OPERADOR = 777 WHERE IDSESSAO = ?"), {std::int64_t(Sessao)});
    form->AbreDetalhes();
    EXPECT_EQ(coluna(form->QResumoCancVendas, QStringLiteral("OPERADOR")),
              QStringList{QStringLiteral("Operador excluído")});
}

TEST_F(Fechamento, FarmaciaPopularRowsRepeatTheirSaleAndItsTotalsCountOnce)
{
    sessao(Terminal, Sessao, dia(10, 8), dia(10, 18), u"0", Bruno);
    const QDate cancelada(2024, 5, 10);
    // The sales' own rows tie them to the session; the third is cancelled.
    item(Terminal, Sessao, {.venda = 3, .produto = QStringLiteral("FP"), .total = u"4,5", .farmaciaPopular = true});
    item(Terminal, Sessao, {.venda = 4, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("FP"),
                            .total = u"3", .cliente = 31, .farmaciaPopular = true});
    item(Terminal, Sessao, {.venda = 5, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("FP"),
                            .total = u"7", .cliente = 32, .farmaciaPopular = true});
    item(Terminal, Sessao, {.venda = 6, .produto = QStringLiteral("FP"), .total = u"2", .farmaciaPopular = true,
                            .cancelamento = cancelada});
    vendaFarmaciaPopular(3, QStringLiteral("Vista"), 0, u"-0,5", u"4,5",
                         {{QStringLiteral("LOSARTANA 50 MG"), u"20", u"4", 2}, {QStringLiteral("METFORMINA"), u"9", u"1", 1}});
    vendaFarmaciaPopular(4, QStringLiteral("Prazo"), 31, u"0", u"0", {{QStringLiteral("ATENOLOL"), u"15", u"3", 1}});
    vendaFarmaciaPopular(5, QStringLiteral("Prazo"), 32, u"1", u"0",
                         {{QStringLiteral("SINVASTATINA"), u"10", u"2", 1}, {QStringLiteral("CAPTOPRIL"), u"8", u"4", 2}});
    vendaFarmaciaPopular(6, QStringLiteral("Vista"), 0, u"0", u"2", {{QStringLiteral("ATENOLOL"), u"10", u"2", 1}});
    vendaFarmaciaPopular(8, QStringLiteral("Vista"), 0, u"0", u"9", {{QStringLiteral("ATENOLOL"), u"10", u"9", 1}});

    auto form = abreFormulario();
    form->AbreDetalhes();
    const Consulta &vista = form->QResumoFarmaPopVista;
    EXPECT_EQ(coluna(vista, QStringLiteral("PRODUTO")),
              (QStringList{QStringLiteral("LOSARTANA 50 MG"), QStringLiteral("METFORMINA")}));
    EXPECT_EQ(coluna(vista, QStringLiteral("VALORUNITARIO")), (QStringList{QStringLiteral("12,00"), QStringLiteral("10,00")}));
    EXPECT_EQ(coluna(vista, QStringLiteral("VALORTOTAL")), (QStringList{QStringLiteral("24,00"), QStringLiteral("10,00")}));
    EXPECT_EQ(coluna(vista, QStringLiteral("TOTALGERAL")), (QStringList{QStringLiteral("33,50"), QStringLiteral("33,50")}));
    EXPECT_EQ(coluna(vista, QStringLiteral("CLIENTE")), (QStringList{QStringLiteral("Não Consta"), QStringLiteral("Não Consta")}));
    EXPECT_EQ(somaPorVenda(vista.linhas(), QStringLiteral("VALORPAGO")), reais(u"4,5"));

    const Consulta &prazo = form->QResumoFarmaPopPrazo;
    EXPECT_EQ(coluna(prazo, QStringLiteral("CODIGOVENDA")),
              (QStringList{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("5")}));
    EXPECT_EQ(coluna(prazo, QStringLiteral("SUBTOTALPACIENTE")),
              (QStringList{QStringLiteral("3,00"), QStringLiteral("7,00"), QStringLiteral("7,00")}));
    EXPECT_EQ(coluna(prazo, QStringLiteral("CLIENTE")),
              (QStringList{QStringLiteral("MARIA DA SILVA"), QStringLiteral("JOSE PEREIRA"), QStringLiteral("JOSE PEREIRA")}));
    EXPECT_EQ(somaPorVenda(prazo.linhas(), QStringLiteral("SUBTOTALPACIENTE")), reais(u"10"));
    EXPECT_EQ(somaPorVenda(prazo.linhas(), QStringLiteral("TOTALGERAL")), reais(u"43"));
}

} // namespace
