#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;

namespace dolvero::fb {
class Row;
}

namespace dolvero::pos {

// The address of the receipt window's current customer: a borderless panel
// of NOME, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL, CIDADERESIDENCIAL,
// ESTADORESIDENCIAL and CEPRESIDENCIAL. ESC closes it; it frees itself.
class TFrmDetClientes : public QDialog
{
    Q_OBJECT

public:
    TFrmDetClientes(const fb::Row &cliente, QWidget *parent = nullptr);

    QLabel *LblNome;
    QLabel *LblEndereco;
    QLabel *LblBairro;
    QLabel *LblCidade;
    QLabel *LblEstado;
    QLabel *LblCep;
};

} // namespace dolvero::pos
