#pragma once

// A shop with Farmácia Popular sales for the reversal's tests: the company's
// credentials for the service, a salesperson, two sales of one day, the
// service's HTTPS server of the test on 127.0.0.1:9443 (the production
// endpoint's port) and the answers it gives.

#include "common/configuracao/IniFile.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/farmaciapopular/ConfiguracaoServicoFP.h"
#include "common/processo/Clock.h"
#include "tests/backoffice/estoque/ModuloEstoque.h"
#include "tests/support/ServidorHttps.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace dolvero::test {

inline const QDate DiaDasVendas(2024, 5, 2);
inline const QString Autorizacao = QStringLiteral("1234567890123");
inline const QString Losartana = QStringLiteral("7896004703398");
inline const QString Salbutamol = QStringLiteral("7891058017392");

// The shop: PADRAO with the pharmacy's login, password and CNPJ; the
// salesperson 50 (MARIA VENDEDORA) with her CPF and password for the
// service; the session user (the first employee) with a password of his
// own. Sale 10 of DiaDasVendas, authorisation Autorizacao: item 1 LOSARTANA
// (3 packages of 30, 1 reversed), item 2 SALBUTAMOL (2 packages of 1). Sale
// 11 of the same day: item 3 LOSARTANA (1 package of 30).
inline void cadastraVendasFarmaciaPopular(const ShopDatabase &db)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET LOGINFARMACIAPOPULAR = 'farmacia01', SENHAFARMACIAPOPULAR = 's3nh@&<x>',"
                              " CGC = '12.345.678/0001-95'"));
    db.execute(QStringLiteral("UPDATE FUNCIONARIOS SET SENHAFARMACIAPOPULAR = 'senha-do-administrador'"));
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, CPF, SENHAFARMACIAPOPULAR)"
                              " VALUES (50, 'MARIA VENDEDORA', '987.654.321-00', 'senha-da-maria')"));
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME) VALUES (51, 'JOSE SEM CPF')"));
    const QString venda = QStringLiteral(
        "INSERT INTO VENDASFARMACIAPOPULAR (CODIGOVENDA, DATA, AUTORIZACAO, CPFPACIENTE, NUMEROCUPOMFISCAL,"
        " TOTALGOVERNO, TOTALPACIENTE) VALUES (?, ?, ?, '123.456.789-09', ?, 25.00, 2.78)");
    db.execute(venda, {std::int64_t(10), DiaDasVendas, Autorizacao, std::int64_t(4512)});
    db.execute(venda, {std::int64_t(11), DiaDasVendas, QStringLiteral("9999999999999"), std::int64_t(4513)});
    const QString item = QStringLiteral(
        "INSERT INTO ITENSVENDAFARMACIAPOPULAR (SEQUENCIAL, CODIGOVENDA, CODIGOPRODUTO, PRODUTO, VALORUNITARIOGOVERNO,"
        " VALORUNITARIOPACIENTE, QUANTIDADE, QUANTIDADEEXTORNADA, QUANTIDADEEMBALAGEM) VALUES (?, ?, ?, ?, 8.10, 0.90, ?, ?, ?)");
    db.execute(item, {std::int64_t(1), std::int64_t(10), Losartana, QStringLiteral("LOSARTANA 50MG"), std::int64_t(3),
                      std::int64_t(1), std::int64_t(30)});
    db.execute(item, {std::int64_t(2), std::int64_t(10), Salbutamol, QStringLiteral("SALBUTAMOL SPRAY"),
                      std::int64_t(2), std::int64_t(0), std::int64_t(1)});
    db.execute(item, {std::int64_t(3), std::int64_t(11), Losartana, QStringLiteral("LOSARTANA 50MG"), std::int64_t(1),
                      std::int64_t(0), std::int64_t(30)});
}

// One entry of the service's answer.
struct EntradaResposta
{
    QString codigo;
    QString autorizacao;
    QString qtEstornada; // as the service writes it: "30.0"
};

// The answer of executarEstorno, its entries written inline.
inline QByteArray respostaEstorno(const QString &situacao, const QString &mensagem,
                                  const std::vector<EntradaResposta> &entradas)
{
    QString itens;
    for (const EntradaResposta &e : entradas)
        itens += QStringLiteral("<MedicamentoDTO><coCodigoBarra>%1</coCodigoBarra>"
                                "<inAutorizacaoEstorno>%2</inAutorizacaoEstorno>"
                                "<qtEstornada>%3</qtEstornada></MedicamentoDTO>")
                     .arg(e.codigo, e.autorizacao, e.qtEstornada);
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
               "<ns1:executarEstornoResponse xmlns:ns1=\"http://servico.farmaciapopular.invalid/\">"
               "<executarEstornoReturn><arrMedicamentoDTO>%1</arrMedicamentoDTO>"
               "<descMensagemErro>%2</descMensagemErro><inSituacaoEstorno>%3</inSituacaoEstorno>"
               "<nuEstorno>2300417</nuEstorno></executarEstornoReturn>"
               "</ns1:executarEstornoResponse></soapenv:Body></soapenv:Envelope>")
        .arg(itens, mensagem, situacao)
        .toUtf8();
}

// The texts of an element wherever it stands in a message, in order.
inline QStringList valores(const QByteArray &mensagem, const QString &elemento)
{
    QStringList achados;
    const QRegularExpression padrao(QStringLiteral("<%1(?:\\s[^>]*)?>([^<]*)</%1>").arg(elemento));
    for (const QRegularExpressionMatch &m : padrao.globalMatch(QString::fromUtf8(mensagem)))
        achados << m.captured(1);
    return achados;
}

// The service's server of the test, on the production endpoint's port, and
// dolvero.ini of the program's folder pointing at it.
class ServicoDeTeste
{
public:
    explicit ServicoDeTeste(const QString &pastaPrograma)
    {
        // Whatever proxy the environment names, the calls stay on this machine.
        qputenv("no_proxy", "*");
        qputenv("NO_PROXY", "*");
        certificado_ = CertificadoTeste::cria(pasta_.path(), QStringLiteral("servidor"));
        servidor = std::make_unique<ServidorHttps>(certificado_, QStringLiteral("127.0.0.1"), 9443);
        if (servidor->porta == 0)
            throw std::runtime_error("the HTTPS server of the test did not start");
        configura(pastaPrograma, QStringLiteral("127.0.0.1"));
    }

    // The section of the service in dolvero.ini, with this production host
    // and CA file (by default the certificate of the test's server).
    void configura(const QString &pastaPrograma, const QString &servidorProducao, const QString &arquivoCA = {})
    {
        IniFile(withTrailingSlash(pastaPrograma) + DolveroIniName)
            .writeStrings(farmaciapopular::ConfiguracaoServicoFP::Secao,
                          {{QStringLiteral("Namespace"), QStringLiteral("http://servico.farmaciapopular.invalid/")},
                           {QStringLiteral("ServidorProducao"), servidorProducao},
                           {QStringLiteral("ArquivoCA"), arquivoCA.isEmpty() ? certificado_.certificado : arquivoCA}});
    }

    // A certificate that trusts another server than the test's.
    QString caDeOutroServidor()
    {
        return CertificadoTeste::cria(pasta_.path(), QStringLiteral("outro")).certificado;
    }

    // The bodies of the requests received so far.
    std::vector<QByteArray> pedidos() const
    {
        std::vector<QByteArray> corpos;
        for (const ServidorHttps::Pedido &p : servidor->pedidos())
            corpos.push_back(p.corpo);
        return corpos;
    }

    std::unique_ptr<ServidorHttps> servidor;

private:
    QTemporaryDir pasta_;
    CertificadoTeste certificado_;
};

} // namespace dolvero::test
