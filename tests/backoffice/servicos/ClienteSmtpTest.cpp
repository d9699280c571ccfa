// Mail against a real SMTP server on 127.0.0.1: what arrives is the message
// as written (accents, attachment), a refused message leaves the client able
// to send the next one, and a server that cannot be reached safely or that
// refuses the account raises the connection error without any message going.

#include "backoffice/servicos/ClienteSmtp.h"
#include "tests/support/ServidorFtp.h"
#include "tests/support/ServidorSmtp.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <optional>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// One constant serves as the account's sender and as the value expected back from the server, in
// the envelope as well as in the From header.
const QString RemetenteSmtp = QStringLiteral("cobranca@drogaria.com.br");

// The values go in the order server, port, user, password, sender, secure connection required.
// User and password stay empty, so there is no login to make, and the false lets the mail go over
// a plain connection.
ContaEmail contaSmtp(int porta)
{
    return {QStringLiteral("127.0.0.1"), porta, {}, {}, RemetenteSmtp, false};
}

// The exceptions' texts carry accents ("inválido", "não atende"), so what() is read as UTF-8 here
// and the tests compare QStrings.
QString textoErro(const std::exception &erro)
{
    return QString::fromUtf8(erro.what());
}

// Bytes like a PDF's: a header, then every byte value.
QByteArray bytesPdf()
{
    QByteArray dados = "%PDF-1.4\n";
    // As 7 and 256 share no factor, i * 7 % 256 takes all 256 values before it repeats: 0, 7, 14
    // up to 252, then 3. The 3000 bytes are eleven full rounds and 184 bytes more. NUL, CR, LF and
    // values above 127 are among them, which would not survive being sent as plain text lines.
    for (int i = 0; i < 3000; ++i)
        dados += char(i * 7 % 256);
    return dados;
}

TEST(EnvioEmail, AMessageWithAPdfArrivesWhole)
{
    test::ScratchDir pasta;
    const QString boleto = pasta.path(QStringLiteral("boleto.pdf"));
    test::writeBytes(boleto, bytesPdf());
    test::ServidorSmtp servidor;
    // Without a port there is no server to talk to; stopping here names the reason, where going on
    // would only show a connection error from the client.
    ASSERT_GT(servidor.porta, 0) << "python3-aiosmtpd is needed (setup.sh test installs it)";

    const QString assunto = QStringLiteral("Boleto de março — Drogaria São João");
    const QString corpo =
        QStringLiteral("Prezado cliente,\nsegue o boleto da sua compra.\n\nAtenciosamente,\nFarmácia Ação");
    ClienteSmtp cliente(contaSmtp(servidor.porta));
    // The Date header counts whole seconds: a message sent at 10:00:00.900 says 10:00:00, which is
    // before the instant taken here. The second of margin keeps data >= antes true in that case.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    cliente.envia({QStringLiteral("maria@exemplo.com.br"), assunto, corpo, boleto});

    const auto mensagens = servidor.mensagens();
    ASSERT_EQ(mensagens.size(), 1U);
    const auto &m = mensagens[0];
    // The envelope (remetente, destinatarios) and the headers the reader sees (de, para) are
    // checked apart, because a client writes them separately and could get only one pair right.
    EXPECT_EQ(m.remetente, RemetenteSmtp);
    EXPECT_EQ(m.destinatarios, QStringList{QStringLiteral("maria@exemplo.com.br")});
    EXPECT_EQ(m.de, RemetenteSmtp);
    EXPECT_EQ(m.para, QStringLiteral("maria@exemplo.com.br"));
    EXPECT_EQ(m.assunto, assunto);
    EXPECT_EQ(m.corpo, corpo);
    // ASSERT and not EXPECT, because the lines below index anexos[0], which must not be read when
    // the list is empty.
    ASSERT_EQ(m.anexos.size(), 1U);
    EXPECT_EQ(m.anexos[0].nome, QStringLiteral("boleto.pdf"));
    EXPECT_EQ(m.anexos[0].tipo, QStringLiteral("application/pdf"));
    EXPECT_EQ(m.anexos[0].dados, bytesPdf());
    const QDateTime data = QDateTime::fromString(m.data, Qt::RFC2822Date);
    EXPECT_TRUE(data >= antes && data <= QDateTime::currentDateTime().addSecs(1)) << m.data.toStdString();
    // Nothing of the text goes as 8-bit bytes.
    EXPECT_TRUE(std::all_of(m.bruta.begin(), m.bruta.end(), [](char c) { return uchar(c) < 0x80; }));
}

// The cases share one client and one server, and mensagens[i] is compared with casos[i]. The
// pairing holds only while the server lists the messages in the order they were sent.
TEST(EnvioEmail, SubjectAndBodyArriveAsWritten)
{
    // This makes 169 characters, 250 bytes in UTF-8, while one encoded word of a header may have
    // at most 75 characters. A split must not fall between the two bytes of ç or ã, and the space
    // at the very end has to arrive as well.
    const QString longo = QStringLiteral("Cobrança ") + QString(QStringLiteral("ção ")).repeated(40);
    // A single line of 280 characters, 340 bytes in UTF-8. Any wrapping done for the transfer must
    // be undone by the reader, so no new line break may show up in the body received.
    const QString linhaLonga = QString(QStringLiteral("açúcar e café ")).repeated(20);
    // Each case aims at text that has a meaning in the protocol: a line with a lone dot ends the
    // message in SMTP, a line break in a subject starts a new header, and "=?UTF-8?B?...?=" sent
    // as it stands would be decoded by the reader.
    const struct
    {
        const char *caso;
        QString assunto, corpo;
        // What arrives differs from what was sent in two ways. In the subject, CR and LF each
        // become one space, so "Boleto\r\nBcc:" turns into "Boleto  Bcc:" with two spaces. In the
        // body, "\r\n" and a lone "\r" both become "\n".
        QString assuntoRecebido, corpoRecebido;
    } casos[] = {
        {"plain ASCII", QStringLiteral("Boleto"), QStringLiteral("Texto"), QStringLiteral("Boleto"),
         QStringLiteral("Texto")},
        {"long subject with accents, split in many words", longo, QString(), longo, QString()},
        {"a line break in the subject stays in the subject", QStringLiteral("Boleto\r\nBcc: outro@exemplo.com"),
         QStringLiteral("x"), QStringLiteral("Boleto  Bcc: outro@exemplo.com"), QStringLiteral("x")},
        {"ASCII that looks encoded", QStringLiteral("Boleto =?UTF-8?B?eA==?= junho"), QStringLiteral("x"),
         QStringLiteral("Boleto =?UTF-8?B?eA==?= junho"), QStringLiteral("x")},
        {"lines of a dot, long lines, every kind of line end", QStringLiteral("Aviso"),
         QStringLiteral(".\r\n.ponto\rFrom: a\n") + linhaLonga + QStringLiteral("\nfim"), QStringLiteral("Aviso"),
         QStringLiteral(".\n.ponto\nFrom: a\n") + linhaLonga + QStringLiteral("\nfim")},
    };
    test::ServidorSmtp servidor;
    ASSERT_GT(servidor.porta, 0);
    ClienteSmtp cliente(contaSmtp(servidor.porta));
    for (const auto &c : casos)
        cliente.envia({QStringLiteral("jose@exemplo.com.br"), c.assunto, c.corpo, {}});

    const auto mensagens = servidor.mensagens();
    ASSERT_EQ(mensagens.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].caso);
        EXPECT_EQ(mensagens[i].assunto, casos[i].assuntoRecebido);
        EXPECT_EQ(mensagens[i].corpo, casos[i].corpoRecebido);
        EXPECT_TRUE(mensagens[i].anexos.empty());
        // "Bcc:" may appear inside the subject but not at the start of a line, where it would be a
        // header. In the length check below, 999 is SMTP's limit of 998 characters plus the CR
        // that a split at '\n' leaves on the line.
        EXPECT_FALSE(mensagens[i].bruta.contains("\nBcc:"));
        // No line longer than SMTP allows.
        for (const QByteArray &linha : mensagens[i].bruta.split('\n'))
            EXPECT_LE(linha.size(), 999) << linha.left(80).toStdString();
    }
}

// The extension is compared without regard to case, as BOLETO.HTML shows. A file with another
// extension, .txt included, or with none goes as application/octet-stream.
TEST(EnvioEmail, TheAttachmentsTypeFollowsItsExtension)
{
    const struct
    {
        const char *arquivo;
        const char *tipo;
    } casos[] = {
        {"boleto.pdf", "application/pdf"},
        {"boleto.rtf", "application/rtf"},
        {"boleto.htm", "text/html"},
        {"BOLETO.HTML", "text/html"},
        {"boleto.txt", "application/octet-stream"},
        {"boleto", "application/octet-stream"},
    };
    test::ScratchDir pasta;
    test::ServidorSmtp servidor;
    ASSERT_GT(servidor.porta, 0);
    ClienteSmtp cliente(contaSmtp(servidor.porta));
    for (const auto &c : casos) {
        const QString arquivo = pasta.path(QString::fromLatin1(c.arquivo));
        // The content starts with <html> whatever the extension is, so a type guessed from the
        // bytes would fail the cases that are not HTML. Each file also holds its own name, so an
        // attachment mixed up with another case's would not match.
        test::writeBytes(arquivo, "<html>" + QByteArray(c.arquivo) + "\0\xff</html>");
        cliente.envia(
            {QStringLiteral("jose@exemplo.com.br"), QStringLiteral("Boleto"), QStringLiteral("Segue."), arquivo});
    }
    const auto mensagens = servidor.mensagens();
    ASSERT_EQ(mensagens.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].arquivo);
        ASSERT_EQ(mensagens[i].anexos.size(), 1U);
        EXPECT_EQ(mensagens[i].anexos[0].nome, QString::fromLatin1(casos[i].arquivo));
        EXPECT_EQ(mensagens[i].anexos[0].tipo, QString::fromLatin1(casos[i].tipo));
        EXPECT_EQ(mensagens[i].anexos[0].dados, "<html>" + QByteArray(casos[i].arquivo) + "\0\xff</html>");
        // The attachment must stay a part of its own: the body is still just the text, with
        // nothing of the file in it.
        EXPECT_EQ(mensagens[i].corpo, QStringLiteral("Segue."));
    }
}

// The seven refused messages go first, through the same client, and a good one goes last. That
// last one proves that no refusal leaves a connection or a half-made message behind that would
// stop the next.
TEST(EnvioEmail, ARefusedMessageRaisesAndTheNextOneStillGoes)
{
    test::ScratchDir pasta;
    const QString grande = pasta.path(QStringLiteral("grande.pdf"));
    // 60000 bytes are above the server's limit of 40000 even before the encoding for the transfer
    // adds to them.
    test::writeBytes(grande, QByteArray(60000, 'x'));
    test::ServidorSmtp::Opcoes opcoes;
    // Written with capitals while the message below uses small letters, so the 550 comes only if
    // the address is matched without regard to case.
    opcoes.recusados = {QStringLiteral("Recusado@Exemplo.com.br")};
    opcoes.tamanhoMaximo = 40000;
    test::ServidorSmtp servidor(opcoes);
    ASSERT_GT(servidor.porta, 0);
    const struct
    {
        const char *caso;
        // The braces fill recipient, subject, body and the attachment's path, in that order; the
        // members after them keep their defaults.
        MensagemEmail mensagem;
        // A piece the error text must contain: the server's reply code when the server refuses,
        // the file's name when the attachment cannot be read, and "inválido" when the address
        // itself is turned down.
        const char *motivo;
    } recusadas[] = {
        {"recipient refused by the server",
         {QStringLiteral("recusado@exemplo.com.br"), QStringLiteral("a"), {}, {}},
         "550"},
        {"message larger than the server takes",
         {QStringLiteral("jose@exemplo.com.br"), QStringLiteral("a"), {}, grande},
         "552"},
        {"attachment missing",
         {QStringLiteral("jose@exemplo.com.br"), QStringLiteral("a"), {}, pasta.path(QStringLiteral("nao-existe.pdf"))},
         "nao-existe.pdf"},
        {"no address", {QStringLiteral(" "), QStringLiteral("a"), {}, {}}, "inválido"},
        {"no domain", {QStringLiteral("jose"), QStringLiteral("a"), {}, {}}, "inválido"},
        {"two addresses",
         {QStringLiteral("jose@exemplo.com.br; ana@exemplo.com.br"), QStringLiteral("a"), {}, {}},
         "inválido"},
        {"a command hidden in the address",
         {QStringLiteral("jose@exemplo.com.br>\r\nRCPT TO:<ana@exemplo.com.br"), QStringLiteral("a"), {}, {}},
         "inválido"},
    };
    ClienteSmtp cliente(contaSmtp(servidor.porta));
    for (const auto &r : recusadas) {
        SCOPED_TRACE(r.caso);
        try {
            cliente.envia(r.mensagem);
            // Reached only when envia returned without throwing, which means the refused message
            // was taken as sent.
            ADD_FAILURE() << "sent";
        } catch (const ErroEnvioEmail &erro) {
            EXPECT_TRUE(textoErro(erro).startsWith(QStringLiteral("Falha ao enviar o e-mail para "))) << erro.what();
            EXPECT_TRUE(textoErro(erro).contains(QString::fromUtf8(r.motivo))) << erro.what();
            // One line, as the run's log takes it.
            EXPECT_FALSE(textoErro(erro).contains(QLatin1Char('\n'))) << erro.what();
        } catch (const std::exception &erro) {
            // Any other std::exception fails the case with its own text; as it is caught here, the
            // remaining cases still run.
            ADD_FAILURE() << "another error: " << erro.what();
        }
    }
    // The spaces around the address are cut, and the envelope and the To header both get the bare
    // address. An address of nothing but spaces is refused, as the "no address" case shows.
    cliente.envia({QStringLiteral(" ana@exemplo.com.br "), QStringLiteral("Boleto"), QStringLiteral("Segue."), {}});
    const auto mensagens = servidor.mensagens();
    // One message in total also proves that none of the seven refused ones was delivered, not even
    // to the first of the two addresses.
    ASSERT_EQ(mensagens.size(), 1U);
    EXPECT_EQ(mensagens[0].destinatarios, QStringList{QStringLiteral("ana@exemplo.com.br")});
    EXPECT_EQ(mensagens[0].para, QStringLiteral("ana@exemplo.com.br"));
}

// These failures belong to the account or the server and not to one message, so the error expected
// is ErroConexaoEmail, where a refused message raises ErroEnvioEmail.
TEST(EnvioEmail, AServerOutOfReachOrThatRefusesTheAccountGetsNoMessage)
{
    const QString usuario = QStringLiteral("loja");
    const QString senha = QStringLiteral("segredo");
    // The kind of server a case starts: none, a plain one, one that offers STARTTLS, one that asks
    // for a login, or one that speaks TLS from the first byte on port 465.
    enum class Servidor { Nenhum, Simples, Starttls, Login, Tls465 };
    const struct
    {
        const char *caso;
        Servidor servidor;
        bool requerSsl;
        QString usuario, senha;
        // With these defaults a case may end after the password, as "login accepted" does: it then
        // has the usual sender and no motivo, so its message is expected to go.
        QString remetente = RemetenteSmtp;
        const char *motivo = nullptr; // nullptr: the message goes
    } casos[] = {
        {"nothing listening", Servidor::Nenhum, false, {}, {}, RemetenteSmtp, "o servidor não atende"},
        {"secure connection required, STARTTLS not offered",
         Servidor::Simples,
         true,
         {},
         {},
         RemetenteSmtp,
         "o servidor não oferece conexão segura"},
        {"secure connection required, certificate not trusted",
         Servidor::Starttls,
         true,
         {},
         {},
         RemetenteSmtp,
         "o certificado do servidor não é confiável"},
        // Offered, STARTTLS is used; a certificate that cannot be verified
        // stops the mail rather than sending it over a connection that may
        // be someone else's.
        {"STARTTLS offered, certificate not trusted",
         Servidor::Starttls,
         false,
         {},
         {},
         RemetenteSmtp,
         "o certificado do servidor não é confiável"},
        // On port 465 the client speaks TLS first (waiting for the server's
        // greeting instead would end in a time-out).
        {"secure connection on port 465, certificate not trusted",
         Servidor::Tls465,
         true,
         {},
         {},
         RemetenteSmtp,
         "o certificado do servidor não é confiável"},
        {"login refused", Servidor::Login, false, usuario, QStringLiteral("errada"), RemetenteSmtp,
         "usuário ou senha recusados (535"},
        {"login required, none given",
         Servidor::Login,
         false,
         {},
         {},
         RemetenteSmtp,
         "o servidor exige usuário e senha (530"},
        {"login accepted", Servidor::Login, false, usuario, senha},
        {"a user for a server without login", Servidor::Simples, false, usuario, senha},
        {"no sender address", Servidor::Simples, false, {}, {}, QString(), "o e-mail do remetente \"\" é inválido"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Only the system's administrator may listen on port 465.
        if (c.servidor == Servidor::Tls465 && ::geteuid() != 0)
            continue;
        // A new server for each case, ended with the iteration, keeps the lists of messages from
        // mixing. It stays empty for Nenhum, so the code below tests it before using it.
        std::optional<test::ServidorSmtp> servidor;
        if (c.servidor != Servidor::Nenhum) {
            test::ServidorSmtp::Opcoes opcoes;
            opcoes.starttls = c.servidor == Servidor::Starttls;
            opcoes.tlsImplicito = c.servidor == Servidor::Tls465;
            // With 0 no port is fixed, and the one in use is read from servidor->porta afterwards.
            opcoes.portaFixa = c.servidor == Servidor::Tls465 ? 465 : 0;
            // Only this server gets an account. The case with a user for a server without login
            // shows that credentials the server never asks for do not stop the mail.
            if (c.servidor == Servidor::Login) {
                opcoes.usuario = usuario;
                opcoes.senha = senha;
            }
            servidor.emplace(opcoes);
            ASSERT_GT(servidor->porta, 0);
        }
        // With no server running, the port comes from portaFechada(), so the connection is refused
        // and the "nothing listening" case can be tested.
        const ContaEmail contaCaso{QStringLiteral("127.0.0.1"),
                                   servidor ? servidor->porta : test::ServidorFtp::portaFechada(),
                                   c.usuario,
                                   c.senha,
                                   c.remetente,
                                   c.requerSsl};
        ClienteSmtp cliente(contaCaso);
        const MensagemEmail mensagem{
            QStringLiteral("jose@exemplo.com.br"), QStringLiteral("Boleto"), QStringLiteral("Segue."), {}};
        if (!c.motivo) {
            EXPECT_NO_THROW(cliente.envia(mensagem));
            // servidor can be dereferenced here because both cases without a motivo start a
            // server. A new case with Servidor::Nenhum needs a motivo.
            ASSERT_EQ(servidor->mensagens().size(), 1U);
            continue;
        }
        try {
            cliente.envia(mensagem);
            ADD_FAILURE() << "sent";
        } catch (const ErroConexaoEmail &erro) {
            // Only the start of the text is compared. A motivo such as "usuário ou senha recusados
            // (535" stops after the reply code, so the server's own words may follow it freely.
            EXPECT_TRUE(textoErro(erro).startsWith(
                QStringLiteral("Falha ao conectar ao servidor de e-mail 127.0.0.1 (porta %1): %2")
                    .arg(contaCaso.porta)
                    .arg(QString::fromUtf8(c.motivo))))
                << erro.what();
        } catch (const std::exception &erro) {
            ADD_FAILURE() << "another error: " << erro.what();
        }
        if (servidor) {
            // An empty list of messages would also fit a message given up halfway, so the list of
            // senders is checked as well.
            EXPECT_TRUE(servidor->mensagens().empty());
            EXPECT_TRUE(servidor->remetentes().isEmpty());
        }
    }
}

} // namespace

// The sender's name beside the account's address, and a file made in memory
// (a DANFE's PDF) attached beside a file of the disk.
TEST(EnvioEmail, TheSendersNameAndAnAttachmentMadeInMemoryArriveAsWritten)
{
    // A name with a quote, a dot or a colon arrives between quotes, with its inner quotes escaped
    // by a backslash, since those characters have a meaning in an address header. CR and LF become
    // one space each, so the rest of the name cannot turn into a header.
    const struct
    {
        const char *caso;
        QString nome;
        QString de;
    } casos[] = {
        {"no name: the address alone", QString(), RemetenteSmtp},
        {"plain ASCII", QStringLiteral("DROGARIA CENTRAL LTDA"),
         QStringLiteral("DROGARIA CENTRAL LTDA <cobranca@drogaria.com.br>")},
        {"quotes and dots", QStringLiteral("Drogaria \"Central\" S.A."),
         QStringLiteral("\"Drogaria \\\"Central\\\" S.A.\" <cobranca@drogaria.com.br>")},
        {"accents", QStringLiteral("DROGARIA SÃO JOÃO LTDA"),
         QStringLiteral("DROGARIA SÃO JOÃO LTDA <cobranca@drogaria.com.br>")},
        {"a line break stays in the name", QStringLiteral("DROGARIA\r\nBcc: outro@exemplo.com"),
         QStringLiteral("\"DROGARIA  Bcc: outro@exemplo.com\" <cobranca@drogaria.com.br>")},
    };
    test::ScratchDir pasta;
    const QString arquivo = pasta.path(QStringLiteral("boleto.pdf"));
    test::writeBytes(arquivo, "%PDF-1.4 boleto");
    test::ServidorSmtp servidor;
    ASSERT_GT(servidor.porta, 0);
    ClienteSmtp cliente(contaSmtp(servidor.porta));
    for (const auto &c : casos) {
        // The braces set the first four members, the last being the file on disk. The attachment
        // made in memory and the sender's name are set by member name below.
        MensagemEmail mensagem{QStringLiteral("jose@exemplo.com.br"), QStringLiteral("NF-e"), QStringLiteral("Segue."),
                               arquivo};
        mensagem.nomeAnexo = QStringLiteral("35261212345678000195550010000000421123456780-nfe.pdf");
        mensagem.dadosAnexo = bytesPdf();
        mensagem.nomeRemetente = c.nome;
        cliente.envia(mensagem);
    }
    const auto mensagens = servidor.mensagens();
    ASSERT_EQ(mensagens.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].caso);
        EXPECT_EQ(mensagens[i].de, casos[i].de);
        // The name belongs to the From header only; the envelope keeps the bare address in every
        // case.
        EXPECT_EQ(mensagens[i].remetente, RemetenteSmtp);
        EXPECT_FALSE(mensagens[i].bruta.contains("\nBcc:"));
        // The order is part of the check: the file from disk comes first and the one made in
        // memory second. The second has no file behind it, yet it must get its name, type and
        // bytes.
        ASSERT_EQ(mensagens[i].anexos.size(), 2U);
        EXPECT_EQ(mensagens[i].anexos[0].nome, QStringLiteral("boleto.pdf"));
        EXPECT_EQ(mensagens[i].anexos[0].dados, "%PDF-1.4 boleto");
        EXPECT_EQ(mensagens[i].anexos[1].nome, QStringLiteral("35261212345678000195550010000000421123456780-nfe.pdf"));
        EXPECT_EQ(mensagens[i].anexos[1].tipo, QStringLiteral("application/pdf"));
        EXPECT_EQ(mensagens[i].anexos[1].dados, bytesPdf());
    }
}
