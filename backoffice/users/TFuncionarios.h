#pragma once

#include "common/cadastro/FormularioCadastro.h"

#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Funcionários": the employees, who are also the users of both
// programs and the checkout's salespeople, with their job data, expiry and
// rights, on the shared dataset TBFuncionarios.
//
// An employee is saved with a name and a password: saving one without a
// password first asks for it (TCadSenha), and without it nothing is saved.
// "Alterar Senha" changes the current employee's password (TAlteraSenha).
// Closing the form after the session user was deleted ends the program
// ("O usuário atual foi apagado por isso o sistema será fechado...").
class TFuncionarios : public FormularioCadastro
{
    Q_OBJECT

public:
    TFuncionarios(TDatacliente &dm, QWidget *parent = nullptr);

    // The eight rights of the check boxes, as "Marca Todos" sets them.
    static const QStringList &colunasDireitos();

    // "Dados Pessoais"
    QLineEdit *DBEditNome;
    // "Permissões no Sistema"
    QLineEdit *DBEditExpiracao;
    std::vector<QCheckBox *> CheckDireitos; // in the order of colunasDireitos()
    QPushButton *BtnMarcaTodos;
    QPushButton *BtnDesmarcaTodos;
    QPushButton *BtnAlteraSenha;

    void MarcaTodos(bool marca);
    void AlteraSenha();

protected:
    QWidget *primeiroCampo() override;
    void aoInserir() override;
    void valida() override;
    bool antesDeGravar() override;
    void aoFechar() override;

private:
    void montaDadosPessoais();
    void montaCargo();
    void montaPermissoes();
    // The program's main window: the one that opened the form.
    void fechaJanelaPrincipal();

    TDatacliente &dm_;
    std::int64_t usuarioAtual_ = 0;
};

} // namespace dolvero::retaguarda
