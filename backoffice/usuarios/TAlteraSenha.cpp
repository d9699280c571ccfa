/*
 * Modal dialog that replaces the password of the row its dataset stands on. The constructor builds
 * three masked edits and wires OK to BtnOKClick, which reads the stored hash, checks the three
 * texts together and posts the new hash through gravaSenha. It ends with Ok only after a
 * successful post; a mismatch or a refused post leaves it open. The dataset is held by reference
 * and must outlive the dialog.
 */
#include "backoffice/usuarios/TAlteraSenha.h"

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

TAlteraSenha::TAlteraSenha(Consulta &funcionarios, QWidget *parent)
    : QDialog(parent)
    , funcionarios_(funcionarios)
{
    setObjectName(QStringLiteral("AlteraSenha"));
    setWindowTitle(QStringLiteral("Alteração de Senha"));

    Edit1 = editSenha(this, "Edit1");
    Edit2 = editSenha(this, "Edit2");
    Edit3 = editSenha(this, "Edit3");
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Senha atual"), Edit1);
    campos->addRow(QStringLiteral("Nova senha"), Edit2);
    campos->addRow(QStringLiteral("Confirmação"), Edit3);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    new AvancaComEnter(*this);
    connect(BtnOK, &QPushButton::clicked, this, safeSlot(this, [this] { BtnOKClick(); }));
    Edit1->setFocus();
}

void TAlteraSenha::BtnOKClick()
{
    // Read at each click, so a retry compares with the value the row holds then.
    const QString guardada = senhaGuardada(funcionarios_, QStringLiteral("SENHA"));
    // An empty new password would leave the employee open to anyone.
    const bool confere = senhaConfere(Edit1->text(), guardada) && !Edit2->text().isEmpty()
                         && Edit2->text() == Edit3->text();
    // One message covers all the failures: with the right current password but "abc" confirmed as
    // "abd", the three edits are still cleared.
    if (!confere) {
        showNotice(QStringLiteral("Erro na alteração da Senha !!!"));
        Edit1->clear();
        Edit2->clear();
        Edit3->clear();
        Edit1->setFocus();
        return;
    }
    // A post the register's rules refused has said why: no success then.
    if (!gravaSenha(funcionarios_, QStringLiteral("SENHA"), Edit2->text()))
        return;
    showInformation(QStringLiteral("Senha alterada com sucesso !!!"));
    endModal(*this, ModalResult::Ok);
}

} // namespace dolvero::retaguarda
