/*
 * Puts together the form and the printable description of the transfers report. The constructor
 * binds one query, Q, to the form and starts both date fields at today. When the base form asks
 * for the listing, listagem reads the two dates, reruns Q over them and returns the titles,
 * columns, count legend and rows in one value.
 */
#include "backoffice/relatorios/TRelTransf.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/ConsultasListagens.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/consulta/Consulta.h"
#include "common/processo/Clock.h"
#include "common/texto/FormatoData.h"

#include <QLineEdit>

namespace dolvero::retaguarda {

TRelTransf::TRelTransf(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , Q(dm.cria(consultas::QTransferencias, *this))
{
    setObjectName(QStringLiteral("TRelTransf"));
    setWindowTitle(QStringLiteral("Relatório de Transferências"));
    Opcoes->addWidget(periodoListagem(this, QStringLiteral("Período"), MaskEdit1, MaskEdit2));
    const QString hoje = Clock::today().toString(FormatoData);
    MaskEdit1->setText(hoje);
    MaskEdit2->setText(hoje);
}

Listagem TRelTransf::listagem()
{
    const QDate de = dataDoCampo(MaskEdit1);
    const QDate ate = dataDoCampo(MaskEdit2);
    // Q outlives this call, so whatever an earlier run left open is closed before the new dates go
    // in. Opening comes last because DATAINICIAL and DATAFINAL are values of the statement it
    // runs.
    Q.fecha();
    Q.parametro(QStringLiteral("DATAINICIAL"), de);
    Q.parametro(QStringLiteral("DATAFINAL"), ate);
    Q.abre();
    return {.nome = windowTitle(),
            .titulo = QStringLiteral("Relatório de Transferências"),
            .subtitulos = {QStringLiteral("Período de ") + MaskEdit1->text() + QStringLiteral(" a ") + MaskEdit2->text()},
            .colunas = {{u"Data", u"DATA", 20, u"DD/MM/YYYY"},
                        {u"Origem", u"ORIGEM", 40, {}, ColunaRelatorio::Estica},
                        {u"Destino", u"DESTINO", 40, {}, ColunaRelatorio::Estica},
                        {u"Produto", u"PRODUTO", 66, {}, ColunaRelatorio::Estica},
                        {u"Quantidade", u"QUANTIDADE", 24, u"0.000"}},
            .totais = {.legendaConta = QStringLiteral("Total de transferências:")},
            .semLinhas = QStringLiteral("Nenhuma transferência no período."),
            .linhas = Q.linhas()};
}

} // namespace dolvero::retaguarda
