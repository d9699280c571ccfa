// The commission report driven by keys over sales recorded by the
// checkout's procedures: what each salesperson earns at each rate, under
// each method, in each shape of the report, on both engines.

#include "backoffice/relatorios/FormulariosVendas.h"
#include "backoffice/relatorios/TComissao.h"
#include "common/consulta/FormatoCampo.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Clock.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/backoffice/relatorios/VendasRegistradas.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/common/relatorio/DadosRelatorio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TComissao;

namespace {

enum class BaseTaxa { Vendedor, Subclasse, Produto };
enum class Metodo { Todos, Recebidos };

const char *nomeBase(BaseTaxa b)
{
    return b == BaseTaxa::Vendedor ? "vendedor" : b == BaseTaxa::Subclasse ? "subclasse" : "produto";
}

// The shop with the sales of March 2009 on one engine, and the window as
// the main window's menu opens it.
class Comissao : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        banco = std::make_unique<ShopDatabase>(GetParam());
        vendas = std::make_unique<VendasRegistradas>(*banco);
        vendas->registraMarco2009();
        banco->connect(dm);
        retaguarda::registraFormulariosVendas();
    }

    void TearDown() override
    {
        delete form.data();
        deletePendingWindows();
    }

    TComissao &abre()
    {
        delete form.data();
        ChamaFormulario(QStringLiteral("TComissao"), ModoFormulario::Mostra, &principal);
        form = principal.findChild<TComissao *>();
        if (!form)
            throw std::logic_error("TComissao did not open");
        form->activateWindow();
        QApplication::setActiveWindow(form);
        return *form;
    }

    // The options chosen as the user does: the period typed, the type, the
    // rate and the method clicked.
    static void escolhe(TComissao &j, const char *de, const char *ate, bool analitico, BaseTaxa base, Metodo metodo)
    {
        retype(j.MaskEdit1, QString::fromLatin1(de));
        retype(j.MaskEdit2, QString::fromLatin1(ate));
        QTest::mouseClick(analitico ? j.RadioButton2 : j.RadioButton1, Qt::LeftButton);
        QTest::mouseClick(base == BaseTaxa::Vendedor    ? j.RadioButton4
                          : base == BaseTaxa::Subclasse ? j.RadioButton3
                                                        : j.RadioButton5,
                          Qt::LeftButton);
        QTest::mouseClick(metodo == Metodo::Todos ? j.RadioButton6 : j.RadioButton7, Qt::LeftButton);
    }

    // "&Imprimir": the texts of the preview's pages, one line of them per
    // page ("|" between texts); none when no preview showed.
    QStringList imprime(TComissao &j)
    {
        QStringList paginas;
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
            auto *previa = qobject_cast<VisualizacaoRelatorio *>(&dialogo);
            ASSERT_NE(previa, nullptr);
            for (const QStringList &textos : textosDasPaginas(previa->paginas()))
                paginas << textos.join(u'|');
            previa->BtnFechar->click();
        });
        QTest::mouseClick(j.BtnImprimir, Qt::LeftButton);
        return paginas;
    }

    // The synthetic rows: "CODIGO NOME [SUBSECAO] VENDAS COMISSAO".
    static QStringList linhasSinteticas(const TComissao &j)
    {
        QStringList linhas;
        for (const fb::Row &l : j.QSintetico.linhas()) {
            QStringList partes{formataCampo(l[QStringLiteral("CODIGO")]), l.string(QStringLiteral("NOME"))};
            const std::vector<QString> &nomes = l.names();
            if (std::find(nomes.begin(), nomes.end(), QStringLiteral("SUBSECAO")) != nomes.end()
                && l.string(QStringLiteral("SUBSECAO")) != l.string(QStringLiteral("NOME")))
                partes << l.string(QStringLiteral("SUBSECAO"));
            partes << formataCampo(l[QStringLiteral("VENDAS")], Dinheiro)
                   << formataCampo(l[QStringLiteral("COMISSAO")], Dinheiro);
            linhas << partes.join(u' ');
        }
        return linhas;
    }

    std::unique_ptr<ShopDatabase> banco;
    std::unique_ptr<VendasRegistradas> vendas;
    ScratchDir pasta;
    retaguarda::TDatacliente dm{pasta.path()};
    MessageRecorder mensagens;
    Clock::Fixed relogio{QDateTime(QDate(2009, 3, 31), QTime(18, 0))};
    QWidget principal;
    QPointer<TComissao> form;
};

// Per salesperson, over the three rates and both methods: a row of 10,00 at
// 2,5 % earns 0,25; a null or zero rate earns nothing and leaves its rows
// out (ANA's 0 %, ZULMIRA's none, product C's 0 %, subclass HIGIENE's
// none), and so does a line whose commission sums to 0 (DIEGO's sale and
// its return); under "todos" every row of the period counts whatever its
// kind (a voucher, a term sale open or without instalments), a cancelled
// one never; under "recebidos" cash rows of the period and the term sale
// paid off in it (S5, dated February, its last instalment paid 10/03)
// count; only the salesperson's rate under "todos" counts the row of a
// product gone (BRUNO's 6,00). A sale of 1 March is in a period that starts
// that day. In February, S5 does not count again: its first instalment was
// paid there, its last was not.
TEST_P(Comissao, EachSalespersonEarnsHisRateOfWhatTheMethodCounts)
{
    struct Caso
    {
        BaseTaxa base;
        Metodo metodo;
        const char *de, *ate;
        QStringList linhas;
        const char *totais; // "Totalizações:" VENDAS COMISSAO
    };
    const auto l = [](std::initializer_list<const char *> textos) {
        QStringList lista;
        for (const char *t : textos)
            lista << QString::fromUtf8(t);
        return lista;
    };
    const Caso casos[] = {
        {BaseTaxa::Vendedor, Metodo::Todos, "01032009", "31032009", l({"2 BRUNO 30,00 0,75", "4 CARLA 38,00 3,80"}),
         "68,00|4,55"},
        {BaseTaxa::Vendedor, Metodo::Recebidos, "01032009", "31032009", l({"2 BRUNO 34,00 0,85", "4 CARLA 14,00 1,40"}),
         "48,00|2,25"},
        {BaseTaxa::Vendedor, Metodo::Recebidos, "01022009", "28022009", l({"2 BRUNO 10,00 0,25"}), "10,00|0,25"},
        {BaseTaxa::Subclasse, Metodo::Todos, "01032009", "31032009",
         l({"3 ANA 10,00 0,50", "2 BRUNO 20,00 1,00", "4 CARLA 30,00 1,50"}), "60,00|3,00"},
        {BaseTaxa::Subclasse, Metodo::Recebidos, "01032009", "31032009",
         l({"3 ANA 10,00 0,50", "2 BRUNO 30,00 1,50", "4 CARLA 10,00 0,50"}), "50,00|2,50"},
        {BaseTaxa::Produto, Metodo::Todos, "01032009", "31032009",
         l({"3 ANA 10,00 0,25", "2 BRUNO 20,00 0,50", "4 CARLA 10,00 0,25"}), "40,00|1,00"},
        {BaseTaxa::Produto, Metodo::Recebidos, "01032009", "31032009",
         l({"3 ANA 10,00 0,25", "2 BRUNO 30,00 0,75", "4 CARLA 10,00 0,25"}), "50,00|1,25"},
    };
    for (const Caso &c : casos) {
        const std::string nome = std::string(nomeBase(c.base)) + (c.metodo == Metodo::Todos ? " todos " : " recebidos ") + c.de;
        TComissao &j = abre();
        escolhe(j, c.de, c.ate, false, c.base, c.metodo);
        const QStringList paginas = imprime(j);
        EXPECT_TRUE(mensagens.texts().isEmpty()) << nome << mensagens.texts().join(u'|').toStdString();
        EXPECT_EQ(linhasSinteticas(j), c.linhas) << nome;
        ASSERT_EQ(paginas.size(), 1) << nome;
        EXPECT_TRUE(paginas[0].contains(QStringLiteral("Relatório Sintético de Comissões"))) << nome;
        EXPECT_TRUE(paginas[0].contains(QStringLiteral("Período: De %1/%2/%3 até ")
                                            .arg(QLatin1String(c.de).left(2), QLatin1String(c.de).mid(2, 2),
                                                 QLatin1String(c.de).mid(4))))
            << nome;
        EXPECT_TRUE(paginas[0].contains(QStringLiteral("Totalizações:|") + QString::fromLatin1(c.totais)))
            << nome << "\n" << paginas[0].toStdString();
        for (const QString &linha : c.linhas) {
            const QStringList partes = linha.split(u' ');
            EXPECT_TRUE(paginas[0].contains(partes.mid(1).join(u'|'))) << nome << " " << linha.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, Comissao, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return info.param == DbMode::Embedded ? "Embutido" : "Servidor"; });

class ComissaoEmbutido : public Comissao
{
};

// The analytic report opens one group per salesperson, however the dates of
// his rows and of his colleagues' interleave, each closed by his whole
// commission; the rows of a group in date and time order.
TEST_P(ComissaoEmbutido, TheAnalyticReportHasOneGroupPerSalespersonWithHisWholeCommission)
{
    struct Caso
    {
        Metodo metodo;
        QStringList ordem; // in this order on the page
    };
    const Caso casos[] = {
        {Metodo::Recebidos,
         {QStringLiteral("Vendedor: 2 - BRUNO"), QStringLiteral("05/02/2009|DIPIRONA 500MG|2,000|10,00|20,00|0,00|20,00|0,50"),
          QStringLiteral("01/03/2009|DIPIRONA 500MG|1,000|10,00|10,00|0,00|10,00|0,25"),
          QStringLiteral("20/03/2009|SABONETE NEUTRO|1,000|4,00|4,00|0,00|4,00|0,10"),
          QStringLiteral("Totalizações:|34,00|0,85"), QStringLiteral("Vendedor: 4 - CARLA"),
          QStringLiteral("Totalizações:|14,00|1,40"), QStringLiteral("Totalização Geral:|48,00|2,25")}},
        {Metodo::Todos,
         {QStringLiteral("Vendedor: 2 - BRUNO"), QStringLiteral("01/03/2009|DIPIRONA 500MG|1,000|10,00|10,00|0,00|10,00|0,25"),
          QStringLiteral("ALGODAO 50G|1,000|6,00|6,00|0,00|6,00|0,15"), QStringLiteral("Totalizações:|30,00|0,75"),
          QStringLiteral("Vendedor: 4 - CARLA"), QStringLiteral("Totalizações:|38,00|3,80"),
          QStringLiteral("Vendedor: 5 - DIEGO"), QStringLiteral("-10,00|-0,50"), QStringLiteral("Totalizações:|0,00|0,00"),
          QStringLiteral("Totalização Geral:|68,00|4,55")}},
    };
    for (const Caso &c : casos) {
        TComissao &j = abre();
        escolhe(j, "01032009", "31032009", true, BaseTaxa::Vendedor, c.metodo);
        const QString texto = imprime(j).join(u'|');
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Relatório Analítico de Comissões")));
        for (const char *vendedor : {"Vendedor: 2 - BRUNO", "Vendedor: 4 - CARLA"})
            EXPECT_EQ(texto.count(QString::fromLatin1(vendedor)), 1) << vendedor << "\n" << texto.toStdString();
        qsizetype desde = 0;
        for (const QString &parte : c.ordem) {
            const qsizetype achada = texto.indexOf(parte, desde);
            ASSERT_GE(achada, 0) << parte.toStdString() << "\n" << texto.toStdString();
            desde = achada + parte.size();
        }
    }
}

// "Agrupar Funcionários / SubClasse" shows only with the synthetic report
// over the subclasses' rates; a tick left in it while hidden is ignored and
// still there when it shows again. Grouped, each salesperson has a line per
// subclass, his total and the grand total.
TEST_P(ComissaoEmbutido, TheSubclassGroupingCountsOnlyWhileItsBoxShows)
{
    TComissao &j = abre();
    EXPECT_TRUE(j.RadioButton1->isChecked());
    EXPECT_TRUE(j.RadioButton4->isChecked());
    EXPECT_TRUE(j.RadioButton6->isChecked());
    EXPECT_EQ(j.MaskEdit1->text(), QStringLiteral("01/03/2009"));
    EXPECT_EQ(j.MaskEdit2->text(), QStringLiteral("31/03/2009"));
    EXPECT_TRUE(j.CheckBox2->isHidden());
    escolhe(j, "01032009", "31032009", false, BaseTaxa::Subclasse, Metodo::Todos);
    ASSERT_FALSE(j.CheckBox2->isHidden());
    QTest::mouseClick(j.CheckBox2, Qt::LeftButton);
    ASSERT_TRUE(j.CheckBox2->isChecked());

    QString texto = imprime(j).join(u'|');
    EXPECT_EQ(linhasSinteticas(j), (QStringList{QStringLiteral("3 ANA ANALGESICOS 10,00 0,50"),
                                               QStringLiteral("2 BRUNO ANALGESICOS 20,00 1,00"),
                                               QStringLiteral("4 CARLA ANALGESICOS 10,00 0,50"),
                                               QStringLiteral("4 CARLA XAROPES 20,00 1,00")}));
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Comissões de Funcionários / Subclasse")));
    for (const char *parte : {"Vendedor: 4 - CARLA|ANALGESICOS|10,00|0,50|XAROPES|20,00|1,00|Totalizações:|30,00|1,50",
                              "Totalização Geral:|60,00|3,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << "\n" << texto.toStdString();

    // Hidden by the analytic type or by another rate, the tick is ignored.
    for (QRadioButton *outra : {j.RadioButton2, j.RadioButton4}) {
        QTest::mouseClick(outra, Qt::LeftButton);
        EXPECT_TRUE(j.CheckBox2->isHidden());
        EXPECT_TRUE(j.CheckBox2->isChecked());
        QTest::mouseClick(j.RadioButton1, Qt::LeftButton);
        QTest::mouseClick(j.RadioButton3, Qt::LeftButton);
    }
    QTest::mouseClick(j.RadioButton4, Qt::LeftButton);
    texto = imprime(j).join(u'|');
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório Sintético de Comissões")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Subclasse")));
    QTest::mouseClick(j.RadioButton3, Qt::LeftButton);
    EXPECT_FALSE(j.CheckBox2->isHidden());
    EXPECT_TRUE(j.CheckBox2->isChecked());
}

// "Somente o Funcionário" enables the picker; without a pick the report
// covers the first employee by name, with one the one picked.
TEST_P(ComissaoEmbutido, OneEmployeeIsTheFirstByNameUntilAnotherIsPicked)
{
    TComissao &j = abre();
    EXPECT_FALSE(j.IB_LookupCombo1->isEnabled());
    escolhe(j, "01032009", "31032009", false, BaseTaxa::Subclasse, Metodo::Todos);
    QTest::mouseClick(j.CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(j.IB_LookupCombo1->isEnabled());
    EXPECT_EQ(j.IB_LookupCombo1->currentText(), QStringLiteral("ANA"));
    imprime(j);
    EXPECT_EQ(linhasSinteticas(j), QStringList{QStringLiteral("3 ANA 10,00 0,50")});

    j.IB_LookupCombo1->setFocus();
    QTest::keyClicks(j.IB_LookupCombo1, QStringLiteral("CARLA"));
    imprime(j);
    EXPECT_EQ(linhasSinteticas(j), QStringList{QStringLiteral("4 CARLA 30,00 1,50")});

    QTest::mouseClick(j.CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(j.IB_LookupCombo1->isEnabled());
    imprime(j);
    EXPECT_EQ(linhasSinteticas(j).size(), 3);
}

// A date that is no date says so and puts the focus on it; a failure of the
// database while the rows are read shows its message; neither previews.
TEST_P(ComissaoEmbutido, AnInvalidDateOrADatabaseErrorPreviewsNothing)
{
    TComissao &j = abre();
    retype(j.MaskEdit2, QStringLiteral("31022009"));
    EXPECT_TRUE(imprime(j).isEmpty());
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Data Inválida!!!")});
    EXPECT_TRUE(j.MaskEdit2->hasFocus());

    mensagens.asked.clear();
    retype(j.MaskEdit2, QStringLiteral("31032009"));
    banco->execute(QStringLiteral("REVOKE SELECT ON VENDAS_CONVERTIDA_FP FROM USUARIO"));
    EXPECT_TRUE(imprime(j).isEmpty());
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_TRUE(mensagens.texts().front().contains(QStringLiteral("VENDAS_CONVERTIDA_FP")))
        << mensagens.texts().front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motor, ComissaoEmbutido, ::testing::Values(DbMode::Embedded),
                         [](const auto &) { return "Embutido"; });

} // namespace
