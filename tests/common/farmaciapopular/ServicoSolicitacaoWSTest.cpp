// The client as the programs use it: the addresses the factory chooses, the
// keys of dolvero.ini, and the five operations against an HTTPS server of
// the test on 127.0.0.1 (a certificate made by openssl at the start, given
// as the CA file). A SOAP fault, an answer that cannot be read, an untrusted
// or misnamed certificate, a closed port, an answer cut, lost or late each
// raise their error, and a request is never sent twice.

#include "common/farmaciapopular/ServicoSolicitacaoWS.h"
#include "tests/common/farmaciapopular/Fixtures.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/ServidorHttps.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace dolvero;
using namespace dolvero::farmaciapopular;
using namespace dolvero::farmaciapopular::teste;
using test::ServidorHttps;

namespace {

// Builds clients with GetServicoSolicitacaoWS from a small configuration and checks both the
// addresses they expose and what a server on the loopback address really receives. The tests of
// the ServicoHttps fixture share one server through the global environment, which is made lazily,
// so tests that look only at addresses or at the ini file start none. A network test sets the
// answer with responde, calls an operation, then compares the value read and the requests
// recorded. That record outlives a call and must be emptied between cases. Errors are turned into
// values, so that tables of cases can compare type and reason.
const QString CaminhoProducao = QStringLiteral("/farmaciapopular/services/ServicoSolicitacaoWS");
// Differs from the production path in its first segment, so the path a server records is enough to
// tell which of the two a call used.
const QString CaminhoHomologacao = QStringLiteral("/farmaciahomologa/services/ServicoSolicitacaoWS");

// One HTTPS server and its certificates for the whole test program, made on
// first use.
class AmbienteHttps : public ::testing::Environment
{
public:
    // The server goes before the folder that holds its certificate files. Both resets do nothing
    // when no test asked for the server.
    void TearDown() override
    {
        servidor_.reset();
        pasta_.reset();
    }

    // The reference holds until TearDown; the first call of any of these three accessors pays for
    // making the certificate and starting the server.
    ServidorHttps &servidor()
    {
        prepara();
        return *servidor_;
    }
    // The certificate of the shared server; its file serves as the CA file of the clients that
    // must accept that server.
    const test::CertificadoTeste &confiavel()
    {
        prepara();
        return confiavel_;
    }
    // Further certificates and CA files of the tests go here too, and vanish with the folder in
    // TearDown.
    const QString &pasta()
    {
        prepara();
        return caminho_;
    }

private:
    // servidor_ marks that the work is done, and it is filled last: folder, then certificate, then
    // server, each needing the one before. If making the certificate throws, servidor_ is still
    // empty and the next call starts over.
    void prepara()
    {
        if (servidor_)
            return;
        // Whatever proxy the environment names, the calls stay on this machine.
        qputenv("no_proxy", "*");
        qputenv("NO_PROXY", "*");
        pasta_ = std::make_unique<QTemporaryDir>();
        // Kept as a member because QTemporaryDir::path returns a temporary, and pasta() gives out
        // a reference.
        caminho_ = pasta_->path();
        confiavel_ = test::CertificadoTeste::cria(caminho_, QStringLiteral("servidor"));
        servidor_ = std::make_unique<ServidorHttps>(confiavel_);
        // Port 0 means that the server is not listening. Throwing here names the cause at once,
        // where the tests would otherwise show only failed connections.
        if (servidor_->porta == 0)
            throw std::runtime_error("the HTTPS server of the test did not start");
    }

    // Declared in the order of creation, so that destruction, which runs backwards, also stops the
    // server before the folder is removed.
    std::unique_ptr<QTemporaryDir> pasta_;
    QString caminho_;
    test::CertificadoTeste confiavel_;
    std::unique_ptr<ServidorHttps> servidor_;
};

// Registered while globals are initialised, before the tests run. googletest owns the object and
// deletes it, so this pointer must never be deleted; the call returns the pointer it was given as
// the base class, hence the cast.
AmbienteHttps *const ambiente =
    static_cast<AmbienteHttps *>(::testing::AddGlobalTestEnvironment(new AmbienteHttps));

// Every key is filled but the CA file, so a test removes or changes just what it is about. Names
// under .invalid never resolve, so a call that used a default address by mistake fails instead of
// reaching a real server.
ConfiguracaoServicoFP configuracao(const QString &arquivoCA = {})
{
    ConfiguracaoServicoFP c;
    c.namespaceServico = Namespace;
    c.servidorHomologacao = QStringLiteral("homologacao.exemplo.invalid");
    c.servidorProducao = QStringLiteral("producao.exemplo.invalid");
    c.arquivoCA = arquivoCA;
    return c;
}

// The client of the test's server, trusting its certificate.
ServicoSolicitacaoWS servicoDoTeste(ConfiguracaoServicoFP c = configuracao())
{
    // Filled only when left empty, so a caller can change another setting, such as the time limit,
    // and still get a client that trusts the shared server.
    if (c.arquivoCA.isEmpty())
        c.arquivoCA = ambiente->confiavel().certificado;
    // The given address wins over the server names of the configuration, which do not resolve.
    return GetServicoSolicitacaoWS(false, false, ambiente->servidor().endereco(CaminhoProducao), c);
}

// Catches only ErroServicoFP; another exception leaves through here and fails the test. When
// nothing is thrown the result is a Configuracao error reading "(no error)", which the tables tell
// from a real one by comparing the reason as well.
ErroServicoFP erroDe(const std::function<void()> &chamada)
{
    try {
        chamada();
    } catch (const ErroServicoFP &erro) {
        return erro;
    }
    return ErroServicoFP(ErroServicoFP::Tipo::Configuracao, QStringLiteral("(no error)"));
}

TEST(GetServicoSolicitacaoWS, ChoosesTheAddressByTheFlagsUnlessOneIsGiven)
{
    // The expected defaults are put together from host, port 9443 and path, independently of the
    // factory.
    const QString homologacao = QStringLiteral("https://homologacao.exemplo.invalid:9443") + CaminhoHomologacao;
    const QString producao = QStringLiteral("https://producao.exemplo.invalid:9443") + CaminhoProducao;
    // Host, port and path all differ from both defaults, so no part of a default can slip into the
    // result unseen.
    const QString dado = QStringLiteral("https://127.0.0.1:1234/outro/ServicoSolicitacaoWS");
    const struct
    {
        bool teste, wsdl;
        QString endereco;
        // url and wsdlLocation exclude each other: the wsdl flag decides which one is filled.
        // envio is where requests are posted, and there a trailing "?wsdl" is gone: dado + "?wsdl"
        // is kept as wsdlLocation but posts to dado.
        QString url, wsdlLocation, envio;
    } casos[] = {
        {true, false, {}, homologacao, {}, homologacao},
        {true, true, {}, {}, homologacao + QStringLiteral("?wsdl"), homologacao},
        {false, false, {}, producao, {}, producao},
        {false, true, {}, {}, producao + QStringLiteral("?wsdl"), producao},
        {true, false, dado, dado, {}, dado},
        {false, false, dado, dado, {}, dado},
        {true, true, dado + QStringLiteral("?wsdl"), {}, dado + QStringLiteral("?wsdl"), dado},
        {false, true, dado, {}, dado, dado},
    };
    for (const auto &c : casos) {
        const ServicoSolicitacaoWS s = GetServicoSolicitacaoWS(c.teste, c.wsdl, c.endereco, configuracao());
        // Names the row in a failure by its flags and address: "10 " is the test service without
        // WSDL and without an address.
        const std::string caso = std::to_string(c.teste) + std::to_string(c.wsdl) + " " + c.endereco.toStdString();
        EXPECT_EQ(s.url(), c.url) << caso;
        EXPECT_EQ(s.wsdlLocation(), c.wsdlLocation) << caso;
        // Service and port names exist only for a client described by a WSDL; otherwise both stay
        // empty.
        EXPECT_EQ(s.service(), c.wsdl ? QStringLiteral("ServicoSolicitacaoWSService") : QString()) << caso;
        EXPECT_EQ(s.port(), c.wsdl ? QStringLiteral("ServicoSolicitacaoWS") : QString()) << caso;
        EXPECT_EQ(s.endereco(), c.envio) << caso;
    }
}

TEST(GetServicoSolicitacaoWS, RefusesToBuildAClientWithoutItsKeys)
{
    // Applies one change to a fresh configuration, so each row lacks or spoils a single key and
    // the refusal can only come from that one.
    const auto sem = [](auto muda) {
        ConfiguracaoServicoFP c = configuracao();
        muda(c);
        return c;
    };
    const struct
    {
        const char *descricao;
        ConfiguracaoServicoFP configuracao;
        bool teste;
        QString endereco;
        // A fragment to look for in the reason. The longer ones pin the key and section the user
        // is told to fill in. The namespace row also gives an address, which shows that the key is
        // needed even then.
        const char *motivo;
    } casos[] = {
        {"no production server", sem([](auto &c) { c.servidorProducao.clear(); }), false, {},
         "falta o servidor de produção (chave ServidorProducao da seção [FARMACIAPOPULAR] de dolvero.ini)"},
        {"blank production server", sem([](auto &c) { c.servidorProducao = QStringLiteral("  "); }), false, {},
         "chave ServidorProducao"},
        {"no test server", sem([](auto &c) { c.servidorHomologacao.clear(); }), true, {},
         "falta o servidor de homologação (chave ServidorHomologacao"},
        {"no namespace", sem([](auto &c) { c.namespaceServico.clear(); }), false, QStringLiteral("https://127.0.0.1/x"),
         "falta o namespace do serviço (chave Namespace da seção [FARMACIAPOPULAR]"},
        {"a server that is no host name", sem([](auto &c) { c.servidorProducao = QStringLiteral("a b/c"); }), false, {},
         "o servidor \"a b/c\" não é um nome de servidor"},
        {"plain http", configuracao(), false, QStringLiteral("http://127.0.0.1:9443/x"), "não é um endereço https"},
        {"no address", configuracao(), false, QStringLiteral("ServicoSolicitacaoWS"), "não é um endereço https"},
    };
    for (const auto &c : casos) {
        // The client is built and dropped without calling an operation: the refusal has to come
        // from the factory itself.
        const ErroServicoFP erro = erroDe([&] { GetServicoSolicitacaoWS(c.teste, false, c.endereco, c.configuracao); });
        EXPECT_EQ(erro.tipo(), ErroServicoFP::Tipo::Configuracao) << c.descricao;
        EXPECT_TRUE(erro.motivo().contains(QString::fromUtf8(c.motivo))) << c.descricao << ": " << erro.what();
    }
    // The test server is not needed for production, nor the production one for tests.
    EXPECT_NO_THROW(GetServicoSolicitacaoWS(false, false, {}, sem([](auto &c) { c.servidorHomologacao.clear(); })));
    // The WSDL flag is on here, so that route to the test address is covered too.
    EXPECT_NO_THROW(GetServicoSolicitacaoWS(true, true, {}, sem([](auto &c) { c.servidorProducao.clear(); })));
}

TEST(ConfiguracaoServicoFP, ComesFromItsSectionOfDolveroIni)
{
    // Stands in for the program's folder, so the result does not depend on any dolvero.ini of the
    // machine.
    QTemporaryDir pasta;
    // Another section comes first, lines end in CRLF, and the production server has blanks on both
    // sides, which must be gone from the value read. The CA file is given as a relative path.
    test::writeBytes(pasta.filePath(QStringLiteral("dolvero.ini")),
                     "[Dolvero]\r\nServidor=x\r\n[FARMACIAPOPULAR]\r\nNamespace=http://servico.farmaciapopular.invalid/\r\n"
                     "ServidorHomologacao=homologacao.exemplo.invalid\r\nServidorProducao= producao.exemplo.invalid \r\n"
                     "ArquivoCA=certificados/ca.pem\r\n");
    const ConfiguracaoServicoFP c = ConfiguracaoServicoFP::daPasta(pasta.path());
    EXPECT_EQ(c.namespaceServico, Namespace);
    EXPECT_EQ(c.servidorHomologacao, QStringLiteral("homologacao.exemplo.invalid"));
    EXPECT_EQ(c.servidorProducao, QStringLiteral("producao.exemplo.invalid"));
    // A relative CA path counts from the folder of the ini file, not from the current directory of
    // the process.
    EXPECT_EQ(c.arquivoCA, QDir(pasta.path()).filePath(QStringLiteral("certificados/ca.pem")));
    // What was read goes straight into the factory, which shows that the trimmed server name makes
    // a valid address.
    EXPECT_EQ(GetServicoSolicitacaoWS(false, false, {}, c).url(),
              QStringLiteral("https://producao.exemplo.invalid:9443") + CaminhoProducao);

    // An absolute path stays; a file without the section gives a client that cannot be built.
    test::writeBytes(pasta.filePath(QStringLiteral("dolvero.ini")), "[FARMACIAPOPULAR]\r\nArquivoCA=/etc/ca.pem\r\n");
    EXPECT_EQ(ConfiguracaoServicoFP::daPasta(pasta.path()).arquivoCA, QStringLiteral("/etc/ca.pem"));
    test::writeBytes(pasta.filePath(QStringLiteral("dolvero.ini")), "[Dolvero]\r\nServidor=x\r\n");
    // A missing section is no error while reading: the keys just come back empty, and the factory
    // is what refuses them.
    const ConfiguracaoServicoFP vazia = ConfiguracaoServicoFP::daPasta(pasta.path());
    EXPECT_TRUE(vazia.arquivoCA.isEmpty());
    EXPECT_EQ(erroDe([&] { GetServicoSolicitacaoWS(false, false, {}, vazia); }).tipo(), ErroServicoFP::Tipo::Configuracao);
}

// Base of the tests that use the shared server. The requests recorded there would otherwise carry
// over from one test to the next and spoil the counts.
class ServicoHttps : public ::testing::Test
{
protected:
    // The first test to get here also starts the server, through the accessor below.
    void SetUp() override { servidor().esquecePedidos(); }

    static ServidorHttps &servidor() { return ambiente->servidor(); }

    // The one request the server received; fails the test when there were more or none.
    static ServidorHttps::Pedido unicoPedido()
    {
        // A copy, so it stays valid after the record is emptied two lines further down.
        const auto pedidos = servidor().pedidos();
        EXPECT_EQ(pedidos.size(), 1u);
        servidor().esquecePedidos();
        // With no request the expectation above has already failed; an empty Pedido avoids front()
        // on an empty container and lets the test go on to report the rest.
        return pedidos.empty() ? ServidorHttps::Pedido{} : pedidos.front();
    }
};

TEST_F(ServicoHttps, EachOperationPostsItsRequestOnceAndReadsItsAnswer)
{
    const ServicoSolicitacaoWS servico = servicoDoTeste();
    // The parts shared by all five requests: only the operation and the type of in0 vary, while
    // in1 is the user in each. Header names are looked up in lower case.
    const auto confere = [](const ServidorHttps::Pedido &pedido, const char *operacao, const char *tipo) {
        EXPECT_EQ(pedido.metodo, QStringLiteral("POST")) << operacao;
        EXPECT_EQ(pedido.caminho, CaminhoProducao) << operacao;
        EXPECT_EQ(pedido.cabecalhos.value(QStringLiteral("content-type")), QStringLiteral("text/xml; charset=utf-8"));
        // The header must be present and hold two quote characters, an empty SOAPAction. A missing
        // header would give an empty string and fail.
        EXPECT_EQ(pedido.cabecalhos.value(QStringLiteral("soapaction")), QStringLiteral("\"\""));
        EXPECT_TRUE(pedido.corpo.contains("<NS1:" + QByteArray(operacao) + " xmlns:NS1=\"" + Namespace.toUtf8() + "\">"))
            << operacao;
        EXPECT_TRUE(pedido.corpo.contains("<in0 xsi:type=\"NS1:" + QByteArray(tipo) + "\">")) << operacao;
        EXPECT_TRUE(pedido.corpo.contains("<in1 xsi:type=\"NS1:UsuarioFarmaciaDTO\">")) << operacao;
    };

    // Each block keeps the same order: set the answer, call, then take the request with
    // unicoPedido. That last step empties the record, so the next operation starts again from
    // zero.
    servidor().responde(fixture(QStringLiteral("resposta_executarEstorno.xml")));
    EXPECT_EQ(servico.executarEstorno(pedidoEstorno(), usuario()), respostaEstorno());
    const ServidorHttps::Pedido estorno = unicoPedido();
    confere(estorno, "executarEstorno", "EstornoDTO");
    // Here the whole body is compared byte for byte; the last three operations check only the
    // fragments that matter to them.
    EXPECT_EQ(estorno.corpo, fixture(QStringLiteral("pedido_executarEstorno.xml")));

    servidor().responde(fixture(QStringLiteral("resposta_executarSolicitacao.xml")));
    EXPECT_EQ(servico.executarSolicitacao(pedidoSolicitacao(), usuario()), respostaSolicitacao());
    const ServidorHttps::Pedido solicitacao = unicoPedido();
    confere(solicitacao, "executarSolicitacao", "SolicitacaoDTO");
    EXPECT_EQ(solicitacao.corpo, fixture(QStringLiteral("pedido_executarSolicitacao.xml")));

    ConfirmacaoDTO confirmacao;
    confirmacao.nuAutorizacao = QStringLiteral("1234567890124");
    confirmacao.nuCupomFiscal = QStringLiteral("004512");
    servidor().responde(fixture(QStringLiteral("resposta_confirmarAutorizacao.xml")));
    EXPECT_EQ(servico.confirmarAutorizacao(confirmacao, usuario()), respostaConfirmacao());
    const ServidorHttps::Pedido confirmado = unicoPedido();
    confere(confirmado, "confirmarAutorizacao", "ConfirmacaoDTO");
    // The leading zeros of 004512 must survive, so the number travels as a string and not as an
    // integer.
    EXPECT_TRUE(confirmado.corpo.contains("<nuCupomFiscal xsi:type=\"xsd:string\">004512</nuCupomFiscal>"));

    RecebimentoDTO recebimento;
    recebimento.nuAutorizacao = QStringLiteral("1234567890124");
    servidor().responde(fixture(QStringLiteral("resposta_confirmarRecebimento.xml")));
    EXPECT_EQ(servico.confirmarRecebimento(recebimento, usuario()), respostaRecebimento());
    const ServidorHttps::Pedido recebido = unicoPedido();
    confere(recebido, "confirmarRecebimento", "RecebimentoDTO");
    // An empty list is sent as an array of length 0, not left out.
    EXPECT_TRUE(recebido.corpo.contains(
        "<arrMedicamentoDTO xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS1:MedicamentoDTO[0]\"/>"));

    PesquisaDTO pesquisa;
    // -3 * 3600 is -10800 seconds, the -03:00 expected in the text below. dataFim is left unset on
    // purpose.
    pesquisa.dataInicio = QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::OffsetFromUTC, -3 * 3600);
    pesquisa.numeroPagina = 2;
    servidor().responde(fixture(QStringLiteral("resposta_pesquisarAutorizacoes.xml")));
    EXPECT_EQ(servico.pesquisarAutorizacoes(pesquisa, usuario()), respostaPesquisa());
    const ServidorHttps::Pedido pesquisado = unicoPedido();
    confere(pesquisado, "pesquisarAutorizacoes", "PesquisaDTO");
    // A date that was not set is sent as nil rather than as an empty or invented date.
    EXPECT_TRUE(pesquisado.corpo.contains("<dataFim xsi:nil=\"true\"/>"));
    EXPECT_TRUE(pesquisado.corpo.contains("<dataInicio xsi:type=\"xsd:dateTime\">2024-05-01T00:00:00.000-03:00</dataInicio>"));
    EXPECT_TRUE(pesquisado.corpo.contains("<numeroPagina xsi:type=\"xsd:int\">2</numeroPagina>"));
}

TEST_F(ServicoHttps, AFaultAnAnswerThatCannotBeReadOrALostAnswerRaiseTheirErrorsAfterOneRequest)
{
    const QByteArray valido = fixture(QStringLiteral("resposta_executarEstorno.xml"));
    const QByteArray falha = fixture(QStringLiteral("falha.xml"));
    const struct
    {
        // Each row pairs an answer with the error it must raise. A fault is recognised under
        // status 500 and 200 alike. A readable answer under 500 still counts as Transporte, and a
        // fault cut to 100 bytes cannot be read, so the HTTP status becomes the reason.
        const char *descricao;
        QByteArray corpo;
        int status;
        ServidorHttps::Modo modo;
        ErroServicoFP::Tipo tipo;
        const char *motivo;
    } casos[] = {
        {"fault", falha, 500, ServidorHttps::Modo::Normal, ErroServicoFP::Tipo::FalhaSoap,
         "Usuário ou senha do vendedor inválidos"},
        {"fault with 200", falha, 200, ServidorHttps::Modo::Normal, ErroServicoFP::Tipo::FalhaSoap,
         "Usuário ou senha do vendedor inválidos"},
        {"answer cut short", valido.left(valido.size() / 2), 200, ServidorHttps::Modo::Normal,
         ErroServicoFP::Tipo::RespostaInvalida, "XML inválido"},
        {"answer of another operation", fixture(QStringLiteral("resposta_confirmarRecebimento.xml")), 200,
         ServidorHttps::Modo::Normal, ErroServicoFP::Tipo::RespostaInvalida, "a resposta esperada é executarEstornoResponse"},
        {"500 without a fault", valido, 500, ServidorHttps::Modo::Normal, ErroServicoFP::Tipo::Transporte,
         "o servidor respondeu com o código HTTP 500"},
        {"500 with a broken fault", falha.left(100), 500, ServidorHttps::Modo::Normal, ErroServicoFP::Tipo::Transporte,
         "código HTTP 500"},
        {"404", "<html>Not Found</html>", 404, ServidorHttps::Modo::Normal, ErroServicoFP::Tipo::Transporte,
         "o servidor respondeu com o código HTTP 404"},
        {"connection closed in the answer", valido, 200, ServidorHttps::Modo::Corta, ErroServicoFP::Tipo::Transporte,
         "transfer closed with 100 bytes remaining to read"},
        {"connection closed without an answer", valido, 200, ServidorHttps::Modo::Fecha, ErroServicoFP::Tipo::Transporte,
         "127.0.0.1"},
        {"no answer in time", valido, 200, ServidorHttps::Modo::Silencio, ErroServicoFP::Tipo::Transporte, "timed out"},
    };
    for (const auto &c : casos) {
        // A server that does not answer is given up after a second and a half.
        ConfiguracaoServicoFP conf = configuracao();
        // Only the silent row gets the short limit; the others keep the default, so a slow machine
        // does not turn their error into a timeout.
        if (c.modo == ServidorHttps::Modo::Silencio)
            conf.tempoLimiteMs = 1500;
        const ServicoSolicitacaoWS servico = servicoDoTeste(conf);
        // The answer belongs to the shared server, so it is set anew for each row before the call.
        servidor().responde(c.corpo, c.status, c.modo);
        const ErroServicoFP erro = erroDe([&] { servico.executarEstorno(pedidoEstorno(), usuario()); });
        EXPECT_EQ(erro.tipo(), c.tipo) << c.descricao << ": " << erro.what();
        EXPECT_TRUE(erro.motivo().contains(QString::fromUtf8(c.motivo))) << c.descricao << ": " << erro.what();
        const auto pedidos = servidor().pedidos();
        // Holds for the cut, closed and silent rows too. The server may have carried out the
        // operation although its answer was lost, so a second attempt could repeat it.
        EXPECT_EQ(pedidos.size(), 1u) << c.descricao;
        // SetUp runs once for the test, not for each row, so the record is emptied here.
        servidor().esquecePedidos();
    }
}

TEST_F(ServicoHttps, AnUntrustedOrMisnamedCertificateOrAClosedPortSendNothing)
{
    const QString pasta = ambiente->pasta();
    // No server uses this certificate. It serves only as a CA file that does not vouch for the
    // shared server.
    const test::CertificadoTeste estranho = test::CertificadoTeste::cria(pasta, QStringLiteral("estranho"));
    // Trusted, but made for another address than the one called.
    const test::CertificadoTeste outroNome =
        test::CertificadoTeste::cria(pasta, QStringLiteral("outro"), QStringLiteral("127.0.0.2"));
    ServidorHttps servidorOutroNome(outroNome);
    // Ends the test here, since the rows below need the address of this server.
    ASSERT_NE(servidorOutroNome.porta, 0);
    // Both servers have a good answer ready, so a connection accepted by mistake would succeed and
    // be noticed, not fail for some other reason.
    servidor().responde(fixture(QStringLiteral("resposta_executarEstorno.xml")));
    servidorOutroNome.responde(fixture(QStringLiteral("resposta_executarEstorno.xml")));
    // A PEM file may hold several certificates. With both in it, the rows of the other name and of
    // the closed port cannot fail for lack of trust.
    const QString ambos = QDir(pasta).filePath(QStringLiteral("ambos.pem"));
    test::writeBytes(ambos, test::readBytes(ambiente->confiavel().certificado) + test::readBytes(outroNome.certificado));

    const struct
    {
        const char *descricao;
        QString endereco;
        QString arquivoCA;
        ErroServicoFP::Tipo tipo;
        const char *motivo;
    } casos[] = {
        {"another CA", servidor().endereco(CaminhoProducao), estranho.certificado, ErroServicoFP::Tipo::Transporte,
         "certificate"},
        {"the system's CAs", servidor().endereco(CaminhoProducao), QString(), ErroServicoFP::Tipo::Transporte,
         "certificate"},
        {"another name", servidorOutroNome.endereco(CaminhoProducao), ambos, ErroServicoFP::Tipo::Transporte,
         "127.0.0.1"},
        {"closed port",
         QStringLiteral("https://127.0.0.1:%1%2").arg(test::ServidorFtp::portaFechada()).arg(CaminhoProducao), ambos,
         ErroServicoFP::Tipo::Transporte, "127.0.0.1"},
        {"CA file missing", servidor().endereco(CaminhoProducao), QDir(pasta).filePath(QStringLiteral("nenhum.pem")),
         ErroServicoFP::Tipo::Configuracao, "nenhum.pem não existe"},
    };
    for (const auto &c : casos) {
        ConfiguracaoServicoFP conf = configuracao(c.arquivoCA);
        // Not servicoDoTeste, which would replace the empty CA file of the second row with the
        // trusted certificate. Building stands outside erroDe, so a missing CA file must be
        // reported by the call and not by the factory.
        const ServicoSolicitacaoWS servico = GetServicoSolicitacaoWS(false, false, c.endereco, conf);
        const ErroServicoFP erro = erroDe([&] { servico.executarEstorno(pedidoEstorno(), usuario()); });
        EXPECT_EQ(erro.tipo(), c.tipo) << c.descricao << ": " << erro.what();
        // Letter case is ignored, so "certificate" matches however the message capitalises it.
        EXPECT_TRUE(erro.motivo().contains(QString::fromUtf8(c.motivo), Qt::CaseInsensitive))
            << c.descricao << ": " << erro.what();
    }
    // The certificate is checked in the TLS handshake, before any HTTP is sent, so neither server
    // may have recorded a request.
    EXPECT_TRUE(servidor().pedidos().empty());
    EXPECT_TRUE(servidorOutroNome.pedidos().empty());

    // The same server, once its certificate is trusted, answers.
    EXPECT_EQ(servicoDoTeste().executarEstorno(pedidoEstorno(), usuario()), respostaEstorno());
    // This count covers the whole test: the one request is the accepted call just above.
    EXPECT_EQ(servidor().pedidos().size(), 1u);
}

// Without an address the call goes to the configured server on port 9443
// (here 127.0.0.1, whose port 9443 the test holds while it runs).
TEST(ServicoSolicitacaoWS, WithoutAnAddressTheCallGoesToTheConfiguredServerOnPort9443)
{
    // Set again because this test does not use the shared environment and may run alone.
    qputenv("no_proxy", "*");
    qputenv("NO_PROXY", "*");
    QTemporaryDir pasta;
    const test::CertificadoTeste certificado = test::CertificadoTeste::cria(pasta.path(), QStringLiteral("servidor"));
    ServidorHttps servidor(certificado, QStringLiteral("127.0.0.1"), 9443);
    // Fails here, before any call, when the server could not take port 9443, for instance because
    // another program holds it.
    ASSERT_EQ(servidor.porta, 9443);
    servidor.responde(fixture(QStringLiteral("resposta_executarEstorno.xml")));
    ConfiguracaoServicoFP c = configuracao(certificado.certificado);
    // Both names point to the same server, so only the path can tell which service was called.
    c.servidorProducao = QStringLiteral("127.0.0.1");
    c.servidorHomologacao = QStringLiteral("127.0.0.1");
    EXPECT_EQ(GetServicoSolicitacaoWS(false, false, {}, c).executarEstorno(pedidoEstorno(), usuario()), respostaEstorno());
    // With WSDL on, the request still goes to the service address.
    EXPECT_EQ(GetServicoSolicitacaoWS(true, true, {}, c).executarEstorno(pedidoEstorno(), usuario()), respostaEstorno());
    const auto pedidos = servidor.pedidos();
    // Must stop the test on a wrong count, because the lines below index both requests.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].caminho, CaminhoProducao);
    EXPECT_EQ(pedidos[1].caminho, CaminhoHomologacao);
}

} // namespace
