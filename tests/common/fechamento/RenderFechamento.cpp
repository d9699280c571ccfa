// The analytic till closing report of the worked case (float 100,00, supply
// 10,00, a cash sale of 30,00 paid with 50,00, a card sale of 25,00, a
// withdrawal of 40,00) for the README: written as a PDF, then drawn as one
// PNG per page by pdftoppm (poppler-utils).
//
//     build/tests/common/fechamento/render_fechamento docs

#include "tests/common/fechamento/FechamentoDeTeste.h"
#include "tests/support/Retrato.h"

#include <QApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>

using namespace dolvero;

int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);

    test::CaixaDeFechamento caixa;
    caixa.casoResolvido();
    auto form = caixa.abreFormulario();
    const QString pdf = caixa.pasta.path(QStringLiteral("fechamento-analitico.pdf"));
    form->frxReport1().salvaPdf(pdf);

    const QString prefixo = retrato.arquivo(QStringLiteral("fechamento-analitico"));
    const int resultado = QProcess::execute(QStringLiteral("pdftoppm"),
                                            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf,
                                             prefixo});
    if (resultado != 0) {
        std::fprintf(stderr, "pdftoppm failed (%d)\n", resultado);
        return 1;
    }
    return 0;
}
