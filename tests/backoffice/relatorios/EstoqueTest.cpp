// The stock report by keys on the shop database: the products of stock 0
// and below, those that moved in a period or did not, and the stock at
// another date, valued.

#include "backoffice/relatorios/TRelEstoque.h"
#include "tests/backoffice/relatorios/ListagensTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>

using namespace dolvero;
using namespace dolvero::test;
using namespace dolvero::retaguarda;

namespace {

class EstoqueTest : public ListagensTeste
{
protected:
    void SetUp() override
    {
        ListagensTeste::SetUp();
        produto(QStringLiteral("1"), QStringLiteral("E ZERO"), "0");
        produto(QStringLiteral("2"), QStringLiteral("E NEGATIVO"), "-2");
        produto(QStringLiteral("3"), QStringLiteral("E PARADO"), "5");
        produto(QStringLiteral("4"), QStringLiteral("E VENDIDO"), "3");
        produto(QStringLiteral("5"), QStringLiteral("E CANCELADO"), "3");
        produto(QStringLiteral("6"), QStringLiteral("E TRANSFERIDO"), "3");
        produto(QStringLiteral("7"), QStringLiteral("E NA NOTA"), "3");
        produto(QStringLiteral("8"), QStringLiteral("E NOTA CANCELADA"), "3");
        const QDate dia(2027, 2, 8);
        venda(QStringLiteral("4"), dia, "1");
        venda(QStringLiteral("5"), dia, "1", dia);
        venda(QStringLiteral("3"), QDate(2027, 1, 8), "1");
        db.execute(QStringLiteral("INSERT INTO TRANSFERENCIAESTOQUE (DATA, HORA, CODIGOPRODUTO, PRODUTO, QUANTIDADE) "
                                  "VALUES (?, '10:00', '6', 'E TRANSFERIDO', 1)"),
                   {dia});
        nota(QStringLiteral("7"), dia, "N", "2");
        nota(QStringLiteral("8"), dia, "Y", "2");
    }

    // An entry of a product, its invoice cancelled or not.
    void nota(const QString &codigo, const QDate &data, const char *cancelada, const char *quantidade)
    {
        db.execute(QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (DATA, NOME, NATUREZA, NUMERONOTAFISCAL, CANCELADO) "
                                  "VALUES (?, 'FORNECEDOR', 'E', 1, ?)"),
                   {data, QString::fromLatin1(cancelada)});
        db.execute(QStringLiteral("INSERT INTO ITENSENTRADASESAIDAS (SEQNOTAFISCAL, ITEM, CODIGOPRODUTO, QUANTIDADE, "
                                  "NATUREZA, ALTERARESTOQUE, CANCELADO) SELECT MAX(SEQUENCIAL), 1, ?, "
                                  "CAST(? AS NUMERIC(15,3)), 'E', 'Y', ? FROM NOTASENTRADASESAIDAS"),
                   {codigo, QString::fromLatin1(quantidade), QString::fromLatin1(cancelada)});
    }
};

// Stock 0 is left out unless asked for, negative stock is listed; "não
// movimentados" leaves out whatever was sold, transferred or on an invoice
// in the period, and keeps a product whose only sale or invoice there was
// cancelled; "movimentados" is the others.
TEST_F(EstoqueTest, TheProductsOfEachFilter)
{
    struct Caso
    {
        const char *nome;
        bool zerados;
        int movimento; // -1 no filter, 0 "movimentados", 1 "não movimentados"
        QStringList listados;
    };
    const Caso casos[] = {
        {"stock 0 left out", false, -1,
         {"E NEGATIVO", "E PARADO", "E VENDIDO", "E CANCELADO", "E TRANSFERIDO", "E NA NOTA", "E NOTA CANCELADA"}},
        {"with stock 0", true, -1,
         {"E ZERO", "E NEGATIVO", "E PARADO", "E VENDIDO", "E CANCELADO", "E TRANSFERIDO", "E NA NOTA",
          "E NOTA CANCELADA"}},
        {"not moved", true, 1, {"E ZERO", "E NEGATIVO", "E PARADO", "E CANCELADO", "E NOTA CANCELADA"}},
        {"moved", true, 0, {"E VENDIDO", "E TRANSFERIDO", "E NA NOTA"}},
    };
    const QStringList todos{"E ZERO", "E NEGATIVO", "E PARADO", "E VENDIDO", "E CANCELADO", "E TRANSFERIDO",
                            "E NA NOTA", "E NOTA CANCELADA"};
    for (const Caso &c : casos) {
        auto &janela = abre<TRelEstoque>("TRelEstoque");
        if (c.zerados)
            janela.CheckBox6->click();
        if (c.movimento >= 0) {
            janela.CheckBox1->click();
            janela.ComboBox1->setCurrentIndex(c.movimento);
            digita(janela.MaskEdit1, "01022027");
        }
        const QString texto = matricial(janela);
        EXPECT_TRUE(mensagens.asked.empty()) << c.nome << mensagens.texts().join(u'|').toStdString();
        for (const QString &nome : todos)
            EXPECT_EQ(texto.contains(QRegularExpression(QStringLiteral("\\b") + nome + QStringLiteral(" "))),
                      c.listados.contains(nome))
                << c.nome << ": " << nome.toStdString() << "\n" << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL DE PRODUTOS: %1").arg(c.listados.size()))) << c.nome;
    }
}

// "Outra Data": the stock at the end of that day, after the later sales and
// invoices are undone, valued at cost and sale price.
TEST_F(EstoqueTest, AnotherDateGivesTheStockOfThatDayValued)
{
    auto &janela = abre<TRelEstoque>("TRelEstoque");
    janela.RadioButton6->click();
    digita(janela.MaskEdit4, "05022027");
    janela.RadioButton2->click();
    janela.RadioButton3->click();
    const QString texto = laser(janela);
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    // Sold 1 on the 8th: 3 then 4; an entry of 2 on the 8th: 3 then 1; the
    // cancelled invoice and the cancelled sale moved nothing.
    for (const char *linha : {"4 +E VENDIDO +4,000 +4,00 +8,00", "5 +E CANCELADO +3,000 +3,00 +6,00",
                              "7 +E NA NOTA +1,000 +1,00 +2,00", "8 +E NOTA CANCELADA +3,000 +3,00 +6,00",
                              "Estoque em 05/02/2027"})
        EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromUtf8(linha)))) << linha << "\n" << texto.toStdString();
    EXPECT_EQ(janela.MaskEdit4->isEnabled(), true);
}

} // namespace
