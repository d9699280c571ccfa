// The picture of the product analysis for the README, rendered offscreen
// from the real window over a test shop with a product bought and sold.
//
//     build/tests/backoffice/estoque/render_aux_compras docs

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/estoque/TFrmAuxCompras.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace dolvero;

// Fills a scratch shop, runs the product search on the real window and saves the window as
// analise-produtos.png. The steps depend on their order: the module is connected only after the
// rows are in, and the picture is taken after the search and the choice of the product. The exit
// status is 0 only when grava reports success, so a build step can tell that the picture was not
// written.
int main(int argc, char **argv)
{
    // Built before the window and kept for the whole of main: Qt needs its application object
    // before a widget is made, and main makes no other.
    test::Retrato retrato(argc, argv);

    test::ShopDatabase db;
    // Laboratories, section and subsections go in before the products, whose rows refer to them by
    // code: laboratories 1 and 2, subsections 10 and 11.
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (1, 'LAB. SANTA LUZIA')"));
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (2, 'FARMOQUIMICA CENTRAL')"));
    db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (1, 'MEDICAMENTOS')"));
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (10, 'GENÉRICOS', 1)"));
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (11, 'ÉTICOS', 1)"));
    const QString produto = QStringLiteral(
        "INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, LABORATORIO, SUBSECAO, PRECOCUSTO, PRECOVENDA,"
        " ESTOQUEATUAL, ESTOQUEIDEAL, PRINCIPIOATIVO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Prices and stocks are whole numbers scaled when inserted: prices by four decimals, so 21000
    // is 2.1000 and 39900 is 3.9900; stocks by three, so 48000 is 48.000. A value written here
    // without its zeros would come out a thousand or more times too small.
    const struct
    {
        const char *codigo, *nome, *apresentacao;
        std::int64_t laboratorio, subsecao, custo, venda, estoque, ideal;
        const char *principio;
    } produtos[] = {
        {"7896004700014", "DIPIRONA SÓDICA 500MG", "10 COMPRIMIDOS", 1, 10, 21000, 39900, 48000, 60000,
         "DIPIRONA MONOIDRATADA"},
        {"7896004700021", "DIPIRONA SÓDICA 500MG/ML", "GOTAS 20ML", 1, 10, 24500, 46900, 12000, 30000,
         "DIPIRONA MONOIDRATADA"},
        {"7896181900125", "DIPIRONA + CAFEÍNA", "20 COMPRIMIDOS", 2, 11, 61000, 109000, 0, 10000,
         "DIPIRONA, CAFEÍNA"},
    };
    for (const auto &p : produtos)
        db.execute(produto, {QString::fromUtf8(p.codigo), QString::fromUtf8(p.nome), QString::fromUtf8(p.apresentacao),
                             p.laboratorio, p.subsecao, fb::Numeric{p.custo, 4}, fb::Numeric{p.venda, 4},
                             fb::Numeric{p.estoque, 3}, fb::Numeric{p.ideal, 3}, QString::fromUtf8(p.principio)});
    // Purchases and sales of the first product.
    const QString nota = QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (SEQUENCIAL, DATA, DATAEMISSAO, NOME)"
                                        " VALUES (?, CURRENT_DATE - CAST(? AS INTEGER), CURRENT_DATE - CAST(? AS INTEGER), ?)");
    const QString item = QStringLiteral("INSERT INTO ITENSENTRADASESAIDAS (SEQNOTAFISCAL, ITEM, CODIGOPRODUTO,"
                                        " QUANTIDADE, FRACIONAMENTO, TOTAL, NATUREZA) VALUES (?, 1, '7896004700014', ?, 1, ?, 'E')");
    db.execute(nota, {std::int64_t(1), std::int64_t(4), std::int64_t(4), QStringLiteral("DISTRIBUIDORA NORTE LTDA")});
    // 24.000 units for 50.40 is 2.10 each, the product's cost price above; the older purchase
    // below, 36.000 for 73.80, comes to 2.05 each.
    db.execute(item, {std::int64_t(1), fb::Numeric{24000, 3}, fb::Numeric{5040, 2}});
    db.execute(nota, {std::int64_t(2), std::int64_t(18), std::int64_t(18), QStringLiteral("DROGAS SUL S.A.")});
    db.execute(item, {std::int64_t(2), fb::Numeric{36000, 3}, fb::Numeric{7380, 2}});
    const QString venda = QStringLiteral("INSERT INTO VENDAS (DATA, HORA, CODIGOPRODUTO, QUANTIDADE, PRECOTOTAL)"
                                         " VALUES (CURRENT_DATE - CAST(? AS INTEGER), '10:00', '7896004700014', ?, ?)");
    // Sales at the product's own price: 2 for 7.98 and 5 for 19.95 are both 3.99 each. The dates
    // count back from the server's current date, so purchases and sales stay recent whenever the
    // picture is made.
    db.execute(venda, {std::int64_t(1), fb::Numeric{2000, 3}, fb::Numeric{798, 2}});
    db.execute(venda, {std::int64_t(9), fb::Numeric{5000, 3}, fb::Numeric{1995, 2}});

    // Declared before the module that is given its path, so the module is destroyed first and the
    // folder after it.
    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);

    retaguarda::TFrmAuxCompras form(dm);
    form.resize(980, 560);
    form.show();
    form.EditTexto->setText(QStringLiteral("dipirona"));
    form.BtnPesquisarClick();
    // Puts the list on the one product that has purchases and sales; on another row there would be
    // no movement of it to show.
    form.Q.localiza(QStringLiteral("CODIGO"), QStringLiteral("7896004700014"));
    return retrato.grava(form, QStringLiteral("analise-produtos.png")) ? 0 : 1;
}
