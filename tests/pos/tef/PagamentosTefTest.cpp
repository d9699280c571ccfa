// The TEF payment windows and the data module's handlers of the client's
// events, with the fake card-payment client and the fake printer, on the
// sale screen over the small catalogue.

#include "common/janelas/CurrencyEdit.h"
#include "common/processo/Wait.h"
#include "pos/dialogos/TAguarde.h"
#include "pos/dialogos/TAguardeAviso.h"
#include "pos/dialogos/TFrmTentarNovamente.h"
#include "pos/tef/DialogosTef.h"
#include "pos/tef/JanelasTef.h"
#include "tests/pos/tef/VendaComTef.h"

#include <QComboBox>
#include <QPlainTextEdit>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// Text expected among the messages once a sale has been recorded. Tests whose payment leaves a
// rest to pay don't get it.
const QString Sucesso = QStringLiteral("Operação realizada com sucesso !!!");
// Kept with its punctuation on purpose: the cheque query is expected to send the digits alone,
// 52998224725.
const QString CpfValido = QStringLiteral("529.982.247-25");

// Fixture for the payment windows. The base opens the screen, queues what the fake client answers
// and passes the opened forms to `abreForm`; this class adds the typing into those windows and the
// reading of the auxiliary tables. The typing helpers are static so that lambdas without captures
// can call them.
class PagamentosTef : public test::VendaComTef
{
protected:
    static test::ClienteTefFalso::Resposta recusa()
    {
        // Clears the approval flag alone; the other members keep their defaults. A default-built
        // response is an approval, as the cheque test relies on.
        test::ClienteTefFalso::Resposta resposta;
        resposta.aprova = false;
        return resposta;
    }

    // The AUXCARTAO rows of the terminal: "BANDEIRA NSU VALORTOTAL TEF".
    QStringList cartoes()
    {
        // One text per row, in the order of SEQUENCIAL, so a test compares the whole table at
        // once: a 60,00 VISA card with NSU 004711 reads "VISA 004711 60,00 Y". The terminal filter
        // matters because the table is keyed by CAIXA.
        QStringList lista;
        for (const fb::Row &r : db.query(QStringLiteral("SELECT BANDEIRA, NSU, VALORTOTAL, TEF FROM AUXCARTAO WHERE "
                                                        "CAIXA = ? ORDER BY SEQUENCIAL"),
                                         {std::int64_t(Caixa)}))
            lista << QStringList{r.string(QStringLiteral("BANDEIRA")), r.string(QStringLiteral("NSU")),
                                 r.money(QStringLiteral("VALORTOTAL"))->format(2), r.string(QStringLiteral("TEF"))}
                         .join(QLatin1Char(' '));
        return lista;
    }

    // Types the value into the dial-up card window and leaves it with ENTER.
    static void valorDiscado(QDialog &form, const QString &valor)
    {
        // The cast is to a reference, so if another window opened it throws std::bad_cast instead
        // of typing into the wrong form.
        auto &janela = dynamic_cast<TFrmTefDiscado &>(form);
        janela.HHFValor->setFocus();
        // Selecting first makes the typed digits replace the value the window proposes; without it
        // they would be added to that text.
        janela.HHFValor->selectAll();
        QTest::keyClicks(janela.HHFValor, valor);
        // ENTER submits the value, so anything else the window needs, such as the card brand, must
        // be set before this helper is called.
        QTest::keyClick(janela.HHFValor, Qt::Key_Return);
    }

    // The cheque query's fields, then the CPF/CNPJ field left with ENTER.
    static void chequeDiscado(QDialog &form, const QString &documento)
    {
        // The bank fields are filled directly because nothing is checked on them here. The
        // document comes last: leaving its field with ENTER is what checks it and sends the query.
        auto &janela = dynamic_cast<TFrmConsultaCheque &>(form);
        janela.EdtBanco->setText(QStringLiteral("001"));
        janela.EdtAgencia->setText(QStringLiteral("1234"));
        janela.EdtConta->setText(QStringLiteral("56789"));
        janela.EdtCheque->setText(QStringLiteral("000123"));
        janela.EdtCPFCNPJ->setText(documento);
        janela.EdtCPFCNPJ->setFocus();
        QTest::keyClick(janela.EdtCPFCNPJ, Qt::Key_Return);
    }

    std::int64_t chequesTef()
    {
        // COUNT(*) gives one row even when no cheque matches, so front() has a row to read.
        return *db.query(QStringLiteral("SELECT COUNT(*) AS N FROM AUXCHEQUES WHERE CAIXA = ? AND TEF = 'Y'"),
                         {std::int64_t(Caixa)})
                    .front()
                    .integer(QStringLiteral("N"));
    }
};

// Three amounts are kept apart: 50,00 typed, 60,00 approved, 10,00 of difference. The card total
// takes the approved 60,00, while the rest to pay is 100,00 - (60,00 - 10,00) = 50,00.
TEST_F(PagamentosTef, ACardApprovedAboveTheValueTypedCarriesTheApprovedAmountAndKeepsTheDifferenceApart)
{
    vendaNoPagamento(QStringLiteral("10")); // 100,00
    // The response must be queued before the key that opens the window, since the charge happens
    // inside that key press. It approves 60,00 whatever is typed.
    tef->respostas.push_back({true, reais(u"60"), QStringLiteral("VISA"), QStringLiteral("004711")});
    // Set before `tecla` because the window is modal: the callback runs while the key press is
    // still being handled, and it has to lead to the window closing.
    abreForm = [](QDialog &form) { valorDiscado(form, QStringLiteral("50")); };
    mostraMenu(QStringLiteral("Cartão"));
    tecla(Qt::Key_1);

    EXPECT_EQ(abertos, QStringList{QStringLiteral("TFrmTefDiscado")});
    // The client is told first whether further cards may follow: 1 here, since 50,00 is less than
    // the 100,00 due. The charge then asks for the typed amount, not the approved one.
    EXPECT_EQ(tef->chamadas, (QStringList{QStringLiteral("MultiplosCartoes 1"), QStringLiteral("CRT 50,00|||0")}));
    EXPECT_EQ(tef->tipos, std::vector<int>{1});
    EXPECT_EQ(cartoes(), QStringList{QStringLiteral("VISA 004711 60,00 Y")});
    EXPECT_EQ(pdv->TotalCartoes, reais(u"60"));
    EXPECT_EQ(pdv->DiferencaTEF, reais(u"10"));
    // What is still payable drops by the value typed only.
    EXPECT_EQ(pdv->ValorMaximoPermitidoTEF(), reais(u"50"));
    EXPECT_EQ(pdv->Label12->text(), QStringLiteral("R$ 60,00"));
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    // The submenu was shown by `mostraMenu`; a recorded payment has to hide it again while the
    // payment page stays.
    EXPECT_TRUE(pdv->PNMenuCC->isHidden());
}

// A refusal must leave no trace: no AUXCARTAO row, no card total and no difference. It also checks
// that the brand chosen in the combo reaches the client.
TEST_F(PagamentosTef, ARefusedCardRecordsNothingAndTheChoiceIsTheManager)
{
    vendaNoPagamento(QStringLiteral("10"));
    tef->respostas.push_back(recusa());
    abreForm = [](QDialog &form) {
        auto &janela = dynamic_cast<TFrmTefDiscado &>(form);
        // Chosen before the value, because ENTER on the value sends the charge.
        janela.ComboBox2->setCurrentIndex(2); // HIPERCARD
        valorDiscado(form, QStringLiteral("30"));
    };
    mostraMenu(QStringLiteral("Cartão"));
    tecla(Qt::Key_1);
    // The type sent is the combo's index plus one: index 2 gives 3, as the untouched combo gives 1
    // in the previous test.
    EXPECT_EQ(tef->tipos, std::vector<int>{3});
    EXPECT_TRUE(cartoes().isEmpty());
    EXPECT_EQ(pdv->TotalCartoes, Money());
    EXPECT_EQ(pdv->DiferencaTEF, Money());
}

// The two refusals take different routes. Zero is refused by a message box and the field keeps
// what it has; 150,00 against a rest of 100,00 is refused on the screen's own panel and the field
// is put back to 100,00.
TEST_F(PagamentosTef, ANullValueAndOneAboveTheRestAreRefusedTheSecondPuttingBackTheRest)
{
    vendaNoPagamento(QStringLiteral("10"));
    QStringList avisos;
    abreForm = [&](QDialog &form) {
        auto &janela = dynamic_cast<TFrmTefDiscado &>(form);
        valorDiscado(form, QStringLiteral("0"));
        EXPECT_EQ(textos(), QStringList{TFrmTefDiscado::ValorNulo});
        EXPECT_EQ(QApplication::focusWidget(), janela.HHFValor);
        // The field keeps ENTER now: TAB leaves it.
        janela.HHFValor->selectAll();
        // 150,00 exceeds the 100,00 still due. ENTER leaves the focus where it is after the first
        // refusal, so the limit is checked when TAB leaves the field.
        QTest::keyClicks(janela.HHFValor, QStringLiteral("150"));
        QTest::keyClick(janela.HHFValor, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), janela.HHFValor);
        QTest::keyClick(janela.HHFValor, Qt::Key_Tab);
        EXPECT_EQ(paineis, QStringList{TPDV::ValorMaximoUltrapassado});
        EXPECT_EQ(janela.HHFValor->value(), Money::parse(u"100").value());
        // Closes the modal window; without it the key press that opened it would not return.
        QTest::keyClick(janela.HHFValor, Qt::Key_Escape);
    };
    mostraMenu(QStringLiteral("Cartão"));
    tecla(Qt::Key_1);
    // Both refusals happen before the client is involved, so not even the notice about multiple
    // cards is sent.
    EXPECT_TRUE(tef->chamadas.isEmpty());
}

// A sale takes three cards at most, so with two pending the next one is the last and has to pay
// the whole rest: 100,00 - 50,00 = 50,00, not editable. The cheque window follows the same rule.
TEST_F(PagamentosTef, WithTwoResponsesPendingTheValueIsReadOnlyAndHoldsTheRest)
{
    vendaNoPagamento(QStringLiteral("10"));
    // The pending responses give the count, while the screen's card total gives the amount already
    // paid. Both are set by hand and must agree: 20,00 + 30,00 = 50,00.
    tef->pendentes = {{reais(u"20"), QStringLiteral("VISA"), QStringLiteral("1")},
                      {reais(u"30"), QStringLiteral("VISA"), QStringLiteral("2")}};
    pdv->TotalCartoes = reais(u"50");
    abreForm = [](QDialog &form) {
        // One callback serves both windows. qobject_cast yields null for the cheque window, which
        // selects the other field.
        CurrencyEdit *valor = qobject_cast<TFrmTefDiscado *>(&form)
                                  ? dynamic_cast<TFrmTefDiscado &>(form).HHFValor
                                  : dynamic_cast<TFrmConsultaCheque &>(form).HHFValorCheque;
        EXPECT_TRUE(valor->isReadOnly());
        EXPECT_EQ(valor->value(), Money::parse(u"50").value());
        // Nothing is charged here; ESC closes the first window so that the second menu can be
        // opened.
        QTest::keyClick(&form, Qt::Key_Escape);
    };
    mostraMenu(QStringLiteral("Cartão"));
    tecla(Qt::Key_1);
    mostraMenu(QStringLiteral("Cheque"));
    tecla(Qt::Key_1);
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("TFrmTefDiscado"), QStringLiteral("TFrmConsultaCheque")}));
}

// Five items make 50,00 and the card pays exactly that, so the rest reaches zero and the sale is
// recorded inside the same key press. No response is queued: the client's default approval is
// enough.
TEST_F(PagamentosTef, ATefCardThatCoversTheRestRecordsTheSaleWithNoFurtherKey)
{
    vendaNoPagamento(QStringLiteral("5"));
    abreForm = [](QDialog &form) { valorDiscado(form, QStringLiteral("50")); };
    mostraMenu(QStringLiteral("Cartão"));
    tecla(Qt::Key_1);
    // The first call carries 0 because 50,00 covers the rest and no further card follows; a
    // smaller value would send 1.
    EXPECT_EQ(tef->chamadas, (QStringList{QStringLiteral("MultiplosCartoes 0"), QStringLiteral("CRT 50,00|||0")}));
    EXPECT_TRUE(textos().contains(Sucesso));
    EXPECT_TRUE(pdv->painelLivre());
    // Recording the sale empties the terminal's auxiliary tables, so zero rows here mean the sale
    // was concluded, not that the card was lost.
    EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 0);
    EXPECT_EQ(linhas(QStringLiteral("AUXCARTAO"), Caixa), 0);
}

// The cases run in sequence on one sale, and their order matters: the cheque of 40,00 approved in
// the fourth is what makes the rest 60,00 in the fifth. Reordering them changes the expected
// amounts.
TEST_F(PagamentosTef, TheChequeQueryCountsThePendingCardsChecksTheDocumentAndRecordsWhatIsApproved)
{
    vendaNoPagamento(QStringLiteral("10"));
    const QString Maximo = QStringLiteral("ATENÇÃO!!! É permitido no máximo 3 cartões por venda ou recebimento!!! ");
    struct Caso
    {
        // Number of card responses pending, from which the panel's text follows: 3 - 1 leaves 2
        // cards, 3 - 2 leaves 1, and 3 leaves none, which also stops the query. With 0 no panel
        // appears.
        int pendentes;
        QString documento;
        bool aprova;
        QStringList paineis;
        QStringList avisos;
        QString consultado; // the amount queried; empty: no query
        bool fica;          // the window stays open after the exit
        const char16_t *totalCheques;
    };
    // 40,00 typed; with two cards pending the value holds the rest, which
    // covers the sale: it is recorded at once.
    const Caso casos[] = {
        {3, CpfValido, true, {Maximo + QStringLiteral("Você não pode usar mais nenhum cartão!!!")}, {}, {}, true, u"0"},
        {0, QStringLiteral("123456789012"), true, {}, {QStringLiteral("Documento Inválido!!!")}, {}, true, u"0"},
        {0, CpfValido, false, {}, {}, QStringLiteral("40,00"), true, u"0"},
        {1, CpfValido, true, {Maximo + QStringLiteral("Você ainda pode usar mais 2 cartões!!!")}, {},
         QStringLiteral("40,00"), false, u"40"},
        {2, CpfValido, true, {Maximo + QStringLiteral("Você ainda pode usar mais 1 cartão!!!")}, {Sucesso},
         QStringLiteral("60,00"), false, u"0"},
    };
    // Cheques approved so far. It runs across the cases because AUXCHEQUES keeps its rows until
    // the sale is recorded.
    std::int64_t gravados = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pendentes);
        // Replaces the pending list instead of adding to it, so the count is exactly the case's.
        // The 1,00 of each response doesn't lower the rest, as the screen's card total isn't
        // touched.
        tef->pendentes.assign(c.pendentes, pos::RespostaTef{reais(u"1"), QStringLiteral("VISA"), QStringLiteral("9")});
        tef->chamadas.clear();
        // Assigned, not pushed: cases that end without a query leave their response unused, and it
        // must not answer the next case.
        tef->respostas = {c.aprova ? test::ClienteTefFalso::Resposta() : recusa()};
        paineis.clear();
        mensagens.asked.clear();
        bool ficou = false;
        abreForm = [&](QDialog &form) {
            auto &janela = dynamic_cast<TFrmConsultaCheque &>(form);
            // With two cards pending the field is read-only and already holds the rest, so the
            // 40,00 goes in just when the field can be edited.
            if (!janela.HHFValorCheque->isReadOnly())
                janela.HHFValorCheque->setValue(Money::parse(u"40").value());
            chequeDiscado(form, c.documento);
            // Sampled straight after ENTER: an approved cheque has closed the window by then,
            // while an invalid document, a refusal or the card limit leaves it open.
            ficou = form.isVisible();
            if (ficou) {
                // Its data are still there.
                EXPECT_EQ(janela.EdtBanco->text(), QStringLiteral("001"));
                // A window that stayed open has to be closed here, or the key press that opened it
                // would not return to the loop.
                QTest::keyClick(&form, Qt::Key_Escape);
            }
        };
        mostraMenu(QStringLiteral("Cheque"));
        tecla(Qt::Key_1);
        EXPECT_EQ(paineis, c.paineis);
        EXPECT_EQ(textos(), c.avisos);
        EXPECT_EQ(ficou, c.fica);
        if (!c.consultado.isEmpty()) {
            ASSERT_EQ(tef->chamadas.size(), 1);
            // The coupon number 345 goes padded to six digits and the CPF without punctuation,
            // after an F. The amount is the one typed, 40,00, or the rest, 60,00, in the last
            // case.
            EXPECT_EQ(tef->chamadas.front(),
                      QStringLiteral("CHQ %1||000345||F|52998224725|%2|001|1234||56789||000123||")
                          .arg(c.consultado, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        } else {
            EXPECT_TRUE(tef->chamadas.isEmpty());
        }
        if (!c.consultado.isEmpty() && c.aprova)
            ++gravados;
        // Skipped in the case that records the sale, because the table is emptied there and the
        // running count no longer matches it. The invalid document's case is skipped too, having a
        // message of its own.
        if (c.avisos.isEmpty()) {
            EXPECT_EQ(chequesTef(), gravados);
        }
        EXPECT_EQ(pdv->TotalCheques, reais(c.totalCheques));
    }
    // The last cheque covered the sale: recorded, and the screen cleared.
    EXPECT_TRUE(pdv->painelLivre());
    EXPECT_EQ(linhas(QStringLiteral("AUXCHEQUES"), Caixa), 0);
}

// The window is opened by name instead of through the menu. The text of Label10 makes it a cheque,
// and the approved query leaves no AUXCHEQUES or AUXCARTAO row and no cheque total.
TEST_F(PagamentosTef, TheCliSiTefWindowForAChequeQueriesItAndRecordsNothing)
{
    vendaNoPagamento(QStringLiteral("10"));
    tef->setTipo(int(TipoTef::CliSiTef));
    // Has to be set before the window opens, as it tells a cheque from a card.
    pdv->Label10->setText(QStringLiteral("Cheque"));
    abreForm = [](QDialog &form) {
        auto &janela = dynamic_cast<TFrmTefDedicado &>(form);
        EXPECT_EQ(janela.HHFValor->value(), Money::parse(u"100").value());
        janela.HHFValor->selectAll();
        QTest::keyClicks(janela.HHFValor, QStringLiteral("40"));
        QTest::keyClick(janela.HHFValor, Qt::Key_Return);
    };
    pdv->ChamaFormulario(QStringLiteral("TFrmTefDedicado"), ModoFormulario::Modal);
    EXPECT_EQ(abertos, QStringList{QStringLiteral("TFrmTefDedicado")});
    ASSERT_EQ(tef->chamadas.size(), 2);
    // The coupon number's place is empty here, unlike in the dial-up query, which carries 000345.
    EXPECT_TRUE(tef->chamadas[1].startsWith(QStringLiteral("CHQ 40,00|||")));
    EXPECT_TRUE(tef->chamadas[1].contains(QStringLiteral("|F|")));
    EXPECT_EQ(linhas(QStringLiteral("AUXCHEQUES"), Caixa), 0);
    EXPECT_EQ(linhas(QStringLiteral("AUXCARTAO"), Caixa), 0);
    EXPECT_EQ(pdv->TotalCheques, Money());
}

// The charge runs inside ENTER on the value, and the script's steps run inside the charge. The
// callback is therefore entered again for the menu and the field while its first call is still
// waiting, which is the order `vistos` records.
TEST_F(PagamentosTef, UnderCliSiTefTheCardGoesWithTheCouponAndTheClientsQuestionsAreTheDedDialogs)
{
    vendaNoPagamento(QStringLiteral("10"));
    tef->setTipo(int(TipoTef::CliSiTef));
    QStringList vistos;
    // Starts at a value the expected answer can't match, so a menu that was not asked shows up as
    // a failure.
    int escolhido = -2;
    QString digitado;
    // While the card is charged the client shows a notice, asks a menu and a field.
    tef->roteiro = {[&] { tef->exibeMsg(ClienteTef::opmExibirMsgOperador, QStringLiteral("INSIRA OU PASSE O CARTÃO")); },
                    [&] {
                        escolhido = tef->exibeMenu(QStringLiteral("Tipo"), {QStringLiteral("1:Crédito"),
                                                                           QStringLiteral("2:Débito")})
                                        .first;
                    },
                    [&] { digitado = tef->obtemCampo(QStringLiteral("Parcelas"), 1, 2, 0, ClienteTef::tcString).resposta; }};
    abreForm = [&](QDialog &form) {
        // The inner dialogs are tested first and return early; what falls through has to be the
        // payment window, or the cast throws.
        if (auto *menu = qobject_cast<TFrmTefDedMenu *>(&form)) {
            vistos << QStringLiteral("menu");
            QTest::keyClick(menu->PnMenuOpcoesOpcoes, Qt::Key_2);
            return;
        }
        if (auto *entrada = qobject_cast<TFrmTefDedEntraValor *>(&form)) {
            vistos << QStringLiteral("campo");
            QTest::keyClicks(entrada->PnEntraValorEdit, QStringLiteral("3"));
            QTest::keyClick(entrada->PnEntraValorEdit, Qt::Key_Return);
            return;
        }
        auto &janela = dynamic_cast<TFrmTefDedicado &>(form);
        // Read before the charge, so it is the text the window opens with; the second reading,
        // after ENTER, shows what the charge left on the line.
        vistos << janela.PnExibeAvisoLinha1->text();
        janela.HHFValor->selectAll();
        QTest::keyClicks(janela.HHFValor, QStringLiteral("30"));
        QTest::keyClick(janela.HHFValor, Qt::Key_Return);
        vistos << janela.PnExibeAvisoLinha1->text();
    };
    mostraMenu(QStringLiteral("Cartão"));
    tecla(Qt::Key_1);
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("TFrmTefDedicado"), QStringLiteral("TFrmTefDedMenu"),
                                    QStringLiteral("TFrmTefDedEntraValor")}));
    // The menu's answer counts from zero: key 2 picks "2:Débito", index 1.
    EXPECT_EQ(escolhido, 1);
    EXPECT_EQ(digitado, QStringLiteral("3"));
    // The notice was on the window until the menu cleared its line.
    EXPECT_EQ(vistos.first(), QStringLiteral("XXXXXXXXXXXXXX AVISO LINHA 1 XXXXXXXXXXXXXX"));
    EXPECT_EQ(vistos.mid(1), (QStringList{QStringLiteral("menu"), QStringLiteral("campo"), QString()}));
    // Under CliSiTef the charge carries the coupon number, 000345; the dial-up charge leaves that
    // place empty.
    EXPECT_EQ(tef->chamadas, (QStringList{QStringLiteral("MultiplosCartoes 1"), QStringLiteral("CRT 30,00||000345|0")}));
    EXPECT_EQ(cartoes(), QStringList{QStringLiteral("REDECARD 000001 30,00 Y")});
    EXPECT_EQ(pdv->TotalCartoes, reais(u"30"));
}

// --- The handlers ---

TEST_F(PagamentosTef, UnderCliSiTefAShortMessageIsTheNoticeLineAndALongOneTheMemoAndEscAsksToInterrupt)
{
    vendaNoPagamento(QStringLiteral("10"));
    tef->setTipo(int(TipoTef::CliSiTef));
    // The short text has 149 characters; the long one has 16 + 140 = 156, with a line feed inside.
    // The first belongs on the notice line, the second in the memo dialog.
    const QString curta(149, QLatin1Char('a'));
    const QString longa = QStringLiteral("linha 1\nlinha 2 ") + QString(140, QLatin1Char('b'));
    QString memo;
    abreForm = [&](QDialog &form) {
        if (auto *dialogo = qobject_cast<TFrmTefDedMemo *>(&form)) {
            memo = dialogo->MemoConsulta->toPlainText();
            QTest::keyClick(dialogo->MemoConsulta, Qt::Key_Return);
            return;
        }
        auto &janela = dynamic_cast<TFrmTefDedicado &>(form);
        EXPECT_FALSE(janela.ExibindoAviso);
        tef->exibeMsg(ClienteTef::opmExibirMsgOperador, curta);
        EXPECT_EQ(janela.PnExibeAvisoLinha1->text(), curta);
        EXPECT_TRUE(janela.ExibindoAviso);
        // Opens the memo on top of this window and comes back when ENTER closes it. The notice
        // line must still hold the short text.
        tef->exibeMsg(ClienteTef::opmExibirMsgCliente, longa);
        EXPECT_EQ(janela.PnExibeAvisoLinha1->text(), curta);

        // A wait on "23": no interruption until ESC asks for one, once.
        EXPECT_FALSE(tef->aguardaResp(QStringLiteral("23"), 30));
        // While a notice is shown, ESC doesn't close the window but leaves a request to interrupt.
        // The wait on "01" neither reports nor uses it up; the next wait on "23" returns true, and
        // the one after it false again.
        QTest::keyClick(janela.HHFValor, Qt::Key_Escape);
        EXPECT_TRUE(janela.isVisible());
        EXPECT_FALSE(tef->aguardaResp(QStringLiteral("01"), 30));
        EXPECT_TRUE(tef->aguardaResp(QStringLiteral("23"), 30));
        EXPECT_FALSE(tef->aguardaResp(QStringLiteral("23"), 30));

        tef->exibeMsg(ClienteTef::opmRemoverMsgOperador, QString());
        EXPECT_TRUE(janela.PnExibeAvisoLinha1->text().isEmpty());
        // With the flag cleared, the next ESC closes the window instead of asking for an
        // interruption.
        janela.ExibindoAviso = false;
        QTest::keyClick(janela.HHFValor, Qt::Key_Escape);
    };
    mostraMenu(QStringLiteral("Cartão"));
    tecla(Qt::Key_1);
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("TFrmTefDedicado"), QStringLiteral("TFrmTefDedMemo")}));
    // Its line feeds became line breaks of the memo.
    EXPECT_EQ(memo, QStringLiteral("linha 1\nlinha 2 ") + QString(140, QLatin1Char('b')));
}

// The flag needs both conditions: the printer's phrase in the question, in upper or lower case,
// accented letter included, and No as the answer. The cases share one screen, so the second also
// proves that a new question clears the flag set by the first.
TEST_F(PagamentosTef, NoToAPrinterThatDoesNotAnswerMarksTheTefCancelledInAnyCaseAndTheNextQuestionClearsIt)
{
    abreTela();
    struct Caso
    {
        QString pergunta;
        bool sim;
        bool cancelado;
    };
    const Caso casos[] = {
        {QStringLiteral("IMPRESSORA NÃO RESPONDE. TENTAR NOVAMENTE?"), false, true},
        {QStringLiteral("Confirma a transação?"), false, false},
        {QStringLiteral("Impressora Não Responde"), false, true},
        {QStringLiteral("impressora não responde"), true, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pergunta.toStdString());
        abreForm = [&](QDialog &form) {
            auto &pergunta = dynamic_cast<TAguarde &>(form);
            EXPECT_EQ(pergunta.Label1->text(), c.pergunta);
            // ENTER answers Yes and ESC answers No; the handler returns that result as a number.
            QTest::keyClick(&form, c.sim ? Qt::Key_Return : Qt::Key_Escape);
        };
        EXPECT_EQ(tef->exibeMsg(ClienteTef::opmYesNo, c.pergunta), int(c.sim ? ModalResult::Yes : ModalResult::No));
        EXPECT_EQ(pdv->TEFCancelado, c.cancelado);
    }
}

// The flag is raised between the final page and the ENTER that records the sale. The sale is still
// recorded, but the operator is told to redo the payment and the screen closes.
TEST_F(PagamentosTef, ASaleRecordedWithTheTefCancelledEndsTheProgramWithItsMessage)
{
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("789100"));
    tecla(Qt::Key_F12);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
    abreForm = [](QDialog &form) { QTest::keyClick(&form, Qt::Key_Escape); };
    // ESC answers No, which sets the flag. Another question before the last ENTER could clear it
    // again.
    tef->exibeMsg(ClienteTef::opmYesNo, QStringLiteral("IMPRESSORA NÃO RESPONDE"));
    ASSERT_TRUE(pdv->TEFCancelado);
    tecla(Qt::Key_Return);
    EXPECT_EQ(paineis, QStringList{QStringLiteral("Transação de Venda ou Recebimento realizada com sucesso, porém o "
                                                  "T.E.F. foi cancelado!!! Use o P.O.S. para refazer a transação!!!")});
    EXPECT_FALSE(pdv->isVisible());
}

// Which panel shows the wait depends on the screen: PnMensTEFInicio before a sale starts,
// PnMensTEF during it. One is hidden when the other is shown, and zero seconds hides and empties
// both.
TEST_F(PagamentosTef, TheDialUpWaitShowsItsSecondsOnTheTefPanelAndNoneLeftHidesBoth)
{
    abreTela();
    tef->aguardaResp(QStringLiteral("intpos.001"), 7);
    EXPECT_TRUE(pdv->PnMensTEFInicio->isVisible());
    EXPECT_EQ(pdv->PnMensTEFInicio->text(), QStringLiteral("Aguardando: intpos.001 7"));
    EXPECT_TRUE(pdv->PnMensTEF->isHidden());
    // Starting the sale is what moves the next wait to the other panel.
    iniciaVenda();
    tef->aguardaResp(QStringLiteral("intpos.001"), 3);
    EXPECT_TRUE(pdv->PnMensTEF->isVisible());
    EXPECT_EQ(pdv->PnMensTEF->text(), QStringLiteral("Aguardando: intpos.001 3"));
    EXPECT_TRUE(pdv->PnMensTEFInicio->isHidden());
    tef->aguardaResp(QStringLiteral("intpos.001"), 0);
    EXPECT_TRUE(pdv->PnMensTEF->isHidden());
    EXPECT_TRUE(pdv->PnMensTEFInicio->isHidden());
    EXPECT_TRUE(pdv->PnMensTEF->text().isEmpty());
    EXPECT_TRUE(pdv->PnMensTEFInicio->text().isEmpty());
}

TEST_F(PagamentosTef, PrinterCommandsAnswerOneOrZeroAndTheStateIsOneLetter)
{
    abreTela();
    // Stands in for the real pauses while it is in scope, so it must outlive the commands below.
    Wait::Instant semPausa;
    // Codes outside the known operations answer 1, as a success does, and send nothing to the
    // printer.
    EXPECT_EQ(tef->comandaECF(7), 1);
    EXPECT_EQ(tef->comandaECF(-1), 1);
    EXPECT_TRUE(ecf->comandos.isEmpty());
    EXPECT_EQ(tef->comandaECF(ClienteTef::opeAbreGerencial), 1);
    EXPECT_EQ(tef->comandaECF(ClienteTef::opeFechaGerencial), 1);
    // Makes the named printer command fail; the handler turns that failure into 0 instead of
    // letting it reach the client.
    ecf->falhaEm.insert(QStringLiteral("PulaLinhas"));
    EXPECT_EQ(tef->comandaECF(ClienteTef::opePulaLinhas), 0);
    EXPECT_EQ(ecf->comandos.filter(QStringLiteral("AbreRelatorioGerencial")).size(), 1);
    EXPECT_EQ(ecf->comandos.filter(QStringLiteral("FechaRelatorio")).size(), 1);

    // Four states have a letter of their own; the three others share "O", so the client can't tell
    // them apart.
    const std::pair<EstadoECF, QString> estados[] = {
        {EstadoECF::Livre, QStringLiteral("L")},    {EstadoECF::Venda, QStringLiteral("V")},
        {EstadoECF::Pagamento, QStringLiteral("P")}, {EstadoECF::Relatorio, QStringLiteral("R")},
        {EstadoECF::RequerZ, QStringLiteral("O")},  {EstadoECF::NaoFiscal, QStringLiteral("O")},
        {EstadoECF::Bloqueada, QStringLiteral("O")},
    };
    for (const auto &[estado, letra] : estados) {
        ecf->estadoAtual = estado;
        EXPECT_EQ(tef->infoECF(ClienteTef::ineEstadoECF), letra);
    }
    // The subtotal is what is still payable by TEF, with a decimal comma.
    pdv->TotalVenda = reais(u"12,5");
    EXPECT_EQ(tef->infoECF(ClienteTef::ineSubTotal), QStringLiteral("12,50"));
    // An inactive printer is activated first.
    ecf->ativaAgora = false;
    ecf->estadoAtual = EstadoECF::Livre;
    EXPECT_EQ(tef->infoECF(ClienteTef::ineEstadoECF), QStringLiteral("L"));
}

// One item is registered and the payment page is not opened, yet the printer is in payment state.
// Cancelling the pending card must then undo both sides: the printer's coupon, which leaves it
// free, and the sale, whose rows go and whose cancellation is logged once.
TEST_F(PagamentosTef, ACancelInPaymentStateOnPageZeroCancelsTheCouponAndTheSale)
{
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("789100"));
    ASSERT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 1);
    dm.NumeroSerieECF = ecf->serie;
    ecf->estadoAtual = EstadoECF::Pagamento;
    // There has to be a pending transaction for the cancellation to act on.
    tef->pendentes = {{reais(u"10"), QStringLiteral("VISA"), QStringLiteral("000777")}};
    tef->CancelarTransacoesPendentes();
    EXPECT_TRUE(ecf->comandos.contains(QStringLiteral("CancelaCupom")));
    EXPECT_EQ(ecf->estadoAtual, EstadoECF::Livre);
    EXPECT_EQ(*db.query(QStringLiteral("SELECT COUNT(*) AS N FROM CUPONSCANCELADOS WHERE CAIXA = ? AND TIPO = 1"),
                        {std::int64_t(Caixa)})
                   .front()
                   .integer(QStringLiteral("N")),
              1);
    EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 0);
    EXPECT_TRUE(pdv->painelLivre());
    EXPECT_TRUE(ecf->retentar());
}

// The real generator of the movement file is replaced by a recorder. It must be called once, with
// the printer's own movement date.
TEST_F(PagamentosTef, ACancelWhileThePrinterDemandsItsZReductionMakesTheMovementFile)
{
    abreTela();
    std::vector<QDate> movimentos;
    dm.MovimentoPAFDoCancelamentoTEF = [&](const QDate &data) { movimentos.push_back(data); };
    // A fixed date, so that the test can tell the printer's date from the current one.
    ecf->movimento = QDate(2026, 12, 12);
    ecf->estadoAtual = EstadoECF::RequerZ;
    tef->pendentes = {{reais(u"10"), QStringLiteral("VISA"), QStringLiteral("1")}};
    tef->CancelarTransacoesPendentes();
    EXPECT_EQ(movimentos, std::vector<QDate>{QDate(2026, 12, 12)});
}

// Refusing the retry does two things: the pending transactions are cancelled with the client, and
// an exception reaches the caller so that the failed command doesn't go on.
TEST_F(PagamentosTef, NoToThePrintersRetryQuestionCancelsThePendingTransactions)
{
    abreTela();
    tef->pendentes = {{reais(u"10"), QStringLiteral("VISA"), QStringLiteral("1")}};
    ecf->estadoAtual = EstadoECF::Livre;
    // The retry question has to be enabled, since printing for the client turns it off.
    ecf->setRetentar(true);
    abreForm = [](QDialog &form) {
        ASSERT_TRUE(qobject_cast<TFrmTentarNovamente *>(&form));
        QTest::keyClick(&form, Qt::Key_Escape);
    };
    EXPECT_THROW(dm.ECFMsgRetentar(), std::runtime_error);
    EXPECT_TRUE(tef->chamadas.contains(QStringLiteral("Cancelar 1")));
    EXPECT_TRUE(tef->pendentes.empty());
}

// The report kind selects the printer command; a kind that is neither of the two known ones prints
// nothing and still answers 1. Payments follow the same rule of 1 for success and 0 for failure.
TEST_F(PagamentosTef, TheReceiptsOfTheClientGoToThePrintersDocumentsAndAFailureAnswersZero)
{
    abreTela();
    ecf->setRetentar(true);
    const QStringList via{QStringLiteral("COMPROVANTE TEF"), QStringLiteral("VIA DO CLIENTE")};
    struct Caso
    {
        int relatorio;
        QString comando; // empty: nothing printed
    };
    for (const Caso &c : {Caso{ClienteTef::trGerencial, QStringLiteral("LinhaRelatorioGerencial")},
                          Caso{ClienteTef::trVinculado, QStringLiteral("LinhaCupomVinculado")}, Caso{2, QString()}}) {
        SCOPED_TRACE(c.relatorio);
        ecf->comandos.clear();
        // Set again in each turn so that the lines find an open document to go to.
        ecf->estadoAtual = EstadoECF::Relatorio; // the report (or the linked receipt) open
        EXPECT_EQ(tef->comandaECFImprimeVia(c.relatorio, 1, via), 1);
        // The two lines of the copy go out in a single command, hence one entry and not two.
        EXPECT_EQ(ecf->comandos.filter(QStringLiteral("Linha")).size(), c.comando.isEmpty() ? 0 : 1);
        if (!c.comando.isEmpty()) {
            EXPECT_TRUE(ecf->comandos.front().startsWith(c.comando));
            ecf->falhaEm.insert(c.comando);
            EXPECT_EQ(tef->comandaECFImprimeVia(c.relatorio, 1, via), 0);
        }
        // Printing goes without the retry question, three lines kept, seven between coupons.
        EXPECT_FALSE(ecf->retentar());
        EXPECT_EQ(ecf->linhasBuffer, 3);
        EXPECT_EQ(ecf->linhasEntreCupons(), 7);
    }
    // Confirming the transactions turns the retry question back on after the printing switched it
    // off.
    tef->confirmaTransacoes();
    EXPECT_TRUE(ecf->retentar());

    ecf->estadoAtual = EstadoECF::Pagamento;
    EXPECT_EQ(tef->comandaECFPagamento(QStringLiteral("03"), reais(u"25")), 1);
    ecf->falhaEm.insert(QStringLiteral("EfetuaPagamento"));
    EXPECT_EQ(tef->comandaECFPagamento(QStringLiteral("03"), reais(u"25")), 0);
}

// Without CliSiTef there is no payment window to hold the notices, so a message to accept opens
// TAguardeAviso and returns Ok, while the operator's text goes to the screen's TEF panel until the
// removal message hides and empties it.
TEST_F(PagamentosTef, OutsideCliSiTefANoticeAndAQuestionAreTheCheckoutsOwnPanels)
{
    abreTela();
    QStringList textosVistos;
    abreForm = [&](QDialog &form) {
        if (auto *aviso = qobject_cast<TAguardeAviso *>(&form))
            textosVistos << aviso->Label1->text();
        QTest::keyClick(&form, Qt::Key_Return);
    };
    EXPECT_EQ(tef->exibeMsg(ClienteTef::opmOK, QStringLiteral("Retire o cartão")), int(ModalResult::Ok));
    EXPECT_EQ(abertos, QStringList{QStringLiteral("TAguardeAviso")});
    EXPECT_EQ(textosVistos, QStringList{QStringLiteral("Retire o cartão")});
    // A message for the operator goes to the TEF panel, shown while not blank.
    tef->exibeMsg(ClienteTef::opmExibirMsgOperador, QStringLiteral("INSIRA O CARTÃO"));
    EXPECT_TRUE(pdv->PnMensTEFInicio->isVisible());
    EXPECT_EQ(pdv->PnMensTEFInicio->text(), QStringLiteral("INSIRA O CARTÃO"));
    tef->exibeMsg(ClienteTef::opmRemoverMsgOperador, QString());
    EXPECT_TRUE(pdv->PnMensTEFInicio->isHidden());
    EXPECT_TRUE(pdv->PnMensTEFInicio->text().isEmpty());
    // The cheque's copy to tear off shows for its pause.
    Wait::Instant semPausa;
    // The message's text is blank; what counts is the one pause of 3000, after which the panel is
    // hidden again.
    tef->exibeMsg(ClienteTef::opmDestaqueVia, QString());
    EXPECT_EQ(semPausa.pauses(), std::vector<int>{3000});
    EXPECT_TRUE(pdv->PnMensTEF->isHidden());
}

TEST_F(PagamentosTef, TheErrorHandlerLetsTheClientGiveTheFocusBackBeforeItsMessage)
{
    abreTela();
    // Called directly, with no sender. The exception's text must reach the message unchanged, and
    // the client gets its one RestauraFoco call.
    pdv->TrataErros(nullptr, std::runtime_error("Falha qualquer!!!"));
    EXPECT_EQ(tef->chamadas, QStringList{QStringLiteral("RestauraFoco")});
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Falha qualquer!!!")});
}

// ENTER depends on the Tag property of the notice panel: at 0 it does nothing, at 1 it starts the
// administrative call and the window ends with Ok. ESC during a notice sets the window's own Tag
// to 1 and leaves it open.
TEST_F(PagamentosTef, TheAdministrativeWindowStartsTheManagerOnEnterOnceItsNoticeAllowsAndEscAsksToInterrupt)
{
    abreTela();
    tef->setTipo(int(TipoTef::CliSiTef));
    abreForm = [&](QDialog &form) {
        auto &adm = dynamic_cast<TFrmTefADM &>(form);
        QTest::keyClick(&adm, Qt::Key_Return); // the notice's tag is 0: nothing
        EXPECT_TRUE(tef->chamadas.isEmpty());
        tef->exibeMsg(ClienteTef::opmExibirMsgOperador, QStringLiteral("MENU ADMINISTRATIVO"));
        EXPECT_EQ(adm.PnExibeAvisoLinha1->text(), QStringLiteral("MENU ADMINISTRATIVO"));
        QTest::keyClick(&adm, Qt::Key_Escape);
        EXPECT_EQ(adm.Tag(), 1);
        EXPECT_TRUE(adm.isVisible());
        // Set by hand to let ENTER through; this is the panel's Tag, separate from the window's,
        // which ESC has just changed.
        adm.PnExibeAviso->setProperty("Tag", 1);
        QTest::keyClick(&adm, Qt::Key_Return);
    };
    EXPECT_EQ(pdv->ChamaFormulario(QStringLiteral("TFrmTefADM"), ModoFormulario::Modal), ModalResult::Ok);
    EXPECT_EQ(tef->chamadas, QStringList{QStringLiteral("ADM 4")});
}

} // namespace
