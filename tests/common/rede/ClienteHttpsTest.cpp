// The network layer's HTTPS client against HTTPS servers of the test on
// 127.0.0.1, with certificates made by `openssl` for the run: a trusted server
// gets the request once and its answer comes back whole; a server not
// trusted or named otherwise, a plain address and a missing CA file are
// refused before anything is sent.

#include "common/rede/ClienteHttps.h"
#include "common/rede/ErroRede.h"
#include "tests/support/ServidorHttps.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <optional>

using namespace dolvero;

namespace {

const QList<QByteArray> CabecalhosSoap{"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"\""};

OpcoesHttps confiando(const QString &arquivoCA)
{
    OpcoesHttps opcoes;
    opcoes.tls.arquivoCA = arquivoCA;
    return opcoes;
}

// The error of a call that should have failed.
std::optional<ErroRede> erroDaChamada(const QString &endereco, const OpcoesHttps &opcoes)
{
    try {
        postaHttps(endereco, "<pedido/>", CabecalhosSoap, opcoes);
    } catch (const ErroRede &erro) {
        return erro;
    }
    return std::nullopt;
}

TEST(ClienteHttps, ATrustedServerGetsTheRequestOnceAndItsAnswerComesBackWhole)
{
    test::ScratchDir pasta;
    const test::CertificadoTeste certificado = test::CertificadoTeste::cria(pasta.path(), QStringLiteral("servidor"));
    test::ServidorHttps servidor(certificado);
    ASSERT_GT(servidor.porta, 0) << "python3 and openssl are needed";
    // Any status comes back with its body: what it means is the caller's.
    for (const int status : {200, 500}) {
        SCOPED_TRACE(status);
        const QByteArray resposta = "<resposta>" + QByteArray(100000, 'x') + "</resposta>";
        servidor.responde(resposta, status);
        const RespostaHttp recebida =
            postaHttps(servidor.endereco(QStringLiteral("/servico")), "<pedido>ç</pedido>", CabecalhosSoap,
                       confiando(certificado.certificado));
        EXPECT_EQ(recebida.status, status);
        EXPECT_EQ(recebida.corpo, resposta);
        const auto pedidos = servidor.pedidos();
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].metodo, QStringLiteral("POST"));
        EXPECT_EQ(pedidos[0].caminho, QStringLiteral("/servico"));
        EXPECT_EQ(pedidos[0].corpo, QByteArray("<pedido>ç</pedido>"));
        EXPECT_EQ(pedidos[0].cabecalhos.value(QStringLiteral("content-type")), QStringLiteral("text/xml; charset=utf-8"));
        EXPECT_EQ(pedidos[0].cabecalhos.value(QStringLiteral("soapaction")), QStringLiteral("\"\""));
        EXPECT_FALSE(pedidos[0].cabecalhos.contains(QStringLiteral("expect")));
        servidor.esquecePedidos();
    }
}

// Before anything is sent: the server's certificate is checked during the
// handshake, and an address that is not https or a CA file that does not
// exist is refused before a connection is tried.
TEST(ClienteHttps, AServerNotTrustedOrNamedOtherwiseAPlainAddressOrAMissingCaFileGetNothing)
{
    test::ScratchDir pasta;
    const test::CertificadoTeste confiavel = test::CertificadoTeste::cria(pasta.path(), QStringLiteral("confiavel"));
    const test::CertificadoTeste estranho = test::CertificadoTeste::cria(pasta.path(), QStringLiteral("estranho"));
    // Trusted, but made for another name than the address called.
    const test::CertificadoTeste outroNome =
        test::CertificadoTeste::cria(pasta.path(), QStringLiteral("outro"), QStringLiteral("localhost-errado"));
    test::ServidorHttps servidor(confiavel);
    test::ServidorHttps servidorOutroNome(outroNome);
    ASSERT_GT(servidor.porta, 0);
    ASSERT_GT(servidorOutroNome.porta, 0);
    // Where a plain address would lead: a listener that counts connections.
    QTcpServer escuta;
    ASSERT_TRUE(escuta.listen(QHostAddress::LocalHost));
    const QString simples = QStringLiteral("http://127.0.0.1:%1/servico").arg(escuta.serverPort());
    const QString semCA = pasta.path(QStringLiteral("nenhum.pem"));

    const struct
    {
        const char *caso;
        QString endereco;
        QString arquivoCA;
        ErroRede::Tipo tipo;
        QString motivo;
    } casos[] = {
        {"a server signed by another CA", servidor.endereco(QStringLiteral("/servico")), estranho.certificado,
         ErroRede::Tipo::Comunicacao, QStringLiteral("o certificado do servidor não é confiável")},
        {"a server the system's CAs do not know", servidor.endereco(QStringLiteral("/servico")), QString(),
         ErroRede::Tipo::Comunicacao, QStringLiteral("o certificado do servidor não é confiável")},
        {"a trusted certificate of another name", servidorOutroNome.endereco(QStringLiteral("/servico")),
         outroNome.certificado, ErroRede::Tipo::Comunicacao, QStringLiteral("o certificado do servidor não é confiável")},
        {"a plain address", simples, confiavel.certificado, ErroRede::Tipo::Configuracao,
         QStringLiteral("não é um endereço https")},
        {"no address", QStringLiteral("servico"), confiavel.certificado, ErroRede::Tipo::Configuracao,
         QStringLiteral("não é um endereço https")},
        {"a CA file that does not exist", servidor.endereco(QStringLiteral("/servico")), semCA,
         ErroRede::Tipo::Configuracao, QStringLiteral("o arquivo de certificados %1 não existe").arg(semCA)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const std::optional<ErroRede> erro = erroDaChamada(c.endereco, confiando(c.arquivoCA));
        ASSERT_TRUE(erro.has_value()) << "the call went through";
        EXPECT_EQ(erro->tipo(), c.tipo) << erro->what();
        EXPECT_TRUE(erro->motivo().contains(c.motivo)) << erro->what();
        if (c.tipo == ErroRede::Tipo::Comunicacao) {
            EXPECT_TRUE(erro->motivo().startsWith(c.endereco)) << erro->what();
        }
    }
    EXPECT_TRUE(servidor.pedidos().empty());
    EXPECT_TRUE(servidorOutroNome.pedidos().empty());
    EXPECT_FALSE(escuta.waitForNewConnection(0)) << "a plain address was called";

    // The same servers answer once they are trusted and called by their names.
    EXPECT_EQ(postaHttps(servidor.endereco(QStringLiteral("/servico")), "<pedido/>", CabecalhosSoap,
                         confiando(confiavel.certificado))
                  .status,
              200);
    EXPECT_EQ(servidor.pedidos().size(), 1u);
}

} // namespace
