#pragma once

#include <QString>
#include <QList>
#include <QStringList>

namespace dolvero {
class DolveroConfig;
}

namespace dolvero::pos {

// The devices of one checkout as dolvero.ini keeps them (section Dolvero),
// with the defaults of the point of sale, and the PIN pad's port in
// CliSiTef.ini (section PinPadCompartilhado, key Porta).
struct ParametrosTerminal
{
    // The fiscal printer.
    QString portaECF = QStringLiteral("COM1");
    int velocidadePortaECF = 9600;
    int timeoutECF = 3;
    bool mostrarMensagemPoucoPapel = true;
    // The serial bar-code reader.
    bool leitorSerial = false;
    QString portaLeitorSerial;
    // The cash drawer.
    int tipoGaveta = 0;
    QString portaGaveta;
    bool gavetaSinalInvertido = false;
    // Printing.
    bool imprimeMatricial = false;
    bool imprimeComprovante = false;
    QString portaMatricial = QStringLiteral("LPT1");

    // The keys by device, as the settings form shows them one page each.
    enum Grupo {
        ImpressoraFiscal = 1, // PortaECF, VelocidadePortaECF, TimeoutECF, MostrarMensagemPoucoPapel
        Leitor = 2,           // LeitorSerial, PortaLeitorSerial
        Gaveta = 4,           // TipoGaveta, PortaGaveta, GavetaSinalInvertido
        Impressao = 8,        // ImprimeMatricial, ImprimeComprovante, PortaMatricial
        Todos = 15,
    };

    // Every key from one reading of the file; a missing key or one that does
    // not parse gives its default.
    static ParametrosTerminal le(const DolveroConfig &config);

    // Writes the keys of the groups in one rewrite of the file, in this
    // order: PortaECF, VelocidadePortaECF, TimeoutECF,
    // MostrarMensagemPoucoPapel, LeitorSerial, PortaLeitorSerial, TipoGaveta,
    // PortaGaveta, GavetaSinalInvertido, ImprimeMatricial,
    // ImprimeComprovante, PortaMatricial (booleans as 1/0); the keys of the
    // other groups stay in the file as they are. Nothing is written when any
    // value cannot be (IniFileError).
    void grava(const DolveroConfig &config, int grupos = Todos) const;
};

// The speeds a fiscal printer's port may have; a speed of the file that is
// not one of them is taken as 9600.
const QList<int> &VelocidadesECF();
int velocidadeECFValida(int velocidade);

// CliSiTef.ini in the program folder.
QString caminhoCliSiTef(const QString &pastaPrograma);
// The PIN pad's port (empty when the file or the key is missing).
QString lePortaPinPad(const QString &pastaPrograma);
// Writes the PIN pad's port only when CliSiTef.ini exists: the file belongs
// to the card-terminal client's installation and is never created here.
// Returns whether it was written; raises IniFileError when it cannot be.
bool gravaPortaPinPad(const QString &pastaPrograma, const QString &porta);

} // namespace dolvero::pos
