// The example register at the head of common/cadastro/FormularioCadastro.h,
// compiled as it is written there, driven by keys over a shop's suppliers.

#include "common/cadastro/FormularioCadastro.h"
#include "common/dados/DefinicaoConsulta.h"
#include "common/dados/ModuloDados.h"
#include "common/documentos/ValidaDocumento.h"
#include "common/janelas/ChamaFormulario.h"
#include "tests/common/dados/ModuloDeTeste.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/ShopDatabase.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace dolvero {
namespace {

#include "ExemploFormularioCadastro.inc"

using test::ModuloDeTeste;

const QString CnpjValido = QStringLiteral("11.222.333/0001-81");

class ExemploCadastro : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.connect(dm);
        form = new TFornecedores(dm);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form);
    }

    void TearDown() override { delete form.data(); }

    // Types into a field of its page, as the user does.
    void digita(QLineEdit *edit, const QString &texto)
    {
        form->PageControl1->setCurrentWidget(edit->parentWidget());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }

    std::vector<fb::Row> gravados()
    {
        return db.query(QStringLiteral("SELECT CODIGO, NOME, RAZAOSOCIAL, CGC, EXTERIOR, TELEFONE, EMAIL"
                                       " FROM FORNECEDORES ORDER BY CODIGO"));
    }

    test::ShopDatabase db;
    test::ScratchDir pasta;
    ModuloDeTeste dm{pasta.path()};
    test::MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas{mensagens.answerer()};
    QPointer<TFornecedores> form;
};

TEST_F(ExemploCadastro, NovoTypedAndGravaWritesTheRowWithItsInitialValueAndGeneratedKey)
{
    EXPECT_EQ(form->BtnSair->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(form->PageControl1->count(), 2);
    // The lengths of the server's columns.
    EXPECT_EQ(form->DBEditNome->maxLength(), 60);
    EXPECT_EQ(form->DBEditCGC->maxLength(), 18);

    QTest::mouseClick(form->BtnNovo, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form->DBEditNome);
    QTest::keyClicks(form->DBEditNome, QStringLiteral("DISTRIBUIDORA X"));
    QTest::keyClick(form->DBEditNome, Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DISTRIBUIDORA X LTDA"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->DBEditCGC);
    QTest::keyClicks(form->DBEditCGC, CnpjValido);
    auto *telefone = form->findChild<QLineEdit *>(QStringLiteral("DBEditTELEFONE"));
    ASSERT_TRUE(telefone);
    digita(telefone, QStringLiteral("(19) 3232-0000"));
    QTest::mouseClick(form->BtnGrava, Qt::LeftButton);

    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    const std::vector<fb::Row> linhas = gravados();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].integer(QStringLiteral("CODIGO")), 1); // the generator's first value
    EXPECT_EQ(linhas[0].string(QStringLiteral("NOME")), QStringLiteral("DISTRIBUIDORA X"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("RAZAOSOCIAL")), QStringLiteral("DISTRIBUIDORA X LTDA"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("CGC")), CnpjValido);
    EXPECT_EQ(linhas[0].string(QStringLiteral("EXTERIOR")), QStringLiteral("N"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("TELEFONE")), QStringLiteral("(19) 3232-0000"));
    EXPECT_EQ(form->consulta().estado(), Consulta::Estado::Navegacao);
    EXPECT_FALSE(form->BtnGrava->isEnabled());

    // The search of the definition finds it by its name.
    form->EditPesquisa->setFocus();
    QTest::keyClicks(form->EditPesquisa, QStringLiteral("NADA"));
    EXPECT_TRUE(form->consulta().vazia());
    form->EditPesquisa->clear();
    QTest::keyClicks(form->EditPesquisa, QStringLiteral("DIST"));
    EXPECT_EQ(form->consulta().quantidade(), 1);
}

// Grava refused by a field's check: its message, its page in front, the focus
// on it, the row still being inserted and nothing written. The checks read
// the field, whoever filled its control: a value the program put there is
// checked, and written once it passes.
TEST_F(ExemploCadastro, GravaIsRefusedByARequiredFieldOrACheckOfTheFieldsValue)
{
    struct Caso
    {
        const char *oque;
        QString nome, cnpj;
        bool peloPrograma; // set by code, not typed
        QString mensagem;
        QLineEdit *TFornecedores::*foco;
    };
    const Caso casos[] = {
        {"no name", {}, {}, false, QStringLiteral("Digite o nome do fornecedor!!!"), &TFornecedores::DBEditNome},
        {"blanks for a name", QStringLiteral("   "), {}, false, QStringLiteral("Digite o nome do fornecedor!!!"),
         &TFornecedores::DBEditNome},
        {"a wrong CNPJ typed", QStringLiteral("ATACADO"), QStringLiteral("11.222.333/0001-82"), false,
         QStringLiteral("CNPJ inválido!!!"), &TFornecedores::DBEditCGC},
        {"a wrong CNPJ put by the program", QStringLiteral("ATACADO"), QStringLiteral("11.111.111/1111-11"), true,
         QStringLiteral("CNPJ inválido!!!"), &TFornecedores::DBEditCGC},
        {"no name, put by the program", {}, CnpjValido, true, QStringLiteral("Digite o nome do fornecedor!!!"),
         &TFornecedores::DBEditNome},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.oque);
        mensagens.asked.clear();
        QTest::mouseClick(form->BtnNovo, Qt::LeftButton);
        // From the other page, so that the refused field's page comes back.
        form->PageControl1->setCurrentIndex(1);
        if (c.peloPrograma) {
            form->DBEditNome->setText(c.nome);
            form->DBEditCGC->setText(c.cnpj);
        } else {
            if (!c.nome.isEmpty())
                digita(form->DBEditNome, c.nome);
            if (!c.cnpj.isEmpty())
                digita(form->DBEditCGC, c.cnpj);
            form->PageControl1->setCurrentIndex(1);
        }
        QTest::mouseClick(form->BtnGrava, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{c.mensagem});
        EXPECT_EQ(form->PageControl1->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), form->*c.foco);
        EXPECT_EQ(form->consulta().estado(), Consulta::Estado::Insercao);
        EXPECT_TRUE(gravados().empty());
        QTest::mouseClick(form->BtnCancela, Qt::LeftButton);
    }

    // The program's values, once right, are what is written.
    mensagens.asked.clear();
    QTest::mouseClick(form->BtnNovo, Qt::LeftButton);
    form->DBEditNome->setText(QStringLiteral("ATACADO"));
    form->DBEditCGC->setText(CnpjValido);
    QTest::mouseClick(form->BtnGrava, Qt::LeftButton);
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    const std::vector<fb::Row> linhas = gravados();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].string(QStringLiteral("NOME")), QStringLiteral("ATACADO"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("CGC")), CnpjValido);
}

// The register declared as data: opened by the class name it gives, and
// once; its window as declared; ENTER moves on from its buttons where the
// register with a class of its own takes it as a press.
TEST_F(ExemploCadastro, ADeclaredRegisterIsOpenedOnceByItsNameAndBuiltAsDeclared)
{
    int feitos = 0;
    RegistroFormularios::registra(QStringLiteral("TClasses"), [&](QWidget *dono) -> QWidget * {
        ++feitos;
        return new FormularioCadastro(dm, Classes, dono);
    });
    struct Retira
    {
        ~Retira() { RegistroFormularios::retira(QStringLiteral("TClasses")); }
    } retira;
    ChamaFormulario(QStringLiteral("TClasses"), ModoFormulario::Mostra);
    QPointer<FormularioCadastro> classes =
        qobject_cast<FormularioCadastro *>(RegistroFormularios::existente(QStringLiteral("TClasses")));
    ASSERT_FALSE(classes.isNull());
    ChamaFormulario(QStringLiteral("TClasses"), ModoFormulario::Mostra);
    EXPECT_EQ(feitos, 1);
    EXPECT_EQ(RegistroFormularios::existente(QStringLiteral("TClasses")), classes.data());

    EXPECT_EQ(classes->objectName(), QStringLiteral("Classes"));
    EXPECT_EQ(classes->windowTitle(), QStringLiteral("Cadastro de Classes"));
    EXPECT_EQ(classes->size(), QSize(520, 440));
    EXPECT_EQ(classes->LabelPesquisa->text(), QStringLiteral("Digite o código ou nome da classe"));
    EXPECT_EQ(classes->EditPesquisa->maxLength(), 40);
    EXPECT_EQ(classes->PageControl1->tabText(0), QStringLiteral("Dados"));
    QAbstractItemModel *grade = classes->DBGrid1->model();
    ASSERT_EQ(grade->columnCount(), 2);
    EXPECT_EQ(grade->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome da Classe"));

    // ENTER on Novo: a press in the register with a class, a move in the
    // declared one.
    struct Caso
    {
        const char *registro;
        FormularioCadastro *form;
        bool insere;
    };
    const Caso casos[] = {{"TFornecedores", form.data(), true}, {"TClasses", classes.data(), false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.registro);
        test::mostraAtiva(*c.form);
        c.form->BtnNovo->setFocus();
        QTest::keyClick(c.form->BtnNovo, Qt::Key_Return);
        EXPECT_EQ(c.form->consulta().estado() == Consulta::Estado::Insercao, c.insere);
        EXPECT_NE(QApplication::focusWidget(), c.form->BtnNovo); // on the field, or on the next control
        QTest::mouseClick(c.form->BtnCancela, Qt::LeftButton);
    }

    // Its field, typed and saved, with the generator's key.
    QTest::mouseClick(classes->BtnNovo, Qt::LeftButton);
    auto *nome = classes->findChild<QLineEdit *>(QStringLiteral("DBEditSECAO"));
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), nome);
    QTest::keyClicks(nome, QStringLiteral("PERFUMARIA"));
    QTest::mouseClick(classes->BtnGrava, Qt::LeftButton);
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    const std::vector<fb::Row> linhas = db.query(QStringLiteral("SELECT CODIGO, SECAO FROM SECAO"));
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].string(QStringLiteral("SECAO")), QStringLiteral("PERFUMARIA"));
    EXPECT_GT(linhas[0].integer(QStringLiteral("CODIGO")).value_or(0), 0);
    classes->close();
    test::deletePendingWindows();
    EXPECT_TRUE(classes.isNull());
}

} // namespace
} // namespace dolvero
