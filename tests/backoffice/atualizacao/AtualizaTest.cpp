// The update from end to end: a version database on the test server, the
// maker's and the shop's FTP servers and the shop's database, driven by the
// form's button as the user does.

#include "tests/backoffice/atualizacao/AtualizacaoTeste.h"

namespace dolvero::test {
namespace {

const QString Sucesso = QStringLiteral("Atualização efetuada com sucesso!!! O programa deverá ser reiniciado!!!");

class AtualizaTest : public AtualizacaoTeste
{
};

TEST_F(AtualizaTest, ANewerPointOfSaleIsDownloadedInflatedSentAndRecordedAndTheProgramEnds)
{
    Versoes publicadas;
    publicadas.pdv = {1, 0, 0, 4};
    publicadas.md5 = QStringLiteral("MD5NOVO");
    publicadas.laudo = QStringLiteral("LAUDO2");
    versoes->publica(publicadas);
    // Left in the system's temporary folder by someone else: not this run's.
    writeBytes(temporaria + QStringLiteral("/KELMOPDV.EXE_"), zlibDe("programa de outro"));
    // Both names match the maker's compressed files, so a run that worked directly in the
    // temporary folder would read or overwrite them.
    writeBytes(temporaria + QStringLiteral("/ORTIVEN.EXE_"), zlibDe("outro programa"));

    const Execucao e = executa();

    EXPECT_EQ(e.mensagens, QStringList{Sucesso});
    // The whole log is compared, so order counts: both servers are reached before the first
    // program is judged, and each program gets its line even when nothing is done to it.
    EXPECT_EQ(e.log, (QStringList{QStringLiteral("Verificando conexão com o servidor local..."),
                                  QStringLiteral("Conexão com servidor local OK."),
                                  QStringLiteral("Verificando conexão com o servidor remoto..."),
                                  QStringLiteral("Conexão com o Servidor Remoto OK!!!"),
                                  QStringLiteral("O arquivo Ortiven.exe não precisa ser atualizado."),
                                  QStringLiteral("O programa KelmoPDV.exe está sendo atualizado para a versão 1.0.0.4"),
                                  QStringLiteral("O arquivo KelmoPDV.exe foi atualizado com sucesso !!!"),
                                  QStringLiteral("O Banco de Dados não precisa ser atualizado!!!"),
                                  QStringLiteral("Atualização efetuada com sucesso!!!")}));
    // 200000 is the size of pdvNovo, the inflated program: the counter follows the upload, not the
    // compressed download.
    EXPECT_EQ(e.painel, QStringLiteral("Enviados 200000 bytes de 200000"));
    EXPECT_EQ(e.rotulo, retaguarda::TAtualiza::TextoPadrao);
    EXPECT_TRUE(e.fechou);
    EXPECT_FALSE(principal.isVisible()); // the program ends

    EXPECT_EQ(readBytes(loja + QStringLiteral("/KelmoPDV.exe")), pdvNovo);
    // A single entry means that the upload left no second file, such as one under a temporary
    // name, beside the program.
    EXPECT_EQ(QDir(loja).entryList(QDir::Files), QStringList{QStringLiteral("KelmoPDV.exe")});
    const retaguarda::VersoesSistema v = instaladas();
    EXPECT_EQ(v.pdv, (std::array<std::optional<std::int64_t>, 4>{1, 0, 0, 4}));
    EXPECT_EQ(v.md5, fb::Value(QStringLiteral("MD5NOVO")));
    EXPECT_EQ(v.laudo, fb::Value(QStringLiteral("LAUDO2")));
    EXPECT_EQ(v.retaguarda, (std::array<std::optional<std::int64_t>, 4>{1, 0, 0, 1}));
    EXPECT_EQ(v.bancoDeDados, 900);
    // The files found in the temporary folder stay as they were, and the
    // run's own folder is gone.
    EXPECT_EQ(QDir(temporaria).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("KELMOPDV.EXE_"), QStringLiteral("ORTIVEN.EXE_")}));
    EXPECT_EQ(readBytes(temporaria + QStringLiteral("/KELMOPDV.EXE_")), zlibDe("programa de outro"));
}

TEST_F(AtualizaTest, OnlyAProgramsFirstNumbersDifferingIsUpToDate)
{
    Versoes publicadas;
    publicadas.retaguarda = {1, 7, 0, 1};
    versoes->publica(publicadas);

    const Execucao e = executa();

    EXPECT_TRUE(e.mensagens.isEmpty()) << e.mensagens.join(u'|').toStdString();
    EXPECT_EQ(e.log, (QStringList{QString(), QStringLiteral("Seu sistema já está atualizado!!!")}));
    EXPECT_FALSE(e.fechou);
    EXPECT_TRUE(e.botaoHabilitado);
    EXPECT_FALSE(e.animacao);
    EXPECT_TRUE(servidorKelmo->logins().isEmpty());
    EXPECT_TRUE(servidorLoja->logins().isEmpty());
    EXPECT_EQ(instaladas().retaguarda, (std::array<std::optional<std::int64_t>, 4>{1, 0, 0, 1}));
}

TEST_F(AtualizaTest, EachServerDownOrAFileMissingStopsWithItsMessageAndChangesNothing)
{
    Versoes publicadas;
    // Both a program and a script are pending: the database number staying at 900 then shows that
    // a failure on the program's side also holds back the script.
    publicadas.banco = 901;
    publicadas.pdv = {1, 0, 0, 4};
    versoes->publica(publicadas);
    versoes->publicaScript(901, QStringLiteral("CREATE TABLE T41 (X INTEGER);"));

    const QString k = retaguarda::ServidoresAtualizacao::Secao;
    IniFile ini(QDir(pasta.path()).filePath(QStringLiteral("dolvero.ini")));
    struct Caso
    {
        const char *descricao;
        // An empty section marks the case that renames the maker's file instead of changing a port
        // in the ini file.
        QString secao, chave;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"version server", k, QStringLiteral("PortaVersoes"), "Falha na conexão com a KELMO SYSTEM!!!"},
        {"shop's FTP server", DolveroConfig::Section, QStringLiteral("PortaFTP"), "Falha ao conectar ao Servidor Local!!!"},
        {"maker's FTP server", k, QStringLiteral("PortaArquivos"), "Falha ao conectar ao Servidor Remoto!!!"},
        {"program missing on the maker's server", {}, {}, "Falha na conexão com o Servidor KELMO SYSTEM!!!"},
    };
    for (const Caso &c : casos) {
        // The good port is kept and put back at the end of the round; otherwise the next case
        // would stop at this server instead of its own.
        const QString antes = c.secao.isEmpty() ? QString() : ini.readString(c.secao, c.chave, QString());
        if (c.secao.isEmpty())
            QFile::rename(kelmo + QStringLiteral("/KELMOPDV.EXE_"), kelmo + QStringLiteral("/outro"));
        else
            ini.writeString(c.secao, c.chave, QString::number(ServidorFtp::portaFechada()));

        const Execucao e = executa();

        EXPECT_EQ(e.mensagens, QStringList{QString::fromUtf8(c.mensagem)}) << c.descricao;
        EXPECT_FALSE(e.fechou) << c.descricao;
        EXPECT_TRUE(e.botaoHabilitado) << c.descricao;
        EXPECT_FALSE(e.animacao) << c.descricao;
        EXPECT_EQ(instaladas().pdv, (std::array<std::optional<std::int64_t>, 4>{1, 0, 0, 3})) << c.descricao;
        EXPECT_EQ(instaladas().bancoDeDados, 900) << c.descricao;
        EXPECT_EQ(readBytes(loja + QStringLiteral("/KelmoPDV.exe")), pdvAntigo) << c.descricao;
        EXPECT_TRUE(dm.Conectado()) << c.descricao;

        if (c.secao.isEmpty())
            QFile::rename(kelmo + QStringLiteral("/outro"), kelmo + QStringLiteral("/KELMOPDV.EXE_"));
        else
            ini.writeString(c.secao, c.chave, antes);
    }
    // Asked once after the loop: script records would pile up, so an empty list covers the four
    // cases.
    EXPECT_TRUE(scriptsAplicados().empty());
}

TEST_F(AtualizaTest, AnUploadCutHalfWayLeavesThePreviousProgramOnTheShopsServerAndTheVersions)
{
    Versoes publicadas;
    publicadas.pdv = {1, 0, 0, 4};
    publicadas.md5 = QStringLiteral("MD5NOVO");
    versoes->publica(publicadas);
    // Replaces the server made in SetUp by one that cuts the upload after 100000 of the 200000
    // bytes, and writes its port to the configuration before the run.
    iniciaLoja(pdvNovo.size() / 2);

    const Execucao e = executa();

    EXPECT_EQ(e.mensagens, QStringList{QStringLiteral("Falha ao enviar o arquivo KelmoPDV.exe ao Servidor Local!!!")});
    EXPECT_FALSE(e.fechou);
    EXPECT_TRUE(e.botaoHabilitado);
    // The old bytes and the single entry show that the half-received data neither replaced
    // KelmoPDV.exe nor stayed beside it.
    EXPECT_EQ(readBytes(loja + QStringLiteral("/KelmoPDV.exe")), pdvAntigo);
    EXPECT_EQ(QDir(loja).entryList(QDir::Files), QStringList{QStringLiteral("KelmoPDV.exe")});
    const retaguarda::VersoesSistema v = instaladas();
    // Versions are recorded after the upload succeeds, so both the last number and MD5 keep their
    // installed values.
    EXPECT_EQ(v.pdv, (std::array<std::optional<std::int64_t>, 4>{1, 0, 0, 3}));
    EXPECT_EQ(v.md5, fb::Value(QStringLiteral("MD5ANTIGO")));
    // The run's own folder went with what it downloaded.
    EXPECT_EQ(QDir(temporaria).entryList({QStringLiteral("ortiven-atualizacao-*")}, QDir::AllEntries), QStringList{});
}

// The structure scripts, on the embedded engine and over the server.
class ScriptsTest : public AtualizacaoTeste, public ::testing::WithParamInterface<DbMode>
{
protected:
    ScriptsTest() : AtualizacaoTeste(GetParam()) {}

    // Firebird stores unquoted names in upper case, so the arguments must be upper case; a table
    // that does not exist gives false as well.
    bool existeColuna(const char *tabela, const char *coluna)
    {
        return !db->query(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"
                                         " AND RDB$FIELD_NAME = ?"),
                          {QString::fromLatin1(tabela), QString::fromLatin1(coluna)})
                    .empty();
    }

    const QString Script41 = QStringLiteral("CREATE TABLE T41 (X INTEGER);\n");
};

TEST_P(ScriptsTest, TwoPendingScriptsRunInOrderAreRecordedAndNoFtpServerIsAsked)
{
    // The first statement needs the table made by 901, so it fails if the order is wrong. SET TERM
    // makes ^ the terminator, so the semicolons inside the procedure body do not end the
    // statement.
    const QString script42 = QStringLiteral("ALTER TABLE T41 ADD Y INTEGER;\n"
                                            "SET TERM ^ ;\n"
                                            "CREATE PROCEDURE P42 RETURNS (N INTEGER) AS BEGIN N = 42; SUSPEND; END^\n"
                                            "SET TERM ; ^\n");
    publicaScripts({{901, Script41}, {902, script42}});

    const Execucao e = executa();

    EXPECT_EQ(e.mensagens, QStringList{Sucesso});
    EXPECT_EQ(e.log, (QStringList{QStringLiteral("O arquivo Ortiven.exe não precisa ser atualizado."),
                                  QStringLiteral("O arquivo KelmoPDV.exe não precisa ser atualizado."),
                                  QStringLiteral("Atualizando a estrutura do banco de dados..."),
                                  QStringLiteral("Estrutura atualizada com sucesso."),
                                  QStringLiteral("Atualização efetuada com sucesso!!!")}));
    EXPECT_TRUE(servidorKelmo->logins().isEmpty());
    EXPECT_TRUE(servidorLoja->logins().isEmpty());
    EXPECT_EQ(scriptsAplicados(), (std::vector<std::int64_t>{901, 902}));
    const auto textos = db->query(QStringLiteral("SELECT SCRIPT FROM SCRIPTS WHERE NUMEROSCRIPT > 900 ORDER BY 1"));
    // ASSERT, because indexing a shorter result below would be out of range.
    ASSERT_EQ(textos.size(), 2u);
    EXPECT_EQ(textos[0].string(QStringLiteral("SCRIPT")), Script41);
    EXPECT_EQ(textos[1].string(QStringLiteral("SCRIPT")), script42);
    EXPECT_EQ(instaladas().bancoDeDados, 902);
    EXPECT_TRUE(existeColuna("T41", "Y"));
    // The value 42 proves that the procedure was created with its whole body, not cut at the first
    // inner semicolon.
    EXPECT_EQ(db->query(QStringLiteral("SELECT N FROM P42")).front().integer(QStringLiteral("N")), 42);
    EXPECT_TRUE(online());
    EXPECT_TRUE(dm.Conectado());
    EXPECT_TRUE(dm.TBPadrao.aberta());
}

TEST_P(ScriptsTest, AFailingScriptLeavesTheOneBeforeItAndNothingOfItselfWithTheDatabaseOnlineAndConnected)
{
    // The first two statements of 902 are valid and the third names a missing table, so there is
    // work to undo when it fails.
    publicaScripts({{901, Script41},
                    {902, QStringLiteral("CREATE TABLE T42 (X INTEGER);\n"
                                        "ALTER TABLE T41 ADD Y INTEGER;\n"
                                        "INSERT INTO NAO_EXISTE VALUES (1);\n")}});

    const Execucao e = executa();

    ASSERT_EQ(e.mensagens.size(), 1);
    // The line is counted from the start of the script's own text: the INSERT is on its third
    // line.
    EXPECT_TRUE(e.mensagens[0].startsWith(QStringLiteral("Script 902, linha 3:"))) << e.mensagens[0].toStdString();
    EXPECT_TRUE(e.mensagens[0].contains(QStringLiteral("NAO_EXISTE"))) << e.mensagens[0].toStdString();
    // Here the form closes in spite of the error, unlike the failures that come before any script
    // has run.
    EXPECT_TRUE(e.fechou);
    EXPECT_TRUE(principal.isVisible()); // the program goes on
    EXPECT_EQ(scriptsAplicados(), (std::vector<std::int64_t>{901}));
    // The number follows each script that succeeds: 901 is recorded although the maker published
    // 902.
    EXPECT_EQ(instaladas().bancoDeDados, 901);
    // T42 and column Y were made before the INSERT failed; their absence shows that a script is
    // undone as a whole.
    EXPECT_TRUE(db->query(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T42'")).empty());
    EXPECT_FALSE(existeColuna("T41", "Y"));
    EXPECT_TRUE(online());
    EXPECT_TRUE(dm.Conectado());
    EXPECT_TRUE(dm.TBPadrao.aberta());
}

TEST_P(ScriptsTest, AScriptConnectionRefusedLeavesTheDatabaseOnlineAndConnected)
{
    publicaScripts({{901, Script41}});
    // The database refuses whoever connects while it is shut down.
    db->executeImmediate(QStringLiteral("CREATE EXCEPTION E_MANUTENCAO 'Banco de dados em manutencao'"));
    // MON$SHUTDOWN_MODE is 0 while the database is online, so ordinary connections pass; an
    // exception in an ON CONNECT trigger refuses the attachment. The update's script connection,
    // made during the shutdown, is the one that meets it.
    db->executeImmediate(QStringLiteral("CREATE TRIGGER RECUSA_DESLIGADO ACTIVE ON CONNECT AS BEGIN"
                                        " IF ((SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE) <> 0)"
                                        " THEN EXCEPTION E_MANUTENCAO; END"));

    const Execucao e = executa();

    ASSERT_EQ(e.mensagens.size(), 1);
    EXPECT_TRUE(e.mensagens[0].contains(QStringLiteral("Banco de dados em manutencao"))) << e.mensagens[0].toStdString();
    EXPECT_FALSE(e.fechou);
    EXPECT_TRUE(e.botaoHabilitado);
    EXPECT_TRUE(scriptsAplicados().empty());
    EXPECT_EQ(instaladas().bancoDeDados, 900);
    // The trigger is still there, so this connection would be refused too if the shutdown had not
    // been undone.
    EXPECT_TRUE(online());
    EXPECT_TRUE(dm.Conectado());
    EXPECT_TRUE(dm.TBPadrao.aberta());
}

// The lambda names each instance after its engine; without it GoogleTest would number them 0 and
// 1.
INSTANTIATE_TEST_SUITE_P(Motores, ScriptsTest, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return modeName(info.param); });

} // namespace
} // namespace dolvero::test
