#include "backoffice/usuarios/TAlteraSenhaGerente.h"

#include "backoffice/usuarios/Senhas.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TAlteraSenhaGerente::SenhaEmBranco = QStringLiteral("A nova Senha-Gerente não pode ficar em branco!!!");

TAlteraSenhaGerente::TAlteraSenhaGerente(Consulta &padrao, QWidget *parent)
    : QDialog(parent)
    , padrao_(padrao)
{
    setObjectName(QStringLiteral("AlteraSenhaGerente"));
    setWindowTitle(QStringLiteral("Senha-Gerente"));

    Edit1 = editSenha(this, "Edit1");
    Edit2 = editSenha(this, "Edit2");
    Edit3 = editSenha(this, "Edit3");
    BtnAltera = new QPushButton(QStringLiteral("Alterar a senha"), this);
    BtnAltera->setObjectName(QStringLiteral("BtnAltera"));

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Senha-Gerente Atual"), Edit1);
    campos->addRow(QStringLiteral("Nova Senha-Gerente"), Edit2);
    campos->addRow(QStringLiteral("Confirmação"), Edit3);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnAltera);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    new AvancaComEnter(*this);
    connect(BtnAltera, &QPushButton::clicked, this, safeSlot(this, [this] { BtnAlteraClick(); }));
    Edit1->setFocus();
}

void TAlteraSenhaGerente::BtnAlteraClick()
{
    // The stored value as it is now, not as the dataset read it (unless
    // the company row is being changed on another form).
    if (!padrao_.editando()) {
        padrao_.fecha();
        padrao_.abre();
    }
    const QString guardada = senhaGuardada(padrao_, QStringLiteral("SENHAGERENTE"));
    if (!senhaConfere(Edit1->text(), guardada)) {
        showNotice(QStringLiteral("Senha-Gerente atual inválida!!!"));
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    // An empty manager password would let an empty entry pass every
    // manager check at the checkout.
    if (Edit2->text().isEmpty()) {
        showNotice(SenhaEmBranco);
        Edit2->setFocus();
        return;
    }
    if (Edit2->text() != Edit3->text()) {
        showNotice(QStringLiteral("A confirmação da Senha-Gerente difere da nova Senha-Gerente!!!"));
        Edit3->setFocus();
        Edit3->selectAll();
        return;
    }
    // A post the company row's rules refused has said why: no success then.
    if (!gravaSenha(padrao_, QStringLiteral("SENHAGERENTE"), Edit2->text()))
        return;
    showInformation(QStringLiteral("Senha-Gerente alterada com sucesso!!!"));
    endModal(*this, ModalResult::Ok);
}

} // namespace dolvero::retaguarda
