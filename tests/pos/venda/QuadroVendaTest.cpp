/*
 * Checks how QuadroVenda keeps the state of a sale as keys in section Dolvero of dolvero.ini,
 * which also holds settings read through DolveroConfig. Each test has its own scratch directory
 * and looks at the outcome twice, through typed le() calls and as raw bytes, so a wrong format on
 * disk cannot hide behind a reader that undoes it. One test covers the reset done by zera(), the
 * other single writes with grava() and the defaults for absent keys.
 */
#include "common/configuracao/DolveroConfig.h"
#include "pos/venda/QuadroVenda.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::pos;
using Q = QuadroVenda;

namespace {

QString arquivo(const test::ScratchDir &pasta)
{
    // QuadroVenda is given only the directory, so this name must match the file it opens there.
    return pasta.path(QStringLiteral("dolvero.ini"));
}

// The keys of section Dolvero in the order the file holds them.
QStringList chavesDoArquivo(const QString &caminho)
{
    QStringList chaves;
    bool naSecao = false;
    // Splitting at the line feed leaves the carriage return on each line, and trimmed() drops it.
    // Every heading sets naSecao anew, so IdCaixa under [Caixa] is not collected. "Protocolo="
    // still counts as a key, with an empty value.
    for (const QByteArray &linha : test::readBytes(caminho).split('\n')) {
        const QString texto = QString::fromLatin1(linha).trimmed();
        if (texto.startsWith(u'['))
            naSecao = texto.compare(QStringLiteral("[Dolvero]"), Qt::CaseInsensitive) == 0;
        else if (naSecao && texto.contains(u'='))
            chaves << texto.section(u'=', 0, 0);
    }
    return chaves;
}

TEST(QuadroVenda, ResetWritesEveryKeyInItsOrderAndLeavesTheRestOfTheFile)
{
    test::ScratchDir pasta;
    // The sale keys here stand in another order than the reset's, among foreign keys, and hold
    // values the reset has to change, such as NumeroCliente=42 becoming 0 and RecebimentoBaixado=0
    // becoming 1.
    test::writeBytes(arquivo(pasta), "[Dolvero]\r\n"
                                     "Servidor=192.168.0.10\r\n"
                                     "Caminho=C:\\Dolvero\\DOLVERO.FDB\r\n"
                                     "Protocolo=\r\n"
                                     "NumeroCliente=42\r\n"
                                     "NomeCliente=MARIA DAS DORES\r\n"
                                     "RecebimentoBaixado=0\r\n"
                                     "TrocoEntrega=50\r\n"
                                     "FPDataPrescricao=02/04/2024\r\n"
                                     "ImprimeMatricial=1\r\n"
                                     "[Caixa]\r\n"
                                     "IdCaixa=3\r\n");
    Q quadro(pasta.path());
    quadro.zera();

    const QStringList ordem = {
        "NumeroPreVenda", "StatusVenda", "VendaPersonalizada", "NomeCliente", "EnderecoCliente", "DocCliente",
        "NumeroCliente", "ValorDinheiro", "ValorDesconto", "FarmaciaPopular", "FPPreautorizacao", "FPSolicitacao",
        "FPTotalPaciente", "FPTotalGoverno", "FPDataPrescricao", "FPCRM", "FPEstadoCRM", "TipoPagamentoCupom1",
        "TipoPagamentoCupom2", "TipoPagamentoCupom3", "NumeroParcelas", "Entrada", "ValorPagamento",
        "PagamentoSeletivo", "RemessaConvenio", "RecebimentoBaixado", "NomeEntrega", "EnderecoEntrega",
        "BairroEntrega", "CidadeEntrega", "TelefoneEntrega", "SetorEntrega", "TrocoEntrega",
        "EfetuouPagamentoDinheiro", "EfetuouPagamentoCheque", "EfetuouPagamentoCartao", "EfetuouPagamentoCrediario",
        "EfetuouPagamentoFP"};
    // The connection keys stay first and as they were; the sale keys already
    // there keep their places; the new keys follow in the reset's order.
    QStringList esperado = {"Servidor",           "Caminho",      "Protocolo",        "NumeroCliente", "NomeCliente",
                            "RecebimentoBaixado", "TrocoEntrega", "FPDataPrescricao", "ImprimeMatricial"};
    // Five of the 38 sale keys are in the file already, so 33 are appended, beginning with
    // NumeroPreVenda after ImprimeMatricial.
    for (const QString &chave : ordem) {
        if (!esperado.contains(chave))
            esperado << chave;
    }
    EXPECT_EQ(chavesDoArquivo(arquivo(pasta)).join(u' ').toStdString(), esperado.join(u' ').toStdString());

    const QByteArray bytes = test::readBytes(arquivo(pasta));
    // The line end is part of each text, which pins the whole value: "Entrada=0\r\n" would not
    // match a line reading Entrada=0,5.
    for (const char *linha : {"Servidor=192.168.0.10\r\n", "Caminho=C:\\Dolvero\\DOLVERO.FDB\r\n", "Protocolo=\r\n",
                              "ImprimeMatricial=1\r\n", "[Caixa]\r\nIdCaixa=3\r\n", "NumeroCliente=0\r\n",
                              "StatusVenda=Vista\r\n", "NomeCliente=\r\n", "NumeroParcelas=1\r\n", "Entrada=0\r\n",
                              "TrocoEntrega=0\r\n", "RecebimentoBaixado=1\r\n", "FarmaciaPopular=0\r\n",
                              "FPDataPrescricao=30/12/1899\r\n", "PagamentoSeletivo=N\r\n",
                              "TipoPagamentoCupom2=0\r\n", "EfetuouPagamentoFP=0\r\n"})
        EXPECT_TRUE(bytes.contains(linha)) << linha;

    // Where a default is passed here, it differs from the expected result, so a key missing from
    // the file would fail the check instead of passing by chance.
    EXPECT_EQ(quadro.le(Q::NumeroCliente, -1), 0);
    EXPECT_EQ(quadro.le(Q::StatusVenda), QStringLiteral("Vista"));
    EXPECT_TRUE(quadro.le(Q::NomeCliente).isEmpty());
    EXPECT_TRUE(quadro.le(Q::RecebimentoBaixado, false));
    EXPECT_EQ(quadro.le(Q::TrocoEntrega, Money::fromRaw(1)), Money());
    EXPECT_EQ(quadro.le(Q::FPDataPrescricao, QDate()), QDate(1899, 12, 30));
    EXPECT_EQ(quadro.le(Q::NumeroParcelas, 0), 1);
    // Reading through DolveroConfig shows that the other user of the file still finds its settings
    // after the reset.
    const DolveroConfig config(pasta.path());
    EXPECT_EQ(config.servidor(), QStringLiteral("192.168.0.10"));
    EXPECT_TRUE(config.imprimeMatricial());
}

TEST(QuadroVenda, TypedKeysReadBackAndDecimalsAreWrittenWithAComma)
{
    test::ScratchDir pasta;
    Q quadro(pasta.path());
    // Nothing has been written to the new directory yet, so these reads show the two kinds of
    // default.
    EXPECT_FALSE(quadro.existe(Q::NumeroCliente));
    EXPECT_EQ(quadro.le(Q::NumeroCliente, -1), -1); // absent: the reader's default
    EXPECT_EQ(quadro.le(Q::NumeroParcelas), 1);     // or the value between sales

    quadro.grava(Q::NumeroCliente, 1234);
    // A negative amount and one with four decimals show that neither sign nor precision is lost on
    // the way to the file and back.
    quadro.grava(Q::ValorDesconto, Money::parse(u"-12,5").value());
    quadro.grava(Q::Entrada, Money::parse(u"1234,5678").value());
    quadro.grava(Q::EfetuouPagamentoCheque, true);
    quadro.grava(Q::StatusVenda, QStringLiteral("RecebimentoConvênio"));
    quadro.grava(Q::FPDataPrescricao, QDate(2024, 3, 5));

    EXPECT_TRUE(quadro.existe(Q::NumeroCliente));
    EXPECT_EQ(quadro.le(Q::NumeroCliente, -1), 1234);
    EXPECT_EQ(quadro.le(Q::ValorDesconto), Money::parse(u"-12,5").value());
    EXPECT_EQ(quadro.le(Q::Entrada), Money::parse(u"1234,5678").value());
    EXPECT_TRUE(quadro.le(Q::EfetuouPagamentoCheque));
    EXPECT_EQ(quadro.le(Q::StatusVenda), QStringLiteral("RecebimentoConvênio"));
    EXPECT_EQ(quadro.le(Q::FPDataPrescricao), QDate(2024, 3, 5));

    const QByteArray bytes = test::readBytes(arquivo(pasta));
    EXPECT_TRUE(bytes.contains("ValorDesconto=-12,5\r\n"));
    EXPECT_TRUE(bytes.contains("Entrada=1234,5678\r\n"));
    EXPECT_TRUE(bytes.contains("EfetuouPagamentoCheque=1\r\n"));
    // In Latin-1 the accented letter is the single byte EA, where UTF-8 would take two. The escape
    // ends at the n because that is no hexadecimal digit; a following letter from a to f would be
    // swallowed into it.
    EXPECT_TRUE(bytes.contains("StatusVenda=RecebimentoConv\xEAnio\r\n")); // Latin-1
    // Day and month differ, so swapping them would show: 5 March is written 05/03, padded with
    // zeros.
    EXPECT_TRUE(bytes.contains("FPDataPrescricao=05/03/2024\r\n"));

    // Each access goes to the disk: another object sees the value at once.
    Q(pasta.path()).grava(Q::NumeroCliente, 7);
    // This object last read 1234 for the key, so a value kept in memory would show up here.
    EXPECT_EQ(quadro.le(Q::NumeroCliente, -1), 7);
}

} // namespace
