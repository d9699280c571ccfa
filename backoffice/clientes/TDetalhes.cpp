#include "backoffice/clientes/TDetalhes.h"

#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/GradeLeitura.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

std::vector<ColunaGrade> colunasItensVenda()
{
    const QString dinheiro = QStringLiteral("0.00");
    return {{QStringLiteral("DATA"), QStringLiteral("Data")},
            {QStringLiteral("HORA"), QStringLiteral("Hora")},
            {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 260},
            {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), QStringLiteral("0.000")},
            {QStringLiteral("PRECOUNITARIO"), QStringLiteral("Valor Unit."), dinheiro},
            {QStringLiteral("SUBTOTAL"), QStringLiteral("Subtotal"), dinheiro},
            {QStringLiteral("DESCONTO"), QStringLiteral("Desconto"), dinheiro},
            {QStringLiteral("PRECOTOTAL"), QStringLiteral("Valor Total"), dinheiro}};
}

TDetalhes::TDetalhes(TDatacliente &dm, std::int64_t venda, std::int64_t solicitacao, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Detalhes"));
    setWindowTitle(QStringLiteral("Lançamento Detalhado das Compras"));

    QItens = new Consulta(dm.IBDolvero, dm.IBTReadOnly, QStringLiteral("QItens"),
                          QStringLiteral("SELECT SEQUENCIAL, VENDA, DATA, HORA, CODIGOPRODUTO, PRODUTO, QUANTIDADE,"
                                         " PRECOUNITARIO, COALESCE(SUBTOTAL, PRECOTOTAL) SUBTOTAL,"
                                         " COALESCE(DESCONTO, 0) DESCONTO, PRECOTOTAL FROM VENDAS"),
                          {QStringLiteral("WHERE VENDA = :VENDA AND CANCELAMENTO IS NULL")},
                          QStringLiteral("ORDER BY DATA, HORA"), this);
    QFarmaciaPopular = new Consulta(
        dm.IBDolvero, dm.IBTReadOnly, QStringLiteral("QFarmaciaPopular"),
        QStringLiteral(
            "SELECT 0 AS TIPO, DATA, HORA, DESCRICAO AS PRODUTO, QUANTIDADEINTEGRAL AS QUANTIDADE,"
            " CAST((QUANTIDADE / QUANTIDADEINTEGRAL) * VALORUNITARIOGOVERNO AS NUMERIC(15,2)) AS VLGOVERNO,"
            " CAST((QUANTIDADE / QUANTIDADEINTEGRAL) * VALORUNITARIOPACIENTE AS NUMERIC(15,2)) AS VLPACIENTE"
            " FROM PREAUTORIZACAOFP WHERE SOLICITACAO = :SOLICITACAO"
            " UNION ALL SELECT 1 AS TIPO, NULL AS DATA, NULL AS HORA, PRODUTO, NULL AS QUANTIDADE,"
            " 0.00 AS VLGOVERNO, PRECOTOTAL AS VLPACIENTE FROM VENDAS"
            " WHERE VENDA = :VENDA AND CODIGOPRODUTO IN ('XXACRESCIMOXX', 'XXDESCONTOXX')"),
        {}, QStringLiteral("ORDER BY 1, 2, 3"), this);

    GridItens = gradeLeitura(this, QStringLiteral("GridItens"));
    (new ModeloConsulta(*QItens, colunasItensVenda(), this))
        ->acompanha(*GridItens);
    GridFarmaciaPopular = gradeLeitura(this, QStringLiteral("GridFarmaciaPopular"));
    (new ModeloConsulta(*QFarmaciaPopular,
                        {{QStringLiteral("DATA"), QStringLiteral("Data")},
                         {QStringLiteral("HORA"), QStringLiteral("Hora")},
                         {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 260},
                         {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")},
                         {QStringLiteral("VLGOVERNO"), QStringLiteral("Valor Governo"), QStringLiteral("0.00")},
                         {QStringLiteral("VLPACIENTE"), QStringLiteral("Valor Paciente"), QStringLiteral("0.00")}},
                        this))
        ->acompanha(*GridFarmaciaPopular);

    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *corpo = new QVBoxLayout(this);
    corpo->addWidget(GridItens);
    corpo->addWidget(GridFarmaciaPopular);
    corpo->addWidget(fechar, 0, Qt::AlignRight);

    const bool farmaciaPopular = solicitacao != 0;
    GridItens->setVisible(!farmaciaPopular);
    GridFarmaciaPopular->setVisible(farmaciaPopular);
    if (farmaciaPopular) {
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
