/*
 * Runs an editing window over one dataset: a search grid, pages of bound controls, and buttons
 * that insert, post, cancel and delete a row. The dataset's signals drive the buttons, while
 * values travel from the controls through their bindings into the fields, then through the checks,
 * and only then to the post. A new search, a move in the grid, an insertion and closing first go
 * through resolvePendencia, which settles pending edits. Pages are built by chained calls that
 * append to campos_; a modifier changes its last entry, so it must follow the field it describes.
 * That same list sets the order of the checks and the control Novo focuses by default.
 */
#include "common/cadastro/FormularioCadastro.h"

#include "common/dados/RepeteTransacao.h"

#include "common/cadastro/AlteracoesPendentes.h"
#include "common/cadastro/DetalheCadastro.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/dados/ModuloDados.h"
#include "common/consulta/Consulta.h"
#include "common/fb/FbError.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace dolvero {

// The message is kept as a QString beside the bytes given to runtime_error, so it is shown without
// being converted back.
CampoRecusado::CampoRecusado(QWidget *controle, const QString &mensagem)
    : std::runtime_error(mensagem.toStdString())
    , controle_(controle)
    , mensagem_(mensagem)
{
}

const QString FormularioCadastro::MensagemMudarDeGuia =
    QStringLiteral("Você deve salvar ou cancelar as alterações antes de mudar de guia!!!");

// Passing the module on is what marks the dataset as the form's own: it is then reparented to the
// form, closed by the destructor and given the search mode in abrePesquisa.
FormularioCadastro::FormularioCadastro(ModuloDados &dm, const DefinicaoConsulta &definicao, QWidget *parent)
    : FormularioCadastro(dm.cria(definicao, dm), &dm, definicao.pesquisa.parametro, parent)
{
}

// With no module and no parameter name, typing in the search edit does nothing until montaPesquisa
// names the parameter.
FormularioCadastro::FormularioCadastro(Consulta &consulta, QWidget *parent)
    : FormularioCadastro(consulta, nullptr, QString(), parent)
{
}

// The delegated constructor has already made the controls, so the body only fills them in.
// registro.consulta is dereferenced at once and must not be null.
FormularioCadastro::FormularioCadastro(ModuloDados &dm, const RegistroSimples &registro, QWidget *parent)
    : FormularioCadastro(dm, *registro.consulta, parent)
{
    RegistroFormularios::defineClasse(*this, registro.classe);
    setObjectName(registro.objeto);
    setWindowTitle(registro.titulo);
    mensagemExclusao = registro.mensagemExclusao;
    bipaAntesDeExcluir = registro.bipaAntesDeExcluir;
    enterNosBotoes = registro.enterNosBotoes;
    montaPesquisa(registro.rotuloPesquisa, registro.colunas);
    // Zero leaves QLineEdit's own limit in place.
    if (registro.tamanhoPesquisa > 0)
        EditPesquisa->setMaxLength(registro.tamanhoPesquisa);
    PaginaCadastro &dados = pagina(u"Dados");
    for (const RegistroSimples::Campo &campo : registro.campos)
        dados.texto(campo.campo, campo.rotulo);
    // Runs after the fields are on the page, so the function finds them there; the empty caption
    // gives its control a whole row.
    if (registro.complemento)
        dados.controle({}, registro.complemento(*this, dm));
    resize(registro.tamanho);
}

FormularioCadastro::FormularioCadastro(Consulta &consulta, ModuloDados *modulo, QString parametro, QWidget *parent)
    : QDialog(parent)
    , consulta_(consulta)
    , vivaConsulta_(&consulta)
    , modulo_(modulo)
    , parametroPesquisa_(std::move(parametro))
{
    // The window's own dataset goes with it.
    if (modulo_)
        consulta_.setParent(this);

    LabelPesquisa = new QLabel(this);
    LabelPesquisa->setObjectName(QStringLiteral("LabelPesquisa"));
    EditPesquisa = new QLineEdit(this);
    EditPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    LabelPesquisa->setBuddy(EditPesquisa);

    DBGrid1 = gradeLeitura(this, QStringLiteral("DBGrid1"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    const auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    BtnNovo = botao("BtnNovo", QStringLiteral("&Novo"));
    BtnGrava = botao("BtnGrava", QStringLiteral("&Grava"));
    BtnCancela = botao("BtnCancela", QStringLiteral("&Cancela"));
    BtnExclui = botao("BtnExclui", QStringLiteral("&Exclui"));
    BtnSair = botao("BtnSair", QStringLiteral("&Fechar"));

    botoes_ = new QHBoxLayout;
    for (QPushButton *b : {BtnNovo, BtnGrava, BtnCancela, BtnExclui})
        botoes_->addWidget(b);
    botoes_->addStretch();
    botoes_->addWidget(BtnSair);

    corpo_ = new QVBoxLayout(this);
    corpo_->addWidget(LabelPesquisa);
    corpo_->addWidget(EditPesquisa);
    // The stretch factors share out the spare height: the grid gets one part and the pages get
    // two.
    corpo_->addWidget(DBGrid1, 1);
    corpo_->addWidget(PageControl1, 2);
    corpo_->addLayout(botoes_);

    connect(BtnNovo, &QPushButton::clicked, this, safeSlot(this, [this] { Novo(); }));
    connect(BtnGrava, &QPushButton::clicked, this, safeSlot(this, [this] { Grava(); }));
    connect(BtnCancela, &QPushButton::clicked, this, safeSlot(this, [this] { Cancela(); }));
    connect(BtnExclui, &QPushButton::clicked, this, safeSlot(this, [this] { Exclui(); }));
    // close() reaches reject() through QDialog's close event, so this button goes through the same
    // questions as ESC.
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::close);
    // Only what the user types searches; the form's own changes of the text do not.
    connect(EditPesquisa, &QLineEdit::textEdited, this, safeSlot(this, [this](const QString &texto) { pesquisa(texto); }));

    // Connected before there are pages: adding the first tab emits this signal with 0, which is
    // how paginaAtual_ leaves -1.
    connect(PageControl1, &QTabWidget::currentChanged, this, safeSlot(this, [this](int pagina) { paginaMudou(pagina); }));
    connect(&consulta_, &Consulta::estadoMudou, this, safeSlot(this, [this] { atualizaBotoes(); }));
    // Exclui depends on there being a row as well as on the state, so a change of the rows must
    // refresh the buttons too.
    connect(&consulta_, &Consulta::linhasMudaram, this, safeSlot(this, [this] { atualizaBotoes(); }));
    atualizaBotoes();
}

FormularioCadastro::~FormularioCadastro()
{
    // A dataset of the caller's may be gone already; the form's own ends its
    // reading, closed or not.
    if (vivaConsulta_) {
        // Disconnecting comes before closing, so that the closing does not call back into a form
        // that is being destroyed.
        consulta_.disconnect(this);
        if (modulo_)
            consulta_.fecha();
    }
    // The bindings are deleted with their controls, after this part of the
    // form is gone: they must not report to it then.
    for (VinculoCampo *vinculo : vinculos_)
        vinculo->disconnect(this);
}

void FormularioCadastro::montaPesquisa(const QString &rotulo, const QString &parametro,
                                       std::vector<ColunaGrade> colunas)
{
    LabelPesquisa->setText(rotulo);
    parametroPesquisa_ = parametro;
    // A second call replaces the model of the first; on the first call the pointer is null and the
    // delete does nothing.
    delete modelo_;
    modelo_ = new ModeloConsulta(consulta_, std::move(colunas), this);
    modelo_->acompanha(*DBGrid1);
}

void FormularioCadastro::montaPesquisa(QStringView rotulo, const std::vector<ColunaPesquisa> &colunas)
{
    std::vector<ColunaGrade> grade;
    for (const ColunaPesquisa &coluna : colunas)
        grade.push_back(coluna.grade);
    // Keeps the parameter the constructor received, so only the caption and the columns change
    // here.
    montaPesquisa(rotulo.toString(), parametroPesquisa_, std::move(grade));
}

void FormularioCadastro::abrePesquisa()
{
    // Set before the opening, so that showEvent does not open again after a register's own call,
    // nor after an opening that failed.
    pesquisaAberta_ = true;
    textoPesquisado_.clear();
    EditPesquisa->clear();
    if (modulo_)
        modulo_->ConfiguraPesquisa(consulta_);
    if (!parametroPesquisa_.isEmpty())
        consulta_.parametro(parametroPesquisa_, QString());
    consulta_.abre();
    atualizaBotoes();
}

PaginaCadastro &FormularioCadastro::pagina(QStringView titulo)
{
    auto *pagina = new QWidget(PageControl1);
    auto *campos = new QFormLayout(pagina);
    campos->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    PageControl1->addTab(pagina, titulo.toString());
    // Held through a pointer, so the reference returned here stays valid when later pages make the
    // vector grow.
    paginas_.push_back(std::make_unique<PaginaCadastro>(*this, pagina));
    return *paginas_.back();
}

void FormularioCadastro::poeNaPagina(QWidget *pagina, const QString &rotulo, QWidget *controle)
{
    controle->setParent(pagina);
    // A page whose layout is not a form layout only becomes the control's parent; placing the
    // control there is left to the register.
    auto *campos = qobject_cast<QFormLayout *>(pagina->layout());
    if (!campos)
        return;
    if (rotulo.isEmpty()) {
        campos->addRow(controle);
        return;
    }
    auto *legenda = new QLabel(rotulo, pagina);
    legenda->setBuddy(controle);
    campos->addRow(legenda, controle);
}

// An FbError becomes an empty answer, and campoTexto then sets no limit or format of its own;
// other exceptions pass through.
std::optional<fb::ColumnInfo> FormularioCadastro::coluna(const QString &campo)
{
    try {
        return consulta_.descricaoCampo(campo);
    } catch (const fb::FbError &) {
        return std::nullopt;
    }
}

QLineEdit *FormularioCadastro::campoTexto(QWidget *pagina, const QString &rotulo, const QString &campo, int tamanho,
                                          const QString &formato)
{
    using Kind = fb::ColumnInfo::Kind;
    // The column is described only when its length or its format is needed. PaginaCadastro::data
    // gives both, so it skips this step.
    const std::optional<fb::ColumnInfo> descricao = tamanho == DoBanco || formato.isEmpty() ? coluna(campo) : std::nullopt;
    const bool data = descricao && (descricao->kind == Kind::Date || descricao->kind == Kind::Timestamp);
    // A text column of length 40 limits the edit to 40 characters, a date or timestamp to 10 and a
    // time to 8. Any other kind, or a column without a description, stays at 0, which means no
    // limit is set.
    if (tamanho == DoBanco) {
        tamanho = 0;
        if (descricao && descricao->kind == Kind::Text)
            tamanho = int(descricao->length);
        else if (data)
            tamanho = 10; // DD/MM/YYYY
        else if (descricao && descricao->kind == Kind::Time)
            tamanho = 8; // HH:MM:SS
    }
    auto *edit = new QLineEdit(pagina);
    edit->setObjectName(QStringLiteral("DBEdit") + campo);
    if (tamanho > 0)
        edit->setMaxLength(tamanho);
    poeNaPagina(pagina, rotulo, edit);
    // A format given by the caller wins; without one a date or timestamp gets DD/MM/YYYY, and
    // other kinds pass the empty format on.
    liga(campo, *edit, formato.isEmpty() && data ? QStringLiteral("DD/MM/YYYY") : formato);
    return edit;
}

QCheckBox *FormularioCadastro::campoMarca(QWidget *pagina, const QString &rotulo, const QString &campo)
{
    auto *caixa = new QCheckBox(rotulo, pagina);
    caixa->setObjectName(QStringLiteral("DBCheckBox") + campo);
    // The check box shows its own caption, so none goes to the layout and the box takes the whole
    // row.
    poeNaPagina(pagina, {}, caixa);
    liga(campo, *caixa);
    return caixa;
}

QComboBox *FormularioCadastro::campoLista(QWidget *pagina, const QString &rotulo, const QString &campo,
                                          const std::vector<std::pair<QString, QString>> &itens)
{
    auto *lista = new QComboBox(pagina);
    lista->setObjectName(QStringLiteral("DBComboBox") + campo);
    // The user sees the caption; the value to store travels with the item as its data.
    for (const auto &[legenda, valor] : itens)
        lista->addItem(legenda, valor);
    poeNaPagina(pagina, rotulo, lista);
    liga(campo, *lista);
    return lista;
}

ListaConsulta *FormularioCadastro::campoConsulta(QWidget *pagina, const QString &rotulo, const QString &campo,
                                                Consulta &fonte, const QString &campoValor, const QString &campoTexto)
{
    auto *lista = new ListaConsulta(pagina);
    lista->setObjectName(QStringLiteral("DBLookup") + campo);
    lista->fonte(fonte, campoValor, campoTexto);
    // The list binds itself to the dataset instead of going through FormularioCadastro::liga, so
    // it adds nothing to vinculos_ and entregaVinculos does not visit it.
    lista->liga(consulta_, campo);
    poeNaPagina(pagina, rotulo, lista);
    return lista;
}

void FormularioCadastro::adicionaBotao(QPushButton *botao)
{
    botao->setParent(this);
    // Each new button goes right after Exclui, so of two buttons added the second stands before
    // the first.
    botoes_->insertWidget(botoes_->indexOf(BtnExclui) + 1, botao);
}

void FormularioCadastro::adicionaAPesquisa(QWidget *controle)
{
    controle->setParent(this);
    // Goes directly under the edit, so the control added last is the one nearest to it.
    corpo_->insertWidget(corpo_->indexOf(EditPesquisa) + 1, controle);
}

void FormularioCadastro::selecionaPagina(int pagina)
{
    // setCurrentIndex emits currentChanged before it returns, so the flag is up while paginaMudou
    // runs and keeps it from refusing or asking. Selecting the page already shown emits nothing,
    // and aoMudarDePagina is then not called.
    selecionandoPagina_ = true;
    PageControl1->setCurrentIndex(pagina);
    selecionandoPagina_ = false;
}

void FormularioCadastro::paginaMudou(int pagina)
{
    // The signal comes after the tab has changed, so refusing means going back. The test for -1
    // lets the first tab ever added pass.
    if (paginasTravadasEmEdicao && !selecionandoPagina_ && consulta_.editando() && paginaAtual_ >= 0
        && pagina != paginaAtual_) {
        // The page the row is being edited on comes back.
        selecionaPagina(paginaAtual_);
        showNotice(MensagemMudarDeGuia);
        return;
    }
    bool perguntou = false;
    if (perguntaAoMudarDePagina && !selecionandoPagina_ && paginaAtual_ >= 0 && pagina != paginaAtual_) {
        // Noted before the question, because once the edit is resolved pendente() no longer tells
        // that there was one.
        perguntou = pendente();
        // Starts as false, so a question that ends in an exception counts as a refusal to leave.
        bool pode = false;
        guardHandler(this, [&] { pode = resolvePendencia(); });
        if (!pode) {
            // When saving refused a field on a third page, mostraRecusa has already made that page
            // paginaAtual_, so that page is the one kept in front.
            selecionaPagina(paginaAtual_);
            if (perguntou)
                focaPrimeiroCampo(PageControl1->currentWidget());
            return;
        }
    }
    paginaAtual_ = pagina;
    guardHandler(this, [&] { aoMudarDePagina(pagina); });
    // After the question the focus is on the page's fields, not where the
    // box left it (the tabs, from which TAB reaches Novo).
    if (perguntou)
        focaPrimeiroCampo(PageControl1->widget(pagina));
}

// Covers the same edits as resolvePendencia, the row and the details, but asks nothing.
bool FormularioCadastro::pendente() const
{
    return consulta_.editando()
           || std::any_of(detalhes_.begin(), detalhes_.end(),
                          [](const DetalheCadastro *detalhe) { return detalhe->consulta().editando(); });
}

void FormularioCadastro::focaPrimeiroCampo(QWidget *pagina)
{
    // currentWidget() is null when the tab widget has no pages.
    if (!pagina)
        return;
    // The page's controls in the order TAB runs through them.
    for (QWidget *w = pagina->nextInFocusChain(); w && w != pagina; w = w->nextInFocusChain()) {
        // The focus chain is a ring through the whole window, so controls outside the page are
        // passed over and the loop ends back at the page. Visibility is judged relative to the
        // page, which works even if the page itself is not on screen yet. A control with a focus
        // proxy is skipped because it would hand the focus on.
        if (pagina->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(pagina)
            && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void FormularioCadastro::registraVinculo(VinculoCampo *vinculo)
{
    // The list does not own the bindings. By the time destroyed is emitted only the address is
    // still usable, and erasing compares nothing else.
    vinculos_.push_back(vinculo);
    // A binding goes with its control.
    connect(vinculo, &QObject::destroyed, this, [this, vinculo] { std::erase(vinculos_, vinculo); });
}

void FormularioCadastro::recusa(QWidget *controle, const QString &mensagem)
{
    // Unwinds to Grava when called from valida, antesDeGravar or the field checks; the rest of the
    // checks do not run.
    throw CampoRecusado(controle, mensagem);
}

void FormularioCadastro::atualizaBotoes()
{
    const bool editando = consulta_.editando();
    BtnNovo->setEnabled(!editando);
    // Exclui also needs an open dataset with a row, while Novo asks only that nothing is being
    // edited.
    BtnExclui->setEnabled(!editando && consulta_.aberta() && !consulta_.vazia());
    BtnGrava->setEnabled(editando);
    BtnCancela->setEnabled(editando);
}

QWidget *FormularioCadastro::primeiroCampo()
{
    // Only fields added through PaginaCadastro are in campos_. A register that builds its pages
    // with campoTexto alone gets null here, and Novo then leaves the focus where it is unless this
    // is overridden.
    return campos_.empty() ? nullptr : campos_.front().controle;
}

void FormularioCadastro::Novo()
{
    // The button is disabled while the row is being edited, but a detail may still have a pending
    // edit.
    if (!resolvePendencia())
        return;
    consulta_.insere();
    // Initial values go in before aoInserir, so a register's own default replaces the one stated
    // on the page.
    for (const Campo &campo : campos_) {
        if (campo.inicial)
            consulta_.setCampo(campo.campo, *campo.inicial);
    }
    aoInserir();
    // The dataset is already inserting, so only the form's own selection gets past locked pages.
    // It comes before the focus, which a control on a hidden page could not take.
    if (PageControl1->count() > 0)
        selecionaPagina(0);
    if (QWidget *campo = primeiroCampo())
        campo->setFocus();
}

void entregaVinculos(const std::vector<VinculoCampo *> &vinculos)
{
    // A copy: handing a value over may change the list.
    for (VinculoCampo *vinculo : std::vector<VinculoCampo *>(vinculos)) {
        try {
            vinculo->entrega();
        } catch (const std::exception &erro) {
            // The binding's parent is its control, which becomes the one to focus. The first
            // refusal ends the loop: earlier fields already hold their new values, later ones keep
            // the old.
            throw CampoRecusado(qobject_cast<QWidget *>(vinculo->parent()), exceptionText(erro));
        }
    }
}

bool FormularioCadastro::Grava()
{
    // Nothing to save counts as success, so a caller may go on.
    if (!consulta_.editando())
        return true;
    try {
        // What the controls show reaches the fields before the checks.
        entregaVinculos(vinculos_);
        // The order matters: the fields' own checks come first, so valida can rely on required
        // fields being filled, and antesDeGravar sees a row that passed both. A refusal at any
        // step leaves the row in edit.
        confereCampos();
        valida();
        if (!antesDeGravar())
            return false;
    } catch (const CampoRecusado &recusado) {
        // This handler must stand before the general one: CampoRecusado is itself a
        // std::exception, and caught there it would lose the page change and the focus.
        mostraRecusa(recusado);
        return false;
    } catch (const std::exception &erro) {
        reportException(this, erro);
        return false;
    }
    try {
        // A post on its own transaction that loses the row to another
        // writer (a product's row to a checkout's sale) is posted again;
        // inside an explicit transaction the failure is its owner's.
        if (consulta_.transacao().explicita())
            return consulta_.grava();
        // Only the post is repeated; the checks and antesDeGravar ran once, before it.
        return RepeteTransacao([&] { return consulta_.grava(); }, consulta_.transacao().opcoes());
    } catch (const std::exception &erro) {
        falhaAoGravar(erro);
    }
    return false;
}

void FormularioCadastro::confereCampos()
{
    for (const Campo &campo : campos_) {
        const fb::Value &valor = consulta_.campo(campo.campo);
        const QString texto = fb::displayText(valor);
        // A null and a text of spaces only are both blank. A blank field is refused when it has a
        // message for that and otherwise passes without its validator, so an optional CNPJ left
        // empty is accepted.
        if (fb::isNull(valor) || texto.trimmed().isEmpty()) {
            if (!campo.obrigatorio.isEmpty())
                recusa(campo.controle, campo.obrigatorio);
        } else if (campo.confere) {
            // The validator gets the text of the stored value, not what the control shows. The
            // first field that fails ends the check.
            if (const documentos::Validacao validacao = campo.confere(texto); !validacao.valido())
                recusa(campo.controle, validacao.mensagem);
        }
    }
}

void FormularioCadastro::falhaAoGravar(const std::exception &erro)
{
    // Grava returns false whatever an override does here, and nothing at this point cancels the
    // edit.
    reportException(this, erro);
}

void FormularioCadastro::excluiRegistro()
{
    consulta_.exclui();
}

void FormularioCadastro::mostraRecusa(const CampoRecusado &recusado)
{
    showNotice(recusado.mensagem());
    QWidget *controle = recusado.controle();
    if (!controle)
        return;
    // Every page on the way to the control comes to the front.
    for (QWidget *w = controle; w && w != this; w = w->parentWidget()) {
        // QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognised by its
        // parent being a stack and its grandparent a tab widget. Climbing up to the window also
        // opens tab widgets nested in a page.
        auto *pilha = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (auto *abas = pilha ? qobject_cast<QTabWidget *>(pilha->parentWidget()) : nullptr) {
            // The main pages go through selecionaPagina because the row is still in edit, and a
            // plain change could be refused or raise the question again.
            if (abas == PageControl1)
                selecionaPagina(abas->indexOf(w));
            else
                abas->setCurrentWidget(w);
        }
    }
    // Comes last, once the pages are in front, because a hidden control would not take the focus.
    controle->setFocus();
}

void FormularioCadastro::Cancela()
{
    // Drops the edit of the main row without asking; the details are not touched.
    if (consulta_.editando())
        consulta_.cancela();
}

void FormularioCadastro::Exclui()
{
    // Repeats the conditions of the button, since this method is public and can be called without
    // it.
    if (consulta_.editando() || consulta_.vazia())
        return;
    if (bipaAntesDeExcluir)
        QApplication::beep();
    if (askYesNo(mensagemExclusao))
        excluiRegistro();
}

bool FormularioCadastro::resolvePendencia()
{
    // The main row is settled first, then the details in the order they were created. If a detail
    // then refuses, the result is false although the main row may already be saved or cancelled.
    if (!resolveAlteracoes(
            consulta_.editando(), [this] { return Grava(); }, [this] { consulta_.cancela(); }, true,
            mensagemSalvar))
        return false;
    for (DetalheCadastro *detalhe : detalhes_) {
        if (!detalhe->resolvePendencia())
            return false;
    }
    return true;
}

DetalheCadastro &FormularioCadastro::detalhe(Consulta &consulta, QWidget *pagina, const QString &prefixo,
                                             std::vector<ColunaGrade> colunas)
{
    auto *detalhe = new DetalheCadastro(*this, consulta, pagina, prefixo, std::move(colunas));
    // Being in this list is what makes pendente and resolvePendencia take the detail into account.
    detalhes_.push_back(detalhe);
    return *detalhe;
}

void FormularioCadastro::pesquisa(const QString &texto)
{
    if (parametroPesquisa_.isEmpty())
        return;
    if (!resolvePendencia()) {
        // The edit already shows the new text, so the last one searched is put back. With AB
        // searched and C typed after it, a refusal returns the edit to AB. setText does not emit
        // textEdited, so no new search starts.
        EditPesquisa->setText(textoPesquisado_);
        return;
    }
    // Recorded only after the question is passed, so it names the search the grid is showing.
    textoPesquisado_ = texto;
    consulta_.parametro(parametroPesquisa_, texto);
    consulta_.abre();
}

void FormularioCadastro::limpaPesquisa()
{
    // Both must be empty: the edit may have been cleared while the grid still shows the result of
    // an earlier search.
    if (EditPesquisa->text().isEmpty() && textoPesquisado_.isEmpty())
        return;
    if (!resolvePendencia())
        return;
    // Every row again, on the one that was found.
    const fb::Row *atual = consulta_.linhaAtual();
    // The row is copied because reopening the dataset replaces its rows, and the pointer would not
    // survive that.
    const std::optional<fb::Row> achada = atual ? std::optional<fb::Row>(*atual) : std::nullopt;
    EditPesquisa->clear();
    // This asks about pending edits again, but they were settled above, so no second question
    // appears.
    pesquisa(QString());
    if (achada)
        consulta_.localiza(*achada);
}

void FormularioCadastro::reject()
{
    // Once closing has been agreed, a further call goes straight to QDialog; aoFechar and
    // FechaQuery run once in the life of the window.
    if (!fechado_) {
        // A second request to close while the question is still open is ignored, so the question
        // is not stacked.
        if (fechando_)
            return;
        fechando_ = true;
        bool pode = false;
        // podeFechar comes first, and when it says no the question of the pending edit is not
        // asked.
        guardHandler(this, [&] { pode = podeFechar() && resolvePendencia(); });
        fechando_ = false;
        if (!pode)
            return;
        // Set before aoFechar, so that a hook that closes the window again does not bring the
        // questions back.
        fechado_ = true;
        guardHandler(this, [this] { aoFechar(); });
        ModuloDados::FechaQuery(*this);
    }
    QDialog::reject();
}

void FormularioCadastro::showEvent(QShowEvent *event)
{
    // Opening waits for the first show, when the register's constructor has finished setting up
    // its search.
    if (!pesquisaAberta_)
        guardHandler(this, [this] { abrePesquisa(); });
    // The form sees every key first (ENTER, the moves of the grid).
    for (QWidget *controle : findChildren<QWidget *>())
        controle->installEventFilter(this);
    // Mouse presses over the rows arrive at the viewport and not at the view, which is why
    // mudariaDeLinha tests for it.
    DBGrid1->viewport()->installEventFilter(this);
    QDialog::showEvent(event);
}

bool FormularioCadastro::mudariaDeLinha(QObject *alvo, QEvent *event) const
{
    if (!consulta_.editando())
        return false;
    if (alvo == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // TAB, ENTER and ESC leave the grid; any other key may move in it
        // (arrows, pages, the search by the first letters).
        return tecla != Qt::Key_Tab && tecla != Qt::Key_Backtab && !ehEnter(tecla) && tecla != Qt::Key_Escape;
    }
    if (alvo == DBGrid1->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const QModelIndex linha = DBGrid1->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // A press on the empty area or on the current row moves nothing. With the dataset on row
        // 3, a press on row 5 gives true and one on row 3 gives false.
        return linha.isValid() && linha.row() != consulta_.posicao();
    }
    return false;
}

bool FormularioCadastro::eventFilter(QObject *alvo, QEvent *event)
{
    if (mudariaDeLinha(alvo, event)) {
        bool pode = false;
        guardHandler(this, [&] { pode = resolvePendencia(); });
        // Swallowing the event keeps the grid, and with it the dataset, on the row being edited.
        if (!pode)
            return true;
    }
    if (event->type() == QEvent::KeyPress) {
        bool tratada = false;
        guardHandler(this, [&] { tratada = FormKeyDown(alvo, static_cast<QKeyEvent *>(event)); });
        if (tratada)
            return true;
    }
    return QDialog::eventFilter(alvo, event);
}

bool FormularioCadastro::FormKeyDown(QObject *alvo, QKeyEvent *event)
{
    if (alvo == EditPesquisa && ehEnter(event->key())) {
        limpaPesquisa();
        // Consuming the key also keeps the dialog from pressing its default button on ENTER.
        return true;
    }
    // With the option on, buttons are first tried with the wider scope; whatever that does not
    // handle falls to the ordinary treatment below.
    if (enterNosBotoes && qobject_cast<QAbstractButton *>(alvo)
        && AvancaComEnter::trata(*this, alvo, *event, AvancaComEnter::Alcance::TodoControle))
        return true;
    return AvancaComEnter::trata(*this, alvo, *event);
}

FormularioCadastro::Campo &FormularioCadastro::campoDaPagina(QWidget *controle, VinculoCampo *vinculo,
                                                             const QString &campo)
{
    // campos_ is a deque, so adding fields does not invalidate references to earlier ones.
    campos_.push_back(Campo{campo, controle, vinculo, {}, {}, {}});
    return campos_.back();
}

// --- PaginaCadastro ---

PaginaCadastro::PaginaCadastro(FormularioCadastro &formulario, QWidget *pagina)
    : formulario_(formulario)
    , pagina_(pagina)
{
}

// The last field of the whole form, not of this page: a modifier called on a new page before it
// has a field would change the previous page's last one. With no field at all it throws.
FormularioCadastro::Campo &PaginaCadastro::ultimo()
{
    if (formulario_.campos_.empty())
        throw std::logic_error("PaginaCadastro: nenhum campo antes do ajuste");
    return formulario_.campos_.back();
}

PaginaCadastro &PaginaCadastro::texto(QStringView campo, QStringView rotulo, QLineEdit **controle)
{
    QLineEdit *edit = formulario_.campoTexto(pagina_, rotulo.toString(), campo.toString());
    // campoTexto has just registered its binding, so the last one in vinculos_ belongs to this
    // edit. Nothing may register another binding between the two calls; marca and lista rely on
    // the same pairing.
    formulario_.campoDaPagina(edit, formulario_.vinculos_.back(), campo.toString());
    if (controle)
        *controle = edit;
    return *this;
}

PaginaCadastro &PaginaCadastro::data(QStringView campo, QStringView rotulo, QLineEdit **controle)
{
    QLineEdit *edit =
        formulario_.campoTexto(pagina_, rotulo.toString(), campo.toString(), 10, QStringLiteral("DD/MM/YYYY"));
    formulario_.campoDaPagina(edit, formulario_.vinculos_.back(), campo.toString());
    if (controle)
        *controle = edit;
    return *this;
}

PaginaCadastro &PaginaCadastro::memo(QStringView campo, QStringView rotulo, QPlainTextEdit **controle)
{
    auto *memo = new QPlainTextEdit(pagina_);
    memo->setObjectName(QStringLiteral("DBMemo") + campo.toString());
    // TAB moves on to the next control instead of being typed into the text.
    memo->setTabChangesFocus(true);
    formulario_.poeNaPagina(pagina_, rotulo.toString(), memo);
    VinculoCampo *vinculo = formulario_.liga(campo.toString(), *memo);
    formulario_.campoDaPagina(memo, vinculo, campo.toString());
    if (controle)
        *controle = memo;
    return *this;
}

PaginaCadastro &PaginaCadastro::marca(QStringView campo, QStringView rotulo, QCheckBox **controle)
{
    QCheckBox *caixa = formulario_.campoMarca(pagina_, rotulo.toString(), campo.toString());
    formulario_.campoDaPagina(caixa, formulario_.vinculos_.back(), campo.toString());
    if (controle)
        *controle = caixa;
    return *this;
}

PaginaCadastro &PaginaCadastro::lista(QStringView campo, QStringView rotulo,
                                      const std::vector<std::pair<QString, QString>> &itens, QComboBox **controle)
{
    QComboBox *lista = formulario_.campoLista(pagina_, rotulo.toString(), campo.toString(), itens);
    formulario_.campoDaPagina(lista, formulario_.vinculos_.back(), campo.toString());
    if (controle)
        *controle = lista;
    return *this;
}

PaginaCadastro &PaginaCadastro::consulta(QStringView campo, QStringView rotulo, Consulta &fonte,
                                         QStringView campoValor, QStringView campoTexto, ListaConsulta **controle)
{
    ListaConsulta *lista = formulario_.campoConsulta(pagina_, rotulo.toString(), campo.toString(), fonte,
                                                     campoValor.toString(), campoTexto.toString());
    // There is no binding to record, so formato has no effect on this field. obrigatorio, confere
    // and inicial still work, since they go through the dataset.
    formulario_.campoDaPagina(lista, nullptr, campo.toString());
    if (controle)
        *controle = lista;
    return *this;
}

PaginaCadastro &PaginaCadastro::controle(QStringView rotulo, QWidget *controle)
{
    // Adds nothing to campos_: the control is not checked, and a modifier chained after it still
    // applies to the field before it.
    formulario_.poeNaPagina(pagina_, rotulo.toString(), controle);
    return *this;
}

PaginaCadastro &PaginaCadastro::obrigatorio(QStringView mensagem)
{
    ultimo().obrigatorio = mensagem.toString();
    return *this;
}

PaginaCadastro &PaginaCadastro::confere(std::function<documentos::Validacao(QStringView)> validador)
{
    // A second call replaces the first validator, so a field has one at a time.
    ultimo().confere = std::move(validador);
    return *this;
}

PaginaCadastro &PaginaCadastro::inicial(fb::Value valor)
{
    // Kept with the field and applied by Novo to each row it inserts.
    ultimo().inicial = std::move(valor);
    return *this;
}

PaginaCadastro &PaginaCadastro::formato(QStringView formato)
{
    if (VinculoCampo *vinculo = ultimo().vinculo)
        vinculo->defineFormato(formato.toString());
    return *this;
}

PaginaCadastro &PaginaCadastro::tamanho(int tamanho)
{
    // Zero or less restores 32767, QLineEdit's default limit, which lifts the one taken from the
    // column. For a field that is not a line edit the call does nothing.
    if (auto *edit = qobject_cast<QLineEdit *>(ultimo().controle))
        edit->setMaxLength(tamanho > 0 ? tamanho : 32767);
    return *this;
}

} // namespace dolvero
