// The sales, profit and daily takings reports driven by keys over sales
// recorded by the checkout's procedures on 2 and 3 March 2010: what each
// kind counts, on laser pages and, for the daily takings, as the bytes the
// dot-matrix port receives.

#include "backoffice/relatorios/FormulariosVendas.h"
#include "backoffice/relatorios/TFeriaDiaria.h"
#include "backoffice/relatorios/TRelVendaProduto.h"
#include "backoffice/relatorios/TVendaProduto.h"
#include "backoffice/principal/TF_Menu.h"
#include "common/login/UsuarioSessao.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Clock.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/backoffice/relatorios/VendasRegistradas.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/common/relatorio/DadosRelatorio.h"
#include "tests/common/relatorio/PreviaMatricial.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/DadosDaEmpresa.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TFeriaDiaria;
using retaguarda::TRelVendaProduto;
using retaguarda::TVendaProduto;

namespace {

class VendasProdutos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vendas.registraVendasDeProdutos();
        db.connect(dm);
        retaguarda::registraFormulariosVendas();
        DolveroConfig(dm.pastaPrograma()).setPortaMatricial(porta());
    }

    void TearDown() override
    {
        delete form.data();
        deletePendingWindows();
    }

    QString porta() const { return pasta.path(QStringLiteral("LPT1.prn")); }

    // The window of the class as the main window's menu opens it: modeless.
    template <class Janela>
    Janela &abre(const char *classe)
    {
        delete form.data();
        ChamaFormulario(QLatin1String(classe), ModoFormulario::Mostra, &principal);
        auto *janela = principal.findChild<Janela *>();
        if (!janela)
            throw std::logic_error(std::string(classe) + " did not open");
        form = janela;
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        return *janela;
    }

    static void periodo(QLineEdit *de, QLineEdit *ate, const char *inicio, const char *fim)
    {
        retype(de, QString::fromLatin1(inicio));
        retype(ate, QString::fromLatin1(fim));
    }

    // "&Imprimir": the texts of the laser preview's pages, one line of them
    // per page ("|" between texts); the dot-matrix pages go to the port
    // from their own preview.
    QStringList imprime(FormularioRelatorio &j, bool *previa = nullptr)
    {
        QStringList paginas;
        bool mostrou = false;
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
            mostrou = true;
            if (imprimeDaPreviaMatricial(dialogo))
                return;
            auto *laser = qobject_cast<VisualizacaoRelatorio *>(&dialogo);
            ASSERT_NE(laser, nullptr);
            for (const QStringList &textos : textosDasPaginas(laser->paginas()))
                paginas << textos.join(u'|');
            laser->BtnFechar->click();
        });
        QTest::mouseClick(j.BtnImprimir, Qt::LeftButton);
        if (previa)
            *previa = mostrou;
        return paginas;
    }

    // The parts found on the page in this order.
    static void confereEmOrdem(const QString &pagina, const QStringList &partes, const std::string &caso)
    {
        qsizetype desde = 0;
        for (const QString &parte : partes) {
            const qsizetype achada = pagina.indexOf(parte, desde);
            ASSERT_GE(achada, 0) << caso << ": " << parte.toStdString() << "\n" << pagina.toStdString();
            desde = achada + parte.size();
        }
    }

    ShopDatabase db;
    VendasRegistradas vendas{db};
    ScratchDir pasta;
    retaguarda::TDatacliente dm{pasta.path()};
    MessageRecorder mensagens;
    Clock::Fixed relogio{QDateTime(QDate(2010, 3, 4), QTime(8, 30))};
    QWidget principal;
    QPointer<FormularioRelatorio> form;
};

QStringList textos(std::initializer_list<const char *> lista)
{
    QStringList l;
    for (const char *t : lista)
        l << QString::fromUtf8(t);
    return l;
}

// Each kind of the sales report over the same days: a Farmácia Popular
// item of 10,00 (9,00 paid by the programme) counts 10,00 by product, by
// class and item by item, where its discount shows 0,00; by NCM every row
// counts its net total and a product without NCM is left out; a cancelled
// row never counts; the class grouping names its rows by the class's name,
// per day and then over the period on a page of its own.
TEST_F(VendasProdutos, EachKindOfTheSalesReportCountsTheValidRowsOfThePeriod)
{
    struct Caso
    {
        const char *nome;
        QRadioButton *TRelVendaProduto::*tipo;
        const char *classe; // "Somente a Classe", when given
        std::vector<QStringList> paginas; // what each page holds, in order
        QStringList fora = {};            // what no page holds
    };
    const Caso casos[] = {
        {"by product", &TRelVendaProduto::RadioButton3, nullptr,
         {textos({"Agrupado", "A|DIPIRONA 500MG|16,000|160,00", "F|LOSARTANA 50MG|1,000|10,00",
                  "B|SABONETE NEUTRO|2,000|8,00", "Total Geral:|178,00"})}},
        {"by product of a class", &TRelVendaProduto::RadioButton3, "MEDICAMENTOS",
         {textos({"A|DIPIRONA 500MG|16,000|160,00", "F|LOSARTANA 50MG|1,000|10,00", "Total Geral:|170,00"})},
         textos({"SABONETE"})},
        {"item by item", &TRelVendaProduto::RadioButton4, nullptr,
         {textos({"02/03/2010|DIPIRONA 500MG|2,000|10,00|20,00|0,00|20,00",
                  "02/03/2010|LOSARTANA 50MG|1,000|10,00|10,00|0,00|10,00", "SABONETE NEUTRO", "SABONETE NEUTRO",
                  "Total Geral:|178,00"})},
         textos({"9,00"})},
        {"by class", &TRelVendaProduto::RadioButton7, nullptr,
         {textos({"Agrupado por Classe", "Data: 02/03/2010", "MEDICAMENTOS|130,00", "PERFUMARIA|4,00",
                  "Total do Dia:|134,00", "Data: 03/03/2010", "MEDICAMENTOS|40,00", "PERFUMARIA|4,00",
                  "Total do Dia:|44,00"}),
          textos({"Total do Período por Classe", "Classe|Valor", "MEDICAMENTOS|170,00", "PERFUMARIA|8,00",
                  "Total do Período:|178,00"})}},
        {"by subclass", &TRelVendaProduto::RadioButton5, nullptr,
         {textos({"Data: 02/03/2010", "ANALGESICOS|130,00", "HIGIENE|4,00", "Total do Dia:|134,00",
                  "Data: 03/03/2010", "ANALGESICOS|40,00", "HIGIENE|4,00", "Total do Dia:|44,00"}),
          textos({"Total do Período por Subclasse", "ANALGESICOS|170,00", "HIGIENE|8,00", "Total do Período:|178,00"})}},
        {"by NCM", &TRelVendaProduto::RadioButton6, nullptr, {textos({"30049069|1,00", "30049099|160,00"})},
         textos({"SABONETE", "Total"})},
    };
    for (const Caso &c : casos) {
        TRelVendaProduto &j = abre<TRelVendaProduto>("TRelVendaProduto");
        QTest::mouseClick(j.RBLaser, Qt::LeftButton);
        periodo(j.MaskEdit1, j.MaskEdit2, "02032010", "03032010");
        QTest::mouseClick(j.*c.tipo, Qt::LeftButton);
        if (c.classe) {
            QTest::mouseClick(j.CheckBox2, Qt::LeftButton);
            j.DBLookupComboBox1->setFocus();
            QTest::keyClicks(j.DBLookupComboBox1, QString::fromLatin1(c.classe));
        }
        const QStringList paginas = imprime(j);
        EXPECT_TRUE(mensagens.texts().isEmpty()) << c.nome << mensagens.texts().join(u'|').toStdString();
        ASSERT_EQ(paginas.size(), qsizetype(c.paginas.size())) << c.nome << "\n" << paginas.join(u'\n').toStdString();
        for (std::size_t p = 0; p < c.paginas.size(); ++p) {
            EXPECT_TRUE(paginas[qsizetype(p)].contains(QStringLiteral("Período: De 02/03/2010 até 03/03/2010"))) << c.nome;
            confereEmOrdem(paginas[qsizetype(p)], c.paginas[p], c.nome);
        }
        for (const QString &fora : c.fora)
            EXPECT_FALSE(paginas.join(u'|').contains(fora)) << c.nome << " " << fora.toStdString();
    }
}

// The order of the rows is the product's name while they are grouped by
// product; the subclass filter counts only while the class filter is on.
TEST_F(VendasProdutos, TheOptionsOfTheSalesReportFollowEachOther)
{
    TRelVendaProduto &j = abre<TRelVendaProduto>("TRelVendaProduto");
    EXPECT_EQ(j.MaskEdit1->text(), QStringLiteral("04/03/2010"));
    EXPECT_EQ(j.MaskEdit2->text(), QStringLiteral("04/03/2010"));
    EXPECT_TRUE(j.RadioButton3->isChecked());
    EXPECT_TRUE(j.RadioButton2->isChecked());
    EXPECT_FALSE(j.GBOrdem->isEnabled());
    QTest::mouseClick(j.RadioButton4, Qt::LeftButton);
    EXPECT_TRUE(j.GBOrdem->isEnabled());
    QTest::mouseClick(j.RadioButton1, Qt::LeftButton);
    QTest::mouseClick(j.RadioButton3, Qt::LeftButton);
    EXPECT_TRUE(j.RadioButton2->isChecked());
    EXPECT_FALSE(j.GBOrdem->isEnabled());

    EXPECT_FALSE(j.CheckBox1->isEnabled());
    QTest::mouseClick(j.CheckBox2, Qt::LeftButton);
    EXPECT_TRUE(j.CheckBox1->isEnabled());
    QTest::mouseClick(j.CheckBox1, Qt::LeftButton);
    QTest::mouseClick(j.CheckBox2, Qt::LeftButton);
    EXPECT_FALSE(j.CheckBox1->isChecked());
    EXPECT_FALSE(j.CheckBox1->isEnabled());
}

// Profit per product at its cost price: the voucher and the return are
// left out; the sums of cost, sales and profit close the report. The
// report is laser only, whatever the computer prints on.
TEST_F(VendasProdutos, TheProfitReportLeavesOutVouchersAndRowsWithoutQuantity)
{
    DolveroConfig(dm.pastaPrograma()).setImprimeMatricial(true);
    TVendaProduto &j = abre<TVendaProduto>("TVendaProduto");
    EXPECT_EQ(j.MaskEdit1->text(), QStringLiteral("01/03/2010"));
    EXPECT_EQ(j.MaskEdit2->text(), QStringLiteral("04/03/2010"));
    EXPECT_TRUE(j.GBTipoImpressao->isHidden());
    const QStringList paginas = imprime(j);
    ASSERT_EQ(paginas.size(), 1);
    confereEmOrdem(paginas[0],
                   textos({"RELATÓRIO DE LUCRATIVIDADE", "Período: De 01/03/2010 até 04/03/2010",
                           "DIPIRONA 500MG|17,000|102,00|170,00|68,00", "LOSARTANA 50MG|1,000|5,00|1,00|-4,00",
                           "SABONETE NEUTRO|1,000|1,50|4,00|2,50", "Totais:|108,50|175,00|66,50"}),
                   "profit");
}

// The day's takings by kind: the term sale of 100,00 with 30,00 paid down
// that day counts 70,00, the down payment 30,00 apart; a term sale on a day
// without down payments counts whole; the Farmácia Popular item its
// subtotal, apart from the cash sales; then the period's on a page of its
// own.
TEST_F(VendasProdutos, TheDailyTakingsGiveEachKindPerDayAndForThePeriod)
{
    TFeriaDiaria &j = abre<TFeriaDiaria>("TFeriaDiaria");
    EXPECT_EQ(j.MaskEdit1->text(), QStringLiteral("01/03/2010"));
    QTest::mouseClick(j.RBLaser, Qt::LeftButton);
    periodo(j.MaskEdit1, j.MaskEdit2, "01032010", "31032010");
    const QStringList paginas = imprime(j);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    ASSERT_EQ(paginas.size(), 2) << paginas.join(u'\n').toStdString();
    confereEmOrdem(paginas[0],
                   textos({"VENDA DIÁRIA", "Período: De 01/03/2010 até 31/03/2010", "Data: 02/03/2010",
                           "Vendas à Vista|24,00", "Vendas a Prazo|70,00", "Pagamentos de Entradas|30,00",
                           "Farmácia Popular|10,00", "Total vendido no dia:|134,00", "Data: 03/03/2010",
                           "Vendas à Vista|-10,00", "Vendas a Prazo|50,00", "Recebimentos|20,00",
                           "Total vendido no dia:|60,00"}),
                   "days");
    confereEmOrdem(paginas[1],
                   textos({"Total do Período", "Vendas à Vista|14,00", "Vendas a Prazo|120,00", "Recebimentos|20,00",
                           "Pagamentos de Entradas|30,00", "Farmácia Popular|10,00",
                           "Total vendido no período:|194,00"}),
                   "period");
}

// The same on the dot-matrix port, byte for byte.
TEST_F(VendasProdutos, TheDailyTakingsSendTheirPagesToTheDotMatrixPort)
{
    TFeriaDiaria &j = abre<TFeriaDiaria>("TFeriaDiaria");
    QTest::mouseClick(j.RBMatricial, Qt::LeftButton);
    periodo(j.MaskEdit1, j.MaskEdit2, "01032010", "31032010");
    bool previa = false;
    imprime(j, &previa);
    EXPECT_TRUE(previa);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(readBytes(porta()), readBytes(caminhoFonte(DOLVERO_RELATORIOS_DADOS) + QStringLiteral("/feria_diaria.prn")));
}

// The road of a new user: each report's item of Relatórios opens its
// window, whose "&Imprimir" previews the report as it opens.
TEST_F(VendasProdutos, EachReportOpensFromItsMenuItemAndPreviews)
{
    completaDadosDaEmpresa(db);
    dm.iniciaSessao(UsuarioSessao{1, QStringLiteral("ZULMIRA"), {}});
    QPointer<retaguarda::TF_Menu> menu;
    {
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        menu = new retaguarda::TF_Menu(dm);
        menu->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    const std::pair<const char *, const char *> itens[] = {{"VendadeProdutos1", "TRelVendaProduto"},
                                                           {"RelatriodeLucratividade1", "TVendaProduto"},
                                                           {"VendasDirias1", "TFeriaDiaria"},
                                                           {"ComissodeVendedores1", "TComissao"}};
    for (const auto &[item, classe] : itens) {
        QAction *acao = menu->item(QLatin1String(item));
        ASSERT_NE(acao, nullptr) << item;
        ASSERT_TRUE(acao->isEnabled()) << item;
        acao->trigger();
        auto *janela = qobject_cast<FormularioRelatorio *>(RegistroFormularios::existente(QLatin1String(classe)));
        ASSERT_NE(janela, nullptr) << classe;
        EXPECT_TRUE(janela->isVisible()) << classe;
        QApplication::setActiveWindow(janela);
        bool previa = false;
        imprime(*janela, &previa);
        EXPECT_TRUE(previa) << classe;
        EXPECT_TRUE(mensagens.texts().isEmpty()) << classe << mensagens.texts().join(u'|').toStdString();
        janela->close();
    }
    delete menu.data();
}

// A date that is no date, in either field of any of the three, says so,
// puts the focus on it and prints nothing.
TEST_F(VendasProdutos, AnInvalidDateOfAnyReportPrintsNothing)
{
    const auto confere = [&](FormularioRelatorio &j, QLineEdit *de, QLineEdit *ate, const char *nome) {
        for (QLineEdit *campo : {de, ate}) {
            mensagens.asked.clear();
            periodo(de, ate, "01032010", "31032010");
            retype(campo, QStringLiteral("32032010"));
            bool previa = true;
            imprime(j, &previa);
            EXPECT_FALSE(previa) << nome;
            EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Data Inválida!!!")}) << nome;
            EXPECT_TRUE(campo->hasFocus()) << nome;
        }
        EXPECT_FALSE(QFile::exists(porta())) << nome;
    };
    TRelVendaProduto &venda = abre<TRelVendaProduto>("TRelVendaProduto");
    confere(venda, venda.MaskEdit1, venda.MaskEdit2, "TRelVendaProduto");
    TVendaProduto &lucro = abre<TVendaProduto>("TVendaProduto");
    confere(lucro, lucro.MaskEdit1, lucro.MaskEdit2, "TVendaProduto");
    TFeriaDiaria &feria = abre<TFeriaDiaria>("TFeriaDiaria");
    QTest::mouseClick(feria.RBMatricial, Qt::LeftButton);
    confere(feria, feria.MaskEdit1, feria.MaskEdit2, "TFeriaDiaria");
}

} // namespace
