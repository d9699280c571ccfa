#include "pos/servicos/VersaoPrograma.h"

#ifndef KELMOPDV_VERSAO_MAIOR
#define KELMOPDV_VERSAO_MAIOR 0
#define KELMOPDV_VERSAO_MENOR 0
#define KELMOPDV_VERSAO_RELEASE 0
#define KELMOPDV_VERSAO_BUILD 0
#endif

namespace dolvero::pos {

Versao versaoKelmoPDV()
{
    return Versao{KELMOPDV_VERSAO_MAIOR, KELMOPDV_VERSAO_MENOR, KELMOPDV_VERSAO_RELEASE, KELMOPDV_VERSAO_BUILD};
}

QString VersaoPrograma(bool comBuild)
{
    const Versao v = versaoKelmoPDV();
    QString texto = QStringLiteral("%1.%2.%3").arg(v.maior).arg(v.menor).arg(v.release);
    if (comBuild)
        texto += QLatin1Char('.') + QString::number(v.build);
    return texto;
}

} // namespace dolvero::pos
