// The coupon-file web service's client: its SOAP 1.2 requests against
// fixtures written from the service's messages, and one round trip to an
// HTTPS server on 127.0.0.1.

#include "pos/fiscal/ArquivoCF.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/ServidorHttps.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::pos::arquivocf;

namespace {

// Compares request envelopes with stored fixtures, then drives the client against a local HTTPS
// server. One helper reads the fixtures, which are the expected requests in the first test and
// mostly the canned answers in the second. There the server's address doubles as the service
// namespace, so it replaces {NS} in the answers once the port is known. An answer has to be set
// before the call that receives it, and the server's request list keeps growing, so the counts
// checked are running totals.
QByteArray pedidoArquivoCF(const char *nome)
{
    return test::readBytes(test::caminhoFonte(DOLVERO_PEDIDOS_ARQUIVOCF) + QLatin1Char('/') + QLatin1String(nome));
}

// Has to equal the namespace written in the request fixtures, because the envelopes are compared
// whole. No connection is made to it.
const QString NamespaceFixtures = QStringLiteral("https://arquivocf.exemplo.invalid/ws/arquivocf.asmx");

TEST(PedidosArquivoCF, EachOperationPostsItsMessageInASoap12EnvelopeOfTheServicesNamespace)
{
    Enviar enviar;
    enviar.NomeArquivo = QStringLiteral("CF_0001_20240510.TXT");
    // The accents, the ampersand and the angle brackets make the fixture depend on both the text
    // encoding and the XML escaping.
    enviar.ConteudoArquivo = QStringLiteral("E01|0001|Farmácia São João & Filhos|<Cupom>");
    enviar.EnvioNormal = true;
    enviar.Observacoes = QStringLiteral("Envio de maio, 1ª remessa");
    Retificar retificar;
    retificar.NomeArquivo = QStringLiteral("CF_0001_20240510.TXT");
    retificar.ConteudoArquivo = QStringLiteral("E01|0001");
    // The opposite of the value in the first message, so the fixtures cover both spellings of the
    // flag.
    retificar.EnvioNormal = false;
    const struct
    {
        const char *fixture;
        QByteArray pedido;
    } casos[] = {
        {"enviar.xml", ArquivoCFSoap12::envelope(NamespaceFixtures, enviar)},
        {"retificar.xml", ArquivoCFSoap12::envelope(NamespaceFixtures, retificar)},
        {"consultar.xml", ArquivoCFSoap12::envelope(NamespaceFixtures, Consultar{QStringLiteral("2024.000123")})},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.fixture);
        EXPECT_EQ(caso.pedido.toStdString(), pedidoArquivoCF(caso.fixture).toStdString());
    }
    // The action is namespace, one slash, operation: the slash is added when the namespace lacks
    // it and not doubled when it ends in one.
    EXPECT_EQ(ArquivoCFSoap12::acao(NamespaceFixtures, QStringLiteral("Enviar")), NamespaceFixtures + QStringLiteral("/Enviar"));
    EXPECT_EQ(ArquivoCFSoap12::acao(QStringLiteral("https://x.invalid/"), QStringLiteral("Consultar")),
              QStringLiteral("https://x.invalid/Consultar"));

    // A text XML cannot carry is refused before anything is sent.
    enviar.Observacoes = QStringLiteral("linha\x01");
    // The other fields still hold the values accepted above, so the control character in
    // Observacoes is the sole cause of the refusal. U+0001 is not allowed in XML 1.0, even as a
    // character reference.
    try {
        ArquivoCFSoap12::envelope(NamespaceFixtures, enviar);
        ADD_FAILURE() << "a control character was accepted";
    } catch (const ErroArquivoCF &erro) {
        EXPECT_EQ(erro.tipo(), ErroArquivoCF::Tipo::Pedido);
        EXPECT_TRUE(erro.motivo().contains(QStringLiteral("Observacoes"))) << erro.what();
    }
}

TEST(ServicoArquivoCF, AQueryMakesOneRoundTripToTheConfiguredAddressAndAFaultIsRaisedWithItsReason)
{
    test::ScratchDir pasta;
    const test::CertificadoTeste certificado = test::CertificadoTeste::cria(pasta.path(), QStringLiteral("servidor"));
    test::ServidorHttps servidor(certificado);
    // Stops here on port 0, since the addresses below are built from this port.
    ASSERT_GT(servidor.porta, 0);
    const QString endereco = servidor.endereco(QStringLiteral("/ws/arquivocf.asmx"));
    // ArquivoCA is given without a folder; the check after loading shows that it is resolved
    // against the folder of the ini file, not the working directory.
    test::writeBytes(pasta.path(QStringLiteral("dolvero.ini")),
                     "[ARQUIVOCF]\r\nEndereco=" + endereco.toUtf8() + "\r\nArquivoCA=servidor.pem\r\n");
    const Configuracao configuracao = Configuracao::daPasta(pasta.path());
    EXPECT_EQ(configuracao.arquivoCA, pasta.path(QStringLiteral("servidor.pem")));
    const ArquivoCFSoap12 servico(configuracao);

    servidor.responde(pedidoArquivoCF("resposta_consultar.xml").replace("{NS}", endereco.toUtf8()));
    const ConsultarResponse resposta = servico.Consultar({QStringLiteral("2024.000123")});
    EXPECT_EQ(resposta.ConsultarResult, QStringLiteral("Arquivo processado: 12 cupons, situação OK"));
    const std::vector<test::ServidorHttps::Pedido> pedidos = servidor.pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].metodo, QStringLiteral("POST"));
    EXPECT_EQ(pedidos[0].caminho, QStringLiteral("/ws/arquivocf.asmx"));
    // SOAP 1.2 carries the action as a parameter of Content-Type, not in a SOAPAction header.
    EXPECT_EQ(pedidos[0].cabecalhos.value(QStringLiteral("content-type")),
              QStringLiteral("application/soap+xml; charset=utf-8; action=\"%1/Consultar\"").arg(endereco));
    // Ties the bytes sent to envelope(), whose output the first test pins to the fixtures.
    EXPECT_EQ(pedidos[0].corpo, ArquivoCFSoap12::envelope(endereco, Consultar{QStringLiteral("2024.000123")}));

    // The service's refusal, with its reason; an answer of another operation.
    const struct
    {
        const char *caso;
        QByteArray corpo;
        int status;
        // The body counts as well as the status: 500 with a SOAP fault is FalhaSoap, while 503
        // with an HTML page is Transporte.
        ErroArquivoCF::Tipo tipo;
        // A fragment to be found in the error's reason, not the whole text.
        const char *motivo;
    } falhas[] = {
        {"fault", pedidoArquivoCF("falha.xml"), 500, ErroArquivoCF::Tipo::FalhaSoap, "Protocolo inexistente"},
        {"other answer", pedidoArquivoCF("resposta_consultar.xml").replace("{NS}", endereco.toUtf8()), 200,
         ErroArquivoCF::Tipo::RespostaInvalida, "EnviarResult"},
        {"HTTP error", "<html/>", 503, ErroArquivoCF::Tipo::Transporte, "503"},
    };
    for (const auto &falha : falhas) {
        SCOPED_TRACE(falha.caso);
        servidor.responde(falha.corpo, falha.status);
        try {
            // Enviar is called in each case, so the Consultar answer fails for want of
            // EnviarResult although its status is 200.
            servico.Enviar({QStringLiteral("A.TXT"), QStringLiteral("conteudo"), true, QString()});
            ADD_FAILURE() << "no error";
        } catch (const ErroArquivoCF &erro) {
            EXPECT_EQ(erro.tipo(), falha.tipo) << erro.what();
            EXPECT_TRUE(erro.motivo().contains(QLatin1String(falha.motivo))) << erro.what();
        }
    }
    // One query plus three failed calls: a failure is not retried.
    EXPECT_EQ(servidor.pedidos().size(), 4u);

    // An address that is not https is not called.
    Configuracao semTls = configuracao;
    // The port is the live one, so the Configuracao error comes from the scheme and not from a
    // dead port.
    semTls.endereco = QStringLiteral("http://127.0.0.1:%1/ws/arquivocf.asmx").arg(servidor.porta);
    try {
        // Construction and call share the try block, so the refusal may come from either.
        ArquivoCFSoap12(semTls).Consultar({QStringLiteral("1")});
        ADD_FAILURE() << "an http address was called";
    } catch (const ErroArquivoCF &erro) {
        EXPECT_EQ(erro.tipo(), ErroArquivoCF::Tipo::Configuracao) << erro.what();
    }
    EXPECT_EQ(servidor.pedidos().size(), 4u);
}

} // namespace
