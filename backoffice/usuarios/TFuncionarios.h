#pragma once

#include "backoffice/dialogos/FotoFuncionario.h"
#include "common/cadastro/FormularioCadastro.h"

#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Cadastro de Funcionários": the employees, who are also the users of both
// programs and the checkout's salespeople, with their job data, expiry and
// rights. What is saved here shows in the data module's own employee row
// (the session user's).
//
// An employee is saved with a name and a password: saving one without a
// password first asks for it (TCadSenha), and without it nothing is saved.
// "Alterar Senha" changes the current employee's password (TAlteraSenha).
// Closing the form after the session user was deleted ends the program
// ("O usuário atual foi apagado por isso o sistema será fechado...").
//
// The employee's photo is the file "F" + code padded to 6 digits + ".bmp"
// (else ".jpg") in the photo folder (PADRAO.DIRETORIOFOTOS); without one the
// folder's "nada.bmp" stands in its place. With no photo folder set the
// buttons stay disabled. "Busca a Foto" opens the photo
// capture dialog for the employee, "Exclui a Foto" deletes the file.
class TFuncionarios : public FormularioCadastro, public FotoFuncionario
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
    // The photo
    QLabel *ImageFoto;
    QPushButton *BtnBuscaFoto;  // "Busca a Foto"
    QPushButton *BtnExcluiFoto; // "Exclui a Foto"

    void MarcaTodos(bool marca);
    void AlteraSenha();
    // Shows the current employee's photo, or the placeholder (saying so
    // when the placeholder is missing and avisaSemPlaceholder is set).
    void CarregaFoto(bool avisaSemPlaceholder);
    void BuscaFoto();
    void ExcluiFoto();
    void mostraFotoFuncionario(const QImage &foto) override;
    const Consulta &funcionariosDaFoto() const override { return consulta(); }

protected:
    void aoInserir() override;
    bool antesDeGravar() override;
    void aoFechar() override;
    void showEvent(QShowEvent *event) override;

private:
    void montaPermissoes();
    void montaFoto();
    // The photo folder and the base name of the current employee's photo
    // (empty without a current employee).
    QString pastaFotos() const;
    QString baseFotoAtual() const;
    // The program's main window: the one that opened the form.
    void fechaJanelaPrincipal();

    TDatacliente &dm_;
    std::int64_t usuarioAtual_ = 0;
    QString pastaFotos_; // read when the form shows
};

} // namespace dolvero::retaguarda
