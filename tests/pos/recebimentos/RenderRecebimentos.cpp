// Pictures of the receipt window for the README: a customer's debt loaded,
// and its detailed statement, rendered offscreen from the real window over a
// test shop.
//
//     build/tests/pos/recebimentos/render_recebimentos docs

#include "common/processo/Clock.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "pos/recebimentos/TRecebimentos.h"
#include "tests/pos/venda/CaixaDeTeste.h"
#include "tests/support/Retrato.h"

#include <QLineEdit>
#include <QTest>

#include <cstdio>

using namespace dolvero;

// Fills a test shop with one customer's credit sales and their installments, opens the real
// receipt window over it and drives it by keystrokes. The rows go in first, then the window loads
// the customer found by name and is saved, then F6 leads to the second picture. The exit code is 0
// only when both pictures are saved.
int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);
    // Holds the time at 15/05/2024 10:42:07 for the whole run, so which installments are overdue
    // does not depend on the day the program is run.
    const Clock::Fixed relogio(QDateTime(QDate(2024, 5, 15), QTime(10, 42, 7)));

    test::CaixaDeTeste caixa;
    test::ShopDatabase &db = caixa.db;
    db.execute(QStringLiteral("UPDATE PADRAO SET TIPOMULTA = 'Multa com Juros Mensais', JUROS = 3, MORA = 0.1, "
                              "TOLERANCIA = 5, NOME = 'DROGARIA PAINEIRA', ENDERECO = 'RUA DAS ACACIAS, 120', "
                              "TELEFONE = '(11)3333-0000', BAIRRO = 'CENTRO', CIDADE = 'SAO PAULO', ESTADO = 'SP', "
                              "CEP = '01001-000'"));
    // The settings row was changed by direct SQL, so the data module's TBPadrao is refreshed
    // before the window is built on it.
    caixa.dm.TBPadrao.atualiza();
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, 'MARIA DA SILVA')"));
    // Shares the prefix MARIA with customer 12, but the text typed below, "MARIA DA", fits only
    // the first name.
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (13, 'MARIANA COSTA')"));
    // Each item belongs to customer 12 and has no discount, so the same total fills both SUBTOTAL
    // and PRECOTOTAL.
    const auto item = [&](int venda, const QDate &dia, const char *produto, const char *qtde, const char *unit,
                          const char *total) {
        db.execute(QStringLiteral("INSERT INTO VENDAS (VENDA, DATA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOUNITARIO, "
                                  "SUBTOTAL, DESCONTO, PRECOTOTAL, CODIGOCLIENTE, NATUREZA) VALUES (?, ?, 'X', ?, ?, ?, "
                                  "?, 0, ?, 12, 'Prazo')"),
                   {std::int64_t(venda), dia, QString::fromLatin1(produto), QString::fromLatin1(qtde),
                    QString::fromLatin1(unit), QString::fromLatin1(total), QString::fromLatin1(total)});
    };
    // Sale 100 adds up to 9.98 + 32.90 = 42.88, which is its two installments of 21.44 below.
    item(100, QDate(2024, 3, 28), "DIPIRONA SODICA 500MG 10 CPR", "2", "4.99", "9.98");
    item(100, QDate(2024, 3, 28), "AMOXICILINA 500MG 21 CAPS", "1", "32.90", "32.90");
    item(104, QDate(2024, 4, 22), "PROTETOR SOLAR FPS 50 120ML", "1", "59.90", "59.90");
    // An installment starts wholly unpaid: the value is also the remaining amount, with nothing
    // paid and no fine stored.
    const auto parcela = [&](int venda, const QDate &venc, const char *descricao, const char *valor) {
        db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, VALOR, "
                                  "VALORPAGO, VALORRESTANTE, MULTA) VALUES (12, ?, ?, ?, ?, 0, ?, 0)"),
                   {std::int64_t(venda), QString::fromLatin1(descricao), venc, QString::fromLatin1(valor),
                    QString::fromLatin1(valor)});
    };
    // Against the fixed date this one is 17 days overdue, beyond the TOLERANCIA of 5, while the
    // other two fall due later.
    parcela(100, QDate(2024, 4, 28), "VENDA 100 - PARCELA 1/2", "21.44");
    parcela(100, QDate(2024, 5, 28), "VENDA 100 - PARCELA 2/2", "21.44");
    parcela(104, QDate(2024, 5, 22), "VENDA 104 - PARCELA 1/1", "59.90");

    // Messages get their first button as the answer, so none waits for a user; the guard must
    // outlive the window's use.
    DialogHost::ScopedAnswers respostas([](const MessageRequest &pedido) { return pedido.buttons.front(); },
                                        [](QDialog &) {});
    pos::TRecebimentos janela(caixa.dm);
    janela.show();
    janela.activateWindow();
    // Losing activation costs only the focus in the picture, so it warns and carries on.
    if (!QTest::qWaitForWindowActive(&janela))
        std::fprintf(stderr, "the window did not become active: the amount shows no focus\n");
    QTest::keyClicks(janela.IB_SearchEdit1, QStringLiteral("MARIA DA"));
    QTest::keyClick(janela.IB_SearchEdit1, Qt::Key_Return);
    if (!retrato.grava(janela, QStringLiteral("recebimentos.png")))
        return 1;
    janela.resize(880, 560);
    QTest::keyClick(janela.hhfCurrencyEdit2, Qt::Key_F6);
    return retrato.grava(janela, QStringLiteral("recebimentos-demonstrativo.png")) ? 0 : 1;
}
