// Pictures of the sale screen for the README: the idle screen and a sale in
// progress, rendered offscreen at 1024x768 from the real window over a test
// shop.
//
//     build/tests/pos/venda/render_sale_screen docs

#include "pos/principal/FormulariosPDV.h"
#include "tests/pos/venda/CaixaDeTeste.h"
#include "tests/pos/venda/TelaParaRetrato.h"
#include "tests/support/Retrato.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <cstdio>

using namespace dolvero;

namespace {

// The shop's logo beside the program, as a shop would have it.
void logomarca(const QString &pasta)
{
    // The canvas leaves the cross on the left and gives the text the area from x = 140 onwards.
    QImage logo(560, 150, QImage::Format_RGB32);
    logo.fill(QColor(QStringLiteral("#17324d")));
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(QStringLiteral("#3ecf6e")));
    p.setPen(Qt::NoPen);
    // Two rounded bars, 40 x 110 and 110 x 40, share the centre (65, 75) and so form a cross.
    p.drawRoundedRect(QRectF(45, 20, 40, 110), 6, 6);
    p.drawRoundedRect(QRectF(10, 55, 110, 40), 6, 6);
    p.setPen(Qt::white);
    QFont fonte(QStringLiteral("DejaVu Sans"), 28, QFont::Bold);
    p.setFont(fonte);
    p.drawText(QRect(140, 20, 420, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Drogaria Paineira"));
    fonte.setPointSize(15);
    fonte.setBold(false);
    p.setFont(fonte);
    p.setPen(QColor(QStringLiteral("#a9c1d9")));
    p.drawText(QRect(142, 86, 420, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("saúde perto de você"));
    // Painting is ended before the image is saved, so that the painter is no longer active on it.
    p.end();
    logo.save(QDir(pasta).filePath(QStringLiteral("LOGOMARCA.JPG")), "JPG", 95);
}


} // namespace

int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);

    test::CaixaDeTeste caixa;
    // Written before the window is created, so the logo is already in the folder when the screen
    // looks for it.
    logomarca(caixa.pasta.path());

    // Kept in a variable until main returns: an unnamed result would be destroyed at once, before
    // the window asks for the operator's password.
    const auto respostas = test::senhaDoOperadorParaRetrato();
    pos::RegistraFormulariosPDV();
    pos::TPDV pdv(caixa.dm);
    test::mostraParaRetrato(pdv);
    if (!retrato.grava(pdv, QStringLiteral("tela-pdv-livre.png")))
        return 1;

    const int c = test::CaixaDeTeste::Caixa;
    // The rows are inserted after the window has started, because its start clears the terminal's
    // work rows.
    caixa.item(c, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"2", u"4,99");
    caixa.item(c, 2, QStringLiteral("7896422507462"), QStringLiteral("AMOXICILINA 500MG 21 CAPS"), u"1", u"32,9",
               u"3,29");
    caixa.item(c, 3, QStringLiteral("7891058017392"), QStringLiteral("PARACETAMOL 750MG 20 CPR"), u"1", u"8,5");
    caixa.item(c, 4, QStringLiteral("7896015516826"), QStringLiteral("LORATADINA 10MG 12 CPR"), u"1", u"15,9", u"1,59");
    caixa.item(c, 5, QStringLiteral("7891010031107"), QStringLiteral("PROTETOR SOLAR FPS 50 120ML"), u"1", u"59,9");
    caixa.item(c, 6, QStringLiteral("7896094911829"), QStringLiteral("SORO FISIOLOGICO 0,9% 500ML"), u"3", u"6,75");
    // ENTER leaves the idle panel and shows the items page.
    QTest::keyClick(&pdv, Qt::Key_Return);
    // The rows went straight to the database, so the query must be read again before the grid can
    // show them.
    caixa.dm.TBAuxVendas.atualiza();
    caixa.dm.TBAuxVendas.ultimo();
    // Set by hand, since no item went through the entry field: 9,98 + 29,61 + 8,50 + 14,31 + 59,90
    // + 20,25 = 142,55. Changing a row above means changing this sum.
    pdv.TotalVenda = test::CaixaDeTeste::reais(u"142,55");
    pdv.Label11->setText(pdv.TotalVenda.formatCurrency());
    pdv.Label6->setText(QStringLiteral("Nenhum"));
    // Brings up the savings banner; the two discounts above add up to 3,29 + 1,59 = 4,88.
    pdv.AvisoDesconto();
    pdv.Edit1->setText(QStringLiteral("2*7896"));
    // A picture that could not be written gives exit code 1, as for the first one.
    return retrato.grava(pdv, QStringLiteral("tela-pdv-venda.png")) ? 0 : 1;
}
