#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QImage;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// What the customer form offers the data module's CarregaFotoClientes and
// the photo capture dialog: its customers and authorised persons, whose
// current rows the photos are of, a place for the customer's photo and one
// for the authorised person's. A null picture means none was found: the
// form shows its placeholder, enables its "Busca" button and disables its
// "Exclui" button (the reverse when a picture is shown).
class FotosClientes
{
public:
    virtual ~FotosClientes() = default;
    virtual const Consulta *clientesDaFoto() const = 0;
    virtual const Consulta *autorizadosDaFoto() const = 0;
    virtual void mostraFotoCliente(const QImage *foto) = 0;
    virtual void mostraFotoAutorizado(const QImage *foto) = 0;
};

// Names of the photo files in the photo folder (PADRAO.DIRETORIOFOTOS), the
// same for every reader and writer of them, without the extension:
// - a customer: the code left-padded with zeros to 6 digits (a longer code
//   whole) followed by "00";
// - an authorised person: the customer's code padded the same way followed
//   by the person's NUMERO, with a "0" before NUMERO when the customer's
//   code has a single digit.
QString baseFotoCliente(const QString &pasta, std::int64_t cliente);
QString baseFotoAutorizado(const QString &pasta, std::int64_t cliente, std::int64_t numero);

// The photo file of a base name: base + ".bmp", else base + ".jpg", the
// extension's letter case ignored. Nothing when neither exists.
std::optional<QString> arquivoFoto(const QString &base);

} // namespace dolvero::retaguarda
