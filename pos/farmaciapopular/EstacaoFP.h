#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace dolvero::pos {

// How the checkout runs the programme's client program, from section
// FARMACIAPOPULAR of dolvero.ini in the program's folder:
//
//   [FARMACIAPOPULAR]
//   LancadorCliente=            a program that runs it (e.g. a Windows
//                               program loader), given its path and
//                               arguments; empty: it is run directly
//   TempoLimiteCliente=60       seconds it may take before it is ended
struct ExecucaoClienteFP
{
    QString lancador;
    std::chrono::milliseconds limite{60000};

    static ExecucaoClienteFP daPasta(const QString &pasta);
};

// Runs the program with the arguments (through the launcher when one is
// set) in the program's folder and returns what it wrote, as Latin-1 text.
// Raises ErroExecucao: "Could not execute command line!" when it cannot
// start, or its time-out.
QString GetDosOutput(const QString &programa, const QStringList &argumentos, const QString &pasta,
                     const ExecucaoClienteFP &execucao);

// The station code the client program "gbasmsb.exe" of the folder prints for
// "--solicitacao" and the five values, trimmed of blanks and line ends.
QString ExtraiDNAEstacao(const QString &pasta, const QString &cnpj, const QString &cpf, const QString &crm,
                         const QString &uf, const QString &data, const ExecucaoClienteFP &execucao);

} // namespace dolvero::pos
