// The purchase suggestion by keys on the shop database: by ideal stock
// (below it or below the minimum, of the products sold in a period), by
// the period's demand and for replenishment, by laboratory or not.

#include "backoffice/relatorios/TListadeCompras.h"
#include "tests/backoffice/relatorios/ListagensTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>

using namespace dolvero;
using namespace dolvero::test;
using namespace dolvero::retaguarda;

namespace {

// Drives the purchase suggestion window as a user would, against a small set of products built so
// that every option picks a different mix of them. SetUp inserts the laboratory, then the
// products, then their sales, and the tests open the window, click its options and read the
// dot-matrix text. The first test compares names, quantities and values with figures worked out
// from that data. The second follows which fields are enabled as options are clicked, and what a
// bad date does. Both rely on the current date being 10/02/2027, where the default period ends.
class ComprasTest : public ListagensTeste
{
protected:
    void SetUp() override
    {
        ListagensTeste::SetUp();
        db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (15001, 'LAB UM')"));
        // Stock 4 is under both the ideal 10 and the minimum 5, so this product qualifies for
        // either comparison. The others differ from it in one respect: full stock, stock between
        // minimum and ideal, no ideal, no laboratory, or an ideal of zero.
        compra(QStringLiteral("1"), "P IDEAL", "4", "10", "5", 15001);
        compra(QStringLiteral("2"), "P CHEIO", "10", "10", "5", 15001);
        compra(QStringLiteral("3"), "P ACIMA DO MINIMO", "6", "10", "5", 15001);
        compra(QStringLiteral("4"), "P SEM IDEAL", "0", nullptr, "5", 15001);
        compra(QStringLiteral("5"), "P SEM LABORATORIO", "2", "8", "5", 0);
        compra(QStringLiteral("6"), "P IDEAL ZERO", "0", "0", "5", 15001);
        // In the default period (07/02 to 10/02): P IDEAL sold 9 and had 5
        // more cancelled; P SEM LABORATORIO's only sale was cancelled.
        venda(QStringLiteral("1"), QDate(2027, 2, 8), "9");
        // Cancelled a day after the sale, yet still inside the period. Were it counted, demand
        // would be 14 and not 9.
        venda(QStringLiteral("1"), QDate(2027, 2, 8), "5", QDate(2027, 2, 9));
        venda(QStringLiteral("5"), QDate(2027, 2, 8), "3", QDate(2027, 2, 8));
        // A valid sale a month before the period. It keeps P ACIMA DO MINIMO, which is below its
        // ideal, out of the list of products sold in the period.
        venda(QStringLiteral("3"), QDate(2027, 1, 8), "3");
    }

    // A null ideal is stored as SQL NULL, which is a different case from an ideal of "0"; the
    // tests expect neither to be suggested. Quantities travel as text and are cast in the SQL, so
    // they reach the column as exact decimals.
    void compra(const QString &codigo, const char *nome, const char *estoque, const char *ideal, const char *minimo,
                int laboratorio)
    {
        produto(codigo, QString::fromLatin1(nome), estoque, "2.50", "5.00", 0, 0, laboratorio);
        db.execute(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEIDEAL = CAST(? AS NUMERIC(15,3)), "
                                  "ESTOQUEMINIMO = CAST(? AS NUMERIC(15,3)) WHERE CODIGO = ?"),
                   {ideal ? fb::Value(QString::fromLatin1(ideal)) : fb::Value(), QString::fromLatin1(minimo), codigo});
    }
};

// Each option's products, with the quantity to buy and its value at cost.
TEST_F(ComprasTest, EachOptionSuggestsItsProductsWithQuantityAndValue)
{
    enum Opcao { Ideal, Demanda, Reposicao };
    struct Caso
    {
        const char *nome;
        Opcao opcao;
        int abaixo; // ComboBox1: 0 the ideal stock, 1 the minimum
        bool vendidos, agrupa;
        QStringList listados;
        std::vector<const char *> linhas;
    };
    // With stock 4, P IDEAL needs 10 - 4 = 6 for the ideal, worth 6 x 2,50 = 15,00. Demand gives 9
    // sold - 4 = 5, worth 12,50, and replenishment gives the 9 sold, worth 22,50. The first total
    // adds 6, 4 and 6 units: 15,00 + 10,00 + 15,00 = 40,00. Grouping drops the product without a
    // laboratory, leaving 25,00.
    const Caso casos[] = {
        {"below the ideal stock", Ideal, 0, false, false, {"P IDEAL", "P ACIMA DO MINIMO", "P SEM LABORATORIO"},
         {"P IDEAL +6,000 +2,50 +10,000 +4,000 +15,00 +LAB UM", "TOTAL DA COMPRA: +40,00"}},
        {"below the minimum", Ideal, 1, false, false, {"P IDEAL", "P SEM LABORATORIO"},
         {"P IDEAL +6,000 +2,50 +10,000 +4,000 +15,00", "TOTAL DA COMPRA: +30,00"}},
        {"by laboratory: none without one", Ideal, 0, false, true, {"P IDEAL", "P ACIMA DO MINIMO"},
         {"LABORATÓRIO: LAB UM", "P IDEAL +6,000", "TOTAL DO LABORATÓRIO: +25,00"}},
        {"sold in the period: a cancelled sale is none", Ideal, 0, true, false, {"P IDEAL"},
         {"P IDEAL +6,000 +2,50 +10,000 +4,000 +15,00"}},
        {"demand: the cancelled rows are none", Demanda, 0, false, false, {"P IDEAL"},
         {"P IDEAL +5,000 +2,50 +9,000 +4,000 +12,50"}},
        {"demand by laboratory", Demanda, 0, false, true, {"P IDEAL"}, {"LABORATÓRIO: LAB UM", "P IDEAL +5,000"}},
        {"replenishment", Reposicao, 0, false, false, {"P IDEAL"}, {"P IDEAL +9,000 +2,50 +4,000 +22,50"}},
        {"replenishment by laboratory", Reposicao, 0, false, true, {"P IDEAL"}, {"LABORATÓRIO: LAB UM"}},
    };
    const QStringList todos{"P IDEAL", "P CHEIO", "P ACIMA DO MINIMO", "P SEM IDEAL", "P SEM LABORATORIO",
                            "P IDEAL ZERO"};
    for (const Caso &c : casos) {
        auto &janela = abre<TListadeCompras>("TListadeCompras");
        (c.opcao == Ideal ? janela.RadioButton3
                          : c.opcao == Demanda ? janela.RadioButton1 : janela.RadioButton2)->click();
        // The combo opens on the minimum, index 1, so the ideal-stock cases must set 0 explicitly.
        if (c.opcao == Ideal)
            janela.ComboBox1->setCurrentIndex(c.abaixo);
        if (c.vendidos)
            janela.CheckBox4->click();
        if (c.agrupa)
            janela.CheckBox1->click();
        const QString texto = matricial(janela);
        EXPECT_TRUE(mensagens.asked.empty()) << c.nome << mensagens.texts().join(u'|').toStdString();
        // Checks the absent products as well as the listed ones. The two spaces after the name
        // rely on the column's padding and tell "P IDEAL" from "P IDEAL ZERO", where a single
        // space follows.
        for (const QString &nome : todos)
            EXPECT_EQ(texto.contains(QRegularExpression(QRegularExpression::escape(nome) + QStringLiteral("  "))),
                      c.listados.contains(nome))
                << c.nome << ": " << nome.toStdString() << "\n" << texto.toStdString();
        for (const char *linha : c.linhas)
            EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromUtf8(linha)))) << c.nome << ": " << linha;
    }
}

// The dates, combos and boxes enabled only with what they belong to; a
// date that is no date prints nothing.
TEST_F(ComprasTest, OptionsAreEnabledWithWhatTheyBelongTo)
{
    auto &janela = abre<TListadeCompras>("TListadeCompras");
    EXPECT_EQ(janela.MaskEdit1->text(), QStringLiteral("07/02/2027"));
    EXPECT_EQ(janela.MaskEdit6->text(), QStringLiteral("10/02/2027"));
    EXPECT_EQ(janela.ComboBox1->currentIndex(), 1);
    // Gives one digit per widget, 1 for enabled, in the order of this list. The expected strings
    // below are read by position, so reordering the list means rewriting them all.
    const auto estados = [&] {
        QString s;
        for (QWidget *w : std::initializer_list<QWidget *>{janela.ComboBox1, janela.CheckBox4, janela.MaskEdit1,
                                                           janela.MaskEdit3, janela.MaskEdit5, janela.ComboClasse,
                                                           janela.CheckBox3, janela.ComboSubclasse, janela.CheckBox2,
                                                           janela.ComboLaboratorio})
            s += w->isEnabled() ? u'1' : u'0';
        return s;
    };
    EXPECT_EQ(estados(), QStringLiteral("1100000000"));
    janela.CheckBox4->click();
    EXPECT_EQ(estados(), QStringLiteral("1110000000"));
    janela.RadioButton1->click();
    // Choosing demand turns off the ideal-stock combo and the sold-in-period box, and with them
    // the date MaskEdit1, although CheckBox4 was left ticked. MaskEdit3 is the one field of the
    // ten now enabled.
    EXPECT_EQ(estados(), QStringLiteral("0001000000"));
    janela.RadioButton2->click();
    janela.CheckBox5->click();
    janela.CheckBox3->click();
    janela.CheckBox1->click();
    // The laboratory combo, last in the string, stays disabled: grouping by laboratory enables
    // CheckBox2, and the combo waits for that box to be ticked.
    EXPECT_EQ(estados(), QStringLiteral("0000111110"));
    janela.CheckBox2->click();
    EXPECT_EQ(estados(), QStringLiteral("0000111111"));
    // Unticking the class unticks the subclass.
    janela.CheckBox5->click();
    EXPECT_FALSE(janela.CheckBox3->isChecked());
    // The class combo, the subclass box and the subclass combo go off together, while the
    // laboratory fields keep their state because they depend on CheckBox1 and CheckBox2.
    EXPECT_EQ(estados(), QStringLiteral("0000100011"));

    // Day 32 of January fits the mask's digits but is no date, so the refusal has to come when
    // printing is asked for.
    digita(janela.MaskEdit6, "32012027");
    EXPECT_TRUE(matricial(janela).isEmpty());
    EXPECT_EQ(mensagens.texts(), QStringList{FormularioRelatorio::DataInvalida});
    EXPECT_EQ(janela.focusWidget(), janela.MaskEdit6);
}

} // namespace
