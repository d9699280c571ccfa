#pragma once

#include "common/relatorio/FormularioRelatorio.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Relatórios de Notas Fiscais": the invoices of a period (entries, exits
// or both) or every invoice of a number, whatever its party, each with its
// identification, its items and its totals.
class TRelEntProdutos : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TRelEntProdutos(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString MensagemSemNatureza;   // "Marque pelo menos uma opção de notas de entrada ou saída!!!"
    static const QString MensagemNumeroInvalido; // "Numero de Nota Fiscal Inválido!!!"

    QRadioButton *RBData;    // "Data de Entrada/Saída de"
    QLineEdit *MaskEdit1;
    QLineEdit *MaskEdit2;    // "até"
    QCheckBox *CBEntrada;    // "N. Fiscais de Entrada"
    QCheckBox *CBSaida;      // "N. Fiscais de Saída"
    QRadioButton *RBNumero;  // "Nota Fiscal Número"
    QLineEdit *Edit1;

protected:
    Listagem listagem() override;

private:
    void habilitaOpcoes();

    Consulta &Q;
};

} // namespace dolvero::retaguarda
