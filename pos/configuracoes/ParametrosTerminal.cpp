/*
 * Moves a checkout's device settings between a plain struct and two INI files. le fills a
 * ParametrosTerminal from the configuration; grava picks the key and text pairs of the requested
 * groups and passes them to IniFile in one call. The PIN pad's port goes its own way through the
 * free functions on CliSiTef.ini, so neither le nor grava touches it. Nothing but constants is
 * kept between calls.
 */
#include "pos/configuracoes/ParametrosTerminal.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/IniFile.h"
#include "common/configuracao/ProgramPaths.h"

#include <QFileInfo>

#include <utility>
#include <vector>

namespace dolvero::pos {

namespace {

// Reading and writing share these two names, so lePortaPinPad looks where gravaPortaPinPad stored
// the port.
const QString SecaoPinPad = QStringLiteral("PinPadCompartilhado");
const QString ChavePortaPinPad = QStringLiteral("Porta");

} // namespace

ParametrosTerminal ParametrosTerminal::le(const DolveroConfig &config)
{
    const DolveroConfig arquivo = config.snapshot();
    ParametrosTerminal p;
    p.portaECF = arquivo.portaECF();
    p.velocidadePortaECF = arquivo.velocidadePortaECF();
    p.timeoutECF = arquivo.timeoutECF();
    p.mostrarMensagemPoucoPapel = arquivo.mostrarMensagemPoucoPapel();
    p.leitorSerial = arquivo.leitorSerial();
    p.portaLeitorSerial = arquivo.portaLeitorSerial(DolveroConfig::Program::PointOfSale);
    p.tipoGaveta = arquivo.tipoGaveta();
    p.portaGaveta = arquivo.portaGaveta();
    p.gavetaSinalInvertido = arquivo.gavetaSinalInvertido();
    p.imprimeMatricial = arquivo.imprimeMatricial();
    p.imprimeComprovante = arquivo.imprimeComprovante();
    p.portaMatricial = arquivo.portaMatricial();
    return p;
}

void ParametrosTerminal::grava(const DolveroConfig &config, int grupos) const
{
    // The rows stand in the order of writing, each with its group's bit. A new field needs a row
    // here as well as a line in le.
    const std::vector<std::pair<Grupo, std::pair<QString, QString>>> chaves = {
        {ImpressoraFiscal, {QStringLiteral("PortaECF"), portaECF}},
        {ImpressoraFiscal, {QStringLiteral("VelocidadePortaECF"), IniFile::valueText(velocidadePortaECF)}},
        {ImpressoraFiscal, {QStringLiteral("TimeoutECF"), IniFile::valueText(timeoutECF)}},
        {ImpressoraFiscal, {QStringLiteral("MostrarMensagemPoucoPapel"), IniFile::valueText(mostrarMensagemPoucoPapel)}},
        {Leitor, {QStringLiteral("LeitorSerial"), IniFile::valueText(leitorSerial)}},
        {Leitor, {QStringLiteral("PortaLeitorSerial"), portaLeitorSerial}},
        {Gaveta, {QStringLiteral("TipoGaveta"), IniFile::valueText(tipoGaveta)}},
        {Gaveta, {QStringLiteral("PortaGaveta"), portaGaveta}},
        {Gaveta, {QStringLiteral("GavetaSinalInvertido"), IniFile::valueText(gavetaSinalInvertido)}},
        {Impressao, {QStringLiteral("ImprimeMatricial"), IniFile::valueText(imprimeMatricial)}},
        {Impressao, {QStringLiteral("ImprimeComprovante"), IniFile::valueText(imprimeComprovante)}},
        {Impressao, {QStringLiteral("PortaMatricial"), portaMatricial}},
    };
    std::vector<std::pair<QString, QString>> valores;
    for (const auto &[grupo, chave] : chaves) {
        // Each group is one bit: grupos 10 (Leitor 2 + Impressao 8) keeps the five rows of the
        // reader and of printing and skips the rest.
        if (grupos & grupo)
            valores.push_back(chave);
    }
    // With grupos 0 no row matches and the file is left alone.
    if (!valores.empty())
        IniFile(config.file().path()).writeStrings(DolveroConfig::Section, valores);
}

const QList<int> &VelocidadesECF()
{
    static const QList<int> velocidades = {110, 300, 600, 1200, 2400, 9600, 14400, 19200, 38400, 56000, 57600, 115200};
    return velocidades;
}

int velocidadeECFValida(int velocidade)
{
    // 19200 is in the table and comes back unchanged; 4800 is not and gives 9600, as 0 or a
    // negative speed does.
    return VelocidadesECF().contains(velocidade) ? velocidade : 9600;
}

QString caminhoCliSiTef(const QString &pastaPrograma)
{
    return withTrailingSlash(pastaPrograma) + QStringLiteral("CliSiTef.ini");
}

QString lePortaPinPad(const QString &pastaPrograma)
{
    return IniFile(caminhoCliSiTef(pastaPrograma)).readString(SecaoPinPad, ChavePortaPinPad, QString());
}

bool gravaPortaPinPad(const QString &pastaPrograma, const QString &porta)
{
    const QString caminho = caminhoCliSiTef(pastaPrograma);
    // A folder of that name gives false as well, which tells the caller that the port was not
    // stored.
    if (!QFileInfo(caminho).isFile())
        return false;
    IniFile(caminho).writeString(SecaoPinPad, ChavePortaPinPad, porta);
    return true;
}

} // namespace dolvero::pos
