// The customer of the sale (TSelClientes) and the sale types (TFormasPag),
// by the sale screen's keys.

#include "pos/dialogos/TAniversario.h"
#include "pos/pagamentos/TFormasPag.h"
#include "tests/pos/pagamentos/VendaComClientes.h"

#include <QPushButton>

using namespace dolvero;
using namespace dolvero::pos;
using Q = QuadroVenda;

namespace {

// Turns on the shop's own checks for credit customers and gives the tests a way to choose one. The
// individual customers then carry the block, the limit or the debt that sets a check off.
class ClienteDaVenda : public test::VendaComClientes
{
protected:
    ClienteDaVenda()
    {
        // The five days set the edge of the overdue cases below: an instalment 5 days late passes
        // and one 6 days late asks for the password.
        db.execute(QStringLiteral("UPDATE PADRAO SET BLOQUEIACLIENTE = 'Y', DIASPARABLOQUEIO = 5, LIMITEDECOMPRA = 'Y'"));
        // TBPadrao is refreshed after the plain SQL, before a sale screen is opened on it.
        dm.TBPadrao.atualiza();
    }

    // F4 of a cash sale without custom types: the credit customer chosen by
    // its name; whether the form was still open after the choice, then ESC.
    bool clienteAPrazo(const QString &nome)
    {
        bool aberto = false;
        outroFormulario = [&](QDialog &form) {
            auto *sel = qobject_cast<TSelClientes *>(&form);
            // A form other than the customer list fails the test and is cancelled, so that the key
            // press can still return.
            if (!sel) {
                ADD_FAILURE() << "unexpected form " << form.metaObject()->className();
                endModal(form, ModalResult::Cancel);
                return;
            }
            EXPECT_FALSE(sel->modoIdentificacao());
            escolhe(*sel, nome);
            // Read before ESC, which closes the form as well. An accepted choice has already
            // closed it; only a refused one is still visible here.
            aberto = sel->isVisible();
            if (aberto)
                QTest::keyClick(sel->Edit1, Qt::Key_Escape);
        };
        tecla(Qt::Key_F4);
        // The handler holds references to aberto and nome, which end with this method, so it must
        // not be left in place.
        outroFormulario = nullptr;
        return aberto;
    }
};

// Each case sets up one customer, chooses it with F4 and compares the reasons for which the
// password was asked, whether the form stayed open, and what the screen and the sale's blackboard
// then hold.
TEST_F(ClienteDaVenda, TheCreditChecksAskTheManagerInTurnAndARefusalWritesNothing)
{
    // Three agreements for three rules: 5 is blocked, 6 has a limit of 150, and 7 has neither, so
    // it only shows what belonging to an agreement changes.
    db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME, BLOQUEIACONVENIO) VALUES (5, 'BLOQUEADA', 'Y')"));
    db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME, LIMITE) VALUES (6, 'PREFEITURA', 150)"));
    db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME) VALUES (7, 'SINDICATO')"));
    const QString limite = QStringLiteral(", LIMITEDECOMPRA");
    const QString convenio = QStringLiteral(", CONVENIOS");
    struct Caso
    {
        const char *nome;
        QString busca; // the customer's name
        // Run before the sale screen opens. The customers have their own codes and names in each
        // case, so a search finds only the one meant.
        std::function<void()> prepara;
        // One answer for each expected reason, in the same order; an empty list means that nobody
        // should be asked.
        std::deque<bool> senhas; // the manager's answers, right or wrong
        QStringList motivos;     // the reasons the password was asked for
        bool escolhido;
    };
    const QString Bloqueado = QStringLiteral("Cliente Bloqueado");
    const QString LimiteCompra = QStringLiteral("Limite de compra alcançado");
    const QString Vencimento = QStringLiteral("Limite de vencimento alcançado");
    const Caso casos[] = {
        {"blocked, the password refused", QStringLiteral("ALDO"),
         [&] { cliente(21, QStringLiteral("ALDO BLOQUEADO"), QStringLiteral(", BLOQUEIACLIENTE"), QStringLiteral(", 'Y'")); },
         {false}, {Bloqueado}, false},
        {"blocked and at its limit: each check asks", QStringLiteral("BETO"),
         [&] {
             // Blocked, and the debt of 100 equals the limit of 100, so two checks object. The
             // password given for the block doesn't cover the limit, hence two answers and two
             // reasons.
             cliente(22, QStringLiteral("BETO BLOQUEADO"), QStringLiteral(", BLOQUEIACLIENTE, LIMITEDECOMPRA"),
                     QStringLiteral(", 'Y', 100"));
             parcela(22, Hoje.addDays(20), u"100");
         },
         {true, true}, {Bloqueado, LimiteCompra}, true},
        {"blocked agreement", QStringLiteral("CAIO"),
         [&] { cliente(23, QStringLiteral("CAIO CONVENIADO"), convenio, QStringLiteral(", 5")); },
         {false}, {QStringLiteral("Convênio Bloqueado")}, false},
        {"a debt one cent below the limit", QStringLiteral("DORA"),
         [&] {
             cliente(24, QStringLiteral("DORA DEVEDORA"), limite, QStringLiteral(", 100"));
             // 99,99 against a limit of 100: one cent short of it, so nothing is asked.
             parcela(24, Hoje.addDays(20), u"99,99");
         },
         {}, {}, true},
        {"a debt equal to the limit", QStringLiteral("EVA"),
         [&] {
             cliente(25, QStringLiteral("EVA DEVEDORA"), limite, QStringLiteral(", 100"));
             // Neither instalment reaches the limit alone; the check adds them, 60 + 40 = 100, and
             // a debt equal to the limit already counts as reached.
             parcela(25, Hoje.addDays(20), u"60");
             parcela(25, Hoje.addDays(50), u"40");
         },
         {false}, {LimiteCompra}, false},
        {"the agreement's limit against the customer's own debt", QStringLiteral("FABIO"),
         [&] {
             // This customer has no limit of its own, so the 150 of agreement 6 is what its debt
             // of 150 is measured by.
             cliente(26, QStringLiteral("FABIO PREFEITURA"), convenio, QStringLiteral(", 6"));
             parcela(26, Hoje.addDays(20), u"150");
         },
         {false}, {QStringLiteral("Limite do convênio alcançado")}, false},
        {"the agreement's other customers owe more than its limit", QStringLiteral("GIL"),
         [&] {
             // GIL owes 149,99, one cent under the agreement's 150. HUGO's 500 in the same
             // agreement would take the sum far past it, so this passes only while the debt is
             // counted customer by customer.
             cliente(27, QStringLiteral("GIL PREFEITURA"), convenio, QStringLiteral(", 6"));
             cliente(28, QStringLiteral("HUGO OUTRO"), convenio, QStringLiteral(", 6"));
             parcela(27, Hoje.addDays(20), u"149,99");
             parcela(28, Hoje.addDays(20), u"500");
         },
         {}, {}, true},
        {"the last tolerated overdue day", QStringLiteral("IVO"),
         [&] {
             cliente(29, QStringLiteral("IVO ATRASADO"));
             // Exactly the 5 days that DIASPARABLOQUEIO allows.
             parcela(29, Hoje.addDays(-5), u"10");
         },
         {}, {}, true},
        {"the day after", QStringLiteral("JOAO"),
         [&] {
             cliente(30, QStringLiteral("JOAO ATRASADO"));
             // One day past the tolerance. The second instalment, not due for another 20 days,
             // must not hide the late one.
             parcela(30, Hoje.addDays(-6), u"10");
             parcela(30, Hoje.addDays(20), u"10");
         },
         {false}, {Vencimento}, false},
        {"an agreement customer skips the overdue check", QStringLiteral("KATIA"),
         [&] {
             // 60 days late, far past the tolerance, but the customer belongs to agreement 7,
             // which has neither a block nor a limit. Without an agreement the same debt would ask
             // for the password.
             cliente(31, QStringLiteral("KATIA SINDICATO"), convenio, QStringLiteral(", 7"));
             parcela(31, Hoje.addDays(-60), u"10");
         },
         {}, {}, true},
        {"a paid instalment is no debt nor overdue", QStringLiteral("LUIS"),
         [&] {
             // The instalment would fail twice if it counted: 500 against a limit of 100, and 60
             // days late. VALORRESTANTE is 0, so nothing is owed.
             cliente(32, QStringLiteral("LUIS QUITADO"), limite, QStringLiteral(", 100"));
             db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, VENCIMENTO, VALOR, VALORPAGO, "
                                       "VALORRESTANTE) VALUES (32, ?, 500, 500, 0)"),
                        {Hoje.addDays(-60)});
         },
         {}, {}, true},
        {"the company does not check customer limits", QStringLiteral("MARA"),
         [&] {
             // The debt of 300 is over the customer's limit of 100, and only the shop's switch
             // lets it pass. The switch isn't set back, so a case that needs the limit check can't
             // come after this one.
             db.execute(QStringLiteral("UPDATE PADRAO SET LIMITEDECOMPRA = 'N'"));
             dm.TBPadrao.atualiza();
             cliente(33, QStringLiteral("MARA SEM LIMITE"), limite, QStringLiteral(", 100"));
             parcela(33, Hoje.addDays(20), u"300");
         },
         {}, {}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts away the last case's screen before the new customer is written and a new screen
        // opened. It also runs before the first screen exists.
        TearDown();
        c.prepara();
        abreTela();
        iniciaVenda();
        senhasGerente = c.senhas;
        // Both logs start empty here, so that they hold only what the choice below causes.
        motivosSenha.clear();
        paineis.clear();

        const bool aberto = clienteAPrazo(c.busca);

        EXPECT_EQ(motivosSenha, c.motivos);
        EXPECT_EQ(aberto, !c.escolhido); // a refusal leaves the form open on the customer
        const Q q = quadroDaVenda();
        if (c.escolhido) {
            EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAPrazo);
            EXPECT_TRUE(pdv->Label6->text().contains(QStringLiteral(" - ") + c.busca)) << pdv->Label6->text().toStdString();
            EXPECT_EQ(q.le(Q::StatusVenda, QString()), QStringLiteral("Prazo"));
            EXPECT_NE(q.le(Q::NumeroCliente, 0), 0);
        } else {
            EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAVista);
            EXPECT_EQ(pdv->Label6->text(), QStringLiteral("Nenhum"));
            EXPECT_EQ(q.le(Q::StatusVenda, QString()), QStringLiteral("Vista"));
            // The fallback of -1 differs from the 0 expected, so a missing key fails here: the
            // number has to be on the blackboard as 0. The "?" of the next line does the same for
            // the name.
            EXPECT_EQ(q.le(Q::NumeroCliente, -1), 0);
            EXPECT_EQ(q.le(Q::NomeCliente, QStringLiteral("?")), QString());
        }
        // A wrong password is said so.
        const bool recusada = std::find(c.senhas.begin(), c.senhas.end(), false) != c.senhas.end();
        EXPECT_EQ(paineis, recusada ? QStringList{QStringLiteral("Senha Incorreta!!!")} : QStringList());
    }
}

// Three of the four days must stay silent. 2023 has no 29th of February, and neither the 28th nor
// the 1st of March takes its place; in 2024 the 28th is simply a day early.
TEST_F(ClienteDaVenda, ABirthdayOnTheTwentyNinthOfFebruaryIsGreetedOnlyThatDay)
{
    cliente(41, QStringLiteral("NINA BISSEXTA"), QStringLiteral(", NASCIMENTO"), QStringLiteral(", '2000-02-29'"));
    const QDate dias[] = {QDate(2024, 2, 29), QDate(2023, 2, 28), QDate(2023, 3, 1), QDate(2024, 2, 28)};
    for (const QDate &dia : dias) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        TearDown();
        // Set before the screen opens and in force until the end of this pass, so the sale and the
        // greeting both see that day.
        Clock::Fixed nesseDia(QDateTime(dia, QTime(10, 0)));
        abreTela();
        iniciaVenda();
        QStringList parabens;
        // The handler is called for two kinds of form, the customer list and, on the birthday, the
        // greeting, and tells them apart by their type. Without the key press the greeting would
        // stay open.
        outroFormulario = [&](QDialog &form) {
            if (auto *aniversario = qobject_cast<TAniversario *>(&form)) {
                parabens << aniversario->Label5->text();
                QTest::keyClick(aniversario, Qt::Key_Space); // any key closes it
            } else if (auto *sel = qobject_cast<TSelClientes *>(&form)) {
                escolhe(*sel, QStringLiteral("NINA"));
            }
        };
        tecla(Qt::Key_F4);
        EXPECT_EQ(parabens, dia == QDate(2024, 2, 29) ? QStringList{QStringLiteral("NINA BISSEXTA")} : QStringList());
        // The greeting has no say in the choice: NINA becomes the customer on all four days.
        EXPECT_EQ(pdv->Label6->text(), QStringLiteral("41 - NINA BISSEXTA"));
    }
}

TEST_F(ClienteDaVenda, IdentifyingTheConsumerWritesTheFourCustomerKeysChecksNothingAndKeepsACashSale)
{
    // As a credit customer this one would be stopped for three reasons: blocked, owing 99 against
    // a limit of 10, and 30 days late. That is what gives the empty list of password reasons below
    // its meaning.
    cliente(50, QStringLiteral("OTAVIO BLOQUEADO"), QStringLiteral(", BLOQUEIACLIENTE, LIMITEDECOMPRA"),
            QStringLiteral(", 'Y', 10"));
    parcela(50, Hoje.addDays(-30), u"99");
    abreTela();
    iniciaVenda();
    bool identificacao = false;
    outroFormulario = [&](QDialog &form) {
        auto *sel = qobject_cast<TSelClientes *>(&form);
        ASSERT_TRUE(sel);
        // F3 opens the same form as F4 does for credit, but in its identification mode.
        identificacao = sel->modoIdentificacao();
        escolhe(*sel, QStringLiteral("OTAVIO"));
    };

    tecla(Qt::Key_F3);

    EXPECT_TRUE(identificacao);
    EXPECT_TRUE(motivosSenha.isEmpty());
    const Q q = quadroDaVenda();
    EXPECT_EQ(q.le(Q::NumeroCliente, 0), 50);
    EXPECT_EQ(q.le(Q::NomeCliente, QString()), QStringLiteral("OTAVIO BLOQUEADO"));
    EXPECT_EQ(q.le(Q::EnderecoCliente, QString()), QStringLiteral("RUA DOS IPES, 45 - JARDIM AMERICA"));
    EXPECT_EQ(q.le(Q::DocCliente, QString()), QStringLiteral("123.456.789-09"));
    // Passes both when the key was never written and when it says "Vista"; only another value,
    // such as "Prazo", fails.
    EXPECT_FALSE(q.existe(Q::StatusVenda) && q.le(Q::StatusVenda, QString()) != QStringLiteral("Vista"));
    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAVista);
    EXPECT_EQ(pdv->Label6->text(), QStringLiteral("50 - OTAVIO BLOQUEADO"));
    // The focus is back on the field where the next product is typed.
    EXPECT_EQ(pdv->focusWidget(), pdv->Edit1);

    // F3 is for cash sales only.
    pdv->Label8->setText(TPDV::VendaAPrazo);
    // No form is expected after this, only the message.
    outroFormulario = nullptr;
    tecla(Qt::Key_F3);
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().front().startsWith(QStringLiteral("Esta opção é somente para vendas à vista.")));
}

TEST_F(ClienteDaVenda, AnEmptyListChoosesNobodyAndTheFormStaysOpen)
{
    // There is a customer, but the name typed below doesn't match it, so it is the search that
    // leaves the list empty.
    cliente(60, QStringLiteral("PAULA"));
    abreTela();
    iniciaVenda();
    bool aberto = false;
    outroFormulario = [&](QDialog &form) {
        auto *sel = qobject_cast<TSelClientes *>(&form);
        ASSERT_TRUE(sel);
        QTest::keyClicks(sel->Edit1, QStringLiteral("NINGUEM"));
        sel->BitBtn1->click();
        // Noted before the ESC that closes the form.
        aberto = sel->isVisible();
        EXPECT_EQ(sel->focusWidget(), sel->Edit1);
        QTest::keyClick(sel->Edit1, Qt::Key_Escape);
    };
    tecla(Qt::Key_F4);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(textos(), QStringList{TSelClientes::NenhumSelecionado});
    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAVista);
    EXPECT_EQ(quadroDaVenda().le(Q::NumeroCliente, -1), 0);
}

TEST_F(ClienteDaVenda, TheCustomersLimitsShowAsTheCurrentCustomerChanges)
{
    // RAFAEL belongs to this agreement, so its 800 is shown in place of his own 350.
    db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME, LIMITE) VALUES (6, 'PREFEITURA', 800)"));
    cliente(70, QStringLiteral("QUITERIA"), QStringLiteral(", LIMITEDECOMPRA"), QStringLiteral(", 350"));
    cliente(71, QStringLiteral("RAFAEL"), QStringLiteral(", LIMITEDECOMPRA, CONVENIOS"), QStringLiteral(", 350, 6"));
    // The later date is inserted first, so LblVencimento can show 30/04/2024 only by looking for
    // the earliest one. The debt is the sum of both: 120,50 + 30,00 = 150,50.
    parcela(70, QDate(2024, 6, 10), u"120,5");
    parcela(70, QDate(2024, 4, 30), u"30");
    QStringList vistos;
    abreTela();
    iniciaVenda();
    outroFormulario = [&](QDialog &form) {
        auto *sel = qobject_cast<TSelClientes *>(&form);
        ASSERT_TRUE(sel);
        for (const char *busca : {"QUITERIA", "RAFAEL"}) {
            // Emptied first, or the second name would be typed after the first and find nobody.
            sel->Edit1->clear();
            QTest::keyClicks(sel->Edit1, QLatin1String(busca));
            // Typing alone moves the list to the customer found, and the labels must follow
            // without a choice being made.
            vistos << sel->LblLimite->text() + u'|' + sel->LblDebito->text() + u'|' + sel->LblVencimento->text();
        }
        QTest::keyClick(sel->Edit1, Qt::Key_Escape);
    };
    tecla(Qt::Key_F4);
    // RAFAEL has no instalments: his debt is 0,00 and the due date gives way to "Não tem".
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("350,00|150,50|30/04/2024"), QStringLiteral("800,00|0,00|Não tem")}));
}

// The custom sale types of the shop.
class TiposDeVenda : public ClienteDaVenda
{
protected:
    // One cash type and one credit type. The grid lists them by name, so BALCAO is row 0 and
    // CREDIARIO row 1, the rows that the tests pass to escolheTipo; a new type whose name sorts
    // before them would move both.
    TiposDeVenda()
    {
        db.execute(QStringLiteral("INSERT INTO FORMASPAGAMENTO (CODIGO, NOME, DESCONTO, TIPO) VALUES "
                                  "(1, 'BALCAO PROMOCIONAL', 5, 'Venda à Vista')"));
        db.execute(QStringLiteral("INSERT INTO FORMASPAGAMENTO (CODIGO, NOME, DESCONTO, TIPO) VALUES "
                                  "(2, 'CREDIARIO DA CASA', 0, 'Venda a Prazo')"));
        cliente(80, QStringLiteral("SILVIA"));
    }

    // F4: the sale types, where `tipos` acts; the customer choice, if it
    // opens, chooses SILVIA unless `desiste`.
    void tipoDeVenda(const std::function<void(TFormasPag &)> &tipos, bool desiste = false)
    {
        // Copies its arguments, so the handler doesn't lean on the caller's temporary lambda. One
        // key press can open both forms in turn, the types first and then the customers.
        outroFormulario = [=, this](QDialog &form) {
            if (auto *formas = qobject_cast<TFormasPag *>(&form)) {
                tipos(*formas);
            } else if (auto *sel = qobject_cast<TSelClientes *>(&form)) {
                EXPECT_FALSE(sel->modoIdentificacao());
                clientesAbertos++;
                if (desiste)
                    QTest::keyClick(sel->Edit1, Qt::Key_Escape);
                else
                    escolhe(*sel, QStringLiteral("SILVIA"));
            }
        };
        tecla(Qt::Key_F4);
        // Taken away so that a key pressed later in the test doesn't run it again.
        outroFormulario = nullptr;
    }

    // The grid on a type, then ENTER.
    static void escolheTipo(TFormasPag &formas, int linha)
    {
        // The row counts from 0 in the grid's order and is not the type's CODIGO.
        formas.DBGrid1->setCurrentIndex(formas.DBGrid1->model()->index(linha, 0));
        QTest::keyClick(formas.DBGrid1, Qt::Key_Return);
    }

    // Adds up over the calls of one test, so an unchanged count means that the last call did not
    // ask for a customer.
    int clientesAbertos = 0;
};

TEST_F(TiposDeVenda, ACashTypeShowsItsBannerAndDropsTheCustomerFromTheScreenAndTheBlackboard)
{
    abreTela();
    iniciaVenda();
    outroFormulario = [&](QDialog &form) { escolhe(*qobject_cast<TSelClientes *>(&form), QStringLiteral("SILVIA")); };
    tecla(Qt::Key_F3); // the consumer identified first
    // Makes sure that there is a customer to drop; without it the empty keys checked below would
    // prove nothing.
    ASSERT_EQ(quadroDaVenda().le(Q::NumeroCliente, 0), 80);

    tipoDeVenda([](TFormasPag &formas) { escolheTipo(formas, 0); }); // by name: BALCAO PROMOCIONAL

    const Q q = quadroDaVenda();
    EXPECT_TRUE(pdv->Panel14->isVisible());
    EXPECT_EQ(pdv->Panel14->text(), QStringLiteral("BALCAO PROMOCIONAL"));
    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAVista);
    EXPECT_EQ(pdv->Label6->text(), QStringLiteral("Nenhum"));
    // The type's CODIGO, by which the sale remembers it; 0 stands for no type, as the cancelled
    // choice in the next test shows.
    EXPECT_EQ(q.le(Q::VendaPersonalizada, 0), 1);
    EXPECT_EQ(q.le(Q::StatusVenda, QString()), QStringLiteral("Vista"));
    // Here too the fallbacks differ from what is expected, so the four customer keys must have
    // been emptied and not merely be absent.
    EXPECT_EQ(q.le(Q::NumeroCliente, -1), 0);
    EXPECT_EQ(q.le(Q::NomeCliente, QStringLiteral("?")), QString());
    EXPECT_EQ(q.le(Q::EnderecoCliente, QStringLiteral("?")), QString());
    EXPECT_EQ(q.le(Q::DocCliente, QStringLiteral("?")), QString());
    EXPECT_EQ(clientesAbertos, 0);
}

TEST_F(TiposDeVenda, ACreditTypeNeedsItsCustomerAndACancelledChoiceChangesNothing)
{
    abreTela();
    iniciaVenda();
    // The type is picked, but the customer form it opens is left by ESC. The type may take effect
    // only together with a customer, so the banner, the labels and the keys must all be as before.
    tipoDeVenda([](TFormasPag &formas) { escolheTipo(formas, 1); }, true);
    EXPECT_EQ(clientesAbertos, 1);
    Q q = quadroDaVenda();
    EXPECT_TRUE(pdv->Panel14->isHidden());
    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAVista);
    EXPECT_EQ(pdv->Label6->text(), QStringLiteral("Nenhum"));
    EXPECT_EQ(q.le(Q::VendaPersonalizada, 0), 0);
    EXPECT_EQ(q.le(Q::StatusVenda, QString()), QStringLiteral("Vista"));
    EXPECT_EQ(q.le(Q::NumeroCliente, -1), 0);

    tipoDeVenda([](TFormasPag &formas) { escolheTipo(formas, 1); });
    // Read again, as the blackboard held in q dates from before this choice.
    q = quadroDaVenda();
    EXPECT_TRUE(pdv->Panel14->isVisible());
    EXPECT_EQ(pdv->Panel14->text(), QStringLiteral("CREDIARIO DA CASA"));
    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAPrazo);
    EXPECT_EQ(pdv->Label6->text(), QStringLiteral("80 - SILVIA"));
    EXPECT_EQ(q.le(Q::VendaPersonalizada, 0), 2);
    EXPECT_EQ(q.le(Q::StatusVenda, QString()), QStringLiteral("Prazo"));
    EXPECT_EQ(q.le(Q::NumeroCliente, 0), 80);
}

TEST_F(TiposDeVenda, F4ReachesTheCreditCustomerAndF3GoesBackToCash)
{
    abreTela();
    iniciaVenda();
    // F4 inside the types goes straight to a credit customer without picking a type, which is why
    // the banner stays hidden.
    tipoDeVenda([](TFormasPag &formas) { QTest::keyClick(formas.DBGrid1, Qt::Key_F4); });
    EXPECT_EQ(clientesAbertos, 1);
    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAPrazo);
    EXPECT_EQ(pdv->Label6->text(), QStringLiteral("80 - SILVIA"));
    EXPECT_TRUE(pdv->Panel14->isHidden());
    EXPECT_EQ(quadroDaVenda().le(Q::StatusVenda, QString()), QStringLiteral("Prazo"));

    tipoDeVenda([](TFormasPag &formas) { QTest::keyClick(formas.DBGrid1, Qt::Key_F3); });
    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAVista);
    EXPECT_EQ(quadroDaVenda().le(Q::StatusVenda, QString()), QStringLiteral("Vista"));
    // Still 1 from the F4 above: going back to cash opened no customer list.
    EXPECT_EQ(clientesAbertos, 1);

    // ESC leaves the types: the sale falls back to a cash sale without customer.
    tipoDeVenda([](TFormasPag &formas) { QTest::keyClick(formas.DBGrid1, Qt::Key_Escape); });
    EXPECT_EQ(pdv->Label6->text(), QStringLiteral("Nenhum"));
    EXPECT_EQ(quadroDaVenda().le(Q::NumeroCliente, -1), 0);
}

TEST_F(TiposDeVenda, TheItemsTakeThePricesOfTheTypeTheSaleChangedTo)
{
    // The product now has a credit price of 11 next to its cash price of 10, so the total tells
    // which one was used.
    db.execute(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMPRAZO = 11 WHERE CODIGO = '789100'"));
    abreTela();
    iniciaVenda();
    // Two units, to show that the whole line is worked out again and not only the unit price.
    digita(QStringLiteral("2*789100"));
    ASSERT_EQ(itens(), QStringList{QStringLiteral("789100 2,000 20,00")});

    // The item is already in the sale and takes the new price: 2 x 11,00 = 22,00. The quantity
    // stays as it was.
    tipoDeVenda([](TFormasPag &formas) { QTest::keyClick(formas.DBGrid1, Qt::Key_F4); }); // credit
    EXPECT_EQ(itens(), QStringList{QStringLiteral("789100 2,000 22,00")});
    EXPECT_EQ(pdv->TotalVenda, reais(u"22"));

    tipoDeVenda([](TFormasPag &formas) { QTest::keyClick(formas.DBGrid1, Qt::Key_F3); }); // cash again
    EXPECT_EQ(itens(), QStringList{QStringLiteral("789100 2,000 20,00")});
    EXPECT_EQ(pdv->TotalVenda, reais(u"20"));

    // A credit type whose customer choice is left: still cash, at cash prices.
    tipoDeVenda([](TFormasPag &formas) { escolheTipo(formas, 1); }, true);
    // The credit type would have given 22,00; the items stay at 2 x 10,00 because the customer was
    // never chosen.
    EXPECT_EQ(itens(), QStringList{QStringLiteral("789100 2,000 20,00")});
}

} // namespace
