#pragma once

#include "common/rede/CertificadoCliente.h"

#include <QString>
#include <QStringList>

namespace dolvero {

// The certificate store: a folder of PKCS#12 files (*.pfx, *.p12, the
// extension's case ignored), as certificates are exported from the Windows
// store. A certificate is chosen by its serial number, as the company's
// settings keep it (PADRAO.NUMEROSERIECERTIFICADO).
class RepositorioCertificados
{
public:
    explicit RepositorioCertificados(QString pasta);

    // The certificate of that serial number, opened with the password. The
    // number is compared as hexadecimal digits: blanks, ":" and "-" between
    // them, letter case and leading zeros do not matter. The files are tried
    // in the order of their names; one that the password does not open is
    // passed over. Raises ErroRede (Certificado) when the number is empty,
    // the folder does not exist or no file holds the certificate, naming the
    // number, the folder and the files that could not be opened.
    CertificadoCliente certificado(const QString &numeroSerie, const QString &senha) const;

    // The paths of the folder's PKCS#12 files, in the order of their names;
    // none when the folder does not exist.
    QStringList arquivos() const;

    // The number as CertificadoCliente::numeroSerie gives it ("5a:3f:00"
    // gives "5A3F00"); empty when it holds no digit or anything else than
    // hexadecimal digits and separators.
    static QString normalizaNumeroSerie(const QString &numeroSerie);

private:
    QString pasta_;
};

} // namespace dolvero
