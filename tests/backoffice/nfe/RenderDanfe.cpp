// The picture of a DANFE for the README: the first page of an authorised
// note of the test shop, drawn as the preview draws it.
//
//     build/tests/backoffice/nfe/render_danfe docs

#include "backoffice/nfe/Danfe.h"
#include "common/processo/Clock.h"
#include "common/relatorio/Relatorio.h"
#include "tests/backoffice/nfe/FiguraDanfe.h"
#include "tests/backoffice/nfe/XmlNFeTeste.h"
#include "tests/support/Retrato.h"

using namespace dolvero;

int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);
    test::NotaXmlTeste nota;
    nota.itens = 3;
    const Paginas paginas = retaguarda::relatorioDanfe(retaguarda::leNotaDanfe(nota.xml())).prepara();
    return retrato.grava(test::figuraDaPaginaDanfe(paginas.front(), 110), QStringLiteral("danfe.png")) ? 0 : 1;
}
