#pragma once

#include "common/rede/CertificadoCliente.h"

#include <QByteArray>
#include <QString>

namespace dolvero::retaguarda {

// Signs the element of the document whose attribute Id is `id` as the NF-e
// layout fixes it: an enveloped XML signature placed as the last child of
// that element's parent (NFe for infNFe, evento for infEvento), on the
// reference "#" + id, canonical XML 1.0 (REC-xml-c14n-20010315), RSA with
// SHA-1 and a SHA-1 digest, the enveloped-signature and canonical XML
// transforms, and the signer's certificate alone in KeyInfo/X509Data. No
// line break nor indentation is added. Returns the signed document in UTF-8,
// without XML declaration when it had none. Raises ErroNFe when the document
// cannot be read, holds no or more than one element of that Id, or the
// certificate cannot sign (xmlsec1 on OpenSSL).
QByteArray assinaXml(const QByteArray &documento, const QString &id, const CertificadoCliente &certificado);

// Whether every signature of the document verifies with the certificate it
// carries (the Id attributes taken as ids); for reading back what was
// stored. The reason of a failure goes into `motivo` when given.
bool assinaturaConfere(const QByteArray &documento, QString *motivo = nullptr);

} // namespace dolvero::retaguarda
