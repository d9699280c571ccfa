#include "common/cadastro/FormularioCadastro.h"

#include "common/dados/ModuloDados.h"
#include "common/dataset/Consulta.h"
#include "common/cadastro/AlteracoesPendentes.h"
#include "common/ui/AvancaComEnter.h"
#include "common/ui/DialogHost.h"
#include "common/ui/GradeLeitura.h"
#include "common/ui/HandlerGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero {

CampoRecusado::CampoRecusado(QWidget *controle, const QString &mensagem)
    : std::runtime_error(mensagem.toStdString())
    , controle_(controle)
    , mensagem_(mensagem)
{
}

const QString FormularioCadastro::MensagemMudarDeGuia =
    QStringLiteral("Você deve salvar ou cancelar as alterações antes de mudar de guia!!!");

FormularioCadastro::FormularioCadastro(Consulta &consulta, QWidget *parent)
    : QDialog(parent)
    , consulta_(consulta)
    , vivaConsulta_(&consulta)
{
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
    BtnSair = botao("BtnSair", QStringLiteral("&Sair"));

    botoes_ = new QHBoxLayout;
    for (QPushButton *b : {BtnNovo, BtnGrava, BtnCancela, BtnExclui})
        botoes_->addWidget(b);
    botoes_->addStretch();
    botoes_->addWidget(BtnSair);

    corpo_ = new QVBoxLayout(this);
    corpo_->addWidget(LabelPesquisa);
    corpo_->addWidget(EditPesquisa);
    corpo_->addWidget(DBGrid1, 1);
    corpo_->addWidget(PageControl1, 2);
    corpo_->addLayout(botoes_);

    connect(BtnNovo, &QPushButton::clicked, this, safeSlot(this, [this] { Novo(); }));
    connect(BtnGrava, &QPushButton::clicked, this, safeSlot(this, [this] { Grava(); }));
    connect(BtnCancela, &QPushButton::clicked, this, safeSlot(this, [this] { Cancela(); }));
    connect(BtnExclui, &QPushButton::clicked, this, safeSlot(this, [this] { Exclui(); }));
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::close);
    // Only what the user types searches; the form's own changes of the text do not.
    connect(EditPesquisa, &QLineEdit::textEdited, this, safeSlot(this, [this](const QString &texto) { pesquisa(texto); }));

    connect(PageControl1, &QTabWidget::currentChanged, this, safeSlot(this, [this](int pagina) { paginaMudou(pagina); }));
    connect(&consulta_, &Consulta::estadoMudou, this, safeSlot(this, [this] { atualizaBotoes(); }));
    connect(&consulta_, &Consulta::linhasMudaram, this, safeSlot(this, [this] { atualizaBotoes(); }));
    atualizaBotoes();
}

FormularioCadastro::~FormularioCadastro()
{
    // A dataset of the window itself may be gone already.
    if (vivaConsulta_)
        consulta_.disconnect(this);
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
    delete modelo_;
    modelo_ = new ModeloConsulta(consulta_, std::move(colunas), this);
    modelo_->acompanha(*DBGrid1);
}

void FormularioCadastro::abrePesquisa()
{
    textoPesquisado_.clear();
    EditPesquisa->clear();
    if (!parametroPesquisa_.isEmpty())
        consulta_.parametro(parametroPesquisa_, QString());
    consulta_.abre();
    atualizaBotoes();
}

QWidget *FormularioCadastro::pagina(const QString &titulo)
{
    auto *pagina = new QWidget(PageControl1);
    auto *campos = new QFormLayout(pagina);
    campos->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    PageControl1->addTab(pagina, titulo);
    return pagina;
}

void FormularioCadastro::poeNaPagina(QWidget *pagina, const QString &rotulo, QWidget *controle)
{
    controle->setParent(pagina);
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

QLineEdit *FormularioCadastro::campoTexto(QWidget *pagina, const QString &rotulo, const QString &campo, int tamanho,
                                          const QString &formato)
{
    auto *edit = new QLineEdit(pagina);
    edit->setObjectName(QStringLiteral("DBEdit") + campo);
    if (tamanho > 0)
        edit->setMaxLength(tamanho);
    poeNaPagina(pagina, rotulo, edit);
    liga(campo, *edit, formato);
    return edit;
}

QCheckBox *FormularioCadastro::campoMarca(QWidget *pagina, const QString &rotulo, const QString &campo)
{
    auto *caixa = new QCheckBox(rotulo, pagina);
    caixa->setObjectName(QStringLiteral("DBCheckBox") + campo);
    poeNaPagina(pagina, {}, caixa);
    liga(campo, *caixa);
    return caixa;
}

QComboBox *FormularioCadastro::campoLista(QWidget *pagina, const QString &rotulo, const QString &campo,
                                          const std::vector<std::pair<QString, QString>> &itens)
{
    auto *lista = new QComboBox(pagina);
    lista->setObjectName(QStringLiteral("DBComboBox") + campo);
    for (const auto &[legenda, valor] : itens)
        lista->addItem(legenda, valor);
    poeNaPagina(pagina, rotulo, lista);
    liga(campo, *lista);
    return lista;
}

void FormularioCadastro::adicionaBotao(QPushButton *botao)
{
    botao->setParent(this);
    botoes_->insertWidget(botoes_->indexOf(BtnExclui) + 1, botao);
}

void FormularioCadastro::adicionaAPesquisa(QWidget *controle)
{
    controle->setParent(this);
    corpo_->insertWidget(corpo_->indexOf(EditPesquisa) + 1, controle);
}

void FormularioCadastro::selecionaPagina(int pagina)
{
    selecionandoPagina_ = true;
    PageControl1->setCurrentIndex(pagina);
    selecionandoPagina_ = false;
}

void FormularioCadastro::paginaMudou(int pagina)
{
    if (paginasTravadasEmEdicao && !selecionandoPagina_ && consulta_.editando() && paginaAtual_ >= 0
        && pagina != paginaAtual_) {
        // The page the row is being edited on comes back.
        selecionaPagina(paginaAtual_);
        showNotice(MensagemMudarDeGuia);
        return;
    }
    paginaAtual_ = pagina;
    guardHandler(this, [&] { aoMudarDePagina(pagina); });
}

void FormularioCadastro::registraVinculo(VinculoCampo *vinculo)
{
    vinculos_.push_back(vinculo);
    // A binding goes with its control.
    connect(vinculo, &QObject::destroyed, this, [this, vinculo] { std::erase(vinculos_, vinculo); });
}

void FormularioCadastro::recusa(QWidget *controle, const QString &mensagem)
{
    throw CampoRecusado(controle, mensagem);
}

void FormularioCadastro::atualizaBotoes()
{
    const bool editando = consulta_.editando();
    BtnNovo->setEnabled(!editando);
    BtnExclui->setEnabled(!editando && consulta_.aberta() && !consulta_.vazia());
    BtnGrava->setEnabled(editando);
    BtnCancela->setEnabled(editando);
}

void FormularioCadastro::Novo()
{
    if (!resolvePendencia())
        return;
    consulta_.insere();
    aoInserir();
    if (PageControl1->count() > 0)
        selecionaPagina(0);
    if (QWidget *campo = primeiroCampo())
        campo->setFocus();
}

bool FormularioCadastro::Grava()
{
    if (!consulta_.editando())
        return true;
    try {
        // What the controls show reaches the fields before the checks.
        for (VinculoCampo *vinculo : std::vector<VinculoCampo *>(vinculos_)) {
            try {
                vinculo->entrega();
            } catch (const std::exception &erro) {
                throw CampoRecusado(qobject_cast<QWidget *>(vinculo->parent()), exceptionText(erro));
            }
        }
        valida();
        if (!antesDeGravar())
            return false;
    } catch (const CampoRecusado &recusado) {
        mostraRecusa(recusado);
        return false;
    } catch (const std::exception &erro) {
        reportException(this, erro);
        return false;
    }
    try {
        return consulta_.grava();
    } catch (const std::exception &erro) {
        falhaAoGravar(erro);
    }
    return false;
}

void FormularioCadastro::falhaAoGravar(const std::exception &erro)
{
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
        auto *pilha = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (auto *abas = pilha ? qobject_cast<QTabWidget *>(pilha->parentWidget()) : nullptr) {
            if (abas == PageControl1)
                selecionaPagina(abas->indexOf(w));
            else
                abas->setCurrentWidget(w);
        }
    }
    controle->setFocus();
}

void FormularioCadastro::Cancela()
{
    if (consulta_.editando())
        consulta_.cancela();
}

void FormularioCadastro::Exclui()
{
    if (consulta_.editando() || consulta_.vazia())
        return;
    if (bipaAntesDeExcluir)
        QApplication::beep();
    if (askYesNo(mensagemExclusao))
        excluiRegistro();
}

bool FormularioCadastro::resolvePendencia()
{
    return resolveAlteracoes(
        consulta_.editando(), [this] { return Grava(); }, [this] { consulta_.cancela(); }, true);
}

void FormularioCadastro::pesquisa(const QString &texto)
{
    if (parametroPesquisa_.isEmpty())
        return;
    if (!resolvePendencia()) {
        EditPesquisa->setText(textoPesquisado_);
        return;
    }
    textoPesquisado_ = texto;
    consulta_.parametro(parametroPesquisa_, texto);
    consulta_.abre();
}

void FormularioCadastro::limpaPesquisa()
{
    if (EditPesquisa->text().isEmpty() && textoPesquisado_.isEmpty())
        return;
    if (!resolvePendencia())
        return;
    // Every row again, on the one that was found.
    const fb::Row *atual = consulta_.linhaAtual();
    const std::optional<fb::Row> achada = atual ? std::optional<fb::Row>(*atual) : std::nullopt;
    EditPesquisa->clear();
    pesquisa(QString());
    if (achada)
        consulta_.localiza(*achada);
}

void FormularioCadastro::reject()
{
    if (!fechado_) {
        if (fechando_)
            return;
        fechando_ = true;
        bool pode = false;
        guardHandler(this, [&] { pode = resolvePendencia(); });
        fechando_ = false;
        if (!pode)
            return;
        fechado_ = true;
        guardHandler(this, [this] { aoFechar(); });
        ModuloDados::FechaQuery(*this);
    }
    QDialog::reject();
}

void FormularioCadastro::showEvent(QShowEvent *event)
{
    // The form sees every key first (ENTER, the moves of the grid).
    for (QWidget *controle : findChildren<QWidget *>())
        controle->installEventFilter(this);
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
        return linha.isValid() && linha.row() != consulta_.posicao();
    }
    return false;
}

bool FormularioCadastro::eventFilter(QObject *alvo, QEvent *event)
{
    if (mudariaDeLinha(alvo, event)) {
        bool pode = false;
        guardHandler(this, [&] { pode = resolvePendencia(); });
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
        return true;
    }
    return AvancaComEnter::trata(*this, alvo, *event);
}

} // namespace dolvero
