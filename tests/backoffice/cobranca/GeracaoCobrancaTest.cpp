// The slip and debit runs on the shop database: the customers charged, the
// charges of PROC_GERACOBRANCA, the slips written into AUXCOBRANCAS and
// COBRANCAS, and the remittance with its counter.

#include "backoffice/cobranca/BaixaRetorno.h"
#include "backoffice/cobranca/ErrosCobranca.h"
#include "backoffice/cobranca/GeracaoCobranca.h"
#include "backoffice/cobranca/MontaBoleto.h"
#include "common/fb/Transaction.h"
#include "tests/backoffice/cobranca/LinhasDeArquivo.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::retaguarda;
using namespace dolvero::test;

namespace geracao_cobranca {

const QDate Inicio(2030, 1, 1);
const QDate Fim(2030, 1, 31);
const QDate Vencimento(2030, 2, 10);

class GeracaoCobranca : public ::testing::Test
{
protected:
    GeracaoCobranca()
    {
        Transaction tra(adm);
        adm.execute(tra, QStringLiteral(
            "INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, VALORBOLETO, VALORMINIMO, LAYOUTBANCO, "
            "CODIGOCEDENTE, DEBAUTLAYOUTEMISSAO, DEBAUTCONVENIO, DEBAUTDIRETORIOEMISSAO, DEBAUTNOMEARQUIVO, "
            "DEBAUTEXTENSAOREMESSA) VALUES (104, '1234-5', 'CAIXA', 104, 2.50, 10, ?, '0987654321', ?, 'CONV1', ?, "
            "'DEB', 'rem')"),
            {LayoutCaixaSemRegistro, LayoutFebraban04, pasta.path()});
        adm.execute(tra, QStringLiteral("INSERT INTO CLASSESDECOBRANCA (CODIGO, NOME, DEBITOAUTOMATICO) VALUES (5, 'LOJA', 'N')"));
        adm.execute(tra, QStringLiteral("INSERT INTO CLASSESDECOBRANCA (CODIGO, NOME, DEBITOAUTOMATICO) VALUES (6, 'DEBITO', 'Y')"));
        adm.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CIDADERESIDENCIAL) VALUES (12, 'MARIA DA SILVA', 'SANTOS')"));
        adm.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (13, 'JOSE PEREIRA')"));
        adm.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (14, 'ANA LIMA')"));
        adm.execute(tra, QStringLiteral("INSERT INTO DEBITOAUTOMATICO (SEQUENCIAL, CLIENTE, BANCODEBITO, AGENCIADEBITO, "
                                        "CONTADEBITO) VALUES (1, 13, 104, '123', '98.765-4')"));
        parcela(tra, 1, 12, QDate(2030, 1, 10), "100.00", 5);
        parcela(tra, 2, 12, QDate(2030, 1, 20), "20.95", 5);
        parcela(tra, 3, 12, QDate(2030, 3, 1), "50.00", 5);  // after the period
        parcela(tra, 4, 13, QDate(2030, 1, 15), "80.00", 5);
        parcela(tra, 5, 14, QDate(2030, 1, 15), "4.00", 6);  // below the minimum
        adm.execute(tra, QStringLiteral("ALTER SEQUENCE GEN_COBRANCAS_BOLETO RESTART WITH 12344"));
        tra.commit();
        conta = LeContaCobranca(att, 104, QStringLiteral("1234-5"));
    }

    void parcela(Transaction &tra, int seq, int cliente, const QDate &venc, const char *valor, int classe)
    {
        adm.execute(tra,
                    QStringLiteral("INSERT INTO PARCELADECOMPRA (SEQUENCIAL, CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, "
                                   "VENCIMENTO, VALOR, VALORPAGO, VALORRESTANTE, CLASSECOBRANCA) "
                                   "VALUES (?, ?, ?, 'VENDA', ?, CAST(? AS NUMERIC(15,2)), 0, CAST(? AS NUMERIC(15,2)), ?)"),
                    {std::int64_t(seq), std::int64_t(cliente), std::int64_t(seq), venc, QString::fromLatin1(valor),
                     QString::fromLatin1(valor), std::int64_t(classe)});
    }

    FiltroCobranca filtro(bool debito = false, int classe = 0, bool classeDebito = false) const
    {
        FiltroCobranca f;
        f.debitoAutomatico = debito;
        f.classe = classe;
        f.classeDebitoAutomatico = classeDebito;
        f.inicial = Inicio;
        f.final = Fim;
        f.vencimento = Vencimento;
        return f;
    }

    static std::vector<std::int64_t> codigos(const std::vector<ClienteCobranca> &clientes)
    {
        std::vector<std::int64_t> r;
        for (const ClienteCobranca &c : clientes)
            r.push_back(c.codigo);
        return r;
    }

    QString texto(const QString &sql, const std::vector<Value> &p = {})
    {
        const auto linhas = queryAlone(adm, sql, p);
        return linhas.empty() ? QStringLiteral("<nenhuma>") : linhas.front()[0].index() == 0 ? QString()
                                                                     : *toText(linhas.front()[0]);
    }

    ShopDatabase db;
    QTemporaryDir pasta;
    Attachment adm = db.connectAdmin();
    Attachment att = Attachment::connect(db.userParams());
    ContaCobranca conta;
};

// Slip mode leaves out customers registered for debit unless a class whose
// DEBITOAUTOMATICO is 'N' is chosen; debit mode takes only them.
TEST_F(GeracaoCobranca, TheCustomersChargedFollowTheModeAndTheClass)
{
    struct Caso
    {
        const char *nome;
        FiltroCobranca filtro;
        std::vector<std::int64_t> esperados;
    };
    const std::vector<Caso> casos{
        {"slips, no class", filtro(), {14, 12}},
        {"slips, class N", filtro(false, 5), {13, 12}},
        {"slips, class Y", filtro(false, 6, true), {14}},
        {"debit", filtro(true), {13}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(codigos(ClientesACobrar(att, conta, c.filtro)), c.esperados) << c.nome;
}

// One charge per customer: the slip row with its numeric number, the charge
// under its identity with its instalments, which a second run leaves alone;
// the slip's bar code reaches COBRANCAS too.
TEST_F(GeracaoCobranca, ASlipRunChargesOnceAndWritesTheSlipIntoTheCharge)
{
    CobraCliente(att, conta, filtro(), 12);
    CobraCliente(att, conta, filtro(), 14); // 4,00 + fee is below the minimum of 10,00
    CobraCliente(att, conta, filtro(), 12); // its instalments are on an open charge
    const auto aux = queryAlone(adm, QStringLiteral("SELECT CODIGO, BOLETO, VALORPRODUTOS, TAXABOLETO, VALORTOTAL, "
                                                    "VENCIMENTO FROM AUXCOBRANCAS"));
    ASSERT_EQ(aux.size(), 1u);
    EXPECT_EQ(*aux[0].text(QStringLiteral("BOLETO")), QStringLiteral("12345"));
    EXPECT_EQ(decimalText(aux[0].numeric(QStringLiteral("VALORTOTAL"))), "123.45");
    EXPECT_EQ(*aux[0].date(QStringLiteral("VENCIMENTO")), Vencimento);
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(BOLETO) FROM PARCELADECOMPRA WHERE CODIGOCLIENTE = 12 AND BOLETO IS NOT NULL")),
              QStringLiteral("104B012345,104B012345"));
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM BOLETODETALHADO WHERE BOLETO = '104B012345'")), 2);

    const QStringList recusados = MontaBoletos(att, conta, false);
    EXPECT_TRUE(recusados.isEmpty()) << recusados.join(u'\n').toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT CODIGODEBARRA FROM COBRANCAS WHERE CODIGO = 12 AND BOLETO = '104B012345'")),
              texto(QStringLiteral("SELECT CODIGODEBARRA FROM AUXCOBRANCAS")));
    EXPECT_EQ(texto(QStringLiteral("SELECT CODIGODEBARRA FROM AUXCOBRANCAS")).size(), 44);
    EXPECT_EQ(texto(QStringLiteral("SELECT NOSSONUMERO FROM COBRANCAS")), QStringLiteral("8200012345-1"));
    EXPECT_EQ(texto(QStringLiteral("SELECT BOLETO FROM AUXCOBRANCAS")), QStringLiteral("104B012345"));
}

// A slip that does not fit its bar code is refused naming its customer; a
// row of no value keeps its number and gets no bar code.
TEST_F(GeracaoCobranca, SlipsThatCannotBeMadeAreNamedAndLeftAsTheyWere)
{
    runAlone(adm, QStringLiteral("INSERT INTO AUXCOBRANCAS (CODIGO, NOME, BOLETO, VENCIMENTO, VALORTOTAL) "
                                 "VALUES (12, 'MARIA DA SILVA', '123456789', '2030-02-10', 10)"));
    runAlone(adm, QStringLiteral("INSERT INTO AUXCOBRANCAS (CODIGO, NOME, BOLETO, VENCIMENTO, VALORTOTAL) "
                                 "VALUES (14, 'ANA LIMA', '777', '2030-02-10', 0)"));
    const QStringList recusados = MontaBoletos(att, conta, false);
    ASSERT_EQ(recusados.size(), 1);
    EXPECT_TRUE(recusados[0].startsWith(QStringLiteral("Boleto do cliente 12 - MARIA DA SILVA:"))) << recusados[0].toStdString();
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM AUXCOBRANCAS WHERE CODIGODEBARRA IS NOT NULL")), 0);
    EXPECT_EQ(texto(QStringLiteral("SELECT BOLETO FROM AUXCOBRANCAS WHERE CODIGO = 14")), QStringLiteral("777"));
}

// A debit run on an account that also has the slip layout: the charge is
// "104D012345", record E carries "012345", the counter is the file's NSA.
TEST_F(GeracaoCobranca, ADebitRunSendsTheSlipNumbersLastSixDigits)
{
    CobraCliente(att, conta, filtro(true), 13);
    EXPECT_EQ(texto(QStringLiteral("SELECT BOLETO FROM COBRANCAS WHERE CODIGO = 13")), QStringLiteral("104D012345"));
    ASSERT_TRUE(MontaBoletos(att, conta, true).isEmpty());
    EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) FROM COBRANCAS WHERE CODIGODEBARRA IS NOT NULL")), QStringLiteral("1"));

    const RemessaDebito remessa = GravaRemessaDebito(att, conta);
    EXPECT_TRUE(remessa.deixadas.empty());
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("DEB0001.rem"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 4); // A, E, Z and the end
    EXPECT_EQ(linhas[1].mid(69, 60).trimmed(), QByteArray("012345"));
    EXPECT_EQ(conta.debito.digitosCliente, 5); // DEBAUTNUMERODIGITOSCLIENTE empty
    EXPECT_EQ(linhas[1].mid(0, 26), QByteArray("E00013                    "));
    EXPECT_EQ(linhas[1].mid(26, 18), QByteArray("012300000000987654"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DEB0001.rem")});
    EXPECT_EQ(texto(QStringLiteral("SELECT DEBAUTNUMEROREMESSA FROM BANCOS")), QStringLiteral("1"));
}

// The customer's identification at the bank (record E, positions 31-44): a
// registration the bank announced in its return goes back byte for byte as
// record B brought it, blanks kept; one typed goes as its digits padded with
// zeros.
TEST_F(GeracaoCobranca, RecordEKeepsTheIdentificationTheBankSentAndPadsATypedOne)
{
    QTemporaryDir retornos;
    const QString retorno = QDir(retornos.path()).filePath(QStringLiteral("DEB.RET"));
    {
        QFile f(retorno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(arquivoDeLinhas(
            {linhaComCampos(150, {{1, "A2"}, {3, "CONV1"}, {43, "104"}, {66, "20240412"}, {74, "000017"}, {80, "04"}}),
             linhaComCampos(150, {{1, "B"}, {2, "12"}, {27, "0123"}, {31, "010458466     "}, {45, "20240301"},
                                  {150, "2"}}),
             linhaComCampos(150, {{1, "Z"}, {2, "000003"}, {8, "00000000000000000"}})}));
    }
    // The fixture's registration took SEQUENCIAL 1 by hand.
    runAlone(adm, QStringLiteral("ALTER SEQUENCE GEN_DEBITOAUTOMATICO_SEQUENCIAL RESTART WITH 1"));
    BaixaRetornoDebito(att, conta, ContaRetorno{104, QStringLiteral("1234-5"), 0, QStringLiteral("ANA")}, retorno);

    CobraCliente(att, conta, filtro(true), 12);
    CobraCliente(att, conta, filtro(true), 13);
    ASSERT_TRUE(MontaBoletos(att, conta, true).isEmpty());
    const RemessaDebito remessa = GravaRemessaDebito(att, conta);
    EXPECT_TRUE(remessa.deixadas.empty());
    QFile f(remessa.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 5); // A, E, E, Z and the end
    EXPECT_EQ(linhas[1].left(44), QByteArray("E00012                    0123010458466     "));
    EXPECT_EQ(linhas[2].left(44), QByteArray("E00013                    012300000000987654"));
}

// A remittance that cannot be completed leaves no file and the counter as it
// was: a folder that is gone, a counter raised meanwhile by another run.
TEST_F(GeracaoCobranca, AFailedRemittanceLeavesNoFileAndTheCounter)
{
    CobraCliente(att, conta, filtro(true), 13);
    {
        ContaCobranca semPasta = conta;
        semPasta.debito.diretorio = QDir(pasta.path()).filePath(QStringLiteral("nao-existe"));
        EXPECT_THROW(GravaRemessaDebito(att, semPasta), ErroRemessa);
    }
    runAlone(adm, QStringLiteral("UPDATE BANCOS SET DEBAUTNUMEROREMESSA = 7"));
    EXPECT_THROW(GravaRemessaDebito(att, conta), ErroRemessa); // read with 0
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(texto(QStringLiteral("SELECT DEBAUTNUMEROREMESSA FROM BANCOS")), QStringLiteral("7"));
}

} // namespace geracao_cobranca
