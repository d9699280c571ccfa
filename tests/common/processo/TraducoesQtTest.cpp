// Qt's own dialogs in the programs' application speak Portuguese: the
// standard buttons of a box and the buttons and captions of the file dialog
// (which the PDF export and the file choices use).

#include "common/janelas/DolveroApplication.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(TraducoesQt, QtsOwnButtonsAndDialogsSpeakPortuguese)
{
    QMessageBox caixa;
    caixa.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(caixa.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(caixa.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
    EXPECT_EQ(caixa.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));

    QFileDialog arquivo;
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    arquivo.setAcceptMode(QFileDialog::AcceptSave);
    const auto *botoes = arquivo.findChild<QDialogButtonBox *>();
    ASSERT_NE(botoes, nullptr);
    EXPECT_EQ(botoes->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(arquivo.labelText(QFileDialog::FileName), QStringLiteral("&Nome do arquivo:"));
}

} // namespace
