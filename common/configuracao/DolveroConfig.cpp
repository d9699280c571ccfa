/*
 * Maps each setting to a key of one INI section and supplies the default used when the key is
 * absent. The accessors go through the typed read and write helpers of the class, which pass the
 * section to ini_. Methods that combine several keys first take a snapshot() and read from that,
 * so a change to the file between two reads cannot mix old and new values.
 */
#include "common/configuracao/DolveroConfig.h"

#include "common/configuracao/ProgramPaths.h"

namespace dolvero {

const QString DolveroConfig::Section = QStringLiteral("Dolvero");

DolveroConfig::DolveroConfig()
    : DolveroConfig(programFolder())
{
}

// folder_ must stay declared before ini_: members are initialised in that order, and the path of
// ini_ is built from folder_.
DolveroConfig::DolveroConfig(const QString &folder)
    : folder_(withTrailingSlash(folder))
    , ini_(folder_ + DolveroIniName)
{
}

// Used by snapshot(); the folder already ends with a slash and is taken as it is.
DolveroConfig::DolveroConfig(QString folder, IniFile ini)
    : folder_(std::move(folder))
    , ini_(std::move(ini))
{
}

DolveroConfig DolveroConfig::snapshot() const
{
    // The folder goes along because the default of caminho() is built from it.
    return DolveroConfig(folder_, ini_.snapshot());
}

QString DolveroConfig::protocolo() const { return readString(QStringLiteral("Protocolo"), QString()); }
QString DolveroConfig::servidor() const { return readString(QStringLiteral("Servidor"), QStringLiteral("localhost")); }
// The same text as the port that ConnectionSettings::serverName() leaves out, so an absent key
// yields the bare server name. Change both together.
QString DolveroConfig::porta() const { return readString(QStringLiteral("Porta"), QStringLiteral("3050")); }
QString DolveroConfig::caminho() const { return readString(QStringLiteral("Caminho"), folder_ + QStringLiteral("DOLVERO.FDB")); }

QString DolveroConfig::servidorFTP() const
{
    // Both keys from one reading of the file.
    const DolveroConfig file = snapshot();
    // Falls back twice: without ServidorFTP the value of Servidor is used, and without that
    // "localhost".
    return file.readString(QStringLiteral("ServidorFTP"), file.servidor());
}

bool DolveroConfig::ping() const { return readBool(QStringLiteral("Ping"), true); }
int DolveroConfig::timeoutPing() const { return readInteger(QStringLiteral("TimeoutPing"), 0); }

QString DolveroConfig::caminhoFTP() const
{
    const DolveroConfig file = snapshot();
    // Read directly and not through caminho(), whose default would name the database file in the
    // program folder.
    QString folder = file.readString(QStringLiteral("Caminho"), QString());
    // Either slash counts as an ending. "/dados" and "/dados/" both give "/dados/SERVIDORFTP", and
    // an absent Caminho gives "/SERVIDORFTP".
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return file.readString(QStringLiteral("CaminhoFTP"), folder + QStringLiteral("SERVIDORFTP"));
}

ConnectionSettings DolveroConfig::connectionSettings() const
{
    const DolveroConfig file = snapshot();
    // Filled by position, in the field order of ConnectionSettings. The first five are all
    // strings, so swapping two would still compile.
    return ConnectionSettings{file.protocolo(), file.servidor(), file.porta(), file.caminho(),
                              file.servidorFTP(), file.ping(), file.timeoutPing()};
}

bool DolveroConfig::imprimeMatricial() const { return readBool(QStringLiteral("ImprimeMatricial"), false); }
void DolveroConfig::setImprimeMatricial(bool value) { writeBool(QStringLiteral("ImprimeMatricial"), value); }
QString DolveroConfig::portaMatricial() const { return readString(QStringLiteral("PortaMatricial"), QStringLiteral("LPT1")); }
void DolveroConfig::setPortaMatricial(const QString &value) { writeString(QStringLiteral("PortaMatricial"), value); }
bool DolveroConfig::leitorSerial() const { return readBool(QStringLiteral("LeitorSerial"), false); }
void DolveroConfig::setLeitorSerial(bool value) { writeBool(QStringLiteral("LeitorSerial"), value); }

// The caller names its program because only the default differs; both programs share the same key,
// and a stored value wins for either.
QString DolveroConfig::portaLeitorSerial(Program program) const
{
    // The back office's settings form offers COM2 when nothing is set; the
    // point of sale leaves the reader port empty.
    return readString(QStringLiteral("PortaLeitorSerial"),
                      program == Program::BackOffice ? QStringLiteral("COM2") : QString());
}

void DolveroConfig::setPortaLeitorSerial(const QString &value) { writeString(QStringLiteral("PortaLeitorSerial"), value); }
bool DolveroConfig::ocultaSubtotal() const { return readBool(QStringLiteral("OcultaSubtotal"), false); }
int DolveroConfig::centroCusto() const { return readInteger(QStringLiteral("CentroCusto"), 0); }
bool DolveroConfig::lancManual() const { return readBool(QStringLiteral("LancManual"), false); }
bool DolveroConfig::imprimeComprovante() const { return readBool(QStringLiteral("ImprimeComprovante"), false); }
void DolveroConfig::setImprimeComprovante(bool value) { writeBool(QStringLiteral("ImprimeComprovante"), value); }
QString DolveroConfig::portaECF() const { return readString(QStringLiteral("PortaECF"), QStringLiteral("COM1")); }
void DolveroConfig::setPortaECF(const QString &value) { writeString(QStringLiteral("PortaECF"), value); }
int DolveroConfig::velocidadePortaECF() const { return readInteger(QStringLiteral("VelocidadePortaECF"), 9600); }
void DolveroConfig::setVelocidadePortaECF(int value) { writeInteger(QStringLiteral("VelocidadePortaECF"), value); }
int DolveroConfig::timeoutECF() const { return readInteger(QStringLiteral("TimeoutECF"), 3); }
void DolveroConfig::setTimeoutECF(int value) { writeInteger(QStringLiteral("TimeoutECF"), value); }
int DolveroConfig::tipoGaveta() const { return readInteger(QStringLiteral("TipoGaveta"), 0); }
void DolveroConfig::setTipoGaveta(int value) { writeInteger(QStringLiteral("TipoGaveta"), value); }
QString DolveroConfig::portaGaveta() const { return readString(QStringLiteral("PortaGaveta"), QString()); }
void DolveroConfig::setPortaGaveta(const QString &value) { writeString(QStringLiteral("PortaGaveta"), value); }
bool DolveroConfig::gavetaSinalInvertido() const { return readBool(QStringLiteral("GavetaSinalInvertido"), false); }
void DolveroConfig::setGavetaSinalInvertido(bool value) { writeBool(QStringLiteral("GavetaSinalInvertido"), value); }
// On unless switched off, as with ping(); the other switches here default to false.
bool DolveroConfig::mostrarMensagemPoucoPapel() const { return readBool(QStringLiteral("MostrarMensagemPoucoPapel"), true); }
void DolveroConfig::setMostrarMensagemPoucoPapel(bool value) { writeBool(QStringLiteral("MostrarMensagemPoucoPapel"), value); }

} // namespace dolvero
