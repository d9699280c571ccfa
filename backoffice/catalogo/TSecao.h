#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QLineEdit;

namespace dolvero::retaguarda {

class PainelPromocaoGrupo;
class TDatacliente;

// "Cadastro de Classes de Produtos": the classes (SECAO) that group the
// products, with the promotion of every product of the class on it.
class TSecao : public FormularioCadastro
{
    Q_OBJECT

public:
    TSecao(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *DBEditSecao;
    PainelPromocaoGrupo *Promocao;
};

} // namespace dolvero::retaguarda
