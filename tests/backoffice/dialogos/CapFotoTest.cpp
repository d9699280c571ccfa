/*
 * Tests how photos are named and how the capture dialog files them. Chamador acts as the opening
 * form: it lends the dialog its datasets and keeps the size of the picture handed back. In the
 * CapFoto fixture, abre builds the dialog and locates a file through the handlers in respostas,
 * and seleciona, which needs that open dialog, confirms the choice and answers the question about
 * the original. The tests then compare the files on disk with the bytes first written.
 */
#include "backoffice/clientes/ConsultasClientes.h"
#include "backoffice/dados/Consultas.h"
#include "backoffice/dialogos/FotoFuncionario.h"
#include "backoffice/dialogos/TCapFoto.h"
#include "backoffice/servicos/FotosClientes.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// A customer's code is padded to six digits and followed by 00, so 42 gives 00004200, and 1234567,
// longer than the padding, gives 123456700. Person 3 of customer 7 gives 00000703, while person 3
// of customer 15 gives 0000153, one digit shorter. An employee is F and at least six digits. The
// extension is added as it comes, in its own letter case.
TEST(NomeFoto, FollowsTheNamesOfTheCustomersPersonsAndEmployees)
{
    const struct
    {
        ModoFoto modo;
        std::int64_t codigo;
        std::int64_t numero;
        const char *extensao;
        const char *nome;
    } casos[] = {
        {ModoFoto::Cliente, 42, 0, ".jpg", "/f/00004200.jpg"},
        {ModoFoto::Cliente, 1234567, 0, ".bmp", "/f/123456700.bmp"},
        {ModoFoto::Autorizado, 7, 3, ".jpg", "/f/00000703.jpg"},
        {ModoFoto::Autorizado, 15, 3, ".jpg", "/f/0000153.jpg"},
        {ModoFoto::Funcionario, 7, 0, ".BMP", "/f/F000007.BMP"},
        {ModoFoto::Funcionario, 1234567, 0, ".jpg", "/f/F1234567.jpg"},
        {ModoFoto::Cliente, 42, 0, "", "/f/00004200"},
    };
    for (const auto &caso : casos) {
        EXPECT_EQ(nomeFoto(caso.modo, QStringLiteral("/f"), caso.codigo, caso.numero, QLatin1String(caso.extensao)),
                  QLatin1String(caso.nome));
    }
}

// The form that opens the dialog: its customers, persons and employees, and
// it keeps the pictures it is given.
class Chamador : public QWidget, public FotosClientes, public FotoFuncionario
{
public:
    const Consulta *clientesDaFoto() const override { return clientes; }
    const Consulta *autorizadosDaFoto() const override { return pessoas; }
    // Returned by reference, so funcionarios must be set before the dialog asks for it; the other
    // two are handed over as pointers.
    const Consulta &funcionariosDaFoto() const override { return *funcionarios; }
    Consulta *clientes = nullptr;
    Consulta *pessoas = nullptr;
    Consulta *funcionarios = nullptr;
    // A null picture leaves QSize(), which is not valid, so a test can tell no picture from one of
    // 8 by 6.
    void mostraFotoCliente(const QImage *foto) override { cliente = foto ? foto->size() : QSize(); }
    void mostraFotoAutorizado(const QImage *foto) override { autorizado = foto ? foto->size() : QSize(); }
    void mostraFotoFuncionario(const QImage &foto) override { funcionario = foto.size(); }
    QSize cliente, autorizado, funcionario;
};

class CapFoto : public test::ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        QDir().mkpath(fotos());
        db.execute(QStringLiteral("UPDATE PADRAO SET DIRETORIOFOTOS = ?"), {fotos()});
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (42, 'Ana Lima')"));
        db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME) VALUES (1234567, 'Bruno Reis')"));
        chamador.clientes = &consulta(consultas::TBClientes);
        chamador.pessoas = &consulta(consultas::TBPesAutor);
        chamador.funcionarios = &consulta(consultas::TBFuncionarios);
        chamador.clientes->parametro(QStringLiteral("NOME"), QStringLiteral("42"));
        chamador.clientes->abre();
        chamador.funcionarios->parametro(QStringLiteral("NOME"), QStringLiteral("1234567"));
        chamador.funcionarios->abre();
        QImage imagem(8, 6, QImage::Format_RGB32);
        imagem.fill(Qt::darkCyan);
        ASSERT_TRUE(imagem.save(escolhida(), "JPG"));
        // Kept as bytes, not as an image: a photo that was decoded and saved again could differ
        // and fail the comparison.
        original = test::readBytes(escolhida());
    }

    void TearDown() override
    {
        // The dialog may still be open after a failed check. When it is already gone the QPointer
        // is null, and deleting null does nothing.
        delete dialogo.data();
        test::deletePendingWindows();
    }

    QString fotos() const { return pasta.path(QStringLiteral("fotos")); }
    QString escolhida() const { return pasta.path(QStringLiteral("escolhida.jpg")); }

    // The dialog of a mode, owned by the calling form, with the file
    // chosen through "&Localizar a Foto".
    TCapFoto &abre(ModoFoto modo, const QString &arquivo)
    {
        // The mode is passed in this shared variable and not as an argument, so it is set before
        // the dialog is built.
        ModoCapFoto = modo;
        dialogo = new TCapFoto(dm, &chamador);
        dialogo->show();
        arquivoEscolhido = arquivo;
        QTest::mouseClick(dialogo->BitBtn1, Qt::LeftButton);
        return *dialogo;
    }

    // The result is deduced, not read from the dialog: Ok when the window has been deleted, None
    // when it is still there. The pending deletions must run first, since the QPointer turns null
    // only then.
    ModalResult seleciona(ModalResult resposta)
    {
        mensagens = test::MessageRecorder({resposta});
        QTest::mouseClick(dialogo->BitBtn2, Qt::LeftButton);
        test::deletePendingWindows();
        return dialogo ? ModalResult::None : ModalResult::Ok;
    }

    Chamador chamador;
    QPointer<TCapFoto> dialogo;
    QString arquivoEscolhido;
    QByteArray original;
    // Declared last, so it is destroyed first, before the members its handlers use. The message
    // handler asks mensagens at each call, because seleciona replaces the recorder after this
    // member is made.
    DialogHost::ScopedAnswers respostas{[this](const MessageRequest &pedido) { return mensagens.answerer()(pedido); },
                                        [this](QDialog &janela) {
                                            auto *arquivos = qobject_cast<QFileDialog *>(&janela);
                                            ASSERT_NE(arquivos, nullptr);
                                            // The file's path typed into the name and ENTER.
                                            auto *nome = arquivos->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                                            // fileNameEdit is the name Qt gives the field in its
                                            // own file dialog; a native dialog would have no such
                                            // child.
                                            ASSERT_NE(nome, nullptr);
                                            nome->setFocus();
                                            QTest::keyClicks(nome, arquivoEscolhido);
                                            QTest::keyClick(nome, Qt::Key_Return);
                                        }};
};

TEST_F(CapFoto, LocatingAFileShowsItAndEnablesTheChoice)
{
    TCapFoto &d = abre(ModoFoto::Cliente, escolhida());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Captura de  Fotos"));
    EXPECT_EQ(d.arquivoEscolhido(), escolhida());
    EXPECT_TRUE(d.BitBtn2->isEnabled());
    EXPECT_TRUE(d.CheckBox1->isEnabled());
    EXPECT_EQ(d.Image1->pixmap().size(), QSize(8, 6));
    EXPECT_TRUE(d.Image1->hasScaledContents());
    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(d.Image1->hasScaledContents());
}

// The file is copied under the customer's name first; the original goes
// only after a complete copy, on Não, and never when it is the photo.
TEST_F(CapFoto, CopiesTheFileAndDeletesTheOriginalOnlyAfterACompleteCopy)
{
    // When the copy fails, the answer Não must not cost the user the original: the dialog stays
    // open, a second message follows, and the caller gets no picture. Choosing the photo itself
    // with Não closes the dialog and leaves the file alone.
    const QString foto = fotos() + QStringLiteral("/00004200.jpg");
    const struct
    {
        const char *nome;
        ModalResult resposta;
        bool pastaGravavel; // false: the photo's name is taken by a folder
        bool escolheAPropriaFoto;
        bool fechou;
        bool originalFica;
        bool fotoGravada;
    } casos[] = {
        {"Sim mantém o original", ModalResult::Yes, true, false, true, true, true},
        {"Não apaga o original", ModalResult::No, true, false, true, false, true},
        {"cópia falha, nada se apaga", ModalResult::No, false, false, false, true, false},
        {"a própria foto fica", ModalResult::No, true, true, true, true, true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(foto);
        QFile::remove(escolhida());
        test::writeBytes(caso.escolheAPropriaFoto ? foto : escolhida(), original);
        const QString arquivo = caso.escolheAPropriaFoto ? foto : escolhida();
        // A folder in the photo's place: nothing can be written there.
        if (!caso.pastaGravavel) {
            ASSERT_TRUE(QDir().mkpath(foto));
        }
        chamador.cliente = QSize();

        abre(ModoFoto::Cliente, arquivo);
        const ModalResult fim = seleciona(caso.resposta);
        // Removed before the checks, so the next case finds the photo's name free.
        if (!caso.pastaGravavel)
            QDir().rmdir(foto);

        EXPECT_EQ(fim == ModalResult::Ok, caso.fechou);
        EXPECT_EQ(QFile::exists(arquivo), caso.originalFica);
        EXPECT_EQ(QFileInfo(foto).isFile(), caso.fotoGravada);
        if (caso.fotoGravada) {
            EXPECT_EQ(test::readBytes(foto), original);
        }
        if (caso.originalFica) {
            EXPECT_EQ(test::readBytes(arquivo), original);
        }
        EXPECT_EQ(mensagens.texts().front(), TCapFoto::ManterOriginal);
        if (caso.fechou) {
            EXPECT_EQ(chamador.cliente, QSize(8, 6));
        } else {
            EXPECT_EQ(mensagens.texts().size(), 2);
            EXPECT_FALSE(chamador.cliente.isValid());
            // The failed copy left the dialog open; it is deleted here so that the next abre
            // starts without it.
            delete dialogo.data();
        }
    }
}

TEST_F(CapFoto, AnEmployeeOfSevenDigitsIsNamedWhole)
{
    abre(ModoFoto::Funcionario, escolhida());
    EXPECT_EQ(seleciona(ModalResult::Yes), ModalResult::Ok);
    EXPECT_TRUE(QFile::exists(fotos() + QStringLiteral("/F1234567.jpg")));
    EXPECT_EQ(chamador.funcionario, QSize(8, 6));
}

TEST_F(CapFoto, ClosingWithoutSelectingChangesNothing)
{
    TCapFoto &d = abre(ModoFoto::Cliente, escolhida());
    d.close();
    test::deletePendingWindows();
    EXPECT_TRUE(dialogo.isNull());
    // Locating a file only shows it. Without the click on BitBtn2 there is no copy, no question
    // and no picture for the form.
    EXPECT_TRUE(QDir(fotos()).isEmpty());
    EXPECT_TRUE(QFile::exists(escolhida()));
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_FALSE(chamador.cliente.isValid());
}

} // namespace
