/*
 * Drives the registers of the finance and delivery areas by mouse and keyboard on the fixture's
 * shop database, then reads the tables by SQL to see what was really stored. Two tests follow one
 * value from its caption or typed text to its column, one follows the search box, two repeat the
 * same steps over the `Registros` table, and the last tries deletions that foreign keys refuse.
 * Windows made by `abre` or by a `cria` function end up in `janela`, so that a test cut short by a
 * failed ASSERT still has its window deleted in TearDown.
 */
#include "backoffice/entregas/FormulariosEntregas.h"
#include "backoffice/financeiro/TFormasPag.h"
#include "backoffice/financeiro/FormulariosFinanceiro.h"
#include "backoffice/financeiro/TLancamentosFinanceiros.h"
#include "common/fb/FbError.h"
#include "tests/backoffice/dados/CadastrosDeclarados.h"
#include "tests/backoffice/financeiro/FinanceiroFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <functional>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

class RegistrosFinanceiros : public test::Financeiro
{
protected:
    // The codes the register's grid lists, in its order.
    static QStringList codigos(FormularioCadastro &form)
    {
        // Reads the rows the form's own `Consulta` holds at this moment, with no new query, so the
        // result is what the search left in the grid. A null code becomes an empty string and
        // still takes its place in the list.
        QStringList lista;
        Consulta &c = form.consulta();
        for (int i = 0; i < c.quantidade(); ++i)
            lista << fb::toText(c.linhas()[size_t(i)][QStringLiteral("CODIGO")]).value_or(QString());
        return lista;
    }
};

// The combo shows a word but the column keeps one letter, so both directions are checked: DESPESA
// is chosen and D is read by SQL, then a new window must turn D back into DESPESA.
TEST_F(RegistrosFinanceiros, ALedgerItemSavedAsExpenseIsStoredAsDAndListedAsDespesa)
{
    struct Caso
    {
        const char16_t *tipo;
        const char *guardado;
    } casos[] = {{u"DESPESA", "D"}, {u"RECEITA", "R"}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.tipo).toStdString());
        TLancamentosFinanceiros &form = abre<TLancamentosFinanceiros>();
        clica(form.BtnNovo);
        // The database is not emptied between the two passes, so the caption goes into the name:
        // "ALUGUEL DESPESA", then "ALUGUEL RECEITA". The SELECT by name can then expect exactly
        // one row.
        const QString nome = QStringLiteral("ALUGUEL ") + QString::fromUtf16(caso.tipo);
        digita(form.DBEditNome, nome);
        form.DBComboTipo->setCurrentText(QString::fromUtf16(caso.tipo));
        clica(form.BtnGrava);
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
        const auto linhas = db.query(QStringLiteral("SELECT TIPO FROM LANCAMENTOSFINANCEIROS WHERE NOME = ?"), {nome});
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas.front().string(QStringLiteral("TIPO")), QLatin1String(caso.guardado));
        // Listed again from the database, with its caption.
        abre<TLancamentosFinanceiros>();
        // The second `abre` deleted the window that `form` refers to, so from here on the new one
        // is reached through `janela` and `form` must not be touched.
        auto &lista = *static_cast<TLancamentosFinanceiros *>(janela.data());
        // Makes the saved item the current row, which the caption and the combo below are read
        // from. On a miss they would show some other item, hence the ASSERT.
        ASSERT_TRUE(lista.consulta().localiza(QStringLiteral("NOME"), nome));
        EXPECT_EQ(fb::toText(lista.consulta().campo(QStringLiteral("DESCTIPO"))).value_or(QString()),
                  QString::fromUtf16(caso.tipo));
        EXPECT_EQ(lista.DBComboTipo->currentText(), QString::fromUtf16(caso.tipo));
    }
}

// Unlike the ledger item, the kind is stored here as the caption itself. The discount is typed
// with a decimal comma: "5,5" is saved, read back through the CAST as 5.50 and formatted as
// "5,50".
TEST_F(RegistrosFinanceiros, APaymentMethodStoresTheCaptionOfItsKindAndItsDiscount)
{
    struct Caso
    {
        const char16_t *tipo;
        const char16_t *desconto;
        const char *guardado;
    } casos[] = {{u"Venda à Vista", u"5,5", "5.50"}, {u"Venda a Prazo", u"0", "0.00"}};
    for (const Caso &caso : casos) {
        TFormasPag &form = abre<TFormasPag>();
        clica(form.BtnNovo);
        // The discount makes the name unique: "FORMA 5,5" and "FORMA 0".
        const QString nome = QStringLiteral("FORMA ") + QString::fromUtf16(caso.desconto);
        digita(form.DBEditNome, nome);
        digita(form.DBEditDesconto, QString::fromUtf16(caso.desconto));
        form.DBComboTipo->setCurrentText(QString::fromUtf16(caso.tipo));
        clica(form.BtnGrava);
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
        const auto linhas = db.query(QStringLiteral("SELECT TIPO, CAST(DESCONTO AS NUMERIC(15,2)) AS D"
                                                    " FROM FORMASPAGAMENTO WHERE NOME = ?"),
                                     {nome});
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_EQ(linhas.front().string(QStringLiteral("TIPO")), QString::fromUtf16(caso.tipo));
        // `guardado` is written with a point while `format` gives a comma, so "5.50" is turned
        // into "5,50" before the comparison.
        EXPECT_EQ(fb::toMoney(linhas.front()[QStringLiteral("D")])->format(), QString::fromLatin1(caso.guardado).replace(u'.', u','));
    }
}

// For "12" the codes 12 and 125 match by their beginning and item 3 by its name, PARCELA 12. Code
// 112 has the digits only at its end and stays out. The expected lists follow the names, AGUA,
// LUZ, PARCELA 12, which is why 125 comes before 12.
TEST_F(RegistrosFinanceiros, TheLedgerSearchFindsCodesBeginningWithTheTextAndNamesContainingIt)
{
    lancamento(12, QStringLiteral("LUZ"), QStringLiteral("D"));
    lancamento(125, QStringLiteral("AGUA"), QStringLiteral("D"));
    lancamento(3, QStringLiteral("PARCELA 12"), QStringLiteral("R"));
    lancamento(112, QStringLiteral("TELEFONE"), QStringLiteral("D"));
    lancamento(4, QStringLiteral("VENDAS"), QStringLiteral("R"));
    // The same in both of the program's search modes (ENTERPARAPESQUISAR).
    struct Caso
    {
        const char *modo;
        const char16_t *texto;
        QStringList achados; // by name
    } casos[] = {
        {"Y", u"12", {QStringLiteral("125"), QStringLiteral("12"), QStringLiteral("3")}},
        {"Y", u"", {QStringLiteral("125"), QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("112"),
                    QStringLiteral("4")}},
        {"Y", u"END", {QStringLiteral("4")}},
        {"Y", u"99", {}},
        {"N", u"12", {QStringLiteral("125"), QStringLiteral("12"), QStringLiteral("3")}},
        {"N", u"fone", {QStringLiteral("112")}},
    };
    for (const Caso &caso : casos) {
        // Set before the window is created, so the mode is already in force whenever the window
        // reads it. It replaces the 'N' written by the fixture's SetUp.
        db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = ?"), {QString::fromLatin1(caso.modo)});
        TLancamentosFinanceiros &form = abre<TLancamentosFinanceiros>();
        EXPECT_EQ(form.LabelPesquisa->text(), QStringLiteral("Digite o código ou nome do Lanç. Financeiro"));
        // No Enter is sent in either mode, and the list is read right after the last key, so
        // typing alone must have filtered it. For the empty text the single key sent is Delete,
        // and the five items are expected.
        digita(form.EditPesquisa, QString::fromUtf16(caso.texto));
        EXPECT_EQ(codigos(form), caso.achados) << caso.modo << " " << QString::fromUtf16(caso.texto).toStdString();
    }
}

// Each register of the area: its class, its title and its search caption.
struct Registro
{
    // `tabela` is pasted into the SQL text, since a table name cannot be a bound parameter. The
    // window `cria` returns belongs to its parent widget unless the test deletes it first.
    const char *nome;
    std::function<FormularioCadastro *(TDatacliente &, QWidget *)> cria;
    const char16_t *titulo;
    const char16_t *pesquisa;
    const char *tabela;
};

// Two registers have a class of their own; the other four are a plain `FormularioCadastro` over a
// declaration looked up by name. A row added here is run by both tests that loop over the table,
// and the generator test must also know its text column if that is not NOME.
const Registro Registros[] = {
    {"TFormasPag", [](TDatacliente &dm, QWidget *p) -> FormularioCadastro * { return new TFormasPag(dm, p); },
     u"Cadastro de Formas de Pagamento", u"Digite o código ou descrição da Forma de Pagto.", "FORMASPAGAMENTO"},
    {"TLancamentosFinanceiros",
     [](TDatacliente &dm, QWidget *p) -> FormularioCadastro * { return new TLancamentosFinanceiros(dm, p); },
     u"Cadastro de Lançamentos Financeiros", u"Digite o código ou nome do Lanç. Financeiro", "LANCAMENTOSFINANCEIROS"},
    {"TFrmContasFinanceiras",
     [](TDatacliente &dm, QWidget *p) -> FormularioCadastro * {
         return new FormularioCadastro(dm, test::registroDeclarado(cadastrosFinanceiro(), u"TFrmContasFinanceiras"), p);
     },
     u"Cadastro de Contas Financeiras", u"Digite o código ou descrição da Conta Financeira", "CONTASFINANCEIRAS"},
    {"TFrmCartoes",
     [](TDatacliente &dm, QWidget *p) -> FormularioCadastro * {
         return new FormularioCadastro(dm, test::registroDeclarado(cadastrosFinanceiro(), u"TFrmCartoes"), p);
     },
     u"Cadastro de Cartões", u"Digite o código ou nome do cartão", "CARTOES"},
    {"TFrmEntregadores",
     [](TDatacliente &dm, QWidget *p) -> FormularioCadastro * {
         return new FormularioCadastro(dm, test::registroDeclarado(cadastrosEntregas(), u"TFrmEntregadores"), p);
     },
     u"Cadastro de Entregadores", u"Digite o código ou nome do Entregador", "ENTREGADORES"},
    {"TFrmSetoresEntrega",
     [](TDatacliente &dm, QWidget *p) -> FormularioCadastro * {
         return new FormularioCadastro(dm, test::registroDeclarado(cadastrosEntregas(), u"TFrmSetoresEntrega"), p);
     },
     u"Cadastro de Setores de Entregas", u"Digite o código ou nome do setor de entrega", "SETORESENTREGA"},
};

TEST_F(RegistrosFinanceiros, ClosingRightAfterNovoAsksToSaveAndNaoLeavesNothing)
{
    // Answers in place of the fixture's recorder until the test ends. The recorder is declared
    // before the guard that uses it, so it outlives that guard.
    test::MessageRecorder nao{{ModalResult::No}};
    DialogHost::ScopedAnswers respostaNao{nao.answerer()};
    for (const Registro &registro : Registros) {
        SCOPED_TRACE(registro.nome);
        // The count is compared with itself rather than with zero, so rows a fresh shop may
        // already have do not matter.
        const std::int64_t antes = conta(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(registro.tabela)));
        FormularioCadastro *form = registro.cria(dm, &principal);
        janela = form;
        form->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->windowTitle(), QString::fromUtf16(registro.titulo));
        EXPECT_EQ(form->LabelPesquisa->text(), QString::fromUtf16(registro.pesquisa));
        nao.asked.clear();
        clica(form->BtnNovo);
        EXPECT_FALSE(form->BtnNovo->isEnabled());
        EXPECT_TRUE(form->BtnGrava->isEnabled());
        // The window is still read after closing, so closing must hide it without deleting it; the
        // delete at the end of the pass does that. `janela` then turns null, which makes the later
        // delete in TearDown harmless.
        form->close();
        EXPECT_EQ(nao.texts(), QStringList{QStringLiteral("Deseja salvar as alterações ?")});
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(registro.tabela))), antes);
        delete janela.data();
    }
}

TEST_F(RegistrosFinanceiros, ANameSavedInEachRegisterTakesItsCodeFromTheGenerator)
{
    for (const Registro &registro : Registros) {
        SCOPED_TRACE(registro.nome);
        FormularioCadastro *form = registro.cria(dm, &principal);
        janela = form;
        form->show();
        QCoreApplication::processEvents();
        clica(form->BtnNovo);
        // The name is typed wherever "Novo" left the focus, so this also requires the focus to
        // land on a line edit. The cast gives null for another kind of widget or for no focus at
        // all.
        auto *campo = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(campo, nullptr);
        digita(campo, QStringLiteral("NOVO REGISTRO"));
        clica(form->BtnGrava);
        EXPECT_FALSE(form->consulta().editando());
        const QString coluna = QLatin1String(registro.tabela) == QLatin1String("CONTASFINANCEIRAS")
                                       || QLatin1String(registro.tabela) == QLatin1String("CARTOES")
                                   ? QStringLiteral("DESCRICAO")
                                   : QStringLiteral("NOME");
        // No code was typed, so a positive CODIGO must have been filled in on the way to the
        // database. A null one fails the comparison and is not counted.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2 = 'NOVO REGISTRO' AND CODIGO > 0")
                            .arg(QLatin1String(registro.tabela), coluna)),
                  1);
        delete janela.data();
    }
}

TEST_F(RegistrosFinanceiros, ALedgerItemAccountOrSupplierInUseCannotBeDeleted)
{
    conta(1, QStringLiteral("CAIXA"));
    conta(2, QStringLiteral("BANCO"));
    lancamento(1, QStringLiteral("ALUGUEL"), QStringLiteral("D"));
    lancamento(2, QStringLiteral("LUZ"), QStringLiteral("D"));
    fornecedor(1, QStringLiteral("IMOBILIARIA"));
    fornecedor(2, QStringLiteral("DISTRIBUIDORA"));
    // Refers to code 1 of the account, the ledger item and the supplier, leaving code 2 of each
    // free to be deleted. The three must exist before this insert.
    db.execute(QStringLiteral("INSERT INTO DESPESASERECEITAS (MOVIMENTO, CONTADESTINO, DESCRICAO, VALOR,"
                              " LANCAMENTOFINANCEIRO, FORNECEDOR) VALUES (1, 1, 'ALUGUEL DE MARCO', 900, 1, 1)"));
    // Through the windows: the one in use stays, the other goes.
    struct Caso
    {
        const char *tabela;
        // A function rather than a window, because `abre` deletes the window opened before it:
        // opening both up front would leave the first pointer dangling.
        std::function<FormularioCadastro *()> abre;
    } casos[] = {
        {"CONTASFINANCEIRAS",
         [this] { return &abre(test::registroDeclarado(cadastrosFinanceiro(), u"TFrmContasFinanceiras")); }},
        {"LANCAMENTOSFINANCEIROS",
         [this] { return static_cast<FormularioCadastro *>(&abre<TLancamentosFinanceiros>()); }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.tabela);
        const QString quantos = QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE CODIGO = %2");
        FormularioCadastro *form = caso.abre();
        ASSERT_TRUE(form->consulta().localiza(QStringLiteral("CODIGO"), 1));
        clica(form->BtnExclui);
        // One box asks for the confirmation, the next carries the database's refusal with the name
        // of the constraint. The size is asserted first because `front` and `back` need a list
        // that is not empty.
        ASSERT_EQ(mensagens.texts().size(), 2) << mensagens.texts().join(u'|').toStdString();
        EXPECT_EQ(mensagens.texts().front(), QStringLiteral("Confirma a exclusão?"));
        EXPECT_TRUE(mensagens.texts().back().contains(QStringLiteral("FK_DESPESASRECEITAS")))
            << mensagens.texts().back().toStdString();
        EXPECT_EQ(conta(quantos.arg(QLatin1String(caso.tabela)).arg(1)), 1);
        mensagens.asked.clear();
        ASSERT_TRUE(form->consulta().localiza(QStringLiteral("CODIGO"), 2));
        clica(form->BtnExclui);
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Confirma a exclusão?")});
        EXPECT_EQ(conta(quantos.arg(QLatin1String(caso.tabela)).arg(2)), 0);
    }
    // The supplier register is not in this program yet: the key holds in the database.
    EXPECT_THROW(db.execute(QStringLiteral("DELETE FROM FORNECEDORES WHERE CODIGO = 1")), fb::FbError);
    // Nobody refers to supplier 2, so this must pass; an FbError thrown here would fail the test.
    db.execute(QStringLiteral("DELETE FROM FORNECEDORES WHERE CODIGO = 2"));
    // A missing reference is refused as well.
    EXPECT_THROW(db.execute(QStringLiteral("INSERT INTO DESPESASERECEITAS (MOVIMENTO, CONTADESTINO) VALUES (2, 77)")),
                 fb::FbError);
}

} // namespace
