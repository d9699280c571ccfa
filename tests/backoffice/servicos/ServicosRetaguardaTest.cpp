// The back office's data module services outside the database: the mail
// composer, the progress gauge, the customers' photos, the XML viewer, and the
// database's shut-down through the server.

#include "backoffice/clientes/ConsultasClientes.h"
#include "common/fb/FbError.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QUrl>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// The data module with a launcher that keeps what it was asked to run.
class EmailRetaguarda : public ::testing::Test
{
protected:
    // The launcher reads resposta when it is called, not when it is installed, so a test can
    // change the outcome between two calls of EnviaEmail. No composer is started.
    EmailRetaguarda()
    {
        dm.setLancadorEmail([this](const QString &programa, const QStringList &argumentos) {
            programas << programa;
            chamadas.push_back(argumentos);
            return resposta;
        });
    }

    // Declared before dm, which takes its path, so the folder exists before the module is made and
    // is removed after the module is gone.
    test::ScratchDir pasta;
    TDatacliente dm{pasta.path()};
    test::MessageRecorder mensagens;
    QStringList programas;
    std::vector<QStringList> chamadas;
    // What the launcher answers: true for a composer that started and did its work, false for one
    // that failed.
    bool resposta = true;
};

// The address goes last on the command line even when "to=" is the first value given. In the
// second case attachment0 and attachment2 are present but attachment1 is not, so the search stops
// at 1 and segundo.pdf is left out.
TEST_F(EmailRetaguarda, TheComposerGetsOneArgumentPerValueAndOnlyTheAttachmentsUpToTheFirstGap)
{
    // While this is in scope, message boxes are answered by the recorder and kept in
    // mensagens.asked, so the check at the end can tell that none was shown.
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    const QString boleto = pasta.path(QStringLiteral("boleto 1.pdf"));
    struct Caso
    {
        QStringList valores;
        QStringList argumentos;
    };
    // The "$(hoje)" and the semicolon must arrive inside one argument, unchanged, as no shell is
    // to read them.
    const Caso casos[] = {
        {{QStringLiteral("to=cliente@exemplo.com.br"), QStringLiteral("body=Segue o boleto; pague até $(hoje)")},
         {QStringLiteral("--utf8"), QStringLiteral("--body"), QStringLiteral("Segue o boleto; pague até $(hoje)"),
          QStringLiteral("cliente@exemplo.com.br")}},
        {{QStringLiteral("subject=Cobrança"), QStringLiteral("attachment0=") + boleto,
          QStringLiteral("attachment2=") + pasta.path(QStringLiteral("segundo.pdf")),
          QStringLiteral("to=a@b.com")},
         {QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Cobrança"), QStringLiteral("--attach"),
          boleto, QStringLiteral("a@b.com")}},
        // No address: the composer opens the message for the person to address it.
        {{QStringLiteral("to="), QStringLiteral("subject=Atualização")},
         {QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Atualização")}},
    };
    for (const Caso &c : casos) {
        // chamadas is emptied for each case, while programas keeps growing; that is why three
        // entries of xdg-email are expected after the loop.
        chamadas.clear();
        EXPECT_EQ(dm.EnviaEmail(c.valores), 0);
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(chamadas[0], c.argumentos);
    }
    EXPECT_EQ(programas, QStringList(3, QStringLiteral("xdg-email")));
    EXPECT_TRUE(mensagens.asked.empty());
}

TEST_F(EmailRetaguarda, AComposerThatFailsOrARecipientTakenForAnOptionShowsTheMailError)
{
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    resposta = false;
    EXPECT_EQ(dm.EnviaEmail({QStringLiteral("to=a@b.com")}), 1);
    // Set back to true so that the second failure can only come from the address.
    // "--attach=/etc/passwd" in the place of an address would be read by xdg-email as an option
    // and attach that file.
    resposta = true;
    EXPECT_EQ(dm.EnviaEmail({QStringLiteral("to=--attach=/etc/passwd")}), 1);
    EXPECT_EQ(chamadas.size(), 1u); // the second was never started
    ASSERT_EQ(mensagens.asked.size(), 2u);
    for (const MessageRequest &pedido : mensagens.asked) {
        EXPECT_EQ(pedido.text, QStringLiteral("Erro tentando mandar E-Mail..."));
        EXPECT_EQ(pedido.caption, QStringLiteral("Error"));
        EXPECT_EQ(pedido.kind, MessageKind::Error);
    }
    // A composer that is not installed is a failure too.
    EXPECT_FALSE(lancaProcesso(QStringLiteral("/nao/existe/xdg-email"), {}));
}

// The desktop's composer found on PATH, as the program starts it: a fake
// xdg-email keeps its arguments, one per NUL, and ends with the given code.
TEST(EmailPeloComposer, TheComposerOnThePathGetsTheArgumentsAsTheyAreAndItsFailureShowsTheMailError)
{
    test::ScratchDir pasta;
    const QString registro = pasta.path(QStringLiteral("argumentos"));
    const QByteArray caminhoAntes = qgetenv("PATH");
    // The scratch folder goes in front, so the fake is found before an installed xdg-email. The
    // variable belongs to the whole process, hence the saved value put back at the end.
    qputenv("PATH", QFile::encodeName(pasta.path()) + ':' + caminhoAntes);
    struct Caso
    {
        // The script's exit code, EnviaEmail's result and whether the error is shown: 0 gives 0
        // and no message, 3 gives 1 and the message.
        int saida;
        int resultado;
        bool erro;
    };
    for (const Caso &c : {Caso{0, 0, false}, Caso{3, 1, true}}) {
        // Without this, a composer that was not started in the second case would go unnoticed, as
        // the arguments kept from the first case are the same.
        QFile::remove(registro);
        // QString::arg replaces only the numbered places %1 and %2, so printf's %s stays. The
        // "\\0" reaches the script as \0, which printf writes as a NUL byte; a line break could
        // not separate the arguments, as the body has one.
        test::writeBytes(pasta.path(QStringLiteral("xdg-email")),
                     QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1'\nexit %2\n")
                         .arg(registro)
                         .arg(c.saida)
                         .toUtf8());
        // The system refuses to start a script without the execute permission.
        QFile::setPermissions(pasta.path(QStringLiteral("xdg-email")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // No setLancadorEmail here: the module's own launcher runs and looks the program up on
        // PATH.
        TDatacliente dm(pasta.path());
        test::MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());

        const QString corpo = QStringLiteral("Prezado cliente;\nsegue o boleto de $(date) `id` \"R$ 10,00\"");
        EXPECT_EQ(dm.EnviaEmail({QStringLiteral("to=cliente@exemplo.com.br"), QStringLiteral("subject=Cobrança"),
                                 QStringLiteral("body=") + corpo}),
                  c.resultado)
            << c.saida;
        // Each argument ends in a NUL, so the split leaves an empty piece after the last one: six
        // arguments give seven pieces, and the loop stops one short. Reading the record right
        // after EnviaEmail works only because the call waits for the composer to end.
        const QList<QByteArray> recebidos = test::readBytes(registro).split('\0');
        QStringList argumentos;
        for (qsizetype i = 0; i + 1 < recebidos.size(); ++i)
            argumentos << QString::fromUtf8(recebidos[i]);
        EXPECT_EQ(argumentos, (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                           QStringLiteral("Cobrança"), QStringLiteral("--body"), corpo,
                                           QStringLiteral("cliente@exemplo.com.br")}))
            << c.saida;
        EXPECT_EQ(mensagens.texts(), c.erro ? QStringList{QStringLiteral("Erro tentando mandar E-Mail...")}
                                            : QStringList{})
            << c.saida;
    }
    qputenv("PATH", caminhoAntes);
}

TEST(ProgressoRetaguarda, TransferProgressMovesTheOpenProgressDialogsGaugeByTheShareOfTheTotal)
{
    test::ScratchDir pasta;
    TDatacliente dm(pasta.path());
    EXPECT_NO_THROW(dm.FTPWork(10, 100)); // no progress dialog: nothing to move

    QDialog progresso;
    // FTPWork is handed no dialog, so it finds the dialog and its gauge by their object names.
    // Renaming either one leaves the gauge where it is.
    progresso.setObjectName(QStringLiteral("Progresso"));
    auto *gauge = new QProgressBar(&progresso);
    gauge->setObjectName(QStringLiteral("Gauge1"));
    gauge->setRange(0, 100);
    progresso.show();
    struct Caso
    {
        qint64 transferidos, total;
        int posicao;
    };
    // The share is cut, not rounded: 999 of 1000 is 99.9% and shows 99. 1500 of 1000 has to be
    // held at 100 by FTPWork, because QProgressBar ignores a value above its range and would stay
    // at 99. A total of 0 gives 0 without dividing, and 3'000'000'000 does not fit in 32 bits.
    for (const Caso &c : {Caso{50, 200, 25}, Caso{3'000'000'000LL, 6'000'000'000LL, 50}, Caso{999, 1000, 99},
                          Caso{1500, 1000, 100}, Caso{10, 0, 0}}) {
        dm.FTPWork(c.transferidos, c.total);
        EXPECT_EQ(gauge->value(), c.posicao) << c.transferidos << "/" << c.total;
    }
}

// A customer form that keeps what the data module shows it.
// The customer form: its customers and persons, whose changes load their
// photos (CarregaFotoClientes).
class FormularioClientes : public QDialog, public FotosClientes
{
public:
    // Both queries trigger the same call, which loads both photos again. The connections end with
    // the form, but the lambda holds dm by reference, so dm has to outlive the form's last change
    // of data.
    FormularioClientes(TDatacliente &dm, Consulta &clientes, Consulta &pessoas)
        : clientes_(clientes)
        , pessoas_(pessoas)
    {
        for (Consulta *consulta : {&clientes, &pessoas})
            connect(consulta, &Consulta::dadosMudaram, this, [&dm] { dm.CarregaFotoClientes(); });
    }
    const Consulta *clientesDaFoto() const override { return &clientes_; }
    const Consulta *autorizadosDaFoto() const override { return &pessoas_; }
    // A null pointer means no photo and is kept as QSize(), which no real image has. vezes tells
    // "shown with no photo" from "never called", a difference the size alone would hide.
    void mostraFotoCliente(const QImage *foto) override { cliente = foto ? foto->size() : QSize(); ++vezes; }
    void mostraFotoAutorizado(const QImage *foto) override { autorizado = foto ? foto->size() : QSize(); }
    QSize cliente, autorizado;
    int vezes = 0;

private:
    // Only references: the queries belong to the module and must live longer than the form.
    Consulta &clientes_;
    Consulta &pessoas_;
};

// The customer's code is padded to six digits and "00" follows for the customer's own photo: 42
// gives 00004200. For a person the number follows instead, with a zero before it only when the
// customer's code has one digit: 7 and 3 give 00000703, but 42 and 3 give 0000423. A longer code
// is not cut, so 1234567 keeps its seven digits.
TEST(FotosRetaguarda, PhotoNamesPadTheCustomerCodeAndPrefixTheNumberOnlyForOneDigitCodes)
{
    struct Caso
    {
        std::int64_t cliente, numero;
        const char *clienteBase, *autorizadoBase;
    };
    const Caso casos[] = {
        {42, 3, "/f/00004200", "/f/0000423"},
        {7, 3, "/f/00000700", "/f/00000703"},
        {15, 3, "/f/00001500", "/f/0000153"},
        {1234567, 12, "/f/123456700", "/f/123456712"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(baseFotoCliente(QStringLiteral("/f"), c.cliente), QLatin1String(c.clienteBase));
        EXPECT_EQ(baseFotoAutorizado(QStringLiteral("/f"), c.cliente, c.numero), QLatin1String(c.autorizadoBase));
    }
}

using FotosNoFormulario = test::ModuloRetaguarda;

TEST_F(FotosNoFormulario, ThePhotosOfTheCurrentCustomerAndPersonGoToTheActiveCustomerFormOnly)
{
    const QString fotos = pasta.path(QStringLiteral("fotos"));
    ASSERT_TRUE(QDir().mkpath(fotos));
    db.execute(QStringLiteral("UPDATE PADRAO SET DIRETORIOFOTOS = ?"), {fotos}); // the new database's company row
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (42, 'JOAO')"));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (43, 'ANA')"));
    db.execute(QStringLiteral("INSERT INTO PESAUTOR (CODIGO, NUMERO, NOME) VALUES (42, 3, 'FILHO')"));
    // A .jpg whose extension was written in capitals, and a .bmp beside a .jpg.
    const auto salva = [&](int largura, int altura, const char *nome, const char *formato) {
        // Each photo gets a size of its own, because the size is all the form keeps and has to
        // tell which file was loaded.
        QImage foto(largura, altura, QImage::Format_RGB32);
        foto.fill(Qt::gray); // a new QImage's pixels are not initialised
        return foto.save(fotos + QLatin1Char('/') + QLatin1String(nome), formato);
    };
    ASSERT_TRUE(salva(4, 3, "00004200.JPG", "JPG"));
    // Both this file and the next fit person 3 of customer 42. The 5 by 2 expected below means the
    // .bmp is taken before the .jpg.
    ASSERT_TRUE(salva(5, 2, "0000423.bmp", "BMP"));
    ASSERT_TRUE(salva(9, 9, "0000423.jpg", "JPG"));

    // Made before the queries open, so that the form hears their first change of data.
    FormularioClientes formulario(dm, consulta(consultas::TBClientes), consulta(consultas::TBPesAutor));
    // The empty name leaves both customers in the result, so localiza can find 42 and then 43.
    consulta(consultas::TBClientes).parametro(QStringLiteral("NOME"), QString());
    consulta(consultas::TBClientes).abre();
    EXPECT_EQ(formulario.vezes, 0); // the form is not the active window

    formulario.show();
    // Makes the form active at once, without waiting for a window manager. The loads below reach
    // the form only because it is the active window.
    QApplication::setActiveWindow(&formulario);
    // Moving to another row emits dadosMudaram, and that is what loads the photo; nothing here
    // calls CarregaFotoClientes directly.
    ASSERT_TRUE(consulta(consultas::TBClientes).localiza(QStringLiteral("CODIGO"), std::int64_t(42)));
    consulta(consultas::TBPesAutor).parametro(QStringLiteral("CODIGO"), std::int64_t(42));
    consulta(consultas::TBPesAutor).abre();
    EXPECT_EQ(formulario.cliente, QSize(4, 3));
    EXPECT_EQ(formulario.autorizado, QSize(5, 2));

    ASSERT_TRUE(consulta(consultas::TBClientes).localiza(QStringLiteral("CODIGO"), std::int64_t(43)));
    EXPECT_EQ(formulario.cliente, QSize()); // no photo: the placeholder

    // No photo folder: the names fall at the root, where nothing is found.
    db.execute(QStringLiteral("UPDATE PADRAO SET DIRETORIOFOTOS = NULL"));
    // The move from 43 back to 42 is needed to cause a new load. Customer 42 had a photo before,
    // so the empty size shows that the folder is read again from PADRAO and not kept from the
    // first time.
    ASSERT_TRUE(consulta(consultas::TBClientes).localiza(QStringLiteral("CODIGO"), std::int64_t(42)));
    EXPECT_EQ(formulario.cliente, QSize());
    EXPECT_EQ(formulario.autorizado, QSize());
    // The active window is shared by the whole application, so it is cleared before the form goes
    // and later tests start without one.
    QApplication::setActiveWindow(nullptr);
}

// Keeps the addresses the desktop was asked to open.
class Visualizador : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    // Has to be a slot taking a QUrl, since QDesktopServices calls it by the name "abre" given to
    // setUrlHandler.
    void abre(const QUrl &url) { abertos << url; }
};

TEST(XmlRetaguarda, TheTextGoesToTempXmlBesideTheProgramAndTheDesktopOpensIt)
{
    test::ScratchDir pasta;
    TDatacliente dm(pasta.path());
    Visualizador visualizador;
    // From here on file addresses go to visualizador instead of a program of the desktop. The
    // handler is removed right after LoadXML, as it points to a local object.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &visualizador, "abre");
    // The dash and the ã take more than one byte in UTF-8, so a file written in another encoding
    // than the one it declares would not compare equal.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><retorno>Autorizado o uso da NF-e"
                                       " — São Paulo</retorno>");
    const QString arquivo = dm.LoadXML(xml);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    EXPECT_EQ(arquivo, QDir(pasta.path()).filePath(QStringLiteral("temp.xml")));
    EXPECT_EQ(QString::fromUtf8(test::readBytes(arquivo)), xml);
    EXPECT_EQ(visualizador.abertos, QList<QUrl>{QUrl::fromLocalFile(arquivo)});
}

TEST(DesligamentoRetaguarda, TheServerShutsTheDatabaseDownAndBringsItBackAndTheResultSaysSo)
{
    // Shutting down goes through the server's services, so the test is skipped where no server is
    // at hand.
    DOLVERO_SKIP_WITHOUT_SERVER(test::DbMode::Server);
    test::ShopDatabase db(test::DbMode::Server);
    test::ScratchDir pasta;
    TDatacliente dm(pasta.path());
    dm.ParametrosIBDolvero.server = db.adminParams().server;
    dm.ParametrosIBDolvero.path = db.adminParams().path;
    // Tries as the ordinary user, because a database shut down in Firebird may still let SYSDBA or
    // its owner in. Only whether connect throws matters, so the attachment is not kept.
    const auto usuarioConecta = [&] {
        try {
            fb::Attachment::connect(db.userParams());
            return true;
        } catch (const fb::FbError &) {
            return false;
        }
    };

    // SYSDBA with a password that is not its own: the server refuses.
    dm.ParametrosIBDolvero.password = QStringLiteral("nao-e-esta");
    // A refused request must return false and also leave the database open, which the attempt
    // after it confirms.
    EXPECT_FALSE(dm.ShutDownDataBase(true));
    EXPECT_TRUE(usuarioConecta());

    dm.ParametrosIBDolvero.password = db.adminParams().password;
    // true shuts the database down and false brings it back. The result is checked against a real
    // connection each time, since a call could return true without having changed anything.
    EXPECT_TRUE(dm.ShutDownDataBase(true));
    EXPECT_FALSE(usuarioConecta());
    EXPECT_TRUE(dm.ShutDownDataBase(false));
    EXPECT_TRUE(usuarioConecta());
}

} // namespace

#include "ServicosRetaguardaTest.moc"
