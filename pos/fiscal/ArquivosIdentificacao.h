#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dolvero {
class Consulta;
}

namespace dolvero::pos {

// The identification files that the fiscal rules ask the point of sale to
// keep in its folder, written when the sale screen first shows:
// - ECFSAUTORIZADOS.CRY, the fiscal printers of table ECF, every time;
// - AUTENTIC.TXT, the program's files with their MD5 digests and the
//   maker's signature line, after which DADOSKELMO.CRY (placed with the
//   installation) gets the digest of AUTENTIC.TXT as its line 7.
// Every file is replaced whole (gravaArquivoInteiro): a stop at any moment
// leaves each one as it was or as it is meant to be.

inline const QString ArquivoAutentic = QStringLiteral("AUTENTIC.TXT");
inline const QString ArquivoDadosKelmo = QStringLiteral("DADOSKELMO.CRY");
inline const QString ArquivoECFsAutorizados = QStringLiteral("ECFSAUTORIZADOS.CRY");

// The lines of DADOSKELMO.CRY that the point of sale reads and writes (from 1).
constexpr int LinhaMD5DadosKelmo = 7;
constexpr int LinhaLaudoDadosKelmo = 8;

// The names the N3 lines give the program's files.
inline const QString NomeN3Programa = QStringLiteral("KELMOPDV.EXE");
inline const QString NomeN3Sintegra = QStringLiteral("SINTEGRA32DLL.DLL");

// Where the files are and what AUTENTIC.TXT names and signs.
struct ArquivosPrograma
{
    QString pasta;              // the program folder, where the identification files are
    QString executavel;         // digested as "KELMOPDV.EXE"
    QString bibliotecaSintegra; // digested as "SINTEGRA32DLL.DLL"
    QByteArray chavePrivada;    // the signing key, PEM

    // The running program: the identification files in `pasta`, its own
    // executable, the Sintegra library beside that executable and the
    // maker's key.
    static ArquivosPrograma doPrograma(const QString &pasta);
};

// What the sale screen keeps of a signed AUTENTIC.TXT: its MD5 in lower-case
// hexadecimal (the digest of the whole file, signature line included) and
// the number of the conformity report (line 8 of DADOSKELMO.CRY, decoded).
struct DadosIdentificacao
{
    QString md5;
    QString laudo;
};

// A printer of table ECF as the list names it.
struct ECFAutorizado
{
    QString marca;
    QString numeroSerie;
};

// Appends the N3 line of a file, named `nome` in it, to the lines: "N3", the
// name (50) and the MD5 of the file (32). A file that cannot be read gives no
// line.
void GeraRegistroN3(const QString &nome, const QString &arquivo, QStringList &linhas);

// The line of a printer in ECFSAUTORIZADOS.CRY: the brand and the serial
// number, each trimmed, padded with blanks to 60 characters (cut when
// longer) and encoded (CriptografiaKelmo).
QString LinhaECFAutorizado(const ECFAutorizado &ecf);

// Writes ECFSAUTORIZADOS.CRY in the folder: one line (CR LF) per printer, in
// their order; no printer gives an empty file. Raises std::runtime_error
// when the file cannot be written (the old one stays).
void GravaListaECFs(const QString &pasta, const std::vector<ECFAutorizado> &ecfs);

// Reads MARCA and NUMEROSERIE of every row of table ECF through the query
// (the data module's QEXEC) and writes ECFSAUTORIZADOS.CRY in the folder.
void GeraListaECFsAutorizados(Consulta &QEXEC, const QString &pasta);

// Writes AUTENTIC.TXT (lines N1, N2, N3 for each program file that can be
// read, N9 and the signature line, each ending in CR LF) and puts its digest
// into line 7 of DADOSKELMO.CRY, the other lines left byte for byte.
// Raises std::runtime_error, and writes nothing, when DADOSKELMO.CRY is
// missing, unreadable or shorter than eight lines, and when AUTENTIC.TXT
// cannot be written. A signature that fails leaves AUTENTIC.TXT without its
// signature line and DADOSKELMO.CRY as it was; it is written to the
// program's log and gives nullopt. A DADOSKELMO.CRY that cannot be
// replaced stays as it was, also logged.
std::optional<DadosIdentificacao> GeraAtoCotepeAnexoX(const ArquivosPrograma &arquivos);

} // namespace dolvero::pos
