/*
 * Drives the e-Pharma order form by key presses and checks what the operator sees, what the
 * programme is sent and what stays in the tables. Items entered become rows of AUXVENDAS; F12
 * sends them with the prescription, queries the result, shows it in the memo and records the
 * accepted products in PREAUTORIZACAOFP. Answers are queued in the responder before the key that
 * starts the exchange, in the order the requests go out. Messages arrive in two lists, panels and
 * boxes, which must be emptied before an exact comparison.
 */
#include "pos/pbm/TFrmEpharma.h"

#include "common/processo/Clock.h"
#include "pos/pbm/TPbm.h"
#include "pos/venda/TPesqProdutos.h"
#include "tests/pos/venda/TelaDeVenda.h"
#include "tests/support/RespondedorPbm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string_view>
#include <tuple>

namespace dolvero::test {
namespace {

using pos::TFrmEpharma;

// The e-Pharma order over the sale screen's page 0, the programme played by
// the responder in the folders "e-Pharma/ENV" and "e-Pharma/REC" beside the
// program (no dolvero.ini keys: the folders by default), its agreement list
// cached today with one agreement. Products: DIPIRONA 7891234567895 (12,34),
// AAS 7890000000017 (5,00), VITAMINA 7890000000024 (3,33) and CURTO 789123
// (a code of 6 characters, 2,00).
class PedidoEpharma : public TelaDeVenda
{
protected:
    // Everything the form reads on opening is prepared here, so a test calls abrePedido only after
    // this has run: folders, agreement cache, parameters and products.
    PedidoEpharma()
    {
        QDir(pasta.path()).mkpath(QStringLiteral("e-Pharma/ENV"));
        QDir(pasta.path()).mkpath(QStringLiteral("e-Pharma/REC"));
        QFile cache(pasta.path(QStringLiteral("ConvEpharma.txt")));
        // First line the date, then one agreement per line. With today's date the cached list
        // serves, so opening the form uses up no queued answer and adds no request to the counts
        // below.
        if (cache.open(QIODevice::WriteOnly))
            cache.write((Clock::today().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\nCONV01\r\n"))
                            .toLatin1());
        cache.close();
        db.execute(QStringLiteral("UPDATE PADRAO SET ESTADO = 'SP', BLOQUEIAESTOQUENEGATIVO = 'N'"));
        for (const auto &[codigo, nome, preco] :
             {std::tuple{"7891234567895", "DIPIRONA", u"12,34"}, std::tuple{"7890000000017", "AAS", u"5"},
              std::tuple{"7890000000024", "VITAMINA", u"3,33"}, std::tuple{"789123", "CURTO", u"2"}})
            db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, ESTOQUEATUAL) "
                                      "VALUES (?, ?, ?, 100)"),
                       {QString::fromLatin1(codigo), QString::fromLatin1(nome), fb::toValue(reais(preco))});
        // PADRAO was changed by plain SQL, so the data module's table object is refreshed before
        // the form takes its default state from it.
        dm.TBPadrao.atualiza();
    }

    // The sale screen on page 0 and the order opened over it.
    void abrePedido()
    {
        abreTela();
        iniciaVenda();
        // The sale screen is passed as the parent too. With WA_DeleteOnClose the form deletes
        // itself after closing, which is why it is held by a QPointer.
        form = new TFrmEpharma(dm, *pdv, pdv.get());
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_EQ(form->ComboBox1->count(), 1);
        ASSERT_EQ(form->focusWidget(), form->Edit1);
        // Sets the limit of polls for an answer. One that comes after 2 or 3 pauses is in time;
        // one that comes at the fifth is not.
        dm.PBM->Aguarde = 5;
    }

    // Sends the key to the child that has the focus, as a real keyboard would, and to the form
    // itself when no child has it.
    void teclaNoPedido(Qt::Key key)
    {
        QWidget *alvo = form->focusWidget() ? form->focusWidget() : form.data();
        QTest::keyClick(alvo, key);
    }

    // Types the text into the order's item entry and presses ENTER.
    void lanca(const QString &texto)
    {
        form->Edit1->setFocus();
        form->Edit1->setText(texto);
        QTest::keyClick(form->Edit1, Qt::Key_Return);
    }

    // The prescription of an order ready to be asked for.
    void receita()
    {
        // Only the card and the CRM are filled in; the state and the date keep the defaults that
        // the form put there.
        form->Edit5->setText(QStringLiteral("6370001234"));
        form->Edit2->setText(QStringLiteral("12345"));
    }

    // What the last answer shown said (the message panel and the boxes).
    QStringList avisos() const { return paineis + textos(); }
    // Both sources of avisos are emptied, so that the next comparison sees just what the next key
    // brought up.
    void limpaAvisos()
    {
        paineis.clear();
        mensagens.asked.clear();
    }

    // An empty memo gives a list with one empty string, not an empty list, so emptiness is checked
    // on the text itself.
    QStringList memo() const { return form->Memo1->toPlainText().split(QLatin1Char('\n')); }

    // The statement must return a row whose count is named N and is not null; neither is checked
    // here.
    std::int64_t contagem(const QString &sql)
    {
        return *db.query(sql).front().integer(QStringLiteral("N"));
    }

    // The accepting answer to an order: each number is the column, counted from 1, where its text
    // starts. The leading 0000 is fixed and not taken from the request.
    static QByteArray aceitaPedido() { return RespondedorPbm::linha({{1, "000001OK"}, {49, "0000321"}, {56, "AUT000000077"}}); }

    // Built before the constructor's body runs, so the two folders do not exist yet at this point;
    // the paths must match the ones made there.
    RespondedorPbm programa{pasta.path(QStringLiteral("e-Pharma/ENV")), pasta.path(QStringLiteral("e-Pharma/REC"))};
    // Turns null when the form is deleted, so a test that has closed the form asks isNull() before
    // it touches it.
    QPointer<TFrmEpharma> form;
};

// Follows the item entry alone: refusals that leave no trace, a registered item, its removal, and
// the detour through the product search.
TEST_F(PedidoEpharma, ItemEntryRefusesABadCodeOrQuantityBeforeWritingAndRegistersAMedicine)
{
    abrePedido();
    struct Caso
    {
        const char *texto;
        QString aviso;
    };
    // 789123 is in PRODUTOS, so it is refused for the code itself and not as an unknown product.
    // With a quantity in front, the message still names the code alone.
    const Caso recusas[] = {
        {"789123", QStringLiteral("789123: Código de Barras inválido!!!")},
        {"2*789123", QStringLiteral("789123: Código de Barras inválido!!!")},
        {"0*7891234567895", QStringLiteral("Quantidade não pode ser menor ou igual a zero!!!")},
        {"-1*7891234567895", QStringLiteral("Quantidade não pode ser menor ou igual a zero!!!")},
        {"0,000*7891234567895", QStringLiteral("Quantidade não pode ser menor ou igual a zero!!!")},
        {"X*7891234567895", QStringLiteral("Quantidade Inválida!!!")},
    };
    // Not even a coupon number is drawn for a refused item.
    const QString coo = QStringLiteral("SELECT GEN_ID(GEN_NUMEROCOO, 0) AS N FROM RDB$DATABASE");
    // GEN_ID with a step of 0 reads the generator without advancing it, so the check does not
    // disturb what it measures.
    const std::int64_t cooAntes = contagem(coo);
    for (const Caso &c : recusas) {
        limpaAvisos();
        lanca(QString::fromLatin1(c.texto));
        EXPECT_EQ(avisos(), QStringList{c.aviso}) << c.texto;
        EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 0) << c.texto;
        // The counter holds the number of the next item. It stays at 1 through the refusals, and
        // the first item accepted below gets ITEM 1.
        EXPECT_EQ(pdv->ContadorItem, 1) << c.texto;
        EXPECT_EQ(contagem(coo), cooAntes) << c.texto;
    }

    // "." is taken as the decimal comma; the item is the programme's.
    limpaAvisos();
    // The text means 2 units, not two thousand: 2.000 becomes 2,000. It is set whole and not typed
    // key by key, so the conversion cannot depend on key presses.
    lanca(QStringLiteral("2.000*7891234567895"));
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join(u'|').toStdString();
    const std::vector<fb::Row> rows =
        db.query(QStringLiteral("SELECT CODIGOPRODUTO, QUANTIDADE, VALORTOTAL, ITEM, QUANTIDADEEMBALAGEM, "
                                "QUANTIDADEDIARIA FROM AUXVENDAS WHERE CAIXA = ?"),
                 {std::int64_t(Caixa)});
    // An ASSERT, because the checks that follow index the first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("7891234567895"));
    EXPECT_EQ(rows[0].quantity(QStringLiteral("QUANTIDADE")), Quantity::parse(u"2"));
    EXPECT_EQ(rows[0].money(QStringLiteral("VALORTOTAL")), reais(u"24,68"));
    EXPECT_EQ(rows[0].integer(QStringLiteral("ITEM")), 1);
    // The packing and daily quantities are 1 here, independent of the 2 units ordered.
    EXPECT_EQ(rows[0].quantity(QStringLiteral("QUANTIDADEEMBALAGEM")), Quantity::parse(u"1"));
    EXPECT_EQ(rows[0].quantity(QStringLiteral("QUANTIDADEDIARIA")), Quantity::parse(u"1"));
    EXPECT_EQ(pdv->ContadorItem, 2);
    // 2 x 12,34 = 24,68, kept both as an amount and as the label's text.
    EXPECT_EQ(form->TotalPedido, reais(u"24,68"));
    EXPECT_EQ(form->Label7->text(), QStringLiteral("R$ 24,68"));
    EXPECT_TRUE(form->Edit1->text().isEmpty());

    // F5 takes it out again; the total follows.
    teclaNoPedido(Qt::Key_F5);
    EXPECT_EQ(textos().last(), QStringLiteral("Confirma a exclusão?"));
    EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 0);
    EXPECT_EQ(form->Label7->text(), QStringLiteral("R$ 0,00"));

    // A code of no product opens the sale screen's product search with it;
    // the product picked comes back after the quantity typed, into the
    // order's entry (the sale screen's entry keeps what it had).
    pdv->Edit1->setText(QStringLiteral("789100"));
    QStringList pesquisas;
    // Has to be set before the entry, because the search opens and is answered while lanca is
    // still inside its ENTER key. The ASSERT leaves only this lambda.
    outroFormulario = [&](QDialog &janela) {
        auto *pesquisa = qobject_cast<pos::TPesqProdutos *>(&janela);
        ASSERT_NE(pesquisa, nullptr) << janela.metaObject()->className();
        pesquisas << pesquisa->IB_IncSearch1->text();
        pesquisa->BitBtn1Click();
    };
    lanca(QStringLiteral("3*DIPI"));
    // Only the part after the asterisk is searched for; the quantity is held back and put in front
    // of the code picked.
    EXPECT_EQ(pesquisas, QStringList{QStringLiteral("DIPI")});
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("3*7891234567895"));
    EXPECT_EQ(pdv->Edit1->text(), QStringLiteral("789100"));
    EXPECT_EQ(form->focusWidget(), form->Edit1);
    // The search only fills the entry; a second ENTER registers the item.
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    // 3 x 12,34 = 37,02. The item taken out with F5 no longer counts.
    EXPECT_EQ(form->Label7->text(), QStringLiteral("R$ 37,02"));
    // Entering, removing and searching items are local; the programme is first asked by F12, F9 or
    // F10.
    EXPECT_TRUE(programa.requisicoes().empty());
}

// Spoils one thing at a time in an otherwise complete order, so that each message is tied to a
// single cause.
TEST_F(PedidoEpharma, F12ChecksTheOrderBeforeAskingTheProgramme)
{
    abrePedido();
    struct Caso
    {
        const char *nome;
        std::function<void()> prepara;
        QString aviso;
    };
    // Each step runs after the prescription and the item are in place. The last one empties the
    // agreement list and stands at the end, so no other case depends on that list being filled
    // again.
    const Caso casos[] = {
        {"sem medicamento", [] {}, QStringLiteral("Não foi lançado nenhum medicamento!!!")},
        {"UF invalida", [&] { form->Edit3->setText(QStringLiteral("XX")); }, QStringLiteral("Estado inválido!!!")},
        {"UF em branco", [&] { form->Edit3->clear(); }, QStringLiteral("Estado inválido!!!")},
        {"CRM em branco", [&] { form->Edit2->setText(QStringLiteral("  ")); },
         QStringLiteral("É obrigatório o preenchimento do CRM do médico!!!")},
        {"data invalida", [&] { form->MaskEdit2->setText(QStringLiteral("31/02/2026")); },
         QStringLiteral("Data Inválida!!!")},
        {"data vazia", [&] { form->MaskEdit2->clear(); }, QStringLiteral("Data Inválida!!!")},
        {"sem convenios", [&] { form->ComboBox1->clear(); },
         QStringLiteral("O e-Pharma não foi iniciado corretamente!!! Pressione ESC para sair e depois acesse "
                        "novamente!!!")},
    };
    for (const Caso &c : casos) {
        teclaNoPedido(Qt::Key_F2); // a new, valid prescription
        // SP is the state the constructor stored in PADRAO. Seeing it again after the cases that
        // wrote XX or cleared the field shows that F2 restores the defaults.
        EXPECT_EQ(form->Edit3->text(), QStringLiteral("SP"));
        EXPECT_EQ(form->MaskEdit2->text(), Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
        receita();
        // Compared as a string_view, since comparing two char pointers would compare addresses and
        // not the text.
        if (std::string_view(c.nome) != "sem medicamento")
            lanca(QStringLiteral("7890000000017"));
        c.prepara();
        // Emptied after the item was entered, so only the messages of F12 are compared.
        limpaAvisos();
        teclaNoPedido(Qt::Key_F12);
        EXPECT_EQ(avisos(), QStringList{c.aviso}) << c.nome;
        EXPECT_TRUE(form->Panel3->isHidden()) << c.nome;
    }
    // A refused order stops before any file is written and before any record is made.
    EXPECT_TRUE(programa.requisicoes().empty());
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM PREAUTORIZACAOFP")), 0);
}

// Takes one order from the item entry to the sale screen, with one product for each outcome:
// accepted, refused by the programme, and without quantity.
TEST_F(PedidoEpharma, AnAuthorisationRecordsOnlyTheAcceptedMedicinesAndEnterHandsItToTheSaleScreen)
{
    abrePedido();
    // The programme's answer per product: base, final, purchase, transfer
    // (cents) and the rejection code.
    struct Produto
    {
        const char *codigo;
        const char *quantidade; // typed; "0" is a work row left with no quantity
        const char *base, *final, *compra, *repasse, *rejeicao;
    };
    // Amounts are seven digits of cents: 0001234 is 12,34. Two blanks in the last field mean that
    // the programme did not reject the product.
    const Produto produtos[] = {
        {"7891234567895", "3", "0001234", "0000333", "0001001", "0000789", "  "}, // accepted
        {"7890000000017", "1", "0000500", "0000500", "0000400", "0000125", "R3"}, // refused by the programme
        {"7890000000024", "0", "0000333", "0000100", "0000200", "0000050", "  "}, // no quantity
    };
    // The answer to the query is a header line with the result, followed by one line per product,
    // added in the loop below.
    QByteArray consulta = RespondedorPbm::linha({{1, "000004OK"}}) + "\r\n";
    for (const Produto &p : produtos) {
        // The item entry refuses a zero quantity, so this row is put into the table directly. Item
        // 9 keeps clear of the numbers 1 and 2 given to the entered ones.
        if (std::string_view(p.quantidade) == "0")
            db.execute(QStringLiteral("INSERT INTO AUXVENDAS (CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE, "
                                      "VALORUNITARIO, SUBTOTAL, DESCONTO, VALORTOTAL) "
                                      "VALUES (?, 9, ?, 'VITAMINA', 0, 3.33, 0, 0, 0)"),
                       {std::int64_t(Caixa), QString::fromLatin1(p.codigo)});
        else
            lanca(QString::fromLatin1(p.quantidade) + u'*' + QString::fromLatin1(p.codigo));
        // Columns 16, 23, 30 and 44 hold base, final, purchase and transfer, and 52 the rejection
        // code; the order differs from the one in the product list only by what lies between them.
        consulta += RespondedorPbm::linha({{1, p.codigo}, {16, p.base}, {23, p.final}, {30, p.compra},
                                           {44, p.repasse}, {52, p.rejeicao}})
                    + "\r\n";
    }
    ASSERT_TRUE(avisos().isEmpty()) << avisos().join(u'|').toStdString();
    receita();
    // One F12 makes two exchanges, so two answers are queued: the order's first, then the query's.
    // Their delays of 2 and 3 pauses are below the limit of 5.
    programa.responde(aceitaPedido(), 2);
    programa.responde(consulta, 3);
    teclaNoPedido(Qt::Key_F12);
    ASSERT_TRUE(avisos().isEmpty()) << avisos().join(u'|').toStdString();
    ASSERT_FALSE(form->Panel3->isHidden());
    ASSERT_TRUE(form->autorizado());
    EXPECT_EQ(form->focusWidget(), form->Memo1);

    // Every product went out with the prescription.
    ASSERT_EQ(programa.requisicoes().size(), 2u);
    // Splitting at the line feed leaves the carriage return on each line and an empty last element
    // after the final break.
    const QList<QByteArray> pedido = programa.requisicoes().front().split('\n');
    ASSERT_EQ(pedido.size(), 5); // header, three products, the end
    // Skips the four digits of the request number and the two of the operation. What follows is
    // the card padded to 19 characters and the agreement padded to 12.
    EXPECT_EQ(pedido[0].mid(6, 31), QByteArray("6370001234         CONV01      "));
    // The six characters skipped before this are the prescription date, which changes with the day
    // of the run. The CRM is padded to 9.
    EXPECT_EQ(pedido[0].mid(43, 12), QByteArray("1" "12345    " "SP"));
    // The quantity is the two digits at offset 28, after the 13 of the code and 15 others, so 3
    // units read 03.
    EXPECT_EQ(pedido[1].left(13) + pedido[1].mid(28, 2), QByteArray("789123456789503"));
    // A product without quantity is still sent, as 00.
    EXPECT_EQ(pedido[3].left(13) + pedido[3].mid(28, 2), QByteArray("789000000002400"));

    const QString d = QStringLiteral("   ") + QString(90, u'-');
    // A product that is not accepted prints only its code and the reason, or a fixed text when it
    // has no rejection code. Its final price stays out of the total to receive, but its transfer
    // counts in the other total.
    const QStringList esperado = {
        d,
        QStringLiteral("   TRANSAÇÃO AUTORIZADA"),
        QString(),
        QStringLiteral("   AUTORIZAÇÃO: AUT000000077"),
        QStringLiteral("   TRANSAÇÃO: 0000321"),
        d,
        QStringLiteral("   7891234567895 - DIPIRONA"),
        QStringLiteral("   Quantidade    :        3"),
        QStringLiteral("   Valor Unit.   :    12,34"),
        QStringLiteral("   Subtotal      :    37,02"), // 3 x 12,34
        QStringLiteral("   Desconto      :     6,99"), // 37,02 - 3 x 10,01
        QStringLiteral("   Valor Total   :    30,03"),
        QString(),
        QStringLiteral("   Valor Receber :     9,99"), // 3 x 3,33
        QStringLiteral("   Valor Repasse :    23,67"), // 3 x 7,89
        d,
        QStringLiteral("   7890000000017 - AAS"),
        QStringLiteral("   Motivo: R3"),
        d,
        QStringLiteral("   7890000000024 - VITAMINA"),
        QStringLiteral("   Medicamento Rejeitado"),
        d,
        QStringLiteral("   Valor Total Receber:     9,99"),
        QStringLiteral("   Valor Total Repasse:    24,92"), // 23,67 + 1 x 1,25 + 0 x 0,50
        d,
    };
    EXPECT_EQ(memo(), esperado);

    // Only the accepted medicine is recorded, under the new request number.
    ASSERT_GT(form->Solicitacao, 0);
    const std::vector<fb::Row> rows = db.query(QStringLiteral(
        "SELECT SOLICITACAO, AUTORIZACAO, CODIGOPRODUTO, DESCRICAO, CPFPACIENTE, NOMEPACIENTE, CRM, ESTADOCRM, "
        "DATAPRESCRICAO, QUANTIDADE, QUANTIDADEINTEGRAL, QUANTIDADEDIARIA, VALORUNITARIOPACIENTE, "
        "VALORUNITARIOGOVERNO, USUARIOVENDEDOR, SENHAVENDEDOR FROM PREAUTORIZACAOFP"));
    ASSERT_EQ(rows.size(), 1u);
    const fb::Row &r = rows.front();
    EXPECT_EQ(r.integer(QStringLiteral("SOLICITACAO")), form->Solicitacao);
    EXPECT_EQ(r.text(QStringLiteral("AUTORIZACAO")), QStringLiteral("AUT000000077"));
    EXPECT_EQ(r.text(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("7891234567895"));
    EXPECT_EQ(r.text(QStringLiteral("DESCRICAO")), QStringLiteral("DIPIRONA"));
    EXPECT_EQ(r.text(QStringLiteral("CRM")), QStringLiteral("12345"));
    EXPECT_EQ(r.text(QStringLiteral("ESTADOCRM")), QStringLiteral("SP"));
    EXPECT_EQ(r.date(QStringLiteral("DATAPRESCRICAO")), Clock::today());
    EXPECT_EQ(r.quantity(QStringLiteral("QUANTIDADE")), Quantity::parse(u"3"));
    EXPECT_EQ(r.quantity(QStringLiteral("QUANTIDADEINTEGRAL")), Quantity::parse(u"3"));
    // The daily quantity is recorded as zero, although the item's row in AUXVENDAS has its own
    // value for it.
    EXPECT_EQ(r.quantity(QStringLiteral("QUANTIDADEDIARIA")), Quantity());
    // Both columns hold the amount for the whole quantity, whatever their names say: 3 x 3,33 =
    // 9,99 and 3 x 7,89 = 23,67.
    EXPECT_EQ(r.money(QStringLiteral("VALORUNITARIOPACIENTE")), reais(u"9,99"));
    EXPECT_EQ(r.money(QStringLiteral("VALORUNITARIOGOVERNO")), reais(u"23,67"));
    // Null and empty text are accepted alike in these columns.
    for (const char *vazia : {"CPFPACIENTE", "NOMEPACIENTE", "USUARIOVENDEDOR", "SENHAVENDEDOR"})
        EXPECT_EQ(r.text(QLatin1String(vazia)).value_or(QString()), QString()) << vazia;

    // While the answer shows, the order's keys do nothing.
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F9, Qt::Key_F12})
        teclaNoPedido(key);
    EXPECT_FALSE(form->Panel3->isHidden());
    // All three rows are there, the refused ones too: F5 took none out and F2 did not start a new
    // order.
    EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 3);
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join(u'|').toStdString();
    EXPECT_EQ(programa.requisicoes().size(), 2u);

    // ENTER accepts: the sale screen gets the request, marked as e-Pharma.
    const int solicitacao = form->Solicitacao;
    // The request number was copied first, because this key closes the form and may delete it.
    teclaNoPedido(Qt::Key_Return);
    // Deletion on close is deferred, so the form may still exist here; in that case its result
    // tells how it closed.
    EXPECT_TRUE(form.isNull() || form->result() == int(ModalResult::Ok));
    EXPECT_EQ(pdv->Edit1->text(), QString::number(solicitacao));
    EXPECT_TRUE(pdv->AutorizacaoPrograma);
    EXPECT_FALSE(pdv->Image3->isHidden());
    EXPECT_EQ(pdv->Image3->property("Tag").toInt(), 1);
    // The order's work rows went with it; its record stays.
    EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 0);
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM PREAUTORIZACAOFP")), 1);
}

// One order form goes through all the outcomes that must not authorise, so each step also shows
// that nothing of the step before is carried over.
TEST_F(PedidoEpharma, ABalanceOrAFailureIsNoAuthorisationAndTheClosingSaysHowItWent)
{
    abrePedido();
    receita();
    const QString semSaldo = QStringLiteral("Saldo: Tempo Limite Esgotado !");

    // F2 paints the answer green; a balance shown after it authorises nothing.
    teclaNoPedido(Qt::Key_F2);
    // The card is entered again because F2 began a new prescription.
    form->Edit5->setText(QStringLiteral("6370001234"));
    // The balance stands at column 48 as seven digits of cents: 0012345 is shown as 123,45.
    programa.responde(RespondedorPbm::linha({{1, "000070OK"}, {48, "0012345"}}));
    teclaNoPedido(Qt::Key_F9);
    ASSERT_FALSE(form->Panel3->isHidden());
    EXPECT_EQ(memo(), (QStringList{QStringLiteral("Consulta de Saldo"), QString(), QStringLiteral("Convênio: CONV01"),
                                   QStringLiteral("Cartão: 6370001234"), QStringLiteral("Saldo: 123,45")}));
    // The key that hands over an authorisation only closes the panel here: the form stays open and
    // the sale screen gets nothing.
    teclaNoPedido(Qt::Key_Return);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Panel3->isHidden());
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(form->focusWidget(), form->MaskEdit2);
    EXPECT_TRUE(pdv->Edit1->text().isEmpty());
    EXPECT_FALSE(pdv->AutorizacaoPrograma);
    EXPECT_TRUE(pdv->Image3->isHidden());

    // A balance that never comes: the component's own text.
    programa.naoResponde();
    // Repeats the balance query with a silent programme; the polls run out and the text of the
    // time-out takes the place of the amount.
    teclaNoPedido(Qt::Key_F9);
    EXPECT_EQ(memo().last(), semSaldo);
    // With the answer showing, ESC only leaves the answer; the form itself closes on ESC when no
    // answer is shown, as at the end of this test.
    teclaNoPedido(Qt::Key_Escape); // a new order
    EXPECT_TRUE(form->Panel3->isHidden());
    ASSERT_TRUE(form->isVisible());

    // A refusal shows the programme's text; a time-out after it, not that
    // text again.
    receita();
    form->Edit5->setText(QStringLiteral("6370001234"));
    lanca(QStringLiteral("7890000000017"));
    limpaAvisos();
    // The text of a refusal starts at column 9, right after the eight characters that end in NO.
    programa.responde(RespondedorPbm::linha({{1, "000001NO"}, {9, "CARTAO BLOQUEADO"}}));
    teclaNoPedido(Qt::Key_F12);
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("CARTAO BLOQUEADO")});
    limpaAvisos();
    programa.naoResponde();
    teclaNoPedido(Qt::Key_F12);
    // A silence brings no text from the programme, so the form falls back to its own message.
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Falha na Solicitação!!!")});
    // An authorisation whose query fails.
    limpaAvisos();
    // The order itself is accepted and only the query after it gets no answer. Without the query's
    // data nothing is recorded and autorizado() stays false.
    programa.responde(aceitaPedido());
    programa.naoResponde();
    teclaNoPedido(Qt::Key_F12);
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Falha na consulta da Pré-Autorização!!!")});
    EXPECT_TRUE(form->Panel3->isHidden());
    EXPECT_FALSE(form->autorizado());
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM PREAUTORIZACAOFP")), 0);
    // A quantity the programme cannot take is refused naming the product.
    limpaAvisos();
    teclaNoPedido(Qt::Key_F2);
    receita();
    // The item entry takes a fraction, but the request has just two digits for the quantity, so
    // the refusal comes only at F12.
    lanca(QStringLiteral("1,5*7890000000024"));
    teclaNoPedido(Qt::Key_F12);
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_TRUE(avisos().front().contains(QStringLiteral("7890000000024"))) << avisos().front().toStdString();
    // Two balance queries, the refused order, the one that timed out, and the accepted order with
    // its query make six.
    EXPECT_EQ(programa.requisicoes().size(), 6u); // none more
    // Nothing of a failed exchange is left for the next try.
    EXPECT_FALSE(QFile::exists(pasta.path(QStringLiteral("e-Pharma/ENV/Epharma.txt"))));
    EXPECT_FALSE(QFile::exists(pasta.path(QStringLiteral("e-Pharma/REC/Epharma.txt"))));

    // F10: asked first, then its outcome on the message panel.
    struct Fechamento
    {
        // No value stands for a programme that stays silent.
        std::optional<QByteArray> resposta;
        QString aviso;
    };
    // A refusal and a silence end in the same message; the text sent with the refusal is not
    // shown.
    const Fechamento fechamentos[] = {
        {RespondedorPbm::linha({{1, "000010OK"}}), QStringLiteral("Fechamento executado com sucesso!!!")},
        {RespondedorPbm::linha({{1, "000010NO"}, {9, "ERRO"}}),
         QStringLiteral("Falha na execução do fechamento!!! Repita o processo!!!")},
        {std::nullopt, QStringLiteral("Falha na execução do fechamento!!! Repita o processo!!!")},
    };
    for (const Fechamento &f : fechamentos) {
        limpaAvisos();
        if (f.resposta)
            programa.responde(*f.resposta);
        else
            programa.naoResponde();
        teclaNoPedido(Qt::Key_F10);
        // The question comes as a box and the outcome on the panel, so the two lists are compared
        // apart instead of through avisos.
        EXPECT_EQ(textos(), QStringList{QStringLiteral(
                                "Esta função somente deve ser executada ao final de cada dia!!! Deseja continuar?")});
        EXPECT_EQ(paineis, QStringList{f.aviso});
    }
    // The first four characters are the request number, which the test does not know, so they are
    // skipped.
    EXPECT_EQ(programa.requisicoes().back().mid(4), QByteArray("1020\r\n"));

    // ESC closes the order; the terminal's work rows go with it.
    teclaNoPedido(Qt::Key_Escape);
    EXPECT_TRUE(form.isNull() || form->result() == int(ModalResult::Cancel));
    EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 0);

    // The sale screen opens it by its class name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList abertos;
    // The handler has to close the form, or the modal call below would not return.
    outroFormulario = [&](QDialog &janela) {
        abertos << QString::fromLatin1(janela.metaObject()->className());
        QTest::keyClick(&janela, Qt::Key_Escape);
    };
    EXPECT_EQ(pdv->ChamaFormulario(QStringLiteral("TFrmEpharma"), ModoFormulario::Modal), ModalResult::Cancel);
    // The form is asked for by its bare name, while Qt reports the class with its namespaces.
    EXPECT_EQ(abertos, QStringList{QStringLiteral("dolvero::pos::TFrmEpharma")});
}

} // namespace
} // namespace dolvero::test
