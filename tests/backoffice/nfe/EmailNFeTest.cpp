// The mail of an NF-e to its recipient against an SMTP server on 127.0.0.1:
// the note's address, the shop's NF-e subject and text, the company as the
// sender's name, the DANFE's PDF attached; a note without an address sends
// nothing, and an account without a server mails no NF-e.

#include "backoffice/cobranca/EnvioBoletos.h"
#include "backoffice/nfe/EmailNFe.h"
#include "backoffice/servicos/ClienteSmtp.h"
#include "tests/backoffice/nfe/XmlNFeTeste.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/support/ServidorSmtp.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// The configuration goes the whole way: written to the table, read by `LeConfiguracaoEmail`, used
// for the connection and then found again in what the server received.
TEST(EmailNFe, TheDanfeGoesToTheRecipientUnderTheCompanysName)
{
    test::ServidorSmtp servidor;
    // Without a listening server there is no port to write in the configuration, so the test stops
    // here and names what it needs.
    ASSERT_GT(servidor.porta, 0) << "python3-aiosmtpd is needed (setup.sh test installs it)";
    test::ShopDatabase db;
    // Leaves the row inserted next as the only one that can be read.
    db.execute(QStringLiteral("DELETE FROM CONFIGURACAOEMAIL"));
    // The boleto and the NF-e have different subjects and texts in the same row, so a mail that
    // took the wrong pair fails below. The port is bound as a parameter because it is known only
    // at run time.
    db.execute(QStringLiteral("INSERT INTO CONFIGURACAOEMAIL (SEQUENCIAL, ASSUNTO, EMAIL, SERVIDOR, PORTA, CORPO, "
                              "ASSUNTONFE, CORPONFE, REQUERSSL) VALUES (1, 'Boleto', 'loja@exemplo.com.br', "
                              "'127.0.0.1', ?, 'Segue o boleto.', ?, ?, 'N')"),
               {std::int64_t(servidor.porta), QStringLiteral("Nota Fiscal Eletrônica da Drogaria"),
                QStringLiteral("Prezado cliente,\nsegue a DANFE da sua compra.")});
    fb::Attachment conexao = db.connectAdmin();
    const ConfiguracaoEmail configuracao = LeConfiguracaoEmail(conexao);
    ASSERT_TRUE(emailNFeConfigurado(configuracao));

    const test::NotaXmlTeste nota;
    test::NotaXmlTeste semEmail;
    // The two notes differ only in the address, so nothing else can explain the different results.
    semEmail.email.clear();
    ClienteSmtp cliente(configuracao.conta);
    // True tells that a mail went out, false that the note had no address; the second case is no
    // error and throws nothing.
    EXPECT_TRUE(enviaEmailNFe(cliente, configuracao, QStringLiteral("DROGARIA SÃO JOÃO LTDA"), nota.xml()));
    EXPECT_FALSE(enviaEmailNFe(cliente, configuracao, QStringLiteral("DROGARIA SÃO JOÃO LTDA"), semEmail.xml()));

    // Read after both calls: exactly one message proves that the second note sent none.
    const auto mensagens = servidor.mensagens();
    ASSERT_EQ(mensagens.size(), 1U);
    const auto &m = mensagens[0];
    EXPECT_EQ(m.destinatarios, QStringList{QStringLiteral("maria@exemplo.com.br")});
    // The name comes from the argument and the address from the EMAIL column; the accents must
    // survive the coding of the header.
    EXPECT_EQ(m.de, QStringLiteral("DROGARIA SÃO JOÃO LTDA <loja@exemplo.com.br>"));
    EXPECT_EQ(m.assunto, QStringLiteral("Nota Fiscal Eletrônica da Drogaria"));
    EXPECT_EQ(m.corpo, QStringLiteral("Prezado cliente,\nsegue a DANFE da sua compra."));
    ASSERT_EQ(m.anexos.size(), 1U);
    EXPECT_EQ(m.anexos[0].nome, nota.chave() + QStringLiteral("-nfe.pdf"));
    EXPECT_EQ(m.anexos[0].tipo, QStringLiteral("application/pdf"));
    // The attachment is opened as a PDF, which shows that its bytes came through the mail whole
    // and that it is this note's DANFE.
    test::ScratchDir pasta;
    const QString pdf = pasta.path(QStringLiteral("danfe.pdf"));
    test::writeBytes(pdf, m.anexos[0].dados);
    const QString texto = test::textoDasPaginas(pdf).join(u' ').simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("135260000012345 - 31/12/2026 10:15:30"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("MARIA DA SILVA"))) << texto.toStdString();
}

TEST(EmailNFe, AnAccountWithoutServerMailsNoNFe)
{
    // A server of blanks alone counts as none, just like a null one.
    for (const QString &servidor : {QString(), QStringLiteral("   ")}) {
        ConfiguracaoEmail configuracao;
        configuracao.conta.servidor = servidor;
        EXPECT_FALSE(emailNFeConfigurado(configuracao)) << '"' << servidor.toStdString() << '"';
    }
}

} // namespace
