#pragma once

#include "backoffice/nfe/CertificadosDigitais.h"

#include <QDialog>
#include <QString>

#include <vector>

class QPushButton;
class QStandardItemModel;
class QTableView;

namespace dolvero::retaguarda {

// "Seleção de Certificado Digital": the certificates of the store (titular,
// serial number, validity) to choose the company's signing certificate
// from, and the import of a PKCS#12 file into the store, its password asked
// once ("Importar Certificado": the file, then the password; a password
// that does not open the file is refused and nothing is kept). "Selecionar"
// (or ENTER, or a double click, on a certificate) ends with OK and the
// chosen serial number; "Cancelar" and closing end with none.
class TFrmSelecionaCertificado : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSelecionaCertificado(CertificadosDigitais &certificados, QWidget *parent = nullptr);

    static const QString PerguntaSenha;  // "Senha do certificado digital:"
    static const QString NaoImportado;   // "O certificado não foi importado: %1!!!"

    QTableView *GradeCertificados;
    QPushButton *BtnImportar;   // "&Importar Certificado"
    QPushButton *BtnSelecionar; // "&Selecionar"
    QPushButton *BtnCancelar;   // "&Cancelar"

    // The serial number of the certificate chosen; empty while none is.
    const QString &numeroSerie() const { return numeroSerie_; }

    void BtnImportarClick();
    void BtnSelecionarClick();

protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override;

private:
    // The store's certificates, the one of that serial number current.
    void mostraCertificados(const QString &atual = {});
    void habilitaSelecao();
    int linhaAtual() const;

    CertificadosDigitais &certificados_;
    QStandardItemModel *modelo_;
    std::vector<CertificadoDigital> lista_;
    QString numeroSerie_;
};

} // namespace dolvero::retaguarda
