#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace dolvero::retaguarda {

// "Cadastro de Lote de Medicamentos - NFE": the batch of a medicine being
// added to an NF-e. "Número do Lote", "Data de Fabricação" and "Data de
// Validade" (DD/MM/YYYY over "__/__/____"); "Cadastrar o Lote" checks them in
// that order ("O número do lote não pode estar em branco!!!", "Data de
// Fabricação Inválida!!!", "Data de Validade Inválida!!!", the focus on the
// field) and closes with the batch. ENTER moves to the next control.
// Closed otherwise, there is no batch.
class TFrmCadastraLoteNFE : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmCadastraLoteNFE(QWidget *parent = nullptr);

    static const QString LoteEmBranco;       // "O número do lote não pode estar em branco!!!"
    static const QString FabricacaoInvalida; // "Data de Fabricação Inválida!!!"
    static const QString ValidadeInvalida;   // "Data de Validade Inválida!!!"

    QLineEdit *Edit1;     // "Número do Lote"
    QLineEdit *MaskEdit1; // "Data de Fabricação"
    QLineEdit *MaskEdit2; // "Data de Validade"
    QPushButton *BitBtn1; // "Cadastrar o Lote"

    // The batch, once the dialog closed by "Cadastrar o Lote".
    QString lote() const;
    QDate fabricacao() const;
    QDate validade() const;

    void BitBtn1Click();
};

} // namespace dolvero::retaguarda
