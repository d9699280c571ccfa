#pragma once

#include "pos/venda/TPDV.h"
#include "tests/pos/venda/CatalogoDeTeste.h"
#include "tests/support/ClienteTefFalso.h"
#include "tests/support/ImpressoraFiscalFalsa.h"

#include <QStandardItemModel>

#include <ostream>

// Texts as text in the failures of these tests.
inline void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}
inline void PrintTo(const QStringList &lista, std::ostream *saida)
{
    *saida << '[' << lista.join(QStringLiteral("; ")).toStdString() << ']';
}

namespace dolvero::test {

// The sale screen over the small catalogue with the fake card-payment
// client in its data module (its handlers bound) and the fake printer,
// free; the forms it opens are recorded by class and handed to `abreForm`
// (ENTER when none is set).
class VendaComTef : public VendaComCatalogo
{
protected:
    VendaComTef()
    {
        auto cliente = std::make_unique<ClienteTefFalso>();
        tef = cliente.get();
        dm.DefineTEF(std::move(cliente));
        auto impressora = std::make_unique<ImpressoraFiscalFalsa>();
        ecf = impressora.get();
        ecf->coo = 345;
        dm.DefineECF(std::move(impressora));
        outroFormulario = [this](QDialog &form) {
            abertos << QString::fromLatin1(form.metaObject()->className()).section(QStringLiteral("::"), -1);
            if (abreForm)
                abreForm(form);
            else
                QTest::keyClick(&form, Qt::Key_Escape);
        };
    }

    // A sale of `quantidade` VITAMINA C (10,00 each) on page 1, with the cash
    // field emptied and left.
    void vendaNoPagamento(const QString &quantidade)
    {
        abreTela();
        iniciaVenda();
        digita(quantidade + QStringLiteral("*789100"));
        tecla(Qt::Key_F12);
        ASSERT_TRUE(pdv->paginaMostrada(pos::TPDV::PaginaPagamento));
        pdv->hhfCurrencyEdit1->selectAll();
        QTest::keyClicks(pdv->hhfCurrencyEdit1, QStringLiteral("0"));
        tecla(Qt::Key_Return);
        ASSERT_NE(pdv->focusWidget(), pdv->hhfCurrencyEdit1);
    }

    // The submenu of the kind shown, as a TEF build shows it.
    void mostraMenu(const QString &tipo)
    {
        pdv->Label10->setText(tipo);
        pdv->MontaMenuCC(tipo == QLatin1String("Cheque") ? tipo : QStringLiteral("Cartão"));
        pdv->PNMenuCC->show();
        pdv->PNMenuCC->raise();
        pdv->DBGMenu->setFocus(Qt::OtherFocusReason);
    }

    QStringList rowsMenu() const
    {
        QStringList r;
        for (int i = 0; i < pdv->TBMenuCC->rowCount(); ++i)
            r << pdv->TBMenuCC->item(i, 0)->text() + QLatin1Char('/') + pdv->TBMenuCC->item(i, 1)->text();
        return r;
    }

    ClienteTefFalso *tef = nullptr;
    ImpressoraFiscalFalsa *ecf = nullptr;
    QStringList abertos;
    std::function<void(QDialog &)> abreForm;
};

} // namespace dolvero::test
