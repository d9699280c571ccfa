/*
 * Asks for a new stock figure and writes it for the row on which the caller's product query
 * stands. The click goes through grava, which calls back for the parameters, then refreshes that
 * query and closes the window. The query is held by reference only, so it has to outlive the
 * window.
 */
#include "backoffice/estoque/TAlteraEstoque.h"

#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/estoque/ConsultasEstoque.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TAlteraEstoque::TAlteraEstoque(TDatacliente &dm, Consulta &produtos, QWidget *parent)
    : QDialog(parent)
    , ProcAlteraEstoque(dm, consultas::ProcAlteraEstoque, *this)
    , produtos_(produtos)
{
    setObjectName(QStringLiteral("AlteraEstoque"));
    setWindowTitle(QStringLiteral("Correção de Estoque"));

    Label1 = new QLabel(QStringLiteral("Digite o novo estoque do produto"), this);
    CurrencyEdit1 = new CurrencyEdit(this);
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    CurrencyEdit1->setDisplayFormat(QStringLiteral("0.000"));
    Label1->setBuddy(CurrencyEdit1);
    BitBtn1 = new QPushButton(QStringLiteral("Alterar o estoque"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // A push button in a QDialog is auto-default unless told otherwise, and ENTER in the edit
    // could then press it.
    BitBtn1->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CurrencyEdit1);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(320, 120);

    new AvancaComEnter(*this);
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    CurrencyEdit1->setFocus(Qt::OtherFocusReason);
}

void TAlteraEstoque::BitBtn1Click()
{
    // This guard ends before close(), so an exception in the write or in the refresh does not skip
    // the closing.
    guardHandler(this, [this] {
        Consulta &produtos = produtos_;
        Consulta &proc = ProcAlteraEstoque.comando;
        // The callback may run more than once, so it reads the product's code and the edit again
        // on each try.
        ProcAlteraEstoque.grava([&] {
            proc.parametro(QStringLiteral("CODIGOPRODUTO"), produtos.campo(colunas::TBProdutos::Codigo));
            proc.parametro(QStringLiteral("ESTOQUENOVO"), fb::toValue(quantidadeDe(CurrencyEdit1->value())));
            ProcAlteraEstoque.operador(QStringLiteral("CODIGOOPERADOR"), QStringLiteral("OPERADOR"));
        });
        if (produtos.aberta())
            produtos.atualiza();
    });
    // A failure has shown its message: the window closes all the same.
    close();
}

void TAlteraEstoque::done(int resultado)
{
    // accept() and reject() both end in done(), so the statements are closed on either way out.
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

} // namespace dolvero::retaguarda
