// The NF-e services: a document signed as the layout fixes it (checked by
// xmlsec1's own tool), the schemas of the layout, and the SOAP 1.2 calls
// over HTTPS with the shop's certificate as client certificate, against a
// server of the run that asks for it and answers as the web services do.

#include "backoffice/nfe/AssinaturaXml.h"
#include "backoffice/nfe/ErroNFe.h"
#include "backoffice/nfe/ServicosNFe.h"
#include "backoffice/nfe/ValidacaoNFe.h"
#include "common/rede/ErroRede.h"
#include "tests/backoffice/nfe/AmbienteNFe.h"

#include <gtest/gtest.h>

#include <memory>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace servicos_nfe_teste {

// Signs cancellation events, checks them against the layout's schemas and sends requests through a
// real HTTPS transport, then reads both the parsed answers and what the server recorded. A request
// goes from ServicosNFe through TransporteHttpsNFe to the server held by ambiente(), and its
// answer comes back as a typed result. The certificate, options, server and addresses come from
// that one environment, so SetUp resets it before each test. Trouble reaching the server shows as
// ErroRede, while unusable XML or answers show as ErroNFe.
const QString ChaveTeste = QStringLiteral("35261212345678000195550010000000421000000420");

class ServicosNFeTest : public test::SuiteAmbienteNFe<>
{
protected:
    void SetUp() override
    {
        // The status test expects exactly one recorded request, so what an earlier test left on
        // the server must not count.
        reiniciaServicosNFe();
    }

    // The Id handed to assinaXml must be the one montaEventoCancelamento writes into the document:
    // ID110111, the key, then 01. A change on one side only would make the signing throw, as
    // AssinaturaSemElementoDoIdERecusada shows with ID999. The cnpj parameter changes the event's
    // own CNPJ and leaves the key as it is.
    QByteArray eventoAssinado(const QString &cnpj = QStringLiteral("12345678000195"),
                              const QString &justificativa = QStringLiteral("Cliente desistiu da compra"))
    {
        const QByteArray evento = ServicosNFe::montaEventoCancelamento(
            QStringLiteral("35"), cnpj, ChaveTeste, QStringLiteral("2026-12-31T10:30:00-03:00"),
            QStringLiteral("135000000000001"), justificativa);
        return assinaXml(evento, QStringLiteral("ID110111") + ChaveTeste + QStringLiteral("01"),
                         *ambiente().certificado);
    }

    test::SemEsperaNFe semEspera;
    std::unique_ptr<TransporteHttpsNFe> transporte = std::make_unique<TransporteHttpsNFe>(ambiente().opcoes);
    // Members initialise in declaration order, and this one is built from *transporte and
    // semEspera, so both must stay above it.
    ServicosNFe servicos{ambiente().enderecos(), *transporte, semEspera};
    const ValidacaoNFe validacao{test::pastaEsquemasNFe()};
};

TEST_F(ServicosNFeTest, AssinaturaEnvelopadaConfereNoXmlsec1ENosSchemas)
{
    const QByteArray assinado = eventoAssinado();
    // An empty string means that the outside tool found no failure. The same event then goes
    // through the program's own check, so signer and checker cannot merely agree on a shared
    // mistake.
    EXPECT_EQ(test::falhaXmlsec(assinado, QStringLiteral("infEvento"), ambiente().ca.certificado), "");
    QString motivo;
    EXPECT_TRUE(assinaturaConfere(assinado, &motivo)) << motivo.toStdString();

    // As the layout fixes it: the reference to the Id, C14N, RSA-SHA1, the
    // two transforms, the signer's certificate alone, no line breaks, the
    // signature the last child of the signed element's parent.
    const QString texto = QString::fromUtf8(assinado);
    EXPECT_TRUE(texto.contains(QStringLiteral("<Reference URI=\"#ID110111") + ChaveTeste + QStringLiteral("01\">")));
    EXPECT_TRUE(texto.contains(
        QStringLiteral("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/"
                                              "xmldsig#enveloped-signature\"/><Transform Algorithm=\"http://www.w3.org/"
                                              "TR/2001/REC-xml-c14n-20010315\"/></Transforms>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>")));
    EXPECT_EQ(texto.count(QStringLiteral("<X509Certificate>")), 1);
    EXPECT_FALSE(texto.contains(QLatin1Char('\n')));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("</Signature></evento>")));

    // The signed event goes in its batch valid against the layout.
    const QByteArray lote = ServicosNFe::montaLoteEvento(QStringLiteral("1"), assinado);
    // The same bytes go to xmllint and to ValidacaoNFe, and both have to accept them.
    EXPECT_EQ(test::falhaXmllint(lote, ValidacaoNFe::EsquemaCancelamento), "");
    EXPECT_TRUE(validacao.erros(lote, ValidacaoNFe::EsquemaCancelamento).isEmpty());

    // A changed signed text no longer verifies.
    QByteArray alterado = assinado;
    // The replaced words come from the default justification, inside the signed infEvento. The
    // signature block stays as it was, so its digest no longer matches the text.
    alterado.replace("Cliente desistiu", "Cliente voltou");
    EXPECT_FALSE(assinaturaConfere(alterado));
    EXPECT_NE(test::falhaXmlsec(alterado, QStringLiteral("infEvento"), ambiente().ca.certificado), "");
}

TEST_F(ServicosNFeTest, AssinaturaSemElementoDoIdERecusada)
{
    const QByteArray evento = ServicosNFe::montaEventoCancelamento(
        QStringLiteral("35"), QStringLiteral("12345678000195"), ChaveTeste, QStringLiteral("2026-12-31T10:30:00-03:00"),
        QStringLiteral("135000000000001"), QStringLiteral("Cliente desistiu da compra"));
    // The document is well formed here, but no element carries the Id; on the next line the XML
    // itself is cut short. Both end in the same exception type.
    EXPECT_THROW(assinaXml(evento, QStringLiteral("ID999"), *ambiente().certificado), ErroNFe);
    EXPECT_THROW(assinaXml("<evento", QStringLiteral("ID999"), *ambiente().certificado), ErroNFe);
}

TEST_F(ServicosNFeTest, SchemasRecusamCnpjAlfanumericoComAMensagemDoValidador)
{
    // The schemas of the layout take digit CNPJs only.
    const QByteArray lote = ServicosNFe::montaLoteEvento(QStringLiteral("1"),
                                                         eventoAssinado(QStringLiteral("12ABC34501DE35")));
    const QStringList erros = validacao.erros(lote, ValidacaoNFe::EsquemaCancelamento);
    // Stops here on an empty list, because erros.first() below needs an element.
    ASSERT_FALSE(erros.isEmpty());
    EXPECT_TRUE(erros.join(QLatin1Char(' ')).contains(QStringLiteral("12ABC34501DE35"))) << erros.join('\n').toStdString();
    EXPECT_NE(test::falhaXmllint(lote, ValidacaoNFe::EsquemaCancelamento), "");
    // A try block instead of EXPECT_THROW, since the text of the exception is read too: the
    // heading first, then the validator's messages. ADD_FAILURE is reached only if valida returns.
    try {
        validacao.valida(lote, ValidacaoNFe::EsquemaCancelamento);
        ADD_FAILURE() << "an alphanumeric CNPJ was taken";
    } catch (const ErroNFe &erro) {
        EXPECT_TRUE(erro.motivo().startsWith(QStringLiteral("Falha na validação do XML:\n")));
        EXPECT_TRUE(erro.motivo().contains(erros.first()));
    }

    const QByteArray cadastro = ServicosNFe::montaConsultaCadastro(QStringLiteral("SP"), QStringLiteral("12345678000195"), false);
    EXPECT_TRUE(validacao.erros(cadastro, ValidacaoNFe::EsquemaConsultaCadastro).isEmpty());
    EXPECT_EQ(test::falhaXmllint(cadastro, ValidacaoNFe::EsquemaConsultaCadastro), "");
    // A missing schema folder throws instead of coming back as a list of errors about the
    // document.
    EXPECT_THROW(ValidacaoNFe(QStringLiteral("/nao/existe")).erros(cadastro, ValidacaoNFe::EsquemaNFe), ErroNFe);
}

TEST_F(ServicosNFeTest, StatusPeloSoap12ComOCertificadoDoCliente)
{
    const RetornoNFe retorno = servicos.status(QStringLiteral("35"));
    EXPECT_EQ(retorno.cStat, QStringLiteral("107"));
    EXPECT_EQ(retorno.xMotivo, QStringLiteral("Servico em Operacao"));
    EXPECT_EQ(retorno.tpAmb, QStringLiteral("2"));
    // The kept xml begins at the service's own result element, so the SOAP envelope is already
    // off.
    EXPECT_TRUE(retorno.xml.startsWith("<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\""));

    const auto pedidos = ambiente().servidor.pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].caminho, QStringLiteral("/ws/NFeStatusServico4"));
    EXPECT_EQ(pedidos[0].certificadoCliente, test::SerieCertificadoNFe);
    // SOAP 1.2 carries the action as a parameter of the content type and not in a SOAPAction
    // header. The header is looked up by its lower-case name.
    EXPECT_EQ(pedidos[0].cabecalhos.value(QStringLiteral("content-type")),
              QStringLiteral("application/soap+xml; charset=utf-8; "
                             "action=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF\""));
    EXPECT_TRUE(pedidos[0].corpo.contains(
        "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
        "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"));

    // Without the client certificate the server lets nothing through.
    OpcoesHttps semCertificado = ambiente().opcoes;
    // Only the copied options lose the certificate; the environment's own keep it for the other
    // tests.
    semCertificado.tls.certificado.reset();
    TransporteHttpsNFe outro(semCertificado);
    ServicosNFe sem(ambiente().enderecos(), outro, semEspera);
    EXPECT_THROW(sem.status(QStringLiteral("35")), ErroRede);
}

TEST_F(ServicosNFeTest, CancelamentoEConsultaCadastroLidosDasRespostas)
{
    // A key never received: the cancellation is refused.
    const RetornoEvento recusado = servicos.enviaEvento(QStringLiteral("7"), eventoAssinado());
    // Two levels of status: 128 answers for the batch and 218 for the event in it. A processed
    // batch alone therefore does not make registrado() true.
    EXPECT_EQ(recusado.cStat, QStringLiteral("128"));
    EXPECT_FALSE(recusado.registrado());
    EXPECT_EQ(recusado.cStatEvento, QStringLiteral("218"));
    // Exactly one request with this key: a refusal is an answer and is not sent again.
    EXPECT_EQ(ambiente().servidor.pedidosComChave(QStringLiteral("NFeRecepcaoEvento4"), ChaveTeste), 1);
    EXPECT_TRUE(ambiente().servidor.pedidos().back().corpo.contains(
        "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4\"><envEvento"));

    // The last argument says whether the document goes out as CPF or as CNPJ.
    const RetornoCadastro cpf = servicos.consultaCadastro(QStringLiteral("SP"), QStringLiteral("12345678909"), true);
    EXPECT_EQ(cpf.cStat, QStringLiteral("111"));
    ASSERT_EQ(cpf.cadastros.size(), 1u);
    EXPECT_EQ(cpf.cadastros[0].CPF, QStringLiteral("12345678909"));
    EXPECT_EQ(cpf.cadastros[0].xNome, QStringLiteral("CONTRIBUINTE DE TESTE LTDA"));
    EXPECT_EQ(cpf.cadastros[0].xMun, QStringLiteral("SAO PAULO"));
    EXPECT_TRUE(ambiente().servidor.pedidos().back().corpo.contains("<CPF>12345678909</CPF>"));
    const RetornoCadastro cnpj = servicos.consultaCadastro(QStringLiteral("SP"), QStringLiteral("12345678000195"), false);
    ASSERT_EQ(cnpj.cadastros.size(), 1u);
    EXPECT_EQ(cnpj.cadastros[0].CNPJ, QStringLiteral("12345678000195"));

    // A note never received is not in the base.
    const RetornoConsultaProtocolo consulta = servicos.consultaProtocolo(ChaveTeste);
    EXPECT_TRUE(consulta.naoConsta());
    EXPECT_FALSE(consulta.protocolo);
}

TEST_F(ServicosNFeTest, ServidorForaDoArERespostaSemResultado)
{
    ambiente().servidor.simulaNFe({}, test::ServidorHttps::SituacaoNFe::Autorizada, true);
    EXPECT_THROW(servicos.status(QStringLiteral("35")), ErroRede);
    // From here the server answers again, but with a page holding no result. The failure turns
    // from ErroRede into ErroNFe, and its reason has to name the service and the HTTP status.
    ambiente().servidor.responde("<html>erro</html>", 500);
    try {
        servicos.status(QStringLiteral("35"));
        ADD_FAILURE() << "an answer without result was taken";
    } catch (const ErroNFe &erro) {
        EXPECT_TRUE(erro.motivo().contains(QStringLiteral("NFeStatusServico4"))) << erro.what();
        EXPECT_TRUE(erro.motivo().contains(QStringLiteral("500"))) << erro.what();
    }
}

} // namespace servicos_nfe_teste
