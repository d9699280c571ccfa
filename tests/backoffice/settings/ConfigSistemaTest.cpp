/*
 * Drives the system settings form with key presses and then reads back what was stored, so that
 * widgets, saving and closing are checked together. The computer's own options are read from the
 * ini in the scratch folder through a fresh DolveroConfig, the company's from the PADRAO row.
 * Every test opens the form with abre() first, since the other helpers act on that window.
 */
#include "backoffice/settings/TConfigSistema.h"
#include "common/config/DolveroConfig.h"
#include "tests/backoffice/settings/FormularioDeTeste.h"

#include <QButtonGroup>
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
    EXPECT_EQ(f.EdtPortaMatricial->text(), QStringLiteral("LPT1"));
    EXPECT_EQ(f.EdtPortaLeitorSerial->text(), QStringLiteral("COM2"));
    EXPECT_FALSE(f.EdtPortaMatricial->isEnabled());
    EXPECT_FALSE(f.BtnGrava->isEnabled());

    // The box comes before the typing: the port field is disabled until it is ticked, and a
    // disabled line edit takes no typed text.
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
    EXPECT_FALSE(ini.leitorSerial());
    EXPECT_EQ(ini.portaLeitorSerial(DolveroConfig::Program::BackOffice), QStringLiteral("COM2"));
    // The count is 1 only while the row still holds all three starting values, so a save that also
    // wrote this row would give 0.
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
    // The choice goes from id 1 to id 0, which the column keeps as 'N'.
    clica(f.DBRGModoPesquisa->button(0));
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
    // The answer is set before closing, because the question is asked inside fecha().
    responde({ModalResult::No});
    // One change for each store, the ini and the company row, so that "No" has to drop both.
    clica(f.CBLeitorSerial);
    clica(f.DBCBSelecionaVendedor);
    EXPECT_TRUE(fecha());
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Deseja salvar as alterações ?")});
    EXPECT_FALSE(DolveroConfig(pasta.path()).leitorSerial());
    EXPECT_EQ(padrao("SELECIONAVENDEDOR"), QStringLiteral("N"));
    EXPECT_FALSE(dm.TBPadrao.editando());
}

} // namespace
