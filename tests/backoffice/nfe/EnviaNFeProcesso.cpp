// The sending of the ticked NF-e as a process of its own, for the tests that
// kill it at a step or run two at once (not a test):
//   envia_nfe_processo <server or -> <database> <services> <CA file> <pfx> <step or -> [<go file>]
// It prints "PASSO <step>" at each step and, at the step named, "PARADO" and
// waits to be killed; with a go file it prints "PRONTO" and waits for the
// file before sending. It ends printing "FIM <situation>".

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/nfe/EnvioNFe.h"
#include "tests/backoffice/nfe/LojaEnvioNFe.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

#include <unistd.h>

using namespace dolvero;

namespace {

void dizProcessoNFe(const QString &linha)
{
    std::printf("%s\n", linha.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7)
        return 2;
    const QString pasta = QDir::currentPath();
    retaguarda::TDatacliente dm(qEnvironmentVariable("DOLVERO_DIR", pasta));
    dm.ParametrosIBDolvero.server = args[1] == QLatin1String("-") ? QString() : args[1];
    dm.ParametrosIBDolvero.path = args[2];
    dm.Conecta();
    retaguarda::EnvioNFe envio(dm, test::recursosTesteNFe(dm.pastaPrograma(), args[3], args[4], args[5]));
    const QString parada = args[6];
    envio.aoPasso = [&](const QString &passo) {
        dizProcessoNFe(QStringLiteral("PASSO ") + passo);
        if (passo == parada) {
            dizProcessoNFe(QStringLiteral("PARADO"));
            for (;;)
                ::pause();
        }
    };
    if (args.size() > 7) {
        dizProcessoNFe(QStringLiteral("PRONTO"));
        while (!QFileInfo::exists(args[7]))
            QThread::msleep(5);
    }
    const retaguarda::ResultadoEnvioNFe resultado = envio.envia();
    dizProcessoNFe(QStringLiteral("FIM %1 %2").arg(int(resultado.situacao)).arg(resultado.mensagem));
    return 0;
}
