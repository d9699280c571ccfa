#pragma once

#include "common/dataset/ModeloConsulta.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <stdexcept>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace dolvero {

class Consulta;
class VinculoCampo;

// A field that did not pass the register's checks: the message shown and the
// control that gets the focus (its page of the tab widget is shown first).
class CampoRecusado : public std::runtime_error
{
public:
    CampoRecusado(QWidget *controle, const QString &mensagem);
    QWidget *controle() const { return controle_; }
    const QString &mensagem() const { return mensagem_; }

private:
    QWidget *controle_;
    QString mensagem_;
};

// The form every register is written on: a search edit and a grid over a
// dataset, the pages of its fields (a tab widget) and the buttons Novo,
// Grava, Cancela, Exclui and "&Sair".
//
// - The buttons follow the dataset: browsing, Novo and Exclui (Exclui only
//   with a row); editing or inserting, Grava and Cancela. Typing into a
//   bound control puts the row in edit.
// - Leaving a row with a pending edit (closing, ESC, Novo, moving in the
//   grid, a new search) asks "Deseja salvar as alterações ?": Sim checks and
//   saves (when that fails the form stays where it was), Não cancels the
//   edit, Cancelar stays. Closing is also how the form answers whether the
//   program may end: the main window closes every open form as its close
//   box does, and one that stays open keeps the program open.
// - Exclui asks "Confirma a exclusão?" (mensagemExclusao) and deletes on Sim.
// - ENTER moves to the next control (in the grid it acts as TAB; buttons take
//   it as a press; an open list takes it as a choice). ENTER in the search
//   edit clears the search and keeps the row that was found.
// - Grava first hands every bound control to its field, then runs valida();
//   a field refused there (recusa) shows its message, its page comes to the
//   front and it takes the focus.
// - A register that sets `paginasTravadasEmEdicao` keeps its pages while the
//   row is being edited or inserted: changing page is refused with
//   MensagemMudarDeGuia (the form's own moves, Novo and a refused field,
//   still select their page). aoMudarDePagina hears every page change.
//
// A register derives from it, binds its fields on its pages and writes its
// checks:
//
//     class TLaboratorios : public FormularioCadastro
//     {
//     public:
//         TLaboratorios(TDatacliente &dm, QWidget *dono)
//             : FormularioCadastro(dm.TBLaboratorios, dono)
//         {
//             setWindowTitle(QStringLiteral("Cadastro de Laboratórios"));
//             montaPesquisa(QStringLiteral("Digite o código ou nome do laboratório"), QStringLiteral("NOME"),
//                           {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 60},
//                            {QStringLiteral("NOME"), QStringLiteral("Nome"), {}, 300}});
//             QWidget *dados = pagina(QStringLiteral("Dados"));
//             EditNome = campoTexto(dados, QStringLiteral("Nome"), QStringLiteral("NOME"), 50);
//             dm.ConfiguraPesquisa(dm.TBLaboratorios);
//             abrePesquisa();
//         }
//
//     protected:
//         QWidget *primeiroCampo() override { return EditNome; }
//         void valida() override
//         {
//             if (EditNome->text().trimmed().isEmpty())
//                 recusa(EditNome, QStringLiteral("Digite o nome do laboratório!!!"));
//         }
//
//     private:
//         QLineEdit *EditNome;
//     };
class FormularioCadastro : public QDialog
{
    Q_OBJECT

public:
    FormularioCadastro(Consulta &consulta, QWidget *parent = nullptr);
    ~FormularioCadastro() override;

    Consulta &consulta() const { return consulta_; }

    QLabel *LabelPesquisa;
    QLineEdit *EditPesquisa;
    QTableView *DBGrid1;
    QTabWidget *PageControl1;
    QPushButton *BtnNovo;
    QPushButton *BtnGrava;
    QPushButton *BtnCancela;
    QPushButton *BtnExclui;
    QPushButton *BtnSair;

    // The buttons' actions, as they run when pressed. Grava returns false
    // when the row was not saved (a refused field, a refused post, a
    // failure, which has been shown).
    void Novo();
    bool Grava();
    void Cancela();
    void Exclui();

    // "Você deve salvar ou cancelar as alterações antes de mudar de guia!!!"
    static const QString MensagemMudarDeGuia;

    // Selects a page whatever the state of the row (the form's own moves).
    void selecionaPagina(int pagina);

    // When the row has a pending edit, asks "Deseja salvar as alterações ?"
    // and does what the answer says. True when the form may leave the row.
    bool resolvePendencia();

protected:
    // --- For the registers ---

    // The search: the caption over the edit, the parameter of the dataset's
    // WHERE that the typed text fills and the grid's columns.
    void montaPesquisa(const QString &rotulo, const QString &parametro, std::vector<ColunaGrade> colunas);
    // Opens the dataset with an empty search (every row).
    void abrePesquisa();
    // A new page of fields (a form layout of captions and controls).
    QWidget *pagina(const QString &titulo);
    // A control bound to a field, under its caption on the page.
    QLineEdit *campoTexto(QWidget *pagina, const QString &rotulo, const QString &campo, int tamanho = 0,
                          const QString &formato = {});
    QCheckBox *campoMarca(QWidget *pagina, const QString &rotulo, const QString &campo);
    // A fixed list: each item a caption and the value the field stores for it.
    QComboBox *campoLista(QWidget *pagina, const QString &rotulo, const QString &campo,
                          const std::vector<std::pair<QString, QString>> &itens);
    // Any other control: placed on the page under its caption (the binding,
    // if any, is the register's, through liga()).
    void poeNaPagina(QWidget *pagina, const QString &rotulo, QWidget *controle);
    // Binds a control the register made; Grava hands it to the field before
    // the checks.
    template <class Controle, class... Extra>
    VinculoCampo *liga(const QString &campo, Controle &controle, Extra &&...extra);
    // A button beside Novo ... Exclui.
    void adicionaBotao(QPushButton *botao);
    // A control (the filters of a search, say) under the search edit.
    void adicionaAPesquisa(QWidget *controle);

    // Raises the refusal of a field (see valida).
    [[noreturn]] static void recusa(QWidget *controle, const QString &mensagem);

    // --- What a register may change ---

    // The control that takes the focus on Novo.
    virtual QWidget *primeiroCampo() { return nullptr; }
    // A new row was inserted: default values.
    virtual void aoInserir() {}
    // The register's checks of the row about to be saved; a refusal calls
    // recusa(). The fields hold what the controls show.
    virtual void valida() {}
    // Last step before the post; false stops the save (the row stays in edit).
    virtual bool antesDeGravar() { return true; }
    // The form is closing (after the pending edit was resolved).
    virtual void aoFechar() {}
    // Another page was selected (also by the form's own moves).
    virtual void aoMudarDePagina(int /*pagina*/) {}
    // Deletes the current row, after the question was answered Sim; a
    // register with a rule of its own for deleting replaces it.
    virtual void excluiRegistro();
    // The post of the row failed (the database refused it): shows why. The
    // row stays in edit.
    virtual void falhaAoGravar(const std::exception &erro);

    // Refuses a page change while the row is being edited or inserted.
    bool paginasTravadasEmEdicao = false;

    // The question asked before deleting, and whether a beep comes first.
    QString mensagemExclusao = QStringLiteral("Confirma a exclusão?");
    bool bipaAntesDeExcluir = false;

    // ESC, the window's close box, "&Sair" and close() end here.
    void reject() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *alvo, QEvent *event) override;

private:
    void registraVinculo(VinculoCampo *vinculo);
    void atualizaBotoes();
    void pesquisa(const QString &texto);
    void limpaPesquisa();
    bool FormKeyDown(QObject *alvo, QKeyEvent *event);
    // A key or click of the grid that would move to another row.
    bool mudariaDeLinha(QObject *alvo, QEvent *event) const;
    void mostraRecusa(const CampoRecusado &recusado);
    void paginaMudou(int pagina);

    Consulta &consulta_;
    QPointer<Consulta> vivaConsulta_;
    QString parametroPesquisa_;
    QString textoPesquisado_;
    ModeloConsulta *modelo_ = nullptr;
    std::vector<VinculoCampo *> vinculos_;
    QVBoxLayout *corpo_;
    QHBoxLayout *botoes_;
    bool fechando_ = false;
    bool fechado_ = false;
    int paginaAtual_ = -1;
    bool selecionandoPagina_ = false;
};

} // namespace dolvero

#include "common/dataset/VinculoCampo.h"

namespace dolvero {

template <class Controle, class... Extra>
VinculoCampo *FormularioCadastro::liga(const QString &campo, Controle &controle, Extra &&...extra)
{
    VinculoCampo *vinculo = VinculoCampo::liga(consulta_, campo, controle, std::forward<Extra>(extra)...);
    registraVinculo(vinculo);
    return vinculo;
}

} // namespace dolvero
