// The tool that writes DADOSKELMO.CRY and ECF.CRY for an installation.

#include "pos/servicos/VersaoPrograma.h"
#include "pos/fiscal/CriptografiaKelmo.h"
#include "tests/pos/fiscal/PastaFiscal.h"
#include "tests/support/CaminhosTeste.h"

#include <QProcessEnvironment>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// Runs the installation tool as a separate process and checks its exit code, its messages and the
// files it leaves. instalafiscal() starts it in a controlled environment and gathers the results,
// and decodificadas() turns a written .CRY file back into text. The first test also passes the
// tool's DADOSKELMO.CRY to GeraAtoCotepeAnexoX, to show that the two agree on its layout. The
// second keeps one ECF.CRY in place and checks that refused calls leave it alone. Here code 0
// means written, 1 a refused request and 2 wrong usage.
struct Execucao
{
    int codigo = -1;
    QString saida;
    QString erro;
};

Execucao instalafiscal(const QStringList &argumentos, const QString &dolveroDir = {})
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // A DOLVERO_DIR inherited from whoever runs the tests could send the tool to another folder,
    // so it is set only when the caller gives one.
    ambiente.remove(QStringLiteral("DOLVERO_DIR"));
    if (!dolveroDir.isEmpty())
        ambiente.insert(QStringLiteral("DOLVERO_DIR"), dolveroDir);
    processo.setProcessEnvironment(ambiente);
    processo.start(test::caminhoBinario(DOLVERO_INSTALAFISCAL), argumentos);
    // The exit code and the whole output can be relied on only once the process has finished.
    EXPECT_TRUE(processo.waitForFinished(30000));
    return {processo.exitCode(), QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

// The decoded lines of a .CRY file.
QStringList decodificadas(const QString &arquivo)
{
    // linhasCRLF() also checks the line ends. An empty line decodes to an empty string and keeps
    // its place, so the indexes used below hold.
    QStringList linhas;
    for (const QByteArray &linha : test::linhasCRLF(test::leBytes(arquivo)))
        linhas << CriptografiaKelmo(QString::fromLatin1(linha), false);
    return linhas;
}

TEST(InstalaFiscal, WritesDadosKelmoThatTheSaleScreenReadsAndEcfWithItsFourLines)
{
    test::ScratchDir pasta;
    // Blanks around the number and small letters are given on purpose: the file must hold
    // "LP-0042/24".
    Execucao e = instalafiscal({QStringLiteral("--pasta"), pasta.path(), QStringLiteral("dadoskelmo"),
                                QStringLiteral(" lp-0042/24 ")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_EQ(e.saida.trimmed(), pasta.path(ArquivoDadosKelmo));
    const Versao versao = versaoKelmoPDV();
    // Eight lines, the seventh empty: that is the place of the AUTENTIC.TXT digest, not known at
    // installation.
    EXPECT_EQ(decodificadas(pasta.path(ArquivoDadosKelmo)),
              (QStringList{QStringLiteral("47385162000159"), QStringLiteral("638140278053"), QStringLiteral("2051837"),
                           QStringLiteral("KELMO SYSTEM INFORMATICA LTDA"), QStringLiteral("KELMOPDV"),
                           QStringLiteral("%1.%2").arg(versao.maior).arg(versao.menor), QString(),
                           QStringLiteral("LP-0042/24")}));

    // Its contents do not matter; there only has to be a file to digest.
    test::gravaBytes(pasta.path(QStringLiteral("programa")), "programa");
    const std::optional<DadosIdentificacao> dados =
        GeraAtoCotepeAnexoX({pasta.path(), pasta.path(QStringLiteral("programa")), QString(),
                             DadosDesenvolvedor::chavePrivada()});
    // Must stop the test here, since the lines below read through the optional.
    ASSERT_TRUE(dados);
    EXPECT_EQ(dados->laudo, QStringLiteral("LP-0042/24"));
    // Index 6, empty above, now holds the digest, in capitals because the table has no small
    // letters.
    EXPECT_EQ(decodificadas(pasta.path(ArquivoDadosKelmo)).at(6), dados->md5.toUpper());

    // Without --pasta: the folder of DOLVERO_DIR.
    e = instalafiscal({QStringLiteral("ecf"), QStringLiteral("Bematech MP-4000 TH FI"), QStringLiteral("BE0910 1010"),
                       QStringLiteral("7")},
                      pasta.path());
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    // The model is put in capitals and the blank inside the serial number is kept. The fourth
    // line, "0,00", comes from the tool and not from an argument.
    EXPECT_EQ(decodificadas(pasta.path(ArquivoECF)),
              (QStringList{QStringLiteral("BEMATECH MP-4000 TH FI"), QStringLiteral("BE0910 1010"), QStringLiteral("7"),
                           QStringLiteral("0,00")}));
}

TEST(InstalaFiscal, AnExistingFileIsReplacedOnlyWhenAskedAndBadValuesAreRefused)
{
    test::ScratchDir pasta;
    const QString p = pasta.path();
    // Makes the file that the refused calls below must not change.
    ASSERT_EQ(instalafiscal({QStringLiteral("--pasta"), p, QStringLiteral("ecf"), QStringLiteral("EPSON"),
                             QStringLiteral("EP1"), QStringLiteral("3")})
                  .codigo,
              0);
    const QByteArray ecf = test::leBytes(pasta.path(ArquivoECF));

    struct Caso
    {
        QStringList argumentos;
        int codigo;
        // Only the start of the error output, which is enough for the usage text.
        QString mensagem;
    };
    // Never created, so the tool has to refuse it and not make it.
    const QString pastaNova = pasta.path(QStringLiteral("nao-existe"));
    // The first case lacks --substitui and fails because the file exists. The next four have it,
    // so only the bad value can be the reason. "BE_2" must be refused because encoding drops
    // characters outside the table: it would be stored as "BE2", another serial number. The last
    // two lack arguments or the command itself and get the usage text.
    const Caso casos[] = {
        {{QStringLiteral("--pasta"), p, QStringLiteral("ecf"), QStringLiteral("BEMATECH"), QStringLiteral("BE2"),
          QStringLiteral("4")},
         1,
         QStringLiteral("O arquivo %1 já existe: use --substitui para trocá-lo!!!").arg(pasta.path(ArquivoECF))},
        {{QStringLiteral("--pasta"), p, QStringLiteral("--substitui"), QStringLiteral("ecf"), QStringLiteral("BEMATECH"),
          QStringLiteral("BE_2"), QStringLiteral("4")},
         1,
         QStringLiteral("O número de série \"BE_2\" contém caracteres que o arquivo não aceita: use só letras, números, "
                        "espaços e os sinais / . - = ,!!!")},
        {{QStringLiteral("--pasta"), p, QStringLiteral("--substitui"), QStringLiteral("ecf"), QStringLiteral("BEMATECH"),
          QStringLiteral("BE2"), QStringLiteral("quatro")},
         1, QStringLiteral("O número do caixa \"quatro\" não é um número!!!")},
        {{QStringLiteral("--pasta"), p, QStringLiteral("--substitui"), QStringLiteral("ecf"), QStringLiteral(" "),
          QStringLiteral("BE2"), QStringLiteral("4")},
         1, QStringLiteral("O modelo da impressora não pode ficar em branco!!!")},
        {{QStringLiteral("--pasta"), p, QStringLiteral("--substitui"), QStringLiteral("ecf"), QStringLiteral("BEMATECH"),
          QStringLiteral("BE2"), QStringLiteral("0")},
         1, QStringLiteral("O número do caixa deve ser maior que zero!!!")},
        {{QStringLiteral("--pasta"), p, QStringLiteral("dadoskelmo"), QString()}, 1,
         QStringLiteral("O número do laudo não pode ficar em branco!!!")},
        {{QStringLiteral("--pasta"), pastaNova, QStringLiteral("dadoskelmo"), QStringLiteral("LP1")}, 1,
         QStringLiteral("A pasta %1 não existe!!!").arg(pastaNova)},
        {{QStringLiteral("--pasta"), p, QStringLiteral("ecf"), QStringLiteral("BEMATECH")}, 2, QStringLiteral("Uso:")},
        {{QStringLiteral("--pasta"), p}, 2, QStringLiteral("Uso:")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.argumentos.join(u' ').toStdString());
        const Execucao e = instalafiscal(c.argumentos);
        EXPECT_EQ(e.codigo, c.codigo);
        EXPECT_TRUE(e.erro.startsWith(c.mensagem)) << e.erro.toStdString();
        // Checked after each case, as they all share the folder: even with --substitui, a bad
        // value must be found before the old file is touched.
        EXPECT_EQ(test::leBytes(pasta.path(ArquivoECF)), ecf);
        // Neither the blank laudo nor any other case may leave this file behind.
        EXPECT_FALSE(QFile::exists(pasta.path(ArquivoDadosKelmo)));
    }

    // The counterpart of the refusals: the same option with good values does replace the file.
    const Execucao e = instalafiscal({QStringLiteral("--pasta"), p, QStringLiteral("--substitui"), QStringLiteral("ecf"),
                                      QStringLiteral("BEMATECH"), QStringLiteral("BE2"), QStringLiteral("4")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    // Only the three lines that come from the arguments; the first test covers the fourth.
    EXPECT_EQ(decodificadas(pasta.path(ArquivoECF)).mid(0, 3),
              (QStringList{QStringLiteral("BEMATECH"), QStringLiteral("BE2"), QStringLiteral("4")}));
}

} // namespace
