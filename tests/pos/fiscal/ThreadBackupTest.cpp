// The backup thread against an FTP server on 127.0.0.1 over the folder
// where the database engine writes the terminal's backup: which backup a
// cycle fetches, that only a whole backup that restores into a database
// that opens replaces the local copy, and that terminating the thread cuts
// its twenty-minute pause short.

#include "common/configuracao/DolveroConfig.h"
#include "common/fb/Attachment.h"
#include "common/fb/Services.h"
#include "common/fb/Transaction.h"
#include "pos/fiscal/TThreadBackup.h"
#include "pos/offline/ModoOffline.h"
#include "tests/support/PastaDoPrograma.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

using namespace dolvero;
using dolvero::pos::TThreadBackup;
using dolvero::test::DbMode;

namespace {

constexpr int CaixaBackup = 7;

// A checkout's folder (terminal 7) over a fresh copy of the shop database,
// with the shop's FTP server serving the folder the engine backs up into.
// The database's mark (a product's name) tells which backup a copy came
// from.
class LojaComFtp
{
public:
    explicit LojaComFtp(DbMode modo) : pasta(modo)
    {
        if (modo == DbMode::Server) {
            // A folder the server's own user writes into.
            ftp_ = qEnvironmentVariable("DOLVERO_TEST_SERVER_DIR", QStringLiteral("/tmp")) + QLatin1Char('/') +
                   test::uniqueDatabaseName(QStringLiteral("ftp"));
        } else {
            ftp_ = local_.path(QStringLiteral("ftp"));
        }
        QDir().mkpath(ftp_);
        QFile::setPermissions(ftp_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        iniciaFtp(QStringLiteral("elradfmw"));
        DolveroConfig ini = pasta.config();
        ini.writeString(QStringLiteral("ServidorFTP"), QStringLiteral("127.0.0.1"));
        ini.writeString(QStringLiteral("SenhaFTP"), QStringLiteral("segredo"));
        ini.writeString(QStringLiteral("CaminhoFTP"), ftp_);
        marca(QStringLiteral("SERVIDOR"));
    }

    ~LojaComFtp()
    {
        servidor_.reset();
        QDir(ftp_).removeRecursively();
    }

    // The FTP server again, with pyftpdlib's permissions ("el": it lists
    // but gives no file).
    void iniciaFtp(const QString &permissoes)
    {
        servidor_.reset();
        servidor_.emplace(ftp_, test::ServidorFtp::Opcoes{QStringLiteral("kelmosystem"), QStringLiteral("segredo"),
                                                          permissoes});
        pasta.config().writeInteger(QStringLiteral("PortaFTP"), servidor_->porta);
    }
    bool ftpNoAr() const { return servidor_ && servidor_->porta > 0; }
    QStringList logins() const { return servidor_->logins(); }

    QString ftp(const QString &nome) const { return ftp_ + QLatin1Char('/') + nome; }
    QString local(const QString &nome) const { return pasta.pasta() + nome; }

    void marca(const QString &texto) const
    {
        pasta.db().execute(QStringLiteral("UPDATE OR INSERT INTO PRODUTOS (CODIGO, PRODUTO) VALUES ('MARCA', ?) "
                                          "MATCHING (CODIGO)"),
                           {texto});
    }

    // A backup of the database with the mark, made by this process's engine
    // (embedded copies only).
    QByteArray backupCom(const QString &texto) const
    {
        marca(texto);
        const QString arquivo = local_.path(QStringLiteral("feito.fbk"));
        QFile::remove(arquivo);
        fb::Services(pasta.db().adminParams()).backup(pasta.db().adminParams().path, arquivo);
        return test::readBytes(arquivo);
    }

    // The backup as a file of the FTP folder, modified at that time.
    void poeNoFtp(const QString &nome, const QByteArray &conteudo, const QDateTime &modificacao) const
    {
        test::writeBytes(ftp(nome), conteudo);
        QFile arquivo(ftp(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
        ASSERT_TRUE(arquivo.setFileTime(modificacao, QFileDevice::FileModificationTime));
    }

    // The local copy as a restore of that backup, and the copy in use
    // beside it.
    void copiasLocais(const QByteArray &backup) const
    {
        test::writeBytes(local_.path(QStringLiteral("copia.fbk")), backup);
        fb::ConnectParams motorLocal;
        motorLocal.password = QStringLiteral("x");
        fb::Services(motorLocal).restore(local_.path(QStringLiteral("copia.fbk")), local(pos::BDOffline), false);
        test::writeBytes(local(pos::BDOfflineAtivo), "a copia em uso");
    }

    // The mark of a database file of the checkout's folder.
    QString marcaDe(const QString &nome) const
    {
        fb::ConnectParams parametros;
        parametros.path = local(nome);
        parametros.password = QStringLiteral("x");
        fb::Attachment conexao = fb::Attachment::connect(parametros);
        fb::Transaction leitura(conexao, fb::TransactionOptions::reading());
        const std::vector<fb::Row> linhas =
            conexao.query(leitura, QStringLiteral("SELECT PRODUTO FROM PRODUTOS WHERE CODIGO = 'MARCA'"));
        leitura.commit();
        conexao.disconnect();
        return linhas.empty() ? QString() : linhas.front().string(QStringLiteral("PRODUTO"));
    }

    // Only backups put in the FTP folder by the test: the server's own
    // backup fails (the database named does not exist).
    void semBackupDoServidor() const
    {
        pasta.config().writeString(QStringLiteral("Caminho"), local(QStringLiteral("NAOEXISTE.FDB")));
    }

    std::unique_ptr<TThreadBackup> thread() const
    {
        return std::make_unique<TThreadBackup>(pasta.pasta(), CaixaBackup, pasta.db().adminParams().password);
    }

    test::PastaDoPrograma pasta;

private:
    test::ScratchDir local_;
    QString ftp_;
    std::optional<test::ServidorFtp> servidor_;
};

const QDateTime MeioDia(QDate(2024, 5, 10), QTime(12, 0), QTimeZone::utc());

class BackupDoTerminal : public ::testing::TestWithParam<DbMode>
{
};

TEST_P(BackupDoTerminal, TheTerminalsOwnBackupIsMadeFetchedAndRestoredOverTheLocalCopy)
{
    DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
    LojaComFtp loja(GetParam());
    ASSERT_TRUE(loja.ftpNoAr()) << "python3-pyftpdlib is needed (setup.sh test installs it)";
    {
        LojaComFtp antiga(DbMode::Embedded);
        loja.copiasLocais(antiga.backupCom(QStringLiteral("ANTIGA")));
        // Another terminal's backup, newer, and this terminal's from an
        // earlier cycle, which the server's new one replaces.
        loja.poeNoFtp(QStringLiteral("BDOFFLINE_8.FBK"), antiga.backupCom(QStringLiteral("CAIXA 8")), MeioDia.addDays(1));
        loja.poeNoFtp(TThreadBackup::NomeBackup(CaixaBackup), "um backup antigo", MeioDia);
    }
    // What an interrupted restore left: it goes first.
    test::writeBytes(loja.local(TThreadBackup::Restauracao), "meia restauracao");
    loja.marca(QStringLiteral("SERVIDOR"));

    EXPECT_TRUE(loja.thread()->Ciclo());

    EXPECT_EQ(loja.marcaDe(pos::BDOffline), QStringLiteral("SERVIDOR"));
    EXPECT_FALSE(QFile::exists(loja.local(TThreadBackup::Restauracao)));
    EXPECT_EQ(test::readBytes(loja.local(pos::BDOfflineAtivo)), QByteArray("a copia em uso"));
    EXPECT_TRUE(QFile::exists(loja.ftp(QStringLiteral("BDOFFLINE_7.FBK"))));
    EXPECT_GT(QFileInfo(loja.ftp(QStringLiteral("BDOFFLINE_7.FBK"))).size(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Modes, BackupDoTerminal, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

TEST(BackupMaisRecente, WithoutTheTerminalsOwnTheFbkFileModifiedLastIsRestored)
{
    LojaComFtp loja(DbMode::Embedded);
    ASSERT_TRUE(loja.ftpNoAr());
    loja.semBackupDoServidor();
    const QByteArray a = loja.backupCom(QStringLiteral("A"));
    const QByteArray b = loja.backupCom(QStringLiteral("B"));
    loja.copiasLocais(loja.backupCom(QStringLiteral("ANTIGA")));
    // Newer still, but not backups: a file of another extension, a folder.
    loja.poeNoFtp(QStringLiteral("notas.txt"), "texto", MeioDia.addDays(2));
    QDir().mkpath(loja.ftp(QStringLiteral("pasta.FBK")));

    const struct
    {
        const char *caso;
        QDateTime horaA;
        QDateTime horaB;
        const char *restaurada;
    } casos[] = {
        {"b.fbk an hour later", MeioDia, MeioDia.addSecs(3600), "B"},
        {"a.FBK an hour later", MeioDia.addSecs(3600), MeioDia, "A"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        loja.poeNoFtp(QStringLiteral("a.FBK"), a, caso.horaA);
        loja.poeNoFtp(QStringLiteral("b.fbk"), b, caso.horaB);
        EXPECT_TRUE(loja.thread()->Ciclo());
        EXPECT_EQ(loja.marcaDe(pos::BDOffline), QLatin1String(caso.restaurada));
        EXPECT_EQ(test::readBytes(loja.local(pos::BDOfflineAtivo)), QByteArray("a copia em uso"));
    }
}

TEST(BackupSemCopia, AnEmptyFolderAFailedFetchOrATruncatedBackupLeaveTheLocalCopyAsItWas)
{
    LojaComFtp loja(DbMode::Embedded);
    ASSERT_TRUE(loja.ftpNoAr());
    loja.semBackupDoServidor();
    const QByteArray nova = loja.backupCom(QStringLiteral("NOVA"));
    loja.copiasLocais(loja.backupCom(QStringLiteral("ANTIGA")));
    const QByteArray copia = test::readBytes(loja.local(pos::BDOffline));
    // A whole backup of another time beside the program, which a failed
    // fetch must not restore either.
    const QByteArray velha = loja.backupCom(QStringLiteral("VELHA"));

    const struct
    {
        const char *caso;
        const char *permissoes;
        QByteArray noFtp; // empty: nothing
    } casos[] = {
        {"empty folder", "elradfmw", {}},
        {"fetch refused", "el", nova},
        {"truncated backup", "elradfmw", nova.left(nova.size() / 2)},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        loja.iniciaFtp(QLatin1String(caso.permissoes));
        ASSERT_TRUE(loja.ftpNoAr());
        QFile::remove(loja.ftp(QStringLiteral("x.FBK")));
        if (!caso.noFtp.isEmpty())
            loja.poeNoFtp(QStringLiteral("x.FBK"), caso.noFtp, MeioDia);
        test::writeBytes(loja.local(TThreadBackup::BackupLocal), velha);

        EXPECT_FALSE(loja.thread()->Ciclo());

        EXPECT_TRUE(test::readBytes(loja.local(pos::BDOffline)) == copia);
        EXPECT_FALSE(QFile::exists(loja.local(TThreadBackup::Restauracao)));
        EXPECT_EQ(test::readBytes(loja.local(pos::BDOfflineAtivo)), QByteArray("a copia em uso"));
    }
    EXPECT_EQ(loja.marcaDe(pos::BDOffline), QStringLiteral("ANTIGA"));
}

TEST(VidaDaThread, ItWaitsForResumeRunsACycleAndTerminateCutsItsPauseShort)
{
    LojaComFtp loja(DbMode::Embedded);
    ASSERT_TRUE(loja.ftpNoAr());
    loja.semBackupDoServidor();
    std::unique_ptr<TThreadBackup> thread = loja.thread();
    EXPECT_EQ(thread->estado(), TThreadBackup::Estado::Suspensa);

    thread->Resume();
    while (thread->estado() != TThreadBackup::Estado::Pausa)
        std::this_thread::yield();
    // One cycle: the backup's FTP step and the cycle's listing logged in.
    EXPECT_EQ(loja.logins().size(), 2);
    thread->Terminate();
    EXPECT_EQ(thread->estado(), TThreadBackup::Estado::Encerrada);
    EXPECT_TRUE(thread->Terminated());
    thread->Resume();
    EXPECT_EQ(thread->estado(), TThreadBackup::Estado::Encerrada);
    EXPECT_EQ(loja.logins().size(), 2);
}

} // namespace
