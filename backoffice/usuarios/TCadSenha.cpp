/*
 * Modal dialog that obtains the first password of a row in the middle of being saved. BtnOKClick
 * turns down an empty or unconfirmed entry and stays open; otherwise it puts the hash in SENHA and
 * ends with Ok. TFuncionarios::antesDeGravar runs it and lets the save go on only after that Ok.
 */
#include "backoffice/usuarios/TCadSenha.h"

#include "backoffice/usuarios/Senhas.h"
#include "common/consulta/Consulta.h"
#include "common/seguranca/Password.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

namespace {

// Both the label's text and the notice for an empty first edit.
const QString Instrucao = QStringLiteral(
    "A senha para este funcionário ainda não foi cadastrada. Digite uma senha e repita no campo de confirmação.");

} // namespace

TCadSenha::TCadSenha(Consulta &funcionarios, QWidget *parent)
    : QDialog(parent)
    , funcionarios_(funcionarios)
{
    setObjectName(QStringLiteral("CadSenha"));
    setWindowTitle(QStringLiteral("Cadastro de Senha"));

    Label1 = new QLabel(Instrucao, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Edit1 = editSenha(this, "Edit1");
    Edit2 = editSenha(this, "Edit2");
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Senha"), Edit1);
    campos->addRow(QStringLiteral("Confirmação"), Edit2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    new AvancaComEnter(*this);
    connect(BtnOK, &QPushButton::clicked, this, safeSlot(this, [this] { BtnOKClick(); }));
    Edit1->setFocus();
}

void TCadSenha::BtnOKClick()
{
    // An empty password would leave the employee open to anyone.
    if (Edit1->text().isEmpty()) {
        showNotice(Instrucao);
        Edit1->setFocus();
        return;
    }
    // The comparison is exact, so "Abc" and "abc" differ. Both edits are cleared because masked
    // text gives no hint of which one was mistyped.
    if (Edit1->text() != Edit2->text()) {
        showNotice(QStringLiteral("A Confirmação não confere com a senha digitada."));
        Edit1->clear();
        Edit2->clear();
        Edit1->setFocus();
        return;
    }
    // Sets the field without posting, unlike gravaSenha: the row is already in edit and its save
    // is waiting for this dialog's result.
    funcionarios_.setCampo(QStringLiteral("SENHA"), hashPassword(Edit1->text()));
    endModal(*this, ModalResult::Ok);
}

} // namespace dolvero::retaguarda
