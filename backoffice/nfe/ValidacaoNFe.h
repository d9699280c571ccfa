#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dolvero::retaguarda {

// The NF-e documents checked against the layout's schemas (libxml2), the
// files of the folder `Schemas` beside the program (the set published with
// the layout: nfe_v4.00.xsd, enviNFe_v4.00.xsd, envEventoCancNFe_v1.00.xsd,
// consCad_v2.00.xsd and what they include). A schema is read once for the
// program.
class ValidacaoNFe
{
public:
    // The schema files of the documents the system writes.
    static inline const QString EsquemaNFe = QStringLiteral("nfe_v4.00.xsd");
    static inline const QString EsquemaLote = QStringLiteral("enviNFe_v4.00.xsd");
    static inline const QString EsquemaCancelamento = QStringLiteral("envEventoCancNFe_v1.00.xsd");
    static inline const QString EsquemaConsultaCadastro = QStringLiteral("consCad_v2.00.xsd");
    static inline const QString EsquemaProcNFe = QStringLiteral("procNFe_v4.00.xsd");

    explicit ValidacaoNFe(QString pastaEsquemas);

    // The folder of the schemas for the program: "Schemas" of its folder, or
    // the one folder inside it that holds nfe_v4.00.xsd (the package unpacks
    // the set into a folder named after its version).
    static QString pastaDoPrograma(const QString &pastaPrograma);

    const QString &pasta() const { return pasta_; }

    // The validator's messages on the document against the schema file of
    // the folder; none when it is valid. Raises ErroNFe when the schema
    // cannot be read.
    QStringList erros(const QByteArray &documento, const QString &esquema) const;

    // Raises ErroNFe with "Falha na validação do XML:" and the validator's
    // messages when the document is not valid.
    void valida(const QByteArray &documento, const QString &esquema) const;

private:
    QString pasta_;
};

} // namespace dolvero::retaguarda
