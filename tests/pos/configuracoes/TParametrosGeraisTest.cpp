/*
 * Drives the terminal settings form by keys and clicks, then compares what is left in the two ini
 * files, the KSAUT rows and the cash drawer's activations with the expected result. A test first
 * puts its files and rows in place, then calls abre(), which builds the form and the operator that
 * acts on it, because opening the form is what loads the stored values. Message boxes and message
 * panels are answered automatically and collected in two lists, so a test that expects silence
 * checks that both are empty. Bringing up a hidden page through the operator also makes F3 write
 * that page's settings.
 */
#include "common/configuracao/DolveroConfig.h"
#include "pos/configuracoes/TParametrosGerais.h"
#include "tests/pos/venda/CaixaDeTeste.h"
#include "tests/pos/configuracoes/FakeGaveta.h"
#include "tests/pos/configuracoes/ParametrosDeTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

using Pagina = TParametrosGerais::Pagina;

// The checkout of terminal 7 (CaixaDeTeste) with the KSAUT rows of
// terminals 7 and 8 and a cash drawer that keeps what it is asked; the
// message boxes are answered with OK and kept, the message panels kept.
class ParametrosGerais : public ::testing::Test, public test::CaixaDeTeste
{
protected:
    // Terminal 7 starts with no TEF and terminal 8 with every TEF column filled, so a write to the
    // wrong row, or a value read from it, shows up in linhaKSAut().
    ParametrosGerais()
    {
        db.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD, TEFTIPO) VALUES (7, 'S7', 0)"));
        db.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD, TEFTIPO, TEFIPSERVIDOR, TEFIDLOJA, "
                                  "TEFIDTERMINAL) VALUES (8, 'S8', 2, '10.0.0.8', 'LOJA8', 'T8')"));
        dm.TBKS_Aut.abre();
        // The form takes the terminal's TEF settings from the row this table stands on, so the
        // position matters as much as the row itself.
        dm.TBKS_Aut.localiza(QStringLiteral("SERIALHD"), QStringLiteral("S7"));
        auto gaveta = std::make_unique<test::FakeGaveta>();
        // The raw pointer is taken before the move, after which `dm` owns the drawer. It is good
        // only while `dm` keeps this object: a test that puts another drawer in `dm.ACBRGaveta`
        // must not use `gaveta` afterwards.
        this->gaveta = gaveta.get();
        dm.ACBRGaveta = std::move(gaveta);
    }

    void TearDown() override
    {
        // The form goes while the data module and the answers to its messages are still alive, and
        // before the pending windows are deleted. `op` still refers to it and must not be used
        // from here on.
        form.reset();
        test::deletePendingWindows();
    }

    // The form created and shown, as the manager menu opens it.
    TParametrosGerais &abre()
    {
        // On a second abre() in the same test the new form is built first and the old one
        // destroyed by the assignment, so references and control pointers taken from the earlier
        // form are dead afterwards.
        form = std::make_unique<TParametrosGerais>(dm);
        form->show();
        form->activateWindow();
        // Keys go to the widget that has the focus, which Qt grants only in the active window;
        // without this wait the first keys of a test could be lost.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        op = std::make_unique<test::OperadorDosParametros>(*form);
        return *form;
    }

    QString ini() const { return pasta.path(QStringLiteral("dolvero.ini")); }
    QString cliSiTef() const { return pasta.path(QStringLiteral("CliSiTef.ini")); }
    // The files are compared as raw bytes, so the encoding, the line ends and the order of the
    // keys count as well as the values.
    QByteArray bytesIni() const { return test::readBytes(ini()); }
    QByteArray bytesCliSiTef() const { return test::readBytes(cliSiTef()); }

    // The TEF columns of a terminal's row, joined by "|".
    QString linhaKSAut(int caixa) const
    {
        // The row must exist, since front() is taken without looking at the number of rows.
        const fb::Row linha = db.query(QStringLiteral("SELECT TEFTIPO, TEFIPSERVIDOR, TEFIDLOJA, TEFIDTERMINAL "
                                                      "FROM KSAUT WHERE CAIXA = ?"),
                                       {std::int64_t(caixa)})
                                  .front();
        // A null is kept apart from a real value: a null type gives -1 where "no TEF" gives 0, and
        // a null text gives "<null>" where an empty one gives nothing. Terminal 7 as first
        // inserted reads "0|<null>|<null>|<null>".
        return QString::number(linha.integer(QStringLiteral("TEFTIPO")).value_or(-1)) + u'|'
            + linha.string(QStringLiteral("TEFIPSERVIDOR"), QStringLiteral("<null>")) + u'|'
            + linha.string(QStringLiteral("TEFIDLOJA"), QStringLiteral("<null>")) + u'|'
            + linha.string(QStringLiteral("TEFIDTERMINAL"), QStringLiteral("<null>"));
    }

    QStringList textos() const { return mensagens.texts(); }

    bool botoesHabilitados() const { return form->BtnGravar->isEnabled() && form->BtnCancelar->isEnabled(); }
    // This is not the negation of botoesHabilitados(): with only one of the two buttons enabled
    // both return false, so either check fails when the buttons disagree.
    bool botoesDesabilitados() const { return !form->BtnGravar->isEnabled() && !form->BtnCancelar->isEnabled(); }

    // Not owned; the drawer belongs to `dm`.
    test::FakeGaveta *gaveta;
    test::MessageRecorder mensagens;
    QStringList paineis;
    // Declared after the two lists it fills, so that they are built before it and destroyed after
    // it.
    DialogHost::ScopedAnswers respostas{mensagens.answerer(), test::paineisDeMensagem(paineis)};
    std::unique_ptr<TParametrosGerais> form;
    std::unique_ptr<test::OperadorDosParametros> op;
};

TEST_F(ParametrosGerais, WithoutFilesItShowsTheDefaultsOnTheReaderAndPrinterPagesOnly)
{
    abre();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Parâmetros Gerais"));
    QStringList paginas;
    QStringList visiveis;
    // The names of all the tabs are collected beside those of the visible ones, because a hidden
    // page still exists and keeps its index; the Pagina numbers depend on that order.
    for (int i = 0; i < form->PageControl1->count(); ++i) {
        paginas << form->PageControl1->tabText(i);
        if (form->PageControl1->isTabVisible(i))
            visiveis << form->PageControl1->tabText(i);
    }
    EXPECT_EQ(paginas, (QStringList{"E.C.F.", "N.F. Paulista", "T.E.F.", "Leitor Serial", "Gaveta de Dinheiro",
                                    "Impressora"}));
    EXPECT_EQ(visiveis, (QStringList{"Leitor Serial", "Impressora"}));

    EXPECT_EQ(form->ECFCBXPorta->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(form->ECFCBXVelocPorta->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(form->ECFEdtTimeout->text(), QStringLiteral("3"));
    EXPECT_TRUE(form->ECFChkPoucoPapel->isChecked());
    EXPECT_FALSE(form->ECFChkHorarioVerao->isEnabled()); // the printer is inactive
    EXPECT_EQ(form->TEFCBXTipo->currentText(), QStringLiteral("NENHUM"));
    EXPECT_EQ(form->TEFCBXPortaPinPad->currentText(), QString());
    EXPECT_FALSE(form->CHKLeitorSerial->isChecked());
    EXPECT_EQ(form->CBXPortaLeitor->currentText(), QString());
    EXPECT_FALSE(form->CBXPortaLeitor->isEnabled());
    EXPECT_EQ(form->CBXTipoGaveta->currentText(), QStringLiteral("Nenhuma"));
    // isHidden() reads the control's own flag. The drawer's page is not shown, so isVisible()
    // would be false here whatever the form had decided about the control.
    EXPECT_TRUE(form->CBXPortaGaveta->isHidden());
    EXPECT_TRUE(form->CHKSinalInvertido->isHidden());
    EXPECT_TRUE(form->BtnTestarGaveta->isHidden());
    EXPECT_FALSE(form->CHKImprimeMatricial->isChecked());
    EXPECT_FALSE(form->CHKImprimeComprovante->isChecked());
    EXPECT_EQ(form->CBXPortaImpressora->currentText(), QStringLiteral("LPT1"));
    EXPECT_FALSE(form->CBXPortaImpressora->isEnabled());
    EXPECT_TRUE(botoesDesabilitados());

    // Nothing changed: ESC closes and no file is made.
    op->tecla(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_TRUE(paineis.isEmpty());
    // Opening the form and closing it unchanged must not leave a file of defaults behind.
    EXPECT_FALSE(QFile::exists(ini()));
    EXPECT_FALSE(QFile::exists(cliSiTef()));
    EXPECT_TRUE(gaveta->ativacoes.empty()); // no drawer type
}

// The hidden pages are out of reach of every key, and F3 writes only the
// keys of the pages shown: the drawer type, the fiscal printer and the TEF
// row stay as the files and the row hold them.
TEST_F(ParametrosGerais, HiddenPagesAreOutOfReachOfEveryKeyAndOfF3)
{
    // The first two keys belong to hidden pages and hold values a save of those pages could alter:
    // a speed of 4800, for one, is shown as 9600 and would be written back as that.
    const QByteArray arquivo("[Dolvero]\r\n"
                             "TipoGaveta=7\r\n"
                             "VelocidadePortaECF=4800\r\n"
                             "PortaMatricial=LPT1\r\n");
    test::writeBytes(ini(), arquivo);
    abre();
    // The current page is read again at each call, so the same check serves after every key, wheel
    // turn and direct request.
    const auto visivel = [&] {
        const int pagina = form->PageControl1->currentIndex();
        return pagina == Pagina::PaginaLeitor || pagina == Pagina::PaginaImpressora;
    };
    ASSERT_EQ(form->PageControl1->currentIndex(), Pagina::PaginaLeitor);

    // Through the tabs by the keys, from the form and from the tab bar.
    const struct
    {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
    } teclas[] = {
        {Qt::Key_Tab, Qt::ControlModifier},      {Qt::Key_Tab, Qt::ControlModifier},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_PageDown, Qt::ControlModifier}, {Qt::Key_PageUp, Qt::ControlModifier},
        {Qt::Key_Right, Qt::NoModifier},         {Qt::Key_Left, Qt::NoModifier},
        {Qt::Key_Home, Qt::NoModifier},          {Qt::Key_End, Qt::NoModifier},
    };
    QTabBar *abas = form->PageControl1->tabBar();
    QStringList paginas;
    // The keys are tried with the focus inside a page and then on the tab bar, because the two
    // handle them differently: plain arrows, Home and End change pages only from the bar.
    for (QWidget *alvo : {static_cast<QWidget *>(form->CHKLeitorSerial), static_cast<QWidget *>(abas)}) {
        for (const auto &t : teclas) {
            // The focus is set again before each key, as the one before may have moved it. When
            // the printer page is in front the reader's box is out of sight, so the focus stays
            // where the page change left it.
            if (alvo == abas)
                op->foca(abas);
            else if (form->PageControl1->currentIndex() == Pagina::PaginaLeitor)
                op->foca(form->CHKLeitorSerial);
            // A page change may leave no widget with the focus; the key then goes to the target
            // itself, as keyClick needs a widget.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : alvo, t.tecla,
                            t.modificadores);
            paginas << form->PageControl1->tabText(form->PageControl1->currentIndex());
            EXPECT_TRUE(visivel()) << paginas.last().toStdString() << " after key " << t.tecla;
        }
    }
    // Ctrl+Tab goes on to the other page shown and back.
    EXPECT_EQ(paginas.mid(0, 2), (QStringList{QStringLiteral("Impressora"), QStringLiteral("Leitor Serial")}));
    // Nor the mouse wheel over the tabs, nor a page asked for by its number.
    for (int delta : {-120, 120, -120, 120}) {
        // A delta of 120 is one notch of the wheel in Qt. The event is sent straight to the bar,
        // once each way and then again, so that a turn in either direction is tried from more than
        // one starting state.
        QWheelEvent roda(QPointF(5, 5), abas->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(abas, &roda);
        EXPECT_TRUE(visivel());
    }
    for (int pagina : {Pagina::PaginaECF, Pagina::PaginaNFPaulista, Pagina::PaginaTEF, Pagina::PaginaGaveta}) {
        // The request goes to the tab widget itself and not through op->pagina(), which would
        // first make the page visible and enabled and so defeat the check.
        form->PageControl1->setCurrentIndex(pagina);
        EXPECT_TRUE(visivel()) << pagina;
    }

    // F3 after a change of the printing options writes those and the reader's.
    op->pagina(Pagina::PaginaImpressora);
    // The box comes before the port, because the port list is enabled only while one of the two
    // printing boxes is checked.
    op->clica(form->CHKImprimeComprovante);
    op->escreve(form->CBXPortaImpressora, QStringLiteral("LPT2"));
    op->tecla(Qt::Key_F3);
    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    EXPECT_TRUE(paineis.isEmpty()) << paineis.join(u'|').toStdString();
    // Keys already in the file keep their place, so PortaMatricial turns from LPT1 to LPT2 on its
    // own line, and the missing ones are added at the end. TipoGaveta=7 and the speed of 4800 come
    // through untouched, which shows that their pages were not saved.
    EXPECT_EQ(bytesIni(), QByteArrayLiteral("[Dolvero]\r\n"
                                            "TipoGaveta=7\r\n"
                                            "VelocidadePortaECF=4800\r\n"
                                            "PortaMatricial=LPT2\r\n"
                                            "LeitorSerial=0\r\n"
                                            "PortaLeitorSerial=\r\n"
                                            "ImprimeMatricial=0\r\n"
                                            "ImprimeComprovante=1\r\n"));
    EXPECT_EQ(linhaKSAut(7), QStringLiteral("0|<null>|<null>|<null>"));
    EXPECT_TRUE(gaveta->ativacoes.empty()); // the drawer's page was not saved: no drawer test
}

TEST_F(ParametrosGerais, SavingWritesTheKeysInPlaceAndAfterTheFilesOwnTheCliSiTefPortAndTheTerminalsRow)
{
    // Latin-1, CR LF, a decimal comma and a key of another section stay as they are.
    test::writeBytes(ini(), QByteArrayLiteral("[Dolvero]\r\n"
                                              "Servidor=localhost\r\n"
                                              "NomeCliente=JOS\xC9 DA CONCEI\xC7\xC3O\r\n"
                                              "ValorDinheiro=12,50\r\n"
                                              "ImprimeComprovante=0\r\n"
                                              "PortaMatricial=LPT1\r\n"
                                              "[Outra]\r\n"
                                              "Chave=1\r\n"));
    // Only Porta may change in this file; the other section is there to show that the rest is
    // carried over.
    test::writeBytes(cliSiTef(), QByteArrayLiteral("[Geral]\r\nTransacoesAdicionaisHabilitadas=7\r\n"
                                                   "[PinPadCompartilhado]\r\nPorta=03\r\n"));
    abre();
    EXPECT_EQ(form->TEFCBXPortaPinPad->currentText(), QStringLiteral("03"));

    // The reader, by a click on its box and its port typed; ENTER moves on.
    op->clica(form->CHKLeitorSerial);
    EXPECT_TRUE(form->CBXPortaLeitor->isEnabled());
    EXPECT_TRUE(botoesHabilitados());
    op->escreve(form->CBXPortaLeitor, QStringLiteral("COM4"));
    // ENTER in a field moves the focus on and must not close the form or save it.
    op->tecla(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), form->CBXPortaLeitor->lineEdit());
    EXPECT_TRUE(form->isVisible());

    // The printing options.
    op->pagina(Pagina::PaginaImpressora);
    EXPECT_FALSE(form->CBXPortaImpressora->isEnabled());
    op->clica(form->CHKImprimeComprovante);
    EXPECT_TRUE(form->CBXPortaImpressora->isEnabled());
    op->escreve(form->CBXPortaImpressora, QStringLiteral("LPT2"));

    // The TEF settings of the terminal: its fields show for a dedicated TEF only.
    op->pagina(Pagina::PaginaTEF);
    EXPECT_FALSE(form->TEFEdtIPServidor->isVisible());
    EXPECT_FALSE(form->TEFCBXPortaPinPad->isVisible());
    // One item down goes from NENHUM, stored as 0, to TEF DEDICADO, stored as 1, and shows the
    // fields that are typed into next.
    op->desce(form->TEFCBXTipo, 1);
    EXPECT_EQ(form->TEFCBXTipo->currentText(), QStringLiteral("TEF DEDICADO"));
    EXPECT_TRUE(form->TEFEdtIPServidor->isVisible());
    EXPECT_TRUE(form->TEFLblPortaPinPad->isVisible());
    op->escreve(form->TEFEdtIPServidor, QStringLiteral("192.168.0.10"));
    op->escreve(form->TEFEdtIDLoja, QStringLiteral("00000001"));
    op->escreve(form->TEFEdtIDTerminal, QStringLiteral("SE000007"));
    op->escreve(form->TEFCBXPortaPinPad, QStringLiteral("05"));

    op->tecla(Qt::Key_F3);
    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    EXPECT_TRUE(paineis.isEmpty()) << paineis.join(u'|').toStdString();
    // Both buttons go off again after a save, which is how the form tells that nothing is pending
    // any more.
    EXPECT_TRUE(botoesDesabilitados());
    // The new keys go in at the end of their own section, before [Outra], and not at the end of
    // the file. The two printing keys already there change in place, in the order the file had
    // them.
    EXPECT_EQ(bytesIni(), QByteArrayLiteral("[Dolvero]\r\n"
                                            "Servidor=localhost\r\n"
                                            "NomeCliente=JOS\xC9 DA CONCEI\xC7\xC3O\r\n"
                                            "ValorDinheiro=12,50\r\n"
                                            "ImprimeComprovante=1\r\n"
                                            "PortaMatricial=LPT2\r\n"
                                            "LeitorSerial=1\r\n"
                                            "PortaLeitorSerial=COM4\r\n"
                                            "ImprimeMatricial=0\r\n"
                                            "[Outra]\r\n"
                                            "Chave=1\r\n")); // the hidden pages' keys are not written
    EXPECT_EQ(bytesCliSiTef(), QByteArrayLiteral("[Geral]\r\nTransacoesAdicionaisHabilitadas=7\r\n"
                                                 "[PinPadCompartilhado]\r\nPorta=05\r\n"));
    EXPECT_EQ(linhaKSAut(7), QStringLiteral("1|192.168.0.10|00000001|SE000007"));
    EXPECT_EQ(linhaKSAut(8), QStringLiteral("2|10.0.0.8|LOJA8|T8")); // another terminal's row stays
    EXPECT_TRUE(gaveta->ativacoes.empty()); // no drawer: no drawer test

    // Saved: ESC closes, and the fiscal printer's settings are as they were.
    op->tecla(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_TRUE(paineis.isEmpty());
}

TEST_F(ParametrosGerais, BothPrintingBoxesOffAndNoDrawerStillWriteThePortsAsTheTypeSays)
{
    test::writeBytes(ini(), QByteArrayLiteral("[Dolvero]\r\n"
                                              "ImprimeMatricial=1\r\n"
                                              "ImprimeComprovante=1\r\n"
                                              "PortaMatricial=LPT3\r\n"
                                              "TipoGaveta=0\r\n"
                                              "PortaGaveta=COM2\r\n"
                                              "GavetaSinalInvertido=1\r\n"));
    abre();
    op->pagina(Pagina::PaginaGaveta); // within reach, as in a build that offers it
    op->pagina(Pagina::PaginaImpressora);
    // The file has both boxes checked, so the port list starts enabled; it must stay so until the
    // second box is cleared.
    EXPECT_TRUE(form->CBXPortaImpressora->isEnabled());
    op->clica(form->CHKImprimeMatricial);
    EXPECT_TRUE(form->CBXPortaImpressora->isEnabled()); // one box still checked
    op->clica(form->CHKImprimeComprovante);
    EXPECT_FALSE(form->CBXPortaImpressora->isEnabled());

    op->tecla(Qt::Key_F3);
    // The printer port is written as it stands even with its list disabled, so LPT3 survives. With
    // drawer type 0 the port and the signal are not kept: COM2 becomes empty and the signal goes
    // from 1 to 0.
    EXPECT_EQ(bytesIni(), QByteArrayLiteral("[Dolvero]\r\n"
                                            "ImprimeMatricial=0\r\n"
                                            "ImprimeComprovante=0\r\n"
                                            "PortaMatricial=LPT3\r\n"
                                            "TipoGaveta=0\r\n"
                                            "PortaGaveta=\r\n"
                                            "GavetaSinalInvertido=0\r\n"
                                            "LeitorSerial=0\r\n"
                                            "PortaLeitorSerial=\r\n"));
    EXPECT_FALSE(QFile::exists(cliSiTef())); // never created here
    EXPECT_EQ(linhaKSAut(7), QStringLiteral("0|<null>|<null>|<null>"));
    // The drawer's page is among those saved this time, yet type 0 means there is no drawer to
    // test.
    EXPECT_TRUE(gaveta->ativacoes.empty());
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_TRUE(paineis.isEmpty());
}

// ESC with a change pending refuses with the message and changes nothing;
// then F4 or F3 settles the change and ESC closes.
class FechamentoComAlteracoes : public ParametrosGerais
{
protected:
    // ImprimeComprovante=1 matters: it has the port list enabled from the start, so SetUp can
    // change the port without touching a box.
    static constexpr const char *IniInicial = "[Dolvero]\r\nImprimeComprovante=1\r\nPortaMatricial=LPT1\r\n";
    static constexpr const char *PinPadInicial = "[PinPadCompartilhado]\r\nPorta=03\r\n";

    // The common steps are in SetUp and not in a constructor because the ASSERT checks need a
    // function that can return; when one fails, GoogleTest does not run the test's body.
    void SetUp() override
    {
        test::writeBytes(ini(), IniInicial);
        test::writeBytes(cliSiTef(), PinPadInicial);
        abre();
        // Only the printer's port changed, and a TEF field of the terminal.
        op->pagina(Pagina::PaginaImpressora);
        op->escreve(form->CBXPortaImpressora, QStringLiteral("COM2"));
        ASSERT_TRUE(botoesHabilitados());
        op->pagina(Pagina::PaginaTEF);
        // The type has to be chosen first, as the TEF fields are shown only for a dedicated TEF.
        op->desce(form->TEFCBXTipo, 1);
        op->escreve(form->TEFEdtIDLoja, QStringLiteral("LOJA7"));

        op->tecla(Qt::Key_Escape);
        // The count is asserted before front() is taken, which needs at least one message.
        ASSERT_EQ(mensagens.asked.size(), 1u);
        const MessageRequest &pedido = mensagens.asked.front();
        EXPECT_EQ(pedido.text, TParametrosGerais::AlteracoesPendentes);
        // The text is checked against the form's constant and against the literal, so that a
        // change to the constant's wording is noticed too.
        EXPECT_EQ(pedido.text, QStringLiteral("Antes de fechar, você deve gravar ou cancelar as alterações!!!"));
        EXPECT_EQ(pedido.kind, MessageKind::Notice);
        EXPECT_EQ(pedido.buttons, std::vector<ModalResult>{ModalResult::Ok});
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(botoesHabilitados());
        EXPECT_EQ(bytesIni(), QByteArray(IniInicial));
        EXPECT_EQ(bytesCliSiTef(), QByteArray(PinPadInicial));
        EXPECT_EQ(linhaKSAut(7), QStringLiteral("0|<null>|<null>|<null>"));
        // The expected refusal is removed, so an empty list in the tests means that nothing was
        // asked after it.
        mensagens.asked.clear();
    }
};

TEST_F(FechamentoComAlteracoes, F4DropsTheChangesAndLoadsEveryValueAgainFromTheFilesAndTheRow)
{
    // Changed elsewhere while the form was open: F4 shows what is stored now.
    DolveroConfig(pasta.path()).setPortaLeitorSerial(QStringLiteral("COM9"));
    test::writeBytes(cliSiTef(), "[PinPadCompartilhado]\r\nPorta=07\r\n");
    db.execute(QStringLiteral("UPDATE KSAUT SET TEFIDLOJA = 'EXTERNA' WHERE CAIXA = 7"));
    // Taken after the outside change, so it holds COM9. The same bytes at the end show that
    // neither F4 nor the closing wrote to the file.
    const QByteArray guardado = bytesIni();

    op->tecla(Qt::Key_F4);
    EXPECT_TRUE(botoesDesabilitados());
    // The pending edit of the row has to be dropped as well; clearing the controls alone would
    // leave the table in edit with LOJA7.
    EXPECT_FALSE(dm.TBCadKSAut.editando());
    EXPECT_EQ(form->CBXPortaImpressora->currentText(), QStringLiteral("LPT1"));
    EXPECT_EQ(form->CBXPortaLeitor->currentText(), QStringLiteral("COM9"));
    EXPECT_EQ(form->TEFCBXPortaPinPad->currentText(), QStringLiteral("07"));
    // The outside update touched only TEFIDLOJA, so the type comes back as the stored 0 and not as
    // the dedicated one chosen in SetUp.
    EXPECT_EQ(form->TEFCBXTipo->currentText(), QStringLiteral("NENHUM"));
    EXPECT_EQ(form->TEFEdtIDLoja->text(), QStringLiteral("EXTERNA"));

    op->tecla(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_TRUE(paineis.isEmpty());
    EXPECT_EQ(bytesIni(), guardado);
    EXPECT_EQ(linhaKSAut(7), QStringLiteral("0|<null>|EXTERNA|<null>"));
}

TEST_F(FechamentoComAlteracoes, F3SavesAndThenEscClosesWithoutEndingTheProgram)
{
    op->tecla(Qt::Key_F3);
    EXPECT_TRUE(botoesDesabilitados());
    EXPECT_EQ(DolveroConfig(pasta.path()).portaMatricial(), QStringLiteral("COM2"));
    // The type and the store code set in SetUp are saved; the two fields that were never typed
    // into stay null and do not become empty texts.
    EXPECT_EQ(linhaKSAut(7), QStringLiteral("1|<null>|LOJA7|<null>"));

    op->tecla(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_TRUE(paineis.isEmpty()); // not "O sistema será fechado ..."
}

TEST_F(ParametrosGerais, ASpeedNotInTheListIsShownAs9600AndTheFormClosesCleanly)
{
    const QByteArray arquivo("[Dolvero]\r\nVelocidadePortaECF=4800\r\nTimeoutECF=5\r\n");
    test::writeBytes(ini(), arquivo);
    abre();
    EXPECT_EQ(form->ECFCBXVelocPorta->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(form->ECFEdtTimeout->text(), QStringLiteral("5"));
    op->tecla(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_TRUE(paineis.isEmpty());
    EXPECT_EQ(bytesIni(), arquivo); // closing writes nothing

    // A save with the printer's page within reach writes the speed shown, and
    // closing still ends nothing.
    abre();
    op->pagina(Pagina::PaginaECF);
    // The box is changed only to have something to save. The speed itself is never touched, so the
    // 9600 found in the file afterwards comes from what the list showed, while the time-out of 5
    // is written back unchanged.
    op->clica(form->ECFChkPoucoPapel);
    op->tecla(Qt::Key_F3);
    EXPECT_EQ(DolveroConfig(pasta.path()).velocidadePortaECF(), 9600);
    EXPECT_EQ(DolveroConfig(pasta.path()).timeoutECF(), 5);
    op->tecla(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_TRUE(paineis.isEmpty());
}

TEST_F(ParametrosGerais, ARefusedValueWritesNothingToEitherFileNorTheRowAndKeepsTheFocus)
{
    const QByteArray arquivo("[Dolvero]\r\nPortaMatricial=LPT1\r\n");
    const QByteArray pinPad("[PinPadCompartilhado]\r\nPorta=03\r\n");
    // The %1 takes the refused text, so the expected message must quote exactly what was typed.
    const QString naoGrava = QStringLiteral("O texto \"%1\" contém caracteres que não podem ser gravados!!!");
    struct Caso
    {
        const char *nome;
        Pagina pagina;
        // A function and not a pointer, because every pass opens a new form and the control exists
        // only from then on.
        std::function<QWidget *(TParametrosGerais &)> controle;
        QString texto;
        QString mensagem;
    };
    // Two kinds of refusal are covered: time-outs that are not a number from zero up, and texts
    // with a character such as € or Ł that Latin-1 does not have. The cases reach four pages, both
    // files and the terminal's row.
    const Caso casos[] = {
        {"time-out not a number", Pagina::PaginaECF, [](auto &f) { return f.ECFEdtTimeout; }, QStringLiteral("3s"),
         TParametrosGerais::ValorInvalido},
        {"negative time-out", Pagina::PaginaECF, [](auto &f) { return f.ECFEdtTimeout; }, QStringLiteral("-1"),
         QStringLiteral("Valor Inválido!!!")},
        {"fiscal printer port", Pagina::PaginaECF, [](auto &f) { return f.ECFCBXPorta; }, QStringLiteral("COM€"),
         naoGrava.arg(QStringLiteral("COM€"))},
        {"TEF server", Pagina::PaginaTEF, [](auto &f) { return f.TEFEdtIPServidor; }, QStringLiteral("srv-ĉ"),
         naoGrava.arg(QStringLiteral("srv-ĉ"))},
        {"PIN pad port", Pagina::PaginaTEF, [](auto &f) { return f.TEFCBXPortaPinPad; }, QStringLiteral("0Ł"),
         naoGrava.arg(QStringLiteral("0Ł"))},
        {"reader port", Pagina::PaginaLeitor, [](auto &f) { return f.CBXPortaLeitor; }, QStringLiteral("/dev/ttyŁ"),
         naoGrava.arg(QStringLiteral("/dev/ttyŁ"))},
        {"printer port", Pagina::PaginaImpressora, [](auto &f) { return f.CBXPortaImpressora; },
         QStringLiteral("LPT€"), naoGrava.arg(QStringLiteral("LPT€"))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Both files are put back at each pass, and the messages cleared, so that a case is judged
        // on its own.
        test::writeBytes(ini(), arquivo);
        test::writeBytes(cliSiTef(), pinPad);
        mensagens.asked.clear();
        abre();
        // Changes that would be written: the reader, the printing, the TEF row.
        op->clica(form->CHKLeitorSerial);
        op->pagina(Pagina::PaginaImpressora);
        op->clica(form->CHKImprimeMatricial);
        op->pagina(Pagina::PaginaTEF);
        op->desce(form->TEFCBXTipo, 1);
        op->escreve(form->TEFEdtIDLoja, QStringLiteral("LOJA7"));

        op->pagina(c.pagina);
        QWidget *controle = c.controle(*form);
        op->escreve(controle, c.texto);
        // F3 is pressed with the focus still in the refused field.
        op->tecla(Qt::Key_F3);

        // Exactly one message: the check on leaving a field and the check on saving must not both
        // speak about the same value.
        ASSERT_EQ(mensagens.asked.size(), 1u) << textos().join(u'|').toStdString();
        EXPECT_EQ(mensagens.asked.front().text, c.mensagem);
        QWidget *foco = QApplication::focusWidget();
        // An editable list may have the focus itself or through its inner line edit, so either one
        // counts.
        EXPECT_TRUE(foco == controle || (foco && foco->parentWidget() == controle));
        EXPECT_EQ(form->PageControl1->currentIndex(), c.pagina);
        // The refused save leaves the changes pending, so they can still be corrected and saved,
        // or cancelled.
        EXPECT_TRUE(botoesHabilitados());
        EXPECT_EQ(bytesIni(), arquivo);
        EXPECT_EQ(bytesCliSiTef(), pinPad);
        EXPECT_EQ(linhaKSAut(7), QStringLiteral("0|<null>|<null>|<null>"));
        EXPECT_TRUE(paineis.isEmpty());

        // ESC alone would be refused while changes are pending, so F4 has to drop them first.
        op->tecla(Qt::Key_F4);
        op->tecla(Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        // Unlike the files, the row is not put back between passes; each case relies on the one
        // before having left it unchanged.
        EXPECT_EQ(linhaKSAut(7), QStringLiteral("0|<null>|<null>|<null>"));
    }
}

TEST_F(ParametrosGerais, LeavingTheTimeOutWithAWrongNumberKeepsTheFocusThere)
{
    abre();
    op->pagina(Pagina::PaginaECF);
    op->escreve(form->ECFEdtTimeout, QStringLiteral("dez"));
    op->tecla(Qt::Key_Return); // on to the next control
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_EQ(mensagens.asked.front().text, TParametrosGerais::ValorInvalido);
    // The focus returns to the field with its whole text selected, so that typing replaces the
    // wrong value.
    EXPECT_EQ(QApplication::focusWidget(), form->ECFEdtTimeout);
    EXPECT_EQ(form->ECFEdtTimeout->selectedText(), QStringLiteral("dez"));

    op->escreve(form->ECFEdtTimeout, QStringLiteral("10"));
    op->tecla(Qt::Key_Return);
    // Still one message, the earlier one: a valid number lets the focus go without a word.
    EXPECT_EQ(mensagens.asked.size(), 1u);
    EXPECT_NE(QApplication::focusWidget(), form->ECFEdtTimeout);
}

TEST_F(ParametrosGerais, TheDrawerTestActivatesTheDrawerAsSetAndShowsWhatItReports)
{
    struct Caso
    {
        bool aberta;
        QString status;
        QString cor;
    };
    const Caso casos[] = {
        {true, QStringLiteral("G A V E T A  A B E R T A"), QStringLiteral("green")},
        {false, QStringLiteral("G A V E T A  F E C H A D A"), QStringLiteral("red")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.status.toStdString());
        // Without the file each pass starts again from no drawer type, which the steps by arrow
        // keys count on: one down is type 1, two is type 2, three is type 3.
        QFile::remove(ini());
        // The fake drawer lasts through both passes and keeps every activation, those of the
        // previous save and closing included, so the counts below need an empty list.
        gaveta->ativacoes.clear();
        gaveta->aberta = c.aberta;
        abre();
        op->pagina(Pagina::PaginaGaveta);
        EXPECT_FALSE(form->BtnTestarGaveta->isVisible());

        // Type 1: the printer's drawer, with the inverted signal.
        op->desce(form->CBXTipoGaveta, 1);
        EXPECT_TRUE(form->CHKSinalInvertido->isVisible());
        EXPECT_FALSE(form->CBXPortaGaveta->isVisible());
        EXPECT_TRUE(form->BtnTestarGaveta->isVisible());
        // Choosing a type configures the drawer at once, before any test is asked for. Nothing is
        // activated yet, as the single activation counted after the button shows.
        EXPECT_EQ(gaveta->modelo, ModeloGaveta::ImpressoraFiscal);
        op->clica(form->CHKSinalInvertido);
        EXPECT_TRUE(gaveta->sinalInvertido);

        // Type 2: the serial Garbo drawer on the chosen port.
        op->desce(form->CBXTipoGaveta, 1);
        EXPECT_FALSE(form->CHKSinalInvertido->isVisible());
        EXPECT_TRUE(form->CBXPortaGaveta->isVisible());
        op->escreve(form->CBXPortaGaveta, QStringLiteral("COM3"));
        op->clica(form->BtnTestarGaveta);
        // The one activation is the button's. Its record is a copy made at that moment, so it
        // shows the model and the port in force then, whatever is configured later.
        ASSERT_EQ(gaveta->ativacoes.size(), 1u);
        EXPECT_EQ(gaveta->ativacoes[0].modelo, ModeloGaveta::SerialGarbo);
        EXPECT_EQ(gaveta->ativacoes[0].porta, QStringLiteral("COM3"));
        EXPECT_TRUE(form->LblStatusGaveta->isVisible());
        EXPECT_EQ(form->LblStatusGaveta->text(), c.status);
        EXPECT_TRUE(form->LblStatusGaveta->styleSheet().contains(c.cor));

        // Type 3 hides the status; saving writes the port and tests the drawer.
        op->desce(form->CBXTipoGaveta, 1);
        // The status told about the type 2 drawer, so it must not stay on screen for another type.
        EXPECT_FALSE(form->LblStatusGaveta->isVisible());
        op->tecla(Qt::Key_F3);
        const DolveroConfig config(pasta.path());
        EXPECT_EQ(config.tipoGaveta(), 3);
        // The port typed for type 2 is kept when the type changes to 3, with no need to type it
        // again.
        EXPECT_EQ(config.portaGaveta(), QStringLiteral("COM3"));
        EXPECT_FALSE(config.gavetaSinalInvertido()); // the box counts for type 1 only
        // The count goes from one to two by the test the save runs, and to three when the form
        // closes.
        ASSERT_EQ(gaveta->ativacoes.size(), 2u);
        EXPECT_EQ(gaveta->ativacoes[1].modelo, ModeloGaveta::SerialMenno);
        EXPECT_EQ(gaveta->ativacoes[1].porta, QStringLiteral("COM3"));
        EXPECT_EQ(form->LblStatusGaveta->text(), c.status);
        EXPECT_TRUE(form->LblStatusGaveta->isVisible());

        // Closing activates the drawer as saved, for the sales.
        op->tecla(Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        ASSERT_EQ(gaveta->ativacoes.size(), 3u);
        EXPECT_EQ(gaveta->ativacoes[2].modelo, ModeloGaveta::SerialMenno);
        // The fake becomes inactive whenever it is configured, so this holds only if the
        // activation came after the last configuration.
        EXPECT_TRUE(gaveta->ativa());
        EXPECT_TRUE(mensagens.asked.empty());
        EXPECT_TRUE(paineis.isEmpty());
    }
}

TEST_F(ParametrosGerais, TheInactiveDrawerFailsItsTestOnThePanelAndTheSettingsAreStillWritten)
{
    // The fake drawer is destroyed by this assignment, so `gaveta` must not be used in this test.
    dm.ACBRGaveta = std::make_unique<GavetaDinheiroInativa>();
    abre();
    op->pagina(Pagina::PaginaGaveta);
    op->desce(form->CBXTipoGaveta, 1);
    op->clica(form->CHKSinalInvertido);
    op->clica(form->BtnTestarGaveta);
    EXPECT_EQ(paineis, QStringList{QStringLiteral("Gaveta de dinheiro não disponível neste módulo!!!")});
    // With the activation failed there is no state to report, so the status stays hidden.
    EXPECT_FALSE(form->LblStatusGaveta->isVisible());

    op->tecla(Qt::Key_F3);
    // The save runs the drawer test again and adds the second panel. The failure must not stop the
    // save, as the values read back below show.
    EXPECT_EQ(paineis.size(), 2);
    EXPECT_EQ(paineis.last(), GavetaDinheiroInativa::NaoDisponivel);
    const DolveroConfig config(pasta.path());
    EXPECT_EQ(config.tipoGaveta(), 1);
    // A type 1 drawer has no port of its own, so the key is left empty while the signal, which
    // belongs to that type, is stored.
    EXPECT_EQ(config.portaGaveta(), QString());
    EXPECT_TRUE(config.gavetaSinalInvertido());
    EXPECT_TRUE(botoesDesabilitados());

    // Closing tries the drawer again without a word: the test told already.
    op->tecla(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(paineis.size(), 2);
    EXPECT_TRUE(mensagens.asked.empty());
}

TEST_F(ParametrosGerais, WithoutTheTerminalsRowTheTefSettingsOfNoOtherTerminalAreShownOrChanged)
{
    // Terminal 7 gets a store code of its own, so that the form falling back to the only row left
    // would be seen by its text.
    db.execute(QStringLiteral("UPDATE KSAUT SET TEFIDLOJA = 'L7' WHERE CAIXA = 7"));
    // The table is placed on terminal 8 before that row is deleted, so the form opens with a
    // current row the database no longer has.
    dm.TBKS_Aut.localiza(QStringLiteral("SERIALHD"), QStringLiteral("S8"));
    db.execute(QStringLiteral("DELETE FROM KSAUT WHERE CAIXA = 8")); // the row the terminal had is gone
    abre();
    EXPECT_FALSE(form->TEFCBXTipo->isEnabled());
    EXPECT_FALSE(form->TEFEdtIDLoja->isEnabled());
    EXPECT_EQ(form->TEFEdtIDLoja->text(), QString()); // not terminal 7's
    // A change on another page gives F3 something to save: the settings kept in the file must
    // still be written when the terminal has no row.
    op->clica(form->CHKLeitorSerial);
    op->tecla(Qt::Key_F3);
    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    EXPECT_TRUE(DolveroConfig(pasta.path()).leitorSerial());
    // The save has not turned to the remaining row either: it still holds its own code and a type
    // of 0.
    EXPECT_EQ(linhaKSAut(7), QStringLiteral("0|<null>|L7|<null>"));
}

} // namespace
