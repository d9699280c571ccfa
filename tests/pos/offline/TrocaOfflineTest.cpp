// The start-up of a checkout whose server does not answer: the switch to the
// local copy, the sale screen on it, and the end when the server is back.

#include "pos/dados/TDatacliente.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/dialogos/TSenhaGerente.h"
#include "pos/principal/InicializaPDV.h"
#include "pos/menus/TFrmMenu.h"
#include "pos/dados/EspelhoXML.h"
#include "pos/offline/ModoOffline.h"
#include "pos/venda/TPDV.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/processo/Wait.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/pos/servicos/FakePinger.h"
#include "tests/pos/offline/LojaOffline.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace dolvero;
using namespace dolvero::pos;
using Resultado = InicializaPDV::Resultado;

namespace {

// The whole text of the message box when no copy opens. When a copy opens but its mirror cannot be
// loaded, it is only the first line, with a description after it.
const QString FalhaConexao = QStringLiteral("Falha na conexão com o servidor!!!");

// Values wider than the mirror's old fields: each must come back whole.
const QString ProdutoLongo = QString(180, u'X') + QStringLiteral("AÇÃO 200 CARACTERES!");
// 40 characters, some accented, so a cut field and a wrong encoding both show when it is read back
// from the copy.
const QString BandeiraLonga = QStringLiteral("CARTÃO DE CRÉDITO INTERNACIONAL BANDEIRA");

// One start of the checkout in the folder, with the message boxes answered
// and kept, the password prompts answered, the message panels kept and
// closed, and `antesDaSenha` run when the operator's password is asked.
class Partida
{
public:
    // The server is silent from the start; a test sets pinger.answers to true when the server is
    // to come back. The shop is kept by reference and must outlive this object.
    explicit Partida(test::LojaOffline &loja) : loja_(loja) { pinger.answers = false; }
    // Ends the checkout while the answerers below still work. Members are destroyed in reverse
    // order, so without this reset `respostas` and `mensagens` would go before `inicio`, and a
    // form shown while it closes would have nobody to answer it.
    ~Partida()
    {
        inicio.reset();
        QCoreApplication::processEvents();
    }

    // Runs the start-up to its result. The forms it shows on the way are answered by `respostas`
    // from inside run(), so `antesDaSenha` and `menu` must be set before the step that needs them.
    Resultado inicia()
    {
        inicio = std::make_unique<InicializaPDV>(loja_.pasta());
        // Set before run(), which pings the server to decide between it and the local copy.
        inicio->setPinger(&pinger);
        const Resultado resultado = inicio->run();
        // FormShow runs once the window is up.
        QCoreApplication::processEvents();
        // The second pass handles the events that were posted while the first was running.
        QCoreApplication::processEvents();
        return resultado;
    }

    // Dereferences without a check: use it only after inicia() has returned TelaDeVenda. The data
    // module, in contrast, is also read after a start that ended in Login or Encerrado.
    TPDV &pdv() { return *inicio->pdv(); }
    TDatacliente &dm() { return *inicio->datacliente(); }

    // Sends the key to the widget that has the focus, as a real keyboard would, or to the sale
    // screen when none has it. The effect of a key therefore depends on the keys sent before it.
    void tecla(Qt::Key tecla)
    {
        QWidget *alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &pdv();
        QTest::keyClick(alvo, tecla);
    }

    // A cash sale of one item typed by keys, paid with the exact amount.
    void vendaEmDinheiro(const QString &codigo, const QString &valor)
    {
        tecla(Qt::Key_Return);
        // A failure here leaves only this helper; the calling test goes on and fails at its own
        // counts.
        ASSERT_TRUE(pdv().paginaMostrada(TPDV::PaginaItens));
        QTest::keyClicks(pdv().Edit1, codigo);
        QTest::keyClick(pdv().Edit1, Qt::Key_Return);
        tecla(Qt::Key_F12);
        tecla(Qt::Key_F2);
        // Selects what the field already shows, so that the typed amount replaces it instead of
        // being added to it.
        pdv().hhfCurrencyEdit1->selectAll();
        QTest::keyClicks(pdv().hhfCurrencyEdit1, valor);
        // Each Enter goes to whatever has the focus by then, so the three can land on different
        // widgets as the sale moves on to its end.
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    test::FakePinger pinger;
    // Null until inicia(). It holds a pointer to `pinger`, so it must not outlive it.
    std::unique_ptr<InicializaPDV> inicio;
    test::MessageRecorder mensagens;
    QStringList paineis;
    // Runs inside inicia(), before the password is typed: the moment when the local copy is in
    // place but the sale screen has not yet cleared the work rows.
    std::function<void()> antesDaSenha;
    // Optional: while it is unset, a menu that opens counts as an unexpected form and fails the
    // test.
    std::function<void(TFrmMenu &)> menu;
    Wait::Instant pausas;
    // Message boxes go to the recorder and the other forms to this function, which picks the
    // answer by the form's class. It is declared after the members it uses, so they exist before a
    // form can reach it.
    DialogHost::ScopedAnswers respostas{mensagens.answerer(), [this](QDialog &form) {
        if (auto *senha = qobject_cast<TSenhaGerente *>(&form)) {
            // Only the operator's prompt triggers the hook; a manager's prompt later in the run
            // does not repeat its checks.
            if (antesDaSenha && senha->modo() == TSenhaGerente::Modo::Operador)
                antesDaSenha();
            QTest::keyClicks(senha->Edit1, senha->modo() == TSenhaGerente::Modo::Operador ? QStringLiteral("op99")
                                                                                          : QStringLiteral("Gerente1"));
            QTest::keyClick(senha->Edit1, Qt::Key_Return);
        } else if (auto *painel = qobject_cast<TFrmMensagem *>(&form)) {
            // The text is kept before Enter closes the panel, so tests can compare the panels in
            // the order they appeared.
            paineis << painel->mensagem();
            QTest::keyClick(painel, Qt::Key_Return);
        } else if (auto *m = qobject_cast<TFrmMenu *>(&form); m && menu) {
            menu(*m);
        } else {
            ADD_FAILURE() << "unexpected form " << form.metaObject()->className();
        }
    }};

private:
    test::LojaOffline &loja_;
};

// The terminal's open work on the server: three items, a cheque, a card and
// two instalments, and its mirror written as the checkout writes it.
void trabalhoNoServidor(test::LojaOffline &loja)
{
    // Empties the work tables first, so that a second call in the same test leaves the same rows
    // instead of doubling them.
    for (const char *tabela : {"AUXVENDAS", "AUXCHEQUES", "AUXCARTAO", "AUXPARCELAMENTO"})
        loja.db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
    // Amounts are given as digits without a point, and the scale places it: for item 1, quantity
    // 2000 at scale 3 is 2.000, unit price 100000 at scale 4 is 10.0000, and total 2000 at scale 2
    // is 20.00. The total also serves as the subtotal, since the discount is 0.
    const auto item = [&](int numero, const QString &codigo, const QString &produto, const char *quantidade,
                          const char *unitario, const char *total, const QString &unidade, const QString &tributacao) {
        // Keys start at 9001, far above those the local copy gives out, so a key carried over from
        // the server can be recognised there.
        loja.db().execute(
            QStringLiteral("INSERT INTO AUXVENDAS (SEQUENCIAL, CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE, "
                           "VALORUNITARIO, SUBTOTAL, DESCONTO, VALORTOTAL, TRIBUTACAO, DATA) "
                           "VALUES (?, 7, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
            {std::int64_t(9000 + numero), std::int64_t(numero), codigo, produto, unidade, fb::Numeric{std::int64_t(QByteArray(quantidade).toLongLong()), 3},
             fb::Numeric{QByteArray(unitario).toLongLong(), 4}, fb::Numeric{QByteArray(total).toLongLong(), 2},
             fb::Numeric{QByteArray(total).toLongLong(), 2}, tributacao, QDate(2024, 5, 10)});
    };
    item(1, QStringLiteral("789100"), ProdutoLongo, "2000", "100000", "2000", QStringLiteral("FRASCO"),
         QStringLiteral("Substituição Tributária ICMS 1"));
    item(2, QStringLiteral("7891000100103"), QStringLiteral("DIPIRONA 500 MG"), "1000", "123500", "1235",
         QStringLiteral("UN"), QStringLiteral("Isenta"));
    // Repeats the code of item 1 under another name and with a fractional quantity: 1.500 at
    // 10.0000 makes 15.00.
    item(3, QStringLiteral("789100"), QStringLiteral("VITAMINA C 1G"), "1500", "100000", "1500", QStringLiteral("CX"),
         QStringLiteral("Isenta"));
    loja.db().execute(QStringLiteral("INSERT INTO AUXCHEQUES (CAIXA, BANCO, AGENCIA, CONTA, CHEQUENUM, VALOR, CPF, "
                                     "CHEQUEPARA) VALUES (7, '001', '1234-5', '98765-0', '000123', 20.5, "
                                     "'123.456.789-09', '2024-06-10')"));
    loja.db().execute(QStringLiteral("INSERT INTO AUXCARTAO (CAIXA, BANDEIRA, NSU, VALORTOTAL) VALUES (7, ?, '778899', 5)"),
                      {BandeiraLonga});
    for (const QDate vencimento : {QDate(2024, 6, 10), QDate(2024, 7, 10)})
        loja.db().execute(QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES (7, ?, 10.1)"),
                          {vencimento});

    // A data module of its own, gone when this function returns, so the checkout started later
    // shares nothing with it but the files and the database.
    TDatacliente dm(loja.pasta());
    loja.db().connect(dm);
    dm.defineTerminal(Terminal::deNumero(7));
    // The queries are opened for terminal 7 before the mirrors are written, because the calls
    // below receive only the data module and a code and take the rows from it.
    for (Consulta *c : {&dm.TBAuxVendas, &dm.TBAuxCheques, &dm.TBAuxCartao, &dm.TBAuxParc}) {
        c->parametro(QStringLiteral("CAIXA"), std::int64_t(7));
        c->abre();
    }
    dm.TBSessaoCaixa.parametro(QStringLiteral("TERMINAL"), std::int64_t(7));
    dm.TBSessaoCaixa.abre();
    GravaEspelhoXML(dm, EspelhoTrabalho);
    GravaEspelhoXML(dm, EspelhoSessao);
}

// The query must name its count N and return a row: the first row and its value are used without a
// check. `arquivo` is a name inside the shop's folder, not a full path.
std::int64_t conta(const test::LojaOffline &loja, const QString &arquivo, const QString &sql)
{
    return *loja.consultaArquivo(arquivo, sql).front().integer(QStringLiteral("N"));
}

} // namespace

// Follows one checkout through its whole offline life. The loaded copy is checked from inside the
// start, at the password prompt; the cleared work rows, the refused routines and the two sales are
// checked after it.
TEST(TrocaOffline, FirstSwitchLoadsTheMirrorIntoTheCopyAndTheCheckoutSellsOfflineUntilTheServerAnswers)
{
    test::LojaOffline loja;
    // The server's numbering at the switch.
    loja.db().execute(QStringLiteral("INSERT INTO VENDAS (VENDA, CODIGOPRODUTO, QUANTIDADE) VALUES (41, '789100', 1)"));
    // The last sale, reinforcement and withdrawal have different numbers (41, 12 and 9), so that
    // one stored in the wrong column of INDICESOFFLINE shows.
    loja.db().execute(QStringLiteral("INSERT INTO REFORCO (OPERACAO, VALOR, TERMINAL, IDSESSAO) VALUES (12, 5, 7, 1)"));
    loja.db().execute(QStringLiteral("INSERT INTO RETIRADAS (OPERACAO, VALOR, TERMINAL, IDSESSAO) VALUES (9, 5, 7, 1)"));
    // The copy was made before this sale began.
    loja.restauraCopia();
    // Must come after the copy is made: these rows are then missing from it and can reach it only
    // through the mirror files.
    trabalhoNoServidor(loja);

    Partida partida(loja);
    bool viuASenha = false;
    // Runs in the middle of inicia(). An ASSERT in here leaves only this function, and `viuASenha`
    // proves afterwards that it was entered at all.
    partida.antesDaSenha = [&] {
        viuASenha = true;
        // The switch renames the fresh copy, so the old name is gone as soon as the active one
        // exists.
        EXPECT_FALSE(QFile::exists(loja.pasta() + BDOffline));
        EXPECT_TRUE(QFile::exists(loja.pasta() + BDOfflineAtivo));
        const std::vector<fb::Row> itens = loja.consultaArquivo(
            BDOfflineAtivo, QStringLiteral("SELECT SEQUENCIAL, ITEM, PRODUTO, UNIDADE, TRIBUTACAO, QUANTIDADE, VALORUNITARIO, "
                                           "VALORTOTAL, DATA FROM AUXVENDAS WHERE CAIXA = 7 ORDER BY ITEM"));
        ASSERT_EQ(itens.size(), 3u);
        for (const fb::Row &linha : itens)
            EXPECT_LT(*linha.integer(QStringLiteral("SEQUENCIAL")), 9000); // the copy's own keys, not the server's
        EXPECT_EQ(itens[0].string(QStringLiteral("PRODUTO")), ProdutoLongo);
        EXPECT_EQ(itens[0].string(QStringLiteral("UNIDADE")), QStringLiteral("FRASCO"));
        EXPECT_EQ(itens[0].string(QStringLiteral("TRIBUTACAO")), QStringLiteral("Substituição Tributária ICMS 1"));
        // Stored as 123500 with four decimals, that is 12.3500.
        EXPECT_EQ(itens[1].money(QStringLiteral("VALORUNITARIO")), Money::parse(u"12,35"));
        EXPECT_EQ(itens[2].quantity(QStringLiteral("QUANTIDADE")), Quantity::parse(u"1,5"));
        EXPECT_EQ(itens[2].date(QStringLiteral("DATA")), QDate(2024, 5, 10));
        const fb::Row cheque = loja.consultaArquivo(BDOfflineAtivo, QStringLiteral("SELECT * FROM AUXCHEQUES")).at(0);
        EXPECT_EQ(cheque.string(QStringLiteral("CPF")), QStringLiteral("123.456.789-09"));
        EXPECT_EQ(cheque.money(QStringLiteral("VALOR")), Money::parse(u"20,5"));
        EXPECT_EQ(cheque.date(QStringLiteral("CHEQUEPARA")), QDate(2024, 6, 10));
        EXPECT_EQ(loja.consultaArquivo(BDOfflineAtivo, QStringLiteral("SELECT BANDEIRA FROM AUXCARTAO"))
                      .at(0)
                      .string(QStringLiteral("BANDEIRA")),
                  BandeiraLonga);
        EXPECT_EQ(conta(loja, BDOfflineAtivo, QStringLiteral("SELECT COUNT(*) AS N FROM AUXPARCELAMENTO WHERE CAIXA = 7")), 2);
        const std::vector<fb::Row> sessoes = loja.consultaArquivo(
            BDOfflineAtivo, QStringLiteral("SELECT IDSESSAO, OPERADOR, TROCOINICIAL, FECHAMENTO FROM SESSAOCAIXA"));
        ASSERT_EQ(sessoes.size(), 1u);
        EXPECT_EQ(sessoes[0].integer(QStringLiteral("OPERADOR")), 501);
        // Still open, which is why this start goes on to the sale screen; a closed session leads
        // to the login instead.
        EXPECT_TRUE(sessoes[0].isNull(QStringLiteral("FECHAMENTO")));
        const std::vector<fb::Row> indices = loja.consultaArquivo(BDOfflineAtivo, QStringLiteral("SELECT * FROM INDICESOFFLINE"));
        ASSERT_EQ(indices.size(), 1u);
        EXPECT_EQ(indices[0].integer(QStringLiteral("CODIGOVENDA")), 41);
        EXPECT_GT(*indices[0].integer(QStringLiteral("SESSAOCAIXA")), 0);
        EXPECT_EQ(indices[0].integer(QStringLiteral("REFORCO")), 12);
        EXPECT_EQ(indices[0].integer(QStringLiteral("RETIRADA")), 9);
        EXPECT_EQ(indices[0].integer(QStringLiteral("PAFMOV1")), 0);
    };
    ASSERT_EQ(partida.inicia(), Resultado::TelaDeVenda) << partida.mensagens.texts().join(u'|').toStdString();
    // Without this, a start that never asked for the password would skip all the checks above
    // unnoticed.
    EXPECT_TRUE(viuASenha);
    EXPECT_TRUE(partida.mensagens.texts().isEmpty()) << partida.mensagens.texts().join(u'|').toStdString();
    // One ping, to the server named in the configuration, is enough to decide for the local copy.
    EXPECT_EQ(partida.pinger.calls, (std::vector<std::pair<QString, int>>{{QStringLiteral("servidor.invalid"), 5000}}));
    TDatacliente &dm = partida.dm();
    EXPECT_TRUE(dm.ModoOffline);
    EXPECT_EQ(dm.ParametrosIBDolvero.path, loja.pasta() + BDOfflineAtivo);

    // The sale screen cleared the work rows, and shows where it runs.
    EXPECT_EQ(conta(loja, BDOfflineAtivo, QStringLiteral("SELECT COUNT(*) AS N FROM AUXVENDAS")), 0);
    EXPECT_EQ(conta(loja, BDOfflineAtivo, QStringLiteral("SELECT COUNT(*) AS N FROM AUXCHEQUES")), 0);
    TPDV &pdv = partida.pdv();
    EXPECT_EQ(pdv.LblOnLine->text(), QStringLiteral("Off-Line"));
    EXPECT_FALSE(pdv.ImgOffLine->isHidden());
    EXPECT_TRUE(pdv.ImgOnLine->isHidden());

    // Routines that need the server are refused.
    partida.menu = [](TFrmMenu &menu) {
        // The refused routine leaves the menu open, so Escape is needed to close it and let the
        // keys below go on.
        test::pressKey(menu, Qt::Key_F3);
        test::pressKey(menu, Qt::Key_Escape);
    };
    partida.tecla(Qt::Key_F2);
    partida.tecla(Qt::Key_Return);
    partida.tecla(Qt::Key_F8);
    partida.tecla(Qt::Key_Escape);
    EXPECT_EQ(partida.paineis, (QStringList{RotinaOffline, RotinaOffline}));
    // Emptied so that the check after the sale sees only panels which the sale itself caused.
    partida.paineis.clear();

    // A cash sale is recorded in the local copy, and nothing on the server.
    partida.pinger.answers = false;
    partida.vendaEmDinheiro(QStringLiteral("789100"), QStringLiteral("10"));
    // Sale 41 came along with the copy, so it is left out of the count.
    EXPECT_EQ(conta(loja, BDOfflineAtivo, QStringLiteral("SELECT COUNT(*) AS N FROM VENDAS WHERE VENDA <> 41")), 1);
    // The one row is sale 41, inserted at the start of the test.
    EXPECT_EQ(*loja.db().query(QStringLiteral("SELECT COUNT(*) AS N FROM VENDAS")).front().integer(QStringLiteral("N")), 1);
    EXPECT_TRUE(partida.paineis.isEmpty()) << partida.paineis.join(u'|').toStdString();
    ASSERT_NE(partida.inicio->pdv(), nullptr);
    EXPECT_TRUE(pdv.isVisible());

    // After the next sale the server answers: the program ends.
    partida.pinger.answers = true;
    // Forgets the earlier pings, so that the list compared below holds only those of the next
    // sale.
    partida.pinger.calls.clear();
    // The sale screen may be destroyed when the program ends; this pointer then becomes null,
    // while the reference `pdv` would dangle.
    QPointer<TPDV> tela(&pdv);
    partida.vendaEmDinheiro(QStringLiteral("7891000100103"), QStringLiteral("12,35"));
    EXPECT_EQ(partida.paineis, QStringList{ConexaoRestabelecida});
    EXPECT_EQ(partida.pinger.calls, (std::vector<std::pair<QString, int>>{{QStringLiteral("servidor.invalid"), 5000}}));
    // Either outcome counts as ended: the screen destroyed, or still there but hidden.
    EXPECT_TRUE(!tela || !tela->isVisible());
    // Counts distinct sale numbers, since a sale has a row for each item. The second sale is
    // included: it was recorded although the program ended after it.
    EXPECT_EQ(conta(loja, BDOfflineAtivo, QStringLiteral("SELECT COUNT(DISTINCT VENDA) AS N FROM VENDAS WHERE VENDA <> 41")), 2);
}

TEST(TrocaOffline, AnActiveCopyIsKeptWithItsSalesAndIndicesAndNoMirrorIsLoaded)
{
    test::LojaOffline loja;
    loja.restauraCopia();
    trabalhoNoServidor(loja);
    {
        // In a block of its own, so that the first checkout is closed before its database is read
        // and the second one starts.
        Partida primeira(loja);
        ASSERT_EQ(primeira.inicia(), Resultado::TelaDeVenda);
        primeira.vendaEmDinheiro(QStringLiteral("789100"), QStringLiteral("10"));
    }
    const std::vector<fb::Row> indices = loja.consultaArquivo(BDOfflineAtivo, QStringLiteral("SELECT * FROM INDICESOFFLINE"));
    ASSERT_EQ(indices.size(), 1u);

    // A fresh copy arrives beside the active one, and the mirror holds items.
    loja.restauraCopia();
    // The first checkout's mirror is replaced by one with three items, so loading it by mistake
    // would show as rows in AUXVENDAS.
    trabalhoNoServidor(loja);
    Partida segunda(loja);
    segunda.antesDaSenha = [&] {
        // Zero at the password prompt, before this start's sale screen could have cleared
        // anything: the rows were never loaded.
        EXPECT_EQ(conta(loja, BDOfflineAtivo, QStringLiteral("SELECT COUNT(*) AS N FROM AUXVENDAS")), 0);
    };
    ASSERT_EQ(segunda.inicia(), Resultado::TelaDeVenda);
    EXPECT_TRUE(segunda.dm().ModoOffline);
    EXPECT_TRUE(QFile::exists(loja.pasta() + BDOffline));
    EXPECT_EQ(conta(loja, BDOfflineAtivo, QStringLiteral("SELECT COUNT(DISTINCT VENDA) AS N FROM VENDAS")), 1);
    const std::vector<fb::Row> depois = loja.consultaArquivo(BDOfflineAtivo, QStringLiteral("SELECT * FROM INDICESOFFLINE"));
    ASSERT_EQ(depois.size(), 1u);
    // Compares the whole row: the keys noted at the first switch must stay, although a sale has
    // been recorded since.
    EXPECT_EQ(depois[0].values(), indices[0].values());
    // The fresh copy was only tested.
    EXPECT_EQ(conta(loja, BDOffline, QStringLiteral("SELECT COUNT(*) AS N FROM INDICESOFFLINE")), 0);
}

TEST(TrocaOffline, AClosedSessionInTheMirrorIsLoadedClosedAndTheLoginFollows)
{
    test::LojaOffline loja;
    loja.restauraCopia();
    // Has milliseconds, so a mirror that kept only whole seconds would fail the comparison at the
    // end.
    const QDateTime fechamento(QDate(2024, 5, 10), QTime(18, 30, 15, 250));
    loja.db().execute(QStringLiteral("UPDATE SESSAOCAIXA SET FECHAMENTO = ?"), {fechamento});
    {
        TDatacliente dm(loja.pasta());
        loja.db().connect(dm);
        const fb::Row sessao = loja.db().query(QStringLiteral("SELECT TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO, TROCOINICIAL, "
                                                              "OPERADOR FROM SESSAOCAIXA")).front();
        // Hands over the session's row directly, so the session query of this data module need not
        // be opened.
        GravaEspelhoXML(dm, EspelhoSessao, &sessao);
    }
    Partida partida(loja);
    // No sale screen exists after this result, so pdv() must not be used here.
    ASSERT_EQ(partida.inicia(), Resultado::Login) << partida.mensagens.texts().join(u'|').toStdString();
    EXPECT_TRUE(partida.dm().ModoOffline);
    const std::vector<fb::Row> sessoes =
        loja.consultaArquivo(BDOfflineAtivo, QStringLiteral("SELECT IDSESSAO, FECHAMENTO FROM SESSAOCAIXA"));
    ASSERT_EQ(sessoes.size(), 1u);
    EXPECT_EQ(fb::toDateTime(sessoes[0][QStringLiteral("FECHAMENTO")]), fechamento);
}

TEST(TrocaOffline, WithoutACopyThatOpensTheStartEndsWithTheConnectionFailure)
{
    struct Caso
    {
        const char *nome;
        std::function<void(test::LojaOffline &)> prepara;
        // True where the copy itself opens and a mirror file is at fault: the message then also
        // describes the error, and the copy's bytes are not compared.
        bool comDescricao;
    };
    const Caso casos[] = {
        {"sem copia", [](test::LojaOffline &) {}, false},
        {"copia que nao abre", [](test::LojaOffline &l) { test::writeBytes(l.pasta() + BDOffline, "nao e um banco"); },
         false},
        {"copia ativa que nao abre",
         [](test::LojaOffline &l) { test::writeBytes(l.pasta() + BDOfflineAtivo, "nao e um banco"); }, false},
        {"espelho ilegivel",
         [](test::LojaOffline &l) {
             l.restauraCopia();
             // Cut off inside a row, with neither element closed.
             test::writeBytes(l.pasta() + QStringLiteral("AUXVENDAS.XML"), "<ESPELHO TABELA=\"AUXVENDAS\"><LINHA>");
         },
         true},
        {"espelho com valor invalido",
         [](test::LojaOffline &l) {
             l.restauraCopia();
             // Well-formed XML this time; what is refused is the value, written with a decimal
             // comma.
             test::writeBytes(l.pasta() + QStringLiteral("AUXCHEQUES.XML"),
                              "<ESPELHO TABELA=\"AUXCHEQUES\"><LINHA><VALOR>1,5</VALOR></LINHA></ESPELHO>");
         },
         true},
    };
    for (const Caso &c : casos) {
        // A new shop for each case, so no file of one case is found by the next.
        test::LojaOffline loja;
        c.prepara(loja);
        const QByteArray copiaAntes = test::readBytes(loja.pasta() + BDOffline);
        const QByteArray ativaAntes = test::readBytes(loja.pasta() + BDOfflineAtivo);
        Partida partida(loja);
        EXPECT_EQ(partida.inicia(), Resultado::Encerrado) << c.nome;
        const QStringList textos = partida.mensagens.texts();
        // Guards textos[0] below. Being an ASSERT, it ends the whole test, including the cases
        // still to come.
        ASSERT_EQ(textos.size(), 1) << c.nome;
        if (c.comDescricao)
            EXPECT_TRUE(textos[0].startsWith(FalhaConexao + QStringLiteral("\nDescrição do erro: O arquivo ")))
                << textos[0].toStdString();
        else
            EXPECT_EQ(textos[0], FalhaConexao) << c.nome;
        EXPECT_FALSE(partida.dm().Conectado()) << c.nome;
        EXPECT_FALSE(partida.dm().ModoOffline) << c.nome;
        // Where there was no active copy before, none may be left behind: a fresh copy renamed
        // before its mirror was loaded would show here, and the next start would take it for a
        // finished switch.
        EXPECT_EQ(test::readBytes(loja.pasta() + BDOfflineAtivo), ativaAntes) << c.nome;
        // A copy that could not be loaded is left as it was, to be tried again.
        if (c.comDescricao)
            EXPECT_EQ(conta(loja, BDOffline, QStringLiteral("SELECT COUNT(*) AS N FROM INDICESOFFLINE")), 0) << c.nome;
        else
            EXPECT_EQ(test::readBytes(loja.pasta() + BDOffline), copiaAntes) << c.nome;
    }
}
