#pragma once

#include <QString>

#include <stdexcept>

namespace dolvero::retaguarda {

// A step of the NF-e that could not be done: the document not signed, not
// valid against the schemas, or a web service's answer that cannot be read.
// what() is the reason in Portuguese, for the user.
class ErroNFe : public std::runtime_error
{
public:
    explicit ErroNFe(const QString &motivo) : std::runtime_error(motivo.toStdString()), motivo_(motivo) {}

    const QString &motivo() const { return motivo_; }

private:
    QString motivo_;
};

} // namespace dolvero::retaguarda
