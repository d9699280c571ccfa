#pragma once

#include "common/relatorio/FormularioRelatorio.h"

class QRadioButton;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Relatório de Fornecedores": every supplier with its address, phones and
// documents, by trade name ("Nome Fantasia") or company name ("Razão
// Social").
class TQRFornecedores : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TQRFornecedores(TDatacliente &dm, QWidget *parent = nullptr);

    QRadioButton *RBNomeFantasia; // "Nome Fantasia"
    QRadioButton *RBRazaoSocial;  // "Razão Social"

protected:
    Listagem listagem() override;

private:
    Consulta &Q;
};

} // namespace dolvero::retaguarda
