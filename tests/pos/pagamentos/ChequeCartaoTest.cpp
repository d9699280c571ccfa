// The cheque and the card typed in on the payment page (F3, F4), and the
// amount in words of a cheque.

#include "common/documentos/ValidaDocumento.h"
#include "common/inicio/Terminal.h"
#include "common/janelas/ChamaFormulario.h"
#include "pos/pagamentos/TCartao.h"
#include "pos/pagamentos/TCheque.h"
#include "pos/pagamentos/ValorPorExtenso.h"
#include "pos/principal/FormulariosPDV.h"
#include "tests/pos/pagamentos/VendaComClientes.h"

#include <QComboBox>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// Out of range and zero both give an empty text, so the words alone can't tell them apart. The
// recorder does: zero must come back empty without a message, an amount past either end empty with
// one.
TEST(ValorPorExtenso, TheAmountsOfAChequeInWords)
{
    test::MessageRecorder mensagens;
    // Declared after the recorder whose answerer it takes, so it is destroyed before it.
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), {});
    const struct
    {
        const char16_t *valor;
        // A null QString compares equal to an empty one, so the case of u"0" passes for either.
        QString extenso;
    } casos[] = {
        {u"1", QStringLiteral("Um Real.")},
        {u"2,5", QStringLiteral("Dois Reais, Cinquenta Centavos.")},
        {u"0,01", QStringLiteral("Um Centavo.")},
        {u"1000", QStringLiteral("Um Mil Reais.")},
        {u"1001", QStringLiteral("Um Mil, Um Reais.")},
        {u"1234,56", QStringLiteral("Um Mil, Duzentos e Trinta e Quatro Reais, Cinquenta e Seis Centavos.")},
        {u"999999,99", QStringLiteral("Novecentos e Noventa e Nove Mil, Novecentos e Noventa e Nove Reais, Noventa e "
                                      "Nove Centavos.")},
        {u"113,14", QStringLiteral("Cento e Treze Reais, Quatorze Centavos.")},
        {u"0", QString()},
    };
    // The amount splits into thousands, the last three digits and centavos, and a part that is
    // zero leaves no words: 1000 gives "Um Mil Reais.", 0,01 only "Um Centavo.". The plural
    // follows the whole amount and not the last group, so 1001 ends in "Um Reais." while 1 gives
    // "Um Real.".
    for (const auto &c : casos)
        EXPECT_EQ(ValorPorExtenso(Money::parse(c.valor).value()), c.extenso) << QString::fromUtf16(c.valor).toStdString();
    // Checked before the out-of-range calls, since the recorder keeps what it has heard: no amount
    // of the table, not even 0 or 999999,99, may have raised a message.
    EXPECT_TRUE(mensagens.asked.empty());

    // Out of the range: said, and no words.
    EXPECT_EQ(ValorPorExtenso(Money::parse(u"1000000").value()), QString());
    EXPECT_EQ(ValorPorExtenso(Money::parse(u"-1").value()), QString());
    const QString foraDoIntervalo = QStringLiteral(
        "O valor está fora do intervalo permitido.O número deve ser maior ou igual a zero e menor que 999.999,99. Se "
        "não for corrigido o número não será escrito por extenso.");
    // The same text twice, once for 1000000, one centavo past the last amount of the table, and
    // once for -1. A single entry would mean that one end of the range went unsaid.
    EXPECT_EQ(mensagens.texts(), (QStringList{foraDoIntervalo, foraDoIntervalo}));
}

// The group comes as three digits with its leading zeros, so 15 is passed as "015" and a group
// without value as "000", which gives no words. An exact hundred has its own word: "100" is "Cem",
// but "110" starts with "Cento e".
TEST(ValorPorExtenso, HundredsTensAndUnits)
{
    const struct
    {
        const char16_t *digitos;
        const char16_t *extenso;
    } casos[] = {{u"110", u"Cento e Dez"}, {u"121", u"Cento e Vinte e Um"}, {u"100", u"Cem"},
                 {u"015", u"Quinze"},      {u"010", u"Dez"},               {u"000", u""},
                 {u"903", u"Novecentos e Tres"}};
    for (const auto &c : casos)
        EXPECT_EQ(ExtensoCentena(QString::fromUtf16(c.digitos)), QString::fromUtf16(c.extenso));
}

TEST(Administradoras, TheFixedBrandsAndTheRegisteredOnesSortedInCapitals)
{
    // One name repeats a fixed brand and the other is new, both with small letters that must come
    // out as capitals.
    const QStringList lista = TCartao::administradoras({QStringLiteral("visa"), QStringLiteral("Cabal")});
    // VISA stands twice because the registered "visa" is added next to the fixed one and repeats
    // are kept. The blank at the end of "FININVEST ", "PRIVATE LABEL " and "SIDECARD " belongs to
    // the name, so a trimmed list would fail here.
    EXPECT_EQ(lista, (QStringList{QStringLiteral("AMERICAN EXPRESS"), QStringLiteral("AURA"), QStringLiteral("CABAL"),
                                  QStringLiteral("CARTÃO PRÓPRIO"), QStringLiteral("DINERS"), QStringLiteral("FININVEST "),
                                  QStringLiteral("HIPERCARD"), QStringLiteral("JCB"), QStringLiteral("LOSANGO"),
                                  QStringLiteral("MASTERCARD"), QStringLiteral("PRIVATE LABEL "), QStringLiteral("REDESHOP"),
                                  QStringLiteral("SIDECARD "), QStringLiteral("SOLLO"), QStringLiteral("SOROCRED"),
                                  QStringLiteral("VISA"), QStringLiteral("VISA")}));
}

// A cash sale of 10,00 on the payment page, the shop named.
class PagamentoNaPagina : public test::VendaComClientes
{
protected:
    PagamentoNaPagina()
    {
        db.execute(QStringLiteral("UPDATE PADRAO SET NOME = 'DROGARIA PAINEIRA'"));
        // The row was changed by plain SQL, so TBPadrao is refreshed before a form takes the
        // shop's name from it.
        dm.TBPadrao.atualiza();
    }

    // Leaves the sale with one item of 10,00 and the payment page showing, the state in which F3
    // and F4 open the cheque and the card. It opens a new screen at each call, so a test that
    // calls it in a loop has to put the last one away first.
    void naPaginaDePagamento()
    {
        abreTela();
        iniciaVenda();
        digita(QStringLiteral("789100"));
        tecla(Qt::Key_F12);
        // A failed ASSERT only returns from this helper; the test that called it goes on.
        ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    }

    // One text per cheque in the order of SEQUENCIAL, its columns joined by '|', so that a whole
    // row is compared at once. The till, the amount and the two dates are dereferenced and must
    // not be null in the row.
    QStringList cheques()
    {
        QStringList linhas;
        for (const fb::Row &l : db.query(QStringLiteral("SELECT CAIXA, BANCO, AGENCIA, CONTA, CHEQUENUM, VALOR, CPF, "
                                                        "DATAENTRADA, CHEQUEPARA, TEF FROM AUXCHEQUES ORDER BY SEQUENCIAL")))
            linhas << QStringList{QString::number(*l.integer(QStringLiteral("CAIXA"))), l.string(QStringLiteral("BANCO")),
                                  l.string(QStringLiteral("AGENCIA")), l.string(QStringLiteral("CONTA")),
                                  l.string(QStringLiteral("CHEQUENUM")), l.money(QStringLiteral("VALOR"))->format(2),
                                  l.string(QStringLiteral("CPF")),
                                  l.date(QStringLiteral("DATAENTRADA"))->toString(QStringLiteral("dd/MM/yyyy")),
                                  l.date(QStringLiteral("CHEQUEPARA"))->toString(QStringLiteral("dd/MM/yyyy")),
                                  l.string(QStringLiteral("TEF"))}
                          .join(u'|');
        return linhas;
    }
};

TEST_F(PagamentoNaPagina, AChequeIsRecordedOnceWithItsWordsAndTheAmountReceivedShowsIt)
{
    naPaginaDePagamento();
    QStringList palavras;
    // Runs while the form is open, inside the F3 key press below, so the locals it takes by
    // reference are still alive. An ASSERT in here leaves only the lambda.
    outroFormulario = [&](QDialog &form) {
        auto *f = qobject_cast<TCheque *>(&form);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->pos(), QPoint(25, 170)); // over the payment page
        EXPECT_EQ(f->width(), 390);
        // The date starts as today by the test's clock. The row further down shows both dates:
        // entered on 15/05/2024, payable on 15/06/2024 as preenche typed it.
        EXPECT_EQ(f->EdtChequepara->text(), QStringLiteral("15/05/2024"));
        Cheque c;
        // The leading blank is kept: the row below has " 01" and not "01". Only a bank made of
        // nothing but blanks is refused, as the table of the next test shows.
        c.banco = QStringLiteral(" 01");
        preenche(*f, c);
        // Read after preenche, because the words in Label8 follow from the amount typed, 20,00.
        palavras << f->Label8->text() << f->Label9->text();
        // The panel's exit too: still one cheque.
        f->Panel1Exit();
    };
    tecla(Qt::Key_F3);

    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(palavras, (QStringList{QStringLiteral("Vinte Reais."), QStringLiteral("a DROGARIA PAINEIRA")}));
    EXPECT_EQ(cheques(), QStringList{QStringLiteral("7| 01|1234-5|98765-0|000123|20,00|123.456.789-09|15/05/2024|"
                                                    "15/06/2024|N")});
    EXPECT_EQ(pdv->TotalCheques, reais(u"20"));
    EXPECT_EQ(pdv->Label10->text(), QStringLiteral("Cheque"));
    EXPECT_EQ(pdv->Label12->text(), QStringLiteral("R$ 30,00")); // the cash field's 10,00 and the cheque

    // ESC with all typed and the document not left: no second cheque.
    outroFormulario = [&](QDialog &form) {
        // The document is left out so that preenche can't record the cheque and the form stays
        // open. Only then is a good CPF typed and ESC pressed with the focus still in that field,
        // so the cheque is complete but the field's exit has not yet accepted it.
        auto *f = qobject_cast<TCheque *>(&form);
        ASSERT_TRUE(f);
        Cheque c;
        c.documento.clear();
        preenche(*f, c); // warned: no document
        mensagens.asked.clear();
        f->EdtCPFCNPJ->setFocus();
        QTest::keyClicks(f->EdtCPFCNPJ, QStringLiteral("123.456.789-09"));
        QTest::keyClick(f->EdtCPFCNPJ, Qt::Key_Escape);
    };
    tecla(Qt::Key_F3);
    // The one row and the 20,00 are those of the first cheque; the second added neither.
    EXPECT_EQ(cheques().size(), 1);
    EXPECT_EQ(pdv->TotalCheques, reais(u"20"));
}

// Each case spoils one field of an otherwise good cheque and compares what was said, whether a row
// was written, and what the payment page then shows. The length of the document picks its check:
// 11 digits as a CPF, 14 as a CNPJ, and any other length only warns.
TEST_F(PagamentoNaPagina, AChequesChecksStopAtTheFirstFaultAndADocumentOfAnotherLengthIsOnlyAWarning)
{
    // Taken from the validator itself, so the case follows its wording. The ASSERT below makes
    // sure that there is a wording to compare with.
    const QString cpfErrado = documentos::validaCPF(u"12345678900").mensagem;
    ASSERT_FALSE(cpfErrado.isEmpty());
    struct Caso
    {
        // Also the key by which the end of the loop finds the "no date" case; rename both
        // together.
        const char *nome;
        // Gets a fresh default Cheque in each case, so that no change carries over into the next
        // one.
        std::function<void(Cheque &)> muda;
        // The different texts in the order they were first said, each listed once even if the form
        // repeats it.
        QStringList mensagens;
        bool gravado;
        const char *foco; // the field that has the focus when not recorded
    };
    const QString invalido = TCheque::DocumentoInvalido;
    // Twelve digits fit neither check, so the cheque gets the warning and is still recorded. An
    // empty document gets the same warning and is then refused for missing data, with the focus on
    // EdtBanco. The amount is the case with two different messages: 0 is refused by the field and
    // again by the form.
    const Caso casos[] = {
        {"a wrong CPF check digit", [](Cheque &c) { c.documento = QStringLiteral("123.456.789-00"); }, {cpfErrado}, false,
         "EdtCPFCNPJ"},
        {"a CNPJ", [](Cheque &c) { c.documento = QStringLiteral("11.222.333/0001-81"); }, {}, true, nullptr},
        {"a wrong CNPJ", [](Cheque &c) { c.documento = QStringLiteral("11.222.333/0001-80"); },
         {documentos::validaCNPJ(u"11222333000180").mensagem}, false, "EdtCPFCNPJ"},
        {"twelve digits", [](Cheque &c) { c.documento = QStringLiteral("123456789012"); }, {invalido}, true, nullptr},
        {"no document", [](Cheque &c) { c.documento.clear(); }, {invalido, TCheque::DadosSemPreencher}, false, "EdtBanco"},
        {"a bank of blanks", [](Cheque &c) { c.banco = QStringLiteral("   "); },
         {QStringLiteral("O número do banco não pode estar em branco!!!")}, false, "EdtBanco"},
        {"no account", [](Cheque &c) { c.conta.clear(); }, {QStringLiteral("O número da conta não pode estar em branco!!!")},
         false, "EdtConta"},
        {"no amount", [](Cheque &c) { c.valor = QStringLiteral("0"); },
         {QStringLiteral("O valor do cheque não pode ser negativo ou nulo!!"), QStringLiteral("O Valor do cheque é inválido !!!")},
         false, "HHFValorCheque"},
        {"no date", [](Cheque &c) { c.para = QStringLiteral("31022024"); }, {QStringLiteral("Data Inválida!!!")}, false,
         "EdtChequepara"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Run by hand to put away the screen of the case before. It is therefore called once
        // before any screen has been opened and again by the framework at the end, and has to bear
        // both.
        TearDown();
        db.execute(QStringLiteral("DELETE FROM AUXVENDAS"));
        // A recorded case leaves its row in the table; kept, it would be counted by
        // cheques().size() in the next case.
        db.execute(QStringLiteral("DELETE FROM AUXCHEQUES"));
        naPaginaDePagamento();
        // What was said on the way to the payment page is not part of the case.
        mensagens.asked.clear();
        QString foco;
        QString para;
        outroFormulario = [&](QDialog &form) {
            auto *f = qobject_cast<TCheque *>(&form);
            ASSERT_TRUE(f);
            Cheque cheque;
            c.muda(cheque);
            preenche(*f, cheque);
            // Still visible means refused. The focus and the date have to be read now, before ESC
            // closes the form, and without that ESC the modal call made by F3 would not return.
            if (f->isVisible()) {
                foco = f->focusWidget() ? f->focusWidget()->objectName() : QString();
                para = f->EdtChequepara->text();
                QTest::keyClick(f->focusWidget(), Qt::Key_Escape);
            }
        };
        tecla(Qt::Key_F3);
        QStringList ditas = textos(); // the amount's own message at each of its exits
        ditas.removeDuplicates();
        EXPECT_EQ(ditas, c.mensagens);
        EXPECT_EQ(cheques().size(), c.gravado ? 1 : 0);
        EXPECT_EQ(pdv->TotalCheques, c.gravado ? reais(u"20") : Money());
        // The cash field keeps its 10,00 whatever happens to the cheque: 10,00 + 20,00 when
        // recorded, 10,00 alone when refused.
        EXPECT_EQ(pdv->Label12->text(), c.gravado ? QStringLiteral("R$ 30,00") : QStringLiteral("R$ 10,00"));
        if (!c.gravado) {
            EXPECT_EQ(foco, QLatin1String(c.foco));
        }
        // 31022024 is the 31st of February. The form doesn't leave the impossible date in the
        // field.
        if (QLatin1String(c.nome) == QLatin1String("no date")) {
            EXPECT_EQ(para, QStringLiteral("15/05/2024")); // back to today
        }
    }
}

TEST_F(PagamentoNaPagina, ACardNeedsItsBrandItsOperationAndAnAmount)
{
    // Inserted before the page opens, in small letters; the form must offer it as CABAL.
    db.execute(QStringLiteral("INSERT INTO CARTOES (CODIGO, DESCRICAO) VALUES (1, 'Cabal')"));
    naPaginaDePagamento();
    QStringList passos;
    QStringList marcas;
    // One form goes through four exits of the amount field, with one more thing filled in between
    // them, so passos shows which check stopped each exit.
    outroFormulario = [&](QDialog &form) {
        auto *f = qobject_cast<TCartao *>(&form);
        ASSERT_TRUE(f);
        for (int i = 0; i < f->CbAdministradora->count(); ++i)
            marcas << f->CbAdministradora->itemText(i);
        // Types 30,00, leaves by ENTER and notes the outcome as "messages@focus". An accepted exit
        // says nothing and closes the form, which makes "@fechado".
        const auto sai = [&] {
            mensagens.asked.clear();
            f->hhfCurrencyEdit3->setFocus();
            // The typed amount replaces what an earlier exit left in the field instead of being
            // added to it.
            f->hhfCurrencyEdit3->selectAll();
            QTest::keyClicks(f->hhfCurrencyEdit3, QStringLiteral("30,00"));
            QTest::keyClick(f->hhfCurrencyEdit3, Qt::Key_Return);
            passos << textos().join(u'|') + u'@'
                    + (!f->isVisible() ? QStringLiteral("fechado") : f->focusWidget() ? f->focusWidget()->objectName() : QString());
        };
        // The brand and the operation are both missing here, and only the brand is complained of:
        // the checks stop at the first fault.
        sai();
        f->CbAdministradora->setCurrentText(QStringLiteral("CABAL"));
        sai();
        // Brand and operation are now both chosen, so the zero typed next is the only fault left.
        // This step notes the message alone, without the '@' part.
        f->CbOperacao->setCurrentIndex(1);
        mensagens.asked.clear();
        f->hhfCurrencyEdit3->setFocus();
        f->hhfCurrencyEdit3->selectAll();
        QTest::keyClicks(f->hhfCurrencyEdit3, QStringLiteral("0"));
        QTest::keyClick(f->hhfCurrencyEdit3, Qt::Key_Return);
        passos << textos().join(u'|');
        sai();
    };
    tecla(Qt::Key_F4);

    EXPECT_TRUE(marcas.contains(QStringLiteral("CABAL")));
    EXPECT_EQ(passos, (QStringList{QStringLiteral("Você deve selecionar uma Administradora do Cartão!!!@CbAdministradora"),
                                   QStringLiteral("Você deve selecionar o tipo de operação do Cartão!!!@CbOperacao"),
                                   QStringLiteral("O valor a pagar não pode ser nulo ou negativo!!!"), QStringLiteral("@fechado")}));
    const std::vector<fb::Row> cartoes = db.query(QStringLiteral("SELECT CAIXA, BANDEIRA, VALORTOTAL, TEF, NSU FROM AUXCARTAO"));
    // An ASSERT, because the lines below index the first row. One row also shows that the three
    // refused exits wrote nothing.
    ASSERT_EQ(cartoes.size(), 1u);
    EXPECT_EQ(cartoes[0].integer(QStringLiteral("CAIXA")), Caixa);
    EXPECT_EQ(cartoes[0].string(QStringLiteral("BANDEIRA")), QStringLiteral("CABAL"));
    EXPECT_EQ(cartoes[0].money(QStringLiteral("VALORTOTAL")), reais(u"30"));
    EXPECT_EQ(cartoes[0].string(QStringLiteral("TEF")), QStringLiteral("N"));
    EXPECT_EQ(pdv->TotalCartoes, reais(u"30"));
    // The 10,00 of the cash field and the 30,00 of the card.
    EXPECT_EQ(pdv->Label12->text(), QStringLiteral("R$ 40,00"));

    // ESC, even with all typed and the amount not left: no card.
    outroFormulario = [&](QDialog &form) {
        auto *f = qobject_cast<TCartao *>(&form);
        ASSERT_TRUE(f);
        f->CbAdministradora->setCurrentText(QStringLiteral("VISA"));
        f->CbOperacao->setCurrentIndex(0);
        f->hhfCurrencyEdit3->setFocus();
        QTest::keyClicks(f->hhfCurrencyEdit3, QStringLiteral("15,00"));
        QTest::keyClick(f->hhfCurrencyEdit3, Qt::Key_Escape);
    };
    tecla(Qt::Key_F4);
    // Still the first card's 30,00; with the 15,00 left by ESC it would be 45,00.
    EXPECT_EQ(pdv->TotalCartoes, reais(u"30"));
    EXPECT_EQ(linhas(QStringLiteral("AUXCARTAO"), Caixa), 1);
}

// The forms that write the terminal's rows are given the terminal. Opened
// with no sale screen to give it (by no window, or by another one) they are
// refused and nothing is made or written; made with a terminal they write
// that terminal's rows and hand the amount back.
TEST_F(PagamentoNaPagina, APaymentFormOpenedWithoutATerminalRefusesAndWithTerminal7WritesCaixa7)
{
    // ChamaFormulario gets the forms by class name, so they are registered before it is called.
    RegistraFormulariosPDV();
    // The row counts of the five tables in one text, so that a single comparison covers them all.
    const auto contagens = [&] {
        QStringList n;
        for (const char *tabela : {"AUXCHEQUES", "AUXCARTAO", "AUXPARCELAMENTO", "AUXVENDAS", "SESSAOCAIXA"})
            n << QString::number(*db.query(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(tabela)))
                                      .front()
                                      .integer(QStringLiteral("N")));
        return n.join(u' ');
    };
    // Compared with what is there now and not with zero, so rows that the test starts with don't
    // matter.
    const QString antes = contagens();
    QStringList abertos;
    // No form should get this far. If one does, its class is noted for the failure below and it is
    // rejected, so that the test fails instead of waiting in a modal form.
    outroFormulario = [&](QDialog &form) {
        abertos << QString::fromLatin1(form.metaObject()->className());
        form.reject();
    };
    // A plain window that is no sale screen: an owner that exists but has no terminal to give.
    QWidget outraJanela;
    // The cast gives both entries the type QWidget *; a bare nullptr next to &outraJanela would
    // leave the list's type undeducible.
    for (QWidget *dono : {static_cast<QWidget *>(nullptr), &outraJanela}) {
        for (const char *classe : {"TCheque", "TCartao", "TFormaPagamento", "TPagPersonalizado", "TLancManual",
                                   "TFrmAberturaCaixa"}) {
            // Cleared for each class, so that exactly one refusal is expected every time.
            mensagens.asked.clear();
            EXPECT_EQ(ChamaFormulario(QString::fromLatin1(classe), ModoFormulario::Modal, dono), ModalResult::None)
                << classe;
            EXPECT_EQ(textos(), QStringList{QStringLiteral("Terminal de venda não identificado!!!")}) << classe;
        }
    }
    EXPECT_TRUE(abertos.isEmpty()) << abertos.join(u'|').toStdString();
    EXPECT_EQ(contagens(), antes);

    // Made with a terminal, with no sale screen about: that terminal's rows.
    mensagens.asked.clear();
    // Two terminals in turn, so a form that always wrote to the same one would fail on the other.
    for (int caixa : {Caixa, OutroCaixa}) {
        TCheque cheque(dm, Terminal::deNumero(caixa));
        QList<Money> devolvidos;
        // The amount comes back through the signal, as there is no sale screen here to add it to.
        // The list must hold exactly one 20,00, so a cheque announced twice fails too.
        QObject::connect(&cheque, &TCheque::chequeGravado, [&](Money valor) { devolvidos << valor; });
        // The cast needs no check, as the only form run while this handler is set is the TCheque
        // made above.
        outroFormulario = [](QDialog &form) { preenche(static_cast<TCheque &>(form), Cheque{}); };
        EXPECT_EQ(DialogHost::exec(cheque), ModalResult::Ok) << caixa;
        EXPECT_EQ(devolvidos, QList<Money>{reais(u"20")}) << caixa;
        EXPECT_EQ(linhas(QStringLiteral("AUXCHEQUES"), caixa), 1) << caixa;
    }
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    // No cheque may land under till 0 in place of the terminal given.
    EXPECT_EQ(linhas(QStringLiteral("AUXCHEQUES"), 0), 0);
}

} // namespace
