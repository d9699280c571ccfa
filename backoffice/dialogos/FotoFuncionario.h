#pragma once

class QImage;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// What the employee register offers the photo capture dialog: its
// employees, whose current row the photo is of, and the place of the
// employee's photo. A picture shown disables its "Busca a Foto" button and
// enables its "Exclui a Foto" button.
class FotoFuncionario
{
public:
    virtual ~FotoFuncionario() = default;
    virtual const Consulta &funcionariosDaFoto() const = 0;
    virtual void mostraFotoFuncionario(const QImage &foto) = 0;
};

} // namespace dolvero::retaguarda
