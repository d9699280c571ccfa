#pragma once

class QImage;

namespace dolvero::retaguarda {

// What the employee register offers the photo capture dialog: the place of
// the employee's photo. A picture shown disables its "Busca a Foto" button
// and enables its "Exclui a Foto" button.
class FotoFuncionario
{
public:
    virtual ~FotoFuncionario() = default;
    virtual void mostraFotoFuncionario(const QImage &foto) = 0;
};

} // namespace dolvero::retaguarda
