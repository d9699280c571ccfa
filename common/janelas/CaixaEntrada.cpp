/*
 * Builds a small modal box in code, with no form file, and wraps it in one call. The constructor
 * creates the label, edit and buttons and wires these to accept and reject; pedeTexto runs the box
 * through DialogHost and reads the edit while the box is still alive on its stack.
 */
#include "common/janelas/CaixaEntrada.h"

#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/DialogHost.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dolvero {

CaixaEntrada::CaixaEntrada(const QString &titulo, const QString &rotulo, const QString &texto, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CaixaEntrada"));
    setWindowTitle(titulo);
    auto *legenda = new QLabel(rotulo, this);
    Edit = new QLineEdit(texto, this);
    Edit->setObjectName(QStringLiteral("Edit"));
    legenda->setBuddy(Edit);
    QPushButton *ok = botao(this, QStringLiteral("BtnOk"), QStringLiteral("OK"));
    QPushButton *cancela = botao(this, QStringLiteral("BtnCancela"), QStringLiteral("Cancelar"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ok);
    botoes->addWidget(cancela);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(legenda);
    layout->addWidget(Edit);
    layout->addLayout(botoes);
    // Asked for after the layout is filled, since the height comes from its contents.
    resize(380, sizeHint().height());
    Edit->setFocus(Qt::OtherFocusReason);
}

// OK on an emptied edit gives an empty string, which callers can tell apart from the nullopt of a
// cancelled box.
std::optional<QString> pedeTexto(const QString &titulo, const QString &rotulo, QWidget *parent, const QString &texto)
{
    CaixaEntrada caixa(titulo, rotulo, texto, parent);
    if (DialogHost::exec(caixa) != ModalResult::Ok)
        return std::nullopt;
    return caixa.Edit->text();
}

} // namespace dolvero
