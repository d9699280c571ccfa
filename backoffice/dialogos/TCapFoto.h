#pragma once

#include "backoffice/dialogos/NomeFoto.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QFileDialog;
class QLabel;
class QPushButton;

namespace dolvero::retaguarda {

class TDatacliente;

// Whose photo the next photo capture dialog takes; the caller sets it
// before creating the dialog.
extern ModoFoto ModoCapFoto;

// "Captura de  Fotos": copies a picture file into the photo folder
// (PADRAO.DIRETORIOFOTOS) under the name of a customer, an authorised person
// or an employee (nomeFoto) and shows it at once in the form that opened
// the dialog, its owner (FotosClientes for a customer or a person,
// FotoFuncionario for an employee). It frees itself when closed; closed
// without "&Selecionar Foto" it changes nothing.
//
// The chosen file is copied first, replacing the photo of that name at
// once, and only when the copy is complete is the original deleted (when
// the user does not keep it and it is not the photo itself).
class TCapFoto : public QDialog
{
    Q_OBJECT

public:
    explicit TCapFoto(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString ManterOriginal; // "Deseja manter o arquivo original ?"

    QLabel *Image1;         // stretched unless CheckBox1 is ticked
    QCheckBox *CheckBox1;   // "Exibir tamanho natural"
    QPushButton *BitBtn1;   // "&Localizar a Foto"
    QPushButton *BitBtn2;   // "&Selecionar Foto"
    QFileDialog *OpenDialog1;

    // "&Localizar a Foto": the file-open dialog; a file chosen is shown and
    // enables "&Selecionar Foto" and the check box.
    void BitBtn1Click();
    void CheckBox1Click();
    // "&Selecionar Foto": copies the chosen file under the mode's name, asks
    // whether to keep the original, updates the owner and closes with Ok.
    void BitBtn2Click();

    const QString &arquivoEscolhido() const { return arquivo_; }

private:
    void mostraImagem();
    // The file the mode names, with the chosen file's extension.
    QString destino() const;
    void atualizaChamador(const QString &gravado);

    TDatacliente &dm_;
    ModoFoto modo_;
    QString arquivo_;
};

} // namespace dolvero::retaguarda
