/*
 * Writes the program's version on the splash as it is built: version 2.5, build 7 gives "KELMOPDV
 * 2.5" and "Revisão: 007".
 */
#include "pos/principal/TSplash.h"

#include "common/texto/TextLayout.h"
#include "pos/servicos/VersaoPrograma.h"

namespace dolvero::pos {

TSplash::TSplash(QWidget *parent)
    : JanelaSplash(parent)
{
    FormCreate();
}

void TSplash::FormCreate()
{
    const Versao versao = versaoKelmoPDV();
    defineTextos(QStringLiteral("KELMOPDV %1.%2").arg(versao.maior).arg(versao.menor),
                 QStringLiteral("Revisão: ") + text::Preenchezerosnumerointeiro(versao.build, 3));
}

} // namespace dolvero::pos
