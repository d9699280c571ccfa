/*
 * Checks which deliveries count as pending or completed, and what marking, assigning a courier and
 * generating the list write to ENTREGAS. Most cases insert their rows, open a form, press its
 * buttons and then compare the form's dataset through listadas and the table itself through
 * estado. The rows have to be there before a form opens, because opening already reads them and,
 * in the list form, also clears marks. The cases on the change, the page header and the situation
 * letters call the report and parameter functions without a form. One parameterised case repeats
 * the situation filter on both database engines.
 */
#include "backoffice/entregas/Entregas.h"
#include "backoffice/entregas/RelatorioEntregas.h"
#include "backoffice/entregas/TFrmEntregas.h"
#include "backoffice/entregas/TFrmListaEntregas.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "backoffice/entregas/ConsultasEntregas.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/backoffice/estoque/ModuloEstoque.h"
#include "common/relatorio/PaginaRelatorio.h"
#include "common/relatorio/TextoDiagramado.h"
#include "tests/backoffice/financeiro/FinanceiroFixture.h"
#include "tests/common/relatorio/DadosRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// A delivery of sale 100 + SEQUENCIAL, to collect 37,50; ENTREGUE and
// ENTREGADOR may be null.
void insereEntrega(const test::ShopDatabase &db, int sequencial, const char *nome, int setor, const char *entregue,
                   const char *marcada, std::optional<int> entregador = std::nullopt,
                   const char *data = "2024-03-10")
{
    // The values are bound in the order of the question marks, so sequencial 4 becomes sale 104. A
    // null entregue or a missing courier is bound as an empty fb::Value and reaches the table as
    // NULL, a state the tests tell apart from 'N'.
    db.execute(QStringLiteral("INSERT INTO ENTREGAS (SEQUENCIAL, CODIGOVENDA, DATA, NOME, ENDERECO, BAIRRO,"
                              " CIDADE, TELEFONE, VALOR, TROCOPARA, SETORENTREGA, ENTREGADOR,"
                              " MARCARPARAENTREGA, ENTREGUE) VALUES (?, ?, ?, ?, 'RUA A, 10', 'CENTRO',"
                              " 'CAMPINAS', '1932001000', 37.50, 50, ?, ?, ?, ?)"),
               {std::int64_t(sequencial), std::int64_t(100 + sequencial),
                QDate::fromString(QLatin1String(data), Qt::ISODate), QString::fromLatin1(nome),
                std::int64_t(setor), entregador ? fb::Value(std::int64_t(*entregador)) : fb::Value{},
                QString::fromLatin1(marcada), entregue ? fb::Value(QString::fromLatin1(entregue)) : fb::Value{}});
}

// The rows of four delivered sales: 1 valid, 2 cancelled whole, 3 with one
// of its two items cancelled, 4 cancelled after it was delivered.
void vendasDasEntregas(const test::ShopDatabase &db)
{
    // All four belong to sector 1, so a sector filter cannot explain a missing one. Delivery 3 has
    // a null ENTREGUE, which joins the partly cancelled sale with the null that also means
    // pending.
    insereEntrega(db, 1, "ANA", 1, "N", "N");
    insereEntrega(db, 2, "BRUNO", 1, "N", "N");
    insereEntrega(db, 3, "CARLA", 1, nullptr, "N");
    insereEntrega(db, 4, "DIEGO", 1, "Y", "N");
    // One entry for each item sold. Sale 102 has both items cancelled and 103 one of two, so a
    // query that drops a sale at its first cancelled item would wrongly lose delivery 3.
    const struct
    {
        // Has to match the 100 + sequencial that insereEntrega writes: 103 is the sale of delivery
        // 3.
        int venda;
        // True writes a date into CANCELAMENTO, false leaves it null.
        bool cancelado;
    } itens[] = {{101, false}, {102, true}, {102, true}, {103, true}, {103, false}, {104, true}};
    for (const auto &i : itens)
        db.execute(QStringLiteral("INSERT INTO VENDAS (VENDA, DATA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOTOTAL,"
                                  " NATUREZA, CANCELAMENTO) VALUES (?, '2024-03-10', 'A', 'PRODUTO A', 1, 37.50,"
                                  " 'Vista', ?)"),
                   {std::int64_t(i.venda), i.cancelado ? fb::Value(QDate(2024, 3, 11)) : fb::Value{}});
}

// Shared by the cases that work through the forms. The base class supplies the database, the
// message recorder and the helpers that open windows and click.
class Entregas : public test::Financeiro
{
protected:
    // Sectors 1 CENTRO and 2 VILA NOVA, couriers 7 JOAO and 8 PEDRO.
    void SetUp() override
    {
        // The base goes first, and the sectors and couriers are added to what it has set up. They
        // must exist before a form opens, since the tests choose them by name in its combos.
        test::Financeiro::SetUp();
        db.execute(QStringLiteral("INSERT INTO SETORESENTREGA (CODIGO, NOME) VALUES (1, 'CENTRO')"));
        db.execute(QStringLiteral("INSERT INTO SETORESENTREGA (CODIGO, NOME) VALUES (2, 'VILA NOVA')"));
        db.execute(QStringLiteral("INSERT INTO ENTREGADORES (CODIGO, NOME) VALUES (7, 'JOAO')"));
        db.execute(QStringLiteral("INSERT INTO ENTREGADORES (CODIGO, NOME) VALUES (8, 'PEDRO')"));
    }

    // A delivery; ENTREGUE and ENTREGADOR may be null.
    void entrega(int sequencial, const char *nome, int setor, const char *entregue, const char *marcada,
                 std::optional<int> entregador = std::nullopt, const char *data = "2024-03-10")
    {
        // The insert itself is a free function because vendasDasEntregas needs it too, and that
        // one also serves a test class not derived from this fixture.
        insereEntrega(db, sequencial, nome, setor, entregue, marcada, entregador, data);
    }

    // SEQUENCIAL=ENTREGADOR/MARCARPARAENTREGA/ENTREGUE of every delivery ("-" for null).
    QStringList estado()
    {
        // Reads the table with its own query instead of the form's dataset, so a change that was
        // shown but not written would be noticed. "2=8/N/-" means delivery 2, courier 8, not
        // marked, ENTREGUE null.
        QStringList lista;
        for (const fb::Row &r : db.query(QStringLiteral("SELECT SEQUENCIAL, ENTREGADOR, MARCARPARAENTREGA, ENTREGUE"
                                                        " FROM ENTREGAS ORDER BY SEQUENCIAL")))
        {
            // Null turns into "-" so that it is not mistaken for 'N': both are pending, yet
            // several cases check that one was not changed into the other.
            const auto texto = [&r](const char *c) {
                const fb::Value &v = r[QLatin1String(c)];
                return fb::isNull(v) ? QStringLiteral("-") : fb::toText(v).value_or(QString());
            };
            lista << QStringLiteral("%1=%2/%3/%4").arg(texto("SEQUENCIAL"), texto("ENTREGADOR"),
                                                      texto("MARCARPARAENTREGA"), texto("ENTREGUE"));
        }
        return lista;
    }

    // The numbers keep the dataset's order, and the lists are compared position by position, so a
    // different sorting fails as well as a different selection. Each SEQUENCIAL is dereferenced
    // unchecked, which relies on the inserts filling it in.
    static QList<std::int64_t> listadas(Consulta &entregas)
    {
        QList<std::int64_t> lista;
        entregas.leTudo();
        for (const fb::Row &r : entregas.linhas())
            lista << *r.integer(QStringLiteral("SEQUENCIAL"));
        return lista;
    }
};

// The parameter acts as the value to leave out: "Y" shows the pending ones, "N" the completed
// ones, and "X", which no row holds, shows them all.
TEST_F(Entregas, TheSituationChosenIsTheEntreguePararameterAndANullDeliveryIsPending)
{
    // Delivery 2 is pending through a null, 3 is completed, and 4 is pending but dated January, so
    // that the period of March has something to exclude.
    entrega(1, "ANA", 1, "N", "N");
    entrega(2, "BRUNO", 1, nullptr, "N");
    entrega(3, "CARLA", 2, "Y", "N");
    entrega(4, "DIEGO", 2, "N", "N", std::nullopt, "2024-01-10");
    struct Caso
    {
        const char *nome;
        // The wanted state of CheckSituacao. False has to win over the combo, whatever item is
        // chosen there.
        bool somente;
        int item; // PENDENTES, CONCLUÍDAS
        // The wanted state of CheckPeriodo, which also decides whether the dates can be edited.
        bool periodo;
        const char *parametro;
        QList<std::int64_t> sequenciais;
    } casos[] = {
        {"pending, ENTREGUE null among them", true, 0, false, "Y", {1, 2, 4}},
        {"completed", true, 1, false, "N", {3}},
        {"every delivery", false, 0, false, "X", {1, 2, 3, 4}},
        {"pending of March", true, 0, true, "Y", {1, 2}},
    };
    TFrmEntregas &form = abre<TFrmEntregas>();
    // Before a filter is touched the form already shows the pending deliveries of all dates, the
    // January one included.
    EXPECT_EQ(listadas(form.TBEntregas), (QList<std::int64_t>{1, 2, 4}));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // One form serves all the cases, so the check boxes keep the state of the previous case. A
        // click toggles, and is made only when the state differs from the one wanted.
        if (form.CheckSituacao->isChecked() != caso.somente)
            clica(form.CheckSituacao);
        form.ComboSituacao->setCurrentIndex(caso.item);
        if (form.CheckPeriodo->isChecked() != caso.periodo)
            clica(form.CheckPeriodo);
        EXPECT_EQ(form.EditDataInicial->isEnabled(), caso.periodo);
        EXPECT_EQ(form.ComboSituacao->isEnabled(), caso.somente);
        // The dates are set even when the period is off. The first and third cases still expect
        // delivery 4 of January, which proves that March is then ignored.
        form.EditDataInicial->setDate(QDate(2024, 3, 1));
        form.EditDataFinal->setDate(QDate(2024, 3, 31));
        clica(form.BtnFiltrar);
        // Looks at both the parameter and the rows: the right rows could otherwise come from a
        // wrong letter that happens to suit this data.
        EXPECT_EQ(fb::toText(form.TBEntregas.valorParametro(QStringLiteral("ENTREGUE"))),
                  QString::fromLatin1(caso.parametro));
        EXPECT_EQ(listadas(form.TBEntregas), caso.sequenciais);
        EXPECT_TRUE(form.BtnMarcarEntregues->isEnabled());
    }
    // Nothing found: nothing to edit.
    digita(form.EditNome, QStringLiteral("ZZ"));
    // The test does not press BtnFiltrar after entering the name, so the empty list has to come
    // from the input itself.
    EXPECT_TRUE(listadas(form.TBEntregas).isEmpty());
    EXPECT_FALSE(form.GrupoEdicao->isEnabled());
    EXPECT_FALSE(form.BtnMarcarEntregues->isEnabled());
}

// Follows one form through saving a courier, completing the deliveries shown and undoing that,
// with the table compared after each step.
TEST_F(Entregas, TheControlFormCompletesEveryDeliveryShownAndAssignsACourier)
{
    entrega(1, "ANA", 1, "N", "N");
    entrega(2, "BRUNO", 1, nullptr, "N");
    entrega(3, "CARLA", 2, "Y", "N");
    TFrmEntregas &form = abre<TFrmEntregas>();
    // The courier chosen next goes to the current row, so the form is first placed on delivery 2.
    ASSERT_TRUE(form.TBEntregas.localiza(QStringLiteral("SEQUENCIAL"), 2));
    ASSERT_TRUE(form.DBLookupEntregador->escolheTexto(QStringLiteral("PEDRO")));
    // Choosing a courier leaves an unsaved change, which enables BtnGravar; saving it disables the
    // button again.
    EXPECT_TRUE(form.BtnGravar->isEnabled());
    clica(form.BtnGravar);
    EXPECT_FALSE(form.BtnGravar->isEnabled());
    EXPECT_EQ(estado(), (QStringList{QStringLiteral("1=-/N/N"), QStringLiteral("2=8/N/-"), QStringLiteral("3=-/N/Y")}));
    // Works on the rows shown, 1 and 2. The null of delivery 2 becomes 'Y' like the 'N' of
    // delivery 1, and its courier 8 stays.
    clica(form.BtnMarcarEntregues);
    EXPECT_EQ(estado(), (QStringList{QStringLiteral("1=-/N/Y"), QStringLiteral("2=8/N/Y"), QStringLiteral("3=-/N/Y")}));
    // The form stays on the delivery it was on instead of jumping to the first.
    EXPECT_EQ(fb::toInteger(form.TBEntregas.campo(QStringLiteral("SEQUENCIAL"))), 2);
    // Deliveries 1 and 2 are no longer pending in the table, but they are still the ones the form
    // holds, so they can be undone. Delivery 2 ends with 'N', not with its former null, and 3,
    // never shown, keeps its 'Y'.
    clica(form.BtnDesmarcarEntregues);
    EXPECT_EQ(estado(), (QStringList{QStringLiteral("1=-/N/N"), QStringLiteral("2=8/N/N"), QStringLiteral("3=-/N/Y")}));
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
}

TEST_F(Entregas, AMarkLeftInAnotherSectorIsGoneWhenTheListFormOpens)
{
    // All three start marked, in two sectors, and the third is already completed.
    entrega(1, "ANA", 1, "N", "Y");
    entrega(2, "BRUNO", 2, nullptr, "Y");
    entrega(3, "CARLA", 2, "Y", "Y");
    // Opening is the action under test: the marks are cleared in the table before a button is
    // pressed, also in the sector that is not shown.
    TFrmListaEntregas &form = abre<TFrmListaEntregas>();
    // Every pending delivery unmarked; a completed one is left as it was.
    EXPECT_EQ(estado(), (QStringList{QStringLiteral("1=-/N/N"), QStringLiteral("2=-/N/-"), QStringLiteral("3=-/Y/Y")}));
    // The first sector by name, pending deliveries only.
    EXPECT_FALSE(form.RadioTodosSetores->isChecked());
    EXPECT_EQ(form.ComboSetor->currentText(), QStringLiteral("CENTRO"));
    EXPECT_EQ(listadas(form.TBEntregas), (QList<std::int64_t>{1}));
    clica(form.RadioTodosSetores);
    // Delivery 3 stays out although its sector is now included, because it is completed.
    EXPECT_EQ(listadas(form.TBEntregas), (QList<std::int64_t>{1, 2}));
    clica(form.RadioSomenteSetor);
    ASSERT_TRUE(form.ComboSetor->escolheTexto(QStringLiteral("VILA NOVA")));
    // Qt's combo emits activated for a user's choice, not for one made by code, so the signal is
    // sent by hand to make the form read the new sector.
    emit form.ComboSetor->activated(form.ComboSetor->currentIndex());
    EXPECT_EQ(listadas(form.TBEntregas), (QList<std::int64_t>{2}));
}

// Two presses of BtnGerar, the first without a courier and the second with one, show which columns
// and rows each of them may touch.
TEST_F(Entregas, GerarListaWritesTheCourierOnlyIntoTheMarkedDeliveriesAndShowsThem)
{
    // Deliveries 2 and 4 already have courier 8. Delivery 2 will be unmarked in the sector shown
    // and 4 lies in another sector, so both must keep him.
    entrega(1, "ANA", 1, "N", "N");
    entrega(2, "BRUNO", 1, "N", "N", 8);
    entrega(3, "CARLA", 1, "N", "N");
    entrega(4, "DIEGO", 2, "N", "N", 8);
    TFrmListaEntregas &form = abre<TFrmListaEntregas>();
    // Without a courier nothing is written.
    clica(form.BtnMarcar);
    // The marks made by BtnMarcar are already in the table and stay there; the refused list
    // changes no courier.
    clica(form.BtnGerar);
    EXPECT_EQ(mensagens.texts(), QStringList{TFrmListaEntregas::MensagemSemEntregador});
    EXPECT_EQ(estado(), (QStringList{QStringLiteral("1=-/Y/N"), QStringLiteral("2=8/Y/N"), QStringLiteral("3=-/Y/N"),
                                     QStringLiteral("4=8/N/N")}));
    // Unmark BRUNO, who keeps the courier the control form gave him.
    ASSERT_TRUE(form.TBEntregas.localiza(QStringLiteral("SEQUENCIAL"), 2));
    // Flips the mark of the current row alone, from 'Y' to 'N', which is why localiza comes first.
    form.trocaMarca();
    // Forgets the message of the first press, so the check further down speaks of the second press
    // alone.
    mensagens.asked.clear();
    QStringList textos;
    // Has to be in place before the click, since the preview opens inside it and would wait for
    // someone to close it. Messages still go to the recorder, while windows go to this function,
    // which notes the title and closes them.
    DialogHost::ScopedAnswers previa{mensagens.answerer(), [&](QDialog &janela) {
                                         textos << janela.windowTitle();
                                         janela.close();
                                     }};
    ASSERT_TRUE(form.ComboEntregador->escolheTexto(QStringLiteral("JOAO")));
    clica(form.BtnGerar);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    // Exactly one window was opened, the preview.
    EXPECT_EQ(textos.size(), 1);
    // Courier 7 is written to 1 and 3, the marked ones. Their marks remain after the list was
    // generated.
    EXPECT_EQ(estado(), (QStringList{QStringLiteral("1=7/Y/N"), QStringLiteral("2=8/N/N"), QStringLiteral("3=7/Y/N"),
                                     QStringLiteral("4=8/N/N")}));
    // The form shows every delivery of the sector again, on the row it was on.
    EXPECT_EQ(listadas(form.TBEntregas), (QList<std::int64_t>{1, 2, 3}));
}

TEST_F(Entregas, TheListShowsTheChangeOfEachDeliveryAndTheTotalToCollect)
{
    // The values of each row below are matched to these names by position, so the two orders must
    // agree.
    const std::vector<QString> colunas{QStringLiteral("NOME"),  QStringLiteral("ENDERECO"),  QStringLiteral("BAIRRO"),
                                       QStringLiteral("CIDADE"), QStringLiteral("TELEFONE"), QStringLiteral("VALOR"),
                                       QStringLiteral("TROCOPARA")};
    struct Caso
    {
        const char *valor;
        // With null there is no change to work out, and the result is null too, not zero.
        const char *trocoPara; // none: null
        QString troco;
    } casos[] = {
        {"37,50", "50,00", QStringLiteral("12,50")},
        {"37,50", "20,00", QStringLiteral("-17,50")},
        {"37,50", "37,50", QStringLiteral("0,00")},
        {"37,50", nullptr, QString()},
    };
    for (const Caso &caso : casos) {
        const auto linhas = test::tabela(colunas, {{QStringLiteral("ANA"), QStringLiteral("RUA A"), QStringLiteral("CENTRO"),
                                                    QStringLiteral("CAMPINAS"), QStringLiteral("1932001000"),
                                                    test::reais(caso.valor),
                                                    caso.trocoPara ? test::reais(caso.trocoPara) : fb::Value{}}});
        // The change is TROCOPARA less VALOR: 50,00 - 37,50 gives 12,50, while 20,00 - 37,50 gives
        // -17,50, negative and not cut off at zero.
        const fb::Value troco = trocoDaEntrega(linhas.front());
        EXPECT_EQ(fb::isNull(troco) ? QString() : fb::toMoney(troco)->format(), caso.troco) << caso.trocoPara;
    }

    // The two rows give changes of 12,50 and -30,00. The total adds the VALOR column, 37,50 +
    // 50,00 = 87,50, and leaves the change out.
    const auto linhas = test::tabela(
        colunas, {{QStringLiteral("ANA"), QStringLiteral("RUA A, 10"), QStringLiteral("CENTRO"), QStringLiteral("CAMPINAS"),
                   QStringLiteral("1932001000"), test::reais("37,50"), test::reais("50,00")},
                  {QStringLiteral("BRUNO"), QStringLiteral("RUA B, 20"), QStringLiteral("VILA NOVA"),
                   QStringLiteral("CAMPINAS"), QStringLiteral("1932002000"), test::reais("50,00"), test::reais("20,00")}});
    const Paginas paginas = relatorioListaEntregas(linhas, QStringLiteral("JOAO")).prepara();
    // Needed before front(), and it also ensures that the texts of that page are the whole report.
    ASSERT_EQ(paginas.size(), 1u);
    const QStringList textos = paginas.front().textos();
    for (const QString &t : {QStringLiteral("LISTA DE ENTREGAS"), QStringLiteral("Entregador:"), QStringLiteral("JOAO"),
                             QStringLiteral("ANA"), QStringLiteral("RUA B, 20"), QStringLiteral("Vl.Troco:"),
                             QStringLiteral("37,50"), QStringLiteral("12,50"), QStringLiteral("-30,00"),
                             QStringLiteral("Ass.Recebedor"), QStringLiteral("Total a Receber: "), QStringLiteral("87,50")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString() << " in " << textos.join(u'|').toStdString();
    // No delivery marked: a list without lines, and a total of zero.
    const QStringList vazia = relatorioListaEntregas({}, QStringLiteral("JOAO")).prepara().front().textos();
    // The signature caption belongs to the delivery lines, so its absence shows that none was
    // printed.
    EXPECT_FALSE(vazia.contains(QStringLiteral("Ass.Recebedor")));
    EXPECT_TRUE(vazia.contains(QStringLiteral("0,00"))) << vazia.join(u'|').toStdString();
}

// A cancelled sale's delivery is not pending: the control form does not
// show it, the list form neither lists it nor adds it to what the courier
// collects. A sale with one item cancelled is still delivered.
TEST_F(Entregas, ACancelledSalesDeliveryIsNeitherPendingNorListedNorTotalled)
{
    // Inserted before either form opens, as both read the deliveries on opening.
    vendasDasEntregas(db);
    TFrmEntregas &controle = abre<TFrmEntregas>();
    // Delivery 2 is missing because its sale was cancelled, 4 because it is already completed.
    EXPECT_EQ(listadas(controle.TBEntregas), (QList<std::int64_t>{1, 3}));

    TFrmListaEntregas &form = abre<TFrmListaEntregas>();
    clica(form.RadioTodosSetores);
    EXPECT_EQ(listadas(form.TBEntregas), (QList<std::int64_t>{1, 3}));
    // Marks the deliveries listed, 1 and 3, so a cancelled one that slipped into the list would
    // reach the courier's total.
    clica(form.BtnMarcar);
    ASSERT_TRUE(form.ComboEntregador->escolheTexto(QStringLiteral("JOAO")));
    QStringList textos;
    // Reads the texts of the preview's pages before closing it. The cast to a reference throws if
    // some other window opens, so a wrong window cannot pass unnoticed.
    DialogHost::ScopedAnswers previa{mensagens.answerer(), [&](QDialog &janela) {
                                         for (const auto &p :
                                              dynamic_cast<VisualizacaoRelatorio &>(janela).paginas())
                                             textos += p.textos();
                                         janela.close();
                                     }};
    clica(form.BtnGerar);
    EXPECT_TRUE(textos.contains(QStringLiteral("ANA")));
    EXPECT_TRUE(textos.contains(QStringLiteral("CARLA")));
    EXPECT_FALSE(textos.contains(QStringLiteral("BRUNO"))) << textos.join(u'|').toStdString();
    // The amount is the text that follows the caption on the page, so it is found by position.
    // indexOf gives -1 when the caption is missing, which the assertion stops before total + 1 is
    // used.
    const qsizetype total = textos.indexOf(QStringLiteral("Total a Receber: "));
    ASSERT_GE(total, 0) << textos.join(u'|').toStdString();
    // Two deliveries of 37,50 make 75,00; with the cancelled one it would be 112,50.
    EXPECT_EQ(textos.value(total + 1), QStringLiteral("75,00"));
    // Only ENTREGADOR and the mark change: delivery 3 keeps its null ENTREGUE, and 2 and 4 stay as
    // they were inserted.
    EXPECT_EQ(estado(), (QStringList{QStringLiteral("1=7/Y/N"), QStringLiteral("2=-/N/N"), QStringLiteral("3=7/Y/-"),
                                     QStringLiteral("4=-/N/Y")}));
}

// The situations of the delivery datasets on both engines: a cancelled
// sale's delivery is left out unless it was completed.
class EntregasDeVendasCanceladas : public ::testing::TestWithParam<test::DbMode>
{
};

TEST_P(EntregasDeVendasCanceladas, OnlyACompletedOneIsStillShown)
{
    // Comes before the database is created, so that a run without a server skips this mode instead
    // of failing on the connection.
    DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
    test::ShopDatabase db(GetParam());
    vendasDasEntregas(db);
    test::ModuloEstoque computador(db);
    // The same dataset definition that the forms' rules rest on, here filtered without a window.
    Consulta &entregas = computador.consulta(consultas::TBEntregas);
    const struct
    {
        SituacaoEntrega situacao;
        QList<std::int64_t> sequenciais;
    } casos[] = {
        {SituacaoEntrega::Pendentes, {1, 3}},
        {SituacaoEntrega::Concluidas, {4}},
        {SituacaoEntrega::Todas, {1, 3, 4}},
    };
    for (const auto &c : casos) {
        // The dates run from 1950 to 9999 and so include the 2024-03-10 of every row, which leaves
        // the situation to decide. Delivery 2, cancelled and never completed, appears in none of
        // the three lists; 4 appears as completed and among all.
        filtraEntregas(entregas, QString(), QDate(1950, 1, 1), QDate(9999, 12, 31), c.situacao);
        QList<std::int64_t> lista;
        entregas.leTudo();
        for (const fb::Row &r : entregas.linhas())
            lista << *r.integer(QStringLiteral("SEQUENCIAL"));
        EXPECT_EQ(lista, c.sequenciais) << parametroEntregue(c.situacao).toStdString();
    }
}

// Runs the case once for each engine; the function supplies the ending of the test's name, so a
// failure tells which engine it was.
INSTANTIATE_TEST_SUITE_P(Modes, EntregasDeVendasCanceladas,
                         ::testing::Values(test::DbMode::Embedded, test::DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

// The courier's name stands a blank after "Entregador:" in the list's page
// header, as it prints ("Entregador: CARLOS"), not glued to it.
TEST(ListaDeEntregas, TheCouriersNameStandsABlankAfterItsCaption)
{
    // A copy of the page, because the list returned by prepara() is gone at the end of this
    // statement.
    const PaginaRelatorio pagina = relatorioListaEntregas({}, QStringLiteral("CARLOS")).prepara().front();
    // Finds an item by its exact text. When there is none it returns an empty item, and the
    // assertions below then fail instead of reading past the end.
    const auto item = [&](const QString &texto) {
        const auto achado = std::find_if(pagina.itens.begin(), pagina.itens.end(),
                                         [&](const ItemPagina &i) { return i.texto == texto; });
        return achado == pagina.itens.end() ? ItemPagina{} : *achado;
    };
    const ItemPagina legenda = item(QStringLiteral("Entregador:"));
    const ItemPagina nome = item(QStringLiteral("CARLOS"));
    ASSERT_FALSE(legenda.texto.isEmpty());
    ASSERT_FALSE(nome.texto.isEmpty());
    EXPECT_DOUBLE_EQ(legenda.area.top(), nome.area.top());
    // The caption's box may be wider than its text, so its end is taken as the left edge plus the
    // measured width of the text.
    const double fimDaLegenda =
        legenda.area.left()
        + TextoDiagramado(legenda.texto, legenda.fonte, 1000, Qt::AlignLeft).larguraNaturalMm();
    // The width of a blank is the difference between "x x" and "xx", which avoids measuring a lone
    // blank at the end of a text.
    const double branco = TextoDiagramado(QStringLiteral("x x"), nome.fonte, 1000, Qt::AlignLeft).larguraNaturalMm()
                          - TextoDiagramado(QStringLiteral("xx"), nome.fonte, 1000, Qt::AlignLeft).larguraNaturalMm();
    EXPECT_GE(nome.area.left(), fimDaLegenda + branco);
    // And the name fits whole where it is.
    EXPECT_GE(nome.area.width(), TextoDiagramado(nome.texto, nome.fonte, 1000, Qt::AlignLeft).larguraNaturalMm());
}

// Fixes the letters without a database; the form case above expects the same ones in its ENTREGUE
// parameter.
TEST(EntregasParametro, EachSituationHasItsValue)
{
    EXPECT_EQ(parametroEntregue(SituacaoEntrega::Pendentes), QStringLiteral("Y"));
    EXPECT_EQ(parametroEntregue(SituacaoEntrega::Concluidas), QStringLiteral("N"));
    EXPECT_EQ(parametroEntregue(SituacaoEntrega::Todas), QStringLiteral("X"));
}

} // namespace
