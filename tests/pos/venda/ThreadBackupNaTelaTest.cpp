// The sale screen's backup thread: made when the screen first shows,
// started only online under module tag 2 (which the program never sets),
// and ended, its pause cut short, when the screen closes or goes.

#include "common/configuracao/DolveroConfig.h"
#include "pos/fiscal/TThreadBackup.h"
#include "pos/principal/FormulariosPDV.h"
#include "pos/venda/TPDV.h"
#include "tests/pos/venda/TelaDeVenda.h"
#include "tests/support/ServidorFtp.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <thread>

using namespace dolvero;
using dolvero::pos::TThreadBackup;

namespace {

class ThreadBackupNaTela : public test::TelaDeVenda
{
protected:
    void SetUp() override
    {
        // A cycle that finds nothing: no database to back up, no FTP server.
        DolveroConfig ini(pasta.path());
        ini.writeString(QStringLiteral("Protocolo"), QStringLiteral("LOCAL"));
        ini.writeString(QStringLiteral("Caminho"), pasta.path(QStringLiteral("NAOEXISTE.FDB")));
        ini.writeString(QStringLiteral("ServidorFTP"), QStringLiteral("127.0.0.1"));
        ini.writeInteger(QStringLiteral("PortaFTP"), test::ServidorFtp::portaFechada());
    }

    // The screen shown as the start-up shows it, with the module tag set
    // before, as the fiscal module's setter would set it.
    void abreTelaNoModulo(int tag)
    {
        pos::RegistraFormulariosPDV();
        pdv = std::make_unique<pos::TPDV>(dm);
        pdv->DefineModulo(tag);
        pdv->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(pdv->TelaPronta);
        ASSERT_TRUE(pdv->ThreadBackup);
    }

    void esperaPausa() const
    {
        while (pdv->ThreadBackup->estado() != TThreadBackup::Estado::Pausa)
            std::this_thread::yield();
    }
};

TEST_F(ThreadBackupNaTela, OutsideTag2OnlineTheThreadIsMadeButNeverStarted)
{
    const struct
    {
        const char *caso;
        int tag;
        bool offline;
    } casos[] = {
        {"as delivered: tag 0", 0, false},
        {"pre-sale module", 1, false},
        {"tag 2 offline", 2, true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        dm.ModoOffline = caso.offline;
        abreTelaNoModulo(caso.tag);
        EXPECT_EQ(pdv->ThreadBackup->estado(), TThreadBackup::Estado::Suspensa);
        pdv->close();
        EXPECT_FALSE(pdv->ThreadBackup);
        pdv.reset();
    }
    dm.ModoOffline = false;
}

TEST_F(ThreadBackupNaTela, UnderTag2OnlineItRunsAndClosingOrDeletingTheScreenCutsItsPauseShort)
{
    abreTelaNoModulo(2);
    esperaPausa();
    // The pause is twenty minutes: the close returns because it was cut.
    pdv->close();
    EXPECT_FALSE(pdv->ThreadBackup);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    pdv.reset();

    // The end of the program (SIGTERM) deletes the screen without closing it.
    abreTelaNoModulo(2);
    esperaPausa();
    pdv.reset();
}

} // namespace
