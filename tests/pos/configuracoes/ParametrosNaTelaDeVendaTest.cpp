// The terminal settings opened over the sale screen, as the manager menu
// opens them: by the class name, modally.

#include "common/configuracao/DolveroConfig.h"
#include "pos/venda/LeitorCodigoBarras.h"
#include "pos/configuracoes/TParametrosGerais.h"
#include "tests/pos/venda/ParDeTerminais.h"
#include "tests/pos/venda/TelaDeVenda.h"
#include "tests/pos/configuracoes/ParametrosDeTeste.h"

#include <QComboBox>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// Runs the settings form inside a shown sale screen, so that a test can see what closing the form
// does to that screen: whether it stays open and whether its reader starts again.
class ParametrosNaTelaDeVenda : public test::TelaDeVenda
{
protected:
    ParametrosNaTelaDeVenda()
    {
        // The row goes in before the table is opened and placed on it, so terminal 7's row is the
        // current one when the form opens.
        db.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (7, 'S7')"));
        dm.TBKS_Aut.abre();
        dm.TBKS_Aut.localiza(QStringLiteral("SERIALHD"), QStringLiteral("S7"));
    }

    // Opens the settings from the sale screen; `opera` drives the form.
    ModalResult abreParametros(const std::function<void(TParametrosGerais &, test::OperadorDosParametros &)> &opera)
    {
        // Only the handler below sets this, so a call that shows no form fails the check after it
        // instead of passing unnoticed.
        bool aberto = false;
        outroFormulario = [&](QDialog &form) {
            auto *parametros = qobject_cast<TParametrosGerais *>(&form);
            // A failed ASSERT leaves only this lambda, before `aberto` is set, so a wrong form
            // also fails the check after the call.
            ASSERT_NE(parametros, nullptr) << form.metaObject()->className();
            aberto = true;
            test::OperadorDosParametros op(*parametros);
            opera(*parametros, op);
        };
        const ModalResult resultado =
            pdv->ChamaFormulario(QStringLiteral("TParametrosGerais"), ModoFormulario::Modal);
        EXPECT_TRUE(aberto);
        // The handler holds this call's locals by reference and must not outlive it.
        outroFormulario = nullptr;
        return resultado;
    }
};

TEST_F(ParametrosNaTelaDeVenda, ASpeedNotInTheListClosesTheFormWithoutEndingTheProgram)
{
    DolveroConfig(pasta.path()).setVelocidadePortaECF(4800);
    abreTela();
    abreParametros([](TParametrosGerais &form, test::OperadorDosParametros &op) {
        // The list falls back to 9600 while the file holds 4800; that difference alone must not
        // count as a change, or ESC would be refused.
        EXPECT_EQ(form.ECFCBXVelocPorta->currentText(), QStringLiteral("9600"));
        op.tecla(Qt::Key_Escape);
    });
    EXPECT_TRUE(pdv->isVisible());
    EXPECT_TRUE(pdv->painelLivre());
    EXPECT_TRUE(paineis.isEmpty()) << paineis.join(u'|').toStdString();
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_EQ(DolveroConfig(pasta.path()).velocidadePortaECF(), 4800); // nothing saved, nothing written
}

TEST_F(ParametrosNaTelaDeVenda, ChangedFiscalPrinterSettingsEndTheProgramWhenTheFormCloses)
{
    abreTela();
    abreParametros([](TParametrosGerais &form, test::OperadorDosParametros &op) {
        // The page has to be brought up first, since F3 writes only the pages that are shown.
        op.pagina(TParametrosGerais::PaginaECF);
        op.escreve(form.ECFEdtTimeout, QStringLiteral("7"));
        op.tecla(Qt::Key_F3);
        op.tecla(Qt::Key_Escape);
    });
    EXPECT_EQ(DolveroConfig(pasta.path()).timeoutECF(), 7);
    EXPECT_EQ(paineis, QStringList{QStringLiteral(
                           "O sistema será fechado para que as novas configurações sejam efetivadas!!!")});
    EXPECT_FALSE(pdv->isVisible()); // the sale screen closed: the program ends
}

TEST_F(ParametrosNaTelaDeVenda, TheReaderStopsWhileTheFormIsOpenAndStartsAgainAsSavedWhenItCloses)
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        GTEST_SKIP() << "socat is not installed";
    // The pair must last through both openings of the form, because the reader uses one of its
    // ends as its port.
    test::ParDeTerminais terminais(pasta.path());
    ASSERT_TRUE(terminais.pronto());
    DolveroConfig config(pasta.path());
    config.setLeitorSerial(true);
    config.setPortaLeitorSerial(terminais.leitor);
    abreTela();
    ASSERT_TRUE(pdv->LCB->ativo());

    abreParametros([&](TParametrosGerais &form, test::OperadorDosParametros &op) {
        EXPECT_FALSE(pdv->LCB->ativo());
        EXPECT_EQ(form.CBXPortaLeitor->currentText(), terminais.leitor);
        op.tecla(Qt::Key_Escape);
    });
    EXPECT_TRUE(pdv->LCB->ativo());
    EXPECT_EQ(pdv->LCB->porta(), terminais.leitor);

    // The box unchecked and saved: the reader stays off.
    abreParametros([&](TParametrosGerais &form, test::OperadorDosParametros &op) {
        op.clica(form.CHKLeitorSerial);
        op.tecla(Qt::Key_F3);
        op.tecla(Qt::Key_Escape);
    });
    EXPECT_FALSE(pdv->LCB->ativo());
    EXPECT_FALSE(DolveroConfig(pasta.path()).leitorSerial());
    // Turning the reader off changes only its on/off key; the port stays stored.
    EXPECT_EQ(DolveroConfig(pasta.path()).portaLeitorSerial(DolveroConfig::Program::PointOfSale), terminais.leitor);
    EXPECT_TRUE(pdv->isVisible());
    EXPECT_TRUE(paineis.isEmpty()) << paineis.join(u'|').toStdString();
    EXPECT_TRUE(mensagens.asked.empty());
}

} // namespace
