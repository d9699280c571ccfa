// What the program does after a sending has recorded its answers: the
// DANFE of the authorised notes in one preview, then the mail of each note
// with an address to an SMTP server on 127.0.0.1; without a server no mail,
// and a refused mail is told while the notes stay authorised.

#include "backoffice/nfe/FormulariosNFe.h"
#include "backoffice/nfe/PosEnvioNFe.h"
#include "backoffice/nfe/TFrmEnviaNFE.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/backoffice/nfe/LojaEnvioNFe.h"
#include "tests/support/ServidorSmtp.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

const QString SucessoPosEnvio = QStringLiteral("Lote enviado com sucesso!!!");

class PosEnvioNFeTest : public test::SuiteAmbienteNFe<test::ModuloRetaguarda>
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        reiniciaServicosNFe();
        test::preparaLojaNFe(db);
        posEnvioAntes_ = TFrmEnviaNFE::posEnvioPadrao();
        recursos_.emplace(ambiente());
        // The program's forms, as the main window registers them.
        registraFormulariosNFe();
    }

    void TearDown() override
    {
        form.reset();
        recursos_.reset();
        TFrmEnviaNFE::posEnvioPadrao() = posEnvioAntes_;
    }

    void configuraEmail(int porta, const QString &servidor = QStringLiteral("127.0.0.1"))
    {
        db.execute(QStringLiteral("DELETE FROM CONFIGURACAOEMAIL"));
        db.execute(QStringLiteral("INSERT INTO CONFIGURACAOEMAIL (SEQUENCIAL, EMAIL, SERVIDOR, PORTA, ASSUNTONFE, "
                                  "CORPONFE, REQUERSSL) VALUES (1, 'loja@exemplo.com.br', ?, ?, 'Sua NF-e', "
                                  "'Segue a nota fiscal.', 'N')"),
                   {servidor, std::int64_t(porta)});
    }

    // Opens the form and sends the ticked notes; the boxes shown after the
    // warning. The DANFE's preview, when it comes, has its texts kept.
    QStringList envia()
    {
        test::MessageRecorder caixas;
        DialogHost::ScopedAnswers respostas(caixas.answerer(), [this](QDialog &dialogo) {
            auto *previa = qobject_cast<VisualizacaoRelatorio *>(&dialogo);
            ASSERT_NE(previa, nullptr);
            ++previas;
            for (const PaginaRelatorio &pagina : previa->paginas())
                danfe << pagina.textos();
            QTest::keyClick(previa, Qt::Key_Escape);
        });
        form = std::make_unique<TFrmEnviaNFE>(dm);
        form->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !caixas.asked.empty(); }, 20000));
        caixas.asked.clear();
        form->BtnEnviar->click();
        return caixas.texts();
    }

    std::unique_ptr<TFrmEnviaNFE> form;
    int previas = 0;
    QStringList danfe;

private:
    std::optional<test::RecursosNFeDeTeste> recursos_;
    TFrmEnviaNFE::PosEnvio posEnvioAntes_;
};

// Two notes authorised in one batch: one preview with both DANFEs and their
// protocols, and the mail of the one with an address, from the company.
TEST_F(PosEnvioNFeTest, AfterTheSendingTheDanfesAreShownAndTheMailReachesTheRecipient)
{
    test::ServidorSmtp servidor;
    ASSERT_GT(servidor.porta, 0) << "python3-aiosmtpd is needed (setup.sh test installs it)";
    configuraEmail(servidor.porta);
    test::NotaTesteNFe comEmail;
    comEmail.email = QStringLiteral("maria@exemplo.com.br");
    const qint64 a = test::insereNotaNFe(db, comEmail);
    const qint64 b = test::insereNotaNFe(db, test::NotaTesteNFe{});

    EXPECT_EQ(envia(), QStringList{SucessoPosEnvio});
    const test::LinhaNFe la = test::linhaNFe(db, a);
    const test::LinhaNFe lb = test::linhaNFe(db, b);
    EXPECT_EQ(la.status, QStringLiteral("E"));
    EXPECT_EQ(lb.status, QStringLiteral("E"));
    EXPECT_EQ(previas, 1);
    const QString textos = danfe.join(u'\n');
    for (const test::LinhaNFe &l : {la, lb}) {
        EXPECT_TRUE(textos.contains(QStringLiteral("Nº 000.000.0%1").arg(l.numero))) << l.numero;
        EXPECT_TRUE(textos.contains(l.protocolo + QStringLiteral(" - 31/12/2026"))) << textos.toStdString();
    }

    const auto mensagens = servidor.mensagens();
    ASSERT_EQ(mensagens.size(), 1U);
    EXPECT_EQ(mensagens[0].destinatarios, QStringList{QStringLiteral("maria@exemplo.com.br")});
    EXPECT_EQ(mensagens[0].de, QStringLiteral("DROGARIA EXEMPLO LTDA <loja@exemplo.com.br>"));
    EXPECT_EQ(mensagens[0].assunto, QStringLiteral("Sua NF-e"));
    EXPECT_EQ(mensagens[0].corpo, QStringLiteral("Segue a nota fiscal."));
    ASSERT_EQ(mensagens[0].anexos.size(), 1U);
    EXPECT_EQ(mensagens[0].anexos[0].nome, la.chave.mid(3) + QStringLiteral("-nfe.pdf"));
    EXPECT_TRUE(mensagens[0].anexos[0].dados.startsWith("%PDF"));
}

// Without a server no mail is tried and the sending ends as always; a mail
// the server refuses is told, and the note stays authorised.
TEST_F(PosEnvioNFeTest, NoServerNoMailAndARefusedMailChangesNothingRecorded)
{
    test::ServidorSmtp::Opcoes opcoes;
    opcoes.recusados = {QStringLiteral("maria@exemplo.com.br")};
    test::ServidorSmtp servidor(opcoes);
    ASSERT_GT(servidor.porta, 0);
    test::NotaTesteNFe comEmail;
    comEmail.email = QStringLiteral("maria@exemplo.com.br");

    configuraEmail(servidor.porta, QStringLiteral("  "));
    const qint64 a = test::insereNotaNFe(db, comEmail);
    EXPECT_EQ(envia(), QStringList{SucessoPosEnvio});
    EXPECT_EQ(test::linhaNFe(db, a).status, QStringLiteral("E"));
    EXPECT_TRUE(servidor.remetentes().isEmpty());

    configuraEmail(servidor.porta);
    const qint64 b = test::insereNotaNFe(db, comEmail);
    const QStringList caixas = envia();
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_TRUE(caixas[0].startsWith(QStringLiteral("Falha ao enviar o e-mail para maria@exemplo.com.br")))
        << caixas[0].toStdString();
    EXPECT_EQ(caixas[1], SucessoPosEnvio);
    const test::LinhaNFe lb = test::linhaNFe(db, b);
    EXPECT_EQ(lb.status, QStringLiteral("E"));
    EXPECT_EQ(lb.numero, 43);
    EXPECT_FALSE(lb.protocolo.isEmpty());
    EXPECT_EQ(previas, 2);
}

} // namespace
