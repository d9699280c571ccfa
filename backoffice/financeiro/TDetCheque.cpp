/*
 * Shows the items of one sale in a grid. The constructor does all the work: it makes the query,
 * ties the grid to it through a model, binds the sale number and opens the query, so the rows are
 * asked for before the window is shown. The sale number is taken once, at construction.
 */
#include "backoffice/financeiro/TDetCheque.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/financeiro/ConsultasFinanceiro.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/GradeLeitura.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

TDetCheque::TDetCheque(TDatacliente &dm, std::int64_t venda, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DetCheque"));
    setWindowTitle(QStringLiteral("Detalhamento de Cheques"));
    // Kept as a pointer to what cria returns by reference, so the query has to live as long as the
    // window and its grid use it.
    QVendas = &dm.cria(consultas::QDetCheque, *this);
    GridVendas = gradeLeitura(this, QStringLiteral("GridVendas"));
    // The money columns share this two-decimal format; the quantity has its own with three.
    const QString dinheiro = QStringLiteral("0.00");
    (new ModeloConsulta(*QVendas,
                        {{colunas::QDetCheque::Data, QStringLiteral("Data")},
                         {colunas::QDetCheque::Produto, QStringLiteral("Produto"), {}, 240},
                         {colunas::QDetCheque::Quantidade, QStringLiteral("Quant."), QStringLiteral("0.000")},
                         {colunas::QDetCheque::PrecoUnitario, QStringLiteral("Valor Unit."), dinheiro},
                         {colunas::QDetCheque::Subtotal, QStringLiteral("Subtotal"), dinheiro},
                         {colunas::QDetCheque::Desconto, QStringLiteral("Desconto"), dinheiro},
                         {colunas::QDetCheque::PrecoTotal, QStringLiteral("Valor Total"), dinheiro},
                         {colunas::QDetCheque::Operador, QStringLiteral("Operador"), {}, 140}},
                        this))
        ->acompanha(*GridVendas);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *corpo = new QVBoxLayout(this);
    corpo->addWidget(GridVendas);
    corpo->addWidget(fechar, 0, Qt::AlignRight);
    // The query depends on :VENDA, so the value is bound before opening. A number that matches no
    // sale leaves the grid without rows.
    QVendas->parametro(QStringLiteral("VENDA"), venda);
    QVendas->abre();
    resize(860, 360);
}

} // namespace dolvero::retaguarda
