// Compression of a whole file into one zlib stream and back: the stream is
// plain zlib at the highest level, a damaged or cut one is refused naming the
// file, and a file that would inflate past its limits is refused; nothing is
// written for a file refused.

#include "common/compactacao/Compactacao.h"
#include "tests/support/Compactados.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace dolvero;

namespace {

// Bytes that compress, and some that do not, over several blocks of 1024.
QByteArray misturaDeBytes()
{
    QByteArray dados;
    for (int i = 0; i < 3000; ++i)
        dados += QByteArray("linha de texto repetida ") + QByteArray::number(i % 7);
    for (int i = 0; i < 5000; ++i)
        dados += char((i * 7919) % 251);
    return dados;
}

TEST(Compactacao, AFileComesBackWholeAndTheStreamIsPlainZlibAtTheHighestLevel)
{
    test::ScratchDir pasta;
    for (const QByteArray &conteudo : {misturaDeBytes(), QByteArray(), QByteArray("x")}) {
        test::writeBytes(pasta.path(QStringLiteral("origem.sql")), conteudo);
        compactaArquivo(pasta.path(QStringLiteral("origem.sql")), pasta.path(QStringLiteral("origem.exp")));
        const QByteArray compactado = test::readBytes(pasta.path(QStringLiteral("origem.exp")));
        // zlib header of the highest level: 0x78 0xDA.
        ASSERT_GE(compactado.size(), 2);
        EXPECT_EQ(quint8(compactado[0]), 0x78);
        EXPECT_EQ(quint8(compactado[1]), 0xDA);

        // The other way, over an existing file that is replaced.
        test::writeBytes(pasta.path(QStringLiteral("volta.sql")), "antigo");
        descompactaArquivo(pasta.path(QStringLiteral("origem.exp")), pasta.path(QStringLiteral("volta.sql")));
        EXPECT_EQ(test::readBytes(pasta.path(QStringLiteral("volta.sql"))), conteudo) << conteudo.size();
    }
}

TEST(Compactacao, ADamagedOrCutStreamIsRefusedWithItsNameAndNothingIsWritten)
{
    test::ScratchDir pasta;
    test::writeBytes(pasta.path(QStringLiteral("origem.sql")), misturaDeBytes());
    compactaArquivo(pasta.path(QStringLiteral("origem.sql")), pasta.path(QStringLiteral("bom.exp")));
    const QByteArray bom = test::readBytes(pasta.path(QStringLiteral("bom.exp")));
    QByteArray adulterado = bom;
    adulterado[bom.size() / 2] = char(adulterado[bom.size() / 2] ^ 0x5A);

    struct Caso
    {
        const char *nome;
        QByteArray conteudo;
    };
    const Caso casos[] = {
        {"texto.exp", QByteArray("isto não é um arquivo compactado")},
        {"cortado.exp", bom.left(bom.size() - 40)},
        {"adulterado.exp", adulterado},
        {"vazio.exp", QByteArray()},
    };
    for (const Caso &c : casos) {
        const QString origem = pasta.path(QLatin1String(c.nome));
        test::writeBytes(origem, c.conteudo);
        const QString novo = pasta.path(QStringLiteral("novo.sql"));
        try {
            descompactaArquivo(origem, novo);
            ADD_FAILURE() << c.nome << " was inflated";
        } catch (const ErroCompactacao &erro) {
            EXPECT_TRUE(QString::fromUtf8(erro.what()).contains(origem)) << erro.what();
        }
        EXPECT_FALSE(QFile::exists(novo)) << c.nome;

        // An existing target keeps what it had.
        const QString existente = pasta.path(QStringLiteral("existente.sql"));
        test::writeBytes(existente, "conteudo anterior");
        EXPECT_THROW(descompactaArquivo(origem, existente), ErroCompactacao) << c.nome;
        EXPECT_EQ(test::readBytes(existente), QByteArray("conteudo anterior")) << c.nome;
    }
    EXPECT_THROW(descompactaArquivo(pasta.path(QStringLiteral("nao-existe.exp")), pasta.path(QStringLiteral("x"))),
                 ErroCompactacao);
    EXPECT_FALSE(QFile::exists(pasta.path(QStringLiteral("x"))));
}

// A file that would inflate past its limits is refused naming it and the
// limit, and nothing is written: no target, an existing one as it was, no
// temporary file beside it. The ratio is that of the bytes inflated to the
// bytes read so far, looked at past the first MiB; a file within both
// limits inflates whole.
TEST(Compactacao, AFileThatWouldInflatePastItsLimitsIsRefusedNamingItAndNothingIsWritten)
{
    test::ScratchDir pasta;
    constexpr qint64 MiB = qint64(1) << 20;
    struct Caso
    {
        const char *nome;
        QByteArray compactado;
        LimitesDescompactacao limites;
        const char *motivo; // nothing: it inflates
        qint64 tamanho = 0;  // then, to so many bytes
    };
    const Caso casos[] = {
        {"zeros.exp", test::zlibDeZeros(64 * MiB), {}, "foi recusado: descompactado, ele passaria de 200 vezes o seu tamanho."},
        {"grande.exp", test::zlibGerado(3 * MiB, test::linhasEmBranco), {2 * MiB, RazaoMaximaDescompactacao},
         "foi recusado: descompactado, ele passaria de 2 MiB."},
        {"abaixo.exp", test::zlibGerado(3 * MiB, test::linhasEmBranco), {3 * MiB, 150}, nullptr, 3 * MiB},
        {"razao.exp", test::zlibGerado(3 * MiB, test::linhasEmBranco), {3 * MiB, 50},
         "foi recusado: descompactado, ele passaria de 50 vezes o seu tamanho."},
        // Far above the ratio, but within the first MiB.
        {"brancos.exp", test::zlibGerado(MiB, [](qint64) { return QByteArray(4096, ' '); }), {}, nullptr, MiB},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString origem = pasta.path(QLatin1String(c.nome));
        test::writeBytes(origem, c.compactado);
        const QString existente = pasta.path(QStringLiteral("existente.sql"));
        test::writeBytes(existente, "conteudo anterior");
        const QStringList antes = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
        try {
            descompactaArquivo(origem, existente, c.limites);
            EXPECT_EQ(c.motivo, nullptr) << "inflated";
        } catch (const ErroCompactacao &erro) {
            ASSERT_NE(c.motivo, nullptr) << erro.what();
            EXPECT_EQ(QString::fromUtf8(erro.what()),
                      QStringLiteral("O arquivo %1 %2").arg(origem, QString::fromUtf8(c.motivo)));
            EXPECT_EQ(test::readBytes(existente), QByteArray("conteudo anterior"));
        }
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), antes);
        if (!c.motivo) {
            EXPECT_EQ(qint64(test::readBytes(existente).size()), c.tamanho);
        }
        QFile::remove(origem);
    }
}

} // namespace
