// The slip mail against a real SMTP server on 127.0.0.1 (python3-aiosmtpd):
// the e-mail window mails each selected slip to its customer in the format
// the settings name, logs the addresses the server refuses and goes on,
// ends the run when the server cannot be reached as the settings require,
// and selects by typed slip numbers through parameters, case and all.

#include "backoffice/cobranca/EnvioBoletos.h"
#include "backoffice/cobranca/GeracaoCobranca.h"
#include "backoffice/cobranca/MontaBoleto.h"
#include "backoffice/cobranca/TEnviaemail.h"
#include "backoffice/dialogos/TProgresso.h"
#include "common/processo/Clock.h"
#include "tests/backoffice/cobranca/ConfiguracaoEmailTeste.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/common/relatorio/LeitorCodigoBarras.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/ServidorSmtp.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TEnviaemail;

namespace {

const QDate VencimentoEnvio(2030, 2, 10);

class EnvioBoletos : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, LAYOUTBANCO, "
                                  "CODIGOCEDENTE, CEDENTE) VALUES (104, '1234-5', 'CAIXA', 104, ?, '0987654321', "
                                  "'DROGARIA BOA SAUDE')"),
                   {retaguarda::LayoutCaixaSemRegistro});
        db.execute(QStringLiteral("INSERT INTO CLASSESDECOBRANCA (CODIGO, NOME, DEBITOAUTOMATICO) VALUES (5, 'LOJA', 'N')"));
        // 15 has no address, 16 only blanks: neither is selected.
        const std::vector<std::pair<int, fb::Value>> clientes{{12, QStringLiteral("maria@exemplo.com.br")},
                                                              {13, QStringLiteral("jose@exemplo.com.br")},
                                                              {14, QStringLiteral("ana@exemplo.com.br")},
                                                              {15, fb::Value{}},
                                                              {16, QStringLiteral("  ")}};
        for (const auto &[cliente, email] : clientes) {
            db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, EMAIL) VALUES (?, ?, ?)"),
                       {std::int64_t(cliente), QStringLiteral("CLIENTE %1").arg(cliente), email});
            db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, "
                                      "VALOR, VALORPAGO, VALORRESTANTE, CLASSECOBRANCA) VALUES (?, ?, 'VENDA', "
                                      "'2030-01-10', 50, 0, 50, ?)"),
                       {std::int64_t(cliente), std::int64_t(cliente), std::int64_t(cliente == 14 ? 5 : 0)});
        }
        db.execute(QStringLiteral("ALTER SEQUENCE GEN_COBRANCAS_BOLETO RESTART WITH 12344"));
        const auto conta = retaguarda::LeContaCobranca(dm.IBDolvero, 104, QStringLiteral("1234-5"));
        retaguarda::FiltroCobranca f;
        f.inicial = QDate(2030, 1, 1);
        f.final = QDate(2030, 1, 31);
        f.vencimento = VencimentoEnvio;
        for (int c : {12, 13, 15, 16})
            retaguarda::CobraCliente(dm.IBDolvero, conta, f, c); // 104B012345 to 104B012348
        f.classe = 5;
        retaguarda::CobraCliente(dm.IBDolvero, conta, f, 14); // 104B012349, a run of class 5
        EXPECT_TRUE(retaguarda::MontaBoletos(dm.IBDolvero, conta, false).isEmpty());
    }

    void TearDown() override
    {
        for (QPointer<QWidget> &f : janelas)
            delete f.data();
        deletePendingWindows();
    }

    void configura(int porta, const QString &anexo, const char *requerSsl = "N")
    {
        configuraEmail(db, porta, anexo, QString::fromLatin1(requerSsl));
    }

    TEnviaemail &abre()
    {
        auto *form = new TEnviaemail(dm, &principal);
        janelas.push_back(form);
        mostraAtiva(*form);
        return *form;
    }

    // Runs the window by due dates (or by the typed numbers) and returns the
    // messages shown; the window closes in every case.
    QStringList enviaPorData(const QDate &de, const QDate &ate)
    {
        TEnviaemail &form = abre();
        form.DateTimePicker1->setDate(de);
        form.DateTimePicker2->setDate(ate);
        return envia(form);
    }

    QStringList enviaPorNumero(const QString &de, const QString &ate)
    {
        TEnviaemail &form = abre();
        QTest::mouseClick(form.RadioButton2, Qt::LeftButton);
        EXPECT_FALSE(form.DateTimePicker1->isEnabled());
        retype(form.Edit1, de);
        retype(form.Edit2, ate);
        EXPECT_EQ(form.Edit1->text(), de); // as typed: no capitals here
        return envia(form);
    }

    QStringList envia(TEnviaemail &form)
    {
        MessageRecorder avisos;
        DialogHost::ScopedAnswers respostas(avisos.answerer());
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(!retaguarda::Progresso || !retaguarda::Progresso->isVisible()); // the progress window closed
        return avisos.texts();
    }

    QStringList log() const
    {
        return QString::fromUtf8(readBytes(QDir(pasta.path()).filePath(QStringLiteral("ErroBoleto.log"))))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    QString codigoDeBarras(int cliente)
    {
        return db.query(QStringLiteral("SELECT CODIGODEBARRA FROM COBRANCAS WHERE CODIGO = ?"), {std::int64_t(cliente)})
            .front()
            .string(QStringLiteral("CODIGODEBARRA"));
    }

    QString aviso() const
    {
        return QStringLiteral("Foram detectados endereços inválidos de e-mail. Para visualizá-los abra o arquivo ") +
               QDir::toNativeSeparators(QDir(pasta.path()).filePath(QStringLiteral("ErroBoleto.log")));
    }

    Clock::Fixed relogio{QDate(2030, 2, 1)};
    QWidget principal;
    std::vector<QPointer<QWidget>> janelas;
};

const QStringList SoCabecalho{QStringLiteral("Abaixo estão listados o código do cliente e endereço de e-mail inválido:"),
                              QStringLiteral(" ")};

// The slips of the period reach their three customers, one message each with
// the slip alone attached in the chosen format; its bar code reads back as
// the charge's.
TEST_F(EnvioBoletos, EachSlipReachesItsCustomerAloneInTheChosenFormat)
{
    struct Caso
    {
        const char *anexo;
        const char *arquivo;
        const char *tipo;
    };
    for (const Caso &c : {Caso{"Formato PDF", "boleto.pdf", "application/pdf"},
                          Caso{"Formato WORD", "boleto.rtf", "application/rtf"},
                          Caso{"Formato HTML", "boleto.htm", "text/html"}}) {
        ServidorSmtp servidor;
        ASSERT_GT(servidor.porta, 0) << "python3-aiosmtpd is needed (setup.sh test installs it)";
        configura(servidor.porta, QString::fromLatin1(c.anexo));
        EXPECT_EQ(enviaPorData(QDate(2030, 2, 1), QDate(2030, 2, 28)), QStringList{}) << c.anexo;
        EXPECT_EQ(log(), SoCabecalho);

        const auto mensagens = servidor.mensagens();
        ASSERT_EQ(mensagens.size(), 3u) << c.anexo;
        const std::vector<std::pair<int, QString>> esperados{
            {12, QStringLiteral("maria@exemplo.com.br")}, {13, QStringLiteral("jose@exemplo.com.br")},
            {14, QStringLiteral("ana@exemplo.com.br")}};
        for (std::size_t i = 0; i < mensagens.size(); ++i) {
            const auto &m = mensagens[i];
            EXPECT_EQ(m.destinatarios, QStringList{esperados[i].second}) << c.anexo;
            EXPECT_EQ(m.remetente, QStringLiteral("loja@exemplo.com.br"));
            EXPECT_EQ(m.assunto, QStringLiteral("Boleto de cobrança"));
            EXPECT_TRUE(m.corpo.contains(QStringLiteral("segue o boleto do mês."))) << m.corpo.toStdString();
            ASSERT_EQ(m.anexos.size(), 1u) << c.anexo;
            EXPECT_EQ(m.anexos[0].nome, QString::fromLatin1(c.arquivo));
            EXPECT_EQ(m.anexos[0].tipo, QString::fromLatin1(c.tipo));

            const QString png = pasta.path(QStringLiteral("lido%1.png").arg(i));
            if (QByteArray(c.anexo) == "Formato PDF") {
                const QString pdf = pasta.path(QStringLiteral("lido.pdf"));
                writeBytes(pdf, m.anexos[0].dados);
                EXPECT_EQ(informacaoPdf(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
                saidaDe(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                                     QStringLiteral("-singlefile"), pdf,
                                                     pasta.path(QStringLiteral("lido%1").arg(i))});
            } else {
                const auto figuras = QByteArray(c.anexo) == "Formato WORD" ? figurasRtf(m.anexos[0].dados)
                                                                            : figurasHtml(m.anexos[0].dados);
                ASSERT_EQ(figuras.size(), 1u) << c.anexo;
                writeBytes(png, figuras[0]);
            }
            EXPECT_EQ(codigosDeBarras(png), codigoDeBarras(esperados[i].first)) << c.anexo << " " << i;
        }
    }
}

// A refused address is logged under the heading and brings the warning
// naming the log as written; the other slips still go.
TEST_F(EnvioBoletos, ARefusedAddressIsLoggedAndTheOtherSlipsStillGo)
{
    ServidorSmtp::Opcoes opcoes;
    opcoes.recusados = {QStringLiteral("jose@exemplo.com.br")};
    ServidorSmtp servidor(opcoes);
    ASSERT_GT(servidor.porta, 0);
    configura(servidor.porta, QStringLiteral("Formato PDF"));
    EXPECT_EQ(enviaPorData(QDate(2030, 2, 10), QDate(2030, 2, 10)), QStringList{aviso()});
    EXPECT_EQ(log(), SoCabecalho + QStringList{QStringLiteral("13 - jose@exemplo.com.br")});
    const auto mensagens = servidor.mensagens();
    ASSERT_EQ(mensagens.size(), 2u);
    EXPECT_EQ(mensagens[0].destinatarios, QStringList{QStringLiteral("maria@exemplo.com.br")});
    EXPECT_EQ(mensagens[1].destinatarios, QStringList{QStringLiteral("ana@exemplo.com.br")});
}

// No slip selected: the log keeps its two heading lines, nothing is sent and
// nothing is said; a log of an earlier run is emptied.
TEST_F(EnvioBoletos, NoSlipSelectedLeavesTheHeadingAndNoWarning)
{
    writeBytes(QDir(pasta.path()).filePath(QStringLiteral("ErroBoleto.log")), "antigo\n");
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta, 0);
    configura(servidor.porta, QStringLiteral("Formato PDF"));
    EXPECT_EQ(enviaPorData(QDate(2030, 3, 1), QDate(2030, 3, 31)), QStringList{});
    EXPECT_EQ(log(), SoCabecalho);
    EXPECT_TRUE(servidor.mensagens().empty());
}

// With a secure connection required, a server that does not offer it
// receives nothing and the run ends with the error.
TEST_F(EnvioBoletos, ASecureConnectionRequiredAndNotOfferedSendsNothing)
{
    ServidorSmtp servidor;
    ASSERT_GT(servidor.porta, 0);
    configura(servidor.porta, QStringLiteral("Formato PDF"), "Y");
    const QStringList avisos = enviaPorData(QDate(2030, 2, 1), QDate(2030, 2, 28));
    ASSERT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
    EXPECT_NE(avisos[0], aviso());
    EXPECT_TRUE(avisos[0].endsWith(QStringLiteral("!!!"))) << avisos[0].toStdString();
    EXPECT_TRUE(servidor.mensagens().empty());
    EXPECT_TRUE(servidor.remetentes().isEmpty()); // no message was even begun
    EXPECT_EQ(log(), SoCabecalho);

    // A server that is down ends the run alike.
    configura(ServidorFtp::portaFechada(), QStringLiteral("Formato PDF"));
    EXPECT_EQ(enviaPorData(QDate(2030, 2, 1), QDate(2030, 2, 28)).size(), 1);
}

// By number the typed range is compared as typed, through parameters: a
// lower-case "b" finds nothing (the slips hold "B"), a quote breaks nothing;
// the class narrows the selection.
TEST_F(EnvioBoletos, ByNumberTheRangeIsComparedAsTyped)
{
    struct Caso
    {
        const char *de, *ate;
        bool classe;
        QStringList destinatarios;
    };
    const std::vector<Caso> casos{
        {"104b000001", "104b999999", false, {}},
        {"104B000001", "104B999999", false,
         {QStringLiteral("maria@exemplo.com.br"), QStringLiteral("jose@exemplo.com.br"),
          QStringLiteral("ana@exemplo.com.br")}},
        {"104B012346", "104B012346", false, {QStringLiteral("jose@exemplo.com.br")}},
        {"104B000001", "104B999999", true, {QStringLiteral("ana@exemplo.com.br")}},
        {"1'04B", "104B') OR (1=1", false, {}},
    };
    for (const Caso &c : casos) {
        ServidorSmtp servidor;
        ASSERT_GT(servidor.porta, 0);
        configura(servidor.porta, QStringLiteral("Formato HTML"));
        TEnviaemail &form = abre();
        QTest::mouseClick(form.RadioButton2, Qt::LeftButton);
        retype(form.Edit1, QString::fromLatin1(c.de));
        retype(form.Edit2, QString::fromLatin1(c.ate));
        EXPECT_EQ(form.Edit1->text(), QString::fromLatin1(c.de)); // no capitals here
        if (c.classe) {
            QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
            form.IB_LookupCombo1->setCurrentIndex(form.IB_LookupCombo1->findText(QStringLiteral("LOJA")));
        }
        EXPECT_EQ(envia(form), QStringList{}) << c.de;
        QStringList destinatarios;
        for (const auto &m : servidor.mensagens())
            destinatarios << m.destinatarios;
        EXPECT_EQ(destinatarios, c.destinatarios) << c.de;
    }
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) AS N FROM COBRANCAS")).front().integer(QStringLiteral("N")), 5);
}

// The window starts by due date, both dates today, the numbers and the
// class disabled.
TEST_F(EnvioBoletos, TheWindowStartsByDueDateWithTodayAndTheHint)
{
    TEnviaemail &form = abre();
    EXPECT_TRUE(form.RadioButton1->isChecked());
    EXPECT_EQ(form.DateTimePicker1->date(), QDate(2030, 2, 1));
    EXPECT_EQ(form.DateTimePicker2->date(), QDate(2030, 2, 1));
    EXPECT_FALSE(form.Edit1->isEnabled());
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("XXXBYYYYYY"));
    EXPECT_FALSE(form.Edit2->toolTip().isEmpty());
    EXPECT_FALSE(form.IB_LookupCombo1->isEnabled());
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(form.IB_LookupCombo1->isEnabled());
    EXPECT_EQ(form.IB_LookupCombo1->count(), 1);
}

} // namespace
