#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>

namespace dolvero {

// An outside program that could not be started, or that did not end in the
// time allowed (it was then ended).
class ErroExecucao : public std::runtime_error
{
public:
    explicit ErroExecucao(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

// Runs the program with its arguments, each handed over as it is (no shell
// reads them), in the working folder given, its standard input the caller's,
// and returns everything it wrote to its standard output and error. The
// child starts with no signal blocked (the programs block SIGTERM and SIGINT
// for themselves). A program that cannot be started raises ErroExecucao with
// "Could not execute command line!"; one still running after `limite` is
// killed and raises ErroExecucao naming it.
QByteArray executaCapturandoSaida(const QString &programa, const QStringList &argumentos, const QString &pasta,
                                  std::chrono::milliseconds limite);

} // namespace dolvero
