// AUTENTIC.TXT, the digest line of DADOSKELMO.CRY, the signature line and
// the list of authorised printers, written into a folder of their own.

#include "common/processo/LogPrograma.h"
#include "pos/servicos/VersaoPrograma.h"
#include "pos/fiscal/AssinaturaEAD.h"
#include "pos/fiscal/CriptografiaKelmo.h"
#include "tests/pos/fiscal/PastaFiscal.h"

#include <QSet>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>

using namespace dolvero;
using namespace dolvero::pos;
using test::linhasCRLF;

namespace {

class ArquivosIdentificacao : public test::PastaFiscal
{
protected:
    // The base class is built first, so caminho() is usable here. defineArquivo hands back the
    // previous log path, which the destructor restores.
    ArquivosIdentificacao() : logAnterior(LogPrograma::defineArquivo(caminho(QStringLiteral("KelmoPDV.log")))) {}
    ~ArquivosIdentificacao() override { LogPrograma::defineArquivo(logAnterior); }

    QByteArray autentic() const { return test::leBytes(caminho(ArquivoAutentic)); }
    QByteArray dadosKelmo() const { return test::leBytes(caminho(ArquivoDadosKelmo)); }
    // A missing log reads as an empty string, so comparing with QString() means that nothing was
    // logged.
    QString log() const
    {
        QFile arquivo(caminho(QStringLiteral("KelmoPDV.log")));
        return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
    }

    // What DADOSKELMO.CRY should hold after a run whose AUTENTIC.TXT had
    // this digest: `antes` with only the content of line 7 replaced.
    static QByteArray comLinha7(QByteArray antes, const QString &md5)
    {
        // Splitting at LF leaves any CR at the end of its line, so joining again gives back the
        // other lines byte for byte. Needs at least seven lines.
        QList<QByteArray> linhas = antes.split('\n');
        const bool cr = linhas[6].endsWith('\r');
        // The digest is encoded in capitals, and the CR is put back only if the old line had one.
        linhas[6] = CriptografiaKelmo(md5.toUpper(), true).toLatin1() + (cr ? "\r" : "");
        return linhas.join('\n');
    }

    QString logAnterior;
};

// Latin-1 turns each byte into one character, so column widths stay the same in the comparison.
QString texto(const QByteArray &linha)
{
    return QString::fromLatin1(linha);
}

TEST_F(ArquivosIdentificacao, TheDigestFileNamesTheProgramFilesAndIsSignedAndDadosKelmoGetsItsDigest)
{
    struct Caso
    {
        bool sintegra;
        QStringList nomesN3;
        // The end of N9: the number of N3 records, padded with zeros to six digits.
        const char *fimN9;
    };
    const Caso casos[] = {
        {false, {QStringLiteral("KELMOPDV.EXE")}, "000001"},
        {true, {QStringLiteral("KELMOPDV.EXE"), QStringLiteral("SINTEGRA32DLL.DLL")}, "000002"},
    };
    // Both cases share one folder and the library file stays once written, so the case without it
    // has to come first.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sintegra ? "with the Sintegra library" : "without the Sintegra library");
        test::gravaBytes(caminho(ArquivoDadosKelmo), dadosOriginais);
        if (c.sintegra)
            test::gravaBytes(caminho(QStringLiteral("libSIntegra32Dll.so")), QByteArray("\x7f" "ELF sintegra", 12));

        const std::optional<DadosIdentificacao> dados = GeraAtoCotepeAnexoX(arquivos());

        const QByteArray bytes = autentic();
        const QList<QByteArray> linhas = linhasCRLF(bytes);
        // Four fixed records, N1, N2, N9 and EAD, plus one N3 per program file. Asserted because
        // the indexes below rely on it.
        ASSERT_EQ(linhas.size(), 4 + c.nomesN3.size());
        QList<qsizetype> larguras;
        for (const QByteArray &linha : linhas)
            larguras << linha.size();
        // Widths without CRLF: N1 is 2+14+14+14+50 = 94, N2 is 2+10+50+10 = 72, N3 is 2+50+32 =
        // 84, N9 is 2+14+14+6 = 36 and EAD is 3+256 = 259.
        QList<qsizetype> esperadas{94, 72};
        for (qsizetype i = 0; i < c.nomesN3.size(); ++i)
            esperadas << 84;
        esperadas << 36 << 259;
        EXPECT_EQ(larguras, esperadas);

        EXPECT_EQ(texto(linhas[0]), QStringLiteral("N1") + QStringLiteral("47385162000159") + QStringLiteral("638140278053  ")
                                        + QStringLiteral("2051837       ")
                                        + QStringLiteral("KELMO SYSTEM INFORMATICA LTDA").leftJustified(50));
        const Versao versao = versaoKelmoPDV();
        EXPECT_EQ(texto(linhas[1]), QStringLiteral("N2LP-0042/24") + QStringLiteral("KELMOPDV.EXE").leftJustified(50)
                                        + QStringLiteral("%1.%2").arg(versao.maior).arg(versao.menor).leftJustified(10));
        // The record's name differs from the name on disk: KelmoPDV is listed as KELMOPDV.EXE and
        // libSIntegra32Dll.so as SINTEGRA32DLL.DLL. The digest is that of the file on disk.
        const QStringList arquivosN3{caminho(QStringLiteral("KelmoPDV")), caminho(QStringLiteral("libSIntegra32Dll.so"))};
        for (qsizetype i = 0; i < c.nomesN3.size(); ++i)
            EXPECT_EQ(texto(linhas[2 + i]), QStringLiteral("N3") + c.nomesN3[i].leftJustified(50) + test::md5sum(arquivosN3[i]));
        const QByteArray n9 = linhas[2 + c.nomesN3.size()];
        EXPECT_EQ(texto(n9), QStringLiteral("N947385162000159638140278053  ") + QLatin1String(c.fimN9));

        // The signature covers N1 to N9, as written.
        const QByteArray ead = linhas.last();
        ASSERT_TRUE(ead.startsWith("EAD"));
        EXPECT_EQ(ead.mid(3), ead.mid(3).toUpper());
        // Takes off the EAD line and its own CRLF but keeps the CRLF that ends N9. With one N3 the
        // file has 555 bytes, and 555 - 259 - 2 leaves 294 signed bytes.
        const QByteArray ateN9 = bytes.left(bytes.size() - ead.size() - 2);
        EXPECT_TRUE(ateN9.endsWith(n9 + "\r\n"));
        EXPECT_TRUE(test::assinaturaConfere(ateN9, ead.mid(3), test::ScratchDir().path()));

        // Line 7 of DADOSKELMO.CRY: the upper-case digest of the whole file, encoded.
        const QString md5 = test::md5sum(caminho(ArquivoAutentic));
        ASSERT_TRUE(dados);
        EXPECT_EQ(dados->md5, md5);
        EXPECT_EQ(dados->laudo, QStringLiteral("LP-0042/24"));
        EXPECT_EQ(dadosKelmo(), comLinha7(dadosOriginais, md5));
        // Decodes the stored line as a check apart from comLinha7. A CR has to be trimmed before
        // decoding, as it is not part of the encoded text.
        EXPECT_EQ(CriptografiaKelmo(texto(dadosKelmo().split('\n')[6]).trimmed(), false), md5.toUpper());
        test::semArquivosDaChave(pasta.path());
        EXPECT_EQ(log(), QString());
    }
}

TEST_F(ArquivosIdentificacao, EachRunReplacesTheFileAndDadosKelmoKeepsEveryOtherByte)
{
    // Line ends of LF, an old digest in line 7, a ninth line and no line end
    // after the last: all of it stays but line 7.
    QList<QByteArray> linhas = dadosOriginais.split('\n');
    for (QByteArray &linha : linhas)
        linha.replace("\r", "");
    linhas[6] = CriptografiaKelmo(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), true).toLatin1();
    linhas.last() = CriptografiaKelmo(QStringLiteral("LINHA NOVE"), true).toLatin1();
    const QByteArray antes = linhas.join('\n');
    test::gravaBytes(caminho(ArquivoDadosKelmo), antes);

    ASSERT_TRUE(GeraAtoCotepeAnexoX(arquivos()));
    // Kept now, because the next run overwrites the file.
    const QByteArray primeiro = autentic();
    const QString md5Primeiro = test::md5sum(caminho(ArquivoAutentic));
    EXPECT_EQ(dadosKelmo(), comLinha7(antes, md5Primeiro));

    // Another program file: the file is written anew, not appended to.
    test::gravaBytes(caminho(QStringLiteral("KelmoPDV")), "outro programa");
    ASSERT_TRUE(GeraAtoCotepeAnexoX(arquivos()));
    // N1, N2, one N3, N9 and EAD; appending to the first file would have given ten lines.
    EXPECT_EQ(linhasCRLF(autentic()).size(), 5);
    EXPECT_NE(autentic(), primeiro);
    // The expectation starts from the bytes before the first run, so a change to another line in
    // either run would show.
    EXPECT_EQ(dadosKelmo(), comLinha7(antes, test::md5sum(caminho(ArquivoAutentic))));

    // The same program again: the same bytes, signature included.
    const QByteArray segundo = autentic();
    ASSERT_TRUE(GeraAtoCotepeAnexoX(arquivos()));
    // Holds only if neither the records nor the signature contain a time or a random part.
    EXPECT_EQ(autentic(), segundo);
}

TEST_F(ArquivosIdentificacao, WithoutAWholeDadosKelmoNothingIsWritten)
{
    QList<QByteArray> sete = dadosOriginais.split('\n').mid(0, 7);
    struct Caso
    {
        const char *descricao;
        // No value means no file, while an empty array means an empty file; the two give different
        // messages.
        std::optional<QByteArray> dados;
        QString mensagem;
    };
    const Caso casos[] = {
        {"missing", std::nullopt,
         QStringLiteral("Falha ao gerar o arquivo AUTENTIC.TXT!!!\nArquivo Auxiliar não encontrado!!!")},
        {"seven lines", sete.join('\n'), QStringLiteral("Falha ao gerar o arquivo AUTENTIC.TXT!!!\nArquivo Auxiliar incompleto!!!")},
        {"empty", QByteArray(), QStringLiteral("Falha ao gerar o arquivo AUTENTIC.TXT!!!\nArquivo Auxiliar incompleto!!!")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        QFile::remove(caminho(ArquivoDadosKelmo));
        if (c.dados)
            test::gravaBytes(caminho(ArquivoDadosKelmo), *c.dados);
        try {
            GeraAtoCotepeAnexoX(arquivos());
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &erro) {
            EXPECT_EQ(QString::fromUtf8(erro.what()), c.mensagem);
        }
        // The auxiliary file is checked before any output, so the failure leaves no AUTENTIC.TXT
        // behind.
        EXPECT_FALSE(QFile::exists(caminho(ArquivoAutentic)));
        if (c.dados) {
            EXPECT_EQ(dadosKelmo(), *c.dados);
        }
    }
}

// A private key under a pass phrase, which must not make the program ask for it.
QByteArray chaveComFrase()
{
    const QByteArray pem = DadosDesenvolvedor::chavePrivada();
    // The BIO reads the bytes of pem in place, so pem has to outlive it.
    BIO *entrada = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY *chave = PEM_read_bio_PrivateKey(entrada, nullptr, nullptr, nullptr);
    BIO *saida = BIO_new(BIO_s_mem());
    char frase[] = "segredo";
    // 7 is the length of the phrase without its terminating zero. Giving the phrase here keeps
    // OpenSSL from asking for one.
    PEM_write_bio_PrivateKey(saida, chave, EVP_aes_128_cbc(), reinterpret_cast<unsigned char *>(frase), 7, nullptr,
                             nullptr);
    char *dados = nullptr;
    const long tamanho = BIO_get_mem_data(saida, &dados);
    // BIO_get_mem_data points into the BIO's own buffer, so the bytes are copied before the BIO is
    // freed.
    QByteArray resultado(dados, tamanho);
    BIO_free(saida);
    EVP_PKEY_free(chave);
    BIO_free(entrada);
    return resultado;
}

TEST_F(ArquivosIdentificacao, AFailedSignatureLeavesTheFileWithoutItsLineAndDadosKelmoAsItWasAndIsLogged)
{
    const QByteArray comFrase = chaveComFrase();
    // Makes sure the key really is encrypted; a plain one would sign and the case would prove
    // nothing.
    ASSERT_TRUE(comFrase.contains("ENCRYPTED"));
    const QByteArray chaves[] = {QByteArray("não é uma chave"), comFrase, QByteArray()};
    for (const QByteArray &chave : chaves) {
        SCOPED_TRACE(chave.left(40).toStdString());
        // Removes the message of the previous key, so the one found below belongs to this pass.
        QFile::remove(caminho(QStringLiteral("KelmoPDV.log")));
        pos::ArquivosPrograma semChave = arquivos();
        semChave.chavePrivada = chave;

        // A failed signature gives an empty result and a log entry, whereas a missing or short
        // DADOSKELMO.CRY throws.
        EXPECT_FALSE(GeraAtoCotepeAnexoX(semChave));

        const QList<QByteArray> linhas = linhasCRLF(autentic());
        ASSERT_EQ(linhas.size(), 4);
        EXPECT_TRUE(linhas[0].startsWith("N1"));
        EXPECT_TRUE(linhas[3].startsWith("N9"));
        EXPECT_EQ(dadosKelmo(), dadosOriginais);
        EXPECT_TRUE(log().contains(QStringLiteral("AUTENTIC.TXT ficou sem o registro EAD: Erro ao calcular registro EAD")))
            << log().toStdString();
        test::semArquivosDaChave(pasta.path());
    }
}

TEST_F(ArquivosIdentificacao, WriteRegistroEADAppendsAVerifiedLineOrLeavesTheFileAsItWas)
{
    const QString arquivo = caminho(QStringLiteral("MOVIMENTO.TXT"));
    const QByteArray conteudo = "R01 linha um\r\nR02 linha dois\r\n";
    test::gravaBytes(arquivo, conteudo);

    // Called directly, the signing function throws; the caller decides whether to log it, as
    // GeraAtoCotepeAnexoX does.
    EXPECT_THROW(WriteRegistroEAD(arquivo, "chave errada"), FalhaAssinatura);
    EXPECT_EQ(test::leBytes(arquivo), conteudo);
    // The missing file must not be created as a side effect of opening it for appending.
    EXPECT_THROW(WriteRegistroEAD(caminho(QStringLiteral("NAOEXISTE.TXT"))), FalhaAssinatura);
    EXPECT_FALSE(QFile::exists(caminho(QStringLiteral("NAOEXISTE.TXT"))));

    WriteRegistroEAD(arquivo);
    const QByteArray assinado = test::leBytes(arquivo);
    ASSERT_TRUE(assinado.startsWith(conteudo));
    const QByteArray linha = assinado.mid(conteudo.size());
    // EAD, 256 signature characters and CRLF: 261 bytes.
    ASSERT_EQ(linha.size(), 3 + 256 + 2);
    EXPECT_TRUE(linha.startsWith("EAD"));
    EXPECT_TRUE(linha.endsWith("\r\n"));
    EXPECT_TRUE(test::assinaturaConfere(conteudo, linha.mid(3, 256), test::ScratchDir().path()));
    // One extra byte has to make the check fail, which shows that assinaturaConfere can reject and
    // that the success above means something.
    EXPECT_FALSE(test::assinaturaConfere(conteudo + "x", linha.mid(3, 256), test::ScratchDir().path()));
    test::semArquivosDaChave(pasta.path());
}

TEST(ListaECFsAutorizados, EachPrinterIsItsBrandAndSerialOf60CharactersEncoded)
{
    const QString serie65 = QStringLiteral("BE0910101000112001550123456789012345678901234567890123456789ABCDE");
    ASSERT_EQ(serie65.size(), 65);
    // One encoded blank, the unit that the padding is compared with at the end.
    const QString branco = CriptografiaKelmo(QStringLiteral(" "), true);
    struct Caso
    {
        ECFAutorizado ecf;
        QString marca;
        QString serie;
    };
    const Caso casos[] = {
        // A serial of 65 characters is cut to 60; a brand of 3 gets 57 blanks.
        {{QStringLiteral("BEM"), serie65}, QStringLiteral("BEM") + QString(57, u' '), serie65.left(60)},
        // Trimmed first; small letters as capitals.
        {{QStringLiteral("  Epson "), QStringLiteral(" ep-0001/a ")}, QStringLiteral("EPSON").leftJustified(60),
         QStringLiteral("EP-0001/A").leftJustified(60)},
        {{QString(), QString()}, QString(60, u' '), QString(60, u' ')},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ecf.marca.toStdString());
        const QString linha = LinhaECFAutorizado(c.ecf);
        // Brand and serial take 60 characters each and every character is encoded as two, so 2 x
        // 60 x 2 = 240, with the serial starting at 120.
        ASSERT_EQ(linha.size(), 240);
        EXPECT_EQ(CriptografiaKelmo(linha.left(120), false), c.marca);
        EXPECT_EQ(CriptografiaKelmo(linha.mid(120), false), c.serie);
    }
    // BEM fills the first 6 encoded characters and its 57 blanks the next 114, up to 120. Each
    // blank encodes alike, whatever its position.
    EXPECT_EQ(LinhaECFAutorizado(casos[0].ecf).mid(6, 114), branco.repeated(57));
}

TEST(ListaECFsAutorizados, TheFileHasOneLinePerPrinterAndNoPrinterGivesAnEmptyFile)
{
    test::ScratchDir pasta;
    const std::vector<ECFAutorizado> ecfs{{QStringLiteral("BEMATECH"), QStringLiteral("BE0123")},
                                          {QStringLiteral("EPSON"), QStringLiteral("EP0456")}};
    GravaListaECFs(pasta.path(), ecfs);
    const QList<QByteArray> linhas = linhasCRLF(test::leBytes(pasta.path(ArquivoECFsAutorizados)));
    ASSERT_EQ(linhas.size(), 2);
    // The lines keep the order of the vector.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(QString::fromLatin1(linhas[i]), LinhaECFAutorizado(ecfs[i]));

    // Written over the two-line list above, so an empty vector has to clear the old lines and
    // still leave a file.
    GravaListaECFs(pasta.path(), {});
    EXPECT_TRUE(QFile::exists(pasta.path(ArquivoECFsAutorizados)));
    EXPECT_EQ(test::leBytes(pasta.path(ArquivoECFsAutorizados)), QByteArray());
}

} // namespace
