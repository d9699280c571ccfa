/*
 * Exercises the window of expenses and income: its filters and search, the saving of a new entry,
 * and the buttons that open other registers. The fixture stores a small ledger in which the kind
 * of an entry, income or expense, comes from its ledger item and not from the entry itself. Tests
 * change the form's widgets and compare the movements its query then lists; saved entries are also
 * read back from the table. Messages are gathered by the fixture's recorder, which a test clears
 * before it expects a fresh outcome.
 */
#include "backoffice/financeiro/FormulariosFinanceiro.h"
#include "backoffice/financeiro/TFrmDespesasReceitas.h"
#include "backoffice/financeiro/TLancamentosFinanceiros.h"
#include "common/cadastro/ListaConsulta.h"
#include "tests/backoffice/financeiro/FinanceiroFixture.h"
#include "tests/common/janelas/Visibilidade.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>

#include <set>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// The entries cover both kinds, both accounts and both states, realised and not, so each filter
// can be told from the others by the movements it leaves.
class DespesasReceitas : public test::Financeiro
{
protected:
    // Income item 1 VENDAS, expense item 2 ALUGUEL; accounts 1 CAIXA and 2
    // BANCO; four entries, and one of old without a ledger item.
    void SetUp() override
    {
        test::Financeiro::SetUp();
        // R marks income and D an expense. The ledger items and accounts are written before the
        // entries that refer to them by number.
        lancamento(1, QStringLiteral("VENDAS"), QStringLiteral("R"));
        lancamento(2, QStringLiteral("ALUGUEL"), QStringLiteral("D"));
        conta(1, QStringLiteral("CAIXA"));
        conta(2, QStringLiteral("BANCO"));
        fornecedor(1, QStringLiteral("IMOBILIARIA"));
        entrada(1, 1, 1, "RECEITA REALIZADA", "2024-03-01", "2024-03-05");
        entrada(2, 1, 2, "RECEITA PREVISTA", "2024-03-20", nullptr);
        // Planned in February but realised in March, so the two period filters disagree about it.
        entrada(3, 2, 1, "DESPESA PAGA", "2024-02-10", "2024-03-02");
        entrada(4, 2, 2, "DESPESA A PAGAR", "2024-04-01", nullptr);
        // Has no ledger item, hence no kind, and stays out of every list expected below.
        db.execute(QStringLiteral("INSERT INTO DESPESASERECEITAS (MOVIMENTO, DESCRICAO, VALOR) VALUES (5, 'ANTIGA', 1)"));
        // Numbers drawn from the sequence start at 100, clear of those written by hand.
        db.execute(QStringLiteral("ALTER SEQUENCE GEN_DESPESAS_ID RESTART WITH 100"));
    }

    // A null realizado leaves the entry unrealised; previsto is given in every call. The value is
    // 100 for all entries.
    void entrada(int movimento, int lancamento, int conta, const char *descricao, const char *previsto,
                 const char *realizado)
    {
        db.execute(QStringLiteral("INSERT INTO DESPESASERECEITAS (MOVIMENTO, LANCAMENTOFINANCEIRO, CONTADESTINO,"
                                  " DESCRICAO, VALOR, PREVISTO, REALIZADO) VALUES (?, ?, ?, ?, 100, ?, ?)"),
                   {std::int64_t(movimento), std::int64_t(lancamento), std::int64_t(conta),
                    QString::fromLatin1(descricao), QDate::fromString(QLatin1String(previsto), Qt::ISODate),
                    realizado ? fb::Value(QDate::fromString(QLatin1String(realizado), Qt::ISODate)) : fb::Value{}});
    }

    // A set, so the comparison ignores the order of the list. Each row must have a MOVIMENTO.
    static std::set<std::int64_t> listadas(TFrmDespesasReceitas &form)
    {
        std::set<std::int64_t> movimentos;
        for (const fb::Row &linha : form.consulta().linhas())
            movimentos.insert(*linha.integer(QStringLiteral("MOVIMENTO")));
        return movimentos;
    }
};

// The window opens wide enough for every column of its list, a long
// "Descrição" whole among them.
TEST_F(DespesasReceitas, TheListShowsItsColumnsWhole)
{
    // The long description is what puts the column widths to the test.
    entrada(6, 2, 2, "CONTA DE ENERGIA ELETRICA - FEVEREIRO/2026", "2024-03-12", "2024-03-11");
    TFrmDespesasReceitas &form = abre<TFrmDespesasReceitas>();
    // Entries 1 to 4 and the new 6; entry 5 has no ledger item. The test stops here if the long
    // entry is not listed, since the widths would then prove nothing.
    ASSERT_EQ(listadas(form).size(), 5u);
    const QStringList cortadas = test::colunasCortadas(*form.DBGrid1);
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(u'|').toStdString();
}

// Each kind has its own combo box, which leaves the other kind alone: realised income with all
// expenses gives 1, 3 and 4. Period and account then narrow the result.
TEST_F(DespesasReceitas, TheFiltersListTheEntriesOfTheirKindsPeriodAndAccount)
{
    using F = FiltroDespesasReceitas;
    // For March, the planned date picks 1 and 2, the first of them on the opening day itself,
    // while the realised date picks 1 and 3. Unrealised entries have no realised date and drop out
    // of the latter.
    struct Caso
    {
        const char *nome;
        F::Lancamentos receitas, despesas;
        F::Periodo periodo;
        const char16_t *conta;
        std::set<std::int64_t> movimentos;
    } casos[] = {
        {"every entry with a ledger item", F::Todas, F::Todas, F::SemPeriodo, u"TODAS AS CONTAS", {1, 2, 3, 4}},
        {"Nenhuma Receita", F::Nenhuma, F::Todas, F::SemPeriodo, u"TODAS AS CONTAS", {3, 4}},
        {"Somente as Receitas Realizadas", F::SomenteRealizadas, F::Todas, F::SemPeriodo, u"TODAS AS CONTAS",
         {1, 3, 4}},
        {"income not realised, no expense", F::SomenteNaoRealizadas, F::Nenhuma, F::SemPeriodo, u"TODAS AS CONTAS",
         {2}},
        {"expenses realised", F::Todas, F::SomenteRealizadas, F::SemPeriodo, u"TODAS AS CONTAS", {1, 2, 3}},
        {"nothing", F::Nenhuma, F::Nenhuma, F::SemPeriodo, u"TODAS AS CONTAS", {}},
        {"planned in March", F::Todas, F::Todas, F::DataPrevista, u"TODAS AS CONTAS", {1, 2}},
        {"realised in March", F::Todas, F::Todas, F::DataRealizada, u"TODAS AS CONTAS", {1, 3}},
        {"account BANCO", F::Todas, F::Todas, F::SemPeriodo, u"BANCO", {2, 4}},
        {"account CAIXA, expenses", F::Nenhuma, F::Todas, F::SemPeriodo, u"CAIXA", {3}},
    };
    TFrmDespesasReceitas &form = abre<TFrmDespesasReceitas>();
    EXPECT_EQ(listadas(form), (std::set<std::int64_t>{1, 2, 3, 4}));
    EXPECT_FALSE(form.EditDataInicial->isVisible());
    // The form stays open between cases, so each one sets every filter and inherits nothing.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        form.ComboReceitas->setCurrentIndex(caso.receitas);
        form.ComboDespesas->setCurrentIndex(caso.despesas);
        form.ComboPeriodo->setCurrentIndex(caso.periodo);
        // The dates are set even when no period is chosen. They must then have no effect: entry 4,
        // planned for 1 April, is still listed.
        form.EditDataInicial->setDate(QDate(2024, 3, 1));
        form.EditDataFinal->setDate(QDate(2024, 3, 31));
        EXPECT_EQ(form.EditDataInicial->isVisible(), caso.periodo != F::SemPeriodo);
        // Choosing by text reports whether the account is in the list; without it the comparison
        // below would be about another filter.
        ASSERT_TRUE(form.ComboContasApurar->escolheTexto(QString::fromUtf16(caso.conta)));
        EXPECT_EQ(listadas(form), caso.movimentos);
    }
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
}

// The search and the filters apply together and each survives a change of the other. "DESPESA"
// leaves 3 and 4, unrealised expenses only leaves 4, and clearing the search brings back income 1
// and 2 but not the realised expense 3.
TEST_F(DespesasReceitas, TheSearchRefinesTheFilteredEntriesByDescription)
{
    TFrmDespesasReceitas &form = abre<TFrmDespesasReceitas>();
    digita(form.EditPesquisa, QStringLiteral("DESPESA"));
    EXPECT_EQ(listadas(form), (std::set<std::int64_t>{3, 4}));
    form.ComboDespesas->setCurrentIndex(FiltroDespesasReceitas::SomenteNaoRealizadas);
    EXPECT_EQ(listadas(form), (std::set<std::int64_t>{4}));
    digita(form.EditPesquisa, QString());
    EXPECT_EQ(listadas(form), (std::set<std::int64_t>{1, 2, 4}));
}

// The first attempt lacks only the ledger item. It must be refused with the typed data still in
// the form, so that adding the item is enough for the second attempt.
TEST_F(DespesasReceitas, AnEntryWithoutLedgerItemIsRefusedAndOneWithItIsSavedAndListed)
{
    TFrmDespesasReceitas &form = abre<TFrmDespesasReceitas>();
    clica(form.BtnNovo);
    EXPECT_EQ(QApplication::focusWidget(), form.DBEditDescricao);
    // The filters are locked while an entry is being edited, and released once it is saved.
    EXPECT_FALSE(form.GrupoFiltro->isEnabled());
    EXPECT_FALSE(form.GrupoPeriodo->isEnabled());
    digita(form.DBEditDescricao, QStringLiteral("CONTA DE LUZ"));
    digita(form.DBEditValor, QStringLiteral("80,50"));
    ASSERT_TRUE(form.DBLookupConta->escolheTexto(QStringLiteral("BANCO")));
    clica(form.BtnGrava);
    EXPECT_EQ(mensagens.texts(), QStringList{TFrmDespesasReceitas::MensagemSemLancamento});
    // The focus goes to the field that is missing, and the entry remains in editing with nothing
    // written to the table.
    EXPECT_EQ(QApplication::focusWidget(), form.DBLookupLancamento);
    EXPECT_TRUE(form.consulta().editando());
    // With a single SQL text conta returns the count read, unlike conta(1, name) in the set-up,
    // which writes an account.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) AS N FROM DESPESASERECEITAS WHERE DESCRICAO = 'CONTA DE LUZ'")), 0);

    mensagens.asked.clear();
    // The list shows the name followed by the kind, here item 2, whose D reads as DESPESA.
    ASSERT_TRUE(form.DBLookupLancamento->escolheTexto(QStringLiteral("ALUGUEL - DESPESA")));
    clica(form.BtnGrava);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_FALSE(form.consulta().editando());
    EXPECT_TRUE(form.GrupoFiltro->isEnabled());
    const auto gravada = db.query(QStringLiteral("SELECT LANCAMENTOFINANCEIRO, CONTADESTINO, VALOR FROM"
                                                 " DESPESASERECEITAS WHERE DESCRICAO = 'CONTA DE LUZ'"));
    ASSERT_EQ(gravada.size(), 1u);
    EXPECT_EQ(gravada.front().integer(QStringLiteral("LANCAMENTOFINANCEIRO")), 2);
    EXPECT_EQ(gravada.front().integer(QStringLiteral("CONTADESTINO")), 2);
    // Listed, with its account's name, under the expenses.
    ASSERT_TRUE(form.consulta().localiza(QStringLiteral("DESCRICAO"), QStringLiteral("CONTA DE LUZ")));
    EXPECT_EQ(fb::toText(form.consulta().campo(QStringLiteral("DESCCONTADESTINO"))), QStringLiteral("BANCO"));
    // Hiding all income keeps the entry listed, which shows that its kind was taken from the
    // ledger item chosen.
    form.ComboReceitas->setCurrentIndex(FiltroDespesasReceitas::Nenhuma);
    EXPECT_TRUE(form.consulta().localiza(QStringLiteral("DESCRICAO"), QStringLiteral("CONTA DE LUZ")));
}

TEST_F(DespesasReceitas, TheLookupButtonsOpenTheirRegistersAndReadTheListsAgain)
{
    registraFormulariosFinanceiro();
    TFrmDespesasReceitas &form = abre<TFrmDespesasReceitas>();
    // The supplier register is not in this program yet.
    clica(form.BtnFornecedores);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Operação não disponível para este módulo!!!")});
    // Asks the form for its own focus child, which Qt keeps even when the window is not the active
    // one.
    EXPECT_EQ(form.focusWidget(), form.DBLookupFornecedor);

    // A ledger item made in its register is offered at once.
    QStringList abertos;
    // Stands in for the user at the register: writes item 9 to the database while the window is
    // open, then closes it so that the click can return.
    DialogHost::ScopedAnswers registro{mensagens.answerer(), [&](QDialog &janela) {
                                           abertos << janela.metaObject()->className();
                                           lancamento(9, QStringLiteral("ENERGIA"), QStringLiteral("D"));
                                           janela.close();
                                       }};
    // An entry must be in editing, because the item chosen below is written to its ledger field.
    clica(form.BtnNovo);
    clica(form.BtnLancamentos);
    EXPECT_EQ(abertos, QStringList{QStringLiteral("dolvero::retaguarda::TLancamentosFinanceiros")});
    EXPECT_EQ(form.focusWidget(), form.DBLookupLancamento);
    // Item 9 did not exist when the form was opened, so finding it proves that the list was read
    // again.
    EXPECT_TRUE(form.DBLookupLancamento->escolheTexto(QStringLiteral("ENERGIA - DESPESA")));
    EXPECT_EQ(fb::toInteger(form.consulta().campo(QStringLiteral("LANCAMENTOFINANCEIRO"))), 9);
    // Drops the new entry, which this test does not save.
    form.Cancela();
}

} // namespace
