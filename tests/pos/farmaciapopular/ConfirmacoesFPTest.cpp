#include "pos/farmaciapopular/ConfirmacoesFP.h"

#include "tests/support/ServidorHttps.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dolvero::pos {
namespace {

using farmaciapopular::ConfiguracaoServicoFP;
using farmaciapopular::GetServicoSolicitacaoWS;

QByteArray respostaConfirmacaoFP(const QString &operacao, const QString &campos)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                          "<ns1:%1Response xmlns:ns1=\"http://servico.farmaciapopular.invalid/\"><%1Return>%2</%1Return>"
                          "</ns1:%1Response></soapenv:Body></soapenv:Envelope>")
        .arg(operacao, campos)
        .toUtf8();
}

QString medicamentosConfirmacaoFP()
{
    return QStringLiteral("<arrMedicamentoDTO><MedicamentoDTO><coCodigoBarra>7896004703398</coCodigoBarra>"
                          "<inAutorizacaoMedicamento>00SM</inAutorizacaoMedicamento></MedicamentoDTO>"
                          "<MedicamentoDTO><coCodigoBarra>7891058017392</coCodigoBarra>"
                          "<inAutorizacaoMedicamento>12N</inAutorizacaoMedicamento></MedicamentoDTO>"
                          "</arrMedicamentoDTO>");
}

class ConfirmacoesFP : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("no_proxy", "*");
        qputenv("NO_PROXY", "*");
        certificado = test::CertificadoTeste::cria(pasta.path(), QStringLiteral("servidor"));
        servidor = std::make_unique<test::ServidorHttps>(certificado, QStringLiteral("127.0.0.1"), 9443);
        ASSERT_GT(servidor->porta, 0);
        configuracao.namespaceServico = QStringLiteral("http://servico.farmaciapopular.invalid/");
        configuracao.servidorProducao = QStringLiteral("127.0.0.1");
        configuracao.arquivoCA = certificado.certificado;
    }

    QTemporaryDir pasta;
    test::CertificadoTeste certificado;
    std::unique_ptr<test::ServidorHttps> servidor;
    ConfiguracaoServicoFP configuracao;
    const CredenciaisFP credenciais{QStringLiteral("farmacia01"), QStringLiteral("s3nha"), QStringLiteral("98765432100"),
                                    QStringLiteral("senha-da-maria")};
    const std::vector<ItemSolicitacaoFP> itens{
        {QStringLiteral("7896004703398"), farmaciapopular::QuantidadeFP::fromRaw(600000), *Money::parse(u"8,10"),
         *Money::parse(u"0,90")},
        {QStringLiteral("7891058017392"), farmaciapopular::QuantidadeFP::fromRaw(10000), *Money::parse(u"5"),
         *Money::parse(u"0")},
    };
    const NomeProdutoFP nomes = [](const QString &codigo) {
        return codigo == QLatin1String("7896004703398") ? QStringLiteral("LOSARTANA 50MG")
                                                        : QStringLiteral("SALBUTAMOL SPRAY");
    };
};

TEST_F(ConfirmacoesFP, TheAuthorisationIsConfirmedBy00AOr42AAndAnyOtherStatusIsRefusedWithItsMedicines)
{
    const auto servico = GetServicoSolicitacaoWS(false, false, QString(), configuracao);
    for (const char *status : {"00A", "42A"}) {
        servidor->responde(respostaConfirmacaoFP(QStringLiteral("confirmarAutorizacao"),
                                                 QStringLiteral("<inAutorizacaoSolicitacao>%1</inAutorizacaoSolicitacao>")
                                                     .arg(QLatin1String(status))));
        const ResultadoConfirmacaoFP r = Autorizacao(servico, credenciais, QStringLiteral("4512"),
                                                     QStringLiteral("1234567890123"), QStringLiteral("77"), itens, nomes);
        EXPECT_EQ(r.resultado, QStringLiteral("OK")) << status;
        EXPECT_TRUE(r.recusa.isEmpty());
    }
    const QByteArray pedido = servidor->pedidos().back().corpo;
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
    EXPECT_EQ(r.resultado, QStringLiteral("FARMACIA POPULAR\r\nAUTORIZACAO 123"));
    const QByteArray pedido = servidor->pedidos().back().corpo;
    EXPECT_TRUE(pedido.contains("7896004703398") && pedido.contains("7891058017392"));

    servidor->responde(respostaConfirmacaoFP(QStringLiteral("confirmarRecebimento"),
                                             QStringLiteral("<codigoRetorno>03R</codigoRetorno>"
                                                            "<mensagemRetorno>CUPOM JA INFORMADO</mensagemRetorno>")));
    r = ConfirmaRecebimento(servico, credenciais, QStringLiteral("4512"), QStringLiteral("1234567890123"), itens, nomes);
    EXPECT_EQ(r.resultado, QStringLiteral("ERRO"));
    EXPECT_EQ(r.recusa.value(2), QStringLiteral("CUPOM JA INFORMADO"));
}

} // namespace
} // namespace dolvero::pos
