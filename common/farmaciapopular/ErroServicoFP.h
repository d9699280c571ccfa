#pragma once

#include <QString>

#include <stdexcept>

namespace dolvero::farmaciapopular {

// A call of the Farmácia Popular web service that did not give an answer, or
// a client that could not be built. what() is the whole message for the
// operator; motivo() the reason alone (for a SOAP fault, the service's fault
// string).
class ErroServicoFP : public std::runtime_error
{
public:
    enum class Tipo {
        Configuracao,    // the client cannot be built: a key of dolvero.ini is missing or wrong
        Pedido,          // the request cannot be written (a text XML cannot carry); nothing was sent
        Transporte,      // no answer: no connection, an untrusted certificate, a cut or late answer, an HTTP error
        FalhaSoap,       // the service answered with a SOAP fault
        RespostaInvalida // the service answered, but not with a complete answer of the operation called
    };

    ErroServicoFP(Tipo tipo, const QString &motivo, const QString &codigoFalha = {});

    Tipo tipo() const { return tipo_; }
    const QString &motivo() const { return motivo_; }
    // The faultcode of a SOAP fault ("soapenv:Server"); empty otherwise.
    const QString &codigoFalha() const { return codigoFalha_; }

private:
    Tipo tipo_;
    QString motivo_;
    QString codigoFalha_;
};

} // namespace dolvero::farmaciapopular
