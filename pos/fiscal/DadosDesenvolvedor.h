#pragma once

#include <QByteArray>
#include <QString>

namespace dolvero::pos {

// The maker of the point of sale as the identification files name it.
struct DadosDesenvolvedor
{
    static inline const QString CNPJ = QStringLiteral("47385162000159");
    static inline const QString InscricaoEstadual = QStringLiteral("638140278053");
    static inline const QString InscricaoMunicipal = QStringLiteral("2051837");
    static inline const QString RazaoSocial = QStringLiteral("KELMO SYSTEM INFORMATICA LTDA");
    // The program as the identification files name it.
    static inline const QString NomePrograma = QStringLiteral("KELMOPDV");

    // The maker's signing key: 1024-bit RSA, PEM. Its public half is
    // ChavePublicaEAD.pem beside this file.
    static QByteArray chavePrivada();
};

} // namespace dolvero::pos
