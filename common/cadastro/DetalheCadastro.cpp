/*
 * Builds a grid, bound fields and four buttons over a second dataset inside a page of a register
 * form, and keeps them in step with that dataset. The dataset's state drives everything: its
 * signals refresh the buttons, and the same state decides whether an action runs or a question
 * comes first. Typed text reaches the dataset through the bindings, which Grava flushes before
 * posting. Leaving an edited row, by Novo, by the grid or by the form, goes through
 * resolvePendencia, which saves by way of Grava.
 */
#include "common/cadastro/DetalheCadastro.h"

#include "common/cadastro/AlteracoesPendentes.h"
#include "common/cadastro/FormularioCadastro.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero {

DetalheCadastro::DetalheCadastro(FormularioCadastro &formulario, Consulta &consulta, QWidget *pagina,
                                 const QString &prefixo, std::vector<ColunaGrade> colunas)
    : QObject(&formulario)
    , formulario_(formulario)
    , consulta_(consulta)
{
    // texto() builds the names of its edits from this one: with "Dep", the field NOME gets
    // "DepEditNOME".
    setObjectName(prefixo);
    // On a page of fields the detail takes a line of its own.
    auto *corpo = qobject_cast<QVBoxLayout *>(pagina->layout());
    if (!corpo) {
        if (auto *linhas = qobject_cast<QFormLayout *>(pagina->layout())) {
            auto *quadro = new QWidget(pagina);
            corpo = new QVBoxLayout(quadro);
            corpo->setContentsMargins(0, 0, 0, 0);
            linhas->addRow(quadro);
            // From here on the frame stands in for the page, so the grid and buttons become its
            // children and the layout holding them is its own.
            pagina = quadro;
        } else {
            corpo = new QVBoxLayout(pagina);
        }
    }

    Grade = gradeLeitura(pagina, prefixo + QStringLiteral("Grade"));
    auto *modelo = new ModeloConsulta(consulta_, std::move(colunas), this);
    modelo->acompanha(*Grade);
    corpo->addWidget(Grade, 1);

    campos_ = new QFormLayout;
    campos_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    corpo->addLayout(campos_);

    const auto botao = [&](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, pagina);
        b->setObjectName(prefixo + QLatin1String(nome));
        return b;
    };
    BtnNovo = botao("Novo", QStringLiteral("&Novo"));
    BtnGrava = botao("Grava", QStringLiteral("&Grava"));
    BtnCancela = botao("Cancela", QStringLiteral("&Cancela"));
    BtnExclui = botao("Exclui", QStringLiteral("&Exclui"));
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BtnNovo, BtnGrava, BtnCancela, BtnExclui})
        botoes->addWidget(b);
    botoes->addStretch();
    corpo->addLayout(botoes);

    connect(BtnNovo, &QPushButton::clicked, this, safeSlot(&formulario_, [this] { Novo(); }));
    connect(BtnGrava, &QPushButton::clicked, this, safeSlot(&formulario_, [this] { Grava(); }));
    connect(BtnCancela, &QPushButton::clicked, this, safeSlot(&formulario_, [this] { Cancela(); }));
    connect(BtnExclui, &QPushButton::clicked, this, safeSlot(&formulario_, [this] { Exclui(); }));
    connect(&consulta_, &Consulta::estadoMudou, this, [this] { atualizaBotoes(); });
    connect(&consulta_, &Consulta::linhasMudaram, this, [this] { atualizaBotoes(); });
    // Keys arrive at the grid itself but mouse presses at its viewport, so both need the filter.
    Grade->installEventFilter(this);
    Grade->viewport()->installEventFilter(this);
    atualizaBotoes();
}

// A binding may outlive this object, and its destroyed signal erases from vinculos_. That member
// is gone before QObject's own destructor drops the connections, so they are cut here first.
DetalheCadastro::~DetalheCadastro()
{
    for (VinculoCampo *vinculo : vinculos_)
        vinculo->disconnect(this);
}

QLineEdit *DetalheCadastro::texto(QStringView campo, QStringView rotulo, QStringView formato)
{
    auto *edit = new QLineEdit(Grade->parentWidget());
    edit->setObjectName(objectName() + QStringLiteral("Edit") + campo.toString());
    auto *legenda = new QLabel(rotulo.toString(), Grade->parentWidget());
    legenda->setBuddy(edit);
    campos_->addRow(legenda, edit);
    VinculoCampo *vinculo = VinculoCampo::liga(consulta_, campo.toString(), *edit, formato.toString());
    vinculos_.push_back(vinculo);
    controles_.push_back(edit);
    // A binding that dies first leaves the list, otherwise Grava would hand a dangling pointer to
    // entregaVinculos.
    connect(vinculo, &QObject::destroyed, this, [this, vinculo] { std::erase(vinculos_, vinculo); });
    return edit;
}

QLineEdit *DetalheCadastro::data(QStringView campo, QStringView rotulo)
{
    QLineEdit *edit = texto(campo, rotulo, u"DD/MM/YYYY");
    edit->setMaxLength(10);
    return edit;
}

void DetalheCadastro::atualizaBotoes()
{
    const bool editando = consulta_.editando();
    BtnNovo->setEnabled(!editando);
    BtnExclui->setEnabled(!editando && consulta_.aberta() && !consulta_.vazia());
    BtnGrava->setEnabled(editando);
    BtnCancela->setEnabled(editando);
}

void DetalheCadastro::Novo()
{
    // A pending row is settled before podeInserir is asked, so an insertion refused there comes
    // after the earlier edit was already saved or dropped.
    if (!resolvePendencia())
        return;
    if (podeInserir && !podeInserir())
        return;
    consulta_.insere();
    if (aoInserir)
        aoInserir(consulta_);
    // The first field is the one whose texto() or data() call came first.
    if (!controles_.empty())
        controles_.front()->setFocus();
}

// With nothing being edited the answer is true, as there is nothing to lose. A refused field or
// another exception is shown here and gives false, which resolvePendencia passes on so that the
// form stays.
bool DetalheCadastro::Grava()
{
    if (!consulta_.editando())
        return true;
    try {
        // Text still in the controls must reach the fields before the post, or the row would be
        // saved without it.
        entregaVinculos(vinculos_);
        return consulta_.grava();
    } catch (const CampoRecusado &recusado) {
        showNotice(recusado.mensagem());
        if (QWidget *controle = recusado.controle())
            controle->setFocus();
    } catch (const std::exception &erro) {
        reportException(&formulario_, erro);
    }
    return false;
}

void DetalheCadastro::Cancela()
{
    if (consulta_.editando())
        consulta_.cancela();
}

void DetalheCadastro::Exclui()
{
    // The same conditions that enable BtnExclui, repeated because Exclui can also be called
    // directly.
    if (consulta_.editando() || !consulta_.aberta() || consulta_.vazia())
        return;
    if (askYesNo(mensagemExclusao))
        consulta_.exclui();
}

bool DetalheCadastro::resolvePendencia(bool podeFicar)
{
    return resolveAlteracoes(
        consulta_.editando(), [this] { return Grava(); }, [this] { consulta_.cancela(); }, podeFicar);
}

// Asks about a pending edit before the grid can change row. Returning true swallows the key or
// click, so the current row stays; otherwise the grid handles it as usual.
bool DetalheCadastro::eventFilter(QObject *alvo, QEvent *event)
{
    bool muda = false;
    if (consulta_.editando()) {
        if (alvo == Grade && event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(event)->key();
            muda = tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_PageUp
                || tecla == Qt::Key_PageDown || tecla == Qt::Key_Home || tecla == Qt::Key_End;
        } else if (alvo == Grade->viewport()
                   && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
            const QModelIndex linha = Grade->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            // A click on the row being edited or below the last row asks nothing: with posicao()
            // at 3, a click on row 3 passes and one on row 5 asks.
            muda = linha.isValid() && linha.row() != consulta_.posicao();
        }
    }
    if (muda) {
        // Starts as false so that a question or save that does not complete counts as a refusal to
        // move.
        bool pode = false;
        guardHandler(&formulario_, [&] { pode = resolvePendencia(); });
        if (!pode)
            return true;
    }
    return QObject::eventFilter(alvo, event);
}

} // namespace dolvero
