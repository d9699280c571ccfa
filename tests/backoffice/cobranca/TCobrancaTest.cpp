// The slip window driven by keys on the shop database: the enabling rule and
// the date checks, a run with its preview, a run that finds nobody, one slip
// window at a time, and the individual selection's filter.

#include "backoffice/cobranca/MontaBoleto.h"
#include "backoffice/cobranca/TCobSeleciona.h"
#include "backoffice/cobranca/TCobranca.h"
#include "common/processo/Clock.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/backoffice/cobranca/ConfiguracaoEmailTeste.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/support/ServidorSmtp.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TCobranca;
using retaguarda::TCobSeleciona;

namespace {

class TCobrancaTest : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, LAYOUTBANCO, "
                                  "CODIGOCEDENTE, CEDENTE) VALUES (104, '1234-5', 'CAIXA', 104, ?, '0987654321', "
                                  "'DROGARIA BOA SAUDE')"),
                   {retaguarda::LayoutCaixaSemRegistro});
        // Offered to neither run: no slip layout, no debit layout.
        db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO) "
                                  "VALUES (1, '99', 'SEM LAYOUT', 1)"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CIDADERESIDENCIAL) VALUES (12, 'MARIA DA SILVA', "
                                  "'SANTA BARBARA D''OESTE')"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (999999, 'JOSE PEREIRA')"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (1000000, 'ANA LIMA')"));
        db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, "
                                  "VALOR, VALORPAGO, VALORRESTANTE) VALUES (12, 1, 'VENDA', '2030-01-10', 123.45, 0, "
                                  "123.45)"));
    }

    void TearDown() override
    {
        for (QPointer<TCobranca> &f : janelas)
            delete f.data();
        deletePendingWindows();
    }

    TCobranca &abre()
    {
        QPointer<TCobranca> form = new TCobranca(dm, &principal);
        janelas.push_back(form);
        mostraAtiva(*form);
        return *form;
    }

    static void digita(QLineEdit *edit, const QString &texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    void preenche(TCobranca &form, const char *vencimento = "10022030")
    {
        form.IB_LookupCombo1->setCurrentIndex(0);
        digita(form.MaskEdit1, QStringLiteral("01012030"));
        digita(form.MaskEdit2, QStringLiteral("31012030"));
        digita(form.MaskEdit3, QString::fromLatin1(vencimento));
    }

    Clock::Fixed relogio{QDate(2030, 2, 1)};
    QWidget principal;
    std::vector<QPointer<TCobranca>> janelas;
};

// The slip run offers only accounts with a slip layout; the buttons wait for
// the three dates, a due date not before today and a bank.
TEST_F(TCobrancaTest, TheRunWaitsForItsDatesAndBankAndRefusesWrongOnes)
{
    TCobranca &form = abre();
    ASSERT_EQ(form.IB_LookupCombo1->count(), 1);
    EXPECT_EQ(form.IB_LookupCombo1->itemText(0), QStringLiteral("104 - CAIXA - 1234-5"));
    form.RadioButton2->setChecked(true);
    EXPECT_EQ(form.IB_LookupCombo1->count(), 0); // neither account has the debit layout
    form.RadioButton1->setChecked(true);
    EXPECT_FALSE(form.BitBtn2->isEnabled());

    MessageRecorder avisos;
    {
        DialogHost::ScopedAnswers respostas(avisos.answerer());
        preenche(form, "31012030"); // yesterday
    }
    EXPECT_EQ(avisos.texts(), QStringList{TCobranca::MensagemVencimento});
    EXPECT_FALSE(form.BitBtn2->isEnabled());
    {
        MessageRecorder invalida;
        DialogHost::ScopedAnswers respostas(invalida.answerer());
        digita(form.MaskEdit1, QStringLiteral("32012030"));
        EXPECT_EQ(invalida.texts(), QStringList{TCobranca::MensagemDataInvalida});
        EXPECT_EQ(QApplication::focusWidget(), form.MaskEdit1);
    }
    MessageRecorder nenhum;
    DialogHost::ScopedAnswers respostas(nenhum.answerer());
    preenche(form);
    EXPECT_TRUE(form.BitBtn2->isEnabled());
    EXPECT_TRUE(form.BitBtn5->isEnabled());
}

// Typed by keys, a whole start date leads to the end date and that to the
// due date, and the buttons enable as the last digit makes the dates right;
// a date that is no date is told once and keeps the focus with its text
// selected.
TEST_F(TCobrancaTest, EachDateTypedWholeLeadsToTheNextAndTheButtonsFollowAtOnce)
{
    TCobranca &form = abre();
    form.IB_LookupCombo1->setCurrentIndex(0);
    MessageRecorder avisos;
    DialogHost::ScopedAnswers respostas(comoNaTela(avisos.answerer()));
    form.MaskEdit1->setFocus();

    typeText(form, QStringLiteral("31022030"));
    EXPECT_EQ(avisos.texts(), QStringList{TCobranca::MensagemDataInvalida});
    EXPECT_EQ(QApplication::focusWidget(), form.MaskEdit1);
    EXPECT_EQ(form.MaskEdit1->selectedText(), QStringLiteral("31/02/2030"));
    // The right date typed over the selection.
    avisos.asked.clear();
    typeText(form, QStringLiteral("01012030"));
    EXPECT_EQ(QApplication::focusWidget(), form.MaskEdit2);
    typeText(form, QStringLiteral("3101203"));
    EXPECT_EQ(QApplication::focusWidget(), form.MaskEdit2);
    typeText(form, QStringLiteral("0"));
    EXPECT_EQ(QApplication::focusWidget(), form.MaskEdit3);
    typeText(form, QStringLiteral("1002203"));
    EXPECT_FALSE(form.BitBtn2->isEnabled());
    typeText(form, QStringLiteral("0"));
    EXPECT_TRUE(form.BitBtn2->isEnabled());
    EXPECT_TRUE(form.BitBtn5->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form.MaskEdit3);
    // Closed while the answers hold, so that nothing its closing may say
    // waits for a user.
    form.close();
    EXPECT_EQ(avisos.texts(), QStringList{});
}

// A run charges the customer, previews its slip with the bar code that
// COBRANCAS keeps, and closes the window.
TEST_F(TCobrancaTest, ASlipRunPreviewsTheSlipsThatTheChargesKeep)
{
    TCobranca &form = abre();
    MessageRecorder mensagens({ModalResult::No});
    QStringList textos;
    int vistas = 0;
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &janela) {
        auto &previa = dynamic_cast<VisualizacaoRelatorio &>(janela);
        ++vistas;
        ASSERT_EQ(previa.paginas().size(), 1u);
        textos = previa.paginas()[0].textos();
        janela.reject();
    });
    preenche(form);
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), QStringList{TCobranca::PerguntaEmail}); // answered No
    EXPECT_FALSE(QFile::exists(pasta.path(QStringLiteral("ErroBoleto.log"))));
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(form.estado(), QStringLiteral("Y"));
    EXPECT_FALSE(form.isVisible());
    const auto cobranca = db.query(QStringLiteral("SELECT CODIGODEBARRA, REPNUMERICA FROM COBRANCAS WHERE CODIGO = 12"));
    ASSERT_EQ(cobranca.size(), 1u);
    EXPECT_EQ(cobranca[0].string(QStringLiteral("CODIGODEBARRA")).size(), 44);
    EXPECT_TRUE(textos.contains(cobranca[0].string(QStringLiteral("REPNUMERICA"))));
    EXPECT_TRUE(textos.contains(QStringLiteral("MARIA DA SILVA")));
}

// Closing after the run, a Yes mails each slip to its customer; a customer
// without an address is neither mailed nor logged.
TEST_F(TCobrancaTest, ClosingAfterARunMailsTheSlipsToTheCustomersWithAnAddress)
{
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, EMAIL) VALUES (13, 'ANA PAULA', 'ana@exemplo.com.br')"));
    db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, VALOR, "
                              "VALORPAGO, VALORRESTANTE) VALUES (13, 2, 'VENDA', '2030-01-12', 10, 0, 10)"));
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta, 0) << "python3-aiosmtpd is needed (setup.sh test installs it)";
    configuraEmail(db, servidor.porta);

    TCobranca &form = abre();
    MessageRecorder mensagens({ModalResult::Yes});
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [](QDialog &janela) { janela.reject(); });
    preenche(form);
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), QStringList{TCobranca::PerguntaEmail});
    EXPECT_FALSE(form.isVisible());

    const auto recebidas = servidor.mensagens();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].destinatarios, QStringList{QStringLiteral("ana@exemplo.com.br")});
    ASSERT_EQ(recebidas[0].anexos.size(), 1u);
    EXPECT_EQ(recebidas[0].anexos[0].nome, QStringLiteral("boleto.pdf"));
    const QString pdf = pasta.path(QStringLiteral("recebido.pdf"));
    writeBytes(pdf, recebidas[0].anexos[0].dados);
    EXPECT_TRUE(textoDasPaginas(pdf).value(0).contains(QStringLiteral("ANA PAULA")));
    EXPECT_EQ(QString::fromUtf8(readBytes(pasta.path(QStringLiteral("ErroBoleto.log")))),
              QStringLiteral("Abaixo estão listados o código do cliente e endereço de e-mail inválido:\n \n"));
}

TEST_F(TCobrancaTest, ARunThatFindsNobodySaysSoAndCreatesNothing)
{
    TCobranca &form = abre();
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    form.IB_LookupCombo1->setCurrentIndex(0);
    digita(form.MaskEdit1, QStringLiteral("01022030"));
    digita(form.MaskEdit2, QStringLiteral("28022030"));
    digita(form.MaskEdit3, QStringLiteral("10032030"));
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), QStringList{TCobranca::MensagemSemDebitos});
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM COBRANCAS")).front().integer(QStringLiteral("COUNT")), 0);
    EXPECT_EQ(form.estado(), QStringLiteral("N"));
    EXPECT_FALSE(form.isVisible());
}

// An instalment on an agreement remittance still open is billed to the
// company: the run does not charge it to the customer.
TEST_F(TCobrancaTest, AnInstalmentOnAnOpenRemittanceIsLeftOutOfTheRun)
{
    db.execute(QStringLiteral("INSERT INTO REMESSACONVENIO (REMESSA, CONVENIO, DATALIMITE, VALORTOTAL, STATUS) "
                              "VALUES (77, 3, '2030-01-31', 123.45, 'Em aberto')"));
    db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET REMESSACONVENIO = 77 WHERE CODIGOCLIENTE = 12"));
    TCobranca &form = abre();
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    preenche(form);
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), QStringList{TCobranca::MensagemSemDebitos});
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM COBRANCAS")).front().integer(QStringLiteral("COUNT")), 0);
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE BOLETO IS NOT NULL"))
                  .front()
                  .integer(QStringLiteral("COUNT")),
              0);
}

// While one slip window is open a second one says so and closes, touching
// nothing; once the first closes, a window opens again.
TEST_F(TCobrancaTest, OneSlipWindowAtATime)
{
    TCobranca &primeira = abre();
    EXPECT_TRUE(primeira.emUso());
    db.execute(QStringLiteral("INSERT INTO COBRANCAINDIVIDUAL (CODIGO, NOME) VALUES (12, 'MARIA DA SILVA')"));
    {
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        TCobranca &segunda = abre();
        QCoreApplication::processEvents();
        EXPECT_FALSE(segunda.emUso());
        EXPECT_EQ(mensagens.texts(), QStringList{TCobranca::MensagemEmUso});
        EXPECT_FALSE(segunda.isVisible());
    }
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM COBRANCAINDIVIDUAL")).front().integer(QStringLiteral("COUNT")), 1);
    primeira.close();
    TCobranca &terceira = abre();
    EXPECT_TRUE(terceira.emUso());
}

// A debit run by keys on an account that also has the slip layout: the
// remittance carries the slip number's last six digits, the counter is the
// file's number, the slips are previewed. Without its folder the run stops
// before charging anyone.
TEST_F(TCobrancaTest, ADebitRunWritesItsRemittanceAndStopsWithoutItsFolder)
{
    ScratchDir saida;
    db.execute(QStringLiteral("UPDATE BANCOS SET DEBAUTLAYOUTEMISSAO = ?, DEBAUTDIRETORIOEMISSAO = ?, "
                              "DEBAUTNOMEARQUIVO = 'DEB', DEBAUTEXTENSAOREMESSA = 'rem' WHERE CODIGO = 104"),
               {retaguarda::LayoutFebraban04, saida.path(QStringLiteral("nao-existe"))});
    db.execute(QStringLiteral("INSERT INTO DEBITOAUTOMATICO (SEQUENCIAL, CLIENTE, BANCODEBITO, AGENCIADEBITO, "
                              "CONTADEBITO) VALUES (1, 12, 104, '123', '98.765-4')"));
    db.execute(QStringLiteral("ALTER SEQUENCE GEN_COBRANCAS_BOLETO RESTART WITH 12344"));
    for (const bool comPasta : {false, true}) {
        if (comPasta)
            db.execute(QStringLiteral("UPDATE BANCOS SET DEBAUTDIRETORIOEMISSAO = ?"), {saida.path()});
        TCobranca &form = abre();
        form.RadioButton2->setChecked(true);
        MessageRecorder mensagens({ModalResult::No});
        int vistas = 0;
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &janela) {
            ++vistas;
            janela.reject();
        });
        preenche(form);
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
        if (!comPasta) {
            EXPECT_EQ(mensagens.texts(), QStringList{TCobranca::MensagemSemDiretorio});
            EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM COBRANCAS")).front().integer(QStringLiteral("COUNT")), 0);
            continue;
        }
        EXPECT_EQ(mensagens.texts(),
                  (QStringList{QStringLiteral("Remessa gerada com sucesso!!!"), TCobranca::PerguntaEmail}));
        EXPECT_EQ(vistas, 1);
        QFile arquivo(saida.path(QStringLiteral("DEB0001.rem")));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = arquivo.readAll().split('\n');
        ASSERT_EQ(linhas.size(), 4);
        EXPECT_EQ(linhas[1].mid(69, 60).trimmed(), QByteArray("012345"));
        EXPECT_EQ(db.query(QStringLiteral("SELECT DEBAUTNUMEROREMESSA FROM BANCOS WHERE CODIGO = 104")).front().integer(
                      QStringLiteral("DEBAUTNUMEROREMESSA")),
                  1);
        EXPECT_EQ(db.query(QStringLiteral("SELECT BOLETO FROM COBRANCAS")).front().string(QStringLiteral("BOLETO")),
                  QStringLiteral("104D012345"));
    }
}

// The filter takes its numbers and its city as values: "Código maior ou
// igual a" 1000000 takes customer 1000000, and a city with a quote is text.
TEST_F(TCobrancaTest, TheSelectionFilterTakesItsValuesAsTyped)
{
    TCobranca &form = abre();
    preenche(form);
    TCobSeleciona selecao(dm, form, &form);
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    selecao.RbMaiorIgual->setChecked(true);
    QTest::mouseClick(selecao.BtnFiltro, Qt::LeftButton);
    EXPECT_EQ(selecao.selecionados(), (std::vector<std::int64_t>{1000000}));

    selecao.RbTodos->setChecked(true);
    selecao.ChkCidade->setChecked(true);
    retype(selecao.EdtCidade, QStringLiteral("barbara d'o"));
    QTest::mouseClick(selecao.BtnFiltro, Qt::LeftButton);
    EXPECT_EQ(selecao.selecionados(), (std::vector<std::int64_t>{12}));
    EXPECT_EQ(mensagens.texts(), QStringList{});

    QTest::mouseClick(selecao.BtnOk, Qt::LeftButton);
    EXPECT_TRUE(form.individual());
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Cobrança Individual"));
}

} // namespace
