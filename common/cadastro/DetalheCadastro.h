#pragma once

#include "common/consulta/ModeloConsulta.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace dolvero {

class Consulta;
class FormularioCadastro;
class VinculoCampo;

// The detail register of a register form: the rows of another dataset that
// belong to the form's current row (a customer's authorised persons), on a
// page of the form, with a grid of them, fields of their own and buttons of
// their own (Novo, Grava, Cancela, Exclui) that follow the detail's dataset
// as the form's buttons follow the form's:
// - browsing, Novo and Exclui (Exclui only with a row); editing or
//   inserting, Grava and Cancela; typing into a field puts the row in edit;
// - Novo inserts a row (podeInserir first, aoInserir after) and puts the
//   focus on the first field; Grava hands the controls to their fields and
//   posts; Exclui asks mensagemExclusao and deletes on Sim;
// - moving in the detail's grid with a pending edit, and every way the form
//   leaves its own row or closes (FormularioCadastro::resolvePendencia),
//   asks "Deseja salvar as alterações ?" for the detail after the form's
//   own row.
// The form makes it (FormularioCadastro::detalhe); the dataset is the
// caller's, who sets its parameters to the form's current row.
//
//     DetalheCadastro &pessoas = detalhe(pessoasDoCliente, pagina, u"Dep",
//                                        {{"NUMERO", "Número"}, {"NOME", "Nome"}});
//     pessoas.texto(u"NOME", u"Nome");
//     pessoas.data(u"DATANASCIMENTO", u"Nascimento");
class DetalheCadastro : public QObject
{
    Q_OBJECT

public:
    // The buttons are named prefixo + "Novo" ... ("DepNovo").
    DetalheCadastro(FormularioCadastro &formulario, Consulta &consulta, QWidget *pagina, const QString &prefixo,
                    std::vector<ColunaGrade> colunas);
    ~DetalheCadastro() override;

    Consulta &consulta() const { return consulta_; }

    QTableView *Grade;
    QPushButton *BtnNovo;
    QPushButton *BtnGrava;
    QPushButton *BtnCancela;
    QPushButton *BtnExclui;

    // A field typed into a line edit under its caption; a date as
    // DD/MM/YYYY, otherwise the format given (FormatoCampo.h).
    QLineEdit *texto(QStringView campo, QStringView rotulo, QStringView formato = {});
    QLineEdit *data(QStringView campo, QStringView rotulo);

    // The buttons' actions, as pressed. Grava: false when nothing was saved
    // (the refusal has been shown).
    void Novo();
    bool Grava();
    void Cancela();
    void Exclui();

    // A pending edit asks "Deseja salvar as alterações ?" (Sim saves, Não
    // cancels, Cancelar, with `podeFicar`, stays). True when the form may go on.
    bool resolvePendencia(bool podeFicar = true);

    // Whether a row may be inserted now (the form shows why not); none: always.
    std::function<bool()> podeInserir;
    // A new row was inserted: the register's own values for it.
    std::function<void(Consulta &)> aoInserir;
    QString mensagemExclusao = QStringLiteral("Confirma a exclusão ?");

protected:
    bool eventFilter(QObject *alvo, QEvent *event) override;

private:
    void atualizaBotoes();

    FormularioCadastro &formulario_;
    Consulta &consulta_;
    QFormLayout *campos_;
    std::vector<VinculoCampo *> vinculos_;
    std::vector<QWidget *> controles_;
};

} // namespace dolvero
