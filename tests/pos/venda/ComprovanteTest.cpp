/*
 * Checks the text of the cash sale, credit sale and payment receipts, which come back as lists of
 * lines, with no database or screen involved. The sale tests start from venda(), push item rows
 * made by produto() and ajuste(), and pass the result to ComprovanteVendaVista or
 * ComprovanteVendaPrazo. The payment receipt takes its four values directly. Spaces count in the
 * comparisons, because the layout is a fixed grid of 48 columns. A change of padding, order or cut
 * therefore fails here even when the words stay the same.
 */
#include "pos/venda/Comprovante.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

Money reais(const char16_t *texto)
{
    // The texts use the decimal comma, and trailing zeros may be left out: "12,5" is 12,50.
    return Money::parse(texto).value();
}

// Derives the amounts the way a registered item carries them, so a case gives only quantity, unit
// price and discount. For "2", "12,5" and "2" the subtotal is 25,00 and the total 23,00.
ItemComprovante produto(const char *codigo, const char *nome, const char16_t *quantidade, const char16_t *unitario,
                        const char16_t *desconto)
{
    ItemComprovante item;
    item.codigoProduto = QString::fromUtf8(codigo);
    item.produto = QString::fromUtf8(nome);
    item.quantidade = Quantity::parse(quantidade).value();
    item.valorUnitario = reais(unitario);
    // The product is rounded to cents before the discount is taken off, so subtotal, discount and
    // total agree to the cent on the printed line.
    item.subtotal = item.valorUnitario.multiplied(item.quantidade, Rounding::HalfAwayFromZero).rounded(2, Rounding::HalfAwayFromZero);
    item.desconto = reais(desconto);
    item.valorTotal = item.subtotal - item.desconto;
    return item;
}

// The sale-level row as the item procedure writes it: VALORTOTAL is the
// discount (negative) or the surcharge.
ItemComprovante ajuste(Money valor)
{
    ItemComprovante item;
    // The sign alone chooses the kind of row, and zero would fall on the surcharge side, so
    // callers leave the row out when there is no adjustment.
    item.codigoProduto = valor < Money() ? QStringLiteral("XXDESCONTOXX") : QStringLiteral("XXACRESCIMOXX");
    item.produto = valor < Money() ? DescontoAdicional : AcrescimoAdicional;
    item.quantidade = Quantity::parse(u"1").value();
    // The discount is stored as a positive amount and only the total keeps the sign. With -5 the
    // row has subtotal 0, discount 5 and total -5; with 5 it has subtotal 5, discount 0 and total
    // 5. In both, subtotal minus discount gives the total.
    item.desconto = valor < Money() ? -valor : Money();
    item.subtotal = valor < Money() ? Money() : valor;
    item.valorTotal = valor;
    return item;
}

// The common starting point: company, moment and customer are filled, and there are no items. It
// returns a fresh value, so a test may change its copy freely.
DadosComprovanteVenda venda()
{
    DadosComprovanteVenda v;
    v.empresa = {QStringLiteral("DROGARIA PAINEIRA"), QStringLiteral("RUA DAS ACACIAS, 120"), QStringLiteral("CENTRO"),
                 QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"),
                 QStringLiteral("123.456.789.110")};
    v.momento = QDateTime(QDate(2024, 5, 15), QTime(14, 30));
    v.cliente = QStringLiteral("Nenhum");
    return v;
}

QStringList comecandoCom(const QStringList &linhas, const QString &inicio)
{
    // Matches from the first column and keeps the printed order. An empty result means that no
    // such line was printed, which several cases expect.
    QStringList achadas;
    for (const QString &linha : linhas) {
        if (linha.startsWith(inicio))
            achadas << linha;
    }
    return achadas;
}

TEST(Comprovante, TheSaleLevelRowsGiveTheirLineAndOnlyARealSavingIsPrinted)
{
    struct Caso
    {
        const char *nome;
        const char16_t *descontoItem;
        const char16_t *ajusteVenda; // negative: a discount
        QStringList ajustes;         // the "DESCONTO/ACRÉSCIMO ADICIONAL" lines
        QStringList economia;        // the saving line
    };
    // The items are worth 2 x 12,50 + 32,90 = 57,90 before discounts. In the first case 57,90 -
    // 2,00 - 5,00 gives 50,90, and the saving is 2,00 + 5,00 = 7,00. In the fourth, the surcharge
    // of 5,00 outweighs the discount of 2,00, so the customer saves nothing and the saving line
    // must be absent.
    const Caso casos[] = {
        {"desconto no item e na venda", u"2", u"-5",
         {QStringLiteral("DESCONTO ADICIONAL:            - 5,00   = 50,90 ")},
         {QStringLiteral("VOCÊ ECONOMIZOU R$ 7,00")}},
        {"so desconto no item", u"2", u"0", {}, {QStringLiteral("VOCÊ ECONOMIZOU R$ 2,00")}},
        {"acrescimo sem desconto", u"0", u"5",
         {QStringLiteral("ACRÉSCIMO ADICIONAL:           + 5,00   = 62,90 ")}, {}},
        {"acrescimo maior que o desconto", u"2", u"5",
         {QStringLiteral("ACRÉSCIMO ADICIONAL:           + 5,00   = 60,90 ")}, {}},
        {"nada", u"0", u"0", {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        DadosComprovanteVenda v = venda();
        v.itens.push_back(produto("7891000100103", "DIPIRONA SODICA 500MG 10 CPR", u"2", u"12,5", c.descontoItem));
        v.itens.push_back(produto("7896422507462", "AMOXICILINA 500MG 21 CAPS", u"1", u"32,9", u"0"));
        // A sale without adjustment has no sale-level row at all, rather than one of value zero.
        if (reais(c.ajusteVenda) != Money())
            v.itens.push_back(ajuste(reais(c.ajusteVenda)));

        const QStringList linhas = ComprovanteVendaVista(v);

        // Both prefixes are collected into one list, so a case also fails if the wrong kind of
        // line is printed beside the right one.
        EXPECT_EQ(comecandoCom(linhas, QStringLiteral("DESCONTO ADICIONAL")) + comecandoCom(linhas, QStringLiteral("ACRÉSCIMO")),
                  c.ajustes);
        EXPECT_EQ(comecandoCom(linhas, QStringLiteral("VOCÊ")), c.economia);
        // The sale-level rows are no items of the list.
        EXPECT_TRUE(comecandoCom(linhas, QStringLiteral("XX")).isEmpty());
    }
}

TEST(Comprovante, NoLineIsWiderThanThePaperAndNothingOfALongDeliveryIsLost)
{
    // Each text here is longer than its place on the paper. Item and customer texts are cut, while
    // the delivery address must wrap, since a lost part of it could not be recovered from the
    // paper.
    DadosComprovanteVenda v = venda();
    v.cliente = QStringLiteral("12 - MARIA APARECIDA DOS SANTOS DE OLIVEIRA FERREIRA");
    v.itens.push_back(produto("78910001001031234567", "DIPIRONA SÓDICA 500MG 10 COMPRIMIDOS REVESTIDOS", u"1",
                              u"1234,5", u"0"));
    // The address has 62 characters, so it takes one line of 48 and another of 14. The break falls
    // at the column, even inside a word: "AP" ends the first line and "ARTAMENTO 1502" starts the
    // next.
    const QString endereco = QStringLiteral("AVENIDA BRIGADEIRO FARIA LIMA, 1234, BLOCO B, APARTAMENTO 1502");
    v.entrega = QStringLiteral("ENTREGAR PARA:\nMARIA\n") + endereco;

    for (const QStringList &linhas : {ComprovanteVendaVista(v), ComprovanteVendaPrazo(v)}) {
        for (const QString &linha : linhas)
            EXPECT_LE(linha.size(), LarguraComprovante) << linha.toStdString();
        // Code cut at 15, name at 33.
        EXPECT_TRUE(linhas.contains(QStringLiteral("789100010010312DIPIRONA SÓDICA 500MG 10 COMPRIMI")));
        // The label takes 9 columns, which leaves 39 for the customer's code and name.
        EXPECT_TRUE(linhas.contains(QStringLiteral("CLIENTE: 12 - MARIA APARECIDA DOS SANTOS DE OLIV")));
        const qsizetype bloco = linhas.indexOf(QStringLiteral("ENTREGAR PARA:"));
        // indexOf gives -1 when the line is absent; the assertion stops the test before mid()
        // would compare an unrelated stretch.
        ASSERT_GE(bloco, 0);
        // The line breaks inside the delivery text start new lines, and the row of dashes straight
        // after the address shows that nothing else follows it in the block.
        EXPECT_EQ(linhas.mid(bloco, 5), (QStringList{QStringLiteral("ENTREGAR PARA:"), QStringLiteral("MARIA"),
                                                    endereco.left(48), endereco.mid(48), QString(48, u'-')}));
    }
}

// An amount keeps every digit: a total of 111.111,11 does not fit its field,
// so its line breaks between two fields and no amount is split or cut.
TEST(Comprovante, AnAmountWiderThanItsFieldKeepsEveryDigit)
{
    // The items add up to 100000,00 + 11111,11 = 111111,11, and the sale discount of 11,11 brings
    // that to 111100,00.
    DadosComprovanteVenda v = venda();
    v.itens.push_back(produto("7891000100103", "DIPIRONA SODICA 500MG 10 CPR", u"1", u"100000", u"0"));
    v.itens.push_back(produto("7896422507462", "AMOXICILINA 500MG 21 CAPS", u"1", u"11111,11", u"0"));
    v.itens.push_back(ajuste(reais(u"-11,11")));

    for (const bool aPrazo : {false, true}) {
        SCOPED_TRACE(aPrazo);
        const QStringList linhas = aPrazo ? ComprovanteVendaPrazo(v) : ComprovanteVendaVista(v);
        for (const QString &linha : linhas)
            EXPECT_LE(linha.size(), LarguraComprovante) << linha.toStdString();
        // With these amounts the item line fills the 48 columns exactly, so it stays in one piece.
        EXPECT_TRUE(linhas.contains(QStringLiteral("   1,000 100000,00 100000,00     0,00 100000,00 ")));
        // This first part takes 38 columns and "= 111111,11" needs 11 more, one too many for the
        // paper. The result therefore moves whole to the next line, at the right edge, and the
        // discount line breaks in the same way.
        const qsizetype total = linhas.indexOf(QStringLiteral("TOTAL DA VENDA:     111111,11  - 0,00 "));
        ASSERT_GE(total, 0) << linhas.join(u'\n').toStdString();
        EXPECT_EQ(linhas.mid(total + 1, 3),
                  (QStringList{QStringLiteral("= 111111,11").rightJustified(LarguraComprovante),
                               QStringLiteral("DESCONTO ADICIONAL:           - 11,11 "),
                               QStringLiteral("= 111100,00").rightJustified(LarguraComprovante)}));
    }
}

TEST(Comprovante, CreditSaleShowsControlAgreementEntryAndInstalments)
{
    // The figures form a consistent credit sale: the entry of 10,00 and two instalments of 11,45
    // make up the 32,90 of the item.
    DadosComprovanteVenda v = venda();
    v.cliente = QStringLiteral("12 - MARIA DA SILVA");
    v.itens.push_back(produto("7896422507462", "AMOXICILINA 500MG 21 CAPS", u"1", u"32,9", u"0"));
    v.controle = QStringLiteral("4471");
    v.convenio = QStringLiteral("PREFEITURA MUNICIPAL DE SAO PAULO");
    v.entrada = reais(u"10");
    v.parcelas = {{QDate(2024, 6, 15), reais(u"11,45")}, {QDate(2024, 7, 15), reais(u"11,45")}};

    const QStringList linhas = ComprovanteVendaPrazo(v);
    const QString tracos(48, u'-');
    // These two lines are checked by position, so adding or removing a header line above them
    // means changing the indexes.
    EXPECT_EQ(linhas[4], QStringLiteral("         Insc.Estadual:123.456.789.110          "));
    EXPECT_EQ(linhas[6], QStringLiteral("          COMPROVANTE DE VENDA A PRAZO          "));
    // The customer line is padded to the full width while the control and agreement lines are not.
    // indexOf compares whole lines, so the search text needs the same padding.
    const qsizetype cliente = linhas.indexOf(QStringLiteral("CLIENTE: 12 - MARIA DA SILVA").leftJustified(48));
    ASSERT_GE(cliente, 0);
    // The agreement's name loses its last word although the whole line would have fitted in 48
    // columns: its cut is narrower than the paper.
    EXPECT_EQ(linhas.mid(cliente + 1, 3), (QStringList{QStringLiteral("CONTROLE: 4471"),
                                                      QStringLiteral("CONVENIO: PREFEITURA MUNICIPAL DE SAO"), tracos}));
    const qsizetype entrada = linhas.indexOf(QStringLiteral("ENTRADA:       10,00            "));
    ASSERT_GE(entrada, 0);
    // mid() without a length runs to the end of the receipt, so this also fixes the signature
    // block and the three blank lines that close it.
    EXPECT_EQ(linhas.mid(entrada + 1),
              (QStringList{QStringLiteral(" "), QStringLiteral("PARCELAS"), QStringLiteral(" "),
                           QStringLiteral("15/06/2024       11,45        "), QStringLiteral("15/07/2024       11,45        "),
                           QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral("     ______________________________________     "),
                           QStringLiteral("                   ASSINATURA                   "), tracos,
                           QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")}));

    // A control number that is no number (or zero) and no agreement print nothing.
    for (const char *controle : {"0", "ABC", ""}) {
        v.controle = QString::fromLatin1(controle);
        v.convenio.reset();
        const QStringList sem = ComprovanteVendaPrazo(v);
        // The dashes directly below the customer prove that both optional lines are gone and have
        // left no blank line behind.
        EXPECT_EQ(sem[sem.indexOf(QStringLiteral("CLIENTE: 12 - MARIA DA SILVA").leftJustified(48)) + 1], tracos)
            << controle;
    }
}

TEST(Comprovante, PaymentReceiptIsDatedByTheDayItIsPrinted)
{
    // The date is an argument of its own, and only the company is taken from venda(), so the
    // moment of that sale cannot reach this receipt.
    const QStringList linhas = ComprovantePagamento(venda().empresa, QStringLiteral("12 - MARIA DA SILVA"),
                                                    QDate(2024, 5, 15), reais(u"130,5"));
    const QString tracos(48, u'-');
    // The whole receipt is compared, which fixes the order and the count of its lines. The
    // customer line is padded to 48 columns; the date and amount lines end with their text.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("               DROGARIA PAINEIRA                "),
                                   QStringLiteral("         RUA DAS ACACIAS, 120 - CENTRO          "),
                                   QStringLiteral("                 SÃO PAULO - SP                 "),
                                   QStringLiteral("          C.N.P.J.: 12.345.678/0001-90          "),
                                   QStringLiteral("         Insc.Estadual:123.456.789.110          "), tracos,
                                   QStringLiteral("             NAO E DOCUMENTO FISCAL             "), tracos,
                                   QStringLiteral("            COMPROVANTE DE PAGAMENTO            "), tracos,
                                   QStringLiteral("Cliente: 12 - MARIA DA SILVA").leftJustified(48), tracos,
                                   QStringLiteral("Data do Pagamento: 15/05/2024"),
                                   QStringLiteral("Valor do Pagamento: R$ 130,50"), QStringLiteral(" "),
                                   QStringLiteral(" "), QStringLiteral(" ")}));
}

} // namespace
