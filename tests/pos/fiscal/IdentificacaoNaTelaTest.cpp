// The identification files written when the sale screen first shows.

#include "pos/fiscal/CriptografiaKelmo.h"
#include "pos/caixa/TFrmAberturaCaixa.h"
#include "tests/pos/fiscal/PastaFiscal.h"
#include "tests/pos/caixa/TelaDoCaixa.h"

#include <QSet>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// Opens the sale screen over a test database and folder and checks which identification files that
// alone writes. With a session open it writes the signed file and the printer list; when the till
// has to be opened first, only the list. Each test must set up its files, session and ECF rows
// before abreTela(), then compares the files with the rows, with md5sum's digest or with the bytes
// read earlier.
class IdentificacaoNaTela : public test::TelaDoCaixa
{
protected:
    IdentificacaoNaTela()
    {
        db.execute(QStringLiteral("INSERT INTO ECF (CODIGO, MARCA, NUMEROSERIE) VALUES (1, 'BEMATECH', 'BE091010100011200155')"));
        db.execute(QStringLiteral("INSERT INTO ECF (CODIGO, MARCA, NUMEROSERIE) VALUES (2, 'EPSON', 'EP0001')"));
    }

    QString arquivo(const QString &nome) const { return pasta.path(nome); }

    // The printers of ECFSAUTORIZADOS.CRY, decoded and trimmed.
    QSet<QString> listaDecodificada() const
    {
        // A set, so the order of the lines does not matter.
        QSet<QString> ecfs;
        for (const QByteArray &linha : test::linhasCRLF(test::leBytes(arquivo(ArquivoECFsAutorizados)))) {
            // Two fields of 120 code characters, the brand and then the serial number. Each
            // decodes to 60 characters, and trimming removes the blanks that fill them.
            EXPECT_EQ(linha.size(), 240);
            const QString texto = QString::fromLatin1(linha);
            ecfs.insert(CriptografiaKelmo(texto.left(120), false).trimmed() + u'|'
                        + CriptografiaKelmo(texto.mid(120), false).trimmed());
        }
        return ecfs;
    }

    // Must match the rows the constructor inserts.
    const QSet<QString> DoisECFs{QStringLiteral("BEMATECH|BE091010100011200155"), QStringLiteral("EPSON|EP0001")};
};

TEST_F(IdentificacaoNaTela, AnOpenSessionWritesTheSignedFileAndThePrinterList)
{
    const QByteArray dadosAntes = test::leBytes(arquivo(ArquivoDadosKelmo));
    abreTela();
    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();

    const QList<QByteArray> linhas = test::linhasCRLF(test::leBytes(arquivo(ArquivoAutentic)));
    ASSERT_EQ(linhas.size(), 5); // N1, N2, N3 of this program only, N9, EAD
    // The program digested is the running one, here the test executable, while the name in the
    // line stays KELMOPDV.EXE.
    EXPECT_EQ(QString::fromLatin1(linhas[2]),
              QStringLiteral("N3") + QStringLiteral("KELMOPDV.EXE").leftJustified(50)
                  + test::md5sum(QCoreApplication::applicationFilePath()));
    EXPECT_TRUE(linhas[3].endsWith("000001"));
    EXPECT_EQ(linhas[4].size(), 259);

    const QString md5 = test::md5sum(arquivo(ArquivoAutentic));
    EXPECT_EQ(pdv->Identificacao.md5, md5);
    EXPECT_EQ(pdv->Identificacao.laudo, QStringLiteral("LP-0042/24"));
    // Splitting at LF alone leaves the CR on each line, hence the trimmed() before decoding.
    const QList<QByteArray> dados = test::leBytes(arquivo(ArquivoDadosKelmo)).split('\n');
    // md5sum prints small letters, but the code table has only capitals, so the digest comes back
    // in capitals.
    EXPECT_EQ(CriptografiaKelmo(QString::fromLatin1(dados[6]).trimmed(), false), md5.toUpper());
    QList<QByteArray> outras = dados;
    QList<QByteArray> outrasAntes = dadosAntes.split('\n');
    // The seventh line holds the digest and is the only one allowed to change. With it taken out
    // of both lists, the rest must match byte for byte.
    outras.removeAt(6);
    outrasAntes.removeAt(6);
    EXPECT_EQ(outras, outrasAntes);

    EXPECT_EQ(listaDecodificada(), DoisECFs);
    test::semArquivosDaChave(pasta.path());
}

TEST_F(IdentificacaoNaTela, WithoutDadosKelmoTheErrorIsShownThePrinterListIsWrittenAndTheScreenWorks)
{
    QFile::remove(arquivo(ArquivoDadosKelmo));
    abreTela();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Falha ao gerar o arquivo AUTENTIC.TXT!!!\n"
                                                   "Arquivo Auxiliar não encontrado!!!")});
    EXPECT_FALSE(QFile::exists(arquivo(ArquivoAutentic)));
    // The list does not depend on the signed file: its failure must not stop this write.
    EXPECT_EQ(listaDecodificada(), DoisECFs);
    EXPECT_TRUE(pdv->Identificacao.md5.isEmpty());

    // The screen goes on: a sale starts and is given up.
    EXPECT_TRUE(pdv->TelaPronta);
    iniciaVenda();
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(pdv->isVisible());
    // Still the one message from the opening; the sale added none.
    EXPECT_EQ(textos().size(), 1);
}

TEST_F(IdentificacaoNaTela, AfterTheTillOpeningOnlyThePrinterListIsWritten)
{
    semSessao();
    db.execute(QStringLiteral("DELETE FROM ECF"));
    // Old contents, so that the empty file at the end proves the list was rewritten and not merely
    // left alone.
    test::gravaBytes(arquivo(ArquivoECFsAutorizados), "lista velha\r\n");
    const QByteArray dadosAntes = test::leBytes(arquivo(ArquivoDadosKelmo));
    // Fills in the till opening when that form comes up: an amount of 0, then Return twice. The
    // cast relies on the name used as the key.
    formularios[QStringLiteral("TFrmAberturaCaixa")] = [](QDialog &form) {
        auto &abertura = static_cast<TFrmAberturaCaixa &>(form);
        digitaValor(*abertura.CurrencyEdit1, QStringLiteral("0"));
        test::pressKey(abertura, Qt::Key_Return);
        test::pressKey(abertura, Qt::Key_Return);
    };
    abreTela();
    EXPECT_EQ(abertos, QStringList{QStringLiteral("TFrmAberturaCaixa")});
    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(arquivo(ArquivoAutentic)));
    // No signed file was made, so there is no new digest to store here.
    EXPECT_EQ(test::leBytes(arquivo(ArquivoDadosKelmo)), dadosAntes);
    // No printer in table ECF: an empty list.
    EXPECT_TRUE(QFile::exists(arquivo(ArquivoECFsAutorizados)));
    // An existing file of zero bytes, not a missing one.
    EXPECT_EQ(test::leBytes(arquivo(ArquivoECFsAutorizados)), QByteArray());
}

} // namespace
