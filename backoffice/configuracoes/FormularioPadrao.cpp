/*
 * Carries what the settings windows share: one company row, opened in the constructor and closed
 * in the destructor, and the save and cancel buttons. A derived form lays out its fields, places
 * the button row with linhaDosBotoes and decides what saving and cancelling mean. Closing goes
 * through reject, which settles pending changes first and only then asks podeFechar.
 */
#include "backoffice/configuracoes/FormularioPadrao.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/cadastro/AlteracoesPendentes.h"
#include "common/janelas/HandlerGuard.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace dolvero::retaguarda {

FormularioPadrao::FormularioPadrao(TDatacliente &dm, const QString &nome, const QString &titulo, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , TBPadrao(dm.cria(consultas::TBPadrao, *this))
    , dm_(dm)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    // Opened before the derived constructor runs, so its fields find the row loaded, but signal
    // connections made there come too late for this opening.
    TBPadrao.abre();

    BtnGrava = new QPushButton(QStringLiteral("&Grava"), this);
    BtnGrava->setObjectName(QStringLiteral("BtnGrava"));
    BtnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    BtnCancela->setObjectName(QStringLiteral("BtnCancela"));
    // Buttons of a dialog are auto-default unless told otherwise; without this, Enter in a field
    // could press Grava.
    for (QPushButton *botao : {BtnGrava, BtnCancela})
        botao->setAutoDefault(false);
    connect(BtnGrava, &QPushButton::clicked, this, safeSlot(this, [this] { BtnGravaClick(); }));
    connect(BtnCancela, &QPushButton::clicked, this, safeSlot(this, [this] { BtnCancelaClick(); }));
}

FormularioPadrao::~FormularioPadrao()
{
    // Its reading ends with the window (whose own parts are gone already).
    TBPadrao.disconnect(this);
    TBPadrao.fecha();
}

QHBoxLayout *FormularioPadrao::linhaDosBotoes()
{
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnGrava);
    botoes->addWidget(BtnCancela);
    return botoes;
}

void FormularioPadrao::habilitaBotoes(bool habilita)
{
    BtnGrava->setEnabled(habilita);
    BtnCancela->setEnabled(habilita);
}

bool FormularioPadrao::alteracoesPendentes() const
{
    return TBPadrao.editando();
}

bool FormularioPadrao::podeFechar()
{
    return true;
}

QString FormularioPadrao::texto(const char *coluna) const
{
    return fb::toText(TBPadrao.campo(QLatin1String(coluna))).value_or(QString()).trimmed();
}

void FormularioPadrao::reject()
{
    // Stays false if a step below throws, so the form remains open.
    bool fecha = false;
    guardHandler(this, [&] {
        fecha = resolveAlteracoes(
                    alteracoesPendentes(), [this] { return BtnGravaClick(); }, [this] { BtnCancelaClick(); }) &&
                podeFechar();
    });
    if (fecha)
        QDialog::reject();
}

} // namespace dolvero::retaguarda
