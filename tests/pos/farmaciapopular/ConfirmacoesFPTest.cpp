/*
 * Runs three calls to the Farmácia Popular service against a local HTTPS server: the
 * pre-authorisation, the confirmation of the authorisation and the confirmation of the delivery. A
 * test sets a canned SOAP answer, makes the call, then checks the parsed result and, in places,
 * the body the server received. The answer has to be set before the call that uses it. The fixture
 * holds the server, the service settings, the credentials and the items of the confirmations,
 * while the pre-authorisation builds its own order. The same two medicines run through the tests,
 * one accepted with 00SM and one turned down with 12N.
 */
#include "pos/farmaciapopular/ConfirmacoesFP.h"

#include "common/processo/Clock.h"
#include "pos/farmaciapopular/PreAutorizacaoFP.h"

#include "tests/support/ServidorHttps.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dolvero::pos {
namespace {

using farmaciapopular::ConfiguracaoServicoFP;
using farmaciapopular::GetServicoSolicitacaoWS;

// Wraps the fields of one answer in the SOAP envelope. The operation name fills the four %1 marks,
// so the response and return elements always agree. Both values go in through a single arg call,
// which replaces the marks in one pass; a percent mark inside the fields would not be taken for a
// place to fill.
QByteArray respostaConfirmacaoFP(const QString &operacao, const QString &campos)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                          "<ns1:%1Response xmlns:ns1=\"http://servico.farmaciapopular.invalid/\"><%1Return>%2</%1Return>"
                          "</ns1:%1Response></soapenv:Body></soapenv:Envelope>")
        .arg(operacao, campos)
        .toUtf8();
}

// The medicine part of a refused confirmation: the first code keeps its accepted status and the
// second does not, so a test can see that a refusal lists both.
QString medicamentosConfirmacaoFP()
{
    return QStringLiteral("<arrMedicamentoDTO><MedicamentoDTO><coCodigoBarra>7896004703398</coCodigoBarra>"
                          "<inAutorizacaoMedicamento>00SM</inAutorizacaoMedicamento></MedicamentoDTO>"
                          "<MedicamentoDTO><coCodigoBarra>7891058017392</coCodigoBarra>"
                          "<inAutorizacaoMedicamento>12N</inAutorizacaoMedicamento></MedicamentoDTO>"
                          "</arrMedicamentoDTO>");
}

// The order of the members matters: they are destroyed in reverse, so the temporary folder,
// declared first, is removed after the server that uses a certificate made in it.
class ConfirmacoesFP : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("no_proxy", "*");
        qputenv("NO_PROXY", "*");
        certificado = test::CertificadoTeste::cria(pasta.path(), QStringLiteral("servidor"));
        servidor = std::make_unique<test::ServidorHttps>(certificado, QStringLiteral("127.0.0.1"), 9443);
        // A fatal failure in SetUp keeps the test body from running, so a server that could not
        // listen is reported here and not as a string of failed calls.
        ASSERT_GT(servidor->porta, 0);
        configuracao.namespaceServico = QStringLiteral("http://servico.farmaciapopular.invalid/");
        configuracao.servidorProducao = QStringLiteral("127.0.0.1");
        // The server's own certificate is given as the authority file, which lets the client
        // accept a certificate that no public authority signed.
        configuracao.arquivoCA = certificado.certificado;
    }

    QTemporaryDir pasta;
    test::CertificadoTeste certificado;
    std::unique_ptr<test::ServidorHttps> servidor;
    ConfiguracaoServicoFP configuracao;
    // The first pair is the shop's login and password, the second the salesperson's; the tests
    // find both user names in the request.
    const CredenciaisFP credenciais{QStringLiteral("farmacia01"), QStringLiteral("s3nha"), QStringLiteral("98765432100"),
                                    QStringLiteral("senha-da-maria")};
    // The raw quantities carry four decimals: 600000 is 60 units and 10000 is 1.
    const std::vector<ItemSolicitacaoFP> itens{
        {QStringLiteral("7896004703398"), farmaciapopular::QuantidadeFP::fromRaw(600000), *Money::parse(u"8,10"),
         *Money::parse(u"0,90")},
        {QStringLiteral("7891058017392"), farmaciapopular::QuantidadeFP::fromRaw(10000), *Money::parse(u"5"),
         *Money::parse(u"0")},
    };
    // Stands in for the product lookup: the refusal lines join each code to the name given here.
    // Any code other than the first gets the second name.
    const NomeProdutoFP nomes = [](const QString &codigo) {
        return codigo == QLatin1String("7896004703398") ? QStringLiteral("LOSARTANA 50MG")
                                                        : QStringLiteral("SALBUTAMOL SPRAY");
    };
};

TEST_F(ConfirmacoesFP, TheAuthorisationIsConfirmedBy00AOr42AAndAnyOtherStatusIsRefusedWithItsMedicines)
{
    const auto servico = GetServicoSolicitacaoWS(false, false, QString(), configuracao);
    for (const char *status : {"00A", "42A"}) {
        // The status goes into its own field first, so no mark is left in the fields when the
        // envelope is filled.
        servidor->responde(respostaConfirmacaoFP(QStringLiteral("confirmarAutorizacao"),
                                                 QStringLiteral("<inAutorizacaoSolicitacao>%1</inAutorizacaoSolicitacao>")
                                                     .arg(QLatin1String(status))));
        const ResultadoConfirmacaoFP r = Autorizacao(servico, credenciais, QStringLiteral("4512"),
                                                     QStringLiteral("1234567890123"), QStringLiteral("77"), itens, nomes);
        EXPECT_EQ(r.resultado, QStringLiteral("OK")) << status;
        EXPECT_TRUE(r.recusa.isEmpty());
    }
    // The last request is the one of the 42A round; the refusal below has not been sent yet.
    const QByteArray pedido = servidor->pedidos().back().corpo;
    // The angle brackets tie the match to the whole text of an element: 77 inside a longer number
    // would not pass.
    for (const char *valor : {">77<", ">1234567890123<", ">4512<", ">farmacia01<", ">98765432100<"})
        EXPECT_TRUE(pedido.contains(valor)) << valor;

    servidor->responde(respostaConfirmacaoFP(
        QStringLiteral("confirmarAutorizacao"),
        medicamentosConfirmacaoFP()
            + QStringLiteral("<descMensagemErro>PRAZO EXPIRADO</descMensagemErro>"
                             "<inAutorizacaoSolicitacao>01A</inAutorizacaoSolicitacao>")));
    const ResultadoConfirmacaoFP r = Autorizacao(servico, credenciais, QStringLiteral("4512"),
                                                 QStringLiteral("1234567890123"), QStringLiteral("77"), itens, nomes);
    EXPECT_EQ(r.resultado, QStringLiteral("ERRO"));
    // Ten lines: the heading, a blank, the service's message and a blank, then three for each
    // medicine: code with name, its status and a blank. The 00SM medicine is listed too, since the
    // refusal is of the whole request.
    EXPECT_EQ(r.recusa, (QStringList{QStringLiteral("SOLICITAÇÃO NÃO AUTORIZADA"), QString(),
                                     QStringLiteral("PRAZO EXPIRADO"), QString(),
                                     QStringLiteral("7896004703398 - LOSARTANA 50MG"), QStringLiteral("00SM"), QString(),
                                     QStringLiteral("7891058017392 - SALBUTAMOL SPRAY"), QStringLiteral("12N"),
                                     QString()}));
}

TEST_F(ConfirmacoesFP, TheDeliveryGivesTheLinkedReceiptWithLineBreaksOrARefusal)
{
    const auto servico = GetServicoSolicitacaoWS(false, false, QString(), configuracao);
    servidor->responde(respostaConfirmacaoFP(QStringLiteral("confirmarRecebimento"),
                                             QStringLiteral("<codigoRetorno>00R</codigoRetorno>"
                                                            "<cupomVinculado>FARMACIA POPULAR@AUTORIZACAO 123</cupomVinculado>")));
    ResultadoConfirmacaoFP r = ConfirmaRecebimento(servico, credenciais, QStringLiteral("4512"),
                                                   QStringLiteral("1234567890123"), itens, nomes);
    // On success the result is the receipt itself and not OK, with the @ of the service turned
    // into a carriage return and line feed.
    EXPECT_EQ(r.resultado, QStringLiteral("FARMACIA POPULAR\r\nAUTORIZACAO 123"));
    const QByteArray pedido = servidor->pedidos().back().corpo;
    EXPECT_TRUE(pedido.contains("7896004703398") && pedido.contains("7891058017392"));

    servidor->responde(respostaConfirmacaoFP(QStringLiteral("confirmarRecebimento"),
                                             QStringLiteral("<codigoRetorno>03R</codigoRetorno>"
                                                            "<mensagemRetorno>CUPOM JA INFORMADO</mensagemRetorno>")));
    r = ConfirmaRecebimento(servico, credenciais, QStringLiteral("4512"), QStringLiteral("1234567890123"), itens, nomes);
    EXPECT_EQ(r.resultado, QStringLiteral("ERRO"));
    // The message sits at index 2, after the heading and a blank, as in the refused authorisation.
    // A list too short gives an empty string from value(), so the check fails without reading out
    // of range.
    EXPECT_EQ(r.recusa.value(2), QStringLiteral("CUPOM JA INFORMADO"));
}

// An order of two items with its documents in two forms: the bare digits, which the request
// carries, and the punctuated text, which the records keep. The packages have three decimals and
// the other quantities four, so the first item is 2 packages (2000) of 30 units (300000) at 2 a
// day (20000), which makes 60 units.
PedidoPreAutorizacaoFP pedidoDoTesteFP()
{
    PedidoPreAutorizacaoFP p;
    p.uf = QStringLiteral("SP");
    p.crmDigitos = QStringLiteral("12345");
    p.crmTexto = QStringLiteral("12.345");
    p.cpfDigitos = QStringLiteral("12345678909");
    p.cpfTexto = QStringLiteral("123.456.789-09");
    p.cnpjDigitos = QStringLiteral("12345678000195");
    p.solicitacao = 123;
    p.dataPrescricao = QDate(2026, 3, 2);
    p.dnaEstacao = QStringLiteral("DNA-XYZ");
    p.itens = {
        {QStringLiteral("7896004703398"), QStringLiteral("LOSARTANA 50MG"), Quantity::fromRaw(2000), farmaciapopular::QuantidadeFP::fromRaw(300000),
         farmaciapopular::QuantidadeFP::fromRaw(20000), *Money::parse(u"9")},
        {QStringLiteral("7891058017392"), QStringLiteral("SALBUTAMOL SPRAY"), Quantity::fromRaw(1000), farmaciapopular::QuantidadeFP::fromRaw(10000),
         farmaciapopular::QuantidadeFP::fromRaw(10000), *Money::parse(u"5")},
    };
    return p;
}

// Only the status of the whole request varies. The medicines and the message stay the same, even
// for a refusal, so what differs between two results comes from that status alone. The 12N
// medicine has prices as well, to show whether the totals count it.
QByteArray respostaSolicitacaoFP(const QString &status)
{
    return respostaConfirmacaoFP(
        QStringLiteral("executarSolicitacao"),
        QStringLiteral("<arrMedicamentoDTO><MedicamentoDTO><coCodigoBarra>7896004703398</coCodigoBarra>"
                       "<inAutorizacaoMedicamento>00SM AUTORIZADO</inAutorizacaoMedicamento>"
                       "<qtAutorizada>60.0</qtAutorizada><qtPrescrita>2.0</qtPrescrita><qtSolicitada>60.0</qtSolicitada>"
                       "<vlPrecoSubsidiadoMS>8.1</vlPrecoSubsidiadoMS>"
                       "<vlPrecoSubsidiadoPaciente>0.9</vlPrecoSubsidiadoPaciente></MedicamentoDTO>"
                       "<MedicamentoDTO><coCodigoBarra>7891058017392</coCodigoBarra>"
                       "<inAutorizacaoMedicamento>12N</inAutorizacaoMedicamento>"
                       "<qtAutorizada>0</qtAutorizada><qtSolicitada>1.0</qtSolicitada>"
                       "<vlPrecoSubsidiadoMS>1</vlPrecoSubsidiadoMS>"
                       "<vlPrecoSubsidiadoPaciente>0.5</vlPrecoSubsidiadoPaciente></MedicamentoDTO></arrMedicamentoDTO>"
                       "<coSolicitacaoFarmacia>123</coSolicitacaoFarmacia>"
                       "<descMensagemErro>Solicitacao autorizada</descMensagemErro>"
                       "<inAutorizacaoSolicitacao>%1</inAutorizacaoSolicitacao>"
                       "<noPessoa>JOSE DA SILVA</noPessoa><nuAutorizacao>1234567890123</nuAutorizacao>")
            .arg(status));
}

TEST_F(ConfirmacoesFP, APreAuthorisationListsEveryMedicineOnceAndRecordsOnlyThe00SMOnes)
{
    // Holds the clock still so that the date and time printed in the listing are known beforehand;
    // the 15 seconds do not appear there.
    Clock::Fixed agora(QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15)));
    const auto servico = GetServicoSolicitacaoWS(false, false, QString(), configuracao);
    servidor->responde(respostaSolicitacaoFP(QStringLiteral("01S")));
    const ResultadoPreAutorizacaoFP r = PreAutorizacaoFarmaciaPopular(servico, credenciais, pedidoDoTesteFP(), {});
    EXPECT_EQ(r.resultado, QStringLiteral("OK"));
    // Each medicine's values once, not by its quantity.
    EXPECT_EQ(r.totalGoverno, *Money::parse(u"9,10"));
    // 0,90 of the first medicine plus 0,50 of the second, though the second was not authorised.
    // Multiplying by the 60 units would give a far larger sum.
    EXPECT_EQ(r.totalPaciente, *Money::parse(u"1,40"));
    // The totals take both medicines but the records leave out the 12N one.
    ASSERT_EQ(r.registros.size(), 1u);
    const LinhaPreAutorizacaoFP &l = r.registros.front();
    EXPECT_EQ(l.codigoProduto, QStringLiteral("7896004703398"));
    EXPECT_EQ(l.descricao, QStringLiteral("LOSARTANA 50MG"));
    // 60 units at four decimals, from 2 packages of 30.
    EXPECT_EQ(l.quantidade.raw(), 600000);
    // The 2 packages again, now at four decimals: the order's 2000 becomes 20000.
    EXPECT_EQ(l.quantidadeIntegral.raw(), 20000);
    EXPECT_EQ(l.quantidadeDiaria.raw(), 20000);
    EXPECT_EQ(l.cpfPaciente, QStringLiteral("123.456.789-09"));
    EXPECT_EQ(l.crm, QStringLiteral("12.345"));
    EXPECT_EQ(l.autorizacao, QStringLiteral("1234567890123"));
    EXPECT_EQ(l.nomePaciente, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(l.usuarioVendedor, QStringLiteral("98765432100"));
    EXPECT_EQ(l.valorUnitarioGoverno, *Money::parse(u"8,10"));

    // Indexes 11 to 15 hold the first medicine's block. Its quantities read 2,000, in packages,
    // although the answer gives 60.0 units.
    const QStringList medicamento = r.linhas.mid(11, 5);
    EXPECT_EQ(medicamento, (QStringList{
                               QStringLiteral("   7896004703398 - LOSARTANA 50MG"),
                               QStringLiteral("   00SM AUTORIZADO"),
                               QStringLiteral("   Quant.Solicitada:    2,000    "),
                               QStringLiteral("   Quant.Autorizada:    2,000                Vl.Governo:     8,10    "
                                              "Vl.Paciente:     0,90    "),
                               QString(),
                           }));
    EXPECT_EQ(r.linhas.mid(5, 5), (QStringList{QStringLiteral("   SOLICITACAO AUTORIZADA"),
                                               QStringLiteral("   DATA: 05/03/2026     HORA: 14:30"),
                                               QStringLiteral("   NUMERO DA SOLICITAÇÃO: 123"),
                                               QStringLiteral("   NUMERO DA AUTORIZAÇÃO: 1234567890123"),
                                               QStringLiteral("   PACIENTE: JOSE DA SILVA")}));
    // The request carries the units asked (packages by their size) and the station code.
    const QByteArray pedido = servidor->pedidos().back().corpo;
    for (const char *valor : {">DNA-XYZ<", ">12345678909<", ">12345678000195<", ">123<"})
        EXPECT_TRUE(pedido.contains(valor)) << valor;
    // The number of decimals is left open: any of three spellings of 60 will do.
    EXPECT_TRUE(pedido.contains(">60.0000<") || pedido.contains(">60<") || pedido.contains(">60.0<"))
        << pedido.toStdString();

    // The message still says authorised, so the refusal below can only come from the 05N status.
    // It also discards the record of the medicine that had 00SM.
    servidor->responde(respostaSolicitacaoFP(QStringLiteral("05N")));
    const ResultadoPreAutorizacaoFP recusa = PreAutorizacaoFarmaciaPopular(servico, credenciais, pedidoDoTesteFP(), {});
    EXPECT_EQ(recusa.resultado, QStringLiteral("ERRO"));
    EXPECT_TRUE(recusa.registros.empty());
    // A refusal is laid out differently: the service's message comes first, the medicines start at
    // index 5, and the lines have no left margin.
    EXPECT_EQ(recusa.linhas.value(0), QStringLiteral("Solicitacao autorizada"));
    EXPECT_EQ(recusa.linhas.value(5), QStringLiteral("7896004703398 - LOSARTANA 50MG"));
    EXPECT_EQ(recusa.linhas.value(6), QStringLiteral("00SM AUTORIZADO"));
}

} // namespace
} // namespace dolvero::pos
