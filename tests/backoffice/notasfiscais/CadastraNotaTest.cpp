// The invoice registration by keys on the shop database: the item rule, the
// header checks, the totals, the freight, the registration with its stock
// and printout, and an invoice resumed; boxes and the printout's preview
// answered through DialogHost.

#include "backoffice/notasfiscais/RegraItemNota.h"
#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"
#include "backoffice/notasfiscais/RegrasNota.h"
#include "backoffice/notasfiscais/TFrmCadastraNota.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/login/UsuarioSessao.h"
#include "common/processo/Clock.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/backoffice/sintegra/BibliotecaSintegra.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::ConferenciaItem;
using retaguarda::TFrmCadastraNota;

namespace {

// Types invoices into the form, imports them from XML, and reads back the widgets, the work rows
// and the registered data. CadastraNotaTest prepares the shop and offers the steps: header, item,
// then a button pressed through clica. ImportaNFeTest adds importa, which feeds text from nfe and
// arquivo through the file dialog. Header and items wait in AUXDADOSNOTA and AUXCADASTRANOTA until
// BitBtn3 registers them and changes the stock; reopening the form resumes them. Amounts are given
// in centavos, which reais turns into Money's raw ten-thousandths: reais(5000) is 50,00, raw
// 500000.
Money reais(std::int64_t centavos)
{
    return Money::fromRaw(centavos * 100);
}

// The check of an item against its product's cost, one case a line.
TEST(RegraItemNota, TheUnitsPriceAgainstTheCostGivesTheCheck)
{
    // The price is that of a package and is divided by the fraction first: 20,00 by 10 is 2,00
    // against a cost of 1,00. Exactly double and exactly half already give XX; 19,99 and 5,01,
    // just inside, give OK.
    const struct {
        const char *porque;
        std::int64_t unitarioCentavos;
        std::optional<std::int64_t> fracionamento;
        // No value stands for a product that was not found, which is not the same as a cost of 0,
        // though both give XX.
        std::optional<std::int64_t> custoCentavos;
        const char *antes;
        // An OK set before holds only while the fraction is the same: 50,00 by 10 is five times
        // the cost, and is judged again once the fraction changes.
        bool fracionamentoMudou;
        const char *checado;
        std::int64_t fracao;
    } casos[] = {
        {"2,00 a unit: double the cost", 2000, 10, 100, "", true, "XX", 10},
        {"1,999 a unit: under double", 1999, 10, 100, "", true, "OK", 10},
        {"0,50 a unit: half the cost", 500, 10, 100, "", true, "XX", 10},
        {"0,501 a unit: over half", 501, 10, 100, "", true, "OK", 10},
        {"a product of cost 0", 100, 1, 0, "", true, "XX", 1},
        {"a product not found", 100, 1, std::nullopt, "OK", false, "XX", 1},
        {"marked by hand, the fraction the same", 5000, 10, 100, "OK", false, "OK", 10},
        {"marked by hand, the fraction changed", 5000, 10, 100, "OK", true, "XX", 10},
        {"a fraction of 0 is 1", 100, 0, 100, "", true, "OK", 1},
        {"no fraction is 1", 100, std::nullopt, 100, "", true, "OK", 1},
    };
    for (const auto &c : casos) {
        const ConferenciaItem r = retaguarda::confereItem(
            reais(c.unitarioCentavos), c.fracionamento,
            c.custoCentavos ? std::optional<Money>(reais(*c.custoCentavos)) : std::nullopt,
            QString::fromLatin1(c.antes), c.fracionamentoMudou);
        EXPECT_EQ(r.checado, QString::fromLatin1(c.checado)) << c.porque;
        // A fraction of 0 or none comes back as 1, which also keeps zero from being a divisor.
        EXPECT_EQ(r.fracionamento, c.fracao) << c.porque;
    }
}

// An alphanumeric CNPJ with its check digits: each character counts as its
// code less 48, weighed from 2 to 9 from the right, as the digits do.
QString cnpjAlfanumerico(const QString &base12)
{
    QString cnpj = base12;
    // The second turn runs over 13 characters, the first check digit included. For 12ABC34501DE
    // the sums are 459 and 424, the rests 8 and 6, and the digits 3 and 5.
    for (int dv = 0; dv < 2; ++dv) {
        int soma = 0;
        int peso = 2;
        for (int i = int(cnpj.size()) - 1; i >= 0; --i) {
            // A is 65 - 48 = 17. Letters must be capitals; a small one would count 32 more.
            soma += (cnpj[i].unicode() - 48) * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        cnpj += QChar(u'0' + (resto < 2 ? 0 : 11 - resto));
    }
    return cnpj;
}

// The shop, the logged-in user, the till and one product, with the form open over them. The
// helpers act by keys and clicks, so the form's own focus and editing handlers run.
class CadastraNotaTest : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        // The shop database must already hold an employee, because front() needs a row.
        const fb::Row admin = db.query(QStringLiteral("SELECT CODIGO, NOME FROM FUNCIONARIOS")).front();
        UsuarioSessao sessao;
        sessao.codigo = *admin.integer(QStringLiteral("CODIGO"));
        sessao.nome = admin.string(QStringLiteral("NOME"));
        dm.iniciaSessao(sessao);
        // TBKSAut is placed on till 1, the CAIXA whose work rows the helpers read.
        db.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (1, 'HD1')"));
        dm.TBKSAut.abre();
        dm.TBKSAut.localiza(QStringLiteral("CAIXA"), std::int64_t(1));
        // The shop is in SP, so the PR supplier of the tests is from another state; the CST of an
        // imported item depends on it.
        db.execute(QStringLiteral("UPDATE PADRAO SET ESTADO = 'SP', CGC = '11.222.333/0001-81'"));
        // The entry comes before the exit by code and by description alike, and escolheTipo counts
        // on that order: 0 is the entry, 1 the exit.
        db.execute(QStringLiteral(
            "INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
            "PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO) VALUES "
            "(1, 'A COMPRA', 'E', 'T', 'Y', 'C', 'Y', 1102, 2102, 1403, 2403)"));
        db.execute(QStringLiteral(
            "INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
            "PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO) VALUES "
            "(2, 'B DEVOLUCAO', 'S', 'P', 'Y', 'C', 'Y', 5102, 6102, 5405, 6404)"));
        // A package of 10 at cost 5 with 4 in stock. The usual item at 50,00 comes to 5,00 a unit
        // and so passes the check, and two packages bring the stock to 24.
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOCUSTO, LUCRO, PRECOVENDA, "
                                  "ESTOQUEATUAL, TRIBUTACAO, FRACIONAMENTO) VALUES "
                                  "('7891000100103', 'DIPIRONA 500MG', 'CX', 5, 100, 10, 4, 'Isenta', 10)"));
        instalaSintegra(pasta.path());
        // An ASSERT here leaves SetUp, so the form is not opened without the library.
        ASSERT_TRUE(retaguarda::CarregaDllSintegra(pasta.path()));
        abre();
    }

    void TearDown() override
    {
        // The form goes first, while the library is still loaded.
        delete form.data();
        deletePendingWindows();
        retaguarda::LiberaDllSintegra();
    }

    void abre()
    {
        // The QPointer turns null once its form is deleted, so this works on the first call and
        // after a test's own delete as well. The old form must go before the new one is built over
        // the same work rows.
        delete form.data();
        deletePendingWindows();
        form = new TFrmCadastraNota(dm, &principal);
        mostraAtiva(*form);
    }

    QStringList clica(QPushButton *botao, std::vector<ModalResult> respostas = {})
    {
        MessageRecorder mensagens(std::move(respostas));
        // Windows that open are closed at once, or the click would not return; the printout's
        // preview is one of them. The list returned holds message boxes alone, so an empty list
        // after BitBtn3 means the registration raised none.
        DialogHost::ScopedAnswers ativas(mensagens.answerer(), [](QDialog &janela) { janela.reject(); });
        QTest::mouseClick(botao, Qt::LeftButton);
        return mensagens.texts();
    }

    // The type by keys: the first (entry) or the second (exit).
    void escolheTipo(int indice)
    {
        form->IB_LookupCombo1->setFocus(Qt::TabFocusReason);
        // Nothing chosen is index -1, so the first type takes one step down and the second two.
        // The loop moves down only: a lower index than the current one changes nothing.
        const int passos = indice - form->IB_LookupCombo1->currentIndex();
        for (int i = 0; i < passos; ++i)
            QTest::keyClick(form->IB_LookupCombo1, Qt::Key_Down);
    }

    // The header of a valid entry from a supplier of another state.
    void cabecalhoValido(const QString &numero = QStringLiteral("123"))
    {
        // The type goes first, since the list of models depends on it. Dates and series are left
        // as the form fills them.
        escolheTipo(0);
        retype(form->Edit7, numero);
        retype(form->Edit2, QStringLiteral("04252011000110"));
        retype(form->Edit4, QStringLiteral("PR"));
        retype(form->Edit5, QStringLiteral("DISTRIBUIDORA"));
    }

    // An item of the product by keys: its code, the quantity, the unit price.
    QStringList lancaItem(const QString &quantidade = QStringLiteral("2"),
                          const QString &unitario = QStringLiteral("50"), std::vector<ModalResult> respostas = {})
    {
        retype(form->EditPesquisa, QStringLiteral("7891000100103"));
        retype(form->HHFQuantidade, quantidade);
        retype(form->HHFValorUnitario, unitario);
        // Leaves the unit price field, so that its value is taken in before the button is clicked.
        form->HHFSubtotal->setFocus(Qt::TabFocusReason);
        return clica(form->BitBtn1, std::move(respostas));
    }

    std::int64_t itensDaTela()
    {
        // Counts the rows written and not what the grid shows, so a refused item is seen as never
        // stored.
        return *db.query(QStringLiteral("SELECT COUNT(*) AS N FROM AUXCADASTRANOTA WHERE CAIXA = 1"))
                    .front()
                    .integer(QStringLiteral("N"));
    }

    QWidget principal;
    // Does not own the form. principal is its parent, but the tests delete the form themselves to
    // close and resume an invoice.
    QPointer<TFrmCadastraNota> form;
};

// Each header check refuses in turn, with its message and the focus on its
// field, until the header passes and the item is written.
TEST_F(CadastraNotaTest, TheHeaderChecksComeInOrderAndTheFirstItemLocksTheHeader)
{
    // The rows form a chain and cannot be reordered. Each repair leaves the next check to fail:
    // the issue date is mended to 11/03 while the entry stays at 10/03, the number to 12a, the
    // document to one with a wrong check digit. That is why several steps have nothing to spoil.
    const struct {
        const char *porque;
        std::function<void()> estraga;
        QString mensagem;
        std::function<QWidget *()> campo;
        std::function<void()> conserta;
    } passos[] = {
        {"no type", [] {}, TFrmCadastraNota::TipoNaoSelecionado, [this] { return form->IB_LookupCombo1; },
         [this] { escolheTipo(0); }},
        {"entry date", [this] { retype(form->MaskEdit1, QStringLiteral("31022026")); },
         TFrmCadastraNota::DataEntradaInvalida, [this] { return form->MaskEdit1; },
         [this] { retype(form->MaskEdit1, QStringLiteral("10032026")); }},
        {"issue date", [this] { retype(form->MaskEdit2, QStringLiteral("99992026")); },
         TFrmCadastraNota::DataEmissaoInvalida, [this] { return form->MaskEdit2; },
         [this] { retype(form->MaskEdit2, QStringLiteral("11032026")); }},
        {"issued after the entry", [] {}, retaguarda::DataEntradaAnterior, [this] { return form->MaskEdit1; },
         [this] { retype(form->MaskEdit2, QStringLiteral("09032026")); }},
        {"a series with a letter for model 55", [this] { retype(form->Edit6, QStringLiteral("A")); },
         QStringLiteral("Série inválida para MODELO 55!!! O campo série deve estar em branco ou preenchido com um "
                        "valor numérico (1, 2, 3, etc...)!!!"),
         [this] { return form->Edit6; }, [this] { retype(form->Edit6, QStringLiteral("1")); }},
        {"no number", [] {}, retaguarda::NumeroObrigatorio, [this] { return form->Edit7; },
         [this] { retype(form->Edit7, QStringLiteral("12a")); }},
        {"a number with a letter", [] {}, retaguarda::NumeroInvalido, [this] { return form->Edit7; },
         [this] { retype(form->Edit7, QStringLiteral("123")); }},
        {"no document", [] {}, retaguarda::CpfCnpjInvalido, [this] { return form->Edit2; },
         [this] { retype(form->Edit2, QStringLiteral("04252011000111")); }},
        {"a CNPJ's check digit wrong", [] {}, retaguarda::CnpjInvalido, [this] { return form->Edit2; },
         [this] { retype(form->Edit2, QStringLiteral("04252011000110")); }},
        {"no state", [] {}, retaguarda::UfInvalida, [this] { return form->Edit4; },
         [this] { retype(form->Edit4, QStringLiteral("PR")); }},
        {"a registration not of the state", [this] { retype(form->Edit3, QStringLiteral("123")); },
         retaguarda::InscricaoInvalida, [this] { return form->Edit3; }, [this] { form->Edit3->clear(); }},
    };
    for (const auto &p : passos) {
        SCOPED_TRACE(p.porque);
        p.estraga();
        // The item is valid each time, so only the header can refuse it.
        EXPECT_EQ(lancaItem(), QStringList{p.mensagem});
        EXPECT_EQ(QApplication::focusWidget(), p.campo());
        EXPECT_EQ(itensDaTela(), 0);
        p.conserta();
    }
    EXPECT_EQ(lancaItem(), QStringList{});
    EXPECT_EQ(itensDaTela(), 1);
    EXPECT_FALSE(form->GroupBox1->isEnabled());
    EXPECT_FALSE(form->IB_LookupCombo1->isEnabled());
    // The digits typed without a mask come back masked, and the stored row has the same text.
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("04.252.011/0001-10"));
    // The header row was written with the first item.
    const auto cabecalho = db.query(QStringLiteral("SELECT NUMERONOTAFISCAL, CPFCNPJ, DATA, DATAEMISSAO FROM AUXDADOSNOTA"));
    ASSERT_EQ(cabecalho.size(), 1u);
    EXPECT_EQ(cabecalho[0].integer(QStringLiteral("NUMERONOTAFISCAL")), 123);
    EXPECT_EQ(cabecalho[0].string(QStringLiteral("CPFCNPJ")), QStringLiteral("04.252.011/0001-10"));
    EXPECT_EQ(cabecalho[0].date(QStringLiteral("DATA")), QDate(2026, 3, 10));
}

// An exit offers model 02, whose series is blank or "D" in capitals.
TEST_F(CadastraNotaTest, Model02TakesTheSeriesDInCapitalsOnly)
{
    escolheTipo(1);
    const int modelo02 = form->ComboBox1->findText(QStringLiteral("02"));
    // Also guards the loop below: with -1 the current index would stay above it for ever.
    ASSERT_GE(modelo02, 0);
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    while (form->ComboBox1->currentIndex() > modelo02)
        QTest::keyClick(form->ComboBox1, Qt::Key_Up);
    // The loop moves up only, so this catches a list that starts above model 02.
    ASSERT_EQ(form->ComboBox1->currentText(), QStringLiteral("02"));
    EXPECT_TRUE(form->Edit1->isEnabled());
    retype(form->Edit6, QStringLiteral("d"));
    retype(form->Edit7, QStringLiteral("5"));
    retype(form->Edit2, QStringLiteral("04252011000110"));
    retype(form->Edit4, QStringLiteral("PR"));
    EXPECT_EQ(lancaItem(),
              QStringList{QStringLiteral("Série inválida para MODELO 02!!! O campo série deve estar em branco ou "
                                         "preenchido com a letra \"D\"!!!")});
    retype(form->Edit6, QStringLiteral("D"));
    EXPECT_EQ(lancaItem(), QStringList{});
    EXPECT_EQ(itensDaTela(), 1);

    // An entry's list has no model 02.
    delete form.data();
    // Both tables are emptied with the form closed, so the next one has nothing to resume and its
    // type can be chosen.
    db.execute(QStringLiteral("DELETE FROM AUXCADASTRANOTA"));
    db.execute(QStringLiteral("DELETE FROM AUXDADOSNOTA"));
    abre();
    escolheTipo(0);
    EXPECT_EQ(form->ComboBox1->findText(QStringLiteral("02")), -1);
}

// A number already registered for the document is refused however it is
// typed: "00123" is invoice 123.
TEST_F(CadastraNotaTest, ANumberWithLeadingZerosIsRefusedAfterTheSameInvoice)
{
    db.execute(QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (DATA, CPFCNPJ, NUMERONOTAFISCAL, CANCELADO) "
                              "VALUES (CURRENT_DATE, '04.252.011/0001-10', 123, 'N')"));
    cabecalhoValido(QStringLiteral("00123"));
    // The comparison is by number, but the message quotes what was typed, zeros included.
    EXPECT_EQ(lancaItem(), QStringList{retaguarda::notaJaCadastrada(QStringLiteral("00123"),
                                                                     QStringLiteral("04.252.011/0001-10"))});
    EXPECT_EQ(itensDaTela(), 0);
    // The same supplier with 124 passes, so the refusal hung on the number.
    retype(form->Edit7, QStringLiteral("124"));
    EXPECT_EQ(lancaItem(), QStringList{});
    EXPECT_EQ(itensDaTela(), 1);
}

// A supplier's alphanumeric CNPJ passes with its check digits, and is
// refused with a wrong one.
TEST_F(CadastraNotaTest, AnAlphanumericCnpjIsAcceptedAndAWrongCheckDigitRefused)
{
    const QString cnpj = cnpjAlfanumerico(QStringLiteral("12ABC34501DE"));
    cabecalhoValido();
    QString errado = cnpj;
    // The last character goes up by one, 9 turning to 0, so it stays a digit: 35 becomes 36 and
    // only the check is wrong.
    errado[13] = QChar(u'0' + (cnpj[13].digitValue() + 1) % 10);
    retype(form->Edit2, errado);
    EXPECT_EQ(lancaItem(), QStringList{retaguarda::CnpjInvalido});
    retype(form->Edit2, cnpj);
    EXPECT_EQ(lancaItem(), QStringList{});
    EXPECT_EQ(db.query(QStringLiteral("SELECT CPFCNPJ FROM AUXDADOSNOTA")).front().string(QStringLiteral("CPFCNPJ")),
              QStringLiteral("12.ABC.345/01DE-") + cnpj.right(2));
}

// Total da Nota: products + ST + insurance + freight + other costs + IPI +
// reimbursement + complement - discount; and the freight type must match
// the freight value both ways.
TEST_F(CadastraNotaTest, TheTotalAddsUpAndTheFreightTypeMatchesTheFreight)
{
    cabecalhoValido();
    // Typed before the item, as it is entered with it and then summed in HHFTotalIPI.
    retype(form->HHFIPI, QStringLiteral("2"));
    ASSERT_EQ(lancaItem(QStringLiteral("2"), QStringLiteral("50")), QStringList{});
    EXPECT_EQ(form->HHFTotalProdutos->value(), reais(10000));
    EXPECT_EQ(form->HHFTotalIPI->value(), reais(200));
    const std::pair<CurrencyEdit *, const char *> valores[] = {
        {form->HHFBaseICMSST, "50"}, {form->HHFValorICMSST, "9"}, {form->HHFSeguro, "1"},
        {form->HHFFrete, "10"},      {form->HHFOutros, "5"},      {form->HHFRessarcimento, "3"},
        {form->HHFComplemento, "4"}, {form->HHFDescontoNota, "5"}};
    for (const auto &[edit, valor] : valores)
        retype(edit, QString::fromLatin1(valor));
    // Takes the focus off the last field typed, so that its value is in the total read next.
    form->EditPesquisa->setFocus(Qt::TabFocusReason);
    // 100 + 9 + 1 + 10 + 5 + 2 + 3 + 4 - 5 = 129. The base of the ST, 50, is no part of the sum.
    EXPECT_EQ(form->HHFTotalNota->value(), reais(12900));

    // A freight of 10 without a type is refused first; then the type is set and the freight is 0,
    // the reverse case.
    EXPECT_EQ(clica(form->BitBtn3), QStringList{TFrmCadastraNota::FreteSemTipo});
    form->ComboBoxFrete->setCurrentIndex(1);
    retype(form->HHFFrete, QStringLiteral("0"));
    form->EditPesquisa->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(clica(form->BitBtn3), QStringList{TFrmCadastraNota::SemFreteComTipo});
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) AS N FROM NOTASENTRADASESAIDAS")).front().integer(QStringLiteral("N")),
              0);
}

// An invoice closed half-typed opens again with its header values, the
// reimbursement and complement typed after the last item included, and the
// same total.
TEST_F(CadastraNotaTest, AResumedInvoiceHasItsHeaderValuesAndTotal)
{
    cabecalhoValido();
    ASSERT_EQ(lancaItem(), QStringList{});
    // The header row was already written with the item, so these values reach the database only if
    // the form stores them later.
    retype(form->HHFRessarcimento, QStringLiteral("3"));
    retype(form->HHFComplemento, QStringLiteral("4"));
    retype(form->HHFSeguro, QStringLiteral("1"));
    form->EditPesquisa->setFocus(Qt::TabFocusReason);
    // Copied out because abre deletes this form. 100 for the item, then 3, 4 and 1, make 108.
    const Money total = form->HHFTotalNota->value();
    ASSERT_EQ(total, reais(10800));

    abre();
    EXPECT_EQ(form->HHFRessarcimento->value(), reais(300));
    EXPECT_EQ(form->HHFComplemento->value(), reais(400));
    EXPECT_EQ(form->HHFSeguro->value(), reais(100));
    EXPECT_EQ(form->HHFTotalNota->value(), total);
    EXPECT_EQ(form->Edit7->text(), QStringLiteral("123"));
    // The item is resumed too, so the header opens locked.
    EXPECT_FALSE(form->GroupBox1->isEnabled());

    // Items without a header row are not resumed: they go.
    delete form.data();
    db.execute(QStringLiteral("DELETE FROM AUXDADOSNOTA"));
    abre();
    // The form deletes them as it opens, and the header is free again.
    EXPECT_EQ(itensDaTela(), 0);
    EXPECT_TRUE(form->GroupBox1->isEnabled());
}

// Two packages of 10 registered: 20 units enter, the work rows empty, the
// form starts again; the printout is shown.
TEST_F(CadastraNotaTest, RegisteringTwoPackagesOfTenAddsTwentyUnitsAndPrints)
{
    cabecalhoValido();
    ASSERT_EQ(lancaItem(QStringLiteral("2"), QStringLiteral("50")), QStringList{});
    EXPECT_EQ(form->Panel1->text(), TFrmCadastraNota::LancamentoOk);
    QStringList mostradas;
    {
        MessageRecorder mensagens;
        // Handled here and not by clica, to count the windows shown: the preview has to appear
        // once.
        DialogHost::ScopedAnswers ativas(mensagens.answerer(), [&](QDialog &janela) {
            mostradas << janela.metaObject()->className();
            janela.reject();
        });
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{});
    }
    EXPECT_EQ(mostradas.size(), 1);
    // 4 in stock plus 2 packages of 10 is 24, and Quantity keeps thousandths, so raw 24000.
    EXPECT_EQ(db.query(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS")).front().quantity(QStringLiteral("ESTOQUEATUAL")),
              Quantity::fromRaw(24000));
    EXPECT_EQ(itensDaTela(), 0);
    EXPECT_TRUE(form->GroupBox1->isEnabled());
    EXPECT_EQ(form->Edit7->text(), QString());
    EXPECT_EQ(form->HHFTotalNota->value(), Money());
}

// The registration refused by the database (the product gone meanwhile)
// writes nothing and keeps the items for another try.
TEST_F(CadastraNotaTest, ARefusedRegistrationKeepsTheItems)
{
    cabecalhoValido();
    ASSERT_EQ(lancaItem(), QStringList{});
    // Deleted after the item was accepted, so the refusal comes from the registration and not from
    // lancaItem.
    db.execute(QStringLiteral("DELETE FROM PRODUTOS"));
    const QStringList mensagens = clica(form->BitBtn3);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("não está cadastrado"))) << mensagens[0].toStdString();
    EXPECT_EQ(itensDaTela(), 1);
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) AS N FROM NOTASENTRADASESAIDAS")).front().integer(QStringLiteral("N")),
              0);
}

} // namespace

namespace {

// The dot-matrix printout of an invoice of two items registered by keys,
// dated by a fixed moment, is the page kept beside this test.
TEST_F(CadastraNotaTest, TheDotMatrixPrintoutOfARegisteredInvoiceIsTheKeptPage)
{
    cabecalhoValido();
    // Both dates are fixed, so the page does not hang on what the form fills in by itself.
    retype(form->MaskEdit1, QStringLiteral("10032026"));
    retype(form->MaskEdit2, QStringLiteral("09032026"));
    ASSERT_EQ(lancaItem(QStringLiteral("2"), QStringLiteral("50")), QStringList{});
    ASSERT_EQ(lancaItem(QStringLiteral("1"), QStringLiteral("48,5")), QStringList{});
    // 100 + 48,50 - 1,50: the invoice comes to 147,00.
    retype(form->HHFDescontoNota, QStringLiteral("1,5"));
    form->EditPesquisa->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(clica(form->BitBtn3), QStringList{});

    // Reads the registered invoice back by document and number, since the work rows are gone by
    // now.
    Consulta &q = consulta(retaguarda::consultas::QImpressaoNota);
    q.parametro(QStringLiteral("CNPJ"), QStringLiteral("04.252.011/0001-10"));
    q.parametro(QStringLiteral("NUMERONOTA"), std::int64_t(123));
    q.abre();
    // The moment is passed in, which keeps the clock out of the compared page.
    const QStringList linhas =
        TFrmCadastraNota::textoMatricial(q.linhas(), QDateTime(QDate(2026, 3, 10), QTime(14, 30, 5)));
    // join puts CR LF between the lines and none after the last; the kept file is compared byte
    // for byte.
    const QByteArray pagina = linhas.join(QStringLiteral("\r\n")).toUtf8();
    const QByteArray esperada = readBytes(caminhoFonte("tests/backoffice/notasfiscais/dados/NotaMatricial.txt"));
    EXPECT_EQ(pagina.toStdString(), esperada.toStdString());
}

} // namespace

/* ------------------------------------------------------------------------ */
/* A supplier's NF-e                                                        */
/* ------------------------------------------------------------------------ */

namespace {

// One line of an invoice, by default the shop's own product, one package at 50,00. The amounts are
// texts, so a test can put in one that is no number, and nothing is worked out: quantity, price
// and vProd must be kept in step by hand.
struct ItemXml
{
    QString cEAN = QStringLiteral("7891000100103");
    QString xProd = QStringLiteral("DIPIRONA 500MG CX 10");
    QString qCom = QStringLiteral("1.0000");
    QString vUnCom = QStringLiteral("50.0000000000");
    QString vProd = QStringLiteral("50.00");
    // Used twice by nfe, as the CST and in the name of the ICMS element around it: 60 gives
    // ICMS60.
    QString cst = QStringLiteral("60");
    QString vBCST = QStringLiteral("0.00");
    QString vICMSST = QStringLiteral("0.00");
};

// An invoice of one item from a supplier in PR. vNF does not follow itens; a test that adds items
// sets it too, since a difference is booked as expenses or discount.
struct NotaXml
{
    int numero = 501;
    QString uf = QStringLiteral("PR");
    QString cnpj = QStringLiteral("04252011000110");
    std::vector<ItemXml> itens = {ItemXml{}};
    QString vNF = QStringLiteral("50.00");
    QString vST = QStringLiteral("0.00");
    QString vBCST = QStringLiteral("0.00");
};

// Gives the NFe element alone, without an XML declaration, so that several can stand in one file.
// The counter goes into nItem and cProd, then the texts go in together in one pass. They are not
// escaped.
QString nfe(const NotaXml &n)
{
    QString itens;
    int i = 0;
    for (const ItemXml &it : n.itens)
        itens += QStringLiteral(
                     "<det nItem=\"%1\"><prod><cProd>%1</cProd><cEAN>%2</cEAN><xProd>%3</xProd><NCM>30049099</NCM>"
                     "<uCom>CX</uCom><qCom>%4</qCom><vUnCom>%5</vUnCom><vProd>%6</vProd></prod><imposto><ICMS>"
                     "<ICMS%7><orig>0</orig><CST>%7</CST><vBCST>%8</vBCST><vICMSST>%9</vICMSST></ICMS%7></ICMS>"
                     "</imposto></det>")
                     .arg(++i)
                     .arg(it.cEAN, it.xProd, it.qCom, it.vUnCom, it.vProd, it.cst, it.vBCST, it.vICMSST);
    return QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\"><ide>"
                          "<mod>55</mod><serie>2</serie><nNF>%1</nNF><dhEmi>2026-03-09T10:00:00-03:00</dhEmi>"
                          "<dhSaiEnt>2026-03-10T08:00:00-03:00</dhSaiEnt></ide><emit><CNPJ>%2</CNPJ>"
                          "<xNome>DISTRIBUIDORA PARANA</xNome><enderEmit><UF>%3</UF></enderEmit><IE></IE></emit>%4"
                          "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vBCST>%5</vBCST><vST>%6</vST>"
                          "<vFrete>0.00</vFrete><vSeg>0.00</vSeg><vOutro>0.00</vOutro><vIPI>0.00</vIPI>"
                          "<vNF>%7</vNF></ICMSTot></total></infNFe></NFe>")
        .arg(n.numero)
        .arg(n.cnpj, n.uf, itens, n.vBCST, n.vST, n.vNF);
}

// A single note is wrapped as nfeProc with an empty protocol, several in a lote element, because
// an XML document can have one root only.
QByteArray arquivo(const std::vector<NotaXml> &notas)
{
    if (notas.size() == 1)
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                               "xmlns=\"http://www.portalfiscal.inf.br/nfe\">")
                + nfe(notas[0]) + QStringLiteral("<protNFe/></nfeProc>"))
            .toUtf8();
    QString todas;
    for (const NotaXml &n : notas)
        todas += nfe(n);
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><lote>") + todas + QStringLiteral("</lote>"))
        .toUtf8();
}

// Adds the import to the shop of the base class. The file sits in the test's folder under one
// name, so a second import in a test overwrites the first.
class ImportaNFeTest : public CadastraNotaTest
{
protected:
    // "Importar XML" with the file of these contents chosen in the dialog;
    // the boxes answered in turn.
    QStringList importa(const QByteArray &conteudo, std::vector<ModalResult> respostas = {})
    {
        const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("nota-nfe.xml"));
        writeBytes(caminho, conteudo);
        MessageRecorder mensagens(std::move(respostas));
        DialogHost::ScopedAnswers ativas(mensagens.answerer(), [&](QDialog &janela) {
            auto *arquivos = qobject_cast<QFileDialog *>(&janela);
            // An ASSERT in here leaves the handler only, not the test.
            ASSERT_NE(arquivos, nullptr);
            // fileNameEdit is the name Qt's own file dialog gives its name field; a native dialog
            // would have no such child.
            auto *nome = arquivos->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nome, nullptr);
            nome->setFocus();
            QTest::keyClicks(nome, caminho);
            // ENTER accepts the dialog, so no reject is needed here.
            QTest::keyClick(nome, Qt::Key_Return);
        });
        QTest::mouseClick(form->BitBtn6, Qt::LeftButton);
        return mensagens.texts();
    }

    std::vector<fb::Row> itens()
    {
        // ORDER BY ITEM lets the tests take row 0 as the first item of the file.
        return db.query(QStringLiteral("SELECT CODIGOPRODUTO, PRODUTO, IDENTIFICADO, TRIBUTACAO, CST, BC, ICMS, "
                                       "SUBTOTAL, DESCONTO, TOTAL, FRACIONAMENTO, ALTERARPRECO, CHECADO "
                                       "FROM AUXCADASTRANOTA WHERE CAIXA = 1 ORDER BY ITEM"));
    }
};

// CST 60 from a supplier of another state: the ST class, its base and
// value, the CST "160"; from the shop's own state "060".
TEST_F(ImportaNFeTest, ATaxSubstitutionItemTakesItsBaseValueAndTheCstOfTheSuppliersState)
{
    escolheTipo(0);
    NotaXml nota;
    nota.itens[0].vBCST = QStringLiteral("50.00");
    nota.itens[0].vICMSST = QStringLiteral("9.00");
    // 50 of goods and 9 of ST: with 59 nothing is left over for expenses or discount.
    nota.vNF = QStringLiteral("59.00");
    ASSERT_EQ(importa(arquivo({nota})), QStringList{});
    auto linhas = itens();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].string(QStringLiteral("CST")), QStringLiteral("160"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("TRIBUTACAO")), QStringLiteral("Substituição Tributária"));
    EXPECT_EQ(linhas[0].money(QStringLiteral("BC")), reais(5000));
    EXPECT_EQ(linhas[0].money(QStringLiteral("ICMS")), reais(900));
    // The XML has no such value; the 10 comes from the product found by its bar code.
    EXPECT_EQ(linhas[0].integer(QStringLiteral("FRACIONAMENTO")), 10);
    EXPECT_EQ(form->HHFBaseICMSST->value(), reais(5000));
    EXPECT_EQ(form->HHFValorICMSST->value(), reais(900));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("04.252.011/0001-10"));
    // The entry date comes from dhSaiEnt and the issue date from dhEmi.
    EXPECT_EQ(form->MaskEdit1->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(form->MaskEdit2->text(), QStringLiteral("09/03/2026"));
    EXPECT_TRUE(form->BitBtn2->isHidden());

    nota.uf = QStringLiteral("SP");
    // There are items now, so the import asks before clearing them. One row afterwards shows that
    // they were replaced.
    ASSERT_EQ(importa(arquivo({nota}), {ModalResult::Yes}), QStringList{TFrmCadastraNota::ConfirmaLimpeza});
    linhas = itens();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].string(QStringLiteral("CST")), QStringLiteral("060"));
}

// What vNF leaves over the items goes to the accessory expenses; what it
// lacks is the invoice's discount.
TEST_F(ImportaNFeTest, TheInvoicesTotalBalancesIntoExpensesOrDiscount)
{
    escolheTipo(0);
    NotaXml nota;
    nota.itens = {ItemXml{}, ItemXml{}};
    // The two items make 100: 105 leaves 5 over for expenses, and 95 below lacks 5, which becomes
    // the discount.
    nota.vNF = QStringLiteral("105.00");
    ASSERT_EQ(importa(arquivo({nota})), QStringList{});
    EXPECT_EQ(form->HHFTotalProdutos->value(), reais(10000));
    EXPECT_EQ(form->HHFOutros->value(), reais(500));
    EXPECT_EQ(form->HHFDescontoNota->value(), Money());
    EXPECT_EQ(form->HHFTotalNota->value(), reais(10500));

    nota.vNF = QStringLiteral("95.00");
    ASSERT_EQ(importa(arquivo({nota}), {ModalResult::Yes}), QStringList{TFrmCadastraNota::ConfirmaLimpeza});
    // The 5 of the first import must not stay behind in the expenses.
    EXPECT_EQ(form->HHFOutros->value(), Money());
    EXPECT_EQ(form->HHFDescontoNota->value(), reais(500));
}

// Three invoices, one registered already: it is told, the other two are
// listed and the first is read; choosing the second replaces the items.
TEST_F(ImportaNFeTest, OfThreeInvoicesTheRegisteredOneIsToldAndAnotherNumberReplacesTheItems)
{
    db.execute(QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (DATA, CPFCNPJ, NUMERONOTAFISCAL, CANCELADO) "
                              "VALUES (CURRENT_DATE, '04.252.011/0001-10', 502, 'N')"));
    escolheTipo(0);
    NotaXml a, b, c;
    a.numero = 501;
    b.numero = 502;
    c.numero = 503;
    // The number of items tells the notes apart: one in 501, three in 503.
    c.itens = {ItemXml{}, ItemXml{}, ItemXml{}};
    c.vNF = QStringLiteral("150.00");
    EXPECT_EQ(importa(arquivo({a, b, c})),
              QStringList{retaguarda::notaJaCadastrada(QStringLiteral("502"), QStringLiteral("04.252.011/0001-10"))});
    ASSERT_EQ(form->ComboBox2->count(), 2);
    EXPECT_EQ(form->ComboBox2->itemText(0), QStringLiteral("501"));
    EXPECT_EQ(form->ComboBox2->itemText(1), QStringLiteral("503"));
    EXPECT_EQ(form->Edit7->text(), QStringLiteral("501"));
    EXPECT_EQ(itens().size(), 1u);

    form->ComboBox2->setFocus(Qt::TabFocusReason);
    // Moving in the list is enough to load the note; no button is pressed.
    QTest::keyClick(form->ComboBox2, Qt::Key_Down);
    EXPECT_EQ(form->Edit7->text(), QStringLiteral("503"));
    // Three and not four, so the item of 501 went.
    EXPECT_EQ(itens().size(), 3u);
}

// An item whose bar code is no product is red, says so and blocks the
// registration until it is bound to a product by "Lançar Item".
TEST_F(ImportaNFeTest, AnUnknownBarCodeBlocksTheRegistrationUntilIdentified)
{
    escolheTipo(0);
    NotaXml nota;
    nota.itens[0].cEAN = QStringLiteral("7899999999999");
    ASSERT_EQ(importa(arquivo({nota})), QStringList{});
    const auto linhas = itens();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].string(QStringLiteral("IDENTIFICADO")), QStringLiteral("NÃO"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("PRODUTO")), QStringLiteral("DIPIRONA 500MG CX 10"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("ALTERARPRECO")), QStringLiteral("N"));
    EXPECT_EQ(form->Panel1->text(), TFrmCadastraNota::ProdutoNaoEncontrado + QStringLiteral("7899999999999"));
    const QModelIndex celula = form->IB_Grid2->model()->index(0, 0);
    EXPECT_EQ(form->IB_Grid2->model()->data(celula, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // The click is answered with the message alone, and the item stays for the binding below.
    EXPECT_EQ(clica(form->BitBtn3), QStringList{TFrmCadastraNota::NaoIdentificados});

    // With the imported row still waiting, "Lançar Item" binds it to the product searched for
    // instead of adding a new item.
    retype(form->EditPesquisa, QStringLiteral("7891000100103"));
    EXPECT_EQ(clica(form->BitBtn1), QStringList{});
    const auto identificado = itens();
    EXPECT_EQ(identificado[0].string(QStringLiteral("IDENTIFICADO")), QStringLiteral("SIM"));
    EXPECT_EQ(identificado[0].string(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("7891000100103"));
    EXPECT_EQ(identificado[0].string(QStringLiteral("CHECADO")), QStringLiteral("OK"));
    EXPECT_EQ(form->IB_Grid2->model()->data(celula, Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen));
    {
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers ativas(mensagens.answerer(), [](QDialog &janela) { janela.reject(); });
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{});
    }
    // One package of 10 on top of the 4 in stock: 14 units, raw 14000.
    EXPECT_EQ(db.query(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS")).front().quantity(QStringLiteral("ESTOQUEATUAL")),
              Quantity::fromRaw(4000 + 10000));
}

// A file that cannot be read whole is told, and the invoice being typed
// stays; so does one whose clearing is refused ("Não").
TEST_F(ImportaNFeTest, ABadFileOrANoLeavesTheTypedInvoiceAsItWas)
{
    cabecalhoValido();
    ASSERT_EQ(lancaItem(), QStringList{});
    NotaXml letra;
    // A capital letter O in place of the zero.
    letra.itens[0].vProd = QStringLiteral("5O.00");
    NotaXml grego;
    grego.itens[0].xProd = QStringLiteral("DIPIRONA Ω");
    const struct {
        const char *porque;
        QByteArray conteudo;
        QString contem;
    } casos[] = {
        {"malformed", QByteArrayLiteral("<NFe><infNFe></NFe>"), QStringLiteral("não é um XML válido")},
        {"no NFe", QByteArrayLiteral("<?xml version=\"1.0\"?><outra/>"), QStringLiteral("nenhuma NF-e")},
        {"a letter in vProd", arquivo({letra}), QStringLiteral("vProd da nota 501, item 1")},
        {"a character outside Latin-1", arquivo({grego}), QStringLiteral("xProd da nota 501, item 1")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.porque);
        // No answer is given, and the only box is the one about the file: it is read whole before
        // the question about clearing is asked.
        const QStringList mensagens = importa(c.conteudo);
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens[0].contains(c.contem)) << mensagens[0].toStdString();
        EXPECT_EQ(itensDaTela(), 1);
        EXPECT_EQ(form->Edit7->text(), QStringLiteral("123"));
    }
    // A good file this time, so the question does come, and No has to keep the item and the
    // header.
    EXPECT_EQ(importa(arquivo({NotaXml{}}), {ModalResult::No}), QStringList{TFrmCadastraNota::ConfirmaLimpeza});
    EXPECT_EQ(itensDaTela(), 1);
    EXPECT_EQ(form->Edit7->text(), QStringLiteral("123"));
    EXPECT_EQ(db.query(QStringLiteral("SELECT CODIGOPRODUTO FROM AUXCADASTRANOTA")).front().string(QStringLiteral("CODIGOPRODUTO")),
              QStringLiteral("7891000100103"));
}

} // namespace

namespace {

// The reader alone: an NFe of the older layout (dEmi, dSaiEnt, a CPF
// issuer) and amounts of more decimals than money keeps.
TEST(LeituraNFe, TheOlderDatesACpfIssuerAndLongDecimalsAreRead)
{
    // There is no protocol and no nfeProc around it, and the IPI lies deeper, inside IPITrib. 5,00
    // - 0,01 + 0,25 is the 5,24 of vNF.
    const QByteArray xml = QByteArrayLiteral(
        "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe><ide><mod>55</mod><serie>0</serie><nNF>77</nNF>"
        "<dEmi>2009-05-04</dEmi><dSaiEnt>2009-05-06</dSaiEnt></ide><emit><CPF>12345678909</CPF><xNome>PRODUTOR</xNome>"
        "<enderEmit><UF>MG</UF></enderEmit></emit><det nItem=\"1\"><prod><cEAN>1</cEAN><xProd>X</xProd>"
        "<qCom>1.5000</qCom><vUnCom>3.3333333333</vUnCom><vProd>5.00</vProd><vDesc>0.01</vDesc></prod><imposto><IPI>"
        "<IPITrib><vIPI>0.25</vIPI></IPITrib></IPI></imposto></det><total><ICMSTot><vNF>5.24</vNF></ICMSTot></total>"
        "</infNFe></NFe>");
    const std::vector<retaguarda::NotaNFe> notas = retaguarda::leNFe(xml);
    ASSERT_EQ(notas.size(), 1u);
    const retaguarda::NotaNFe &n = notas[0];
    EXPECT_EQ(n.nNF, 77);
    EXPECT_EQ(n.dEmi, QDate(2009, 5, 4));
    EXPECT_EQ(n.dSaiEnt, QDate(2009, 5, 6));
    EXPECT_EQ(n.documento, QStringLiteral("12345678909"));
    ASSERT_EQ(n.itens.size(), 1u);
    // Quantity keeps three decimals and Money four, so 1.5000 is raw 1500 and 3.3333333333 comes
    // down to raw 33333.
    EXPECT_EQ(n.itens[0].qCom, Quantity::fromRaw(1500));
    EXPECT_EQ(n.itens[0].vUnCom, Money::fromRaw(33333));
    EXPECT_EQ(n.itens[0].vDesc, Money::fromRaw(100));
    EXPECT_EQ(n.itens[0].vIPI, Money::fromRaw(2500));
    EXPECT_EQ(n.vNF, Money::fromRaw(52400));
}

// An imported product takes its own subclass's ALTERAPRECOENTRADA, not that
// of the product selected in the list.
TEST_F(ImportaNFeTest, AnImportedItemTakesItsOwnSubclassPriceRule)
{
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, ALTERAPRECOENTRADA) VALUES (1, 'GENERICOS', 'Y')"));
    // Belongs to subclass 1, whose rule is Y; the product from SetUp is given no subclass.
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOCUSTO, SUBSECAO, FRACIONAMENTO) "
                              "VALUES ('7890000000017', 'LORATADINA', 'CX', 5, 1, 10)"));
    escolheTipo(0);
    // Selects the other product on purpose, so a rule taken from the selection would show up in
    // the imported row.
    retype(form->EditPesquisa, QStringLiteral("7891000100103"));
    NotaXml nota;
    nota.itens[0].cEAN = QStringLiteral("7890000000017");
    ASSERT_EQ(importa(arquivo({nota})), QStringList{});
    const auto linhas = itens();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].string(QStringLiteral("ALTERARPRECO")), QStringLiteral("Y"));
}

} // namespace

namespace {

// "..." picks the supplier of an entry by keys: its name typed, ENTER to
// the list, ENTER to choose. The document comes masked (letters of an
// alphanumeric CNPJ kept), with its registration, state and name, and the
// focus goes to the product search.
TEST_F(CadastraNotaTest, ThePartyPickerFillsTheSuppliersDocumentRegistrationStateAndName)
{
    const QString cnpj = cnpjAlfanumerico(QStringLiteral("12ABC34501DE"));
    // Stored without a mask, so the mask seen in Edit2 is put on along the way to the form.
    db.execute(QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME, CGC, INSCRICAOESTADUAL, ESTADO) "
                              "VALUES (7, 'DISTRIBUIDORA ALFA', ?, '9012345678', 'PR')"),
               {cnpj});
    escolheTipo(0);
    QStringList titulos;
    {
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers ativas(mensagens.answerer(), [&](QDialog &janela) {
            titulos << janela.windowTitle();
            auto *busca = janela.findChild<QLineEdit *>(QStringLiteral("Edit1"));
            ASSERT_NE(busca, nullptr);
            QTest::keyClicks(busca, QStringLiteral("ALFA"));
            QTest::keyClick(busca, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{});
    }
    EXPECT_EQ(titulos, QStringList{QStringLiteral("Pesquisa de Fornecedores")});
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("12.ABC.345/01DE-") + cnpj.right(2));
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("9012345678"));
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("PR"));
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("DISTRIBUIDORA ALFA"));
    // Asks the form for its own focus child, which holds even when the window is not the active
    // one.
    EXPECT_EQ(form->focusWidget(), form->EditPesquisa);
}

} // namespace
