// The supplier register by keys on the shop database, its boxes answered
// through DialogHost.

#include "backoffice/financeiro/TFrmDespesasReceitas.h"
#include "backoffice/fornecedores/FormulariosFornecedores.h"
#include "backoffice/fornecedores/TFornecedor.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/login/UsuarioSessao.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TFornecedor;

namespace {

// A valid registration of SP and a valid CPF and CNPJ, with their digits.
const QString InscricaoSP = QStringLiteral("110042490114");
const QString Cpf = QStringLiteral("52998224725");
const QString Cnpj = QStringLiteral("11222333000181");

// The two check digits of a CNPJ's twelve characters, worked out here by
// the rule: each character counts as its code minus 48, weights 2 to 9 from
// the right, remainders 0 and 1 give 0.
QString cnpjComDigitos(const std::string &doze)
{
    std::string base = doze;
    for (int n = 0; n < 2; ++n) {
        int soma = 0;
        int peso = 2;
        for (auto c = base.rbegin(); c != base.rend(); ++c) {
            soma += (*c - 48) * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        base += char('0' + (soma % 11 < 2 ? 0 : 11 - soma % 11));
    }
    return QString::fromStdString(base);
}

class FornecedorTest : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        entraComoAdministrador();
        form = new TFornecedor(dm, &principal);
        mostraAtiva(*form);
    }

    void TearDown() override
    {
        delete form.data();
        deletePendingWindows();
    }

    // "&Novo" and the fields of the mandatory group typed in.
    static void novo(TFornecedor &registro, const QString &estado, const QString &documento, const QString &inscricao)
    {
        QTest::mouseClick(registro.BtnNovo, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), registro.DBEditRazaoSocial);
        QTest::keyClicks(registro.DBEditRazaoSocial, QStringLiteral("DISTRIBUIDORA DE MEDICAMENTOS PAULISTA LTDA"));
        retype(registro.DBEditNome, QStringLiteral("DIMEPA"));
        retype(registro.DBEditEstado, estado);
        retype(registro.DBEditCGC, documento);
        retype(registro.DBEditInscricaoEstadual, inscricao);
    }

    void novo(const QString &estado, const QString &documento, const QString &inscricao)
    {
        novo(*form, estado, documento, inscricao);
    }

    QStringList grava()
    {
        MessageRecorder respostas;
        DialogHost::ScopedAnswers ativas(respostas.answerer());
        QTest::mouseClick(form->BtnGrava, Qt::LeftButton);
        return respostas.texts();
    }

    std::vector<fb::Row> gravados()
    {
        return db.query(QStringLiteral("SELECT CODIGO, NOME, ESTADO, CGC, INSCRICAOESTADUAL FROM FORNECEDORES"));
    }

    QWidget principal;
    QPointer<TFornecedor> form;
};

// Only 11 characters (a CPF) or 14 (a CNPJ) are a document; each is then
// checked by its own rule. A refusal keeps the row being inserted, with the
// focus on the document, and writes nothing.
TEST_F(FornecedorTest, TheDocumentIsACpfOrACnpjByItsCountAndIsCheckedByItsRule)
{
    const struct {
        const char *oque;
        QString documento;
        QString mensagem;
    } casos[] = {
        {"none", QString(), TFornecedor::MensagemDocumentoInvalido},
        {"ten digits", QStringLiteral("5299822472"), TFornecedor::MensagemDocumentoInvalido},
        {"twelve digits", QStringLiteral("529982247250"), TFornecedor::MensagemDocumentoInvalido},
        {"thirteen digits", QStringLiteral("1122233300018"), TFornecedor::MensagemDocumentoInvalido},
        {"lower-case letters are not a document's", QStringLiteral("12abc34501de35"),
         TFornecedor::MensagemDocumentoInvalido},
        {"a CPF's wrong check digit", QStringLiteral("52998224726"), QStringLiteral("CPF inválido!!!")},
        {"a CNPJ's wrong check digit", QStringLiteral("11222333000182"), QStringLiteral("CNPJ inválido!!!")},
        {"an alphanumeric CNPJ's wrong check digit", QStringLiteral("12ABC34501DE36"),
         QStringLiteral("CNPJ inválido!!!")},
        {"a letter in a CPF", QStringLiteral("5299822472A"), QStringLiteral("CPF inválido!!!")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.oque);
        novo(QStringLiteral("SP"), c.documento, InscricaoSP);
        EXPECT_EQ(grava(), QStringList{c.mensagem});
        EXPECT_EQ(QApplication::focusWidget(), form->DBEditCGC);
        EXPECT_EQ(form->consulta().estado(), Consulta::Estado::Insercao);
        EXPECT_TRUE(form->BtnGrava->isEnabled());
        EXPECT_TRUE(gravados().empty());
        form->Cancela();
    }
}

// State, document, registration: the first that fails is told, with the
// focus on it.
TEST_F(FornecedorTest, TheStateIsCheckedBeforeTheDocumentAndTheDocumentBeforeTheRegistration)
{
    const struct {
        const char *oque;
        QString estado, documento, inscricao, mensagem;
        QLineEdit *TFornecedor::*foco;
    } casos[] = {
        {"all three wrong", QStringLiteral("XX"), QStringLiteral("123"), QStringLiteral("1"),
         QStringLiteral("Estado inválido!!!"), &TFornecedor::DBEditEstado},
        {"no state", QString(), Cnpj, InscricaoSP, QStringLiteral("Estado inválido!!!"), &TFornecedor::DBEditEstado},
        {"document and registration wrong", QStringLiteral("SP"), QStringLiteral("123"), QStringLiteral("1"),
         TFornecedor::MensagemDocumentoInvalido, &TFornecedor::DBEditCGC},
        {"the registration of another state", QStringLiteral("RJ"), Cnpj, InscricaoSP,
         QStringLiteral("Inscrição estadual inválida para o estado RJ!!!"), &TFornecedor::DBEditInscricaoEstadual},
        {"no registration", QStringLiteral("SP"), Cpf, QString(),
         QStringLiteral("Inscrição estadual inválida para o estado SP!!!"), &TFornecedor::DBEditInscricaoEstadual},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.oque);
        novo(c.estado, c.documento, c.inscricao);
        EXPECT_EQ(grava(), QStringList{c.mensagem});
        EXPECT_EQ(QApplication::focusWidget(), (*form).*c.foco);
        EXPECT_TRUE(gravados().empty());
        form->Cancela();
    }
}

// The document is kept without punctuation and shown with it, except while
// it is being typed; the state is kept in capitals.
TEST_F(FornecedorTest, ADocumentIsStoredAsItsCharactersAndShownMaskedOutsideItsEdit)
{
    const QString alfanumerico = cnpjComDigitos("A1B2C3D4E5F6");
    const struct {
        const char *oque;
        QString digitado, gravado, mostrado;
    } casos[] = {
        {"a CPF", Cpf, Cpf, QStringLiteral("529.982.247-25")},
        {"a CNPJ", Cnpj, Cnpj, QStringLiteral("11.222.333/0001-81")},
        {"an alphanumeric CNPJ", alfanumerico, alfanumerico,
         QStringLiteral("A1.B2C.3D4/E5F6-") + alfanumerico.right(2)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.oque);
        db.execute(QStringLiteral("DELETE FROM FORNECEDORES"));
        novo(QStringLiteral("sp"), c.digitado, InscricaoSP);
        EXPECT_EQ(form->DBEditCGC->text(), c.mostrado); // left for the registration
        EXPECT_EQ(grava(), QStringList{});
        const std::vector<fb::Row> linhas = gravados();
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].string(QStringLiteral("CGC")), c.gravado);
        EXPECT_EQ(linhas[0].string(QStringLiteral("ESTADO")), QStringLiteral("SP"));
        EXPECT_EQ(form->DBEditCGC->text(), c.mostrado);
        // Entered, it is typed over as it is stored; left, masked again.
        form->DBEditCGC->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(form->DBEditCGC->text(), c.gravado);
        form->DBEditNome->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(form->DBEditCGC->text(), c.mostrado);
        EXPECT_EQ(form->consulta().estado(), Consulta::Estado::Navegacao);
    }
}

// The document and the registration take no '-', '.' or '/' from the
// keyboard; the other fields do.
TEST_F(FornecedorTest, PunctuationIsNotTypedIntoTheDocumentNorTheRegistration)
{
    novo(QStringLiteral("SP"), QStringLiteral("529.982.247-25"), QStringLiteral("110.042.490/114"));
    form->DBEditInscricaoEstadual->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form->DBEditInscricaoEstadual->text(), InscricaoSP);
    form->DBEditCGC->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form->DBEditCGC->text(), Cpf);
    retype(form->DBEditNome, QStringLiteral("DIMEPA S/A - FILIAL 2."));
    EXPECT_EQ(form->DBEditNome->text(), QStringLiteral("DIMEPA S/A - FILIAL 2."));
}

// The registration is saved as its state writes it; "ISENTO", in any case,
// as it was typed.
TEST_F(FornecedorTest, TheRegistrationIsSavedInItsStatesFormAndIsentoAsTyped)
{
    const struct {
        const char *estado, *digitada, *gravada;
    } casos[] = {
        {"SP", "110042490114", "110.042.490.114"},
        {"MG", "0623079040081", "062.307.904/0081"},
        {"RS", "2243658792", "224/3658792"},
        {"SP", "isento", "isento"},
        {"MG", "Isento", "Isento"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitada);
        db.execute(QStringLiteral("DELETE FROM FORNECEDORES"));
        novo(QLatin1String(c.estado), Cnpj, QLatin1String(c.digitada));
        EXPECT_EQ(grava(), QStringList{});
        const std::vector<fb::Row> linhas = gravados();
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas[0].string(QStringLiteral("INSCRICAOESTADUAL")), QLatin1String(c.gravada));
        EXPECT_EQ(form->DBEditInscricaoEstadual->text(), QLatin1String(c.gravada));
    }
}

// The optional group: the CEP and the phones typed over their masks (a
// mobile's number has nine digits), the observations on several lines.
TEST_F(FornecedorTest, TheOptionalFieldsAreSavedAsTypedOverTheirMasks)
{
    novo(QStringLiteral("SP"), Cnpj, InscricaoSP);
    retype(form->DBEditCEP, QStringLiteral("13010000"));
    retype(form->DBEditTelefone, QStringLiteral("1932320000"));
    retype(form->DBEditCelular, QStringLiteral("19987654321"));
    form->DBMemoObservacao->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form->DBMemoObservacao, QStringLiteral("ENTREGA ÀS TERÇAS"));
    QTest::keyClick(form->DBMemoObservacao, Qt::Key_Return);
    QTest::keyClicks(form->DBMemoObservacao, QStringLiteral("PEDIDO MÍNIMO R$ 500,00"));
    EXPECT_EQ(grava(), QStringList{});
    const std::vector<fb::Row> linhas =
        db.query(QStringLiteral("SELECT CEP, TELEFONE, CELULAR, OBSERVACAO FROM FORNECEDORES"));
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].string(QStringLiteral("CEP")), QStringLiteral("13010-000"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("TELEFONE")), QStringLiteral("(19)3232-0000"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("CELULAR")), QStringLiteral("(19)98765-4321"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("OBSERVACAO")),
              QStringLiteral("ENTREGA ÀS TERÇAS\nPEDIDO MÍNIMO R$ 500,00"));
}

// Closing with a pending change asks to save it; "Sim" runs the checks, and
// a refusal keeps the window open with the change, nothing saved. "Não"
// then drops it and closes.
TEST_F(FornecedorTest, SimOnClosingWithAFailingCheckKeepsTheFormOpenWithItsChanges)
{
    novo(QStringLiteral("SP"), QStringLiteral("1234567890123"), InscricaoSP);
    {
        MessageRecorder respostas({ModalResult::Yes});
        DialogHost::ScopedAnswers ativas(respostas.answerer());
        QTest::mouseClick(form->BtnSair, Qt::LeftButton);
        EXPECT_EQ(respostas.texts(),
                  (QStringList{QStringLiteral("Deseja salvar as alterações ?"), TFornecedor::MensagemDocumentoInvalido}));
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->consulta().estado(), Consulta::Estado::Insercao);
    EXPECT_EQ(form->DBEditNome->text(), QStringLiteral("DIMEPA"));
    EXPECT_EQ(QApplication::focusWidget(), form->DBEditCGC);
    EXPECT_TRUE(gravados().empty());

    MessageRecorder respostas({ModalResult::No});
    DialogHost::ScopedAnswers ativas(respostas.answerer());
    QTest::mouseClick(form->BtnSair, Qt::LeftButton);
    EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Deseja salvar as alterações ?")});
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(gravados().empty());
}

// The main window's item opens the register modally by its class name.
TEST_F(FornecedorTest, TheRegisterIsOpenedByItsClassName)
{
    retaguarda::registraFormulariosFornecedores();
    QStringList abertos;
    MessageRecorder respostas;
    DialogHost::ScopedAnswers ativas(respostas.answerer(), [&](QDialog &janela) {
        abertos << QString::fromLatin1(janela.metaObject()->className()) + u' ' + janela.windowTitle();
        janela.close();
    });
    ChamaFormulario(QStringLiteral("TFornecedor"), ModoFormulario::Modal, &principal);
    EXPECT_EQ(abertos, QStringList{QStringLiteral("dolvero::retaguarda::TFornecedor Cadastro de Fornecedores")});
    EXPECT_TRUE(respostas.asked.empty());
}

// The income and expenses form's button beside its supplier list opens the
// register modally, and the supplier saved there is offered at once.
TEST_F(FornecedorTest, TheIncomeAndExpensesFormOffersTheSupplierMadeInTheRegisterItOpens)
{
    retaguarda::registraFormulariosFornecedores();
    QPointer<retaguarda::TFrmDespesasReceitas> despesas = new retaguarda::TFrmDespesasReceitas(dm, &principal);
    mostraAtiva(*despesas);
    QStringList abertos;
    MessageRecorder respostas;
    DialogHost::ScopedAnswers ativas(respostas.answerer(), [&](QDialog &janela) {
        auto *registro = qobject_cast<TFornecedor *>(&janela);
        ASSERT_NE(registro, nullptr);
        abertos << janela.windowTitle();
        mostraAtiva(janela);
        novo(*registro, QStringLiteral("SP"), Cnpj, InscricaoSP);
        QTest::mouseClick(registro->BtnGrava, Qt::LeftButton);
        QTest::mouseClick(registro->BtnSair, Qt::LeftButton);
    });
    QTest::mouseClick(despesas->BtnNovo, Qt::LeftButton);
    QTest::mouseClick(despesas->BtnFornecedores, Qt::LeftButton);
    EXPECT_EQ(abertos, QStringList{QStringLiteral("Cadastro de Fornecedores")});
    EXPECT_TRUE(respostas.asked.empty()) << respostas.texts().join(u'|').toStdString();
    EXPECT_EQ(gravados().size(), 1u);
    EXPECT_TRUE(despesas->DBLookupFornecedor->escolheTexto(QStringLiteral("DIMEPA")));
    despesas->Cancela();
    delete despesas.data();
}

} // namespace
