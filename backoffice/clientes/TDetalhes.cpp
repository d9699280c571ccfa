/*
 * Shows the items of one purchase in one of two grids, chosen once in the constructor by the
 * request number. Both queries and both grids are built in either case, but just the query of the
 * visible grid receives parameters and is opened. The column list for sale items is a free
 * function because the slip detail window uses it too.
 */
#include "backoffice/clientes/TDetalhes.h"

#include "backoffice/clientes/ConsultasClientes.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/GradeLeitura.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

// Each entry gives the column identifier, its title, then optionally a number format and a further
// value. Produto passes an empty format just to reach that fourth place, with 260. Quantities keep
// three decimals and money two, so 1.5 units at 2 appear as 1.500 and 2.00.
std::vector<ColunaGrade> colunasItensVenda()
{
    const QString dinheiro = QStringLiteral("0.00");
    return {{colunas::QItensDaVenda::Data, QStringLiteral("Data")},
            {colunas::QItensDaVenda::Hora, QStringLiteral("Hora")},
            {colunas::QItensDaVenda::Produto, QStringLiteral("Produto"), {}, 260},
            {colunas::QItensDaVenda::Quantidade, QStringLiteral("Quantidade"), QStringLiteral("0.000")},
            {colunas::QItensDaVenda::PrecoUnitario, QStringLiteral("Valor Unit."), dinheiro},
            {colunas::QItensDaVenda::Subtotal, QStringLiteral("Subtotal"), dinheiro},
            {colunas::QItensDaVenda::Desconto, QStringLiteral("Desconto"), dinheiro},
            {colunas::QItensDaVenda::PrecoTotal, QStringLiteral("Valor Total"), dinheiro}};
}

TDetalhes::TDetalhes(TDatacliente &dm, std::int64_t venda, std::int64_t solicitacao, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Detalhes"));
    setWindowTitle(QStringLiteral("Lançamento Detalhado das Compras"));

    QItens = &dm.cria(consultas::QItensDaVenda, *this);
    QFarmaciaPopular = &dm.cria(consultas::QItensFarmaciaPopular, *this);

    GridItens = gradeLeitura(this, QStringLiteral("GridItens"));
    (new ModeloConsulta(*QItens, colunasItensVenda(), this))
        ->acompanha(*GridItens);
    GridFarmaciaPopular = gradeLeitura(this, QStringLiteral("GridFarmaciaPopular"));
    (new ModeloConsulta(
         *QFarmaciaPopular,
         {{colunas::QItensFarmaciaPopular::Data, QStringLiteral("Data")},
          {colunas::QItensFarmaciaPopular::Hora, QStringLiteral("Hora")},
          {colunas::QItensFarmaciaPopular::Produto, QStringLiteral("Produto"), {}, 260},
          {colunas::QItensFarmaciaPopular::Quantidade, QStringLiteral("Quantidade")},
          {colunas::QItensFarmaciaPopular::VlGoverno, QStringLiteral("Valor Governo"), QStringLiteral("0.00")},
          {colunas::QItensFarmaciaPopular::VlPaciente, QStringLiteral("Valor Paciente"), QStringLiteral("0.00")}},
         this))
        ->acompanha(*GridFarmaciaPopular);

    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *corpo = new QVBoxLayout(this);
    corpo->addWidget(GridItens);
    corpo->addWidget(GridFarmaciaPopular);
    corpo->addWidget(fechar, 0, Qt::AlignRight);

    // Zero is the marker for a purchase without a request, so a caller must pass 0, not some other
    // placeholder, to get the sale's items.
    const bool farmaciaPopular = solicitacao != 0;
    GridItens->setVisible(!farmaciaPopular);
    GridFarmaciaPopular->setVisible(farmaciaPopular);
    if (farmaciaPopular) {
        // This query needs both keys, the request and the sale, and they must be bound before
        // abre(); the other branch needs the sale alone.
        QFarmaciaPopular->parametro(QStringLiteral("SOLICITACAO"), solicitacao);
        QFarmaciaPopular->parametro(QStringLiteral("VENDA"), venda);
        QFarmaciaPopular->abre();
    } else {
        QItens->parametro(QStringLiteral("VENDA"), venda);
        QItens->abre();
    }
    resize(820, 420);
}

} // namespace dolvero::retaguarda
