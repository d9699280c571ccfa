// A checkout that only writes its identification files, for the tests of an
// interrupted write (GravacaoInterrompidaTest).
//
//   escritor_identificacao laco PASTA PROGRAMA_A PROGRAMA_B
//       writes the files over and over, naming program A and list 0, then
//       program B and list 1, and so on; prints "pronto" after the first
//       round. Runs until it is killed.
//   escritor_identificacao limite BYTES PASTA PROGRAMA
//       writes the files once (list 1) with the files it may write limited
//       to BYTES bytes, and prints what each write gave.

#include "common/processo/LogPrograma.h"
#include "pos/fiscal/ArquivosIdentificacao.h"
#include "pos/fiscal/DadosDesenvolvedor.h"
#include "tests/pos/fiscal/ListasECF.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

ArquivosPrograma arquivos(const QString &pasta, const QString &programa)
{
    return ArquivosPrograma{pasta, programa, QString(), DadosDesenvolvedor::chavePrivada()};
}

void diz(const QString &texto)
{
    std::printf("%s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("laco")) {
        LogPrograma::defineArquivo(QDir(args[2]).filePath(QStringLiteral("KelmoPDV.log")));
        for (long volta = 0;; ++volta) {
            const int qual = int(volta % 2);
            GeraAtoCotepeAnexoX(arquivos(args[2], args[3 + qual]));
            GravaListaECFs(args[2], test::listaECFs(qual));
            if (volta == 0)
                diz(QStringLiteral("pronto"));
        }
    }
    if (args.size() == 5 && args[1] == QLatin1String("limite")) {
        LogPrograma::defineArquivo(QDir(args[3]).filePath(QStringLiteral("KelmoPDV.log")));
        // Past the limit a write fails (EFBIG) instead of ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{args[2].toULong(), args[2].toULong()};
        setrlimit(RLIMIT_FSIZE, &limite);
        try {
            GeraAtoCotepeAnexoX(arquivos(args[3], args[4]));
            diz(QStringLiteral("autentic: ok"));
        } catch (const std::exception &erro) {
            diz(QStringLiteral("autentic: ") + QString::fromUtf8(erro.what()));
        }
        try {
            GravaListaECFs(args[3], test::listaECFs(1));
            diz(QStringLiteral("lista: ok"));
        } catch (const std::exception &erro) {
            diz(QStringLiteral("lista: ") + QString::fromUtf8(erro.what()));
        }
        return 0;
    }
    std::fprintf(stderr, "uso: escritor_identificacao laco PASTA PROGRAMA_A PROGRAMA_B | limite BYTES PASTA PROGRAMA\n");
    return 2;
}
