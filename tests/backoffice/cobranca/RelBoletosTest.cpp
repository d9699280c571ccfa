// The slip report window driven by keys on the shop database: the slips
// issued grouped and totalled by due date, the slips received by payment
// date, on laser (the preview's PDF) and on the dot-matrix port (its bytes);
// a report without an account or with an inverted period prints nothing.

#include "backoffice/cobranca/FormulariosCobranca.h"
#include "backoffice/cobranca/RelatorioPeriodoBoletos.h"
#include "backoffice/cobranca/TRelBoletos.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Clock.h"
#include "common/relatorio/SaidaRelatorio.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/common/relatorio/DadosRelatorio.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/common/relatorio/PreviaMatricial.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TRelBoletos;

namespace {

// Drives the report window with simulated clicks and keys over slips and receipts that SetUp
// inserts. A test that prints through the window goes through abre, escolhe and imprime in that
// order: open it, type the options, press the button and answer the dialogs that come up. What was
// printed is then read back, from a PDF made of the preview's pages or from the file standing in
// for the printer port. The window is held in form, and tests that open it repeatedly delete it
// between cases. The page-break test calls the dot-matrix report function directly.
class RelBoletosTest : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        // Goes first, so that the base class has done its own set-up before the inherited db and
        // dm are used below.
        ModuloRetaguarda::SetUp();
        db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO) "
                                  "VALUES (104, '1234-5', 'CAIXA', 104)"));
        db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO) "
                                  "VALUES (1, '99-1', 'BANCO DO BRASIL', 1)"));
        // An account without slips is not offered.
        db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME) VALUES (237, '77', 'AAA SEM BOLETO')"));
        for (const auto &[codigo, nome] : {std::pair{12, "MARIA DA SILVA"}, std::pair{13, "JOSÉ PEREIRA"},
                                           std::pair{14, "ANA LIMA"}, std::pair{15, "PEDRO SOUZA"}})
            db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)"),
                       {std::int64_t(codigo), QString::fromUtf8(nome)});
        // Slips of February 2030 through the CAIXA account, issued on other
        // days than they fall due; one through the other account, one due
        // in March.
        cobranca(12, "104B000001", 104, "2030-01-20", "2030-02-10", "100.00", "2.00", "2.50", "104.50");
        // Inserted after MARIA's slip of the same due date but expected before it on the page,
        // which shows that the names are sorted within a day. Together they make that day's total:
        // 104,50 + 84,10 = 188,60.
        cobranca(13, "104B000002", 104, "2030-01-25", "2030-02-10", "80.00", "1.60", "2.50", "84.10");
        cobranca(14, "104B000003", 104, "2030-01-20", "2030-02-20", "40.00", "0.80", "2.50", "43.30");
        // Due inside the period tested, so only the choice of account can keep it off the page.
        cobranca(15, "001B000004", 1, "2030-01-20", "2030-02-10", "50.00", "1.00", "1.50", "52.50");
        // Issued on 01/02/2030, inside the period, but due in March: a report that filtered by
        // issue date would wrongly show its 63,70.
        cobranca(12, "104B000005", 104, "2030-02-01", "2030-03-10", "60.00", "1.20", "2.50", "63.70");
        // Their payments, on other days than they fell due.
        recibo(12, 104, "2030-02-12", "100.00", "2.00", "2.50", "104.50");
        // Shares its payment day with MARIA's receipt, though their slips fall due on different
        // days. The received report therefore has day totals of 147,80 and 84,10 where the issued
        // one has 188,60 and 43,30, while both periods add up to 231,90.
        recibo(14, 104, "2030-02-12", "40.00", "0.80", "2.50", "43.30");
        recibo(13, 104, "2030-02-25", "80.00", "1.60", "2.50", "84.10");
        recibo(15, 1, "2030-02-12", "50.00", "1.00", "1.50", "52.50");
        // Paid on the day before the period begins, so its total of 10,00 must not appear.
        recibo(12, 104, "2030-01-31", "9.00", "0.00", "1.00", "10.00");
        // Has to come before abre, which asks for the window by its class name.
        retaguarda::registraFormulariosCobranca();
        // Points the dot-matrix port at a file in the test's folder, so the bytes sent can be read
        // back and an absent file means nothing was printed.
        DolveroConfig(dm.pastaPrograma()).setPortaMatricial(porta());
    }

    void TearDown() override
    {
        // A test that has already deleted its window leaves the QPointer null, and deleting null
        // does nothing.
        delete form.data();
        deletePendingWindows();
    }

    // The amounts travel as text and are cast by the database, so no binary rounding touches the
    // cents. The total is stored as given, not computed: the caller keeps it equal to products,
    // fine and fee, as in 100.00 + 2.00 + 2.50 = 104.50.
    void cobranca(int cliente, const char *boleto, int banco, const char *emissao, const char *vencimento,
                  const char *produtos, const char *multa, const char *taxa, const char *total)
    {
        db.execute(QStringLiteral("INSERT INTO COBRANCAS (CODIGO, BOLETO, BANCO, EMISSAO, VENCIMENTO, VALORPRODUTOS, "
                                  "MULTAPREVISTA, TAXABOLETO, VALORTOTAL, QUITADO) VALUES (?, ?, ?, ?, ?, "
                                  "CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), "
                                  "CAST(? AS NUMERIC(15,2)), 'N')"),
                   {std::int64_t(cliente), QString::fromLatin1(boleto), std::int64_t(banco),
                    QDate::fromString(QString::fromLatin1(emissao), Qt::ISODate),
                    QDate::fromString(QString::fromLatin1(vencimento), Qt::ISODate), QString::fromLatin1(produtos),
                    QString::fromLatin1(multa), QString::fromLatin1(taxa), QString::fromLatin1(total)});
    }

    // In RECIBOS the column BOLETO holds the slip's fee, whereas in COBRANCAS the column of that
    // name holds the slip's identity. The fee is what the report prints under "Boleto".
    void recibo(int cliente, int banco, const char *data, const char *produtos, const char *multa, const char *taxa,
                const char *total)
    {
        db.execute(QStringLiteral("INSERT INTO RECIBOS (CODIGO, BANCO, DATA, PRODUTOS, MULTA, BOLETO, TOTAL) "
                                  "VALUES (?, ?, ?, CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), "
                                  "CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)))"),
                   {std::int64_t(cliente), std::int64_t(banco), QDate::fromString(QString::fromLatin1(data), Qt::ISODate),
                    QString::fromLatin1(produtos), QString::fromLatin1(multa), QString::fromLatin1(taxa),
                    QString::fromLatin1(total)});
    }

    QString porta() const { return pasta.path(QStringLiteral("LPT1.prn")); }

    // The window as the main window's menu opens it: modeless.
    TRelBoletos &abre()
    {
        ChamaFormulario(QStringLiteral("TRelBoletos"), ModoFormulario::Mostra, &principal);
        // The window is found as a child of principal. An earlier one must be deleted first, or
        // this search could return it instead of the new one.
        form = principal.findChild<TRelBoletos *>();
        // Throws because the ASSERT macros of GoogleTest can only be used in functions that return
        // void.
        if (!form)
            throw std::logic_error("TRelBoletos did not open");
        EXPECT_TRUE(form->isVisible());
        form->activateWindow();
        // Makes the window the active one for Qt at once; setFocus in escolhe gives a field the
        // keyboard focus only inside an active window.
        QApplication::setActiveWindow(form);
        return *form;
    }

    // The options typed as the user does: the kind, the account by its first
    // characters, the two dates.
    static void escolhe(TRelBoletos &janela, bool recebidos, const QString &banco, const char *de, const char *ate)
    {
        QTest::mouseClick(recebidos ? janela.RBRecebidos : janela.RBEmitidos, Qt::LeftButton);
        for (auto [edit, data] : {std::pair{janela.DataInicial, de}, std::pair{janela.DataFinal, ate}}) {
            // The digits are typed without slashes and run on from day to month to year:
            // "01022030" becomes 01/02/2030. The Tab then leaves the field before the next one is
            // filled.
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromLatin1(data));
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        // The box takes the focus even when no account is wanted. With an empty text nothing is
        // typed, and the selection stays at none.
        janela.CBBanco->setFocus();
        if (!banco.isEmpty())
            QTest::keyClicks(janela.CBBanco, banco);
    }

    // "Imprimir": the pages of the preview when one shows, the messages; the
    // dot-matrix pages are printed from their own preview.
    Paginas imprime(TRelBoletos &janela, bool *mostrouPrevia = nullptr)
    {
        Paginas paginas;
        bool previa = false;
        // The answers must be in place before the click below, since the dialogs are opened and
        // closed while that click is still being handled. Messages go to mensagens, other dialogs
        // to the lambda.
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
            // A dot-matrix preview ends here, leaving previa false and paginas empty. In the
            // dot-matrix test a false flag therefore means that no laser preview came up.
            if (imprimeDaPreviaMatricial(dialogo))
                return;
            auto *visualizacao = qobject_cast<VisualizacaoRelatorio *>(&dialogo);
            // Inside the lambda a failed ASSERT leaves only the lambda, not the test that called
            // imprime.
            ASSERT_NE(visualizacao, nullptr);
            previa = true;
            // The pages are taken before the preview is closed on the next line.
            paginas = visualizacao->paginas();
            visualizacao->BtnFechar->click();
        });
        QTest::mouseClick(janela.BtnImprimir, Qt::LeftButton);
        // Written whichever way it went. Callers start the flag at the opposite of what they
        // expect, so a flag left untouched fails the test.
        if (mostrouPrevia)
            *mostrouPrevia = previa;
        return paginas;
    }

    // Holds the clock at one moment, which makes the opening period 20/03/2026 and the page
    // heading's 14:30:00 predictable.
    Clock::Fixed relogio{QDateTime(QDate(2026, 3, 20), QTime(14, 30))};
    QWidget principal;
    // Becomes null by itself when the window is destroyed, so TearDown cannot delete it twice.
    QPointer<TRelBoletos> form;
};

// The window as it opens: issued slips, today's period, the accounts with
// a slip number by name, and the layout this computer printed with last.
TEST_F(RelBoletosTest, OpensOnTheIssuedSlipsOfTodayWithTheLayoutOfTheComputer)
{
    struct Caso
    {
        const char *nome;
        // Empty means the setting is not written at all, which is a different case from writing
        // false, although both must open on laser.
        std::optional<bool> imprimeMatricial;
        bool matricial;
    };
    const Caso casos[] = {{"no key", std::nullopt, false}, {"0", false, false}, {"1", true, true}};
    for (const Caso &c : casos) {
        // Drops what the previous case saved, so each case opens with only its own setting.
        QFile::remove(pasta.path(QStringLiteral("dolvero.ini")));
        if (c.imprimeMatricial)
            DolveroConfig(dm.pastaPrograma()).setImprimeMatricial(*c.imprimeMatricial);
        TRelBoletos &janela = abre();
        EXPECT_EQ(janela.RBMatricial->isChecked(), c.matricial) << c.nome;
        EXPECT_EQ(janela.RBLaser->isChecked(), !c.matricial) << c.nome;
        delete form.data();
    }

    TRelBoletos &janela = abre();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Relatório de Boletos"));
    EXPECT_TRUE(janela.RBEmitidos->isChecked());
    EXPECT_EQ(janela.LblPeriodo->text(), QStringLiteral("Boletos vencidos entre"));
    EXPECT_EQ(janela.DataInicial->date(), QDate(2026, 3, 20));
    EXPECT_EQ(janela.DataFinal->date(), QDate(2026, 3, 20));
    EXPECT_EQ(janela.DataInicial->text(), QStringLiteral("20/03/2026"));
    QStringList bancos;
    for (int i = 0; i < janela.CBBanco->count(); ++i)
        bancos << janela.CBBanco->itemText(i);
    // The account 237 has no CODIGOBOLETO and must be missing; its name, AAA SEM BOLETO, would put
    // it at the top if it were offered.
    EXPECT_EQ(bancos, (QStringList{QStringLiteral("1 - BANCO DO BRASIL"), QStringLiteral("104 - CAIXA")}));
    // No account is chosen beforehand, which the test of the missing account relies on.
    EXPECT_EQ(janela.CBBanco->currentIndex(), -1);

    QTest::mouseClick(janela.RBRecebidos, Qt::LeftButton);
    EXPECT_EQ(janela.LblPeriodo->text(), QStringLiteral("Boletos recebidos entre"));
    QTest::mouseClick(janela.RBEmitidos, Qt::LeftButton);
    EXPECT_EQ(janela.LblPeriodo->text(), QStringLiteral("Boletos vencidos entre"));
}

// The issued report groups the account's slips by due date, the received
// report by the day of payment: each day under the titles of the columns,
// with its total, and the period's total at the end.
TEST_F(RelBoletosTest, LaserGroupsAndTotalsIssuedByDueDateAndReceivedByPaymentDate)
{
    struct Caso
    {
        const char *nome;
        bool recebidos;
        const char *titulo;
        const char *colunas;
        // Regular expressions, not plain text: " +" accepts any run of blanks between columns, so
        // the test does not depend on how wide the gaps come out of the PDF.
        std::vector<const char *> linhas; // in this order on the page
    };
    const Caso casos[] = {
        {"issued", false, "RELATÓRIO DE BOLETOS EMITIDOS", "Vencimento +Sacado +Valor +Multa +Boleto +Total",
         {"10/02/2030 +JOSÉ PEREIRA +80,00 +1,60 +2,50 +84,10",
          "10/02/2030 +MARIA DA SILVA +100,00 +2,00 +2,50 +104,50",
          "Total do dia: +188,60",
          "20/02/2030 +ANA LIMA +40,00 +0,80 +2,50 +43,30",
          "Total do dia: +43,30",
          "Total do período: +231,90"}},
        {"received", true, "RELATÓRIO DE BOLETOS RECEBIDOS", "Data +Sacado +Valor +Multa +Boleto +Total",
         {"12/02/2030 +ANA LIMA +40,00 +0,80 +2,50 +43,30",
          "12/02/2030 +MARIA DA SILVA +100,00 +2,00 +2,50 +104,50",
          "Total do dia: +147,80",
          "25/02/2030 +JOSÉ PEREIRA +80,00 +1,60 +2,50 +84,10",
          "Total do dia: +84,10",
          "Total do período: +231,90"}},
    };
    for (const Caso &c : casos) {
        TRelBoletos &janela = abre();
        QTest::mouseClick(janela.RBLaser, Qt::LeftButton);
        escolhe(janela, c.recebidos, QStringLiteral("104"), "01022030", "28022030");
        bool previa = false;
        const Paginas paginas = imprime(janela, &previa);
        EXPECT_TRUE(previa) << c.nome;
        EXPECT_TRUE(mensagens.texts().isEmpty()) << c.nome << mensagens.texts().join(u'|').toStdString();
        // The laser layout must leave the port untouched.
        EXPECT_FALSE(QFile::exists(porta()));

        const QString arquivo = pasta.path(QStringLiteral("boletos.pdf"));
        salvaPdf(paginas, arquivo);
        const QStringList texto = textoDasPaginas(arquivo, true);
        ASSERT_EQ(texto.size(), 1) << c.nome;
        const QString &pagina = texto[0];
        for (const QString &parte : {QString::fromUtf8(c.titulo), QStringLiteral("Banco: 104 - CAIXA"),
                                     QStringLiteral("Período: De 01/02/2030 até 28/02/2030")})
            EXPECT_TRUE(pagina.contains(parte)) << c.nome << " " << parte.toStdString() << "\n" << pagina.toStdString();
        EXPECT_TRUE(pagina.contains(QRegularExpression(QStringLiteral("Data: +20/03/2026 +Hora: +14:30:00 +Página: +1 de 1"))))
            << pagina.toStdString();
        // The titles of the columns over each of the two days.
        EXPECT_EQ(pagina.count(QRegularExpression(QString::fromUtf8(c.colunas))), 2) << c.nome << "\n"
                                                                                     << pagina.toStdString();
        // Each search begins where the last match ended, so the lines must appear in the listed
        // order; a day's total printed ahead of its slips would fail.
        qsizetype desde = 0;
        for (const char *linha : c.linhas) {
            const QRegularExpressionMatch achada = QRegularExpression(QString::fromUtf8(linha)).match(pagina, desde);
            ASSERT_TRUE(achada.hasMatch()) << c.nome << ": " << linha << "\n" << pagina.toStdString();
            desde = achada.capturedEnd();
        }
        // Neither the other account's slips nor those outside the period.
        for (const char *fora : {"PEDRO SOUZA", "63,70", "10,00"})
            EXPECT_FALSE(pagina.contains(QString::fromUtf8(fora))) << c.nome << " " << fora;
        delete form.data();
    }
}

// The dot-matrix pages of both reports, as the port receives them.
TEST_F(RelBoletosTest, DotMatrixSendsTheSameBandsInCapitalsToThePort)
{
    const struct
    {
        bool recebidos;
        const char *arquivo;
    } casos[] = {{false, "/boletos_emitidos.prn"}, {true, "/boletos_recebidos.prn"}};
    for (const auto &c : casos) {
        // Removes the output of the previous case, so the bytes compared below can only come from
        // this one.
        QFile::remove(porta());
        TRelBoletos &janela = abre();
        QTest::mouseClick(janela.RBMatricial, Qt::LeftButton);
        escolhe(janela, c.recebidos, QStringLiteral("104"), "01022030", "28022030");
        bool previa = true;
        imprime(janela, &previa);
        EXPECT_FALSE(previa);
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
        // The whole output is compared byte for byte with a stored file, so a change in spacing or
        // control codes fails as surely as a wrong amount.
        EXPECT_EQ(readBytes(porta()),
                  readBytes(caminhoFonte(DOLVERO_COBRANCA_DADOS) + QString::fromLatin1(c.arquivo)))
            << c.arquivo;
        delete form.data();
    }
}

// A day whose slips go on over the next page opens that page with the
// titles of the columns again, and its total counts every slip of it.
TEST_F(RelBoletosTest, ADayThatGoesOnOverTheNextDotMatrixPageRepeatsTheTitles)
{
    retaguarda::PeriodoBoletos periodo{.tipo = retaguarda::TipoRelatorioBoletos::Recebidos,
                                       .banco = QStringLiteral("104 - CAIXA"),
                                       .inicio = QDate(2030, 2, 1),
                                       .fim = QDate(2030, 2, 28)};
    std::vector<std::vector<fb::Value>> valores;
    // Sixty receipts on a single day are too many for one page. Each totals 10,00 + 0,01 + 2,50 =
    // 12,51, and 60 x 12,51 = 750,60, so a total that restarted at the page break would come out
    // smaller.
    for (int i = 1; i <= 60; ++i)
        valores.push_back({QDate(2030, 2, 12), QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0')),
                           reais("10,00"), reais("0,01"), reais("2,50"), reais("12,51")});
    periodo.linhas = tabela({QStringLiteral("DATA"), QStringLiteral("NOME"), QStringLiteral("PRODUTOS"),
                             QStringLiteral("MULTA"), QStringLiteral("BOLETO"), QStringLiteral("TOTAL")},
                            valores);
    const QStringList linhas = retaguarda::relatorioBoletosMatricial(periodo);
    const QString titulos = QStringLiteral("DATA       SACADO                        BOLETO     VALOR     MULTA     TOTAL");
    // Counts whole lines equal to the titles: one for the first page and one for the second.
    EXPECT_EQ(linhas.count(titulos), 2) << linhas.join(u'\n').toStdString();
    // A form feed opens the second page. Searching for the titles from there on proves that they
    // are repeated after the break and not merely printed twice on page one.
    const auto segunda = std::find_if(linhas.begin(), linhas.end(), [](const QString &l) { return l.startsWith(u'\f'); });
    ASSERT_NE(segunda, linhas.end());
    EXPECT_TRUE(std::find(segunda, linhas.end(), titulos) != linhas.end());
    // The line end after the amount makes the match cover the complete figure. With one day in the
    // period, the day's total and the period's are the same.
    EXPECT_TRUE(linhas.join(u'\n').contains(QRegularExpression(QStringLiteral("TOTAL DO DIA: +750,60\n"))))
        << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.join(u'\n').contains(QRegularExpression(QStringLiteral("TOTAL DO PERÍODO: +750,60\n"))));
    EXPECT_TRUE(linhas.join(u'\n').contains(QStringLiteral("PÁGINA: 2 DE 2")));
}

// Without an account, or with the period's end before its beginning, the
// report says so and nothing is printed, on either layout.
TEST_F(RelBoletosTest, WithoutAnAccountOrWithAnInvertedPeriodNothingIsPrinted)
{
    struct Caso
    {
        const char *nome;
        QString banco;
        const char *de, *ate;
        QString mensagem;
    };
    const Caso casos[] = {
        {"no account", {}, "01022030", "28022030", TRelBoletos::MensagemSemBanco},
        {"inverted period", QStringLiteral("104"), "28022030", "01022030", TRelBoletos::MensagemPeriodoInvalido},
    };
    for (const Caso &c : casos) {
        for (bool matricial : {false, true}) {
            // Forgets the messages of the previous round, so the comparison below finds exactly
            // one.
            mensagens.asked.clear();
            TRelBoletos &janela = abre();
            QTest::mouseClick(matricial ? janela.RBMatricial : janela.RBLaser, Qt::LeftButton);
            escolhe(janela, false, c.banco, c.de, c.ate);
            bool previa = true;
            imprime(janela, &previa);
            EXPECT_FALSE(previa) << c.nome;
            EXPECT_EQ(mensagens.texts(), QStringList{c.mensagem}) << c.nome << " " << matricial;
            EXPECT_FALSE(QFile::exists(porta())) << c.nome;
            // The refusal leaves the window open, with the options still there to be corrected.
            EXPECT_TRUE(janela.isVisible());
            delete form.data();
        }
    }
}

} // namespace
