// A picture of the NF-e entry form for the README, rendered offscreen from
// the real form, at the size it opens with, over a test shop with an NF-e of
// three items being typed at terminal 1 (one a medicine with its batch), on
// the page of the products.
//
//     build/tests/backoffice/nfe/render_cadastra_nfe docs

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/nfe/TFrmCadastraNFE.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/DialogHost.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QTabWidget>

using namespace dolvero;

// Seeds a scratch shop, opens the data module on it, fills the form and saves its picture. The
// locals are destroyed in reverse order, so the form goes before the data module it uses, and the
// module before its folder and the database; keep the declarations in this order.
int main(int argc, char **argv)
{
    // Qt needs its application object before the first widget, and nothing else in main creates
    // one, so this stays ahead of the form.
    test::Retrato retrato(argc, argv);

    test::ShopDatabase db;
    db.execute(QStringLiteral("UPDATE PADRAO SET ESTADO = 'SP'"));
    // Terminal 1 ties the data together: this row is the one localiza looks for below, and the
    // note's items carry the same CAIXA.
    db.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (1, 'HD1')"));
    // Prices and rates are text that the INSERT casts to NUMERIC(15,4), so no binary floating
    // point touches them. Only tributacao is read as UTF-8; an accent in another column would come
    // out garbled through fromLatin1.
    const struct {
        const char *codigo, *nome, *apresentacao, *tributacao, *aliquota, *preco;
    } produtos[] = {
        {"7891000100103", "DIPIRONA", "500MG 10 COMP", "Substituição Tributária", "0", "8.50"},
        {"7896004700014", "SORO FISIOLOGICO", "500ML", "Isenta", "0", "6.90"},
        {"7891058001155", "NEBULIZADOR", "ULTRASSONICO", "Base de Cálculo Integral", "18", "189.90"},
        {"7891317000029", "DIPIRONA GOTAS", "20ML", "Substituição Tributária", "0", "9.80"},
    };
    // The bound values follow the order of the question marks, with the price before the tax. Two
    // of the four products have names starting with DIPIRONA, the text put in the search box
    // later.
    for (const auto &p : produtos)
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, UNIDADE, PRECOCUSTO, PRECOVENDA,"
                                  " TRIBUTACAO, ALIQUOTA, NCM) VALUES (?, ?, ?, 'UN', 1, CAST(? AS NUMERIC(15,4)), ?,"
                                  " CAST(? AS NUMERIC(15,4)), '30049099')"),
                   {QString::fromLatin1(p.codigo), QString::fromLatin1(p.nome), QString::fromLatin1(p.apresentacao),
                    QString::fromLatin1(p.preco), QString::fromUtf8(p.tributacao), QString::fromLatin1(p.aliquota)});
    // 10 x 8.50 = 85.00 with no discount. This is the only item that fills the batch columns.
    db.execute(QStringLiteral("INSERT INTO AUXCADASTRANOTA (CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE,"
                              " FRACIONAMENTO, UNIDADE, VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO,"
                              " TRIBUTACAO, ALIQUOTA, BASECALCULO, IPI, CST, NCM, BC, ICMS, LOTE, LOTE_FAB, LOTE_VAL,"
                              " SEGURO, FRETE, OUTROS) VALUES (1, 1, '7891000100103', 'DIPIRONA 500MG 10 COMP', 10, 1,"
                              " 'UN', 8.50, 85.00, 0, 85.00, 'SIM', 'Substituição Tributária', 0, 0, 0, '060',"
                              " '30049099', 0, 0, 'L2026A', '2026-01-10', '2028-01-10', 0, 0, 0)"));
    // 12 x 6.90 = 82.80, less the discount of 8.28, gives 74.52. Totals are stored ready-made, so
    // a changed quantity or price means redoing them by hand.
    db.execute(QStringLiteral("INSERT INTO AUXCADASTRANOTA (CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE,"
                              " FRACIONAMENTO, UNIDADE, VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO,"
                              " TRIBUTACAO, ALIQUOTA, BASECALCULO, IPI, CST, NCM, BC, ICMS, SEGURO, FRETE, OUTROS)"
                              " VALUES (1, 2, '7896004700014', 'SORO FISIOLOGICO 500ML', 12, 1, 'UN', 6.90, 82.80,"
                              " 8.28, 74.52, 'SIM', 'Isenta', 0, 0, 0, '040', '30049099', 0, 0, 0, 0, 0)"));
    // The only taxed item: 18% of the 189.90 in BC is 34.182, kept as 34.18 in ICMS.
    db.execute(QStringLiteral("INSERT INTO AUXCADASTRANOTA (CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE,"
                              " FRACIONAMENTO, UNIDADE, VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO,"
                              " TRIBUTACAO, ALIQUOTA, BASECALCULO, IPI, CST, NCM, BC, ICMS, SEGURO, FRETE, OUTROS)"
                              " VALUES (1, 3, '7891058001155', 'NEBULIZADOR ULTRASSONICO', 1, 1, 'UN', 189.90, 189.90,"
                              " 0, 189.90, 'SIM', 'Base de Cálculo Integral', 18, 0, 0, '000', '90192010', 189.90,"
                              " 34.18, 0, 0, 0)"));

    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);
    dm.TBKSAut.abre();
    // Selects the terminal before the form is built over this module.
    dm.TBKSAut.localiza(QStringLiteral("CAIXA"), std::int64_t(1));

    // The warning of the test environment, shown as the form shows, answered.
    DialogHost::ScopedAnswers respostas([](const MessageRequest &pedido) { return pedido.buttons.front(); });
    // Built after the answers are installed, since nobody is there to close a box in an offscreen
    // run.
    retaguarda::TFrmCadastraNFE form(dm);
    form.EdtDestinatario->setText(QStringLiteral("DROGARIA SAO JOSE LTDA"));
    form.EdtCPFCNPJ->setText(QStringLiteral("04.252.011/0001-10"));
    form.EdtCodIBGE->setText(QStringLiteral("3509502"));
    form.EdtCidade->setText(QStringLiteral("Campinas"));
    form.EdtEstado->setText(QStringLiteral("SP"));
    form.show();
    // Pages count from 0, so this is the second one, the products.
    form.PageControl1->setCurrentIndex(1);
    form.EditPesquisa->setText(QStringLiteral("DIPIRONA"));
    form.TBAuxCadNota.ultimo();
    // A picture that could not be saved makes the exit status 1, so a calling script can notice.
    return retrato.grava(form, QStringLiteral("cadastro-nfe.png")) ? 0 : 1;
}
