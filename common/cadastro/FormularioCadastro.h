#pragma once

#include "common/consulta/ModeloConsulta.h"
#include "common/documentos/ValidaDocumento.h"
#include "common/fb/Statement.h"
#include "common/fb/Value.h"

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringView>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace dolvero {

class Consulta;
class DetalheCadastro;
class ListaConsulta;
class ModuloDados;
class PaginaCadastro;
class VinculoCampo;
struct DefinicaoConsulta;

// A column of a register's search grid: the field, its title, its width in
// pixels (0: the view's own) and its display format (FormatoCampo.h).
struct ColunaPesquisa
{
    ColunaPesquisa(QStringView campo, QStringView titulo, int largura = 0, QStringView formato = {})
        : grade{campo.toString(), titulo.toString(), formato.toString(), largura}
    {
    }
    ColunaGrade grade;
};

class FormularioCadastro;

// A register that is a table, a search and one page of text fields,
// declared once as data (see the example below): FormularioCadastro makes
// the window from it, and the program opens it by the class name it gives,
// as it opens a form class.
struct RegistroSimples
{
    // A text field of the page "Dados": its column and its caption.
    struct Campo
    {
        Campo(QStringView campo, QStringView rotulo)
            : campo(campo.toString())
            , rotulo(rotulo.toString())
        {
        }
        QString campo;
        QString rotulo;
    };

    // The name it is opened and found by ("TLaboratorios") and the
    // window's object name.
    QString classe;
    QString objeto;
    QString titulo;
    const DefinicaoConsulta *consulta = nullptr;
    // The caption over the search edit, the grid's columns and the edit's
    // maximum length (0: none).
    QString rotuloPesquisa;
    std::vector<ColunaPesquisa> colunas;
    int tamanhoPesquisa = 0;
    std::vector<Campo> campos;
    QSize tamanho;
    // The question asked before deleting, and whether a beep comes first.
    QString mensagemExclusao = QStringLiteral("Confirma a exclusão?");
    bool bipaAntesDeExcluir = false;
    // ENTER on a button moves to the next control instead of pressing it.
    bool enterNosBotoes = false;
    // A control of the window's own under the fields, on a line of its own,
    // made for each window with the program's data module.
    QWidget *(*complemento)(FormularioCadastro &formulario, ModuloDados &dm) = nullptr;
};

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

// Hands what each control shows to its field, in order (the controls of a
// register or of one of its details); a value its field refuses raises
// CampoRecusado naming the control.
void entregaVinculos(const std::vector<VinculoCampo *> &vinculos);

// The form every register is written on: a search edit and a grid over its
// own dataset, the pages of its fields (a tab widget) and the buttons Novo,
// Grava, Cancela, Exclui and "&Fechar".
//
// - The dataset is the window's own, made from its definition
//   (DefinicaoConsulta): no other window edits it. The search opens when the
//   form is first shown (the program's search mode, ConfiguraPesquisa,
//   first), reading in the transaction of the definition (the read-only
//   one, which holds nothing back); closing the form closes it (and every
//   other dataset the form owns), so nothing of its reading stays open.
// - The buttons follow the dataset: browsing, Novo and Exclui (Exclui only
//   with a row); editing or inserting, Grava and Cancela. Typing into a
//   bound control puts the row in edit.
// - Leaving a row with a pending edit (closing, ESC, Novo, moving in the
//   grid, a new search) asks "Deseja salvar as alterações ?": Sim checks and
//   saves (when that fails the form stays where it was), Não cancels the
//   edit, Cancelar stays. A register may refuse to close, silently, before
//   that question (podeFechar). Closing is also how the form answers whether the
//   program may end: the main window closes every open form as its close
//   box does, and one that stays open keeps the program open.
// - Novo inserts a row, gives it the fields' initial values (inicial, then
//   aoInserir), shows the first page and puts the focus on the first field.
// - Exclui asks "Confirma a exclusão?" (mensagemExclusao) and deletes on Sim.
// - ENTER moves to the next control (in the grid it acts as TAB; buttons take
//   it as a press, unless `enterNosBotoes`; an open list takes it as a
//   choice). ENTER in the search
//   edit clears the search and keeps the row that was found.
// - Grava first hands every bound control to its field, then checks the
//   fields' values (obrigatorio, confere, in the order of the fields), then
//   runs valida(); a field refused shows its message, its page comes to the
//   front and it takes the focus.
// - A field's maximum length and display format come from the server's
//   description of its column (a date shows as DD/MM/YYYY) unless given.
// - A register that sets `paginasTravadasEmEdicao` keeps its pages while the
//   row is being edited or inserted: changing page is refused with
//   MensagemMudarDeGuia (the form's own moves, Novo and a refused field,
//   still select their page). One that sets `perguntaAoMudarDePagina` asks
//   about a pending edit when the page changes, and after the question the
//   focus is on the first field of the page shown. aoMudarDePagina hears
//   every page change.
//
// A register states its search and its fields; six fields on two pages:
//
//     const DefinicaoConsulta Fornecedores{
//         .nome = "TBFornecedores",
//         .selecao = "SELECT CODIGO, NOME, RAZAOSOCIAL, CGC, EXTERIOR, TELEFONE, EMAIL FROM FORNECEDORES",
//         .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"},
//         .ordem = "ORDER BY NOME",
//         .tabela = "FORNECEDORES",
//         .chave = {"CODIGO"},
//         .gerador = {"CODIGO", "GEN_FORNECEDORES_ID"}};
//
//     class TFornecedores : public FormularioCadastro
//     {
//     public:
//         TFornecedores(ModuloDados &dm, QWidget *dono = nullptr)
//             : FormularioCadastro(dm, Fornecedores, dono)
//         {
//             setWindowTitle(QStringLiteral("Cadastro de Fornecedores"));
//             montaPesquisa(u"Digite o código ou nome do fornecedor", {{u"CODIGO", u"Código", 70}, {u"NOME", u"Nome"}});
//             pagina(u"Dados")
//                 .texto(u"NOME", u"Nome", &DBEditNome).obrigatorio(u"Digite o nome do fornecedor!!!")
//                 .texto(u"RAZAOSOCIAL", u"Razão Social")
//                 .texto(u"CGC", u"CNPJ", &DBEditCGC).confere(documentos::validaCNPJ)
//                 .marca(u"EXTERIOR", u"Fornecedor no exterior").inicial(u"N");
//             pagina(u"Contato")
//                 .texto(u"TELEFONE", u"Telefone")
//                 .texto(u"EMAIL", u"E-mail");
//         }
//
//         QLineEdit *DBEditNome;
//         QLineEdit *DBEditCGC;
//     };
//
//     // A register that is only a table, a search and a page of text fields
//     // is declared as data, without a class: FormularioCadastro(dm, Classes)
//     // makes it, and it is opened and found by the class name it gives.
//     const DefinicaoConsulta Secoes{
//         .nome = "TBSecao",
//         .selecao = "SELECT CODIGO, SECAO FROM SECAO",
//         .pesquisa = {.parametro = "SECAO", .codigo = "CODIGO", .nome = "SECAO"},
//         .ordem = "ORDER BY SECAO",
//         .tabela = "SECAO",
//         .chave = {"CODIGO"},
//         .gerador = {"CODIGO", "GEN_SECAO_ID"}};
//
//     const RegistroSimples Classes{
//         .classe = "TClasses",
//         .objeto = "Classes",
//         .titulo = "Cadastro de Classes",
//         .consulta = &Secoes,
//         .rotuloPesquisa = "Digite o código ou nome da classe",
//         .colunas = {{u"CODIGO", u"Código", 70}, {u"SECAO", u"Nome da Classe"}},
//         .tamanhoPesquisa = 40,
//         .campos = {{u"SECAO", u"Nome da Classe"}},
//         .tamanho = {520, 440},
//         .enterNosBotoes = true};
//
// (A program's definitions stand in the Consultas files of its areas, each
// beside its forms.) A register with rules of its own still writes them in
// the hooks below (valida, antesDeGravar, aoFechar...), and one with a
// layout of its own builds its pages itself (campoTexto, liga,
// PageControl1->addTab), as the product register does.
class FormularioCadastro : public QDialog
{
    Q_OBJECT

public:
    // A register over a dataset of its own, made from the definition by the
    // program's data module; it goes with the form.
    FormularioCadastro(ModuloDados &dm, const DefinicaoConsulta &definicao, QWidget *parent = nullptr);
    // A register over a dataset its caller owns (which must outlive nothing
    // but the form's use of it).
    FormularioCadastro(Consulta &consulta, QWidget *parent = nullptr);
    // A register declared as data, over a dataset of its own.
    FormularioCadastro(ModuloDados &dm, const RegistroSimples &registro, QWidget *parent = nullptr);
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
    // and does what the answer says, then the same for each detail register.
    // True when the form may leave the row.
    bool resolvePendencia();

protected:
    friend class PaginaCadastro;

    // --- For the registers ---

    // The search: the caption over the edit and the grid's columns; the
    // parameter the typed text fills is the definition's.
    void montaPesquisa(QStringView rotulo, const std::vector<ColunaPesquisa> &colunas);
    // The same over a dataset of the caller's, naming the parameter.
    void montaPesquisa(const QString &rotulo, const QString &parametro, std::vector<ColunaGrade> colunas);
    // Opens the dataset with an empty search (every row), in the program's
    // search mode. The form does it when first shown, unless the register
    // did it before.
    void abrePesquisa();
    // A new page of fields (a form layout of captions and controls), which
    // adds them in the order ENTER runs through them.
    PaginaCadastro &pagina(QStringView titulo);
    // A control bound to a field, under its caption on the page. `tamanho`:
    // the maximum length (DoBanco: the column's, 0: none); `formato`: the
    // display format (FormatoCampo.h; empty: the column's, a date's
    // DD/MM/YYYY).
    static constexpr int DoBanco = -1;
    QLineEdit *campoTexto(QWidget *pagina, const QString &rotulo, const QString &campo, int tamanho = DoBanco,
                          const QString &formato = {});
    QCheckBox *campoMarca(QWidget *pagina, const QString &rotulo, const QString &campo);
    // A fixed list: each item a caption and the value the field stores for it.
    QComboBox *campoLista(QWidget *pagina, const QString &rotulo, const QString &campo,
                          const std::vector<std::pair<QString, QString>> &itens);
    // A look-up list: the rows of `fonte` (the value and the text of each).
    ListaConsulta *campoConsulta(QWidget *pagina, const QString &rotulo, const QString &campo, Consulta &fonte,
                                 const QString &campoValor, const QString &campoTexto);
    // Any other control: placed on the page under its caption (the binding,
    // if any, is the register's, through liga()).
    void poeNaPagina(QWidget *pagina, const QString &rotulo, QWidget *controle);
    // Binds a control the register made; Grava hands it to the field before
    // the checks.
    template <class Controle, class... Extra>
    VinculoCampo *liga(const QString &campo, Controle &controle, Extra &&...extra);
    // A detail register on a page (DetalheCadastro.h): the rows of a dataset
    // of the caller's that belong to the current row, with buttons of their
    // own named prefixo + "Novo" ...; the grid shows the columns.
    DetalheCadastro &detalhe(Consulta &consulta, QWidget *pagina, const QString &prefixo,
                             std::vector<ColunaGrade> colunas);
    // A button beside Novo ... Exclui.
    void adicionaBotao(QPushButton *botao);
    // A control (the filters of a search, say) under the search edit.
    void adicionaAPesquisa(QWidget *controle);

    // Raises the refusal of a field (see valida).
    [[noreturn]] static void recusa(QWidget *controle, const QString &mensagem);
    // Hands what every bound control shows to its field, as Grava does
    // first; a value its field refuses raises CampoRecusado.
    void entregaControles() { entregaVinculos(vinculos_); }

    // --- What a register may change ---

    // The control that takes the focus on Novo: the first field of the
    // pages unless the register says otherwise.
    virtual QWidget *primeiroCampo();
    // A new row was inserted and took the fields' initial values: the
    // register's own defaults.
    virtual void aoInserir() {}
    // The register's checks of the row about to be saved, after those of the
    // fields; a refusal calls recusa(). The fields hold what the controls
    // show: read them (consulta().campo), not the controls.
    virtual void valida() {}
    // Last step before the post; false stops the save (the row stays in edit).
    virtual bool antesDeGravar() { return true; }
    // The form is asked to close, before the question of a pending edit:
    // false keeps it open and says nothing (the register's own rule for
    // leaving, which it makes known otherwise).
    virtual bool podeFechar() { return true; }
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
    // Asks "Deseja salvar as alterações ?" when the user leaves a page with
    // a pending edit of the row or of a detail (resolvePendencia); Cancelar
    // brings the page back.
    bool perguntaAoMudarDePagina = false;

    // The question asked before deleting, and whether a beep comes first.
    QString mensagemExclusao = QStringLiteral("Confirma a exclusão?");
    // The question of a pending edit of the row.
    QString mensagemSalvar = QStringLiteral("Deseja salvar as alterações ?");
    bool bipaAntesDeExcluir = false;
    // ENTER on a button moves to the next control instead of pressing it.
    bool enterNosBotoes = false;

    // ESC, the window's close box, "&Fechar" and close() end here.
    void reject() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *alvo, QEvent *event) override;

private:
    // What the page builder states of a field.
    struct Campo
    {
        QString campo;
        QWidget *controle = nullptr;
        VinculoCampo *vinculo = nullptr;
        QString obrigatorio;
        std::function<documentos::Validacao(QStringView)> confere;
        std::optional<fb::Value> inicial;
    };

    FormularioCadastro(Consulta &consulta, ModuloDados *modulo, QString parametro, QWidget *parent);
    void registraVinculo(VinculoCampo *vinculo);
    // The column's description; nothing when the query has no such column.
    std::optional<fb::ColumnInfo> coluna(const QString &campo);
    Campo &campoDaPagina(QWidget *controle, VinculoCampo *vinculo, const QString &campo);
    // The fields' checks (obrigatorio, confere) on their values.
    void confereCampos();
    void atualizaBotoes();
    void pesquisa(const QString &texto);
    void limpaPesquisa();
    bool FormKeyDown(QObject *alvo, QKeyEvent *event);
    // A key or click of the grid that would move to another row.
    bool mudariaDeLinha(QObject *alvo, QEvent *event) const;
    void mostraRecusa(const CampoRecusado &recusado);
    void paginaMudou(int pagina);
    // The row or a detail's row has a pending edit.
    bool pendente() const;
    // The first control of the page that TAB reaches takes the focus.
    static void focaPrimeiroCampo(QWidget *pagina);

    Consulta &consulta_;
    QPointer<Consulta> vivaConsulta_;
    // The module that made the dataset (its search mode); none for a
    // dataset of the caller's.
    ModuloDados *modulo_ = nullptr;
    QString parametroPesquisa_;
    QString textoPesquisado_;
    bool pesquisaAberta_ = false;
    ModeloConsulta *modelo_ = nullptr;
    std::vector<VinculoCampo *> vinculos_;
    std::vector<DetalheCadastro *> detalhes_;
    std::vector<std::unique_ptr<PaginaCadastro>> paginas_;
    std::deque<Campo> campos_;
    QVBoxLayout *corpo_;
    QHBoxLayout *botoes_;
    bool fechando_ = false;
    bool fechado_ = false;
    int paginaAtual_ = -1;
    bool selecionandoPagina_ = false;
};

// The fields of one page of a register, each under its caption, in the order
// they are added (FormularioCadastro::pagina). Each call adds a field bound
// to a column of the register's dataset and gives the page back, so that
// they chain; what follows a field (obrigatorio, confere, inicial, formato,
// tamanho) is said of the field added last. The control made is given back
// through the last argument when the register needs it.
class PaginaCadastro
{
public:
    PaginaCadastro(FormularioCadastro &formulario, QWidget *pagina);

    QWidget *widget() const { return pagina_; }
    operator QWidget *() const { return pagina_; }

    // A text, number, date or time typed into a line edit; its length and
    // format from the column.
    PaginaCadastro &texto(QStringView campo, QStringView rotulo, QLineEdit **controle = nullptr);
    // A date typed as DD/MM/YYYY.
    PaginaCadastro &data(QStringView campo, QStringView rotulo, QLineEdit **controle = nullptr);
    // A memo of several lines (the whole line of the page under its caption).
    PaginaCadastro &memo(QStringView campo, QStringView rotulo, QPlainTextEdit **controle = nullptr);
    // A check box: the field holds 'Y' when it is ticked, 'N' otherwise.
    PaginaCadastro &marca(QStringView campo, QStringView rotulo, QCheckBox **controle = nullptr);
    // A fixed list: each item a caption and the value the field stores for it.
    PaginaCadastro &lista(QStringView campo, QStringView rotulo, const std::vector<std::pair<QString, QString>> &itens,
                          QComboBox **controle = nullptr);
    // A look-up list of the rows of `fonte`: the field stores `campoValor`
    // of the row chosen by its `campoTexto`.
    PaginaCadastro &consulta(QStringView campo, QStringView rotulo, Consulta &fonte, QStringView campoValor,
                             QStringView campoTexto, ListaConsulta **controle = nullptr);
    // Any other control, under its caption (none: the whole line).
    PaginaCadastro &controle(QStringView rotulo, QWidget *controle);

    // The field must hold a value (not blank): Grava refuses it with the message.
    PaginaCadastro &obrigatorio(QStringView mensagem);
    // A value in the field must pass the check (a validator of
    // common/documentos): Grava refuses it with the check's message.
    PaginaCadastro &confere(std::function<documentos::Validacao(QStringView)> validador);
    // The value a new row starts with.
    PaginaCadastro &inicial(fb::Value valor);
    PaginaCadastro &inicial(QStringView valor) { return inicial(fb::Value{valor.toString()}); }
    // The display format (FormatoCampo.h) and the maximum length, instead of
    // the column's.
    PaginaCadastro &formato(QStringView formato);
    PaginaCadastro &tamanho(int tamanho);

private:
    FormularioCadastro::Campo &ultimo();

    FormularioCadastro &formulario_;
    QWidget *pagina_;
};

} // namespace dolvero

#include "common/consulta/VinculoCampo.h"

namespace dolvero {

template <class Controle, class... Extra>
VinculoCampo *FormularioCadastro::liga(const QString &campo, Controle &controle, Extra &&...extra)
{
    VinculoCampo *vinculo = VinculoCampo::liga(consulta_, campo, controle, std::forward<Extra>(extra)...);
    registraVinculo(vinculo);
    return vinculo;
}

} // namespace dolvero
