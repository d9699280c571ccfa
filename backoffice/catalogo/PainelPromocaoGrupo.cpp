/*
 * Builds the promotion box of a register and carries its values to CadastraPromocaoGrupo. The
 * panel keeps no promotion of its own: on each click Cadastrar reads the controls and the current
 * row of the register's dataset, runs the write, and shows either the refusal, with the focus on
 * the control it names, or the confirmation. The statement and the dataset are held by reference
 * and must outlive the panel.
 */
#include "backoffice/catalogo/PainelPromocaoGrupo.h"

#include "common/consulta/Consulta.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/CursorEspera.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dolvero::retaguarda {

namespace {

// Starts disabled to agree with the unticked CBPeriodo, whose toggled signal comes only with a
// change. Because of the mask, text() of an untouched field is "//" and not empty.
QLineEdit *editDataPromocao(QWidget *pai, const char *nome)
{
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setInputMask(QStringLiteral("99/99/9999"));
    edit->setEnabled(false);
    return edit;
}

CurrencyEdit *editDesconto(QWidget *pai, const char *nome)
{
    auto *edit = new CurrencyEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setDisplayFormat(QStringLiteral("0.00"));
    return edit;
}

// The button off and the hourglass on while the products are written, back
// however the writing ends.
class Ocupado
{
public:
    // Copying is deleted because the destructor of a copy would turn the button on while the
    // writing still runs.
    explicit Ocupado(QPushButton &botao) : botao_(botao) { botao_.setEnabled(false); }
    ~Ocupado() { botao_.setEnabled(true); }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;

private:
    QPushButton &botao_;
    CursorEspera espera_;
};

} // namespace

PainelPromocaoGrupo::PainelPromocaoGrupo(Consulta &qexec, GrupoPromocao grupo, const Consulta &grupos,
                                         QWidget *parent)
    : QGroupBox(QStringLiteral("Promoção por Classe de Produtos"), parent)
    , qexec_(qexec)
    , grupo_(grupo)
    , grupos_(grupos)
{
    setObjectName(QStringLiteral("GBPromocao"));
    CBPeriodo = new QCheckBox(QStringLiteral("Promoção no período de"), this);
    CBPeriodo->setObjectName(QStringLiteral("CBPeriodo"));
    EditDataInicial = editDataPromocao(this, "EditDataInicial");
    EditDataFinal = editDataPromocao(this, "EditDataFinal");
    EditDescVista = editDesconto(this, "EditDescVista");
    EditDescPrazo = editDesconto(this, "EditDescPrazo");
    BtnCadastrar = new QPushButton(QStringLiteral("Cadastrar"), this);
    BtnCadastrar->setObjectName(QStringLiteral("BtnCadastrar"));
    // In a dialog an auto-default button can be pressed by ENTER typed in another field, which
    // here would write the promotion to the products.
    BtnCadastrar->setAutoDefault(false);

    auto *grade = new QGridLayout(this);
    grade->addWidget(CBPeriodo, 0, 0);
    grade->addWidget(EditDataInicial, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("até"), this), 0, 2);
    grade->addWidget(EditDataFinal, 0, 3);
    const auto rotulo = [this](const QString &texto, QWidget *controle) {
        auto *label = new QLabel(texto, this);
        label->setBuddy(controle);
        return label;
    };
    grade->addWidget(rotulo(QStringLiteral("Desc.Prom. à Vista"), EditDescVista), 1, 0);
    grade->addWidget(EditDescVista, 1, 1);
    grade->addWidget(rotulo(QStringLiteral("Desc.Prom. a Prazo"), EditDescPrazo), 2, 0);
    grade->addWidget(EditDescPrazo, 2, 1);
    grade->addWidget(BtnCadastrar, 2, 3);

    // Unticking disables the dates but does not clear them; Cadastrar still passes their texts,
    // with the state of the box beside them.
    connect(CBPeriodo, &QCheckBox::toggled, this, [this](bool marcado) {
        EditDataInicial->setEnabled(marcado);
        EditDataFinal->setEnabled(marcado);
    });
    // Qt does not support exceptions leaving a slot, so the click reaches Cadastrar through
    // safeSlot.
    connect(BtnCadastrar, &QPushButton::clicked, this, safeSlot(this, [this] { Cadastrar(); }));
}

// Grupo has no control in this panel, since the class or subclass is chosen in the register; the
// null result tells Cadastrar to leave the focus alone.
QWidget *PainelPromocaoGrupo::controle(CampoPromocao campo) const
{
    switch (campo) {
    case CampoPromocao::Inicio:
        return EditDataInicial;
    case CampoPromocao::Fim:
        return EditDataFinal;
    case CampoPromocao::DescontoVista:
        return EditDescVista;
    case CampoPromocao::DescontoPrazo:
        return EditDescPrazo;
    case CampoPromocao::Grupo:
        break;
    }
    return nullptr;
}

void PainelPromocaoGrupo::Cadastrar()
{
    const PromocaoGrupo promocao{CBPeriodo->isChecked(), EditDataInicial->text(), EditDataFinal->text(),
                                 EditDescVista->value(), EditDescPrazo->value()};
    std::optional<std::int64_t> codigo;
    // The dataset must be open and have a row before CODIGO is read; otherwise codigo stays
    // without a value and CadastraPromocaoGrupo receives it so.
    if (grupos_.aberta() && !grupos_.vazia())
        codigo = fb::toInteger(grupos_.campo(QStringLiteral("CODIGO")));
    std::optional<FalhaPromocao> falha;
    {
        // The inner block ends this object before any message is shown, so the button and the
        // cursor are already back while the user reads it.
        Ocupado ocupado(*BtnCadastrar);
        falha = CadastraPromocaoGrupo(qexec_, grupo_, codigo, promocao);
    }
    if (falha) {
        showNotice(falha->mensagem);
        if (QWidget *campo = controle(falha->campo))
            campo->setFocus();
        return;
    }
    showInformation(MensagemDescontosCadastrados);
}

} // namespace dolvero::retaguarda
