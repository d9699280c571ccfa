// The identification files when their writing is cut short: a write that
// fails, and a checkout killed while it writes them (SIGKILL). Each file is
// always either the old one or the new one, whole.

#include "pos/fiscal/CriptografiaKelmo.h"
#include "tests/pos/fiscal/ListasECF.h"
#include "tests/pos/fiscal/PastaFiscal.h"
#include "tests/support/CaminhosTeste.h"

#include <QDir>
#include <QSet>

#include <chrono>
#include <random>
#include <thread>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// Checks that cutting a write short leaves each identification file wholly old or wholly new. The
// fixture makes reference bytes in this process, in a folder of their own, and the tests compare
// them with what a separate writer program leaves in the fixture's folder. One test caps the size
// of the files the writer may make, the other kills it over and over. Both sides must use the same
// program paths, starting DADOSKELMO.CRY and list numbers, or the byte comparisons mean nothing.
class GravacaoInterrompida : public test::PastaFiscal
{
protected:
    // Each character encodes to two, so "LINHA ADICIONAL 0" takes 34 bytes plus CR LF, 36 in all.
    // Ten such lines and fifty of 38 bytes add 2260 bytes, which alone exceeds the 1500-byte limit
    // used below.
    GravacaoInterrompida()
    {
        // Lines after the eighth, which the program keeps: DADOSKELMO.CRY
        // becomes larger than AUTENTIC.TXT.
        for (int i = 0; i < 60; ++i)
            dadosOriginais += CriptografiaKelmo(QStringLiteral("LINHA ADICIONAL %1").arg(i), true).toLatin1() + "\r\n";
        // Replaces the file the base constructor wrote. dadosOriginais must stay equal to it,
        // because esperados() starts from those bytes.
        test::gravaBytes(caminho(ArquivoDadosKelmo), dadosOriginais);
        // Different contents from KelmoPDV, so the digest in AUTENTIC.TXT differs as well as the
        // name.
        test::gravaBytes(caminho(QStringLiteral("KelmoPDV-B")), "o outro programa");
    }

    // The three files as a run naming `programa` (KelmoPDV or KelmoPDV-B)
    // and writing list `lista` leaves them, made in a folder of their own.
    struct Arquivos
    {
        QByteArray autentic;
        QByteArray dadosKelmo;
        QByteArray lista;
    };
    Arquivos esperados(const QString &programa, int lista) const
    {
        test::ScratchDir outra;
        test::gravaBytes(outra.path(ArquivoDadosKelmo), dadosOriginais);
        // The program is named by its path in the fixture's folder, not in `outra`, as the writer
        // program is given it.
        EXPECT_TRUE(GeraAtoCotepeAnexoX({outra.path(), caminho(programa), QString(), DadosDesenvolvedor::chavePrivada()}));
        GravaListaECFs(outra.path(), test::listaECFs(lista));
        return {test::leBytes(outra.path(ArquivoAutentic)), test::leBytes(outra.path(ArquivoDadosKelmo)),
                test::leBytes(outra.path(ArquivoECFsAutorizados))};
    }
    // leBytes() records a failure for a file it cannot open, so a file that vanished is caught
    // here too.
    Arquivos atuais() const
    {
        return {test::leBytes(caminho(ArquivoAutentic)), test::leBytes(caminho(ArquivoDadosKelmo)),
                test::leBytes(caminho(ArquivoECFsAutorizados))};
    }

    // Sorted by name, so that listings taken before and after a run can be compared directly.
    QStringList nomes() const { return QDir(pasta.path()).entryList(QDir::Files, QDir::Name); }

    static QString escritor() { return test::caminhoBinario(DOLVERO_ESCRITOR_IDENTIFICACAO); }
};

TEST_F(GravacaoInterrompida, AWriteThatFailsLeavesTheOldFileWhole)
{
    const Arquivos velhos = esperados(QStringLiteral("KelmoPDV"), 0);
    const Arquivos novos = esperados(QStringLiteral("KelmoPDV-B"), 1);
    ASSERT_NE(velhos.autentic, novos.autentic);
    // The 1500-byte limit must lie above AUTENTIC.TXT and below the other two, or the second case
    // would not fail where it should. The list has eight lines of 240 characters plus CR LF, 1936
    // bytes.
    ASSERT_LT(novos.autentic.size(), 1500);
    ASSERT_GT(dadosOriginais.size(), 1500);
    ASSERT_GT(novos.lista.size(), 1500);

    struct Caso
    {
        int limite;        // bytes a file may have
        bool autenticNovo; // AUTENTIC.TXT written
        // Null when no log file is expected; the loop tests only for that.
        const char *log;
    };
    const Caso casos[] = {
        // Nothing fits: AUTENTIC.TXT fails (its error reaches the caller) and
        // DADOSKELMO.CRY is not touched; the list fails too.
        {100, false, nullptr},
        // AUTENTIC.TXT fits, DADOSKELMO.CRY does not: logged, left as it was.
        {1500, true, "DADOSKELMO.CRY"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.limite);
        // Every case starts from the old versions, whatever the case before it wrote.
        test::gravaBytes(caminho(ArquivoAutentic), velhos.autentic);
        test::gravaBytes(caminho(ArquivoDadosKelmo), velhos.dadosKelmo);
        test::gravaBytes(caminho(ArquivoECFsAutorizados), velhos.lista);
        // A log left by an earlier case would enter `antes` and hide whether this run made one.
        QFile::remove(caminho(QStringLiteral("KelmoPDV.log")));
        const QStringList antes = nomes();

        // The writer exits with 0 even when a write fails and tells the outcome in its output, so
        // ferramenta() does not fail the test here.
        const QString saida = QString::fromUtf8(test::ferramenta(
            escritor(), {QStringLiteral("limite"), QString::number(c.limite), pasta.path(), caminho(QStringLiteral("KelmoPDV-B"))}));

        // One line for each of the two calls. DADOSKELMO.CRY has none: its failure does not reach
        // the caller and shows only in the log.
        const QStringList relatos = saida.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(relatos.size(), 2) << saida.toStdString();
        if (c.autenticNovo)
            EXPECT_EQ(relatos[0], QStringLiteral("autentic: ok"));
        else
            EXPECT_TRUE(relatos[0].startsWith(QStringLiteral("autentic: Não foi possível gravar o arquivo %1: ")
                                                  .arg(caminho(ArquivoAutentic))))
                << relatos[0].toStdString();
        EXPECT_TRUE(relatos[1].startsWith(QStringLiteral("lista: Não foi possível gravar o arquivo %1: ")
                                              .arg(caminho(ArquivoECFsAutorizados))))
            << relatos[1].toStdString();

        const Arquivos depois = atuais();
        EXPECT_EQ(depois.autentic, c.autenticNovo ? novos.autentic : velhos.autentic);
        // Old even when AUTENTIC.TXT is new, since the limit stops this second write in both
        // cases.
        EXPECT_EQ(depois.dadosKelmo, velhos.dadosKelmo);
        EXPECT_EQ(depois.lista, velhos.lista);
        QStringList esperadosNomes = antes;
        if (c.log) {
            esperadosNomes << QStringLiteral("KelmoPDV.log");
            // The added name has to take its sorted place to match nomes().
            esperadosNomes.sort();
            EXPECT_TRUE(QString::fromUtf8(test::leBytes(caminho(QStringLiteral("KelmoPDV.log"))))
                            .contains(QStringLiteral("Não foi possível gravar o arquivo %1").arg(caminho(ArquivoDadosKelmo))));
        }
        // No temporary file left behind.
        EXPECT_EQ(nomes(), esperadosNomes);
    }
}

TEST_F(GravacaoInterrompida, ACheckoutKilledWhileWritingLeavesEachFileOldOrNewAndWhole)
{
    // The same pairs the writer's loop alternates: program A with list 0, program B with list 1.
    const Arquivos a = esperados(QStringLiteral("KelmoPDV"), 0);
    const Arquivos b = esperados(QStringLiteral("KelmoPDV-B"), 1);
    ASSERT_NE(a.autentic, b.autentic);
    ASSERT_NE(a.dadosKelmo, b.dadosKelmo);
    ASSERT_NE(a.lista, b.lista);
    // One set for each file, because the files are written one after another: a kill between two
    // writes may leave AUTENTIC.TXT from one round and the list from the other.
    const QSet<QByteArray> autentics{a.autentic, b.autentic};
    const QSet<QByteArray> dados{a.dadosKelmo, b.dadosKelmo};
    const QSet<QByteArray> listas{a.lista, b.lista};

    std::mt19937 sorteio(std::random_device{}());
    // The random delay spreads the kills over different moments of the writing.
    std::uniform_int_distribution<int> espera(0, 20);
    constexpr int Voltas = 30;
    QSet<QByteArray> vistos;
    for (int volta = 0; volta < Voltas; ++volta) {
        SCOPED_TRACE(volta);
        QProcess escritorAtivo;
        escritorAtivo.start(escritor(), {QStringLiteral("laco"), pasta.path(), caminho(QStringLiteral("KelmoPDV")),
                                         caminho(QStringLiteral("KelmoPDV-B"))});
        // "pronto" comes after the first whole round. Before it DADOSKELMO.CRY may still hold the
        // fixture's bytes, which are neither version.
        ASSERT_TRUE(escritorAtivo.waitForReadyRead(30000));
        ASSERT_EQ(escritorAtivo.readLine().trimmed(), "pronto");
        std::this_thread::sleep_for(std::chrono::milliseconds(espera(sorteio)));
        escritorAtivo.kill(); // SIGKILL
        ASSERT_TRUE(escritorAtivo.waitForFinished(30000));
        // A normal exit would mean the writer ended by itself and was not cut short.
        ASSERT_EQ(escritorAtivo.exitStatus(), QProcess::CrashExit);

        const Arquivos depois = atuais();
        EXPECT_TRUE(autentics.contains(depois.autentic)) << depois.autentic.size();
        EXPECT_TRUE(dados.contains(depois.dadosKelmo)) << depois.dadosKelmo.size();
        EXPECT_TRUE(listas.contains(depois.lista)) << depois.lista.size();
        vistos.insert(depois.autentic);
    }
    // Nothing was logged: every write went through.
    EXPECT_FALSE(QFile::exists(caminho(QStringLiteral("KelmoPDV.log"))));
    // Printed and not asserted, as timing decides which versions turn up.
    std::printf("[ INFO     ] %d kills; AUTENTIC.TXT seen in %lld of its 2 versions; files left: %s\n", Voltas,
                static_cast<long long>(vistos.size()), nomes().join(u' ').toUtf8().constData());
}

} // namespace
