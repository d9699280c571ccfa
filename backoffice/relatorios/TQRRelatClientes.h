#pragma once

#include "common/relatorio/FormularioRelatorio.h"

class QRadioButton;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Relatório de Clientes": every customer ("Todos os Clientes"), or those
// with open instalments, none of them overdue ("Clientes em Dia": the
// oldest open due date today or later) or some ("Clientes em Atraso"), by
// code or name.
class TQRRelatClientes : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TQRRelatClientes(TDatacliente &dm, QWidget *parent = nullptr);

    QRadioButton *RBTodos;     // "Todos os Clientes"
    QRadioButton *RBEmDia;     // "Clientes em Dia"
    QRadioButton *RBEmAtraso;  // "Clientes em Atraso"
    QRadioButton *RBCodigo;    // "Código do Cliente"
    QRadioButton *RBNome;      // "Nome do Cliente"

protected:
    Listagem listagem() override;

private:
    Consulta &Q;
};

} // namespace dolvero::retaguarda
