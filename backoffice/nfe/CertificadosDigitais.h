#pragma once

#include "common/rede/CertificadoCliente.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace dolvero::retaguarda {

// A certificate of the store as its choice shows it.
struct CertificadoDigital
{
    QString numeroSerie; // hexadecimal, upper case, without leading zeros
    QString titular;     // the subject's common name
    QDateTime validoDe;  // UTC
    QDateTime validoAte;
};

// A certificate ready to sign with: the certificate and its private key,
// opened from its file with the password kept for it.
struct CertificadoAberto
{
    CertificadoCliente certificado;
    QString senha;
};

// The signing certificates of the shop, the company's choice among them
// kept by serial number (PADRAO.NUMEROSERIECERTIFICADO). A certificate's
// password is given once, when it is taken into the store, and kept there
// for whoever signs with it.
class CertificadosDigitais
{
public:
    virtual ~CertificadosDigitais() = default;

    // The certificates held, in the order of their files.
    virtual std::vector<CertificadoDigital> lista() const = 0;
    // Takes in a PKCS#12 file (.pfx, .p12) locked by the password: the
    // password must open it, and it replaces a certificate of the same
    // serial number held before. Raises ErroRede (Certificado), naming the
    // file, when it cannot be read or opened with the password (nothing is
    // kept then), or when the store cannot keep it.
    virtual CertificadoDigital importa(const QString &arquivo, const QString &senha) = 0;
    // The certificate of that serial number (written as
    // RepositorioCertificados::normalizaNumeroSerie takes it) with its
    // password. Raises ErroRede (Certificado) when the store holds none.
    virtual CertificadoAberto certificado(const QString &numeroSerie) const = 0;
};

// The store as a folder of PKCS#12 files (RepositorioCertificados), each
// with its password beside it in a file of the same name ending in ".senha"
// (the password's UTF-8 bytes): "5A3F00C1.pfx" and "5A3F00C1.senha". The
// folder and what is taken into it are the user's alone (0700 and 0600). A
// file without its password, or that its password does not open, is no
// certificate of the store.
class PastaCertificados : public CertificadosDigitais
{
public:
    explicit PastaCertificados(QString pasta);

    // The folder "Certificados" of the program's folder.
    static QString pastaDoPrograma(const QString &pastaPrograma);

    const QString &pasta() const { return pasta_; }

    std::vector<CertificadoDigital> lista() const override;
    // Kept as "<serial>.pfx" and "<serial>.senha"; the folder is made when
    // it does not exist, and closed to others when it was open to them.
    CertificadoDigital importa(const QString &arquivo, const QString &senha) override;
    CertificadoAberto certificado(const QString &numeroSerie) const override;

private:
    QString pasta_;
};

} // namespace dolvero::retaguarda
