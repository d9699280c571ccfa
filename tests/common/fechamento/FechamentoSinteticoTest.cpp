/*
 * Checks the summary printout of the cash closing, from the click on BtnSintetico to the lines
 * that come out. The settings decide the path: a dot matrix port receives the text directly, while
 * with that printer off and a port set the text goes through RelatorioTexto. With no usable port
 * only a message is shown. An ordinary file takes the place of the port, so its bytes can be
 * compared with a stored printout. The settings must be written before the click.
 */
#include "common/configuracao/DolveroConfig.h"
#include "common/relatorio/RelatorioTexto.h"
#include "common/texto/Latin1.h"
#include "tests/common/fechamento/FechamentoDeTeste.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

using namespace dolvero;

namespace {

// Adds to the closing fixture a file that acts as the printer port, the printer settings and the
// numbers of the receipts written.
class Sintetico : public test::FechamentoDeTeste
{
protected:
    QString porta() const { return pasta.path(QStringLiteral("matricial.prn")); }

    // Writes the settings in the test's own folder, the one the form reads them from. The path is
    // stored as given, so blanks or a folder that does not exist can be tried.
    void impressora(bool imprime, const QString &caminho)
    {
        DolveroConfig ini(pasta.path());
        ini.setImprimeMatricial(imprime);
        ini.setPortaMatricial(caminho);
    }

    // The receipt numbers, in the order they were written.
    std::vector<std::int64_t> movimentos() const
    {
        std::vector<std::int64_t> lista;
        // The numbers are given by the database, so the tests read them back instead of assuming
        // them. Every row must have one, as the value is used without a check for null.
        for (const fb::Row &linha : db.query(QStringLiteral("SELECT MOVIMENTO FROM RECEBIMENTOS ORDER BY MOVIMENTO")))
            lista.push_back(*linha.integer(QStringLiteral("MOVIMENTO")));
        return lista;
    }
};

TEST_F(Sintetico, PrintsTheWorkedCaseOnTheDotMatrixPort)
{
    casoResolvido();
    impressora(true, porta());
    auto form = abreFormulario();
    form->BtnSintetico->click();
    EXPECT_TRUE(textos().isEmpty());
    // Compared byte for byte, so line ends and control bytes count as well as the text.
    EXPECT_EQ(test::readBytes(porta()),
              test::readBytes(test::caminhoFonte(DOLVERO_FECHAMENTO_DADOS "/sintetico_fechamento.txt")));
}

TEST_F(Sintetico, AnOpenSessionShowsWhenItWasPrintedAndItsReceipts)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET MODULO = 'BREVATINA'"));
    casoResolvido();
    // An open session is one without a closing time. There is no WHERE, so this opens every
    // session in the table.
    db.execute(QStringLiteral("UPDATE SESSAOCAIXA SET FECHAMENTO = NULL"));
    recebimento(Terminal, Sessao, 31, "R", u"15");
    recebimento(Terminal, Sessao, 32, "C", u"12,5");
    recebimento(Terminal, Sessao, 31, "E", u"5");
    recebimento(Terminal, Sessao, 32, "R", u"7", QDate(2024, 5, 10)); // cancelled
    recebimento(Terminal, Sessao, 32, "C", u"2,5");
    impressora(true, porta());
    auto form = abreFormulario();
    // Written after the values were read: the printout shows the screen.
    movimento(QStringLiteral("RETIRADAS"), Terminal, Sessao, QStringLiteral("SANGRIA"), u"20");

    form->BtnSintetico->click();
    EXPECT_TRUE(textos().isEmpty());
    const std::vector<std::int64_t> m = movimentos();
    const QStringList &l = form->Memo1;
    ASSERT_GE(l.size(), 40);
    // With no closing time to show, the second of these lines gives the moment of printing. The
    // exact 19:00:00 relies on the fixture's clock.
    EXPECT_EQ(l.mid(5, 3), (QStringList{QStringLiteral("ABERTURA      : 10/05/2024 08:00:00"),
                                        QStringLiteral("IMPRESSO EM   : 10/05/2024 19:00:00"),
                                        QStringLiteral("OPERADOR      : 501 - BRUNO CAIXA")}));
    EXPECT_TRUE(l.contains(QStringLiteral("RETIRADA      :    40,00  ")));
    EXPECT_TRUE(l.contains(QStringLiteral("FARM. POPULAR :     0,00  ")));
    const qsizetype resumo = l.indexOf(QStringLiteral("RESUMO DOS RECEBIMENTOS"));
    // A missing heading gives -1, which would make the comparison below start in the wrong place.
    ASSERT_GE(resumo, 0);
    // The "R" and "E" receipts are listed one by one, with the customer repeated for each. The "C"
    // ones appear only as a sum, 12,50 + 2,50 = 15,00, and the cancelled 7,00 is nowhere. Taking
    // the text to its end also shows that nothing follows.
    EXPECT_EQ(l.mid(resumo),
              (QStringList{QStringLiteral("RESUMO DOS RECEBIMENTOS"), QString(),
                           QStringLiteral("31 - MARIA DA SILVA"),
                           QStringLiteral("PAGAMENTO N° %1 - 15,00").arg(m[0]), QString(),
                           QStringLiteral("31 - MARIA DA SILVA"),
                           QStringLiteral("PAGAMENTO N° %1 - 5,00").arg(m[2]), QString(),
                           QStringLiteral("CONVENIOS"), QStringLiteral("TOTAL DE PAGAMENTO DE CONVENIOS: 15,00"),
                           QString(), QString(), QString()}));
    // The printer got the same lines.
    EXPECT_TRUE(test::readBytes(porta()).contains("RECEBIMENTOS  :    30,00  \r\n"));
}

// With no receipt to list one by one, the summary goes straight from its heading to the
// agreements' total.
TEST_F(Sintetico, OnlyAgreementReceiptsPrintOnlyTheirTotal)
{
    casoResolvido();
    recebimento(Terminal, Sessao, 32, "C", u"12,5");
    impressora(true, porta());
    auto form = abreFormulario();
    form->BtnSintetico->click();
    const QStringList &l = form->Memo1;
    const qsizetype resumo = l.indexOf(QStringLiteral("RESUMO DOS RECEBIMENTOS"));
    ASSERT_GE(resumo, 0);
    EXPECT_EQ(l.mid(resumo), (QStringList{QStringLiteral("RESUMO DOS RECEBIMENTOS"), QString(),
                                          QStringLiteral("CONVENIOS"),
                                          QStringLiteral("TOTAL DE PAGAMENTO DE CONVENIOS: 12,50"), QString(),
                                          QString(), QString()}));
}

TEST_F(Sintetico, WithoutADotMatrixPrinterOrWhenItFailsOnlyAMessageIsShown)
{
    casoResolvido();
    struct Caso
    {
        const char *nome;
        bool imprime;
        QString porta;
        QString mensagem; // the start of it
    };
    const QString naoConfigurada = QStringLiteral("Impressora Matricial não configurada neste terminal!!!");
    // A port of blanks counts as none. The last case has a path, but its folder does not exist, so
    // opening fails and the message carries the reason after the compared start.
    const Caso casos[] = {
        {"desligada, sem porta", false, QString(), naoConfigurada},
        {"sem porta", true, QStringLiteral("   "), naoConfigurada},
        {"porta que nao abre", true, pasta.path(QStringLiteral("nao/existe/porta.prn")),
         QStringLiteral("Falha na Impressão: ")},
    };
    // Opened once, before any case writes its settings, so the form has to read them at each
    // click.
    auto form = abreFormulario();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.asked.clear();
        impressora(c.imprime, c.porta);
        form->BtnSintetico->click();
        ASSERT_EQ(mensagens.asked.size(), 1u);
        EXPECT_TRUE(mensagens.asked[0].text.startsWith(c.mensagem)) << mensagens.asked[0].text.toStdString();
        // This is the fixture's port file, not the path of the case. No failed attempt may create
        // it.
        EXPECT_FALSE(QFile::exists(porta()));
    }
}

TEST_F(Sintetico, WithoutTheDotMatrixPrinterTheTextGoesThroughTheReportWithItsMargin)
{
    casoResolvido();
    impressora(false, porta());
    QStringList impressas;
    // Catches the report instead of printing it. The function refers to a local list, so the
    // destination is cleared right after the click, before an assertion can leave the test.
    RelatorioTexto::setDestino([&](const RelatorioTexto &r) { impressas = r.linhas(); });
    auto form = abreFormulario();
    form->BtnSintetico->click();
    RelatorioTexto::setDestino({});
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_FALSE(QFile::exists(porta()));
    // The worked case's lines, each after six blanks.
    const QStringList linhas = splitLines(QString::fromLatin1(
        test::readBytes(test::caminhoFonte(DOLVERO_FECHAMENTO_DADOS "/sintetico_fechamento.txt")).mid(5).chopped(1)));
    // Equal sizes are required first, as the loop indexes both lists with the same number.
    ASSERT_EQ(impressas.size(), linhas.size());
    for (qsizetype i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(impressas[i], QStringLiteral("      ") + linhas[i]) << i;
}

TEST_F(Sintetico, APortMissingFromTheSettingsIsNoPort)
{
    casoResolvido();
    impressora(true, porta());
    // The key is written and then removed, so the setting is absent and not merely blank. With
    // printing still on, this must give the same message as a blank port.
    DolveroConfig(pasta.path()).deleteKey(QStringLiteral("PortaMatricial"));
    auto form = abreFormulario();
    form->BtnSintetico->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Impressora Matricial não configurada neste terminal!!!")});
}

} // namespace
