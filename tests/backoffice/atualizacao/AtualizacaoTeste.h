/*
 * Sets up a complete update for a test: a shop database, a version database, two FTP servers and
 * the configuration that points the form at them. SetUp leaves both sides at equal versions, so a
 * test publishes what should differ, calls executa and compares the returned Execucao with what
 * the database and the folders then hold. executa presses the form's button and answers its
 * messages, so no dialog waits for a user. The version database lives on the server even when the
 * shop's is embedded.
 */
#pragma once

#include "backoffice/servicos/ServidoresAtualizacao.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/atualizacao/TAtualiza.h"
#include "backoffice/atualizacao/VersoesSistema.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/IniFile.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "common/login/CredenciaisBanco.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/Compactados.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dolvero::test {

// For the names of the tests run on each engine.
inline void PrintTo(DbMode modo, std::ostream *saida)
{
    *saida << modeName(modo);
}

// One version row, as the tests write it.
struct Versoes
{
    // The defaults serve both as installed and as published, so a test sets just the fields that
    // should differ.
    std::int64_t banco = 900;
    std::array<std::int64_t, 4> retaguarda{1, 0, 0, 1};
    std::array<std::int64_t, 4> pdv{1, 0, 0, 3};
    QString md5 = QStringLiteral("MD5ANTIGO");
    QString laudo = QStringLiteral("LAUDO1");
};

inline void gravaVersoes(fb::Attachment &banco, const Versoes &v)
{
    // Emptying the table first keeps it at one row; the maker's and the shop's tables share these
    // column names, so the same function writes both.
    runAlone(banco, QStringLiteral("DELETE FROM VERSOES"));
    runAlone(banco,
             QStringLiteral("INSERT INTO VERSOES (BANCODEDADOS, RETAGUARDA1, RETAGUARDA2, RETAGUARDA3, RETAGUARDA4,"
                            " PDV1, PDV2, PDV3, PDV4, MD5, LAUDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {v.banco, v.retaguarda[0], v.retaguarda[1], v.retaguarda[2], v.retaguarda[3], v.pdv[0], v.pdv[1],
              v.pdv[2], v.pdv[3], v.md5, v.laudo});
}

// The maker's version database, made on the test server for one test and
// dropped after it.
class BancoDeVersoes
{
public:
    BancoDeVersoes() : params_(adminParams(DbMode::Server, uniqueDatabaseName(QStringLiteral("versoes"))))
    {
        conexao_ = fb::Attachment::create(params_);
        fb::Transaction ddl(conexao_);
        conexao_.executeImmediate(ddl, QStringLiteral(
            "CREATE TABLE VERSOES (BANCODEDADOS INTEGER, RETAGUARDA1 INTEGER, RETAGUARDA2 INTEGER, RETAGUARDA3 INTEGER,"
            " RETAGUARDA4 INTEGER, PDV1 INTEGER, PDV2 INTEGER, PDV3 INTEGER, PDV4 INTEGER, MD5 VARCHAR(40),"
            " LAUDO VARCHAR(60))"));
        conexao_.executeImmediate(ddl, QStringLiteral(
            "CREATE TABLE SCRIPTS_BREVATINA (NUMEROSCRIPT INTEGER NOT NULL PRIMARY KEY, SCRIPT BLOB SUB_TYPE TEXT)"));
        // Firebird makes new tables usable once their transaction commits, so this must come
        // before publica writes to them.
        ddl.commit();
    }
    ~BancoDeVersoes()
    {
        // A destructor that throws would end the whole test program, so a database that cannot be
        // dropped is left behind.
        try {
            conexao_.dropDatabase();
        } catch (const std::exception &) {
        }
    }

    const fb::ConnectParams &params() const { return params_; }
    void publica(const Versoes &versoes) { gravaVersoes(conexao_, versoes); }
    void publicaScript(int numero, const QString &script)
    {
        runAlone(conexao_, QStringLiteral("INSERT INTO SCRIPTS_BREVATINA (NUMEROSCRIPT, SCRIPT) VALUES (?, ?)"),
                 {std::int64_t(numero), script});
    }

private:
    fb::ConnectParams params_;
    fb::Attachment conexao_;
};

// What one run of the update left to see.
struct Execucao
{
    QStringList mensagens;
    // Memo1 split at line breaks: an empty memo gives one empty string, not an empty list.
    QStringList log;
    QString painel;
    QString rotulo;
    bool botaoHabilitado = false;
    bool animacao = false;
    bool fechou = false; // the form closed itself
};

// The update over a shop database (embedded unless asked), a version
// database on the test server, the maker's FTP server (account abc/senha,
// reading) and the shop's (kelmosystem with the application password,
// writing), with a temporary folder of the test's own. The shop has
// installed the default Versoes, and the maker publishes the same.
class AtualizacaoTeste : public ::testing::Test
{
protected:
    explicit AtualizacaoTeste(DbMode modo = DbMode::Embedded) : modo_(modo) {}

    void SetUp() override
    {
        // Asked for DbMode::Server whatever modo_ is, since BancoDeVersoes needs the server even
        // for an embedded shop.
        DOLVERO_SKIP_WITHOUT_SERVER(DbMode::Server);
        db.emplace(modo_);
        for (const QString &p : {kelmo, loja, temporaria})
            QDir().mkpath(p);
        versoes.emplace();
        servidorKelmo = std::make_unique<ServidorFtp>(kelmo);
        ASSERT_GT(servidorKelmo->porta, 0) << "python3-pyftpdlib is needed (setup.sh test installs it)";
        iniciaLoja();

        IniFile ini(QDir(pasta.path()).filePath(QStringLiteral("dolvero.ini")));
        const QString k = retaguarda::ServidoresAtualizacao::Secao;
        const QString servidor = versoes->params().server;
        ini.writeString(k, QStringLiteral("ServidorVersoes"), servidor.section(QLatin1Char('/'), 0, 0));
        // The server may read host/port: "localhost/3051" gives "localhost" and "3051". Without a
        // slash no port is written.
        if (servidor.contains(QLatin1Char('/')))
            ini.writeString(k, QStringLiteral("PortaVersoes"), servidor.section(QLatin1Char('/'), 1));
        ini.writeString(k, QStringLiteral("BancoVersoes"), versoes->params().path);
        ini.writeString(k, QStringLiteral("UsuarioVersoes"), versoes->params().user);
        ini.writeString(k, QStringLiteral("SenhaVersoes"), versoes->params().password);
        ini.writeString(k, QStringLiteral("ServidorArquivos"), QStringLiteral("127.0.0.1"));
        ini.writeString(k, QStringLiteral("PortaArquivos"), QString::number(servidorKelmo->porta));
        ini.writeString(k, QStringLiteral("UsuarioArquivos"), QStringLiteral("abc"));
        ini.writeString(k, QStringLiteral("SenhaArquivos"), QStringLiteral("senha"));
        DolveroConfig config(pasta.path() + QLatin1Char('/'));
        config.writeString(QStringLiteral("ServidorFTP"), QStringLiteral("127.0.0.1"));
        config.writeString(QStringLiteral("PortaFTP"), QString::number(servidorLoja->porta));
        // The server case also stores the administrator password in the configuration, and
        // connects dm by hand with the application user's parameters.
        if (modo_ == DbMode::Server) {
            config.writeString(ChaveSenhaAdministrador, db->adminParams().password);
            dm.ParametrosIBDolvero = db->userParams();
            dm.Conecta();
        } else {
            db->connect(dm);
        }

        // Both sides get the same row, so an unchanged fixture has nothing to update.
        instalado(Versoes{});
        versoes->publica(Versoes{});
        pdvAntigo = programaFalso(1000, 1);
        pdvNovo = programaFalso(200000, 2);
        writeBytes(loja + QStringLiteral("/KelmoPDV.exe"), pdvAntigo);
        writeBytes(kelmo + QStringLiteral("/KELMOPDV.EXE_"), zlibDe(pdvNovo));
        writeBytes(kelmo + QStringLiteral("/ORTIVEN.EXE_"), zlibDe(programaFalso(3000, 3)));

        // QDir::tempPath reads TMPDIR on Unix, so temporary folders made from here on land in
        // temporaria; the old value is kept for TearDown.
        tmpdirAnterior_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporaria));
    }

    void TearDown() override
    {
        // qgetenv gives an empty value for an unset variable, so an empty one is removed rather
        // than left set to nothing.
        qputenv("TMPDIR", tmpdirAnterior_);
        if (tmpdirAnterior_.isEmpty())
            qunsetenv("TMPDIR");
    }

    // The shop's FTP server, writing; an upload is cut after `corte` bytes
    // when it is not negative.
    void iniciaLoja(qint64 corte = -1)
    {
        // The old server is destroyed before the new one starts on the same folder. The new port
        // then goes to the configuration; without that the form would look for the old server.
        servidorLoja.reset();
        servidorLoja = std::make_unique<ServidorFtp>(
            loja, ServidorFtp::Opcoes{QStringLiteral("kelmosystem"), SenhaAplicacao, QStringLiteral("elradfmw"), corte});
        DolveroConfig(pasta.path() + QLatin1Char('/')).writeString(QStringLiteral("PortaFTP"),
                                                                   QString::number(servidorLoja->porta));
    }

    // The maker publishes these scripts, and the database number of the last.
    void publicaScripts(const std::vector<std::pair<int, QString>> &scripts)
    {
        // The list must not be empty, as back() needs an element, and its last number should be
        // the highest: 901 and 902 publish database number 902.
        Versoes publicadas;
        publicadas.banco = scripts.back().first;
        versoes->publica(publicadas);
        for (const auto &[numero, texto] : scripts)
            versoes->publicaScript(numero, texto);
    }

    void instalado(const Versoes &v)
    {
        fb::Attachment admin = db->connectAdmin();
        gravaVersoes(admin, v);
    }

    retaguarda::VersoesSistema instaladas()
    {
        // Reads through an administrator connection opened for this call, so the answer does not
        // depend on the state of dm.
        fb::Attachment admin = db->connectAdmin();
        return retaguarda::VersoesSistema::le(admin);
    }

    std::vector<std::int64_t> scriptsAplicados()
    {
        std::vector<std::int64_t> numeros;
        // 900 is the default database number, so the filter keeps the scripts applied by the
        // test's own run.
        for (const fb::Row &r : db->query(QStringLiteral("SELECT NUMEROSCRIPT FROM SCRIPTS WHERE NUMEROSCRIPT > 900"
                                                         " ORDER BY NUMEROSCRIPT")))
            numeros.push_back(r.integer(QStringLiteral("NUMEROSCRIPT")).value_or(0));
        return numeros;
    }

    // The application user gets in: the database is online.
    bool online()
    {
        // The application user is used because Firebird still lets an administrator into a
        // database in the usual maintenance shutdown, which would hide that state.
        try {
            fb::Attachment::connect(db->userParams());
            return true;
        } catch (const fb::FbError &) {
            return false;
        }
    }

    // Opens the form over a main window and clicks "Conectar"; each message
    // box is answered by `responde` (its number from 1 and the box), or with
    // its first button.
    Execucao executa(const std::function<ModalResult(int, const MessageRequest &)> &responde = {})
    {
        Execucao e;
        // QPointer turns null when the form is destroyed, which is how fechou is known at the end.
        QPointer<retaguarda::TAtualiza> f = new retaguarda::TAtualiza(dm, &principal);
        principal.show();
        f->show();
        {
            DialogHost::ScopedAnswers respostas([&](const MessageRequest &pedido) {
                e.mensagens << pedido.text;
                if (e.mensagens.size() > 20) {
                    // A question that never ends: the test fails, the run stops.
                    ADD_FAILURE() << "asked again and again: " << pedido.text.toStdString();
                    return pedido.buttons.back();
                }
                // The text is already in the list, so size() numbers the first message 1.
                return responde ? responde(int(e.mensagens.size()), pedido) : pedido.buttons.front();
            });
            f->BitBtn1->click();
            // Read before the events are processed below, since a form that closed itself is
            // destroyed there.
            e.log = f->Memo1->toPlainText().split(QLatin1Char('\n'));
            e.painel = f->Painel1->text();
            e.rotulo = f->Label1->text();
            e.botaoHabilitado = f->BitBtn1->isEnabled();
            e.animacao = f->Animate1->isVisible();
            QCoreApplication::processEvents();
            deletePendingWindows();
        }
        e.fechou = f.isNull();
        // Deletes a form that stayed open and does nothing on null, so executa can be called
        // several times in one test.
        delete f.data();
        return e;
    }

    DbMode modo_;
    std::optional<ShopDatabase> db;
    // Declared before the folders and dm, whose initialisers call pasta.path; members are built in
    // this order. On destruction the FTP servers and dm go before the folder and db.
    ScratchDir pasta;
    const QString kelmo = pasta.path(QStringLiteral("kelmo"));
    const QString loja = pasta.path(QStringLiteral("loja"));
    const QString temporaria = pasta.path(QStringLiteral("tmp"));
    retaguarda::TDatacliente dm{pasta.path()};
    QMainWindow principal;
    std::optional<BancoDeVersoes> versoes;
    std::unique_ptr<ServidorFtp> servidorKelmo;
    std::unique_ptr<ServidorFtp> servidorLoja;
    QByteArray pdvAntigo;
    QByteArray pdvNovo;

private:
    QByteArray tmpdirAnterior_;
};

} // namespace dolvero::test
