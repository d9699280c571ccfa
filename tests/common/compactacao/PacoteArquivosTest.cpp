// ".PC" packages: a sound one unpacks exactly, into a folder made for it;
// every malformed one is refused with its reason and leaves the folder (and
// everything beside it) as it was.

#include "common/compactacao/Compactacao.h"
#include "common/compactacao/DescompactaPacote.h"
#include "tests/support/Compactados.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <gtest/gtest.h>

using namespace dolvero;

namespace {

using test::int32;

// One entry as written: the name's length, the name, the size, the stream.
QByteArray entrada(const QByteArray &nome, const QByteArray &conteudo)
{
    return int32(qint32(nome.size())) + nome + int32(qint32(conteudo.size())) + test::zlibDe(conteudo);
}

QByteArray conteudoMisto(int linhas)
{
    QByteArray dados;
    for (int i = 0; i < linhas; ++i)
        dados += "<xs:element name=\"campo" + QByteArray::number(i % 13) + "\"/>\n";
    for (int i = 0; i < 700; ++i)
        dados += char((i * 7919) % 251);
    return dados;
}

// Every file under the folder (hidden ones and those in subfolders too),
// by relative path, with its bytes.
QMap<QString, QByteArray> conteudo(const QString &pasta)
{
    QMap<QString, QByteArray> arquivos;
    QDirIterator it(pasta, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = QDir(pasta).relativeFilePath(caminho);
        arquivos.insert(relativo, it.fileInfo().isDir() ? QByteArray("<pasta>") : test::readBytes(caminho));
    }
    return arquivos;
}

// The package's unpacking: empty when it unpacked, else the refusal's text.
QString recusa(const QString &pacote, const QString &pasta)
{
    try {
        descompactaPacote(pacote, pasta);
        return {};
    } catch (const ErroCompactacao &erro) {
        return QString::fromUtf8(erro.what());
    }
}

const QByteArray Nome1 = "um.txt";
const QByteArray Nome2 = ".d";

class PacoteTest : public ::testing::Test
{
protected:
    PacoteTest()
    {
        QDir().mkpath(destino);
        test::writeBytes(destino + QStringLiteral("/um.txt"), "versão anterior");
        test::writeBytes(destino + QStringLiteral("/outro.txt"), "fica");
    }

    QString grava(const QByteArray &bytes)
    {
        test::writeBytes(pacote, bytes);
        return pacote;
    }

    test::ScratchDir pasta;
    const QString destino = pasta.path(QStringLiteral("destino"));
    const QString pacote = pasta.path(QStringLiteral("Schemas.PC"));
    const QByteArray conteudo1 = conteudoMisto(400);
    const QByteArray conteudo2 = "segundo";
    // Two entries: its header fields are those the sweep changes.
    const QByteArray valido = int32(2) + entrada(Nome1, conteudo1) + entrada(Nome2, conteudo2);
};

TEST_F(PacoteTest, ASoundPackageReplacesItsFilesLeavesTheOthersAndNoStagingBehind)
{
    EXPECT_EQ(descompactaPacote(grava(valido), destino), (QStringList{QStringLiteral("um.txt"), QStringLiteral(".d")}));
    const QMap<QString, QByteArray> esperado{{QStringLiteral("um.txt"), conteudo1},
                                              {QStringLiteral(".d"), conteudo2},
                                              {QStringLiteral("outro.txt"), "fica"}};
    EXPECT_EQ(conteudo(destino), esperado);

    // Into folders that do not exist yet; zero entries make the folder alone.
    const QString novo = pasta.path(QStringLiteral("a/b/Schemas"));
    EXPECT_EQ(descompactaPacote(grava(valido), novo).size(), 2);
    EXPECT_EQ(conteudo(novo).value(QStringLiteral("um.txt")), conteudo1);
    const QString vazio = pasta.path(QStringLiteral("c/Vazio"));
    EXPECT_TRUE(descompactaPacote(grava(int32(0)), vazio).isEmpty());
    EXPECT_TRUE(QFileInfo(vazio).isDir());
    EXPECT_TRUE(conteudo(vazio).isEmpty());
}

TEST_F(PacoteTest, AMalformedPackageIsRefusedWithItsReasonAndChangesNothing)
{
    const QByteArray stream = test::zlibDe("0123456789");
    const QByteArray bom = entrada("a.xsd", "conteudo");
    struct Caso
    {
        const char *descricao;
        QByteArray bytes;
        const char *motivo;
    };
    const Caso casos[] = {
        {"empty file", QByteArray(), "termina antes do número de arquivos"},
        {"count cut", int32(1).left(3), "termina antes do número de arquivos"},
        {"negative count", int32(-1) + bom, "número de arquivos inválido (-1)"},
        {"count above the entries", int32(2) + bom, "termina antes do nome do 2º arquivo"},
        {"count below the entries", int32(1) + bom + bom, "há dados após o último arquivo"},
        {"zero count with an entry", int32(0) + bom, "há dados após o último arquivo"},
        {"name length cut", int32(1) + int32(5).left(2), "termina antes do nome do 1º arquivo"},
        {"negative name length", int32(1) + int32(-3) + "abc", "tamanho de nome inválido (-3)"},
        {"huge name length", int32(1) + int32(1 << 30) + "abc", "tamanho de nome inválido (1073741824)"},
        {"name cut", int32(1) + int32(10) + "abc", "termina antes do fim do nome do 1º arquivo"},
        {"../x", int32(1) + entrada("../x", "x"), "nome de arquivo inválido: \"../x\""},
        {"/x", int32(1) + entrada("/x", "x"), "nome de arquivo inválido: \"/x\""},
        {"a/b", int32(1) + entrada("a/b", "x"), "nome de arquivo inválido: \"a/b\""},
        {"a\\b", int32(1) + entrada("a\\b", "x"), "nome de arquivo inválido: \"a\\b\""},
        {"empty name", int32(1) + entrada("", "x"), "nome de arquivo inválido: \"\""},
        {"..", int32(1) + entrada("..", "x"), "nome de arquivo inválido: \"..\""},
        {"control character", int32(1) + entrada(QByteArray("a\0b", 3), "x"), "nome de arquivo inválido"},
        {"size cut", int32(1) + int32(5) + "a.xsd" + int32(10).left(1), "termina antes do tamanho do arquivo a.xsd"},
        {"negative size", int32(1) + int32(5) + "a.xsd" + int32(-10) + stream, "tamanho inválido (-10)"},
        {"size above the bound", int32(1) + int32(5) + "a.xsd" + int32(qint32(TamanhoMaximoArquivoPacote + 1)) + stream,
         "tamanho inválido (1073741825)"},
        {"stream cut", int32(1) + int32(5) + "a.xsd" + int32(10) + stream.left(stream.size() - 3),
         "a.xsd do pacote Schemas.PC está corrompido ou incompleto"},
        {"stream missing", int32(1) + int32(5) + "a.xsd" + int32(10), "está corrompido ou incompleto"},
        {"not a stream", int32(1) + int32(5) + "a.xsd" + int32(10) + "0123456789", "está corrompido ou incompleto"},
        {"one byte more", int32(1) + int32(5) + "a.xsd" + int32(9) + stream,
         "descompacta em mais do que os 9 bytes informados"},
        {"one byte less", int32(1) + int32(5) + "a.xsd" + int32(11) + stream,
         "descompacta em 10 bytes, e não nos 11 bytes informados"},
        // A good first file does not stay when the second is refused.
        {"second entry bad", int32(2) + bom + entrada("../x", "x"), "nome de arquivo inválido: \"../x\""},
    };
    grava(QByteArray());
    const QMap<QString, QByteArray> antes = conteudo(destino);
    const QMap<QString, QByteArray> ao_redor = conteudo(pasta.path());
    for (const Caso &c : casos) {
        const QString motivo = recusa(grava(c.bytes), destino);
        EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.motivo))) << c.descricao << ": " << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QStringLiteral("Schemas.PC"))) << c.descricao;
        EXPECT_EQ(conteudo(destino), antes) << c.descricao;
        // Nothing was written beside it either (the package itself aside).
        QMap<QString, QByteArray> depois = conteudo(pasta.path());
        depois[QStringLiteral("Schemas.PC")] = ao_redor.value(QStringLiteral("Schemas.PC"));
        EXPECT_EQ(depois, ao_redor) << c.descricao;

        // A folder made for a refused package goes again.
        const QString novo = pasta.path(QStringLiteral("novo/Schemas"));
        EXPECT_FALSE(recusa(pacote, novo).isEmpty()) << c.descricao;
        EXPECT_FALSE(QFileInfo::exists(pasta.path(QStringLiteral("novo")))) << c.descricao;
    }
}

// Packages that would fill the disk from a few bytes: four files of 256 MiB
// of zeros from 1 MiB, each under the bound of a file; files that together
// pass the bound of a package. Refused naming the package and the limit,
// before any of their files is written.
TEST_F(PacoteTest, APackageThatWouldInflatePastItsLimitsIsRefusedAndWritesNothing)
{
    constexpr qint32 MiB = 1 << 20;
    const QByteArray zeros = test::zlibDeZeros(256 * MiB);
    QByteArray bomba = int32(4);
    for (const char *nome : {"a.xsd", "b.xsd", "c.xsd", "d.xsd"})
        bomba += int32(5) + nome + int32(256 * MiB) + zeros;
    ASSERT_LT(bomba.size(), 2 * MiB);
    // 2 MiB that do not compress, then 300 MiB: 151 times the package.
    const QByteArray grande = int32(2) + entrada("um.bin", test::programaFalso(2 * MiB, 1)) + int32(5) + "b.xsd" +
                              int32(300 * MiB) + test::zlibDe("x");
    const struct
    {
        const char *descricao;
        QByteArray bytes;
        const char *motivo;
    } casos[] = {
        {"four times 256 MiB of zeros", bomba, "O arquivo Schemas.PC foi recusado: descompactado, ele passaria de 200 vezes o seu tamanho."},
        {"302 MiB in all", grande, "O arquivo Schemas.PC foi recusado: descompactado, ele passaria de 256 MiB."},
    };
    const QMap<QString, QByteArray> antes = conteudo(destino);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.descricao);
        grava(c.bytes);
        const QMap<QString, QByteArray> ao_redor = conteudo(pasta.path());
        EXPECT_EQ(recusa(pacote, destino), QString::fromUtf8(c.motivo));
        EXPECT_EQ(conteudo(destino), antes);
        EXPECT_EQ(conteudo(pasta.path()), ao_redor);
        EXPECT_EQ(recusa(pacote, pasta.path(QStringLiteral("novo/Schemas"))), QString::fromUtf8(c.motivo));
        EXPECT_FALSE(QFileInfo::exists(pasta.path(QStringLiteral("novo"))));
    }
}

// Every truncation, and every other value of every byte of the header
// fields (count, name lengths, names, sizes): the package either unpacks
// exactly what its header now says, or is refused leaving the folder as it
// was.
TEST_F(PacoteTest, EveryTruncationAndEveryChangedHeaderByteUnpacksExactlyOrIsRefused)
{
    // Every package in a file of its own: a file cut and written again costs
    // a flush to the disk on some file systems.
    const QString pacotes = pasta.path(QStringLiteral("pacotes"));
    QDir().mkpath(pacotes);
    int numero = 0;
    const auto recusaDe = [&](const QByteArray &bytes) {
        const QString arquivo = pacotes + QStringLiteral("/%1.PC").arg(++numero);
        test::writeBytes(arquivo, bytes);
        const QString motivo = recusa(arquivo, destino);
        QFile::remove(arquivo);
        return motivo;
    };
    QFile::remove(destino + QStringLiteral("/um.txt"));
    const QMap<QString, QByteArray> antes = conteudo(destino);
    for (qsizetype tamanho = 0; tamanho < valido.size(); ++tamanho) {
        const QString motivo = recusaDe(valido.left(tamanho));
        ASSERT_FALSE(motivo.isEmpty()) << "cut at " << tamanho;
        ASSERT_EQ(conteudo(destino), antes) << "cut at " << tamanho;
    }

    // Where the header fields stand: [início, fim) and whether it is a name.
    const qsizetype inicio2 = 4 + entrada(Nome1, conteudo1).size();
    struct Campo
    {
        qsizetype inicio, fim;
        int nome; // 0: not a name; 1 or 2: the entry whose name it is
    };
    const Campo campos[] = {
        {0, 4, 0},
        {4, 8, 0},
        {8, 8 + Nome1.size(), 1},
        {8 + Nome1.size(), 12 + Nome1.size(), 0},
        {inicio2, inicio2 + 4, 0},
        {inicio2 + 4, inicio2 + 4 + Nome2.size(), 2},
        {inicio2 + 4 + Nome2.size(), inicio2 + 8 + Nome2.size(), 0},
    };
    const auto nomeValido = [](const QByteArray &nome) {
        return !nome.isEmpty() && nome != "." && nome != ".." &&
               std::none_of(nome.cbegin(), nome.cend(), [](char c) {
                   return c == '/' || c == '\\' || uchar(c) < 0x20 || uchar(c) == 0x7F;
               });
    };
    int desempacotados = 0;
    int recusados = 0;
    for (const Campo &campo : campos) {
        for (qsizetype i = campo.inicio; i < campo.fim; ++i) {
            for (int valor = 0; valor < 256; ++valor) {
                if (char(valor) == valido[i])
                    continue;
                QByteArray alterado = valido;
                alterado[i] = char(valor);
                const QString motivo = recusaDe(alterado);
                QByteArray nome1 = Nome1;
                QByteArray nome2 = Nome2;
                if (campo.nome == 1)
                    nome1[i - campo.inicio] = char(valor);
                if (campo.nome == 2)
                    nome2[i - campo.inicio] = char(valor);
                if (campo.nome != 0 && nomeValido(campo.nome == 1 ? nome1 : nome2)) {
                    ASSERT_TRUE(motivo.isEmpty()) << "byte " << i << " = " << valor << ": " << motivo.toStdString();
                    QMap<QString, QByteArray> esperado = antes;
                    esperado.insert(QString::fromLatin1(nome1), conteudo1);
                    esperado.insert(QString::fromLatin1(nome2), conteudo2);
                    ASSERT_EQ(conteudo(destino), esperado) << "byte " << i << " = " << valor;
                    QFile::remove(destino + QLatin1Char('/') + QString::fromLatin1(nome1));
                    QFile::remove(destino + QLatin1Char('/') + QString::fromLatin1(nome2));
                    ++desempacotados;
                } else {
                    ASSERT_FALSE(motivo.isEmpty()) << "byte " << i << " = " << valor;
                    ASSERT_EQ(conteudo(destino), antes) << "byte " << i << " = " << valor;
                    ++recusados;
                }
            }
        }
    }
    EXPECT_GT(desempacotados, 0);
    EXPECT_GT(recusados, 0);
}

} // namespace
