// instalafiscal: writes the files an installation places beside the point of
// sale.
//
//     instalafiscal [--pasta PASTA] [--substitui] dadoskelmo LAUDO
//     instalafiscal [--pasta PASTA] [--substitui] ecf MODELO SERIE CAIXA
//
// PASTA is the program folder of the checkout (default: DOLVERO_DIR when set,
// else the current folder). An existing file is replaced only with
// --substitui.

#include "pos/fiscal/ArquivosIdentificacao.h"
#include "pos/fiscal/ArquivosInstalacao.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

using namespace dolvero::pos;

namespace {

const char *const Uso =
    "Uso:\n"
    "  instalafiscal [--pasta PASTA] [--substitui] dadoskelmo LAUDO\n"
    "      grava DADOSKELMO.CRY com o número do laudo do programa\n"
    "  instalafiscal [--pasta PASTA] [--substitui] ecf MODELO SERIE CAIXA\n"
    "      grava ECF.CRY com o modelo e o número de série da impressora fiscal e o número do caixa\n";

// Returns 1 so that a caller can report and leave in one statement, "return erro(...)". Qt::endl
// also flushes, so the message is out before the program ends.
int erro(const QString &mensagem)
{
    QTextStream(stderr) << mensagem << Qt::endl;
    return 1;
}

} // namespace

// Exit code 0 means the file was written, 1 that a value or the writing failed, 2 that the
// arguments fit neither form. The path written goes to stdout and messages to stderr, so a script
// can read the path alone.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("A pasta do programa."),
                                   QStringLiteral("PASTA"));
    const QCommandLineOption substitui(QStringLiteral("substitui"), QStringLiteral("Troca um arquivo que já existe."));
    parser.addOption(pasta);
    parser.addOption(substitui);
    parser.addPositionalArgument(QStringLiteral("arquivo"), QStringLiteral("dadoskelmo ou ecf"));
    // process() ends the program by itself on an unknown option, so the lines below see options
    // that parsed.
    parser.process(app);

    const QStringList argumentos = parser.positionalArguments();
    const QString qual = argumentos.value(0);
    // The counts include the word itself: "dadoskelmo LAUDO" is 2, "ecf MODELO SERIE CAIXA" is 4.
    // With no arguments value(0) is an empty string, which matches neither.
    const bool ehDados = qual == QLatin1String("dadoskelmo") && argumentos.size() == 2;
    const bool ehECF = qual == QLatin1String("ecf") && argumentos.size() == 4;
    if (!ehDados && !ehECF) {
        erro(QString::fromUtf8(Uso));
        return 2;
    }

    // An empty --pasta or DOLVERO_DIR counts as not given and falls through to the next source.
    QString destino = parser.value(pasta);
    if (destino.isEmpty())
        destino = qEnvironmentVariable("DOLVERO_DIR");
    if (destino.isEmpty())
        destino = QDir::currentPath();

    try {
        if (ehDados) {
            GravaArquivoInstalacao(destino, ArquivoDadosKelmo, ConteudoDadosKelmo(argumentos.at(1)),
                                   parser.isSet(substitui));
            QTextStream(stdout) << QDir(destino).filePath(ArquivoDadosKelmo) << Qt::endl;
        } else {
            bool ok = false;
            // "12" passes; "12a", an empty text or a number beyond the range of int clears ok, and
            // the program leaves before anything is written.
            const int caixa = argumentos.at(3).toInt(&ok);
            if (!ok)
                return erro(QStringLiteral("O número do caixa \"%1\" não é um número!!!").arg(argumentos.at(3)));
            GravaArquivoInstalacao(destino, ArquivoECF, ConteudoECF(argumentos.at(1), argumentos.at(2), caixa),
                                   parser.isSet(substitui));
            QTextStream(stdout) << QDir(destino).filePath(ArquivoECF) << Qt::endl;
        }
    } catch (const std::exception &e) {
        return erro(QString::fromUtf8(e.what()));
    }
    return 0;
}
