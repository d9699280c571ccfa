#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace dolvero::pos {

// The files an installation places beside the point of sale, which the
// program reads but never makes: DADOSKELMO.CRY (the maker's data and the
// number of the conformity report) and ECF.CRY (the fiscal printer of the
// terminal; its presence also lets the program start on its local copy of
// the database when the server does not answer). Each line is encoded
// (CriptografiaKelmo) and ends with CR LF.

inline const QString ArquivoECF = QStringLiteral("ECF.CRY");

// Raised for a value the files cannot hold; the message names it.
class ValorRecusado : public std::runtime_error
{
public:
    explicit ValorRecusado(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
    {
    }
};

// DADOSKELMO.CRY: 1 the maker's CNPJ, 2 its state registration, 3 its
// municipal registration, 4 its company name, 5 the program's name, 6 its
// version (major.minor), 7 the MD5 of AUTENTIC.TXT (empty: the sale screen
// writes it), 8 the number of the conformity report.
QByteArray ConteudoDadosKelmo(const QString &laudo);

// ECF.CRY: 1 the printer's model as its driver names it, 2 its serial
// number, 3 the number of the terminal it serves, 4 the grand total "0,00".
QByteArray ConteudoECF(const QString &modelo, const QString &numeroSerie, int caixa);

// Writes a file of the installation in the folder, whole or not at all. An
// existing file is replaced only when `substitui` is set. Raises
// std::runtime_error with the reason.
void GravaArquivoInstalacao(const QString &pasta, const QString &nome, const QByteArray &conteudo, bool substitui);

} // namespace dolvero::pos
