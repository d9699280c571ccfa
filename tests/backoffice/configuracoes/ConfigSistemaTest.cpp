/*
 * Exercises a settings form that splits what it saves between dolvero.ini of this computer and the
 * shared company row PADRAO. Each test opens the form through the fixture and works it by
 * keyboard. It then compares what was stored, reading the file through a new DolveroConfig or as
 * raw bytes and the row by query, so a value that only reached the widgets does not pass. Messages
 * shown on the way are kept in mensagens and compared as well.
 */
#include "backoffice/configuracoes/TConfigSistema.h"
#include "common/configuracao/DolveroConfig.h"
#include "tests/backoffice/configuracoes/FormularioDeTeste.h"
#include "tests/support/TestFiles.h"

#include <QButtonGroup>
#include <QDir>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

using ConfigSistema = test::FormularioDeTeste<TConfigSistema>;

TEST_F(ConfigSistema, ThePortsOfThisComputerGoToTheIniAndLeaveTheCompanyRowAlone)
{
    TConfigSistema &f = abre();
    // The test writes no keys beforehand, so these are the ports the form starts with.
    EXPECT_EQ(f.EdtPortaMatricial->text(), QStringLiteral("LPT1"));
    EXPECT_EQ(f.EdtPortaLeitorSerial->text(), QStringLiteral("COM2"));
    EXPECT_FALSE(f.EdtPortaMatricial->isEnabled());
    EXPECT_FALSE(f.BtnGrava->isEnabled());

    // Ticking comes first: the port edit is disabled until its box is on and could not be typed
    // into.
    clica(f.CBImprimeMatricial);
    EXPECT_TRUE(f.EdtPortaMatricial->isEnabled());
    digita(f.EdtPortaMatricial, QStringLiteral("LPT2"));
    clica(f.BtnGrava);

    EXPECT_TRUE(mensagens.texts().isEmpty());
    EXPECT_FALSE(f.BtnGrava->isEnabled());
    EXPECT_FALSE(f.TBPadrao.editando());
    const DolveroConfig ini(pasta.path());
    EXPECT_TRUE(ini.imprimeMatricial());
    EXPECT_EQ(ini.portaMatricial(), QStringLiteral("LPT2"));
    // The reader's box was never ticked, so it stays off while its port still reads COM2.
    EXPECT_FALSE(ini.leitorSerial());
    EXPECT_EQ(ini.portaLeitorSerial(DolveroConfig::Program::BackOffice), QStringLiteral("COM2"));
    // One count covers three columns: had the save altered any of them, the row would no longer
    // match and N would be 0.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) AS N FROM PADRAO WHERE DIRETORIOFOTOS IS NULL "
                                      "AND EXIBEDESCONTOPRODUTO = 'Y' AND ENTERPARAPESQUISAR = 'Y'"))
                  .front()
                  .integer(QStringLiteral("N")),
              1);
}

TEST_F(ConfigSistema, OptionsOfTheCompanyRowAreSavedAsTheirColumnsKeepThem)
{
    TConfigSistema &f = abre();
    EXPECT_EQ(f.DBRGModoPesquisa->checkedId(), 1);
    // Ticked, "Não exibir o desconto" stores 'N'.
    clica(f.DBCBNaoExibeDesconto);
    EXPECT_TRUE(f.BtnGrava->isEnabled());
    // Button 1 stands for 'Y' in ENTERPARAPESQUISAR and button 0 for 'N'.
    clica(f.DBRGModoPesquisa->button(0));
    // Here the button's id is itself the stored number: button 2 gives 2.
    clica(f.DBRGComprovantes->button(2));
    digita(f.DBEDiretorioFotos, QStringLiteral("/srv/fotos"));
    clica(f.BtnGrava);

    EXPECT_TRUE(mensagens.texts().isEmpty());
    EXPECT_EQ(padrao("EXIBEDESCONTOPRODUTO"), QStringLiteral("N"));
    EXPECT_EQ(padrao("ENTERPARAPESQUISAR"), QStringLiteral("N"));
    EXPECT_EQ(padrao("NUMEROCOMPROVANTESECF"), QStringLiteral("2"));
    EXPECT_EQ(padrao("DIRETORIOFOTOS"), QStringLiteral("/srv/fotos"));
}

TEST_F(ConfigSistema, ClosingWithPendingChangesAsksToSaveThem)
{
    TConfigSistema &f = abre();
    responde({ModalResult::No});
    // One change for each store, the file and the row; a single question covers both, and No must
    // drop both.
    clica(f.CBLeitorSerial);
    clica(f.DBCBSelecionaVendedor);
    EXPECT_TRUE(fecha());
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Deseja salvar as alterações ?")});
    EXPECT_FALSE(DolveroConfig(pasta.path()).leitorSerial());
    EXPECT_EQ(padrao("SELECIONAVENDEDOR"), QStringLiteral("N"));
    // The form is destroyed by now, so the state is read from the data module and not through f.
    EXPECT_FALSE(dm.TBPadrao.editando());
}

// The company row is posted first and this computer's keys are written after
// it, in one rewrite of the file. A row the database refuses (its message
// shown) or the data module's rules refuse (their message shown) leaves the
// file as it was, and the form keeps its "&Grava" for another try.
TEST_F(ConfigSistema, ARefusedSaveLeavesTheFileAsItWas)
{
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("dolvero.ini"));
    // Comparing raw bytes also catches a rewrite that keeps the same values. Protocolo is a key
    // this test never changes.
    const QByteArray antes = "[Dolvero]\r\nImprimeMatricial=0\r\nPortaMatricial=LPT1\r\nProtocolo=LOCAL\r\n";
    test::writeBytes(arquivo, antes);
    const QString PeloBanco = QStringLiteral("Configuração recusada pelo banco!!!");
    const QString PelaRegra = QStringLiteral("Configuração recusada pela regra!!!");
    // Raised before the update, the exception makes the post itself fail, with PeloBanco as its
    // text.
    db.executeImmediate(QStringLiteral("CREATE TRIGGER TRG_TESTE_PADRAO FOR PADRAO BEFORE UPDATE AS "
                                       "BEGIN EXCEPTION E_ESTOQUE '") + PeloBanco + QStringLiteral("'; END"));
    db.executeImmediate(QStringLiteral("GRANT USAGE ON EXCEPTION E_ESTOQUE TO TRIGGER TRG_TESTE_PADRAO"));
    TConfigSistema &f = abre();
    clica(f.CBImprimeMatricial);
    digita(f.EdtPortaMatricial, QStringLiteral("LPT2"));
    clica(f.DBCBSelecionaVendedor);

    clica(f.BtnGrava);
    EXPECT_EQ(mensagens.texts(), QStringList{PeloBanco});
    EXPECT_EQ(test::readBytes(arquivo), antes);
    EXPECT_TRUE(f.BtnGrava->isEnabled());
    EXPECT_TRUE(f.TBPadrao.editando());

    // With the trigger off, only the rule below can refuse the second try.
    db.executeImmediate(QStringLiteral("ALTER TRIGGER TRG_TESTE_PADRAO INACTIVE"));
    // Kept so that the form's own rule can be put back for the last try.
    const Consulta::Evento regra = f.TBPadrao.BeforePost;
    f.TBPadrao.BeforePost = [&](Consulta &padrao) {
        padrao.cancela();
        showNotice(PelaRegra);
    };
    mensagens.asked.clear();
    clica(f.BtnGrava);
    EXPECT_EQ(mensagens.texts(), QStringList{PelaRegra});
    EXPECT_EQ(test::readBytes(arquivo), antes);
    // Cancelling the row's edit does not discard the port changes, which are still waiting to be
    // written.
    EXPECT_TRUE(f.BtnGrava->isEnabled());
    EXPECT_EQ(padrao("SELECIONAVENDEDOR"), QStringLiteral("N"));

    // Accepted, the keys of this computer are written, the others kept.
    f.TBPadrao.BeforePost = regra;
    mensagens.asked.clear();
    clica(f.BtnGrava);
    EXPECT_TRUE(mensagens.texts().isEmpty());
    EXPECT_FALSE(f.BtnGrava->isEnabled());
    const DolveroConfig ini(pasta.path());
    EXPECT_TRUE(ini.imprimeMatricial());
    EXPECT_EQ(ini.portaMatricial(), QStringLiteral("LPT2"));
    EXPECT_EQ(ini.protocolo(), QStringLiteral("LOCAL"));
}

} // namespace
