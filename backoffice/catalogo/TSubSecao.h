#pragma once

#include "common/cadastro/FormularioCadastro.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace dolvero {
class ListaConsulta;
}

namespace dolvero::retaguarda {

class PainelPromocaoGrupo;
class TDatacliente;

// "Cadastro de Sub-Classes de Produtos": the subclasses (SUBSECAO) within a
// class, with the maximum discount, commission and discount-release rule of
// their products, and the promotion of every product of the subclass. A
// subclass is saved only with its class.
class TSubSecao : public FormularioCadastro
{
    Q_OBJECT

public:
    TSubSecao(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *DBEditNome;
    ListaConsulta *DBLCBSecao;         // SECAO: the classes
    QComboBox *DBCBSenhaLiberacao;     // SENHALIBERACAO
    QCheckBox *DBCheckNaoAtualiza;     // NAOATUALIZA
    QCheckBox *DBCheckAlteraPreco;     // ALTERAPRECOENTRADA
    PainelPromocaoGrupo *Promocao;
};

} // namespace dolvero::retaguarda
