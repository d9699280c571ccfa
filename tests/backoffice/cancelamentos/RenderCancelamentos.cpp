// The picture of the credit-sale cancellation for the README, rendered
// offscreen from the real window, at the size it opens with, over a test
// shop: a customer's credit sales and the items of the newest.
//
//     build/tests/backoffice/cancelamentos/render_cancelamentos docs

#include "backoffice/cancelamentos/PesquisaCliente.h"
#include "backoffice/cancelamentos/TCancelaVendaPrazo.h"
#include "backoffice/dados/TDatacliente.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"

#include <QLineEdit>
#include <QTest>

using namespace dolvero;

// The sales are all in the database before the data module connects and the window opens. The exit
// status is 0 only when the picture was saved.
int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);
    test::ShopDatabase db;
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME) VALUES (7, 'CARLA MENDES')"));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CIC) VALUES (12, 'MARIA APARECIDA DA SILVA',"
                              " '529.982.247-25')"));
    struct Item
    {
        std::int64_t venda;
        const char *data, *hora, *codigo, *produto;
        std::int64_t milesimos, unitario, desconto; // quantity in thousandths, money in cents
    };
    // Three lines make up sale 812 and two make up sale 801. Lines of one sale repeat its date and
    // time, since each VENDAS row carries them itself.
    const Item itens[] = {
        {812, "2026-03-10", "10:42:05", "7896004700014", "DIPIRONA SODICA 500MG 10 CPR", 2000, 499, 0},
        {812, "2026-03-10", "10:42:05", "7891058017392", "AMOXICILINA 500MG 21 CAPS", 1000, 3290, 329},
        {812, "2026-03-10", "10:42:05", "7896422507455", "SORO FISIOLOGICO 0,9% 500ML", 3000, 645, 0},
        {801, "2026-02-27", "17:15:48", "7896004700014", "DIPIRONA SODICA 500MG 10 CPR", 1000, 499, 0},
        {801, "2026-02-27", "17:15:48", "7891106001281", "PROTETOR SOLAR FPS 50 120ML", 1000, 6990, 0},
    };
    std::int64_t sequencial = 0;
    for (const Item &i : itens) {
        // Thousandths times cents, divided by 1000, gives cents: 3000 * 645 / 1000 = 1935, or
        // 19.35. The whole quantities used here leave no remainder for the integer division to
        // drop.
        const std::int64_t subtotal = i.milesimos * i.unitario / 1000;
        // SEQUENCIAL numbers the rows across sales, while VENDA and NUMEROCOO (812 gives 4812) are
        // the same on each line of a sale. SUBTOTAL is before the discount and PRECOTOTAL after
        // it: 3290 - 329 = 2961 cents for the amoxicillin.
        db.execute(QStringLiteral("INSERT INTO VENDAS (SEQUENCIAL, VENDA, DATA, HORA, NUMEROSERIE, NUMEROCOO,"
                                  " CODIGOCLIENTE, NATUREZA, ATENDENTE, CODIGOPRODUTO, PRODUTO, QUANTIDADE,"
                                  " PRECOUNITARIO, SUBTOTAL, DESCONTO, PRECOTOTAL) VALUES (?, ?, ?, ?, 'NAOFISCAL', ?,"
                                  " 12, 'Prazo', 7, ?, ?, ?, ?, ?, ?, ?)"),
                   {++sequencial, i.venda, QDate::fromString(QLatin1String(i.data), Qt::ISODate),
                    QTime::fromString(QLatin1String(i.hora), Qt::ISODate), i.venda + 4000,
                    QString::fromLatin1(i.codigo), QString::fromLatin1(i.produto), fb::Numeric{i.milesimos, 3},
                    fb::Numeric{i.unitario, 2}, fb::Numeric{subtotal, 2}, fb::Numeric{i.desconto, 2},
                    fb::Numeric{subtotal - i.desconto, 2}});
    }

    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);

    retaguarda::TCancelaVendaPrazo form(dm);
    form.show();
    // Typed key by key once the window is shown, so it reacts as it does to a user; MARIA is how
    // the customer's name begins.
    QTest::keyClicks(form.Pesquisa->EditPesquisa, QStringLiteral("MARIA"));
    return retrato.grava(form, QStringLiteral("cancelamento-venda-prazo.png")) ? 0 : 1;
}
