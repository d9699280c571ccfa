/*
 * Runs the programme's client program and returns the station code it prints.
 * ExecucaoClienteFP::daPasta reads the launcher and the time limit from the ini file,
 * ExtraiDNAEstacao finds the program and builds its arguments, and GetDosOutput runs it and
 * decodes the output.
 */
#include "pos/farmaciapopular/EstacaoFP.h"

#include "common/configuracao/IniFile.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/farmaciapopular/ConfiguracaoServicoFP.h"
#include "common/processo/SaidaPrograma.h"
#include "pos/farmaciapopular/ProgramaClienteFP.h"

#include <QCoreApplication>
#include <QDir>

namespace dolvero::pos {

ExecucaoClienteFP ExecucaoClienteFP::daPasta(const QString &pasta)
{
    const IniFile ini(withTrailingSlash(pasta) + DolveroIniName);
    const QString &secao = farmaciapopular::ConfiguracaoServicoFP::Secao;
    ExecucaoClienteFP execucao;
    execucao.lancador = ini.readString(secao, QStringLiteral("LancadorCliente"), QString()).trimmed();
    // Zero or a negative number falls back to 60 seconds, so the limit is always positive; 90 is
    // kept as 90 seconds, held as 90000 milliseconds.
    const int segundos = ini.readInteger(secao, QStringLiteral("TempoLimiteCliente"), 60);
    execucao.limite = std::chrono::seconds(segundos > 0 ? segundos : 60);
    return execucao;
}

QString GetDosOutput(const QString &programa, const QStringList &argumentos, const QString &pasta,
                     const ExecucaoClienteFP &execucao)
{
    // Handles pending events, such as repaints, before waiting for the program; other handlers may
    // therefore run inside this call.
    QCoreApplication::processEvents();
    QByteArray saida;
    // With a launcher, the program's path becomes its first argument, ahead of the program's own.
    if (execucao.lancador.isEmpty())
        saida = executaCapturandoSaida(programa, argumentos, pasta, execucao.limite);
    else
        saida = executaCapturandoSaida(execucao.lancador, QStringList{programa} + argumentos, pasta, execucao.limite);
    return QString::fromLatin1(saida);
}

QString ExtraiDNAEstacao(const QString &pasta, const QString &cnpj, const QString &cpf, const QString &crm,
                         const QString &uf, const QString &data, const ExecucaoClienteFP &execucao)
{
    QString programa = localizaProgramaClienteFP(pasta);
    // When the folder has no such file, the standard name is tried anyway, so that the failure is
    // reported by the run itself.
    if (programa.isEmpty())
        programa = QDir(pasta).filePath(NomeProgramaClienteFP);
    // The arguments are positional: the CPF goes before the CNPJ, the reverse of this function's
    // parameters.
    return GetDosOutput(programa, {QStringLiteral("--solicitacao"), cpf, cnpj, crm, uf, data}, pasta, execucao)
        .trimmed();
}

} // namespace dolvero::pos
