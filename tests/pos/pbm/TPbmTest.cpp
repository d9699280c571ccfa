/*
 * Tests the exchange of TPbm with the programme through two folders: a request is written to
 * ENV/Epharma.txt and its answer is awaited in REC/Epharma.txt. The requests are compared
 * character by character, because their fields are found by position alone. The responder plays
 * the programme, giving one queued answer or silence per request and counting the pauses, so
 * time-outs are tested by polls. The last tests cover what is built on the exchange: the linked
 * receipt, the daily agreement list, the repeated confirmation and the request number.
 */
#include "pos/pbm/TPbm.h"

#include "pos/pbm/ConfirmacaoEpharma.h"

#include "common/processo/Clock.h"
#include "tests/support/RespondedorPbm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dolvero::pos {
namespace {

using test::RespondedorPbm;

// A file that cannot be opened gives a text of its own, so a comparison tells it from an empty
// file.
QByteArray lePbmArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// The text must parse, as the result is dereferenced at once; unidades has the same condition.
Money reais(const char *texto)
{
    return *Money::parse(QString::fromLatin1(texto));
}

Quantity unidades(const char *texto)
{
    return *Quantity::parse(QString::fromLatin1(texto));
}

// Gives each test its own temporary folders and a TPbm with a complete prescription, so a test
// adds only products and answers.
class TrocaPbm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        QDir(pasta.path()).mkpath(QStringLiteral("ENV"));
        QDir(pasta.path()).mkpath(QStringLiteral("REC"));
        pbm.Pathenvio = pasta.filePath(QStringLiteral("ENV"));
        pbm.PathRec = pasta.filePath(QStringLiteral("REC"));
        pbm.ArquivoConvenios = pasta.filePath(QStringLiteral("ConvEpharma.txt"));
        pbm.VinculadoTXT = pasta.filePath(QStringLiteral("CUPOM.TXT"));
        pbm.TipoConvenio = TConvenio::Epharma;
        // Goes out padded to four digits, so the expected requests begin with 0042.
        pbm.NrSoliti = QStringLiteral("42");
        pbm.NumeroCartao = QStringLiteral("6370001234");
        pbm.CodigoConvenio = QStringLiteral("CONV01");
        pbm.CrmMedico = QStringLiteral("12345");
        pbm.UfCrm = QStringLiteral("SP");
        // Written as day, month and year, but sent as two digits each of year, month and day:
        // 260305.
        pbm.DataReceita = QStringLiteral("05/03/2026");
    }

    // Has to be declared before programa, whose initialiser asks it for the paths; members are
    // built in the order of declaration.
    QTemporaryDir pasta;
    TPbm pbm;
    RespondedorPbm programa{pasta.filePath(QStringLiteral("ENV")), pasta.filePath(QStringLiteral("REC"))};
};

// Pins the layout of the six requests. A field that shifts by one character would move all the
// fields behind it.
TEST_F(TrocaPbm, EachRequestIsWrittenByteForByte)
{
    pbm.AdicionaProduto(QStringLiteral("7891234567895"), QStringLiteral("DIPIRONA"), QStringLiteral("0000000"),
                        QStringLiteral("00000000"), unidades("2"), reais("12,34"), reais("10,3"), reais("12"));
    // The card is padded to 19 characters, the agreement to 12 and the CRM to 9; blanks fill the
    // rest of the line.
    const QByteArray cabecalhoPre = "004201" "6370001234         " "CONV01      " "260305" "1" "12345    " "SP"
                                    + QByteArray(113, ' ') + "\r\n";
    // The three prices do not go out in the order they were added: the first is followed by the
    // third (12 as 0001200) and then the second (10,3 as 0001030).
    const QByteArray produtoPre = "7891234567895" "00000000" "0000000" "02" "0000000" "0001234" "0001200" "0001030"
                                  "0042" + QByteArray(24, ' ') + "0042\r\n";
    // The two arguments are padded with zeros to four and six digits: 7 becomes 0007 and 123
    // becomes 000123.
    const QByteArray cabecalhoConfirma = "004203" "0007" "000123" "AUT000000077" "1\r\n";
    const QByteArray produtoConfirma = "7891234567895" "02" "0001200" "1" "00000000" "0000000" + QByteArray(40, ' ')
                                       + "\r\n";
    pbm.NuAutorizacao = QStringLiteral("AUT000000077");

    EXPECT_EQ(pbm.RequisicaoInicializa().toLatin1(), QByteArray("00421023\r\n"));
    EXPECT_EQ(pbm.RequisicaoFechamento().toLatin1(), QByteArray("00421020\r\n"));
    EXPECT_EQ(pbm.RequisicaoConsultaSaldo().toLatin1(),
              "004270" "6370001234         " "CONV01      " + QByteArray(113, ' ') + "\r\n");
    EXPECT_EQ(pbm.RequisicaoPreAutorizacao().toLatin1(), cabecalhoPre + produtoPre);
    EXPECT_EQ(pbm.RequisicaoConsultarPre().toLatin1(), QByteArray("004204AUT0000000771\r\n"));
    EXPECT_EQ(pbm.RequisicaoConfirmaVenda(QStringLiteral("7"), QStringLiteral("123")).toLatin1(),
              cabecalhoConfirma + produtoConfirma);

    // What reaches the programme's folder is the same text.
    programa.responde(RespondedorPbm::linha({{1, "004201OK"}}));
    ASSERT_TRUE(pbm.PreAutorizacao());
    ASSERT_EQ(programa.requisicoes().size(), 1u);
    EXPECT_EQ(programa.requisicoes().front(), cabecalhoPre + produtoPre);
}

TEST_F(TrocaPbm, AmountsGoOutAsSevenDigitsOfCentsAndWhatDoesNotFitIsRefused)
{
    struct Caso
    {
        const char *valor;
        const char *campo; // empty: refused
    };
    const Caso casos[] = {
        {"12,34", "0001234"}, {"12,30", "0001230"}, {"12", "0001200"}, {"0,05", "0000005"},
        {"99999,99", "9999999"}, {"100000,00", ""}, {"-1,00", ""},
    };
    for (const Caso &c : casos) {
        pbm.CriarTmpProd();
        pbm.AdicionaProduto(QStringLiteral("7891234567895"), QStringLiteral("DIPIRONA"), QStringLiteral("0000000"),
                            QStringLiteral("00000000"), unidades("1"), reais(c.valor), reais("1"), reais("1"));
        if (*c.campo) {
            // The field starts at offset 37, after 13 + 8 + 7 + 2 + 7 characters. Seven digits of
            // cents reach up to 99999,99.
            const QString linha = pbm.RequisicaoPreAutorizacao().split(QStringLiteral("\r\n")).at(1);
            EXPECT_EQ(linha.mid(37, 7), QLatin1String(c.campo)) << c.valor;
        } else {
            // The refusal is an exception that names the product, raised while the text is being
            // built. Getting past the call means that the amount was accepted.
            try {
                pbm.RequisicaoPreAutorizacao();
                ADD_FAILURE() << c.valor << " was written";
            } catch (const ErroPbm &e) {
                EXPECT_NE(QString::fromStdString(e.what()).indexOf(QLatin1String("7891234567895")), -1) << e.what();
            }
        }
    }
}

TEST_F(TrocaPbm, AQuantityWithAFractionOrAboveNinetyNineIsRefusedNamingTheProduct)
{
    // A fraction above one unit, the first number of three digits, and a fraction so small that
    // rounding would make it zero.
    for (const char *qtd : {"1,5", "100", "0,001"}) {
        pbm.CriarTmpProd();
        pbm.AdicionaProduto(QStringLiteral("7890000000017"), QStringLiteral("AAS"), QStringLiteral("0000000"),
                            QStringLiteral("00000000"), unidades(qtd), reais("1"), reais("1"), reais("1"));
        // Both requests with a quantity are tried, the order and the confirmation, since each has
        // the same field of two digits.
        for (int pedido = 0; pedido < 2; ++pedido) {
            try {
                if (pedido == 0)
                    pbm.RequisicaoPreAutorizacao();
                else
                    pbm.RequisicaoConfirmaVenda(QStringLiteral("1"), QStringLiteral("1"));
                ADD_FAILURE() << qtd << " was written";
            } catch (const ErroPbm &e) {
                EXPECT_NE(QString::fromStdString(e.what()).indexOf(QLatin1String("7890000000017")), -1) << e.what();
            }
        }
    }
    // Nothing reached the programme.
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("ENV/Epharma.txt"))));
}

TEST_F(TrocaPbm, AnAnswerAtTheLastPollTimesOutAndOneBeforeItCounts)
{
    pbm.Aguarde = 5;
    std::vector<int> estados;
    QObject::connect(&pbm, &TPbm::OnStatusChange, [&](int s) { estados.push_back(s); });

    // The second argument is the number of pauses before the answer appears: 4 is in time with a
    // limit of 5, while 5 in the next step is too late.
    programa.responde(RespondedorPbm::linha({{1, "004210OK"}}), 4);
    EXPECT_TRUE(pbm.Inicializa());
    programa.responde(RespondedorPbm::linha({{1, "004210OK"}}), 5);
    EXPECT_FALSE(pbm.Inicializa());
    programa.naoResponde();
    EXPECT_FALSE(pbm.Inicializa());
    // The late answer ends the polls at the fifth; none runs all six.
    EXPECT_EQ(programa.pausas(), 4 + 5 + 6);
    // Each exchange reports 1 when it starts and 0 when it ends, also when it ends by a time-out.
    EXPECT_EQ(estados, (std::vector<int>{1, 0, 1, 0, 1, 0}));
}

// ConsultaSaldo returns a text in all three cases, so the caller shows it as it is: the amount,
// the refusal or the time-out.
TEST_F(TrocaPbm, ABalanceQueryShowsTheBalanceTheRefusalOrATimeOut)
{
    // Seven digits of cents: 0123456 becomes 1.234,56, with the thousands separated.
    programa.responde(RespondedorPbm::linha({{1, "004270OK"}, {48, "0123456"}}));
    EXPECT_EQ(pbm.ConsultaSaldo(), QStringLiteral("1.234,56"));

    programa.responde(RespondedorPbm::linha({{1, "004270NO"}, {9, "CARTAO BLOQUEADO"}}));
    EXPECT_EQ(pbm.ConsultaSaldo(), QStringLiteral("CARTAO BLOQUEADO"));
    EXPECT_EQ(pbm.Mensagem.trimmed(), QStringLiteral("CARTAO BLOQUEADO"));

    // A time-out after that refusal does not show it again.
    programa.naoResponde();
    EXPECT_EQ(pbm.ConsultaSaldo(), QStringLiteral("Tempo Limite Esgotado !"));
    // The message is emptied by a later exchange, so it does not outlive the refusal that set it.
    EXPECT_TRUE(pbm.Mensagem.isEmpty());
}

TEST_F(TrocaPbm, AnOldRequestIsReplacedAndTheAnswerOfTheLastOneIsRemoved)
{
    QFile velha(pasta.filePath(QStringLiteral("ENV/Epharma.txt")));
    ASSERT_TRUE(velha.open(QIODevice::WriteOnly));
    velha.write("99991023\r\n");
    velha.close();
    QFile resposta(pasta.filePath(QStringLiteral("REC/Epharma.txt")));
    ASSERT_TRUE(resposta.open(QIODevice::WriteOnly));
    // If this stayed in the folder, the next poll could take it for the answer to the new request.
    resposta.write("999910OK\r\n");
    resposta.close();

    // Called directly, without waiting for an answer, so that the two folders can be examined
    // right after the writing.
    pbm.GravaRequisicao(pbm.RequisicaoInicializa());
    EXPECT_EQ(lePbmArquivo(pasta.filePath(QStringLiteral("ENV/Epharma.txt"))), QByteArray("00421023\r\n"));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("REC/Epharma.txt"))));
}

TEST_F(TrocaPbm, APreAuthorisationReadsItsNumbersAndTheQueryCompletesTheProducts)
{
    pbm.AdicionaProduto(QStringLiteral("7891234567895"), QStringLiteral("DIPIRONA"), QStringLiteral("0000000"),
                        QStringLiteral("00000000"), unidades("2"), reais("12,34"), reais("10"), reais("12"));
    pbm.AdicionaProduto(QStringLiteral("7890000000017"), QStringLiteral("AAS"), QStringLiteral("0000000"),
                        QStringLiteral("00000000"), unidades("1"), reais("5"), reais("4"), reais("5"));
    // The answer has the transaction number at column 49, the authorisation at 56, the patient's
    // name at 74 and the balance at 98.
    programa.responde(RespondedorPbm::linha({{1, "004201OK"}, {49, "0000321"}, {56, "AUT000000077"},
                                             {74, "MARIA DA SILVA"}, {98, "0005000"}}));
    ASSERT_TRUE(pbm.PreAutorizacao());
    EXPECT_EQ(pbm.NuNsu, QStringLiteral("0000321"));
    EXPECT_EQ(pbm.NuAutorizacao, QStringLiteral("AUT000000077"));
    // The name is compared trimmed, as its field may bring padding. The balance on the next line
    // is kept as the digits received, not converted to an amount.
    EXPECT_EQ(pbm.NomePaciente.trimmed(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(pbm.SaldoPaciente, QStringLiteral("0005000"));

    // One line per product follows the header. Its prices replace the ones the products were added
    // with: DIPIRONA's final price becomes 4,50.
    programa.responde(RespondedorPbm::linha({{1, "004204OK"}}) + "\r\n"
                      + RespondedorPbm::linha({{1, "7891234567895"}, {16, "0001234"}, {23, "0000450"},
                                               {30, "0001000"}, {44, "0000789"}, {52, "  "}})
                      + "\r\n"
                      + RespondedorPbm::linha({{1, "7890000000017"}, {16, "0000500"}, {23, "0000500"},
                                               {30, "0000400"}, {44, "0000000"}, {52, "R3"}})
                      + "\r\n");
    ASSERT_TRUE(pbm.ConsultarPre());
    const ProdutoPbm &a = pbm.Produtos().at(0);
    EXPECT_EQ(a.VlrBase, reais("12,34"));
    EXPECT_EQ(a.PrFinal, reais("4,50"));
    EXPECT_EQ(a.PrCompra, reais("10"));
    EXPECT_EQ(a.VlrRepasse, reais("7,89"));
    EXPECT_EQ(a.IdMPreco, QStringLiteral("0"));
    EXPECT_EQ(a.MRejeicao.trimmed(), QString());
    EXPECT_EQ(pbm.Produtos().at(1).MRejeicao, QStringLiteral("R3"));
}

TEST_F(TrocaPbm, AConfirmedSaleKeepsItsLinkedReceiptWithLineBreaks)
{
    pbm.NuAutorizacao = QStringLiteral("AUT000000077");
    pbm.AdicionaProduto(QStringLiteral("7891234567895"), QStringLiteral("DIPIRONA"), QStringLiteral("0000000"),
                        QStringLiteral("00000000"), unidades("1"), reais("1"), reais("1"), reais("1"));
    QFile velho(pbm.VinculadoTXT);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    // Left from an earlier sale; the new receipt must replace it whole and not be appended to it.
    velho.write("COMPROVANTE ANTIGO");
    velho.close();

    // The at signs mark the line breaks of the receipt, while the breaks of the answer itself are
    // dropped. The second at sign, after a break, therefore yields one break and not two.
    programa.responde("004203OK\r\nE-PHARMA@AUTORIZACAO 77\r\n@VALOR 1,00\r\n");
    ASSERT_TRUE(pbm.ConfirmaVenda(QStringLiteral("1"), QStringLiteral("55")));
    EXPECT_EQ(lePbmArquivo(pbm.VinculadoTXT), QByteArray("E-PHARMA\r\nAUTORIZACAO 77\r\nVALOR 1,00"));

    // A failed confirmation leaves no receipt of an earlier one.
    programa.naoResponde();
    EXPECT_FALSE(pbm.ConfirmaVenda(QStringLiteral("1"), QStringLiteral("56")));
    EXPECT_FALSE(QFile::exists(pbm.VinculadoTXT));
}

TEST_F(TrocaPbm, TheAgreementCacheIsRebuiltOnceADay)
{
    // Only the lines that begin with 01 are agreements, and their padding is kept in the list and
    // in the cache.
    const QByteArray inicializa = "004210OK\r\n01CONV01      \r\n02IGNORADO\r\n01CONV02      \r\n";
    QStringList lista;
    {
        Clock::Fixed dia(QDate(2026, 3, 5));
        // Rebuilding the cache takes two exchanges, the initialisation and then the closing, so
        // two answers are queued.
        programa.responde(inicializa);
        programa.responde("004210OK\r\n");
        pbm.CarregaConvenios(lista);
        EXPECT_EQ(lista, (QStringList{QStringLiteral("CONV01      "), QStringLiteral("CONV02      ")}));
        EXPECT_EQ(lePbmArquivo(pbm.ArquivoConvenios),
                  QByteArray("05/03/2026\r\nCONV01      \r\nCONV02      \r\n"));
        ASSERT_EQ(programa.requisicoes().size(), 2u);
        EXPECT_EQ(programa.requisicoes().at(0), QByteArray("00421023\r\n"));
        EXPECT_EQ(programa.requisicoes().at(1), QByteArray("00421020\r\n"));

        // The same day the cache serves: the programme is not asked.
        lista.clear();
        pbm.CarregaConvenios(lista);
        EXPECT_EQ(lista.size(), 2);
        EXPECT_EQ(programa.requisicoes().size(), 2u);
    }
    // The first fixed clock ended with the block above, so the cache's date is now that of the day
    // before.
    Clock::Fixed diaSeguinte(QDate(2026, 3, 6));
    programa.responde("004210OK\r\n01CONV09      \r\n");
    programa.responde("004210OK\r\n");
    // The list still holds the entries of the day before; the result shows that they are replaced
    // and not added to.
    pbm.CarregaConvenios(lista);
    EXPECT_EQ(lista, QStringList{QStringLiteral("CONV09      ")});
    EXPECT_EQ(programa.requisicoes().size(), 4u);
}

TEST_F(TrocaPbm, ASaleIsConfirmedWithinThreeTriesOrRefused)
{
    pbm.NuAutorizacao = QStringLiteral("AUT000000077");
    pbm.AdicionaProduto(QStringLiteral("7891234567895"), QStringLiteral("DIPIRONA"), QStringLiteral("0000000"),
                        QStringLiteral("00000000"), unidades("1"), reais("1"), reais("1"), reais("1"));
    QStringList avisos;
    // Receives the notice of each try, in the order the operator would see them.
    const auto anota = [&](const QString &aviso) { avisos << aviso; };

    // Two silences, then the programme answers the third try.
    programa.naoResponde();
    programa.naoResponde();
    programa.responde("004203OK\r\nCUPOM E-PHARMA\r\n");
    EXPECT_EQ(ConfirmaVendaEpharma(pbm, QStringLiteral("1"), QStringLiteral("55"), anota), QStringLiteral("OK"));
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("Confirmando... Tentativa 1 de 3"),
                                   QStringLiteral("Confirmando... Tentativa 2 de 3"),
                                   QStringLiteral("Confirmando... Tentativa 3 de 3")}));
    EXPECT_EQ(lePbmArquivo(pbm.VinculadoTXT), QByteArray("CUPOM E-PHARMA"));
    // The exchange is left clean for the next sale.
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("REC/Epharma.txt"))));

    avisos.clear();
    // Refused, silent, refused: a refusal is tried again just as a silence is. The last answer
    // decides the message left behind, since the silence in between had emptied it.
    programa.responde(RespondedorPbm::linha({{1, "004203NO"}, {9, "AUTORIZACAO VENCIDA"}}));
    programa.naoResponde();
    programa.responde(RespondedorPbm::linha({{1, "004203NO"}, {9, "AUTORIZACAO VENCIDA"}}));
    EXPECT_EQ(ConfirmaVendaEpharma(pbm, QStringLiteral("1"), QStringLiteral("56"), anota), QStringLiteral("ERRO"));
    EXPECT_EQ(avisos.size(), 3);
    EXPECT_EQ(pbm.Mensagem.trimmed(), QStringLiteral("AUTORIZACAO VENCIDA"));
    // Three tries for each of the two sales; no fourth one is made.
    EXPECT_EQ(programa.requisicoes().size(), 6u);
}

// Draws 200 numbers, which samples the range but does not prove it. At most 9998 means that the
// number fits the four digits of the request.
TEST(NumeroSolicitacaoPbm, IsANumberFromZeroTo9998)
{
    for (int i = 0; i < 200; ++i) {
        bool ok = false;
        const int n = NumeroSolicitacao().toInt(&ok);
        ASSERT_TRUE(ok);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 9998);
    }
}

} // namespace
} // namespace dolvero::pos
