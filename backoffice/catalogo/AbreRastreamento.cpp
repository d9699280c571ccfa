#include "backoffice/catalogo/AbreRastreamento.h"

#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

void AbreRastreamento(Consulta &consulta, const QDate &de, const QDate &ate, const QString &produto)
{
    // Read afresh every time; the statement stays prepared from one product
    // to the next.
    consulta.fecha();
    consulta.parametro(QStringLiteral("DATAINICIAL"), de);
    consulta.parametro(QStringLiteral("DATAFINAL"), ate);
    consulta.parametro(QStringLiteral("CODIGOPRODUTO"), produto);
    consulta.abre();
}

} // namespace dolvero::retaguarda
