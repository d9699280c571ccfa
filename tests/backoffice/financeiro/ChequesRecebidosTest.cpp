/*
 * Drives the received cheques window through its widgets and checks what it lists, stores and
 * tells the user. The fixture writes four rows to CHEQUES before each test; a test then clicks,
 * types or chooses in the form. Lists are read from the form's dataset TBCheques, while saved
 * values are read by a fresh query of the table, so an edit that stays in the form is not mistaken
 * for a stored one. Where today's date matters the clock is pinned, so results do not depend on
 * the day of the run.
 */
#include "backoffice/financeiro/FormulariosFinanceiro.h"
#include "backoffice/financeiro/TDetCheque.h"
#include "backoffice/financeiro/TFrmChequesRecebidos.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/processo/Clock.h"
#include "tests/backoffice/financeiro/FinanceiroFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// The four rows differ in entry, due and exit dates as well as in status, so each filter picks its
// own subset. Changing one date here can change the expected lists of several cases.
class ChequesRecebidos : public test::Financeiro
{
protected:
    // Four cheques, one of each status, of sales 10 to 13.
    void SetUp() override
    {
        // The base set-up runs first, because the inserts below already go through db.
        test::Financeiro::SetUp();
        // Pre-dated: received on 1 March but payable on 10 April, so it falls in March by entry
        // date and in April by due date.
        cheque(1, 10, "2024-03-01", "2024-04-10", nullptr, "EM CAIXA");
        cheque(2, 11, "2024-03-05", "2024-03-05", "2024-03-06", "DEPOSITADO");
        // The one cheque received before March. It has no exit date, so it drops out of both the
        // received and the exit filters for March.
        cheque(3, 12, "2024-02-10", "2024-02-10", nullptr, "DEVOLVIDO");
        cheque(4, 13, "2024-03-20", "2024-05-01", "2024-03-25", "REPASSADO");
    }

    // A null pointer becomes the empty value, which leaves the column NULL; any other text must be
    // an ISO date.
    static fb::Value data(const char *iso)
    {
        return iso ? fb::Value(QDate::fromString(QLatin1String(iso), Qt::ISODate)) : fb::Value{};
    }

    // The number of the cheque follows from the movement, 101 for movement 1. Bank, account, CPF
    // and the value 150 are the same for all, so only dates and status tell the rows apart.
    // OBSERVACAO is not written.
    void cheque(int movimento, int venda, const char *entrada, const char *para, const char *saida,
                const char *status)
    {
        db.execute(QStringLiteral("INSERT INTO CHEQUES (MOVIMENTO, VENDA, DATAENTRADA, BANCO, AGENCIA, CONTA,"
                                  " CHEQUENUM, VALOR, CPF, CHEQUEPARA, DATADASAIDA, STATUS)"
                                  " VALUES (?, ?, ?, '001', '1234', '5678-9', ?, 150, '11144477735', ?, ?, ?)"),
                   {std::int64_t(movimento), std::int64_t(venda), data(entrada), QString::number(100 + movimento),
                    data(para), data(saida), QString::fromLatin1(status)});
    }

    // Keeps the order of the dataset, so comparing with a list checks the sorting too. Each row
    // must have a MOVIMENTO, as the value is dereferenced directly.
    static QList<std::int64_t> listados(TFrmChequesRecebidos &form)
    {
        QList<std::int64_t> movimentos;
        for (const fb::Row &linha : form.TBCheques.linhas())
            movimentos << *linha.integer(QStringLiteral("MOVIMENTO"));
        return movimentos;
    }

    // STATUS, DATADASAIDA (ISO or "-") and OBSERVACAO of a stored cheque.
    QString guardado(int movimento)
    {
        // The movement must exist, since the first row is taken without a check.
        const fb::Row linha = db.query(QStringLiteral("SELECT STATUS, DATADASAIDA, OBSERVACAO FROM CHEQUES"
                                                      " WHERE MOVIMENTO = ?"),
                                       {std::int64_t(movimento)})
                                  .front();
        const fb::Value &saida = linha[QStringLiteral("DATADASAIDA")];
        // A cheque without a remark ends in a space, which the expected texts carry: "DEPOSITADO
        // 2024-03-06 ".
        return QStringLiteral("%1 %2 %3")
            .arg(linha.string(QStringLiteral("STATUS")),
                 fb::isNull(saida) ? QStringLiteral("-") : std::get<QDate>(saida).toString(Qt::ISODate),
                 linha.string(QStringLiteral("OBSERVACAO")));
    }
};

// Without a period the newest entry comes first: 4 (20 March), 2 (5 March), 1 (1 March), 3 (10
// February). With a period the order is ascending by the date filtered on, so the same cheques
// received in March come as 1, 2, 4. Clearing all four boxes lists the same as ticking all four.
TEST_F(ChequesRecebidos, TheStatusBoxesAndThePeriodFilterAndOrderTheCheques)
{
    using P = FiltroCheques;
    struct Caso
    {
        const char *nome;
        bool emCaixa, depositado, devolvido, repassado;
        P::Periodo periodo;
        QList<std::int64_t> movimentos;
    } casos[] = {
        {"every cheque, newest first", true, true, true, true, P::TodosOsCheques, {4, 2, 1, 3}},
        {"all four boxes cleared: every status", false, false, false, false, P::TodosOsCheques, {4, 2, 1, 3}},
        {"in the till", true, false, false, false, P::TodosOsCheques, {1}},
        {"deposited or passed on", false, true, false, true, P::TodosOsCheques, {4, 2}},
        {"received in March, by date only", false, false, false, false, P::Recebidos, {1, 2, 4}},
        {"due in April and May", true, true, true, true, P::PreDatados, {1, 4}},
        {"returned, received in March", false, false, true, false, P::Recebidos, {}},
        {"left the till in March", true, true, true, true, P::RepassadosOuDepositados, {2, 4}},
    };
    TFrmChequesRecebidos &form = abre<TFrmChequesRecebidos>();
    // The state on opening, before any filter is touched: all cheques listed, no period, nothing
    // to save or cancel.
    EXPECT_EQ(listados(form), (QList<std::int64_t>{4, 2, 1, 3}));
    EXPECT_FALSE(form.EditDataInicial->isVisible());
    EXPECT_FALSE(form.BtnGravar->isEnabled());
    EXPECT_FALSE(form.BtnCancelar->isEnabled());
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::pair<QCheckBox *, bool> caixas[] = {{form.CheckEmCaixa, caso.emCaixa},
                                                       {form.CheckDepositado, caso.depositado},
                                                       {form.CheckDevolvido, caso.devolvido},
                                                       {form.CheckRepassado, caso.repassado}};
        // A click toggles the box, and the boxes keep their state from the case before, so only
        // those that differ are clicked.
        for (const auto &[caixa, marcada] : caixas)
            if (caixa->isChecked() != marcada)
                clica(caixa);
        // The values of Periodo double as the positions in the combo box.
        form.ComboPeriodo->setCurrentIndex(caso.periodo);
        EXPECT_EQ(form.EditDataInicial->isVisible(), caso.periodo != P::TodosOsCheques);
        // Due dates are tested over April and May, which hold 10 April and 1 May; the other cases
        // use March. The first day counts: cheque 1, received on 1 March, is listed.
        const bool maio = caso.periodo == P::PreDatados;
        form.EditDataInicial->setDate(maio ? QDate(2024, 4, 1) : QDate(2024, 3, 1));
        form.EditDataFinal->setDate(maio ? QDate(2024, 5, 31) : QDate(2024, 3, 31));
        // Read only after both dates are set, because between the two calls the range may be
        // reversed, such as 1 April to 31 March.
        EXPECT_EQ(listados(form), caso.movimentos);
        // With an empty list there is no cheque to detail. The returned cheque was received on 10
        // February, so asking for it in March gives this case.
        EXPECT_EQ(form.BtnDetalhes->isEnabled(), !caso.movimentos.isEmpty());
    }
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
}

// A new status of deposited or passed on sets the exit date to today, and returned or back in the
// till clears it. A remark alone leaves the date untouched.
TEST_F(ChequesRecebidos, OnlyAChangeOfStatusMovesTheExitDate)
{
    // The cases share one database and run in order. Cheque 4 appears twice: first it gains a
    // remark and keeps 25 March, then it returns to the till, which clears the date and replaces
    // the remark.
    struct Caso
    {
        const char *nome;
        int movimento;
        const char16_t *status;     // chosen in the list; none: not touched
        const char16_t *observacao; // typed; none: not touched
        const char16_t *guardado;
    } casos[] = {
        {"deposited today", 1, u"DEPOSITADO", nullptr, u"DEPOSITADO 2024-06-15 "},
        {"returned loses its exit date", 2, u"DEVOLVIDO", nullptr, u"DEVOLVIDO - "},
        {"a remark alone keeps the day it was deposited", 4, nullptr, u"CONFERIDO", u"REPASSADO 2024-03-25 CONFERIDO"},
        {"back in the till", 4, u"EM CAIXA", u"VOLTOU", u"EM CAIXA - VOLTOU"},
        {"passed on today", 3, u"REPASSADO", nullptr, u"REPASSADO 2024-06-15 "},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Today is 15 June 2024 until the end of the round, which is the exit date expected when a
        // cheque is deposited or passed on.
        Clock::Fixed relogio(QDate(2024, 6, 15));
        TFrmChequesRecebidos &form = abre<TFrmChequesRecebidos>();
        ASSERT_TRUE(form.TBCheques.localiza(QStringLiteral("MOVIMENTO"), caso.movimento));
        if (caso.status) {
            const int item = form.DBComboStatus->findText(QString::fromUtf16(caso.status));
            form.DBComboStatus->setCurrentIndex(item);
            // Qt emits activated only for a choice made by the user, so after setCurrentIndex the
            // signal is sent by hand.
            emit form.DBComboStatus->activated(item);
            // The exit date can be edited only in the two statuses that have one.
            EXPECT_EQ(form.DBEditSaida->isEnabled(), QString::fromUtf16(caso.status) == QLatin1String("DEPOSITADO")
                                                         || QString::fromUtf16(caso.status) == QLatin1String("REPASSADO"));
        }
        if (caso.observacao)
            digita(form.DBEditObservacao, QString::fromUtf16(caso.observacao));
        EXPECT_TRUE(form.BtnGravar->isEnabled());
        EXPECT_TRUE(form.BtnCancelar->isEnabled());
        // While a change is pending the details and both filters are locked; saving unlocks them
        // again.
        EXPECT_FALSE(form.BtnDetalhes->isEnabled());
        EXPECT_FALSE(form.GrupoStatus->isEnabled());
        EXPECT_FALSE(form.GrupoPeriodo->isEnabled());
        clica(form.BtnGravar);
        EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
        EXPECT_EQ(guardado(caso.movimento), QString::fromUtf16(caso.guardado));
        EXPECT_FALSE(form.BtnGravar->isEnabled());
        EXPECT_TRUE(form.BtnDetalhes->isEnabled());
        EXPECT_TRUE(form.GrupoStatus->isEnabled());
    }
}

// "Saída do Caixa" and "Cheque para:" are typed over the date mask; a date
// that is no date is told once, in the system's words, and keeps the focus.
TEST_F(ChequesRecebidos, AnExitDateThatIsNoDateIsToldOnce)
{
    // Cheque 2 is used because it is deposited, a status in which the exit date can be edited.
    TFrmChequesRecebidos &form = abre<TFrmChequesRecebidos>();
    ASSERT_TRUE(form.TBCheques.localiza(QStringLiteral("MOVIMENTO"), 2));
    EXPECT_EQ(form.DBEditChequePara->inputMask(), MascaraData);
    EXPECT_EQ(form.DBEditSaida->inputMask(), MascaraData);
    EXPECT_EQ(form.DBEditSaida->text(), QStringLiteral("06/03/2024"));
    test::MessageRecorder avisos;
    // Declared after the recorder it draws on, so it is destroyed first.
    DialogHost::ScopedAnswers naTela(test::comoNaTela(avisos.answerer()));

    // The mask supplies the separators, so only digits are typed, day first: 31 February 2024. Tab
    // makes the field lose the focus, which triggers the check.
    digita(form.DBEditSaida, QStringLiteral("31022024"));
    QTest::keyClick(form.DBEditSaida, Qt::Key_Tab);
    EXPECT_EQ(avisos.texts(), QStringList{VinculoCampo::MensagemDataInvalida});
    EXPECT_EQ(QApplication::focusWidget(), form.DBEditSaida);

    // Forgets the first warning, so the empty list below proves that the corrected date and the
    // saving bring no new one.
    avisos.asked.clear();
    digita(form.DBEditSaida, QStringLiteral("07032024"));
    QTest::keyClick(form.DBEditSaida, Qt::Key_Tab);
    clica(form.BtnGravar);
    EXPECT_EQ(avisos.texts(), QStringList{});
    EXPECT_EQ(guardado(2), QStringLiteral("DEPOSITADO 2024-03-07 "));
}

// Two ways to drop an edit: the cancel button, which restores the cheque, and closing the window
// with No as the answer to the question about saving.
TEST_F(ChequesRecebidos, CancelarAlteracoesAndClosingWithoutSavingLeaveTheChequeAsItWas)
{
    TFrmChequesRecebidos &form = abre<TFrmChequesRecebidos>();
    ASSERT_TRUE(form.TBCheques.localiza(QStringLiteral("MOVIMENTO"), 2));
    digita(form.DBEditObservacao, QStringLiteral("RASCUNHO"));
    clica(form.BtnCancelar);
    EXPECT_EQ(guardado(2), QStringLiteral("DEPOSITADO 2024-03-06 "));
    EXPECT_FALSE(form.BtnGravar->isEnabled());

    // Answers No, so close() goes on without storing the remark.
    test::MessageRecorder nao{{ModalResult::No}};
    DialogHost::ScopedAnswers respostaNao{nao.answerer()};
    digita(form.DBEditObservacao, QStringLiteral("RASCUNHO"));
    form.close();
    EXPECT_EQ(nao.texts(), QStringList{QStringLiteral("Deseja salvar as alterações ?")});
    EXPECT_EQ(guardado(2), QStringLiteral("DEPOSITADO 2024-03-06 "));
}

// The operator is found through the cash session of each sale item, and a session whose operator
// is no employee shows EXCLUÍDO.
TEST_F(ChequesRecebidos, TheDetailsShowTheSaleWithItsOperatorOrExcluido)
{
    registraFormulariosFinanceiro();
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME) VALUES (50, 'MARIA')"));
    db.execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, OPERADOR, FECHAMENTO) VALUES (1, 1, 50, '2024-03-05 20:00')"));
    // Operator 77 has no row in FUNCIONARIOS, unlike operator 50 of session 1.
    db.execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, OPERADOR, FECHAMENTO) VALUES (1, 2, 77, '2024-03-20 20:00')"));
    const QString item = QStringLiteral(
        "INSERT INTO VENDAS (SEQUENCIAL, VENDA, DATA, HORA, PRODUTO, QUANTIDADE, PRECOUNITARIO, SUBTOTAL, DESCONTO,"
        " PRECOTOTAL, TERMINAL, IDSESSAO) VALUES (?, ?, '2024-03-05', ?, ?, 1, 75, 75, 0, 75, 1, ?)");
    // The item of 10:01 is written before that of 10:00, so the expected list, AMOXICILINA first,
    // does not follow the order of insertion.
    db.execute(item, {std::int64_t(1), std::int64_t(11), QTime(10, 1), QStringLiteral("DIPIRONA"), std::int64_t(1)});
    db.execute(item, {std::int64_t(2), std::int64_t(11), QTime(10, 0), QStringLiteral("AMOXICILINA"), std::int64_t(1)});
    db.execute(item, {std::int64_t(3), std::int64_t(13), QTime(9, 0), QStringLiteral("SABONETE"), std::int64_t(2)});

    // Cheque 2 leads to sale 11 with its two items, cheque 4 to sale 13 with one.
    struct Caso
    {
        int movimento;
        QStringList linhas;
    } casos[] = {
        {2, {QStringLiteral("AMOXICILINA MARIA"), QStringLiteral("DIPIRONA MARIA")}},
        {4, {QStringLiteral("SABONETE EXCLUÍDO")}},
    };
    TFrmChequesRecebidos &form = abre<TFrmChequesRecebidos>();
    for (const Caso &caso : casos) {
        QStringList vistas;
        // The callback receives the window that the button opens, collects its rows and closes it,
        // so that the click can return. It must be in place before the click, and lasts for one
        // round.
        DialogHost::ScopedAnswers detalhes{mensagens.answerer(), [&](QDialog &janela) {
                                               auto *det = qobject_cast<TDetCheque *>(&janela);
                                               ASSERT_NE(det, nullptr);
                                               EXPECT_EQ(det->windowTitle(), QStringLiteral("Detalhamento de Cheques"));
                                               for (const fb::Row &r : det->QVendas->linhas())
                                                   vistas << r.string(QStringLiteral("PRODUTO")) + u' '
                                                                 + r.string(QStringLiteral("OPERADOR"));
                                               janela.close();
                                           }};
        ASSERT_TRUE(form.TBCheques.localiza(QStringLiteral("MOVIMENTO"), caso.movimento));
        clica(form.BtnDetalhes);
        EXPECT_EQ(vistas, caso.linhas);
    }
}

} // namespace
